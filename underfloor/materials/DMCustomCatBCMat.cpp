/*
 * Provides what the building-material catalogue modules have in common: the item record, its
 * checks and the recalculation of the current item. Creation has three stages: this constructor
 * makes the leading fields, the derived one adds its value fields through ValueField, and
 * FinishItemRecord makes the rest and connects both catalogues. From then on a selection change
 * links the record to the new item, and both selection and field changes lead to CalcCurrentItem.
 * The update state is shared by these methods and keeps them from setting each other off. Failed
 * symbol and value-order checks leave their message in the common last check result and return
 * only a code or a flag.
 */
#include "underfloor/materials/DMCustomCatBCMat.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/diagnostics/DMErrors.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "tables/DBTabData.h"
#include "underfloor/materials/CatBCMatItems.h"

#include <QScopeGuard>

namespace {
constexpr qint64 TextNotUpdated = 2243;
constexpr qint64 TextNotUpdatedMore = 2244;
constexpr quint8 KWholeProjectCheck = 1;
constexpr quint8 KTablesRepaintOnly = 1;
constexpr qint32 KSymbolLength = 10;
constexpr qint32 KTextSymbolTaken = 198931; // "Im Katalog !B%S!b gibt es bereits ein Element mit dem Symbol !B%S!b. ..."

bool WholeProjectCheckRuns() { return ActivityMode() == KWholeProjectCheck; }
} // namespace

double BCMatTextValue(const QString &text)
{
    // Text such as " 0,035 " becomes "0.035" before it is read.
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = UndefReal;
    // A failed conversion returns the constant, not the variable, which the attempt may have
    // changed.
    if (plain.isEmpty() || !TryPlainTextToReal(plain, value))
        return UndefReal;
    return value;
}

TDM_CustomCatBCMat::TDM_CustomCatBCMat(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    TQXDBRecord *item = R_CatItem();
    // The record is left open here. FinishItemRecord completes it once the derived module has
    // added its value fields.
    item->BeginLoading();
    PF_Symbol = NewPropertyPartField<TPropertyStringField>(this, item, "PF_Symbol", QStringLiteral("Symbol"),
                                                           "D_DisplaySymbol", "DisplaySymbol");
    PF_Symbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_Symbol->OnCheckText = [this](TCustomQXField *, bool showErrMsg, bool strict, const QString &text,
                                    quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = CheckSymbolText(text, strict, showErrMsg);
    };
    PF_Symbol->OnGetValueHint = [this](TCustomQXField *, QString &text, bool &useDefaultProc) {
        useDefaultProc = false;
        text = SymbolValueHint();
    };
    PF_Description = NewPropertyPartField<TPropertyStringField>(this, item, "PF_Description",
                                                                QStringLiteral("Beschreibung"), "Description");
    PF_AddDescription = NewPropertyPartField<TPropertyStringField>(
        this, item, "PF_AddDescription", QStringLiteral("Zusätzliche Beschreibung"), "D_AddDescription", "AddDescription");
    PF_Producer = NewPropertyPartField<TPropertyStringField>(this, item, "PF_Producer", QStringLiteral("Hersteller"),
                                                             "DisplayProducer");
    // Accepts any producer text: the default check is switched off and 0 is the code of a passed
    // check.
    PF_Producer->OnCheckText = [](TCustomQXField *, bool, bool, const QString &, quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = 0;
    };
    PF_Typ = NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ");
    const auto flag = [this, item](const char *name, const QString &caption, const char *property) {
        return NewPropertyPartField<TPropertyBooleanField>(this, item, name, caption, property);
    };
    PF_NeedOrder = flag("PF_NeedOrder", QStringLiteral("Auf Bestellung"), "NeedOrder");
    PF_Removed = flag("PF_Removed", QStringLiteral("Aus Produktion zurückgezogen"), "Removed");
    PF_Visible = flag("PF_Visible", QStringLiteral("Sichtbar"), "Visible");
    PF_Predefinied = flag("PF_Predefinied", QStringLiteral("Vordefiniert"), "Predefinied");
    PF_UFRadSuitable = flag("PF_UFRadSuitable", QStringLiteral("Verwendung bei Fußbodenheizflächen"), "UFRadSuitable");

    R_BCMatItemSize = NewPartRecord(this, "R_BCMatItemSize");
    FinishPartRecord(R_BCMatItemSize);
    TD_BCMatItemSizes = new TDBTabData(this);
    TD_BCMatItemSizes->setObjectName(QStringLiteral("TD_BCMatItemSizes"));
    // These four handlers answer for an empty table: no rows, no object behind a row, and
    // inserting and deleting refused. They are in place before the record is attached.
    TD_BCMatItemSizes->OnGetCount = [](QObject *, qint32 &count) { count = 0; };
    TD_BCMatItemSizes->OnGetRecordLinkedObject = [](QObject *, qint32, TStreamableObject *&object) { object = nullptr; };
    TD_BCMatItemSizes->OnInsRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_BCMatItemSizes->OnDelRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_BCMatItemSizes->SetQXDBRecord(R_BCMatItemSize);

}

