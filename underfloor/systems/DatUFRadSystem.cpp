/*
 * Holds one floor heating system entry of a construction or of the program defaults
 * (manufacturer's system, pipe, DN, spacing limits, covering, layer materials) and derives from it
 * the table of DN rows against pipe spacings. A getter takes the entered value first and then
 * falls back, depending on the field, to the default system, the catalogue or a fixed number. Many
 * entries are a text with its number beside it. A change of system drops the pipe and DN, then
 * rebuilds the pipe list and after it the table. Many getters run Calc first, while the rebuild
 * code looks items up directly.
 */
#include "underfloor/systems/DatUFRadSystem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextHelpers.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <cmath>
#include <set>

ZRG_STREAM_CLASS_INHERITED(TDatUFRadSystem, TDatProjectItem)
ZRG_STREAM_CLASS_INHERITED(TDatDefUFRadSystem, TDatUFRadSystem)

namespace {
constexpr qint32 KTextWrongDn = 198812;
constexpr qint32 KTextWrongSpacing = 198991;
constexpr qint32 KTextNoSpacingForDn = 198992;
constexpr qint32 KTextNoSpacing = 198993;
constexpr qint32 KTextWrongLayer = 198948;
constexpr quint16 KDnTableMessage = 428;
constexpr quint8 KWarningLevel = 3;
// The two fallback lengths differ on purpose of use: this one ends GetLPipeMax for the whole
// system, the next one ends GetLPipeMaxForDnRow for a single pipe row.
constexpr double KDefaultLPipeMax = 120;
constexpr double KDefaultRowLPipeMax = 100;
// Equals 0.1 mm when spacings are in metres, so a typed 0.15005 still matches a listed 0.15 while
// 0.151 does not.
constexpr double KSpacingTolerance = 0.0001;
// The spacing range of a system without manufacturer's system: the smallest step and the most
// spacings that make a usable table.
constexpr double KMinTstep = 0.005;
constexpr double KMaxSpacings = 200;
// Must stay equal to the Id of the last row of KCoverings; for this kind the resistance is the
// entered one and the table's text is not parsed.
constexpr qint32 KCoveringTyped = 254;
constexpr qint32 KPartitionHeatUp = 8;

// One selectable floor covering. The resistance is kept as text because FloorCoveringKind hands it
// out as text; GetFloorCoveringResistance turns it into a number.
struct TCoveringKind {
    qint32 Id;
    const char *Caption;
    const char *Resistance;
};
// clang-format off
const TCoveringKind KCoverings[] = {
    {UndefInt, "Standardwert", "-1e17"},
    {0, "Keine", "0"},
    {1, "Noch nicht festgelegt 0.1 m!+2!-·K/W", "0.1"},
    {2, "Maximaler Widerstand 0.15 m!+2!-·K/W", "0.15"},
    {3, "Keramikfliesen 0.012 m!+2!-·K/W", "0.012"},
    {4, "Marmor mit Bindeschicht 0.0114 m!+2!-·K/W", "0.0114"},
    {5, "Dünner Teppichboden 0.07 m!+2!-·K/W", "0.07"},
    {6, "Mittlerer Teppichboden 0.1 m!+2!-·K/W", "0.1"},
    {7, "Dicker Teppichboden 0.15 m!+2!-·K/W", "0.15"},
    {8, "Linoleum 0.015 m!+2!-·K/W", "0.015"},
    {9, "PVC-Belag 0.018 m!+2!-·K/W", "0.018"},
    {10, "PVC auf Filz 0.086 m!+2!-·K/W", "0.086"},
    {11, "PVC auf Kork 0.071 m!+2!-·K/W", "0.071"},
    {12, "Eichenmosaik 0.038 m!+2!-·K/W", "0.038"},
    {13, "Eichenparkett 0.105 m!+2!-·K/W", "0.105"},
    {14, "Korkparkett 0.122 m!+2!-·K/W", "0.122"},
    {254, "Benutzer", "TYPED"},
};
// clang-format on

bool Def(double v) { return !IsUndefinedReal(v); }
bool DefI(qint32 v) { return !IsUndefinedInt(v); }

// Turns a spacing into a whole-number key, so that values that differ only by floating-point noise
// compare equal: 0.15 and 0.1 + 0.05 both give 150.
qint32 Millimetres(double metres) { return qint32(std::nearbyint(metres * 1000.0)); }

// Accepts a decimal comma as well as a point, so "0,065" gives 0.065. Blank text and text that is
// not a plain number give UndefReal, which callers must test before they use the result.
double TextNumber(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = UndefReal;
    if (plain.isEmpty() || !TryPlainTextToReal(plain, value))
        return UndefReal;
    return value;
}

// Compares without regard to case or surrounding blanks. A blank symbol matches nothing, even if
// the list holds a blank entry, so callers treat a blank entry as not listed.
bool InList(const QStringList &list, const QString &symbol)
{
    const QString wanted = symbol.trimmed().toUpper();
    if (wanted.isEmpty())
        return false;
    return std::any_of(list.begin(), list.end(), [&](const QString &s) { return s.trimmed().toUpper() == wanted; });
}

// Producers match when they are equal or differ only by a trailing " DE" on either side, so "Abc"
// fits "Abc DE" and the reverse. A system without a producer accepts pipes of every producer.
bool SameProducer(const QString &system, const QString &pipe)
{
    const QString a = system.trimmed();
    const QString b = pipe.trimmed();
    const QString de = QStringLiteral(" DE");
    return a.isEmpty() || a == b || a + de == b || b + de == a;
}

// Leaves the message in the shared LastCheckResult and marks it as failed, then returns false so
// that a check can end with "return FailCheck(...)". The message is there for the caller even when
// show is false.
bool FailCheck(qint32 number, const QVariantList &args, bool show, quint8 kind)
{
    TCheckResult &check = LastCheckResult();
    check.SetMessage(kind, number, args);
    check.Failed = true;
    if (show)
        ReportCheckResult();
    return false;
}
} // namespace

// Leaves both output texts untouched when the kind is not in the table, so the return value must
// be tested first. Captions are read as UTF-8 because they hold umlauts and other characters
// beyond ASCII.
bool FloorCoveringKind(qint32 kind, QString &caption, QString &resistanceText)
{
    for (const TCoveringKind &entry : KCoverings)
        if (entry.Id == kind) {
            caption = QString::fromUtf8(entry.Caption);
            resistanceText = QString::fromLatin1(entry.Resistance);
            return true;
        }
    return false;
}

// ------------------------------------------------------------------ construction

TDatUFRadSystem::TDatUFRadSystem() { ResetFields(); }
TDatUFRadSystem::~TDatUFRadSystem() = default;

// Sets the fields to "nothing entered". For a field with a text and a number both are reset
// together, because several getters look at the text and others at the number.
void TDatUFRadSystem::ResetFields()
{
    FD_PipesDisplaySymbol.clear();
    FD_ForExternalWallSpaceing.clear();
    FD_ExternalWallSpaceing = UndefReal;
    FD_ForInternalWallSpaceing.clear();
    FD_InternalWallSpaceing = UndefReal;
    FD_FloorCovering = UndefInt;
    FD_ForFloorCoveringResistance.clear();
    FD_FloorCoveringResistance = UndefReal;
    for (QString *text : {&FD_ScreedDisplaySymbol, &FD_ForScreedD, &FD_SystemBoardDisplaySymbol, &FD_ForSystemBoardD,
                          &FD_InsulationDisplaySymbol, &FD_ForInsulationD, &FD_DPCDisplaySymbol, &FD_ForDPCD,
                          &FD_CeilingDisplaySymbol, &FD_ForCeilingD, &FD_ForCeilingLambda, &FD_ForLPipeMax,
                          &FD_ForTstep, &FD_ForDnMin, &FD_ForTmax, &FD_ForTmin, &FD_ForDnMax})
        text->clear();
    FD_ScreedD = FD_SystemBoardD = FD_InsulationD = FD_DPCD = FD_CeilingD = UndefReal;
    FD_CeilingLambda = 0;
    FD_DefDn = FD_DnMin = FD_DnMax = UndefInt;
    // These fields are too narrow for UndefInt, so 255 here and -128 in the next line stand for
    // "not entered". The getters and setters of the EN fields translate between 255 and UndefInt.
    FD_CalcMethod = FD_ENRadiatorType = 255;
    FD_DetailedConstructionExt = -128;
    FD_LPipeMax = FD_Tmin = FD_Tmax = FD_Tstep = UndefReal;
}

TDatDefUFRadSystem::TDatDefUFRadSystem() { FIsDefault = true; }
TDatDefUFRadSystem::~TDatDefUFRadSystem() = default;

// ------------------------------------------------------------------ defaults

TDatUFRadSystem *TDatUFRadSystem::GetDefSystem() const
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    TDatUFRadSystem *def = module ? module->DefaultSystem() : nullptr;
    // The default system has no default of its own. Returning null for it ends the recursion of
    // getters that ask the default for the same value, so a fallback goes at most one step.
    return def == this ? nullptr : def;
}

