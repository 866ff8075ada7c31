/*
 * Builds the fields through which the current pipe run is edited, with their text conversion,
 * entry checks and cell styles, and walks the drawn runs to collect materials and check data.
 * CreateItemFields ties the fields to R_Item and gives them handlers, which ask GetCurrentPipe for
 * the run linked at the moment they are called. A check method answers 0 for an acceptable text
 * and a check code otherwise. A style method answers 0 when it has no style of its own to impose,
 * and the cell then keeps the one it has.
 */
#include "valves/runs/DatPipes.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckFailure.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/Symbols.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipesModule.h"
#include "project/document/DMDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/placed/DatDztOnPipe.h"
#include "valves/runs/PipeRun.h"
#include "valves/runs/PipeRunDrawing.h"

#include <QPointer>
#include <cmath>

namespace {

// A QPointer turns null by itself when the module is destroyed, so DM_DatPipes never answers a
// dangling pointer.
QPointer<TDM_DatPipes> GPipes;

// Shown in place of a DN or an insulation thickness for which the run has no entry of its own.
const QString &CalculatedText()
{
    static const QString text = QStringLiteral("Ber.");
    return text;
}

bool IsEfficiencyText(const QString &text) { return text.trimmed().endsWith(QLatin1Char('%')); }

// The number of an efficiency text ("80%", "80", a formula), undefined when it has none.
bool EfficiencyValue(const QString &text, double &value)
{
    // Works on a copy, so the caller's text keeps its percent sign. "80%" and "80" both give 80,
    // which is why callers that need to tell them apart ask IsEfficiencyText.
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    value = UndefReal;
    // The answer says only that the text could be evaluated. Callers test the value for undefined
    // as well before they use it.
    return EvaluateNumberText(number, value) == TNumberEvaluation::neOk;
}

// Sets what the fields have in common. The property names follow in Bind, except for PF_DRemarks,
// which reaches the run through its handlers alone.
template <class F> F *NewItemField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = new F(owner);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record);
    return field;
}

// The first name is the property of the run's own entry, the second that of the value in effect
// when there is none, the third that of the entered formula text. For the DN these are "D_DNprim",
// "DNprim" and "D_ForDNprim".
template <class F> void Bind(F *field, const char *value, const char *shown = nullptr, const char *formula = nullptr)
{
    field->SetValuePropertyName(QString::fromLatin1(value));
    if (shown)
        field->SetDefaultValuePropertyName(QString::fromLatin1(shown));
    // Decided at compile time, so that field classes without a formula property can use this
    // template too; a formula name given for one of them would be ignored.
    if constexpr (requires { field->SetFormulaPropertyName(QString()); })
        if (formula)
            field->SetFormulaPropertyName(QString::fromLatin1(formula));
}

// Adapts a check method to the field's event. The event passes showErrMsg before strict and the
// handlers take strict before showErrMsg, so the two flags, both bool, change places here; a
// mix-up would compile.
template <class Handler> auto CheckHandler(Handler handler)
{
    return [handler](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text, quint8 &result,
                     bool &useDefaultProc) {
        // The field's own check is switched off, so a handler that wants it has to call
        // CheckTextByType itself.
        useDefaultProc = false;
        result = handler(field, text, strict, showErrMsg);
    };
}

} // namespace

TDM_DatPipes *DM_DatPipes() { return GPipes.data(); }

// ------------------------------------------------------------------ TDM_CustomDatPipes

TDM_CustomDatPipes::TDM_CustomDatPipes(QObject *owner) : TDM_CustomDatForGraphItem(owner)
{
    setObjectName(QStringLiteral("DM_DatPipes"));
    Cat_LabelStyles->SetCaption(QStringLiteral("Leitungen"));
    Cat_LabelStyles->setProperty("FileName", QStringLiteral("Przewody_Dane.lab"));
    Cat_LabelStyles->SetHint(QStringLiteral("Stile der Leitungsetiketten"));
    TD_Items->SetTabTitle(QStringLiteral("!BDaten - Leitungen"));
    TD_Items->SetShowUnits(true);
    CreateItemFields();
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->SetSelectionItemSource(DrawnItemsSource());
}

// The record is unlinked before the base class is torn down, so it no longer refers to a run while
// the rest is destroyed.
TDM_CustomDatPipes::~TDM_CustomDatPipes() { R_Item->LinkObjectSilently(nullptr); }

const TStreamClass *TDM_CustomDatPipes::GetDefaultItemClass() const { return &TDatPipe::StaticClass(); }

void TDM_CustomDatPipes::RecalculateFormulas()
{
    TDM_CustomDatForGraphItem::RecalculateFormulas();
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->RecalculatePipeTypes();
}

