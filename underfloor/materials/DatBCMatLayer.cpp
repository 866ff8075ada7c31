/*
 * Turns a partition layer, held as a symbol and a thickness text, into physical values by asking a
 * linked catalogue material. Material values are read through GetMaterial, which links by symbol
 * on demand, so a plain read can change the link, the type and the thickness. SetMaterial keeps
 * the layer's registration on the material in step with the pointer, and ObjectNotification drops
 * the pointer when the material goes. Load and Store carry the thickness text, not the number, so
 * UpdateLinks has to follow Load before FD_D is current.
 */
#include "underfloor/materials/DatBCMatLayer.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/items/CastLikeLast.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TDatBCMatLayerModelData, TCustomDatDModel)
ZRG_STREAM_CLASS_SHORT(TDatBCMatLayer, TDatProjectItem, 67109468, 604)

namespace {
constexpr qint32 KPartitionTypeWithoutOwner = 15;
constexpr double KStillAirDelta = 720;
constexpr double KMaxMi = 9999999;
// Equals 1000000 / KStillAirDelta, so the two constants have to change together.
constexpr double KRpPerSd = 1388.8888888888889;
// Option bit of a material that a stored layer uses.
constexpr int KOptStoredByLayer = 9;

bool Defined(double v) { return !IsUndefinedReal(v); }

QString ThicknessText(double d) { return FormatReal(0, 4, d).trimmed(); }
} // namespace

TDatBCMatLayer::TDatBCMatLayer() = default;

// Unregisters the layer from its material, which could otherwise notify a destroyed object.
TDatBCMatLayer::~TDatBCMatLayer() { SetMaterial(nullptr); }

// ---- owner

void TDatBCMatLayer::SetOwnerItem(TCustomCatBCItem *owner) { SetCatItem(owner); }

TCustomCatBCItem *TDatBCMatLayer::GetOwnerItem() const { return CastLikeLast<TCustomCatBCItem>(GetCatItem()); }

qint32 TDatBCMatLayer::GetPartitionType() const
{
    const TCustomCatBCItem *owner = GetOwnerItem();
    return owner ? owner->GetTyp() : KPartitionTypeWithoutOwner;
}

qint32 TDatBCMatLayer::GetHumCond() const
{
    const TCustomCatBCItem *owner = GetOwnerItem();
    return owner ? owner->GetHumCond() : 0;
}

TLinesItem *TDatBCMatLayer::GetTreeParent() const { return GetOwnerItem(); }

TCustomQXDBRecord *TDatBCMatLayer::GetLineRecord() const
{
    TDM_CatBCMat *module = DM_CatBCMat();
    return module ? module->R_MatLayer : nullptr;
}

qint32 TDatBCMatLayer::IndexInList() const { return FLayerList ? FLayerList->IndexOf(this) : -1; }

// ---- material

TCatBCMatItem0 *TDatBCMatLayer::GetMaterial() const
{
    if (!FMaterial) {
        // Inside a scope a missed symbol is not searched again, which spares repeated lookups when
        // many values are read. A changed symbol or another scope triggers a new search. So does a
        // model, because the remembered miss covers the display symbol but not the model's symbol.
        const quint64 scope = TMaterialFindsScope::Current();
        if (scope == 0 || scope != FMissedInScope || FModel || FD_DisplaySymbol != FMissedSymbol)
            const_cast<TDatBCMatLayer *>(this)->LinkCatalogueItem();
    }
    return FMaterial;
}

void TDatBCMatLayer::SetMaterial(TCatBCMatItem0 *material)
{
    if (material == FMaterial)
        return;
    if (FMaterial) {
        // The layer does not remember which kind of registration it made, so both are withdrawn.
        FMaterial->RemoveReference(this);
        FMaterial->RemoveWatcher(this);
    }
    FMaterial = material;
    if (FMaterial) {
        // A predefined material records no reference; the layer still hears when it goes.
        if (FMaterial->GetPredefinied())
            FMaterial->AddWatcher(this);
        else
            FMaterial->AddReference(this);
    }
}

bool TDatBCMatLayer::LinkCatalogueItem()
{
    // Search order: the layer's own symbol, then the model's symbol as a material symbol, then
    // materials by their model symbol. A failed search also drops an existing link and records the
    // miss for GetMaterial.
    TCatBCMatItem0 *found = nullptr;
    if (TDM_CatBCMat *module = DM_CatBCMat()) {
        found = module->FindMaterial(GetD_DisplaySymbol());
        if (!found && FModel) {
            const QString modelSymbol = FModel->GetSymbol();
            found = module->FindMaterial(modelSymbol);
            if (!found)
                found = module->FindMaterialByModelSymbol(modelSymbol);
        }
    }
    SetMaterial(found);
    if (!FMaterial) {
        FMissedInScope = TMaterialFindsScope::Current();
        FMissedSymbol = GetD_DisplaySymbol();
        return false;
    }
    SetTyp(FMaterial->GetTyp());
    // A fixed thickness replaces the entered one in both number and text, so Store writes the
    // value actually used.
    if (FMaterial->HasThickness()) {
        FD_D = FMaterial->GetThickness(FD_D);
        FD_ForD = ThicknessText(FD_D);
    }
    return true;
}

