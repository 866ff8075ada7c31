#pragma once
// The base of every value field: caption, hint, units, colours, flags, widths, keys, events and
// the typed value protocol that the field families override.
//
// Every family (formula and numeric bases, floats, strings and labels, Booleans, integers, look-ups)
// derives from here and comes in up to three bindings: event fields ask handlers, data fields keep
// the value themselves, property fields read and write a published property of the record's current
// item by name. Properties that fields publish are Q_PROPERTYs under their stored names, so
// inheritance from a source field copies the properties two fields share through the meta-object.
// Help and pull-down reach windows that live higher up through hooks (the field help windows, the
// look-up list opener) and the catalogue's window calls; with no window layer installed they show
// nothing and answer false.
#include "lib/system/EventSlot.h"
#include "records/fields/QXField.h"
#include "records/lookups/LookUp.h"
#include "records/record/FieldCatalogue.h"
#include "records/record/QXDBRecord.h"
#include "records/values/MsgLevels.h"

#include <QProperty>
#include <QVariant>

class TDatObjectWithCatItemsReferences;
class TFieldCatalogue;
class TObjectStream;
class TObjectXMLStream;
class TQXFieldViewVisibilityFormat;
class TFieldVariables;
class TIntSet;
class TLinesItem;
struct TSymbolParam;
class QPainter;
class QPixmap;
class QRect;

enum class TSetTextMode : quint8 { stmInsert, stmReplace };
enum class TBtnStyle : quint8 {
    btnsNo,
    btnsSpin,
    btnsDots,
    btnsArrowDown,
    btnsArrowUp,
    btnsArrowRight,
    BtnsArrowLeft
};
enum class TEditCharCase : quint8 { ecNormal, ecUpperCase, ecLowerCase };
enum class TPullDownDisplayStyle : quint8 { pdsStandard, pdsTreeList, pdsTreeListIfManyItems };
enum class THelpDisplayStyle : quint8 { hsStandard, hsTreeList };
enum class TValueMode : quint8 { vmDefault, vmItemIndex, vmItemId };
// What a table cell shows: which of caption (C), tab caption (TC), text (T), units (U) and hint (H)
// are joined; texds_AsFields takes the field's own TabTextDisplayStyle.
constexpr quint8 texds_AsFields = 0;
constexpr quint8 texds_Text = 1;
constexpr quint8 texds_Caption_Text = 2;
constexpr quint8 texds_Caption_Units = 3;
constexpr quint8 texds_Caption_Text_Units = 4;
constexpr quint8 texds_Caption_Text_Hint = 5;
constexpr quint8 texds_TabCaption_Text = 6;
constexpr quint8 texds_TabCaption_Units = 7;
constexpr quint8 texds_TabCaption_Text_Units = 8;
constexpr quint8 texds_TabCaption_Text_Hint = 9;
constexpr quint8 texds_Text_Units = 10;
constexpr quint8 texds_Hint_Text = 11;
constexpr quint8 texds_Hint_Text_Units = 12;
// The text of two line feeds: no value, several values or no change.
extern const QString TwoLineFeeds;
// Export lines that include the field.
enum TExportOption : quint8 { expo_ForAll = 0x1, expo_ForRevit = 0x2 };

// Field data kinds; also the tags of stored values and the value kinds of check results.
namespace QXDataKind {
constexpr int NoValue = 0;
constexpr int String = 1;
constexpr int Integer = 3;
constexpr int Word = 4;
constexpr int Byte = 5;
constexpr int Boolean = 6;
constexpr int Float = 7;
constexpr int CalculatedFloat = 10;
constexpr int LookUp = 11;
constexpr int TriStateBoolean = 12;
// Kinds 2, 3, 4, 5, 7 and 10.
bool IsNumeric(int kind);
} // namespace QXDataKind

// Colours in the program's 32-bit form.
namespace QXColors {
constexpr qint32 clDefault = 0x1FFFFFFF;
constexpr qint32 clRed = 255;
constexpr qint32 clWindow = qint32(0xFF000005);
constexpr qint32 clWindowText = qint32(0xFF000008);
} // namespace QXColors

// The colours of the value styles bound controls use; the styles module may replace them.
struct TFieldStyleColors {
    qint32 DefaultValueColor = QXColors::clWindow;
    qint32 DefaultValueTextColor = 47360;
    qint32 NotRequiredValueColor = 15400938;
    qint32 NotRequiredValueTextColor = QXColors::clWindowText;
    qint32 CalculatedValueColor = 16711634;
    qint32 CalculatedValueTextColor = QXColors::clWindowText;
};
TFieldStyleColors &FieldStyleColors();

