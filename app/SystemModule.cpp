/*
 * Builds the module that owns the program's options, the fields of the table font and the look-up
 * lists shared with other layers, and adds functions for font styles and high/low comparisons. The
 * constructor makes records, fields and lists, sets defaults, loads the stored options, derives
 * the unit factors and then makes the module current through GSystem. Hooks installed there let
 * other layers ask for look-ups, unit captions, length factors and currency codes, with a fallback
 * when the module is gone. The hint options and the font lie outside the fields, which reach them
 * through handlers.
 */
#include "app/SystemModule.h"

#include "catalogue/modules/CatDlg.h"
#include "controls/DBControlProtocol.h"
#include "controls/ErrListData.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/ProgramFonts.h"
#include "lib/items/LinesItem.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "valves/fittings/FittingUnitsSeam.h"

#include "project/items/ProjectItemServices.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSettings>
#include <cmath>

namespace {
// Points to the module made last and turns null by itself when that module is deleted. DM_System()
// therefore gives null before the first module is nearly built and after the current one is gone.
QPointer<TDM_System> GSystem;

// The fittings' sizes in base units go through the system module's length units.
class TSystemLengthUnits : public TFittingUnits {
public:
    // Asks for the current module on each call and gives UndefReal without one, so this object
    // holds no pointer that could outlive the module.
    double LengthUnitToMetres(qint32 unit) const override
    {
        const TDM_System *system = DM_System();
        return system ? system->LengthUnitToMetres(unit) : UndefReal;
    }
};
// Has static lifetime because its address is registered with SetFittingUnits; the destructor
// compares that address to see whether the registration is still this one.
TSystemLengthUnits GSystemLengthUnits;

// Unit captions of items and material rows: the entry of the code in LUp_Units.
QString SystemUnitText(qint32 unit)
{
    // A code that is not in LUp_Units, like a missing module, falls back to the default caption of
    // TLinesItem. Captions found here are plain text already, since the constructor converts their
    // markup before it installs this function.
    const TDM_System *system = DM_System();
    const TCustomLookUpItem *item = system ? system->LUp_Units->FindItemById(unit) : nullptr;
    return item ? item->GetCaption() : TLinesItem::DefaultUnitText(unit);
}

// The position is the Id in LUp_FontStyle, the value a set of bits: 1 bold, 2 italic, 4
// underlined. Entry 1 "Kursiv" is 2, and entry 6 "Fett unterstrichen" is 5, that is 1 + 4. The
// table and the rows of that look-up must keep the same order.
constexpr qint32 KStyleSets[8] = {0, 2, 1, 3, 4, 6, 5, 7};

// Makes a field of type F owned by the module and puts it into the record. The object name is more
// than a label: StoredValuesWellFormed builds the settings key from it, so after a renaming it no
// longer finds a value stored under the former name.
template <class F> F *AddField(TDM_System *module, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = new F(module);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record);
    return field;
}

// The record's object name is part of the same settings key, for example "Config/R_Config/".
TQXDBRecord *AddRecord(TDM_System *module, const char *name)
{
    auto *record = new TQXDBRecord(module);
    record->setObjectName(QString::fromLatin1(name));
    return record;
}

// Owner and object name are both needed: the SystemLookUp service finds these lists by name among
// the module's direct children.
TLookUp *AddLookUp(TDM_System *module, const char *name)
{
    auto *lookUp = new TLookUp(module);
    lookUp->setObjectName(QString::fromLatin1(name));
    return lookUp;
}

// One look-up entry as written in the constructor's tables. The texts are UTF-8; Id is the number
// by which FindItemById and the sub look-ups pick the entry.
struct TRow {
    const char *Caption;
    const char *IdStr;
    qint32 Id;
    const char *Hint = nullptr;
};

// Appends the rows in the order given, so positions used later, as in GetItem(3) or the unit
// factors, follow from the order in the tables. A row without a hint gets an empty one.
void AddRows(TLookUp *lookUp, std::initializer_list<TRow> rows)
{
    for (const TRow &r : rows)
        lookUp->AddNewItem(QString::fromUtf8(r.Caption), QString::fromUtf8(r.IdStr), r.Id,
                           r.Hint ? QString::fromUtf8(r.Hint) : QString());
}