// Gives the default only when it uses the same manufacturer's system, since its pipe and layer
// choices make sense only there. An item with a blank symbol takes over the default's symbol and
// therefore matches.
TDatUFRadSystem *TDatUFRadSystem::SameSystemDefault() const
{
    TDatUFRadSystem *def = GetDefSystem();
    return def && def->GetDisplaySymbol() == GetDisplaySymbol() ? def : nullptr;
}

// Stricter than SameSystemDefault: DN, pipe length and spacing limits are inherited only if the
// pipe agrees too. A blank pipe entry inherits the default's pipe first and so passes this test.
TDatUFRadSystem *TDatUFRadSystem::SameSystemAndPipeDefault() const
{
    TDatUFRadSystem *def = SameSystemDefault();
    return def && def->GetPipesDisplaySymbol() == GetPipesDisplaySymbol() ? def : nullptr;
}

// ------------------------------------------------------------------ links

void TDatUFRadSystem::Calc() const
{
    // Calculates on demand from const getters, hence the cast. Nothing is calculated while
    // loading, when fields and table are only partly read.
    if (!FLoading && IsDirty())
        const_cast<TDatUFRadSystem *>(this)->CalcItem();
}

TCatUFSystemItem *TDatUFRadSystem::GetUFSystemItem() const
{
    Calc();
    return FindUFSystem(GetDisplaySymbol());
}

TProjectPipe *TDatUFRadSystem::GetPipeItem() const
{
    Calc();
    return FindProjectPipe(GetPipesDisplaySymbol());
}

// For callers that must not start a calculation; GetPipeItem runs Calc before the same lookup.
TProjectPipe *TDatUFRadSystem::GetPipeWithoutCalc() const { return FindProjectPipe(GetPipesDisplaySymbol()); }

const QStringList &TDatUFRadSystem::GetPipeList() const
{
    Calc();
    return FPipeList;
}

// Collects the pipes that fit the current system, in the order of IndexedProjectPipes. The list
// stays empty while the system is not found. It reads the stored symbol through GetDisplaySymbol,
// so a new symbol must be set before the call.
void TDatUFRadSystem::RebuildPipeList()
{
    FPipeList.clear();
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    if (!system)
        return;
    for (TProjectPipe *pipe : IndexedProjectPipes()) {
        if (!pipe)
            continue;
        if (!system->GetForAnyPipes() && !SameProducer(system->GetDisplayProducer(), pipe->PipeDisplayProducer()))
            continue;
        // The symbol is looked up again and the pipe found that way is the one tested and listed.
        // This keeps the list in line with what GetPipeItem will later find for the same symbol.
        TProjectPipe *item = FindProjectPipe(pipe->PipeDisplaySymbol());
        if (!item)
            continue;
        // Without a manufacturer's system there are no catalogue lines to ask, so the pipe's own
        // floor flag decides. With one, the pipe must have DN and spacing lines in the system.
        if (system->GetTyp() == TCatUFSystemItem::KTypeNoSystem) {
            if (!item->IsFloorPipe())
                continue;
        } else {
            QStringList lines;
            if (!system->GetDnSpacingLines(item, lines))
                continue;
        }
        // Several indexed pipes can resolve to one symbol; it is listed once.
        if (!FPipeList.contains(item->PipeDisplaySymbol()))
            FPipeList.append(item->PipeDisplaySymbol());
    }
}

// Connects the entry with its catalogue system and returns false when that is not found, leaving
// type, pipe list and table as they are. The full rebuild runs only when the linked system has
// changed, so repeated calls are cheap.
bool TDatUFRadSystem::LinkCatalogueItem()
{
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    if (!system)
        return false;
    if (!FHasLinkedSystem || FLinkedSystem != system->GetDisplaySymbol()) {
        FHasLinkedSystem = true;
        FLinkedSystem = system->GetDisplaySymbol();
        SetTyp(system->GetTyp());
        // Takes over the catalogue's spelling of the symbol. A blank entry stays blank, otherwise
        // it would stop following the default system.
        if (!FD_DisplaySymbol.isEmpty() && system->GetDisplaySymbol() != FD_DisplaySymbol)
            FD_DisplaySymbol = system->GetDisplaySymbol();
        RebuildPipeList();
        RebuildDnTable();
    } else if (FDnItems.empty() || FKeepReadTable) {
        // The system is the same, but the table is either empty or still the one read from the
        // stream. RebuildDnTable is tried again because the pipe may be available by now.
        RebuildDnTable();
    }
    return true;
}

// Brings symbols and dependent values in line with the catalogues. The system is linked before the
// layers are validated, because the allowed materials come from it, and the formulas are
// recalculated last, on the settled entries.
void TDatUFRadSystem::UpdateLinks()
{
    LinkCatalogueItem();
    ValidateLayerMaterials();
    LinkCatalogueItem();
    // Only an entered pipe symbol takes the catalogue's spelling; a blank one must stay blank to
    // keep inheriting the default's pipe.
    if (TProjectPipe *pipe = FindProjectPipe(GetPipesDisplaySymbol());
        pipe && !FD_PipesDisplaySymbol.isEmpty() && pipe->PipeDisplaySymbol() != FD_PipesDisplaySymbol)
        FD_PipesDisplaySymbol = pipe->PipeDisplaySymbol();
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
        if (TQXDBRecord *record = module->R_DefDatSystem)
            record->RecalculateItemFormulas(this);
}

// Needs the system, the pipe and a DN. Each may come from the default system, so an entry with no
// values of its own can still be calculable.
bool TDatUFRadSystem::CanCalc()
{
    return GetUFSystemItem() && GetPipeItem() && DefI(GetDefDn());
}

// ------------------------------------------------------------------ symbol and pipe

QString TDatUFRadSystem::GetDisplaySymbol() const
{
    if (!IsBlankText(FD_DisplaySymbol))
        return FD_DisplaySymbol;
    if (TDatUFRadSystem *def = GetDefSystem())
        return def->GetDisplaySymbol();
    return FD_DisplaySymbol;
}

// Replaces the system and everything that depends on it. The old pipe survives only if the new
// system also offers it; the entered DN is dropped in either case.
void TDatUFRadSystem::SetD_DisplaySymbol(const QString &value)
{
    if (value.trimmed() == FD_DisplaySymbol)
        return;
    // While loading, only the value is stored: the other fields are still to come, and Load
    // rebuilds list and table at its end.
    if (FLoading) {
        FD_DisplaySymbol = value.trimmed();
        return;
    }
    const QString oldPipe = FD_PipesDisplaySymbol;
    FD_PipesDisplaySymbol.clear();
    FD_DefDn = UndefInt;
    // Makes the next LinkCatalogueItem link afresh, even if the new symbol leads to the same
    // catalogue system as before.
    FHasLinkedSystem = false;
    FKeepReadTable = false;
    SetDirty(true);
    // Has to be set before RebuildPipeList, RebuildDnTable and ValidateLayerMaterials, which all
    // find the system through GetDisplaySymbol.
    FD_DisplaySymbol = value.trimmed();
    FD_PipesDisplaySymbol.clear();
    RebuildPipeList();
    // Goes through the setter, not the field, so that the pipe is entered as if chosen anew. The
    // test against FPipeList needs the list rebuilt just above.
    if (!oldPipe.isEmpty() && InList(FPipeList, oldPipe))
        SetD_PipesDisplaySymbol(oldPipe);
    // Also needed when the old pipe was not taken over: the rows of the former system must go, and
    // a pipe may still come from the default.
    RebuildDnTable();
    ValidateLayerMaterials();
}

// A new pipe makes the entered DN meaningless, so it is reset and the rows are rebuilt from the
// new pipe. Clearing FKeepReadTable lets the rebuild discard a table read from the stream even if
// the pipe is not found.
void TDatUFRadSystem::SetD_PipesDisplaySymbol(const QString &value)
{
    if (value == FD_PipesDisplaySymbol)
        return;
    FD_PipesDisplaySymbol = value;
    if (FLoading)
        return;
    FD_DefDn = UndefInt;
    FKeepReadTable = false;
    SetDirty(true);
    RebuildDnTable();
}

QString TDatUFRadSystem::GetPipesDisplaySymbol() const
{
    if (!IsBlankText(FD_PipesDisplaySymbol))
        return FD_PipesDisplaySymbol;
    // Only a default with the same manufacturer's system may lend its pipe; a pipe from another
    // system need not fit this one.
    if (TDatUFRadSystem *def = SameSystemDefault())
        return def->GetPipesDisplaySymbol();
    return FD_PipesDisplaySymbol;
}

QString TDatUFRadSystem::GetPipesDescription() const
{
    TProjectPipe *pipe = GetPipeItem();
    return pipe ? pipe->PipeDescription() : QString();
}

// ------------------------------------------------------------------ DN

qint32 TDatUFRadSystem::GetDefDn() const
{
    if (DefI(FD_DefDn))
        return FD_DefDn;
    if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        return def->GetDefDn();
    TProjectPipe *pipe = GetPipeItem();
    if (!pipe)
        return UndefInt;
    // The pipe's own floor heating DN is preferred, but only if its row is enabled. With a
    // preferred 16 and enabled rows 14 and 17 the result is 14, the first enabled row. With no
    // enabled row, or an empty table, it stays 16.
    const qint32 uf = pipe->GetDefaultUFDn();
    const TDatUFRadSystemDnItem *firstEnabled = nullptr;
    for (const auto &row : FDnItems) {
        if (!row->GetEnabled())
            continue;
        if (row->GetDn() == uf)
            return uf;
        if (!firstEnabled)
            firstEnabled = row.get();
    }
    return firstEnabled ? firstEnabled->GetDn() : uf;
}

