/*
 * Implements the elements of an underfloor automation system: their defaults, size texts,
 * streaming, copying and their share in a selection. Each kind sets its type in its constructor,
 * and NewAutomationElement maps the same type back to the class. Numbers not entered stay
 * undefined in the fields and in the stream, while several getters answer 1 for them. During a
 * selection a kind turns the counts of the group into a result row through AddSelectionRow. The
 * connection strip differs from the rest in owning a list of size rows, kept in order of their
 * actuator maximum.
 */
#include "underfloor/automation/AutomationElements.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "underfloor/automation/AutomationSelection.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCustomAutomationSystemElementItem, TCustomUFPricedElementItem)
ZRG_STREAM_CLASS_INHERITED(TCustomSysKomTermAutomSysElementItem, TCustomAutomationSystemElementItem)
ZRG_STREAM_CLASS_INHERITED(TWielkoscListwy, TDatOrResObject)
ZRG_STREAM_CLASS(TListwaPolaczeniowa, TCustomSysKomTermAutomSysElementItem, 634)
ZRG_STREAM_CLASS(TRozModulPompowy, TCustomAutomationSystemElementItem, 596)
ZRG_STREAM_CLASS(TRozModulTermostatow, TCustomAutomationSystemElementItem, 597)
ZRG_STREAM_CLASS(TSilownik, TCustomAutomationSystemElementItem, 598)
ZRG_STREAM_CLASS(TTermostatPokojowy, TCustomSysKomTermAutomSysElementItem, 599)
ZRG_STREAM_CLASS(TProgramator, TCustomAutomationSystemElementItem, 633)
ZRG_STREAM_CLASS(TUniwersalnyItem, TCustomAutomationSystemElementItem, 639)
ZRG_STREAM_CLASS(TRozModulSilownikow, TCustomAutomationSystemElementItem, 647)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data

bool DefI(qint32 v) { return !IsUndefinedInt(v); }
// Used by getters only. The field itself stays undefined, so IsEmpty and Store still see that
// nothing was entered.
qint32 OneIfUndefined(qint32 v) { return DefI(v) ? v : 1; }
} // namespace

QString AutomationElementTypeCaption(qint32 type)
{
    // An unknown type gives an empty text. A new kind needs a case here, in
    // AutomationElementDialogCaption and in NewAutomationElement.
    switch (type) {
    case aetConnectionStrip: return QStringLiteral("Anschlussleiste");
    case aetPumpModule: return QStringLiteral("Pumpenmodulerweiterung");
    case aetThermostatModule: return QStringLiteral("Thermostatmodulerweiterung");
    case aetActuator: return QStringLiteral("Stellmotor");
    case aetRoomThermostat: return QStringLiteral("Raumthermostat");
    case aetProgrammer: return QString::fromUtf8("Programmiergerät");
    case aetUniversal: return QStringLiteral("Universalelement");
    case aetActuatorModule: return QStringLiteral("Stellmotorenmodulerweiterung");
    default: return {};
    }
}

QString AutomationElementDialogCaption(qint32 type)
{
    // The same types as in AutomationElementTypeCaption, but with Polish texts instead of German
    // ones.
    switch (type) {
    case aetConnectionStrip: return QString::fromUtf8("Listwa połączeniowa");
    case aetPumpModule: return QString::fromUtf8("Rozszerzenie moduł pompowego");
    case aetThermostatModule: return QString::fromUtf8("Rozszerzenie modułu termostatów");
    case aetActuator: return QString::fromUtf8("Siłownik");
    case aetRoomThermostat: return QString::fromUtf8("Termostat pokojowy");
    case aetProgrammer: return QString::fromUtf8("Programator");
    case aetUniversal: return QString::fromUtf8("Element uniwersalny");
    case aetActuatorModule: return QString::fromUtf8("Rozszerzenie modułu siłowników");
    default: return {};
    }
}

// ------------------------------------------------------------------ TCustomAutomationSystemElementItem

TCustomAutomationSystemElementItem::TCustomAutomationSystemElementItem()
    : FD_ItemPrice(UndefReal), FD_SystemZasilania(UndefInt)
{
}

TCustomAutomationSystemElementItem::~TCustomAutomationSystemElementItem() = default;

qint32 TCustomAutomationSystemElementItem::GetSystemZasilania() const { return OneIfUndefined(FD_SystemZasilania); }

