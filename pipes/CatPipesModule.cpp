/*
 * Runs the pipe catalogue and the project's table of pipe types. The constructor creates
 * catalogues, look-ups, records and dialogs, attaches the catalogue events, registers the module
 * and then hands the project items a set of service functions that find the module again at call
 * time. The pipe types live in a slot table; records are linked to one type and one of its
 * diameter rows, so fields edit and check whatever is linked. Storing and loading follow one fixed
 * order of types, defaults and selections. Records must be unlinked before the types they point to
 * are replaced or freed.
 */
#include "pipes/CatPipesModule.h"

#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CompanionCatalogues.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "controls/DrawingServices.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/PipeItemRecords.h"
#include "platform/SystemColors.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/DatPipeType.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeInsulationEntry.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipeValveModules.h"
#include "project/items/ProjectItemServices.h"
#include "catalogue/modules/CatWindowSettings.h"
#include "project/parts/CatalogueRecordFields.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QPointer>

#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

// The numbered texts take their arguments from the calls below, so the order and kind of the
// arguments must fit the placeholders: TextWrongDn holds %D and is given an integer with
// vkInteger.
constexpr qint32 TextNoPipeType = 198823;   // "Der Rohrtyp, aus dem der Abschnitt besteht, wurde nicht angegeben."
constexpr qint32 TextUnknownPipe = 198824;  // "In den allgemeinen Daten wurde das Rohrsymbol nicht ..."
constexpr qint32 TextWrongDn = 198812;      // "Es wurde ein falscher Nenndurchmesser DN = %D [mm] angegeben."
constexpr qint32 TextWrongK = 460959;       // "Die angegebene absolute Rohrrauigkeit ..."
constexpr qint32 TextChooseDn = 67754;      // "Auswahl dn"
constexpr qint32 TextType = 68996;          // "Typ"
constexpr qint32 TextDnTableCaption = 67771; // "Rohrdurchmesser des Typs"
constexpr qint32 TextTypeColumn = 460974;   // "Allgemeine Daten - Rohre, Tabelle mit Rohrtypen, Spalte !B%S!b:"
constexpr qint32 TextDnColumn = 460975;     // "Allgemeine Daten - Rohre, Tabelle mit Rohrdurchmessern, Spalte !B%S!b:"
constexpr qint32 TextNoDnChosen = 460976;   // "... für die Rohre !B%S!b wurde kein Nenndurchmesser gewählt."
constexpr qint32 TextNoTypeChosen = 460977; // "... keiner der in der Anlage angewandten Rohrtypen ausgewählt."
// A deposit of at least half the bore closes the pipe.
constexpr qint32 TextDepositTooThick = 519835;
// Rows from the 33rd on cannot be selected.
constexpr qint32 TextRowNotSelectable = 519836;
// The two table codes tell the errors writer whether a field error belongs to the table of types
// or to the table of diameter rows of a type.
constexpr quint16 KTypeTableError = 50;
constexpr quint16 KDnTableError = 51;
// Slightly under a quarter, so that a roughness of exactly one quarter of the catalogue value is
// not refused through rounding: for 0.1 mm the limit is 0.024999 mm and 0.025 mm passes.
constexpr double KRoughnessFactor = 0.24999;
// In millimetres, while roughness values are held in metres. It is quoted as the last argument of
// the message in CheckRoughness and equals the maximum given to the roughness fields.
constexpr double KRoughnessMaxMm = 3;

// A local static, so it is built at the first use whatever the initialisation order of other
// units. The constructor adds the module, the destructor removes it, and DM_CatPipes asks it for
// the current one.
TLiveInstancesOf<TDM_CatPipes> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatPipes> module;
    return module;
}

bool Def(double v) { return !IsUndefinedReal(v); }

// Ties the number of a fitting kind to the symbol under which GetFittingKindName looks for it
// among the valves of the steel pipe.
struct TFittingKind {
    qint32 Code;
    const char *Symbol;
};
// The position in this table is also the position of the cached name in FFittingNames, and the
// search loop runs to 12. Adding a kind means changing the table size, the loop and the cache
// together. The symbols are UTF-8 and must be read with fromUtf8.
const TFittingKind KFittingKinds[12] = {{21, "KOLANO90"}, {22, "ŁUK90"},     {23, "KOLANO45"},     {24, "ŁUK45"},
                                        {25, "KOMP-U"},   {26, "KOMP-M"},    {27, "REDUKCJA"},     {28, "ROZSZERZENIE"},
                                        {29, "OBEJŚCIE"}, {30, "ODSADZKA"},  {39, "SYGCIŚ"},       {105, "KRYZA"}};

// Blank entries mean "not entered" (the default applies).
template <class F>
F *Field(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *value,
         const char *defaultValue = nullptr)
{
    return NewOptionalPropertyPartField<F>(owner, record, name, caption, value, defaultValue);
}

TPropertyFloatField *FormulaField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                  const char *value, const char *defaultValue, const char *formula, int decimals,
                                  double min, double max, double scale = 1)
{
    auto *field = Field<TPropertyFloatField>(owner, record, name, caption, value, defaultValue);
    field->SetFormulaPropertyName(QString::fromLatin1(formula));
    field->SetNumFp(decimals);
    field->SetDisplayScale(scale);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

// Trims, "-" passes; empty passes; a percentage must lie within 0..100; else the catalogue symbol.
void InstallInsulationCheck(TCustomQXField *field)
{
    // The handler decides alone: it switches the default check off and answers 0 for accepted or 5
    // for refused, or the code that the field's own type check gives. It captures nothing, so it
    // serves type, diameter row and project default alike.
    field->OnCheckText = [](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                            quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        const QString entry = text.trimmed();
        if (entry.isEmpty() || entry == QLatin1String("-")) {
            result = 0;
            return;
        }
        // Filled by InsulationEntryKind but not used further here; what counts is whether the
        // entry is a catalogue symbol or a percentage.
        qint32 percent = 0;
        const TInsulationEntryKind kind = InsulationEntryKind(entry, percent);
        if (kind == ieSymbol) {
            // The field's own type check comes first, and the catalogue is asked only when that
            // passes. Without an insulation module the symbol cannot be looked up and the type
            // check alone decides.
            result = sender->CheckTextByType(entry, strict, showErrMsg);
            if (result == 0) {
                TDM_CatInsulations *insulations = DM_CatInsulations();
                if (insulations && !insulations->InsulationExists(entry))
                    result = 5;
            }
            return;
        }
        result = CheckInsulationPercent(entry, showErrMsg) ? 0 : 5;
    };
}

} // namespace

// Null while no module is alive, which is why the service functions below test the answer before
// using it.
TDM_CatPipes *DM_CatPipes() { return CurrentModule().Current(); }

// Installs the functions through which project items reach pipes without knowing this module. They
// capture nothing and ask DM_CatPipes at every call, so they may stay installed after the module
// has gone and then answer null, an empty list or default options.
void InstallPipeProjectServices()
{
    TProjectItemServices &services = ProjectItemServices();
    services.ProjectPipeType = [](qint32 index) -> TProjectPipeType * {
        TDM_CatPipes *module = DM_CatPipes();
        return module ? module->GetProjectPipeType(index) : nullptr;
    };
    services.ParseConnectionText = [](const QString &text, const TProjectPipe *pipe) {
        // A project pipe that is not a catalogue pipe is passed on as null, because dynamic_cast
        // yields null for a foreign class. The same holds for the two functions that follow.
        return ConnectionFromText(text, dynamic_cast<const TCatPipeItem *>(pipe));
    };
    services.FormatConnection = [](qint32 descriptor, const TProjectPipe *pipe) {
        return ::FormatConnection(descriptor, dynamic_cast<const TCatPipeItem *>(pipe), true);
    };
    services.ConnectionDnIndex = [](const TProjectPipe *pipe, qint32 descriptor) {
        return ::ConnectionDnIndex(dynamic_cast<const TCatPipeItem *>(pipe), descriptor);
    };
    services.FindPipe = [](const QString &displaySymbol) -> TProjectPipe * {
        TDM_CatPipes *module = DM_CatPipes();
        TCatPipeItem *pipe = nullptr;
        // FindPipeCatItem fills pipe through its reference parameter, so the second operand of the
        // conditional may be read only after the call has succeeded.
        return module && module->FindPipeCatItem(displaySymbol, pipe) ? pipe : nullptr;
    };
    // Entries whose symbol leads to no pipe are left out, and a pipe reached through several
    // entries is listed once, at its first place in the index. The search through the list at
    // every entry makes the cost grow with the square of the number of pipes.
    services.IndexedPipes = []() {
        QList<TProjectPipe *> pipes;
        if (TDM_CatPipes *module = DM_CatPipes())
            for (qint32 i = 0; i < module->IndCat()->GetCount(); ++i) {
                // The index holds entries; the pipe is the catalogue item of the entry's symbol.
                TCatItem *entry = module->IndCat()->GetItem(i);
                TCatPipeItem *pipe = nullptr;
                if (entry && module->FindPipeCatItem(entry->GetDisplaySymbol(), pipe) && !pipes.contains(pipe))
                    pipes.append(pipe);
            }
        return pipes;
    };
    // Without a module the options keep the values their own type starts with.
    services.PipeOptions = []() {
        TPipeSelectionOptions options;
        if (TDM_CatPipes *module = DM_CatPipes()) {
            options.NoSelRemoved = module->NoSelRemoved();
            options.NoSelNeedOrder = module->NoSelNeedOrder();
            options.NoSelNotRecommend = module->NoSelNotRecommend();
        }
        return options;
    };
}

