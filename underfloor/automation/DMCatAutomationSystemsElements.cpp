/*
 * Builds the catalogue module of automation elements and answers searches in it. The constructor
 * makes the look-ups, then the item fields that use them, then the row record and the table of bar
 * sizes. ShowItem links the chosen item to R_CatItem; the current element, the current bar and the
 * table's callbacks are all read back from that link, so no second "current item" has to be kept
 * in step. Choosing a kind and showing lists are left to std::function members, and while those
 * are unset the module creates and shows nothing.
 */
#include "underfloor/automation/DMCatAutomationSystemsElements.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/ModuleClassHooks.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/UFCatalogueFields.h"

#include <QPointer>

// The answer is null while no module exists, so callers test it before use, as the control set
// does.
TDM_CatAutomationSystemsElements *DM_CatAutomationSystemsElements()
{
    return LiveInstancesOf<TDM_CatAutomationSystemsElements>().Current();
}

TFileVerInfo &CatAutomationSystemsElementsVerInfo()
{
    // Built on the first call and shared from then on: every caller gets a reference to the same
    // object, so a change made through one is seen by the others.
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDASE1.61"), QStringLiteral("TOVCDASE1.60")});
    return info;
}

// Returned by reference so that the windows' code can assign its function here, without this
// module having to include any window.
std::function<void(TDM_CatAutomationSystemsElements &)> &TDM_CatAutomationSystemsElements::FormsInstaller()
{
    return FormsInstallerOf<TDM_CatAutomationSystemsElements>();
}

