/*
 * Builds and serves the editing windows for fitting series, connection elements and approach sets.
 * A derived constructor fills the notebook pages made by the common base with controls bound to
 * the module's records and calls FormCreate last. From then on ItemSelChange is the main path: it
 * binds the item to the records, loads the pictures and refreshes the controls, and the edits'
 * exit handlers write their fields and run it again. The windows share the module's records, so
 * the mode is set anew when an open window is reused.
 */
#include "valves/gui/CatFittGroupForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/lists/CatColors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "platform/SystemColors.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/gui/CatFittItemForm.h"
#include "valves/gui/CatMatItemForm.h"
#include "valves/gui/ItemWindowParts.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/modules/CatFittModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qint64 KSeriesCaptionText = 198982;
constexpr qint64 KConnCaptionText = 198987;
constexpr qint64 KSetCaptionText = 198994;
constexpr qint64 KCommonSetItemsText = 198995;
constexpr qint64 KSetRowsText = 198996;
constexpr qint64 KSetItemsText = 198975;
// The picture of a connection element whose symbol has none.
const QString KDefaultConnPicture = QStringLiteral("RÓŻNE DN1/DN3/DN2");

// Fitting pictures come from the valve module's picture catalogue, not from the fitting module.
// The module is asked for on each call, and the result is null while there is none, so callers
// need no check of their own before SetBlock.
TCustomCat *ValvePictures()
{
    TDM_CatDzt *valves = DM_CatDzt();
    return valves ? static_cast<TCustomCat *>(valves->CatPictures()) : nullptr;
}

// Converts the UTF-8 literals to a list while keeping their order. That order must match the tab
// enum of the window that passes them, because tabs and pages are addressed by position.
QStringList Tabs(std::initializer_list<const char *> tabs)
{
    QStringList list;
    for (const char *tab : tabs)
        list << QString::fromUtf8(tab);
    return list;
}

} // namespace

// ------------------------------------------------------------------ TF_CustomCatFittGroupItem

TF_CustomCatFittGroupItem::TF_CustomCatFittGroupItem(QObject *owner, qint32 mode, TDM_CatFitt *module,
                                                     const char *name, const QString &caption,
                                                     const QStringList &tabs, int docTab)
    : TF_CustomCatItem(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
    , FRecords(TCatFittItemRecords::Of(module))
    , FDocTab(docTab)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    resize(680, 520);
    // Tab i and page i come from the same list, so an index of the tab strip is also the index of
    // its page. A tab added here without a page would shift every later one.
    for (const QString &tab : tabs)
        QXTabSet->Tabs().Add(tab);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    for (int i = 0; i < tabs.size(); ++i) {
        auto *page = new QWidget(Notebook);
        page->setObjectName(QStringLiteral("TS_%1").arg(i));
        Notebook->addWidget(page);
    }
    // Follows the producer text while it is typed. UpdateBoundControls sets the button as well,
    // because textChanged is not emitted when a newly shown item has the same text as the one
    // before.
    connect(ED_Producer, &QLineEdit::textChanged, this,
            [this](const QString &text) { SB_ProducerInfo->setEnabled(!IsBlankText(text)); });
    if (FRecords)
        FRecords->SetMode(mode);
}

TF_CustomCatFittGroupItem::~TF_CustomCatFittGroupItem() = default;

// Without records the box is made unbound instead of failing. FBound is passed along so that
// UpdateBoundControls reaches the box later. The minimum width keeps short captions in line: a box
// of 120 pixels gets 170, one of 200 keeps its 200.
TQXDBCheckBox *TF_CustomCatFittGroupItem::NewBox(QWidget *parent, const char *objectName, const char *field)
{
    auto *box =
        NewBoundControl<TQXDBCheckBox>(parent, objectName, FRecords ? FRecords->AnyField(field) : nullptr, FBound);
    box->AdjustSize();
    box->setMinimumSize(std::max(170, box->width()), 18);
    return box;
}

TQXDBEdit *TF_CustomCatFittGroupItem::NewEdit(QWidget *parent, const char *objectName, const char *field)
{
    return NewBoundControl<TQXDBEdit>(parent, objectName, FRecords ? FRecords->AnyField(field) : nullptr, FBound);
}

