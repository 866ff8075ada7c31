/*
 * Runs three catalogues, each a full catalogue paired with an index: fittings, connection elements
 * and approach sets. The constructor makes them first, then the dialogs, documentation caches,
 * look-ups and the extended type field that work on them, and only then registers the module and
 * reads its settings. LoadCatalogues opens the three index files, and the find events of the
 * indexes are answered by the module's own Find methods. The same fitting search serves the check
 * of the DN texts of set elements, which ends in the rows of the fitting found. Project settings
 * are read and written in one fixed stream order.
 */
#include "valves/modules/CatFittModule.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/parts/PartFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/items/ValveTypes.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {

constexpr qint32 TextNoFittingSymbol = 198725; // "Das Katalogsymbol der Armatur wurde nicht eingegeben."
constexpr qint32 TextUnknownFitting = 198726;  // "Die Armatur mit dem Symbol !B%S!b ist nicht ..."
constexpr qint32 TextWrongFittingDn = 198727;  // "Für die Armatur !B%S!b wurde der unkorrekte ..."

// The constructor adds each module here and the destructor removes it; DM_CatFitt() answers the
// current one. The static is built on first use, so no order of start-up between source files
// matters.
TLiveInstancesOf<TDM_CatFitt> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatFitt> module;
    return module;
}

// Called for a full catalogue and its index alike, so that both carry the same caption, id and
// file name. OpenIndex later reads the file name back from the full catalogue.
void SetUpCatalogue(TCustomCat *cat, const QString &caption, qint32 id, const QString &fileName)
{
    cat->SetCaption(caption);
    cat->SetId(id);
    cat->SetFileName(fileName);
}

// Opens the index of a catalogue file of the data folder (the user's copy when there is one).
void OpenIndex(TCat *cat, TIndCat *indCat, TFileVerInfo &format, bool sorted)
{
    // Both are emptied before reading, so no entry of an earlier load is left beside the new ones.
    cat->Clear(false);
    cat->SetSorted(sorted);
    indCat->Clear(false);
    const QString name = cat->GetFileName();
    const QString user = QDir(UserCatalogueFolder()).filePath(name);
    // The user's copy wins whenever it exists; otherwise the path in the data folder is handed on
    // without a test that the file is there.
    const QString file = QFile::exists(user) ? user : QDir(CatalogueDataFolder()).filePath(name);
    indCat->LoadFromFile(file, &format, sorted, true);
    // The bare name is kept, not the full path that was loaded, so the next OpenIndex can join it
    // with either folder again.
    cat->SetFileName(name);
    indCat->RefreshIndex();
}

// Fills the shared last check result and reports it if asked. The answer is false on every path,
// so a caller can use the call directly as its failed condition.
bool FailCheck(qint32 number, const QVariantList &args, bool show)
{
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, number, args);
    // The texts mark their parameters bold themselves.
    check.Message = LoadNumberedTextFmt(number, args);
    check.Failed = true;
    if (show)
        ReportCheckResult();
    return false;
}

// Connections count from 1 to 3. Any other number gives 255, the same value SetItemDnIndex uses
// for "no such size".
quint8 RowDnIndex(const TFittDn1Item &row, int connection)
{
    switch (connection) {
    case 1: return row.GetDn1Index();
    case 2: return row.GetDn2Index();
    case 3: return row.GetDn3Index();
    default: return 255;
    }
}

} // namespace

// One shared object for the whole program: OpenIndex passes its address to the loader, so a change
// made through the reference is seen by every later user. The format names run from the newest,
// 1.64, down to 1.60.
TFileVerInfo &FittingCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDFIT1.64"), QStringLiteral("TOVCDFIT1.63"),
                                         QStringLiteral("TOVCDFIT1.62"), QStringLiteral("TOVCDFIT1.61"),
                                         QStringLiteral("TOVCDFIT1.60")});
    return info;
}

TFileVerInfo &ConnectionCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDCON1.61"), QStringLiteral("TOVCDCON1.60")});
    return info;
}

TFileVerInfo &SetCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDSET1.61"), QStringLiteral("TOVCDSET1.60")});
    return info;
}

TDM_CatFitt *DM_CatFitt() { return CurrentModule().Current(); }

// Holds a callback that the constructor runs as its last step. It has to be set before a module is
// made to have an effect on it; while it is empty the step is skipped.
std::function<void(TDM_CatFitt &)> &TDM_CatFitt::FormsInstaller()
{
    static std::function<void(TDM_CatFitt &)> installer;
    return installer;
}

