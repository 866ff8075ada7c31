// The underfloor systems and system elements catalogues ("Systemy ogrzewania podlogowego.ufs",
// "Elementy systemow ogrzewania podlogowego.ufse"): systems with their element slots and the
// element kinds with their size rows (tacker clips, boards, foil, screed, insulations, smooth board
// with its usage rows, cabinets, tapes, strips, profiles, plasticiser, conduits, pipe guides, foil
// pins, universal elements), read by the catalogue from memory through the catalogue file
// hook, then copied, compacted, asked for their quantities, sizes and pipe lines, and stored. The
// first byte chooses the file.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/elements/CatPlastyfikatorItem.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"
#include "underfloor/elements/CatUFPipeGuideElementItems.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFFixingElementItems.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CatUFMeshElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <QFile>

namespace {

bool GElements = false;

TFileVerInfo &CurrentVerInfo() { return GElements ? UFSystemElementsVerInfo() : UFSystemsVerInfo(); }

QString CatalogueName()
{
    return FuzzScratchFolder() + (GElements ? QStringLiteral("/Elementy systemow ogrzewania podlogowego.ufse")
                                            : QStringLiteral("/Systemy ogrzewania podlogowego.ufs"));
}

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterMaterialClasses();
    InstallCatalogueBytes(&CurrentVerInfo);
}

std::unique_ptr<TCatKlipsDoTakeraItem> SeedClips(const QString &symbol, int rows)
{
    auto clips = std::make_unique<TCatKlipsDoTakeraItem>();
    clips->SetSymbol(symbol);
    clips->SetDescription(QStringLiteral("Tackerklammer"));
    clips->SetPiecesInPackage(rows ? 250 : UndefReal);
    for (int i = 0; i < rows; ++i) {
        auto *row = static_cast<TKlipsDoTakeraSizeItem *>(clips->InsertSize(i));
        row->SetD_DnzMin(0.014 + 0.002 * i);
        row->SetD_DnzMax(0.020 - 0.001 * i);
        row->SetD_UsageUnitsCount(i % 2 ? UndefReal : 2.5);
        row->SetCatSymbol(QStringLiteral("K-%1").arg(i));
    }
    return clips;
}

// An element of a board kind with two rows (the second without a step or with a step of 0).
TCatItem *SeedBoards(qint32 typ)
{
    auto *element = static_cast<TCustomCatElementMatWithSizesItem *>(NewUFSystemElement(typ));
    element->SetSymbol(QStringLiteral("E%1").arg(typ));
    element->SetD_PackageUnit(35);
    for (int i = 0; i < 2; ++i) {
        auto *row = static_cast<TCustomUFBoardSizeItem *>(element->InsertSize(i));
        row->SetCatSymbol(QStringLiteral("B-%1").arg(i));
        row->SetD_D(0.03 + 0.01 * i);
        row->SetD_L(1.2);
        row->SetD_W(i ? UndefReal : 0.8);
        row->SetPiecesInPackage(8);
        if (auto *vpk = dynamic_cast<TPlytaVPKSizeItem *>(row)) {
            vpk->SetD_DnzMin(0.014);
            vpk->SetD_DnzMax(0.020);
            vpk->SetD_T(0.1 + 0.05 * i);
        } else if (auto *profil = dynamic_cast<TIzolacjaProfilSizeItem *>(row)) {
            profil->SetD_DnzMin(0.014);
            profil->SetD_DnzMax(0.020);
            profil->SetD_TMin(i ? 0 : 0.05);
            profil->SetD_TMax(0.25);
        }
    }
    if (auto *screed = dynamic_cast<TCatJastrychItem *>(element))
        screed->SetNeedPlastyfikator(true);
    if (auto *smooth = dynamic_cast<TCatPlytaVPKGladkaItem *>(element))
        for (const auto &[coils, usage] : {std::pair{2, 3.5}, std::pair{4, UndefReal}}) {
            TPlytaVPKGladkaUsageParamsItem *row = smooth->AddUsageParams();
            row->SetD_NumberOfCircuits(coils);
            row->SetD_UsageNumber(usage);
        }
    return element;
}

TCatItem *SeedCabinet()
{
    auto *cabinet = new TCatSzafkaDoRozdzielaczyItem;
    cabinet->SetSymbol(QStringLiteral("SCHRANK"));
    cabinet->SetD_TypSzafki(3);
    for (int i = 0; i < 2; ++i) {
        auto *row = static_cast<TSzafkaDoRozdzielaczySizeItem *>(cabinet->InsertSize(i));
        row->SetD_LiczbaObwGrzBezUklMiesz(8 - 4 * i);
        row->SetD_LiczbaObwGrzUklMiesz(i ? UndefInt : 6);
        row->SetD_H(0.7);
        row->SetD_W(0.58 + 0.2 * i);
        row->SetD_L(0.11);
    }
    return cabinet;
}

