#pragma once
// Fields that may keep a formula text, and the base of the numeric field families: typed text goes
// into the formula or is evaluated into the value, and numeric texts are checked with their range.
#include "records/fields/QXFieldCore.h"

#include <QString>

class TQXFormulaField : public TQXField {
    Q_OBJECT
public:
    explicit TQXFormulaField(QObject *owner = nullptr) : TQXField(owner) {}

    bool GetFormulaEnabled() const override { return FFormulaEnabled; }
    // Refreshes the controls when it changes.
    void SetFormulaEnabled(bool value);
    // The formula text; empty in the base.
    virtual QString GetFormula() { return {}; }
    virtual void SetFormula(const QString &) {}
    // With FormulaEnabled: a value that is not null but has a blank formula.
    bool HasNoValue() override;

protected:
    // Switches formulas on or off without a refresh (the property-bound fields derive the switch,
    // writers of stored values switch it off for a moment).
    void SetFormulaEnabledQuietly(bool value) { FFormulaEnabled = value; }

private:
    bool FFormulaEnabled = false;
};

class TQXNumericField : public TQXFormulaField {
    Q_OBJECT
public:
    // Right-justified.
    explicit TQXNumericField(QObject *owner = nullptr);

    // Nothing for the two-line-feed text; with FormulaEnabled the text becomes the formula, else it
    // is evaluated into the value.
    void SetAsString(const QString &value) override;
    quint8 CheckText(const QString &text, bool strict, bool showErrMsg) override;
    quint8 CheckTextByType(const QString &text, bool strict, bool showErrMsg) override;
    // A text of "=" alone is an empty field.
    bool IsTextValid(bool showErrMsg) override;
    void UpdateFieldFromFormula() override;

private:
    // A failed check carries the field's limits, units, value kind and the checked text.
    void FillCheckDetails(const QString &text);
};

// Evaluates the formula of a numeric field that has one and may use it; true for every other field.
bool UpdateFieldFromFormula(TCustomQXField &field);
// A text of "=" alone counts as empty for numeric fields.
bool IsEmptyNumericText(const QString &text);