QString TCustomAutomationSystemElementItem::GetQuantityUnitText() const { return UnitTextHook()(35); }

TLinesItem *TCustomAutomationSystemElementItem::GetSubItem(qint32 index) const
{
    // The element is its own single sub-item, so index 0 answers the element itself and other
    // indexes answer null. The cast is needed because a const method hands out a non-const
    // pointer.
    return index == 0 ? const_cast<TCustomAutomationSystemElementItem *>(this) : nullptr;
}

// By default no row is added; a kind joins the group result through this call only where it
// overrides it.
void TCustomAutomationSystemElementItem::SelectForGroup(const TASESelectionParams &, TASESingleGroupResult &) {}

void TCustomAutomationSystemElementItem::CollectMaterialSymbols(QStringList &list) const
{
    list.append(GetDisplaySymbol());
}

// Adds one row for this element, whatever the count: a count of 0 still makes a row. The row
// points back to the element, so the element has to outlive the uses of that pointer.
void TCustomAutomationSystemElementItem::AddSelectionRow(TASESingleGroupResult &group, qint32 count,
                                                         double price) const
{
    TASESelectionResult *row = group.AddRow();
    row->Element = this;
    row->Count = count;
    row->Producer = GetDisplayProducer();
    // An undefined price enters the row as 0, so the marker for undefined is not taken for an
    // amount.
    row->Price = IsUndefinedReal(price) ? 0.0 : price;
    row->Picture = GetPictureBMP();
    row->Description = GetDescription();
    row->Size = GetSize();
    row->CatSymbol = GetCatSymbol();
    row->DisplaySymbol = GetDisplaySymbol();
    row->PiecesInPackage = GetPiecesInPackage();
    row->PriceCurrency = GetPriceCurrency();
}

bool TCustomAutomationSystemElementItem::IsEmpty() const
{
    // Tests the field and not GetSystemZasilania, which answers 1 for an undefined value and would
    // make every element look filled.
    return TCustomUFPricedElementItem::IsEmpty() && !DefI(FD_SystemZasilania);
}

void TCustomAutomationSystemElementItem::Load(TObjectStream &stream)
{
    // The reads must mirror Store step by step: the values follow each other by position, so a
    // changed order would shift everything after it. The base part comes first and the price block
    // last.
    TCustomUFPricedElementItem::Load(stream);
    FD_SystemZasilania = stream.ReadInteger();
    FD_CatSymbol = stream.ReadString();
    FD_ItemPrice = stream.ReadDouble();
    FD_Size = stream.ReadString();
    FD_UnitSize = stream.ReadInteger();
    FD_UsageUnit = stream.ReadInteger();
    FD_UsageUnitsCount = stream.ReadDouble();
    LoadPriceBlock(stream);
}

void TCustomAutomationSystemElementItem::Store(TObjectStream &stream)
{
    TCustomUFPricedElementItem::Store(stream);
    stream.WriteInteger(FD_SystemZasilania);
    stream.WriteString(FD_CatSymbol);
    stream.WriteDouble(FD_ItemPrice);
    stream.WriteString(FD_Size);
    stream.WriteInteger(FD_UnitSize);
    stream.WriteInteger(FD_UsageUnit);
    stream.WriteDouble(FD_UsageUnitsCount);
    StorePriceBlock(stream);
}

void TCustomAutomationSystemElementItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomUFPricedElementItem::CopyFieldsTo(target);
    // The target must be of this class or derived from it; the cast does not check.
    auto &t = static_cast<TCustomAutomationSystemElementItem &>(target);
    t.FD_ItemPrice = FD_ItemPrice;
    t.FD_SystemZasilania = FD_SystemZasilania;
}

// ------------------------------------------------------------------ TCustomSysKomTermAutomSysElementItem

TCustomSysKomTermAutomSysElementItem::TCustomSysKomTermAutomSysElementItem() : FD_Communication(UndefInt) {}
TCustomSysKomTermAutomSysElementItem::~TCustomSysKomTermAutomSysElementItem() = default;

const TStreamField<TCustomSysKomTermAutomSysElementItem> TCustomSysKomTermAutomSysElementItem::KFields[] = {
    &TCustomSysKomTermAutomSysElementItem::FD_Communication};

qint32 TCustomSysKomTermAutomSysElementItem::GetSystemKomunikacjiTermostatycznej() const
{
    return OneIfUndefined(FD_Communication);
}

// ------------------------------------------------------------------ TWielkoscListwy