// One element of each kind chosen by pipe diameter or mesh spacing, with two rows (the second
// partly undefined, the rail's without a step), and the single-row fixings.
void SeedPipeElements(TCat &cat)
{
    for (qint32 typ : {5, 7, 10, 16, 17, 20}) {
        auto *element = static_cast<TCustomCatElementMatWithSizesItem *>(NewUFSystemElement(typ));
        element->SetSymbol(QStringLiteral("E%1").arg(typ));
        element->SetD_PackageUnit(35);
        for (int i = 0; i < 2; ++i) {
            TCustomElementMatItemSize *row = element->InsertSize(i);
            row->SetCatSymbol(QStringLiteral("P-%1").arg(i));
            row->SetPiecesInPackage(10);
            row->SetD_UsageUnitsCount(i ? UndefReal : 2);
            const double l = i ? UndefReal : 2.0;
            if (auto *rail = dynamic_cast<TListwaSizeItem *>(row)) {
                rail->SetD_DnzMin(0.014);
                rail->SetD_DnzMax(0.020);
                rail->SetD_L(l);
                rail->SetD_TMin(i ? 0 : 0.1);
                rail->SetD_TMax(0.3);
                rail->SetD_TStep(i ? UndefReal : 0.05);
            } else if (auto *holder = dynamic_cast<TUchwytSizeItem *>(row)) {
                holder->SetD_DnzMin(0.014 + 0.002 * i);
                holder->SetD_DnzMax(0.020);
            } else if (auto *profile = dynamic_cast<TProfilMetalowySizeItem *>(row)) {
                profile->SetD_DnzMin(0.014);
                profile->SetD_DnzMax(0.020);
                profile->SetD_L(l);
                profile->SetD_W(0.1);
                profile->SetD_D(0.0005);
            } else if (auto *sleeve = dynamic_cast<TTulejaOchronnaSizeItem *>(row)) {
                sleeve->SetD_DnzMin(0.014);
                sleeve->SetD_DnzMax(0.020);
                sleeve->SetD_L(l);
            } else if (auto *mesh = dynamic_cast<TSiatkaNetSizeItem *>(row)) {
                mesh->SetD_L(l);
                mesh->SetD_W(1);
                mesh->SetD_T(0.15 - 0.05 * i);
            } else if (auto *sheet = dynamic_cast<TBlachaSizeItem *>(row)) {
                sheet->SetD_L(l);
                sheet->SetD_W(0.12);
                sheet->SetD_D(0.0005);
            }
        }
        if (auto *profile = dynamic_cast<TCatProfilMetalowyItem *>(element))
            profile->SetLambda(209);
        if (auto *sheet = dynamic_cast<TCatBlachaItem *>(element))
            sheet->SetLambda(237);
        cat.AddItem(element, false);
    }
    for (qint32 typ : {15, 8, 13}) {
        auto *element = static_cast<TCustomCatElementMatItem *>(NewUFSystemElement(typ));
        element->SetSymbol(QStringLiteral("E%1").arg(typ));
        element->SetD_UsageUnitsCount(1.5);
        element->SetPiecesInPackage(100);
        cat.AddItem(element, false);
    }
}

// An element of a kind per room or following other rows with two rows (the second of no size).
TCatItem *SeedRoomKind(qint32 typ)
{
    TCatItem *item = NewUFSystemElement(typ);
    item->SetSymbol(QStringLiteral("E%1").arg(typ));
    if (auto *universal = dynamic_cast<TCatUniwersalnyItem *>(item)) {
        universal->SetUniwersalnyTyp(2);
        universal->SetD_UsageUnit(3);
        universal->SetD_UsageUnitsCount(4);
        return item;
    }
    auto *element = static_cast<TCustomCatElementMatWithSizesItem *>(item);
    element->SetD_PackageUnit(35);
    for (int i = 0; i < 2; ++i) {
        TCustomElementMatItemSize *row = element->InsertSize(i);
        row->SetCatSymbol(QStringLiteral("R-%1").arg(i));
        row->SetPiecesInPackage(4);
        row->SetD_UsageUnitsCount(2.5);
        const double size = i ? 0 : 25;
        if (auto *length = dynamic_cast<TCustomUFLengthSizeItem *>(row))
            length->SetD_L(size);
        if (auto *strip = dynamic_cast<TCustomUFStripSizeItem *>(row))
            strip->SetD_H(0.15);
        if (auto *plasticiser = dynamic_cast<TPlastyfikatorSizeItem *>(row)) {
            plasticiser->SetD_M(size);
            plasticiser->SetD_V(i ? UndefReal : 0);
            plasticiser->SetD_UsageUnit(5);
        }
        if (auto *conduit = dynamic_cast<TPeszelSizeItem *>(row)) {
            conduit->SetD_DnzMin(0.014);
            conduit->SetD_DnzMax(0.020 - 0.002 * i);
        }
        if (auto *guide = dynamic_cast<TProwadnicaRurySizeItem *>(row)) {
            guide->SetD_DnzMin(0.014);
            guide->SetD_DnzMax(0.020 - 0.002 * i);
        }
        if (auto *pin = dynamic_cast<TKolekFoliaSizeItem *>(row)) {
            pin->SetD_L(0.06);
            pin->SetD_Dnz(0.017);
        }
    }
    return item;
}