// What a field takes from its SourceField; a set holds bit (1 << member).
enum TInherOption : quint8 {
    io_Alignment,
    io_BackGroundColor,
    io_BtnStyle,
    io_Caption,
    io_CharCase,
    io_Cat,
    io_DisplayLength,
    io_DisplayStyle,
    io_Enabled,
    io_ErrorColor,
    io_ErrorMsg,
    io_FormulaProperty,
    io_FormulaEnabled,
    io_FontColor,
    io_HelpContext,
    io_Hint,
    io_MultyLine,
    io_LookUp,
    io_LookUpReturnStr,
    io_MaxLength,
    io_Required,
    io_SampleText,
    io_SetTextMode,
    io_StoreEnabled,
    io_TabCaption,
    io_TabDisplayLength,
    io_TabEditStretch,
    io_Units,
    io_Visible,
    io_ValueProperty,
    io_Calculated
};
using TInherOptions = quint32;
enum TInherNumOption : quint8 { io_DisplayScale, io_Increment, io_MaxValue, io_MinValue, io_NumFp };
using TInherNumOptions = quint8;
enum TInherEventOption : quint8 {
    io_OnChange,
    io_OnCheckText,
    io_OnGetGlyph,
    io_OnGetTabCellStyle,
    io_OnGetText,
    io_OnHelp,
    io_OnPullDown,
    io_OnSetText,
    io_OnGetValueFromFormula
};
using TInherEventOptions = quint16;
constexpr quint32 InherBit(quint8 member) { return quint32(1) << member; }

class TCustomQXField : public TQXField0 {
    Q_OBJECT
    Q_PROPERTY(TFieldCatalogue *Cat READ Cat WRITE WriteCatProperty)
public:
    using TQXFieldNotifyEvent = std::function<void(TCustomQXField *sender)>;
    using TQXFieldCehckTextEvent = std::function<void(TCustomQXField *sender, bool showErrMsg, bool validateStric,
                                                      const QString &text, quint8 &result, bool &useDefaultProc)>;
    using TQXFieldDrawEvent =
        std::function<void(TCustomQXField *sender, QPainter &canvas, const QRect &rect, quint16 style, bool &useDefaultProc)>;
    using TQXFieldGetValueFromFormulaEvent = std::function<void(
        TCustomQXField *sender, const QString &text, double &resValue, bool &result, bool &useDefaultProc, bool &dontSetValue)>;
    using TQXFieldGetTextEvent =
        std::function<void(TCustomQXField *sender, QString &text, bool displayText, bool &useDefaultProc)>;
    using TQXFieldGetText2Event = std::function<void(TCustomQXField *sender, QString &text, bool &useDefaultProc)>;
    using TQXFieldSetTextEvent = std::function<void(TCustomQXField *sender, const QString &text, bool &useDefaultProc)>;
    using TQXFieldTextEvent = std::function<void(TCustomQXField *sender, const QString &text)>;
    using TSetTextEvent = std::function<void(const QString &text)>;
    using TQXPullDownEvent =
        std::function<void(QObject *sender, TSetTextEvent onSetText, const QString &text, int x, int y, int w, int h)>;
    using TQXFieldGettabCellStyleEvent = std::function<void(TCustomQXField *sender, QChar &style)>;
    using TQXFieldGetGlyphEvent = std::function<void(TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id,
                                                     bool &useDefaultProc)>;
    using TQXHelpEvent = std::function<void(QObject *sender, TSetTextEvent onSetText, const QString &text)>;

    // The owner is the data module (its class name goes into the field key); the field joins a
    // record through SetRecord.
    explicit TCustomQXField(QObject *owner = nullptr);
    ~TCustomQXField() override;

    // ---- overrides of the record item
    TCustomQXField *AsField() override { return this; }
    void SetCaption(const QString &text) override;
    // At run time "%U" is replaced by the units.
    QString GetCaption() const override;
    // Not stored while the caption is inherited.
    bool IsCaptionStored() const override;
    void SetVisible(bool value) override;
    void SetColumnVisible(bool value) override;
    void SetHiddenOverride(bool value) override;
    void SetShownOverride(bool value) override;