TDM_CatPipes::TDM_CatPipes(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatPipes"));
    // Read once at construction, and only when the service has been set by then; a later change
    // does not reach this module. UpdateProjectDataPipes uses it to decide whether the types after
    // the designer's slots can be chosen.
    if (const auto &blockEditing = ProjectItemServices().BlockEditingMode)
        BlockEditingMode = blockEditing();
    const QString caption = QStringLiteral("Rohrkatalog");
    NameModuleCatalogues(*this, caption, QStringLiteral("Rury.pipe"), 11);
    // Pictures have a full catalogue and an index catalogue with the same id and file name.
    // LoadCatalogues reads the file into the index only; LoadEditablePictures reads it into the
    // full one.
    CatPictures = new TCat(this);
    IndCatPictures = new TIndCat(this);
    for (TCustomCat *cat : {static_cast<TCustomCat *>(CatPictures), static_cast<TCustomCat *>(IndCatPictures)}) {
        cat->SetCaption(QStringLiteral("Rohrkatalog - Bilder"));
        cat->SetId(121);
        cat->SetFileName(QStringLiteral("Rury_Obrazki.sbl"));
    }
    CatPictures->setObjectName(QStringLiteral("CatPictures"));
    IndCatPictures->setObjectName(QStringLiteral("IndCatPictures"));
    CatPictures->SetIndCat(IndCatPictures);
    // The document catalogues work as a pair: FindDocItem searches through the index and the
    // temporary catalogue together, and the events for pipes and embedded items take their
    // document lists from what it finds.
    TempCatDoc = new TCat(this);
    TempCatDoc->setObjectName(QStringLiteral("TempCatDoc"));
    IndCatDoc = new TIndCat(this);
    IndCatDoc->setObjectName(QStringLiteral("IndCatDoc"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(TempCatDoc), static_cast<TCustomCat *>(IndCatDoc)})
        cat->SetId(0);
    TempCatDoc->SetIndCat(IndCatDoc);
    Cat()->SetPicturesCat(CatPictures);
    IndCat()->SetPicturesCat(CatPictures);

    // The numeric ids are the pipe kinds that code compares with: FillDnList tests 2 for plastic
    // and 3 for copper. The entry with id 255 is left out of SUp_All, so it is not offered where
    // that selection is used.
    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("Austauscher"), QStringLiteral("ZAM"), 255, QStringLiteral("Austauscher")},
                               {QStringLiteral("Anderer Rohrtyp"), QStringLiteral("INNE"), 0,
                                QStringLiteral("Anderer Typ|Anderer Rohrtyp.")},
                               {QStringLiteral("Stahlrohre"), QStringLiteral("STALOWE"), 1, QStringLiteral("Stahl|Stahlrohre")},
                               {QStringLiteral("Kunststoffrohre"), QStringLiteral("PLASTIKOWE"), 2,
                                QStringLiteral("Kunststoff|Kunststoffrohre")},
                               {QStringLiteral("Kupferrohre"), QStringLiteral("MIEDZIANE"), 3,
                                QStringLiteral("Kupfer|Kupferrohre")}});
    SUp_All = NewPartSubLookUp(this, "SUp_All", LUp_Types, {0, 1, 2, 3});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    // Offers the entries of the index catalogue, narrowed to the kinds listed in SUp_All, so both
    // must exist before this point.
    LUp_All = new TCatLookUp(this);
    LUp_All->setObjectName(QStringLiteral("LUp_All"));
    LUp_All->SetCat(IndCat());
    LUp_All->SetSubLookUp(SUp_All);
    LUp_All->SetLookUpGroup(LUpG_AllSelections());
    // Stays empty until a diameter list is asked for; FillDnList fills it anew for one pipe or
    // type just before it is pulled down.
    LUp_Dn = NewPartLookUp(this, "LUp_Dn", {});
    // The undefined integer stands for the standard state, so a type can leave its state open,
    // while 0 and 1 are definite states. Both state fields in BuildProjectRecords use this
    // look-up, which therefore has to be created before them.
    LUp_PipeState = NewPartLookUp(this, "LUp_PipeState",
                                  {{QStringLiteral("Standard"), QString(), UndefInt,
                                    QStringLiteral("Standardzustand der Leitungen.")},
                                   {QStringLiteral("Geplant"), QStringLiteral("P"), 0, {}},
                                   {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1, {}}});
    // Filled by UpdateProjectDataPipes with one entry per existing slot of the type table.
    LUp_ProjectDataPipes = NewPartLookUp(this, "LUp_ProjectDataPipes", {});
    LUp_ProjectResPipes = NewPartLookUp(this, "LUp_ProjectResPipes", {});

    BuildLookUps();
    LUp_ConnTypes = NewPartLookUp(this, "LUp_ConnTypes", {});
    FillConnTypesLookUp(*LUp_ConnTypes);
    // Refers to entries of LUp_ConnTypes by their ids, so that look-up is filled first. The order
    // of the ids here is independent of the order in which the look-up was filled.
    SLUp_ConnTypes = NewPartSubLookUp(this, "SLUp_ConnTypes", LUp_ConnTypes,
                                      {UndefInt, 105, 100, 205, 200, 120, 125, 130, 225, 220, 10, 15, 5, 0, 115, 110});
    BuildProjectRecords();
    BuildDialogs();
    InstallCatalogueEvents();
    // Needs the three switch fields made by BuildProjectRecords. From here the catalogue hooks
    // carry the starting values of the switches even if the user never touches them.
    PassSelectionOptions();
    // From this line DM_CatPipes can answer this module, which now has its records, dialogs and
    // events.
    CurrentModule().Add(this);
    DataModuleCreate();
    // The extended windows of the pipe catalogue are off unless the user switched them on.
    LoadExtendedWindowSettings(*this, false);
    InstallPipeProjectServices();
    // Fills the slots of the type table, which are null until now. Storing and checking go through
    // the designer's slots without testing for null, so this has to run before either of them.
    ClearProjectPipeTypes(false);
    // Called last, so an installer finds a finished module with its type table filled.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

// A hook held in a local static. The constructor reads it once, so it must be set before the
// module is created; left empty, the module works without installing forms.
std::function<void(TDM_CatPipes &)> &TDM_CatPipes::FormsInstaller()
{
    static std::function<void(TDM_CatPipes &)> installer;
    return installer;
}

void TDM_CatPipes::BuildDialogs()
{
    for (TCatDlg *dlg : {CatDlg(), IndCatDlg()}) {
        dlg->SetCaption(QStringLiteral("Rohrkatalog"));
        dlg->SetHelpContext(62500);
    }
    CatDlg()->SetListCaption(QStringLiteral("Symbole von Rohren"));
    IndCatDlg()->SetListCaption(QStringLiteral("Symbole rur"));
    // The manager dialog may be missing on either catalogue, therefore the test before it is used.
    for (TCatManagerDlg *dlg : {Cat()->GetCatManagerDlg(), IndCat()->GetCatManagerDlg()})
        if (dlg) {
            dlg->SetCaption(QStringLiteral("Rohrgarnitur"));
            dlg->SetSelNoLimit(48);
        }
    Cat()->DefaultExt = QStringLiteral("pipe");
    Cat()->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Rury (*.pipe)|*.pipe|Rury 16 (*.ru#)|*.ru#");
    Cat()->FilterIndex = 2;
    Cat()->OpenTitle = QString::fromUtf8("Otwórz rury");
    Cat()->StoreTitle = QStringLiteral("Zachowaj rury");
    Cat()->SetAllowDuplicates(false);
    CatPictures->DefaultExt = QStringLiteral("sbl");
    CatPictures->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Bloki systemowe (*.sbl)|*.sbl");
    CatPictures->FilterIndex = 2;
    // Takes the member pointer by reference, so the call both creates the dialog and stores it in
    // the module. The module is passed as parent and so owns it.
    const auto make = [this](TCatDlg *&dlg, const char *name, const char *caption) {
        dlg = new TCatDlg(this);
        dlg->setObjectName(QLatin1String(name));
        dlg->SetCaption(QString::fromUtf8(caption));
        dlg->SetOptions(CatOption(voInfoItemBtn) | CatOption(voSeltyp));
    };
    // The dialogs with the suffix 2 are for viewing, those without it for editing and selecting.
    // Connection elements and sets have a single dialog that serves all three uses;
    // PrepareEmbeddedCatalogue makes the assignment.
    make(CatDztDlg, "CatDztDlg", "Mit Rohren in Verbindung stehender Armaturenkatalog");
    make(CatDztDlg2, "CatDztDlg2", "Mit Rohren in Verbindung stehender Armaturenkatalog");
    make(CatFittDlg, "CatFittDlg", "Mit Rohren in Verbindung stehender Fittinge-Katalog");
    make(CatFittDlg2, "CatFittDlg2", "Mit Rohren in Verbindung stehender Fittinge-Katalog");
    make(CatConnDlg, "CatConnDlg", "Mit Rohren in Verbindung stehender Anschlusselementekatalog");
    make(CatSetDlg, "CatSetDlg", "Mit Rohren in Verbindung stehender Garniturenkatalog");
    make(CatPicturesDlg, "CatPicturesDlg", "Rohrkatalog - Bilder");
    CatPictures->SetEditCatDlg(CatPicturesDlg);
    CatPictures->SetSelectCatDlg(CatPicturesDlg);
    CatPictures->SetViewCatDlg(CatPicturesDlg);
}

// Connects the catalogues with the methods of this module. The lambdas capture the module itself,
// so the destructor resets the handlers for forms, selection, finding, drawing, measuring and
// documents before the members disappear.
void TDM_CatPipes::InstallCatalogueEvents()
{
    Cat()->OnLoadItems = [this](QObject *sender, QString &file, TFileVerInfo *&info, bool &useDefault) {
        CatLoadItems(sender, file, info, useDefault);
    };
    Cat()->OnStoreItems = [this](QObject *sender, QString &file, TFileVerInfo *&info, bool &useDefault) {
        CatStoreItems(sender, file, info, useDefault);
    };
    Cat()->OnInsertItemQuery = [this](QObject *sender, TCatItem *item, bool &canDoIt) {
        CatInsertItemQuery(sender, item, canDoIt);
    };
    Cat()->OnGetNewItem = [this](QObject *sender, TCatItem *&item) { CatGetNewItem(sender, item); };
    CatPictures->OnLoadItems = [this](QObject *sender, QString &file, TFileVerInfo *&info, bool &useDefault) {
        CatPicturesLoadItems(sender, file, info, useDefault);
    };
    CatPictures->OnStoreItems = [this](QObject *sender, QString &file, TFileVerInfo *&info, bool &useDefault) {
        CatPicturesStoreItems(sender, file, info, useDefault);
    };
    CatPictures->OnInsertItemQuery = [this](QObject *sender, TCatItem *item, bool &canDoIt) {
        CatPicturesInsertItemQuery(sender, item, canDoIt);
    };
    CatPictures->OnGetNewItem = [this](QObject *sender, TCatItem *&item) { CatPicturesGetNewItem(sender, item); };
    // Full and index catalogue of the pictures share drawing, measuring and selection, so a
    // picture looks and behaves the same whichever of the two is shown.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(CatPictures), static_cast<TCustomCat *>(IndCatPictures)}) {
        cat->OnDrawCatItem = [this](QObject *control, QPainter &canvas, TCatItem *item, const QRect &rect,
                                    quint32 state, TCatControlType, bool &) {
            CatPicturesDrawCatItem(control, canvas, item, rect, state);
        };
        cat->OnMeasureCatItem = [this](QObject *, QPainter *, TCatItem *, qint32 &height, TCatControlType) {
            CatPicturesMeasureCatItem(height);
        };
        cat->OnItemSelChange = [this](QObject *sender, TCatItem *item, bool getData) {
            CatPicturesItemSelChange(sender, item, getData);
        };
    }
    // Lets the index catalogue turn one of its entries into the full pipe: the handler searches
    // the symbol in the module and hands back the catalogue item.
    IndCat()->OnFindCatItemEx = [this](const QString &symbol, const QString &pipeSymbol, TCatItem *&item) {
        CatFindCatItemEx(symbol, pipeSymbol, item);
    };
    IndCatDoc->OnFindCatItemEx = [this](const QString &symbol, const QString &pipeSymbol, TCatItem *&item) {
        IndCatDocFindCatItemEx(symbol, pipeSymbol, item);
    };
    // Installed on both pipe catalogues, so documents are found whether a full pipe or an index
    // entry is asked.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        cat->OnGetDocItems = [this](TCatItem *item, TObjectCollection *&docs) { CatGetDocItems(item, docs); };
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        cat->OnGetFormEx = [this](QObject *sender, qint32 mode, QObject *&form, TCatItem *item) {
            CatGetFormEx(sender, mode, form, item);
        };
    // Runs each time the item record is linked to another object, which keeps the colours of the
    // producer field in step with the item shown.
    R_CatItem()->OnLinkObject = [this](TCustomQXDBRecord *) { R_CatItemLinkObject(); };
}

// Hook that builds the form of a pipe. While it is empty CatGetFormEx answers no form for pipes,
// though the records are still prepared.
TDM_CatPipes::TFormMaker &TDM_CatPipes::FormMaker()
{
    static TFormMaker maker;
    return maker;
}

// The same kind of hook for material items, which get a form of their own in CatGetFormEx.
TDM_CatPipes::TMaterialFormMaker &TDM_CatPipes::MaterialFormMaker()
{
    static TMaterialFormMaker maker;
    return maker;
}

// Hook that supplies the record for picture blocks. Without it, or when it answers null, choosing
// a picture links nothing.
TDM_CatPipes::TRecordSource &TDM_CatPipes::BlockRecord()
{
    static TRecordSource source;
    return source;
}

// With useDefault set to true the work is left to the catalogue itself. The handlers for loading
// and storing add nothing of their own, and the insert queries accept whatever item comes.
void TDM_CatPipes::CatLoadItems(QObject *, QString &, TFileVerInfo *&, bool &useDefault) { useDefault = true; }
void TDM_CatPipes::CatStoreItems(QObject *, QString &, TFileVerInfo *&, bool &useDefault) { useDefault = true; }
void TDM_CatPipes::CatInsertItemQuery(QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; }
// Answers no item, so this module itself never supplies a new pipe; the picture handler below does
// the same.
void TDM_CatPipes::CatGetNewItem(QObject *, TCatItem *&item) { item = nullptr; }
void TDM_CatPipes::CatPicturesLoadItems(QObject *, QString &, TFileVerInfo *&, bool &useDefault) { useDefault = true; }
void TDM_CatPipes::CatPicturesStoreItems(QObject *, QString &, TFileVerInfo *&, bool &useDefault) { useDefault = true; }
void TDM_CatPipes::CatPicturesInsertItemQuery(QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; }
void TDM_CatPipes::CatPicturesGetNewItem(QObject *, TCatItem *&item) { item = nullptr; }

