/*
 * Builds the heat-source item window and keeps it in step with the item the catalogue module has
 * linked to its record. The constructor creates the controls and binds them by field name to that
 * record; ItemChanged then refreshes the views and settles what depends on the item itself. The
 * drawing panes keep no item: they ask their Source callback for a block whenever they paint, so a
 * repaint is enough to follow a change. The module is held through a guarded pointer, so the
 * window can also be built without one and then stays unbound.
 */
#include "rooms/gui/CatHeatSourceItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/lists/CatColors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "lib/settings/SettingsStore.h"
#include "platform/SystemColors.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Section and key of the remembered tab. Changing either one leaves the stored choice unread, and
// the window then opens on the default, tab 0.
const QString KSettingsSection = QStringLiteral("F_CatHeatSourceCOItem");
const QString KTabIndex = QStringLiteral("TabIndex");
} // namespace

// ------------------------------------------------------------------ THeatSourceBlockPane

THeatSourceBlockPane::THeatSourceBlockPane(const QString &caption, QWidget *parent)
    : QFrame(parent)
    , FCaption(caption)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(140, 140);
    // Without this the widget would not paint its Window colour, and the white set below would
    // have no effect.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// True only when a Source is set, it returns an item, and that item also implements ICatBlockItem.
// The cast is made at run time because Source promises no more than a TLinesItem.
bool THeatSourceBlockPane::HasBlock() const
{
    const TLinesItem *item = Source ? Source() : nullptr;
    return item && dynamic_cast<const ICatBlockItem *>(item);
}

void THeatSourceBlockPane::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Starts inside the frame and leaves 6 more pixels on each side: contents of 140 x 140 pixels
    // leave 128 x 128 for the caption and the block.
    const QRect inner = contentsRect().adjusted(6, 6, -6, -6);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawText(inner, Qt::AlignTop | Qt::AlignHCenter, FCaption);
    // Asked for again on every paint, so the pane never holds a pointer to the block of an item
    // that has since been replaced.
    const TLinesItem *item = Source ? Source() : nullptr;
    const auto *block = item ? dynamic_cast<const ICatBlockItem *>(item) : nullptr;
    if (!block)
        return;
    // Moves only the top edge, past the caption line and a gap of 4: with a font height of 16 the
    // block area starts 20 pixels lower, and the other three edges stay.
    const QRectF area(inner.adjusted(0, painter.fontMetrics().height() + 4, 0, 0));
    // Has to be a named local, because it must last until DrawPicture returns; an unnamed
    // temporary would already end at its own semicolon.
    const TReadOnlyDrawingScope readOnly;
    block->DrawPicture(painter, FitRectToExtents(area, block->PictureExtents()));
}

// A null box is skipped, so the call also works while a window is still being built and not all of
// its mark members are assigned.
void ColourMarkBoxes(TQXCustomExtCheckBox *needOrder, TQXCustomExtCheckBox *removed)
{
    const auto colour = [](TQXCustomExtCheckBox *box, const QColor &marked) {
        if (!box)
            return;
        // Both states write a colour, so clearing a box also takes the marking colour away again.
        box->Color = box->Checked() ? FromQColor(marked) : qint32(0xFF00000F);
        box->update();
    };
    colour(needOrder, CatColors().NeedOrder);
    colour(removed, CatColors().Removed);
}

// ------------------------------------------------------------------ TF_CatHeatSourceCOItem

