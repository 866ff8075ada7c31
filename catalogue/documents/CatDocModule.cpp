/*
 * Sets up the documents catalogue and two records of edit fields, one for catalogue entries and
 * one for the documents of a list. The document record's handlers fetch the currently linked
 * document on each call and derive display text and cell style from it, leaving the stored values
 * alone. Picking an entry through the caption's help button writes its symbol in angle brackets,
 * the form that TDocItem later resolves through FindDocEntry. Page lists are checked character by
 * character, and a failure is passed on through the shared check result.
 */
#include "catalogue/documents/CatDocModule.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

namespace {
constexpr qint64 KTextAllPages = 69013;      // "Alle Seiten"
constexpr qint64 KTextBadPageChar = 69014;   // "Falsches Element !B%S!b in der Liste."
constexpr qint64 KTextPageTop = 69015;       // "Seitenanfang"

// Creates a field, joins it to the record and binds it to a property of the linked object by name.
// Field classes differ in the name of the binding method, so the requires test picks the one that
// F has at compile time; a class with neither does not compile.
template <class F> F *AddField(QObject *owner, TQXDBRecord *record, const char *name, const char *property,
                               const QString &caption)
{
    auto *field = new F(owner);
    field->setObjectName(QLatin1String(name));
    field->SetRecord(record);
    if constexpr (requires { field->SetValuePropertyName(QString()); })
        field->SetValuePropertyName(QLatin1String(property));
    else
        field->SetValueProperty(QLatin1String(property));
    field->SetCaption(caption);
    return field;
}
} // namespace

// Returns a null QChar when nothing is wrong, which includes an empty list. Only the character set
// is tested, not the structure: "1-3;7" and "1,,3" both pass, while "1, 3" returns the space.
QChar FirstBadPageListChar(const QString &pages)
{
    for (QChar c : pages)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char(',') && c != QLatin1Char(';') &&
            c != QLatin1Char('-'))
            return c;
    return QChar();
}

// A bad character is recorded in the shared check result even when report is false, so a caller
// can show the message later. Good text leaves that result untouched, so an earlier failure may
// still stand there; go by the return value.
bool CheckPageList(const QString &pages, bool report)
{
    const QChar bad = FirstBadPageListChar(pages);
    if (bad.isNull())
        return true;
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, KTextBadPageChar, {QString(bad)});
    check.Failed = true;
    if (report)
        ReportCheckResult();
    return false;
}

TDM_CatDoc::TDM_CatDoc(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatDoc"));
    // Both catalogues are cast to their common base because the elements of the braced list must
    // share one type.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(QStringLiteral("Dokumentationskatalog"));
        cat->SetAllowDuplicates(false);
        cat->SetUpperCaseSymbol(true);
    }
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));
    Cat()->DefaultExt = QStringLiteral("cdoc");
    Cat()->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Dokumentacje (*.cdoc)|*.cdoc");
    Cat()->FilterIndex = 2;
    Cat()->OpenTitle = QString::fromUtf8("Otwórz dokumentacje");
    Cat()->StoreTitle = QStringLiteral("Zachowaj dokumentacje");
    Cat()->SetAllowEmptySymbols(false);
    for (TCatDlg *dlg : {CatDlg(), IndCatDlg()}) {
        dlg->SetCaption(QStringLiteral("Dokumentationskatalog"));
        dlg->SetHelpContext(62520);
        dlg->SetListCaption(QStringLiteral("Symbole dokumentacji"));
        // Adds to the options the dialogs already have, so those set by the base class survive.
        dlg->SetOptions(dlg->GetOptions() | CatOption(voInfoItemBtn) | CatOption(voSelProd));
    }
    CatDlg()->SetOptions(CatDlg()->GetOptions() | CatOption(voSeltyp));
    // Must exist before BuildItemRecord, which hands it to PF_Typ.
    FTypes = new TLookUp(this);
    FTypes->setObjectName(QStringLiteral("LUp_Types"));
    FTypes->AddNewItem(QStringLiteral("Sonstiger"), QString(), 0);
    FTypes->AddNewItem(QStringLiteral("Zum Dokumentationsbrowser"), QString(), 1);
    BuildItemRecord();
    BuildDocRecord();
    DataModuleCreate();
}

TDM_CatDoc::~TDM_CatDoc() = default;

TFileVerInfo &TDM_CatDoc::GetFileVerInfo() const { return DocCatalogueFileVerInfo(); }

// A blank symbol is answered with null without a search. Otherwise the symbol is passed on
// untrimmed, so callers must remove surrounding spaces themselves if they do not belong to it.
TCatItem *TDM_CatDoc::FindDocEntry(const QString &symbol) const
{
    return symbol.trimmed().isEmpty() ? nullptr : Cat()->FindBySymbol(symbol, false);
}