    // ---- introduced virtual protocol
    virtual int GetDataKind() const { return QXDataKind::NoValue; }
    virtual void SetStoreEnabled(bool value);
    virtual void SetStoreForResEnabled(bool value);
    virtual bool GetStoreEnabled() const { return HasFlag(QXFieldFlags::StoreEnabled); }
    virtual bool GetStoreForResEnabled() const { return HasFlag(QXFieldFlags::StoreForResEnabled); }
    virtual QVariant GetAsVariant();
    virtual QVariant GetOwnAsVariant() { return GetAsVariant(); }
    virtual void SetAsVariant(const QVariant &value);
    // Null clears the field; a value that cannot be converted shows an error box.
    virtual void SetValueVariant(const QVariant &value);
    virtual void SetAsBoolean(bool value);
    virtual void SetAsBooleanExt(qint8 value);
    virtual void SetAsFloat(double value);
    virtual void SetAsInteger(qint32 value);
    virtual void SetAsWord(quint16 value);
    virtual void SetAsByte(quint8 value);
    virtual void SetAsString(const QString &value);
    virtual bool GetAsBoolean();
    virtual qint8 GetAsBooleanExt();
    virtual double GetAsFloat();
    virtual qint32 GetAsInteger();
    virtual quint16 GetAsWord();
    virtual quint8 GetAsByte();
    virtual QString GetAsString();
    virtual bool GetOwnAsBoolean() { return GetAsBoolean(); }
    virtual qint8 GetOwnAsBooleanExt() { return GetAsBooleanExt(); }
    virtual double GetOwnAsFloat() { return GetAsFloat(); }
    virtual qint32 GetOwnAsInteger() { return GetAsInteger(); }
    virtual quint16 GetOwnAsWord() { return GetAsWord(); }
    virtual quint8 GetOwnAsByte() { return GetAsByte(); }
    virtual QString GetOwnAsString() { return GetAsString(); }
    virtual bool IsNull() { return true; }
    virtual bool IsEmpty() { return IsNull() || HasNoValue(); }
    virtual bool HasNoValue();
    virtual bool FormulaAllowed() const { return true; }
    virtual bool GetFormulaEnabled() const { return false; }
    // Evaluates the formula again and stores the value (formula fields).
    virtual void UpdateFieldFromFormula() {}
    virtual void Clear();
    virtual bool SetValueFromFormula(const QString &text) { return true; }
    virtual void ReapplyValue() {}
    virtual QString GetMinValueText() { return {}; }
    virtual QString GetMaxValueText() { return {}; }
    virtual double GetLowLimit() { return -1.1e17; }
    virtual double GetHighLimit() { return 1.1e17; }
    virtual double GetIncrement() { return -1e17; }
    virtual int GetDecimals() { return 0; }
    // The value as text "F" under Key\Name in the settings store of Kind.
    virtual void LoadFromSettings(const QString &key, quint8 kind);
    virtual void SaveToSettings(const QString &key, quint8 kind);
    // The short hint shown for the field's controls: the hint without "&", else the caption.
    virtual QString GetShortHint();

    // ---- shown value and default value, for the value getters of the families
    // A read of the shown value begins: the default-shown bit is cleared.
    void BeginShownValue() { ChangeState(QXFieldState::DefaultShown, false); }
    // An own value is shown: the design font colour.
    void ShowOwnValueColour() { FFontColor = FDesignFontColor; }
    // After a default was computed: a defined one sets the default-shown bit and the default-value
    // text colour, an undefined one gives the design font colour.
    void ShowDefaultValueColour(bool defined);

    // ---- texts
    QString GetTabCaption() const;
    QString GetUnits() const;
    // The caption ending all formatting: the parameter of diagnostics.
    QString GetMessageCaption() const { return GetCaption() + QStringLiteral("!_"); }
    virtual QString GetDisplayFormat() const { return FDisplayFormat; }
    virtual QString GetEditFormat() const;
    QString GetText() override;
    QString GetDisplayText() override;
    QString GetTabText() override;
    QString GetTabCellText() override;
    QString GetPlainText() override;
    QString GetStyledText() override;
    // The value as text for editing (Display false) or for display.
    virtual void FormatText(QString &text, bool display);
    void GetTextByDisplayStyle(TDisplayStyle style, QString &text);
    void ComposeText(bool display, quint8 style, QString &text, const QString &separator);
    void ComposeTextPadded(bool display, quint8 style, QString &text, const QString &separator);
    // The entry point of edit controls; nothing for a read-only field.
    virtual void SetText(const QString &text);
    // The default set-text path: nothing while the current text is the two-line-feed text.
    void ApplyText(const QString &text);
    bool SetEditedText(const QString &text);
    void ReplaceInText(int index, const QString &text, const QString &prefix);
    QString GetHint();
    QString GetOwnHint();
    QString GetHintOrCaption();
    QString GetValueHint();
    // "%U", "%C" and "%T" replaced (all occurrences, case ignored).
    QString ReplacePlaceholders(const QString &text);

