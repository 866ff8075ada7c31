/*
 * Announces the underfloor classes to the program at start-up. Project part factories are
 * installed first, then the stream classes of materials, constructions, coils and system elements,
 * then those of the automation elements. Element kinds need a second entry besides their stream
 * class, a factory keyed by the type number, so that new elements can be made as well as stored
 * ones read. The material and automation parts each keep their own flag, so either may be called
 * alone or again without registering twice.
 */
#include "underfloor/UnderfloorRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "project/document/ProjectPartPlaces.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/elements/CatPlastyfikatorItem.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"
#include "underfloor/elements/CatUFPipeGuideElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/materials/CatBCAirLayers.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFFixingElementItems.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CatUFMeshElementItems.h"
#include "underfloor/elements/CatUFPipeElementItems.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/CatUFSystemItem.h"

namespace {
// The stream class of an element kind and its factory for new elements of its type.
template <class T> void RegisterElementKind()
{
    // Both entries are needed: the stream class serves stored elements, the factory serves new
    // ones. The type must offer KTyp and a default constructor.
    RegisterStreamClass<T>();
    RegisterUFSystemElementKind(T::KTyp, [] { return static_cast<TCatItem *>(new T); });
}
} // namespace

void RegisterUnderfloorClasses()
{
    // Installing is not guarded by a flag here, so a second call installs the two factories again,
    // while the class registrations below return at once.
    TProjectPartFactories &factories = ProjectPartFactories();
    // The place decides which module is made, and the project part owner is handed to the new
    // module as its owner.
    factories.Install(TProjectPartPlace::UFRadiatorsCommon,
                      [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatUFRadiatorsCommon(owner); });
    factories.Install(TProjectPartPlace::UFRadiators,
                      [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatUFRadiators(owner); });
    RegisterMaterialClasses();
    RegisterAutomationClasses();
}

void RegisterMaterialClasses()
{
    static bool registered = false;
    // Start-up and a direct caller can both arrive here; only the first call registers.
    if (registered)
        return;
    // Set before the work, so a later call repeats none of it.
    registered = true;
    RegisterStreamClass<TCatBCMatLamItem>();
    RegisterStreamClass<TCatBCMatRItem>();
    RegisterStreamClass<TCatBCMatWPItem>();
    RegisterStreamClass<TCatBCMatWPSWItem>();
    RegisterStreamClass<TCatBCMatWPDWItem>();
    RegisterStreamClass<TDatBCMatLayer>();
    RegisterStreamClass<TCatUFRadiatorItem>();
    RegisterStreamClass<TCatUFPlateItem>();
    RegisterStreamClass<TDatUFRadiator>();
    RegisterStreamClass<TCatUFSystemItem>();
    RegisterStreamClass<TCatKlipsDoTakeraItem>();
    // The same two steps as RegisterElementKind, written out: the stream class above and the
    // factory here.
    RegisterUFSystemElementKind(TCatKlipsDoTakeraItem::KTyp, [] { return static_cast<TCatItem *>(new TCatKlipsDoTakeraItem); });
    // From here on each line registers both the stream class and the factory. A new element kind
    // belongs in this list; with RegisterStreamClass alone it would get no factory for its type
    // number.
    RegisterElementKind<TCatPlytaVPKItem>();
    RegisterElementKind<TCatIzolacjaItem>();
    RegisterElementKind<TCatIzolacjaProfilItem>();
    RegisterElementKind<TCatFoliaItem>();
    // Kinds chosen by the pipe diameter or the mesh spacing, and their fixings.
    RegisterElementKind<TCatListwaItem>();
    RegisterElementKind<TCatUchwytItem>();
    RegisterElementKind<TCatPrzewiazkaItem>();
    RegisterElementKind<TCatProfilMetalowyItem>();
    RegisterElementKind<TCatOpaskaItem>();
    RegisterElementKind<TCatSpinkaDoListwyItem>();
    RegisterElementKind<TCatTulejaOchronnaItem>();
    RegisterElementKind<TCatSiatkaNetItem>();
    RegisterElementKind<TCatBlachaItem>();
    RegisterElementKind<TCatSzafkaDoRozdzielaczyItem>();
    RegisterElementKind<TCatJastrychItem>();
    RegisterElementKind<TCatIzolacjaDodatkowaItem>();
    RegisterElementKind<TCatIzolacjaPrzeciwwilgotnosciowaItem>();
    RegisterElementKind<TCatPlytaVPKGladkaItem>();
    RegisterElementKind<TCatPlastyfikatorItem>();
    RegisterElementKind<TCatTasmaKlejacaItem>();
    RegisterElementKind<TCatTasmaBrzegowaItem>();
    RegisterElementKind<TCatProfilDylatacyjnyItem>();
    RegisterElementKind<TCatKolekFoliaItem>();
    RegisterElementKind<TCatTasmaIzolacyjnaDoProfiluItem>();
    RegisterElementKind<TCatPeszelItem>();
    RegisterElementKind<TCatUniwersalnyItem>();
    RegisterElementKind<TCatWalekPiankiPEItem>();
    RegisterElementKind<TCatProwadnicaRuryItem>();
}

void RegisterAutomationClasses()
{
    // A flag of its own, separate from the one for materials, so registering one group does not
    // suppress the other.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // These classes get a stream entry only; new automation elements are made by
    // NewAutomationElement from their type.
    RegisterStreamClass<TListwaPolaczeniowa>();
    RegisterStreamClass<TRozModulPompowy>();
    RegisterStreamClass<TRozModulTermostatow>();
    RegisterStreamClass<TSilownik>();
    RegisterStreamClass<TTermostatPokojowy>();
    RegisterStreamClass<TProgramator>();
    RegisterStreamClass<TUniwersalnyItem>();
    RegisterStreamClass<TRozModulSilownikow>();
    RegisterStreamClass<TCatAutomationSystemsItem>();
}
