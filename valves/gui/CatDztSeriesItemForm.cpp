/*
 * Builds the item windows for a valve series and a two-part manifold on one shared base. The base
 * constructor makes the status boxes, the tabs and the notebook pages; the derived constructors
 * fill the general page it left empty and then call FormCreate. When an item is selected,
 * ItemSelChange binds it to the module's records, reloads the drawings and ends in
 * UpdateBoundControls, which refreshes the controls collected in FBound. Leaving a symbol edit on
 * the drawings page writes the fields and runs the same path again. Without a module the windows
 * still come up, with their controls bound to no field.
 */
#include "valves/gui/CatDztSeriesItemForm.h"
#include "valves/gui/ItemWindowParts.h"

#include "catalogue/gui/CatPictureWnd.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/lists/CatColors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "platform/SystemColors.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/modules/CatDztModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr qint64 KPictureHintText = 198972;
// Dynamic property in which a status box carries its colour: SetStatusColour writes it, PaintBox
// reads it.
const char *const KStatusColour = "StatusColour";

// The order must match that in which the constructor adds the notebook pages, because
// QXTabSetChange uses the tab index directly as the page index.
const char *const KTabs[] = {"Allgemeine Daten|Allgemeine Daten", "Zeichnungen|Zeichnungen",
                             "Dokumentation|Dokumentation"};

} // namespace

// ------------------------------------------------------------------ TF_CustomCatDztGroupItem

TF_CustomCatDztGroupItem::TF_CustomCatDztGroupItem(QObject *owner, qint32 mode, TDM_CatDzt *module,
                                                   const char *name, const QString &caption)
    : TF_CustomCatItem(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
    , FRecords(module ? module->ItemRecords : nullptr)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    resize(640, 480);
    // The header: status boxes right of the producer, the not-updated marker below them.
    CB_Removed = NewBox(this, "CB_Removed", "PF_Removed", 456, 0);
    CB_Visible = NewBox(this, "CB_Visible", "PF_Visible", 456, 18);
    CB_NeedOrder = NewBox(this, "CB_NeedOrder", "PF_NeedOrder", 456, 36);
    // The object name differs from the member name. The series window has its own CB_Recommended,
    // bound to the series field and not to the item's.
    CB_HeaderRecommended = NewBox(this, "QXDBCheckBox1", "PF_Recommended", 456, 54);
    SetStatusColour(CB_Removed, CatColors().Removed);
    SetStatusColour(CB_NeedOrder, CatColors().NeedOrder);
    SetStatusColour(CB_HeaderRecommended, CatColors().Recommended);
    L_NotUpdated = new TQXDBCaptionLabel(this);
    L_NotUpdated->setObjectName(QStringLiteral("L_NotUpdated"));
    L_NotUpdated->SetBoundField(FRecords ? FRecords->Field("PF_NotUpdated") : nullptr);
    L_NotUpdated->setGeometry(220, 40, 120, 16);
    SBtn_NotUpdated = new QToolButton(this);
    SBtn_NotUpdated->setObjectName(QStringLiteral("SBtn_NotUpdated"));
    SBtn_NotUpdated->setText(QStringLiteral("?"));
    SBtn_NotUpdated->setAutoRaise(true);
    SBtn_NotUpdated->setGeometry(344, 38, 21, 21);
    connect(SBtn_NotUpdated, &QToolButton::clicked, this, [this] { SBtn_NotUpdatedClick(); });
    // The y and height set here last: ArrangeControls changes only x and width, and derives the
    // notebook's top from the lower edge.
    MB_Description->setGeometry(4, 76, 472, 40);

    for (const char *tab : KTabs)
        QXTabSet->Tabs().Add(QString::fromUtf8(tab));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // Stays empty here; the derived constructors fetch it with Notebook->widget(KGeneralTab) and
    // lay their controls on it.
    auto *general = new QWidget(Notebook);
    general->setObjectName(QStringLiteral("TS_General"));
    Notebook->addWidget(general);
    FDrawings = NewDrawingsPage();
    Notebook->addWidget(FDrawings);
    // Added although its tab gets hidden, so that KDocTab remains a valid page index.
    auto *documents = new QWidget(Notebook);
    documents->setObjectName(QStringLiteral("TS_Documents"));
    Notebook->addWidget(documents);
    if (FRecords)
        FRecords->SetMode(mode);
}