    // ---- stored values
    // Reads one tagged value. The whole payload is read before the value is set: a stream failure
    // passes on to the caller of the load, while a value the field refuses is dropped and reported
    // to the current errors writer (text 331431, naming the stored text, the field and the record),
    // so the file still loads and the field-value list stays in step.
    virtual void ReadValue(TObjectStream &stream);
    virtual void WriteValue(TObjectStream &stream);
    virtual void WriteResultValue(TObjectStream &stream);
    // One element named after the field holding its text (empty when it has no value), "Typ" "String".
    virtual void WriteValueXml(TObjectXMLStream &stream);
    // The value of Item's field: read (or skipped when not stored) and written with the record
    // linked silently to Item.
    void ReadValueForItem(TObjectStream &stream, TStreamableObject *item);
    void WriteValueForItem(TObjectStream &stream, TStreamableObject *item);
    QString GetExportCaption() const { return {}; }
    // The value as one plain export field, quoted for semicolon-separated lines when needed.
    QString GetExportValueText();
    // The pasted text as the replacer catalogue translates it.
    QString ApplyReplacer(const QString &text);
    TFieldCatalogue *ReplacerCat() const;
    void SetReplacerCat(TFieldCatalogue *cat);

    // ---- checks
    virtual quint8 CheckText(const QString &text, bool strict, bool showErrMsg);
    virtual quint8 CheckTextByType(const QString &text, bool strict, bool showErrMsg);
    virtual quint8 CheckTextCode(const QString &text, bool strict, bool showErrMsg, TDatObjectWithCatItemsReferences *&item);
    virtual quint8 CheckLookUpText(const QString &text, bool showErrMsg);
    virtual bool IsTextValid(bool showErrMsg);
    bool IsTextValidQuiet() { return IsTextValid(false); }
    bool IsCurrentTextValid();
    virtual bool CheckData(qint32 msgId, qint32 number, const QString &param);
    virtual bool CheckDataEx(qint32 msgId, qint32 number, const QVariantList &args);
    virtual bool CheckItemData(qint32 msgId, qint32 number, const TSymbolParam &symbol, const QVariantList &args);
    virtual bool CheckItemDataEx(qint32 msgId, qint32 number, const TSymbolParam &symbol1,
                                 const TSymbolParam &symbol2, const QVariantList &args);
    // Checks the value the field has for Item; the record's link is back afterwards.
    bool CheckItemValue(TStreamableObject *item, qint32 msgId, qint32 n1, qint32 n2, qint32 n3, qint32 n4,
                        const TSymbolParam &symbol, const QVariantList &args);
    void ApplyRequiredMsgLevel();
    void BeginValidation();
    void EndValidation();
    int CheckNesting() const { return FCheckNesting; }

private:
    // The steps every data check shares; Report writes the diagnostic of a refusal.
    bool RunDataCheck(bool itemValue, const std::function<void()> &report);

public:

    // ---- keys
    qint32 GetNameId();
    quint16 GetShortNameId() const;
    qint32 GetFieldKey();
    qint32 ComputeFieldKey() { return GetFieldKey(); }

    // ---- visibility on output devices (a field without view format shows wherever it is visible)
    bool IsVisibleByViewFormat() const;
    bool IsVisibleOnDevice(int device) const;
    void SetVisibleByViewFormat(bool value);
    bool IsColumnShown() const { return GetColumnVisible() && IsVisibleByViewFormat(); }
    bool IsColumnShownAnywhere() const { return GetColumnVisible() && GetVisible(); }
    // ---- the owned view format
    bool GetHasViewFormat() const { return FViewFormat != nullptr; }
    void SetHasViewFormat(bool value);
    TQXFieldViewVisibilityFormat *GetViewFormat() const { return FViewFormat; }
    // Only while HasViewFormat: the old format is freed, the new one points back at the field.
    void SetViewFormat(TQXFieldViewVisibilityFormat *format);

