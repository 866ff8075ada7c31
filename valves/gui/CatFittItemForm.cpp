/*
 * Shows one fitting of the catalogue in a window whose embedded panel depends on the fitting's
 * class. InstallFittForms hooks this into the module's catalogue, whose form handler then picks or
 * reuses a window by item class. A selected item goes through ItemSelChange, which binds it to the
 * TCatFittItemRecords, swaps the panel if the class needs another one, and then refreshes the
 * controls. That order matters, because window and panel share these records and their controls
 * read the record fields, not the item. Without records the controls are bound to null fields.
 */
#include "valves/gui/CatFittItemForm.h"

#include "catalogue/lists/CatColors.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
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
#include "valves/fittings/CatFittGroups.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"
#include "catalogue/items/IndCatItem.h"
#include "valves/gui/CatFittGroupForms.h"
#include "valves/gui/CatMatItemForm.h"
#include "valves/gui/NewDztCatItemForm.h"
#include "valves/gui/ItemWindowParts.h"

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr qint64 KSetItemsText = 198975;
constexpr qint64 KNewFittingCaptionText = 198976;
constexpr qint64 KAddFittItemsText = 198998;

// The order must match KGeneralTab, KDrawingsTab and KDocTab and the order in which the
// constructor adds pages to Notebook, because KDocTab is compared with tab and page indexes alike.
const char *const KTabs[] = {"Allgemeine Daten|Allgemeine Daten", "Zeichnungen|Zeichnungen",
                             "Dokumentation|Dokumentation"};

} // namespace

// ------------------------------------------------------------------ sub-windows