TWielkoscListwy::TWielkoscListwy()
    : FSections(UndefInt), FPerSection(UndefInt), FMaxActuators(UndefInt), FMaxPerThermostat(UndefInt),
      FD_ItemPrice(UndefReal)
{
}

TWielkoscListwy::~TWielkoscListwy() = default;

QString TWielkoscListwy::GetSize() const
{
    // A typed size wins. Otherwise the text is the actuator maximum, then the section count: 6
    // actuators and 8 sections give "6×8".
    if (!IsBlankText(FD_Size))
        return FD_Size;
    return QString::number(FMaxActuators) + QString::fromUtf8("×") + QString::number(FSections);
}

// A row not yet attached to a bar answers the connection strip type.
qint32 TWielkoscListwy::GetTyp() const { return FBar ? FBar->GetTyp() : qint32(aetConnectionStrip); }

bool TWielkoscListwy::IsEmpty() const
{
    // An actuator maximum or a section count is enough to keep a row. The strip relies on this
    // test to drop rows in Load, Store and Compact.
    return TDatOrResObject::IsEmpty() && !DefI(FMaxActuators) && !DefI(FSections);
}

void TWielkoscListwy::Load(TObjectStream &stream)
{
    // The base class has no part in this record, in Store either. The maximum per thermostat comes
    // before the actuator maximum, unlike in the constructor and in CopyFieldsTo, and that order
    // has to stay.
    FSections = stream.ReadInteger();
    FPerSection = stream.ReadInteger();
    FMaxPerThermostat = stream.ReadInteger();
    FMaxActuators = stream.ReadInteger();
    FD_CatSymbol = stream.ReadString();
    FD_ItemPrice = stream.ReadDouble();
    FD_Size = stream.ReadString();
    LoadPriceBlock(stream);
}

void TWielkoscListwy::Store(TObjectStream &stream)
{
    stream.WriteInteger(FSections);
    stream.WriteInteger(FPerSection);
    stream.WriteInteger(FMaxPerThermostat);
    stream.WriteInteger(FMaxActuators);
    stream.WriteString(FD_CatSymbol);
    stream.WriteDouble(FD_ItemPrice);
    stream.WriteString(FD_Size);
    StorePriceBlock(stream);
}

void TWielkoscListwy::CopyFieldsTo(TStreamableObject &target)
{
    TDatOrResObject::CopyFieldsTo(target);
    auto &t = static_cast<TWielkoscListwy &>(target);
    // The copy still refers to the source's bar. Whoever puts it into another strip must call
    // SetBar, as TListwaPolaczeniowa::CopyFieldsTo does.
    t.FBar = FBar;
    t.FD_CatSymbol = FD_CatSymbol;
    t.FD_Size = FD_Size;
    t.FSections = FSections;
    t.FPerSection = FPerSection;
    t.FMaxActuators = FMaxActuators;
    t.FMaxPerThermostat = FMaxPerThermostat;
    t.FD_ItemPrice = FD_ItemPrice;
    CopyPriceBlockTo(t);
}

bool BarSizeLess(const TWielkoscListwy &a, const TWielkoscListwy &b)
{
    // The undefined integer is the smallest, so undefined maxima come first.
    if (a.GetMaxLiczbaSilownikow() != b.GetMaxLiczbaSilownikow())
        return a.GetMaxLiczbaSilownikow() < b.GetMaxLiczbaSilownikow();
    // With equal maxima an empty row goes before a filled one. Section counts are not compared, so
    // two filled rows with 8 actuators each are equal here.
    return a.IsEmpty() && !b.IsEmpty();
}

// ------------------------------------------------------------------ TListwaPolaczeniowa

TListwaPolaczeniowa::TListwaPolaczeniowa() { SetTyp(aetConnectionStrip); }
TListwaPolaczeniowa::~TListwaPolaczeniowa() = default;

TWielkoscListwy *TListwaPolaczeniowa::GetSizeRow(qint32 index) const
{
    // An index outside the list, negative ones included, answers null.
    return index >= 0 && index < GetSizeCount() ? FSizes[size_t(index)].get() : nullptr;
}

TWielkoscListwy *TListwaPolaczeniowa::AddSize(std::unique_ptr<TWielkoscListwy> size)
{
    // Taken before the move empties the smart pointer. It stays valid through the sort, which
    // moves the pointers and not the rows. The caller gets a view; the strip owns the row.
    TWielkoscListwy *row = size.get();
    row->SetBar(this);
    FSizes.push_back(std::move(size));
    SortSizes();
    return row;
}

