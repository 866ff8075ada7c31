/*
 * Implements the catalogue materials: their optional model data, their stream formats and the
 * thermal and diffusion resistances of a layer. TCustomCatBCItem and TCatBCMatItem0 each extend
 * TSDPPicCatItem on their own; TCatBCMatItem adds the physical fields, and its two leaf classes
 * store either conductivities of a material or resistances of a finished layer. Undefined markers
 * stand for values not entered and are passed on by the calculations in place of a number. A Load
 * must read in exactly the order its Store writes, base class first.
 */
#include "underfloor/materials/CatBCMatItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"

ZRG_STREAM_CLASS_INHERITED(TCustomCatBCItem, TSDPPicCatItem)
ZRG_STREAM_CLASS_INHERITED(TCatBCMatItem0, TSDPPicCatItem)
ZRG_STREAM_CLASS_INHERITED(TCatBCMatItem, TCatBCMatItem0)
ZRG_STREAM_CLASS(TCatBCMatLamItem, TCatBCMatItem, 600)
ZRG_STREAM_CLASS(TCatBCMatRItem, TCatBCMatItem, 601)

namespace {
constexpr quint32 KSearchInCatSymbol = 8;
constexpr qint32 KTextHomogeneousField = 460693; // "Homogenes Material !B%S!b, Feld !B%S!b:"
constexpr qint32 KTextInhomogeneousField = 460694; // "Inhomogene Schicht !B%S!b, Feld !B%S!b:"
constexpr qint32 KHomogeneousContext = 145;
constexpr qint32 KInhomogeneousContext = 150;

// Guards the divisors in GetR, GetRp and GetDelta, so that zero, negative and undefined values
// never divide.
bool Positive(double v) { return !IsUndefinedReal(v) && v > 0; }

// The entered humid value, else the medium-humid one.
double Effective(double entered, double medium) { return IsUndefinedReal(entered) ? medium : entered; }
} // namespace

// ------------------------------------------------------------------ TCustomCatBCItem

TCustomCatBCItem::TCustomCatBCItem() = default;
TCustomCatBCItem::~TCustomCatBCItem() = default;

qint32 TCustomCatBCItem::ByteToIntValue(quint8 value) { return ByteToInt(value); }

void TCustomCatBCItem::CreateModel()
{
    // An existing model is kept, so repeated calls lose no data.
    if (!FModel)
        FModel = std::make_unique<TCatBCModelData>();
}

void TCustomCatBCItem::SetHumCond(qint32 value) { FHumCond = IntToByte(value); }

qint32 TCustomCatBCItem::GetErrorLevel() const { return ByteToInt(FErrorLevel); }
void TCustomCatBCItem::SetErrorLevel(qint32 value) { FErrorLevel = IntToByte(value); }

TCatBCGBXMLData &TCustomCatBCItem::ActiveData()
{
    // The gbXML setters go through here, so writing a value also switches the model on. The next
    // line needs the model that this call provides, so the order matters.
    SetModelActive(true);
    return *FModel->BCData();
}

const TCatBCGBXMLData *TCustomCatBCItem::Data() const
{
    // Reading never creates a model: while it is inactive the getters see null and return an
    // undefined number or an empty text.
    return GetModelActive() ? FModel->BCData() : nullptr;
}

qint32 TCustomCatBCItem::GetGBXMLType() const
{
    const TCatBCGBXMLData *data = Data();
    return data ? data->GBXMLType : UndefInt;
}

void TCustomCatBCItem::SetGBXMLType(qint32 value) { ActiveData().GBXMLType = value; }

QString TCustomCatBCItem::GetGBXMLTypeStr() const
{
    const TCatBCGBXMLData *data = Data();
    return data ? data->TypeToText(data->GBXMLType) : QString();
}

void TCustomCatBCItem::SetGBXMLTypeStr(const QString &value)
{
    TCatBCGBXMLData &data = ActiveData();
    data.GBXMLType = data.TextToType(value);
}

QString TCustomCatBCItem::GetGBXMLFamilyStr() const
{
    const TCatBCGBXMLData *data = Data();
    return data ? data->Family : QString();
}

void TCustomCatBCItem::SetGBXMLFamilyStr(const QString &value) { ActiveData().Family = value; }

QString TCustomCatBCItem::GetGBXMLSymbol() const
{
    const TCatBCGBXMLData *data = Data();
    return data ? data->Symbol : QString();
}

void TCustomCatBCItem::SetGBXMLSymbol(const QString &value) { ActiveData().Symbol = value; }

