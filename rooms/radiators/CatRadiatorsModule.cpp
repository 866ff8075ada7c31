/*
 * Builds and runs the radiator catalogue module: its catalogues, the pick lists over them, and the
 * records and tables that item windows edit. The constructor sets up full and indexed catalogue
 * pairs, then look-ups, then records whose fields read and write the currently selected item
 * through callbacks. A selection change lands in CatItemSelChange, which unlinks the records,
 * links the new item, resets the tables and notifies listeners. Heat output and flow columns are
 * computed on demand from shared temperature options kept in the user's settings. Records hold
 * plain links to catalogue objects, so they are unlinked before those objects are cleared, deleted
 * or replaced as the current item.
 */
#include "rooms/radiators/CatRadiatorsModule.h"

#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CompanionCatalogues.h"
#include "catalogue/modules/CatWithDocModules.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/messages/CheckFailure.h"
#include "lib/text/TextHelpers.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "rooms/radiators/RadiatorRows.h"
#include "tables/DBTabData.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include "lib/system/LiveInstances.h"

namespace {

// Numbers of translated texts, passed to LoadNumberedText, ErrorBoxFmt or the shared check result.
// They are kept as qint64 and narrowed to qint32 where SetMessage takes them, so a new number has
// to fit into 32 bits.
constexpr qint64 TextNoValve = 67610;          // "Keine Angaben über die Armatur !B%S!b."
constexpr qint64 TextSeriesHasNoSize = 67811;  // "Für die Heizkörperbaureihe !B%S!b kann keine Größe ..."
constexpr qint64 TextGivenSizeHint = 67812;    // "Heizkörper mit vorgegebener Größe."
constexpr qint64 TextMetres = 69200;           // "[m]"
constexpr qint64 TextElements = 69207;         // "szt."
constexpr qint64 TextNoSymbolYet = 198873;     // "Es wurde noch keine Katalogbezeichnung ..."
constexpr qint64 TextNoSuchRadiator = 198874;  // "Im Heizkörperkatalog befindet sich kein ..."
constexpr qint64 TextWrongLength = 198885;     // "Es wurde eine falsche Länge ..."
constexpr qint64 TextWrongElements = 198886;   // "Es wurde eine falsche Anzahl der Elemente ..."
constexpr qint64 TextFieldRequired = 199735;   // "Dieses Feld darf nicht leer sein."
constexpr qint64 TextChooseSize = 461026;      // "Auswahl der Größe"

// The function-local static is built on first use, so the registry exists no matter which code
// asks first. The constructor adds a module to it and the destructor removes it again.
TLiveInstancesOf<TDM_CatRadiators> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatRadiators> module;
    return module;
}

// An empty file name leaves the catalogue's own file name untouched. The document catalogues rely
// on this: they are set up with id 0 and receive no file name here.
void SetUpCat(TCustomCat *cat, const char *name, const QString &caption, quint8 id, const QString &fileName = {})
{
    cat->setObjectName(QString::fromLatin1(name));
    cat->SetCaption(caption);
    cat->SetId(id);
    if (!fileName.isEmpty())
        cat->SetFileName(fileName);
}

// A value of a list text: "_" and blanks are undefined.
double ListValue(const QString &piece)
{
    // A piece that does not parse as a number counts as undefined, just like a blank or "_".
    // Whatever the parser left in value is then dropped, so a mistyped entry never enters a list
    // as a partial number.
    const QString text = piece.trimmed();
    double value = UndefReal;
    if (text.isEmpty() || text == QLatin1String("_") || !TryPlainTextToReal(text, value))
        return UndefReal;
    return value;
}

// The counterpart of ListValue. An undefined value is written as "_" rather than left out, because
// a value's position in the list decides which row it belongs to when the text is read back.
QString ListText(double value, int decimals)
{
    return IsUndefinedReal(value) ? QStringLiteral("_") : FormatReal(0, decimals, value).trimmed();
}

// Three decimals resolve a length in metres to the millimetre. SizePullDown uses the same text
// both in the caption and as the value handed back.
QString LengthText(double length) { return FormatReal(0, 3, length).trimmed(); }

} // namespace

TDM_CatRadiators *DM_CatRadiators() { return CurrentModule().Current(); }