TWielkoscListwy *TListwaPolaczeniowa::AppendEmptySize()
{
    auto size = std::make_unique<TWielkoscListwy>();
    size->SetBar(this);
    // Not sorted, unlike in AddSize, so the new row stays at the end. The next SortSizes would
    // move it ahead of rows with a defined maximum if it is still empty.
    FSizes.push_back(std::move(size));
    return FSizes.back().get();
}

void TListwaPolaczeniowa::DeleteSize(qint32 index)
{
    // An index outside the list is ignored. Erasing destroys the row, so pointers to it handed out
    // earlier become invalid.
    if (index >= 0 && index < GetSizeCount())
        FSizes.erase(FSizes.begin() + index);
}

void TListwaPolaczeniowa::SortSizes()
{
    // A stable sort keeps rows that compare equal in their present order, so sorting again does
    // not shuffle them.
    std::stable_sort(FSizes.begin(), FSizes.end(), [](const auto &a, const auto &b) { return BarSizeLess(*a, *b); });
}

TWielkoscListwy *TListwaPolaczeniowa::GetLargestSize() const
{
    // Sections decide first and actuators only break ties: 8 sections with 6 actuators beat 6
    // sections with 10. On a full tie the earlier row stays, and without rows the answer is null.
    TWielkoscListwy *largest = nullptr;
    for (const auto &size : FSizes) {
        if (!largest)
            largest = size.get();
        else if (size->GetLiczbaSekcjiTermostatow() > largest->GetLiczbaSekcjiTermostatow() ||
                 (size->GetLiczbaSekcjiTermostatow() == largest->GetLiczbaSekcjiTermostatow() &&
                  size->GetMaxLiczbaSilownikow() > largest->GetMaxLiczbaSilownikow()))
            largest = size.get();
    }
    return largest;
}

TWielkoscListwy *TListwaPolaczeniowa::FindSizeFor(qint32 sections, qint32 actuators) const
{
    // The first fit is taken, so the answer depends on the order of SortSizes: it has the smallest
    // sufficient actuator maximum, not the fewest sections. For 5 sections and 6 actuators, a row
    // of 8 sections and 8 actuators is found before one of 6 sections and 10 actuators. Null means
    // no single size is enough.
    for (const auto &size : FSizes)
        if (size->GetLiczbaSekcjiTermostatow() >= sections && size->GetMaxLiczbaSilownikow() >= actuators)
            return size.get();
    return nullptr;
}

void TListwaPolaczeniowa::Compact()
{
    TCustomSysKomTermAutomSysElementItem::Compact();
    // Destroys the empty rows, so pointers from AppendEmptySize that were never filled in are
    // invalid afterwards.
    FSizes.erase(std::remove_if(FSizes.begin(), FSizes.end(), [](const auto &size) { return size->IsEmpty(); }),
                 FSizes.end());
}

bool TListwaPolaczeniowa::IsEmpty() const
{
    return TCustomSysKomTermAutomSysElementItem::IsEmpty() && FSizes.empty();
}

void TListwaPolaczeniowa::Load(TObjectStream &stream)
{
    TCustomSysKomTermAutomSysElementItem::Load(stream);
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // The count is checked before anything is allocated: it cannot exceed the remaining bytes
    // divided by the smallest stored row. A negative remainder means the length is not known, and
    // then only the 32-bit limit applies.
    const qint64 most = left >= 0 ? left / TWielkoscListwy::KMinStoredSize : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    // Rows are collected in a local list, so an exception in the middle frees them and leaves the
    // strip's present rows in place.
    std::vector<std::unique_ptr<TWielkoscListwy>> sizes;
    // With an unknown length the count is not proven, so at most 64 places are reserved: a count
    // of 1000 starts with 64 and the list grows as rows are really read.
    sizes.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        auto size = std::make_unique<TWielkoscListwy>();
        size->SetBar(this);
        // An empty row is still read in full, because the stream has to move past it before the
        // row is dropped.
        size->Load(stream);
        if (!size->IsEmpty())
            sizes.push_back(std::move(size));
    }
    FSizes = std::move(sizes);
    // FindSizeFor needs the order, and the stored order is not relied upon.
    SortSizes();
}