QString TCustomCatBCItem::GetGBXMLDescription() const
{
    const QString symbol = GetGBXMLSymbol();
    // A blank symbol is left out together with its separating space.
    return IsBlankText(symbol) ? GetGBXMLFamilyStr() : GetGBXMLFamilyStr() + QLatin1Char(' ') + symbol;
}

QString TCustomCatBCItem::GetGBXMLConstructionId() const
{
    const TCatBCGBXMLData *data = Data();
    return data ? data->ConstructionId : QString();
}

void TCustomCatBCItem::SetGBXMLConstructionId(const QString &value) { ActiveData().ConstructionId = value; }

// Unlike Data(), this asks only whether a model exists, not whether it is active.
double TCustomCatBCItem::GetModelD() const { return FModel ? FModel->GetD() : UndefReal; }

void TCustomCatBCItem::SetModelD(double value)
{
    SetHasModel(true);
    FModel->SetD(value);
}

bool TCustomCatBCItem::IsEmpty() const
{
    return TSDPPicCatItem::IsEmpty() && GetTyp() == UndefInt && IsBlankText(FCatSymbol) && FHumCond == 0;
}

bool TCustomCatBCItem::MatchesSearchText(const QString &text, qint32 options) const
{
    if (TSDPPicCatItem::MatchesSearchText(text, options))
        return true;
    return (quint32(options) & KSearchInCatSymbol) && TextContains(text, FCatSymbol, quint32(options));
}

void TCustomCatBCItem::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    FHumCond = stream.ReadByte();
    FCatSymbol = stream.ReadString();
}

void TCustomCatBCItem::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    stream.WriteByte(FHumCond);
    stream.WriteString(FCatSymbol);
}

void TCustomCatBCItem::StoreAsResult(TObjectStream &stream)
{
    // The result format differs from Store: the symbol comes before the humidity byte and a
    // constant 1 follows, so Load cannot read it back.
    TSDPPicCatItem::StoreAsResult(stream);
    stream.WriteString(FCatSymbol);
    stream.WriteByte(FHumCond);
    stream.WriteByte(1);
}

void TCustomCatBCItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    // The target must be a TCustomCatBCItem, since the cast is unchecked. The model is duplicated
    // with MakeCopy, so the two items do not share one, and when the source has none the target
    // loses its own.
    auto &item = static_cast<TCustomCatBCItem &>(target);
    item.FModel.reset(FModel ? static_cast<TCatBCModelData *>(FModel->MakeCopy()) : nullptr);
    item.FHumCond = FHumCond;
    item.FCatSymbol = FCatSymbol;
}

// ------------------------------------------------------------------ TCatBCMatItem0

TCatBCMatItem0::TCatBCMatItem0() = default;
TCatBCMatItem0::~TCatBCMatItem0() = default;

void TCatBCMatItem0::CreateModel()
{
    // Materials need the TCatMatItemModel class: Load builds the same type and CopyFieldsTo casts
    // to it, so all three must be changed together.
    if (!FModel)
        FModel = std::make_unique<TCatMatItemModel>();
}

void TCatBCMatItem0::SetModelSymbol(const QString &value)
{
    SetHasModel(true);
    FModel->SetSymbol(value);
}

qint32 TCatBCMatItem0::GetDataSource() const { return ByteToInt(FDataSource); }
void TCatBCMatItem0::SetDataSource(qint32 value) { FDataSource = IntToByte(value); }

QString TCatBCMatItem0::GetDisplaySymbol() const
{
    const QString symbol = TSDPPicCatItem::GetDisplaySymbol();
    return symbol.isEmpty() ? GetModelSymbol() : symbol;
}

QString TCatBCMatItem0::GetDescription() const
{
    // The model's name and symbol stand in only while the item has no description of its own and
    // the model is active.
    if (IsBlankText(GetD_Description()) && GetModelActive()) {
        const TCatMatGBXMLData *data = FModel->MatData();
        return data->MaterialSymbol.isEmpty() ? data->MaterialName
                                              : data->MaterialName + QLatin1Char(' ') + data->MaterialSymbol;
    }
    return TSDPPicCatItem::GetDescription();
}

void TCatBCMatItem0::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    FDataSource = stream.ReadByte();
    // The flag tells whether a model follows. It is loaded into a local object first, so FModel is
    // replaced only once the reading has finished; without a model in the stream an earlier one is
    // dropped.
    if (stream.ReadBoolean()) {
        auto model = std::make_unique<TCatMatItemModel>();
        model->Load(stream);
        FModel = std::move(model);
    } else {
        FModel.reset();
    }
}

