#pragma once
// Text fields (names, notes, symbols of catalogue items checked against their catalogue), bound to
// handlers, to their own storage or to an item's property; and the caption-only label field.
#include "lib/numbers/UndefinedValues.h"
#include "records/fields/FieldBinding.h"
#include "records/fields/FormulaFields.h"
#include "records/lookups/LookUp.h"

#include <functional>

class TCustomStringField : public TQXFormulaField {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
    Q_PROPERTY(bool LenCompare READ GetLenCompare WRITE SetLenCompare)
    Q_PROPERTY(bool BuildingItemNoCompare READ GetBuildingItemNoCompare WRITE SetBuildingItemNoCompare)
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
    Q_PROPERTY(bool MultyLine READ MultyLine WRITE SetMultyLine)
    Q_PROPERTY(bool FormulaEnabled READ GetFormulaEnabled WRITE SetFormulaEnabled)
    Q_PROPERTY(QString DefaultValue READ DefaultValue WRITE SetDefaultValue)
public:
    using TQXFieldGetDefaultTextEvent = std::function<void(TCustomQXField *sender, QString &text)>;

    explicit TCustomStringField(QObject *owner = nullptr) : TQXFormulaField(owner) {}

    int GetDataKind() const override { return QXDataKind::String; }
    // Booleans are the first letter of the text: "T" true, anything else false.
    bool GetAsBoolean() override;
    qint8 GetAsBooleanExt() override;
    // The text read as a number: through the user variables of the catalogue when it has them.
    double GetAsFloat() override { return TextAsFloat(GetAsString()); }
    qint32 GetAsInteger() override { return TextAsInteger(GetAsString()); }
    quint16 GetAsWord() override { return TextAsWord(GetAsString()); }
    quint8 GetAsByte() override { return TextAsByte(GetAsString()); }
    bool GetOwnAsBoolean() override;
    qint8 GetOwnAsBooleanExt() override;
    double GetOwnAsFloat() override { return TextAsFloat(GetOwnAsString()); }
    qint32 GetOwnAsInteger() override { return TextAsInteger(GetOwnAsString()); }
    quint16 GetOwnAsWord() override { return TextAsWord(GetOwnAsString()); }
    quint8 GetOwnAsByte() override { return TextAsByte(GetOwnAsString()); }
    QVariant GetAsVariant() override { return GetAsString(); }
    QVariant GetOwnAsVariant() override { return GetOwnAsString(); }
    void SetAsBoolean(bool value) override;
    // Above 0 true, 0 false, below 0 (the undefined value among them) the empty text.
    void SetAsBooleanExt(qint8 value) override;
    // The general number form, 15 significant digits; the undefined value gives the empty text.
    void SetAsFloat(double value) override;
    // Right-aligned in DisplayLength; the undefined value gives blanks.
    void SetAsInteger(qint32 value) override;
    void SetAsWord(quint16 value) override;
    void SetAsByte(quint8 value) override;
    void SetAsVariant(const QVariant &value) override;
    bool IsNull() override { return GetAsString().isEmpty(); }
    // A string field's formula is its text.
    QString GetFormula() override { return GetText(); }
    // For display a multi-line text shows its "|" as blanks.
    void FormatText(QString &text, bool display) override;

    quint8 CheckText(const QString &text, bool strict, bool showErrMsg) override;
    quint8 CheckTextByType(const QString &text, bool strict, bool showErrMsg) override;
    quint8 CheckTextCode(const QString &text, bool strict, bool showErrMsg, TDatObjectWithCatItemsReferences *&item) override;

    // The default text: the handler's (shown as a default), else DefaultValue (shown as a value).
    virtual QString GetDefaultValue();

    bool GetLenCompare() const { return HasFlag(QXFieldFlags::LenCompare); }
    void SetLenCompare(bool value) { SetFlagProperty(QXFieldFlags::LenCompare, value); }
    bool GetBuildingItemNoCompare() const { return HasFlag(QXFieldFlags::BuildingItemNoCompare); }
    void SetBuildingItemNoCompare(bool value) { SetFlagProperty(QXFieldFlags::BuildingItemNoCompare, value); }
    bool MultyLine() const { return FMultyLine; }
    void SetMultyLine(bool value) { SetValueProperty(FMultyLine, value); }
    QString DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const QString &text) { FDefaultValue = text; }

    TQXFieldGetDefaultTextEvent OnGetDefaultValue;

protected:
    // The shown text of the variants: the own text, else the default.
    QString ShownText(const QString &own);
    // The default from the handler, with the default-value colour when it answers a text.
    QString DefaultFromHandler();