// The steps depend on each other: catalogues come first, then the look-ups that point to them,
// then the records whose fields use the look-ups. Registration, DataModuleCreate and the forms
// installer follow once these exist. New look-ups that a record field needs belong before
// CreateItemRecords.
TDM_CatRadiators::TDM_CatRadiators(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    // Set before anything else because the object name is part of the settings sections read
    // further down and in LoadCalcOptions. Changing it would make the module look for its stored
    // settings under another section.
    setObjectName(QStringLiteral("DM_CatRadiators"));
    const QString caption = QStringLiteral("Heizkörperkatalog");
    // Cat and IndCat share the id and the file name: they are the full and the indexed view of one
    // catalogue. The valve, block and picture pairs below follow the same pattern, each joined
    // with SetIndCat.
    SetUpCat(Cat(), "Cat", caption, 13, QStringLiteral("Grzejniki.rad"));
    SetUpCat(IndCat(), "IndCat", caption, 13, QStringLiteral("Grzejniki.rad"));
    const QString valves = QStringLiteral("Katalog der in Heizkörpern integrierten Ventile");
    CatDzt = new TCat(this);
    SetUpCat(CatDzt, "CatDzt", valves, 12, QStringLiteral("Grzejniki_Armatura.dzt"));
    IndCatDzt = new TIndCat(this);
    SetUpCat(IndCatDzt, "IndCatDzt", valves, 12, QStringLiteral("Grzejniki_Armatura.dzt"));
    CatDzt->SetIndCat(IndCatDzt);
    CatBlocks = new TCat(this);
    SetUpCat(CatBlocks, "CatBlocks", QStringLiteral("Heizkörperkatalog - Blöcke"), 221, QStringLiteral("Grzejniki.sbl"));
    IndCatBlocks = new TIndCat(this);
    SetUpCat(IndCatBlocks, "IndCatBlocks", QStringLiteral("Heizkörperkatalog - Blöcke"), 221,
             QStringLiteral("Grzejniki.sbl"));
    CatBlocks->SetIndCat(IndCatBlocks);
    CatPictures = new TCat(this);
    SetUpCat(CatPictures, "CatPictures", QStringLiteral("Heizkörperkatalog - Bilder"), 121,
             QStringLiteral("Grzejniki_Obrazki.sbl"));
    IndCatPictures = new TIndCat(this);
    SetUpCat(IndCatPictures, "IndCatPictures", QStringLiteral("Heizkörperkatalog - Bilder"), 121,
             QStringLiteral("Grzejniki_Obrazki.sbl"));
    CatPictures->SetIndCat(IndCatPictures);
    // Drawings name the radiators' blocks and pictures as "RADBLO.<symbol>" and "RADPIC.<symbol>".
    if (const auto &registerPictures = ProjectItemServices().RegisterPicturesCatalogue) {
        registerPictures(QStringLiteral("RADBLO"), IndCatBlocks);
        registerPictures(QStringLiteral("RADPIC"), IndCatPictures);
    }
    // The two document pairs are searched by FindRadiatorDocs and FindBuiltInValveDocs. They stay
    // apart from Cat and CatDzt, so looking up documents does not search the catalogues the user
    // selects from.
    TempCatDoc = new TCat(this);
    SetUpCat(TempCatDoc, "TempCatDoc", caption, 0);
    IndCatDoc = new TIndCat(this);
    SetUpCat(IndCatDoc, "IndCatDoc", caption, 0);
    TempCatDoc->SetIndCat(IndCatDoc);
    TempCatDztDoc = new TCat(this);
    SetUpCat(TempCatDztDoc, "TempCatDztDoc", valves, 0);
    IndCatDztDoc = new TIndCat(this);
    SetUpCat(IndCatDztDoc, "IndCatDztDoc", valves, 0);
    TempCatDztDoc->SetIndCat(IndCatDztDoc);
    // The catalogues' document requests are answered from the document catalogues.
    const auto documents = [](bool valve) {
        // The handler captures just the valve flag and asks for the current module on each call,
        // so it holds no pointer to a module that may be gone by then. With no module or no item
        // the answer stays null.
        return [valve](TCatItem *item, TObjectCollection *&docs) {
            // Cleared first, so that a failed search gives the caller null instead of an old
            // pointer. The same happens when the search returns the asking item itself, which the
            // entry != item test sorts out.
            docs = nullptr;
            TDM_CatRadiators *module = DM_CatRadiators();
            TCatItem *entry = nullptr;
            if (module && item &&
                (valve ? module->FindBuiltInValveDocs(item->GetSymbol(), entry)
                       : module->FindRadiatorDocs(item->GetSymbol(), entry)) &&
                entry != item)
                docs = entry->GetDocItems();
        };
    };
    Cat()->OnGetDocItems = documents(false);
    IndCat()->OnGetDocItems = documents(false);
    CatDzt->OnGetDocItems = documents(true);
    IndCatDzt->OnGetDocItems = documents(true);
    CatDztDlg = new TCatDlg(this);
    CatDztDlg->setObjectName(QStringLiteral("CatDztDlg"));
    CatDztDlg->SetOptions(CatDlg()->GetOptions());
    // One dialog serves editing, selecting and viewing for both valve catalogues. It is separate
    // from CatDlg() and merely starts with a copy of its options.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(CatDzt), static_cast<TCustomCat *>(IndCatDzt)}) {
        cat->SetEditCatDlg(CatDztDlg);
        cat->SetSelectCatDlg(CatDztDlg);
        cat->SetViewCatDlg(CatDztDlg);
    }

    // The ids are the values kept in an item's Typ field. They reappear in the sub-look-ups below
    // and in DefaultConnVariantOfType, so an id cannot be renumbered here alone. The row order is
    // the order in which entries are added and is deliberately independent of the ids: 19 to 24
    // stand beside related kinds.
    LUp_Types = NewPartLookUp(this, "LUp_Types", {});
    const struct {
        qint32 Id;
        const char *Caption;
        const char *IdStr;
    } types[] = {{255, "Umschalter", ""},
                 {0, "Sonstiger", "INNY"},
                 {1, "Gliederheizkörper", "CZL"},
                 {2, "Plattenheizkörper", "PLY"},
                 {3, "Plattenheizkörper VK", "PLYVK"},
                 {4, "Konvektionsheizkörper", "KON"},
                 {5, "Konvektionsheizkörper VK", "KONVK"},
                 {6, "Badezimmer-Heizkörper", "LAZ"},
                 {19, "Plattenheizkörper VK mit Ventil unten", "PLYVKZD"},
                 {20, "Konvektionsheizkörper VK mit Ventil unten", "KONVKZD"},
                 {21, "Badezimmer-Heizkörper VK mit Ventil unten", "LAZVKZD"},
                 {23, "Gliederheizkörper VK", "CZLVK"},
                 {24, "Gliederheizkörper VK mit Ventil unten", "CZLVKZD"},
                 {7, "Geripptes Einzelrohr", "ROZ1|"},
                 {8, "Geripptes Doppelrohr", "ROZ2|"},
                 {9, "Geripptes Dreifachrohr", "ROZ3|"},
                 {10, "Geripptes Vierfachrohr", "ROZ4|"},
                 {11, "Glattes horizontales Einzelrohr", "RGP1"},
                 {12, "Glattes horizontales Doppelrohr", "RGP2"},
                 {13, "Glattes horizontales Dreifachrohr", "RGP3"},
                 {14, "Glattes horizontales Vierfachrohr", "RGP4"},
                 {22, "Wand-Heizfläche", "SCG"},
                 {15, "Glattes vertikales Einzelrohr", "RGLP1"},
                 {16, "Glattes vertikales Doppelrohr", "RGLP2"},
                 {17, "Glattes vertikales Dreifachrohr", "RGLP3"},
                 {18, "Glattes vertikales Vierfachrohr", "RGLP4"}};
    for (const auto &t : types)
        LUp_Types->AddNewItem(QString::fromUtf8(t.Caption), QString::fromLatin1(t.IdStr), t.Id);
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);

    // The id of a variant is its index, the same number that selects a connection row in a
    // radiator. The extra first entry carries UndefInt, so a field without a chosen variant still
    // has an entry to show. The hint text names RADPIC, under which the picture catalogue was
    // registered above.
    LUp_ConnTypes = NewPartLookUp(this, "LUp_ConnTypes", {});
    LUp_ConnTypes->AddNewItem(QStringLiteral("Standard"), QString(), UndefInt);
    for (int v = 0; v < KConnVariantCount; ++v)
        LUp_ConnTypes->AddNewItem(ConnVariantCode(v), ConnVariantCode(v), v,
                                  QStringLiteral("@RADPIC:%1 Anschlussvarianten des Heizkörpers.").arg(ConnVariantCode(v)));
    // Holds the same codes and ids as LUp_ConnTypes, but in the order given by
    // ConnVariantPriority() and without the undefined entry.
    LUp_ConnPriority = NewPartLookUp(this, "LUp_ConnPriority", {});
    for (quint8 v : ConnVariantPriority())
        LUp_ConnPriority->AddNewItem(ConnVariantCode(v), ConnVariantCode(v), v);
    // Ids 1 and 2 share the text "1.10", so the id text alone cannot tell an inner wall from a
    // place under the ceiling. Code that needs to know which one was chosen must work with the id.
    LUp_Beta2Def = NewPartLookUp(this, "LUp_Beta2Def", {});
    LUp_Beta2Def->AddNewItem(QStringLiteral("Standard"), QString(), UndefInt);
    LUp_Beta2Def->AddNewItem(QStringLiteral("An Außenwand"), QStringLiteral("1.00"), 0);
    LUp_Beta2Def->AddNewItem(QStringLiteral("An Innenwand"), QStringLiteral("1.10"), 1);
    LUp_Beta2Def->AddNewItem(QStringLiteral("Unter Raumdecke"), QStringLiteral("1.10"), 2);
    // Three states: undefined means the default applies, 1 is yes and 0 is no. SLUp_TVCheck
    // further down offers just the two definite answers, as LUp_Beta2 does for LUp_Beta2Def.
    LUp_TVCheck = NewPartLookUp(this, "LUp_TVCheck", {});
    LUp_TVCheck->AddNewItem(QStringLiteral("Standard"), QString(), UndefInt);
    LUp_TVCheck->AddNewItem(QStringLiteral("Ja"), QStringLiteral("T"), 1);
    LUp_TVCheck->AddNewItem(QStringLiteral("Nein"), QStringLiteral("N"), 0);
    // Stays empty here. SizePullDown fills it with the sizes of one radiator each time the list
    // opens.
    LUp_NL = NewPartLookUp(this, "LUp_NL", {});
    // Arguments are smallest value, largest value, step and decimals. LUp_dT, for example, offers
    // 5 to 100 in steps of 5 without decimals, and LUp_Beta1Pipe 0.05 to 0.95 in steps of 0.05
    // with two.
    const auto numbers = [this](const char *name, double from, double to, double step, quint8 decimals) {
        auto *lookUp = new TNumLookUp(this);
        lookUp->setObjectName(QString::fromLatin1(name));
        lookUp->SetMinValue(from);
        lookUp->SetMaxValue(to);
        lookUp->SetIncrement(step);
        lookUp->NumFp = decimals;
        return lookUp;
    };
    LUp_Lmax = numbers("LUp_Lmax", 0.1, 10, 0.1, 2);
    LUp_Lmax->SetCaptionMask(QStringLiteral("%s m"));
    LUp_Hmax = numbers("LUp_Hmax", 0.1, 10, 0.1, 2);
    LUp_Gmax = numbers("LUp_Gmax", 0.1, 10, 0.1, 2);
    LUp_LByH = numbers("LUp_LByH", 0.1, 10, 0.1, 2);
    LUp_Qpr = numbers("LUp_Qpr", 5, 100, 5, 0);
    LUp_dT = numbers("LUp_dT", 5, 100, 5, 0);
    LUp_Beta1Pipe = numbers("LUp_Beta1Pipe", 0.05, 0.95, 0.05, 2);
    // Leaves out id 255, the switch entry, and ids 15 to 18, the smooth vertical pipes.
    // CatLUp_All1 and CatLUp_All2 take their type filter from this set.
    SLUp_All = NewPartSubLookUp(this, "SLUp_All", LUp_Types,
                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23, 24});
    // The left and right sets split the variants 0 to 29 between them, 15 each and without
    // overlap. The split is not a plain halving: 7 belongs to the right, as it also does in
    // SLUp_ConnDZTSetVKRight, while 8 to 15 are left.
    SLUp_LeftConnTypes = NewPartSubLookUp(this, "SLUp_LeftConnTypes", LUp_ConnTypes,
                                      {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15});
    SLUp_RightConnTypes = NewPartSubLookUp(this, "SLUp_RightConnTypes", LUp_ConnTypes,
                                       {7, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    for (TCatLookUp **lookUp : {&CatLUp_All1, &CatLUp_All2}) {
        *lookUp = new TCatLookUp(this);
        (*lookUp)->setObjectName(lookUp == &CatLUp_All1 ? QStringLiteral("CatLUp_All1") : QStringLiteral("CatLUp_All2"));
        (*lookUp)->SetCat(IndCat());
        (*lookUp)->SetSubLookUp(SLUp_All);
        (*lookUp)->SetLookUpGroup(LUpG_AllSelections());
    }

    // Each row creates a type filter and a catalogue pick list that uses it. An id may stand in
    // one row only, because SelectionOfType returns the first list whose filter contains the type.
    // Types 0, 15 to 18 and 255 stand in none and fall back to CatLUp_All1.
    const struct {
        TSubLookUp **Sub;
        TCatLookUp **Cat;
        const char *Name;
        std::initializer_list<qint32> Ids;
    } kinds[] = {{&SLUp_Plytowe, &CatLUp_Plytowe, "Plytowe", {2}},
                 {&SLUp_PlytoweVK, &CatLUp_PlytoweVK, "PlytoweVK", {3, 19}},
                 {&SLUp_Konwektorowe, &CatLUp_Konwektorowe, "Konwektorowe", {4}},
                 {&SLUp_KonwektoroweVK, &CatLUp_KonwektoroweVK, "KonwektoroweVK", {5, 20}},
                 {&SLUp_Czlonowe, &CatLUp_Czlonowe, "Czlonowe", {1, 23, 24}},
                 {&SLUp_Lazienkowe, &CatLUp_Lazienkowe, "Lazienkowe", {6, 21}},
                 {&SLUp_RuryH, &CatLUp_RuryH, "RuryH", {11, 12, 13, 14}},
                 {&SLUp_RuryOzebrH, &CatLUp_RuryOzebrH, "RuryOzebrH", {7, 8, 9, 10}},
                 {&SLUp_Scienne, &CatLUp_Scienne, "Scienne", {22}}};
    for (const auto &k : kinds) {
        *k.Sub = NewPartSubLookUp(this, ("SLUp_" + QByteArray(k.Name)).constData(), LUp_Types, k.Ids);
        *k.Cat = new TCatLookUp(this);
        (*k.Cat)->setObjectName(QStringLiteral("CatLUp_") + QLatin1String(k.Name));
        (*k.Cat)->SetCat(IndCat());
        (*k.Cat)->SetSubLookUp(*k.Sub);
        (*k.Cat)->SetLookUpGroup(LUpG_AllSelections());
    }
    // Unlike CatLUp_All1 and CatLUp_All2 this list gets no sub-look-up, so no type filter is set
    // on it here.
    LUp_All = new TCatLookUp(this);
    LUp_All->setObjectName(QStringLiteral("LUp_All"));
    LUp_All->SetCat(IndCat());
    LUp_All->SetLookUpGroup(LUpG_AllSelections());
    SLUp_TVCheck = NewPartSubLookUp(this, "SLUp_TVCheck", LUp_TVCheck, {0, 1});
    LUp_Beta2 = NewPartSubLookUp(this, "LUp_Beta2", LUp_Beta2Def, {0, 1, 2});
    // Connection variants offered for radiators with a built-in valve, by position of the
    // connection and side. The left sets draw on SLUp_LeftConnTypes' ids and the right ones on
    // SLUp_RightConnTypes' ids, so a change to one side usually needs its partner changed too.
    const struct {
        TSubLookUp **Sub;
        const char *Name;
        std::initializer_list<qint32> Ids;
    } valveSets[] = {{&SLUp_ConnDZTSetStandardLeft, "SLUp_ConnDZTSetStandardLeft", {0, 2}},
                     {&SLUp_ConnDZTSetSideLeft, "SLUp_ConnDZTSetSideLeft", {0, 2}},
                     {&SLUp_ConnDZTSetStandardRight, "SLUp_ConnDZTSetStandardRight", {18, 20}},
                     {&SLUp_ConnDZTSetSideRight, "SLUp_ConnDZTSetSideRight", {18, 20}},
                     {&SLUp_ConnDZTSetBottomLeft, "SLUp_ConnDZTSetBottomLeft", {9, 12, 14}},
                     {&SLUp_ConnDZTSetBottomRight, "SLUp_ConnDZTSetBottomRight", {24, 27, 29}},
                     {&SLUp_ConnDZTSetVKLeft, "SLUp_ConnDZTSetVKLeft", {6, 8, 15}},
                     {&SLUp_ConnDZTSetVKRight, "SLUp_ConnDZTSetVKRight", {7, 16, 17}}};
    for (const auto &v : valveSets)
        *v.Sub = NewPartSubLookUp(this, v.Name, LUp_ConnTypes, v.Ids);

    // The built-in valves follow the valve catalogue module.
    if (TCustomLookUp *valveTypes = RadiatorValveTypesLookUp()) {
        CatDzt->SetItemsTypeLookUp(valveTypes);
        IndCatDzt->SetItemsTypeLookUp(valveTypes);
    }
    AttachRadiatorValveHandlers(*CatDzt);
    // The built-in valve catalogues keep their window flags and folder like Cat and IndCat.
    for (const auto &[cat, prefix] : {std::pair<TCustomCat *, const char *>{CatDzt, "CatDzt\\"},
                                      std::pair<TCustomCat *, const char *>{IndCatDzt, "IndCatDzt\\"}}) {
        // Gives sections such as "CatDzt\DM_CatRadiators", one per catalogue, so the two keep
        // separate values. When nothing is stored, both window flags default to true and the
        // folder to the user's catalogue folder.
        const QString section = QString::fromLatin1(prefix) + objectName();
        cat->SetSelectEx(ReadSettingBool(section, QStringLiteral("SelectEx"), skUserVersion, true));
        cat->SetViewEx(ReadSettingBool(section, QStringLiteral("ViewEx"), skUserVersion, true));
        cat->SetInitialDir(ReadSettingStr(section, QStringLiteral("InitialDir"), skUserVersion, UserCatalogueFolder()));
    }
    SLUp_CatSearchFields = new TSubLookUp(this);
    SLUp_CatSearchFields->setObjectName(QStringLiteral("SLUp_CatSearchFields"));
    ApplySearchFields();
    CreateItemRecords();
    // Registered once the look-ups and records exist, so code run by DataModuleCreate or the forms
    // installer that goes through DM_CatRadiators() meets a module whose parts are built.
    CurrentModule().Add(this);
    DataModuleCreate();
    // The installer is an empty std::function until somebody sets it, hence the test. It has to be
    // set before the module is constructed, since this is the place where it is called.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

TDM_CatRadiators::~TDM_CatRadiators()
{
    // Drops the links first, while the linked items still exist. Afterwards the catalogues can go
    // in whatever order without a record pointing into them.
    UnlinkItemRecords();
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatRadiators::GetFileVerInfo() const { return RadiatorCatalogueVerInfo(); }

void TDM_CatRadiators::ClearCatalogues()
{
    // The base class clears the catalogues and with them the items the records may be linked to.
    // Unlinking afterwards would leave the records holding dead pointers in between.
    UnlinkItemRecords();
    TDM_CustomDatCat::ClearCatalogues();
}

// ------------------------------------------------------------------ files

void TDM_CatRadiators::LoadRadiatorCatalogues(bool sorted, bool sortedValves)
{
    // Reloads the radiators, the picture index and the built-in valves. The argument sorted
    // governs radiators and pictures, while sortedValves governs the index of the valves. Pictures
    // and valves are each skipped, after being cleared, when their file format is not available.
    UnlinkItemRecords();
    ClearCatalogues();
    CatDzt->Clear(false);
    CatDzt->SetSorted(sorted);
    OpenIndexedCatalogue(sorted);
    // The pictures' index; the pictures themselves load in full later (LoadRadiatorPictures).
    CatPictures->Clear(false);
    CatPictures->SetSorted(sorted);
    IndCatPictures->Clear(false);
    // The block format comes from a service that may not be installed. Without it, or without a
    // picture file, the picture index simply stays empty and the rest of the load goes on.
    if (TFileVerInfo *pictureFiles = CatBlockServices().BlockCatalogueFormat ? CatBlockServices().BlockCatalogueFormat()
                                                                             : nullptr) {
        const QString name = CatPictures->GetFileName();
        if (const QString file = FindCatalogueFile(name); !file.isEmpty()) {
            IndCatPictures->LoadFromFile(file, pictureFiles, sorted, true);
            CatPictures->SetFileName(name);
            IndCatPictures->RefreshIndex();
        }
    }
    IndCatDzt->Clear(false);
    if (TFileVerInfo *valveFiles = RadiatorValveFileVerInfo()) {
        // A valve file in the user's folder takes precedence over the one delivered with the
        // catalogue data. Only the user's file is tested for existence; otherwise the data
        // folder's path is handed to LoadFromFile as it is.
        const QString user = QDir(UserCatalogueFolder()).filePath(IndCatDzt->GetFileName());
        const QString file = QFile::exists(user) ? user : QDir(CatalogueDataFolder()).filePath(IndCatDzt->GetFileName());
        // The bare name is kept aside because the load works with a full path. Setting it again
        // afterwards matters for the next load, which joins GetFileName() onto the two folders
        // once more.
        const QString name = IndCatDzt->GetFileName();
        IndCatDzt->LoadFromFile(file, valveFiles, sortedValves, true);
        IndCatDzt->SetFileName(name);
        IndCatDzt->RefreshIndex();
    }
}

// The unnamed argument has no effect on the load. LoadBlockCatalogue gets the full catalogue
// together with its index, and LoadRadiatorBlocks below works alike for the blocks.
bool TDM_CatRadiators::LoadRadiatorPictures(bool) { return LoadBlockCatalogue(CatPictures, IndCatPictures); }

bool TDM_CatRadiators::LoadRadiatorBlocks(bool) { return LoadBlockCatalogue(CatBlocks, IndCatBlocks); }

TLinesItem *TDM_CatRadiators::GetPictureBlock(const QString &symbol) const
{
    // Gives null for a blank symbol, for an unknown one and for an entry that is not a block, so
    // callers have one case to test. The search is in CatPictures, not in its index.
    if (IsBlankText(symbol))
        return nullptr;
    TCatItem *item = CatPictures->FindBySymbol(symbol.trimmed(), true);
    return IsCatBlockItem(item) ? item : nullptr;
}

// Can be called again at any time. As long as the sub-look-up has no source, each call tries to
// fetch it from the system look-ups; once it has one, its ids are left alone.
void TDM_CatRadiators::ApplySearchFields()
{
    // A sub-look-up keeps its ids only while it has its source.
    if (!SLUp_CatSearchFields->LookUp())
        if (const auto &system = ProjectItemServices().SystemLookUp)
            if (TCustomLookUp *fields = system(QStringLiteral("LUp_CatSearchFields"))) {
                SLUp_CatSearchFields->SetLookUp(fields);
                SLUp_CatSearchFields->IncludeIds({0, 1, 2, 3, 4, 5, 6, 20, 37, 38});
            }
    // The list is built afresh and assigned as a whole, so repeated calls replace the dialogs'
    // search fields instead of adding duplicates. A dialog that does not exist is passed over.
    QList<TCatDlg::TSearchField> offered;
    for (int i = 0; i < SLUp_CatSearchFields->GetCount(); ++i)
        if (const TCustomLookUpItem *entry = SLUp_CatSearchFields->GetItem(i))
            offered.append({entry->GetCaption(), entry->GetId(), true});
    for (TCatDlg *dlg : {CatDlg(), IndCatDlg(), CatDztDlg})
        if (dlg)
            dlg->SearchFieldsLookUp = offered;
}

// ------------------------------------------------------------------ finds

bool TDM_CatRadiators::FindRadiatorBySymbol(const QString &symbol, TCatItem *&item) const
{
    // The four searches below share one contract: surrounding blanks are ignored, item receives
    // the catalogue's own object or null, and the return value is just whether it is null. The
    // ones by display symbol match what the user sees, the others the item's stored symbol.
    item = Cat()->FindBySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::FindRadiatorByDisplaySymbol(const QString &symbol, TCatItem *&item) const
{
    item = Cat()->FindByDisplaySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::FindBuiltInValveBySymbol(const QString &symbol, TCatItem *&item) const
{
    item = CatDzt->FindBySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::FindBuiltInValveByDisplaySymbol(const QString &symbol, TCatItem *&item) const
{
    item = CatDzt->FindByDisplaySymbol(symbol.trimmed(), true);
    return item;
}

// Works on the document pair instead of Cat. The item is set to null before the blank test, so it
// is defined even when the search is skipped.
bool TDM_CatRadiators::FindRadiatorDocs(const QString &symbol, TCatItem *&item) const
{
    item = nullptr;
    return !IsBlankText(symbol) && TIndCat::GetCachedIndCatItem(symbol.trimmed(), *TempCatDoc, *IndCatDoc, item);
}

bool TDM_CatRadiators::FindBuiltInValveDocs(const QString &symbol, TCatItem *&item) const
{
    item = nullptr;
    return !IsBlankText(symbol) &&
           TIndCat::GetCachedIndCatItem(symbol.trimmed(), *TempCatDztDoc, *IndCatDztDoc, item);
}

namespace {
// The guard clears the catalogue's current item on each way out, including a cancelled dialog or
// an exception, so no item stays current once the selection window has closed. The value in chosen
// is meaningful only when the result is true.
bool SelectInCatalogue(TCustomCat &cat, const QString &start, QString &chosen)
{
    const auto reset = qScopeGuard([&cat] { cat.SetCurrentItem(nullptr); });
    return cat.ExecuteSelectDlg(start, nullptr, chosen, 0, 0, nullptr);
}
} // namespace

bool TDM_CatRadiators::SelectRadiator(const QString &start, QString &chosen)
{
    return SelectInCatalogue(*Cat(), start, chosen);
}

bool TDM_CatRadiators::SelectBuiltInValve(const QString &start, QString &chosen)
{
    return SelectInCatalogue(*CatDzt, start, chosen);
}

// Takes the display symbol, as entered by the user, but ShowItem is given the symbol of the item
// that was found. An unknown valve gives a message with the trimmed text and false.
bool TDM_CatRadiators::ShowBuiltInValveInfo(QObject *, const QString &symbol) const
{
    TCatItem *item = nullptr;
    if (!FindBuiltInValveByDisplaySymbol(symbol, item)) {
        ErrorBoxFmt(TextNoValve, {symbol.trimmed()});
        return false;
    }
    CatDzt->ShowItem(item->GetSymbol());
    return true;
}

// ------------------------------------------------------------------ checks

bool TDM_CatRadiators::CheckRadiatorSymbol(const QString &symbol, TCatItem *&item, bool required, bool report) const
{
    // The item is null unless a radiator was found. That includes the case of a blank symbol that
    // is not required, where the result is true all the same, so a true result does not by itself
    // mean there is an item to use.
    item = nullptr;
    // The check result is shared by the checks: each one overwrites it and clears it on success. A
    // caller that wants the details of a failure has to read them before the next check runs.
    TCheckResult &check = LastCheckResult();
    if (IsBlankText(symbol)) {
        if (!required) {
            ClearCheckResult();
            return true;
        }
        check.SetMessage(vkString, qint32(TextFieldRequired), {});
        return FailCheckResult(report);
    }
    if (!FindRadiatorByDisplaySymbol(symbol, item)) {
        // The failure carries the trimmed, upper-case symbol and the catalogue's caption, so the
        // message can name both. Whether it is shown at once is decided by report, which is passed
        // on to FailCheckResult.
        check.SetCode(ckNoCatalogueItem);
        check.ValueKind = vkString;
        check.ValueText = symbol.trimmed().toUpper();
        check.CatalogueName = Cat()->GetCaption();
        return FailCheckResult(report);
    }
    ClearCheckResult();
    return true;
}

// A size is a length or a number of elements, depending on the radiator's PrefL. The symbol is
// checked first and as required, so a blank one fails here even though CheckRadiatorSymbol can be
// told to accept it.
bool TDM_CatRadiators::CheckRadiatorSize(const QString &symbol, bool report, double size) const
{
    TCatItem *found = nullptr;
    if (!CheckRadiatorSymbol(symbol, found, true, report))
        return false;
    // The cast is to the common base of radiators and series, so both can be told apart by
    // GetIsSeries. A series fails for a positive size, because the size belongs to its members and
    // not to the series.
    auto *item = dynamic_cast<TCatRadiatorItem0 *>(found);
    TCheckResult &check = LastCheckResult();
    auto fail = [&](qint64 number, const QVariantList &args) {
        check.SetMessage(vkFloat, qint32(number), args);
        return FailCheckResult(report);
    };
    if (item && item->GetIsSeries() && size > 0)
        return fail(TextSeriesHasNoSize, {symbol.trimmed()});
    if (item && item->HasSize(size))
        return true;
    // Picks the wording that fits how the radiator is sized: a wrong length when PrefL is set,
    // otherwise a wrong number of elements. Both pass the symbol and the size as message
    // arguments.
    const bool byLength = item && item->GetPrefL();
    return fail(byLength ? TextWrongLength : TextWrongElements, {symbol.trimmed(), size});
}

// ------------------------------------------------------------------ pick lists

bool TDM_CatRadiators::SizePullDown(QObject *control, bool withAutomatic, const TSetTextEvent &onSetText,
                                    const QString &symbol)
{
    // The three checks come before LUp_NL is touched. Each failure shows its own message and
    // returns false, leaving the list as the previous call filled it.
    if (IsBlankText(symbol)) {
        ErrorBoxFmt(TextNoSymbolYet, {});
        return false;
    }
    TCatItem *found = nullptr;
    if (!FindRadiatorByDisplaySymbol(symbol, found)) {
        ErrorBoxFmt(TextNoSuchRadiator, {symbol.trimmed()});
        return false;
    }
    // Only a single radiator passes this cast; a series is found by its symbol but has no size
    // rows, so the user gets the message that no size can be given.
    auto *item = dynamic_cast<TCatRadiatorItem *>(found);
    if (!item) {
        ErrorBoxFmt(TextSeriesHasNoSize, {symbol.trimmed()});
        return false;
    }
    // The list is shared by the callers and so is emptied for each radiator. The optional first
    // entry has an undefined id and an empty id text, which stands for leaving the size open.
    LUp_NL->Clear();
    if (withAutomatic)
        LUp_NL->AddNewItem(LoadNumberedText(TextChooseSize), QString(), UndefInt);
    for (qint32 i = 0; i < item->SizeCount(); ++i) {
        QString idStr, caption;
        // The id text is what the user's choice returns, because PullDown is asked for rsIdStr. A
        // row with 10 elements gives the id text "10" and a caption starting "N = 10"; a radiator
        // sized by length gives the length with three decimals instead. The entry's id is the row
        // number.
        if (item->GetPrefL()) {
            idStr = LengthText(item->GetLength(i));
            caption = QStringLiteral("L = ") + idStr + QLatin1Char(' ') + LoadNumberedText(TextMetres);
        } else {
            idStr = QString::number(item->GetSizeNel(i));
            caption = QStringLiteral("N = ") + idStr + QLatin1Char(' ') + LoadNumberedText(TextElements);
        }
        LUp_NL->AddNewItem(caption, idStr, i,
                           LoadNumberedText(TextGivenSizeHint) + QLatin1Char(' ') + caption + QLatin1Char('.'));
    }
    LUp_NL->PullDown(control, TReturnStr::rsIdStr, onSetText, QString(), nullptr);
    return true;
}

// Finds the pick list whose type filter contains the type: 19 leads to CatLUp_PlytoweVK, whose
// filter holds 3 and 19. An undefined type, or one in no filter such as 0, leads to CatLUp_All1.
TCatLookUp *TDM_CatRadiators::SelectionOfType(qint32 typ) const
{
    if (!IsUndefinedInt(typ))
        for (TCatLookUp *kind : {CatLUp_Plytowe, CatLUp_PlytoweVK, CatLUp_Konwektorowe, CatLUp_KonwektoroweVK,
                                 CatLUp_Czlonowe, CatLUp_Lazienkowe, CatLUp_RuryH, CatLUp_RuryOzebrH, CatLUp_Scienne}) {
            const TCustomLookUp *types = kind->GetSubLookUp();
            if (types && types->HasId(typ))
                return kind;
        }
    return CatLUp_All1;
}

void TDM_CatRadiators::RadiatorSymbolPullDown(QObject *control, qint32 typ,
                                              const std::function<void(const QString &)> &setText, const QString &text)
{
    if (TCatLookUp *selection = SelectionOfType(typ)) {
        selection->PullDownSelection(control, text, setText);
        return;
    }
    QString chosen;
    if (SelectRadiator(text, chosen) && setText)
        setText(chosen);
}

// With all set, every variant is enabled and the item is not looked at. Otherwise an entry needs
// an item that has the variant; the undefined entry needs just an item. A null item without all
// therefore disables the whole list.
void TDM_CatRadiators::EnableConnVariants(const TCatRadiatorItem0 *item, bool all)
{
    for (int i = 0; i < LUp_ConnTypes->GetCount(); ++i) {
        TCustomLookUpItem *entry = LUp_ConnTypes->GetItem(i);
        const qint32 id = entry->GetId();
        entry->SetEnabled(all || (item && (IsUndefinedInt(id) || item->HasConnVariant(id))));
    }
    // Sent once after the loop, so the users of the look-up refresh a single time instead of once
    // per entry.
    LUp_ConnTypes->Changed();
}

// Returns a variant index as used in LUp_ConnTypes. Types whose caption contains VK get 7. For
// plain pipes the number of pipes matters: one or three horizontal pipes get 1, two or four get
// the default 0; vertical ones get 12 for one or three and 9 for two or four. An undefined type
// also ends in the default.
qint32 TDM_CatRadiators::DefaultConnVariantOfType(qint32 typ)
{
    switch (typ) {
    case 3:
    case 5:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24: return 7;
    case 6:
    case 16:
    case 18:
    case 22: return 9;
    case 7:
    case 9:
    case 11:
    case 13: return 1;
    case 15:
    case 17: return 12;
    default: return 0;
    }
}

// ------------------------------------------------------------------ selections

void TDM_CatRadiators::LoadSelections(TObjectStream &stream)
{
    // The calculation parameters come before the base class's data, in the same order as
    // StoreSelections writes them. The stream is read in sequence, so the two methods have to be
    // changed together.
    R_CalcParams()->LoadFieldValues(stream);
    TDM_CustomDatCat::LoadSelections(stream);
}

void TDM_CatRadiators::StoreSelections(TObjectStream &stream)
{
    R_CalcParams()->StoreFieldValues(stream);
    TDM_CustomDatCat::StoreSelections(stream);
}

// ------------------------------------------------------------------ current items

TCatRadiatorItem *TDM_CatRadiators::CurrentRadiatorItem() const
{
    // Null both when nothing is current and when the current item is a series. The callbacks below
    // depend on this to show empty tables and fields for a series.
    return dynamic_cast<TCatRadiatorItem *>(GetCurrentCatItem());
}

TCatRadiatorItem0 *TDM_CatRadiators::CurrentSeriesOrRadiator() const
{
    return dynamic_cast<TCatRadiatorItem0 *>(GetCurrentCatItem());
}

// The answer comes from the display mode of the catalogue that owns the current item. Without a
// current item it is false, so the table handlers that ask here refuse inserts and deletes.
bool TDM_CatRadiators::IsEditingCatalogue() const
{
    const TCatItem *item = GetCurrentCatItem();
    const TCustomCat *cat = item ? item->GetOwnerCat() : nullptr;
    return cat && cat->GetDisplayMode() == cdmEditItems;
}

// ------------------------------------------------------------------ list texts

QString TDM_CatRadiators::GetSizesText(const TCatRadiatorItem &item)
{
    // Writes one piece per row, closed by a semicolon, with seven fields: elements, symbol, order
    // number, valve index, Qcor, on order, removed. Undefined numbers and a valve index of 255 are
    // left blank. A row with 10 elements that is just marked as removed becomes "10||||||T;".
    QString text;
    for (qint32 i = 0; i < item.SizeCount(); ++i) {
        const TRadNItem &row = *item.GetSizeRow(i);
        text += IsUndefinedInt(row.GetNel()) ? QString() : QString::number(row.GetNel());
        text += QLatin1Char('|') + row.GetSymbol() + QLatin1Char('|') + item.GetSizeOrderNumber(i) + QLatin1Char('|');
        if (row.GetDztInSeriesIndex() != 255)
            text += QString::number(row.GetDztInSeriesIndex());
        text += QLatin1Char('|');
        if (!IsUndefinedReal(row.GetQcor()))
            text += FormatReal(0, 4, row.GetQcor()).trimmed();
        text += row.GetNeedOrder() ? QStringLiteral("|T") : QStringLiteral("|");
        text += row.GetRemoved() ? QStringLiteral("|T") : QStringLiteral("|");
        text += QLatin1Char(';');
    }
    return text;
}

// Replaces the radiator's rows with those of the text. Missing fields read as blank because
// QStringList::value returns an empty string beyond the end, so pieces of different length need no
// special handling.
void TDM_CatRadiators::SetSizesText(TCatRadiatorItem &item, const QString &text)
{
    item.ClearSizeRows();
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        const QStringList fields = piece.split(QLatin1Char('|'));
        auto row = std::make_unique<TRadNItem>();
        qint64 nel = 0;
        // A count that is unreadable or does not fit the range is not set, so the row keeps the
        // state of a new one.
        if (TryPlainTextToInt64(fields.value(0).trimmed(), nel) && nel >= -2147483647 && nel <= 2147483647)
            row->SetNel(qint32(nel));
        // A piece with fewer than three fields is taken as a bare element count. That lets a user
        // type "10;12;14" and get three rows without any separators inside them.
        if (fields.size() >= 3) {
            row->SetSymbol(fields.value(1));
            qint64 index = 255;
            // An index that cannot be read or lies outside 0 to 255 becomes 255, the value
            // GetSizesText writes as blank. The range test has to come before the cast to quint8,
            // which would otherwise wrap 256 to 0.
            if (!TryPlainTextToInt64(fields.value(3).trimmed(), index) || index < 0 || index > 255)
                index = 255;
            row->SetDztInSeriesIndex(quint8(index));
            double qcor = UndefReal;
            if (!TryPlainTextToReal(fields.value(4).trimmed(), qcor))
                qcor = UndefReal;
            row->SetQcor(qcor);
            auto isT = [](const QString &f) { return f.trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0; };
            row->SetNeedOrder(isT(fields.value(5)));
            row->SetRemoved(isT(fields.value(6)));
        }
        // Rows without content are dropped. GetSizesText ends each row with a semicolon, so
        // splitting its text yields an empty last piece, which must not turn into a size of its
        // own.
        if (!row->IsEmpty())
            item.InsertSizeRow(item.SizeCount(), std::move(row));
    }
}

// Column 0 is b0 and any other is b1; SetKvDnValuesText uses the same rule. Each row writes an
// entry, even an undefined one, so that entry and row numbers agree.
QString TDM_CatRadiators::GetKvDnValuesText(const TCatRadiatorItem &item, int column)
{
    QString text;
    for (qint32 i = 0; i < item.KvDnRowCount(); ++i) {
        const TRadKvDnItem &row = *item.GetKvDnRow(i);
        text += ListText(column == 0 ? row.b0 : row.b1, 5) + QLatin1Char(';');
    }
    return text;
}

// Replaces one column and leaves the other as it is. For a radiator without rows "_;5;_;" is cut
// to "_" and "5": two rows arise, the first undefined and the second 5. The first has to stay, as
// a row's position determines its diameter.
void TDM_CatRadiators::SetKvDnValuesText(TCatRadiatorItem &item, int column, const QString &text)
{
    QStringList pieces = text.split(QLatin1Char(';'));
    // Undefined entries at the end are cut before rows are added, so they create none. Undefined
    // ones in the middle are kept because they hold the place of later values.
    while (!pieces.isEmpty() && (pieces.last().trimmed().isEmpty() || pieces.last().trimmed() == QLatin1String("_")))
        pieces.removeLast();
    // Beyond the rows' count for diameters (a stored list holds at most 32).
    if (pieces.size() > 32)
        pieces.erase(pieces.begin() + 32, pieces.end());
    while (item.KvDnRowCount() < pieces.size())
        item.InsertKvDnRow(item.KvDnRowCount(), std::make_unique<TRadKvDnItem>());
    // The loop covers the rows already there as well: a row beyond the end of the text becomes
    // undefined in this column. A shorter text thus clears the old values instead of leaving them
    // behind.
    for (qint32 i = 0; i < item.KvDnRowCount(); ++i) {
        const double value = i < pieces.size() ? ListValue(pieces[i]) : UndefReal;
        (column == 0 ? item.GetKvDnRow(i)->b0 : item.GetKvDnRow(i)->b1) = value;
    }
    // Rows are removed from the end only while both columns are empty there. A row that still has
    // a value in the other column stays, and so does an empty one in the middle.
    while (item.KvDnRowCount() > 0 && item.GetKvDnRow(item.KvDnRowCount() - 1)->IsEmpty())
        item.DeleteKvDnRow(item.KvDnRowCount() - 1);
    item.RecomputeMasks();
}

QString TDM_CatRadiators::GetConnValuesText(const TCatRadiatorItem &item, int column)
{
    QString text;
    for (qint32 i = 0; i < item.ConnRowCount(); ++i) {
        const TRadConnItem &row = *item.GetConnRow(i);
        text += ListText(column == 0 ? row.Beta3 : row.KvCor, 3) + QLatin1Char(';');
    }
    return text;
}

// Differs from SetKvDnValuesText in that no rows are added or removed, since each one stands for a
// fixed variant. Surplus entries are ignored and missing ones make the value undefined.
void TDM_CatRadiators::SetConnValuesText(TCatRadiatorItem &item, int column, const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (qint32 i = 0; i < item.ConnRowCount(); ++i) {
        const double value = i < pieces.size() ? ListValue(pieces[i]) : UndefReal;
        (column == 0 ? item.GetConnRow(i)->Beta3 : item.GetConnRow(i)->KvCor) = value;
    }
    item.RecomputeMasks();
}

// ------------------------------------------------------------------ output columns

bool TDM_CatRadiators::OutputOptionsUsable() const
{
    // Supply must lie more than 0.5 above return, and return more than 0.5 above the room. The
    // defaults 75, 65 and 20 pass with gaps of 10 and 45; 65 and 65 do not. SizeFlow also relies
    // on it, as it divides by the first gap.
    return OptionSupply - OptionReturn > 0.5 && OptionReturn - OptionRoom > 0.5;
}

// The output for the number of elements set in the options, OptionNel, not for one of the
// radiator's sizes. SizeOutput does the same for a particular row.
double TDM_CatRadiators::ItemOutput(const TCatRadiatorItem &item) const
{
    if (!OutputOptionsUsable())
        return UndefReal;
    return CalcRadiatorOutput(OptionSupply, OptionReturn, OptionRoom, item.GetC1(), item.GetC2(), item.GetMC(),
                              item.GetA0(), item.GetA1(), OptionNel, item.GetF0(), item.GetFel());
}

// The output of one size: its own element count replaces OptionNel, and its correction scales C1.
// C1 is tested before the multiplication, since a product of an undefined value might no longer be
// recognised as undefined. A missing row or a count of zero or less gives an undefined result.
double TDM_CatRadiators::SizeOutput(const TCatRadiatorItem &item, qint32 row) const
{
    const TRadNItem *size = item.GetSizeRow(row);
    if (!OutputOptionsUsable() || !size || IsUndefinedInt(size->GetNel()) || size->GetNel() <= 0
        || IsUndefinedReal(item.GetC1()))
        return UndefReal;
    return CalcRadiatorOutput(OptionSupply, OptionReturn, OptionRoom, item.GetC1() * size->EffectiveQcor(),
                              item.GetC2(), item.GetMC(), item.GetA0(), item.GetA1(), size->GetNel(), item.GetF0(),
                              item.GetFel());
}

// Mass flow is output divided by temperature drop times specific heat, the latter taken at the
// mean water temperature. With 75 and 65 the mean is 70 and the drop 10; 1000 W and a specific
// heat of 4190 J/(kg K) give 1000 / 41900, about 0.024 kg/s. The drop cannot be zero here, because
// the output would then be undefined.
double TDM_CatRadiators::SizeFlow(const TCatRadiatorItem &item, qint32 row) const
{
    const double output = SizeOutput(item, row);
    const double cp = RadiatorWaterSpecificHeat((OptionSupply + OptionReturn) / 2);
    if (IsUndefinedReal(output) || IsUndefinedReal(cp) || !(cp > 0))
        return UndefReal;
    return output / ((OptionSupply - OptionReturn) * cp);
}

// ------------------------------------------------------------------ item records

namespace {

const QString KCalcOptionsSection = QStringLiteral("CatCalcData\\");

QString NotUpdatedFieldHint()
{
    return QString::fromUtf8("Hersteller aktualisiert die Katalogdaten für seine Produkte nicht.");
}

// a + nel * b; undefined when any input is.
double LinearOfSize(double a, double b, qint32 nel)
{
    // Serves length, height, depth, mass and volume alike, each with a fixed part and a part per
    // element. With a = 0.02, b = 0.06 and 10 elements the result is 0.62.
    if (IsUndefinedReal(a) || IsUndefinedReal(b) || IsUndefinedInt(nel))
        return UndefReal;
    return a + nel * b;
}

// Ties a field to a property of the record's linked object by the property's name. The name is
// plain text, so renaming a property needs the strings here changed as well.
template <class F>
F *ItemProperty(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property,
                const char *defaultProperty = nullptr)
{
    return NewPropertyPartField<F>(owner, record, name, caption, property, defaultProperty);
}

// UndefReal for a limit means that no limit is set on that side, and a null units pointer leaves
// the field without units.
TPropertyFloatField *ItemReal(QObject *owner, TQXDBRecord *record, const char *name, const char *caption,
                              const char *property, const char *units, double min, double max, int decimals)
{
    auto *field = NewPropertyPartField<TPropertyFloatField>(owner, record, name, QString::fromUtf8(caption), property);
    if (units)
        field->SetUnits(QString::fromUtf8(units));
    if (!IsUndefinedReal(min))
        field->SetMinValue(min);
    if (!IsUndefinedReal(max))
        field->SetMaxValue(max);
    field->SetNumFp(decimals);
    return field;
}

// Every field of the record on the colour; the designed colours for an invalid one.
void ColourRecord(TQXDBRecord *record, const QColor &colour)
{
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (TCustomQXField *field = record->GetField(i)) {
            // One record serves the table's rows in turn, so the colour has to be set or restored
            // for each of them. Without the restore, a plain row would keep the colour of the row
            // shown before it.
            if (colour.isValid())
                field->SetBackGroundColor(qint32(QColorToColorValue(colour)));
            else
                field->RestoreBackGroundColor();
        }
}

// A name that matches no field is skipped silently, so a misspelt name here shows up merely as a
// column with its default width.
void SetColumnWidths(TQXDBRecord *record, std::initializer_list<std::pair<const char *, int>> widths)
{
    for (const auto &[name, width] : widths)
        if (TCustomQXField *field = record->FindFieldByName(QString::fromLatin1(name)))
            field->SetTabDisplayLength(width);
}

// For fields whose value comes from callbacks instead of a property. Storing is switched off
// because the value belongs to the item, the options or a calculation and not to the field.
template <class F> F *EventField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetStoreEnabled(false);
    return field;
}

} // namespace

// Pairs each left variant with its counterpart on the right, as indexes built once on first use.
// The table names them by code so that it does not depend on their numbering. A code that
// ConnVariantCode does not know would come out as variant 0, so new entries must use existing
// codes.
const std::array<std::pair<quint8, quint8>, TDM_CatRadiators::KConnPairCount> &TDM_CatRadiators::ConnVariantPairs()
{
    static const std::array<std::pair<quint8, quint8>, KConnPairCount> pairs = [] {
        const char *codes[KConnPairCount][2] = {{"AB", "CD"}, {"AD", "CB"}, {"BA", "DC"}, {"BC", "DA"}, {"AC", "CA"},
                                                {"BD", "DB"}, {"FH", "HF"}, {"KL", "LK"}, {"KH", "LF"}, {"FL", "HK"},
                                                {"KF", "LH"}, {"FK", "HL"}, {"EF", "GH"}, {"FE", "HG"}, {"IJ", "JI"}};
        const auto variantOf = [](const char *code) {
            for (int v = 0; v < KConnVariantCount; ++v)
                if (ConnVariantCode(v) == QLatin1String(code))
                    return quint8(v);
            return quint8(0);
        };
        std::array<std::pair<quint8, quint8>, KConnPairCount> result{};
        for (int i = 0; i < KConnPairCount; ++i)
            result[size_t(i)] = {variantOf(codes[i][0]), variantOf(codes[i][1])};
        return result;
    }();
    return pairs;
}

// The diameter in mm is not stored with a row but follows from its position: row 0 is 10 and row 4
// is 32. From row 20 on there is none and the result is undefined, although the lists may hold
// more rows.
qint32 TDM_CatRadiators::KvDnDiameter(qint32 row)
{
    static constexpr qint32 diameters[] = {10,  15,  20,  25,  32,  40,  50,  65,  80,  100,
                                           125, 150, 200, 250, 300, 350, 400, 450, 500, 600};
    return row >= 0 && row < qint32(std::size(diameters)) ? diameters[row] : UndefInt;
}

// Several callers use the result without testing it, so the names they pass must be among those
// made in CreateItemFields.
TCustomQXField *TDM_CatRadiators::ItemField(const char *name) const
{
    return R_CatItem()->FindFieldByName(QString::fromLatin1(name));
}

// Holds a single function, so setting it again replaces the former one. The static lives inside
// the method, which lets other units set it regardless of initialisation order.
std::function<void(TDM_CatRadiators &)> &TDM_CatRadiators::FormsInstaller()
{
    static std::function<void(TDM_CatRadiators &)> installer;
    return installer;
}

QString TDM_CatRadiators::CalcOptionsSection() const { return KCalcOptionsSection + objectName(); }

// The selection handlers are attached last, when the records they fill exist. IndCat gets a copy
// of the handler, so selecting in either catalogue leads to the same path.
void TDM_CatRadiators::CreateItemRecords()
{
    CreateItemFields();
    CreateRowRecords();
    CreateSeriesRecords();
    CreateOptionsRecord();
    LoadCalcOptions();
    // Acts on just the calls with store false. Those with store true are ignored, so the links and
    // tables stay as they are for them.
    Cat()->OnItemSelChange = [this](QObject *, TCatItem *item, bool store) {
        if (!store)
            CatItemSelChange(item);
    };
    IndCat()->OnItemSelChange = Cat()->OnItemSelChange;
}

// Builds the fields for the current item between BeginLoading and FinishPartRecord. The callbacks
// ask for the current radiator on each call rather than keeping a pointer, so they stay valid when
// the selection changes and show nothing for a series.
void TDM_CatRadiators::CreateItemFields()
{
    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    auto *symbol = ItemProperty<TPropertyStringField>(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol");
    symbol->SetMaxLength(20);
    symbol->SetRequired(true);
    ItemProperty<TPropertyStringField>(this, item, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer");
    ItemProperty<TPropertyStringField>(this, item, "PF_Description", QStringLiteral("Beschreibung"), "Description");
    ItemProperty<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ")->SetLookUp(LUp_Types);
    ItemProperty<TPropertyBooleanField>(this, item, "PF_PrefL", QString::fromUtf8("Bevorzugt Länge"), "PrefL");
    // Each row gives caption, property, units, limits and decimals. UndefReal as a limit leaves
    // that side open, as for A1, which has neither a lower nor an upper limit.
    const struct {
        const char *Name, *Caption, *Property, *Units;
        double Min, Max;
        int Decimals;
    } reals[] = {{"PF_C1", "C!-1", "C1", nullptr, 0.05, 150, 4},
                 {"PF_C2", "C!-2", "C2", nullptr, 0.7, 1.4, 4},
                 {"PF_NC", "n", "NC", nullptr, 0.9, 1.9, 4},
                 {"PF_A0", "A!-0", "A0", nullptr, -0.1, 0.1, 5},
                 {"PF_A1", "A!-1", "A1", nullptr, UndefReal, UndefReal, 5},
                 {"PF_H", "H", "H", "m", 0.05, 10, 3},
                 {"PF_H0", "H!-0", "H0", "m", UndefReal, 10, 3},
                 {"PF_Hel", "H!-el", "Hel", "m", UndefReal, 10, 4},
                 {"PF_G0", "G!-0", "G0", "m", 0.01, 1, 3},
                 {"PF_Gel", "G!-el.", "Gel", "m", UndefReal, 1, 4},
                 {"PF_L0", "L!-0", "L0", "m", -100, 100, 3},
                 {"PF_Lel", "L!-el.", "Lel", "m", 0.001, 10, 4},
                 {"PF_F0", "F!-0", "F0", "m²", -100, 100, 3},
                 {"PF_Fel", "F!-el.", "Fel", "m²", 0.001, 100, 4},
                 {"PF_V0L", "V!-0", "V0L", "l", -100, 100, 3},
                 {"PF_VelL", "V!-el.", "VelL", "l", 0.001, 100, 4},
                 {"PF_M0", "M!-0", "M0", "kg", -300, 100, 3},
                 {"PF_Mel", "M!-el.", "Mel", "kg", UndefReal, 200, 3}};
    for (const auto &r : reals)
        ItemReal(this, item, r.Name, r.Caption, r.Property, r.Units, r.Min, r.Max, r.Decimals);
    ItemField("PF_NC")->SetHint(QStringLiteral("n = 1 + m"));
    auto *qo = EventField<TEventFloatField>(this, item, "PF_Qo", QStringLiteral("Q!-o"));
    qo->SetUnits(QStringLiteral("W"));
    qo->SetNumFp(0);
    qo->SetReadOnly(true);
    qo->SetHint(QStringLiteral("Berechnete Wärmeleistung"));
    // Computed at each request and never stored. Since no property of the item changes with the
    // temperature options, CalcOptionsChanged has to refresh this field explicitly.
    qo->OnGetValue = [this](TCustomQXField *, double &value) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        value = radiator ? ItemOutput(*radiator) : UndefReal;
    };

    auto *valve = ItemProperty<TPropertyStringField>(this, item, "PF_DztSymbol", QStringLiteral("Ventil"), "DztSymbol");
    // Picked in the built-in valve catalogue's selection window.
    valve->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text, int, int, int,
                               int) {
        QString chosen;
        if (SelectBuiltInValve(text, chosen) && setText)
            setText(chosen);
    };
    // Help opens the same selection as the drop-down button. The four zeros stand for arguments
    // that the pull-down handler leaves unused.
    valve->OnHelp = [valve](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text) {
        valve->OnPullDown(control, setText, text, 0, 0, 0, 0);
    };
    auto *templ = ItemProperty<TPropertyStringField>(this, item, "PF_CatSymbolTemplate",
                                                     QStringLiteral("Schablone Katalog-Nr."), "CatSymbolTemplate");
    templ->SetMaxLength(60);
    templ->SetHint(QString::fromUtf8(
        "Schablone der Bestellnummern der Größen: die Codes werden durch die Werte der Größe ersetzt."));
    auto *sizes = EventField<TEventStringField>(this, item, "PF_Sizes", QString::fromUtf8("Größen"));
    sizes->SetMaxLength(2048);
    sizes->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefault) {
        useDefault = false;
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        text = radiator ? GetSizesText(*radiator) : QString();
    };
    // The text is accepted only while sizes are edited as text; with OptionSizesInTable the table
    // is the editor and the entry is ignored. Setting the text replaces the row objects, so the
    // table's views have to be reset.
    sizes->OnSetText = [this](TCustomQXField *, const QString &text, bool &useDefault) {
        useDefault = false;
        if (TCatRadiatorItem *radiator = CurrentRadiatorItem(); radiator && !OptionSizesInTable) {
            SetSizesText(*radiator, text);
            TD_RadNItems->ResetViews();
        }
    };
    ItemProperty<TPropertyStringField>(this, item, "PF_SourceSideConn", QString::fromUtf8("Pоłączenie"),
                                       "D_SourceSideConnText")
        ->SetVisible(false);
    const struct {
        const char *Name, *Caption;
        bool KvDn;
        int Column;
    } lists[] = {{"PF_b0", "b!-0", true, 0},
                 {"PF_b1", "b!-1", true, 1},
                 {"PF_Beta3List", "!^b!~!-3", false, 0},
                 {"PF_KvCorList", "k!-v kor.", false, 1}};
    for (const auto &l : lists) {
        auto *field = EventField<TEventStringField>(this, item, l.Name, QString::fromUtf8(l.Caption));
        field->SetMaxLength(512);
        // Copied into locals because the handlers outlive this method, while the table that l
        // refers to does not. The lambdas then capture plain values.
        const bool kvDn = l.KvDn;
        const int column = l.Column;
        field->OnGetText = [this, kvDn, column](TCustomQXField *, QString &text, bool, bool &useDefault) {
            useDefault = false;
            const TCatRadiatorItem *radiator = CurrentRadiatorItem();
            text = !radiator ? QString() : kvDn ? GetKvDnValuesText(*radiator, column) : GetConnValuesText(*radiator, column);
        };
        field->OnSetText = [this, kvDn, column](TCustomQXField *, const QString &text, bool &useDefault) {
            useDefault = false;
            TCatRadiatorItem *radiator = CurrentRadiatorItem();
            if (!radiator)
                return;
            // The flow rows appear in one table and the connection rows in two, so the second
            // branch resets both views of the variants after a change.
            if (kvDn) {
                SetKvDnValuesText(*radiator, column, text);
                TD_RadKvDnItems->ResetViews();
            } else {
                SetConnValuesText(*radiator, column, text);
                TD_RadConnItems->ResetViews();
                TD_RadConnItemsNew->ResetViews();
            }
        };
    }
    const struct {
        const char *Name, *Caption, *Property;
    } flags[] = {{"PF_KvPerItem", "k!-v!= für ein Element", "KvPerItem"},
                 {"PF_NeedOrder", "Auf Bestellung", "NeedOrder"},
                 {"PF_Removed", "Aus Produktion zurückgezogen", "Removed"},
                 {"PF_Visible", "Sichtbar", "Visible"},
                 {"PF_In16BitCat2", "Im zweiten Katalog", "In16BitCat2"},
                 {"PF_MirrorDZT", "Ventil auf gegenüberliegender Seite", "MirrorDZT"},
                 {"PF_DocVisible", "Dokumentation", "DocVisible"}};
    for (const auto &f : flags)
        ItemProperty<TPropertyBooleanField>(this, item, f.Name, QString::fromUtf8(f.Caption), f.Property);
    ItemProperty<TPropertyStringField>(this, item, "PF_BlockForPlanSymbol", QStringLiteral("Block Grundriss"),
                                       "BlockForPlanSymbol");
    ItemProperty<TPropertyStringField>(this, item, "PF_BlockForDiagramSymbol", QStringLiteral("Block Strangschema"),
                                       "BlockForDiagramSymbol");
    ItemProperty<TPropertyStringField>(this, item, "PF_PictureSymbol", QStringLiteral("Zeichnungssymbol"),
                                       "PictureSymbol");
    auto *notUpdated = ItemProperty<TPropertyBooleanField>(this, item, "PF_NotUpdated",
                                                           QStringLiteral("Daten nicht aktualisiert"), "NotUpdated");
    // A mark of the catalogue data that users cannot change, so it is read-only here and again in
    // PrepareItemWindow. RefreshNotUpdatedMarks decides whether it is visible.
    notUpdated->SetReadOnly(true);
    notUpdated->SetHint(NotUpdatedFieldHint());
    FinishPartRecord(item);
    // Hidden until an item window of the right mode asks for them.
    for (const char *name : {"PF_CatSymbolTemplate", "PF_MirrorDZT", "PF_M0", "PF_Mel", "PF_V0L", "PF_VelL",
                             "PF_Visible", "PF_NeedOrder", "PF_Removed", "PF_PictureSymbol"})
        ItemField(name)->SetVisible(false);
}

// Each part builds a record for a single row and a table over it. The table asks
// OnGetRecordLinkedObject for the object of a row and links the record to it, so the field
// callbacks read LinkedObject() and need no row number. Insert and delete report through done
// whether they took place.
void TDM_CatRadiators::CreateRowRecords()
{
    // ---- sizes
    R_RadNItem = NewPartRecord(this, "R_RadNItem");
    R_RadNItem->BeginLoading();
    auto *nel = ItemProperty<TPropertyIntegerField>(this, R_RadNItem, "PF_Nel", QStringLiteral("N!-el"), "Nel");
    nel->SetMinValue(1);
    nel->SetMaxValue(1000);
    ItemReal(this, R_RadNItem, "PF_Qcor", "Q kor", "Qcor", nullptr, 0.01, 10, 3);
    // Takes the radiator from the row itself, not from the current selection, so the computed
    // columns use the data of the radiator the row belongs to. Both parts are null when no row is
    // linked.
    const auto sizeRow = [this]() -> std::pair<const TCatRadiatorItem *, const TRadNItem *> {
        const auto *row = dynamic_cast<const TRadNItem *>(R_RadNItem->LinkedObject());
        return {row ? row->GetRadItem() : nullptr, row};
    };
    const struct {
        const char *Name, *Caption, *Units;
        int Decimals;
        double (*Value)(const TCatRadiatorItem &, qint32);
    } linear[] = {{"PF_NL", "L", "m", 3, [](const TCatRadiatorItem &i, qint32 n) { return LinearOfSize(i.GetL0(), i.GetLel(), n); }},
                  {"PF_NH", "H", "m", 3, [](const TCatRadiatorItem &i, qint32 n) { return LinearOfSize(i.GetH(), i.GetHel(), n); }},
                  {"PF_NG", "G", "m", 3, [](const TCatRadiatorItem &i, qint32 n) { return LinearOfSize(i.GetG0(), i.GetGel(), n); }}};
    // The inner handler copies sizeRow and the function pointer, because the locals captured by
    // reference here end with this method while the handler lives on with the field.
    const auto addLinear = [&](const auto &l) {
        auto *field = EventField<TEventFloatField>(this, R_RadNItem, l.Name, QString::fromUtf8(l.Caption));
        field->SetUnits(QString::fromUtf8(l.Units));
        field->SetNumFp(l.Decimals);
        field->SetReadOnly(true);
        auto *value = l.Value;
        field->OnGetValue = [sizeRow, value](TCustomQXField *, double &result) {
            const auto [radiator, row] = sizeRow();
            result = radiator && row ? value(*radiator, row->GetNel()) : UndefReal;
        };
    };
    for (const auto &l : linear)
        addLinear(l);
    ItemProperty<TPropertyStringField>(this, R_RadNItem, "PF_NSymbol", QStringLiteral("Symbol"), "Symbol");
    auto *output = EventField<TEventFloatField>(this, R_RadNItem, "PF_NQ", QStringLiteral("!^F!~"));
    output->SetUnits(QStringLiteral("W"));
    output->SetNumFp(0);
    output->SetReadOnly(true);
    // The calculation works with row numbers, so the linked row is first turned back into its
    // index in the radiator. The flow column below does the same.
    output->OnGetValue = [this, sizeRow](TCustomQXField *, double &value) {
        const auto [radiator, row] = sizeRow();
        value = radiator && row ? SizeOutput(*radiator, radiator->IndexOfSizeRow(row)) : UndefReal;
    };
    auto *flow = EventField<TEventFloatField>(this, R_RadNItem, "PF_NFlow", QStringLiteral("G"));
    flow->SetUnits(QStringLiteral("kg/s"));
    flow->SetNumFp(4);
    flow->SetReadOnly(true);
    flow->OnGetValue = [this, sizeRow](TCustomQXField *, double &value) {
        const auto [radiator, row] = sizeRow();
        value = radiator && row ? SizeFlow(*radiator, radiator->IndexOfSizeRow(row)) : UndefReal;
    };
    const struct {
        const char *Name, *Caption, *Units;
        double (*Value)(const TCatRadiatorItem &, qint32);
    } amounts[] = {{"PF_NM", "M", "kg", [](const TCatRadiatorItem &i, qint32 n) { return LinearOfSize(i.GetM0(), i.GetMel(), n); }},
                   {"PF_NV", "V", "l", [](const TCatRadiatorItem &i, qint32 n) { return LinearOfSize(i.GetV0L(), i.GetVelL(), n); }}};
    for (const auto &a : amounts) {
        auto *field = EventField<TEventFloatField>(this, R_RadNItem, a.Name, QString::fromUtf8(a.Caption));
        field->SetUnits(QString::fromUtf8(a.Units));
        field->SetNumFp(2);
        field->SetReadOnly(true);
        auto *value = a.Value;
        field->OnGetValue = [sizeRow, value](TCustomQXField *, double &result) {
            const auto [radiator, row] = sizeRow();
            result = radiator && row ? value(*radiator, row->GetNel()) : UndefReal;
        };
    }
    // The entered order number, else the one the template produces.
    auto *orderNumber = EventField<TEventStringField>(this, R_RadNItem, "PF_NCatSymbol", QStringLiteral("Bestellnummer"));
    orderNumber->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefault) {
        useDefault = false;
        const auto *row = dynamic_cast<const TRadNItem *>(R_RadNItem->LinkedObject());
        text = row ? row->GetCatSymbol() : QString();
    };
    orderNumber->OnSetText = [this](TCustomQXField *, const QString &text, bool &useDefault) {
        useDefault = false;
        if (auto *row = dynamic_cast<TRadNItem *>(R_RadNItem->LinkedObject()))
            row->SetD_CatSymbol(text);
    };
    ItemProperty<TPropertyStringField>(this, R_RadNItem, "PF_NPrice", QStringLiteral("Preis"), "ItemPriceStr")
        ->SetReadOnly(true);
    auto *valveIndex = ItemProperty<TPropertyIntegerField>(this, R_RadNItem, "PF_NDztInSeriesIndex",
                                                           QStringLiteral("!^z"), "DztInSeriesIndex");
    // The range runs up to 255 because that value means that no index is given, as in GetSizesText
    // and SetSizesText.
    valveIndex->SetMinValue(0);
    valveIndex->SetMaxValue(255);
    ItemProperty<TPropertyBooleanField>(this, R_RadNItem, "PF_NNeedOrder", QStringLiteral("Auf Bestellung"), "NeedOrder");
    ItemProperty<TPropertyBooleanField>(this, R_RadNItem, "PF_NRemoved", QString::fromUtf8("Zurückgezogen"), "Removed");
    ItemProperty<TPropertyBooleanField>(this, R_RadNItem, "PF_NNotRecommend", QStringLiteral("Nicht empfohlen"),
                                        "NotRecommend");
    FinishPartRecord(R_RadNItem);
    SetColumnWidths(R_RadNItem, {{"PF_Nel", 6}, {"PF_Qcor", 6}, {"PF_NL", 7}, {"PF_NH", 7}, {"PF_NG", 7},
                                 {"PF_NSymbol", 10}, {"PF_NQ", 7}, {"PF_NFlow", 8}, {"PF_NM", 7}, {"PF_NV", 7},
                                 {"PF_NCatSymbol", 18}, {"PF_NPrice", 10}, {"PF_NDztInSeriesIndex", 4},
                                 {"PF_NNeedOrder", 10}, {"PF_NRemoved", 10}, {"PF_NNotRecommend", 11}});
    // Short column captions of the marks.
    for (const auto &[name, caption] : {std::pair{"PF_NNeedOrder", "Auf Best."}, std::pair{"PF_NRemoved", "Zurückg."},
                                        std::pair{"PF_NNotRecommend", "Nicht empf."}})
        R_RadNItem->FindFieldByName(QString::fromLatin1(name))->SetTabCaption(QString::fromUtf8(caption));
    TD_RadNItems = new TDBTabData(this);
    TD_RadNItems->setObjectName(QStringLiteral("TD_RadNItems"));
    TD_RadNItems->SetCaption(QString::fromUtf8("Tabelle der Heizkörpergrößen"));
    TD_RadNItems->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        count = radiator ? radiator->SizeCount() : 0;
    };
    TD_RadNItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        TRadNItem *size = radiator ? radiator->GetSizeRow(row) : nullptr;
        object = size;
        // Removed, not recommended and on-order sizes take the catalogue's colours.
        QColor colour;
        // The first matching mark wins: removed before not recommended before on order. A size
        // that is both removed and on order therefore shows the colour for removed. Without a mark
        // the colour stays invalid and ColourRecord restores the designed ones.
        if (size && size->GetRemoved())
            colour = CatColors().Removed;
        else if (size && size->GetNotRecommend())
            colour = CatColors().NotRecommended;
        else if (size && size->GetNeedOrder())
            colour = CatColors().NeedOrder;
        ColourRecord(R_RadNItem, colour);
    };
    TD_RadNItems->OnInsRow = [this](QObject *, qint32 row, bool &done) {
        TCatRadiatorItem *radiator = CurrentRadiatorItem();
        // Rows can be added only while the catalogue is open for editing. The position is clamped
        // to 0 up to the row count, so a request past the end appends.
        done = radiator && IsEditingCatalogue();
        if (done)
            radiator->InsertSizeRow(std::clamp(row, 0, radiator->SizeCount()), std::make_unique<TRadNItem>());
    };
    TD_RadNItems->OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TCatRadiatorItem *radiator = CurrentRadiatorItem();
        done = radiator && IsEditingCatalogue() && row >= 0 && row < radiator->SizeCount();
        if (done) {
            // The record may still be linked to the row about to be deleted, so the link is cut
            // first; deleting first would leave it pointing to a destroyed object. The other
            // delete handlers below keep the same order.
            R_RadNItem->LinkObjectSilently(nullptr);
            radiator->DeleteSizeRow(row);
        }
    };
    TD_RadNItems->SetQXDBRecord(R_RadNItem);

    // ---- flow characteristic
    R_RadKvDnItem = NewPartRecord(this, "R_RadKvDnItem");
    R_RadKvDnItem->BeginLoading();
    // The radiator here is the current one, unlike in sizeRow, which gets it from the row. It is
    // used to find the row's position and to rebuild the masks.
    const auto kvDnRow = [this]() -> std::pair<TCatRadiatorItem *, TRadKvDnItem *> {
        auto *row = dynamic_cast<TRadKvDnItem *>(R_RadKvDnItem->LinkedObject());
        return {row ? CurrentRadiatorItem() : nullptr, row};
    };
    auto *dn = EventField<TEventIntegerField>(this, R_RadKvDnItem, "PF_dn", QStringLiteral("dn"));
    dn->SetUnits(QStringLiteral("mm"));
    dn->SetReadOnly(true);
    dn->OnGetValue = [kvDnRow](TCustomQXField *, qint32 &value) {
        value = UndefInt;
        const auto [radiator, row] = kvDnRow();
        if (!radiator)
            return;
        // The position is found by comparing addresses, since the diameter depends on nothing
        // else: the row at index 3 shows 25. Inserting or deleting a row therefore changes the
        // diameter of the rows after it.
        for (qint32 i = 0; i < radiator->KvDnRowCount(); ++i)
            if (radiator->GetKvDnRow(i) == row)
                value = KvDnDiameter(i);
    };
    const struct {
        const char *Name, *Caption;
        double Min, Max;
        int Decimals;
        bool First;
    } coefficients[] = {{"PF_B0", "B!-0", 1, 20, 5, true}, {"PF_B1", "B!-1", -10, 10, 5, false}};
    for (const auto &c : coefficients) {
        auto *field = EventField<TEventFloatField>(this, R_RadKvDnItem, c.Name, QString::fromUtf8(c.Caption));
        field->SetMinValue(c.Min);
        field->SetMaxValue(c.Max);
        field->SetNumFp(c.Decimals);
        const bool first = c.First;
        field->OnGetValue = [kvDnRow, first](TCustomQXField *, double &value) {
            const auto [radiator, row] = kvDnRow();
            value = row ? (first ? row->b0 : row->b1) : UndefReal;
        };
        field->OnSetValue = [kvDnRow, first](TCustomQXField *, double value) {
            const auto [radiator, row] = kvDnRow();
            if (!row)
                return;
            (first ? row->b0 : row->b1) = value;
            if (radiator)
                radiator->RecomputeMasks();
        };
    }
    FinishPartRecord(R_RadKvDnItem);
    SetColumnWidths(R_RadKvDnItem, {{"PF_dn", 5}, {"PF_B0", 10}, {"PF_B1", 10}});
    TD_RadKvDnItems = new TDBTabData(this);
    TD_RadKvDnItems->setObjectName(QStringLiteral("TD_RadKvDnItems"));
    TD_RadKvDnItems->SetCaption(QString::fromUtf8("Strömungscharakteristik"));
    TD_RadKvDnItems->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        count = radiator ? radiator->KvDnRowCount() : 0;
    };
    TD_RadKvDnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        object = radiator ? radiator->GetKvDnRow(row) : nullptr;
    };
    TD_RadKvDnItems->OnInsRow = [this](QObject *, qint32 row, bool &done) {
        TCatRadiatorItem *radiator = CurrentRadiatorItem();
        // Adds the limit KMaxKvDnRows to the usual conditions, so the table cannot grow the list
        // past what it may hold.
        done = radiator && IsEditingCatalogue() && radiator->KvDnRowCount() < KMaxKvDnRows;
        if (done) {
            radiator->InsertKvDnRow(std::clamp(row, 0, radiator->KvDnRowCount()), std::make_unique<TRadKvDnItem>());
            radiator->RecomputeMasks();
        }
    };
    TD_RadKvDnItems->OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TCatRadiatorItem *radiator = CurrentRadiatorItem();
        done = radiator && IsEditingCatalogue() && row >= 0 && row < radiator->KvDnRowCount();
        if (done) {
            R_RadKvDnItem->LinkObjectSilently(nullptr);
            radiator->DeleteKvDnRow(row);
            radiator->RecomputeMasks();
        }
    };
    TD_RadKvDnItems->SetQXDBRecord(R_RadKvDnItem);

    // ---- connection variants, one per row and in mirror pairs
    const auto variantOfRow = [this](const TStreamableObject *object) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        if (radiator && object)
            for (qint32 v = 0; v < radiator->ConnRowCount(); ++v)
                if (radiator->GetConnRow(v) == object)
                    return v;
        return qint32(-1);
    };
    // Creates the code, Beta3 and KvCor fields for one variant. The suffix keeps names apart
    // within a record, as in PF_ConnL and PF_ConnR. The two functions hide where the row comes
    // from, so the same code serves a directly linked row and the far side of a pair.
    const auto addConnFields = [this](TQXDBRecord *record, const char *suffix,
                                      std::function<TRadConnItem *()> connRow, std::function<qint32()> variant) {
        auto *conn = EventField<TEventStringField>(this, record, (QByteArray("PF_Conn") + suffix).constData(),
                                                   QStringLiteral("Anschl."));
        conn->SetReadOnly(true);
        conn->OnGetText = [variant](TCustomQXField *, QString &text, bool, bool &useDefault) {
            useDefault = false;
            text = ConnVariantCode(variant());
        };
        const struct {
            const char *Name, *Caption;
            double Min, Max;
            bool Beta;
        } factors[] = {{"PF_Beta3", "!^b!~!-3", 1.0, 1.5, true}, {"PF_KvCor", "k!-v kor.", 0.05, 2.5, false}};
        for (const auto &f : factors) {
            auto *field = EventField<TEventFloatField>(this, record, (QByteArray(f.Name) + suffix).constData(),
                                                       QString::fromUtf8(f.Caption));
            field->SetMinValue(f.Min);
            field->SetMaxValue(f.Max);
            field->SetNumFp(3);
            if (!f.Beta)
                field->SetUnits(QString::fromUtf8("m³/h"));
            const bool beta = f.Beta;
            field->OnGetValue = [connRow, beta](TCustomQXField *, double &value) {
                const TRadConnItem *row = connRow();
                value = row ? (beta ? row->Beta3 : row->KvCor) : UndefReal;
            };
            field->OnSetValue = [this, connRow, beta](TCustomQXField *, double value) {
                TRadConnItem *row = connRow();
                if (!row)
                    return;
                (beta ? row->Beta3 : row->KvCor) = value;
                if (TCatRadiatorItem *radiator = CurrentRadiatorItem())
                    radiator->RecomputeMasks();
            };
        }
    };
    R_RadConnItem = NewPartRecord(this, "R_RadConnItem");
    R_RadConnItem->BeginLoading();
    addConnFields(
        R_RadConnItem, "",
        [this] { return dynamic_cast<TRadConnItem *>(R_RadConnItem->LinkedObject()); },
        [this, variantOfRow] { return variantOfRow(R_RadConnItem->LinkedObject()); });
    FinishPartRecord(R_RadConnItem);
    SetColumnWidths(R_RadConnItem, {{"PF_Conn", 7}, {"PF_Beta3", 7}, {"PF_KvCor", 9}});
    TD_RadConnItems = new TDBTabData(this);
    TD_RadConnItems->setObjectName(QStringLiteral("TD_RadConnItems"));
    TD_RadConnItems->SetCaption(QStringLiteral("Anschlussvarianten"));
    TD_RadConnItems->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        // Capped at the number of variants that have a code, in case a radiator holds more rows
        // than that.
        count = radiator ? std::min(radiator->ConnRowCount(), qint32(KConnVariantCount)) : 0;
    };
    TD_RadConnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        object = radiator && row < KConnVariantCount ? radiator->GetConnRow(row) : nullptr;
        // Variants the 16-bit files cannot hold.
        ColourRecord(R_RadConnItem, row >= KConnVariants16Bit ? QColor(192, 192, 192) : QColor());
    };
    TD_RadConnItems->SetQXDBRecord(R_RadConnItem);

    R_RadConnItemNew = NewPartRecord(this, "R_RadConnItemNew");
    R_RadConnItemNew->BeginLoading();
    // The row links the left variant's connection row; the pair follows from it.
    const auto pairOfRow = [this, variantOfRow]() {
        const qint32 left = variantOfRow(R_RadConnItemNew->LinkedObject());
        for (int i = 0; i < KConnPairCount; ++i)
            if (ConnVariantPairs()[size_t(i)].first == left)
                return i;
        return -1;
    };
    for (bool right : {false, true}) {
        // The left pass returns the linked variant itself, the right pass its partner. The fields
        // on the two sides thus edit two different connection rows of one radiator, though just
        // the left one is linked to the record.
        const auto variant = [pairOfRow, right]() -> qint32 {
            const int pair = pairOfRow();
            if (pair < 0)
                return -1;
            return right ? ConnVariantPairs()[size_t(pair)].second : ConnVariantPairs()[size_t(pair)].first;
        };
        addConnFields(
            R_RadConnItemNew, right ? "R" : "L",
            [this, variant]() -> TRadConnItem * {
                const TCatRadiatorItem *radiator = CurrentRadiatorItem();
                const qint32 v = variant();
                return radiator && v >= 0 ? radiator->GetConnRow(v) : nullptr;
            },
            variant);
    }
    FinishPartRecord(R_RadConnItemNew);
    SetColumnWidths(R_RadConnItemNew, {{"PF_ConnL", 7}, {"PF_Beta3L", 7}, {"PF_KvCorL", 9}, {"PF_ConnR", 7},
                                       {"PF_Beta3R", 7}, {"PF_KvCorR", 9}});
    TD_RadConnItemsNew = new TDBTabData(this);
    TD_RadConnItemsNew->setObjectName(QStringLiteral("TD_RadConnItemsNew"));
    TD_RadConnItemsNew->SetCaption(QStringLiteral("Anschlussvarianten"));
    TD_RadConnItemsNew->OnGetCount = [this](QObject *, qint32 &count) {
        // The number of rows is fixed by the pair table and does not depend on the radiator,
        // provided there is one.
        count = CurrentRadiatorItem() ? KConnPairCount : 0;
    };
    TD_RadConnItemsNew->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatRadiatorItem *radiator = CurrentRadiatorItem();
        object = radiator && row >= 0 && row < KConnPairCount ? radiator->GetConnRow(ConnVariantPairs()[size_t(row)].first)
                                                              : nullptr;
    };
    TD_RadConnItemsNew->SetQXDBRecord(R_RadConnItemNew);
}