// Null when nothing is linked or the linked object is no pipe run. The handlers, checks and style
// methods test for this, since a field may be asked at such a moment.
TDatPipeCustom *TDM_CustomDatPipes::GetCurrentPipe() const
{
    return dynamic_cast<TDatPipeCustom *>(R_Item->LinkedObject());
}

// Collected anew on each call, as the drawing may have changed. The runs are not owned, so the
// list should not be kept.
std::vector<TDatPipeCustom *> TDM_CustomDatPipes::DrawnRuns()
{
    std::vector<TDatPipeCustom *> runs;
    if (const TPipeRunDrawing *drawing = PipeRunDrawing())
        for (TDatProjectGraphItem *item : drawing->DrawnItems())
            if (auto *run = dynamic_cast<TDatPipeCustom *>(item))
                runs.push_back(run);
    return runs;
}

void TDM_CustomDatPipes::CollectDrawnRunMaterials()
{
    // The three passes use this one list and each is finished for all runs before the next begins.
    // A run that collects therefore meets no fittings left on another run from an earlier
    // collection, and CollectMaterials2 starts only when all runs and their valves have been
    // collected. Merging the loops would break both.
    const std::vector<TDatPipeCustom *> runs = DrawnRuns();
    for (TDatPipeCustom *run : runs)
        run->ForgetMaterialFittings();
    for (TDatPipeCustom *run : runs) {
        run->CollectMaterials();
        for (int i = 0; i < run->GetValveCount(); ++i)
            if (TDatDztOnPipeCommon *valve = run->GetValve(i))
                valve->CollectMaterials();
    }
    for (TDatPipeCustom *run : runs)
        run->CollectMaterials2();
}

void TDM_CustomDatPipes::CheckDrawnItems(bool withResults)
{
    for (TDatPipeCustom *run : DrawnRuns()) {
        // A read run keeps its entered formulas (DN, thickness) as texts: they are evaluated first.
        R_Item->RecalculateItemFormulas(run);
        // Both start afresh for each run, so a failure in one does not colour the next. The
        // outcome of CheckData is carried into CheckResults of the same run.
        TCheckCounts counts;
        bool ok = true;
        // Calculation data is prepared only where the run has no valve list yet; existing data is
        // kept as it is.
        if (!run->GetValves())
            run->InitCalcData();
        run->CheckData(ok, counts);
        if (withResults)
            run->CheckResults(ok, counts);
    }
}

// False when there is no document or the part at that place is of another class, so the DN then
// stays optional in CheckDnText.
bool TDM_CustomDatPipes::RegulatesExisting() const
{
    const TDM_Dat *document = DM_Dat();
    const auto *settings =
        document ? dynamic_cast<TDM_DatCOCommon *>(document->PartAt(TProjectPartPlace::COCommon)) : nullptr;
    return settings && settings->IsRegulateExisting();
}

bool TDM_CustomDatPipes::BlockEditing() const
{
    const TDM_CatPipes *pipes = DM_CatPipes();
    return pipes && pipes->BlockEditingMode;
}

// Either one is enough: a formula text counts as an entry even while its value is still undefined.
bool TDM_CustomDatPipes::HasOwnDn(const TDatPipeCustom &run) const
{
    return !IsBlankText(run.GetD_ForDNPrim()) || !IsUndefinedInt(run.GetD_DnPrim());
}