// 255 means "no index", both when there is no pipe and in the value tested by GetDefDe. It must
// not be used to address a pipe row.
qint32 TDatUFRadSystem::GetDefDnIndex() const
{
    TProjectPipe *pipe = GetPipeItem();
    return pipe ? pipe->IndexOfDn(GetDefDn()) : 255;
}

double TDatUFRadSystem::GetDefDe() const
{
    TProjectPipe *pipe = GetPipeItem();
    const qint32 dn = GetDefDn();
    if (!pipe || !DefI(dn))
        return UndefReal;
    const quint8 index = pipe->IndexOfDn(dn);
    return index == 255 ? UndefReal : pipe->GetDout(index);
}

// ------------------------------------------------------------------ limits

double TDatUFRadSystem::GetLPipeMax() const
{
    // Order of sources: the entered length, the default with the same system and pipe, then the
    // shortest defined length among the table rows. Rows with 120, 90 and an undefined length give
    // 90, so the limit holds for each row that has one.
    double result = UndefReal;
    if (!IsBlankText(FD_ForLPipeMax)) {
        result = FD_LPipeMax;
    } else if (TDatUFRadSystem *def = SameSystemAndPipeDefault()) {
        result = def->GetLPipeMax();
    } else {
        Calc();
        for (const auto &row : FDnItems)
            if (const double l = row->GetLOPMax(); Def(l) && (!Def(result) || l < result))
                result = l;
    }
    // Also covers an entered text that has no number, such as a formula not yet worked out, so
    // callers get a defined length here.
    return Def(result) ? result : KDefaultLPipeMax;
}

// The index is a row of the pipe, not of FDnItems. An entered length applies to all rows alike;
// otherwise the pipe's own value for that row is used.
double TDatUFRadSystem::GetLPipeMaxForDnRow(int index) const
{
    double result = UndefReal;
    if (!IsBlankText(FD_ForLPipeMax))
        result = FD_LPipeMax;
    else if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        result = def->GetLPipeMaxForDnRow(index);
    else if (TProjectPipe *pipe = GetPipeItem())
        result = pipe->GetRowLOPMax(index);
    return Def(result) ? result : KDefaultRowLPipeMax;
}

double TDatUFRadSystem::GetTmin() const
{
    if (!IsBlankText(FD_ForTmin))
        return FD_Tmin;
    if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        return def->GetTmin();
    // Both ways of building the table fill it in ascending order, so the first item is the
    // smallest spacing and, in GetTmax, the last one the largest. An empty table leaves the common
    // settings, or UndefReal without them.
    if (FTItems.empty()) {
        TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
        return settings ? settings->DefTmin() : UndefReal;
    }
    return FTItems.front();
}

double TDatUFRadSystem::GetTmax() const
{
    if (!IsBlankText(FD_ForTmax))
        return FD_Tmax;
    if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        return def->GetTmax();
    if (FTItems.empty()) {
        TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
        return settings ? settings->DefTmax() : UndefReal;
    }
    return FTItems.back();
}

double TDatUFRadSystem::GetTstep() const
{
    if (!IsBlankText(FD_ForTstep))
        return FD_Tstep;
    if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        return def->GetTstep();
    if (FTItems.size() < 2) {
        TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
        return settings ? settings->DefTstep() : UndefReal;
    }
    // Taken from the first two spacings only. A catalogue system can be unevenly spaced: 0.1, 0.15
    // and 0.3 give 0.05, although the last gap is 0.15.
    return FTItems[1] - FTItems[0];
}

qint32 TDatUFRadSystem::GetDnMin() const
{
    if (!IsBlankText(FD_ForDnMin))
        return FD_DnMin;
    if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        return def->GetDnMin();
    if (FDnItems.empty())
        return UndefInt;
    // Takes the first enabled row in table order, and GetDnMax the last one, without comparing DN
    // values. If all rows are disabled, the outermost row is used, so a filled table still gives
    // its limits.
    for (const auto &row : FDnItems)
        if (row->GetEnabled())
            return row->GetDn();
    return FDnItems.front()->GetDn();
}

qint32 TDatUFRadSystem::GetDnMax() const
{
    if (!IsBlankText(FD_ForDnMax))
        return FD_DnMax;
    if (TDatUFRadSystem *def = SameSystemAndPipeDefault())
        return def->GetDnMax();
    if (FDnItems.empty())
        return UndefInt;
    for (auto it = FDnItems.rbegin(); it != FDnItems.rend(); ++it)
        if ((*it)->GetEnabled())
            return (*it)->GetDn();
    return FDnItems.back()->GetDn();
}

// ------------------------------------------------------------------ EN 1264

qint32 TDatUFRadSystem::GetD_CalcMethod() const { return FD_CalcMethod == 255 ? UndefInt : FD_CalcMethod; }

// Only 0 and 1 are kept; UndefInt and other values become 255, which the getter reports as
// UndefInt.
void TDatUFRadSystem::SetD_CalcMethod(qint32 value)
{
    FD_CalcMethod = DefI(value) && value >= 0 && value <= 1 ? quint8(value) : 255;
}

qint32 TDatUFRadSystem::GetD_ENRadiatorType() const
{
    return FD_ENRadiatorType == 255 ? UndefInt : FD_ENRadiatorType;
}

// Accepts 0 to 3, 6 and 7. Another number, 4 for example, is stored as "not entered", and
// GetENRadiatorType then asks the system and the default.
void TDatUFRadSystem::SetD_ENRadiatorType(qint32 value)
{
    const bool known = value == 0 || value == 1 || value == 2 || value == 3 || value == 6 || value == 7;
    FD_ENRadiatorType = DefI(value) && known ? quint8(value) : 255;
}

// The catalogue system comes before the default system here, unlike the entries a designer makes,
// because the type belongs to the manufacturer's construction. The last resort is 0, so the result
// is defined.
qint32 TDatUFRadSystem::GetENRadiatorType() const
{
    if (FD_ENRadiatorType != 255)
        return FD_ENRadiatorType;
    if (TCatUFSystemItem *system = GetUFSystemItem(); system && DefI(system->GetD_ENRadiatorType()))
        return system->GetD_ENRadiatorType();
    if (TDatUFRadSystem *def = GetDefSystem())
        return def->GetENRadiatorType();
    return 0;
}

// This and the next four getters read straight from the catalogue system, with no entry and no
// default in between. Without a system they give UndefReal.
double TDatUFRadSystem::GetENLambdaWL() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->ENLambdaWL : UndefReal;
}

double TDatUFRadSystem::GetENLWL() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->ENLWL : UndefReal;
}

double TDatUFRadSystem::GetENSWL() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->ENSWL : UndefReal;
}

double TDatUFRadSystem::GetENTypeG_b() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->ENTypeG_b : UndefReal;
}

double TDatUFRadSystem::GetENTypeG_d() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->ENTypeG_d : UndefReal;
}

// Leaves the owner's layers alone while a detailed construction is set. An item without an owner
// has no layers to rebuild.
void TDatUFRadSystem::RebuildOwnerLayers()
{
    if (FOwnerItem && !GetDetailedConstruction())
        FOwnerItem->BuildLayersFromSystem();
}

// Values outside the qint8 range, UndefInt included, are stored as -128. The owner's layers are
// rebuilt only on a real change and not while loading, when the remaining fields are not yet read.
void TDatUFRadSystem::SetD_DetailedConstructionExt(qint32 value)
{
    const qint8 stored = DefI(value) && value >= -128 && value <= 127 ? qint8(value) : qint8(-128);
    if (stored == FD_DetailedConstructionExt)
        return;
    FD_DetailedConstructionExt = stored;
    if (FOwnerItem && !FLoading)
        FOwnerItem->BuildLayersFromSystem();
}

// ------------------------------------------------------------------ walls and covering

double TDatUFRadSystem::GetExternalWallSpaceing() const
{
    if (!IsBlankText(FD_ForExternalWallSpaceing))
        return FD_ExternalWallSpaceing;
    if (TDatUFRadSystem *def = GetDefSystem())
        return def->GetExternalWallSpaceing();
    // With nothing entered and no default the wall distance is 0, a usable number, and not
    // UndefReal. GetInternalWallSpaceing works the same way.
    return 0;
}

double TDatUFRadSystem::GetInternalWallSpaceing() const
{
    if (!IsBlankText(FD_ForInternalWallSpaceing))
        return FD_InternalWallSpaceing;
    if (TDatUFRadSystem *def = GetDefSystem())
        return def->GetInternalWallSpaceing();
    return 0;
}

qint32 TDatUFRadSystem::GetFloorCovering() const
{
    if (DefI(FD_FloorCovering))
        return FD_FloorCovering;
    if (TDatUFRadSystem *def = GetDefSystem())
        return def->GetFloorCovering();
    // Kind 1 is the covering not yet decided on, whose table resistance is 0.1. The result is thus
    // defined even when nothing has been entered anywhere.
    return 1;
}