// Two records work side by side: R_Series is linked to the entry in the series, R_SeriesCatItem to
// the catalogue item that the entry refers to. EnterSeriesRow links both together.
void TDM_CatRadiators::CreateSeriesRecords()
{
    R_Series = NewPartRecord(this, "R_Series");
    R_Series->BeginLoading();
    auto *member = ItemProperty<TPropertyStringField>(this, R_Series, "PF_SeriesSymbol", QStringLiteral("Symbol"), "Symbol");
    member->SetMaxLength(20);
    member->SetCharCase(TEditCharCase::ecUpperCase);
    member->SetHint(QString::fromUtf8("Symbol des in der Baureihe auftretenden Heizkörpers."));
    member->SetTabDisplayLength(20);
    // Picked in the radiator catalogue's selection window.
    member->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text, int, int, int,
                                int) {
        QString chosen;
        if (SelectRadiator(text, chosen) && setText)
            setText(chosen);
    };
    member->OnHelp = [member](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text) {
        member->OnPullDown(control, setText, text, 0, 0, 0, 0);
    };
    // Members are radiators or series of the catalogue.
    member->OnCheckText = [this](TCustomQXField *, bool showErrMsg, bool, const QString &text, quint8 &result,
                                 bool &useDefault) {
        // Reports through both result, where 0 means accepted, and the shared check result, which
        // is filled in by hand here. The message appears only when showErrMsg is set, so silent
        // checks still leave the details behind.
        useDefault = false;
        result = 0;
        if (IsKnownSeriesMember(text)) {
            ClearCheckResult();
            return;
        }
        TCheckResult &check = LastCheckResult();
        check.SetCode(ckNoCatalogueItem);
        check.ValueKind = vkString;
        check.ValueText = text.trimmed().toUpper();
        check.CatalogueName = Cat()->GetCaption();
        check.Failed = true;
        if (showErrMsg)
            ReportCheckResult();
        result = ckNoCatalogueItem;
    };
    FinishPartRecord(R_Series);
    TD_Series = new TDBTabData(this);
    TD_Series->setObjectName(QStringLiteral("TD_Series"));
    TD_Series->SetCaption(QStringLiteral("Elemente der Baureihe"));
    TD_Series->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatRadiatorsSeriesItem *series = CurrentSeries();
        count = series ? series->MemberCount() : 0;
    };
    TD_Series->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatRadiatorsSeriesItem *series = CurrentSeries();
        object = series ? series->Member(row) : nullptr;
    };
    TD_Series->OnInsRow = [this](QObject *, qint32 row, bool &done) {
        TCatRadiatorsSeriesItem *series = CurrentSeries();
        done = series && IsEditingCatalogue();
        if (done)
            series->PutMember(row, new TSeriesItem(series));
    };
    TD_Series->OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TCatRadiatorsSeriesItem *series = CurrentSeries();
        done = series && IsEditingCatalogue() && row >= 0 && row < series->MemberCount();
        if (done) {
            // Both records are unlinked before the member goes, as the second one shows the item
            // reached through that member.
            R_Series->LinkObjectSilently(nullptr);
            R_SeriesCatItem->LinkObjectSilently(nullptr);
            series->DeleteMember(row);
        }
    };
    TD_Series->SetQXDBRecord(R_Series);

    R_SeriesCatItem = NewPartRecord(this, "R_SeriesCatItem");
    R_SeriesCatItem->BeginLoading();
    const struct {
        const char *Name, *Caption, *Property;
        bool Flag;
    } fields[] = {{"PF_SSymbol", "Symbol", "DisplaySymbol", false},
                  {"PF_SDescription", "Beschreibung", "Description", false},
                  {"PF_SProducer", "Hersteller", "DisplayProducer", false},
                  {"PF_SRemoved", "Aus Produktion zurückgezogen", "Removed", true},
                  {"PF_SNeedOrder", "Auf Bestellung", "NeedOrder", true},
                  {"PF_SVisible", "Sichtbar", "Visible", true},
                  {"PF_SIn16BitCat2", "Im zweiten Katalog", "In16BitCat2", true},
                  {"PF_SPictureSymbol", "Zeichnungssymbol", "PictureSymbol", false},
                  {"PF_SNotUpdated", "Daten nicht aktualisiert", "NotUpdated", true}};
    for (const auto &f : fields) {
        if (f.Flag)
            ItemProperty<TPropertyBooleanField>(this, R_SeriesCatItem, f.Name, QString::fromUtf8(f.Caption), f.Property);
        else
            ItemProperty<TPropertyStringField>(this, R_SeriesCatItem, f.Name, QString::fromUtf8(f.Caption), f.Property);
    }
    ItemProperty<TPropertyLookUpField>(this, R_SeriesCatItem, "PF_STyp", QStringLiteral("Typ"), "Typ")
        ->SetLookUp(LUp_Types);
    R_SeriesCatItem->FindFieldByName(QStringLiteral("PF_SNotUpdated"))->SetHint(NotUpdatedFieldHint());
    FinishPartRecord(R_SeriesCatItem);
    // The member's catalogue data is for display only. PrepareItemWindow leaves this record out of
    // its loop, so it stays read-only in edit mode too.
    R_SeriesCatItem->SetFieldsReadOnly(true, false);
}

