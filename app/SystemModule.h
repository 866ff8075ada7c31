#pragma once
// The system module: the program options in the record R_Config and the table font in R_Fonts,
// read from the settings store (kind 1, keys "Config" and "TabFont") when the module is made and
// written when the program closes; the look-ups that many data modules share; the length-unit
// factors and the comparisons of a value with its reference.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

class QFont;
class TCustomQXField;
class TQXDBRecord;
class TDataBooleanField;
class TDataIntegerField;
class TEventBooleanField;
class TEventIntegerField;
class TEventLookUpField;
class TEventStringField;
class TLabelField;
class TLookUp;
class TSubLookUp;
class TNumLookUp;
class TPropertyBooleanField;
class TPropertyStringField;
class TDataStringField;

// The program-wide hint options that the option fields keep.
struct THintOptions {
    bool ShowHints = true;
    qint32 ReadHintCharPS = 40;      // characters read per second
    qint32 MinHintHidePause = 5000;  // milliseconds
    // Told when the hints switch changes (the windows follow it).
    std::function<void(bool on)> ShowHintsChanged;
};
THintOptions &HintOptions();
// Told when the status-line option changes (the windows show or hide the status panel).
std::function<void(bool visible)> &StatusLineChanged();

// The settings of the search and replace engine (store kind 1, section "SearchReplace").
struct TSearchReplaceSettings {
    bool CaseSens = false, WordsOnly = false, Global = true, Selection = false, Column = false, SearchUp = false,
         SearchDown = true, FromCaret = true, FromStart = false, Question = true, ReplaceAll = false,
         Replace = false;
};
TSearchReplaceSettings &SearchReplaceSettings();
void ReadSearchReplaceSettings();

class TDM_System : public QObject {
    Q_OBJECT
public:
    explicit TDM_System(QObject *owner = nullptr);
    ~TDM_System() override;

    // The defaults of the options.
    void ResetOptions();
    // The table font from the program's default font, then the options.
    void ResetAllOptions();
    // Reads the options and the table font from the settings store; a malformed value or a
    // failure resets both. The settings readers fall back to the default on a value they cannot
    // read, so every stored value of the numeric and Boolean fields is checked first and one
    // malformed value resets all options (ResetAllOptions).
    void LoadOptions();
    void SaveOptions();

    // The font R_Fonts edits (the program's table font unless another is bound; none: undefined).
    void BindFont(QFont *font) { FFont = font; }
    QFont *BoundFont() const { return FFont; }

    // The factor of a length unit of SLUp_L to metres (1 divided by its factor in LUp_Units: cm
    // gives 0.01); the undefined real for any other unit.
    double LengthUnitToMetres(qint32 unit) const;

    // ---- options
    TQXDBRecord *R_Config = nullptr;
    TDataBooleanField *PF_DataAutoSave = nullptr;
    TDataBooleanField *PF_CompressDataFiles = nullptr;
    TDataBooleanField *PF_CompressResFiles = nullptr;
    TDataBooleanField *PF_ConfigAutoSave = nullptr;
    TDataBooleanField *PF_DeskTopAutoSave = nullptr;
    TDataBooleanField *PF_BackUpData = nullptr;
    TDataBooleanField *PF_TimerDataAutoSave = nullptr;
    TDataBooleanField *PF_SaveDataBeforeCalc = nullptr;
    TDataIntegerField *PF_AutoSaveTime = nullptr;
    TDataBooleanField *PF_StatusLine = nullptr;
    TDataBooleanField *PF_StatusLineHint = nullptr;
    TEventBooleanField *PF_ShowHints = nullptr;
    TLabelField *PL_Hints = nullptr;
    TEventIntegerField *PF_ReadHintCharPS = nullptr;
    TEventIntegerField *PF_MinHintHidePause = nullptr;
    TDataBooleanField *PF_ResDataSynchro = nullptr;
    TDataBooleanField *PF_FormPDFModeEnabled = nullptr;

    // ---- table font
    TQXDBRecord *R_Fonts = nullptr;
    TEventStringField *PF_Name = nullptr;
    TEventLookUpField *PF_Style = nullptr;
    TEventIntegerField *PF_Size = nullptr;