TF_CustomCatDztGroupItem::~TF_CustomCatDztGroupItem() = default;

// Makes a check box bound to a record field and enters it in FBound, so that UpdateBoundControls
// refreshes it. The position counts only for parents without a layout; the series page passes 0, 0
// and lets its grid place the box.
TQXDBCheckBox *TF_CustomCatDztGroupItem::NewBox(QWidget *parent, const char *objectName, const char *field, int x,
                                                int y)
{
    auto *box = new TQXDBCheckBox(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setGeometry(x, y, 180, 18);
    box->SetBoundField(FRecords ? FRecords->AnyField(field) : nullptr);
    FBound.append(box);
    return box;
}

TQXDBEdit *TF_CustomCatDztGroupItem::NewEdit(QWidget *parent, const char *objectName, const char *field)
{
    return NewBoundControl<TQXDBEdit>(parent, objectName, FRecords ? FRecords->AnyField(field) : nullptr, FBound);
}

// Lays out two columns, diagram and plan, each with caption, edit and drawing, and below them the
// picture across both. Notebook must exist already, as it is the page's parent. The picture symbol
// has only a caption here, no edit.
QWidget *TF_CustomCatDztGroupItem::NewDrawingsPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("TS_Drawings"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    auto caption = [this, page](const char *field) {
        auto *label = new TQXDBCaptionLabel(page);
        label->SetBoundField(FRecords ? FRecords->Field(field) : nullptr);
        return label;
    };
    ED_BlockForDiagramSymbol = NewEdit(page, "ED_BlockForDiagramSymbol", "PF_BlockForDiagramSymbol");
    ED_BlockForPlanSymbol = NewEdit(page, "ED_BlockForPlanSymbol", "PF_BlockForPlanSymbol");
    for (TQXDBEdit *edit : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol}) {
        edit->setMaximumWidth(160);
        // editingFinished comes on Return as well as on loss of focus. Both edits share one
        // handler, which writes both fields whichever edit was left.
        connect(edit, &QLineEdit::editingFinished, this, [this] { ED_BlockForDiagramSymbolExit(); });
    }
    DWnd_Diagram = NewDrawingWindow(page, "DWnd_Diagram");
    DWnd_Plan = NewDrawingWindow(page, "DWnd_Plan");
    DWnd_Picture = NewDrawingWindow(page, "DWnd_Picture");
    grid->addWidget(caption("PF_BlockForDiagramSymbol"), 0, 0);
    grid->addWidget(caption("PF_BlockForPlanSymbol"), 0, 1);
    grid->addWidget(ED_BlockForDiagramSymbol, 1, 0);
    grid->addWidget(ED_BlockForPlanSymbol, 1, 1);
    grid->addWidget(DWnd_Diagram, 2, 0);
    grid->addWidget(DWnd_Plan, 2, 1);
    grid->addWidget(caption("PF_PictureSymbol"), 3, 0);
    grid->addWidget(DWnd_Picture, 4, 0, 1, 2);
    // Rows 2 and 4 share the spare height equally: 200 spare pixels give the drawings 100 and the
    // picture 100.
    grid->setRowStretch(2, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// Called at the end of the derived constructors, when the general page is complete.
void TF_CustomCatDztGroupItem::FormCreate()
{
    if (FRecords)
        SetCommonFields(FRecords->PF_Symbol, FRecords->PF_Description, FRecords->PF_Producer);
    TF_CustomCatItem::FormCreate();
    // The documentation page is not shown in this edition.
    HideItemPages(QXTabSet, Notebook, {KDocTab}, KGeneralTab);
    // Must follow the hiding of pages, since the layout depends on whether the tab strip itself is
    // hidden.
    ArrangeControls();
}

// Callers can tell the fields apart only by position: picture, diagram, plan. Without records all
// three are null.
std::array<TCustomQXField *, 3> TF_CustomCatDztGroupItem::GetBlockFields()
{
    if (!FRecords)
        return {nullptr, nullptr, nullptr};
    return {FRecords->Field("PF_PictureSymbol"), FRecords->Field("PF_BlockForDiagramSymbol"),
            FRecords->Field("PF_BlockForPlanSymbol")};
}

// Puts the tab strip at the lower edge and the notebook above it. With the description at y 76 and
// 40 high, its bottom() is 115 and the notebook starts at 117; in a window 480 high with a strip
// of 20 it gets 460 - 117 = 343 pixels.
void TF_CustomCatDztGroupItem::ArrangeControls()
{
    if (!FCreated || !Notebook)
        return;
    // isHidden() and not isVisible(): before the window is first shown its children are not
    // visible yet, and the strip would be given no height.
    const int tabHeight = QXTabSet->isHidden() ? 0 : QXTabSet->EffectiveSelTabHeight() + 1;
    QXTabSet->setGeometry(0, height() - tabHeight, width(), tabHeight);
    const int bottom = height() - tabHeight;
    MB_Description->setGeometry(4, MB_Description->y(), std::max(40, width() - 8), MB_Description->height());
    // The documentation page starts at 0 and covers the header; the notebook is created after the
    // header controls and so lies above them.
    if (Notebook->currentIndex() == KDocTab) {
        Notebook->setGeometry(0, 0, width(), bottom);
        NotifyOwnerForm(1);
    } else {
        NotifyOwnerForm(0);
        const int top = MB_Description->geometry().bottom() + 2;
        // In a very low window the difference turns negative; the height then stays 0.
        Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
    }
}

// Changing the page needs a new layout as well, because the documentation page has a different top
// from the others.
void TF_CustomCatDztGroupItem::QXTabSetChange(int index)
{
    if (!FCreated)
        return;
    Notebook->setCurrentIndex(index);
    ArrangeControls();
}

// Symbol for the small picture Pic_CatItem. The series window overrides this to show the picture
// of the series; DWnd_Picture on the drawings page keeps to the item's own.
QString TF_CustomCatDztGroupItem::PictureSymbol(TCatItem *item) const
{
    return item ? item->GetPictureSymbol() : QString();
}

// Shows an item, or clears the drawings for null. Binding comes before the pictures and the
// refresh, because the series' PictureSymbol and the bound controls read from the records.
void TF_CustomCatDztGroupItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatItem::ItemSelChange(sender, item, flag);
    if (FRecords) {
        auto *valve = dynamic_cast<TCatDztOrFittItem0 *>(item);
        // An item of another class makes the cast null, and the records are then bound to no item.
        // The same item is not bound twice, but RowsChanged still runs, so a call after an edit
        // also reaches the rows.
        if (FRecords->CurrentItem() != valve)
            FRecords->BindItem(valve);
        FRecords->RowsChanged();
    }
    TCustomCat *blocks = FModule ? FModule->CatBlocks() : nullptr;
    TCustomCat *pictures = FModule ? FModule->CatPictures() : nullptr;
    DWnd_Diagram->SetBlock(item ? blocks : nullptr, item ? item->GetBlockForDiagramSymbol() : QString());
    DWnd_Plan->SetBlock(item ? blocks : nullptr, item ? item->GetBlockForPlanSymbol() : QString());
    DWnd_Picture->SetBlock(item ? pictures : nullptr, item ? item->GetPictureSymbol() : QString());
    // Only derived constructors create this picture, so it is tested first.
    if (Pic_CatItem)
        Pic_CatItem->SetBlock(pictures, PictureSymbol(item));
    UpdateBoundControls();
}

void TF_CustomCatDztGroupItem::UpdateBoundControls()
{
    UpdateHeaderEdits();
    UpdateBoundEdits(FBound);
    TCustomQXField *marker = L_NotUpdated->GetField();
    // The value is read only once the field is known to be linked to an object; with no item the
    // marker and its button stay hidden.
    const bool notUpdated = marker && marker->GetLinkedObject() && marker->GetAsBoolean();
    L_NotUpdated->setVisible(notUpdated);
    SBtn_NotUpdated->setVisible(notUpdated);
    for (TQXDBCheckBox *box : {CB_Removed, CB_NeedOrder, CB_HeaderRecommended})
        PaintBox(box);
}

// A box without the property yields an invalid colour and is left unpainted.
void TF_CustomCatDztGroupItem::PaintBox(TQXDBCheckBox *box)
{
    const QColor colour = box->property(KStatusColour).value<QColor>();
    if (colour.isValid())
        PaintStatusBox(box, FromQColor(colour));
}

// The colour is copied into the box, so a later change in CatColors() does not reach a window
// already built. OnChange holds this one handler; assigning another would stop the repainting on
// change.
void TF_CustomCatDztGroupItem::SetStatusColour(TQXDBCheckBox *box, const QColor &colour)
{
    box->setProperty(KStatusColour, colour);
    box->OnChange = [this, box](QObject *, bool) { PaintBox(box); };
}

// Stores the two edits that are bound and writable, then shows the edited item again so that the
// drawings follow the new symbols.
void TF_CustomCatDztGroupItem::ED_BlockForDiagramSymbolExit()
{
    for (TQXDBEdit *edit : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol})
        if (edit->GetField() && !edit->isReadOnly())
            edit->SetFieldData();
    ItemSelChange(this, GetEditedItem(), false);
}