void TCatBCMatItem0::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    stream.WriteByte(FDataSource);
    // The model is written whenever it exists, even if it is not active.
    stream.WriteBoolean(FModel != nullptr);
    if (FModel)
        FModel->Store(stream);
}

void TCatBCMatItem0::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    auto &item = static_cast<TCatBCMatItem0 &>(target);
    item.FDataSource = FDataSource;
    item.FModel.reset(FModel ? static_cast<TCatMatItemModel *>(FModel->MakeCopy()) : nullptr);
}

// ------------------------------------------------------------------ TCatBCMatItem

TCatBCMatItem::TCatBCMatItem()
{
    ResetMaterialFields();
    SetTyp(UndefInt);
    SetPredefinied(false);
}

TCatBCMatItem::~TCatBCMatItem() = default;

// Besides the constructor, the Load16 methods depend on this: the format they read lacks most of
// these fields, and an item that is loaded again would otherwise keep old values.
void TCatBCMatItem::ResetMaterialFields()
{
    FRoughness = UndefByte;
    FAbsS = FAbsT = FTrans = FTransS = FRef = FRefFactor = FShadingFactor = UndefReal;
    FErrorLevel = UndefByte;
    FRo = FCW = UndefReal;
    FCatSymbol.clear();
    FD = UndefReal;
}

bool TCatBCMatItem::IsMaterialEmpty() const
{
    // The class-qualified call avoids virtual dispatch; a plain IsEmpty() would reach the override
    // in the leaf class, which calls this method again without end.
    return TCatBCMatItem::IsEmpty() && GetTyp() == UndefInt && IsBlankText(GetCatSymbol()) &&
           GetRoughness() == UndefInt && IsUndefinedReal(GetRo()) && IsUndefinedReal(GetCW()) &&
           IsUndefinedReal(GetD());
}

qint32 TCatBCMatItem::GetRoughness() const { return ByteToInt(FRoughness); }
void TCatBCMatItem::SetRoughness(qint32 value) { FRoughness = IntToByte(value); }
// The error level starts undefined and is neither stored nor copied by this class.
qint32 TCatBCMatItem::GetErrorLevel() const { return ByteToInt(FErrorLevel); }
void TCatBCMatItem::SetErrorLevel(qint32 value) { FErrorLevel = IntToByte(value); }
bool TCatBCMatItem::HasThickness() const { return !IsUndefinedReal(FD); }
double TCatBCMatItem::GetThickness(double defaultThickness) const { return HasThickness() ? FD : defaultThickness; }

bool TCatBCMatItem::MatchesSearchText(const QString &text, qint32 options) const
{
    if (TCatBCMatItem0::MatchesSearchText(text, options))
        return true;
    return (quint32(options) & KSearchInCatSymbol) && TextContains(text, FCatSymbol, quint32(options));
}

void TCatBCMatItem::Load(TObjectStream &stream)
{
    TCatBCMatItem0::Load(stream);
    FCatSymbol = stream.ReadString();
    FRoughness = stream.ReadByte();
    for (double *value : {&FAbsS, &FAbsT, &FTrans, &FTransS, &FRef, &FRefFactor, &FShadingFactor, &FRo, &FCW, &FD})
        *value = stream.ReadDouble();
}

void TCatBCMatItem::Store(TObjectStream &stream)
{
    TCatBCMatItem0::Store(stream);
    stream.WriteString(FCatSymbol);
    stream.WriteByte(FRoughness);
    for (double value : {FAbsS, FAbsT, FTrans, FTransS, FRef, FRefFactor, FShadingFactor, FRo, FCW, FD})
        stream.WriteDouble(value);
}

void TCatBCMatItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatBCMatItem0::CopyFieldsTo(target);
    auto &item = static_cast<TCatBCMatItem &>(target);
    item.FRoughness = FRoughness;
    item.FAbsS = FAbsS;
    item.FAbsT = FAbsT;
    item.FTrans = FTrans;
    item.FTransS = FTransS;
    item.FRef = FRef;
    item.FRefFactor = FRefFactor;
    item.FShadingFactor = FShadingFactor;
    item.FRo = FRo;
    item.FCW = FCW;
    item.FCatSymbol = FCatSymbol;
    item.FD = FD;
}

// ------------------------------------------------------------------ TCatBCMatLamItem

TCatBCMatLamItem::TCatBCMatLamItem() = default;
TCatBCMatLamItem::~TCatBCMatLamItem() = default;