TF_CatHeatSourceCOItem::TF_CatHeatSourceCOItem(TDM_CatHeatSourcesCO *module, QObject *owner)
    : TdxBar_Form(owner)
    , FModule(module)
{
    setObjectName(QStringLiteral("F_CatHeatSourceCOItem"));
    setWindowTitle(QStringLiteral("Charakterystyka źródła ciepła"));
    auto *layout = new QVBoxLayout(this);
    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    layout->addWidget(PC_Main);

    // ---- general data
    TS_General = new QWidget(PC_Main);
    TS_General->setObjectName(QStringLiteral("TS_General"));
    auto *general = new QVBoxLayout(TS_General);
    auto *identity = new QGridLayout;
    int row = 0;
    // The list order gives the grid rows and also the order in Edits, since AddEdit appends each
    // edit; moving a name shifts both.
    for (const char *name : {"PF_Symbol", "PF_CatSymbol", "PF_Description", "PF_Producer", "PF_Typ"})
        AddEdit(TS_General, identity, row++, name);
    general->addLayout(identity);

    auto *values = new QGridLayout;
    const char *const left[] = {"PF_Qmin", "PF_Qmax", "PF_Vhw", "PF_Pmin", "PF_Pmax"};
    const char *const right[] = {"PF_Qnmin", "PF_Qnmax", "PF_Thwmin", "PF_Thwmax", "PF_dThwmin", "PF_dThwmax"};
    // Two grids instead of one, so that the five rows on the left and the six on the right keep
    // their own column widths.
    auto *leftGrid = new QGridLayout, *rightGrid = new QGridLayout;
    row = 0;
    for (const char *name : left)
        AddEdit(TS_General, leftGrid, row++, name);
    row = 0;
    for (const char *name : right)
        AddEdit(TS_General, rightGrid, row++, name);
    values->addLayout(leftGrid, 0, 0, Qt::AlignTop);
    values->addLayout(rightGrid, 0, 1, Qt::AlignTop);
    general->addLayout(values);

    auto *connections = new QHBoxLayout;
    // Makes one connection group and stores it in the member passed by reference. The edits become
    // children of the box, so hiding the box hides its fields too, which ItemChanged uses for the
    // circulation group.
    const auto group = [&](QGroupBox *&box, const char *name, const QString &caption,
                           std::initializer_list<const char *> fields) {
        box = new QGroupBox(caption, TS_General);
        box->setObjectName(QString::fromLatin1(name));
        auto *grid = new QGridLayout(box);
        int r = 0;
        for (const char *field : fields)
            AddEdit(box, grid, r++, field);
        connections->addWidget(box, 0, Qt::AlignTop);
    };
    group(GB_ColdWater, "GB_ColdWater", QStringLiteral("Zimna woda"), {"PF_DnCWIndex", "PF_ConnTypeCW"});
    group(GB_HotWater, "GB_HotWater", QStringLiteral("Ciepła woda"), {"PF_DnHWIndex", "PF_ConnTypeHW", "PF_KvHW"});
    group(GB_Circulation, "GB_Circulation", QStringLiteral("Cyrkulacja"), {"PF_DnCyrIndex", "PF_ConnTypeCyr", "PF_KvCyr"});
    general->addLayout(connections);

    auto *marks = new QHBoxLayout;
    GB_DirFlow = new QGroupBox(QStringLiteral("Podgrzewacz przepływowy"), TS_General);
    GB_DirFlow->setObjectName(QStringLiteral("GB_DirFlow"));
    auto *dirFlow = new QVBoxLayout(GB_DirFlow);
    CB_DirFlow = AddMark(GB_DirFlow, "PF_DirFlow", QString());
    dirFlow->addWidget(CB_DirFlow);
    marks->addWidget(GB_DirFlow);
    auto *markBoxes = new QVBoxLayout;
    CB_Visible = AddMark(TS_General, "PF_Visible", QStringLiteral("Widoczne"));
    CB_NeedOrder = AddMark(TS_General, "PF_NeedOrder", QStringLiteral("Na zamówienie"));
    CB_Removed = AddMark(TS_General, "PF_Removed", QStringLiteral("Wycofane z produkcji"));
    for (QWidget *box : {static_cast<QWidget *>(CB_Visible), static_cast<QWidget *>(CB_NeedOrder),
                         static_cast<QWidget *>(CB_Removed)})
        markBoxes->addWidget(box);
    marks->addLayout(markBoxes);
    marks->addStretch(1);
    general->addLayout(marks);
    general->addStretch(1);
    PC_Main->addTab(TS_General, QStringLiteral("Общие данные"));

    // ---- pictures
    TS_Pictures = new QWidget(PC_Main);
    TS_Pictures->setObjectName(QStringLiteral("TS_Pictures"));
    auto *pictures = new QHBoxLayout(TS_Pictures);
    P_DiagramBlock = new THeatSourceBlockPane(QStringLiteral("Block im Strangschema"), TS_Pictures);
    P_DiagramBlock->setObjectName(QStringLiteral("P_DiagramBlock"));
    P_PlanBlock = new THeatSourceBlockPane(QStringLiteral("Block im Grundriss"), TS_Pictures);
    P_PlanBlock->setObjectName(QStringLiteral("P_PlanBlock"));
    P_Picture = new THeatSourceBlockPane(QStringLiteral("Bild"), TS_Pictures);
    P_Picture->setObjectName(QStringLiteral("P_Picture"));
    // Copied into each Source below, because this local ends with the constructor while the panes
    // go on asking. It reads FModule at the time of the call, so a module destroyed meanwhile
    // gives null and an empty pane.
    const auto current = [this]() -> TCatItem * { return FModule ? FModule->GetCurrentCatItem() : nullptr; };
    P_DiagramBlock->Source = [current]() -> TLinesItem * {
        TCatItem *item = current();
        return item ? item->GetDiagramBlockItem(false, false, QString()) : nullptr;
    };
    P_PlanBlock->Source = [current]() -> TLinesItem * {
        TCatItem *item = current();
        return item ? item->GetPlanBlockItem(false, false, QString()) : nullptr;
    };
    P_Picture->Source = [current]() -> TLinesItem * {
        TCatItem *item = current();
        return item ? item->GetPictureItem() : nullptr;
    };
    for (QWidget *pane : {static_cast<QWidget *>(P_DiagramBlock), static_cast<QWidget *>(P_PlanBlock),
                          static_cast<QWidget *>(P_Picture)})
        pictures->addWidget(pane);
    PC_Main->addTab(TS_Pictures, QStringLiteral("Рисунки"));

    // ---- documentation
    TS_Documentation = new QWidget(PC_Main);
    TS_Documentation->setObjectName(QStringLiteral("TS_Documentation"));
    auto *documentation = new QVBoxLayout(TS_Documentation);
    GB_Documentation = new QGroupBox(QStringLiteral("Dokumentacja urządzenia"), TS_Documentation);
    GB_Documentation->setObjectName(QStringLiteral("GB_Documentation"));
    documentation->addWidget(GB_Documentation, 1);
    PC_Main->addTab(TS_Documentation, QStringLiteral("Документация"));

    const qint32 tab = ReadSettingInt(KSettingsSection, KTabIndex, skUserVersion, 0);
    // The stored number is checked against the tabs that exist: with three tabs 0 to 2 are taken,
    // while 3 or -1 opens tab 0.
    PC_Main->setCurrentIndex(tab >= 0 && tab < PC_Main->count() ? tab : 0);
    // Connected after the tab is restored, so that opening the window does not write the setting
    // back.
    connect(PC_Main, &QTabWidget::currentChanged, this,
            [](int index) { WriteSettingInt(index, KSettingsSection, KTabIndex, skUserVersion); });
    for (TCustomQXField *field : {Field("PF_Typ"), Field("PF_BlockForDiagramSymbol"), Field("PF_BlockForPlanSymbol")})
        if (field) {
            auto previous = field->OnChange;
            field->OnChange = [this, previous](TCustomQXField *sender) {
                if (previous)
                    previous(sender);
                P_DiagramBlock->update();
                P_PlanBlock->update();
            };
        }
    resize(780, 580);
    // Has to come last: it uses the circulation group and the panes without testing them for null.
    ItemChanged();
}