void TDM_CatPipes::CatPicturesDrawCatItem(QObject *control, QPainter &canvas, TCatItem *item, const QRect &rect,
                                          quint32 state)
{
    DrawingServices().DrawCatItemRowWithBlock(control, canvas, item, state, rect);
}

// The height comes from the same services that draw the row, so a picture always fits the row
// measured for it.
void TDM_CatPipes::CatPicturesMeasureCatItem(qint32 &height) { height = DrawingServices().BlockRowHeight; }

// Finds the document entry for a symbol. The item is cleared first, so a blank symbol leaves it
// null, and true requires both a successful search and an entry actually found.
bool TDM_CatPipes::FindDocItem(const QString &symbol, TCatItem *&item) const
{
    item = nullptr;
    if (symbol.trimmed().isEmpty())
        return false;
    return TIndCat::GetCachedIndCatItem(symbol.trimmed(), *TempCatDoc, *IndCatDoc, item) && item;
}

// Documents are kept under the symbol of the item, not in the item. A result that is the asked
// item itself is ignored, so the item is not sent back its own list. What is handed out is the
// entry's own collection, not a copy.
void TDM_CatPipes::CatGetDocItems(TCatItem *item, TObjectCollection *&docs) const
{
    docs = nullptr;
    TCatItem *entry = nullptr;
    if (item && FindDocItem(item->GetSymbol(), entry) && entry != item)
        docs = entry->GetDocItems();
}

// The success flag is dropped on purpose of the signature: the caller of this event learns the
// outcome from the item.
void TDM_CatPipes::IndCatDocFindCatItemEx(const QString &symbol, const QString &, TCatItem *&item) const
{
    FindDocItem(symbol, item);
}

// Searches by the stored symbol, not by the displayed one, and accepts only catalogue pipes; any
// other item found under the symbol counts as none.
void TDM_CatPipes::CatFindCatItemEx(const QString &symbol, const QString &, TCatItem *&item)
{
    TCatPipeItem *pipe = nullptr;
    item = FindPipeCatItemBySymbol(symbol, pipe) ? pipe : nullptr;
}

namespace {
// The record belongs to the valve modules, which may not be there. Every user in this module tests
// for null before linking or locking it.
TQXDBRecord *ConnSystemRecord()
{
    TPipeValveModules *modules = PipeValveModules();
    return modules ? modules->ConnSystemRecord() : nullptr;
}
} // namespace

// Chooses the form for an item and prepares the records behind it. The records are unlinked before
// the form is made, so no field still points to the item shown before; the selection event links
// them again. Without an item the records stay unlinked and no form is returned.
void TDM_CatPipes::CatGetFormEx(QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item)
{
    TPipeItemRecords *records = TPipeItemRecords::Of(this);
    TQXDBRecord *connections = ConnSystemRecord();
    R_CatItem()->LinkObject(nullptr);
    records->R_DnItem->LinkObject(nullptr);
    if (connections)
        connections->LinkObject(nullptr);
    auto *cat = qobject_cast<TCustomCat *>(sender);
    // The form now on display is the one passed in, else the catalogue's item form. It has to be
    // taken before form is cleared on the next line, because the form maker receives it as an
    // argument.
    QObject *shown = form ? form : cat ? cat->GetItemForm() : nullptr;
    form = nullptr;
    if (!item)
        return;
    // Tested first because material items are shown by a different maker, which works on a
    // catalogue. When the sender is no catalogue the main pipe catalogue stands in.
    if (dynamic_cast<TCustomMatCatItem *>(item))
        form = MaterialFormMaker() ? MaterialFormMaker()(cat ? cat : Cat(), R_CatItem(), sender) : nullptr;
    else
        form = FormMaker() ? FormMaker()(*this, sender, shown, displayMode, item) : nullptr;
    // Fields can be changed only in the editing mode; viewing and selecting lock all three
    // records.
    const bool readOnly = displayMode != cdmEditItems;
    R_CatItem()->SetFieldsReadOnly(readOnly, false);
    records->R_DnItem->SetFieldsReadOnly(readOnly, false);
    if (connections)
        connections->SetFieldsReadOnly(readOnly, false);
    // These two fields stay locked in editing too, so this has to come after SetFieldsReadOnly,
    // which would have opened them. The result of the search is used untested: both names must
    // exist in the row record.
    for (const char *name : {"PF_DnCapacityL", "PF_DnWeight"})
        records->R_DnItem->FindFieldByName(QLatin1String(name))->SetReadOnly(true);
}

// Links the records to the item chosen in a list. It answers true only when a pipe has been
// linked; for a material item, no item or a foreign one it answers false. When data are to be
// taken from the item it does nothing.
bool TDM_CatPipes::IndCatItemSelChange(QObject *sender, TCatItem *item, bool getDataFromItem)
{
    if (getDataFromItem)
        return false;
    // Outside editing the records follow the selection only if the catalogue has an extended view
    // or selection window. A sender that is not a catalogue is not held back by this test.
    auto *cat = qobject_cast<TCustomCat *>(sender);
    if (cat && !cat->GetViewEx() && !cat->GetSelectEx() && cat->GetDisplayMode() != cdmEditItems)
        return false;
    TPipeItemRecords *records = TPipeItemRecords::Of(this);
    TQXDBRecord *connections = ConnSystemRecord();
    // Only a pipe that is no material item has diameter rows to link. A material item is still
    // linked to the item and connection records, while any other object, or none, unlinks them.
    if (!item || dynamic_cast<TCustomMatCatItem *>(item) || !dynamic_cast<TCatPipeItem *>(item)) {
        TCatItem *linked = dynamic_cast<TCustomMatCatItem *>(item) ? item : nullptr;
        R_CatItem()->LinkObject(linked);
        if (connections)
            connections->LinkObject(linked);
        // Tells the row record that its rows are different now, as a change from a pipe to an item
        // without rows must also be visible there.
        records->RowsChanged();
        return false;
    }
    // The cast needs no test, since the condition above has already returned for everything that
    // is not a pipe.
    records->LinkPipe(static_cast<TCatPipeItem *>(item));
    if (connections)
        connections->LinkObject(item);
    return true;
}

// Links the block record to the chosen picture under the same conditions as the pipe selection:
// not while data are being read from the item, and outside editing only with an extended window.
void TDM_CatPipes::CatPicturesItemSelChange(QObject *sender, TCatItem *item, bool getDataFromItem)
{
    TQXDBRecord *blocks = BlockRecord() ? BlockRecord()() : nullptr;
    if (!blocks || getDataFromItem)
        return;
    auto *cat = qobject_cast<TCustomCat *>(sender);
    if (cat && !cat->GetViewEx() && !cat->GetSelectEx() && cat->GetDisplayMode() != cdmEditItems)
        return;
    blocks->LinkObject(item);
}

// Marks an item that has not been updated by showing the marker field and colouring it and the
// producer red. Both branches set the colours, so the red of the previous item does not remain on
// the next one. With no object linked the item counts as updated.
void TDM_CatPipes::R_CatItemLinkObject()
{
    TCustomQXField *marker = R_CatItem()->FindFieldByName(QStringLiteral("PF_NotUpdated"));
    TCustomQXField *producer = R_CatItem()->FindFieldByName(QStringLiteral("PF_Producer"));
    if (!marker || !producer)
        return;
    const auto *pipe = dynamic_cast<const TCatItem *>(R_CatItem()->LinkedObject());
    const bool notUpdated = pipe && pipe->GetNotUpdated();
    marker->SetVisible(notUpdated);
    marker->SetBackGroundColor(notUpdated ? QXColors::clRed : SysColorValue(15));
    producer->SetBackGroundColor(notUpdated ? QXColors::clRed : QXColors::clWindow);
}

// Opens the picture catalogue and passes the chosen symbol on through setText. The inner function
// holds setText by reference, so it may be called only while this method is running. The local
// result is needed for the call alone and is not read.
void TDM_CatPipes::PF_PictureSymbolHelp(const QString &text, const std::function<void(const QString &)> &setText)
{
    QString result;
    CatPictures->ExecuteEditDlgForField(text, nullptr, result, [&setText](TCustomCat *, const QString &symbol) {
        if (setText)
            setText(symbol);
    });
}

// The drop-down button has no list of its own; it opens the same dialog as the help button.
void TDM_CatPipes::PF_PictureSymbolPullDown(const QString &text, const std::function<void(const QString &)> &setText)
{
    PF_PictureSymbolHelp(text, setText);
}

// Makes a catalogue embedded in a pipe usable in a window: dialogs come from this module,
// handlers, item classes and images from the module that owns the corresponding full catalogue. It
// is run before every opening, so the handlers are those the source has at that moment.
void TDM_CatPipes::PrepareEmbeddedCatalogue(TPipeEmbeddedCat &cat, TPipeEmbeddedKind kind)
{
    TPipeValveModules *modules = PipeValveModules();
    TCustomCat *source = modules ? modules->SourceCatalogue(kind) : nullptr;
    TCatDlg *edit = nullptr;
    TCatDlg *view = nullptr;
    // Valves and fittings have separate dialogs for editing and viewing, the other two kinds use
    // one dialog for both. Should a kind match no case, both pointers stay null and
    // OpenEmbeddedCatalogue answers false.
    switch (kind) {
    case TPipeEmbeddedKind::Valves: edit = CatDztDlg; view = CatDztDlg2; break;
    case TPipeEmbeddedKind::Fittings: edit = CatFittDlg; view = CatFittDlg2; break;
    case TPipeEmbeddedKind::Connections: edit = view = CatConnDlg; break;
    case TPipeEmbeddedKind::Sets: edit = view = CatSetDlg; break;
    }
    cat.SetEditCatDlg(edit);
    cat.SetSelectCatDlg(edit);
    cat.SetViewCatDlg(view);
    // Fittings take their item types from the valve module instead of from their source catalogue,
    // which is why the general assignment further down leaves them out.
    if (kind == TPipeEmbeddedKind::Fittings && modules && modules->ValveTypes())
        cat.SetItemsTypeLookUp(modules->ValveTypes());
    // Documents of an embedded item: pipe symbol, the kind's marker and the item's symbol.
    static const QString markers[] = {QStringLiteral("¦D"), QStringLiteral("¦F"), QStringLiteral("¦C"),
                                      QStringLiteral("¦S")};
    // Indexed by the numeric value of the kind, so the markers must stand in the order of the
    // enumeration. The marker goes between both symbols: pipe P1 and item T2 with the marker ¦F
    // are looked up as P1¦FT2, which keeps equal item symbols of different pipes or kinds apart.
    const QString marker = markers[int(kind)];
    // The catalogue belongs to a pipe and can be destroyed while a copy of the handler still
    // exists. QPointer turns null in that case and the handler then answers no documents.
    QPointer<TPipeEmbeddedCat> catRef(&cat);
    cat.OnGetDocItems = [this, catRef, marker](TCatItem *item, TObjectCollection *&docs) {
        docs = nullptr;
        const TCatPipeItem *pipe = catRef ? catRef->GetOwnerPipe() : nullptr;
        TCatItem *entry = nullptr;
        if (item && pipe && FindDocItem(pipe->GetSymbol() + marker + item->GetSymbol(), entry) && entry != item)
            docs = entry->GetDocItems();
    };
    // Without a source module the catalogue keeps its dialogs and the document handler set above,
    // but receives no handlers, item classes or images.
    if (!source)
        return;
    if (kind != TPipeEmbeddedKind::Fittings)
        cat.SetItemsTypeLookUp(source->GetItemsTypeLookUp());
    cat.OnGetFormEx = source->OnGetFormEx;
    cat.OnItemSelChange = source->OnItemSelChange;
    cat.OnGetDataFromControls = source->OnGetDataFromControls;
    cat.OnGetNewItem = source->OnGetNewItem;
    cat.OnInsertItemQuery = source->OnInsertItemQuery;
    cat.OnDeleteItemQuery = source->OnDeleteItemQuery;
    cat.ItemsClassTypeLookUp = source->ItemsClassTypeLookUp;
    cat.NewCatItemClassTypeId = source->NewCatItemClassTypeId;
    // Sets keep the images they have; the other three kinds show those of their source catalogue.
    if (kind != TPipeEmbeddedKind::Sets) {
        cat.SetImages(source->GetImages());
        cat.SetImageIndex(source->GetImageIndex());
    }
}