// Currencies after the first three rows: ISO 4217 (Debian's iso-codes), by code.
constexpr struct {
    // A currency's number is its position here plus 3, because PLN, THB and USD take 0 to 2 in the
    // constructor: AED is 3, AFN is 4. Those three are therefore not repeated in this table. A row
    // put in or taken out shifts the numbers of the rows after it, and a number kept elsewhere
    // would then mean another currency.
    const char *Name;
    const char *Code;
} Currencies[] = {
    {"UAE Dirham", "AED"},
    {"Afghani", "AFN"},
    {"Lek", "ALL"},
    {"Armenian Dram", "AMD"},
    {"Netherlands Antillean Guilder", "ANG"},
    {"Kwanza", "AOA"},
    {"Argentine Peso", "ARS"},
    {"Australian Dollar", "AUD"},
    {"Aruban Florin", "AWG"},
    {"Azerbaijan Manat", "AZN"},
    {"Convertible Mark", "BAM"},
    {"Barbados Dollar", "BBD"},
    {"Taka", "BDT"},
    {"Bulgarian Lev", "BGN"},
    {"Bahraini Dinar", "BHD"},
    {"Burundi Franc", "BIF"},
    {"Bermudian Dollar", "BMD"},
    {"Brunei Dollar", "BND"},
    {"Boliviano", "BOB"},
    {"Mvdol", "BOV"},
    {"Brazilian Real", "BRL"},
    {"Bahamian Dollar", "BSD"},
    {"Ngultrum", "BTN"},
    {"Pula", "BWP"},
    {"Belarusian Ruble", "BYN"},
    {"Belize Dollar", "BZD"},
    {"Canadian Dollar", "CAD"},
    {"Congolese Franc", "CDF"},
    {"WIR Euro", "CHE"},
    {"Swiss Franc", "CHF"},
    {"WIR Franc", "CHW"},
    {"Unidad de Fomento", "CLF"},
    {"Chilean Peso", "CLP"},
    {"Yuan Renminbi", "CNY"},
    {"Colombian Peso", "COP"},
    {"Unidad de Valor Real", "COU"},
    {"Costa Rican Colon", "CRC"},
    {"Peso Convertible", "CUC"},
    {"Cuban Peso", "CUP"},
    {"Cabo Verde Escudo", "CVE"},
    {"Czech Koruna", "CZK"},
    {"Djibouti Franc", "DJF"},
    {"Danish Krone", "DKK"},
    {"Dominican Peso", "DOP"},
    {"Algerian Dinar", "DZD"},
    {"Egyptian Pound", "EGP"},
    {"Nakfa", "ERN"},
    {"Ethiopian Birr", "ETB"},
    {"Euro", "EUR"},
    {"Fiji Dollar", "FJD"},
    {"Falkland Islands Pound", "FKP"},
    {"Pound Sterling", "GBP"},
    {"Lari", "GEL"},
    {"Ghana Cedi", "GHS"},
    {"Gibraltar Pound", "GIP"},
    {"Dalasi", "GMD"},
    {"Guinean Franc", "GNF"},
    {"Quetzal", "GTQ"},
    {"Guyana Dollar", "GYD"},
    {"Hong Kong Dollar", "HKD"},
    {"Lempira", "HNL"},
    {"Kuna", "HRK"},
    {"Gourde", "HTG"},
    {"Forint", "HUF"},
    {"Rupiah", "IDR"},
    {"New Israeli Sheqel", "ILS"},
    {"Indian Rupee", "INR"},
    {"Iraqi Dinar", "IQD"},
    {"Iranian Rial", "IRR"},
    {"Iceland Krona", "ISK"},
    {"Jamaican Dollar", "JMD"},
    {"Jordanian Dinar", "JOD"},
    {"Yen", "JPY"},
    {"Kenyan Shilling", "KES"},
    {"Som", "KGS"},
    {"Riel", "KHR"},
    {"Comorian Franc", "KMF"},
    {"North Korean Won", "KPW"},
    {"Won", "KRW"},
    {"Kuwaiti Dinar", "KWD"},
    {"Cayman Islands Dollar", "KYD"},
    {"Tenge", "KZT"},
    {"Lao Kip", "LAK"},
    {"Lebanese Pound", "LBP"},
    {"Sri Lanka Rupee", "LKR"},
    {"Liberian Dollar", "LRD"},
    {"Loti", "LSL"},
    {"Libyan Dinar", "LYD"},
    {"Moroccan Dirham", "MAD"},
    {"Moldovan Leu", "MDL"},
    {"Malagasy Ariary", "MGA"},
    {"Denar", "MKD"},
    {"Kyat", "MMK"},
    {"Tugrik", "MNT"},
    {"Pataca", "MOP"},
    {"Ouguiya", "MRU"},
    {"Mauritius Rupee", "MUR"},
    {"Rufiyaa", "MVR"},
    {"Malawi Kwacha", "MWK"},
    {"Mexican Peso", "MXN"},
    {"Mexican Unidad de Inversion (UDI)", "MXV"},
    {"Malaysian Ringgit", "MYR"},
    {"Mozambique Metical", "MZN"},
    {"Namibia Dollar", "NAD"},
    {"Naira", "NGN"},
    {"Cordoba Oro", "NIO"},
    {"Norwegian Krone", "NOK"},
    {"Nepalese Rupee", "NPR"},
    {"New Zealand Dollar", "NZD"},
    {"Rial Omani", "OMR"},
    {"Balboa", "PAB"},
    {"Sol", "PEN"},
    {"Kina", "PGK"},
    {"Philippine Peso", "PHP"},
    {"Pakistan Rupee", "PKR"},
    {"Guarani", "PYG"},
    {"Qatari Rial", "QAR"},
    {"Romanian Leu", "RON"},
    {"Serbian Dinar", "RSD"},
    {"Russian Ruble", "RUB"},
    {"Rwanda Franc", "RWF"},
    {"Saudi Riyal", "SAR"},
    {"Solomon Islands Dollar", "SBD"},
    {"Seychelles Rupee", "SCR"},
    {"Sudanese Pound", "SDG"},
    {"Swedish Krona", "SEK"},
    {"Singapore Dollar", "SGD"},
    {"Saint Helena Pound", "SHP"},
    {"Leone", "SLE"},
    {"Leone", "SLL"},
    {"Somali Shilling", "SOS"},
    {"Surinam Dollar", "SRD"},
    {"South Sudanese Pound", "SSP"},
    {"Dobra", "STN"},
    {"El Salvador Colon", "SVC"},
    {"Syrian Pound", "SYP"},
    {"Lilangeni", "SZL"},
    {"Somoni", "TJS"},
    {"Turkmenistan New Manat", "TMT"},
    {"Tunisian Dinar", "TND"},
    {"Pa’anga", "TOP"},
    {"Turkish Lira", "TRY"},
    {"Trinidad and Tobago Dollar", "TTD"},
    {"New Taiwan Dollar", "TWD"},
    {"Tanzanian Shilling", "TZS"},
    {"Hryvnia", "UAH"},
    {"Uganda Shilling", "UGX"},
    {"US Dollar (Next day)", "USN"},
    {"Uruguay Peso en Unidades Indexadas (UI)", "UYI"},
    {"Peso Uruguayo", "UYU"},
    {"Unidad Previsional", "UYW"},
    {"Uzbekistan Sum", "UZS"},
    {"Bolívar Soberano", "VED"},
    {"Bolívar Soberano", "VES"},
    {"Dong", "VND"},
    {"Vatu", "VUV"},
    {"Tala", "WST"},
    {"CFA Franc BEAC", "XAF"},
    {"Silver", "XAG"},
    {"Gold", "XAU"},
    {"Bond Markets Unit European Composite Unit (EURCO)", "XBA"},
    {"Bond Markets Unit European Monetary Unit (E.M.U.-6)", "XBB"},
    {"Bond Markets Unit European Unit of Account 9 (E.U.A.-9)", "XBC"},
    {"Bond Markets Unit European Unit of Account 17 (E.U.A.-17)", "XBD"},
    {"East Caribbean Dollar", "XCD"},
    {"SDR (Special Drawing Right)", "XDR"},
    {"CFA Franc BCEAO", "XOF"},
    {"Palladium", "XPD"},
    {"CFP Franc", "XPF"},
    {"Platinum", "XPT"},
    {"Sucre", "XSU"},
    {"ADB Unit of Account", "XUA"},
    {"Yemeni Rial", "YER"},
    {"Rand", "ZAR"},
    {"Zambian Kwacha", "ZMW"},
    {"Zimbabwe Dollar", "ZWL"},
};