// Without an entered humid value the medium-humid one is used, so with 0.04 in FLamSW alone both
// conditions give 0.04.
double TCatBCMatLamItem::GetLamW() const { return Effective(FD_LamW, FLamSW); }
double TCatBCMatLamItem::GetDeltaW() const { return Effective(FD_DeltaW, FDeltaSW); }

double TCatBCMatLamItem::GetLambda(qint32 humCond) const
{
    // Any humidity condition other than medium or humid gives an undefined value.
    return humCond == KHumCondMedium ? FLamSW : humCond == KHumCondHumid ? GetLamW() : UndefReal;
}

double TCatBCMatLamItem::GetDelta(qint32 humCond) const
{
    return humCond == KHumCondMedium ? FDeltaSW : humCond == KHumCondHumid ? GetDeltaW() : UndefReal;
}

double TCatBCMatLamItem::GetR(qint32, qint32 humCond, double d, TObjectCollection *, qint32) const
{
    if (IsUndefinedReal(d) || IsUndefinedInt(humCond))
        return UndefReal;
    const double lambda = GetLambda(humCond);
    // With d = 0.1 and lambda = 0.04 the result is 2.5; a zero or undefined lambda gives an
    // undefined resistance.
    return Positive(lambda) ? d / lambda : UndefReal;
}

double TCatBCMatLamItem::GetRp(qint32, qint32 humCond, double d, TObjectCollection *, qint32) const
{
    if (IsUndefinedReal(d) || IsUndefinedInt(humCond))
        return UndefReal;
    const double delta = GetDelta(humCond);
    // The factor turns delta's µg into g: d = 0.1 and delta = 50 give 2000.
    return Positive(delta) ? d / delta * 1000000.0 : UndefReal;
}

// One table drives loading, storing, copying and the empty test. Its order is the stream layout,
// so reordering or inserting entries changes how existing data is read.
const TStreamField<TCatBCMatLamItem> TCatBCMatLamItem::KFields[] = {
    &TCatBCMatLamItem::FLamSW, &TCatBCMatLamItem::FD_LamW, &TCatBCMatLamItem::FDeltaSW, &TCatBCMatLamItem::FD_DeltaW};

bool TCatBCMatLamItem::IsEmpty() const { return IsMaterialEmpty() && FieldTableUndefined(*this, KFields); }

bool TCatBCMatLamItem::CheckData(bool &ok, TCheckCounts &counts)
{
    // When the module exists, its check replaces everything below.
    if (TDM_CatBCMatLam *module = DM_CatBCMatLam())
        return module->CheckMaterial(*this, KTextHomogeneousField, KHomogeneousContext, ok, counts);
    // Without the module: the humid value alone.
    const bool inherited = TCatBCMatItem::CheckData(ok, counts);
    if (GetPredefinied())
        return inherited;
    // The inherited check has already run above, so its findings are counted even when the
    // conductivities fail.
    return CheckHomogeneousLambdas(FLamSW, FD_LamW, false) && inherited;
}

bool TCatBCMatLamItem::LocateError(TErrorItem *errorItem)
{
    TDM_CatBCMatLam *module = DM_CatBCMatLam();
    // No error item counts as success; a given one needs the module to find it.
    return !errorItem || (module && module->LocateError(errorItem));
}

void TCatBCMatLamItem::Load(TObjectStream &stream)
{
    TCatBCMatItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
    // Only predefined materials can stay hidden after loading; for the others the flag is
    // overridden.
    if (!GetPredefinied())
        SetVisible(true);
}

void TCatBCMatLamItem::Store(TObjectStream &stream)
{
    TCatBCMatItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TCatBCMatLamItem::Load16(TObjectStream &stream)
{
    // Clears first what the short record does not contain, such as the delta values, so that a
    // reused item carries nothing over.
    ResetMaterialFields();
    FLamSW = FD_LamW = FDeltaSW = FD_DeltaW = UndefReal;
    TCatBCMatItem::Load16(stream);
    SetPredefinied(stream.ReadBoolean());
    FLamSW = stream.ReadReal48();
    FD_LamW = stream.ReadReal48();
    SetRo(stream.ReadReal48());
    // This is the place where Store16 puts the thickness. It and the number after it are read only
    // to keep the stream position right, and the thickness stays undefined.
    stream.ReadReal48();
    stream.ReadInt16();
    SetTyp(UndefInt);
}

void TCatBCMatLamItem::Store16(TObjectStream &stream)
{
    TCatBCMatItem::Store16(stream);
    stream.WriteBoolean(true);
    stream.WriteReal48(FLamSW);
    // Writes the effective humid value, so an item with only FLamSW = 0.04 reads back with 0.04 in
    // both fields.
    stream.WriteReal48(GetLamW());
    stream.WriteReal48(GetRo());
    stream.WriteReal48(GetD());
    stream.WriteInt16(0);
}

void TCatBCMatLamItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatBCMatItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TCatBCMatLamItem &>(target), KFields);
}