// Prepares the catalogue first, because the dialog asked for on the next line is assigned there.
// The chosen symbol is dropped; the caller gets only the dialog's answer.
bool TDM_CatPipes::OpenEmbeddedCatalogue(TPipeEmbeddedCat &cat, TPipeEmbeddedKind kind, bool edit)
{
    PrepareEmbeddedCatalogue(cat, kind);
    TCatDlg *dlg = edit ? cat.GetEditCatDlg() : cat.GetViewCatDlg();
    if (!dlg)
        return false;
    QString result;
    return edit ? dlg->ExecuteEdit(QString(), result) : dlg->ExecuteView(QString(), result);
}

// Takes the module apart in an order that leaves no pointer into freed objects: handlers first,
// then the record links, then the types, and last the entry among the live modules.
TDM_CatPipes::~TDM_CatPipes()
{
    // The handlers reach this module: the base and the components outlive its members.
    R_CatItem()->OnLinkObject = nullptr;
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat()),
                            static_cast<TCustomCat *>(CatPictures), static_cast<TCustomCat *>(IndCatPictures)}) {
        cat->OnGetFormEx = nullptr;
        cat->OnItemSelChange = nullptr;
        cat->OnFindCatItemEx = nullptr;
        cat->OnDrawCatItem = nullptr;
        cat->OnMeasureCatItem = nullptr;
        cat->OnGetDocItems = nullptr;
    }
    IndCatDoc->OnFindCatItemEx = nullptr;
    // These records point to a pipe type and to one of its rows, so they must be released before
    // the types are destroyed below. The silent form is used because nobody needs to react to the
    // change any more.
    for (TQXDBRecord *record : {R_ProjectPipeDnData, R_ProjectPipeData})
        record->LinkObjectSilently(nullptr);
    FCurrentType = nullptr;
    // Destroyed here by hand rather than with the members, so the module is still complete and
    // registered while the types go.
    for (auto &type : FTypes)
        type.reset();
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatPipes::GetFileVerInfo() const { return PipeCatalogueVerInfo(); }

// Builds the records for pipe types, diameter rows and project defaults, and adds the selection
// fields to the calculation parameters. Type and row fields are bound to property names of the
// linked object, so they show another type as soon as the link changes; the fields of the project
// defaults keep their values themselves.
void TDM_CatPipes::BuildProjectRecords()
{
    // The insulation of a type or of a diameter row: upper case and checked; a bare whole number
    // entered clears the thickness formula and value of the current diameter row.
    const auto newInsulationField = [this](TQXDBRecord *record, const char *name) {
        // Two properties are named: the first takes the entry, the second supplies the value that
        // applies when nothing has been entered. The other fields with a D_ property follow the
        // same pattern.
        auto *field = Field<TPropertyStringField>(this, record, name, QStringLiteral("Isolierung"),
                                                  "D_InsulationDisplaySymbol", "InsulationDisplaySymbol");
        field->SetCharCase(TEditCharCase::ecUpperCase);
        field->SetMaxLength(512);
        InstallInsulationCheck(field);
        // Replaces the default storing, so the text must be written by the handler itself, in the
        // form that InsulationEntryToStore gives it.
        field->OnSetText = [this](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
            useDefaultProc = false;
            if (InsulationEntryIsBareInteger(text))
                if (auto *row = dynamic_cast<TDatPipeTypeDnItem *>(R_ProjectPipeDnData->LinkedObject())) {
                    row->FForGIns.clear();
                    row->FGIns = UndefReal;
                }
            static_cast<TPropertyStringField *>(sender)->SetAsString(InsulationEntryToStore(text));
        };
        return field;
    };

    // The pipe types.
    R_ProjectPipeData = NewPartRecord(this, "R_ProjectPipeData");
    TQXDBRecord *t = R_ProjectPipeData;
    t->BeginLoading();
    // The letter follows from the slot of the type, and the types are stored in slot order, so the
    // field is neither editable nor written to the project.
    auto *typ = Field<TPropertyStringField>(this, t, "PF_DatPipeType", QStringLiteral("Typ"), "TypStr");
    typ->SetReadOnly(true);
    typ->SetStoreEnabled(false);
    typ->SetMaxLength(3);
    PF_DatPipeSymbol = Field<TPropertyStringField>(this, t, "PF_DatPipeSymbol", QStringLiteral("Symbol"), "DisplaySymbol");
    PF_DatPipeSymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DatPipeSymbol->SetMaxLength(20);
    // A blank symbol passes, because an unused type is allowed. Otherwise the displayed symbol
    // must lead to a catalogue pipe; the message is left in the last check result even when it is
    // not shown, so that the caller can still read its text.
    PF_DatPipeSymbol->OnCheckText = [this](TCustomQXField *, bool showErrMsg, bool, const QString &text,
                                           quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        TCatPipeItem *pipe = nullptr;
        result = IsBlankText(text) || FindPipeCatItem(text, pipe) ? 0 : 5;
        if (result != 0) {
            LastCheckResult().SetMessage(vkString, TextUnknownPipe, {text.trimmed()});
            LastCheckResult().Failed = true;
            if (showErrMsg)
                ReportCheckResult();
        }
    };
    PF_DatPipeInsulationDisplaySymbol = newInsulationField(t, "PF_DatPipeInsulationDisplaySymbol");
    Field<TPropertyStringField>(this, t, "PF_DatDNPrefix", QStringLiteral("DN Präfix"), "D_DNPrefix", "DNPrefix")
        ->SetMaxLength(9);
    PF_DatK = FormulaField(this, t, "PF_DatK", QStringLiteral("K"), "D_K", "K", "D_ForK", 3, 0, 3, 1000);
    PF_DatGK = FormulaField(this, t, "PF_DatGK", QStringLiteral("G!-K"), "D_GK", "GK", "D_ForGK", 2, 0, 3, 1000);
    FormulaField(this, t, "PF_DatPipeTypeRmaxCH", QStringLiteral("R!-max!="), "D_RmaxCH", "RmaxCH", "D_ForRmaxCH", 0, 20,
                 1000);
    FormulaField(this, t, "PF_DatWminCHCor", QStringLiteral("W!-min"), "D_WminCHCor", "WminCHCor", "D_ForWminCHCor", 1,
                 0.1, 2);
    FormulaField(this, t, "PF_DatWmaxCHCor", QStringLiteral("W!-max"), "D_WmaxCHCor", "WmaxCHCor", "D_ForWmaxCHCor", 1,
                 0.5, 5);
    auto *state = Field<TPropertyLookUpField>(this, t, "PF_DatDState", QStringLiteral("Zustand"), "D_DefState", "DefState");
    state->SetLookUp(LUp_PipeState);
    state->SetRequired(false);
    Field<TPropertyStringField>(this, t, "PF_DatPipesRemarks", QStringLiteral("Bemerkungen"), "Remarks")->SetMaxLength(512);
    // Adds the comparison with the catalogue pipe to the normal check. The entry is in millimetres
    // and is divided by 1000 for CheckRoughness: with a catalogue value of 0.0001 m an entry of
    // 0.02 gives 0.00002 m, below the limit of 0.000024999 m, and is refused. Text that is no
    // plain number, such as a formula, gets the type check alone.
    for (TPropertyFloatField *k : {PF_DatK})
        k->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                quint8 &result, bool &useDefaultProc) {
            useDefaultProc = false;
            result = sender->CheckTextByType(text, strict, showErrMsg);
            double mm = UndefReal;
            if (result == 0 && FCurrentType && !IsBlankText(text) && TryPlainTextToReal(text.trimmed(), mm)
                && !CheckRoughness(FCurrentType->GetDisplaySymbol(), showErrMsg, mm / 1000.0))
                result = 5;
        };
    FinishPartRecord(t);

    // The diameter rows of the current type.
    R_ProjectPipeDnData = NewPartRecord(this, "R_ProjectPipeDnData");
    TQXDBRecord *d = R_ProjectPipeDnData;
    d->BeginLoading();
    auto *enabled = Field<TPropertyIntegerField>(this, d, "PF_DatDnEnabledExt", QStringLiteral("Verf."), "D_EnabledExt",
                                                 "EnabledExt");
    // Zero and negative values are allowed as entries; CheckProjectPipeTypes passes over rows
    // whose value is not positive.
    enabled->SetMinValue(-127);
    enabled->SetMaxValue(127);
    PF_DatDnEnabledExt = enabled;
    // The three diameters come from the catalogue, so they are shown but neither edited nor
    // stored. Dnom is shown as a whole number unchanged, the other two are turned from metres to
    // millimetres: 0.0213 appears as 21.3.
    for (const auto &[name, caption, prop] : {std::tuple{"PF_DatDnDnom", "D!-nom", "Dnom"},
                                              std::tuple{"PF_DatDnDout", "D!-zew", "Dout"},
                                              std::tuple{"PF_DatDnDins", "D!-wew", "Dins"}}) {
        auto *field = Field<TPropertyFloatField>(this, d, name, QString::fromLatin1(caption), prop);
        field->SetReadOnly(true);
        field->SetStoreEnabled(false);
        field->SetDisplayScale(QByteArray(prop) == "Dnom" ? 1 : 1000);
        field->SetNumFp(QByteArray(prop) == "Dnom" ? 0 : 1);
    }
    PF_DatDnInsulationDisplaySymbol = newInsulationField(d, "PF_DatDnInsulationDisplaySymbol");
    PF_DatDnGIns = FormulaField(this, d, "PF_DatDnGIns", QStringLiteral("G!-izol"), "GIns", nullptr, "ForGIns", 0,
                                1, 200, 1000);
    PF_DatDnK = FormulaField(this, d, "PF_DatDnK", QStringLiteral("K"), "D_K", "K", "D_ForK", 3, 0, 3, 1000);
    FormulaField(this, d, "PF_DatDnGK", QStringLiteral("G!-k"), "D_GK", "GK", "D_ForGK", 2, 0, 3, 1000);
    // One line of the limit table below: field name, caption, property of the entry, property of
    // the default, property of the formula, bounds, and whether the column is shown.
    struct Limit {
        const char *name, *caption, *value, *def, *formula;
        double min, max;
        bool visible;
    };
    // Only the three heating limits are visible. The hidden ones for water supply and circulation
    // are still fields of the record, and CheckProjectPipeTypes checks them by name, so a renamed
    // field must be renamed there as well.
    const Limit limits[] = {
        {"PF_DatDnWminWaterSupply", "W!-min", "D_WminWaterSupply", "WminWaterSupply", "D_ForWminWaterSupply", 0, 0.5, false},
        {"PF_DatDnWmaxWaterSupply", "W!-max", "D_WmaxWaterSupply", "WmaxWaterSupply", "D_ForWmaxWaterSupply", 0.3, 3, false},
        {"PF_DatDnRmaxWaterSupply", "R!-max", "D_RmaxWaterSupply", "RmaxWaterSupply", "D_ForRmaxWaterSupply", 50, 7000, false},
        {"PF_DatDnWminCyr", "W!-minCyr", "D_WminCyr", "WminCyr", "D_ForWminCyr", 0, 0.5, false},
        {"PF_DatDnWmaxCyr", "W!-maxCyr", "D_WmaxCyr", "WmaxCyr", "D_ForWmaxCyr", 0.3, 2, false},
        {"PF_DatDnRmaxCyr", "R!-maxCyr", "D_RmaxCyr", "RmaxCyr", "D_ForRmaxCyr", 30, 2000, false},
        {"PF_DatDnWminCH", "W!-min", "D_WminCH", "WminCH", "D_ForWminCH", 0, 0.5, true},
        {"PF_DatDnWmaxCH", "W!-max", "D_WmaxCH", "WmaxCH", "D_ForWmaxCH", 0.1, 3, true},
        {"PF_DatDnRmaxCH", "R!-max!=", "D_RmaxCH", "RmaxCH", "D_ForRmaxCH", 20, 1000, true},
    };
    for (const Limit &l : limits)
        FormulaField(this, d, l.name, QString::fromLatin1(l.caption), l.value, l.def, l.formula, 2, l.min, l.max)
            ->SetVisible(l.visible);
    Field<TPropertyStringField>(this, d, "PF_DatDnRemarks", QStringLiteral("Bemerkungen"), "Remarks");
    // Hidden from the user, but, unlike PF_DatDnDnom, not excluded from storing.
    Field<TPropertyIntegerField>(this, d, "PF_DatDnDnomStore", QStringLiteral("Dnom"), "DnomStore")->SetVisible(false);
    FinishPartRecord(d);

    // The project defaults.
    R_ProjectData = NewPartRecord(this, "R_ProjectData");
    // These fields hold the values that apply to the project as a whole. They are written between
    // the types and the selections in StoreProjectPart.
    R_ProjectData->BeginLoading();
    PF_InsulationDisplaySymbol =
        NewPartField<TDataStringField>(this, R_ProjectData, "PF_InsulationDisplaySymbol", QStringLiteral("Isolierung"));
    PF_InsulationDisplaySymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_InsulationDisplaySymbol->SetMaxLength(512);
    InstallInsulationCheck(PF_InsulationDisplaySymbol);
    PF_InsulationDisplaySymbol->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        useDefaultProc = false;
        static_cast<TDataStringField *>(sender)->SetAsString(InsulationEntryToStore(text));
    };
    auto *defState = NewPartField<TDataLookUpField>(this, R_ProjectData, "PF_DefState", QStringLiteral("Zustand"));
    defState->SetLookUp(LUp_PipeState);
    // Starts as 0, the planned state of LUp_PipeState, and not as the undefined standard entry.
    defState->SetAsInteger(0);
    PF_DefState = defState;
    // The default is 150 Pa/m, and entries are accepted from 20 to 1000, the same upper and lower
    // bound that the field of a single type has.
    PF_RMaxCH = NewDataFloatPartField(
        this, R_ProjectData, "PF_RMaxCH",
        QStringLiteral("Maximaler spezifischer linearer Druckverlust in Leitungen, R!-max!=, [Pa/m!=]"), 150, 20, 1000,
        0, 10);
    PF_ActivePipeDisplaySymbol =
        NewPartField<TDataStringField>(this, R_ProjectData, "PF_ActivePipeDisplaySymbol", QString());
    // Holds a caption worked out by SetCurrentPipeType, so there is nothing worth storing.
    PF_ActivePipeDisplaySymbol->SetStoreEnabled(false);
    FinishPartRecord(R_ProjectData);

    // The selection switches and velocity defaults.
    TQXDBRecord *p = R_CalcParams();
    p->BeginLoading();
    auto flag = [this, p](const char *name, const char *caption) {
        auto *field = NewPartField<TDataBooleanField>(this, p, name, QString::fromUtf8(caption));
        // The switches start switched on. The value is set before OnChange is attached further
        // down, because that handler reads all three fields and the later ones do not exist yet at
        // this moment.
        field->SetAsBoolean(true);
        return field;
    };
    PF_NoSelNeedOrder = flag("PF_NoSelNeedOrder", "Keine nur auf Bestellung erhältlichen Rohrdurchmesser auswählen");
    PF_NoSelRemoved = flag("PF_NoSelRemoved", "Keine aus der Produktion zurückgezogenen Rohrdurchmesser auswählen");
    PF_NoSelNotRecommend = flag("PF_NoSelNotRecommend", "Keine vom Produzenten nicht empfohlenen Rohrdurchmesser auswählen");
    // The catalogue pipes read the switches through their hooks.
    for (TCustomBooleanField *field : {PF_NoSelNeedOrder, PF_NoSelRemoved, PF_NoSelNotRecommend})
        field->OnChange = [this](TCustomQXField *) { PassSelectionOptions(); };
    // The numbers after the caption begin with default, minimum and maximum, in m/s. Copper has
    // its own upper velocity, with a default of 1.0 against 3.0 for the other pipes.
    PF_DefWminCHCor = NewDataFloatPartField(this, p, "PF_DefWminCHCor", QString(), 1.0, 0.1, 2, 1, 0.1);
    PF_DefWmaxCHCor = NewDataFloatPartField(this, p, "PF_DefWmaxCHCor", QString(), 3.0, 0.5, 5, 1, 0.1);
    PF_DefWmaxCHCorCU = NewDataFloatPartField(this, p, "PF_DefWmaxCHCorCU", QString(), 1.0, 0.5, 5, 1, 0.1);
    // A velocity: default 2 m/s within 0.1 .. 5 m/s.
    PF_OnePipeBypassWmax = NewDataFloatPartField(
        this, p, "PF_OnePipeBypassWmax",
        QStringLiteral("Maximale Geschwindigkeit in Bypass-Leitungen in Einrohrinstallationen, [m/s!=]"), 2.0, 0.1, 5,
        1, 0.1);
    PF_OnePipeBypassWmax->SetAsFloat(2.0);
    FinishPartRecord(p);
}

