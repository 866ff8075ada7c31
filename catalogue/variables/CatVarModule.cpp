/*
 * Connects a variable catalogue to the record, fields and table that show and edit it. The
 * constructor builds the fields on R_CatItem and gives TD_Var callbacks that look up the current
 * catalogue on every call, so the same table serves whichever catalogue SetVarCat set last, or
 * none. Edits of the symbol pass through the catalogue's own check, and row insertion and deletion
 * are handed to the catalogue as well. The record's link to a variable has to be dropped before
 * that variable or the catalogue goes away.
 */
#include "catalogue/variables/CatVarModule.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

namespace {

constexpr qint64 KTextShortSymbol = 3443; // "Sym."
constexpr qint64 KTextSymbol = 3444;      // "Symbol"

// The QPointer turns null by itself when the module is destroyed, so DM_CatVar then answers null
// instead of a dangling pointer.
QPointer<TDM_CatVar> &Instance()
{
    static QPointer<TDM_CatVar> module;
    return module;
}

// Null for a missing field, for a field without a linked object and for a linked object of another
// class, so callers need one test only.
TCatVarItem *ItemOf(TCustomQXField *field)
{
    return field ? dynamic_cast<TCatVarItem *>(field->GetLinkedObject()) : nullptr;
}

} // namespace

TDM_CatVar::TDM_CatVar(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_CatVar"));
    R_CatItem = new TQXDBRecord(this);
    R_CatItem->setObjectName(QStringLiteral("R_CatItem"));
    R_CalcParams = new TQXDBRecord(this);
    R_CalcParams->setObjectName(QStringLiteral("R_CalcParams"));

    PF_DisplaySymbol = new TPropertyStringField(this);
    PF_DisplaySymbol->setObjectName(QStringLiteral("PF_DisplaySymbol"));
    PF_DisplaySymbol->SetCaption(QStringLiteral("!BSymbol"));
    PF_DisplaySymbol->SetTabCaption(QStringLiteral("Symbol"));
    PF_DisplaySymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_DisplaySymbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_DisplaySymbol->SetRecord(R_CatItem);

    PF_Value = new TPropertyFloatField(this);
    PF_Value->setObjectName(QStringLiteral("PF_Value"));
    PF_Value->SetCaption(QStringLiteral("!BWert"));
    PF_Value->SetMaxLength(512);
    PF_Value->SetTabDisplayLength(16);
    PF_Value->SetValuePropertyName(QStringLiteral("Value"));
    PF_Value->SetFormulaPropertyName(QStringLiteral("Formula"));
    PF_Value->SetRecord(R_CatItem);

    PF_Description = new TPropertyStringField(this);
    PF_Description->setObjectName(QStringLiteral("PF_Description"));
    PF_Description->SetCaption(QStringLiteral("!BBeschreibung"));
    // The description as shown is the stored one; its property is the writable one.
    PF_Description->SetValuePropertyName(QStringLiteral("Description"));
    PF_Description->SetTabDisplayLength(40);
    PF_Description->SetRecord(R_CatItem);

    // Another variable with the symbol, or a symbol against the rule, is refused.
    PF_DisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool, const QString &text,
                                           quint8 &result, bool &useDefaultProc) {
        if (!VarCat() || text.trimmed().isEmpty())
            return;
        // The text is upper-cased as TCatVarItem::SetSymbol will do, so the check sees the symbol
        // that would be stored. The field's own variable is passed along so that it is not taken
        // for a duplicate of itself.
        if (VarCat()->CheckVariableSymbol(text.trimmed().toUpper(), ItemOf(field), showErrMsg) != 0) {
            result = ckCustomMessage;
            useDefaultProc = false;
        }
    };
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_DisplaySymbol, PF_Value, PF_Description})
        field->OnGetTabCellStyle = [](TCustomQXField *sender, QChar &style) {
            if (const TCatVarItem *item = ItemOf(sender); item && item->GetPredefinied())
                style = QChar(KPredefinedCellStyle);
        };

    TD_Var = new TDBTabData(this);
    TD_Var->setObjectName(QStringLiteral("TD_Var"));
    TD_Var->SetCaption(QStringLiteral("!BVariablentabelle"));
    TD_Var->SetRowMask(2147483647);
    TD_Var->OnGetCount = [this](QObject *, qint32 &count) { count = VarCat() ? VarCat()->GetCount() : 0; };
    TD_Var->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        // A row outside 0 to count - 1 gives null; with three variables, row 3 has no object.
        object = VarCat() && row >= 0 && row < VarCat()->GetCount() ? VarCat()->GetCatItem(row) : nullptr;
    };
    TD_Var->OnInsRow = [this](QObject *, qint32 row, bool &done) {
        done = VarCat() && VarCat()->InsertVariable(row) != nullptr;
    };
    TD_Var->OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TCatItem *item = VarCat() && row >= 0 && row < VarCat()->GetCount() ? VarCat()->GetCatItem(row) : nullptr;
        if (!item)
            return;
        // The row record lets go of the variable before it is freed.
        R_CatItem->LinkObjectSilently(nullptr);
        done = VarCat()->DeleteVariable(item, true);
    };
    TD_Var->SetQXDBRecord(R_CatItem);
    // The first module created becomes the one DM_CatVar answers; a later one does not replace it
    // while it lives.
    if (!Instance())
        Instance() = this;
}

TDM_CatVar::~TDM_CatVar()
{
    // The record and fields are children and are freed only after this body, so they are detached
    // here while they still exist.
    R_CatItem->LinkObjectSilently(nullptr);
    PF_Value->SetCat(nullptr);
}

void TDM_CatVar::SetVarCat(TVarCat *cat)
{
    // Unlinking comes first, while the record's variable still belongs to the catalogue that was
    // shown.
    R_CatItem->LinkObjectSilently(nullptr);
    FCat = cat;
    TD_Var->SetChanged(false);
    // The value evaluates its formulas with the catalogue's variables.
    PF_Value->SetCat(cat);
    if (cat) {
        // A maximum size of 5 gives the short caption, 6 or more the full one.
        PF_DisplaySymbol->SetTabCaption(LoadNumberedText(cat->GetMaxSymbolSize() < 6 ? KTextShortSymbol : KTextSymbol));
        PF_DisplaySymbol->SetTabDisplayLength(cat->GetMaxSymbolSize());
        PF_DisplaySymbol->SetMaxLength(cat->GetMaxSymbolSize());
        PF_Value->SetNumFp(cat->GetNumFp());
        PF_Value->SetMinValue(cat->GetMinValue());
        PF_Value->SetMaxValue(cat->GetMaxValue());
    }
    // Comes last, so the views are rebuilt with the new catalogue, widths and number format
    // already in place.
    TD_Var->ResetViews();
}

// The cast holds because SetVarCat is the only place that fills FCat, and it takes a TVarCat. A
// destroyed catalogue reads as null.
TVarCat *TDM_CatVar::VarCat() const { return static_cast<TVarCat *>(FCat.data()); }

TDM_CatVar *DM_CatVar() { return Instance().data(); }
