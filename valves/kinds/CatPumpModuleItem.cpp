/*
 * Keeps the catalogue data of pump modules: two connection descriptors, two kv values, two valves
 * and a list of pump variants. The connection base holds the packed descriptors and answers for
 * them in two ways, as stored and with a default in place of an undefined one, working out texts
 * and DN indexes with the owning pipe. Load, Store and CopyFieldsTo call the base class first and
 * then handle their own fields, and the reads have to follow the order of the writes. A module
 * owns its valves and pumps, so loading and copying replace those objects.
 */
#include "valves/kinds/CatPumpModuleItem.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "valves/items/CatDztItemCommon.h"

ZRG_STREAM_CLASS_INHERITED(TCatDnConnDataItemCommon, TSDPPicBloCatSymbolCatItem)
ZRG_STREAM_CLASS_INHERITED(TModulePumpSymbol, TPumpSymbolAndCatItem)
ZRG_STREAM_CLASS(TCatPumpModuleItem, TCatDnConnDataItemCommon, 864)

TFileVerInfo &PumpModuleCatalogueVerInfo()
{
    static TFileVerInfo info(
        QStringList{QStringLiteral("TOVCDPMO1.62"), QStringLiteral("TOVCDPMO1.61"), QStringLiteral("TOVCDPMO1.60")});
    return info;
}

namespace {
// The type sits in the upper 16 bits of a descriptor. Shifting as unsigned fills with zeros, so a
// negative descriptor cannot spread its sign into the result. 0x69FFFF gives 0x69, which is 105,
// while an upper word of 0xFFFF means no type and becomes UndefInt.
qint32 TypeWord(qint32 descriptor)
{
    const qint32 word = qint32((quint32(descriptor) >> 16) & 0xFFFF);
    return word == 0xFFFF ? UndefInt : word;
}

// The size sits in the lower 16 bits, with 0xFFFF for no size. 0x69FFFF therefore has type 105 and
// an undefined size.
qint32 SizeWord(qint32 descriptor)
{
    const qint32 word = qint32(quint32(descriptor) & 0xFFFF);
    return word == 0xFFFF ? UndefInt : word;
}
} // namespace

// ------------------------------------------------------------------ TCatDnConnDataItemCommon

TCatDnConnDataItemCommon::TCatDnConnDataItemCommon()
    : FSourceConn(KUndefinedConnection)
    , FInstallationConn(KUndefinedConnection)
{
}

TCatDnConnDataItemCommon::~TCatDnConnDataItemCommon() = default;

// Swaps in the default for KUndefinedConnection and passes other values unchanged. The field
// itself is not touched, so IsEmpty and Store still see the undefined value.
qint32 TCatDnConnDataItemCommon::EffectiveConnection(qint32 stored)
{
    return stored == KUndefinedConnection ? KNoConnectionDescriptor : stored;
}

const TCatPipeItem *TCatDnConnDataItemCommon::OwnerPipe() const { return dynamic_cast<TCatPipeItem *>(GetOwnerItem()); }

// Uses the stored descriptor as it is, unlike GetSourceSideConnText, which puts the default in
// first. The D_ pair thus reads and writes the same field.
QString TCatDnConnDataItemCommon::GetD_SourceSideConnText() const
{
    return FormatConnection(FSourceConn, OwnerPipe(), true);
}

void TCatDnConnDataItemCommon::SetD_SourceSideConnText(const QString &text)
{
    FSourceConn = ConnectionFromText(text, OwnerPipe());
}

QString TCatDnConnDataItemCommon::GetSourceSideConnText() const
{
    return FormatConnection(EffectiveConnection(FSourceConn), OwnerPipe(), true);
}

qint32 TCatDnConnDataItemCommon::GetSourceSideConnType() const { return TypeWord(EffectiveConnection(FSourceConn)); }
qint32 TCatDnConnDataItemCommon::GetSourceSideDn() const { return SizeWord(EffectiveConnection(FSourceConn)); }

qint32 TCatDnConnDataItemCommon::GetSourceSideDnIndex() const
{
    // ConnectionDnIndex answers in a byte, where 255 means no index; it becomes UndefInt so that
    // it is not taken for a real position.
    const quint8 index = ConnectionDnIndex(OwnerPipe(), EffectiveConnection(FSourceConn));
    return index == 255 ? UndefInt : index;
}

// The installation side repeats the source side's rules on FInstallationConn; a change to one side
// belongs in both.
QString TCatDnConnDataItemCommon::GetD_InstallationSideConnText() const
{
    return FormatConnection(FInstallationConn, OwnerPipe(), true);
}

