#pragma once
// The editor-wide catalogues of the drawing data module: the system blocks ("System.sbl", the
// marks the editor draws: grips, insertion and connection points, hint pictures), the system
// colours ("SystemKolory.col", the colours offered for pens, brushes and fonts, always 256 entries
// numbered 0 to 255) and the list of picture catalogues, through which a picture reference
// "<prefix>.<symbol>" finds a picture in any registered catalogue ("SYSPIC" is the system blocks).
//
// Both files are read from the catalogue data folder when the module is made; a missing file
// leaves its catalogue empty with "Catalogue missing: <file>" on stderr. The live instance installs
// the system block look-up, the colour record R_QXColor and the picture-catalogue registration of
// the valve modules while it lives.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCat;
class TCatBlockItem;
class TCatItem;
class TCatScaledBlockItem;
class TCustomCat;
class TCustomLookUp;
class TCatDlg;
class TCustomQXField;
class TDBTabData;
class TFileVerInfo;
class TLinesItem;
class TQXDBRecord;
class TValveDrawingServices;

class TGraphCatalogues : public QObject {
    Q_OBJECT
public:
    static constexpr quint8 KSystemBlocksCatId = 101;
    // The colour look-up of PF_Color and the selector kinds (text id TS_...) of the selector block
    // list; both may be none.
    TGraphCatalogues(QObject *owner, TCustomLookUp *colorLookUp, TCustomLookUp *selectors);
    ~TGraphCatalogues() override;

    TCat *Cat_SystemBlocks = nullptr;
    // The view, select and edit window of the system blocks.
    TCatDlg *CatBlocksDlg = nullptr;
    // The system colours' dialog: no options, its size is not stored.
    TCatDlg *CatSystemColorsDlg = nullptr;
    TCat *CatSystemColors = nullptr;
    TCat *CatPicturesCats = nullptr;
    TQXDBRecord *R_QXColor = nullptr;
    TQXDBRecord *R_Block = nullptr;
    TDBTabData *TD_QXColors = nullptr;

    // ---- loading (the module reads both files of the catalogue data folder when made)
    // Reads a system blocks file, then takes the special blocks and builds the selector blocks.
    void LoadSystemBlocks(const QString &fileName);
    // Reads a colours file and fills the catalogue up to 256 numbered entries.
    void LoadSystemColors(const QString &fileName);
    void LoadFromDataFolder();

    // ---- system blocks
    // "HALIGN" ... "NOBLOCK", in this order.
    static const QStringList &SpecialBlockSymbols();
    // The special block taken after loading; none when absent.
    TCatBlockItem *SpecialBlock(const QString &symbol) const;
    // Any system block by symbol; none when there is none.
    TCatBlockItem *SystemBlock(const QString &symbol) const;
    // The block of a selector kind (a grip); none when neither its block nor "NOBLOCK" exists.
    // The scaled copies are made from the loaded system blocks when first asked for.
    TCatBlockItem *SelectorBlock(qint32 kind) const;
    qint32 SelectorBlockCount() const;

    // ---- picture catalogues
    // Adds the catalogue under the prefix unless the prefix is registered (the first wins).
    void RegisterPicturesCatalogue(const QString &symbol, TCustomCat *cat);
    TCustomCat *FindPictureCatalogue(const QString &symbol) const;
    bool TryFindPictureCatalogue(const QString &symbol, TCustomCat *&cat) const;
    // The entry a reference "<prefix>.<symbol>" names: "NOPIC" and a text without a dot give none,
    // "SYSPIC" a system block, "@<id>" the catalogue of that object id, any other prefix its
    // registered catalogue. An entry of an indexed catalogue is read as a copy kept until the next
    // such look-up.
    TLinesItem *FindPicture(const QString &reference);
    bool TryFindPicture(const QString &reference, TLinesItem *&item);

    // ---- block record
    // The refusal of a block symbol in block-editing mode: 3110 blank, 2323 another entry of the
    // block's catalogue has it; 0 when taken.
    static qint64 BlockSymbolRefusal(const TCatItem *block, const QString &symbol);

private:
    void CreateColorRecord(TCustomLookUp *colorLookUp);
    void CreateBlockRecord();
    void TakeSpecialBlocks();
    void BuildSelectorBlocks() const;

    TCustomLookUp *FSelectors = nullptr;
    std::vector<std::pair<QString, TCatBlockItem *>> FSpecialBlocks;
    mutable std::vector<std::pair<qint32, std::unique_ptr<TCatScaledBlockItem>>> FSelectorBlocks;
    mutable bool FSelectorBlocksBuilt = false;
    std::unique_ptr<TValveDrawingServices> FValveServices;
};

// The live instance; none before the drawing data module is made.
TGraphCatalogues *GraphCatalogues();
// The field a hint text "@$<id>" names through the object-id registry; none for any other text,
// an unknown id or a freed field.
TCustomQXField *FieldFromReference(const QString &text);
bool TryFieldFromReference(const QString &text, TCustomQXField *&field);

// The signatures of the system colours file ("SYCOLOR4.00").
TFileVerInfo &SystemColorsVerInfo();
// The file names in the catalogue data folder.
inline const char *KSystemBlocksFile = "System.sbl";
inline const char *KSystemColorsFile = "SystemKolory.col";
// The text numbers of the block symbol refusals.
constexpr qint64 KNoBlockSymbolText = 3110;
constexpr qint64 KDuplicateBlockSymbolText = 2323;
