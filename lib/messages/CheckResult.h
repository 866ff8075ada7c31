#pragma once
// Message parameters and the outcome of the last value check.
//
// TParamsObject carries a numbered text with text, integer, real and symbol parameters and formats
// them with the program's own parameter language:
//   %S text, %D integer, %F real, %G general real, %I symbol "[short/number]", %% literal;
//   "%w.pF" / "%w.pD" with a width and precision of one or two digits.
// TCheckResult describes the last failed check; one program-wide instance is cleared by every
// successful check and filled by every failing one.
#include "lib/numbers/UndefinedValues.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#pragma pack(push, 1)
// A catalogue symbol as message parameter: the item id (not shown), the short code and the number.
struct TSymbolParam {
    qint32 Id = 0;
    quint16 ShortSymbol = UndefWord;
    qint32 Number = UndefInt;
};
#pragma pack(pop)
static_assert(sizeof(TSymbolParam) == 10);

class TParamsObject {
public:
    TParamsObject();
    virtual ~TParamsObject();
    TParamsObject(const TParamsObject &) = delete;
    TParamsObject &operator=(const TParamsObject &) = delete;

    qint32 Code() const { return FCode; }
    // Stores the code; descendants give the code a meaning of their own.
    virtual bool SetCode(qint32 value);
    qint32 SecondCode = 0;  // a second message whose text follows the first; 0 = none

    // The formatted message.
    virtual QString GetText() const;
    // Deep copy into target, which is created when empty.
    virtual void CopyTo(std::unique_ptr<TParamsObject> &target) const;

    // Empties the parameter lists; the codes stay.
    void Clear();

    void AddStr(const QString &text);
    void AddInt(qint32 value);
    // A magnitude of exactly 1e17 is stored as the undefined real.
    void AddReal(double value);
    void AddSymbol(const TSymbolParam &symbol);
    // Integers as integer parameters; 64-bit integers and floating values as reals; characters and
    // strings as texts; anything else is skipped.
    void AddArgs(const QVariantList &args);

    int StrCount() const { return int(FTexts.size()); }
    int IntCount() const { return int(FIntegers.size()); }
    int RealCount() const { return int(FReals.size()); }
    int SymbolCount() const { return int(FSymbols.size()); }
    QString GetStr(int index) const;      // empty past the end
    qint32 GetInt(int index) const;       // undefined past the end
    double GetReal(int index) const;      // undefined past the end
    TSymbolParam GetSymbol(int index) const;  // a neutral symbol past the end

    // Next unused parameter of each list.
    struct TParamIndexes {
        int Text = 0, Int = 0, Real = 0, Symbol = 0;
    };
    // The message of code with the parameters from the given indexes on (advanced as used); prefix and
    // suffix enclose each value; with appendRest the unused text parameters follow, each after a space.
    QString FormatMessage(qint32 code, const QString &prefix, const QString &suffix, bool appendRest,
                          TParamIndexes &indexes) const;
    // The same for a message text given whole.
    QString FormatTemplate(const QString &templ, const QString &prefix, const QString &suffix, bool appendRest,
                           TParamIndexes &indexes) const;

protected:
    void CopyParamsTo(TParamsObject &target) const;

private:
    qint32 FCode = 0;
    QStringList FTexts;
    std::vector<qint32> FIntegers;
    std::vector<double> FReals;
    std::vector<TSymbolParam> FSymbols;
};

// Kinds of check results (the code of a TCheckResult); 128 and above: a message number.
enum TCheckKind : qint32 {
    ckNone = 0,
    ckMissing = 1,
    ckNoCatalogueItem = 2,
    ckNotAllowedHere = 3,
    ckNotASymbol = 4,
    ckInvalidValue = 5,
    ckOutOfRange = 6,
    ckNoVariable = 7,
    ckFormulaError = 8,
    ckVariableWithoutValue = 9,
    ckNotInList = 10,
    ckCustomMessage = 11,
    ckNotADate = 13,
    ckMessageNumber = 128,
};

// Data kinds of checked values (those of fields, plus the symbol kinds).
enum TCheckValueKind : quint8 {
    vkLabel = 0,
    vkString = 1,
    vkInteger = 3,
    vkWord = 4,
    vkByte = 5,
    vkBoolean = 6,
    vkFloat = 7,
    vkShortSymbol = 8,
    vkSymbol = 9,
    vkLookUp = 11,
};

class TCheckResult : public TParamsObject {
public:
    TCheckResult();

    qint32 Kind() const { return Code(); }
    // A new nonzero kind clears the details first; 0 only clears. Answers Failed.
    bool SetCode(qint32 kind) override;
    // Resets the details (Failed and Message stay).
    void Clear();
    void SetValueText(const QString &text) { ValueText = text; }
    // A custom message (kind 11) formatted from a numbered text and arguments.
    void SetMessage(quint8 valueKind, qint32 number, const QVariantList &args);

    QString GetText() const override;
    void CopyTo(std::unique_ptr<TParamsObject> &target) const override;

    bool Failed = false;
    quint8 ValueKind = 0;
    double Value = UndefReal;
    double Min = UndefReal;
    double Max = UndefReal;
    QString ValueText;
    QString VariableSymbol;
    QString CatalogueName;
    QString FieldName;
    QString Units;
    QString Message;
    quint8 Level = 0;
    QString EvaluatorMessage;
    bool Spare = false;
};

// The one check result of the program.
TCheckResult &LastCheckResult();
// Clears the last check result (a check succeeded).
void ClearCheckResult();

// Range checks: true on success (the last check result cleared); on failure kind 6 with Value, Min,
// Max and value kind 7 is recorded and, for msgNumber 0 (text 3136) or above 0, an error box is shown.
bool CheckRealInRange(qint32 msgNumber, double value, double min, double max);
bool CheckIntInRange(qint32 value, qint32 msgNumber, qint32 min, qint32 max);
// As CheckRealInRange, but an undefined value fails (kind 1).
bool CheckRealRequiredInRange(qint32 msgNumber, double value, double min, double max);
// Reads the text as a number (its own failure is reported there) and checks the range; on any
// failure ValueText is the text.
bool CheckRealTextInRange(const QString &text, qint32 msgNumber, double min, double max);

// Connects the base units' check-result hooks to the last check result.
void InstallCheckResultHooks();