// Creates the fixed lists whose ids are used as numbers elsewhere. Captions may be translated or
// reworded, but an id must keep its meaning, since properties hold the id and not the text.
void TDM_CatPipes::BuildLookUps()
{
    // The literals contain characters outside ASCII and have to be decoded as UTF-8.
    const auto L = [](const char *text) { return QString::fromUtf8(text); };
    LUp_PipesConnTypes = NewPartLookUp(this, "LUp_PipesConnTypes", {});
    const char *joints[] = {"Stahlrohre mit Gewinde", "Quetschverschraubt", "Clamped screwed", "Gepresst", "Verklebt",
                            "Verschweißt", "Gelötet", "Geschweißt", "Ineinandergepresst", "Muffe"};
    // The id is the position in the list above, so a new joint may only be appended, and the bound
    // 10 has to grow with it.
    for (qint32 i = 0; i < 10; ++i)
        LUp_PipesConnTypes->AddNewItem(L(joints[i]), QString(), i);
    LUp_Dng = NewPartLookUp(this, "LUp_Dng", {{QStringLiteral("Durchmesser nicht angegeben."), QString(), UndefInt, {}}});
    // The standard nominal diameters; the id is the position from 0 to 18, so DN 25 has the id 3.
    // The undefined entry comes first in the list but has no position of its own.
    const int dng[] = {10, 15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300, 350, 400, 450, 500};
    for (qint32 i = 0; i < 19; ++i)
        LUp_Dng->AddNewItem(QString::number(dng[i]), QString::number(dng[i]), i);
    LUp_DnInch = NewPartLookUp(this, "LUp_DnInch", {});
    // Same positions as the metric list, so one index serves both: 3 stands for DN 25 there and
    // for 1" here. Neither list may be extended without the other.
    const char *inches[] = {"3/8\"", "1/2", "3/4\"", "1\"", "1 1/4\"", "1 1/2\"", "2\"", "2 1/2\"", "3\"", "4\"",
                            "5\"", "6\"", "8\"", "10\"", "12\"", "14\"", "16\"", "18\"", "20\""};
    for (qint32 i = 0; i < 19; ++i)
        LUp_DnInch->AddNewItem(L(inches[i]), L(inches[i]), i);
    LUp_AddLayType = NewPartLookUp(this, "LUp_AddLayType",
                                   {{QStringLiteral("Keine zusätzliche Schicht"), QStringLiteral("BRA"), UndefInt, {}},
                                    {QStringLiteral("Flexibles Schutzrohr"), QStringLiteral("PES"), 1, {}},
                                    {QStringLiteral("Isolierschicht"), QStringLiteral("IZO"), 2, {}}});
    LUp_LamdaAddLay = NewPartLookUp(this, "LUp_LamdaAddLay",
                                    {{L("0.029 W/(m·K) - Luft"), QStringLiteral("0.029"), 1, {}},
                                     {L("0.035 W/(m·K) - PE-Schaum"), QStringLiteral("0.035"), 2, {}}});
    LUp_KolLuk = NewPartLookUp(
        this, "LUp_KolLuk",
        {{L("Bögen"), QStringLiteral("L"), 0, L("Bei Richtungsänderungen der Leitung werden standardmäßig Bögen angenommen.")},
         {QStringLiteral("Rohrbogen"), QStringLiteral("K"), 1,
          L("Bei Richtungsänderungen der Leitung werden Rohrbögen angenommen.")}});
    LUp_Odg = NewPartLookUp(this, "LUp_Odg", {});
    const struct {
        const char *caption, *id;
    } branches[] = {{"T-Stück Durchlauf", "TRP"},
                    {"T-Stück Abzweigung", "TRO"},
                    {"Kreuzstück Durchgang", "CZWP"},
                    {"Kreuzstück Abzweigung", "CZWO"},
                    {"Verzweigung vom Typ T", "ROZG"}};
    // The id is again the position, and the hint is put together from the caption and a common
    // ending.
    for (qint32 i = 0; i < 5; ++i)
        LUp_Odg->AddNewItem(L(branches[i].caption), L(branches[i].id), i,
                            L(branches[i].caption) + QStringLiteral(" am Vor- oder Rücklauf."));
    LUp_ItemTyp = NewPartLookUp(this, "LUp_ItemTyp", {});
    // The ids are written out because they have gaps. The larger ones are built on the basic ids:
    // supply is 4, vertical supply 10004 and supply of a floor heater 11004, and return and
    // one-pipe follow with 5 and 6 in the same way.
    const struct {
        qint32 id;
        const char *caption, *idStr;
    } kinds[] = {{0, "Kaltwasser", "ZW"},
                 {1, "Warmwasser", "CW"},
                 {2, "Zirkulation", "CYR"},
                 {3, "Kanalisation", "KAN"},
                 {4, "Vorlauf", "!C255¤ZAS!c"},
                 {5, "Rücklauf", "!C16711680¤POW!c"},
                 {6, "Einrohr", "!C128¤1UR!c"},
                 {7, "Kühlung Vorlauf", "CHZ"},
                 {8, "Kühlung Rücklauf", "CHP"},
                 {9, "Obejście jednorurowe pionowe", "BYV"},
                 {10, "Obejście jednorurowe  poziome", "BYH"},
                 {20, "Zasilanie CU z boku", "!C255¤CUSS!c"},
                 {21, "Powrót CU z boku", "!C16711680¤CURS!c"},
                 {22, "Zasilanie CU z dołu", "!C255¤CUSB!c"},
                 {23, "Powrót CU z dołu", "!C16711680¤CURB!c"},
                 {24, "Jednorurowa CU z boku", "!C128¤1CUS!c"},
                 {25, "Jednorurowa CU z dołu", "!C128¤1CUB!c"},
                 {10004, "Vorlauf vertikal", "!C255¤ZASV!c"},
                 {10005, "Rücklauf vertikal", "!C16711680¤POWV!c"},
                 {10006, "Einrohr vertikal", "!C128¤1RURV!c"},
                 {11004, "Zasilanie grzejnika podłogowego", "!C255¤ZASOP!c"},
                 {11005, "Powrót z grzejnika podłogowego", "!C16711680¤POWOP!c"},
                 {11006, "Jedorurwa do grzejnika podłogowego", "!C128¤1RUROP!c"}};
    for (const auto &k : kinds)
        LUp_ItemTyp->AddNewItem(L(k.caption), L(k.idStr), k.id);
    // Each of these selections offers exactly one kind of pipe run, for places where the kind is
    // already settled.
    SLup_ColdWater = NewPartSubLookUp(this, "SLup_ColdWater", LUp_ItemTyp, {0});
    SLup_HotWater = NewPartSubLookUp(this, "SLup_HotWater", LUp_ItemTyp, {1});
    SLup_CyrWater = NewPartSubLookUp(this, "SLup_CyrWater", LUp_ItemTyp, {2});
    SLup_SewWater = NewPartSubLookUp(this, "SLup_SewWater", LUp_ItemTyp, {3});
    SLup_COSupply = NewPartSubLookUp(this, "SLup_COSupply", LUp_ItemTyp, {4});
    SLup_COReturn = NewPartSubLookUp(this, "SLup_COReturn", LUp_ItemTyp, {5});
    SLup_COOnePipe = NewPartSubLookUp(this, "SLup_COOnePipe", LUp_ItemTyp, {6});
    SLup_CoolSupply = NewPartSubLookUp(this, "SLup_CoolSupply", LUp_ItemTyp, {7});
    SLup_CoolReturn = NewPartSubLookUp(this, "SLup_CoolReturn", LUp_ItemTyp, {8});
}

