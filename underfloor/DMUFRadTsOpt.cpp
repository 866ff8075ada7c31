/*
 * Holds a group of coil items in an optimiser object and exposes them, with the run's settings and
 * its counts, as records and fields that editors and streams work through. The constructor builds
 * the records, partly from a table of field descriptions, and registers the module last. Field
 * handlers read and write the optimiser's Ts and Params() directly, so most settings have no
 * second copy. A change of Ts starts RunGroupOptimisation, which walks the items, optimises each
 * one that has a demand or only rates it, then writes the counts to Results() and to the result
 * fields and refreshes both records.
 */
#include "underfloor/DMUFRadTsOpt.h"

#include "lib/numbers/OutputStatus.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "project/ProjectItemServices.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/CatUFRadiatorItem.h"
#include "underfloor/DMCatUFRadiators.h"
#include "underfloor/EN1264HeatFlux.h"
#include "underfloor/UFRadTsOptymalizator.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

// The list of live modules sits in a function-local static, so it is built on first use and does
// not depend on the order in which other files initialise their globals.
TLiveInstancesOf<TDM_UFRadTsOpt> &CurrentModule()
{
    static TLiveInstancesOf<TDM_UFRadTsOpt> module;
    return module;
}

// Selects the field class MakeItemField creates. Mark and Type both become look-up fields and
// differ only in where their pick list comes from.
enum class TKind { Float, Integer, Boolean, Mark, Type };
// One row of the table below: Name identifies the field in the record, Property the item property
// it reads or writes. An empty Units string means that no unit is set.
struct TItemField {
    const char *Name;
    const char *Property;
    const char *Caption;
    const char *Units;
    TKind Kind;
    bool Stored; // part of the item's stream; the others are shown read-only
};
// The fields of a coil row in their order. Ab, B, Bb and Bmin, Bmax, Bstep name the item's
// peripheral area Ap and its spacings T, Tp, Tmin, Tmax and Tstep.
// clang-format off
const TItemField KItemFields[] = {
    {"PF_Q", "Qreq", "!^F!~!-req!+!=", "W", TKind::Float, true},
    {"PF_Location", "Location", "Standort", "", TKind::Integer, true},
    {"PF_FloorCovering", "FloorCovering", "Abdeckung", "", TKind::Integer, true},
    {"PF_A", "A", "A", "m²", TKind::Float, true},
    {"PF_Qr", "Qr", "!^F!~!-r!=", "W", TKind::Float, false},
    {"PF_QreqIntensity", "QreqIntensity", "q!-req!+", "W/m²", TKind::Float, false},
    {"PF_QrIntensity", "QrIntensity", "q!-r!+", "W/m²", TKind::Float, false},
    {"PF_QgIntensity", "QgIntensity", "q!-G!+", "W/m²", TKind::Float, false},
    {"PF_PowerSuccess", "PowerSuccess", "!^F!~!= OK", "", TKind::Mark, false},
    {"PF_QgFulfilled", "QgFulfilled", "q!-G!+ OK", "", TKind::Mark, false},
    {"PF_SurfaceType", "SurfaceType", "Typ", "", TKind::Type, false},
    {"PF_CanDivide", "CanDivide", "Untert.", "", TKind::Boolean, false},
    {"PF_Tsmax", "TsmaxSys", "!^q!~!-V,max!=", "", TKind::Float, false},
    {"PF_Lconn", "LConn", "L!-conn!+", "m", TKind::Float, true},
    {"PF_L", "L", "L", "m", TKind::Float, false},
    {"PF_Lmax", "Lmax", "L!-max!=", "m", TKind::Float, false},
    {"PF_LmaxFulfilled", "LmaxFulfilled", "L OK", "", TKind::Mark, false},
    {"PF_TiTop", "Titop", "!^q!~!-i,Top!=", "°C", TKind::Float, true},
    {"PF_Tibottom", "Tibottom", "!^q!~!-i,Bottom!=", "°C", TKind::Float, true},
    {"PF_Tfmax", "Tfmax", "!^q!~!-F,max!=", "°C", TKind::Float, false},
    {"PF_Tf", "Tf", "!^q!~!-F!=", "°C", TKind::Float, false},
    {"PF_Tfpmax", "Tfpmax", "!^q!~!-Fb,max!=", "°C", TKind::Float, false},
    {"PF_dT", "dT", "!^s!=", "K", TKind::Float, true},
    {"PF_DnMin", "DnMin", "Dn!-min!+", "mm", TKind::Integer, false},
    {"PF_DnMax", "DnMax", "Dn!-max!+", "mm", TKind::Integer, false},
    {"PF_ACoverAll", "ACoverAll", "Abd. A", "", TKind::Boolean, true},
    {"PF_Ab", "Ap", "A!-b!=", "m²", TKind::Float, true},
    {"PF_AbCoverAll", "AbCoverAll", "Abd. A!-b!=", "", TKind::Boolean, true},
    {"PF_Bmin", "Tmin", "T!-min!=", "m", TKind::Float, false},
    {"PF_Bmax", "Tmax", "T!-max!=", "m", TKind::Float, false},
    {"PF_Bstep", "Tstep", "T!-step!=", "m", TKind::Float, false},
    {"PF_B", "T", "T", "m", TKind::Float, true},
    {"PF_Bb", "Tp", "T!-b!=", "m", TKind::Float, true},
    {"PF_dPmax", "dPmax", "!^D!~p!-max!+", "Pa", TKind::Float, true},
};
// clang-format on