void TDM_CustomDatPipes::CreateItemFields()
{
    // May be null. The fields are created all the same, but the look-ups further down are then not
    // attached.
    TDM_CatPipes *pipes = DM_CatPipes();
    // Shared by three fields; the field is passed on because PipeTypeCellStyle looks at a
    // different entry of the run for each.
    const auto pipeTypeStyle = [this](TCustomQXField *field, QChar &style) {
        if (const char16_t own = PipeTypeCellStyle(field))
            style = QChar(own);
    };

    PF_DTyp = NewItemField<TPropertyLookUpField>(this, R_Item, "PF_DTyp", QStringLiteral("Typ"));
    Bind(PF_DTyp, "TypExt");
    PF_DTyp->SetReadOnly(true);
    PF_DTyp->SetMaxLength(3);
    PF_DTyp->SetCharCase(TEditCharCase::ecUpperCase);

    PF_DPipeType = NewItemField<TPropertyLookUpField>(this, R_Item, "PF_DPipeType", QStringLiteral("Rohre"));
    Bind(PF_DPipeType, "D_PipeType", "PipeType");
    PF_DPipeType->SetMaxLength(4);
    PF_DPipeType->SetLookUpReturnStr(TReturnStr::rsIdStr);
    PF_DPipeType->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DPipeType->OnCheckText = CheckHandler(
        [this](TCustomQXField *f, const QString &t, bool s, bool e) { return CheckPipeTypeText(f, t, s, e); });
    // The field leaves its text to a handler unless the handler hands it back: each hands it back
    // except for the texts of its own.
    PF_DPipeType->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatPipeCustom *run = GetCurrentPipe();
        const qint32 type = run ? run->GetPipeTypeIndex() : UndefInt;
        // These two types are shown by a fixed letter. PipeTypeCellStyle marks the same two as
        // fixed unless blocks are being edited.
        if (type == 16 || type == 17) {
            text = type == 16 ? QStringLiteral("Q") : QStringLiteral("R");
            useDefaultProc = false;
        }
    };
    PF_DPipeType->OnGetTabCellStyle = pipeTypeStyle;

    // Riser and item number: base-36 symbols of three and five places.
    PF_DRiser = NewItemField<TPropertyIntegerField>(this, R_Item, "PF_DRiser", QStringLiteral("Steigleitung"));
    Bind(PF_DRiser, "Riser");
    PF_DItemNo = NewItemField<TPropertyIntegerField>(this, R_Item, "PF_DItemNo", QStringLiteral("Dział"));
    Bind(PF_DItemNo, "ItemNo");
    PF_DRiser->SetMaxLength(4);
    PF_DItemNo->SetMaxLength(5);
    for (TPropertyIntegerField *field : {PF_DRiser, PF_DItemNo}) {
        field->SetCharCase(TEditCharCase::ecUpperCase);
        // Captured by value below, because the loop variable is gone by the time the handlers run.
        const bool riser = field == PF_DRiser;
        field->OnCheckText = CheckHandler([this, riser](TCustomQXField *, const QString &t, bool, bool e) {
            return riser ? CheckRiserText(t, e) : CheckItemNoText(t, e);
        });
        field->OnGetText = [this, riser](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
            useDefaultProc = true;
            const TDatPipeCustom *run = GetCurrentPipe();
            if (!run)
                return;
            // The riser is held as a signed 16-bit number, so it is cast back before it is written
            // in base 36. "PA8" is 25 * 1296 + 10 * 36 + 8 = 32768, stored as -32768; without the
            // cast it would be shown as a negative number.
            text = riser ? WordToBase36(quint16(run->GetRiser()), 3) : IntToBase36(run->GetItemNo(), 5);
            useDefaultProc = false;
        };
        field->OnSetText = [this, riser](TCustomQXField *, const QString &text, bool &useDefaultProc) {
            TDatPipeCustom *run = GetCurrentPipe();
            if (!run)
                return;
            useDefaultProc = false;
            if (riser) {
                quint16 value = UndefWord;
                // A text that cannot be parsed leaves the run unchanged. The default is already
                // off, so the field does not try to store it either.
                if (TryParseShortSymbol36(text, value))
                    run->SetRiser(qint16(value));
            } else {
                qint32 value = UndefInt;
                if (TryParseSymbol36(text, value))
                    run->SetItemNo(value);
            }
        };
    }

    PF_DDN = NewItemField<TPropertyIntegerField>(this, R_Item, "PF_DDN", QStringLiteral("dn"));
    Bind(PF_DDN, "D_DNprim", "DNprim", "D_ForDNprim");
    PF_DDN->SetMinValue(0);
    PF_DDN->SetMaxValue(999);
    PF_DDN->SetUnits(QStringLiteral("mm"));
    PF_DDN->OnCheckText =
        CheckHandler([this](TCustomQXField *f, const QString &t, bool s, bool e) { return CheckDnText(f, t, s, e); });
    PF_DDN->OnGetText = [this](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatPipeCustom *run = GetCurrentPipe();
        // Only the display text is replaced. An editor asks with displayText false and gets the
        // real entry, so the word for "calculated" does not end up as typed text.
        if (displayText && run && !HasOwnDn(*run)) {
            text = CalculatedText();
            useDefaultProc = false;
        }
    };
    PF_DDN->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        // A typed 0 is not stored but clears the entry, which makes the DN a calculated one again.
        // CheckDnText lets 0 through for this reason.
        useDefaultProc = text.trimmed() != QLatin1String("0");
        if (!useDefaultProc)
            sender->Clear();
    };
    PF_DDN->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent, const QString &, int x, int y, int,
                                int) {
        const TDatPipeCustom *run = GetCurrentPipe();
        // The list depends on the pipe type of the current run, so without a run or a catalogue
        // nothing opens.
        if (TDM_CatPipes *catalogue = DM_CatPipes(); catalogue && run)
            catalogue->ShowPipeTypeDnList(control, true, x, y, run->GetPipeTypeIndex());
    };
    PF_DDN->OnGetTabCellStyle = [this](TCustomQXField *, QChar &style) {
        if (const char16_t own = DnCellStyle())
            style = QChar(own);
    };

    PF_DInsulationDisplaySymbol =
        NewItemField<TPropertyStringField>(this, R_Item, "PF_DInsulationDisplaySymbol", QStringLiteral("Isolierung"));
    Bind(PF_DInsulationDisplaySymbol, "D_InsulationDisplaySymbol", "InsulationDisplaySymbol");
    PF_DInsulationDisplaySymbol->SetMaxLength(512);
    PF_DInsulationDisplaySymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DInsulationDisplaySymbol->OnCheckText = CheckHandler(
        [this](TCustomQXField *f, const QString &t, bool s, bool e) { return CheckInsulationText(f, t, s, e); });
    PF_DInsulationDisplaySymbol->OnGetText = [this](TCustomQXField *, QString &text, bool displayText,
                                                    bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatPipeCustom *run = GetCurrentPipe();
        if (!displayText || !run)
            return;
        // The run's own entry is looked at first: "-" states that there is no insulation and is
        // shown as a word. Only then is the symbol in effect examined, which may come from
        // elsewhere than the run.
        if (run->GetD_InsulationDisplaySymbol().trimmed() == QLatin1String("-")) {
            text = QStringLiteral("Mangel");
            useDefaultProc = false;
            return;
        }
        const QString effective = run->GetInsulationDisplaySymbol();
        double percent = UndefReal;
        if (IsEfficiencyText(effective) && EfficiencyValue(effective, percent) && !IsUndefinedReal(percent)) {
            // The fraction is cut off, not rounded: 80.9 is shown as 80. The number is padded to
            // four places before the percent sign, so the figures line up in the column.
            text = QString::number(qint64(std::trunc(percent))).rightJustified(4, QLatin1Char(' ')) + QLatin1Char('%');
            useDefaultProc = false;
        }
    };
    PF_DInsulationDisplaySymbol->OnSetText = [this](TCustomQXField *sender, const QString &text,
                                                    bool &useDefaultProc) {
        useDefaultProc = true;
        const QString trimmed = text.trimmed();
        // An empty text and "-" are meaningful entries of their own and are stored as typed.
        if (trimmed.isEmpty() || trimmed == QLatin1String("-"))
            return;
        double value = UndefReal;
        // Everything but a plain whole number goes the default way, such as a catalogue symbol or
        // 12.5. A typed 80 passes on and is stored as "80%".
        if (EvaluateNumberText(trimmed, value) != TNumberEvaluation::neOk || IsUndefinedReal(value) ||
            value != std::trunc(value))
            return;
        // A bare whole number is an efficiency in percent: the thickness goes.
        useDefaultProc = false;
        // This field is created further down. The handler reads the member when it runs, by which
        // time it exists.
        PF_DGInsmm->Clear();
        static_cast<TPropertyStringField *>(sender)->SetAsString(trimmed + QLatin1Char('%'));
    };
    PF_DInsulationDisplaySymbol->OnGetTabCellStyle = [this](TCustomQXField *, QChar &style) {
        if (const char16_t own = InsulationCellStyle())
            style = QChar(own);
    };

    PF_DGInsmm = NewItemField<TPropertyFloatField>(this, R_Item, "PF_DGInsmm", QStringLiteral("G!-izo"));
    Bind(PF_DGInsmm, "D_GInsmm", "GInsmm", "D_ForGInsmm");
    PF_DGInsmm->SetMaxValue(500);
    PF_DGInsmm->SetUnits(QStringLiteral("mm"));
    PF_DGInsmm->OnCheckText = CheckHandler(
        [this](TCustomQXField *f, const QString &t, bool s, bool e) { return CheckThicknessText(f, t, s, e); });
    PF_DGInsmm->OnGetText = [this](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatPipeCustom *run = GetCurrentPipe();
        // Both the formula text and the stored number must be missing; with either one the
        // thickness counts as entered and is shown as such.
        if (displayText && run && IsBlankText(run->GetD_ForGInsmm()) && IsUndefinedReal(run->GetD_GInsmm())) {
            text = CalculatedText();
            useDefaultProc = false;
        }
    };
    PF_DGInsmm->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        // As with the DN, 0 clears the entry instead of storing a thickness of zero, and
        // CheckThicknessText accepts it.
        useDefaultProc = text.trimmed() != QLatin1String("0");
        if (!useDefaultProc)
            sender->Clear();
    };
    PF_DGInsmm->OnGetTabCellStyle = [this](TCustomQXField *, QChar &style) {
        if (const char16_t own = ThicknessCellStyle())
            style = QChar(own);
    };

    PF_DLData = NewItemField<TPropertyFloatField>(this, R_Item, "PF_DLData", QStringLiteral("L"));
    Bind(PF_DLData, "D_L", "L", "D_ForL");
    PF_DLData->SetMaxValue(999.99);
    PF_DLData->SetNumFp(2);
    PF_DLData->SetUnits(QStringLiteral("m"));
    PF_DLData->OnCheckText = CheckHandler(
        [this](TCustomQXField *f, const QString &t, bool s, bool e) { return CheckLengthText(f, t, s, e); });
    PF_DLData->OnGetText = [this](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatPipeCustom *run = GetCurrentPipe();
        // Without this the display would fall back to the length in effect, bound as "L", and look
        // like an entry. The cell stays empty instead.
        if (displayText && run && IsBlankText(run->GetD_ForL()) && IsUndefinedReal(run->GetD_L())) {
            text.clear();
            useDefaultProc = false;
        }
    };
    PF_DLData->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        const QString trimmed = text.trimmed();
        // A text led by the marker is no entry and clears the run's own length, just as an empty
        // text does. CheckLengthText accepts the same two cases, and the two must stay in step.
        useDefaultProc = !(trimmed.isEmpty() || trimmed.startsWith(QChar(KDrawnLengthMarker)));
        if (!useDefaultProc)
            sender->Clear();
    };
    PF_DLData->OnGetTabCellStyle = [this](TCustomQXField *, QChar &style) {
        const TDatPipeCustom *run = GetCurrentPipe();
        if (run && IsBlankText(run->GetD_ForL()) && IsUndefinedReal(run->GetD_L()))
            style = QChar(KStyleDefault);
    };

    // Levels of the run's ends above the storey, kept by its drawing objects.
    PF_FRLevel0 = NewItemField<TPropertyFloatField>(this, R_Item, "PF_FRLevel0", QStringLiteral("Poz!-p"));
    // Both levels have an own and an effective property, so an end without an entry still shows a
    // level.
    Bind(PF_FRLevel0, "D_FRLevel0", "FRLevel0");
    PF_FRLevel1 = NewItemField<TPropertyFloatField>(this, R_Item, "PF_FRLevel1", QStringLiteral("Poz!-k"));
    Bind(PF_FRLevel1, "D_FRLevel1", "FRLevel1");
    PF_FRLevel1->SetTabCaption(QString::fromUtf8("Poz!-koń"));
    for (TPropertyFloatField *level : {PF_FRLevel0, PF_FRLevel1}) {
        level->SetMinValue(-1000);
        level->SetMaxValue(1000);
        level->SetNumFp(2);
        level->SetUnits(QStringLiteral("m"));
        level->OnGetTabCellStyle = [this](TCustomQXField *, QChar &style) {
            if (const char16_t own = LevelCellStyle())
                style = QChar(own);
        };
    }

    PF_DRoomSymbol = NewItemField<TPropertyStringField>(this, R_Item, "PF_DRoomSymbol", QStringLiteral("Pom."));
    Bind(PF_DRoomSymbol, "D_RoomDisplaySymbol", "RoomDisplaySymbol");
    PF_DRoomSymbol->SetMaxLength(8);
    PF_DRoomSymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DRoomSymbol->SetAlignment(TAlignmentEx::taRightJustify);
    // Runs offer no room list and no room help: the button is off and F1 does nothing.
    PF_DRoomSymbol->SetBtnStyle(TBtnStyle::btnsNo);
    PF_DRoomSymbol->OnHelp = [](QObject *, TCustomQXField::TSetTextEvent, const QString &) {};
    PF_DRoomSymbol->OnPullDown = [](QObject *, TCustomQXField::TSetTextEvent, const QString &, int, int, int, int) {};
    PF_DRoomSymbol->OnGetText = [](TCustomQXField *sender, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        // The cast holds because this handler is installed only on a string field. The own value
        // is asked for, since the ordinary text could be the room in effect and would hide that
        // none was entered.
        auto *own = static_cast<TPropertyStringField *>(sender);
        if (displayText && IsBlankText(own->GetOwnAsString())) {
            text = QStringLiteral("Auto.");
            useDefaultProc = false;
        }
    };
    PF_DRoomSymbol->OnGetTabCellStyle = [](TCustomQXField *sender, QChar &style) {
        if (IsBlankText(static_cast<TPropertyStringField *>(sender)->GetOwnAsString()))
            style = QChar(KStyleDefault);
    };

    PF_DTypOdg = NewItemField<TPropertyLookUpField>(this, R_Item, "PF_DTypOdg", QStringLiteral("Odg."));
    Bind(PF_DTypOdg, "D_TypOdg", "TypOdg");
    PF_DTypOdg->OnGetText = [this](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatPipeCustom *run = GetCurrentPipe();
        // A negative number stands for "not chosen"; PipeTypeCellStyle draws the same line at
        // zero.
        if (displayText && run && run->GetD_TypOdg() < 0) {
            text = QStringLiteral("Auto.");
            useDefaultProc = false;
        }
    };
    PF_DTypOdg->OnGetTabCellStyle = pipeTypeStyle;
    PF_DTypKol = NewItemField<TPropertyLookUpField>(this, R_Item, "PF_DTypKol", QStringLiteral("K/Ł"));
    Bind(PF_DTypKol, "D_TypKol", "TypKol");
    PF_DTypKol->OnGetTabCellStyle = pipeTypeStyle;
    PF_DState = NewItemField<TPropertyLookUpField>(this, R_Item, "PF_DState", QStringLiteral("Zustand"));
    Bind(PF_DState, "D_State", "State");
    // Without the pipe catalogue the fields remain, but have no lists to choose from.
    if (pipes) {
        PF_DTyp->SetLookUp(pipes->LUp_ItemTyp);
        PF_DPipeType->SetLookUp(pipes->LUp_ProjectDataPipes);
        PF_DTypOdg->SetLookUp(pipes->LUp_Odg);
        PF_DTypKol->SetLookUp(pipes->LUp_KolLuk);
        PF_DState->SetLookUp(pipes->LUp_PipeState);
    }
    if (TDM_CatInsulations *insulations = DM_CatInsulations())
        PF_DInsulationDisplaySymbol->SetCat(insulations->Cat());

    PF_DRemarks = NewItemField<TEventStringField>(this, R_Item, "PF_DRemarks", QStringLiteral("Bemerkungen"));
    PF_DRemarks->SetMaxLength(512);
    // This field has no property name, so both handlers switch the default off in every case.
    // Without a run the text is empty and a typed text is dropped.
    PF_DRemarks->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        const TDatPipeCustom *run = GetCurrentPipe();
        text = run ? run->GetD_Remarks() : QString();
        useDefaultProc = false;
    };
    PF_DRemarks->OnSetText = [this](TCustomQXField *, const QString &text, bool &useDefaultProc) {
        useDefaultProc = false;
        if (TDatPipeCustom *run = GetCurrentPipe())
            run->SetD_Remarks(text);
    };

    PF_DLevelStart = NewItemField<TPropertyFloatField>(this, R_Item, "PF_DLevelStart", QStringLiteral("Rz!-pocz"));
    Bind(PF_DLevelStart, "LevelStart");
    PF_DLevelEnd = NewItemField<TPropertyFloatField>(this, R_Item, "PF_DLevelEnd", QString::fromUtf8("Rz!-koń"));
    Bind(PF_DLevelEnd, "LevelEnd");
    for (TPropertyFloatField *level : {PF_DLevelStart, PF_DLevelEnd}) {
        // These levels are bound without an own-entry property and are for reading only; the
        // editable ones are PF_FRLevel0 and PF_FRLevel1.
        level->SetReadOnly(true);
        level->SetNumFp(2);
        level->SetUnits(QStringLiteral("m"));
    }
    // The move/scale key exists only while blocks are edited.
    if (BlockEditing()) {
        PF_MoveScaleIdStr =
            NewItemField<TPropertyStringField>(this, R_Item, "PF_MoveScaleIdStr", QStringLiteral("Kennung Move/Scale"));
        Bind(PF_MoveScaleIdStr, "MoveScaleIdStr");
        PF_MoveScaleIdStr->SetVisible(false);
    }
    // Comes last, when all the fields and their style handlers are in place.
    InstallItemCellPainter();
}