void TDM_CatRadiators::CreateOptionsRecord()
{
    R_CatRadOptions = NewPartRecord(this, "R_CatRadOptions");
    R_CatRadOptions->BeginLoading();
    const struct {
        // Each row names the option through a pointer to member, so one pair of handlers serves
        // the three temperatures. The limits match the ranges in LoadCalcOptions and have to be
        // changed together with them: a value allowed here but not there would be replaced by the
        // default at the next start.
        const char *Name, *Caption;
        double TDM_CatRadiators::*Option;
        double Min, Max;
    } temperatures[] = {{"PF_OptSupply", "!^q!~!-s!=", &TDM_CatRadiators::OptionSupply, 25, 150},
                        {"PF_OptReturn", "!^q!~!-r!=", &TDM_CatRadiators::OptionReturn, 25, 150},
                        {"PF_OptRoom", "!^q!~!-i!=", &TDM_CatRadiators::OptionRoom, 5, 30}};
    for (const auto &t : temperatures) {
        auto *field = EventField<TEventFloatField>(this, R_CatRadOptions, t.Name, QString::fromUtf8(t.Caption));
        field->SetUnits(QString::fromUtf8("°C"));
        field->SetMinValue(t.Min);
        field->SetMaxValue(t.Max);
        field->SetNumFp(1);
        field->SetBtnStyle(TBtnStyle::btnsSpin);
        const auto option = t.Option;
        field->OnGetValue = [this, option](TCustomQXField *, double &value) { value = this->*option; };
        // Undefined or unchanged input is ignored, which saves writing the settings and redrawing
        // the table. A real change is stored first and announced afterwards.
        field->OnSetValue = [this, option](TCustomQXField *, double value) {
            if (IsUndefinedReal(value) || value == this->*option)
                return;
            this->*option = value;
            StoreCalcOptions();
            CalcOptionsChanged();
        };
    }
    auto *nel = EventField<TEventIntegerField>(this, R_CatRadOptions, "PF_OptNel", QStringLiteral("N!-el."));
    nel->SetMinValue(1);
    nel->SetMaxValue(1000);
    nel->SetBtnStyle(TBtnStyle::btnsSpin);
    nel->OnGetValue = [this](TCustomQXField *, qint32 &value) { value = OptionNel; };
    nel->OnSetValue = [this](TCustomQXField *, qint32 value) {
        if (IsUndefinedInt(value) || value == OptionNel)
            return;
        OptionNel = value;
        StoreCalcOptions();
        CalcOptionsChanged();
    };
    auto *inTable = EventField<TEventBooleanField>(this, R_CatRadOptions, "PF_OptSizesInTable",
                                                   QString::fromUtf8("Bearbeitung der Heizkörpergröße in Tabelle"));
    inTable->OnGetValue = [this](TCustomQXField *, bool &value) { value = OptionSizesInTable; };
    // Switches who may edit the sizes: with the table in charge the text field becomes read-only.
    // The rule is the one used in PrepareItemWindow. No output depends on this option, so
    // CalcOptionsChanged is not called.
    inTable->OnSetValue = [this](TCustomQXField *, bool value) {
        OptionSizesInTable = value;
        StoreCalcOptions();
        if (TCustomQXField *sizes = ItemField("PF_Sizes"))
            sizes->SetReadOnly(value || !IsEditingCatalogue());
    };
    FinishPartRecord(R_CatRadOptions);
}