// Copies the three switches to the global hooks from which catalogue pipes read them. The hooks do
// not follow the fields by themselves, so this must run after construction, after a change and
// after loading.
void TDM_CatPipes::PassSelectionOptions()
{
    TPipeCatalogueHooks &hooks = PipeCatalogueHooks();
    hooks.NoSelNeedOrder = NoSelNeedOrder();
    hooks.NoSelRemoved = NoSelRemoved();
    hooks.NoSelNotRecommend = NoSelNotRecommend();
}

// ------------------------------------------------------------------ catalogue files

void TDM_CatPipes::LoadCatalogues(bool sorted)
{
    // Everything is emptied before the sort setting changes, so no old items are left in the
    // previous order. Pipes are then opened through their index, and of the pictures only the
    // index is read; the full picture catalogue stays empty until it is to be edited.
    ClearCatalogues();
    Cat()->SetSorted(sorted);
    OpenIndexedCatalogue(sorted);
    CatPictures->Clear(false);
    CatPictures->SetSorted(sorted);
    IndCatPictures->Clear(false);
    const auto &format = CatBlockServices().BlockCatalogueFormat;
    const QString name = CatPictures->GetFileName();
    const QString file = FindCatalogueFile(name);
    // Pictures are optional: without a format, or when no file is found, the picture index stays
    // empty and no error is raised. The format is tested twice because both the hook and its
    // answer may be empty.
    if (format && format() && !file.isEmpty()) {
        IndCatPictures->LoadFromFile(file, format(), true, false);
        CatPictures->SetFileName(name);
    }
    // Runs in either case, so the index matches its contents even when nothing was loaded.
    IndCatPictures->RefreshIndex();
}

void TDM_CatPipes::LoadEditableCatalogue(bool sorted, bool, bool withPictures)
{
    // The full pipes are loaded every time, the pictures only on request. The second parameter has
    // no effect here.
    LoadCatalogue(sorted);
    if (withPictures)
        LoadEditablePictures();
}

void TDM_CatPipes::LoadEditablePictures(bool)
{
    IndCatPictures->Clear(false);
    // The full picture catalogue is read once; when it says that it needs no loading the file is
    // not opened again.
    if (!CatPictures->NeedsLoading())
        return;
    const auto &format = CatBlockServices().BlockCatalogueFormat;
    const QString name = CatPictures->GetFileName();
    const QString file = FindCatalogueFile(name);
    if (!format || !format() || file.isEmpty())
        return;
    CatPictures->LoadFromFile(file, format(), false, false);
    // The file was loaded by the path that FindCatalogueFile gave. The name read before loading is
    // put back, so a later search starts from the same name.
    CatPictures->SetFileName(name);
    CatPictures->RefreshIndex();
}

// ------------------------------------------------------------------ finds

bool TDM_CatPipes::FindPipeCatItem(const QString &displaySymbol, TCatPipeItem *&item) const
{
    // Searches by the symbol as displayed, ignoring blanks around it. The item is always assigned,
    // so after a failed search, or when the entry is no pipe, it is null and the answer is false.
    item = dynamic_cast<TCatPipeItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
    return item;
}

// The counterpart for the stored symbol, which can differ from the displayed one. Messages,
// entries and project types use the displayed symbol; the index event uses this one.
bool TDM_CatPipes::FindPipeCatItemBySymbol(const QString &symbol, TCatPipeItem *&item) const
{
    item = dynamic_cast<TCatPipeItem *>(FindBySymbol(symbol.trimmed()));
    return item;
}

TCatPipeItem *TDM_CatPipes::GetCurrentCatPipe() const { return dynamic_cast<TCatPipeItem *>(GetCurrentCatItem()); }

// ------------------------------------------------------------------ checks

namespace {
// Records a failed check and always answers false, so a check can end with a single return. The
// message stays in the last check result even if it is not shown, and CheckProjectPipeTypes takes
// its text from there. The kind must suit the arguments, such as vkFloat for the lengths in
// CheckRoughness.
bool FailCheck(qint32 number, const QVariantList &args, bool show, quint8 kind = vkString)
{
    TCheckResult &check = LastCheckResult();
    check.SetMessage(kind, number, args);
    check.Failed = true;
    if (show)
        ReportCheckResult();
    return false;
}
} // namespace

// Tells a blank symbol from an unknown one by different messages. On failure the item is null; on
// success the last check result is cleared, so the message of an earlier check does not linger.
bool TDM_CatPipes::CheckPipeSymbol(const QString &symbol, TCatPipeItem *&item, bool show) const
{
    item = nullptr;
    if (IsBlankText(symbol))
        return FailCheck(TextNoPipeType, {}, show);
    if (!FindPipeCatItem(symbol, item))
        return FailCheck(TextUnknownPipe, {symbol.trimmed()}, show);
    ClearCheckResult();
    return true;
}

// The diameter is examined only after the symbol has been accepted, so pipe is not null here. A
// correct diameter leaves the result that CheckPipeSymbol has already cleared.
bool TDM_CatPipes::CheckPipeDn(const QString &symbol, qint32 dn, bool show) const
{
    TCatPipeItem *pipe = nullptr;
    if (!CheckPipeSymbol(symbol, pipe, show))
        return false;
    if (!pipe->HasDn(dn))
        return FailCheck(TextWrongDn, {dn}, show, vkInteger);
    return true;
}

// Expects the roughness in metres. The symbol must belong to a pipe, since the comparison needs
// its catalogue value.
bool TDM_CatPipes::CheckRoughness(const QString &symbol, bool show, double k) const
{
    TCatPipeItem *pipe = nullptr;
    if (!CheckPipeSymbol(symbol, pipe, show))
        return false;
    // Passes when either value is undefined, because there is nothing to compare. The message
    // shows everything in millimetres, hence the factors of 1000.
    if (Def(k) && Def(pipe->GetK()) && k < KRoughnessFactor * pipe->GetK())
        return FailCheck(TextWrongK, {pipe->GetSymbol(), k * 1000.0, KRoughnessFactor * pipe->GetK() * 1000.0,
                                      KRoughnessMaxMm},
                         show, vkFloat);
    ClearCheckResult();
    return true;
}

// ------------------------------------------------------------------ diameter lists

bool TDM_CatPipes::FillDnList(bool withAutomatic, const TCatPipeItem &pipe, const TDatPipeType *type)
{
    // Adds to LUp_Dn without emptying it, so callers clear it first. The entry for an automatic
    // choice carries the undefined integer, which cannot be mistaken for a row index.
    if (withAutomatic)
        LUp_Dn->AddNewItem(LoadNumberedText(TextChooseDn), QString(), UndefInt);
    for (int i = 0; i < pipe.GetDnCount(); ++i) {
        const QString dn = QString::number(pipe.GetDn(i));
        QString caption = dn;
        // Plastic and copper pipes: the wall in mm with one decimal.
        if ((pipe.GetTyp() == 2 || pipe.GetTyp() == 3) && Def(pipe.GetDout(i)) && Def(pipe.GetDins(i)))
            caption += QLatin1Char('x') + QString::number((pipe.GetDout(i) - pipe.GetDins(i)) * 1000.0 / 2, 'f', 1);
        // The id is the row index and the id text the plain DN. The lists are pulled down with
        // rsIdStr, so the user sees 15x1.0 while 15 is returned.
        TLookUpItem *entry = LUp_Dn->AddNewItem(caption, dn, i);
        // A row not enabled in the type stays in the list and is only greyed, so ids and row
        // indexes remain the same.
        if (type && entry)
            entry->SetEnabled(type->IsRowEnabled(i));
    }
    return true;
}

// Fills the list for a catalogue pipe given by its displayed symbol. The list is cleared before
// the checks, so after an error message it is empty and does not show the diameters of another
// pipe.
bool TDM_CatPipes::FillCatPipeDnList(bool withAutomatic, const QString &symbol)
{
    LUp_Dn->Clear();
    if (IsBlankText(symbol)) {
        ErrorBoxFmt(TextNoPipeType, {});
        return false;
    }
    TCatPipeItem *pipe = nullptr;
    if (!FindPipeCatItem(symbol, pipe)) {
        ErrorBoxFmt(TextUnknownPipe, {symbol.trimmed()});
        return false;
    }
    return FillDnList(withAutomatic, *pipe, nullptr);
}

void TDM_CatPipes::ShowCatPipeDnList(QObject *control, bool withAutomatic, int, int, const QString &symbol)
{
    // The list appears only when it could be filled; otherwise the message has already been shown.
    // The two unnamed numbers are not used.
    if (FillCatPipeDnList(withAutomatic, symbol))
        LUp_Dn->PullDown(control, TReturnStr::rsIdStr, nullptr, QString(), nullptr);
}

// Fills the list for a type of the project, where rows can be disabled by that type. A negative
// index means no type was given; a slot without type or without catalogue pipe is reported with
// the letter of the type.
bool TDM_CatPipes::FillPipeTypeDnList(bool withAutomatic, qint32 index)
{
    LUp_Dn->Clear();
    if (index < 0) {
        ErrorBoxFmt(TextNoPipeType, {});
        return false;
    }
    TDatPipeType *type = GetProjectPipeType(index);
    TCatPipeItem *pipe = type ? type->GetCatItemPipe() : nullptr;
    if (!pipe) {
        ErrorBoxFmt(TextUnknownPipe, {TDatPipeType::TypStrOf(index)});
        return false;
    }
    return FillDnList(withAutomatic, *pipe, type);
}

void TDM_CatPipes::ShowPipeTypeDnList(QObject *control, bool withAutomatic, int, int, qint32 index)
{
    if (FillPipeTypeDnList(withAutomatic, index))
        LUp_Dn->PullDown(control, TReturnStr::rsIdStr, nullptr, QString(), nullptr);
}

// ------------------------------------------------------------------ row editor