// Whether a stored text reads as an integer.
bool IsIntegerText(const QString &text)
{
    // Blanks around the number are accepted. An empty text, "1.5", "true" or a number too large
    // for 64 bits gives false.
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// One shared set outside the module. The hint fields of R_Config hold no copy: their handlers read
// and write here, so the values outlast the module.
THintOptions &HintOptions()
{
    static THintOptions options;
    return options;
}

// The reference lets the shell fill the hook at a time of its choosing. It starts empty, and the
// handler of PF_StatusLine tests it before the call.
std::function<void(bool)> &StatusLineChanged()
{
    static std::function<void(bool)> hook;
    return hook;
}

TSearchReplaceSettings &SearchReplaceSettings()
{
    static TSearchReplaceSettings settings;
    return settings;
}

// Fills the shared settings from the section "SearchReplace" of the user's version store, where
// the names in the calls are the keys. With nothing stored, Global, SearchDown, FromCaret and
// Question are on and the other eight are off.
void ReadSearchReplaceSettings()
{
    TSearchReplaceSettings &s = SearchReplaceSettings();
    const QString section = QStringLiteral("SearchReplace");
    const auto read = [&](const char *name, bool &value, bool fallback) {
        value = ReadSettingBool(section, QString::fromLatin1(name), skUserVersion, fallback);
    };
    read("CaseSens", s.CaseSens, false);
    read("WordsOnly", s.WordsOnly, false);
    read("Global", s.Global, true);
    read("Selection", s.Selection, false);
    read("Column", s.Column, false);
    read("SearchUp", s.SearchUp, false);
    read("SearchDown", s.SearchDown, true);
    read("FromCaret", s.FromCaret, true);
    read("FromStart", s.FromStart, false);
    read("Question", s.Question, true);
    read("ReplaceAll", s.ReplaceAll, false);
    read("Replace", s.Replace, false);
}

TDM_System *DM_System() { return GSystem.data(); }

// The order of the steps matters. Fields and lists come first, because ResetOptions and
// LoadOptions use them; the unit factors need the finished LUp_Units; GSystem and the hooks that
// go through it come last. Until then DM_System() does not return this module, so code run earlier
// must be given the module itself.
TDM_System::TDM_System(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_System"));
    // Points at the shared cell font and is no copy: setting PF_Name, PF_Style or PF_Size changes
    // that font in place.
    FFont = &DefaultCellFont();

    // ---- options
    R_Config = AddRecord(this, "R_Config");
    using B = TDataBooleanField;
    PF_DataAutoSave = AddField<B>(this, R_Config, "PF_DataAutoSave", QStringLiteral("Datendatei speichern"));
    PF_CompressDataFiles = AddField<B>(this, R_Config, "PF_CompressDataFiles",
                                       QStringLiteral("Datei mit Berechnungsdaten komprimieren"));
    PF_CompressResFiles = AddField<B>(this, R_Config, "PF_CompressResFiles",
                                      QStringLiteral("Datei mit Berechnungsergebnissen komprimieren"));
    PF_ConfigAutoSave = AddField<B>(this, R_Config, "PF_ConfigAutoSave", QStringLiteral("Programmparameter speichern"));
    PF_DeskTopAutoSave = AddField<B>(this, R_Config, "PF_DeskTopAutoSave", QStringLiteral("Fensteranordnung speichern"));
    PF_BackUpData = AddField<B>(this, R_Config, "PF_BackUpData", QStringLiteral("Sicherheitskopie anlegen"));
    PF_TimerDataAutoSave = AddField<B>(this, R_Config, "PF_TimerDataAutoSave", QStringLiteral("Datenspeicherung alle"));
    PF_SaveDataBeforeCalc = AddField<B>(this, R_Config, "PF_SaveDataBeforeCalc",
                                        QStringLiteral("Daten vor Beginn der Berechnungen speichern"));
    PF_AutoSaveTime = AddField<TDataIntegerField>(
        this, R_Config, "PF_AutoSaveTime",
        QStringLiteral("Zeitintervall zwischen den automatischen Speichervorgängen."));
    // The interval is in minutes. ResetOptions sets 15, the same value the project hook answers
    // when there is no module.
    PF_AutoSaveTime->SetMinValue(1);
    PF_AutoSaveTime->SetMaxValue(120);
    PF_AutoSaveTime->SetUnits(QStringLiteral("min"));
    PF_StatusLine = AddField<B>(this, R_Config, "PF_StatusLine", QStringLiteral("Statuszeile"));
    // The hook is asked for at each change, so it may be filled after the module is made.
    // ResetOptions sets the field silently, so the default does not report a change.
    PF_StatusLine->OnChange = [](TCustomQXField *sender) {
        if (const auto &hook = StatusLineChanged())
            hook(static_cast<TDataBooleanField *>(sender)->GetAsBoolean());
    };
    PF_StatusLineHint = AddField<B>(this, R_Config, "PF_StatusLineHint", QStringLiteral("Tipps in der Statuszeile anzeigen"));
    PF_ShowHints = AddField<TEventBooleanField>(
        this, R_Config, "PF_ShowHints",
        QStringLiteral("Tipps zu den Elementen auf die mit dem Mauszeiger gezeigt wird"));
    PF_ShowHints->OnGetValue = [](TCustomQXField *, bool &value) { value = HintOptions().ShowHints; };
    // Writes the shared option, shows or hides the label PL_Hints and reports a real change.
    // PL_Hints is made a few lines below, so this handler must not run before that; the
    // constructor sets values only from ResetOptions on, when both exist.
    PF_ShowHints->OnSetValue = [this](TCustomQXField *, bool value) {
        THintOptions &options = HintOptions();
        const bool changed = options.ShowHints != value;
        options.ShowHints = value;
        PL_Hints->SetVisible(value);
        if (changed && options.ShowHintsChanged)
            options.ShowHintsChanged(value);
    };
    PL_Hints = AddField<TLabelField>(this, R_Config, "PL_Hints", QStringLiteral("Dauer der Anzeige von Tipps"));
    // With storing off, StoredValuesWellFormed passes over the label.
    PL_Hints->SetStoreEnabled(false);
    PF_ReadHintCharPS = AddField<TEventIntegerField>(this, R_Config, "PF_ReadHintCharPS",
                                                     QStringLiteral("Anzahl der pro Sekunde gelesenen Zeichen"));
    PF_ReadHintCharPS->SetMinValue(10);
    PF_ReadHintCharPS->SetMaxValue(80);
    PF_ReadHintCharPS->OnGetValue = [](TCustomQXField *, qint32 &value) { value = HintOptions().ReadHintCharPS; };
    // An undefined value stands for the default of 40, the same number ResetOptions sets, so the
    // hint code does not meet UndefInt here.
    PF_ReadHintCharPS->OnSetValue = [](TCustomQXField *, qint32 value) {
        HintOptions().ReadHintCharPS = value == UndefInt ? 40 : value;
    };
    PF_MinHintHidePause = AddField<TEventIntegerField>(this, R_Config, "PF_MinHintHidePause",
                                                       QStringLiteral("Minimale Dauer für die Anzeige der Tipps"));
    PF_MinHintHidePause->SetMinValue(1);
    PF_MinHintHidePause->SetMaxValue(60);
    PF_MinHintHidePause->SetUnits(QStringLiteral("s"));
    // The field counts in seconds, the option in milliseconds. Reading rounds to the nearest
    // second, so 5400 shows as 5 and 5600 as 6.
    PF_MinHintHidePause->OnGetValue = [](TCustomQXField *, qint32 &value) {
        value = qint32(std::lround(HintOptions().MinHintHidePause / 1000.0));
    };
    // A value of 7 is kept as 7000. An undefined one becomes 5000, which reads back as 5.
    PF_MinHintHidePause->OnSetValue = [](TCustomQXField *, qint32 value) {
        HintOptions().MinHintHidePause = value == UndefInt ? 5000 : value * 1000;
    };
    PF_ResDataSynchro = AddField<B>(this, R_Config, "PF_ResDataSynchro",
                                    QStringLiteral("Synchronisation der Daten und Ergebnisse"));
    PF_FormPDFModeEnabled = AddField<B>(this, R_Config, "PF_FormPDFModeEnabled", QString());

    // ---- table font
    LUp_FontStyle = AddLookUp(this, "LUp_FontStyle");
    // The Ids 0 to 7 are the positions in KStyleSets, so the rows here and that table must change
    // together.
    AddRows(LUp_FontStyle, {{"Standard", "", 0},
                            {"Kursiv", "", 1},
                            {"Fett", "", 2},
                            {"Fett Kursiv", "", 3},
                            {"Unterstrichen", "", 4},
                            {"Kursiv unterstrichen", "", 5},
                            {"Fett unterstrichen", "", 6},
                            {"Fett kursiv unterstrichen", "", 7}});
    LUp_FontName = AddLookUp(this, "LUp_FontName");
    // The installed families, read when the list is asked for (a gui application has them).
    LUp_FontName->OnUpdateItems = [lookUp = LUp_FontName](QObject *) {
        // The font database needs a gui application. In a console program the list stays as it is.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        const QStringList families = QFontDatabase::families();
        // The number of families decides whether the list is rebuilt; with an equal number the
        // entries and their Ids stay.
        if (lookUp->GetCount() == families.size())
            return;
        lookUp->Clear();
        // The Ids just follow the order of the installed families, so the same Id can mean another
        // font on another machine. PF_Name therefore passes the family on as text.
        qint32 id = 0;
        for (const QString &family : families)
            lookUp->AddNewItem(family, family, id++);
    };
    R_Fonts = AddRecord(this, "R_Fonts");
    PF_Name = AddField<TEventStringField>(this, R_Fonts, "PF_Name", QStringLiteral("Schriftart"));
    PF_Name->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefault) {
        useDefault = false;
        text = FFont ? FFont->family() : QString();
    };
    PF_Name->OnSetText = [this](TCustomQXField *, const QString &text, bool &useDefault) {
        useDefault = false;
        // A blank text leaves the family as it is, so clearing the field does not leave the font
        // without a name.
        if (FFont && !text.trimmed().isEmpty())
            FFont->setFamily(text.trimmed());
    };
    PF_Name->SetLookUp(LUp_FontName);
    PF_Style = AddField<TEventLookUpField>(this, R_Fonts, "PF_Style", QStringLiteral("Schriftschnitt"));
    PF_Style->SetLookUp(LUp_FontStyle);
    // Reading goes from the font's bits to the entry, writing from the entry to the bits. An
    // italic font has the bits 2 and shows entry 1 "Kursiv"; choosing entry 2 "Fett" applies the
    // bits 1 and so takes the italics away.
    PF_Style->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        value = FFont ? FontStyleIndex(FontStyleSetOf(*FFont)) : UndefInt;
    };
    PF_Style->OnSetValue = [this](TCustomQXField *, qint32 value) {
        if (FFont)
            ApplyFontStyleSet(*FFont, FontStyleSet(value));
    };
    PF_Size = AddField<TEventIntegerField>(this, R_Fonts, "PF_Size", QStringLiteral("Größe"));
    PF_Size->SetMinValue(2);
    PF_Size->SetMaxValue(73);
    PF_Size->OnGetValue = [this](TCustomQXField *, qint32 &value) { value = FFont ? FFont->pointSize() : UndefInt; };
    PF_Size->OnSetValue = [this](TCustomQXField *, qint32 value) {
        // The limits of the field are tested here again: a size outside 2 to 73 leaves the font
        // unchanged.
        if (FFont && value >= 2 && value <= 73)
            FFont->setPointSize(value);
    };

    // ---- diagnostics lists, catalogue trees, standard files
    R_ErrListConfig = AddRecord(this, "R_ErrListConfig");
    // Binds the field to a property by its name as text, so the compiler does not notice when a
    // property is renamed.
    const auto propertyBoolean = [this](const char *name, const char *caption, const char *property) {
        auto *field = AddField<TPropertyBooleanField>(this, R_ErrListConfig, name, QString::fromUtf8(caption));
        field->SetValuePropertyName(QString::fromLatin1(property));
        return field;
    };
    PF_ErrListShowCheckBox = propertyBoolean("PF_ErrListShowCheckBox", "Fehlermarkierung anzeigen", "ShowCheckBox");
    PF_ErrListShowHelpBtn = propertyBoolean("PF_ErrListShowHelpBtn", "Hilfe-Schaltflächen anzeigen", "ShowHelpBtn");
    PF_ErrListShowUnderline =
        propertyBoolean("PF_ErrListShowUnderline", "Gezeigten Fehler unterstreichen", "ShowUnderline");
    R_CatTreeListColumns = AddRecord(this, "R_CatTreeListColumns");
    PF_Symbol = AddField<TPropertyStringField>(this, R_CatTreeListColumns, "PF_Symbol", QStringLiteral("Symbol"));
    PF_Symbol->SetValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_Symbol->SetMaxLength(20);
    PF_Description =
        AddField<TPropertyStringField>(this, R_CatTreeListColumns, "PF_Description", QStringLiteral("Beschreibung"));
    PF_Description->SetValuePropertyName(QStringLiteral("Description"));
    R_CatLookTreeListColumns = AddRecord(this, "R_CatLookTreeListColumns");
    PF_Caption = AddField<TPropertyStringField>(this, R_CatLookTreeListColumns, "PF_Caption", QStringLiteral("Symbol"));
    PF_Caption->SetValuePropertyName(QStringLiteral("Caption"));
    R_StandardFiles = AddRecord(this, "R_StandardFiles");
    PF_ExcellFileName = AddField<TDataStringField>(this, R_StandardFiles, "PF_ExcellFileName", QStringLiteral("Dateiname"));
    // Switches storing off field by field, so it has to come after the four records have received
    // their fields. A field added to one of them further down would keep its own setting.
    for (TQXDBRecord *record : {R_ErrListConfig, R_CatTreeListColumns, R_CatLookTreeListColumns, R_StandardFiles})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            record->GetField(i)->SetStoreEnabled(false);

    // ---- shared look-ups
    LUp_Check = AddLookUp(this, "LUp_Check");
    AddRows(LUp_Check, {{"Ja", "J", 1}, {"Nein", "N", 0}});
    LUp_CheckRed = AddLookUp(this, "LUp_CheckRed");
    AddRows(LUp_CheckRed, {{"Ja", "T|YRED", 1}, {"Nein", "N|NRED", 0}});
    LUp_OKError = AddLookUp(this, "LUp_OKError");
    AddRows(LUp_OKError, {{"Ja", "J", 1}, {"Nein", "N", 0}});
    // Both lists get the same rows: 1 and 0 for a plain yes and no, 2 and -2 for a yes and no that
    // come from the standard, and UndefInt for the standard itself. The same number thus has the
    // same caption in either list.
    LUp_CheckExtGreen = AddLookUp(this, "LUp_CheckExtGreen");
    LUp_CheckExtGreenShort = AddLookUp(this, "LUp_CheckExtGreenShort");
    for (TLookUp *lookUp : {LUp_CheckExtGreen, LUp_CheckExtGreenShort})
        AddRows(lookUp, {{"Standard", "", UndefInt},
                         {"Ja", "J", 1},
                         {"Nein", "N", 0},
                         {"Ja", "J", 2, "Ja - Standard"},
                         {"Nein", "N", -2, "Nein - Standard"}});
    // Positions count from 0, so 3 and 4 are the rows with the Ids 2 and -2. They are hidden here
    // but remain in the list; LUp_CheckExtGreenShort leaves them visible. A row put in before them
    // would make these two lines hide the wrong entries.
    LUp_CheckExtGreen->GetItem(3)->SetVisible(false);
    LUp_CheckExtGreen->GetItem(4)->SetVisible(false);
    // Look-up combo boxes over tri-state fields offer these states.
    SetTriStateLookUp(LUp_CheckExtGreen);
    // The Ids are the results of CompareHiLo and its relatives: 0 fits, 1 too low, 2 too high, 255
    // when one of the numbers is undefined. The codes there and the rows here must agree.
    LUp_HiLo = AddLookUp(this, "LUp_HiLo");
    LUp_HiLo2 = AddLookUp(this, "LUp_HiLo2");
    for (TLookUp *lookUp : {LUp_HiLo, LUp_HiLo2})
        AddRows(lookUp, {{"OK", "OK", 0, "Passender Wert"}, {"Zu niedrig", "Low", 1}, {"Zu hoch", "High", 2}, {"", "Empty", 255}});
    // The project modules below the shell find these look-ups by name.
    ProjectItemServices().SystemLookUp = [self = QPointer<TDM_System>(this)](const QString &name) -> TCustomLookUp * {
        // Searches the module's own children and not deeper. An unknown name gives null, and so
        // does a call after the module's end, since self is a guarded pointer.
        return self ? self->findChild<TCustomLookUp *>(name, Qt::FindDirectChildrenOnly) : nullptr;
    };
    LUp_Ti = AddLookUp(this, "LUp_Ti");
    // The Id is the temperature itself: the entry "20 °C" has the Id 20, so no table is needed to
    // get from one to the other.
    for (int t : {5, 8, 12, 16, 18, 20, 24, 32})
        LUp_Ti->AddNewItem(QString::number(t) + QStringLiteral(" °C"), QString(), t);
    LUp_Units = AddLookUp(this, "LUp_Units");
    // In the rows with a number, IdStr tells how many of the unit make one base unit: 100 for cm,
    // 1000 for mm. The constructor turns it into FUnitFactors further down. Rows with an empty
    // IdStr have no factor. The marks such as "!+2!=" are markup that the same loop converts to
    // plain text.
    AddRows(LUp_Units, {{"m", "1", 2, "Meter"},
                        {"cm", "100", 4, "Zentimeter"},
                        {"mm", "1000", 6, "Millimeter"},
                        {"m!+2!=", "1", 10, "Quadratmeter"},
                        {"cm!+2!=", "10000", 12, "Quadratzentimeter"},
                        {"mm!+2!=", "1000000", 14, "Quadratmillimeter"},
                        {"m!+3!=", "1", 20, "Kubikmeter"},
                        {"dm!+3!= (l)", "1000", 22, "Kubikdezimeter (Liter)"},
                        {"cm!+3!= (ml)", "1000000", 24, "Kubikzentimeter"},
                        {"kg", "1", 30, "Kilogramm"},
                        {"g", "1000", 32, "Gramm"},
                        {"mg", "1000000", 34, "Milligramm"},
                        {"Stck.", "1", 35, "Stck."},
                        {"Stck./m", "", UndefInt},
                        {"Stck./m!+2!=", "", UndefInt},
                        {"m/m!+2!=", "", UndefInt},
                        {"kg/m!+3!=", "", UndefInt},
                        {"l/m!+3!=", "", UndefInt}});
    SLUp_L = new TSubLookUp(this);
    SLUp_L->setObjectName(QStringLiteral("SLUp_L"));
    SLUp_L->SetLookUp(LUp_Units);
    // The Ids of m, cm and mm. LengthUnitToMetres takes this list as its test for a length, so an
    // Id added here needs an IdStr that counts units per metre.
    SLUp_L->IncludeIds({2, 4, 6});
    LUp_UseUnits = AddLookUp(this, "LUp_UseUnits");
    AddRows(LUp_UseUnits, {{"Stck.", "", 1},
                           {"Stck./m", "", 2},
                           {"Stck./m2", "", 3},
                           {"m/m2", "", 4},
                           {"kg/m3", "", 5},
                           {"kg/m2", "", 6},
                           {"l/m3", "", 7},
                           {"l/m2", "", 8},
                           {"m2/m2", "", 9},
                           {"m/m", "", 10},
                           {"m3/m3", "", 19},
                           {"m/lfd. m. Rohr", "", 20},
                           {"Stck./lfd. m. Rohr", "", 11},
                           {"Stck./lfd. m. Raumumfang", "", 12},
                           {"Stck./lfd. m. Dilatation", "", 13},
                           {"Stck./Verteiler", "", 14},
                           {"m2/Verteiler", "", 21},
                           {"Stck./Heizschleife", "", 15},
                           {"Stck,/Raum", "", 16},
                           {"Stck./Raum mit Thermostat", "", 17},
                           {"Stck./Raum ohne Thermostat", "", 18}});
    LUp_CatSearchFields = AddLookUp(this, "LUp_CatSearchFields");
    AddRows(LUp_CatSearchFields, {{"Symbol", "", 0},
                                  {"Beschreibung", "", 1},
                                  {"Hersteller", "", 2},
                                  {"Bestellnummer", "", 3},
                                  {"Andere Sprachen", "", 4},
                                  {"Doc - Beschreibung", "", 5},
                                  {"Datei - Beschreibung", "", 6},
                                  {"Armaturenkatalog", "", 10},
                                  {"Rohrfittinge-Katalog", "", 11},
                                  {"Katalog Anschlusselemente", "", 12},
                                  {"Garniturenkatalog", "", 13},
                                  {"Symbol des eingebauten Ventils", "", 20},
                                  {"Anschrift", "", 30},
                                  {"Telefon", "", 31},
                                  {"Fax", "", 32},
                                  {"WWW", "", 33},
                                  {"E-Mail", "", 34},
                                  {"St.-Nr.", "", 35},
                                  {"Land", "", 36},
                                  {"Sichtbares Symbol", "", 37},
                                  {"Sichtbares Symbol 16", "", 38}});
    SLUp_DefCatSearchFields = new TSubLookUp(this);
    SLUp_DefCatSearchFields->setObjectName(QStringLiteral("SLUp_DefCatSearchFields"));
    SLUp_DefCatSearchFields->SetLookUp(LUp_CatSearchFields);
    // The rows from Id 10 on stay out of this default choice.
    SLUp_DefCatSearchFields->IncludeIds({0, 1, 2, 3, 4, 5, 6});
    // Catalogue windows without search fields of their own offer these.
    TCatDlg::DefaultSearchFieldsLookUp() = SLUp_DefCatSearchFields;
    LUp_CatEditItemState = AddLookUp(this, "LUp_CatEditItemState");
    AddRows(LUp_CatEditItemState, {{"Ok", "", 0},
                                   {"Zur Überprüfung", "", 1},
                                   {"Ergänzung erforderlich", "", 2},
                                   {"Fehler in Daten", "", 3},
                                   {"Daten fehlen", "", 4},
                                   {"Aus Katalog gelöscht", "", 5}});
    LUp_ErrMsgLevels = AddLookUp(this, "LUp_ErrMsgLevels");
    AddRows(LUp_ErrMsgLevels, {{"Keine Fehler", "", UndefInt},
                               {"Sonstiger", "", 0},
                               {"Programm", "", 1},
                               {"Programm Hilfe", "", 2},
                               {"Programm Warnung", "", 3},
                               {"Programm Fehler", "", 4},
                               {"Hilfe", "", 5},
                               {"Warnung", "", 6},
                               {"Fehler", "", 7},
                               {"Kritischer Fehler", "", 8}});
    SLUp_DefErrMsgLevels = new TSubLookUp(this);
    SLUp_DefErrMsgLevels->setObjectName(QStringLiteral("SLUp_DefErrMsgLevels"));
    SLUp_DefErrMsgLevels->SetLookUp(LUp_ErrMsgLevels);
    // Keeps the levels from "Hilfe" to "Kritischer Fehler"; the program's own levels 1 to 4,
    // "Sonstiger" and "Keine Fehler" are left out.
    SLUp_DefErrMsgLevels->IncludeIds({5, 6, 7, 8});
    // Diagnostics lists without levels of their own show these.
    TErrListViewFormat::DefaultLevelsLookUp() = SLUp_DefErrMsgLevels;
    LUp_Countries = AddLookUp(this, "LUp_Countries");
    AddRows(LUp_Countries, {{"", "", UndefInt},
                            {"Polen", "POL", 0},
                            {"Großbritannien", "ENG", 1},
                            {"Russland", "RUS", 2},
                            {"Tschechien", "CZE", 3},
                            {"Deutschland", "DOZ", 4},
                            {"Bulgarien", "BUL", 5},
                            {"Rumänien", "ROM", 6},
                            {"Serbien", "SER", 7},
                            {"Ukraine", "UKR", 8}});
    LUp_Month = AddLookUp(this, "LUp_Month");
    AddRows(LUp_Month, {{"Standard", "", UndefInt},
                        {"Januar", "31", 1},
                        {"Februar", "28|29", 2},
                        {"März", "31", 3},
                        {"April", "30", 4},
                        {"Mai", "31", 5},
                        {"Juni", "30", 6},
                        {"Juli", "31", 7},
                        {"August", "31", 8},
                        {"September", "30", 9},
                        {"Oktober", "31", 10},
                        {"November", "30", 11},
                        {"Dezember", "31", 12}});
    LUp_Year = new TNumLookUp(this);
    LUp_Year->setObjectName(QStringLiteral("LUp_Year"));
    LUp_Year->SetMinValue(1900);
    LUp_Year->SetMaxValue(2020);
    LUp_Year->SetIncrement(1);
    LUp_Year->SetDisplayLength(4);
    LUp_Info = AddLookUp(this, "LUp_Info");
    AddRows(LUp_Info, {{"Information", "", 0}});
    LUp_StandartBtn = AddLookUp(this, "LUp_StandartBtn");
    // The order of the rows differs from the order of the Ids: "Schließen" stands first with 8,
    // "OK" second with 1. An entry has to be found by its Id and not by its position.
    AddRows(LUp_StandartBtn, {{"Schließen", "", 8},
                              {"OK", "", 1},
                              {"Ja", "", 6},
                              {"Ja für alle", "", 14},
                              {"Überspringen", "", 10},
                              {"Alle überspringen", "", 11},
                              {"Ignorieren", "", 5},
                              {"Alle Ignorieren", "", 12},
                              {"Wiederholen", "", 4},
                              {"Unterbrechen", "", 3},
                              {"Abbrechen", "", 2},
                              {"Nein", "", 7},
                              {"Nein für alle", "", 13},
                              {"Hilfe", "", 9}});
    LUp_Currency = AddLookUp(this, "LUp_Currency");
    AddRows(LUp_Currency, {{"Polnische Zloty", "PLN", 0}, {"Baht (Thailand)", "THB", 1}, {"US-Dollar", "USD", 2}});
    // Goes on after the Ids 0 to 2 given just above. A shared number would leave FindItemById with
    // two candidates.
    qint32 currency = 3;
    for (const auto &c : Currencies)
        LUp_Currency->AddNewItem(QString::fromUtf8(c.Name), QString::fromLatin1(c.Code), currency++);
    LUp_Regions = AddLookUp(this, "LUp_Regions");
    // The 16 names get the Ids 0 to 15 in this order, so a name put in between would renumber
    // those after it.
    qint32 region = 0;
    for (const char *name : {"dolnośląskie", "kujawsko-pomorskie", "lubelskie", "lubuskie", "łódzkie", "małopolskie",
                             "mazowieckie", "opolskie", "podkarpackie", "podlaskie", "pomorskie", "śląskie",
                             "świętokrzyskie", "warmińsko-mazurskie", "wielkopolskie", "zachodniopomorskie"})
        LUp_Regions->AddNewItem(QString::fromUtf8(name), QString::fromUtf8(name), region++);
    LUp_DataEnterSource = AddLookUp(this, "LUp_DataEnterSource");
    AddRows(LUp_DataEnterSource, {{"Vom Benutzer eingegeben", "U", 0},
                                  {"Aus HEATLOAD eingelesen", "HEATLOAD", 1},
                                  {"Aus IFC eingelesen", "IFC", 2},
                                  {"Aus GBXML eingelesen", "GBXML", 3},
                                  {"Aus ZRG eingelesen", "ZRG", 4},
                                  {"Aus HEATING eingelesen", "HEATING", 5},
                                  {"Aus WATER eingelesen", "WATER", 6}});

    // Special characters for the label styles' texts, 24 to a row.
    LUp_NonStandardChar = AddLookUp(this, "LUp_NonStandardChar");
    LUp_NonStandardChar->SetColumns(24);
    const QString specials = QString::fromUtf8("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
                                               "αβγδεζηθικλμνξοπρστυφχψω"
                                               "€§°±÷×²³¹½¼¾µ∅≈≠≤≥∞√∑∆‰·"
                                               "«»„“”–—…†‡•¶©®™←→↑↓↔⌀Øø£");
    qint32 special = 0;
    // Takes the text by UTF-16 units, which gives one entry per character because the characters
    // used lie below U+10000. One above that would be split into two useless halves.
    for (const QChar c : specials)
        LUp_NonStandardChar->AddNewItem(QString(c), QString(c), special++);
    LabelSpecialCharacters() = LUp_NonStandardChar;

    // ---- creation
    ResetOptions();
    ReadSearchReplaceSettings();
    LoadOptions();
    // The unit factors by position, and the captions as plain text.
    FUnitFactors.resize(LUp_Units->Count());
    for (int i = 0; i < LUp_Units->Count(); ++i) {
        TCustomLookUpItem *item = LUp_Units->GetItem(i);
        bool ok = false;
        const double factor = item->GetIdStr().toDouble(&ok);
        // "100" for cm gives 100.0. An empty IdStr does not convert and gives UndefReal, which
        // LengthUnitToMetres tests before it divides.
        FUnitFactors[i] = ok ? factor : UndefReal;
        item->SetCaption(MarkupToUnicode(item->GetCaption(), true));
    }
    // Look-up lists show their entries in the columns of this record.
    QPointer<TQXDBRecord> columns = R_CatLookTreeListColumns;
    TCustomLookUp::DefaultColumnsRecordHook() = [columns]() -> TCustomQXDBRecord * { return columns.data(); };
    // From here on DM_System() returns this module, in place of an older one if there is one. The
    // factors and captions are ready by now, so a caller that arrives through the hooks below
    // finds them complete.
    GSystem = this;
    SetFittingUnits(&GSystemLengthUnits);
    TLinesItem::SetUnitTextHook(&SystemUnitText);
    // Price columns name their currency by the identifier of its code in LUp_Currency.
    SetCurrencyTextHook([](int code) {
        const TDM_System *system = DM_System();
        const TCustomLookUpItem *item = system ? system->LUp_Currency->FindItemById(code) : nullptr;
        return item ? item->GetIdStr() : DefaultCurrencyText(code);
    });
}