QString TDatUFRadSystem::GetFloorCoveringDescription() const
{
    QString caption, resistance;
    return FloorCoveringKind(GetFloorCovering(), caption, resistance) ? caption : QString();
}

// An entered resistance counts only for the typed kind. It stays in the field when another
// covering is chosen and shows again when the designer returns to the typed kind.
double TDatUFRadSystem::GetD_FloorCoveringResistance() const
{
    return GetFloorCovering() == KCoveringTyped ? FD_FloorCoveringResistance : UndefReal;
}

QString TDatUFRadSystem::GetD_ForFloorCoveringResistance() const
{
    return GetFloorCovering() == KCoveringTyped ? FD_ForFloorCoveringResistance : QString();
}

void TDatUFRadSystem::SetD_ForFloorCoveringResistance(const QString &value)
{
    SetFormulaText(FD_ForFloorCoveringResistance, FD_FloorCoveringResistance, value);
}

// The typed kind uses the entered number; the other kinds take theirs from the table, so kind 3
// gives "0.012" and thus 0.012.
double TDatUFRadSystem::GetFloorCoveringResistance() const
{
    const qint32 kind = GetFloorCovering();
    if (kind == KCoveringTyped) {
        TDatUFRadSystem *def = GetDefSystem();
        // The default's resistance is borrowed only if the default is of the typed kind too.
        // Otherwise it would be the table value of a different covering.
        if (IsBlankText(FD_ForFloorCoveringResistance) && def && def->GetFloorCovering() == KCoveringTyped)
            return def->GetFloorCoveringResistance();
        return FD_FloorCoveringResistance;
    }
    QString caption, resistance;
    if (!FloorCoveringKind(kind, caption, resistance))
        return UndefReal; // only damaged data hold a kind outside the table
    const double value = TextNumber(resistance);
    if (IsUndefinedReal(value) && resistance != QLatin1String("-1e17"))
        return 0;
    return value;
}

// ------------------------------------------------------------------ layers

TCatBCMatItem0 *TDatUFRadSystem::FindMaterial(const QString &symbol) const
{
    // Null covers three cases alike: no material catalogue, a blank symbol and whatever the
    // catalogue does not find. Callers test only for null.
    TDM_CatBCMat *module = DM_CatBCMat();
    return module && !IsBlankText(symbol) ? module->FindMaterial(symbol.trimmed()) : nullptr;
}

qint32 TDatUFRadSystem::OwnerHumCond() const { return FOwnerItem ? FOwnerItem->GetHumCond() : 0; }

QString TDatUFRadSystem::GetScreedDisplaySymbol() const
{
    return LayerSymbol(FD_ScreedDisplaySymbol, &TDatUFRadSystem::GetScreedDisplaySymbol, &TDatUFRadSystem::ScreedList);
}

QString TDatUFRadSystem::GetSystemBoardDisplaySymbol() const
{
    return LayerSymbol(FD_SystemBoardDisplaySymbol,
                       &TDatUFRadSystem::GetSystemBoardDisplaySymbol, &TDatUFRadSystem::SystemBoardList);
}

QString TDatUFRadSystem::GetInsulationDisplaySymbol() const
{
    return LayerSymbol(FD_InsulationDisplaySymbol,
                       &TDatUFRadSystem::GetInsulationDisplaySymbol, &TDatUFRadSystem::InsulationList);
}

QString TDatUFRadSystem::GetDPCDisplaySymbol() const
{
    return LayerSymbol(FD_DPCDisplaySymbol, &TDatUFRadSystem::GetDPCDisplaySymbol, &TDatUFRadSystem::DPCList);
}

QString TDatUFRadSystem::GetCeilingDisplaySymbol() const
{
    if (!IsBlankText(FD_CeilingDisplaySymbol))
        return FD_CeilingDisplaySymbol;
    if (TDatUFRadSystem *def = GetDefSystem())
        return def->GetCeilingDisplaySymbol();
    return {};
}

// Shared search for the layers that belong to the manufacturer's system: own entry, then the
// default with the same system, then the first material the system lists. The member pointers let
// each getter pass itself, so the default runs its own full search.
QString TDatUFRadSystem::LayerSymbol(const QString &own, TLayerSymbolGetter symbolOf,
                                     QStringList (TDatUFRadSystem::*listOf)() const) const
{
    if (!IsBlankText(own))
        return own;
    if (TDatUFRadSystem *def = SameSystemDefault())
        if (const QString s = (def->*symbolOf)(); !IsBlankText(s))
            return s;
    const QStringList list = (this->*listOf)();
    return list.isEmpty() ? QString() : list.first();
}

// Shared search for a layer thickness. The default's value applies only if nothing is entered and
// both systems end up with the same material, since a thickness belongs to its material.
double TDatUFRadSystem::LayerThickness(bool entered, const TDatUFRadSystem *def, TLayerSymbolGetter symbolOf,
                                       double (TDatUFRadSystem::*thicknessOf)() const, double own) const
{
    const QString symbol = (this->*symbolOf)();
    if (!entered && def && (def->*symbolOf)() == symbol)
        return (def->*thicknessOf)();
    // A material with a thickness of its own overrides an entered number. The entered value counts
    // only for materials sold without a fixed thickness, or when the material is not found.
    if (TCatBCMatItem0 *material = FindMaterial(symbol); material && material->HasThickness())
        return material->GetThickness(UndefReal);
    return own;
}

TCatBCMatItem0 *TDatUFRadSystem::GetScreedMaterial() const { return FindMaterial(GetScreedDisplaySymbol()); }
TCatBCMatItem0 *TDatUFRadSystem::GetSystemBoardMaterial() const { return FindMaterial(GetSystemBoardDisplaySymbol()); }
TCatBCMatItem0 *TDatUFRadSystem::GetInsulationMaterial() const { return FindMaterial(GetInsulationDisplaySymbol()); }
TCatBCMatItem0 *TDatUFRadSystem::GetDPCMaterial() const { return FindMaterial(GetDPCDisplaySymbol()); }
TCatBCMatItem0 *TDatUFRadSystem::GetCeilingMaterial() const { return FindMaterial(GetCeilingDisplaySymbol()); }

// Like LayerThickness, with one more step: a screed without a fixed thickness and without an entry
// gets a usual value by system type.
double TDatUFRadSystem::GetScreedD() const
{
    TDatUFRadSystem *def = SameSystemDefault();
    const QString symbol = GetScreedDisplaySymbol();
    if (IsBlankText(FD_ForScreedD) && def && def->GetScreedDisplaySymbol() == symbol)
        return def->GetScreedD();
    if (TCatBCMatItem0 *material = FindMaterial(symbol)) {
        if (material->HasThickness())
            return material->GetThickness(UndefReal);
        if (IsBlankText(FD_ForScreedD))
            if (TCatUFSystemItem *system = GetUFSystemItem())
                return system->GetTyp() == TCatUFSystemItem::KTypeBoard ? 0.025 : 0.065;
    }
    return FD_ScreedD;
}

double TDatUFRadSystem::GetSystemBoardD() const
{
    return LayerThickness(Def(FD_SystemBoardD), SameSystemDefault(), &TDatUFRadSystem::GetSystemBoardDisplaySymbol,
                          &TDatUFRadSystem::GetSystemBoardD, FD_SystemBoardD);
}

double TDatUFRadSystem::GetInsulationD() const
{
    return LayerThickness(!IsBlankText(FD_ForInsulationD), SameSystemDefault(),
                          &TDatUFRadSystem::GetInsulationDisplaySymbol, &TDatUFRadSystem::GetInsulationD,
                          FD_InsulationD);
}

double TDatUFRadSystem::GetDPCD() const
{
    return LayerThickness(Def(FD_DPCD), SameSystemDefault(), &TDatUFRadSystem::GetDPCDisplaySymbol,
                          &TDatUFRadSystem::GetDPCD, FD_DPCD);
}

// Uses GetDefSystem and not SameSystemDefault, as GetCeilingDisplaySymbol does: the ceiling may be
// inherited from a default with a different manufacturer's system.
double TDatUFRadSystem::GetCeilingD() const
{
    return LayerThickness(!IsBlankText(FD_ForCeilingD), GetDefSystem(), &TDatUFRadSystem::GetCeilingDisplaySymbol,
                          &TDatUFRadSystem::GetCeilingD, FD_CeilingD);
}

double TDatUFRadSystem::GetCeilingLambda() const
{
    if (!IsBlankText(FD_ForCeilingLambda))
        return FD_CeilingLambda;
    TDatUFRadSystem *def = GetDefSystem();
    if (def && def->GetCeilingDisplaySymbol() == GetCeilingDisplaySymbol())
        return def->GetCeilingLambda();
    TCatBCMatItem0 *material = GetCeilingMaterial();
    // Conductivity is given only together with a thickness, so an incomplete ceiling reads as
    // undefined and not as a layer with half its data.
    if (!material || !Def(GetCeilingD()))
        return UndefReal;
    return material->GetLambda(OwnerHumCond());
}