// Captions are bound to the field but are not entered in FBound, so UpdateBoundControls does not
// refresh them.
TQXDBCaptionLabel *TF_CustomCatFittGroupItem::NewCaption(QWidget *parent, const char *field)
{
    auto *label = new TQXDBCaptionLabel(parent);
    label->SetBoundField(FRecords ? FRecords->AnyField(field) : nullptr);
    return label;
}

TQXDBLookUpComboBox *TF_CustomCatFittGroupItem::NewCombo(QWidget *parent, const char *objectName, const char *field)
{
    return NewBoundControl<TQXDBLookUpComboBox>(parent, objectName, FRecords ? FRecords->AnyField(field) : nullptr,
                                                FBound);
}

// Has to run after the derived constructor has made its page controls, which is why those
// constructors end with it and the base constructor does not call it. A virtual call from the base
// constructor would not reach the overrides of the derived window.
void TF_CustomCatFittGroupItem::FormCreate()
{
    TF_CustomCatItem::FormCreate();
    // The documentation page is not shown in this edition.
    HideItemPages(QXTabSet, Notebook, {FDocTab}, 0);
    ArrangeControls();
}

void TF_CustomCatFittGroupItem::ArrangeControls()
{
    // Drops layout requests that come before the window is complete. Nothing is lost, since
    // FormCreate asks for the layout itself once the pages are ready.
    if (!FCreated || !Notebook)
        return;
    ArrangeItemPages(*this, QXTabSet, Notebook, MB_Description, FDocTab, FDocItems, [this] { NotifyOwnerForm(0); });
    ArrangePages();
}

void TF_CustomCatFittGroupItem::QXTabSetChange(int index) { ShowNotebookPage(index, FDocTab); }

// The derived windows call this first and load their pictures afterwards, so the records already
// belong to the new item when fields are read. A null item is allowed and is bound like any other.
void TF_CustomCatFittGroupItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatItem::ItemSelChange(sender, item, flag);
    // The exit handlers pass the item that is already bound. The comparison keeps them from
    // binding it a second time.
    if (FRecords && FRecords->BoundItem() != item)
        FRecords->BindItem(item);
    // The document list is filled only when it can be seen as the current page, or when it has no
    // parent and so stands outside the notebook. A null item empties it.
    if (FDocItems && (Notebook->currentIndex() == FDocTab || !FDocItems->parent()))
        SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
}

// Each box carries its own colour in FStatusBoxes, so a window chooses its coloured boxes by
// filling that list. Boxes left out of it, such as the visible boxes, are not painted here.
void TF_CustomCatFittGroupItem::PaintStatusBoxes()
{
    for (const auto &[box, colour] : std::as_const(FStatusBoxes))
        PaintStatusBox(box, colour);
}

// The boxes are painted last because their colour depends on the checked state, which is only
// current after the bound controls have been refreshed.
void TF_CustomCatFittGroupItem::UpdateBoundControls()
{
    UpdateHeaderEdits();
    SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer->text()));
    UpdateBoundEdits(FBound);
    PaintStatusBoxes();
}

// ------------------------------------------------------------------ TF_CatFittSeriesItem