// The derived part is already destroyed here, so a handler that reached its pure virtual methods
// would fail. The item is therefore unlinked silently.
TDM_CustomCatBCMat::~TDM_CustomCatBCMat() { R_CatItem()->LinkObjectSilently(nullptr); }

TPropertyFloatField *TDM_CustomCatBCMat::ValueField(const char *name, const QString &caption, const char *value,
                                                    const char *defaultValue, double min, double max, int decimals)
{
    // Fields made here before FinishItemRecord still lose their required mark there and get the
    // recalculation attached. Without a default property, null is passed on.
    auto *field = NewPropertyPartField<TPropertyFloatField>(this, R_CatItem(), name, caption, value, defaultValue);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetNumFp(decimals);
    return field;
}

void TDM_CustomCatBCMat::FinishItemRecord()
{
    TQXDBRecord *item = R_CatItem();
    PF_CatSymbol = NewPropertyPartField<TPropertyStringField>(this, item, "PF_CatSymbol", QStringLiteral("Bestellnummer"),
                                                              "CatSymbol");
    PF_Roughness = NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_Roughness",
                                                              QStringLiteral("Oberflächenrauigkeit"), "Roughness");
    // The surface values are fractions, limited to 0 to 1 with three decimals.
    const auto factor = [this](const char *name, const QString &caption, const char *property) {
        return ValueField(name, caption, property, nullptr, 0, 1, 3);
    };
    PF_AbsS = factor("PF_AbsS", QStringLiteral("Absorbierung der Sonnenstrahlung"), "AbsS");
    PF_AbsT = factor("PF_AbsT", QStringLiteral("Absorbierung der Wärmestrahlung"), "AbsT");
    PF_Trans = factor("PF_Trans", QStringLiteral("Übertragung"), "Trans");
    PF_TransS = factor("PF_TransS", QStringLiteral("Übertragung mit Beschichtung"), "TransS");
    PF_Ref = factor("PF_Ref", QStringLiteral("Refraktion"), "Ref");
    PF_RefFactor = factor("PF_RefFactor", QStringLiteral("Reflexionsfaktor"), "RefFactor");
    PF_ShadingFactor = factor("PF_ShadingFactor", QStringLiteral("Verschattungsfaktor"), "ShadingFactor");
    PF_DataSource = NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_DataSource", QStringLiteral("Datenquelle"),
                                                               "DataSource");
    PF_PictureSymbol = NewPropertyPartField<TPropertyStringField>(this, item, "PF_PictureSymbol",
                                                                  QStringLiteral("Zeichnungssymbol"), "PictureSymbol");
    PF_NotUpdated = NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NotUpdated",
                                                                QStringLiteral("nicht aktualisiert"), "NotUpdated");
    PF_NotUpdated->SetReadOnly(true);
    // No value is required: a material may be known in parts only.
    for (qint32 i = 0; i < item->GetFieldCount(); ++i)
        if (TCustomQXField *field = item->GetField(i))
            field->SetRequired(false);
    FinishPartRecord(item);

    // The settings of the module's creation.
    for (TCustomQXField *hidden : {static_cast<TCustomQXField *>(PF_UFRadSuitable),
                                   static_cast<TCustomQXField *>(PF_AddDescription),
                                   static_cast<TCustomQXField *>(PF_PictureSymbol),
                                   static_cast<TCustomQXField *>(PF_Visible),
                                   static_cast<TCustomQXField *>(PF_DataSource)})
        hidden->SetVisible(false);
    // The mark is not open to editing, because CheckMaterial skips the field checks of a material
    // that carries it.
    PF_Predefinied->SetReadOnly(true);
    PF_Symbol->SetMaxLength(KSymbolLength);
    PF_NotUpdated->SetHint(LoadNumberedText(TextNotUpdated) + QLatin1Char('\n') + LoadNumberedText(TextNotUpdatedMore));

    // Every change of a value but the producer's calculates the item again.
    for (qint32 i = 0; i < item->GetFieldCount(); ++i) {
        TCustomQXField *field = item->GetField(i);
        if (!field || field == PF_Producer)
            continue;
        // The earlier handler is copied into the new one and runs first, so dependent fields are
        // refreshed before the item is calculated. Running this loop twice would wrap the wrapper
        // and calculate twice for each change.
        auto previous = field->OnChange;
        field->OnChange = [this, previous](TCustomQXField *sender) {
            if (previous)
                previous(sender);
            RecalcCurrentItem();
        };
    }

    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->OnInsertItemQuery = [](QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; };
        // CatGetNewItem is virtual, so both catalogues create the kind of material that belongs to
        // the derived module.
        cat->OnGetNewItem = [this](QObject *, TCatItem *&newItem) { newItem = CatGetNewItem(); };
        cat->OnItemSelChange = [this](QObject *, TCatItem *newItem, bool getDataFromItem) {
            CatItemSelChange(newItem, getDataFromItem);
        };
    }
    // Adds one option to those already set; either dialog may be absent.
    for (TCatDlg *dlg : {CatDlg(), IndCatDlg()})
        if (dlg)
            dlg->SetOptions(dlg->GetOptions() | CatOption(voNoHideNotUpdated));
    // Comes after the handlers are connected. Because the derived constructor calls this method,
    // virtual calls already reach that class's overrides, which they would not do from this
    // class's own constructor.
    DataModuleCreate();
    // An empty installer is skipped, since calling an empty std::function throws. It has to be set
    // before a module is made to have any effect on it.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