// A material with an undefined type is worked out here from thickness and conductivity, which lets
// entered values take effect; other materials give their own R.
double TDatUFRadSystem::GetCeilingR() const
{
    TCatBCMatItem0 *material = GetCeilingMaterial();
    if (material && IsUndefinedInt(material->GetTyp())) {
        const double d = GetCeilingD();
        const double lambda = GetCeilingLambda();
        // For example 0.2 divided by 2.0 gives 0.1. A conductivity of 0 gives UndefReal instead of
        // a division by zero.
        return Def(d) && Def(lambda) && lambda > 0 ? d / lambda : UndefReal;
    }
    return material ? material->GetR(KPartitionHeatUp, OwnerHumCond(), GetCeilingD(), nullptr, -1) : UndefReal;
}

// The thickness is only tested, not used in the value: without it the layer counts as incomplete.
// LayerR passes it on to the material as well.
double TDatUFRadSystem::LayerLambda(TCatBCMatItem0 *material, double d) const
{
    return material && Def(d) ? material->GetLambda(OwnerHumCond()) : UndefReal;
}

double TDatUFRadSystem::LayerR(TCatBCMatItem0 *material, double d) const
{
    return material && Def(d) ? material->GetR(KPartitionHeatUp, OwnerHumCond(), d, nullptr, -1) : UndefReal;
}

double TDatUFRadSystem::GetScreedLambda() const { return LayerLambda(GetScreedMaterial(), GetScreedD()); }
double TDatUFRadSystem::GetScreedR() const { return LayerR(GetScreedMaterial(), GetScreedD()); }
double TDatUFRadSystem::GetSystemBoardLambda() const { return LayerLambda(GetSystemBoardMaterial(), GetSystemBoardD()); }
double TDatUFRadSystem::GetSystemBoardR() const { return LayerR(GetSystemBoardMaterial(), GetSystemBoardD()); }
double TDatUFRadSystem::GetInsulationLambda() const { return LayerLambda(GetInsulationMaterial(), GetInsulationD()); }
double TDatUFRadSystem::GetInsulationR() const { return LayerR(GetInsulationMaterial(), GetInsulationD()); }
double TDatUFRadSystem::GetDPCLambda() const { return LayerLambda(GetDPCMaterial(), GetDPCD()); }
double TDatUFRadSystem::GetDPCR() const { return LayerR(GetDPCMaterial(), GetDPCD()); }

TCustomCatElementMatItem *TDatUFRadSystem::GetScreedElement() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->FindSlotElementOfMaterial({UFElementKind::Screed}, GetScreedDisplaySymbol()) : nullptr;
}

// A system board can sit in the system under any of three element kinds, so all of them are
// searched for the chosen material. The other layers have one kind each.
TCustomCatElementMatItem *TDatUFRadSystem::GetSystemBoardElement() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->FindSlotElementOfMaterial(
                        {UFElementKind::BoardSystem, UFElementKind::ProfileBoard4, UFElementKind::ProfileBoard},
                        GetSystemBoardDisplaySymbol())
                  : nullptr;
}

TCustomCatElementMatItem *TDatUFRadSystem::GetInsulationElement() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->FindSlotElementOfMaterial({UFElementKind::Insulation}, GetInsulationDisplaySymbol())
                  : nullptr;
}

TCustomCatElementMatItem *TDatUFRadSystem::GetDPCElement() const
{
    TCatUFSystemItem *system = GetUFSystemItem();
    return system ? system->FindSlotElementOfMaterial({UFElementKind::DampProof}, GetDPCDisplaySymbol())
                  : nullptr;
}

// The cast gives null both for a missing element and for one that is not a screed item, and both
// answer false.
bool TDatUFRadSystem::GetScreedIsAnhydrite() const
{
    const auto *screed = dynamic_cast<const TCatJastrychItem *>(GetScreedElement());
    return screed && screed->GetIsAnhydrite();
}

bool TDatUFRadSystem::GetScreedNeedsPlasticiser() const
{
    const auto *screed = dynamic_cast<const TCatJastrychItem *>(GetScreedElement());
    return screed && screed->GetNeedPlastyfikator();
}

// The layer lists use FindUFSystem directly, without Calc, so they can be read while links are
// being updated. They are empty when the system is not found.
QStringList TDatUFRadSystem::ScreedList() const
{
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    return system ? system->ScreedMaterials() : QStringList();
}

QStringList TDatUFRadSystem::SystemBoardList() const
{
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    return system ? system->BoardMaterials() : QStringList();
}

QStringList TDatUFRadSystem::InsulationList() const
{
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    return system ? system->InsulationMaterials() : QStringList();
}

QStringList TDatUFRadSystem::DPCList() const
{
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    return system ? system->DampProofMaterials() : QStringList();
}

// Unlike the other lists this one comes from the two material catalogues and not from the system.
// The system must still be found, and a symbol present in both catalogues is listed once.
QStringList TDatUFRadSystem::CeilingList() const
{
    QStringList list;
    if (!FindUFSystem(GetDisplaySymbol()))
        return list;
    const auto add = [&list](TCustomCat *cat) {
        if (!cat)
            return;
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            TCatItem *item = cat->GetItem(i);
            if (!item)
                continue;
            const qint32 type = item->GetTyp();
            if ((type == 2 || type == 23 || IsUndefinedInt(type)) && !list.contains(item->GetDisplaySymbol()))
                list.append(item->GetDisplaySymbol());
        }
    };
    if (TDM_CatBCMatLam *lam = DM_CatBCMatLam())
        add(lam->Cat());
    if (TDM_CatBCMatR *r = DM_CatBCMatR())
        add(r->Cat());
    return list;
}

namespace {
// Fails on a blank text as well, because InList matches no blank symbol. The message shows the
// symbol trimmed and in capitals, the form in which it was compared.
bool CheckLayer(const QStringList &list, const QString &text, bool show)
{
    if (InList(list, text))
        return true;
    return FailCheck(KTextWrongLayer, {text.trimmed().toUpper()}, show, vkString);
}
} // namespace

bool TDatUFRadSystem::CheckScreedSymbol(const QString &text, bool show) const
{
    return CheckLayer(ScreedList(), text, show);
}

bool TDatUFRadSystem::CheckSystemBoardSymbol(const QString &text, bool show) const
{
    return CheckLayer(SystemBoardList(), text, show);
}

bool TDatUFRadSystem::CheckInsulationSymbol(const QString &text, bool show) const
{
    return CheckLayer(InsulationList(), text, show);
}

bool TDatUFRadSystem::CheckDPCSymbol(const QString &text, bool show) const
{
    return CheckLayer(DPCList(), text, show);
}

bool TDatUFRadSystem::CheckCeilingSymbol(const QString &text, bool show) const
{
    return CheckLayer(CeilingList(), text, show);
}

// Names the entered layers that could not be checked because the manufacturer's system is not
// found. Once it is found the list is empty, and ValidateLayerMaterials does the judging.
QStringList TDatUFRadSystem::UncheckedLayerSymbols() const
{
    QStringList symbols;
    if (FindUFSystem(GetDisplaySymbol()))
        return symbols;
    for (const QString *text : {&FD_ScreedDisplaySymbol, &FD_SystemBoardDisplaySymbol, &FD_InsulationDisplaySymbol,
                                &FD_DPCDisplaySymbol, &FD_CeilingDisplaySymbol})
        if (!IsBlankText(*text))
            symbols.append(text->trimmed());
    return symbols;
}

// Removes layer entries that the current system does not offer, so that the getters fall back to
// the default or to the first listed material. Needed after a change of system, since the entries
// may belong to the former one.
void TDatUFRadSystem::ValidateLayerMaterials()
{
    // Without the manufacturer's system the lists are empty: nothing can be judged, so the
    // entries stay (the construction's check names them).
    if (!FindUFSystem(GetDisplaySymbol()))
        return;
    // Points at the member fields of one layer, so the loop below changes the entries themselves
    // and all five layers follow the same rule.
    struct TLayer {
        QString *Symbol;
        QString *ForD;
        double *D;
        QStringList List;
        bool Ceiling;
    };
    const QStringList ceiling = CeilingList();
    TLayer layers[] = {
        {&FD_ScreedDisplaySymbol, &FD_ForScreedD, &FD_ScreedD, ScreedList(), false},
        {&FD_SystemBoardDisplaySymbol, &FD_ForSystemBoardD, &FD_SystemBoardD, SystemBoardList(), false},
        {&FD_InsulationDisplaySymbol, &FD_ForInsulationD, &FD_InsulationD, InsulationList(), false},
        {&FD_DPCDisplaySymbol, &FD_ForDPCD, &FD_DPCD, DPCList(), false},
        {&FD_CeilingDisplaySymbol, &FD_ForCeilingD, &FD_CeilingD, ceiling, true},
    };
    for (TLayer &layer : layers) {
        // The ceiling list comes from the material catalogues; while they are not loaded it is
        // empty and proves nothing.
        if (layer.Ceiling && layer.List.isEmpty())
            continue;
        if (InList(layer.List, *layer.Symbol))
            continue;
        // A blank symbol finds no material, so a blank entry keeps its typed thickness: that
        // thickness then belongs to the inherited or first listed material. Only a rejected symbol
        // takes its thickness with it.
        TCatBCMatItem0 *material = FindMaterial(*layer.Symbol);
        if (!IsBlankText(*layer.Symbol) || (material && material->HasThickness())) {
            layer.ForD->clear();
            *layer.D = UndefReal;
            if (layer.Ceiling) {
                FD_ForCeilingLambda.clear();
                FD_CeilingLambda = UndefReal;
            }
        }
        layer.Symbol->clear();
    }
}