TF_CatFittSeriesItem::TF_CatFittSeriesItem(QObject *owner, qint32 mode, TDM_CatFitt *module)
    : TF_CustomCatFittGroupItem(owner, mode, module, "F_CatFittSeriesItem", LoadNumberedText(KSeriesCaptionText),
                                Tabs({"Allgemeine Daten|Allgemeine Daten", "Zeichnungen|Zeichnungen",
                                      "Dokumentation|Dokumentation"}),
                                KDocTab)
{
    if (FRecords)
        SetCommonFields(FRecords->Field("PF_Symbol"), FRecords->Field("PF_Description"),
                        FRecords->Field("PF_Producer"));
    // The series' own status boxes right of the producer.
    CB_Removed = NewBox(this, "CB_Removed", "PF_Removed");
    CB_Visible = NewBox(this, "CB_Visible", "PF_Visible");
    CB_NeedOrder = NewBox(this, "CB_NeedOrder", "PF_NeedOrder");
    int y = 0;
    // Stacks the boxes at y 0, 18 and 36, the step being the minimum height given by NewBox. The
    // description below starts at 60 and so clears the last one.
    for (TQXDBCheckBox *box : {CB_Removed, CB_Visible, CB_NeedOrder}) {
        box->move(456, y);
        y += 18;
    }
    MB_Description->setGeometry(4, 60, 472, 40);

    // The callback that makes the member's status boxes must have run when this call returns,
    // because FStatusBoxes below copies their pointers. ShowMember is handed over so that the page
    // can have another member's data shown without the whole item being selected again.
    BuildSeriesMembersPage(
        *this, Notebook->widget(KGeneralTab), FRecords, FBound, 9, [this] { ShowMember(); },
        [this](QWidget *boxes, QGridLayout *boxGrid) {
            CB_SeriesVisible = NewBox(boxes, "CB_SeriesVisible", "PF_SeriesVisible");
            CB_SeriesRemoved = NewBox(boxes, "CB_SeriesRemoved", "PF_SeriesRemoved");
            CB_SeriesNeedOrder = NewBox(boxes, "QXDBCheckBox3", "PF_SeriesNeedOrder");
            boxGrid->addWidget(CB_SeriesVisible, 0, 0);
            boxGrid->addWidget(CB_SeriesRemoved, 0, 1);
            boxGrid->addWidget(CB_SeriesNeedOrder, 1, 0);
        });
    const qint32 removed = FromQColor(CatColors().Removed);
    const qint32 needOrder = FromQColor(CatColors().NeedOrder);
    FStatusBoxes = {{CB_Removed, removed}, {CB_NeedOrder, needOrder}, {CB_SeriesRemoved, removed},
                    {CB_SeriesNeedOrder, needOrder}};
    // The pair is copied into plain locals because structured bindings cannot be captured by a
    // lambda before C++20. Each handler then repaints its own box with its own colour and does not
    // depend on the list any more.
    for (const auto &[box, colour] : std::as_const(FStatusBoxes)) {
        TQXDBCheckBox *clicked = box;
        const qint32 paint = colour;
        clicked->OnChange = [clicked, paint](QObject *, bool) { PaintStatusBox(clicked, paint); };
    }

    QWidget *drawings = Notebook->widget(KDrawingsTab);
    auto *dgrid = new QGridLayout(drawings);
    dgrid->setContentsMargins(4, 4, 4, 4);
    ED_BlockForDiagramSymbol = NewEdit(drawings, "ED_BlockForDiagramSymbol", "PF_BlockForDiagramSymbol");
    ED_BlockForPlanSymbol = NewEdit(drawings, "ED_BlockForPlanSymbol", "PF_BlockForPlanSymbol");
    ED_PictureSymbol = NewEdit(drawings, "ED_PictureSymbol", "PF_PictureSymbol");
    // editingFinished comes on Return and on loss of focus, so a symbol is stored and its drawing
    // reloaded without a separate command. The three edits share one handler.
    for (TQXDBEdit *edit : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol, ED_PictureSymbol}) {
        edit->setMaximumWidth(160);
        connect(edit, &QLineEdit::editingFinished, this, [this] { ED_BlockForDiagramSymbolExit(); });
    }
    DWnd_Diagram = NewDrawingWindow(drawings, "DWnd_Diagram");
    DWnd_Plan = NewDrawingWindow(drawings, "DWnd_Plan");
    DWnd_Picture = NewDrawingWindow(drawings, "DWnd_Picture");
    dgrid->addWidget(NewCaption(drawings, "PF_BlockForDiagramSymbol"), 0, 0);
    dgrid->addWidget(NewCaption(drawings, "PF_BlockForPlanSymbol"), 0, 1);
    dgrid->addWidget(ED_BlockForDiagramSymbol, 1, 0);
    dgrid->addWidget(ED_BlockForPlanSymbol, 1, 1);
    dgrid->addWidget(DWnd_Diagram, 2, 0);
    dgrid->addWidget(DWnd_Plan, 2, 1);
    dgrid->addWidget(NewCaption(drawings, "PF_PictureSymbol"), 3, 0);
    dgrid->addWidget(ED_PictureSymbol, 4, 0);
    dgrid->addWidget(DWnd_Picture, 5, 0, 1, 2);
    dgrid->setRowStretch(2, 1);
    dgrid->setRowStretch(5, 1);
    // Stays the last statement: the arrangement and any override it reaches may rely on the
    // controls made above.
    FormCreate();
}

// The child edits are deleted later, by the QWidget base, when this part of the object is already
// gone. An edit that loses focus at that moment could still emit editingFinished and run the exit
// handler on a half-destroyed window, so the links are cut first.
TF_CatFittSeriesItem::~TF_CatFittSeriesItem() { DisconnectEditsFrom(this); }

