/*
 * Gives a size row its building material, its thickness and its order number. The material is kept
 * as a symbol plus a linked flag, and each read looks the item up again in the material catalogue.
 * Changing the symbol marks the row dirty, and the next GetMaterial recalculates and links it
 * before the getters fall back on the material's values. CreateSizeMaterial moves the row from a
 * shared base material to one named after the element and the thickness, which it copies from the
 * base when needed.
 */
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"

ZRG_STREAM_CLASS_INHERITED(TCustomBCMatSystemElementItemSize, TCustomElementMatItemSize)

namespace {
constexpr qint64 KMmText = 69201; // "[mm]"

// Tries the exact symbol first and the display symbol second, so a row naming a material either
// way is found. Gives null without a materials module or for a blank symbol.
TCatBCMatItem *FindRowMaterial(const QString &symbol)
{
    const TDM_CatBCMat *module = DM_CatBCMat();
    if (!module || IsBlankText(symbol))
        return nullptr;
    if (TCatBCMatItem *found = module->FindMaterialItemBySymbol(symbol))
        return found;
    return module->FindMaterialItem(symbol);
}
} // namespace

TCustomBCMatSystemElementItemSize::TCustomBCMatSystemElementItemSize() : FD_D(UndefReal) {}

TCustomBCMatSystemElementItemSize::~TCustomBCMatSystemElementItemSize() = default;

TCatBCMatItem *TCustomBCMatSystemElementItemSize::LinkedMaterial() const
{
    // The flag alone does not promise an item: when the catalogue has since lost the symbol, this
    // gives null although FLinked is set, so callers test the result.
    return FLinked ? FindRowMaterial(FBCMatSymbol) : nullptr;
}

void TCustomBCMatSystemElementItemSize::SetBCMatSymbol(const QString &value)
{
    if (value == FBCMatSymbol)
        return;
    // The dirty mark and the new symbol must both be in place before GetMaterial, which relinks by
    // them; otherwise the thickness test below would look at the previous material.
    SetDirty(true);
    FBCMatSymbol = value;
    const TCatBCMatItem *material = GetMaterial();
    if (material && material->HasThickness())
        FD_D = UndefReal;
}

QString TCustomBCMatSystemElementItemSize::GetCatSymbol() const
{
    const QString own = TCustomElementMatItemSize::GetCatSymbol();
    if (!IsBlankText(own))
        return own;
    const TCatBCMatItem *material = LinkedMaterial();
    if (material && !IsBlankText(material->GetCatSymbol()))
        return material->GetCatSymbol();
    return own;
}

// Blank whenever the material supplies a number, even if the row has one too, while GetCatSymbol
// prefers the row's own. With "A1" in the row and "B2" in the material, this gives blank and
// GetCatSymbol gives "A1".
QString TCustomBCMatSystemElementItemSize::GetD_CatSymbol() const
{
    const TCatBCMatItem *material = LinkedMaterial();
    if (material && !IsBlankText(material->GetCatSymbol()))
        return {};
    return TCustomElementMatItemSize::GetCatSymbol();
}

double TCustomBCMatSystemElementItemSize::GetD() const
{
    if (!IsUndefinedReal(FD_D))
        return FD_D;
    const TCatBCMatItem *material = LinkedMaterial();
    return material && material->HasThickness() ? material->GetD() : UndefReal;
}

double TCustomBCMatSystemElementItemSize::GetD_D() const
{
    const TCatBCMatItem *material = LinkedMaterial();
    return material && material->HasThickness() ? UndefReal : FD_D;
}

TCatBCMatItem *TCustomBCMatSystemElementItemSize::GetMaterial()
{
    CalcIfDirty();
    return LinkedMaterial();
}