TCatItem *TDatBCMatLayer::GetLinkedCatItem() const { return GetMaterial(); }

void TDatBCMatLayer::SetLinkedCatItem(TCatItem *item) { SetMaterial(dynamic_cast<TCatBCMatItem0 *>(item)); }

void TDatBCMatLayer::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    // The pointer is cleared directly because SetMaterial would call back into the object that is
    // going.
    if (object && object == FMaterial && operation == 1) {
        // The material is going: it has already let go of its references.
        FMaterial = nullptr;
        return;
    }
    TDatProjectItem::ObjectNotification(object, operation);
}

// ---- values

double TDatBCMatLayer::GetD_D() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetThickness(FD_D) : FD_D;
}

// Blank text, or text that is not a plain number, is kept as entered but leaves FD_D at its
// previous value.
void TDatBCMatLayer::SetD_ForD(const QString &value)
{
    FD_ForD = value;
    double d = UndefReal;
    if (!IsBlankText(value) && TryPlainTextToReal(value.trimmed(), d))
        FD_D = d;
}

double TDatBCMatLayer::GetD() const
{
    // The text decides, not FD_D: with a blank text the model's thickness wins even if FD_D holds
    // a number.
    if (IsBlankText(FD_ForD) && FModel)
        return FModel->GetD();
    return GetD_D();
}

qint32 TDatBCMatLayer::GetDInt() const
{
    const double d = GetD();
    if (!Defined(d))
        return UndefInt;
    // Thickness in units of 0.00001, so 0.0125 gives 1250. The range test is negated so that NaN
    // fails it too and ends as UndefInt instead of reaching the cast.
    const double scaled = std::nearbyint(d * 100000.0);
    if (!(scaled >= -2147483647.0 && scaled <= 2147483647.0))
        return UndefInt;
    return qint32(scaled);
}

double TDatBCMatLayer::GetLambda() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetLambda(GetHumCond()) : UndefReal;
}

double TDatBCMatLayer::GetDelta() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetDelta(GetHumCond()) : UndefReal;
}

double TDatBCMatLayer::GetMi() const
{
    const double delta = GetDelta();
    if (!Defined(delta))
        return UndefReal;
    // The limit is about 0.000072; at or below it, zero and negative delta included, the result is
    // capped at KMaxMi, which also avoids dividing by zero. A delta of 7.2 gives 720 / 7.2 = 100.
    return delta <= KStillAirDelta / KMaxMi ? KMaxMi : KStillAirDelta / delta;
}

double TDatBCMatLayer::GetRo() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetRo() : UndefReal;
}

double TDatBCMatLayer::GetCW() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetCW() : UndefReal;
}

double TDatBCMatLayer::GetR() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    // Unlike lambda and delta, the resistance is asked with the partition type and the layer's
    // place among its neighbours; without a list that place is a null list and index -1.
    return material ? material->GetR(GetPartitionType(), GetHumCond(), GetD(), FLayerList, IndexInList()) : UndefReal;
}

double TDatBCMatLayer::GetRp() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetRp(GetPartitionType(), GetHumCond(), GetD(), FLayerList, IndexInList()) : UndefReal;
}

double TDatBCMatLayer::GetSd() const
{
    const double rp = GetRp();
    return Defined(rp) ? rp / KRpPerSd : UndefReal;
}

double TDatBCMatLayer::GetSdcor() const { return Defined(FRpcor) ? FRpcor / KRpPerSd : UndefReal; }

// Thickness divided by the corrected resistance: 0.05 / 0.125 = 0.4. If either is undefined or the
// resistance is zero, callers get 1000000 and not UndefReal.
double TDatBCMatLayer::GetLambdacor() const
{
    const double d = GetD();
    if (Defined(d) && Defined(FRcor) && FRcor != 0)
        return d / FRcor;
    return 1000000.0;
}

double TDatBCMatLayer::GetLambdaEq() const
{
    const double lambda = GetLambda();
    if (Defined(lambda))
        return lambda;
    // A material without a lambda can still have a resistance; the equivalent is then D / R, for
    // example 0.1 / 0.2 = 0.5.
    const double d = GetD(), r = GetR();
    return Defined(d) && Defined(r) && r != 0 ? d / r : UndefReal;
}

QString TDatBCMatLayer::GetModelDescription() const
{
    return FModel && FModel->GetModelActive() ? FModel->MatData()->MaterialName : QString();
}

// ---- item protocol

QString TDatBCMatLayer::GetDisplaySymbol() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    const QString symbol = material ? material->GetDisplaySymbol() : TDatProjectItem::GetDisplaySymbol();
    return IsBlankText(symbol) ? GetModelSymbol() : symbol;
}