private:
    // The catalogue item with the display symbol Text in the field's catalogue or a following one.
    TDatObjectWithCatItemsReferences *FindCatItem(const QString &text) const;
    // Steps shared by the two catalogue checks: strict blank text, then the catalogue search.
    quint8 CheckSymbol(const QString &text, bool strict, bool showErrMsg, bool typeCheck, TDatObjectWithCatItemsReferences *&item);
    double TextAsFloat(const QString &text);
    qint32 TextAsInteger(const QString &text);
    quint16 TextAsWord(const QString &text);
    quint8 TextAsByte(const QString &text);

    bool FMultyLine = false;
    QString FDefaultValue;
};

class TEventStringField : public TCustomStringField {
    Q_OBJECT
public:
    using TCustomStringField::TCustomStringField;

    // OnGetText's edit text unless it asks for the default; else empty.
    QString GetOwnAsString() override;
    QString GetAsString() override { return ShownText(GetOwnAsString()); }
    // Written through OnSetText.
    void SetAsString(const QString &value) override;
};

class TDataStringField : public TCustomStringField {
    Q_OBJECT
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    Q_PROPERTY(bool StoreDefaultValue READ GetStoreDefaultValue WRITE SetStoreDefaultValue)
public:
    using TCustomStringField::TCustomStringField;

    QString GetAsString() override { return ShownText(FText); }
    // The stored text, else the default.
    QString GetOwnAsString() override { return GetAsString(); }
    void SetAsString(const QString &value) override;
    // With StoreDefaultValue the DefaultValue follows the value.
    void ReadValue(TObjectStream &stream) override;
    void WriteValue(TObjectStream &stream) override;

    bool GetStoreDefaultValue() const { return HasFlag(QXFieldFlags::StoreDefaultValue); }
    void SetStoreDefaultValue(bool value) { ChangeFlag(QXFieldFlags::StoreDefaultValue, value); }

private:
    QString FText;
};

class TPropertyStringField : public TCustomStringField, public TPropertyFieldNames {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
public:
    using TCustomStringField::TCustomStringField;

    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return GetLinkedObject() != nullptr; }
    QString GetOwnAsString() override;
    // From the validation cache when it holds the text.
    QString GetAsString() override;
    void SetAsString(const QString &value) override;
    // The handler's text, else the DefaultValueProperty (both shown as a default).
    QString GetDefaultValue() override;

};

// A caption in a table or form; it has no value and is never stored.
class TLabelField : public TCustomQXField {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString TabCaption READ TabCaption WRITE SetTabCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString Units READ Units WRITE SetUnits)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool ColumnVisible READ GetColumnVisible WRITE SetColumnVisible)
    Q_PROPERTY(bool DontCheckIsEmpty READ GetDontCheckIsEmpty WRITE SetDontCheckIsEmpty)
    Q_PROPERTY(qint32 ErrorColor READ ErrorColor WRITE SetErrorColor)
    Q_PROPERTY(qint32 BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(QString SampleText READ SampleText WRITE SetSampleText)
    Q_PROPERTY(qint32 HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(qint32 DisplayLength READ DisplayLength WRITE SetDisplayLength)
    Q_PROPERTY(qint32 TabDisplayLength READ TabDisplayLength WRITE SetTabDisplayLength)
    Q_PROPERTY(qint32 TreeDisplayLength READ TreeDisplayLength WRITE SetTreeDisplayLength)
    Q_PROPERTY(qint32 TabPictureWidth READ TabPictureWidth WRITE SetTabPictureWidth)
    Q_PROPERTY(bool DontExitControlIfWrongData READ GetDontExitControlIfWrongData WRITE SetDontExitControlIfWrongData)
    Q_PROPERTY(bool HideContrtolsIfEmpty READ GetHideContrtolsIfEmpty WRITE SetHideContrtolsIfEmpty)
    Q_PROPERTY(bool HideContrtolsIfDefaultValue READ GetHideContrtolsIfDefaultValue WRITE SetHideContrtolsIfDefaultValue)
public:
    // Read-only and required; never stored.
    explicit TLabelField(QObject *owner = nullptr);

    int GetDataKind() const override { return QXDataKind::NoValue; }
    QString GetAsString() override { return GetCaption(); }
    QVariant GetAsVariant() override { return GetCaption(); }
    bool IsNull() override { return IsBlankText(GetCaption()); }
    bool HasNoValue() override { return false; }
    void SetStoreEnabled(bool) override {}
    void SetStoreForResEnabled(bool) override {}
    bool GetStoreEnabled() const override { return false; }
    bool GetStoreForResEnabled() const override { return false; }
    void Clear() override {}
    quint8 CheckText(const QString &, bool, bool) override { return 0; }
    bool CheckData(qint32, qint32, const QString &) override { return true; }
    bool CheckDataEx(qint32, qint32, const QVariantList &) override { return true; }
    bool CheckItemData(qint32, qint32, const TSymbolParam &, const QVariantList &) override { return true; }
    bool CheckItemDataEx(qint32, qint32, const TSymbolParam &, const TSymbolParam &, const QVariantList &) override
    {
        return true;
    }
};