// ------------------------------------------------------------------ checks

quint8 TDM_CustomDatPipes::Refuse(qint32 number, const QVariantList &args, bool showErrMsg)
{
    LastCheckResult().SetMessage(vkString, number, args);
    FailCheckResult(showErrMsg);
    return ckCustomMessage;
}

// The counterpart of Refuse for a plain invalid value without a message of its own. The result is
// marked as failed in both cases; showErrMsg decides only about the report.
quint8 TDM_CustomDatPipes::Invalid(bool showErrMsg)
{
    LastCheckResult().SetCode(ckInvalidValue);
    LastCheckResult().Failed = true;
    if (showErrMsg)
        ReportCheckResult();
    return ckInvalidValue;
}

quint8 TDM_CustomDatPipes::CheckPipeTypeText(TCustomQXField *field, const QString &text, bool strict,
                                             bool showErrMsg)
{
    // The field's own check goes first and its code is passed on unchanged, so the project's rule
    // below sees only texts the field accepts.
    const quint8 own = field ? field->CheckTextByType(text, strict, showErrMsg) : 0;
    if (own != 0)
        return own;
    const TDatPipeCustom *run = GetCurrentPipe();
    const TDM_CatPipes *pipes = DM_CatPipes();
    // The letter must belong to an assigned pipe type. Vertical runs are exempt, and a blank text
    // passes because the run then takes its type from elsewhere. Without a run or a catalogue
    // there is nothing to compare with and the text passes.
    if (run && !run->IsVerticalRun() && pipes && !IsBlankText(text) && !pipes->IsPipeTypeLetterAssigned(text))
        return Refuse(KMsgUnassignedPipeType, {text.trimmed()}, showErrMsg);
    return 0;
}