void TDM_CatRadiators::LoadCalcOptions()
{
    const QString section = CalcOptionsSection();
    // A stored value outside the range is replaced by the default and not moved to the nearest
    // limit: a supply of 200 becomes 75, not 150. The relation between the three temperatures is
    // not tested here but in OutputOptionsUsable.
    const auto inRange = [](double value, double min, double max, double fallback) {
        return value >= min && value <= max ? value : fallback;
    };
    OptionSupply = inRange(ReadSettingReal(section, QStringLiteral("Supply"), skUserVersion, 75), 25, 150, 75);
    OptionReturn = inRange(ReadSettingReal(section, QStringLiteral("Return"), skUserVersion, 65), 25, 150, 65);
    OptionRoom = inRange(ReadSettingReal(section, QStringLiteral("Room"), skUserVersion, 20), 5, 30, 20);
    OptionNel = qint32(inRange(ReadSettingInt(section, QStringLiteral("Nel"), skUserVersion, 10), 1, 1000, 10));
    OptionSizesInTable = ReadSettingBool(section, QStringLiteral("SizesInTable"), skUserVersion, true);
}

// Writes the five options together whichever of them changed. The keys have to match those in
// LoadCalcOptions.
void TDM_CatRadiators::StoreCalcOptions() const
{
    const QString section = CalcOptionsSection();
    WriteSettingReal(OptionSupply, section, QStringLiteral("Supply"), skUserVersion);
    WriteSettingReal(OptionReturn, section, QStringLiteral("Return"), skUserVersion);
    WriteSettingReal(OptionRoom, section, QStringLiteral("Room"), skUserVersion);
    WriteSettingInt(OptionNel, section, QStringLiteral("Nel"), skUserVersion);
    WriteSettingBool(OptionSizesInTable, section, QStringLiteral("SizesInTable"), skUserVersion);
}