TF_CatFittSubItem::TF_CatFittSubItem(QWidget *parent, TCatFittItemRecords *records, const char *name, quint32 parts)
    : QWidget(parent)
    , FRecords(records)
{
    // The flags in parts decide which controls exist. Members of a part that is not asked for stay
    // null, so later code tests them before use. The name is more than a label: it also selects
    // the row table further down.
    setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Puts a caption and its control, both bound to the same field, into the current grid row and
    // moves on to the next. Because row is captured by reference, the layout after these calls
    // continues below the last field. FBound collects the controls that ItemChanged must refresh.
    auto add = [&](const char *objectName, const char *field, bool lookUp) {
        auto *label = new TQXDBCaptionLabel(this);
        TCustomQXField *bound = FRecords ? FRecords->AnyField(field) : nullptr;
        label->SetBoundField(bound);
        QWidget *control = nullptr;
        if (lookUp) {
            auto *combo = new TQXDBLookUpComboBox(this);
            combo->SetBoundField(bound);
            control = combo;
        } else {
            auto *edit = new TQXDBEdit(this);
            edit->SetBoundField(bound);
            edit->setMaximumWidth(160);
            control = edit;
        }
        control->setObjectName(QLatin1String(objectName));
        FBound.append(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    // The order of these tests is the order on screen. For TF_CatFittDn2 the flags add up to 0xB6:
    // three connection types in rows 0 to 2, size in 3, units in 4, PF_NConn16 in 5, and the table
    // of DN rows in row 6.
    if (parts & pConn2) {
        add("QXDBLookUpComboBox1", "PF_Conn1Type", true);
        add("QXDBLookUpComboBox2", "PF_Conn2Type", true);
    }
    if (parts & pConn3)
        add("QXDBLookUpComboBox3", "PF_Conn3Type", true);
    if (parts & pPrefConn)
        add("ED_PrefConnSymbol", "PF_PrefConnSymbol", false);
    if (parts & pOrder) {
        add("QXDBEdit1", "PF_CatSymbol", false);
        add("QXDBEdit2", "PF_Price", false);
    }
    // Size and units depend on no flag, so each kind of panel has them.
    add("QXDBEdit3", "PF_Size", false);
    add("QXDBEdit4", "PF_Units", false);
    if (parts & p16)
        add("QXDBEdit6", "PF_NConn16", false);
    // Made before the branch because both branches place it: beside the table of DN rows, or
    // beside the fields when there is no such table.
    Pic_Item = NewDrawingWindow(this, "Pic_Item");
    if (parts & pDnRows) {
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("P_DnItems"));
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        T_DnItems = new TTab(panel);
        T_DnItems->setObjectName(QStringLiteral("T_DnItems"));
        // One-diameter fittings list their rows in TD_Dn1Items, the others in TD_Dn2Items; rows are
        // edited in the editing mode.
        if (FRecords) {
            // QByteArray makes this a comparison of the characters; comparing the two char
            // pointers directly would compare addresses.
            T_DnItems->SetTabData(QByteArray(name) == "F_CatFittDn1" ? FRecords->TD_Dn1Items : FRecords->TD_Dn2Items);
            T_DnItems->SetReadOnly(FRecords->Mode() != TCatFittItemRecords::KEditMode);
        } else {
            T_DnItems->SetReadOnly(true);
        }
        fill->addWidget(T_DnItems);
        grid->addWidget(panel, row, 0, 1, 2);
        grid->addWidget(Pic_Item, row, 2);
        grid->setRowStretch(row++, 3);
    } else {
        // Here row is the number of field rows so far, and the picture spans them all. For
        // TF_CatFittDn0 these are catalogue symbol, price, size and units, so it covers rows 0 to
        // 3.
        Pic_Item->setFixedSize(120, 120);
        grid->addWidget(Pic_Item, 0, 2, row, 1, Qt::AlignTop);
    }
    if (parts & pSetItems) {
        L_SetItems = new QLabel(LoadNumberedText(KSetItemsText), this);
        L_SetItems->setObjectName(QStringLiteral("L_SetItems"));
        grid->addWidget(L_SetItems, row, 0);
        L_ActiveSetTypeAndDn = new TQXDBTextLabel(this);
        L_ActiveSetTypeAndDn->setObjectName(QStringLiteral("L_ActiveSetTypeAndDn"));
        L_ActiveSetTypeAndDn->SetBoundField(FRecords ? FRecords->AnyField("PF_ActiveSetTypeAndDn") : nullptr);
        grid->addWidget(L_ActiveSetTypeAndDn, row++, 1, 1, 2);
        P_SetItems = new QWidget(this);
        P_SetItems->setObjectName(QStringLiteral("P_SetItems"));
        auto *components = new QHBoxLayout(P_SetItems);
        components->setContentsMargins(0, 0, 0, 0);
        T_SetItems = new TTab(P_SetItems);
        T_SetItems->setObjectName(QStringLiteral("T_SetItems"));
        if (FRecords)
            T_SetItems->SetTabData(FRecords->TD_FittSetItem);
        // The row and column passed in are ignored, since ShowSetPictures asks the table for its
        // cursor row itself.
        T_SetItems->OnCellEnter = [this](QObject *, qint32, qint32) { ShowSetPictures(); };
        components->addWidget(T_SetItems, 1);
        Pic_SetItems = NewDrawingWindow(P_SetItems, "Pic_SetItems");
        Pic_SetItems2 = NewDrawingWindow(P_SetItems, "Pic_SetItems2");
        for (TCatPictureWnd *picture : {Pic_SetItems, Pic_SetItems2}) {
            picture->setFixedWidth(110);
            components->addWidget(picture);
        }
        grid->addWidget(P_SetItems, row, 0, 1, 3);
        // With the factor 3 given to the DN rows, spare height is shared about 3 to 2 between the
        // two tables.
        grid->setRowStretch(row++, 2);
        if (T_DnItems)
            // Entering a row of a set lists its components.
            T_DnItems->OnCellEnter = [this](QObject *, qint32 tableRow, qint32) {
                if (!FRecords)
                    return;
                // The table's row number is not used directly: the records translate it into a row
                // index of the fitting. The cast holds only as long as T_DnItems is given a
                // TDBTabData.
                const int dnRow = FRecords->FittingRowOfTableRow(
                    static_cast<const TDBTabData *>(T_DnItems->TabData()), tableRow);
                // A negative index means that the table row belongs to no row of the fitting.
                // Moving sideways within the current row also ends here, so the components are not
                // set up again for each cell.
                if (dnRow < 0 || dnRow == FRecords->CurrentFittSetRowIndex())
                    return;
                // The row must be set first, because ShowSetPictures reads the current components
                // and row index back from the records.
                FRecords->SetCurrentFittSetRow(dnRow);
                L_ActiveSetTypeAndDn->UpdateControlState();
                ShowSetPictures();
            };
    }
    if (parts & pAddFitts) {
        // Additional fittings of fittings are not edited here: made hidden.
        L_AddFittItems = new QLabel(LoadNumberedText(KAddFittItemsText), this);
        L_AddFittItems->setObjectName(QStringLiteral("L_AddFittItems"));
        P_AddFittItems = new QWidget(this);
        P_AddFittItems->setObjectName(QStringLiteral("P_AddFittItems"));
        auto *additional = new QHBoxLayout(P_AddFittItems);
        additional->setContentsMargins(0, 0, 0, 0);
        T_AddFittItems = new TTab(P_AddFittItems);
        T_AddFittItems->setObjectName(QStringLiteral("T_AddFittItems"));
        if (FRecords)
            T_AddFittItems->SetTabData(FRecords->TD_AddFittItems);
        additional->addWidget(T_AddFittItems, 1);
        Pic_AddItems = NewDrawingWindow(P_AddFittItems, "Pic_AddItems");
        additional->addWidget(Pic_AddItems);
        grid->addWidget(L_AddFittItems, row++, 0, 1, 2);
        grid->addWidget(P_AddFittItems, row++, 0, 1, 3);
        // Qt layouts give hidden widgets no room, so these two grid rows take no height.
        L_AddFittItems->hide();
        P_AddFittItems->hide();
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // Without a table nothing else would take the spare height, so an empty row below the last one
    // gets it and the fields stay together at the top.
    if (!(parts & pDnRows))
        grid->setRowStretch(row, 1);
}

// Call this after the records have been bound to another item or changed: it only reads them
// again. The tables draw their cells on the viewport, so the update goes there and not to the
// table widget. Parts that this kind of panel lacks are null and are skipped.
void TF_CatFittSubItem::ItemChanged()
{
    UpdateBoundEdits(FBound);
    for (TTab *table : {T_DnItems, T_SetItems, T_AddFittItems})
        if (table)
            table->viewport()->update();
    if (L_ActiveSetTypeAndDn)
        L_ActiveSetTypeAndDn->UpdateControlState();
    ShowSetPictures();
}

void TF_CatFittSubItem::ShowSetPictures()
{
    // Pic_SetItems exists only together with T_SetItems and Pic_SetItems2, so this one test covers
    // all three.
    if (!Pic_SetItems || !FRecords)
        return;
    // The component under the table's cursor, else the first one.
    const TSetComponents *components = FRecords->CurrentFittSetComponents();
    // The cursor row is checked against the current set. With 2 components, row 3 or row -1 gives
    // component 0; with none, the empty symbol clears the picture.
    const int row = T_SetItems->CurrentRow();
    const TSetItem *component =
        components && components->Count() > 0 ? components->At(row >= 0 && row < components->Count() ? row : 0)
                                              : nullptr;
    ShowFittingPicture(Pic_SetItems, component ? component->GetSymbol() : QString());
    // The current fitting may be of a class without DN rows, or no row may be chosen. Either case
    // leaves used null and clears the second picture.
    const TCatFittDnItem0 *fitting = dynamic_cast<const TCatFittDnItem0 *>(FRecords->CurrentFitting());
    const int dnRow = FRecords->CurrentFittSetRowIndex();
    const TFittDn1Item *used = fitting && dnRow >= 0 ? fitting->GetRow(dnRow) : nullptr;
    ShowFittingPicture(Pic_SetItems2, used ? used->GetUseItemSymbol() : QString());
}

// Works in two steps: the fitting module finds the item by its symbol, then the item's own picture
// symbol is looked up among the valve module's pictures. The fitting symbol itself is therefore
// not a picture name.
void ShowFittingPicture(TCatPictureWnd *window, const QString &fittingSymbol)
{
    TCatItem *item = nullptr;
    TDM_CatFitt *fittings = DM_CatFitt();
    TDM_CatDzt *valves = DM_CatDzt();
    if (!window)
        return;
    // The tests run from left to right, so the search happens only with a symbol and both modules
    // at hand. A failure clears the window, so the picture of an earlier fitting does not stay.
    if (fittingSymbol.trimmed().isEmpty() || !fittings || !valves || !fittings->FindFittItem(fittingSymbol, item) ||
        !item) {
        window->Clear();
        return;
    }
    window->SetBlock(valves->CatPictures(), item->GetPictureSymbol());
}

// This kind has no table of DN rows, so order number and price appear as single fields.
TF_CatFittDn0::TF_CatFittDn0(QWidget *parent, TCatFittItemRecords *records)
    : TF_CatFittSubItem(parent, records, "F_CatFittDn0", pOrder | pAddFitts)
{
}

// The object name must stay "F_CatFittDn1": the base constructor compares it to choose
// TD_Dn1Items, and with another name the panel would list TD_Dn2Items.
TF_CatFittDn1::TF_CatFittDn1(QWidget *parent, TCatFittItemRecords *records)
    : TF_CatFittSubItem(parent, records, "F_CatFittDn1", pConn2 | pPrefConn | p16 | pDnRows | pAddFitts)
{
}

// Two- and three-diameter fittings show no preferred connection.
TF_CatFittDn2::TF_CatFittDn2(QWidget *parent, TCatFittItemRecords *records)
    : TF_CatFittSubItem(parent, records, "F_CatFittDn2", pConn2 | pConn3 | p16 | pDnRows | pAddFitts)
{
}

// Serves the two- and three-diameter sets alike. It is the only panel with pSetItems, so the
// component table and its two pictures exist only here.
TF_CatFittDn2Set::TF_CatFittDn2Set(QWidget *parent, TCatFittItemRecords *records)
    : TF_CatFittSubItem(parent, records, "F_CatFittDn2Set", pConn2 | pConn3 | pPrefConn | pDnRows | pSetItems)
{
}

// ------------------------------------------------------------------ TF_CatFittItem

TF_CatFittItem::TF_CatFittItem(QObject *owner, qint32 mode, TDM_CatFitt *module)
    : TF_CustomCatItem(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
    , FRecords(TCatFittItemRecords::Of(module))
{
    // The controls are built first and FormCreate runs last, because the steps it starts work on
    // the tabs, the notebook and the bound fields.
    setObjectName(QStringLiteral("F_CatFittItem"));
    setWindowTitle(QStringLiteral("Eigenschaften des Fittings"));
    resize(680, 520);
    for (const char *tab : KTabs)
        QXTabSet->Tabs().Add(QString::fromUtf8(tab));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));

    // Gives a null field when there are no records, so the controls below can be built in either
    // case.
    auto field = [this](const char *name) { return FRecords ? FRecords->Field(name) : nullptr; };
    auto *general = new QWidget(Notebook);
    general->setObjectName(QStringLiteral("TS_General"));
    auto *grid = new QGridLayout(general);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    auto *typeLabel = new TQXDBCaptionLabel(general);
    typeLabel->setObjectName(QStringLiteral("L_TypExt"));
    typeLabel->SetBoundField(field("PF_TypExt"));
    CB_Typ = new TQXDBLookUpComboBox(general);
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->SetBoundField(field("PF_Typ"));
    CB_TypExt = new TQXDBLookUpComboBox(general);
    CB_TypExt->setObjectName(QStringLiteral("CB_TypExt"));
    CB_TypExt->SetBoundField(field("PF_TypExt"));
    FBound << CB_Typ << CB_TypExt;
    grid->addWidget(typeLabel, 0, 0);
    // The extended type lies over the base type, whose field the module hides.
    grid->addWidget(CB_Typ, 0, 1, 1, 3);
    grid->addWidget(CB_TypExt, 0, 1, 1, 3);
    auto box = [&](const char *objectName, const char *name) {
        auto *b = new TQXDBCheckBox(general);
        b->setObjectName(QLatin1String(objectName));
        b->SetBoundField(field(name));
        // Wide enough for the field's caption.
        b->AdjustSize();
        // AdjustSize has to run first, as width() is read here. A caption needing 120 pixels still
        // gets 150, one needing 210 keeps 210.
        b->setMinimumSize(std::max(150, b->width()), 18);
        FBound.append(b);
        return b;
    };
    CB_psNeedOrder = box("CB_psNeedOrder", "PF_NeedOrder");
    CB_psRemoved = box("CB_psRemoved", "PF_Removed");
    QXDBCheckBox1 = box("QXDBCheckBox1", "PF_Visible");
    QXDBCheckBox2 = box("QXDBCheckBox2", "PF_Fitt16");
    int column = 0;
    for (TQXDBCheckBox *b : {CB_psNeedOrder, CB_psRemoved, QXDBCheckBox1, QXDBCheckBox2})
        grid->addWidget(b, 1, column++);
    // A click on a box does not pass through ItemSelChange, so both status boxes are repainted
    // here. The colours are fetched on each call and not stored.
    for (TQXDBCheckBox *b : {CB_psNeedOrder, CB_psRemoved, QXDBCheckBox1, QXDBCheckBox2})
        b->OnChange = [this](QObject *, bool) {
            PaintStatusBox(CB_psRemoved, FromQColor(CatColors().Removed));
            PaintStatusBox(CB_psNeedOrder, FromQColor(CatColors().NeedOrder));
        };
    P_Globaldata = new QWidget(general);
    P_Globaldata->setObjectName(QStringLiteral("P_Globaldata"));
    auto *sub = new QVBoxLayout(P_Globaldata);
    sub->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(P_Globaldata, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    Notebook->addWidget(general);

    auto *drawings = new QWidget(Notebook);
    drawings->setObjectName(QStringLiteral("TS_Drawings"));
    auto *page1 = new QVBoxLayout(drawings);
    page1->setContentsMargins(4, 4, 4, 4);
    auto *pictureLabel = new TQXDBCaptionLabel(drawings);
    pictureLabel->SetBoundField(field("PF_PictureSymbol"));
    ED_PictureSymbol = new TQXDBEdit(drawings);
    ED_PictureSymbol->setObjectName(QStringLiteral("ED_PictureSymbol"));
    ED_PictureSymbol->SetBoundField(field("PF_PictureSymbol"));
    ED_PictureSymbol->setMaximumWidth(160);
    // Qt sends editingFinished on Enter and when the edit loses focus, so the picture follows the
    // finished symbol and not each keystroke.
    connect(ED_PictureSymbol, &QLineEdit::editingFinished, this, [this] { ED_PictureSymbolExit(); });
    FBound.append(ED_PictureSymbol);
    P_Picture = new QWidget(drawings);
    P_Picture->setObjectName(QStringLiteral("P_Picture"));
    auto *fill = new QVBoxLayout(P_Picture);
    fill->setContentsMargins(0, 0, 0, 0);
    DWnd_Picture = NewDrawingWindow(P_Picture, "DWnd_Picture");
    fill->addWidget(DWnd_Picture);
    page1->addWidget(pictureLabel);
    page1->addWidget(ED_PictureSymbol);
    page1->addWidget(P_Picture, 1);
    Notebook->addWidget(drawings);
    auto *documents = new QWidget(Notebook);
    documents->setObjectName(QStringLiteral("TS_Documents"));
    Notebook->addWidget(documents);
    // Qt sends textChanged only when the text really differs, so UpdateBoundControls sets the
    // button's state as well, for instance when the producer is empty from the start.
    connect(ED_Producer, &QLineEdit::textChanged, this,
            [this](const QString &text) { SB_ProducerInfo->setEnabled(!IsBlankText(text)); });
    // A new extended type runs the whole item change again for the same item, which refreshes
    // picture, panel and fields together.
    CB_TypExt->OnChange = [this](QObject *) { ItemSelChange(this, GetEditedItem(), false); };
    // Set before FormCreate, so that a panel built from then on finds the right Mode() when it
    // decides whether its rows can be edited.
    if (FRecords)
        FRecords->SetMode(mode);
    FormCreate();
}

// Runs while the members are still valid. The child widgets are deleted later, by QWidget's
// destructor, when a signal from an edit would reach a handler that works on a half-destroyed
// window.
TF_CatFittItem::~TF_CatFittItem() { DisconnectEditsFrom(this); }

// The header fields are handed over before the base step. ArrangeControls comes last because it
// does nothing until FCreated is set.
void TF_CatFittItem::FormCreate()
{
    if (FRecords)
        SetCommonFields(FRecords->Field("PF_Symbol"), FRecords->Field("PF_Description"), FRecords->Field("PF_Producer"));
    TF_CustomCatItem::FormCreate();
    // The documentation page is not shown in this edition.
    HideItemPages(QXTabSet, Notebook, {KDocTab}, KGeneralTab);
    ArrangeControls();
}

std::array<TCustomQXField *, 3> TF_CatFittItem::GetBlockFields()
{
    // Only the first of the three places is used, so callers must expect null in the others, and
    // in the first one too when there are no records.
    return {FRecords ? FRecords->Field("PF_PictureSymbol") : nullptr, nullptr, nullptr};
}

void TF_CatFittItem::ArrangeControls()
{
    if (!FCreated || !Notebook)
        return;
    ArrangeItemPages(*this, QXTabSet, Notebook, MB_Description, KDocTab, FDocItems, [this] { NotifyOwnerForm(0); });
}

void TF_CatFittItem::QXTabSetChange(int index) { ShowNotebookPage(index, KDocTab); }

// Runs for a newly selected item and also again for the same one, after a change of type or
// picture symbol. It must therefore cope with repeated calls and with a null item, which clears
// the picture and removes the panel.
void TF_CatFittItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatItem::ItemSelChange(sender, item, flag);
    // Binding is skipped when the same item comes again. It stands before the panel code, so a new
    // panel is built on records that already hold this item.
    if (FRecords && FRecords->BoundItem() != item)
        FRecords->BindItem(item);
    // The picture, shown only when there is one.
    TDM_CatDzt *valves = DM_CatDzt();
    TCustomCat *pictures = valves ? static_cast<TCustomCat *>(valves->CatPictures()) : nullptr;
    DWnd_Picture->SetBlock(item ? pictures : nullptr, item ? item->GetPictureSymbol() : QString());
    // BlockItem tells whether the symbol led to a picture, so it can be asked only after SetBlock.
    P_Picture->setVisible(DWnd_Picture->BlockItem() != nullptr);
    // The document list is filled only while its page is open or while it has no parent; otherwise
    // the work is left out.
    if (FDocItems && (Notebook->currentIndex() == KDocTab || !FDocItems->parent()))
        SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
    // The sub-window of the item's kind; the others go.
    const QMetaObject *kind = nullptr;
    // dynamic_cast also accepts subclasses, so where these classes derive from one another the
    // order of the tests decides; sets are asked for first. A null item or an unlisted class
    // leaves kind null.
    if (dynamic_cast<TCatFittSetDn2Item *>(item) || dynamic_cast<TCatFittSetDn3Item *>(item))
        kind = &TF_CatFittDn2Set::staticMetaObject;
    else if (dynamic_cast<TCatFittDn2Item *>(item) || dynamic_cast<TCatFittDn3Item *>(item) ||
             dynamic_cast<TCatFittManifoldItem *>(item))
        kind = &TF_CatFittDn2::staticMetaObject;
    else if (dynamic_cast<TCatFittDn1Item *>(item))
        kind = &TF_CatFittDn1::staticMetaObject;
    else if (dynamic_cast<TCatFittDn0Item *>(item))
        kind = &TF_CatFittDn0::staticMetaObject;
    // Compares the exact panel class, which needs Q_OBJECT in each of them. Going from a two- to a
    // three-diameter fitting keeps the panel, going to one without diameter replaces it, and a
    // null kind just removes it.
    if (FSub && FSub->metaObject() != kind) {
        // Deleted at once and not through deleteLater, so the old panel has left the layout before
        // the new one is added.
        delete FSub.data();
        FSub = nullptr;
    }
    if (!FSub && kind) {
        if (kind == &TF_CatFittDn2Set::staticMetaObject)
            FSub = new TF_CatFittDn2Set(P_Globaldata, FRecords);
        else if (kind == &TF_CatFittDn2::staticMetaObject)
            FSub = new TF_CatFittDn2(P_Globaldata, FRecords);
        else if (kind == &TF_CatFittDn1::staticMetaObject)
            FSub = new TF_CatFittDn1(P_Globaldata, FRecords);
        else
            FSub = new TF_CatFittDn0(P_Globaldata, FRecords);
        P_Globaldata->layout()->addWidget(FSub);
        // A child made under a parent that is already visible starts hidden; this makes it appear
        // at once.
        FSub->show();
    }
    // Comes after the panel is in place, so that its tables are already attached to the records,
    // and before ItemChanged repaints them.
    if (FRecords)
        FRecords->RowsChanged();
    // A kept panel may have been built in another mode, since the form handler can call SetMode on
    // an open window. The constructor's setting is therefore made again here.
    if (FSub && FSub->T_DnItems && FRecords)
        FSub->T_DnItems->SetReadOnly(FRecords->Mode() != TCatFittItemRecords::KEditMode);
    if (FSub) {
        FSub->Pic_Item->SetBlock(item ? pictures : nullptr, item ? item->GetPictureSymbol() : QString());
        FSub->ItemChanged();
    }
    UpdateBoundControls();
}

// The field is written first, because ItemSelChange reads the picture symbol back from the item.
// An unbound or read-only edit writes nothing, but the picture is still refreshed.
void TF_CatFittItem::ED_PictureSymbolExit()
{
    if (ED_PictureSymbol->GetField() && !ED_PictureSymbol->isReadOnly())
        ED_PictureSymbol->SetFieldData();
    ItemSelChange(this, GetEditedItem(), false);
}

// The header comes first because the producer button depends on the text in ED_Producer. The boxes
// are refreshed before their colours are painted.
void TF_CatFittItem::UpdateBoundControls()
{
    UpdateHeaderEdits();
    SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer->text()));
    UpdateBoundEdits(FBound);
    PaintStatusBox(CB_psRemoved, FromQColor(CatColors().Removed));
    PaintStatusBox(CB_psNeedOrder, FromQColor(CatColors().NeedOrder));
}