// The order of the steps matters. Each look-up field is handed the current value of a LUp_
// pointer, so a look-up made after its field would reach that field as the null set in the class.
TDM_CatAutomationSystemsElements::TDM_CatAutomationSystemsElements(QObject *owner) : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatAutomationSystemsElements"));
    const QString caption = QString::fromUtf8("Elemente der Regelsysteme für Fußbodenheizungen");
    NameModuleCatalogues(*this, caption, QStringLiteral("Elementy systemow automatyki ogrzewania podlogowego.ufase"));

    LUp_Types = NewPartLookUp(this, "LUp_Types", {});
    // The number stored with a caption is the element type itself. Types start at 1 and the upper
    // bound is included, so there is no entry for 0.
    for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type)
        LUp_Types->AddNewItem(AutomationElementTypeCaption(type), QString(), type);
    // Both catalogues are given the same look-up object, so type captions are kept in one place.
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    LUp_SystemyZasilania = NewPartLookUp(this, "LUp_SystemyZasilania",
                                         {{QStringLiteral("24 [V]"), QString(), 1, {}},
                                          {QStringLiteral("230 [V]"), QString(), 2, {}},
                                          {QStringLiteral("Batterien"), QString(), 3, {}}});
    LUp_SystemyKomunikacjiTermostatycznej =
        NewPartLookUp(this, "LUp_SystemyKomunikacjiTermostatycznej",
                      {{QStringLiteral("funkgesteuert"), QString(), 1, {}},
                       {QStringLiteral("kabelgesteuert"), QString(), 2, {}}});
    LUp_UniwersalnyTypy = NewPartLookUp(
        this, "LUp_UniwersalnyTypy",
        {{QStringLiteral("Regelung des Mischblocks"), QString(), 1, {}},
         {QString::fromUtf8("Witterungsgeführter Regler des Mischventils"), QString(), 2, {}}});
    // The numbers come from AutomationUsageUnit rather than being written out here, so the look-up
    // follows any change to those constants.
    LUp_UsageUnits = NewPartLookUp(this, "LUp_UsageUnits",
                                   {{QStringLiteral("Stck."), QString(), AutomationUsageUnit::Piece, {}},
                                    {QStringLiteral("Stck./Verteiler"), QString(), AutomationUsageUnit::PerManifold, {}},
                                    {QStringLiteral("Stck,/Raum"), QString(), AutomationUsageUnit::PerRoom, {}}});
    // The numbers are 2, 4, 6 and 35, not a running count, so the position of an entry in the list
    // must not be taken for its number.
    LUp_Units = NewPartLookUp(this, "LUp_Units",
                              {{QStringLiteral("m"), QString(), 2, {}},
                               {QStringLiteral("cm"), QString(), 4, {}},
                               {QStringLiteral("mm"), QString(), 6, {}},
                               {QStringLiteral("Stck."), QString(), 35, {}}});

    TQXDBRecord *item = R_CatItem();
    // Fields are added to the record between BeginLoading and FinishPartRecord; a new item field
    // belongs inside this stretch.
    item->BeginLoading();
    NewUFItemHeadFields(this, item, LUp_Types, true);
    NewUFItemMarkFields(this, item, true);
    NewUFLookUpField(this, item, "PF_SystemZasilania", QStringLiteral("Vorlaufsystem"), "D_SystemZasilania",
                "SystemZasilania", LUp_SystemyZasilania);
    NewUFLookUpField(this, item, "PF_SystemKomunikacjiTermostatycznej",
                QStringLiteral("System of thermostatic communication"), "D_SystemKomunikacjiTermostatycznej",
                "SystemKomunikacjiTermostatycznej", LUp_SystemyKomunikacjiTermostatycznej);
    NewPropertyPartField<TPropertyIntegerField>(this, item, "PF_MaxLiczbaSilownikow",
                                     QStringLiteral("Maximale Anzahl der Stellmotoren"), "D_MaxLiczbaSilownikow",
                                     "MaxLiczbaSilownikow");
    NewPropertyPartField<TPropertyIntegerField>(this, item, "PF_MaxLiczbaTermostatow",
                                     QStringLiteral("Maximale Anzahl der Thermostate"), "D_MaxLiczbaTermostatow",
                                     "MaxLiczbaTermostatow");
    NewPropertyPartField<TPropertyIntegerField>(this, item, "PF_MaxLiczbaListewPolacz",
                                     QStringLiteral("Maximale Anzahl der Anschlussleisten"), "D_MaxLiczbaListewPolacz",
                                     "MaxLiczbaListewPolacz");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_CatSymbol", QStringLiteral("Bestellnr."), "D_CatSymbol");
    NewPropertyPartField<TPropertyFloatField>(this, item, "PF_ItemPrice", QStringLiteral("Preis"), "D_ItemPrice", "ItemPrice")
        ->SetNumFp(2);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Size", QString::fromUtf8("Größe"), "D_Size", "Size");
    // The other look-up fields of this record name two properties, one with the D_ prefix and one
    // without. This one has a single property, and nullptr stands in the second place.
    NewUFLookUpField(this, item, "PF_UniwersalnyTyp", QStringLiteral("Typ des Universalelements"), "UniwersalnyTyp",
                nullptr, LUp_UniwersalnyTypy);
    NewUFLookUpField(this, item, "PF_UsageUnit", QStringLiteral("Verbrauchseinheit"), "D_UsageUnit", "UsageUnit",
                LUp_UsageUnits);
    NewPropertyPartField<TPropertyFloatField>(this, item, "PF_UsageUnitsCount", QStringLiteral("Anz. d. Verbrauchseinh."),
                                   "D_UsageUnitsCount")
        ->SetNumFp(3);
    NewUFLookUpField(this, item, "PF_UnitSize", QString::fromUtf8("Größeneinheit"), "D_UnitSize", "UnitSize", LUp_Units);
    // This text form of the price is for display only; the price is entered through the numeric
    // field PF_ItemPrice above.
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_ItemPriceStr", QStringLiteral("Preis"), "ItemPriceStr")
        ->SetReadOnly(true);
    FinishPartRecord(item);

    // A second record, describing one size of a bar. It is separate from R_CatItem because its
    // linked object is a row of the bar, not the bar itself.
    R_WielkoscListwy = NewPartRecord(this, "R_WielkoscListwy");
    R_WielkoscListwy->BeginLoading();
    // Sets up an integer column with a hint. The hint is needed because the captions repeat: "N"
    // and "N!-max" each head two columns, and only the hint says which count is meant.
    const auto size = [this](const char *name, const QString &caption, const char *property, const QString &hint,
                             int length) {
        auto *field = NewPropertyPartField<TPropertyIntegerField>(this, R_WielkoscListwy, name, caption, property);
        field->SetHint(hint);
        field->SetTabDisplayLength(length);
        return field;
    };
    // The property has the same name as the item's D_CatSymbol but is read from the size row, so
    // the field gets its own name, PF_BarCatSymbol, to stay distinct from PF_CatSymbol.
    NewPropertyPartField<TPropertyStringField>(this, R_WielkoscListwy, "PF_BarCatSymbol", QStringLiteral("Bestellnr."),
                                    "D_CatSymbol")
        ->SetTabDisplayLength(16);
    size("PF_LiczbaSekcjiTermostatow", QStringLiteral("N"), "D_LiczbaSekcjiTermostatow",
         QStringLiteral("Anzahl der Thermostatsektionen in der Leiste"), 6);
    size("PF_MaxLiczbaSilownikowListwy", QStringLiteral("N!-max"), "D_MaxLiczbaSilownikow",
         QStringLiteral("Maximale Anzahl der Stellmotoren in der Leiste"), 6);
    size("PF_LiczbaSilownikowSekcjiTermostatu", QStringLiteral("N"), "D_LiczbaSilownikowSekcjiTermostatu",
         QStringLiteral("Anzahl der Stellmotoren in der Thermostatsektion"), 6);
    size("PF_MaxLiczbaSilownikowNaTermostat", QStringLiteral("N!-max"), "D_MaxLiczbaSilownikowNaTermostat",
         QStringLiteral("Maximale Anzahl der an ein Thermostat angeschlossenen Stellmotoren"), 6);
    NewPropertyPartField<TPropertyStringField>(this, R_WielkoscListwy, "PF_BarSize", QString::fromUtf8("Größe"), "D_Size")
        ->SetTabDisplayLength(12);
    // The size record has no numeric price field, so the table shows the price of a size but
    // offers no way to enter it.
    auto *price = NewPropertyPartField<TPropertyStringField>(this, R_WielkoscListwy, "PF_BarItemPriceStr", QStringLiteral("Preis"),
                                                  "ItemPriceStr");
    price->SetReadOnly(true);
    price->SetTabDisplayLength(12);
    FinishPartRecord(R_WielkoscListwy);

    TD_DatWielkoscListwyItem = new TDBTabData(this);
    TD_DatWielkoscListwyItem->setObjectName(QStringLiteral("TD_DatWielkoscListwyItem"));
    // The bar is looked up at each call instead of being captured, so the table follows the link
    // of R_CatItem. With no item, or an element of another kind, the count is 0.
    TD_DatWielkoscListwyItem->OnGetCount = [this](QObject *, qint32 &count) {
        const TListwaPolaczeniowa *bar = GetCurrentBar();
        count = bar ? bar->GetSizeCount() : 0;
    };
    TD_DatWielkoscListwyItem->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TListwaPolaczeniowa *bar = GetCurrentBar();
        object = bar ? bar->GetSizeRow(row) : nullptr;
    };
    // Both row callbacks pass the refusal back through done, so the table learns that nothing was
    // changed.
    TD_DatWielkoscListwyItem->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = InsertBarSize(row); };
    TD_DatWielkoscListwyItem->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = DeleteBarSize(row); };
    // The record is attached once the four callbacks are set, so the table can already answer for
    // its rows.
    TD_DatWielkoscListwyItem->SetQXDBRecord(R_WielkoscListwy);

    // Comes last, when the look-ups, both records and the table exist.
    FinishBlocksModule(*this);
}