    // ---- catalogue of the value
    TFieldCatalogue *Cat() const;
    // Moves the field from the old catalogue's list of user fields to the new one's.
    void SetCat(TFieldCatalogue *cat);
    // The property write of a catalogue that unbinds its fields while it is freed: the reference
    // is dropped, the catalogue's list is left to the catalogue.
    void WriteCatProperty(TFieldCatalogue *cat);
    // Cat, else the catalogue of a catalogue look-up.
    TFieldCatalogue *GetEffectiveCat() const;
    TFieldVariables *GetVarCat() const;
    TFieldCatalogue *GetPictureCat() const { return GetEffectiveCat(); }

    // ---- look-up of the value
    TCustomLookUp *LookUp() const;
    // Stores the reference and refreshes the controls; families that derive texts from the
    // look-up override it.
    virtual void SetLookUp(TCustomLookUp *lookUp);
    // The index of the value's look-up item, -1 when there is none.
    int GetLookUpIndex();
    // Caption, IdStr and Id of that item: empty texts, or the undefined integer, without one.
    QString GetLookUpItemCaption();
    QString GetLookUpItemIdStr();
    qint32 GetLookUpItemId();
    // The true and the false text a Boolean field offers for choice; empty for other fields.
    virtual QStringList GetBooleanDisplayTexts() { return {}; }
    // SetValueFromFormula, then DoChange and a control refresh; the result of SetValueFromFormula.
    bool SetFormulaText(const QString &text);

    // ---- help, pull-down and pictures
    // OnBeforePullDown, then OnPullDown (true) or DefaultPullDown.
    bool PullDown(QObject *control, const QString &text, int x, int y, int w, int h, TSetTextEvent setText,
                  QObject *target);
    bool DefaultPullDown(QObject *control, const QString &text, TSetTextEvent setText, QObject *target);
    // Help for the field (help key or help button); true when something was shown.
    bool ShowHelp(QObject *control, const QString &text, TSetTextEvent setText, QObject *target);
    bool CanPullDown();
    bool UsesTreeListPullDown() const;
    bool UsesTreeListHelp() const;
    // A tree pull-down over no look-up or over a catalogue look-up without items.
    bool UsesCatalogueTree() const;
    // The id set of the catalogue look-up's sub-look-up and its producers; none without them.
    const TIntSet *GetSubLookUpIds() const;
    const QStringList *GetCatLookUpProducers() const;
    // Fills a catalogue look-up from the effective catalogue (SubLookUp, when given, limits it).
    void BindCatLookUp(TCustomLookUp *subLookUp = nullptr);
    // Glyph and picture of the value: the handler, then the catalogue item, then the look-up item.
    virtual QPixmap *GetGlyph();
    virtual TLookUpPicture GetPicture();
    virtual qint64 GetGlyphId();
    virtual qint64 GetPictureId();

    // ---- record and object
    TStreamableObject *GetLinkedObject() const { return GetLinkedObjectOfRecord(); }
    QObject *Owner() const { return parent(); }
    bool GetReadOnly() const { return HasFlag(QXFieldFlags::ReadOnly); }
    void SetReadOnly(bool value);

    // ---- change and edits
    void DoChange();
    void PostControlEdits();
    bool CheckControlTexts(bool flag);

    // ---- flags as properties
    bool GetEnabled() const { return HasFlag(QXFieldFlags::Enabled); }
    void SetEnabled(bool value) { SetFlagProperty(QXFieldFlags::Enabled, value); }
    bool GetRequired() const { return HasFlag(QXFieldFlags::Required); }
    void SetRequired(bool value) { SetFlagProperty(QXFieldFlags::Required, value); }
    bool GetCalculated() const { return HasFlag(QXFieldFlags::Calculated); }
    void SetCalculated(bool value) { SetFlagProperty(QXFieldFlags::Calculated, value); }
    bool GetTabEditStretch() const { return HasFlag(QXFieldFlags::TabEditStretch); }
    void SetTabEditStretch(bool value) { SetFlagProperty(QXFieldFlags::TabEditStretch, value); }
    bool GetDontExitControlIfWrongData() const { return HasFlag(QXFieldFlags::DontExitControlIfWrongData); }
    void SetDontExitControlIfWrongData(bool value) { SetFlagProperty(QXFieldFlags::DontExitControlIfWrongData, value); }
    bool GetHideContrtolsIfEmpty() const { return HasFlag(QXFieldFlags::HideContrtolsIfEmpty); }
    void SetHideContrtolsIfEmpty(bool value) { SetFlagProperty(QXFieldFlags::HideContrtolsIfEmpty, value); }
    bool GetHideContrtolsIfDefaultValue() const { return HasFlag(QXFieldFlags::HideContrtolsIfDefaultValue); }
    void SetHideContrtolsIfDefaultValue(bool value) { SetFlagProperty(QXFieldFlags::HideContrtolsIfDefaultValue, value); }