void InstallFittForms(TDM_CatFitt &module)
{
    // The handler below is stored in the catalogue, so it keeps a QPointer, which turns null when
    // the module is destroyed.
    QPointer<TDM_CatFitt> moduleRef(&module);
    TCatFittItemRecords::Of(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    InstallFittGroupForms(module);
    module.NewItemChooser = [](const QString &, const QList<TNewCatItemRow> &rows) {
        return ChooseNewDztCatItem(nullptr, LoadNumberedText(KNewFittingCaptionText), rows,
                                   QStringLiteral("F_NewFittCatItem"));
    };
    module.Cat()->OnGetFormEx = [moduleRef](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        // If form is still null on return, this handler has no window for the item's class.
        form = nullptr;
        if (moduleRef && dynamic_cast<TCustomMatCatItem *>(item)) {
            form = MatItemForm(moduleRef->Cat(), moduleRef->R_CatItem(), sender);
            return;
        }
        // Series items must pass this test as well before they reach their own branch below.
        if (!moduleRef || !dynamic_cast<TCatFittItem00 *>(item))
            return;
        // Series of fittings have a window of their own.
        if (dynamic_cast<TCatFittSeriesItem *>(item)) {
            form = FittSeriesForm(*moduleRef, sender, displayMode);
            return;
        }
        // An open fitting window is kept and only gets the new mode; its row table follows at the
        // next ItemSelChange.
        QObject *shown = moduleRef->Cat()->GetItemForm();
        if (qobject_cast<TF_CatFittItem *>(shown)) {
            form = shown;
            TCatFittItemRecords::Of(moduleRef)->SetMode(displayMode);
            return;
        }
        // The item form found here is of another class or null, and deleting null does nothing.
        delete shown;
        auto *made = new TF_CatFittItem(sender, displayMode, moduleRef);
        // The window holds a plain pointer to records obtained from the module, so it must not
        // outlive the module. With made as the context object, Qt drops the connection if the
        // window goes first, which prevents a second delete.
        QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
        form = made;
    };
}
