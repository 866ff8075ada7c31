#pragma once
// Formulas with user variables: the evaluator that numeric input uses when a text is not a plain
// number, with the older evaluator as its fallback, and the rule for variable symbols.
#include "lib/numbers/FormulaEvaluator.h"

#include <QObject>
#include <memory>

class TCustomCat;
class TCatVarItem;

// Numbers of the variable errors (numbered texts).
constexpr qint64 feVariableWithoutValue = 199780;
constexpr qint64 feSymbolFirstChar = 199776;
constexpr qint64 feSymbolChar = 199777;

// The parsed formula over the variables of a catalogue (and the catalogues chained behind it).
class TQXCalcVarExpress : public QObject {
    Q_OBJECT
public:
    // Parentheses and function calls nested deeper than this make a formula faulty.
    static constexpr int KMaxNesting = 200;

    explicit TQXCalcVarExpress(QObject *owner = nullptr);
    ~TQXCalcVarExpress() override;

    // The catalogue of the variables (not owned).
    void SetVarCat(TCustomCat *cat) { FVarCat = cat; }
    // Parses; never raises. HasError tells whether it failed, ErrorNumber and ErrorArgs why.
    void SetExpression(const QString &text);
    bool HasError() const { return FHasError; }
    qint64 ErrorNumber() const { return FErrorNumber; }
    const QVariantList &ErrorArgs() const { return FErrorArgs; }
    // The value of the parsed tree; raises EFormulaException (division by zero, a negative base
    // of a power, no tree).
    double Evaluate() const;

    struct TNode;

private:
    void Next();
    std::unique_ptr<TNode> Expression();
    std::unique_ptr<TNode> Term();
    std::unique_ptr<TNode> Factor();
    std::unique_ptr<TNode> Leaf();
    [[noreturn]] void SyntaxError() const;
    TCatVarItem *FindVariable(const QString &name) const;

    TCustomCat *FVarCat = nullptr;
    QString FText;
    std::unique_ptr<TNode> FRoot;
    bool FHasError = false;
    qint64 FErrorNumber = 0;
    QVariantList FErrorArgs;
    qsizetype FPos = 0;
    qint32 FParens = 0;
    qint32 FToken = 0;
    qint32 FLastToken = 0;
    QString FTokenText;
    TCatVarItem *FTokenVariable = nullptr;
    int FNesting = 0;
};

// The program-wide evaluator.
TQXCalcVarExpress &ProgramVarEvaluator();

// Evaluates a text with the variables of a catalogue: a blank text gives the undefined value, a
// plain number its value, otherwise the formula; when it does not parse, the fallback evaluator
// reports and decides. False on success, true on failure (message filled). Errors of the
// evaluation of a parsed formula (division by zero, negative base) raise EFormulaException.
bool EvalVarFormula(const QString &text, TCustomCat *cat, double &value, QString &message);
// The same, true on success.
bool TryEvalVarFormula(const QString &text, TCustomCat *cat, double &value);

// A variable symbol: blank, or a capital letter (A-Z, Ą Ć Ę Ł Ń Ó Ś Ź Ż) followed by such letters,
// digits and "_". A failure records the check result (199776 or 199777) and, with showMessages,
// shows its message.
bool CheckVarSymbol(const QString &symbol, bool showMessages);