TF_CatHeatSourceCOItem::~TF_CatHeatSourceCOItem() = default;

// Gives null without a module or when the record has no such field; the callers then leave their
// control unbound.
TCustomQXField *TF_CatHeatSourceCOItem::Field(const char *name) const
{
    return FModule ? FModule->R_CatItem()->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

// One row of caption, edit and units, all bound to the same field. If the field is missing the row
// still appears and the edit still joins Edits, so positions there do not depend on which fields
// exist.
TQXDBEdit *TF_CatHeatSourceCOItem::AddEdit(QWidget *parent, QGridLayout *grid, int row, const char *field)
{
    auto *label = new TQXDBCaptionLabel(parent);
    auto *edit = new TQXDBEdit(parent);
    // Drops the three characters of the prefix: "PF_Qmin" gives "E_Qmin".
    edit->setObjectName(QStringLiteral("E_") + QString::fromLatin1(field).mid(3));
    auto *units = new TQXDBUnitsLabel(parent);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(units, row, 2);
    if (TCustomQXField *f = Field(field)) {
        label->SetBoundField(f);
        edit->SetBoundField(f);
        units->SetBoundField(f);
    }
    Edits.append(edit);
    return edit;
}

TQXDBCheckBox *TF_CatHeatSourceCOItem::AddMark(QWidget *parent, const char *field, const QString &caption)
{
    auto *box = new TQXDBCheckBox(parent);
    box->setObjectName(QStringLiteral("CB_") + QString::fromLatin1(field).mid(3));
    // A caption passed in replaces the one from the field, so the field's caption is switched off
    // before binding and the text is set afterwards.
    if (!caption.isEmpty())
        box->SetFieldCaption(false);
    if (TCustomQXField *f = Field(field)) {
        // The visible mark is hidden from lists, not from this window.
        f->SetVisible(true);
        box->SetBoundField(f);
    }
    if (!caption.isEmpty())
        box->SetCaption(caption);
    // The box sizes itself to its caption; layouts keep that size.
    box->AdjustSize();
    box->setMinimumSize(box->size());
    // Set after binding, so binding cannot trigger it. Both boxes are recoloured whichever mark
    // changed, and the members are read only when the handler runs.
    box->OnChange = [this](QObject *, bool) { ColourMarkBoxes(CB_NeedOrder, CB_Removed); };
    return box;
}

void TF_CatHeatSourceCOItem::ItemChanged()
{
    // The views come first, because ColourMarkBoxes below goes by the state of the boxes, not by
    // the item.
    if (FModule)
        FModule->R_CatItem()->RefreshViews(-1, false);
    const auto *item = FModule ? dynamic_cast<const TCatHeatSourceCOItem0 *>(FModule->GetCurrentCatItem()) : nullptr;
    // No module, no item or an item of another class all end as null here, and the group is
    // hidden.
    GB_Circulation->setVisible(item && item->GetHasCyr());
    ColourMarkBoxes(CB_NeedOrder, CB_Removed);
    // Only this pane disappears without a block; the other two stay and show just their caption.
    P_Picture->setVisible(P_Picture->HasBlock());
    P_DiagramBlock->update();
    P_PlanBlock->update();
}