    // ---- texts
    QString TabCaption() const { return GetTabCaption(); }
    void SetTabCaption(const QString &text);
    // The stored hint.
    QString Hint() const { return FHint; }
    // Keeps no hint equal to the caption and none that starts with "@".
    void SetHint(const QString &text);
    QString Units() const { return GetUnits(); }
    // The first "[" and the first "]" are dropped.
    void SetUnits(const QString &text);
    // Stores the units as they are, brackets included (price units carrying the currency).
    void SetUnitsText(const QString &text);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &text);
    QString EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString &text);
    bool GetUseDisplayFormatWhenEditing() const { return HasFlag(QXFieldFlags::UseDisplayFormatWhenEditing); }
    void SetUseDisplayFormatWhenEditing(bool value) { SetFlagProperty(QXFieldFlags::UseDisplayFormatWhenEditing, value); }
    QString ErrorMsg() const { return FErrorMsg; }
    void SetErrorMsg(const QString &text) { SetValueProperty(FErrorMsg, text); }
    QString SampleText() const { return FSampleText; }
    void SetSampleText(const QString &text) { SetTextProperty(FSampleText, text); }

    // ---- colours
    qint32 BackGroundColor() const;
    void SetBackGroundColor(qint32 color);
    qint32 FontColor() const;
    void SetFontColor(qint32 color);
    qint32 ErrorColor() const { return FErrorColor; }
    void SetErrorColor(qint32 color);
    qint32 GetDesignBackgroundColor() const;
    qint32 GetDesignFontColor() const;
    void RestoreBackGroundColor();
    void ResetBackGroundColor();
    qint32 GetEditBackgroundColor() const;
    qint32 GetEditFontColor() const;

    // ---- lengths and widths
    qint32 MaxLength() const { return FMaxLength; }
    void SetMaxLength(qint32 value);
    qint32 DisplayLength() const { return FDisplayLength; }
    void SetDisplayLength(qint32 value);
    qint32 TabDisplayLength() const;
    void SetTabDisplayLength(qint32 value);
    // The current column width alone, as the record's width fitting sets it; a changed width stops
    // taking the table width from the SourceField.
    void SetCurrentColumnWidth(qint32 value);
    qint32 GetDesignedColumnWidth() const;
    qint32 TreeDisplayLength() const;
    void SetTreeDisplayLength(qint32 value);
    qint32 TabPictureWidth() const { return FTabPictureWidth; }
    void SetTabPictureWidth(qint32 value);

    // ---- enumerated properties
    TAlignmentEx Alignment() const { return FAlignment; }
    void SetAlignment(TAlignmentEx value);
    // Cell alignment for tables: 0 left, 1 right, 2 centre; header cells are centred.
    int AlignmentExToCellAlignment() const;
    static int GetHeaderCellAlignment() { return 2; }
    TReturnStr LookUpReturnStr() const { return FLookUpReturnStr; }
    void SetLookUpReturnStr(TReturnStr value) { SetValueProperty(FLookUpReturnStr, value); }
    TMsgLevel RequiredMsgLevel() const { return FRequiredMsgLevel; }
    void SetRequiredMsgLevel(TMsgLevel value) { SetValueProperty(FRequiredMsgLevel, value); }
    TSetTextMode SetTextMode() const { return FSetTextMode; }
    void SetSetTextMode(TSetTextMode value) { SetValueProperty(FSetTextMode, value); }
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnStyle value);
    qint32 HelpContext() const { return FHelpContext; }
    void SetHelpContext(qint32 value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    TPullDownDisplayStyle PullDownDisplayStyle() const { return FPullDownDisplayStyle; }
    void SetPullDownDisplayStyle(TPullDownDisplayStyle value);
    THelpDisplayStyle HelpDisplayStyle() const { return FHelpDisplayStyle; }
    void SetHelpDisplayStyle(THelpDisplayStyle value);
    quint8 TabTextDisplayStyle() const { return FTabTextDisplayStyle; }
    void SetTabTextDisplayStyle(quint8 value);
    quint8 ExportOptions() const { return FExportOptions; }
    void SetExportOptions(quint8 value) { SetValueProperty(FExportOptions, value); }
    // A new source or option set is stored and the settings are taken from the source again.
    quint32 InherOptions() const { return FInherOptions; }
    void SetInherOptions(quint32 value);
    // The number options numeric fields publish.
    quint8 InherNumOptions() const { return FInherNumOptions; }
    void SetInherNumOptions(quint8 value);
    quint16 InherEventOptions() const { return FInherEventOptions; }
    void SetInherEventOptions(quint16 value);
    TCustomQXField *SourceField() const { return FSourceField.data(); }
    void SetSourceField(TCustomQXField *field);
    // A source is set, is not the field itself, and Option is chosen.
    bool IsInherited(TInherOption option) const;
    // Copies the chosen settings, handlers and same-named published properties from the source.
    void InheritFromSourceField();
    // The source a setting is read through: none when not inherited or when the chain of sources
    // inheriting it leads back to this field.
    TCustomQXField *ReadThroughSource(TInherOption option) const;
    TValueMode ValueMode() const { return FValueMode; }
    // vmDefault is refused for a look-up field.
    void SetValueMode(TValueMode value);

    // ---- validation pass
    TValidatingData *ValidatingData() const { return FValidatingData; }
    void AttachValidatingData(TValidatingData *data) { FValidatingData = data; }

    // Takes the design colours once the data module has built the field; a table caption
    // loses a leading "!B".
    virtual void Loaded();

    // The events: one pointer each until a handler is set.
    TEventSlotFor<TQXFieldNotifyEvent> OnChange;
    TEventSlotFor<TQXFieldCehckTextEvent> OnCheckText;
    TEventSlotFor<TQXFieldDrawEvent> OnDraw;
    TEventSlotFor<TQXFieldGetValueFromFormulaEvent> OnGetValueFromFormula;
    TEventSlotFor<TQXFieldGetTextEvent> OnGetText;
    TEventSlotFor<TQXFieldGetText2Event> OnGetHint;
    TEventSlotFor<TQXFieldGetText2Event> OnGetValueHint;
    TEventSlotFor<TQXFieldSetTextEvent> OnSetText;
    TEventSlotFor<TQXFieldTextEvent> OnBeforePullDown;
    TEventSlotFor<TQXFieldTextEvent> OnBeforeHelp;
    TEventSlotFor<TQXPullDownEvent> OnPullDown;
    TEventSlotFor<TQXFieldGettabCellStyleEvent> OnGetTabCellStyle;
    TEventSlotFor<TQXFieldGetGlyphEvent> OnGetGlyph;
    TEventSlotFor<TQXHelpEvent> OnHelp;
    // The unpublished picture handler.
    TEventSlotFor<TQXFieldGetGlyphEvent> OnGetPicture;

protected:
    // Raises the check-nesting counter for its lifetime.
    class TCheckNestingScope {
    public:
        explicit TCheckNestingScope(TCustomQXField &field) : FField(field) { ++FField.FCheckNesting; }
        ~TCheckNestingScope() { --FField.FCheckNesting; }
        TCheckNestingScope(const TCheckNestingScope &) = delete;
        TCheckNestingScope &operator=(const TCheckNestingScope &) = delete;

    private:
        TCustomQXField &FField;
    };
    // The type-mismatch box naming TypeName.
    void TypeMismatch(const char *typeName);
    // Asks a glyph or picture handler for the picture or only its id; true when it answered itself.
    bool AskGlyphHandler(const TEventSlotFor<TQXFieldGetGlyphEvent> &handler, bool onlyId, QPixmap *&glyph, qint64 &id);
    // Sets a flag bit and refreshes the controls when it changed.
    void SetFlagProperty(quint32 bit, bool value);
    void SetTextProperty(QString &target, const QString &value);
    template <class T> void SetValueProperty(T &target, T value)
    {
        if (target == value)
            return;
        target = value;
        UpdateSettings();
    }
    // Refreshes the settings of the bound controls.
    void UpdateSettings() { UpdateControls(TControlUpdate::cuSettings); }
    // The largest MaxLength the field accepts.
    virtual qint32 MaxLengthLimit() const;

private:
    // A new Name: the name id, the field key and the lower-case Name are computed again.
    void NameChanged();

    QString FCaption;
    QString FTabCaption;
    QString FHint;
    QString FUnits;
    QString FErrorMsg;
    QString FSampleText;
    qint32 FBackGroundColor = QXColors::clDefault;
    qint32 FFontColor = QXColors::clDefault;
    qint32 FDesignBackgroundColor = QXColors::clDefault;
    qint32 FDesignFontColor = QXColors::clDefault;
    qint32 FErrorColor = QXColors::clRed;
    qint32 FMaxLength = 0;
    qint32 FDisplayLength = 0;
    qint32 FDesignedColumnWidth = 0;
    qint32 FCurrentColumnWidth = 0;
    qint32 FTreeDisplayLength = 0;
    qint32 FTabPictureWidth = 0;
    qint32 FHelpContext = 0;
    TAlignmentEx FAlignment = TAlignmentEx::taLeftJustify;
    TReturnStr FLookUpReturnStr = TReturnStr::rsCaption;
    TMsgLevel FRequiredMsgLevel = TMsgLevel::msglFatalError;
    TSetTextMode FSetTextMode = TSetTextMode::stmReplace;
    TBtnStyle FBtnStyle = TBtnStyle::btnsNo;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaption;
    TPullDownDisplayStyle FPullDownDisplayStyle = TPullDownDisplayStyle::pdsStandard;
    THelpDisplayStyle FHelpDisplayStyle = THelpDisplayStyle::hsStandard;
    quint8 FTabTextDisplayStyle = texds_Text;
    quint8 FExportOptions = 0;
    quint32 FInherOptions = 0;
    quint8 FInherNumOptions = 0;
    quint16 FInherEventOptions = 0;
    TValueMode FValueMode = TValueMode::vmDefault;
    QPointer<TCustomQXField> FSourceField;
    QPointer<QObject> FCat;
    QPointer<TCustomLookUp> FLookUp;
    TValidatingData *FValidatingData = nullptr;
    QList<TValidatingData *> FValidationStack;
    int FCheckNesting = 0;
    QString FDisplayFormat;
    QString FEditFormat;
    QPointer<QObject> FReplacerCat;
    bool FNameIdCached = false;
    qint32 FNameId = 0;
    bool FFieldKeyCached = false;
    qint32 FFieldKey = 0;
    TQXFieldViewVisibilityFormat *FViewFormat = nullptr;
    // Drops what is kept of the Name when it changes.
    QPropertyNotifier FNameNotifier;
};