bool TDM_CatPipes::InsertDnRow(TCatPipeItem &pipe, int position)
{
    // A full pipe is left unchanged and the answer is false. In every other case a row is
    // inserted, even when the message below appears.
    if (pipe.GetDnCount() >= KMaxDnRows)
        return false;
    // A position outside the rows is moved to the nearest end, so a value beyond the last row
    // appends.
    position = std::clamp(position, 0, pipe.GetDnCount());
    // Rows after the position move down one place.
    std::vector<std::unique_ptr<TPipeDnItem>> tail;
    // Goes backwards so that deleting a row does not shift those still to be visited. The rows are
    // copied first because the pipe owns them and frees them on deletion; pointers to rows from
    // the position on are therefore stale afterwards.
    for (int i = pipe.GetDnCount() - 1; i >= position; --i) {
        tail.push_back(std::unique_ptr<TPipeDnItem>(static_cast<TPipeDnItem *>(pipe.GetDnItem(i)->MakeCopy())));
        pipe.DeleteDnItem(i);
    }
    // By now the pipe ends just before the position, so this appends the empty row. With rows A,
    // B, C and position 1 the tail holds C, B; the pipe goes from A to A, new, and the reversed
    // walk through the tail then adds B and C.
    pipe.SetDnItem(position, std::make_unique<TPipeDnItem>());
    for (auto it = tail.rbegin(); it != tail.rend(); ++it)
        pipe.SetDnItem(pipe.GetDnCount(), std::move(*it));
    // The count includes the new row. The user is told that rows beyond the selectable ones exist,
    // but the insertion stands.
    if (pipe.GetDnCount() > TDatPipeTypeDnItem::KSelectableRows)
        ErrorBoxFmt(TextRowNotSelectable, {pipe.GetDnCount()});
    return true;
}

// ------------------------------------------------------------------ fitting kinds

void TDM_CatPipes::GetFittingKindName(qint32 code, QString &name)
{
    // Kind 33 is not in the table; its name comes from the valve modules at every call and is
    // empty without them.
    if (code == 33) {
        TPipeValveModules *modules = PipeValveModules();
        name = modules ? modules->ManifoldKindName() : QString();
        return;
    }
    for (int i = 0; i < 12; ++i) {
        if (KFittingKinds[i].Code != code)
            continue;
        // The name is searched once among the valves of the steel pipe and then kept. An empty
        // result is not treated as an answer, so the search is repeated at later calls until the
        // steel pipe supplies the item.
        if (FFittingNames[size_t(i)].isEmpty()) {
            const TCatPipeItem *steel = GetSteelCatPipe();
            const TCatItem *item = steel ? steel->FindValveItem(QString::fromUtf8(KFittingKinds[i].Symbol)) : nullptr;
            FFittingNames[size_t(i)] = item ? item->GetDisplaySymbol() : QString();
        }
        name = FFittingNames[size_t(i)];
        return;
    }
    // Reached only for a code that is neither 33 nor in the table.
    name = QStringLiteral("???");
}

// ------------------------------------------------------------------ the pipe-type table

TDatPipeType *TDM_CatPipes::GetProjectPipeType(int index) const
{
    // Any index outside the slots answers null, so callers may pass -1 for no type. A valid slot
    // can be null as well until the table has been filled.
    return index >= 0 && index < KTypeSlots ? FTypes[size_t(index)].get() : nullptr;
}

TCatPipeItem *TDM_CatPipes::GetCopperCatPipe() const
{
    TDatPipeType *type = GetCopperPipeType();
    return type ? type->GetCatItemPipe() : nullptr;
}

TCatPipeItem *TDM_CatPipes::GetSteelCatPipe() const
{
    TDatPipeType *type = GetSteelPipeType();
    return type ? type->GetCatItemPipe() : nullptr;
}

int TDM_CatPipes::FirstAssignedPipeType() const
{
    for (int i = 0; i < KDesignerTypes; ++i)
        if (FTypes[size_t(i)])
            return i;
    return -1;
}

// A type counts as assigned when its symbol leads to a catalogue pipe. An existing type with a
// blank or unknown symbol does not.
bool TDM_CatPipes::IsPipeTypeAssigned(int index) const
{
    TDatPipeType *type = GetProjectPipeType(index);
    return type && type->GetCatItemPipe();
}

bool TDM_CatPipes::IsPipeTypeLetterAssigned(const QString &text) const
{
    const QString letter = text.trimmed().toUpper();
    // Only the first letter counts, in either case: c gives slot 2. Empty text is turned into -1
    // and characters before A give negative numbers, both of which are answered with false.
    return IsPipeTypeAssigned(letter.isEmpty() ? -1 : letter.at(0).unicode() - 'A');
}

// A negative index is reported as a missing type, any other index without a catalogue pipe as an
// unknown pipe with the letter of the type.
bool TDM_CatPipes::CheckPipeTypeIndex(int index, bool show) const
{
    if (index < 0)
        return FailCheck(TextNoPipeType, {}, show);
    if (!IsPipeTypeAssigned(index))
        return FailCheck(TextUnknownPipe, {TDatPipeType::TypStrOf(index)}, show);
    ClearCheckResult();
    return true;
}

bool TDM_CatPipes::CheckPipeTypeDn(int index, qint32 dn, bool show) const
{
    if (!CheckPipeTypeIndex(index, show))
        return false;
    // Type and pipe can be used without a test, because CheckPipeTypeIndex has just confirmed
    // both.
    if (!GetProjectPipeType(index)->GetCatItemPipe()->HasDn(dn))
        return FailCheck(TextWrongDn, {dn}, show, vkInteger);
    return true;
}

// Undefined without a type or a catalogue pipe; otherwise the answer for a DN is left to the pipe.
double TDM_CatPipes::GetPipeTypeDout(int index, qint32 dn) const
{
    TDatPipeType *type = GetProjectPipeType(index);
    TCatPipeItem *pipe = type ? type->GetCatItemPipe() : nullptr;
    return pipe ? pipe->GetDoutOfDn(dn) : UndefReal;
}

// Compares the catalogue items themselves, so two types are the same when both lead to one pipe
// object. Two types that have no pipe are not the same.
bool TDM_CatPipes::SamePipeOfTypes(int a, int b) const
{
    TDatPipeType *first = GetProjectPipeType(a);
    TDatPipeType *second = GetProjectPipeType(b);
    TCatPipeItem *pipe = first ? first->GetCatItemPipe() : nullptr;
    return pipe && second && second->GetCatItemPipe() == pipe;
}

// Looks for a valve first among those made for the pipe of the type, then in the valve module. The
// index 255 stands for no type and goes straight to the module.
bool TDM_CatPipes::FindValveForPipeType(quint8 index, QString &symbol, TCatItem *&item) const
{
    item = nullptr;
    TPipeValveModules *modules = PipeValveModules();
    if (index == 255) {
        item = modules ? modules->FindValve(symbol) : nullptr;
        return item;
    }
    TDatPipeType *type = GetProjectPipeType(index);
    TCatPipeItem *pipe = type ? type->GetCatItemPipe() : nullptr;
    // Here the answer is true although the item is null. A caller who needs a valve must test the
    // item and not the result, as FindValveOrFittingForPipeType does.
    if (!pipe)
        return true;
    item = pipe->GetValveCat()->FindByDisplaySymbol(symbol.trimmed(), true);
    if (item) {
        // The caller's text is replaced by the item's own displayed symbol, so the spelling of the
        // entry is brought into line with the catalogue.
        symbol = item->GetDisplaySymbol();
        return true;
    }
    item = modules ? modules->FindValve(symbol) : nullptr;
    return item;
}

// Searches in four steps: valves of the pipe, the valve module, fittings of the pipe, the fittings
// of the module. The first hit wins, so a valve hides a fitting with the same symbol. For a type
// without a pipe the valve search finds nothing and only the last step remains.
bool TDM_CatPipes::FindValveOrFittingForPipeType(quint8 index, const QString &symbol, TCatItem *&item) const
{
    // A copy, because the valve search may rewrite its text while the fitting search must still
    // see the original symbol.
    QString text = symbol;
    FindValveForPipeType(index, text, item);
    if (item)
        return true;
    TDatPipeType *type = GetProjectPipeType(index);
    TCatPipeItem *pipe = index != 255 && type ? type->GetCatItemPipe() : nullptr;
    if (pipe)
        item = pipe->GetFittingCat()->FindByDisplaySymbol(symbol.trimmed(), true);
    if (!item)
        if (TPipeValveModules *modules = PipeValveModules())
            item = modules->FindFitting(symbol);
    return item;
}

// Returns the slot of a type with this symbol and creates one if needed. The answer is the
// undefined integer for a blank symbol or when all designer slots are in use.
qint32 TDM_CatPipes::AssignPipeTypeBySymbol(const QString &symbol)
{
    const QString wanted = symbol.trimmed().toUpper();
    if (wanted.isEmpty())
        return UndefInt;
    int free = -1;
    // Goes on after a free slot has been noted, so a match further back is still found: with slot
    // 0 blank and the symbol in slot 1 the answer is 1, and no second type is made.
    for (int i = 0; i < KDesignerTypes; ++i) {
        TDatPipeType *type = FTypes[size_t(i)].get();
        if (type && type->GetDisplaySymbol() == wanted)
            return i;
        if (free < 0 && (!type || IsBlankText(type->GetDisplaySymbol())))
            free = i;
    }
    if (free < 0)
        return UndefInt;
    if (!FTypes[size_t(free)])
        FTypes[size_t(free)] = std::make_unique<TDatPipeType>(quint8(free));
    // A slot with a blank symbol may still hold other entries, so it is cleared before the new
    // symbol is set.
    FTypes[size_t(free)]->Clear();
    FTypes[size_t(free)]->SetDisplaySymbol(wanted);
    return free;
}

// Puts the type table back to its starting state. It is used both for a new project and before
// loading one, so loaded types never mix with older entries.
void TDM_CatPipes::ClearProjectPipeTypes(bool clearSelections)
{
    // The records point to types and rows that are about to be replaced, so they are unlinked
    // first. FCurrentType is such a pointer too and is cleared for the same reason.
    for (TQXDBRecord *record : {R_ProjectPipeDnData, R_ProjectData, R_ProjectPipeData, R_CatItem()})
        record->LinkObjectSilently(nullptr);
    FCurrentType = nullptr;
    TDM_CustomDatCat::ClearData(clearSelections);
    for (int i = 0; i < KDesignerTypes; ++i)
        FTypes[size_t(i)] = std::make_unique<TDatPipeType>(quint8(i));
    // Slots 17 and 16 get fixed symbols instead of a choice by the designer, so the steel and
    // copper types exist again straight after each clearing.
    FTypes[17] = std::make_unique<TDatPipeType>(TDatPipeType::KSteelIndex);
    FTypes[17]->SetSymbol(QStringLiteral("FE"));
    FTypes[16] = std::make_unique<TDatPipeType>(TDatPipeType::KCopperIndex);
    FTypes[16]->SetSymbol(QStringLiteral("CU"));
}

// The number of types comes first so that a reader with a different table size can follow. Slots
// are written in order and must not be null, as their position is what tells the types apart.
void TDM_CatPipes::StoreProjectPipeTypes(TObjectStream &stream)
{
    stream.WriteInteger(KDesignerTypes);
    for (int i = 0; i < KDesignerTypes; ++i)
        FTypes[size_t(i)]->Store(stream);
}

void TDM_CatPipes::StoreProjectPart(TObjectStream &stream)
{
    // Entries still sitting in a control are taken over into the linked objects first; otherwise
    // the last edit would be missing from the stored project.
    R_ProjectPipeData->PostControlEdits();
    R_ProjectPipeDnData->PostControlEdits();
    StoreProjectPipeTypes(stream);
    R_ProjectData->StoreFieldValues(stream);
    StoreSelections(stream);
}