void TDM_CatRadiators::CalcOptionsChanged()
{
    // The rows themselves stay the same and only the computed columns differ, so the views are
    // invalidated and not reset. The output field of the item follows, then the optional listener.
    TD_RadNItems->InvalidateViews();
    if (TCustomQXField *qo = ItemField("PF_Qo"))
        qo->UpdateControls();
    if (OnCalcOptionsChanged)
        OnCalcOptionsChanged();
}

// Opens or closes the fields as a whole and then closes the exceptions again, so the order
// matters: in edit mode the loop would otherwise leave computed columns open to input. A new
// computed field has to be added to the lists below.
void TDM_CatRadiators::PrepareItemWindow(qint32 displayMode)
{
    UnlinkItemRecords();
    const bool editing = displayMode == cdmEditItems;
    for (TQXDBRecord *record : {R_CatItem(), R_RadNItem, R_RadKvDnItem, R_RadConnItem, R_RadConnItemNew, R_Series})
        record->SetFieldsReadOnly(!editing, false);
    for (const char *name : {"PF_NotUpdated", "PF_Qo"})
        ItemField(name)->SetReadOnly(true);
    // Editable only in edit mode and only when the sizes are not edited in the table. The option's
    // own handler applies the same rule when the user switches it while a window is open.
    ItemField("PF_Sizes")->SetReadOnly(!editing || OptionSizesInTable);
    for (const char *name : {"PF_ConnL", "PF_ConnR"})
        R_RadConnItemNew->FindFieldByName(QString::fromLatin1(name))->SetReadOnly(true);
    for (const char *name : {"PF_NL", "PF_NH", "PF_NG", "PF_NQ", "PF_NFlow", "PF_NM", "PF_NV", "PF_NPrice"})
        R_RadNItem->FindFieldByName(QString::fromLatin1(name))->SetReadOnly(true);
    R_RadConnItem->FindFieldByName(QStringLiteral("PF_Conn"))->SetReadOnly(true);
    R_RadKvDnItem->FindFieldByName(QStringLiteral("PF_dn"))->SetReadOnly(true);
    for (const char *name : {"PF_PrefL", "PF_Visible"})
        ItemField(name)->SetVisible(editing);
    // The marks and the valve's side are controls of the item windows.
    for (const char *name : {"PF_NeedOrder", "PF_Removed", "PF_MirrorDZT", "PF_PictureSymbol"})
        ItemField(name)->SetVisible(true);
    ItemField("PF_CatSymbolTemplate")->SetVisible(false);
}