TDM_CatAutomationSystemsElements::~TDM_CatAutomationSystemsElements()
{
    // The record may still point at a size row of a bar. The base destructor runs after this body,
    // so the link is cut before the base part of the module goes.
    R_WielkoscListwy->LinkObjectSilently(nullptr);
    // From here on DM_CatAutomationSystemsElements no longer answers with this module.
    LiveInstancesOf<TDM_CatAutomationSystemsElements>().Remove(this);
}

TFileVerInfo &TDM_CatAutomationSystemsElements::GetFileVerInfo() const { return CatAutomationSystemsElementsVerInfo(); }

void TDM_CatAutomationSystemsElements::ClearData(bool emptySelections)
{
    // Unlinked before the base class clears its data, so that the record is not left pointing at a
    // row of a bar that has gone.
    R_WielkoscListwy->LinkObjectSilently(nullptr);
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

TCustomAutomationSystemElementItem *TDM_CatAutomationSystemsElements::FindElement(const QString &displaySymbol) const
{
    // A blank symbol is turned away here, so it cannot match a catalogue item whose own symbol is
    // blank.
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    // The cast gives null for an item of another class, so "absent" and "not an element" look the
    // same to the caller.
    return dynamic_cast<TCustomAutomationSystemElementItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}

TCustomAutomationSystemElementItem *TDM_CatAutomationSystemsElements::FindElementBySymbol(const QString &symbol) const
{
    if (symbol.trimmed().isEmpty())
        return nullptr;
    // Searches by symbol, not display symbol; a text found by FindElement need not be found here.
    return dynamic_cast<TCustomAutomationSystemElementItem *>(FindBySymbol(symbol.trimmed()));
}

TCatItem *TDM_CatAutomationSystemsElements::CatGetNewItem()
{
    if (!NewItemChooser)
        return nullptr;
    // The chooser's number goes straight to NewAutomationElement. A cancelled choice comes back as
    // a null item and is returned as such.
    TCustomAutomationSystemElementItem *item = NewAutomationElement(NewItemChooser());
    if (item) {
        // The owner is set first, so the item already knows its catalogue when AfterAddToCat runs.
        item->SetOwnerCat(Cat());
        item->AfterAddToCat(Cat());
    }
    return item;
}

TCustomAutomationSystemElementItem *TDM_CatAutomationSystemsElements::GetCurrentElement() const
{
    return dynamic_cast<TCustomAutomationSystemElementItem *>(R_CatItem()->LinkedObject());
}

// Serves as the type test for everything about sizes: null means the linked item is not a
// connection bar, or nothing is linked.
TListwaPolaczeniowa *TDM_CatAutomationSystemsElements::GetCurrentBar() const
{
    return dynamic_cast<TListwaPolaczeniowa *>(R_CatItem()->LinkedObject());
}

void TDM_CatAutomationSystemsElements::ShowItem(TCatItem *item)
{
    // Must come first, because GetCurrentBar reads this link.
    R_CatItem()->LinkObject(item);
    TListwaPolaczeniowa *bar = GetCurrentBar();
    if (bar) {
        // Filled rows take their places; one empty row stays at the end for a new size.
        bar->Compact();
        // Sorting comes before the empty row is added, so that row stays last. Compacting first
        // keeps empty rows from piling up: a bar with three sizes and one empty row goes to three,
        // then back to four, however often it is shown.
        bar->SortSizes();
        bar->AppendEmptySize();
    }
    // Row 0 exists for every bar, since an empty size has just been appended even when there were
    // none.
    R_WielkoscListwy->LinkObject(bar ? bar->GetSizeRow(0) : nullptr);
    // The rows may have moved or changed in number, so the views are reset after the links are in
    // place.
    TD_DatWielkoscListwyItem->ResetViews();
}

// The row is ignored. A size is added by filling the empty last row; the next ShowItem sorts it in
// and appends a new empty one.
bool TDM_CatAutomationSystemsElements::InsertBarSize(qint32) { return false; }
bool TDM_CatAutomationSystemsElements::DeleteBarSize(qint32) { return false; }

void TDM_CatAutomationSystemsElements::ShowHelpList(const QStringList &symbols)
{
    // Both list methods share one callback. Here the control is null and the flag false;
    // ShowPullDownList passes its control and true.
    if (OnShowList)
        OnShowList(symbols, nullptr, false);
}

void TDM_CatAutomationSystemsElements::ShowPullDownList(const QStringList &symbols, QObject *control)
{
    if (OnShowList)
        OnShowList(symbols, control, true);
}
