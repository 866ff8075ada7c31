#pragma once
// Catalogue modules with companion catalogues, one base on top of the other: documents
// (CatDoc/IndCatDoc, "<name>.cdoc" in the documentation folder), pictures (CatPictures,
// "<name>_Obrazki.sbl") and blocks (CatBlocks, "<name>.sbl") beside the catalogue. Picture and
// block catalogues hold block items of the drawing layers (catalogue/items/CatBlockSeam); without them
// nothing is loaded, made or written there.
//
// A concrete module sets Cat's file name and makes its fields, then calls ChooseCompanionFileNames
// (a companion name set before is kept). A companion is written only when it was loaded, to the user's catalogue
// folder through the safe write of the catalogue files. ClearData keeps predefined pictures and
// blocks. New pictures and blocks are made only in block-editing mode ("/EB").
#include "catalogue/modules/CatDataModule.h"

class TObjectCollection;
class TLinesItem;
class TErrorItem;
struct TCheckCounts;
class TPropertyStringField;

// The price block of priced catalogue rows: 8-byte price, int32 currency, 8-byte pieces per package.
void ReadPriceBlock(TObjectStream &stream, double &price, double &piecesInPackage, qint32 &currency);
void WritePriceBlock(TObjectStream &stream, double price, double piecesInPackage, qint32 currency);

// The catalogue module whose catalogue holds the item; none for a free item.
TDM_CustomDatCat *ModuleOfCatItem(const TCatItem &item);
// The data check of a catalogue item by its module: the check of TLinesItem first; a predefined
// item then passes as it is; otherwise the module's R_CatItem checks the item (under the heading
// message, 0 for none) with the errors writer's current item set to the item's identifier, and
// the writer's item is -1 again afterwards, also when the check raises.
bool CheckCatItemByModule(TCatItem &item, qint32 headingMsg, bool &ok, TCheckCounts &counts);
// Moves the module's R_CatItem to the field of an error (true for other diagnostics).
bool LocateCatItemError(TCatItem &item, TErrorItem *error);

// The documentation folder of the catalogues: the catalogue data folder + "Dokumentacja/".
QString CatalogueDocumentationFolder();

class TDM_CatCustomWithDoc : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatCustomWithDoc(QObject *owner = nullptr);
    ~TDM_CatCustomWithDoc() override;
    TCat *CatDoc() const { return FCatDoc; }
    TIndCat *IndCatDoc() const { return FIndCatDoc; }

    // The companions' file names from Cat's, where they are still blank; PF_Symbol, when the
    // module has one, gets the display lengths of symbols with documents (255, tree 40).
    virtual void ChooseCompanionFileNames();

    using TDM_CustomDatCat::LoadCatalogue;
    using TDM_CustomDatCat::OpenIndexedCatalogue;
    virtual void OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks);
    virtual void LoadCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks);
    // Rebuilds the indexes of the companions (the documents' with the flag).
    virtual void RefreshCatalogues(bool withDocs);
    void ClearCatalogues() override;
    void ClearData(bool emptySelections) override;
    // Writes the loaded picture and block catalogues.
    virtual void StoreExtraCatalogues(bool flag) {}

    // Reads the documentation index.
    void LoadDocCatalogue();
    // The documentation entry of a symbol (a full item through the cache of CatDoc).
    bool FindDocItem(const QString &symbol, TCatItem *&item);
    // Cat's OnGetDocItems: the documents of the documentation entry with the item's symbol.
    void CatGetDocItems(TCatItem *item, TObjectCollection *&docs);

private:
    TCat *FCatDoc;
    TIndCat *FIndCatDoc;
};

class TDM_CatCustomWithPic : public TDM_CatCustomWithDoc {
    Q_OBJECT
public:
    explicit TDM_CatCustomWithPic(QObject *owner = nullptr);
    ~TDM_CatCustomWithPic() override;
    TCat *CatPictures() const { return FCatPictures; }
    TIndCat *IndCatPictures() const { return FIndCatPictures; }
    TCatDlg *CatPicturesDlg() const { return FCatPicturesDlg; }
    TPropertyStringField *PF_PictureSymbol() const { return FPictureSymbol; }
    // The field's help and pull-down: the edit dialog of CatPictures; a chosen symbol that differs
    // from the text (and is not the no-value marker) goes to the field.
    void PF_PictureSymbolHelp(const QString &text, const std::function<void(const QString &)> &setText);
    void PF_PictureSymbolPullDown(const QString &text, const std::function<void(const QString &)> &setText)
    {
        PF_PictureSymbolHelp(text, setText);
    }