void Seeds(TFuzzSeeds &seeds)
{
    CatalogueFileHooks().OpenStream = nullptr;
    for (int file : {0, 1})
        for (int index : {0, 1}) {
            GElements = file == 1;
            TCat cat;
            if (GElements) {
                cat.AddItem(SeedClips(QStringLiteral("K1"), 3).release(), false);
                cat.AddItem(SeedClips(QStringLiteral("LEER"), 0).release(), false);
                // Packages far too small for the need: counts beyond exact whole numbers.
                auto tiny = SeedClips(QStringLiteral("WINZIG"), 1);
                tiny->SetPiecesInPackage(1e-300);
                tiny->GetSizeItem(0)->SetPiecesInPackage(1e-300);
                cat.AddItem(tiny.release(), false);
                for (qint32 typ : {2, 4, 9, 11, 26, 27, 28, 29})
                    cat.AddItem(SeedBoards(typ), false);
                cat.AddItem(SeedCabinet(), false);
                SeedPipeElements(cat);
                for (qint32 typ : {3, 6, 12, 14, 18, 21, 22, 23, 24, 25})
                    cat.AddItem(SeedRoomKind(typ), false);
            } else {
                for (qint32 type : {1, 4, 6}) {
                    auto system = std::make_unique<TCatUFSystemItem>();
                    system->SetSymbol(QStringLiteral("S%1").arg(type));
                    system->SetTyp(type);
                    if (TUFSystemElementItem *slot = system->FindSlotByType(1))
                        slot->SetD_Count(2);
                    cat.AddItem(system.release(), false);
                }
            }
            // The first byte of a seed chooses the file.
            AddCatalogueSeed(seeds, QStringLiteral("%1-%2").arg(GElements ? "elements" : "systems").arg(index ? 160 : 161),
                             cat, CurrentVerInfo(), -index, QByteArray(1, char(file)));
        }
    GElements = false;
}

// What the program does with loaded systems and elements.
void Exercise(TCat &cat)
{
    TZRGSingleGroupResult group;
    TElementMatSetSelectionParams params;
    params.PipeDnz = 0.017;
    params.PipeLength = 100;
    params.Area = 50;
    params.ScreedVolume = 3;
    params.ScreedThickness = 0.03;
    params.InsulationThickness = 0.03;
    params.SmoothBoardCoilCount = 2;
    params.CircuitsWithoutMixing = 5;
    params.RoomPerimeter = 20;
    params.ActiveCoilCount = 3;
    params.NeedPlastyfikator = true;
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        TCatItem *item = cat.GetCatItem(i);
        std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
        if (auto *clips = dynamic_cast<TCatKlipsDoTakeraItem *>(item)) {
            clips->MakeResultItem(params, &group);
            for (qint32 r = 0; r < clips->GetSizeCount(); ++r)
                clips->GetSizeItem(r)->GetSize();
        } else if (auto *element = dynamic_cast<TCustomCatUFSystemElementSizesItem *>(item)) {
            // With and without a spacing and a board thickness.
            for (double spacing : {0.0, 0.15}) {
                params.Spacing = spacing;
                params.SystemBoardThickness = spacing > 0 ? 0.03 : 0;
                element->MakeResultItem(params, &group);
            }
            for (qint32 r = 0; r < element->GetSizeCount(); ++r) {
                element->GetSize(r)->GetSize();
                element->GetSize(r)->GetUniqueSymbol();
            }
        } else if (auto *universal = dynamic_cast<TCatUniwersalnyItem *>(item)) {
            universal->MakeResultItem(params, &group);
        } else if (auto *system = dynamic_cast<TCatUFSystemItem *>(item)) {
            system->CalcElementQuantities(params, &group, 1);
            system->GetCompleted();
            for (qint32 s = 0; s < system->GetSlotCount(); ++s)
                system->GetSlot(s)->GetCaption();
        } else if (auto *single = dynamic_cast<TCustomCatElementMatItem *>(item)) {
            // Rail clips, NET bands and clamps follow the rows made so far.
            single->MakeResultItem(params, &group);
        }
        item->Compact();
    }
    MergeGroupRows(group);
}

void Run(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    GElements = data[0] & 1;
    RunCatalogueFile(data.mid(1), CatalogueName(), CurrentVerInfo(), QStringLiteral("underfloor systems catalogue"),
                     [](TCat &cat) { Exercise(cat); });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
