/*
 * Builds floor constructions in memory for picture tests. The floor's constructor registers the
 * graph and material classes, creates the catalogue modules and fills in a few materials;
 * Construction then adds a new system and a construction that refers to it by symbol. FindSystem
 * answers lookups from the same list that Add fills. Layers name their materials by symbol, so
 * these should match the ones the constructor adds.
 */
#include "UFPictureTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/GraphRegistration.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"

// Ignores case and returns the first match, or null; the list keeps ownership.
TCatUFSystemItem *TUFPictureSystems::FindSystem(const QString &symbol)
{
    for (auto &system : Items)
        if (system->GetDisplaySymbol().compare(symbol, Qt::CaseInsensitive) == 0)
            return system.get();
    return nullptr;
}

TCatUFSystemItem *TUFPictureSystems::Add(const QString &symbol, qint32 kind)
{
    auto system = std::make_unique<TCatUFSystemItem>();
    system->SetSymbol(symbol);
    system->SetTypExt(kind);
    system->SetDisplayProducer(QStringLiteral("P"));
    Items.push_back(std::move(system));
    return Items.back().get();
}

TUFPictureFloor::TUFPictureFloor()
{
    RegisterGraphClasses();
    RegisterMaterialClasses();
    Lam = std::make_unique<TDM_CatBCMatLam>();
    R = std::make_unique<TDM_CatBCMatR>();
    Mat = std::make_unique<TDM_CatBCMat>();
    Module = std::make_unique<TDM_CatUFRadiators>();
    // Only the first entry spells out std::pair: the list's element type is deduced from it, as
    // bare braces cannot supply one.
    for (auto [symbol, type] : {std::pair{"ESTRICH", 22}, {"DAEMM", 7}, {"PLATTE", 24}, {"FOLIE", 18}, {"BETON", 2}}) {
        auto item = std::make_unique<TCatBCMatLamItem>();
        item->SetSymbol(QString::fromLatin1(symbol));
        item->SetLamSW(1.0);
        item->SetTyp(type);
        Lam->Cat()->AddItem(item.release(), false);
    }
}

// Constructions go first, then the modules in reverse order of creation; Systems and its scope are
// members and outlive this body.
TUFPictureFloor::~TUFPictureFloor()
{
    Items.clear();
    Module.reset();
    Mat.reset();
    R.reset();
    Lam.reset();
}

// The system number is taken before adding and the construction number after, so the first call
// gives SYS0 and A1. The returned reference survives later calls, since a growing vector moves
// only the pointers.
TCatUFRadiatorItem &TUFPictureFloor::Construction(qint32 kind, const TLayers &top, const TLayers &bottom)
{
    const QString symbol = QStringLiteral("SYS%1").arg(Systems.Items.size());
    Systems.Add(symbol, kind);
    Items.push_back(std::make_unique<TCatUFRadiatorItem>());
    TCatUFRadiatorItem &item = *Items.back();
    item.SetSymbol(QStringLiteral("A%1").arg(Items.size()));
    TDatUFRadSystem &system = *item.GetUFRadSystem();
    system.SetD_DisplaySymbol(symbol);
    system.SetD_FloorCovering(0);
    system.SetD_ENRadiatorType(0);
    for (const auto &[material, d] : top) {
        TDatBCMatLayer *layer = item.AddLayerTop();
        layer->SetD_DisplaySymbol(material);
        layer->SetD_D(d);
    }
    for (const auto &[material, d] : bottom) {
        TDatBCMatLayer *layer = item.AddLayerBottom();
        layer->SetD_DisplaySymbol(material);
        layer->SetD_D(d);
    }
    return item;
}

TCatUFRadiatorItem &TUFPictureFloor::Standard(qint32 kind)
{
    return Construction(kind, {{"ESTRICH", 0.045}}, {{"DAEMM", 0.03}, {"BETON", 0.15}});
}