    void ChooseCompanionFileNames() override;
    void OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks) override;
    void LoadCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks) override;
    void RefreshCatalogues(bool withDocs) override;
    void ClearCatalogues() override;
    void ClearData(bool emptySelections) override;
    void StoreExtraCatalogues(bool flag) override;
    void LoadPicturesCat();

    // Block-editing mode: the "/EB" switch at creation; tests set it.
    bool GetBlockEditing() const { return FBlockEditing; }
    void SetBlockEditing(bool value) { FBlockEditing = value; }
    // A new picture or block item: in block-editing mode a block item of drawing kind 1, else none.
    TCatItem *CatPicturesGetNewItem() const;
    bool CatPicturesInsertItemQuery() const { return true; }
    // The default SQL export of pictures is refused.
    bool CatPicturesBeginSQLExport() const { return false; }

protected:
    // Loads a companion when it is not loaded yet; writes it when it was loaded.
    static void LoadCompanion(TCat *cat, bool sorted);
    static bool StoreCompanion(TCat *cat);

private:
    TCat *FCatPictures;
    TIndCat *FIndCatPictures;
    TCatDlg *FCatPicturesDlg;
    TPropertyStringField *FPictureSymbol;
    bool FBlockEditing;
};

class TDM_CatCustomWithBloAndPic : public TDM_CatCustomWithPic {
    Q_OBJECT
public:
    explicit TDM_CatCustomWithBloAndPic(QObject *owner = nullptr);
    ~TDM_CatCustomWithBloAndPic() override;
    TCat *CatBlocks() const { return FCatBlocks; }
    TIndCat *IndCatBlocks() const { return FIndCatBlocks; }
    TCatDlg *CatBlocksDlg() const { return FCatBlocksDlg; }
    TPropertyStringField *PF_BlockForDiagramSymbol() const { return FDiagramField; }
    TPropertyStringField *PF_BlockForPlanSymbol() const { return FPlanField; }
    // The fields' help and pull-down: the edit dialog of CatBlocks, as for the picture.
    void PF_BlockForDiagramSymbolHelp(const QString &text, const std::function<void(const QString &)> &setText);
    void PF_BlockForDiagramSymbolPullDown(const QString &text, const std::function<void(const QString &)> &setText)
    {
        PF_BlockForDiagramSymbolHelp(text, setText);
    }
    void PF_BlockForPlanSymbolHelp(const QString &text, const std::function<void(const QString &)> &setText)
    {
        PF_BlockForDiagramSymbolHelp(text, setText);
    }
    void PF_BlockForPlanSymbolPullDown(const QString &text, const std::function<void(const QString &)> &setText)
    {
        PF_BlockForDiagramSymbolHelp(text, setText);
    }

    void ChooseCompanionFileNames() override;
    void OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks) override;
    void LoadCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks) override;
    void RefreshCatalogues(bool withDocs) override;
    void ClearCatalogues() override;
    void ClearData(bool emptySelections) override;
    void StoreExtraCatalogues(bool flag) override;
    void LoadBlocksCat();

    // A block of CatBlocks by symbol (ignoring case), mirrored; else with useDefault the drawing
    // module's default block; else none.
    TLinesItem *GetBlockBySymbol(const QString &symbol, bool verticalMirror, bool useDefault, bool horizontalMirror);
    // The block of an item type for the riser diagram: the type's diagram block, its "_16" or
    // "_16_L" variant (small), its "_L" variant marked for the diagram (large); none without a
    // type look-up or block.
    TLinesItem *GetDiagramBlockForType(qint32 typ, bool verticalMirror, bool large, bool small, bool horizontalMirror);
    // The same for floor plans, without the small variant and with the "_L" variant marked for plans.
    TLinesItem *GetPlanBlockForType(qint32 typ, bool verticalMirror, bool large, bool horizontalMirror);

private:
    TLinesItem *LargeVariant(TLinesItem *block, bool forPlan) const;
    TCat *FCatBlocks;
    TIndCat *FIndCatBlocks;
    TCatDlg *FCatBlocksDlg;
    TPropertyStringField *FDiagramField;
    TPropertyStringField *FPlanField;
};