void TF_CatFittSeriesItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatFittGroupItem::ItemSelChange(sender, item, flag);
    TDM_CatDzt *valves = DM_CatDzt();
    TCustomCat *blocks = valves ? static_cast<TCustomCat *>(valves->CatBlocks()) : nullptr;
    // The drawings for diagram and plan are looked up in the block catalogue, the picture in the
    // picture catalogue. With a null item both the catalogue and the symbol are empty, so the
    // drawing of the previous item does not stay behind.
    DWnd_Diagram->SetBlock(item ? blocks : nullptr, item ? item->GetBlockForDiagramSymbol() : QString());
    DWnd_Plan->SetBlock(item ? blocks : nullptr, item ? item->GetBlockForPlanSymbol() : QString());
    DWnd_Picture->SetBlock(item ? ValvePictures() : nullptr, item ? item->GetPictureSymbol() : QString());
    ShowMember();
}

// Runs at the end of every item change and again through the members page. It touches only the
// member's picture and the bound controls, not the drawings page, which belongs to the series as a
// whole.
void TF_CatFittSeriesItem::ShowMember()
{
    TCustomQXField *picture = FRecords ? FRecords->AnyField("PF_SeriesPictureSymbol") : nullptr;
    // A field without a linked object has no member behind it. Its text is then not read, and the
    // empty symbol is passed instead.
    Pic_CatItem->SetBlock(ValvePictures(),
                          picture && picture->GetLinkedObject() ? picture->GetAsString() : QString());
    UpdateBoundControls();
}

void TF_CatFittSeriesItem::UpdateBoundControls()
{
    // Must come first. The base sets the producer button from the producer of the series, and the
    // line after it has to have the last word: with an empty series producer but a named member
    // producer the button ends up enabled.
    TF_CustomCatFittGroupItem::UpdateBoundControls();
    // The member's producer decides about the producer card.
    SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer0->text()));
    T_SerieItems->viewport()->update();
}

void TF_CatFittSeriesItem::ED_BlockForDiagramSymbolExit()
{
    // Leaving one edit writes all three; edits that are unbound or read-only are passed over.
    // Writing must precede ItemSelChange, which reads the symbols back from the item to load the
    // drawings.
    for (TQXDBEdit *edit : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol, ED_PictureSymbol})
        if (edit->GetField() && !edit->isReadOnly())
            edit->SetFieldData();
    ItemSelChange(this, GetEditedItem(), false);
}

// ------------------------------------------------------------------ TF_CatConnItem

TF_CatConnItem::TF_CatConnItem(QObject *owner, qint32 mode, TDM_CatFitt *module)
    : TF_CustomCatFittGroupItem(owner, mode, module, "F_CatConnItem", LoadNumberedText(KConnCaptionText),
                                Tabs({"Allgemeine Daten|Allgemeine Daten", "Dokumentation|Dokumentation"}), KDocTab)
{
    // The missing producer field is passed as null, and the widgets belonging to it are hidden
    // below instead of being left empty in the header.
    if (FRecords)
        SetCommonFields(FRecords->AnyField("PF_ConnSymbol"), FRecords->AnyField("PF_ConnDescription"), nullptr);
    // A connection element names no producer.
    for (QWidget *widget : {static_cast<QWidget *>(L_Producer), static_cast<QWidget *>(ED_Producer),
                            static_cast<QWidget *>(SB_ProducerInfo)})
        widget->hide();
    QWidget *page = Notebook->widget(KGeneralTab);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    // Columns count from 0 but field and object names from 1: for i = 1 the second column gets
    // PF_ConnSymbol2, ED_ConnSymbol2 and Pic_ConnItem2. The field name is kept in a variable
    // because its constData pointer is needed by more than one statement.
    for (int i = 0; i < 3; ++i) {
        const QByteArray field = "PF_ConnSymbol" + QByteArray::number(i + 1);
        grid->addWidget(NewCaption(page, field.constData()), 0, i);
        ED_ConnSymbols[i] = NewEdit(page, ("ED_ConnSymbol" + QByteArray::number(i + 1)).constData(), field.constData());
        ED_ConnSymbols[i]->setMaximumWidth(160);
        // The handler goes through the array as it is when the signal arrives, not as it was when
        // connected, so the first edit's handler also stores the edits made in later rounds of the
        // loop.
        connect(ED_ConnSymbols[i], &QLineEdit::editingFinished, this, [this] {
            for (TQXDBEdit *edit : ED_ConnSymbols)
                if (edit->GetField() && !edit->isReadOnly())
                    edit->SetFieldData();
            ItemSelChange(this, GetEditedItem(), false);
        });
        grid->addWidget(ED_ConnSymbols[i], 1, i);
        Pic_ConnItems[i] = NewDrawingWindow(page, ("Pic_ConnItem" + QByteArray::number(i + 1)).constData());
        Pic_ConnItems[i]->setFixedHeight(96);
        grid->addWidget(Pic_ConnItems[i], 2, i);
    }
    PicWnd = NewDrawingWindow(page, "PicWnd");
    grid->addWidget(PicWnd, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);
    FormCreate();
}