void TListwaPolaczeniowa::Store(TObjectStream &stream)
{
    TCustomSysKomTermAutomSysElementItem::Store(stream);
    // Empty rows (the editor's row for a new size) are not written.
    qint32 count = 0;
    // The number written must match the rows that follow, since Load reads exactly that many. Both
    // loops therefore use the same test.
    for (const auto &size : FSizes)
        count += size->IsEmpty() ? 0 : 1;
    stream.WriteInteger(count);
    for (const auto &size : FSizes)
        if (!size->IsEmpty())
            size->Store(stream);
}

void TListwaPolaczeniowa::CopyFieldsTo(TStreamableObject &target)
{
    TCustomSysKomTermAutomSysElementItem::CopyFieldsTo(target);
    auto &t = static_cast<TListwaPolaczeniowa &>(target);
    // The target's old rows are destroyed first, so copying replaces the list and does not add to
    // it.
    t.FSizes.clear();
    for (const auto &size : FSizes) {
        std::unique_ptr<TWielkoscListwy> copy(CopyOf(*size));
        // Replaces the reference to the source strip that the row copy brought along. The source
        // order is kept, so no sort is done.
        copy->SetBar(&t);
        t.FSizes.push_back(std::move(copy));
    }
}

// ------------------------------------------------------------------ TRozModulPompowy

TRozModulPompowy::TRozModulPompowy() { SetTyp(aetPumpModule); }
TRozModulPompowy::~TRozModulPompowy() = default;

void TRozModulPompowy::SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group)
{
    // One module for each unit of the group.
    AddSelectionRow(group, params.UnitCount, GetPrice());
}

// ------------------------------------------------------------------ TRozModulTermostatow

TRozModulTermostatow::TRozModulTermostatow() : FMaxActuators(UndefInt), FMaxThermostats(UndefInt)
{
    SetTyp(aetThermostatModule);
}

TRozModulTermostatow::~TRozModulTermostatow() = default;

// The order of this table is the order in the stream, so swapping the entries would exchange the
// two limits in stored data.
const TStreamField<TRozModulTermostatow> TRozModulTermostatow::KFields[] = {
    &TRozModulTermostatow::FMaxActuators, &TRozModulTermostatow::FMaxThermostats};

qint32 TRozModulTermostatow::GetMaxLiczbaSilownikow() const { return OneIfUndefined(FMaxActuators); }
qint32 TRozModulTermostatow::GetMaxLiczbaTermostatow() const { return OneIfUndefined(FMaxThermostats); }

QString TRozModulTermostatow::GetSize() const
{
    if (!IsBlankText(GetD_Size()))
        return GetD_Size();
    // Actuators come first, then thermostats. The getters answer 1 for limits not entered, so an
    // element with neither shows "1×1".
    return QString::number(GetMaxLiczbaSilownikow()) + QString::fromUtf8("×") +
           QString::number(GetMaxLiczbaTermostatow());
}

// ------------------------------------------------------------------ TSilownik, TTermostatPokojowy

TSilownik::TSilownik() { SetTyp(aetActuator); }
TSilownik::~TSilownik() = default;

void TSilownik::SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group)
{
    // One piece for each actuator counted in the group.
    AddSelectionRow(group, params.ActuatorCount, GetPrice());
}

TTermostatPokojowy::TTermostatPokojowy() { SetTyp(aetRoomThermostat); }
TTermostatPokojowy::~TTermostatPokojowy() = default;

void TTermostatPokojowy::SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group)
{
    // One thermostat for each one counted in the group.
    AddSelectionRow(group, params.ThermostatCount, GetPrice());
}

// ------------------------------------------------------------------ TProgramator

TProgramator::TProgramator() : FMaxBars(UndefInt) { SetTyp(aetProgrammer); }
TProgramator::~TProgramator() = default;

qint32 TProgramator::GetMaxLiczbaListewPolacz() const { return OneIfUndefined(FMaxBars); }

QString TProgramator::GetSize() const
{
    // Without a typed size the number of strips it can serve is the size, and "1" when that is
    // undefined.
    return IsBlankText(GetD_Size()) ? QString::number(GetMaxLiczbaListewPolacz()) : GetD_Size();
}

void TProgramator::SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group)
{
    AddSelectionRow(group, params.UnitCount, GetPrice());
}

// The field is tested directly, since its getter would answer 1 for an undefined value.
bool TProgramator::IsEmpty() const { return TCustomAutomationSystemElementItem::IsEmpty() && !DefI(FMaxBars); }