// ------------------------------------------------------------------ TCatBCMatRItem

TCatBCMatRItem::TCatBCMatRItem()
{
    SetRo(UndefReal);
    SetCW(UndefReal);
}

TCatBCMatRItem::~TCatBCMatRItem() = default;

double TCatBCMatRItem::GetRW() const { return Effective(FD_RW, FRSW); }
double TCatBCMatRItem::GetRPW() const { return Effective(FD_RPW, FRPSW); }

// Works backwards from the layer's resistance and its stored thickness: a thickness of 0.24 and a
// resistance of 4800 give 0.24 / 4800 * 1000000 = 50. Any condition but humid uses the medium
// value.
double TCatBCMatRItem::GetDelta(qint32 humCond) const
{
    const double rp = humCond == KHumCondHumid ? GetRPW() : FRPSW;
    return Positive(rp) && !IsUndefinedReal(GetD()) ? GetD() / rp * 1000000.0 : UndefReal;
}

double TCatBCMatRItem::GetR(qint32, qint32 humCond, double, TObjectCollection *, qint32) const
{
    if (IsUndefinedInt(humCond))
        return UndefReal;
    // The resistance belongs to the whole layer, so the thickness passed in is ignored. Unlike in
    // GetLambda, a defined condition other than humid yields the medium value.
    return humCond == KHumCondHumid ? GetRW() : FRSW;
}

double TCatBCMatRItem::GetRp(qint32, qint32 humCond, double, TObjectCollection *, qint32) const
{
    if (IsUndefinedInt(humCond))
        return UndefReal;
    return humCond == KHumCondHumid ? GetRPW() : FRPSW;
}

// As for the homogeneous material, the order here is the stream layout; the table also decides
// which values IsEmpty tests and CopyFieldsTo copies.
const TStreamField<TCatBCMatRItem> TCatBCMatRItem::KFields[] = {
    &TCatBCMatRItem::FRSW, &TCatBCMatRItem::FD_RW, &TCatBCMatRItem::FRPSW, &TCatBCMatRItem::FD_RPW};

bool TCatBCMatRItem::IsEmpty() const { return IsMaterialEmpty() && FieldTableUndefined(*this, KFields); }

bool TCatBCMatRItem::CheckData(bool &ok, TCheckCounts &counts)
{
    if (TDM_CatBCMatR *module = DM_CatBCMatR())
        return module->CheckMaterial(*this, KTextInhomogeneousField, KInhomogeneousContext, ok, counts);
    const bool inherited = TCatBCMatItem::CheckData(ok, counts);
    if (GetPredefinied())
        return inherited;
    return CheckInhomogeneousResistances(FRSW, FD_RW, false) && inherited;
}

bool TCatBCMatRItem::LocateError(TErrorItem *errorItem)
{
    TDM_CatBCMatR *module = DM_CatBCMatR();
    return !errorItem || (module && module->LocateError(errorItem));
}

void TCatBCMatRItem::Load(TObjectStream &stream)
{
    TCatBCMatItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TCatBCMatRItem::Store(TObjectStream &stream)
{
    TCatBCMatItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TCatBCMatRItem::Load16(TObjectStream &stream)
{
    ResetMaterialFields();
    FRSW = FD_RW = FRPSW = FD_RPW = UndefReal;
    TCatBCMatItem::Load16(stream);
    SetPredefinied(stream.ReadBoolean());
    FRSW = stream.ReadReal48();
    FD_RW = stream.ReadReal48();
    // Here the thickness is kept, because GetDelta cannot work without it.
    SetD(stream.ReadReal48());
    stream.ReadInt16();
    SetTyp(UndefInt);
}

void TCatBCMatRItem::Store16(TObjectStream &stream)
{
    TCatBCMatItem::Store16(stream);
    stream.WriteBoolean(true);
    stream.WriteReal48(FRSW);
    // Stores the humid value in force, so the undefined marker is not written when FRSW is known.
    // FRPSW and FD_RPW have no place in this format and are undefined after reading back.
    stream.WriteReal48(GetRW());
    stream.WriteReal48(GetD());
    stream.WriteInt16(0);
}

void TCatBCMatRItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatBCMatItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TCatBCMatRItem &>(target), KFields);
}