// Takes the hooks back only while this module is the current one; if a newer module has replaced
// it in GSystem, the newer one's hooks stay in place. The comparison works because a guarded
// pointer is cleared later, in the destructor of QObject, and so still equals this here.
TDM_System::~TDM_System()
{
    if (TCustomLookUp::DefaultColumnsRecordHook() && GSystem == this)
        TCustomLookUp::DefaultColumnsRecordHook() = nullptr;
    // The second test leaves alone another object that has been registered for the fittings in the
    // meantime.
    if (GSystem == this && FittingUnits() == &GSystemLengthUnits)
        SetFittingUnits(nullptr);
    if (GSystem == this) {
        SetCurrencyTextHook(nullptr);
        // Puts the default function back rather than null, so unit captions can still be asked for
        // without the module. A function set by someone else is kept.
        if (TLinesItem::UnitTextHook() == &SystemUnitText)
            TLinesItem::SetUnitTextHook(&TLinesItem::DefaultUnitText);
    }
}

// Most options are set silently, so no change is reported. The three hint options go through their
// ordinary setters instead, because their values lie in HintOptions and reach it through the
// handlers; the 5 seconds become 5000 there.
void TDM_System::ResetOptions()
{
    PF_DataAutoSave->SetOwnValueSilently(false);
    PF_CompressDataFiles->SetOwnValueSilently(false);
    PF_CompressResFiles->SetOwnValueSilently(false);
    PF_ConfigAutoSave->SetOwnValueSilently(true);
    PF_DeskTopAutoSave->SetOwnValueSilently(true);
    PF_BackUpData->SetOwnValueSilently(true);
    PF_TimerDataAutoSave->SetOwnValueSilently(true);
    PF_SaveDataBeforeCalc->SetOwnValueSilently(true);
    PF_AutoSaveTime->SetOwnValueSilently(15);
    PF_StatusLine->SetOwnValueSilently(true);
    PF_StatusLineHint->SetOwnValueSilently(true);
    PF_ShowHints->SetAsBoolean(true);
    PF_ReadHintCharPS->SetAsInteger(40);
    PF_MinHintHidePause->SetAsInteger(5);
    PF_ResDataSynchro->SetOwnValueSilently(false);
    PF_FormPDFModeEnabled->SetOwnValueSilently(false);
}