TCatItem *TDM_CatDoc::FindBySymbol(const QString &symbol) const { return FindDocEntry(symbol); }

// Entries have to be TCatDocItem, the class that stores the TreeLevel edited by PF_TreeLevel.
TCatItem *TDM_CatDoc::NewItem() { return new TCatDocItem(); }

bool TDM_CatDoc::SelectFromCatalogue(const QString &text, QString &symbol)
{
    return Cat()->ExecuteSelectDlg(text, nullptr, symbol, 0, 0, nullptr);
}

// Trims before bracketing, so " AB " becomes "<AB>" and TDocItem::GetCatItem gets back exactly
// "AB" when it strips the brackets.
QString TDM_CatDoc::DocLinkCaption(const QString &symbol)
{
    return QLatin1Char('<') + symbol.trimmed() + QLatin1Char('>');
}

void TDM_CatDoc::BuildItemRecord()
{
    TQXDBRecord *record = R_CatItem();
    PF_Typ = AddField<TPropertyLookUpField>(this, record, "PF_Typ", "Typ", QStringLiteral("Typ"));
    PF_Typ->SetLookUp(FTypes);
    PF_Symbol = AddField<TPropertyStringField>(this, record, "PF_Symbol", "Symbol", QStringLiteral("Symbol"));
    PF_Symbol->SetMaxLength(25);
    PF_Symbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_Description =
        AddField<TPropertyStringField>(this, record, "PF_Description", "Description", QStringLiteral("Beschreibung"));
    PF_Description->SetMaxLength(512);
    PF_Producer = AddField<TPropertyStringField>(this, record, "PF_Producer", "Producer", QStringLiteral("Hersteller"));
    PF_Producer->SetMaxLength(20);
    PF_Visible = AddField<TPropertyBooleanField>(this, record, "PF_Visible", "Visible", QStringLiteral("Sichtbar"));
    PF_TreeLevel =
        AddField<TPropertyIntegerField>(this, record, "PF_TreeLevel", "TreeLevel", QStringLiteral("Einrückung"));
    PF_TreeLevel->SetMinValue(0);
    PF_TreeLevel->SetMaxValue(255);
}

// Null when the record has no linked object or one of another class; the handlers below rely on
// this to do nothing in that case.
TDocItem0 *TDM_CatDoc::LinkedDoc() const { return dynamic_cast<TDocItem0 *>(FDocRecord->LinkedObject()); }

// Indents by one space per level: level 3 with caption "Plan" shows three spaces and then "Plan".
// An undefined level counts as 0, since the marker value must not be used as a length.
QString TDM_CatDoc::CaptionDisplayText(const TDocItem0 &doc)
{
    const qint32 level = doc.GetLevel();
    return QString(IsUndefinedInt(level) ? 0 : level, QLatin1Char(' ')) + doc.GetCaption();
}

// An empty page list means the whole document, but only where there is a file to speak of; without
// a file the cell stays empty.
QString TDM_CatDoc::PagesDisplayText(const TDocItem0 &doc)
{
    if (doc.GetPages().isEmpty() && !doc.GetStoredFileName().isEmpty())
        return LoadNumberedText(KTextAllPages);
    return doc.GetPages();
}

QString TDM_CatDoc::DestinationDisplayText(const TDocItem0 &doc)
{
    if (doc.GetDestination().isEmpty() && !doc.GetStoredFileName().isEmpty())
        return LoadNumberedText(KTextPageTop);
    return doc.GetDestination();
}

// Returns 0 where the cell needs no style of its own. The order of the tests decides: a catalogue
// link wins over a missing file, which wins over an empty value. For an unlinked document without
// a file, PF_Pages gets KDocLinkCellStyle and PF_FileName gets KDocEmptyCellStyle; with a file but
// no pages, PF_Pages gets KDocEmptyCellStyle.
char16_t TDM_CatDoc::CellStyle(const TCustomQXField *field, const TDocItem0 &doc) const
{
    const bool noFile = doc.GetStoredFileName().isEmpty();
    auto own = [&]() -> QString {
        if (field == PF_Pages)
            return doc.GetPages();
        if (field == PF_Destination)
            return doc.GetDestination();
        if (field == PF_Hint)
            return doc.GetHint();
        // Reached for PF_FileName only, because PF_CaptionTyp is excluded before own() is called.
        return doc.GetStoredFileName();
    };
    if (field == PF_Pages || field == PF_Destination || field == PF_Hint || field == PF_FileName ||
        field == PF_CaptionTyp) {
        if (doc.IsDocItem())
            return KDocLinkCellStyle;
        if (field != PF_FileName && field != PF_CaptionTyp && noFile)
            return KDocLinkCellStyle;
        if (field != PF_CaptionTyp && own().isEmpty())
            return KDocEmptyCellStyle;
        return 0;
    }
    // A caption is marked by the file state alone, whether or not it is a catalogue link.
    if (field == PF_Caption && doc.GetFileState() != 0)
        return KDocEmptyCellStyle;
    return 0;
}