void TF_CustomCatDztGroupItem::SBtn_NotUpdatedClick()
{
    if (TCustomQXField *field = L_NotUpdated->GetField())
        InfoBoxText(field->GetOwnHint());
}

// ------------------------------------------------------------------ TF_CatDztSeriesItem

TF_CatDztSeriesItem::TF_CatDztSeriesItem(QObject *owner, qint32 mode, TDM_CatDzt *module)
    : TF_CustomCatDztGroupItem(owner, mode, module, "F_CatDztSeriesItem",
                               QStringLiteral("Information über die Armaturenbaureihe"))
{
    // The first callback refreshes the controls and the series picture without rebinding the
    // records or touching the drawings page. The second creates the series' status boxes, which
    // must exist before UpdateBoundControls runs, as it paints them.
    BuildSeriesMembersPage(
        *this, Notebook->widget(KGeneralTab), FRecords, FBound, 8,
        [this] {
            UpdateBoundControls();
            // PictureSymbol ignores its argument in this class and reads the series field.
            Pic_CatItem->SetBlock(FModule ? FModule->CatPictures() : nullptr, PictureSymbol(GetEditedItem()));
        },
        [this](QWidget *boxes, QGridLayout *boxGrid) {
            CB_SeriesVisible = NewBox(boxes, "CB_SeriesVisible", "PF_SeriesVisible", 0, 0);
            QXDBCheckBox3 = NewBox(boxes, "QXDBCheckBox3", "PF_SeriesNeedOrder", 0, 0);
            CB_SeriesRemoved = NewBox(boxes, "CB_SeriesRemoved", "PF_SeriesRemoved", 0, 0);
            CB_Recommended = NewBox(boxes, "CB_Recommended", "PF_SeriesRecommended", 0, 0);
            SetStatusColour(QXDBCheckBox3, CatColors().NeedOrder);
            SetStatusColour(CB_SeriesRemoved, CatColors().Removed);
            SetStatusColour(CB_Recommended, CatColors().Recommended);
            int line = 0;
            for (TQXDBCheckBox *box : {CB_SeriesVisible, QXDBCheckBox3, CB_SeriesRemoved, CB_Recommended}) {
                // The grid overrides the geometry given by NewBox, so the size is set again as a
                // minimum.
                box->setMinimumSize(180, 18);
                boxGrid->addWidget(box, line / 2, line % 2);
                ++line;
            }
        });
    // Has to be last and in this constructor: virtual calls made from the base constructor would
    // not reach this class's overrides.
    FormCreate();
}