TF_CatConnItem::~TF_CatConnItem() { DisconnectEditsFrom(this); }

void TF_CatConnItem::ArrangePages() {}

void TF_CatConnItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatFittGroupItem::ItemSelChange(sender, item, flag);
    // The cast gives null for a null item and for an item of another kind. Both cases clear the
    // picture and the connector pictures.
    auto *conn = dynamic_cast<TCatConnItem *>(item);
    PicWnd->SetBlock(conn ? ValvePictures() : nullptr, conn ? conn->GetSymbol() : QString());
    // BlockItem tells whether the symbol was found in the catalogue, so it can only be asked after
    // the first SetBlock. The replacement is shown only for a real connection element; an empty
    // window stays empty.
    if (conn && !PicWnd->BlockItem())
        PicWnd->SetBlock(ValvePictures(), KDefaultConnPicture);
    // The ends are numbered from 1 in the item, hence i + 1 for the picture at index i.
    for (int i = 0; i < 3; ++i)
        ShowFittingPicture(Pic_ConnItems[i], conn ? conn->GetConnSymbolOf(i + 1) : QString());
    UpdateBoundControls();
}

// ------------------------------------------------------------------ TF_CatWaterSupplyRecSetItem

TF_CatWaterSupplyRecSetItem::TF_CatWaterSupplyRecSetItem(QWidget *parent, TCatFittItemRecords *records)
    : QWidget(parent)
    , FRecords(records)
{
    setObjectName(QStringLiteral("F_CatWaterSupplyRecSetItem"));
    L_CommonSetItems = new QLabel(LoadNumberedText(KCommonSetItemsText), this);
    L_CommonSetItems->setObjectName(QStringLiteral("L_CommonSetItems"));
    T_CommonSetItems = NewTable(this, "T_CommonSetItems", records ? records->TD_CommonSetItem : nullptr);
    Pic_CommonSetItems = NewDrawingWindow(this, "Pic_CommonSetItems");
    L_Set = new QLabel(LoadNumberedText(KSetRowsText), this);
    L_Set->setObjectName(QStringLiteral("L_Set"));
    T_Set = NewTable(this, "T_Set", records ? records->TD_Set : nullptr);
    Pic_Set = NewDrawingWindow(this, "Pic_Set");
    L_SetItems = new QLabel(LoadNumberedText(KSetItemsText), this);
    L_SetItems->setObjectName(QStringLiteral("L_SetItems"));
    L_ActiveSetTypeAndDn = new TQXDBTextLabel(this);
    L_ActiveSetTypeAndDn->setObjectName(QStringLiteral("L_ActiveSetTypeAndDn"));
    L_ActiveSetTypeAndDn->SetBoundField(records ? records->AnyField("PF_ActiveSetTypeAndDn") : nullptr);
    T_SetItems = NewTable(this, "T_SetItems", records ? records->TD_SetItem : nullptr);
    Pic_SetItems = NewDrawingWindow(this, "Pic_SetItems");
    // Entering a row of this table changes which components the lowest table lists, so it goes
    // through SetRowEntered. In the other two tables the cursor only selects a picture, and
    // ShowPictures is enough.
    T_Set->OnCellEnter = [this](QObject *, qint32 row, qint32) { SetRowEntered(row); };
    for (TTab *table : {T_CommonSetItems, T_SetItems})
        table->OnCellEnter = [this](QObject *, qint32, qint32) { ShowPictures(); };
}