void TDM_CatDoc::BuildDocRecord()
{
    // Assigned before any handler is installed, because LinkedDoc reads FDocRecord without a null
    // test.
    FDocRecord = new TQXDBRecord(this);
    FDocRecord->setObjectName(QStringLiteral("R_DocItem"));
    TQXDBRecord *record = FDocRecord;
    PF_FileState = AddField<TPropertyIntegerField>(this, record, "PF_FileState", "FileState", QStringLiteral("Zustand"));
    PF_FileState->SetVisible(false);
    PF_FileState->SetReadOnly(true);
    PF_Level = AddField<TPropertyLookUpField>(this, record, "PF_Level", "Level", QStringLiteral("Ebe"));
    PF_Level->SetLookUp(DM_DocItem().LUp_Level());
    PF_Visible2 = AddField<TPropertyBooleanField>(this, record, "PF_Visible2", "Visible", QStringLiteral("Sichtb."));
    PF_CaptionTyp = AddField<TPropertyLookUpField>(this, record, "PF_CaptionTyp", "CaptionTyp", QStringLiteral("Typ"));
    PF_CaptionTyp->SetLookUp(DM_DocItem().LUp_Types());
    PF_Caption =
        AddField<TPropertyStringField>(this, record, "PF_Caption", "Caption", QStringLiteral("Titel des Dokuments"));
    PF_FileName = AddField<TPropertyStringField>(this, record, "PF_FileName", "FileName",
                                                 QStringLiteral("Name der Datei mit Dokument"));
    PF_FileName->SetAlignment(TAlignmentEx::taRightJustify);
    PF_Pages = AddField<TPropertyStringField>(this, record, "PF_Pages", "Pages", QStringLiteral("Seiten"));
    PF_Destination =
        AddField<TPropertyStringField>(this, record, "PF_Destination", "Destination", QStringLiteral("Name der Stelle"));
    PF_Hint =
        AddField<TPropertyStringField>(this, record, "PF_Hint", "Hint", QStringLiteral("Beschreibung des Dokuments"));
    for (TPropertyStringField *field : {PF_Caption, PF_FileName, PF_Pages, PF_Destination, PF_Hint})
        field->SetMaxLength(512);
    PF_IsDocItem = AddField<TPropertyBooleanField>(this, record, "PF_IsDocItem", "IsDocItem", QStringLiteral("Kat"));
    PF_IsDocItem->SetVisible(false);
    // The caption's help button links the entry to an entry of this catalogue.
    PF_Caption->SetBtnStyle(TBtnStyle::btnsDots);
    PF_Caption->OnHelp = [this](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text) {
        QString symbol;
        // A cancelled dialog, a blank symbol or an empty callback leaves the caption as it was.
        if (SelectFromCatalogue(text, symbol) && !symbol.trimmed().isEmpty() && setText)
            setText(DocLinkCaption(symbol));
    };

    using TDisplay = QString (*)(const TDocItem0 &);
    auto display = [this](TPropertyStringField *field, TDisplay text) {
        // Replaces the text for display only. When displayText is false the field supplies its own
        // value, so the indentation and the texts for "all pages" and "top of page" do not end up
        // in the editor and from there in the document.
        field->OnGetText = [this, text](TCustomQXField *, QString &result, bool displayText, bool &useDefaultProc) {
            TDocItem0 *doc = LinkedDoc();
            if (!displayText || !doc)
                return;
            useDefaultProc = false;
            result = text(*doc);
        };
    };
    display(PF_Caption, &CaptionDisplayText);
    display(PF_Pages, &PagesDisplayText);
    display(PF_Destination, &DestinationDisplayText);
    PF_Pages->OnCheckText = [](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                               quint8 &result, bool &useDefaultProc) {
        // Good text still goes through the field's default check. Bad text skips it and returns
        // ckCustomMessage, as CheckPageList has already put the message into the shared check
        // result.
        useDefaultProc = CheckPageList(text, showErrMsg);
        if (!useDefaultProc)
            result = ckCustomMessage;
    };
    // The list type is spelled out because string and look-up fields have different pointer types,
    // from which none could be deduced.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_Caption, PF_FileName, PF_Pages,
                                                                          PF_Destination, PF_Hint, PF_CaptionTyp})
        field->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) {
            // The incoming style is overwritten only by a non-zero result, so cells without a
            // special state, or without a linked document, keep what the table chose.
            if (TDocItem0 *doc = LinkedDoc())
                if (const char16_t own = CellStyle(sender, *doc))
                    style = QChar(own);
        };
}