void TCatDnConnDataItemCommon::SetD_InstallationSideConnText(const QString &text)
{
    FInstallationConn = ConnectionFromText(text, OwnerPipe());
}

QString TCatDnConnDataItemCommon::GetInstallationSideConnText() const
{
    return FormatConnection(EffectiveConnection(FInstallationConn), OwnerPipe(), true);
}

qint32 TCatDnConnDataItemCommon::GetInstallationSideConnType() const
{
    return TypeWord(EffectiveConnection(FInstallationConn));
}

qint32 TCatDnConnDataItemCommon::GetInstallationSideDn() const { return SizeWord(EffectiveConnection(FInstallationConn)); }

qint32 TCatDnConnDataItemCommon::GetInstallationSideDnIndex() const
{
    const quint8 index = ConnectionDnIndex(OwnerPipe(), EffectiveConnection(FInstallationConn));
    return index == 255 ? UndefInt : index;
}

// Tests the stored descriptors. A side set explicitly to 0x69FFFF counts as data, although its
// effective connection equals that of an undefined side.
bool TCatDnConnDataItemCommon::IsEmpty() const
{
    return TSDPPicBloCatSymbolCatItem::IsEmpty() && FSourceConn == KUndefinedConnection &&
           FInstallationConn == KUndefinedConnection;
}

void TCatDnConnDataItemCommon::Load(TObjectStream &stream)
{
    TSDPPicBloCatSymbolCatItem::Load(stream);
    FSourceConn = stream.ReadInteger();
    FInstallationConn = stream.ReadInteger();
}

void TCatDnConnDataItemCommon::Store(TObjectStream &stream)
{
    TSDPPicBloCatSymbolCatItem::Store(stream);
    stream.WriteInteger(FSourceConn);
    stream.WriteInteger(FInstallationConn);
}

void TCatDnConnDataItemCommon::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatSymbolCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be of this class or one derived from it.
    auto &t = static_cast<TCatDnConnDataItemCommon &>(target);
    t.FSourceConn = FSourceConn;
    t.FInstallationConn = FInstallationConn;
}

// ------------------------------------------------------------------ TModulePumpSymbol

TModulePumpSymbol::TModulePumpSymbol() = default;
TModulePumpSymbol::~TModulePumpSymbol() = default;

bool TModulePumpSymbol::IsEmpty() const
{
    // The setter trims, but Load keeps the text as read, so blanks are trimmed here as well.
    return TPumpSymbolAndCatItem::IsEmpty() && FModulePumpCatSymbol.trimmed().isEmpty();
}

void TModulePumpSymbol::Load(TObjectStream &stream)
{
    TPumpSymbolAndCatItem::Load(stream);
    FModulePumpCatSymbol = stream.ReadString();
}

void TModulePumpSymbol::Load16(TObjectStream &stream)
{
    TPumpSymbolAndCatItem::Load16(stream);
    FModulePumpCatSymbol = stream.ReadString();
}

void TModulePumpSymbol::Store(TObjectStream &stream)
{
    TPumpSymbolAndCatItem::Store(stream);
    stream.WriteString(FModulePumpCatSymbol);
}

void TModulePumpSymbol::Store16(TObjectStream &stream)
{
    TPumpSymbolAndCatItem::Store16(stream);
    stream.WriteString(FModulePumpCatSymbol);
}

void TModulePumpSymbol::CopyFieldsTo(TStreamableObject &target)
{
    TPumpSymbolAndCatItem::CopyFieldsTo(target);
    static_cast<TModulePumpSymbol &>(target).FModulePumpCatSymbol = FModulePumpCatSymbol;
}

// ------------------------------------------------------------------ TCatPumpModuleItem

TCatPumpModuleItem::TCatPumpModuleItem()
    : FPumps(std::make_unique<TObjectCollection>(2, &TModulePumpSymbol::StaticClass()))
    , FKvBoiler(UndefReal)
    , FKvInstallation(UndefReal)
    , FMixingValve(std::make_unique<TSymbolAndDztCatItem>())
    , FValve2(std::make_unique<TSymbolAndDztCatItem>())
{
}

// Defaulted here and not in the header, where TObjectCollection and TSymbolAndDztCatItem are only
// declared: unique_ptr needs the full types to delete them.
TCatPumpModuleItem::~TCatPumpModuleItem() = default;

QString TCatPumpModuleItem::GetMixingValveSymbol() const { return FMixingValve->GetSymbol(); }
void TCatPumpModuleItem::SetMixingValveSymbol(const QString &value) { FMixingValve->SetSymbol(value); }