void TF_CatWaterSupplyRecSetItem::SetRowEntered(int row)
{
    // Moving between cells of the same row also arrives here. Leaving early then avoids repainting
    // all tables and reloading the pictures for an unchanged row.
    if (!FRecords || row == FRecords->CurrentSetRowIndex())
        return;
    FRecords->SetCurrentSetRow(row);
    ItemChanged();
}

// Serves both a newly bound item and a newly chosen row. The records must already hold the new
// state, because the tables, label and pictures are refreshed from them.
void TF_CatWaterSupplyRecSetItem::ItemChanged()
{
    for (TTab *table : {T_CommonSetItems, T_Set, T_SetItems})
        table->viewport()->update();
    L_ActiveSetTypeAndDn->UpdateControlState();
    ShowPictures();
    Arrange();
}

void TF_CatWaterSupplyRecSetItem::ShowPictures()
{
    // The components under the tables' cursors, else the first ones.
    const auto componentSymbol = [](TTab *table, const TSetComponents *list) {
        if (!list || list->Count() == 0)
            return QString();
        const int row = table->CurrentRow();
        // A cursor outside the list falls back to the first component: with three components, row
        // 2 gives the third, while rows -1 and 5 give the first. This matters after a change to a
        // set with fewer components, when the table's cursor may still stand further down.
        return list->At(row >= 0 && row < list->Count() ? row : 0)->GetSymbol();
    };
    TCatApproachSetItem0 *set = FRecords ? FRecords->CurrentSet() : nullptr;
    ShowFittingPicture(Pic_CommonSetItems, componentSymbol(T_CommonSetItems, set ? &set->CommonComponents() : nullptr));
    TApproachSetDnItem *row = FRecords ? FRecords->CurrentSetRow() : nullptr;
    ShowFittingPicture(Pic_SetItems, componentSymbol(T_SetItems, row ? &row->Components() : nullptr));
    TDM_CatDzt *valves = DM_CatDzt();
    // The row's picture depends on its type block and not on a component, so it is loaded here
    // directly and not through the component lookup. Without a current row it is cleared.
    Pic_Set->SetBlock(row && valves ? static_cast<TCustomCat *>(valves->CatPictures()) : nullptr,
                      row ? FRecords->TypeBlockSymbolOf(*row) : QString());
}

void TF_CatWaterSupplyRecSetItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TF_CatWaterSupplyRecSetItem::Arrange()
{
    const int labelHeight = std::max(L_Set->sizeHint().height(), L_ActiveSetTypeAndDn->fontMetrics().height() + 2);
    // The 26 pixels cover the top margin of 2, the gap of 4 after each table and 12 left at the
    // bottom. With a height of 426 and labels of 20 the rest is 340, split into 95, 153 and 92.
    // The last share is found by subtraction, so rounding loses no pixel.
    const int rest = std::max(0, height() - 3 * labelHeight - 26);
    const int common = rest * 28 / 100;
    const int rows = rest * 45 / 100;
    const int components = rest - common - rows;
    // Tables of at most 610 pixels; beside them pictures of 150, or of the rest once the tables
    // have their full width.
    const bool full = width() - 162 >= 610;
    // The 162 pixels are a picture of 150 and three spaces of 4. A width of 600 gives a table of
    // 438 and a picture of 150; a width of 900 gives 610 and 278. At 772 both rules yield 610 and
    // 150, so nothing jumps at the limit.
    const int tableWidth = full ? 610 : std::max(0, width() - 162);
    const int pictureWidth = full ? width() - 622 : 150;
    int y = 2;
    // Places one block of heading, table and picture and moves y on, which it holds by reference.
    // The calls below must therefore stand in the order from top to bottom. The heading has to be
    // a QLabel, because its text is measured through a static cast.
    const auto place = [&](QWidget *label, QWidget *extra, TTab *table, TCatPictureWnd *picture, int h) {
        label->setGeometry(4, y, tableWidth, labelHeight);
        // The second label shares the heading's line and starts 12 pixels after the end of its
        // text, so a longer translation pushes it to the right instead of being covered.
        if (extra)
            extra->setGeometry(4 + label->fontMetrics().horizontalAdvance(static_cast<QLabel *>(label)->text()) + 12,
                               y, std::max(0, tableWidth - 120), labelHeight);
        y += labelHeight;
        table->setGeometry(4, y, tableWidth, h);
        picture->setGeometry(4 + tableWidth + 4, y, pictureWidth, h);
        y += h + 4;
    };
    place(L_CommonSetItems, nullptr, T_CommonSetItems, Pic_CommonSetItems, common);
    place(L_Set, nullptr, T_Set, Pic_Set, rows);
    place(L_SetItems, L_ActiveSetTypeAndDn, T_SetItems, Pic_SetItems, components);
}