// Common setter of the five layer symbols. The field is passed by reference and thicknessText is
// the thickness entry of the same layer, so a caller must pass a matching pair.
void TDatUFRadSystem::SetLayerSymbol(QString &field, const QString &value, QString *thicknessText, bool ceiling)
{
    if (value == field)
        return;
    field = value;
    if (FLoading)
        return;
    SetDirty(true);
    TCatBCMatItem0 *material = FindMaterial(value);
    // A material with its own thickness makes the entered text pointless, because the thickness
    // getters prefer the material's value. For other materials the designer's entry stays.
    if (material && material->HasThickness()) {
        thicknessText->clear();
        if (ceiling) {
            FD_CeilingD = UndefReal;
            FD_ForCeilingLambda.clear();
            FD_CeilingLambda = UndefReal;
        }
        UpdateLinks();
    }
}

void TDatUFRadSystem::SetD_ScreedDisplaySymbol(const QString &value)
{
    SetLayerSymbol(FD_ScreedDisplaySymbol, value, &FD_ForScreedD, false);
}

void TDatUFRadSystem::SetD_SystemBoardDisplaySymbol(const QString &value)
{
    SetLayerSymbol(FD_SystemBoardDisplaySymbol, value, &FD_ForSystemBoardD, false);
}

void TDatUFRadSystem::SetD_InsulationDisplaySymbol(const QString &value)
{
    SetLayerSymbol(FD_InsulationDisplaySymbol, value, &FD_ForInsulationD, false);
}

void TDatUFRadSystem::SetD_DPCDisplaySymbol(const QString &value)
{
    SetLayerSymbol(FD_DPCDisplaySymbol, value, &FD_ForDPCD, false);
}

void TDatUFRadSystem::SetD_CeilingDisplaySymbol(const QString &value)
{
    SetLayerSymbol(FD_CeilingDisplaySymbol, value, &FD_ForCeilingD, true);
}

// Keeps the text exactly as entered and sets the number only if the text is a plain number. For a
// blank or a formula the number keeps its former value, so limit getters such as GetTmin test the
// text to see whether anything is entered.
void TDatUFRadSystem::SetFormulaText(QString &text, double &value, const QString &entered)
{
    text = entered;
    if (const double number = TextNumber(entered); Def(number))
        value = number;
}

void TDatUFRadSystem::SetFormulaText(QString &text, qint32 &value, const QString &entered)
{
    text = entered;
    // The bound keeps the rounded number inside qint32, whose largest value is 2147483647. "16.4"
    // is stored as 16; a larger number leaves the value unchanged.
    if (const double number = TextNumber(entered); Def(number) && std::abs(number) < 2e9)
        value = qint32(std::nearbyint(number));
}

// For fields that shape the DN table. An unchanged value returns early, because RangeChanged can
// rebuild the tables of all constructions.
template <class T> void TDatUFRadSystem::SetRangeValue(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    RangeChanged();
}

// Text and number are both compared. Clearing the text leaves the number as it was, yet it
// switches the limit back to the inherited one and must rebuild the table.
template <class T> void TDatUFRadSystem::SetRangeText(QString &text, T &value, const QString &entered)
{
    const QString oldText = text;
    const T oldValue = value;
    SetFormulaText(text, value, entered);
    if (text != oldText || value != oldValue)
        RangeChanged();
}

// The template bodies are in this source file, so other sources can link only against the types
// instantiated here. A range field of a new type needs its own lines.
template void TDatUFRadSystem::SetRangeValue(double &, double);
template void TDatUFRadSystem::SetRangeValue(qint32 &, qint32);
template void TDatUFRadSystem::SetRangeText(QString &, double &, const QString &);
template void TDatUFRadSystem::SetRangeText(QString &, qint32 &, const QString &);

// Rebuilds the table after a change of a limit. Nothing happens while loading, where Load does it
// once at the end.
void TDatUFRadSystem::RangeChanged()
{
    if (FLoading)
        return;
    RebuildDnTable();
    // Other systems inherit blank limits from the default one, so a change there can alter each of
    // their tables. This system itself is skipped, as it was rebuilt just above.
    if (!IsDefaultSystem())
        return;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    TCat *cat = module ? module->Cat() : nullptr;
    for (qint32 i = 0; cat && i < cat->GetCount(); ++i)
        if (auto *construction = dynamic_cast<TCatUFRadiatorItem *>(cat->GetCatItem(i)))
            if (TDatUFRadSystem *system = construction->GetUFRadSystem(); system && system != this)
                system->RebuildDnTable();
}

// ------------------------------------------------------------------ DN table

const std::vector<double> &TDatUFRadSystem::GetTItems() const
{
    Calc();
    return FTItems;
}

int TDatUFRadSystem::GetTItemsCount() const { return int(GetTItems().size()); }

int TDatUFRadSystem::GetDnItemCount() const
{
    Calc();
    return int(FDnItems.size());
}

// Does not run Calc, while GetDnItemCount does, so take the count first. The pointer belongs to
// the table and ends with the next RebuildDnTable, which replaces the rows.
TDatUFRadSystemDnItem *TDatUFRadSystem::GetDnItem(int index) const
{
    return index >= 0 && index < int(FDnItems.size()) ? FDnItems[size_t(index)].get() : nullptr;
}

TDatUFRadSystemDnItem *TDatUFRadSystem::FindDnItem(qint32 dn) const
{
    if (!DefI(dn))
        return nullptr;
    for (const auto &row : FDnItems)
        if (row->GetDn() == dn)
            return row.get();
    return nullptr;
}

int TDatUFRadSystem::IndexOfDnItem(const TDatUFRadSystemDnItem *row) const
{
    for (size_t i = 0; i < FDnItems.size(); ++i)
        if (FDnItems[i].get() == row)
            return int(i);
    return -1;
}

