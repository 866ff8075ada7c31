/*
 * Builds the window for one insulation item, with its edits, memo and check boxes bound to fields
 * of the module's item record. The constructor creates the controls and gathers the bound ones in
 * FBound. ShowItem has the module link the record to an item, after which UpdateControls reads the
 * fields again. UpdateCheckColours follows each refresh and each change of the two status boxes.
 * The page index is read from the settings on construction and written back on closing.
 */
#include "pipes/gui/CatInsulationItemForm.h"

#include "catalogue/lists/CatColors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/CatInsulItem.h"
#include "platform/SystemColors.h"
#include "pipes/CatInsulationsModule.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// Fields are found by name at run time, so a misspelt name is not noticed by the compiler.
TCustomQXField *FieldOf(TQXDBRecord *record, const char *name)
{
    return record->FindFieldByName(QString::fromLatin1(name));
}
} // namespace

// The module must not be null here, since its record is used at once. Later the window holds it
// through a QPointer, which turns null when the module is destroyed.
TF_CatInsulationItem::TF_CatInsulationItem(TDM_CatInsulations *module, QWidget *parent)
    : QWidget(parent)
    , FModule(module)
{
    setObjectName(QStringLiteral("F_CatInsulationItem"));
    setWindowTitle(QStringLiteral("Charakterystyka izolacji"));
    TQXDBRecord *item = module->R_CatItem();
    // Every edit of the window is made here so that it lands in FBound; one left out would keep
    // showing the previous item. A width of 0 leaves the size to the layout.
    auto edit = [this, item](const char *field, int width = 0) {
        // The window is only the first parent: adding the edit to a layout inside a group box
        // moves it into that box.
        auto *e = new TQXDBEdit(this);
        e->SetBoundField(FieldOf(item, field));
        if (width > 0)
            e->setFixedWidth(width);
        FBound.append(e);
        return e;
    };
    auto check = [this, item](const char *field, const QString &caption) {
        auto *box = new TQXDBCheckBox(this);
        box->SetBoundField(FieldOf(item, field));
        box->SetCaption(caption);
        box->AdjustSize();
        // The size reached with the caption in place becomes the minimum, so the layout cannot
        // squeeze the caption.
        box->setMinimumSize(box->size());
        FBound.append(box);
        return box;
    };

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Symbol"), this), 0, 0);
    E_Symbol = edit("PF_Symbol", 160);
    top->addWidget(E_Symbol, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hersteller"), this), 0, 2);
    E_Producer = edit("PF_Producer", 160);
    top->addWidget(E_Producer, 0, 3);
    B_ProducerInfo = new QPushButton(QStringLiteral("i"), this);
    B_ProducerInfo->setObjectName(QStringLiteral("B_ProducerInfo"));
    B_ProducerInfo->setFixedWidth(24);
    top->addWidget(B_ProducerInfo, 0, 4);
    I_Picture = new QLabel(this);
    I_Picture->setObjectName(QStringLiteral("I_Picture"));
    I_Picture->setFixedSize(64, 48);
    I_Picture->setFrameShape(QFrame::Box);
    top->addWidget(I_Picture, 0, 5, 2, 1);
    M_Description = new TQXDBMemo(this);
    M_Description->SetBoundField(FieldOf(item, "PF_Description"));
    M_Description->setFixedHeight(44);
    // The memo is not made by the edit helper, so it is entered for the refresh by hand.
    FBound.append(M_Description);
    top->addWidget(M_Description, 1, 0, 1, 5);
    top->setColumnStretch(4, 1);

    Notebook = new QStackedWidget(this);
    auto *data = new QWidget(Notebook);
    auto *dataLayout = new QVBoxLayout(data);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    auto *groups = new QHBoxLayout;
    G_Strength = new QGroupBox(QString::fromUtf8("Właściwości wytrzymałościowe"), data);
    auto *strength = new QGridLayout(G_Strength);
    const struct {
        const char *field, *caption;
    } temps[] = {{"PF_TRmax", "Max. Betriebstemp."},
                 {"PF_Tmax", "Max. zeitw. Temp."},
                 {"PF_TRmin", "Min. Betriebstemp."},
                 {"PF_Tmin", "Min. zeitw. Temp."}};
    // The counter runs on past the table: the temperatures take rows 0 to 3 and the two status
    // boxes rows 4 and 5.
    int row = 0;
    for (const auto &t : temps) {
        strength->addWidget(new QLabel(QString::fromUtf8(t.caption) + QString::fromUtf8(" [°C]"), G_Strength), row, 0);
        strength->addWidget(edit(t.field, 60), row++, 1);
    }
    CB_Removed = check("PF_Removed", QStringLiteral("Wycofana z produkcji"));
    CB_NeedOrder = check("PF_NeedOrder", QString::fromUtf8("Na zamówienie"));
    strength->addWidget(CB_Removed, row++, 0, 1, 2);
    strength->addWidget(CB_NeedOrder, row++, 0, 1, 2);
    groups->addWidget(G_Strength);
    G_Usage = new QGroupBox(QStringLiteral("Zakres stosowania"), data);
    auto *usage = new QVBoxLayout(G_Usage);
    usage->addWidget(check("PF_piCHInst", QStringLiteral("Zentralheizung")));
    usage->addWidget(check("PF_piFloorInst", QString::fromUtf8("Fußbodenheizung")));
    usage->addWidget(check("PF_piWaterSupplyCWInst", QStringLiteral("Kaltwasser")));
    usage->addWidget(check("PF_piWaterSupplyHWWInst", QStringLiteral("Warmwasser")));
    usage->addStretch();
    groups->addWidget(G_Usage);
    G_Layers = new QGroupBox(QString::fromUtf8("Właściwości fizyczne warstw izolacji"), data);
    auto *layers = new QGridLayout(G_Layers);
    const char *heads[] = {"Material", "a0", "a1", "a2", "Dichte", "Lambda 5 °C", "Lambda 55 °C"};
    // Headings start at column 1 because column 0 holds the layer names. The visibility of the
    // first layer's a0 field decides for all three coefficient headings, so that field must exist
    // in the record.
    for (int c = 0; c < 7; ++c) {
        auto *head = new QLabel(QString::fromUtf8(heads[c]), G_Layers);
        // The coefficients are hidden in this edition (their fields are).
        if (c >= 1 && c <= 3)
            head->setVisible(FieldOf(item, "PF_A0_L1")->GetVisible());
        layers->addWidget(head, 0, c + 1);
    }
    // The layer number completes the field names. Layer 2 binds PF_MaterialL2 in column 1,
    // PF_A0_L2 to PF_A2_L2 in columns 2 to 4, PF_RoL2 in column 5, and PF_Lam5_2 and PF_Lam55_2 in
    // columns 6 and 7, matching the headings above.
    for (int l = 1; l <= 3; ++l) {
        const QByteArray n = QByteArray::number(l);
        layers->addWidget(new QLabel(QStringLiteral("Warstwa %1").arg(l), G_Layers), l, 0);
        layers->addWidget(edit(("PF_MaterialL" + n).constData(), 110), l, 1);
        for (int p = 0; p < 3; ++p)
            layers->addWidget(edit(("PF_A" + QByteArray::number(p) + "_L" + n).constData(), 70), l, 2 + p);
        layers->addWidget(edit(("PF_RoL" + n).constData(), 50), l, 5);
        auto *lam5 = edit(("PF_Lam5_" + n).constData(), 60);
        auto *lam55 = edit(("PF_Lam55_" + n).constData(), 60);
        // Both lambda values are for display only; they stay in FBound and are refreshed like the
        // others.
        lam5->setEnabled(false);
        lam55->setEnabled(false);
        layers->addWidget(lam5, l, 6);
        layers->addWidget(lam55, l, 7);
    }
    groups->addWidget(G_Layers, 1);
    dataLayout->addLayout(groups);
    P_InsulInfo = new QFrame(data);
    P_InsulInfo->setObjectName(QStringLiteral("P_InsulInfo"));
    auto *info = new QVBoxLayout(P_InsulInfo);
    info->setContentsMargins(0, 4, 0, 4);
    T_InsulInfoItem = new TTab(P_InsulInfo);
    T_InsulInfoItem->setObjectName(QStringLiteral("T_InsulInfoItem"));
    // Read-only here: the data's state reaches the window at every reset.
    module->TD_DnItems->SetReadOnly(true);
    T_InsulInfoItem->SetTabData(module->TD_DnItems);
    T_InsulInfoItem->SetReadOnly(true);
    info->addWidget(T_InsulInfoItem);
    dataLayout->addWidget(P_InsulInfo, 1);
    Notebook->addWidget(data);
    // An empty page that keeps index 1 valid for a stored TabIndex of 1.
    auto *documents = new QWidget(Notebook);
    Notebook->addWidget(documents);

    // Only the data page: the tab set is there but has no height.
    TabSet = new QTabBar(this);
    TabSet->addTab(QStringLiteral("Daten"));
    TabSet->addTab(QStringLiteral("Dokumentation"));
    TabSet->setTabVisible(1, false);
    TabSet->setFixedHeight(0);
    TabSet->hide();
    // The object name is part of the settings key, so it has to be set before this line and must
    // match the one used in closeEvent. A stored value other than 1 opens the data page.
    const int index = ReadSettingInt(objectName(), QStringLiteral("TabIndex"), 1, 0);
    Notebook->setCurrentIndex(index == 1 ? 1 : 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(Notebook, 1);
    layout->addWidget(TabSet);

    // Connected after both boxes exist, because the handler touches the two of them whichever one
    // changed.
    for (TQXDBCheckBox *box : {CB_Removed, CB_NeedOrder})
        box->OnChange = [this](QObject *, bool) { UpdateCheckColours(); };
    resize(900, 520);
    UpdateControls();
}

TF_CatInsulationItem::~TF_CatInsulationItem() = default;

// The page index is stored only here, so a window destroyed without a close event leaves the
// setting as it was.
void TF_CatInsulationItem::closeEvent(QCloseEvent *event)
{
    WriteSettingInt(Notebook->currentIndex(), objectName(), QStringLiteral("TabIndex"), 1);
    QWidget::closeEvent(event);
}

// The link has to come first, since UpdateControls reads whatever item the record points to. If
// the module is gone, the link is skipped and the controls are merely refreshed.
void TF_CatInsulationItem::ShowItem(TCatInsulItem *item)
{
    if (FModule)
        FModule->LinkInsulation(item);
    UpdateControls();
}

void TF_CatInsulationItem::UpdateControls()
{
    // FBound holds plain widgets, so the refresh is chosen by type. A bound control of a further
    // class needs a branch of its own here, or it is passed over silently.
    for (QWidget *widget : FBound) {
        if (auto *e = qobject_cast<TQXDBEdit *>(widget))
            e->UpdateFromField();
        else if (auto *m = qobject_cast<TQXDBMemo *>(widget))
            m->UpdateFromField();
        else if (auto *c = qobject_cast<TQXDBCheckBox *>(widget))
            c->UpdateFromField();
    }
    // Follows the loop because it depends on the producer text just refreshed; a name of blanks
    // alone counts as empty.
    B_ProducerInfo->setEnabled(!E_Producer->text().trimmed().isEmpty());
    // The table is not in FBound; it is bound to the module's row data and only needs a repaint.
    T_InsulInfoItem->viewport()->update();
    UpdateCheckColours();
}

void TF_CatInsulationItem::UpdateCheckColours()
{
    // Checked: the catalogue's colour of withdrawn or on-order entries; else the button face.
    constexpr qint32 KButtonFace = qint32(0xFF00000F);
    // The colour follows the state of the box itself, so in a refresh this must run after the
    // boxes have read their fields.
    CB_Removed->Color = CB_Removed->Checked() ? FromQColor(CatColors().Removed) : KButtonFace;
    CB_NeedOrder->Color = CB_NeedOrder->Checked() ? FromQColor(CatColors().NeedOrder) : KButtonFace;
    CB_Removed->update();
    CB_NeedOrder->update();
}