TCatRadiatorsSeriesItem *TDM_CatRadiators::CurrentSeries() const
{
    return dynamic_cast<TCatRadiatorsSeriesItem *>(GetCurrentCatItem());
}

// Accepts a radiator or another series of the catalogue, but not the current series itself. If the
// current series is A and B already contains A, B is refused as a member of A, because following
// the members would never end.
bool TDM_CatRadiators::IsKnownSeriesMember(const QString &symbol) const
{
    TCatItem *found = nullptr;
    auto *item = FindRadiatorByDisplaySymbol(symbol, found) ? dynamic_cast<TCatRadiatorItem0 *>(found) : nullptr;
    const TCatRadiatorsSeriesItem *series = CurrentSeries();
    if (!item || item == series)
        return false;
    // A series that leads back to the current one would make a cycle.
    const auto *memberSeries = dynamic_cast<const TCatRadiatorsSeriesItem *>(item);
    return !(series && memberSeries && memberSeries->Reaches(series));
}

TRadNItem *TDM_CatRadiators::CurrentSizeRow() const { return dynamic_cast<TRadNItem *>(R_RadNItem->LinkedObject()); }

// Links the entry first and then the catalogue item it refers to. Without a series or a member
// both records end up without a link. The marks come last, because they read the link of
// R_SeriesCatItem.
void TDM_CatRadiators::EnterSeriesRow(qint32 row)
{
    TCatRadiatorsSeriesItem *series = CurrentSeries();
    TSeriesItem *member = series ? series->Member(row) : nullptr;
    R_Series->LinkObject(member);
    R_SeriesCatItem->LinkObject(member ? member->GetCatItemLink() : nullptr);
    RefreshNotUpdatedMarks();
}