// The full reset that LoadOptions falls back on: table font, print font and options. Assigning
// through FFont changes the shared cell font itself, so its other users get the new font too.
void TDM_System::ResetAllOptions()
{
    if (FFont) {
        *FFont = QFont(QStringLiteral("Courier New"), 10, QFont::Bold);
        // Asks Qt for a typewriter-like substitute where Courier New is not installed.
        FFont->setStyleHint(QFont::TypeWriter);
    }
    DefaultPrintFont() = QFont();
    ResetOptions();
}

// Checks the stored texts of a record before they are loaded. The key is put together from the
// section, the record's name, the field's name and "/V", for example
// "Config/R_Config/PF_AutoSaveTime/V"; "abc" there gives false. The check covers the form and not
// the range, so "500" passes.
bool TDM_System::StoredValuesWellFormed(TQXDBRecord *record, const QString &key) const
{
    const QSettings *store = SettingsStore(skUserVersion);
    // Without a store there is nothing that could be malformed.
    if (!store)
        return true;
    const QString prefix = (key + QLatin1Char('/') + record->objectName() + QLatin1Char('/'));
    for (int i = 0; i < record->GetFieldCount(); ++i) {
        TCustomQXField *field = record->GetField(i);
        if (!field->GetStoreEnabled())
            continue;
        // Booleans, integers and look-up values are expected as integers. A text field such as
        // PF_Name is not checked, and a value that is absent is no error.
        const bool numeric = qobject_cast<TCustomBooleanField *>(field) || qobject_cast<TCustomIntegerField *>(field) ||
                             qobject_cast<TCustomLookUpField *>(field);
        const QString name = prefix + field->objectName() + QStringLiteral("/V");
        if (numeric && store->contains(name) && !IsIntegerText(store->value(name).toString()))
            return false;
    }
    return true;
}