TDM_CatFitt::TDM_CatFitt(QObject *owner)
    : TDM_CustomDatCat(owner)
    , FCatConn(new TCat(this))
    , FIndCatConn(new TIndCat(this))
    , FCatSet(new TCat(this))
    , FIndCatSet(new TIndCat(this))
{
    setObjectName(QStringLiteral("DM_CatFitt"));
    // The fitting catalogue and its index come from the base class, so they are only named here,
    // while the connection and set pairs are made in the initialiser list.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        SetUpCatalogue(cat, QStringLiteral("Katalog typischer Fittinge"), 7, QStringLiteral("Ksztaltki.fit"));
    Cat()->SetAllowDuplicates(false);
    FCatConn->setObjectName(QStringLiteral("CatConn"));
    FIndCatConn->setObjectName(QStringLiteral("IndCatConn"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(FCatConn), static_cast<TCustomCat *>(FIndCatConn)})
        SetUpCatalogue(cat, QStringLiteral("Katalog Anschlusselemente"), 8, QStringLiteral("Polaczenia.con"));
    FCatConn->SetIndCat(FIndCatConn);
    FCatSet->setObjectName(QStringLiteral("CatSet"));
    FIndCatSet->setObjectName(QStringLiteral("IndCatSet"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(FCatSet), static_cast<TCustomCat *>(FIndCatSet)})
        SetUpCatalogue(cat, QStringLiteral("Garniturenkatalog"), 9, QStringLiteral("Zestawy.set"));
    FCatSet->SetIndCat(FIndCatSet);
    // Needs the catalogues and their index links from above, because the dialogs and item events
    // are attached to them.
    BuildDialogs();
    BuildDocCatalogues();

    // Gives the connection and set catalogues their type look-ups and makes LUp_All, which
    // ClearProjectSettings uses further down.
    BuildLookUps();
    IndCat()->OnFindCatItemEx = [this](const QString &symbol, const QString &, TCatItem *&item) {
        FindFittItem(symbol, item);
    };
    FIndCatConn->OnFindCatItemEx = [this](const QString &symbol, const QString &, TCatItem *&item) {
        FindConnItem(symbol, item);
    };
    // The text passed on here is compared with the display symbol, since FindSetItem searches by
    // that; the other two handlers search by the symbol proper.
    FIndCatSet->OnFindCatItemEx = [this](const QString &symbol, const QString &, TCatItem *&item) {
        FindSetItem(symbol, item);
    };
    WireValveModule();
    // Registered only once the look-ups and fields are in place. Until this point DM_CatFitt()
    // does not answer this module, so the build steps above must not rely on it.
    CurrentModule().Add(this);
    DataModuleCreate();
    // The connection and set catalogues keep their window settings under their own names.
    const QString name = objectName();
    for (TCustomCat *cat : {static_cast<TCustomCat *>(FCatConn), static_cast<TCustomCat *>(FIndCatConn),
                            static_cast<TCustomCat *>(FCatSet), static_cast<TCustomCat *>(FIndCatSet)}) {
        // With the names set above this gives for example "CatConn\DM_CatFitt", so each of the
        // four catalogues has its own section.
        const QString section = cat->objectName() + QLatin1Char('\\') + name;
        // A missing setting counts as true here and for ViewEx, and the start folder falls back to
        // the user's catalogue folder.
        cat->SetSelectEx(ReadSettingBool(section, QStringLiteral("SelectEx"), skUserVersion, true));
        cat->SetViewEx(ReadSettingBool(section, QStringLiteral("ViewEx"), skUserVersion, true));
        cat->SetInitialDir(ReadSettingStr(section, QStringLiteral("InitialDir"), skUserVersion, UserCatalogueFolder()));
    }
    // Starts with empty project values and an empty set selection. It must follow BuildLookUps,
    // which makes LUp_All.
    ClearProjectSettings();
    // Runs last, so the installer gets a module whose catalogues, look-ups and settings are ready.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

void TDM_CatFitt::BuildDialogs()
{
    IndCatDlg()->SetListCaption(QString::fromUtf8("Symbole kształtek"));
    // The four dialogs made below take over the options of the fitting dialog, so they have to be
    // set there before this line.
    const TCatDisplayOptions options = CatDlg()->GetOptions();
    const auto dialog = [this, options](const char *name, const char *listCaption) {
        auto *dlg = new TCatDlg(this);
        dlg->setObjectName(QLatin1String(name));
        dlg->SetOptions(options);
        dlg->SetListCaption(QString::fromUtf8(listCaption));
        return dlg;
    };
    const auto manager = [this](const char *name) {
        auto *dlg = new TCatManagerDlg(this);
        dlg->setObjectName(QLatin1String(name));
        dlg->SetCaption(QStringLiteral("Garnituren"));
        dlg->SetSelNoLimit(48);
        return dlg;
    };
    CatConnDlg = dialog("CatConnDlg", "Symbole połączeń");
    IndCatConnDlg = dialog("IndCatConnDlg", "Symbole połączeń");
    CatDlgSet = dialog("CatDlgSet", "Symbole zestawów");
    IndCatDlgSet = dialog("IndCatDlgSet", "Symbole zestawów");
    for (TCatDlg *dlg : {CatDlgSet, IndCatDlgSet})
        dlg->SetHelpContext(62501);
    CatManDlgSet = manager("CatManDlgSet");
    IndCatManDlgSet = manager("IndCatManDlgSet");
    // One dialog serves editing, selecting and viewing of a full catalogue. The indexes below get
    // their own dialog for selecting and viewing, and none for editing.
    for (TCat *cat : {FCatConn, FCatSet}) {
        TCatDlg *dlg = cat == FCatConn ? CatConnDlg : CatDlgSet;
        cat->SetEditCatDlg(dlg);
        cat->SetSelectCatDlg(dlg);
        cat->SetViewCatDlg(dlg);
    }
    FIndCatConn->SetSelectCatDlg(IndCatConnDlg);
    FIndCatConn->SetViewCatDlg(IndCatConnDlg);
    FIndCatSet->SetSelectCatDlg(IndCatDlgSet);
    FIndCatSet->SetViewCatDlg(IndCatDlgSet);
    FCatSet->SetCatManagerDlg(CatManDlgSet);
    FIndCatSet->SetCatManagerDlg(IndCatManDlgSet);
    // The constructor later sets this again from the stored settings, where the default is true as
    // well.
    FCatSet->SetViewEx(true);
    // Inserting is always allowed; loading and storing keep the catalogues' own file routine.
    for (TCat *cat : {Cat(), FCatConn, FCatSet}) {
        cat->OnInsertItemQuery = [](QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; };
        cat->OnLoadItems = [](QObject *, QString &, TFileVerInfo *&, bool &useDefault) { useDefault = true; };
        cat->OnStoreItems = [](QObject *, QString &, TFileVerInfo *&, bool &useDefault) { useDefault = true; };
    }
    // The item handed back already has its owner catalogue set. For fittings it is null when there
    // is no chooser or the user picks nothing.
    Cat()->OnGetNewItem = [this](QObject *, TCatItem *&item) { item = CatGetNewItem(); };
    FCatConn->OnGetNewItem = [this](QObject *, TCatItem *&item) { item = CatConnGetNewItem(); };
    FCatSet->OnGetNewItem = [this](QObject *, TCatItem *&item) { item = CatSetGetNewItem(); };
}

// The item is reset first, so a failed search leaves null and not the caller's old pointer. True
// needs both a successful call and an item that is really there.
bool TDM_CatFitt::FindDocItem(TCat &cache, TIndCat &index, const QString &symbol, TCatItem *&item)
{
    item = nullptr;
    if (symbol.trimmed().isEmpty())
        return false;
    return TIndCat::GetCachedIndCatItem(symbol.trimmed(), cache, index, item) && item;
}

void TDM_CatFitt::BuildDocCatalogues()
{
    // Cache and Index are references to the module's members, so the assignments in the loop fill
    // those members and not copies.
    struct TPair {
        TCat *&Cache;
        TIndCat *&Index;
        const char *CacheName, *IndexName;
        TCustomCat *Cat, *IndCat;
    };
    const TPair pairs[] = {{TempCatDoc, IndCatDoc, "TempCatDoc", "IndCatDoc", Cat(), IndCat()},
                           {TempCatConnDoc, IndCatConnDoc, "TempCatConnDoc", "IndCatConnDoc", FCatConn, FIndCatConn},
                           {TempCatSetDoc, IndCatSetDoc, "TempCatSetDoc", "IndCatSetDoc", FCatSet, FIndCatSet}};
    for (const TPair &pair : pairs) {
        pair.Cache = new TCat(this);
        pair.Cache->setObjectName(QLatin1String(pair.CacheName));
        pair.Index = new TIndCat(this);
        pair.Index->setObjectName(QLatin1String(pair.IndexName));
        pair.Cache->SetIndCat(pair.Index);
        // The handlers outlive the local table, so they capture these plain pointers by value
        // instead of referring to the pair.
        TCat *cache = pair.Cache;
        TIndCat *index = pair.Index;
        index->OnFindCatItemEx = [cache, index](const QString &symbol, const QString &, TCatItem *&item) {
            FindDocItem(*cache, *index, symbol, item);
        };
        // The documents of an item are those of the documentation item with its symbol.
        for (TCustomCat *cat : {pair.Cat, pair.IndCat})
            cat->OnGetDocItems = [cache, index](TCatItem *item, TObjectCollection *&docs) {
                // Null stands for "no documents" and stays when the item is null, its symbol is
                // blank or unknown, or the entry found is the item itself.
                docs = nullptr;
                TCatItem *entry = nullptr;
                if (item && FindDocItem(*cache, *index, item->GetSymbol(), entry) && entry != item)
                    docs = entry->GetDocItems();
            };
    }
}

TDM_CatFitt::~TDM_CatFitt()
{
    // Takes the module off the list, so DM_CatFitt() can no longer answer a destroyed one.
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatFitt::GetFileVerInfo() const { return FittingCatalogueVerInfo(); }

void TDM_CatFitt::BuildLookUps()
{
    // The numbers are the ids by which the sub look-ups below pick their rows. Rows may change
    // places, but a changed id must be changed in those lists too.
    LUp_SetTypes = NewPartLookUp(
        this, "LUp_SetTypes",
        {{QStringLiteral("Element nicht mit Rohren verbinden"), QStringLiteral("NOCONN"), 0, {}},
         {QStringLiteral("Keine Anschlussleitung, direkter Anschluss"), QStringLiteral("DIRCONN"), 1, {}},
         {QStringLiteral("Einzelne Anschlussleitung unter dem Abnehmer"), QStringLiteral("REC1"), 5, {}},
         {QStringLiteral("Doppelte Anschlussleitung unter dem Abnehmer"), QStringLiteral("REC2"), 10, {}},
         {QStringLiteral("Doppelte Anschlussleitung unter der Wärmequelle"), QStringLiteral("HSOUR1"), 20, {}},
         {QStringLiteral("Einzelne Anschlussleitung unter anderem Abnehmer"), QStringLiteral("OREC1"), 30, {}},
         {QStringLiteral("Doppelte Anschlussleitung unter anderem Abnehmer"), QStringLiteral("OREC2"), 35, {}},
         {QStringLiteral("Einzelne Anschlussleitung unter Hydrant"), QStringLiteral("HYD1"), 40, {}},
         {QStringLiteral("Anschlussleitung zu Kupferrohren"), QStringLiteral("CU"), 45, {}}});
    // Id 45, the copper pipe type, is left out here and in the one-pipe and two-pipe lists; only
    // SLUp_CUPipeSetTypes offers it.
    SLUp_All = NewPartSubLookUp(this, "SLUp_All", LUp_SetTypes, {0, 1, 5, 10, 20, 30, 35, 40});
    SLUp_1and2PipeSetTypes = NewPartSubLookUp(this, "SLUp_1and2PipeSetTypes", LUp_SetTypes, {0, 1, 5, 10, 20, 30, 35, 40});
    SLUp_1PipeSetTypes = NewPartSubLookUp(this, "SLUp_1PipeSetTypes", LUp_SetTypes, {0, 1, 5, 20, 30, 40});
    SLUp_2PipeSetTypes = NewPartSubLookUp(this, "SLUp_2PipeSetTypes", LUp_SetTypes, {0, 1, 10, 35});
    SLUp_CUPipeSetTypes = NewPartSubLookUp(this, "SLUp_CUPipeSetTypes", LUp_SetTypes, {0, 1, 45});
    FCatSet->SetItemsTypeLookUp(LUp_SetTypes);
    FIndCatSet->SetItemsTypeLookUp(LUp_SetTypes);
    // Joins the index of the set catalogue with the types of SLUp_All. Its group is the one
    // LoadProjectSettings and StoreProjectSettings pass through the project stream.
    LUp_All = new TCatLookUp(this);
    LUp_All->setObjectName(QStringLiteral("LUp_All"));
    LUp_All->SetCat(FIndCatSet);
    LUp_All->SetSubLookUp(SLUp_All);
    LUp_All->SetLookUpGroup(LUpG_AllSelections());

    // The angle is put into the text, so approach(45) ends in a hint that speaks of 45°. The id of
    // each row is the same angle.
    const auto approach = [](qint32 angle) {
        return QStringLiteral("An das Ende der Vorrichtung werden zwei Leitungen in einem Winke von %1° herangeführt.")
            .arg(angle);
    };
    LUp_PATypes = NewPartLookUp(
        this, "LUp_PATypes",
        {{QStringLiteral("0"), QStringLiteral("PAT_0"), 0,
          QStringLiteral("An das Ende der Vorrichtung wird eine Leitung herangeführt.")},
         {QStringLiteral("45"), QStringLiteral("PAT_45"), 45, approach(45)},
         {QStringLiteral("90"), QStringLiteral("PAT_90"), 90, approach(90)},
         {QStringLiteral("135"), QStringLiteral("PAT_135"), 135, approach(135)},
         {QStringLiteral("180"), QStringLiteral("PAT_180"), 180, approach(180)}});
    // One pipe allows only the row 0, two pipes only the rows with an angle; the two lists do not
    // overlap and together cover LUp_PATypes.
    SLUp_1PA = NewPartSubLookUp(this, "SLUp_1PA", LUp_PATypes, {0});
    SLUp_2PA = NewPartSubLookUp(this, "SLUp_2PA", LUp_PATypes, {45, 90, 135, 180});

    const auto into = [](const char *pipe) {
        return QStringLiteral("Das Element in die zur Garnitur führende %1 einfügen.").arg(QString::fromUtf8(pipe));
    };
    // Ids 0 to 2 name a single kind of pipe. 253 inserts the element in each pipe of the set
    // separately, 254 once for the whole set.
    LUp_PipeTypes = NewPartLookUp(
        this, "LUp_PipeTypes",
        {{QStringLiteral("Kaltwasser"), QStringLiteral("ZW"), 0, into("Kaltwasserleitung")},
         {QStringLiteral("Warmwasser"), QStringLiteral("CW"), 1, into("Warmwasserleitung")},
         {QStringLiteral("Zirkulation"), QStringLiteral("CYR"), 2, into("Zirkulationsleitung")},
         {QStringLiteral("Einzeln für jeden Rohrtyp."), QStringLiteral("WSZ"), 253,
          QStringLiteral("Das Element einzeln in jede zur Garnitur führende Leitung, unabhängig von deren Typ "
                         "einfügen.")},
         {QStringLiteral("Global"), QStringLiteral("GLO"), 254,
          QStringLiteral("Das Element global für die gesamte Garnitur einfügen. Nicht einzeln für die einzelnen zur "
                         "Garnitur führenden Leitungen einfügen.")}});

    const auto dn = [](const char *which) {
        return QStringLiteral("Den Durchmesser des Zusatzelements auf Grundlage des %1 Durchmessers festlegen")
            .arg(QString::fromUtf8(which));
    };
    // The first row has no text and the undefined id, so a field can be left without a choice. Ids
    // count within this list only: 253 and 254 occur in LUp_PipeTypes too, with another meaning.
    Lup_DnIndex = NewPartLookUp(
        this, "Lup_DnIndex",
        {{QString(), QString(), UndefInt, {}},
         {QStringLiteral("dn1"), QStringLiteral("dn1"), 1, dn("ersten")},
         {QStringLiteral("dn2"), QStringLiteral("dn2"), 2, dn("zweiten")},
         {QStringLiteral("dn3"), QStringLiteral("dn3"), 3, dn("dritten")},
         {QStringLiteral("dn*"), QStringLiteral("dn*"), 254, dn("eigenen")},
         {QStringLiteral("K dn1"), QStringLiteral("K dn1"), 240, dn("ersten")},
         {QStringLiteral("K dn2"), QStringLiteral("K dn2"), 241, dn("zweiten")},
         {QStringLiteral("K dn3"), QStringLiteral("K dn3"), 242, dn("dritten")},
         {QStringLiteral("K dn*"), QStringLiteral("K dn*"), 244, dn("eigenen")},
         {QStringLiteral("N×dn1"), QStringLiteral("N×dn1"), 248, dn("ersten")},
         {QStringLiteral("N×dn2"), QStringLiteral("N×dn2"), 249, dn("zweiten")},
         {QStringLiteral("N×dn3"), QStringLiteral("N×dn3"), 250, dn("dritten")},
         {QStringLiteral("N×dn*"), QStringLiteral("N×dn*"), 253, dn("eigenen")},
         {QStringLiteral("N-1×dn2"), QStringLiteral("N-1×dn2"), 238,
          QStringLiteral("Den Durchmesser des Zusatzelements auf Grundlage des zweiten Durchmessers festlegen und das "
                         "Element für N-1 Verteilerabzweigung hinzufügen.")},
         {QStringLiteral("N-2×dn2"), QStringLiteral("N-2×dn2"), 239,
          QStringLiteral("Den Durchmesser des Zusatzelements auf Grundlage des zweiten Durchmessers festlegen und das "
                         "Element für N-2 Verteilerabzweigung hinzufügen.")}});
    LUp_ConnTypes = NewPartLookUp(this, "LUp_ConnTypes", {});
    FCatConn->SetItemsTypeLookUp(LUp_ConnTypes);
    FIndCatConn->SetItemsTypeLookUp(LUp_ConnTypes);
}

void TDM_CatFitt::WireValveModule()
{
    TDM_CatDzt *valves = DM_CatDzt();
    // Uses the extended types of the valve module when there is one. Otherwise the module fills a
    // look-up of its own from the same type table, so the field below works either way.
    TCustomLookUp *typesExt = valves ? static_cast<TCustomLookUp *>(valves->LUp_TypesExt) : nullptr;
    if (!typesExt) {
        auto *own = new TLookUp(this);
        own->setObjectName(QStringLiteral("LUp_TypesExt"));
        ValveTypesExt().FillLookUp(*own);
        typesExt = own;
    }
    // Loading keeps only 10009, 11007 and 11009 of the extended types; offering others would let a
    // chosen type vanish at the next load.
    SLUp_FittingTypesExt = new TSubLookUp(this);
    SLUp_FittingTypesExt->setObjectName(QStringLiteral("SLUp_FittingTypesExt"));
    SLUp_FittingTypesExt->SetLookUp(typesExt);
    SLUp_FittingTypesExt->Clear();
    // The undefined id comes first, so that "no type" can be chosen. Of the table, codes 0 to 999
    // pass: 999 is offered and 1000 is not, unless it is one of the three added after the loop.
    QList<qint32> offered{UndefInt};
    for (const TValveTypeRow &row : ValveTypesExt().Rows())
        if (row.Code >= 0 && row.Code < 1000)
            offered.append(row.Code);
    offered.append({10009, 11007, 11009});
    SLUp_FittingTypesExt->IncludeIds(offered);

    TQXDBRecord *record = R_CatItem();
    record->BeginLoading();
    PF_TypExt = NewPartField<TPropertyLookUpField>(this, record, "PF_TypExt", QStringLiteral("Typ"));
    // The field is tied to the item by the property's name as text, so renaming the property is
    // not noticed when compiling.
    PF_TypExt->SetValuePropertyName(QStringLiteral("D_TypExt"));
    PF_TypExt->SetLookUp(SLUp_FittingTypesExt);
    PF_TypExt->SetRequired(false);
    FinishPartRecord(record);
    // The catalogue lists its items by the plain valve types when the valve module is there, and
    // by the extended ones only without it. The index then takes the look-up just set, so both
    // agree.
    Cat()->SetItemsTypeLookUp(valves ? static_cast<TCustomLookUp *>(valves->LUp_Types) : typesExt);
    IndCat()->SetItemsTypeLookUp(Cat()->GetItemsTypeLookUp());
}

// ------------------------------------------------------------------ catalogue files

void TDM_CatFitt::LoadCatalogues(bool sorted)
{
    // Lets go of the item on show first, because OpenIndex clears the catalogues that may hold it.
    UnlinkCatItem();
    OpenIndex(Cat(), IndCat(), FittingCatalogueVerInfo(), sorted);
    OpenIndex(FCatConn, FIndCatConn, ConnectionCatalogueVerInfo(), sorted);
    OpenIndex(FCatSet, FIndCatSet, SetCatalogueVerInfo(), sorted);
}

// Prefers the full fitting catalogue if it is loaded and falls back to the index. When the index
// is not loaded either, all three catalogues are opened, which also unlinks the item on show.
TCustomCat *TDM_CatFitt::GetMaterialsCatalogue()
{
    if (!Cat()->GetNotLoaded())
        return Cat();
    if (IndCat()->GetNotLoaded())
        LoadCatalogues(true);
    return IndCat();
}

// ------------------------------------------------------------------ finds

bool TDM_CatFitt::FindFittItem(const QString &symbol, TCatItem *&item) const
{
    // Reset before the blank test, so the caller sees null after any failed search.
    item = nullptr;
    if (IsBlankText(symbol))
        return false;
    const QString text = symbol.trimmed();
    // The next catalogue in the chain is asked first and the module's own only if it finds
    // nothing. A symbol present in both therefore gives the item of the next one.
    if (TCustomCat *next = Cat()->GetNextCat())
        item = next->FindBySymbol(text, true);
    if (!item)
        item = Cat()->FindBySymbol(text, true);
    return item;
}

// Takes the same path as FindFittItem, with the next catalogue first, but compares the display
// symbol.
bool TDM_CatFitt::FindFittItemByDisplaySymbol(const QString &symbol, TCatItem *&item) const
{
    item = nullptr;
    if (IsBlankText(symbol))
        return false;
    const QString text = symbol.trimmed();
    if (TCustomCat *next = Cat()->GetNextCat())
        item = next->FindByDisplaySymbol(text, true);
    if (!item)
        item = Cat()->FindByDisplaySymbol(text, true);
    return item;
}

bool TDM_CatFitt::FindConnItem(const QString &symbol, TCatItem *&item) const
{
    // Only the module's own catalogue is searched; unlike for fittings, no next catalogue is
    // asked.
    item = IsBlankText(symbol) ? nullptr : FCatConn->FindBySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatFitt::FindSetItem(const QString &displaySymbol, TCatItem *&item) const
{
    item = IsBlankText(displaySymbol) ? nullptr : FCatSet->FindByDisplaySymbol(displaySymbol.trimmed(), true);
    return item;
}

// ------------------------------------------------------------------ new items

const QList<TNewCatItemRow> &TDM_CatFitt::NewFittingRows()
{
    // The first number of each row is what the chooser hands back and what NewFittingOfRow
    // switches on, so a new kind needs an entry in both places.
    static const QList<TNewCatItemRow> rows = {
        {0, QStringLiteral("Element bez średnicy"), true},
        {1, QStringLiteral("Element z jedną średnicą"), true},
        {2, QStringLiteral("Element z dwoma średnicami"), true},
        {3, QStringLiteral("Element z trzema średnicami"), true},
        {4, QStringLiteral("Rozdzielacz"), true},
        {5, QStringLiteral("Zestaw elementów z dwoma średnicami"), true},
        {6, QStringLiteral("Zestaw elementów z trzema średnicami"), true},
        {7, QStringLiteral("Typoszereg elementów"), true},
    };
    return rows;
}

// Makes a bare item without an owner catalogue; CatGetNewItem passes it through Owned. An unknown
// row gives null, which Owned lets through.
TCatItem *TDM_CatFitt::NewFittingOfRow(qint32 row)
{
    switch (row) {
    case 0: return new TCatFittDn0Item;
    case 1: return new TCatFittDn1Item;
    case 2: return new TCatFittDn2Item;
    case 3: return new TCatFittDn3Item;
    case 4: return new TCatFittManifoldItem;
    case 5: return new TCatFittSetDn2Item;
    case 6: return new TCatFittSetDn3Item;
    case 7: return new TCatFittSeriesItem;
    default: return nullptr;
    }
}

namespace {
// The owner is set before AfterAddToCat, so that call already finds the item's catalogue. The item
// is not inserted here; that is left to whoever asked for it.
TCatItem *Owned(TCatItem *item, TCustomCat *cat)
{
    if (item) {
        item->SetOwnerCat(cat);
        item->AfterAddToCat(cat);
    }
    return item;
}
} // namespace

TCatItem *TDM_CatFitt::CatGetNewItem()
{
    // Without a chooser there is no way to tell the kind, so no item is made.
    if (!NewItemChooser)
        return nullptr;
    const qint32 row = NewItemChooser(QStringLiteral("Nowa kształtka"), NewFittingRows());
    // A negative row means nothing was chosen.
    return row < 0 ? nullptr : Owned(NewFittingOfRow(row), Cat());
}

TCatItem *TDM_CatFitt::CatConnGetNewItem() { return Owned(new TCatConnItem, FCatConn); }

TCatItem *TDM_CatFitt::CatSetGetNewItem() { return Owned(new TCatWaterSupplyRecApproachSetItem, FCatSet); }

// ------------------------------------------------------------------ DN rows

TFittDn1Item *TDM_CatFitt::InsertDn1Row(TCatFittDnItem0 &fitting)
{
    // At the limit nothing is added and the answer is null, so callers have to test it. Below the
    // limit the row is made just as for the other fittings.
    if (fitting.GetDnCount() >= KMaxDn1Rows)
        return nullptr;
    return InsertDn2Row(fitting);
}

TFittDn1Item *TDM_CatFitt::InsertDn2Row(TCatFittDnItem0 &fitting)
{
    // The fitting makes the row itself, so the row's class fits the kind of fitting. There is no
    // limit here; the one for one-diameter fittings is kept by InsertDn1Row alone.
    TFittDn1Item *row = fitting.NewRow();
    fitting.AddRow(row);
    return row;
}

// ------------------------------------------------------------------ set elements

quint8 TDM_CatFitt::SetItemDnIndex(const QString &fittingSymbol, int connection, const QString &text) const
{
    TCatItem *item = nullptr;
    if (!FindFittItem(fittingSymbol, item))
        return 255;
    // A symbol may name an item that has no DN rows; it counts as "no such size", like an unknown
    // symbol.
    auto *fitting = dynamic_cast<TCatFittDnItem0 *>(item);
    if (!fitting)
        return 255;
    const quint8 index = fitting->DnIndexOfSizeText(connection, text);
    if (index == 255)
        return 255;
    // A size in the fitting's size table is not enough: some row must use it at this connection.
    // If the text stands for index 4 but no row has 4 there, the answer is 255.
    for (int i = 0; i < fitting->GetDnCount(); ++i)
        if (const TFittDn1Item *row = fitting->GetRow(i); row && RowDnIndex(*row, connection) == index)
            return index;
    return 255;
}

// Answers 0 for an accepted text and 5 for a refused one, with the reason left in the last check
// result. The tests run from the text itself to the fitting and then to its rows, so the first
// cause found is the one reported.
quint8 TDM_CatFitt::CheckSetItemDnText(const QString &fittingSymbol, int connection, const QString &text,
                                       bool show) const
{
    // An empty DN is allowed, even without a fitting symbol.
    if (IsBlankText(text)) {
        ClearCheckResult();
        return 0;
    }
    bool whole = false;
    // Only whole numbers pass: " 25 " gives 25, while "25.5" or "3/4" is refused before any
    // fitting is looked up.
    const qint32 size = text.trimmed().toInt(&whole);
    if (!whole) {
        TCheckResult &check = LastCheckResult();
        check.SetCode(ckInvalidValue);
        check.ValueKind = vkInteger;
        check.ValueText = text;
        check.Failed = true;
        if (show)
            ReportCheckResult();
        return 5;
    }
    // FailCheck answers false, so this and the two returns like it below give 5.
    if (IsBlankText(fittingSymbol))
        return FailCheck(TextNoFittingSymbol, {}, show) ? 0 : 5;
    TCatItem *item = nullptr;
    if (!FindFittItem(fittingSymbol, item))
        return FailCheck(TextUnknownFitting, {fittingSymbol.trimmed()}, show) ? 0 : 5;
    // The message names the fitting by its display symbol, not by the text that was typed.
    if (SetItemDnIndex(fittingSymbol, connection, text) == 255)
        return FailCheck(TextWrongFittingDn, {item->GetDisplaySymbol(), size}, show) ? 0 : 5;
    // Clears what an earlier check left behind, so an accepted text does not show an old failure.
    ClearCheckResult();
    return 0;
}

// ------------------------------------------------------------------ project settings

void TDM_CatFitt::ClearProjectSettings()
{
    R_CalcParams()->ClearFields(false, false);
    // The selection is dropped before the list it refers to is emptied.
    LUp_All->ClearSelection();
    LUp_All->Clear();
}

void TDM_CatFitt::LoadProjectSettings(TObjectStream &stream)
{
    // Unlinks the item before the project values change under the records.
    UnlinkCatItem();
    // The fields come first and the selections second, just as StoreProjectSettings writes them.
    // The stream is read in sequence, so a change of order must be made in both methods.
    R_CalcParams()->LoadFieldValues(stream);
    LUpG_AllSelections()->LoadFromStream(stream);
}

void TDM_CatFitt::StoreProjectSettings(TObjectStream &stream)
{
    // Takes over text still being edited in the controls; without this the stored values would
    // miss the last input.
    R_CalcParams()->PostControlEdits();
    R_CalcParams()->StoreFieldValues(stream);
    LUpG_AllSelections()->StoreToStream(stream);
}