void TDM_CatRadiators::RefreshNotUpdatedMarks()
{
    // Handles the mark and the producer field as a pair: red when the item's data is not updated,
    // the designed colours otherwise. A null item counts as updated, so changing to an empty
    // selection also removes an old mark.
    const auto mark = [](TCustomQXField *field, TCustomQXField *producer, const TCatItem *item) {
        const bool notUpdated = item && item->GetNotUpdated();
        for (TCustomQXField *f : {field, producer}) {
            if (!f)
                continue;
            if (notUpdated)
                f->SetBackGroundColor(QXColors::clRed);
            else
                f->RestoreBackGroundColor();
        }
        if (field)
            field->SetVisible(notUpdated);
    };
    mark(ItemField("PF_NotUpdated"), ItemField("PF_Producer"), GetCurrentCatItem());
    mark(R_SeriesCatItem->FindFieldByName(QStringLiteral("PF_SNotUpdated")),
         R_SeriesCatItem->FindFieldByName(QStringLiteral("PF_SProducer")),
         dynamic_cast<const TCatItem *>(R_SeriesCatItem->LinkedObject()));
}

// Covers the records that may point to catalogue objects; the options record links none and is
// left out. The test for null lets it run while some records have not been created. A new record
// that links items has to join this list.
void TDM_CatRadiators::UnlinkItemRecords()
{
    for (TQXDBRecord *record : {R_RadNItem, R_RadKvDnItem, R_RadConnItem, R_RadConnItemNew, R_Series, R_SeriesCatItem,
                                R_CatItem()})
        if (record)
            record->LinkObjectSilently(nullptr);
}

// The old links are dropped before the new item is linked, so no callback mixes rows of the former
// item with the new one. The tables are reset after the link, since they ask for their row counts
// again, and the listener is told last, when records and tables agree.
void TDM_CatRadiators::CatItemSelChange(TCatItem *item)
{
    UnlinkItemRecords();
    LinkCatItem(item);
    const bool editing = IsEditingCatalogue();
    const TCatRadiatorItem *radiator = CurrentRadiatorItem();
    const bool byLength = radiator && radiator->GetPrefL();
    const auto sizeField = [this](const char *name) { return R_RadNItem->FindFieldByName(QString::fromLatin1(name)); };
    // While viewing, a size shows either its element count or its length, depending on PrefL.
    // While editing both are shown, because the length is computed from the count that is entered.
    sizeField("PF_Nel")->SetVisible(editing || !byLength);
    sizeField("PF_NL")->SetVisible(editing || byLength);
    for (const char *name : {"PF_NSymbol", "PF_NDztInSeriesIndex", "PF_Qcor"})
        sizeField(name)->SetVisible(editing);
    // Has to follow the visibility changes and come before the tables are reset, so that the views
    // pick up the new set of columns.
    R_RadNItem->BuildVisibleFieldLists();
    for (TDBTabData *table : {TD_RadNItems, TD_RadKvDnItems, TD_RadConnItems, TD_RadConnItemsNew, TD_Series})
        table->ResetViews();
    // Starts a series at its first member. For a single radiator CurrentSeries() is null, so this
    // clears the two series records and still refreshes the marks for the new item.
    EnterSeriesRow(0);
    if (OnItemChanged)
        OnItemChanged(item);
}