QString TDatBCMatLayer::GetCatSymbol() const
{
    const TCatBCMatItem0 *material = GetMaterial();
    return material ? material->GetCatSymbol() : QString();
}

qint32 TDatBCMatLayer::GetState() const
{
    // The layer's own state byte takes precedence; only an undefined one falls back to the owner's
    // existing flag.
    if (GetStateByte() != UndefByte)
        return TDatProjectItem::GetState();
    const TCustomCatBCItem *owner = GetOwnerItem();
    if (!owner)
        return UndefInt;
    return owner->GetExisting() ? 1 : 0;
}

void TDatBCMatLayer::CreateModel()
{
    if (!FModel)
        FModel = std::make_unique<TDatBCMatLayerModelData>();
}

// Judged by the thickness text, so a number set through SetD_D alone does not make the layer count
// as filled.
bool TDatBCMatLayer::IsEmpty() const { return TDatProjectItem::IsEmpty() && IsBlankText(FD_ForD); }

void TDatBCMatLayer::UpdateLinks()
{
    TDatProjectItem::UpdateLinks();
    LinkCatalogueItem();
    // Load leaves FD_D untouched, so it is evaluated from the text here. A fixed thickness was
    // already applied by the linking above and must not be overwritten.
    if (!IsBlankText(FD_ForD) && !(FMaterial && FMaterial->HasThickness()))
        SetD_ForD(FD_ForD);
}

bool TDatBCMatLayer::CheckData(bool &ok, TCheckCounts &counts)
{
    const bool inherited = TDatProjectItem::CheckData(ok, counts);
    // Replaces whatever the inherited check put in ok: it now tells whether the layer has content,
    // and an empty layer skips the symbol check.
    ok = !IsEmpty();
    if (!ok)
        return inherited;
    TDM_CatBCMat *module = DM_CatBCMat();
    // The symbol check stands before the inherited result so that it runs even when that result is
    // already false.
    return (!module || module->CheckLayerSymbol(GetD_DisplaySymbol(), true, false)) && inherited;
}

// Runs before anything is written, because GetMaterial may link the material now and thereby
// change the thickness text.
void TDatBCMatLayer::MarkMaterialStored()
{
    if (TCatBCMatItem0 *material = GetMaterial())
        material->SetOption(KOptStoredByLayer, true);
}

void TDatBCMatLayer::Load(TObjectStream &stream)
{
    TDatProjectItem::Load(stream);
    // Replaces the stored symbol with the display symbol of the material it finds; an unknown
    // symbol stays as read.
    if (TDM_CatBCMat *module = DM_CatBCMat())
        if (TCatBCMatItem0 *found = module->FindMaterialBySymbol(FD_DisplaySymbol))
            FD_DisplaySymbol = found->GetDisplaySymbol();
    FItemNumber = stream.ReadInteger();
    FD_ForD = stream.ReadString();
}

void TDatBCMatLayer::Store(TObjectStream &stream)
{
    MarkMaterialStored();
    TDatProjectItem::Store(stream);
    stream.WriteInteger(FItemNumber);
    stream.WriteString(FD_ForD);
}

void TDatBCMatLayer::StoreAsResult(TObjectStream &stream)
{
    MarkMaterialStored();
    TDatProjectItem::StoreAsResult(stream);
    stream.WriteInteger(FItemNumber);
    for (double value : {GetD(), GetLambda(), GetDelta(), GetRo(), GetR(), FRcor, GetRp(), FRpcor, GetCW()})
        stream.WriteDouble(value);
}

void TDatBCMatLayer::Load16(TObjectStream &stream)
{
    FItemNumber = stream.ReadInteger();
    FD_D = stream.ReadReal48();
    FD_DisplaySymbol = stream.ReadString().trimmed();
    FD_ForD = stream.ReadShortString();
    // IsEmpty and GetD go by the text, so a record holding only the number gets its text made from
    // it.
    if (IsBlankText(FD_ForD))
        FD_ForD = Defined(FD_D) ? ThicknessText(FD_D) : QString();
    SetD_Remarks(stream.ReadShortString());
    SetDirty(true);
}

void TDatBCMatLayer::CopyFieldsTo(TStreamableObject &target)
{
    TDatProjectItem::CopyFieldsTo(target);
    // The cast is unchecked: the target has to be a TDatBCMatLayer.
    auto &layer = static_cast<TDatBCMatLayer &>(target);
    // Neither the owner, the list, the material link nor the corrected values go with a copy.
    layer.SetCatItem(nullptr);
    layer.SetMaterial(nullptr);
    layer.FLayerList = nullptr;
    layer.FRcor = UndefReal;
    layer.FRpcor = UndefReal;
    layer.FD_D = FD_D;
    layer.FD_ForD = FD_ForD;
    // The model is cloned because each layer owns its own.
    layer.FModel.reset(FModel ? static_cast<TDatBCMatLayerModelData *>(FModel->MakeCopy()) : nullptr);
}