// ------------------------------------------------------------------ TF_CatSetItem

TF_CatSetItem::TF_CatSetItem(QObject *owner, qint32 mode, TDM_CatFitt *module)
    : TF_CustomCatFittGroupItem(owner, mode, module, "F_CatSetItem", LoadNumberedText(KSetCaptionText),
                                Tabs({"Allgemeine Daten|Allgemeine Daten", "Zeichnungen|Zeichnungen",
                                      "Dokumentation|Dokumentation"}),
                                KDocTab)
{
    if (FRecords)
        SetCommonFields(FRecords->AnyField("PF_SetCatItemSymbol"), FRecords->AnyField("PF_SetCatItemDescription"),
                        FRecords->AnyField("PF_SetCatItemProducer"));
    QWidget *page = Notebook->widget(KGeneralTab);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(NewCaption(page, "PF_SetCatItemTyp"), 0, 0);
    CB_Typ = NewCombo(page, "CB_Typ", "PF_SetCatItemTyp");
    // Another type shows the same item again, so everything that ItemSelChange derives from the
    // item is brought up to date.
    CB_Typ->OnChange = [this](QObject *) { ItemSelChange(this, GetEditedItem(), false); };
    grid->addWidget(CB_Typ, 0, 1, 1, 3);
    CB_psNeedOrder = NewBox(page, "CB_psNeedOrder", "PF_SetCatItemNeedOrder");
    CB_psRemoved = NewBox(page, "CB_psRemoved", "PF_SetCatItemRemoved");
    CB_psVisible = NewBox(page, "CB_psVisible", "PF_SetCatItemVisible");
    int column = 0;
    for (TQXDBCheckBox *box : {CB_psNeedOrder, CB_psRemoved, CB_psVisible})
        grid->addWidget(box, 1, column++);
    FStatusBoxes = {{CB_psRemoved, FromQColor(CatColors().Removed)}, {CB_psNeedOrder, FromQColor(CatColors().NeedOrder)}};
    for (TQXDBCheckBox *box : {CB_psNeedOrder, CB_psRemoved})
        box->OnChange = [this](QObject *, bool) { PaintStatusBoxes(); };
    // An empty host that takes the free height of the page. ItemSelChange puts the set tables into
    // it when the first item that needs them is shown.
    P_Globaldata = new QWidget(page);
    P_Globaldata->setObjectName(QStringLiteral("P_Globaldata"));
    auto *sub = new QVBoxLayout(P_Globaldata);
    sub->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(P_Globaldata, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);

    QWidget *drawings = Notebook->widget(KDrawingsTab);
    auto *page1 = new QVBoxLayout(drawings);
    page1->setContentsMargins(4, 4, 4, 4);
    page1->addWidget(NewCaption(drawings, "PF_SetCatItemPictureSymbol"));
    ED_PictureSymbol = NewEdit(drawings, "ED_PictureSymbol", "PF_SetCatItemPictureSymbol");
    ED_PictureSymbol->setMaximumWidth(160);
    connect(ED_PictureSymbol, &QLineEdit::editingFinished, this, [this] { ED_PictureSymbolExit(); });
    page1->addWidget(ED_PictureSymbol);
    P_Picture = new QWidget(drawings);
    P_Picture->setObjectName(QStringLiteral("P_Picture"));
    auto *fill = new QVBoxLayout(P_Picture);
    fill->setContentsMargins(0, 0, 0, 0);
    DWnd_Picture = NewDrawingWindow(P_Picture, "DWnd_Picture");
    fill->addWidget(DWnd_Picture);
    page1->addWidget(P_Picture, 1);
    FormCreate();
}

TF_CatSetItem::~TF_CatSetItem() { DisconnectEditsFrom(this); }

