/*
 * Builds a page of captions and edits from whatever fields the root module's general group holds,
 * and adds the error row, the help panel and a map button. Each field is sorted by name into one
 * of two boxes and its edit is bound to it, so the page itself copies no values. The edits carry
 * names derived from the field names, and EditOf finds them again by the same rule, which the map
 * button depends on. Clicks on the error row, help and diagnostics go to helpers that work on this
 * page's widgets.
 */
#include "project/gui/DatGlobalForm.h"

#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/hints/HelpWindow.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextHelpers.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/DMDat.h"
#include "project/gui/PageErrorPanel.h"
#include "records/fields/QXField.h"
#include "records/groups/FieldGroups.h"
#include "records/values/ErrorsWriter.h"

#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fields of the group "Standard Raumparameter"; every other general field describes the building.
bool IsRoomDefault(const QString &name)
{
    // A name not listed here lands in the building box, so a new room parameter has to be added to
    // this test.
    return name == QLatin1String("PF_DefRoomHeight") || name == QLatin1String("PF_DefHpar");
}

// Captions of the building fields whose look-up carries none of its own.
QString FallbackCaption(const QString &name)
{
    // The table is built once, at the first call. A name that is not in it gives an empty caption.
    static const QHash<QString, QString> captions{
        {QStringLiteral("PF_BuildingLocation"), QStringLiteral("Lage des Gebäudes")},
        {QStringLiteral("PF_DefHeatProtection"), QStringLiteral("Wärmeschutz")},
        {QStringLiteral("PF_DefGlazing"), QStringLiteral("Verglasung")},
        {QStringLiteral("PF_DefWindowConditions"), QStringLiteral("Fensterbedingungen")},
    };
    return captions.value(name);
}

} // namespace

