#pragma once
// The documents catalogue ("cdoc"): entries that hold reusable document lists, which documents of
// other items link to ("<Symbol>"). The module sits on the catalogue module base: Cat and IndCat
// with their dialogs, the item record R_CatItem, and R_DocItem, the record of one document entry
// shown in the documents tables (its display texts, cell styles and the page-list check).
#include "catalogue/modules/CatDataModule.h"

class TLookUp;
class TCustomQXField;
class TPropertyIntegerField;
class TPropertyBooleanField;
class TPropertyStringField;
class TPropertyLookUpField;
class TDocItem0;

// The first character of a page list that is not a digit, ",", ";" or "-"; a null QChar when the
// list is fine.
QChar FirstBadPageListChar(const QString &pages);
// The page list check of the document entries: a bad character makes the last check result
// message 69014 naming it, shown when report, and answers false.
bool CheckPageList(const QString &pages, bool report);

// Cell styles of the documents tables.
constexpr char16_t KDocLinkCellStyle = 45;  // link entries, and entries without a file
constexpr char16_t KDocEmptyCellStyle = 71; // an empty cell, or a caption whose file is missing

class TDM_CatDoc : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatDoc(QObject *owner = nullptr);
    ~TDM_CatDoc() override;

    TFileVerInfo &GetFileVerInfo() const override;
    // "Sonstiger" (0) and "Zum Dokumentationsbrowser" (1).
    TLookUp *LUp_Types() const { return FTypes; }
    TQXDBRecord *R_DocItem() const { return FDocRecord; }

    // The entry of a symbol (ignoring case); none when blank or unknown.
    TCatItem *FindDocEntry(const QString &symbol) const;
    // The same search, with the program-wide catalogue-type switch cleared meanwhile.
    TCatItem *FindBySymbol(const QString &symbol) const;
    // A new item of the catalogue.
    static TCatItem *NewItem();
    // The selection window of Cat starting at text; true with the chosen symbol in symbol.
    bool SelectFromCatalogue(const QString &text, QString &symbol);
    // The caption of a document that stands for an entry: "<" + the trimmed symbol + ">".
    static QString DocLinkCaption(const QString &symbol);

    // ---- R_CatItem
    TPropertyLookUpField *PF_Typ = nullptr;
    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TPropertyStringField *PF_Producer = nullptr;
    TPropertyBooleanField *PF_Visible = nullptr;
    TPropertyIntegerField *PF_TreeLevel = nullptr;
    // ---- R_DocItem
    TPropertyIntegerField *PF_FileState = nullptr;
    TPropertyLookUpField *PF_Level = nullptr;
    TPropertyBooleanField *PF_Visible2 = nullptr;
    TPropertyLookUpField *PF_CaptionTyp = nullptr;
    TPropertyStringField *PF_Caption = nullptr;
    TPropertyStringField *PF_FileName = nullptr;
    TPropertyStringField *PF_Pages = nullptr;
    TPropertyStringField *PF_Destination = nullptr;
    TPropertyStringField *PF_Hint = nullptr;
    TPropertyBooleanField *PF_IsDocItem = nullptr;

    // The texts the document fields show for an entry (display form).
    static QString CaptionDisplayText(const TDocItem0 &doc);
    static QString PagesDisplayText(const TDocItem0 &doc);
    static QString DestinationDisplayText(const TDocItem0 &doc);
    // The cell style of a field of R_DocItem for an entry; 0 for the table's own.
    char16_t CellStyle(const TCustomQXField *field, const TDocItem0 &doc) const;

private:
    void BuildItemRecord();
    void BuildDocRecord();
    TDocItem0 *LinkedDoc() const;
    TLookUp *FTypes = nullptr;
    TQXDBRecord *FDocRecord = nullptr;
};