void TF_CatSetItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatFittGroupItem::ItemSelChange(sender, item, flag);
    DWnd_Picture->SetBlock(item ? ValvePictures() : nullptr, item ? item->GetPictureSymbol() : QString());
    // Can only be decided after SetBlock. Hiding the panel around the drawing window leaves no
    // empty frame when the symbol is blank or has no picture.
    P_Picture->setVisible(DWnd_Picture->BlockItem() != nullptr);
    // The tables of a water receiver's approach set, embedded once.
    if (dynamic_cast<TCatWaterSupplyRecApproachSetItem *>(item) && !FSub) {
        FSub = new TF_CatWaterSupplyRecSetItem(P_Globaldata, FRecords);
        P_Globaldata->layout()->addWidget(FSub);
        // Needed because a child made after its parent has become visible stays hidden until it is
        // shown explicitly.
        FSub->show();
    }
    // Also runs straight after creation, so the new tables get their first contents and pictures
    // the same way as on later items.
    if (FSub)
        FSub->ItemChanged();
    UpdateBoundControls();
}

void TF_CatSetItem::ED_PictureSymbolExit()
{
    if (ED_PictureSymbol->GetField() && !ED_PictureSymbol->isReadOnly())
        ED_PictureSymbol->SetFieldData();
    ItemSelChange(this, GetEditedItem(), false);
}

// ------------------------------------------------------------------ installation

QObject *FittSeriesForm(TDM_CatFitt &module, QObject *sender, qint32 mode)
{
    QObject *shown = module.Cat()->GetItemForm();
    if (qobject_cast<TF_CatFittSeriesItem *>(shown)) {
        // A reused window does not pass through its constructor, which would otherwise set the
        // mode of the records.
        TCatFittItemRecords::Of(&module)->SetMode(mode);
        return shown;
    }
    delete shown;
    auto *made = new TF_CatFittSeriesItem(sender, mode, &module);
    // The window holds a plain pointer to the module's records and must not outlive the module.
    // With the window as context, the connection disappears if the window is deleted first, so it
    // is not deleted twice.
    QObject::connect(&module, &QObject::destroyed, made, [made] { delete made; });
    return made;
}

void InstallFittGroupForms(TDM_CatFitt &module)
{
    // The handlers below are stored in the catalogues and may be called when the module is gone. A
    // QPointer turns null then, where a reference would dangle.
    QPointer<TDM_CatFitt> moduleRef(&module);
    TCatFittItemRecords *records = TCatFittItemRecords::Of(&module);
    LinkCatItemForms(*module.CatConn(), *records->R_CatConnItem);
    LinkCatItemForms(*module.CatSet(), *records->R_CatSetItem);
    // The window of a kind, kept while the open one is of that kind; read-only outside editing.
    const auto formOf = [moduleRef](TCustomCat *cat, const QMetaObject &kind,
                                    std::function<QWidget *(QObject *, qint32)> make) {
        const QMetaObject *wanted = &kind;
        // The pointer to the meta object may be kept, since a staticMetaObject lives as long as
        // the program. The form stays null for a missing module or item.
        cat->OnGetFormEx = [moduleRef, cat, wanted, make](QObject *sender, qint32 mode, QObject *&form,
                                                         TCatItem *item) {
            form = nullptr;
            if (!moduleRef || !item)
                return;
            // Tested before the mode is set and before the open window is compared, so a material
            // item gets its own window and leaves the fitting records' mode untouched.
            if (dynamic_cast<TCustomMatCatItem *>(item)) {
                form = MatItemForm(cat, moduleRef->R_CatItem(), sender);
                return;
            }
            TCatFittItemRecords::Of(moduleRef)->SetMode(mode);
            QObject *shown = cat->GetItemForm();
            // Compares the exact class, so a window of a class derived from the wanted one would
            // be replaced, unlike with the qobject_cast in FittSeriesForm.
            if (shown && shown->metaObject() == wanted) {
                form = shown;
                return;
            }
            // The old window goes before the new one is made, so two windows are not bound to the
            // shared records at once. Deleting null does nothing, which covers the first call.
            delete shown;
            QWidget *made = make(sender, mode);
            QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
            form = made;
        };
    };
    formOf(module.CatConn(), TF_CatConnItem::staticMetaObject, [moduleRef](QObject *sender, qint32 mode) -> QWidget * {
        return new TF_CatConnItem(sender, mode, moduleRef);
    });
    formOf(module.CatSet(), TF_CatSetItem::staticMetaObject, [moduleRef](QObject *sender, qint32 mode) -> QWidget * {
        return new TF_CatSetItem(sender, mode, moduleRef);
    });
}
