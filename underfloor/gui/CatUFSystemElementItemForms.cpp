/*
 * Builds the editors of the system elements and picks one for an item. The base constructor lays
 * out the common fields and leaves FFields, FRow and FTables to the derived constructors, which
 * append their own rows and tables and then call FormCreate. When an item is shown, the OnShowItem
 * handler passes it to the module, has KeepEntryRows prepare the rows for input and resets the
 * views of the size table. NewUFSystemElementEditor goes by the item's class, then by its type
 * number, and last asks the pipe editors.
 */
#include "underfloor/gui/CatUFSystemElementItemForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "controls/gui/tabs/TabSets.h"
#include "tables/gui/TabEdit.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatUFPipeElementItemForms.h"
#include "underfloor/gui/CatUFRoomElementItemForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// ------------------------------------------------------------------ TF_CatUFSystemElementItem

TF_CatUFSystemElementItem::TF_CatUFSystemElementItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatUFSystemElementItem"));
    setWindowTitle(QString::fromUtf8("Element des Fußbodenheizungssystems"));
    resize(760, 580);
    ShowBlocksTab(QStringLiteral("Zeichnungen"));
    // The order matters: KeepEntryRows works on the module's current element, so the module gets
    // the item first, and the views are reset last because rows may have been added. KeepEntryRows
    // is virtual, so the smooth board's usage rows are prepared here too.
    OnShowItem = [this](TCatItem *item) {
        // FModule is a QPointer and turns null when the module is deleted, which this window may
        // outlive.
        if (!FModule)
            return;
        FModule->CatItemSelChange(item);
        KeepEntryRows();
        if (item)
            if (TDBTabData *table = FModule->SizeTable(item->GetTyp()))
                table->ResetViews();
    };
    const TFieldsPanel panel = NewFieldsPanel();
    FFields = panel.Fields;
    L_Picture = panel.Picture;
    // Made without a parent; adding it to the panel's layout below hands over the ownership. It
    // stays empty here for the derived constructors to fill.
    FTables = new QVBoxLayout;
    panel.Panel->addLayout(FTables, 2, 0, 1, 2);

    for (const char *name : {"PF_Typ", "PF_CatSymbol", "PF_ItemUnit", "PF_UsageUnit", "PF_PackageUnit",
                             "PF_PiecesInPackage", "PF_UnitSize"})
        AddField(name);
}

TF_CatUFSystemElementItem::~TF_CatUFSystemElementItem() = default;

void TF_CatUFSystemElementItem::AddField(const char *name)
{
    // FRow is shared with the derived constructors. The seven common fields take rows 0 to 6, so
    // the first field a derived editor adds lands in row 7.
    AddFieldRow(FFields, FRow++, 0, name, 160, TEditShow::AlwaysShown, true);
}

void TF_CatUFSystemElementItem::AddSizeTable(qint32 typ)
{
    // T_Sizes stays null in an editor that never calls this, such as the universal element's;
    // UpdateControls tests for that.
    T_Sizes = new TTab(P_Data);
    T_Sizes->setObjectName(QStringLiteral("T_Sizes"));
    if (FModule)
        T_Sizes->SetTabData(FModule->SizeTable(typ));
    T_Sizes->setMinimumHeight(140);
    // The stretch lets the size table take the spare height, while a table added without one, like
    // the usage rows of the smooth board, gets none of it.
    FTables->addWidget(T_Sizes, 1);
}

void TF_CatUFSystemElementItem::KeepEntryRows()
{
    // The cast gives null both when no element is current and when its kind has no size rows;
    // either way there is nothing to prepare.
    auto *element = FModule ? dynamic_cast<TCustomCatElementMatWithSizesItem *>(FModule->GetCurrentElement()) : nullptr;
    if (!element)
        return;
    // Filled rows stay where they are; one empty row at the end takes a new size.
    element->Compact();
    // The count is read after Compact, so the new row goes just past the rows that remain: with 3
    // left it is inserted at index 3.
    element->InsertSize(element->GetSizeCount());
}

void TF_CatUFSystemElementItem::UpdateControls()
{
    UpdateBoundControls();
    // The table is a scroll area and paints on its viewport, so the repaint has to be asked of
    // that widget.
    if (T_Sizes)
        T_Sizes->viewport()->update();
    const TCatItem *item = FModule ? FModule->GetCurrentElement() : nullptr;
    ShowPicture(L_Picture, item ? item->GetPictureBMP() : QImage());
}

// ------------------------------------------------------------------ the kinds

TF_CatUFSystemElementSizesItem::TF_CatUFSystemElementSizesItem(QObject *owner, qint32 mode,
                                                               TDM_CatUFSystemElements *module, qint32 typ,
                                                               const QString &name)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    // One class serves many kinds, so the caller's name replaces the one set by the base
    // constructor and tells the windows apart.
    setObjectName(name);
    AddSizeTable(typ);
    FormCreate();
}

TF_CatUFSystemElementJastrychItem::TF_CatUFSystemElementJastrychItem(QObject *owner, qint32 mode,
                                                                     TDM_CatUFSystemElements *module)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatUFSystemElementJastrychItem"));
    CB_NeedPlastyfikator = new TQXDBCheckBox(P_Data);
    CB_NeedPlastyfikator->setObjectName(QStringLiteral("CB_NeedPlastyfikator"));
    Bind(CB_NeedPlastyfikator, "PF_NeedPlastyfikator");
    CB_NeedPlastyfikator->setMinimumHeight(20);
    CB_NeedPlastyfikator->setVisible(true);
    // The box starts in column 1 and spans two columns, leaving the caption column of its row
    // empty. Advancing FRow keeps a field added later from landing on the same row.
    FFields->addWidget(CB_NeedPlastyfikator, FRow++, 1, 1, 2);
    AddSizeTable(TCatJastrychItem::KTyp);
    FormCreate();
}

