#pragma once
// The catalogue of user variables for formulas: named values that numeric input may use.
#include "catalogue/catalogues/CustomCat.h"

#include <functional>

class TVarCat : public TCat, public TFieldVariables {
    Q_OBJECT
    Q_PROPERTY(quint8 MaxSymbolSize READ GetMaxSymbolSize WRITE SetMaxSymbolSize)
    Q_PROPERTY(double MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(quint8 NumFp READ GetNumFp WRITE SetNumFp)
public:
    // Variables keep the order in which they were entered: the catalogue is unsorted.
    explicit TVarCat(QObject *owner = nullptr);
    ~TVarCat() override;

    quint8 GetMaxSymbolSize() const { return FMaxSymbolSize; }
    void SetMaxSymbolSize(quint8 value) { FMaxSymbolSize = value; }
    double GetMinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    quint8 GetNumFp() const { return FNumFp; }
    void SetNumFp(quint8 value) { FNumFp = value; }

    // ---- conversions (true on success; a blank text is the undefined value)
    // A plain number first, else a formula over this catalogue's variables; undefined on failure.
    bool TextToNumber(const QString &text, double &value) override;
    // Undefined gives 0x80000001, above 2147483647 gives 2147483647, below -2147483646 gives
    // 0x80000002, else rounded.
    bool TextToInt(const QString &text, qint32 &value) override;
    // Undefined or above 65535 gives 65535, negative 0, else rounded.
    bool TextToWord(const QString &text, quint16 &value) override;
    // Undefined or above 255 gives 255, negative 0, else rounded.
    bool TextToByte(const QString &text, quint8 &value) override;
    // TextToNumber, then the range check: an undefined value passes, Min above Max passes any
    // value. A value outside fails (check result kind 6) with an error box of text MsgNumber
    // (above 0), of text 3136 (0) or none (below 0).
    bool CheckValueRange(const QString &text, qint64 msgNumber, double min, double max) override;
    // With a blank end character the text as it is; a text ending with it without it; any other
    // text fails (check result kind 5, error box 3129 with showMessages). The show-messages switch
    // is the argument while they run.
    bool TextToNumberWithSuffix(const QString &text, bool showMessages, double &value, QChar endChar);
    bool TextToIntWithSuffix(const QString &text, bool showMessages, qint32 &value, QChar endChar);
    // The suffix conversion, then the range check (no box of its own).
    bool TextToNumberInRange(const QString &text, bool showMessages, double &value, QChar endChar, double min,
                             double max);
    bool TextToIntInRange(const QString &text, bool showMessages, qint32 &value, QChar endChar, qint32 min,
                          qint32 max);
    // A blank text, or only the end character, fails (check result kind 1, box 3123 with
    // showMessages, the value undefined); else the range-checked conversion.
    bool CheckNumberText(const QString &text, bool showMessages, double &value, QChar endChar, double min, double max);
    bool CheckIntText(const QString &text, bool showMessages, qint32 &value, QChar endChar, qint32 min, qint32 max);
    // TextToInt with the show-messages switch set to the flag for the call.
    bool TextToIntQuiet(const QString &text, bool showMessages, qint32 &value);

    // The catalogue whose variables the formula evaluation that runs now may use (none outside a
    // conversion of a variable catalogue).
    static TVarCat *EvaluatingCat();

    // After the variables changed: the fields bound to the catalogue re-evaluate their formulas
    // and their records are told (through the hook that the records unit installs).
    void VariablesChanged();
    using TVarCatModifyHook = std::function<void(TVarCat *cat, const QList<QObject *> &fields)>;
    static void SetVarCatModifyHook(TVarCatModifyHook hook);

    // The symbol check of the variables window: another variable of the chain with that display
    // symbol fails (3167), else the symbol rule decides; a failure answers 11.
    qint32 CheckVariableSymbol(const QString &text, const TCatItem *item, bool showMessages);
    // A predefined variable is never deleted (error 3523); others are freed. True when deleted.
    bool DeleteVariable(TCatItem *item, bool showMessages);
    // Inserts a new empty variable at a row (appended past the end); the catalogue stays unsorted.
    TCatItem *InsertVariable(qint32 row);

    // The window layer's variables window: runs modally on the catalogue; answers whether OK was
    // pressed, with the chosen symbol.
    using TVariablesWindowRunner = std::function<bool(TVarCat &cat, QWidget *control, qint32 mode, QString &symbol,
                                                      const QString &caption, const QString &explanation)>;
    static void SetVariablesWindowRunner(TVariablesWindowRunner runner);

    // The modal variables window; without a window layer nothing is chosen.
    bool SelectVariable(QWidget *control, qint32 mode, QString &result, const QString &caption,
                        const QString &explanation, const TCatSetTextFunc &setText, QObject *target) override;
    TFieldVariables *AsVariables() override { return this; }

private:
    quint8 FMaxSymbolSize = 8;
    double FMinValue = -1.2e17; // beyond 1.1e17: no bound
    double FMaxValue = 1.2e17;
    quint8 FNumFp = 2;
};

// The modal user-variable window of a variable catalogue; on OK the chosen symbol goes to setText.
bool SelectCatVariable(TVarCat *cat, QWidget *control, qint32 mode, QString &result, const QString &caption,
                       const QString &explanation, const TCatSetTextFunc &setText, QObject *target);