// Reads the parts in the order in which StoreProjectPart writes them. Fewer types than slots leave
// the remaining slots as they were after clearing.
void TDM_CatPipes::LoadProjectPart(TObjectStream &stream)
{
    ClearProjectPipeTypes(true);
    const qint64 count = stream.ReadInteger();
    // A negative number means that the stream cannot tell its length, and the upper test is then
    // skipped. Otherwise a type needs at least 8 bytes, so 40 bytes left allow at most 5 types; a
    // larger count raises an exception before any type is read.
    const qint64 left = stream.BytesLeft();
    // Each stored type holds at least two field-value counts.
    if (count < 0 || (left >= 0 && count > left / 8))
        throw EObjectStream(LoadNumberedTextFmt(199660, {count, QStringLiteral("TDatPipeType"), left / 8}));
    for (qint64 i = 0; i < count; ++i) {
        if (i < KDesignerTypes) {
            FTypes[size_t(i)]->Load(stream);
        } else {
            // Types beyond the table are read and dropped.
            TDatPipeType extra(TDatPipeType::KCopperIndex);
            extra.Load(stream);
        }
    }
    R_ProjectData->LoadFieldValues(stream);
    LoadSelections(stream);
    // Runs after the types have been loaded, because the list shows their pipes and remarks.
    UpdateProjectDataPipes();
    const QString insulation = PF_InsulationDisplaySymbol->GetAsString();
    // A default stored as a bare whole number is brought into the form that the field's own
    // handler would have given it on entry.
    if (InsulationEntryIsBareInteger(insulation))
        PF_InsulationDisplaySymbol->SetAsString(InsulationEntryToStore(insulation));
}

// The calculation parameters go before the data of the base class; LoadSelections relies on this
// order.
void TDM_CatPipes::StoreSelections(TObjectStream &stream)
{
    R_CalcParams()->StoreFieldValues(stream);
    TDM_CustomDatCat::StoreSelections(stream);
}

void TDM_CatPipes::LoadSelections(TObjectStream &stream)
{
    R_CalcParams()->LoadFieldValues(stream);
    // The switches have just been read, so the hooks are set again explicitly before the base
    // class loads its part.
    PassSelectionOptions();
    TDM_CustomDatCat::LoadSelections(stream);
}

// Refreshes every existing type, including those outside the designer's slots.
void TDM_CatPipes::RecalculatePipeTypes()
{
    for (auto &type : FTypes)
        if (type)
            type->Refresh();
}

// Checks the type table as a whole by linking the records to one type and row after another and
// letting the fields check themselves. Errors go to the current errors writer if there is one;
// without it the method still gives the result.
bool TDM_CatPipes::CheckProjectPipeTypes()
{
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    R_ProjectPipeData->PushLinkedObject();
    R_ProjectPipeDnData->PushLinkedObject();
    // Restores the links that were saved above, in the opposite order, however the method is left.
    // The current type is then taken from the restored link, and the writer's row is set back to
    // 0.
    struct Restore {
        TDM_CatPipes *m;
        TCustomErrorsWriter *w;
        ~Restore()
        {
            if (w)
                w->CurrentRow = 0;
            m->R_ProjectPipeDnData->RestoreLinkedObject();
            m->R_ProjectPipeData->RestoreLinkedObject();
            m->FCurrentType = dynamic_cast<TDatPipeType *>(m->R_ProjectPipeData->LinkedObject());
        }
    } restore{this, writer};
    bool result = true;
    bool anySymbol = false;
    for (int i = 0; i < KDesignerTypes; ++i) {
        TDatPipeType *type = FTypes[size_t(i)].get();
        R_ProjectPipeData->LinkObjectSilently(type);
        // Brings the type up to date before its values are read. The type is used without a test,
        // so every designer slot has to be filled.
        type->Refresh();
        if (writer) {
            writer->CurrentItemIdent = i;
            writer->CurrentRow = i;
        }
        // An unused slot is neither an error nor a choice. The flag set after this test records
        // that at least one type was given.
        if (IsBlankText(type->GetDisplaySymbol()))
            continue;
        anySymbol = true;
        // An unknown symbol fails the whole check. The rows are skipped, as there is no pipe they
        // could be compared with.
        if (!PF_DatPipeSymbol->CheckData(TextTypeColumn, KTypeTableError, PF_DatPipeSymbol->GetTabCaption())) {
            result = false;
            continue;
        }
        if (!R_ProjectPipeData->CheckFieldData(TextTypeColumn, KTypeTableError, QString(), false, true))
            continue;
        bool anyEnabled = false;
        // The smallest bore among the rows in use, needed for the deposit test at the end. It
        // stays undefined if no such row has a bore, and the deposit is then not judged.
        double narrowest = UndefReal;
        for (int r = 0; r < type->GetDnCount(); ++r) {
            TDatPipeTypeDnItem *row = type->GetDnItem(r);
            R_ProjectPipeDnData->LinkObjectSilently(row);
            row->Refresh();
            if (row->GetEnabledExt() <= 0)
                continue;
            if (row->GetEnabled()) {
                anyEnabled = true;
                if (Def(row->GetDins()) && (!Def(narrowest) || row->GetDins() < narrowest))
                    narrowest = row->GetDins();
            }
            if (writer)
                writer->CurrentRow = r;
            const bool insulationOk =
                PF_DatDnInsulationDisplaySymbol->CheckData(TextDnColumn, KDnTableError,
                                                           PF_DatDnInsulationDisplaySymbol->GetTabCaption());
            // The operator &= does not stop at the first failure, so every field is checked and
            // writes its own error.
            result &= insulationOk;
            const QString insulation = row->GetInsulationDisplaySymbol().trimmed();
            qint32 percent = 0;
            // The thickness is compared with the insulation catalogue only for a valid catalogue
            // symbol with a thickness entered. An empty entry, a dash or a percentage names no
            // product whose thickness could be looked up.
            if (insulationOk && !insulation.isEmpty() && insulation != QLatin1String("-")
                && InsulationEntryKind(insulation, percent) == ieSymbol && Def(row->FGIns)) {
                TDM_CatInsulations *insulations = DM_CatInsulations();
                if (insulations && !insulations->CheckThickness(insulation, false, row->GetDout(), row->FGIns)) {
                    if (writer)
                        writer->AddFieldErrorFmt(KDnTableError, i, r, PF_DatDnGIns->GetFieldKey(), TextDnColumn,
                                                 QVariantList{PF_DatDnGIns->GetTabCaption()}, LastCheckResult().GetText());
                    result = false;
                }
            }
            // Includes the hidden limits for water supply and circulation. A name that the record
            // does not have is passed over.
            for (const char *name : {"PF_DatDnK", "PF_DatDnGK", "PF_DatDnWminWaterSupply", "PF_DatDnWmaxWaterSupply",
                                     "PF_DatDnRmaxWaterSupply", "PF_DatDnWminCyr", "PF_DatDnWmaxCyr", "PF_DatDnRmaxCyr",
                                     "PF_DatDnWminCH", "PF_DatDnWmaxCH", "PF_DatDnRmaxCH"})
                if (TCustomQXField *field = R_ProjectPipeDnData->FindFieldByName(QString::fromLatin1(name)))
                    result &= field->CheckData(TextDnColumn, KDnTableError, field->GetTabCaption());
        }
        // The rows have moved the writer's position, so it is set back to the type before errors
        // of the type are written.
        if (writer)
            writer->CurrentRow = i;
        // A type with a valid pipe but no diameter to choose from is an error, reported at the
        // enabling column.
        if (!anyEnabled) {
            if (writer)
                writer->AddFieldErrorFmt(KTypeTableError, i, i, PF_DatDnEnabledExt->GetFieldKey(), TextNoDnChosen,
                                         QVariantList{type->GetTypStr() + QStringLiteral(" - ") + type->GetSymbol()},
                                         QString());
            result = false;
        }
        // A deposit of half the narrowest bore or more leaves no bore.
        const double gk = type->GetGK();
        // The deposit lies on both sides of the bore, hence the half: for a bore of 0.012 m a
        // deposit of 0.006 m fails and 0.0059 m passes. The message shows both lengths in
        // millimetres.
        if (Def(gk) && Def(narrowest) && gk >= narrowest / 2) {
            if (writer)
                writer->AddFieldErrorFmt(KTypeTableError, i, i, PF_DatGK->GetFieldKey(), TextDepositTooThick,
                                         QVariantList{PF_DatGK->GetTabCaption(), gk * 1000.0, narrowest * 1000.0},
                                         QString());
            result = false;
        }
    }
    // A table without any symbol produces a message, but does not turn the result to false.
    if (!anySymbol && writer)
        writer->AddMsg(TextNoTypeChosen, QString());
    return result;
}

// Rebuilds the list of types for selection. The id is the slot and the id text the letter, so an
// entry leads straight back to its type. A type without a pipe is listed with its letter alone.
void TDM_CatPipes::UpdateProjectDataPipes()
{
    LUp_ProjectDataPipes->Clear();
    for (int i = 0; i < 18; ++i) {
        TDatPipeType *type = FTypes[size_t(i)].get();
        if (!type)
            continue;
        const QString letter = TDatPipeType::TypStrOf(i);
        QString caption = LoadNumberedText(TextType) + QLatin1Char(' ') + letter;
        QString hint = caption;
        if (TCatPipeItem *pipe = type->GetCatItemPipe()) {
            // The remarks are cut to 30 characters to keep the caption short; the hint has the
            // full description of the pipe instead.
            caption += QStringLiteral(": ") + pipe->GetDisplaySymbol() + QStringLiteral("  ") + type->GetRemarks().left(30);
            hint += QStringLiteral(":\n") + pipe->GetDisplaySymbol() + QLatin1Char('\n') + pipe->GetDescription();
        }
        TLookUpItem *entry = LUp_ProjectDataPipes->AddNewItem(caption, letter, i, hint);
        // The entries after the designer's slots are listed in every case, but can be chosen only
        // while blocks are being edited.
        if (entry && i >= KDesignerTypes)
            entry->SetEnabled(BlockEditingMode);
    }
}

// Empty when no type is current. The symbol is added only if there is one, so an unused type is
// named by its letter alone.
QString TDM_CatPipes::ActivePipeCaption() const
{
    if (!FCurrentType)
        return {};
    QString text = LoadNumberedText(TextDnTableCaption) + QLatin1Char(' ') + FCurrentType->GetTypStr();
    if (!FCurrentType->GetDisplaySymbol().isEmpty())
        text += QStringLiteral(" - !B") + FCurrentType->GetDisplaySymbol() + QStringLiteral("!b");
    return text;
}

// Makes a type current and links its first row, or no row if it has none. Null is allowed and
// leaves both records unlinked and the caption empty. FCurrentType must be set before the last
// line, because the caption is made from it.
void TDM_CatPipes::SetCurrentPipeType(TDatPipeType *type)
{
    FCurrentType = type;
    R_ProjectPipeData->LinkObjectSilently(type);
    R_ProjectPipeDnData->LinkObjectSilently(type && type->GetDnCount() ? type->GetDnItem(0) : nullptr);
    PF_ActivePipeDisplaySymbol->SetAsString(ActivePipeCaption());
}

// ------------------------------------------------------------------ project defaults

double TDM_CatPipes::ProjectRMaxCH() const { return PF_RMaxCH->GetAsFloat(); }
double TDM_CatPipes::DefWminCHCor() const { return PF_DefWminCHCor->GetAsFloat(); }
double TDM_CatPipes::DefWmaxCHCor() const { return PF_DefWmaxCHCor->GetAsFloat(); }
double TDM_CatPipes::DefWmaxCHCorCU() const { return PF_DefWmaxCHCorCU->GetAsFloat(); }
qint32 TDM_CatPipes::DefaultPipeState() const { return PF_DefState->GetAsInteger(); }
bool TDM_CatPipes::NoSelNeedOrder() const { return PF_NoSelNeedOrder->GetAsBoolean(); }
bool TDM_CatPipes::NoSelRemoved() const { return PF_NoSelRemoved->GetAsBoolean(); }
bool TDM_CatPipes::NoSelNotRecommend() const { return PF_NoSelNotRecommend->GetAsBoolean(); }

QString TDM_CatPipes::ProjectInsulationText(TDatPipeType *type) const
{
    // Links the type only for the moment of reading and then returns to the object linked before,
    // so a window showing another type is not disturbed. Saving and restoring must stay paired if
    // an early return is ever added. The text itself is the project default, trimmed.
    R_ProjectPipeData->PushLinkedObject();
    R_ProjectPipeData->LinkObjectSilently(type);
    const QString text = PF_InsulationDisplaySymbol->GetAsString().trimmed();
    R_ProjectPipeData->RestoreLinkedObject();
    return text;
}