// Must happen while the window is still whole. The child edits are deleted later, by the QWidget
// destructor, and an editingFinished sent then would run a handler on members already gone.
TF_CatDztSeriesItem::~TF_CatDztSeriesItem() { DisconnectEditsFrom(this); }

// The base goes first, so that the producer text tested below is read after the refresh.
void TF_CatDztSeriesItem::UpdateBoundControls()
{
    TF_CustomCatDztGroupItem::UpdateBoundControls();
    // The member's producer decides about the producer card.
    SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer0->text()));
    for (TQXDBCheckBox *box : {QXDBCheckBox3, CB_SeriesRemoved, CB_Recommended})
        PaintBox(box);
    T_SerieItems->viewport()->update();
}

// Empty when there are no records, no such field or no object linked to it.
QString TF_CatDztSeriesItem::PictureSymbol(TCatItem *) const
{
    TCustomQXField *field = FRecords ? FRecords->AnyField("PF_SeriesPictureSymbol") : nullptr;
    return field && field->GetLinkedObject() ? field->GetAsString() : QString();
}

// ------------------------------------------------------------------ TF_CatDztManifold2Item

TF_CatDztManifold2Item::TF_CatDztManifold2Item(QObject *owner, qint32 mode, TDM_CatDzt *module)
    : TF_CustomCatDztGroupItem(owner, mode, module, "F_CatDztManifold2Item",
                               QStringLiteral("Information über die Armaturenbaureihe"))
{
    QWidget *page = Notebook->widget(KGeneralTab);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    auto caption = [this, page](const char *field) {
        auto *label = new TQXDBCaptionLabel(page);
        label->SetBoundField(FRecords ? FRecords->AnyField(field) : nullptr);
        return label;
    };
    CB_Typ = new TQXDBLookUpComboBox(page);
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->SetBoundField(FRecords ? FRecords->PF_Typ : nullptr);
    // Long type names must not squeeze the captions.
    CB_Typ->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CB_Typ->setMinimumContentsLength(12);
    FBound.append(CB_Typ);
    QXDBEdit1 = NewEdit(page, "QXDBEdit1", "PF_TopManifoldSymbol");
    QXDBEdit2 = NewEdit(page, "QXDBEdit2", "PF_BottomManifoldSymbol");
    QXDBEdit3 = NewEdit(page, "QXDBEdit3", "PF_TopBoottomDist");
    QXDBEdit4 = NewEdit(page, "QXDBEdit4", "PF_PumpModuleSymbol");
    QXDBEdit5 = NewEdit(page, "QXDBEdit5", "PF_PictureSymbol");
    connect(QXDBEdit5, &QLineEdit::editingFinished, this, [this] { ED_BlockForDiagramSymbolExit(); });
    int row = 0;
    // The first element spells out the pair type, from which the type of the whole list is
    // deduced. The names must be those bound to the controls above, since caption and units are
    // looked up by them.
    for (const auto &[field, control] :
         {std::pair<const char *, QWidget *>{"PF_Typ", CB_Typ}, {"PF_TopManifoldSymbol", QXDBEdit1},
          {"PF_BottomManifoldSymbol", QXDBEdit2}, {"PF_TopBoottomDist", QXDBEdit3},
          {"PF_PumpModuleSymbol", QXDBEdit4}, {"PF_PictureSymbol", QXDBEdit5}}) {
        grid->addWidget(caption(field), row, 0);
        grid->addWidget(control, row, 1);
        // Only the distance has a units label, in column 2.
        if (control == QXDBEdit3) {
            auto *units = new TQXDBUnitsLabel(page);
            units->SetBoundField(FRecords ? FRecords->AnyField(field) : nullptr);
            grid->addWidget(units, row, 2);
        }
        ++row;
    }
    Pic_CatItem = NewDrawingWindow(page, "Pic_CatItem");
    Pic_CatItem->setFixedSize(96, 96);
    Pic_CatItem->setToolTip(LoadNumberedText(KPictureHintText));
    grid->addWidget(Pic_CatItem, 0, 3, 4, 1, Qt::AlignRight | Qt::AlignTop);
    // After the loop row is 6, an empty row that takes the spare height and keeps rows 0 to 5
    // together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    FormCreate();
}

TF_CatDztManifold2Item::~TF_CatDztManifold2Item() { DisconnectEditsFrom(this); }