TF_DatGlobal::TF_DatGlobal(QObject *owner) : TF_CustomErrorHandlingForm(owner)
{
    setObjectName(QStringLiteral("F_DatGlobal"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    GB_Building = new QGroupBox(QStringLiteral("Gebäudecharakteristik"), this);
    GB_Building->setObjectName(QStringLiteral("GB_Building"));
    GB_RoomDefaults = new QGroupBox(QStringLiteral("Standard Raumparameter"), this);
    GB_RoomDefaults->setObjectName(QStringLiteral("GB_RoomDefaults"));
    auto *building = new QGridLayout(GB_Building);
    auto *defaults = new QGridLayout(GB_RoomDefaults);
    // The button is created before the fields because the loop places it when it reaches the
    // address row.
    QXDBSpeedButton2 = new QToolButton(GB_Building);
    QXDBSpeedButton2->setObjectName(QStringLiteral("QXDBSpeedButton2"));
    QXDBSpeedButton2->setText(QStringLiteral("Karte"));
    QXDBSpeedButton2->setToolTip(QStringLiteral("Zeigt den Ort auf einer Karte von Google Maps an."));
    connect(QXDBSpeedButton2, &QToolButton::clicked, this, [this] { QXDBSpeedButton2Click(); });
    // Without the root module or its general group the page still comes up, with both boxes empty
    // of fields.
    if (TDM_Dat *root = DM_Dat(); root && root->FG_Global) {
        const TQXFieldsGroup &group = *root->FG_Global;
        for (int i = 0; i < group.GetCount(); ++i) {
            TCustomQXField *field = group.GetField(i);
            if (!field)
                continue;
            // Box and grid are chosen together by this one test, so the widgets' parent is always
            // the box whose grid lays them out.
            const bool roomDefault = IsRoomDefault(field->objectName());
            QGroupBox *box = roomDefault ? GB_RoomDefaults : GB_Building;
            QGridLayout *grid = roomDefault ? defaults : building;
            QLabel *label = nullptr;
            // A field with a caption of its own shows it through a caption label. For the others
            // the text comes from FallbackCaption, for example "Verglasung" for PF_DefGlazing.
            if (field->GetCaption().isEmpty()) {
                // The page's own caption still hides and shows with its field.
                auto *own = new TQXDBLabel(box);
                own->SetCaption(FallbackCaption(field->objectName()));
                own->SetBoundField(field);
                label = own;
            } else {
                auto *bound = new TQXDBCaptionLabel(box);
                bound->SetBoundField(field);
                label = bound;
            }
            auto *edit = new TQXDBEdit(box);
            // The first three characters, the "PF_" of the field name, give way to "ED_": PF_City
            // becomes ED_City. EditOf builds the same name, so both must change together.
            edit->setObjectName(QStringLiteral("ED_") + field->objectName().mid(3));
            edit->SetBoundField(field);
            // The row number is read before anything is added, because adding the label makes the
            // grid grow and the edit would slip one row down. An empty grid already counts one
            // row, so the first field goes into row 1.
            const int row = grid->rowCount();
            // Every caption sits at the height of its edit, whatever kind of label shows it.
            grid->addWidget(label, row, 0, Qt::AlignVCenter);
            grid->addWidget(edit, row, 1);
            // PF_Address is not a room default, so this grid is the one of GB_Building, which is
            // also the button's parent.
            if (field->objectName() == QLatin1String("PF_Address"))
                grid->addWidget(QXDBSpeedButton2, row, 2);
            Edits.append(edit);
        }
    }
    // Without an address row the map has nothing to show.
    if (GB_Building->layout()->indexOf(QXDBSpeedButton2) < 0)
        QXDBSpeedButton2->hide();
    left->addWidget(GB_Building);
    left->addWidget(GB_RoomDefaults);
    left->addStretch(1);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    P_Error = new QWidget(this);
    P_Error->setObjectName(QStringLiteral("P_Error"));
    auto *errorRow = new QHBoxLayout(P_Error);
    errorRow->setContentsMargins(0, 0, 0, 0);
    S_Error = new QLabel(P_Error);
    S_Error->setObjectName(QStringLiteral("S_Error"));
    S_Error->setMinimumWidth(60);
    Sbtn_ErrList = new QToolButton(P_Error);
    Sbtn_ErrList->setObjectName(QStringLiteral("Sbtn_ErrList"));
    Sbtn_ErrList->setText(QStringLiteral("Diagnose"));
    Sbtn_ErrList->setCheckable(true);
    connect(Sbtn_ErrList, &QToolButton::clicked, this, [this] { Sbtn_ErrListClick(); });
    SB_Help = new QToolButton(P_Error);
    SB_Help->setObjectName(QStringLiteral("SB_Help"));
    SB_Help->setText(QStringLiteral("?"));
    connect(SB_Help, &QToolButton::clicked, this, [this] { SB_HelpClick(); });
    errorRow->addWidget(S_Error, 1);
    errorRow->addWidget(Sbtn_ErrList);
    errorRow->addWidget(SB_Help);
    // P_Help is a second name for the same widget, not a further panel; hiding one hides the
    // other.
    P_Help = P_Error;
    P_Help1 = new QWidget(this);
    P_Help1->setObjectName(QStringLiteral("P_Help1"));
    P_Help1->setMinimumWidth(220);
    // The layout attaches itself to P_Help1 through its parent argument, so the next line can
    // already reach it with layout().
    new QVBoxLayout(P_Help1);
    P_Help1->layout()->setContentsMargins(0, 0, 0, 0);
    PaintHelpPanel(P_Help1);
    right->addWidget(P_Error);
    right->addWidget(P_Help1, 1);
    layout->addLayout(right);
    // These two calls need the finished error row: the first gets P_Error and S_Error, the second
    // writes to S_Error.
    InstallPageErrorClicks(this, P_Error, S_Error);
    ShowErrorLevel();
}

TF_DatGlobal::~TF_DatGlobal() = default;

TQXDBEdit *TF_DatGlobal::EditOf(const QString &fieldName) const
{
    // Any three leading characters are cut, so the name must be passed with its prefix. A field
    // without an edit on this page gives null, which callers have to test.
    const QString name = QStringLiteral("ED_") + fieldName.mid(3);
    for (TQXDBEdit *edit : Edits)
        if (edit->objectName() == name)
            return edit;
    return nullptr;
}

void TF_DatGlobal::ShowHelp() { ShowHelpInPanel(this, P_Help1); }

void TF_DatGlobal::ShowErrorLevel() { ShowPageErrorLevel(S_Error); }

void TF_DatGlobal::Sbtn_ErrListClick() { TogglePageErrorList(this, Sbtn_ErrList); }

void TF_DatGlobal::SB_HelpClick()
{
    // The handler is optional; while none is set, the click has no effect.
    if (ContextHelpHandler)
        ContextHelpHandler(HelpContextOf(this));
}

void TF_DatGlobal::P_ErrorClick() { ShowPageErrorList(this, P_Error); }

bool TF_DatGlobal::QXDBSpeedButton2Click()
{
    // Either edit can be absent, since the fields come from the group; an empty text then takes
    // its place. The texts are read from the edits, so the map follows what the page shows at the
    // moment of the click.
    const TQXDBEdit *city = EditOf(QStringLiteral("PF_City"));
    const TQXDBEdit *address = EditOf(QStringLiteral("PF_Address"));
    return OpenMapLink(city ? city->text() : QString(), address ? address->text() : QString());
}

void TF_DatGlobal::LocateErrorItem(TErrorItem *item)
{
    // The group finds and focuses the field, so the page needs no search of its own. Without the
    // root module or the group the item is ignored.
    if (TDM_Dat *root = DM_Dat(); root && root->FG_Global)
        root->FG_Global->FocusErrorItem(item);
}