quint8 TDM_CustomDatPipes::CheckRiserText(const QString &text, bool showErrMsg)
{
    // The parsed number is thrown away; only whether it can be read matters. OnSetText uses the
    // same parser, so a text accepted here is also stored there.
    quint16 value = UndefWord;
    if (TryParseShortSymbol36(text, value))
        return 0;
    if (showErrMsg)
        ReportCheckResult();
    return ckCustomMessage;
}

quint8 TDM_CustomDatPipes::CheckItemNoText(const QString &text, bool showErrMsg)
{
    // Same scheme as for the riser, but with the parser for 32-bit numbers, as item numbers have
    // up to five places.
    qint32 value = UndefInt;
    if (TryParseSymbol36(text, value))
        return 0;
    if (showErrMsg)
        ReportCheckResult();
    return ckCustomMessage;
}

quint8 TDM_CustomDatPipes::CheckDnText(TCustomQXField *, const QString &text, bool, bool showErrMsg)
{
    const QString trimmed = text.trimmed();
    const TDatPipeCustom *run = GetCurrentPipe();
    // 0 means "clear the entry" and is not looked up as a DN. Whether clearing is allowed is
    // decided further down.
    if (trimmed != QLatin1String("0")) {
        double value = UndefReal;
        if (EvaluateNumberText(trimmed, value) != TNumberEvaluation::neOk)
            return Invalid(showErrMsg);
        // A text that evaluates to the undefined value names no DN and skips the catalogue.
        if (!IsUndefinedReal(value)) {
            const TDM_CatPipes *pipes = DM_CatPipes();
            // A formula may give a fraction, so the nearest whole DN is checked: 20.4 is looked up
            // as 20.
            const qint32 dn = qint32(std::nearbyint(value));
            // The catalogue is asked quietly, because Invalid does the reporting; passing
            // showErrMsg to both could show two messages for one mistake.
            if (!run || !pipes || !pipes->CheckPipeTypeDn(run->GetPipeTypeIndex(), dn, false))
                return Invalid(showErrMsg);
        }
    }
    // Regulating an existing installation needs the DN of every run.
    if (RegulatesExisting() && (trimmed.isEmpty() || trimmed == QLatin1String("0")))
        return Refuse(KMsgDnRequired, {}, showErrMsg);
    // Removes what the quiet steps above may have left, so that an accepted entry does not carry
    // an old failure.
    ClearCheckResult();
    return 0;
}