std::function<void(TDM_CustomCatBCMat &)> &TDM_CustomCatBCMat::FormsInstaller()
{
    // One installer serves all modules; it is set by assigning through the returned reference.
    static std::function<void(TDM_CustomCatBCMat &)> installer;
    return installer;
}

quint8 TDM_CustomCatBCMat::CheckSymbolText(const QString &text, bool strict, bool report)
{
    // A failure of the field's own check ends the method with that code, so the catalogue is
    // searched only for an acceptable text.
    const quint8 own = PF_Symbol->CheckTextByType(text, strict, report);
    if (own != 0)
        return own;
    TCatItem *item = GetCurrentCatItem();
    TCustomCat *cat = item ? item->GetOwnerCat() : nullptr;
    // Without a current item, without a catalogue around it or with a blank text there is nothing
    // to compare, and the symbol passes.
    if (!cat || IsBlankText(text))
        return 0;
    // The item itself is left out of the search; otherwise keeping its symbol would count as a
    // duplicate. Trimming stops surrounding blanks from hiding a match.
    const TCatItem *other = cat->FindOtherByDisplaySymbol(text.trimmed(), item, true);
    if (!other)
        return 0;
    // The message names the catalogue that holds the other item and falls back to the current
    // item's catalogue when it has no owner.
    const TCustomCat *holder = other->GetOwnerCat();
    TCheckResult &check = LastCheckResult();
    // The message is stored even when nothing is reported, because the returned code says only
    // that a custom message exists.
    check.SetMessage(vkString, KTextSymbolTaken, {holder ? holder->GetCaption() : cat->GetCaption(), text.trimmed()});
    check.Failed = true;
    if (report)
        ReportCheckResult();
    return ckCustomMessage;
}

QString TDM_CustomCatBCMat::SymbolValueHint()
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString hint = QStringLiteral("!B") + PF_Symbol->GetDisplayText().trimmed() + QStringLiteral("!b") + lineBreak +
                   PF_Description->GetDisplayText().trimmed() + lineBreak + lineBreak;
    // The two virtual getters fit the hint to the module: conductivities for homogeneous
    // materials, resistances for inhomogeneous layers.
    for (TPropertyFloatField *field : {MainValueMedium(), MainValueHumid()})
        hint += field->GetTabCaption() + QStringLiteral(": ") + field->GetDisplayText() + QLatin1Char(' ') +
                field->Units() + lineBreak;
    return hint;
}

void TDM_CustomCatBCMat::CalcCurrentItem()
{
    TCatItem *item = GetCurrentCatItem();
    // The IsUpdating test also stops re-entry: a field changed during the block below comes back
    // here through its change handler and is turned away.
    if (!item || !IsOwnMaterial(item) || IsUpdating() || WholeProjectCheckRuns())
        return;
    TDM_Errors *errors = DM_Errors();
    {
        BeginUpdate();
        const TRecordRefreshSuspension lock;
        // Guards are released in reverse order, so EndUpdate runs while the refresh suspension
        // still holds, and the suspension is lifted after it.
        const auto end = qScopeGuard([this] { EndUpdate(); });
        R_CatItem()->CheckControlTexts(false);
        // The diagnostics module may be absent; the item is calculated all the same.
        if (errors)
            errors->ItemErrData->CheckItem(item, true);
        item->CalcItem();
    }
    // Placed after the block, so that the error level and the views are brought up to date with
    // the update ended and the suspension lifted.
    if (errors)
        errors->ShowWorstItemErrorLevel();
    R_CatItem()->RefreshViews(-1, false);
}

void TDM_CustomCatBCMat::RecalcCurrentItem()
{
    if (WholeProjectCheckRuns())
        return;
    // The refresh mode is a setting outside this module, so the earlier value has to come back on
    // every way out, an exception included. The test above leaves it untouched during a
    // whole-project check.
    const quint8 saved = TableRefreshMode();
    SetTableRefreshMode(KTablesRepaintOnly);
    const auto restore = qScopeGuard([saved] { SetTableRefreshMode(saved); });
    CalcCurrentItem();
}