// The field placed in records; it adds nothing but its published properties.
class TQXField : public TCustomQXField {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString TabCaption READ TabCaption WRITE SetTabCaption)
    Q_PROPERTY(bool TabEditStretch READ GetTabEditStretch WRITE SetTabEditStretch)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString Units READ Units WRITE SetUnits)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
    Q_PROPERTY(bool UseDisplayFormatWhenEditing READ GetUseDisplayFormatWhenEditing WRITE SetUseDisplayFormatWhenEditing)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool ColumnVisible READ GetColumnVisible WRITE SetColumnVisible)
    Q_PROPERTY(bool DontCheckIsEmpty READ GetDontCheckIsEmpty WRITE SetDontCheckIsEmpty)
    Q_PROPERTY(bool Required READ GetRequired WRITE SetRequired)
    Q_PROPERTY(bool Calculated READ GetCalculated WRITE SetCalculated)
    Q_PROPERTY(QString ErrorMsg READ ErrorMsg WRITE SetErrorMsg)
    Q_PROPERTY(QString SampleText READ SampleText WRITE SetSampleText)
    Q_PROPERTY(qint32 ErrorColor READ ErrorColor WRITE SetErrorColor)
    Q_PROPERTY(qint32 BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(qint32 FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(qint32 HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(qint32 MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(qint32 DisplayLength READ DisplayLength WRITE SetDisplayLength)
    Q_PROPERTY(qint32 TabDisplayLength READ TabDisplayLength WRITE SetTabDisplayLength)
    Q_PROPERTY(qint32 TreeDisplayLength READ TreeDisplayLength WRITE SetTreeDisplayLength)
    Q_PROPERTY(qint32 TabPictureWidth READ TabPictureWidth WRITE SetTabPictureWidth)
    Q_PROPERTY(bool StoreEnabled READ GetStoreEnabled WRITE SetStoreEnabled)
    Q_PROPERTY(bool StoreForResEnabled READ GetStoreForResEnabled WRITE SetStoreForResEnabled)
    Q_PROPERTY(bool DontExitControlIfWrongData READ GetDontExitControlIfWrongData WRITE SetDontExitControlIfWrongData)
    Q_PROPERTY(bool HideContrtolsIfEmpty READ GetHideContrtolsIfEmpty WRITE SetHideContrtolsIfEmpty)
    Q_PROPERTY(bool HideContrtolsIfDefaultValue READ GetHideContrtolsIfDefaultValue WRITE SetHideContrtolsIfDefaultValue)
public:
    explicit TQXField(QObject *owner = nullptr) : TCustomQXField(owner) {}
};