// Builds spacings and rows anew from system and pipe and carries the designer's choices over. If
// either is missing the table ends up empty, except for one just read from a stream, which is kept
// until both can be found.
void TDatUFRadSystem::RebuildDnTable()
{
    // Both are looked up without Calc, since this code can itself run as part of updating a dirty
    // item.
    TCatUFSystemItem *system = FindUFSystem(GetDisplaySymbol());
    TProjectPipe *pipe = FindProjectPipe(GetPipesDisplaySymbol());
    if (FKeepReadTable && !(system && pipe))
        return;
    FKeepReadTable = false;
    // The old table only carries the designer's choices into the new one.
    std::vector<double> oldItems = std::move(FTItems);
    std::vector<std::unique_ptr<TDatUFRadSystemDnItem>> oldRows = std::move(FDnItems);
    FTItems.clear();
    FDnItems.clear();
    FTableFault = TDnTableFault::None;
    if (system && pipe) {
        if (system->GetTyp() == TCatUFSystemItem::KTypeNoSystem) {
            // FTItems is already empty here, so the three limits can only come from entries, the
            // default system or the common settings. Read before the clearing, a blank limit would
            // repeat the old table instead.
            const double tmin = GetTmin();
            const double tmax = GetTmax();
            const double tstep = GetTstep();
            if (Def(tmin) && Def(tmax) && Def(tstep)) {
                // A step that is too small or a minimum above the maximum gives -1 and so zero
                // spacings. Otherwise 0.1 to 0.3 in steps of 0.05 gives a span of about 4 and n =
                // 5; rounding absorbs the error of the division.
                const double span = tstep >= KMinTstep && tmin <= tmax ? (tmax - tmin) / tstep : -1;
                const double n = span >= 0 ? std::nearbyint(span) + 1 : 0;
                // Tested while n is still a double, because a huge span would not fit the int used
                // in the loop. The table then stays empty and FTableFault tells why.
                if (n < 1 || n > KMaxSpacings) {
                    FTableFault = TDnTableFault::SpacingRange;
                } else {
                    // Each spacing is computed from the index and not by repeated adding, so
                    // rounding errors do not pile up along the table.
                    for (int i = 0; i < int(n); ++i)
                        FTItems.push_back(i * tstep + tmin);
                    // FDnItems is empty at this point too, so a limit neither entered nor
                    // inherited comes back undefined and is filled from the common settings. If
                    // one still has no value, the spacings stay and no rows are made.
                    qint32 dnMin = GetDnMin();
                    qint32 dnMax = GetDnMax();
                    TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
                    if (!DefI(dnMin) && settings)
                        dnMin = settings->DefDnMin();
                    if (!DefI(dnMax) && settings)
                        dnMax = settings->DefDnMax();
                    if (DefI(dnMin) && DefI(dnMax))
                        for (int row = 0; row < pipe->GetDnCount(); ++row) {
                            const qint32 dn = pipe->GetDn(row);
                            if (!DefI(dn) || dn < dnMin || dn > dnMax)
                                continue;
                            auto item = std::make_unique<TDatUFRadSystemDnItem>();
                            item->SetRowIndex(row);
                            item->SetStoredDn(dn);
                            item->SetStates(std::vector<qint8>(FTItems.size(), TDatUFRadSystemDnItem::KStateUndefined));
                            FDnItems.push_back(std::move(item));
                        }
                }
            }
        } else {
            QStringList lines;
            // Each line reads like "14|0.1,0.15": the DN, then its spacings. The comma separates
            // spacings here, so decimals need a point; "0,15" would be read as the two spacings 0
            // and 15.
            system->GetDnSpacingLines(pipe, lines);
            std::set<qint32> all;
            std::vector<std::set<qint32>> own;
            for (const QString &line : std::as_const(lines)) {
                // A line without "|" names a DN without spacings.
                const QString dnText = line.section(QLatin1Char('|'), 0, 0).trimmed();
                const QString spacings = line.contains(QLatin1Char('|')) ? line.section(QLatin1Char('|'), 1) : QString();
                bool ok = false;
                const qint32 dnValue = dnText.toInt(&ok);
                const quint8 index = ok ? pipe->IndexOfDn(dnValue) : quint8(255);
                auto item = std::make_unique<TDatUFRadSystemDnItem>();
                item->SetRowIndex(index);
                // A DN the pipe does not have still gets a row, with index 255 and an undefined
                // DN. This keeps FDnItems and own the same length, which the loop over r relies
                // on.
                item->SetStoredDn(index == 255 ? UndefInt : pipe->GetDn(index));
                FDnItems.push_back(std::move(item));
                std::set<qint32> mine;
                for (const QString &text : spacings.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (const double t = TextNumber(text); Def(t) && std::abs(t) < 1e6) {
                        mine.insert(Millimetres(t));
                        all.insert(Millimetres(t));
                    }
                own.push_back(std::move(mine));
            }
            // The columns are the union over all lines. "14|0.1,0.15" and "17|0.15,0.2" give 0.1,
            // 0.15 and 0.2; in the row of 14 the last one is marked as not offered, in the row of
            // 17 the first one.
            for (qint32 mm : all)
                FTItems.push_back(mm / 1000.0);
            for (size_t r = 0; r < FDnItems.size(); ++r) {
                std::vector<qint8> states;
                for (qint32 mm : all)
                    states.push_back(own[r].count(mm) ? TDatUFRadSystemDnItem::KStateUndefined
                                                      : TDatUFRadSystemDnItem::KStateNotOffered);
                FDnItems[r]->SetStates(std::move(states));
            }
        }
        // The rows were created without an owner; both ways of building the table get it here.
        for (auto &row : FDnItems)
            row->SetOwnerSystem(this);
    }
    // The designer's choices: availability by DN, spacing states by spacing in whole millimetres.
    for (auto &row : FDnItems) {
        // The stored DN is compared, not the row position, because the new pipe or limits may have
        // added or removed rows. A DN without an old row keeps its fresh states.
        const qint32 dn = row->GetStoredDn();
        const TDatUFRadSystemDnItem *old = nullptr;
        for (const auto &candidate : oldRows)
            if (candidate->GetStoredDn() == dn) {
                old = candidate.get();
                break;
            }
        if (!old)
            continue;
        row->SetD_EnabledExt(old->GetD_EnabledExt());
        std::vector<qint8> states = row->GetStates();
        // Columns can move as well: if 0.1, 0.15, 0.2 becomes 0.1, 0.2, the state of 0.2 goes from
        // old index 2 to new index 1. The size tests cover rows with fewer states than there are
        // spacings, as a read table may hold.
        for (size_t j = 0; j < states.size() && j < FTItems.size(); ++j)
            for (size_t k = 0; k < oldItems.size() && k < old->GetStates().size(); ++k)
                if (Millimetres(oldItems[k]) == Millimetres(FTItems[j])) {
                    states[j] = old->GetStates()[k];
                    break;
                }
        row->SetStates(std::move(states));
    }
}

QList<qint32> TDatUFRadSystem::GetDnList() const
{
    QList<qint32> list;
    Calc();
    for (const auto &row : FDnItems)
        if (row->GetEnabled())
            list.append(row->GetDn());
    return list;
}

namespace {
// Program glyph of the first entries of the DN and spacing lists.
constexpr int KDefaultEntryGlyph = 27;

// The setter is captured by value, so the callback does not depend on the caller's reference
// staying alive. An empty function is allowed and simply ignores the choice.
void DropDownList(TLookUp *lookUp, QObject *control, const std::function<void(const QString &)> &setText)
{
    lookUp->PullDown(
        control, TReturnStr::rsIdStr,
        [setText](QObject *, const QString &chosen, const QString &) {
            if (setText)
                setText(chosen);
        },
        QString(), nullptr);
}

// The look-up objects belong to the module and are used again for each list, so old entries must
// go first. The images are set only once, when none are there yet.
void StartList(TLookUp *lookUp)
{
    lookUp->Clear();
    if (!lookUp->GetImages())
        if (const auto &glyphs = LookUpEnvironment().ProgramGlyphs)
            lookUp->SetImages(glyphs());
}
} // namespace

// Offers the enabled DNs of the table. The optional first entry carries a blank text and UndefInt,
// so choosing it clears the entered DN and leaves the choice to GetDefDn.
void TDatUFRadSystem::PullDownDn(QObject *control, bool withDefault, int, int, const QString &,
                                 const std::function<void(const QString &)> &setText) const
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    if (!module)
        return;
    TLookUp *lookUp = module->LUp_Dn;
    StartList(lookUp);
    if (withDefault)
        if (TLookUpItem *entry = lookUp->AddNewItem(
                QStringLiteral("Standard dn"), QString(), UndefInt,
                QString::fromUtf8("Die Auswahl dieser Option bewirkt, dass der Standarddurchmesser vom Programm "
                                  "gewählt wird.")))
            entry->SetImageIndex(KDefaultEntryGlyph);
    for (qint32 dn : GetDnList())
        lookUp->AddNewItem(QString::number(dn), QString::number(dn), dn);
    DropDownList(lookUp, control, setText);
}

void TDatUFRadSystem::PullDownSpacings(QObject *control, qint32 dn, int, int, const QString &, bool withDefault,
                                       const std::function<void(const QString &)> &setText) const
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    if (!module)
        return;
    TLookUp *lookUp = module->LUp_T;
    StartList(lookUp);
    if (withDefault)
        if (TLookUpItem *entry = lookUp->AddNewItem(QStringLiteral("Berechnen"), QString(), UndefInt))
            entry->SetImageIndex(KDefaultEntryGlyph);
    // GetTItems comes before FindDnItem because it runs Calc and FindDnItem does not. In the other
    // order a rebuild could leave row pointing at a deleted item.
    const std::vector<double> &items = GetTItems();
    const TDatUFRadSystemDnItem *row = FindDnItem(dn);
    // An undefined or unknown DN has no row, and then all spacings of the table are offered.
    const std::vector<bool> available = row ? row->GetTItemsState() : std::vector<bool>(items.size(), true);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i >= available.size() || !available[i])
            continue;
        const QString spacing = QString::number(items[i], 'f', 3);
        // The number of the entry is the index in FTItems, not the position in the list; the two
        // differ once a spacing has been skipped. The text has three decimals, such as "0.150".
        lookUp->AddNewItem(spacing, spacing, qint32(i), spacing);
    }
    DropDownList(lookUp, control, setText);
}

// Passes only an enabled DN of the current table. A DN that the pipe has but the designer switched
// off fails like an unknown one.
bool TDatUFRadSystem::CheckDn(qint32 dn, bool show) const
{
    if (DefI(dn) && GetDnList().contains(dn))
        return true;
    return FailCheck(KTextWrongDn, {dn}, show, vkInteger);
}

// A spacing outside the table leaves a message in LastCheckResult but does not mark it as failed,
// and the result is true in every case. The designer can be told without the entry being refused.
bool TDatUFRadSystem::CheckSpacing(bool show, double t) const
{
    const std::vector<double> &items = GetTItems();
    const bool listed = Def(t) && std::any_of(items.begin(), items.end(), [t](double s) {
                            return std::abs(s - t) <= KSpacingTolerance;
                        });
    if (!listed) {
        TCheckResult &check = LastCheckResult();
        check.SetMessage(vkFloat, KTextWrongSpacing, {t});
        if (show)
            ReportCheckResult();
    }
    return true;
}

// Reports through the current errors writer and returns true in every case; without a writer there
// is nothing to do. Disabled rows are passed over, as they are not available for design.
bool TDatUFRadSystem::CheckDnSpacings(const QString &constructionSymbol) const
{
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    if (!writer)
        return true;
    bool anyEnabled = false;
    Calc();
    for (size_t i = 0; i < FDnItems.size(); ++i) {
        const TDatUFRadSystemDnItem &row = *FDnItems[i];
        if (!row.GetEnabled())
            continue;
        anyEnabled = true;
        // The row index goes with the message, so it points at the row concerned. The message
        // after the loop uses -1, since it concerns the table as a whole.
        if (!row.HasAnySpacing())
            writer->AddErrorFmtAtLevel(KDnTableMessage, -1, qint32(i), 0, KTextNoSpacingForDn,
                                       {constructionSymbol, row.GetDnStr()}, KWarningLevel);
    }
    if (!anyEnabled)
        writer->AddErrorFmtAtLevel(KDnTableMessage, -1, -1, 0, KTextNoSpacing, {constructionSymbol}, KWarningLevel);
    return true;
}