void TDM_CustomCatBCMat::CatItemSelChange(TCatItem *item, bool getDataFromItem)
{
    // Pending edits belong to the item still linked, so they are posted before the record moves
    // on; later they would go to the new item. The raised update state keeps the posting from
    // recalculating the old item.
    if (getDataFromItem && R_CatItem()->LinkedObject()) {
        BeginUpdate();
        const TRecordRefreshSuspension lock;
        const auto end = qScopeGuard([this] { EndUpdate(); });
        R_CatItem()->PostControlEdits();
    }
    if (!item) {
        UnlinkCatItem();
        return;
    }
    {
        // This block has to close before CalcCurrentItem is called, which returns at once while an
        // update is running.
        BeginUpdate();
        const auto end = qScopeGuard([this] { EndUpdate(); });
        R_CatItem()->LinkObjectSilently(item);
    }
    CalcCurrentItem();
    // FinishItemRecord hides this field at first. Setting it on each selection also hides it again
    // when the next item has no such text.
    PF_AddDescription->SetVisible(!IsBlankText(item->GetAddDescription()));
}

bool TDM_CustomCatBCMat::CheckMaterial(TCatBCMatItem &item, qint32 headingMsg, qint32 context, bool &ok,
                                       TCheckCounts &counts)
{
    // The qualified call runs exactly this version of the check, even if the item's own class
    // overrides it.
    bool result = item.TSDPPicCatItem::CheckData(ok, counts);
    // Leaves before the errors writer is touched, so a predefined material changes nothing there.
    if (item.GetPredefinied())
        return result;
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    if (writer)
        writer->CurrentItemIdent = item.GetIdent();
    // Resets the identifier on every way out, so that later errors are not attributed to this
    // material.
    const auto reset = qScopeGuard([writer] {
        if (writer)
            writer->CurrentItemIdent = -1;
    });
    // Fields hidden by FinishItemRecord are left out, so their contents cannot fail the check,
    // while the read-only predefined and not-updated marks are included.
    const TFieldChecks checks = TFieldCheck::fcVisibleOnly | TFieldCheck::fcIncludeReadOnly;
    const bool fields = R_CatItem()->CheckItemData(&item, headingMsg, context, item.GetDisplaySymbol(), checks);
    // The field check has already run at this point, so an earlier failure does not suppress its
    // messages. A false value passed in stays false.
    ok = ok && fields;
    return result && fields;
}

bool TDM_CustomCatBCMat::LocateError(TErrorItem *error)
{
    // With no diagnostic there is nothing to look for, which counts as located.
    if (!error)
        return true;
    BeginUpdate();
    const TRecordRefreshSuspension lock;
    const auto end = qScopeGuard([this] { EndUpdate(); });
    if (R_CatItem()->GoToErrorItem(error))
        return true;
    return TD_BCMatItemSizes->GoToErrorItem(error->Row(), -1);
}

TCatBCMatItem0 *TDM_CustomCatBCMat::FindMaterialBySymbol(const QString &symbol) const
{
    // Searches the main catalogue, not the index. An item of another kind gives null, just like a
    // missing one.
    return dynamic_cast<TCatBCMatItem0 *>(Cat()->FindBySymbol(symbol, true));
}

TCatBCMatItem0 *TDM_CustomCatBCMat::FindMaterialByDisplaySymbol(const QString &symbol) const
{
    return dynamic_cast<TCatBCMatItem0 *>(Cat()->FindByDisplaySymbol(symbol, true));
}

bool CheckHumidValueOrder(double mediumHumid, double humid, bool rising, qint32 text, bool report)
{
    constexpr double KTolerance = 0.00001;
    // With the medium-humid value in its place the difference is zero, so an open humid value
    // passes.
    if (IsUndefinedReal(humid))
        humid = mediumHumid;
    // The direction decides the sign. For 0.5 and 0.4 the rising check gets a difference of 0.1
    // and fails, while the falling one gets -0.1 and passes. The tolerance lets rounding
    // differences such as 0.000005 through. An undefined medium-humid value passes too.
    if (!IsUndefinedReal(mediumHumid) && !IsUndefinedReal(humid) &&
        (rising ? mediumHumid - humid : humid - mediumHumid) > KTolerance) {
        TCheckResult &check = LastCheckResult();
        check.SetMessage(vkFloat, text, {mediumHumid, humid});
        check.Failed = true;
        if (report)
            ReportCheckResult();
        return false;
    }
    // Removes the message of an earlier failure, which would otherwise remain as the last result
    // after a passed check.
    ClearCheckResult();
    return true;
}