// Restores a setting on every exit.
template <class T> class TKeep {
public:
    TKeep(T &place, T value) : FPlace(place), FOld(place) { FPlace = value; }
    ~TKeep() { FPlace = FOld; }
    TKeep(const TKeep &) = delete;
    TKeep &operator=(const TKeep &) = delete;

private:
    T &FPlace;
    T FOld;
};

// Silences the EN 1264 messages for a scope. The setter hands back the setting it replaces, and
// the destructor puts that one back instead of plain true, so a nested use does not switch
// messages on too early.
class TMessagesOff {
public:
    TMessagesOff() : FOld(SetEN1264MessagesEnabled(false)) {}
    ~TMessagesOff() { SetEN1264MessagesEnabled(FOld); }
    TMessagesOff(const TMessagesOff &) = delete;
    TMessagesOff &operator=(const TMessagesOff &) = delete;

private:
    bool FOld;
};

// The hourglass while the run lasts, where there is a screen.
class TBusyCursor {
public:
    // The cast yields null for a plain QCoreApplication and also when no application object
    // exists, so the cursor calls are skipped in both cases.
    TBusyCursor() : FShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        // Qt keeps override cursors on a stack, so this one call needs exactly one restore. FShown
        // is fixed at construction to keep the two paired.
        if (FShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor()
    {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    bool FShown;
};

// Turns one table row into a field of the item record. Each case creates the class for its kind
// and binds it to the item's property by name; what all kinds share, units and the read-only
// state, is applied once after the switch through the common base pointer. A new TKind needs its
// own case, since made would otherwise still be null there.
void MakeItemField(TDM_UFRadTsOpt *module, const TItemField &entry)
{
    // Captions and units are decoded as UTF-8 because entries such as "m²" and "°C" are not plain
    // ASCII; the property names are.
    const QString caption = QString::fromUtf8(entry.Caption);
    const QString property = QString::fromLatin1(entry.Property);
    TCustomQXField *made = nullptr;
    switch (entry.Kind) {
    case TKind::Float: {
        auto *field = NewPartField<TPropertyFloatField>(module, module->R_UFRadTsOptymalizatorItem, entry.Name, caption);
        field->SetValuePropertyName(property);
        // The only row with limits: 1000 to 100000 Pa, that is 1 to 100 kPa. The name is compared
        // by content, so renaming the table entry without this string would silently drop the
        // limits.
        if (qstrcmp(entry.Name, "PF_dPmax") == 0) {
            field->SetMinValue(1000);
            field->SetMaxValue(100000);
        }
        made = field;
        break;
    }
    case TKind::Integer: {
        auto *field = NewPartField<TPropertyIntegerField>(module, module->R_UFRadTsOptymalizatorItem, entry.Name, caption);
        field->SetValuePropertyName(property);
        made = field;
        break;
    }
    case TKind::Boolean: {
        auto *field = NewPartField<TPropertyBooleanField>(module, module->R_UFRadTsOptymalizatorItem, entry.Name, caption);
        field->SetValuePropertyName(property);
        made = field;
        break;
    }
    case TKind::Mark:
    case TKind::Type: {
        auto *field = NewPartField<TPropertyLookUpField>(module, module->R_UFRadTsOptymalizatorItem, entry.Name, caption);
        field->SetValuePropertyName(property);
        TCustomLookUp *lookUp = nullptr;
        // The pick list is fetched once, while the field is being made. The look-up service, or
        // the catalogue module for the Type row, therefore has to exist before this module is
        // constructed.
        if (entry.Kind == TKind::Mark) {
            // The glyphs of the program's high/low marks.
            if (ProjectItemServices().SystemLookUp)
                lookUp = ProjectItemServices().SystemLookUp(QStringLiteral("LUp_HiLo"));
        } else if (TDM_CatUFRadiators *catalogue = DM_CatUFRadiators()) {
            lookUp = catalogue->LUp_Types;
        }
        // Without a source the field is still created and bound to its property; it just gets no
        // pick list.
        if (lookUp)
            field->SetLookUp(lookUp);
        made = field;
        break;
    }
    }
    if (*entry.Units)
        made->SetUnits(QString::fromUtf8(entry.Units));
    // Rows marked as not stored show values the item works out or takes from elsewhere. They are
    // locked against editing, kept out of the stream and not required, so an empty one does not
    // count as a missing entry.
    if (!entry.Stored) {
        made->SetReadOnly(true);
        made->SetStoreEnabled(false);
        made->SetRequired(false);
    }
}

} // namespace

TDM_UFRadTsOpt *DM_UFRadTsOpt() { return CurrentModule().Current(); }

// The optimiser is created in the initialiser list because the field handlers set up below
// dereference it without a check. The item record comes first, then the count fields, then the
// parameter records.
TDM_UFRadTsOpt::TDM_UFRadTsOpt(QObject *owner) : QObject(owner), FOptymalizator(std::make_unique<TUFRadTsOptymalizator>())
{
    setObjectName(QStringLiteral("DM_UFRadTsOpt"));
    R_UFRadTsOptymalizatorItem = NewPartRecord(this, "R_UFRadTsOptymalizatorItem");
    for (const TItemField &entry : KItemFields)
        MakeItemField(this, entry);
    FinishPartRecord(R_UFRadTsOptymalizatorItem);

    // These count fields must exist before PF_Ts gets its change handler in MakeParamRecords,
    // because the run that handler starts writes to them.
    R_UFRadGroupTestCalcResults = NewPartRecord(this, "R_UFRadGroupTestCalcResults");
    PF_UFRadFulfillingPower = NewPartField<TDataIntegerField>(
        this, R_UFRadGroupTestCalcResults, "PF_UFRadFulfillingPower",
        QStringLiteral("Die geforderte Leistung gewährleistende Heizkörper"));
    PF_UFRadOverheating = NewPartField<TDataIntegerField>(this, R_UFRadGroupTestCalcResults, "PF_UFRadOverheating",
                                                          QStringLiteral("(Einschließlich) überheizende Heizkörper"));
    PF_UFRadNotFulfillingPower = NewPartField<TDataIntegerField>(
        this, R_UFRadGroupTestCalcResults, "PF_UFRadNotFulfillingPower",
        QStringLiteral("Die geforderte Leistung nicht gewährleistende Heizkörper"));
    PF_UFRadOverQG = NewPartField<TDataIntegerField>(this, R_UFRadGroupTestCalcResults, "PF_UFRadOverQG",
                                                     QStringLiteral("Anzahl der Heizkörper (Q>Q!-g!+)"));
    FinishPartRecord(R_UFRadGroupTestCalcResults);

    MakeParamRecords();
    // Registered last, so DM_UFRadTsOpt() cannot hand out a module whose fields are still null.
    CurrentModule().Add(this);
}

// Builds the records that are not tied to a single coil: the test construction, Ts, the
// calculation settings and the group results. Event fields keep no value of their own here; their
// handlers reach into the optimiser, so a value changed there directly is what the next read
// returns.
void TDM_UFRadTsOpt::MakeParamRecords()
{
    R_Testdata = NewPartRecord(this, "R_Testdata");
    PF_TestCatUFRadItemDisplaySymbol =
        NewPartField<TDataStringField>(this, R_Testdata, "PF_TestCatUFRadItemDisplaySymbol", QStringLiteral("Aufbau der Heizfläche"));
    // The text is resolved to a construction at each change, so FTestConstruction follows the
    // symbol being shown.
    PF_TestCatUFRadItemDisplaySymbol->OnChange = [this](TCustomQXField *) {
        TestConstructionDisplaySymbolChange(PF_TestCatUFRadItemDisplaySymbol->GetAsString());
    };
    FinishPartRecord(R_Testdata);

    R_UFRadTsOptymalizator = NewPartRecord(this, "R_UFRadTsOptymalizator");
    PF_Ts = NewPartField<TEventFloatField>(this, R_UFRadTsOptymalizator, "PF_Ts", QStringLiteral("!^q!~!-V!="));
    PF_Ts->SetUnits(QStringLiteral("°C"));
    PF_Ts->SetIncrement(1);
    PF_Ts->SetNumFp(1);
    PF_Ts->OnGetValue = [this](TCustomQXField *, double &value) { value = FOptymalizator->Ts; };
    PF_Ts->OnSetValue = [this](TCustomQXField *, double value) { FOptymalizator->Ts = value; };
    // The run reads Ts from the optimiser, not from the field, so the value must already have gone
    // through OnSetValue when this handler is called.
    PF_Ts->OnChange = [this](TCustomQXField *) { RunGroupOptimisation(); };
    FinishPartRecord(R_UFRadTsOptymalizator);

    R_CalcParams = NewPartRecord(this, "R_CalcParams");
    LUp_TfmaxCalcVariant = NewPartLookUp(this, "LUp_TfmaxCalcVariant",
                                         {{QString::fromUtf8("Gemäß Norm"), {}, 0, {}},
                                          {QStringLiteral("!^q!~!-i!= +9 K"), {}, 1, {}}});
    PF_TfmaxCalcvariant = NewPartField<TEventLookUpField>(
        this, R_CalcParams, "PF_TfmaxCalcvariant",
        QString::fromUtf8("Variante für die Festlegung der maximalen Bodentemperatur"));
    PF_TfmaxCalcvariant->SetLookUp(LUp_TfmaxCalcVariant);
    PF_TfmaxCalcvariant->OnGetValue = [this](TCustomQXField *field, qint32 &value) { PF_TfmaxCalcvariantGetValue(field, value); };
    PF_TfmaxCalcvariant->OnSetValue = [this](TCustomQXField *field, qint32 value) { PF_TfmaxCalcvariantSetValue(field, value); };
    // Makes one check-box field bound to a bool of the parameters through a member pointer. The
    // inner lambdas copy member because they outlive this helper; capturing it by reference would
    // leave them dangling. Params() is called anew at each access, so no pointer into the
    // parameters is held.
    const auto flag = [this](const char *name, const QString &caption, bool TUFRadTsOptParams::*member) {
        auto *field = NewPartField<TEventBooleanField>(this, R_CalcParams, name, caption);
        field->OnGetValue = [this, member](TCustomQXField *, bool &value) { value = FOptymalizator->Params().*member; };
        field->OnSetValue = [this, member](TCustomQXField *, bool value) { FOptymalizator->Params().*member = value; };
        return field;
    };
    PF_ChangeTanddTWhenUpdatingAfterTsChange = flag("PF_ChangeTanddTWhenUpdatingAfterTsChange",
                                                    QStringLiteral("!^s!~ und T wählen."),
                                                    &TUFRadTsOptParams::ChangeTanddTWhenUpdatingAfterTsChange);
    PF_ConsiderQreqWhenFindingTsmax = flag("PF_ConsiderQreqWhenFindingTsmax", QStringLiteral("q!-req!+ berücksichtigen"),
                                           &TUFRadTsOptParams::ConsiderQreqWhenFindingTsmax);
    PF_DontFindTsmaxAndTsminForEachRadiator = flag("PF_DontFindTsmaxAndTsminForEachRadiator", {},
                                                   &TUFRadTsOptParams::DontFindTsmaxAndTsminForEachRadiator);
    // The numbers 0 to 3 are the codes that PF_AlgorithmSetValue passes unchanged to
    // Params().Algorithm. Reordering the rows is harmless as long as each caption keeps its
    // number.
    LUp_Algorithm = NewPartLookUp(this, "LUp_Algorithm",
                                  {{QStringLiteral("QX MS"), {}, 0, {}},
                                   {QStringLiteral("KS"), {}, 1, {}},
                                   {QStringLiteral("KS + QX"), {}, 2, {}},
                                   {QStringLiteral("KS + QX Test"), {}, 3, {}}});
    PF_Algorithm = NewPartField<TEventLookUpField>(this, R_CalcParams, "PF_Algorithm", QStringLiteral("Algorithmus"));
    PF_Algorithm->SetLookUp(LUp_Algorithm);
    PF_Algorithm->OnGetValue = [this](TCustomQXField *field, qint32 &value) { PF_AlgorithmGetValue(field, value); };
    PF_Algorithm->OnSetValue = [this](TCustomQXField *field, qint32 value) { PF_AlgorithmSetValue(field, value); };
    // Entry is limited to 1 to 30 K in steps of 1 K, which excludes zero and negative differences.
    PF_dTdes = NewPartField<TEventFloatField>(this, R_CalcParams, "PF_dTdes", QStringLiteral("!^s!~!-des!="));
    PF_dTdes->SetUnits(QStringLiteral("K"));
    PF_dTdes->SetMinValue(1);
    PF_dTdes->SetMaxValue(30);
    PF_dTdes->SetIncrement(1);
    PF_dTdes->OnGetValue = [this](TCustomQXField *, double &value) { value = FOptymalizator->Params().dTdes; };
    PF_dTdes->OnSetValue = [this](TCustomQXField *, double value) { FOptymalizator->Params().dTdes = value; };
    FinishPartRecord(R_CalcParams);

    // Shown by no window of the program: nothing is bound to it.
    R_UFRadGroupOptimizationResults = NewPartRecord(this, "R_UFRadGroupOptimizationResults");
    // Integer separates the two counts from the temperatures and the time, which need a fractional
    // field. The pointers are not kept, so these fields can be reached only through their record.
    const struct {
        const char *Name;
        const char *Caption;
        bool Integer;
    } results[] = {{"PF_GroupTsmax", "Tsmax", false},
                   {"PF_GroupTsmaxQreq", "TsmaxQreq", false},
                   {"PF_GroupTsmin", "Tsmin", false},
                   {"PF_GroupUFRadFulfillingPower", "UFRadFulfillingPower", true},
                   {"PF_GroupUFRadNotFulfillingPower", "UFRadNotFulfillingPower", true},
                   {"PF_GroupCalcTime", "CalcTime", false}};
    for (const auto &entry : results) {
        if (entry.Integer)
            NewPartField<TDataIntegerField>(this, R_UFRadGroupOptimizationResults, entry.Name, QString::fromLatin1(entry.Caption));
        else
            NewPartField<TDataFloatField>(this, R_UFRadGroupOptimizationResults, entry.Name, QString::fromLatin1(entry.Caption));
    }
    FinishPartRecord(R_UFRadGroupOptimizationResults);
}

// The variant is held in this module itself, unlike the other settings of R_CalcParams, which live
// in the optimiser's Params().
void TDM_UFRadTsOpt::PF_TfmaxCalcvariantGetValue(TCustomQXField *, qint32 &value) { value = FTfmaxCalcVariant; }

void TDM_UFRadTsOpt::PF_TfmaxCalcvariantSetValue(TCustomQXField *, qint32 value) { FTfmaxCalcVariant = value; }

void TDM_UFRadTsOpt::PF_AlgorithmGetValue(TCustomQXField *, qint32 &value) { value = FOptymalizator->Params().Algorithm; }

void TDM_UFRadTsOpt::PF_AlgorithmSetValue(TCustomQXField *, qint32 value) { FOptymalizator->Params().Algorithm = value; }

TDM_UFRadTsOpt::~TDM_UFRadTsOpt()
{
    // The optimiser and its items are destroyed with the members, right after this body. Unlinking
    // first keeps the record from pointing at an item that no longer exists.
    R_UFRadTsOptymalizatorItem->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
}

// Looks the construction up in the catalogue module. The result starts as null, so an unknown
// symbol or an absent catalogue clears the earlier choice instead of leaving a construction that
// no longer matches the text.
void TDM_UFRadTsOpt::TestConstructionDisplaySymbolChange(const QString &symbol)
{
    TCatUFRadiatorItem *found = nullptr;
    if (TDM_CatUFRadiators *catalogue = DM_CatUFRadiators())
        catalogue->FindConstruction(symbol, found);
    FTestConstruction = found;
}

qint32 TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorGetCount() const { return FOptymalizator->Count(); }

TStreamableObject *TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorGetRecordLinkedObject(qint32 row) const
{
    return FOptymalizator->Item(row);
}

// Reports a refused insertion through isOk: the row counts as added only if the optimiser returned
// an item for it.
void TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorInsRow(qint32 row, bool &isOk)
{
    isOk = FOptymalizator->InsertItem(row) != nullptr;
}

void TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorDelRow(qint32 row) { FOptymalizator->DeleteItem(row); }

// Writes Ts straight to the optimiser and bypasses PF_Ts, so the run is started here explicitly
// and not through the field's change handler.
void TDM_UFRadTsOpt::SetTs(double ts)
{
    FOptymalizator->Ts = ts;
    RunGroupOptimisation();
}

// Goes through the coils one after another at the current Ts and sorts each into the counts.
// Depending on ChangeTanddTWhenUpdatingAfterTsChange a coil is first optimised, which may change
// it, or only judged by the status it has. The cursor and message guards are locals, so both
// settings return on every exit.
void TDM_UFRadTsOpt::RunGroupOptimisation()
{
    TUFRadTsOptymalizator &opt = *FOptymalizator;
    // Cleared first, because a break left over from an earlier run would end the loop before its
    // first coil. The flag is tested between coils, so a coil already begun is finished, and the
    // counts up to that point are still published.
    opt.BreakCalculations = false;
    TBusyCursor cursor;
    TMessagesOff messages;
    qint32 fulfilling = 0, notFulfilling = 0, overheating = 0, overQG = 0;
    const qint32 count = opt.Count();
    for (qint32 index = 0; index < count && !opt.BreakCalculations; ++index) {
        TUFRadOptymalizatorItem *item = opt.Item(index);
        // The undefined test comes before the comparison, so the marker for "no value" is never
        // treated as a number. Coils without a positive demand enter none of the counts but still
        // advance the progress.
        if (item && !IsUndefinedReal(item->GetQreq()) && item->GetQreq() > 0) {
            qint32 code = StatusNoValue;
            bool mainFlag = false;
            if (opt.Params().ChangeTanddTWhenUpdatingAfterTsChange) {
                const TUFRadSearchResult r = OptimiseCoil(false, *item, opt.Params(), opt.Ts);
                code = r.Code;
                mainFlag = r.MainFlag;
            } else {
                // Not optimised: the item counts by its status as it stands.
                code = item->GetPowerSuccess();
                // Only "too high" fails here. A coil whose status has no value keeps the flag true
                // and is not added to overQG.
                mainFlag = item->GetQgFulfilled() != StatusTooHigh;
            }
            // Overheating coils are a subset of the fulfilling ones. Three coils rated met, too
            // high and too low give fulfilling 2, overheating 1 and notFulfilling 1; the first and
            // last add up to the coils examined. A code without value lands in notFulfilling.
            if (code == StatusMet || code == StatusTooHigh) {
                ++fulfilling;
                if (code == StatusTooHigh)
                    ++overheating;
            } else {
                ++notFulfilling;
            }
            // Counted independently of the power rating, so one coil can be in fulfilling and in
            // overQG at once.
            if (!mainFlag)
                ++overQG;
        }
        // Percentage of coils passed, including skipped ones: with 3 coils it reports 33, 67 and
        // 100. With none the loop body is not entered, so there is no division by zero.
        opt.OptimizationProgress = qint32(std::nearbyint(100.0 * (index + 1) / count));
        if (opt.OnOptimizationProgress)
            opt.OnOptimizationProgress(&opt, opt.OptimizationProgress);
    }
    TUFRadGroupOptimizationResults &results = opt.Results();
    results.UFRadFulfillingPower = fulfilling;
    results.UFRadNotFulfillingPower = notFulfilling;
    results.UFRadOverheating = overheating;
    results.UFRadOverQG = overQG;
    const struct {
        TDataIntegerField *Field;
        qint32 Count;
    } shown[] = {{PF_UFRadFulfillingPower, fulfilling},
                 {PF_UFRadNotFulfillingPower, notFulfilling},
                 {PF_UFRadOverheating, overheating},
                 {PF_UFRadOverQG, overQG}};
    for (const auto &entry : shown) {
        // Set silently; the views are brought up to date together by the refresh calls at the end.
        entry.Field->SetOwnValueSilently(entry.Count);
        // The other three counts are warnings and turn to the fail colour from 1 upwards. The
        // default colour has to be set again at 0, or the mark of an earlier run would remain.
        if (entry.Field != PF_UFRadFulfillingPower)
            entry.Field->SetBackGroundColor(entry.Count > 0 ? KFailColor : QXColors::clDefault);
    }
    R_UFRadGroupTestCalcResults->RefreshViews(-1, false);
    // The item rows are refreshed as well, since optimising may have changed the coils they show.
    R_UFRadTsOptymalizatorItem->RefreshViews(-1, false);
}

// Storing and loading both go through the item record, so the Stored flags in the field table
// decide for both directions what a coil's stream contains. Changing a flag affects streams
// already written.
void TDM_UFRadTsOpt::StoreItemValues(TObjectStream &stream, TUFRadOptymalizatorItem *item)
{
    R_UFRadTsOptymalizatorItem->StoreItemFieldValues(stream, item);
}

void TDM_UFRadTsOpt::LoadItemValues(TObjectStream &stream, TUFRadOptymalizatorItem *item)
{
    R_UFRadTsOptymalizatorItem->LoadItemFieldValues(stream, item);
}