QString TCatPumpModuleItem::GetMixingValveDisplaySymbol() const
{
    const TCatItem *valve = FMixingValve->GetItem();
    // Without a catalogue item behind the symbol, the stored symbol is shown, so the entry does
    // not appear blank.
    return valve ? valve->GetDisplaySymbol() : FMixingValve->GetSymbol();
}

QString TCatPumpModuleItem::GetValve2Symbol() const { return FValve2->GetSymbol(); }
void TCatPumpModuleItem::SetValve2Symbol(const QString &value) { FValve2->SetSymbol(value); }

QString TCatPumpModuleItem::GetValve2DisplaySymbol() const
{
    const TCatItem *valve = FValve2->GetItem();
    return valve ? valve->GetDisplaySymbol() : FValve2->GetSymbol();
}

int TCatPumpModuleItem::GetPumpCount() const { return FPumps->Count(); }

TModulePumpSymbol *TCatPumpModuleItem::GetPump(int index) const
{
    return index >= 0 && index < FPumps->Count() ? FPumps->ItemAs<TModulePumpSymbol>(index) : nullptr;
}

TModulePumpSymbol *TCatPumpModuleItem::AddPump(const QString &symbol, const QString &moduleCatSymbol)
{
    auto *pump = new TModulePumpSymbol();
    pump->SetSymbol(symbol);
    pump->SetModulePumpCatSymbol(moduleCatSymbol);
    // The collection takes the pump over; the returned pointer is for filling in further data and
    // must not be deleted by the caller.
    FPumps->Insert(pump);
    return pump;
}

void TCatPumpModuleItem::DeletePump(int index)
{
    if (index >= 0 && index < FPumps->Count())
        FPumps->FreeAt(index);
}

bool TCatPumpModuleItem::IsEmpty() const
{
    // A pump row counts as data even when its symbol is blank.
    return TCatDnConnDataItemCommon::IsEmpty() && FPumps->Count() == 0 && IsUndefinedReal(FKvBoiler) &&
           IsUndefinedReal(FKvInstallation) && FMixingValve->IsEmpty() && FValve2->IsEmpty();
}

void TCatPumpModuleItem::Compact()
{
    TCatDnConnDataItemCommon::Compact();
    FPumps->Compact();
}

bool TCatPumpModuleItem::CheckData(bool &ok, TCheckCounts &counts) { return CheckCatItemByModule(*this, 0, ok, counts); }

bool TCatPumpModuleItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

void TCatPumpModuleItem::Load(TObjectStream &stream)
{
    TCatDnConnDataItemCommon::Load(stream);
    FKvBoiler = stream.ReadDouble();
    FKvInstallation = stream.ReadDouble();
    // Fresh valve objects drop whatever the item held before, so a valve without stored data ends
    // up empty. References taken earlier from MixingValve() or Valve2() are no longer valid after
    // this.
    FMixingValve = std::make_unique<TSymbolAndDztCatItem>();
    FMixingValve->Load(stream);
    FValve2 = std::make_unique<TSymbolAndDztCatItem>();
    // The second valve came with the newest signature.
    if (stream.ReadIndex() >= 0)
        FValve2->Load(stream);
    // An item may be loaded a second time, so its old pumps are freed before the new ones are
    // read.
    FPumps->FreeAll();
    FPumps->LoadOfClass(&TModulePumpSymbol::StaticClass(), stream);
}

void TCatPumpModuleItem::Store(TObjectStream &stream)
{
    TCatDnConnDataItemCommon::Store(stream);
    stream.WriteDouble(FKvBoiler);
    stream.WriteDouble(FKvInstallation);
    FMixingValve->Store(stream);
    FValve2->Store(stream);
    FPumps->StorePlain(stream);
}

void TCatPumpModuleItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDnConnDataItemCommon::CopyFieldsTo(target);
    auto &t = static_cast<TCatPumpModuleItem &>(target);
    t.FKvBoiler = FKvBoiler;
    t.FKvInstallation = FKvInstallation;
    // CopyOf makes new objects, so the copy and the original share neither valves nor pumps.
    t.FMixingValve.reset(CopyOf(*FMixingValve));
    t.FValve2.reset(CopyOf(*FValve2));
    // The target must be another object than this one: its pumps are freed before the source list
    // is read.
    t.FPumps->FreeAll();
    for (int i = 0; i < GetPumpCount(); ++i)
        t.FPumps->Insert(CopyOf(*GetPump(i)));
}