quint8 TDM_CustomDatPipes::CheckInsulationText(TCustomQXField *field, const QString &text, bool strict,
                                               bool showErrMsg)
{
    const QString trimmed = text.trimmed();
    const TDM_CatInsulations *insulations = DM_CatInsulations();
    // The catalogue comes before the percentage. An insulation whose symbol is "120" is accepted
    // by name, while the same text without such an insulation is read as 120 % and refused.
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || (insulations && insulations->InsulationExists(trimmed)))
        return 0;
    double value = UndefReal;
    const bool efficiency = IsEfficiencyText(trimmed);
    // The order matters: EfficiencyValue must run first because it fills value. With the operands
    // exchanged, the percent sign alone would decide, value would stay undefined and "80%" would
    // be refused. The second operand catches texts like "abc%", which are refused here instead of
    // reaching the field's check.
    if (EfficiencyValue(trimmed, value) || efficiency) {
        // An efficiency lies within 0..100 %, as in the pipe-type table.
        if (IsUndefinedReal(value) || value < 0 || value > 100)
            return Invalid(showErrMsg);
        return 0;
    }
    // Reached only by texts that are neither a known insulation nor a number, so they fail in any
    // case. The field's check merely gets the chance to supply a more exact code.
    const quint8 own = field ? field->CheckTextByType(text, strict, showErrMsg) : 0;
    return own != 0 ? own : Invalid(showErrMsg);
}