void TDM_System::LoadOptions()
{
    try {
        // Both records are checked before either is loaded, so a malformed font value also keeps
        // the options from being read: the stored set is taken as a whole or not at all. The
        // exception leads to the same reset as an Exception raised while loading.
        if (!StoredValuesWellFormed(R_Config, QStringLiteral("Config")) ||
            !StoredValuesWellFormed(R_Fonts, QStringLiteral("TabFont")))
            throw Exception(QStringLiteral("malformed option"));
        R_Config->LoadFromSettings(QStringLiteral("Config"), skUserVersion);
        R_Fonts->LoadFromSettings(QStringLiteral("TabFont"), skUserVersion);
    } catch (const Exception &) {
        // Only the values in memory are reset. The stored ones stay as they are until SaveOptions
        // runs.
        ResetAllOptions();
    }
}

// Section names and store must match those in LoadOptions, otherwise the saved values are not
// found at the next start.
void TDM_System::SaveOptions()
{
    R_Config->SaveToSettings(QStringLiteral("Config"), skUserVersion);
    R_Fonts->SaveToSettings(QStringLiteral("TabFont"), skUserVersion);
}

// The stored factor counts units per metre, so the result is its reciprocal: unit 6 (mm) has 1000
// and gives 0.001. Unit 10 (square metres) has a factor too, but it is not in SLUp_L and gives
// UndefReal.
double TDM_System::LengthUnitToMetres(qint32 unit) const
{
    if (!SLUp_L || SLUp_L->IndexOfId(unit) < 0)
        return UndefReal;
    const int index = LUp_Units->IndexOfId(unit);
    // The undefined and the zero factor are caught before the division; the upper bound covers a
    // row added to LUp_Units after the factors were made.
    if (index < 0 || index >= FUnitFactors.size() || FUnitFactors[index] == UndefReal || FUnitFactors[index] == 0)
        return UndefReal;
    return 1.0 / FUnitFactors[index];
}