void TProgramator::Load(TObjectStream &stream)
{
    TCustomAutomationSystemElementItem::Load(stream);
    FMaxBars = stream.ReadInteger();
    // The second price block replaces the first.
    LoadPriceBlock(stream);
}

void TProgramator::Store(TObjectStream &stream)
{
    TCustomAutomationSystemElementItem::Store(stream);
    stream.WriteInteger(FMaxBars);
    // The base has already written a price block. This second one is part of the record, because
    // Load reads two, and leaving it out would shift whatever follows.
    StorePriceBlock(stream);
}

void TProgramator::CopyFieldsTo(TStreamableObject &target)
{
    TCustomAutomationSystemElementItem::CopyFieldsTo(target);
    static_cast<TProgramator &>(target).FMaxBars = FMaxBars;
}

// ------------------------------------------------------------------ TUniwersalnyItem

TUniwersalnyItem::TUniwersalnyItem() { SetTyp(aetUniversal); }
TUniwersalnyItem::~TUniwersalnyItem() = default;

const TStreamField<TUniwersalnyItem> TUniwersalnyItem::KFields[] = {&TUniwersalnyItem::FUniversalType};

qint32 TUniwersalnyItem::GetUsageUnit() const
{
    // A usage unit entered on the element wins; the universal type only supplies a default: 1 per
    // manifold, 2 per room, anything else by the piece.
    if (DefI(GetD_UsageUnit()))
        return GetD_UsageUnit();
    switch (FUniversalType) {
    case 1: return AutomationUsageUnit::PerManifold;
    case 2: return AutomationUsageUnit::PerRoom;
    default: return AutomationUsageUnit::Piece;
    }
}

qint32 TUniwersalnyItem::CountFor(const TASESelectionParams &params) const
{
    // Only the per-room unit counts rooms; per manifold and by the piece both start from the unit
    // count.
    const double base = GetUsageUnit() == AutomationUsageUnit::PerRoom ? params.RoomCount : params.UnitCount;
    double count = base;
    const double perUnit = GetUsageUnitsCount();
    // An undefined amount leaves the base count as it is. With 0.5 per room, 3 rooms give 1.5,
    // which is made a whole number of pieces below.
    if (!IsUndefinedReal(perUnit))
        count *= perUnit;
    // Written as a negation so that a result that is not a number also gives 0.
    if (!(count > 0))
        return 0;
    const double pieces = WholePiecesFor(count, 1.0);
    // Held at the largest 32-bit value, because converting a larger double to the integer type is
    // undefined in C++.
    return pieces >= 2147483647.0 ? 2147483647 : qint32(pieces);
}

void TUniwersalnyItem::SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group)
{
    // A count of 0 still adds a row to the group.
    AddSelectionRow(group, CountFor(params), GetPrice());
}

// ------------------------------------------------------------------ TRozModulSilownikow

TRozModulSilownikow::TRozModulSilownikow() : FMaxActuators(UndefInt) { SetTyp(aetActuatorModule); }
TRozModulSilownikow::~TRozModulSilownikow() = default;

const TStreamField<TRozModulSilownikow> TRozModulSilownikow::KFields[] = {&TRozModulSilownikow::FMaxActuators};

qint32 TRozModulSilownikow::GetMaxLiczbaSilownikow() const { return OneIfUndefined(FMaxActuators); }

QString TRozModulSilownikow::GetSize() const
{
    // A typed size wins; otherwise the actuator limit is shown, as "1" when undefined.
    return IsBlankText(GetD_Size()) ? QString::number(GetMaxLiczbaSilownikow()) : GetD_Size();
}

// ------------------------------------------------------------------ factory

TCustomAutomationSystemElementItem *NewAutomationElement(qint32 type)
{
    // The caller owns the new element. An unknown type answers null, so the result has to be
    // checked before use.
    switch (type) {
    case aetConnectionStrip: return new TListwaPolaczeniowa();
    case aetPumpModule: return new TRozModulPompowy();
    case aetThermostatModule: return new TRozModulTermostatow();
    case aetActuator: return new TSilownik();
    case aetRoomThermostat: return new TTermostatPokojowy();
    case aetProgrammer: return new TProgramator();
    case aetUniversal: return new TUniwersalnyItem();
    case aetActuatorModule: return new TRozModulSilownikow();
    default: return nullptr;
    }
}