quint8 TDM_CustomDatPipes::CheckThicknessText(TCustomQXField *, const QString &text, bool, bool showErrMsg)
{
    const QString trimmed = text.trimmed();
    const TDatPipeCustom *run = GetCurrentPipe();
    // Nothing to compare: the entry is being cleared, or there is no insulated run that the
    // thickness could belong to.
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") || !run || !run->IsInsulated())
        return 0;
    const QString insulation = run->GetInsulationDisplaySymbol().trimmed();
    // With an efficiency in percent the thickness plays no part, so any text passes.
    // ThicknessCellStyle shows the cell as fixed in the same case.
    if (IsEfficiencyText(insulation))
        return 0;
    double value = UndefReal;
    if (EvaluateNumberText(trimmed, value) != TNumberEvaluation::neOk || IsUndefinedReal(value))
        return Invalid(showErrMsg);
    const TDM_CatInsulations *insulations = DM_CatInsulations();
    TCatItem *found = nullptr;
    const auto *item =
        insulations && insulations->FindInsulation(insulation, found) ? dynamic_cast<TCatInsulItem *>(found) : nullptr;
    // Such an insulation needs no pipe diameter, so the undefined value is passed for it and no DN
    // is required. The entry is in millimetres and the catalogue works in metres: 30 becomes 0.03.
    if (item && item->GetAnyDiAvaiable())
        return insulations->CheckThickness(insulation, showErrMsg, UndefReal, value / 1000) ? 0 : ckCustomMessage;
    // From here on the thickness depends on the pipe's outer diameter, which is found through the
    // DN. Without an entered DN the user is told so instead of getting a verdict on the thickness.
    if (!HasOwnDn(*run))
        return Refuse(KMsgNoDn, {}, showErrMsg);
    const TDM_CatPipes *pipes = DM_CatPipes();
    const qint32 type = run->GetPipeTypeIndex();
    const qint32 dn = run->GetD_DnPrim();
    // The catalogue has already been given showErrMsg and does its own reporting, so Invalid only
    // records the failure.
    if (!pipes || !pipes->CheckPipeTypeDn(type, dn, showErrMsg))
        return Invalid(false);
    // The outer diameter is asked for only after the DN was found valid for this pipe type.
    if (!insulations || !insulations->CheckThickness(insulation, showErrMsg, pipes->GetPipeTypeDout(type, dn), value / 1000))
        return ckCustomMessage;
    return 0;
}