// ------------------------------------------------------------------ font styles

qint32 FontStyleIndex(quint8 styleSet)
{
    // The inverse of FontStyleSet: 5 is found at position 6. A set that is not in the table, such
    // as 9 for bold and struck out, gives 0, the entry "Standard".
    for (qint32 i = 0; i < 8; ++i)
        if (KStyleSets[i] == styleSet)
            return i;
    return 0;
}

// An index outside 0 to 7, such as an undefined value from the field, is read as "Standard", so
// the table is not read beyond its ends.
quint8 FontStyleSet(qint32 index) { return quint8(index >= 0 && index < 8 ? KStyleSets[index] : KStyleSets[0]); }

quint8 FontStyleSetOf(const QFont &font)
{
    // Strikeout has the bit 8, which no entry of KStyleSets contains.
    return quint8((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                  (font.strikeOut() ? 8 : 0));
}

// Sets the four attributes from the bits and also clears those whose bit is 0. With 5 the font
// becomes bold and underlined and loses italics and strikeout.
void ApplyFontStyleSet(QFont &font, quint8 styleSet)
{
    font.setBold(styleSet & 1);
    font.setItalic(styleSet & 2);
    font.setUnderline(styleSet & 4);
    font.setStrikeOut(styleSet & 8);
}

// ------------------------------------------------------------------ comparisons

quint8 CompareHiLo(double reference, double value)
{
    // Undefined numbers are sorted out first, since comparing the marker as a number would give a
    // false high or low.
    if (IsUndefinedReal(reference) || IsUndefinedReal(value))
        return 255;
    // The result describes the value and not the reference: for the reference 20, 25 gives 2 and
    // 15 gives 1. Equality is exact; CompareHiLoTol allows a margin.
    return value > reference ? 2 : value < reference ? 1 : 0;
}

quint8 CompareHiLoRel(double &relative, double reference, double value)
{
    const quint8 result = CompareHiLo(reference, value);
    // For the reference 20 and the value 25 the deviation is 5 / 20 = 0.25. A reference of
    // practically zero makes it undefined to avoid the division, while the result still tells high
    // from low.
    relative = result == 255 || std::fabs(reference) <= 1e-10 ? UndefReal : (value - reference) / reference;
    return result;
}

quint8 CompareHiLoTol(double toleranceLow, double toleranceHigh, double reference, double value)
{
    if (IsUndefinedReal(reference) || IsUndefinedReal(value))
        return 255;
    // Both tolerances are added to 1, so a margin below the reference needs a negative
    // toleranceLow. With -0.1, 0.2 and the reference 20 the band runs from 18 to 24: 17 gives 1,
    // 25 gives 2, 20 gives 0. This holds for a positive reference; a negative one turns the band
    // round.
    if (value > reference * (1 + toleranceHigh))
        return 2;
    if (value < reference * (1 + toleranceLow))
        return 1;
    return 0;
}

quint8 CompareHiOnly(double reference, double value)
{
    const quint8 result = CompareHiLo(reference, value);
    // Too low counts as fitting here, while 255 for undefined input is passed on.
    return result == 1 ? 0 : result;
}

quint8 CompareHiOnlyTol(double toleranceHigh, double reference, double value)
{
    // The lower tolerance of 0 has no effect on the outcome, because a result of 1 is turned into
    // 0 on the next line.
    const quint8 result = CompareHiLoTol(0, toleranceHigh, reference, value);
    return result == 1 ? 0 : result;
}

bool IsHiLoWorse(quint8 a, quint8 b)
{
    // True when b is worse than a. The codes are not in order of badness, so they are ranked: 0
    // fits best, then 2 too high, then 1 too low, and 255 is the worst. With a = 2 and b = 1 the
    // answer is true, the other way round false, and equal codes give false.
    const auto rank = [](quint8 r) { return r == 0 ? 3 : r == 2 ? 2 : r == 1 ? 1 : 0; };
    return rank(b) < rank(a);
}