    // ---- diagnostics lists, catalogue trees, standard files
    TQXDBRecord *R_ErrListConfig = nullptr;
    TPropertyBooleanField *PF_ErrListShowCheckBox = nullptr;
    TPropertyBooleanField *PF_ErrListShowHelpBtn = nullptr;
    TPropertyBooleanField *PF_ErrListShowUnderline = nullptr;
    TQXDBRecord *R_CatTreeListColumns = nullptr;
    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TQXDBRecord *R_CatLookTreeListColumns = nullptr;
    TPropertyStringField *PF_Caption = nullptr;
    TQXDBRecord *R_StandardFiles = nullptr;
    TDataStringField *PF_ExcellFileName = nullptr;

    // ---- shared look-ups
    TLookUp *LUp_Check = nullptr;
    TLookUp *LUp_CheckRed = nullptr;
    TLookUp *LUp_OKError = nullptr;
    TLookUp *LUp_CheckExtGreen = nullptr;
    TLookUp *LUp_CheckExtGreenShort = nullptr;
    TLookUp *LUp_HiLo = nullptr;
    TLookUp *LUp_HiLo2 = nullptr;
    TLookUp *LUp_Ti = nullptr;
    TLookUp *LUp_Units = nullptr;
    // The length units of LUp_Units: m, cm, mm.
    TSubLookUp *SLUp_L = nullptr;
    TLookUp *LUp_UseUnits = nullptr;
    TLookUp *LUp_CatSearchFields = nullptr;
    // The search fields of catalogue windows that offer none of their own: identifiers 0 to 6.
    TSubLookUp *SLUp_DefCatSearchFields = nullptr;
    TLookUp *LUp_CatEditItemState = nullptr;
    TLookUp *LUp_ErrMsgLevels = nullptr;
    // The levels a diagnostics list shows by default: "Hilfe", "Warnung", "Fehler", "Kritischer
    // Fehler".
    TSubLookUp *SLUp_DefErrMsgLevels = nullptr;
    TLookUp *LUp_Countries = nullptr;
    TLookUp *LUp_Month = nullptr;
    TNumLookUp *LUp_Year = nullptr;
    TLookUp *LUp_Info = nullptr;
    TLookUp *LUp_StandartBtn = nullptr;
    TLookUp *LUp_Currency = nullptr;
    TLookUp *LUp_Regions = nullptr;
    TLookUp *LUp_DataEnterSource = nullptr;
    TLookUp *LUp_FontStyle = nullptr;
    // The font families of the system (screen and printer share them here), offered by PF_Name.
    TLookUp *LUp_FontName = nullptr;
    TLookUp *LUp_NonStandardChar = nullptr;

private:
    // Whether every stored value of a record's fields reads as what its field keeps.
    bool StoredValuesWellFormed(TQXDBRecord *record, const QString &key) const;

    QFont *FFont = nullptr;
    QVector<double> FUnitFactors;
};

// The module of the run (none before it is made).
TDM_System *DM_System();

// The look-up index of a font style set (bits: bold 1, italic 2, underline 4, strike-out 8):
// 0 regular, 1 italic, 2 bold, 3 bold italic, 4 .. 7 the same underlined; 0 for any other set.
qint32 FontStyleIndex(quint8 styleSet);
// The style set of a look-up index; the set of index 0 outside 0 .. 7.
quint8 FontStyleSet(qint32 index);
quint8 FontStyleSetOf(const QFont &font);
void ApplyFontStyleSet(QFont &font, quint8 styleSet);

// Comparisons of a value with its reference: 0 equal (or within the tolerances), 1 too low,
// 2 too high, 255 when either is undefined.
quint8 CompareHiLo(double reference, double value);
// CompareHiLo, and relative := (value - reference) / reference (undefined for |reference| <= 1e-10).
quint8 CompareHiLoRel(double &relative, double reference, double value);
quint8 CompareHiLoTol(double toleranceLow, double toleranceHigh, double reference, double value);
quint8 CompareHiOnly(double reference, double value);
quint8 CompareHiOnlyTol(double toleranceHigh, double reference, double value);
// Whether result b is worse than result a (0 best, then 2, then 1, then anything else).
bool IsHiLoWorse(quint8 a, quint8 b);