quint8 TDM_CustomDatPipes::CheckLengthText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QChar(KDrawnLengthMarker)))
        return 0;
    return field ? field->CheckTextByType(text, strict, showErrMsg) : 0;
}

// ------------------------------------------------------------------ cell styles

char16_t TDM_CustomDatPipes::PipeTypeCellStyle(TCustomQXField *field) const
{
    const TDatPipeCustom *run = GetCurrentPipe();
    if (!run)
        return 0;
    const qint32 type = run->GetPipeTypeIndex();
    // Fixed outranks everything below, but not while blocks are edited, when these two types may
    // be changed like others.
    if (!BlockEditing() && (type == 16 || type == 17))
        return KStyleFixed;
    // A field that is none of the three keeps true and so gets no style of its own.
    bool own = true;
    if (field == PF_DPipeType)
        own = !IsUndefinedInt(run->GetD_PipeType());
    else if (field == PF_DTypOdg)
        own = run->GetD_TypOdg() >= 0;
    else if (field == PF_DTypKol)
        own = run->GetD_TypKol() >= 0;
    return own ? 0 : KStyleDefault;
}

char16_t TDM_CustomDatPipes::DnCellStyle() const
{
    const TDatPipeCustom *run = GetCurrentPipe();
    if (!run)
        return 0;
    // Only type 16 is fixed here; type 17, which PipeTypeCellStyle treats alike, goes on to the
    // tests below.
    if (!BlockEditing() && run->GetPipeTypeIndex() == 16)
        return KStyleFixed;
    // Unlike the test above, this one holds during block editing too.
    if (run->GetTypExt() >= 11000)
        return KStyleFixed;
    return HasOwnDn(*run) ? 0 : KStyleDefault;
}

char16_t TDM_CustomDatPipes::InsulationCellStyle() const
{
    const TDatPipeCustom *run = GetCurrentPipe();
    // Looks at the run's own entry only: an insulation that is merely in effect is shown in the
    // default style. Without a run the answer is 0.
    return run && IsBlankText(run->GetD_InsulationDisplaySymbol()) ? KStyleDefault : 0;
}

char16_t TDM_CustomDatPipes::ThicknessCellStyle() const
{
    const TDatPipeCustom *run = GetCurrentPipe();
    if (!run)
        return 0;
    // A thickness means nothing for an uninsulated run or for insulation given in percent. These
    // are the cases in which CheckThicknessText accepts any text.
    if (!run->IsInsulated() || IsEfficiencyText(run->GetInsulationDisplaySymbol()))
        return KStyleFixed;
    return IsBlankText(run->GetD_ForGInsmm()) && IsUndefinedReal(run->GetD_GInsmm()) ? KStyleDefault : 0;
}

char16_t TDM_CustomDatPipes::LevelCellStyle() const
{
    const TDatPipeCustom *run = GetCurrentPipe();
    // The drawing objects keep the levels, so a run without a first object has nowhere to store
    // one and its cells are fixed.
    return run && !run->GetFirstObject() ? KStyleFixed : 0;
}

// ------------------------------------------------------------------ TDM_DatPipes

TDM_DatPipes::TDM_DatPipes(QObject *owner) : TDM_CustomDatPipes(owner)
{
    // Registered here and not in the base class, so a module built directly from
    // TDM_CustomDatPipes is not found by DM_DatPipes. The module created last takes the place of
    // an earlier one.
    GPipes = this;
}

TDM_DatPipes::~TDM_DatPipes() = default;