// ------------------------------------------------------------------ item protocol

bool TDatUFRadSystem::IsEmpty() const
{
    // Counts the covering, wall distances and layers as content. Pipe, DN, limits and EN fields
    // are not looked at here, so they alone do not make the item count as filled.
    if (!TDatProjectItem::IsEmpty() || DefI(FD_FloorCovering))
        return false;
    for (const QString *text : {&FD_ForExternalWallSpaceing, &FD_ForInternalWallSpaceing,
                                &FD_ForFloorCoveringResistance, &FD_ScreedDisplaySymbol, &FD_ForScreedD,
                                &FD_SystemBoardDisplaySymbol, &FD_ForSystemBoardD, &FD_InsulationDisplaySymbol,
                                &FD_ForInsulationD, &FD_CeilingDisplaySymbol, &FD_ForCeilingD, &FD_DPCDisplaySymbol,
                                &FD_ForDPCD, &FD_ForCeilingLambda})
        if (!IsBlankText(*text))
            return false;
    return true;
}

void TDatUFRadSystem::Clear()
{
    TDatProjectItem::Clear();
    ResetFields();
    FPipeList.clear();
    FDnItems.clear();
    FTItems.clear();
    FHasLinkedSystem = false;
    FLinkedSystem.clear();
    FKeepReadTable = false;
    FTableFault = TDnTableFault::None;
}

// Reads what Store wrote, in the same order: base part, field values, spacings, rows. FLoading
// makes the setters store values without side effects, and the dependent parts are rebuilt once at
// the end.
void TDatUFRadSystem::Load(TObjectStream &stream)
{
    Clear();
    FLoading = true;
    try {
        TDatProjectItem::Load(stream);
        TDM_CatUFRadiators *module = DM_CatUFRadiators();
        if (TQXDBRecord *record = module ? module->SystemRecord(this) : nullptr)
            record->LoadItemFieldValues(stream, this);
        else
            TCustomQXDBRecord::SkipEmptyFieldValues(stream);
        const qint32 spacings = stream.ReadInteger();
        // A double takes 8 bytes, so a count that cannot fit in the rest of the stream is refused
        // before memory is reserved. The product is formed in 64 bits, as it could overflow 32.
        if (spacings < 0 || qint64(spacings) * 8 > stream.BytesLeft())
            throw EObjectStream(QStringLiteral("Underfloor system: %1 spacings").arg(spacings));
        FTItems.resize(size_t(spacings));
        for (double &t : FTItems)
            t = stream.ReadDouble();
        const qint32 rows = stream.ReadInteger();
        // A row takes at least 9 bytes.
        if (rows < 0 || qint64(rows) * 9 > stream.BytesLeft())
            throw EObjectStream(QStringLiteral("Underfloor system: %1 DN rows").arg(rows));
        for (qint32 i = 0; i < rows; ++i) {
            auto row = std::make_unique<TDatUFRadSystemDnItem>();
            row->Load(stream);
            FDnItems.push_back(std::move(row));
        }
    } catch (...) {
        // The flag must not stay set after a failed read, or the item would no longer calculate
        // and its setters would skip their follow-up work.
        FLoading = false;
        throw;
    }
    FLoading = false;
    if (!IsBlankText(FD_PipesDisplaySymbol))
        if (TProjectPipe *pipe = FindProjectPipe(FD_PipesDisplaySymbol))
            FD_PipesDisplaySymbol = pipe->PipeDisplaySymbol();
    // Owners are not read with the rows. They are set before the rebuild because that may keep the
    // rows as they are.
    for (auto &row : FDnItems)
        row->SetOwnerSystem(this);
    RebuildPipeList();
    // Must be set before the rebuild: if the system or the pipe is not found, the table just read
    // is then kept and not lost. If both are found, the table is rebuilt and only the choices are
    // taken from it.
    FKeepReadTable = true;
    RebuildDnTable();
}

// The order and the two counts must match Load. Without a record an empty set of field values is
// written in its place, which Load skips, so the tables that follow stay readable.
void TDatUFRadSystem::Store(TObjectStream &stream)
{
    TDatProjectItem::Store(stream);
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    if (TQXDBRecord *record = module ? module->SystemRecord(this) : nullptr)
        record->StoreItemFieldValues(stream, this);
    else
        TCustomQXDBRecord::StoreEmptyFieldValues(stream);
    stream.WriteInteger(qint32(FTItems.size()));
    for (double t : FTItems)
        stream.WriteDouble(t);
    stream.WriteInteger(qint32(FDnItems.size()));
    for (const auto &row : FDnItems)
        row->Store(stream);
}

// Writes through R_DatSystem and not through SystemRecord, and leaves out the spacing and DN
// tables, so Load cannot read this form.
void TDatUFRadSystem::StoreAsResult(TObjectStream &stream)
{
    TDatProjectItem::StoreAsResult(stream);
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    if (module && module->R_DatSystem)
        module->R_DatSystem->StoreResultItemFieldValues(stream, this);
    else
        TCustomQXDBRecord::StoreEmptyFieldValues(stream);
}

// Copies the fields directly and not through the setters, which would reset the pipe and DN and
// rebuild the table after each step. A new field has to be added here by hand.
void TDatUFRadSystem::CopyFieldsTo(TStreamableObject &target)
{
    TDatProjectItem::CopyFieldsTo(target);
    // The cast is not checked at run time: the target must be a TDatUFRadSystem or derived from
    // it.
    auto &system = static_cast<TDatUFRadSystem &>(target);
    system.FD_PipesDisplaySymbol = FD_PipesDisplaySymbol;
    system.FD_ForExternalWallSpaceing = FD_ForExternalWallSpaceing;
    system.FD_ExternalWallSpaceing = FD_ExternalWallSpaceing;
    system.FD_ForInternalWallSpaceing = FD_ForInternalWallSpaceing;
    system.FD_InternalWallSpaceing = FD_InternalWallSpaceing;
    system.FD_FloorCovering = FD_FloorCovering;
    system.FD_ForFloorCoveringResistance = FD_ForFloorCoveringResistance;
    system.FD_FloorCoveringResistance = FD_FloorCoveringResistance;
    system.FD_ScreedDisplaySymbol = FD_ScreedDisplaySymbol;
    system.FD_ForScreedD = FD_ForScreedD;
    system.FD_ScreedD = FD_ScreedD;
    system.FD_SystemBoardDisplaySymbol = FD_SystemBoardDisplaySymbol;
    system.FD_ForSystemBoardD = FD_ForSystemBoardD;
    system.FD_SystemBoardD = FD_SystemBoardD;
    system.FD_InsulationDisplaySymbol = FD_InsulationDisplaySymbol;
    system.FD_ForInsulationD = FD_ForInsulationD;
    system.FD_InsulationD = FD_InsulationD;
    system.FD_DPCDisplaySymbol = FD_DPCDisplaySymbol;
    system.FD_ForDPCD = FD_ForDPCD;
    system.FD_DPCD = FD_DPCD;
    system.FD_CeilingDisplaySymbol = FD_CeilingDisplaySymbol;
    system.FD_ForCeilingD = FD_ForCeilingD;
    system.FD_CeilingD = FD_CeilingD;
    system.FD_ForCeilingLambda = FD_ForCeilingLambda;
    system.FD_CeilingLambda = FD_CeilingLambda;
    system.FD_DefDn = FD_DefDn;
    system.FD_CalcMethod = FD_CalcMethod;
    system.FD_ENRadiatorType = FD_ENRadiatorType;
    system.FD_DetailedConstructionExt = FD_DetailedConstructionExt;
    system.FD_LPipeMax = FD_LPipeMax;
    system.FD_ForLPipeMax = FD_ForLPipeMax;
    system.FD_ForTstep = FD_ForTstep;
    system.FD_ForDnMin = FD_ForDnMin;
    system.FD_ForTmax = FD_ForTmax;
    system.FD_Tmin = FD_Tmin;
    system.FD_ForTmin = FD_ForTmin;
    system.FD_DnMax = FD_DnMax;
    system.FD_ForDnMax = FD_ForDnMax;
    system.FD_Tstep = FD_Tstep;
    system.FD_DnMin = FD_DnMin;
    system.FD_Tmax = FD_Tmax;
    system.FTItems = FTItems;
    system.FDnItems.clear();
    for (const auto &row : FDnItems) {
        // Rows are copied one by one because each system owns its rows. The owner is set to the
        // target; left as it was, a copy would not belong to the system that holds it.
        std::unique_ptr<TDatUFRadSystemDnItem> copy(CopyOf(*row));
        copy->SetOwnerSystem(&system);
        system.FDnItems.push_back(std::move(copy));
    }
    system.FKeepReadTable = FKeepReadTable;
    system.FTableFault = FTableFault;
    // Comes last: the table was copied ready-made, so the target need not calculate it again on
    // the first read.
    system.SetDirty(false);
}