void TCustomBCMatSystemElementItemSize::CreateSizeMaterial()
{
    TCustomCatElementMatItem *element = GetElement();
    if (!element)
        return;
    const double d = GetD();
    // The thickness is held in metres and named in millimetres: 0.03 gives "30", so an element
    // shown as "X" gets the material name "X 30". An undefined thickness leaves just "X".
    const QString mm = IsUndefinedReal(d) ? QString() : RealToShortText(14, d * 1000);
    QString name = element->GetDisplaySymbol();
    if (!mm.isEmpty())
        name += QLatin1Char(' ') + mm;

    const TDM_CatBCMat *module = DM_CatBCMat();
    TCatBCMatItem *base = GetMaterial();
    const bool homogeneous = dynamic_cast<TCatBCMatLamItem *>(base) != nullptr;
    TCat *target = nullptr;
    if (homogeneous && DM_CatBCMatLam())
        target = DM_CatBCMatLam()->Cat();
    else if (dynamic_cast<TCatBCMatRItem *>(base) && DM_CatBCMatR())
        target = DM_CatBCMatR()->Cat();
    // An existing material of that name is reused, not duplicated. Without a target catalogue only
    // the name is stored, and the row links once such a material can be found.
    if ((module && module->FindMaterial(name)) || !target) {
        FBCMatSymbol = name;
        SetDirty(true);
        FLinked = false;
        return;
    }

    // A target exists only when base passed one of the casts above, so base is not null here.
    auto *made = static_cast<TCatBCMatItem *>(base->MakeCopy());
    made->SetSymbol(name);
    made->SetD_DisplaySymbol(name);
    made->SetDescription(mm.isEmpty() ? element->GetDescription()
                                      : element->GetDescription() + QStringLiteral(" D = ") + mm + QLatin1Char(' ') +
                                            LoadNumberedText(KMmText));
    made->SetD(d);
    if (IsBlankText(made->GetCatSymbol()))
        made->SetCatSymbol(GetCatSymbol());
    made->SetPredefinied(true);
    target->AddItem(made, false);
    FBCMatSymbol = name;

    TLinesItem *picture = element->GetPictureItem();
    TCat *pictures = DM_CatBCMatLam() ? DM_CatBCMatLam()->CatPictures : nullptr;
    if (pictures && IsBlankText(made->GetPictureSymbol()) && IsCatBlockItem(picture)) {
        const QString symbol = element->GetPictureSymbol();
        if (!IsCatBlockItem(pictures->FindByDisplaySymbol(symbol, false))) {
            pictures->AddItem(static_cast<TCatItem *>(static_cast<TCatItem *>(picture)->MakeCopy()), true);
            made->SetPictureSymbol(symbol);
        }
    }
    SetDirty(true);
    // The old link is dropped because the symbol has changed; the dirty mark makes the next
    // GetMaterial link to the new material.
    FLinked = false;
}

TDatBCMatLayer *TCustomBCMatSystemElementItemSize::MakeMaterialLayer(TCatBCMatItem *, const QString &, double)
{
    return nullptr;
}

bool TCustomBCMatSystemElementItemSize::IsDirty() const { return FStale || TCustomElementMatItemSize::IsDirty(); }

void TCustomBCMatSystemElementItemSize::SetDirty(bool value)
{
    FStale = value;
    TCustomElementMatItemSize::SetDirty(value);
}

void TCustomBCMatSystemElementItemSize::UpdateLinks()
{
    TCustomElementMatItemSize::UpdateLinks();
    LinkCatalogueItem();
}

bool TCustomBCMatSystemElementItemSize::LinkCatalogueItem()
{
    FLinked = FindRowMaterial(FBCMatSymbol) != nullptr;
    return FLinked;
}

bool TCustomBCMatSystemElementItemSize::IsEmpty() const
{
    return TCustomElementMatItemSize::IsEmpty() && IsBlankText(FBCMatSymbol) && IsUndefinedReal(FD_D);
}

void TCustomBCMatSystemElementItemSize::Load(TObjectStream &stream)
{
    // The base part comes first, then symbol and thickness, in the same order as Store writes
    // them; changing one side alone misreads every following value.
    TCustomElementMatItemSize::Load(stream);
    FBCMatSymbol = stream.ReadString();
    FD_D = stream.ReadDouble();
}

void TCustomBCMatSystemElementItemSize::Store(TObjectStream &stream)
{
    TCustomElementMatItemSize::Store(stream);
    stream.WriteString(FBCMatSymbol);
    stream.WriteDouble(FD_D);
}

void TCustomBCMatSystemElementItemSize::CopyFieldsTo(TStreamableObject &target)
{
    TCustomElementMatItemSize::CopyFieldsTo(target);
    auto &t = static_cast<TCustomBCMatSystemElementItemSize &>(target);
    // The copy relinks on its next GetMaterial.
    t.FLinked = false;
    t.FStale = true;
    t.FBCMatSymbol = FBCMatSymbol;
    t.FD_D = FD_D;
    t.FD_DefaultElement = FD_DefaultElement;
}