TF_CatUFSystemElementSzafkaDoRozdzielaczyItem::TF_CatUFSystemElementSzafkaDoRozdzielaczyItem(
    QObject *owner, qint32 mode, TDM_CatUFSystemElements *module)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatUFSystemElementSzafkaDoRozdzielaczyItem"));
    AddField("PF_SzafkaDoRozdzielaczy_TypSzafki");
    AddSizeTable(TCatSzafkaDoRozdzielaczyItem::KTyp);
    FormCreate();
}

TF_CatUFSystemElementPlytaVPKGladkaItem::TF_CatUFSystemElementPlytaVPKGladkaItem(QObject *owner, qint32 mode,
                                                                                 TDM_CatUFSystemElements *module)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatUFSystemElementPlytaVPKGladkaItem"));
    AddSizeTable(TCatPlytaVPKGladkaItem::KTyp);
    T_UsageParams = new TTab(P_Data);
    T_UsageParams->setObjectName(QStringLiteral("T_UsageParams"));
    if (module)
        T_UsageParams->SetTabData(module->TD_DatPlytaVPKGladkaUsageParamsItem);
    T_UsageParams->setMinimumHeight(90);
    FTables->addWidget(T_UsageParams);
    FormCreate();
}

// The base call looks after the size rows; the usage rows follow a rule of their own, as they are
// not compacted here.
void TF_CatUFSystemElementPlytaVPKGladkaItem::KeepEntryRows()
{
    TF_CatUFSystemElementItem::KeepEntryRows();
    auto *board = FModule ? dynamic_cast<TCatPlytaVPKGladkaItem *>(FModule->GetCurrentElement()) : nullptr;
    if (!board)
        return;
    const qint32 count = board->GetUsageParamsCount();
    // A row is added only when there is none or the last one is filled, so showing the element
    // again does not pile up empty rows: 0 rows become 1, while 2 rows with an empty last one stay
    // 2. The test for 0 comes first because it keeps index -1 from being read.
    if (count == 0 || !board->GetUsageParamsItem(count - 1)->IsEmpty())
        board->AddUsageParams();
    // A board was found through FModule, so the module needs no second test. The reset also runs
    // when no row was added, since another board may have become current.
    FModule->TD_DatPlytaVPKGladkaUsageParamsItem->ResetViews();
}

void TF_CatUFSystemElementPlytaVPKGladkaItem::UpdateControls()
{
    TF_CatUFSystemElementItem::UpdateControls();
    // Used without a null test, so this must not run before the constructor has made the table;
    // FormCreate is therefore called after it.
    T_UsageParams->viewport()->update();
}

// ------------------------------------------------------------------ installation

TF_CatUFSystemElementItem *NewUFSystemElementEditor(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module,
                                                    TCatItem *item)
{
    // The item's type number selects the size table, and the name only becomes the window's object
    // name.
    const auto sized = [&](const char *name) -> TF_CatUFSystemElementItem * {
        return new TF_CatUFSystemElementSizesItem(owner, mode, module, item->GetTyp(), QString::fromLatin1(name));
    };
    // The first match wins, so a class derived from another one in this chain has to be tested
    // before its base.
    if (dynamic_cast<TCatJastrychItem *>(item))
        return new TF_CatUFSystemElementJastrychItem(owner, mode, module);
    if (dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(item))
        return new TF_CatUFSystemElementSzafkaDoRozdzielaczyItem(owner, mode, module);
    if (dynamic_cast<TCatPlytaVPKGladkaItem *>(item))
        return new TF_CatUFSystemElementPlytaVPKGladkaItem(owner, mode, module);
    if (dynamic_cast<TCatPlytaVPKItem *>(item))
        return sized("F_CatUFSystemElementPlytaVPKItem");
    if (dynamic_cast<TCatIzolacjaItem *>(item))
        return sized("F_CatUFSystemElementIzolacjaItem");
    if (dynamic_cast<TCatIzolacjaProfilItem *>(item))
        return sized("F_CatUFSystemElementIzolacjaProfilItem");
    if (dynamic_cast<TCatFoliaItem *>(item))
        return sized("F_CatUFSystemElementFoliaItem");
    if (dynamic_cast<TCatIzolacjaDodatkowaItem *>(item))
        return sized("F_CatUFSystemElementIzolacjaDodatkowaItem");
    if (dynamic_cast<TCatIzolacjaPrzeciwwilgotnosciowaItem *>(item))
        return sized("F_CatUFSystemElementIzolacjaPrzeciwwilgotnosciowaItem");
    if (dynamic_cast<TCatKlipsDoTakeraItem *>(item))
        return sized("F_CatUFSystemElementTakerItem");
    if (dynamic_cast<TCatUniwersalnyItem *>(item))
        return new TF_CatUFSystemElementUniwersalnyItem(owner, mode, module);
    // These kinds are told apart by type number instead of class; a null name means the type is
    // not among them.
    if (const char *name = UFRoomElementEditorName(item->GetTyp()))
        return sized(name);
    // The last resort: its result is passed on unchanged, null included.
    return NewUFPipeElementEditor(owner, mode, module, item);
}

void InstallUFSystemElementEditors(TDM_CatUFSystemElements &module)
{
    InstallItemFormsOfKind(module, NewUFSystemElementEditor);
}
