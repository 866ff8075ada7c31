/*
 * Keeps up to three companion catalogues beside a main catalogue: documents, pictures and blocks,
 * each class adding its own and calling its base first in every override. File names are derived
 * from the main catalogue's name, then a companion is either opened through its index or loaded in
 * full, and pictures and blocks are written back to the user's folder. Their file format and block
 * items come from CatBlockServices(), whose entries are tested before use. Symbol fields open a
 * companion's edit dialog, and the block look-ups at the end pick, vary and mirror a drawing block
 * for an item.
 */
#include "catalogue/catalogues/CompanionCatalogues.h"
#include "catalogue/modules/CatWithDocModules.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextCollator.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QDir>
#include <QPointer>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr quint8 KPicturesId = 121;
constexpr quint8 KBlocksId = 221;
constexpr qint32 KBlockImage = 64;
constexpr qint32 KBlockKindForPictures = 1;

// The name with its extension replaced (a name without extension gets it appended).
QString WithExtension(const QString &name, const QString &extension)
{
    // Only the last suffix goes: "Rury.v2.dat" has the suffix "dat", so 4 of its 11 characters are
    // cut and ".cdoc" gives "Rury.v2.cdoc". An empty extension just strips the suffix.
    const QFileInfo info(name);
    const QString base = info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
    return base + extension;
}

void SetBlankFileName(TCustomCat *cat, const QString &name)
{
    // A name of spaces alone counts as blank and is replaced; any other name stays, which makes
    // repeated calls harmless to names chosen earlier.
    if (cat->GetFileName().trimmed().isEmpty() && !name.isEmpty())
        cat->SetFileName(name);
}

TFileVerInfo *BlockFormat()
{
    // Null while the drawing layer has not supplied a format. Callers take that as the sign to
    // leave the companion alone.
    const auto &format = CatBlockServices().BlockCatalogueFormat;
    return format ? format() : nullptr;
}

// Opens a picture or block companion through its index, read from the catalogue data folder in
// the block format; nothing without a format or a file name.
void OpenIndexedCompanion(TCat *cat, TIndCat *indCat, bool sorted)
{
    TFileVerInfo *format = BlockFormat();
    const QString name = cat->GetFileName();
    if (!format || name.trimmed().isEmpty())
        return;
    // Emptied before the file is looked for, so a missing file leaves an empty index and not the
    // entries of an earlier one. Without a format or name the index is left as it was.
    indCat->Clear(false);
    // A missing companion is no error: the start-up names every missing one in a single message.
    const QString file = QDir(CatalogueDataFolder()).filePath(name);
    if (!QFile::exists(file))
        return;
    indCat->LoadFromFile(file, format, sorted, true);
    // The bare name is set again after the load, since later loads and stores join it to a folder
    // themselves.
    cat->SetFileName(name);
    indCat->RefreshIndex();
}

// Makes a hidden, optional text field bound to a symbol property of the record's items. The owner
// handles its lifetime, and cat is the catalogue its symbols come from.
TPropertyStringField *NewSymbolField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                     const QString &hint, TCustomCat *cat, const char *property)
{
    auto *field = new TPropertyStringField(owner);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetHint(hint);
    field->SetRequired(false);
    field->SetCat(cat);
    field->SetValuePropertyName(QString::fromLatin1(property));
    field->SetRecord(record);
    field->SetVisible(false);
    return field;
}

// The edit dialog of a companion catalogue for a symbol field.
void EditCompanionForField(TCustomCat *cat, const QString &text, const std::function<void(const QString &)> &setText)
{
    if (!cat)
        return;
    QString result;
    // The chosen symbol arrives through the callback, and the result string is not read. The
    // callback holds setText by reference, so it is valid only while this call runs.
    cat->ExecuteEditDlgForField(text, nullptr, result, [&setText](TCustomCat *, const QString &symbol) {
        if (setText)
            setText(symbol);
    });
}

// Help and pull-down of a symbol field run a handler of the module.
template <class TModule>
void BindSymbolFieldHandlers(TPropertyStringField *field, TModule *module,
                             void (TModule::*handler)(const QString &, const std::function<void(const QString &)> &))
{
    // The field's handlers hold the module through a QPointer, so a call that comes after the
    // module has gone does nothing instead of using a dangling pointer.
    QPointer<TModule> moduleRef(module);
    field->OnHelp = [moduleRef, handler](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text) {
        if (moduleRef)
            (moduleRef.data()->*handler)(text, setText);
    };
    // Differs from OnHelp only in its four extra int arguments, which are dropped; both events end
    // in the same handler.
    field->OnPullDown = [moduleRef, handler](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text,
                                             int, int, int, int) {
        if (moduleRef)
            (moduleRef.data()->*handler)(text, setText);
    };
}

// Ties a full catalogue to its index and gives both the same id and image, so the two must be
// changed together.
void SetUpCompanion(TCustomCat *cat, TIndCat *index, const char *name, const char *indexName, quint8 id)
{
    cat->setObjectName(QString::fromLatin1(name));
    index->setObjectName(QString::fromLatin1(indexName));
    cat->SetIndCat(index);
    cat->SetId(id);
    index->SetId(id);
    cat->SetImageIndex(KBlockImage);
    index->SetImageIndex(KBlockImage);
}
} // namespace

void ReadPriceBlock(TObjectStream &stream, double &price, double &piecesInPackage, qint32 &currency)
{
    // The stream order is price, currency, pieces, which is not the order of the parameters. With
    // 8, 4 and 8 bytes a block takes 20, and WritePriceBlock must keep the same sequence or the
    // rows can no longer be read back.
    price = stream.ReadDouble();
    currency = stream.ReadInteger();
    piecesInPackage = stream.ReadDouble();
}

void WritePriceBlock(TObjectStream &stream, double price, double piecesInPackage, qint32 currency)
{
    stream.WriteDouble(price);
    stream.WriteInteger(currency);
    stream.WriteDouble(piecesInPackage);
}

TDM_CustomDatCat *ModuleOfCatItem(const TCatItem &item)
{
    // Relies on the catalogue being a direct QObject child of its module, as the companions here
    // are. A catalogue with another parent gives null, just like an item without a catalogue.
    TCustomCat *cat = item.GetOwnerCat();
    return cat ? qobject_cast<TDM_CustomDatCat *>(cat->parent()) : nullptr;
}

bool CheckCatItemByModule(TCatItem &item, qint32 headingMsg, bool &ok, TCheckCounts &counts)
{
    // The qualified call runs the check of TLinesItem itself and not an override in the item's
    // class, which could lead back here and recurse.
    bool result = item.TLinesItem::CheckData(ok, counts);
    if (item.GetPredefinied())
        return result;
    TDM_CustomDatCat *module = ModuleOfCatItem(item);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    if (!module)
        return result;
    // Set before the record check so that errors written during it can be tied to this item.
    if (writer)
        writer->CurrentItemIdent = item.GetIdent();
    try {
        const bool valid = module->R_CatItem()->CheckItemData(&item, headingMsg, item.GetIdent(),
                                                              item.GetDisplaySymbol());
        // Both results are only ever narrowed: a failure found by the first check stays a failure
        // even when the record finds the item valid.
        ok = ok && valid;
        result = result && valid;
    } catch (...) {
        // The identifier is reset on this path too, otherwise later errors would be put down to
        // this item. The exception then goes on to the caller.
        if (writer)
            writer->CurrentItemIdent = -1;
        throw;
    }
    if (writer)
        writer->CurrentItemIdent = -1;
    return result;
}

bool LocateCatItemError(TCatItem &item, TErrorItem *error)
{
    TDM_CustomDatCat *module = ModuleOfCatItem(item);
    // With no error or no module there is no field to go to, and the answer is true.
    if (!error || !module)
        return true;
    module->BeginUpdate();
    bool found = false;
    try {
        found = module->R_CatItem()->GoToErrorItem(error);
    } catch (...) {
        // Every BeginUpdate needs its EndUpdate, also when the record raises; otherwise the module
        // would stay in its update state.
        module->EndUpdate();
        throw;
    }
    module->EndUpdate();
    return found;
}

QString CatalogueDocumentationFolder()
{
    return QDir(CatalogueDataFolder()).filePath(QStringLiteral("Dokumentacja")) + QLatin1Char('/');
}

// ------------------------------------------------------------------ documents

TDM_CatCustomWithDoc::TDM_CatCustomWithDoc(QObject *owner)
    : TDM_CustomDatCat(owner)
    , FCatDoc(new TCat(this))
    , FIndCatDoc(new TIndCat(this))
{
    FCatDoc->setObjectName(QStringLiteral("CatDoc"));
    FIndCatDoc->setObjectName(QStringLiteral("IndCatDoc"));
    FCatDoc->SetAllowDuplicates(false);
    FCatDoc->SetIndCat(FIndCatDoc);
    // The catalogue asks for documents through this hook, so an item needs no link of its own to
    // the documentation; the entry is found by symbol at the time of the call.
    Cat()->OnGetDocItems = [this](TCatItem *item, TObjectCollection *&docs) { CatGetDocItems(item, docs); };
}

TDM_CatCustomWithDoc::~TDM_CatCustomWithDoc() = default;

void TDM_CatCustomWithDoc::ChooseCompanionFileNames()
{
    // The field is searched by object name among the module's children, so it must exist and be
    // named before this call. A module without it just skips the lengths.
    if (auto *symbol = findChild<TCustomQXField *>(QStringLiteral("PF_Symbol"))) {
        symbol->SetDisplayLength(255);
        symbol->SetTabDisplayLength(255);
        symbol->SetTreeDisplayLength(40);
    }
    const QString name = Cat()->GetFileName().trimmed();
    // A main catalogue without a name gives its companions none, and their loading then stops at
    // the blank-name tests.
    if (!name.isEmpty())
        SetBlankFileName(FCatDoc, WithExtension(name, QStringLiteral(".cdoc")));
}

void TDM_CatCustomWithDoc::OpenIndexedCatalogue(bool sorted, bool withDocs, bool, bool)
{
    // The picture and block flags have no use at this level; the derived classes act on them in
    // their overrides after calling this one.
    TDM_CustomDatCat::OpenIndexedCatalogue(sorted);
    if (withDocs)
        LoadDocCatalogue();
}

// Reads only the main catalogue. The flags are there for the overrides, which load pictures and
// blocks.
void TDM_CatCustomWithDoc::LoadCatalogue(bool sorted, bool, bool, bool) { TDM_CustomDatCat::LoadCatalogue(sorted); }

void TDM_CatCustomWithDoc::RefreshCatalogues(bool withDocs)
{
    // The flag covers the documents alone; the overrides refresh pictures and blocks whatever its
    // value.
    if (!withDocs)
        return;
    FCatDoc->RefreshIndex();
    FIndCatDoc->RefreshIndex();
}

void TDM_CatCustomWithDoc::ClearCatalogues()
{
    TDM_CustomDatCat::ClearCatalogues();
    FCatDoc->Clear(false);
}

void TDM_CatCustomWithDoc::ClearData(bool emptySelections)
{
    TDM_CustomDatCat::ClearData(emptySelections);
    // Documents are dropped completely, while the derived classes keep the predefined items of
    // their own companions.
    FCatDoc->Clear(false);
}

void TDM_CatCustomWithDoc::LoadDocCatalogue()
{
    // Cleared first, so a blank name leaves an empty index. The format is the documents' own and
    // does not depend on the drawing layer.
    FIndCatDoc->Clear(true);
    const QString name = FCatDoc->GetFileName();
    if (name.trimmed().isEmpty())
        return;
    FIndCatDoc->LoadFromFile(QDir(CatalogueDocumentationFolder()).filePath(name), &DocCatalogueFileVerInfo(), true,
                             true);
    // Sets the bare name again, so that the next call joins it to the documentation folder and not
    // to a full path.
    FCatDoc->SetFileName(name);
    FIndCatDoc->RefreshIndex();
}

bool TDM_CatCustomWithDoc::FindDocItem(const QString &symbol, TCatItem *&item)
{
    // Reset at once, so a blank symbol cannot leave the caller with an item from an earlier
    // search.
    item = nullptr;
    if (symbol.trimmed().isEmpty())
        return false;
    return TIndCat::GetCachedIndCatItem(symbol, *FCatDoc, *FIndCatDoc, item);
}

void TDM_CatCustomWithDoc::CatGetDocItems(TCatItem *item, TObjectCollection *&docs)
{
    docs = nullptr;
    TCatItem *entry = nullptr;
    // When the item is itself the documentation entry, docs stays null instead of asking the item
    // for its documents from within this hook.
    if (item && FindDocItem(item->GetSymbol(), entry) && entry != item)
        docs = entry->GetDocItems();
}

// ------------------------------------------------------------------ pictures

TDM_CatCustomWithPic::TDM_CatCustomWithPic(QObject *owner)
    : TDM_CatCustomWithDoc(owner)
    , FCatPictures(new TCat(this))
    , FIndCatPictures(new TIndCat(this))
    , FCatPicturesDlg(new TCatDlg(this))
    , FBlockEditing(HasCmdLineSwitch(QStringLiteral("/EB")))
{
    // The base constructor has already run, so Cat(), IndCat() and R_CatItem() can be used below.
    SetUpCompanion(FCatPictures, FIndCatPictures, "CatPictures", "IndCatPictures", KPicturesId);
    FCatPictures->SetAllowDuplicates(false);
    DrawRowsWithBlocks(*FCatPictures);
    FCatPicturesDlg->setObjectName(QStringLiteral("CatPicturesDlg"));
    FCatPicturesDlg->SetListCaption(QStringLiteral("Obrazki"));
    FCatPicturesDlg->SetOptions(CatOption(voSelProd) | CatOption(voSeltyp) | CatOption(voProd));
    FCatPicturesDlg->SetStoreSize(true);
    // One dialog serves editing, selecting and viewing, so a change to its options shows in all
    // three.
    FCatPictures->SetEditCatDlg(FCatPicturesDlg);
    FCatPictures->SetSelectCatDlg(FCatPicturesDlg);
    FCatPictures->SetViewCatDlg(FCatPicturesDlg);
    // The full and the index catalogue both point to the same picture catalogue, so either one
    // leads to the same pictures.
    Cat()->SetPicturesCat(FCatPictures);
    IndCat()->SetPicturesCat(FCatPictures);
    FPictureSymbol = NewSymbolField(this, R_CatItem(), "PF_PictureSymbol", QStringLiteral("Zeichnungssymbol"),
                                    QStringLiteral("Zeichnung oder Abbildung des gewählten Elements"), FCatPictures,
                                    "PictureSymbol");
    FPictureSymbol->SetDefaultValuePropertyName(QStringLiteral("DefPictureSymbol"));
    BindSymbolFieldHandlers<TDM_CatCustomWithPic>(FPictureSymbol, this, &TDM_CatCustomWithPic::PF_PictureSymbolPullDown);
}

void TDM_CatCustomWithPic::PF_PictureSymbolHelp(const QString &text, const std::function<void(const QString &)> &setText)
{
    EditCompanionForField(FCatPictures, text, setText);
}

TDM_CatCustomWithPic::~TDM_CatCustomWithPic() = default;

void TDM_CatCustomWithPic::ChooseCompanionFileNames()
{
    TDM_CatCustomWithDoc::ChooseCompanionFileNames();
    const QString name = Cat()->GetFileName().trimmed();
    // The suffix is stripped before the ending is added: "Rury.dat" becomes "Rury" and then
    // "Rury_Obrazki.sbl". Without the ending the name would be the same as that of the block
    // companion, "Rury.sbl".
    if (!name.isEmpty())
        SetBlankFileName(FCatPictures, WithExtension(name, QString()) + QStringLiteral("_Obrazki.sbl"));
}

QString FindCatalogueFile(const QString &name)
{
    if (name.trimmed().isEmpty())
        return {};
    // The order matters: a copy in the user's folder, where StoreCompanion writes, wins over the
    // file of the same name in the data folder. A directory of that name is passed over.
    for (const QString &folder : {UserCatalogueFolder(), CatalogueDataFolder()}) {
        const QString file = QDir(folder).filePath(name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

// True means that the file was found, not that it was read now: it is also returned without a
// format and for a catalogue already loaded. False stands for no catalogue, a blank name or no
// file.
bool LoadBlockCatalogue(TCat *cat, TIndCat *index)
{
    if (!cat)
        return false;
    if (index)
        index->Clear(false);
    const QString name = cat->GetFileName();
    const QString file = FindCatalogueFile(name);
    if (file.isEmpty())
        return false;
    TFileVerInfo *format = BlockFormat();
    if (!format || !cat->NeedsLoading())
        return true;
    cat->LoadFromFile(file, format, cat->GetSorted(), true);
    cat->SetFileName(name);
    cat->RefreshIndex();
    return true;
}

void TDM_CatCustomWithPic::LoadCompanion(TCat *cat, bool sorted)
{
    TFileVerInfo *format = BlockFormat();
    // A catalogue that is already loaded is not read again, which keeps changes made to it since.
    if (!format || !cat->NeedsLoading() || cat->GetFileName().trimmed().isEmpty())
        return;
    const QString name = cat->GetFileName();
    // Blocks and pictures are optional: without their file the catalogue works without them.
    const QString file = FindCatalogueFile(name);
    if (file.isEmpty())
        return;
    cat->LoadFromFile(file, format, sorted, true);
    // Restores the bare name, which FindCatalogueFile needs to search both folders next time.
    cat->SetFileName(name);
    cat->RefreshIndex();
}

bool TDM_CatCustomWithPic::StoreCompanion(TCat *cat)
{
    TFileVerInfo *format = BlockFormat();
    // A companion that was never loaded, or whose load failed, must not be written: its empty or
    // partial contents would replace a good file.
    if (!format || cat->NeedsLoading() || cat->GetLoadFailed() || cat->GetFileName().trimmed().isEmpty())
        return false;
    // The user's folder may not exist before the first store, so it is made along with its
    // parents.
    QDir().mkpath(UserCatalogueFolder());
    const QString name = cat->GetFileName();
    const bool ok = cat->StoreToFile(QDir(UserCatalogueFolder()).filePath(name), format, true);
    // Set again whether or not the store succeeded, so a failed write leaves the name usable for
    // another try.
    cat->SetFileName(name);
    return ok;
}

void TDM_CatCustomWithPic::OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks)
{
    TDM_CatCustomWithDoc::OpenIndexedCatalogue(sorted, withDocs, withPictures, withBlocks);
    // The full pictures are dropped on each opening, even without the flag, so a later
    // LoadPicturesCat reads them afresh. The sort order is set here because that load takes it
    // from the catalogue.
    FCatPictures->Clear(false);
    FCatPictures->SetSorted(sorted);
    if (withPictures)
        OpenIndexedCompanion(FCatPictures, FIndCatPictures, sorted);
}

void TDM_CatCustomWithPic::LoadCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks)
{
    TDM_CatCustomWithDoc::LoadCatalogue(sorted, withDocs, withPictures, withBlocks);
    if (withPictures)
        LoadPicturesCat();
}

void TDM_CatCustomWithPic::LoadPicturesCat()
{
    // The index is emptied even when the full catalogue is already loaded and LoadCompanion
    // returns at once; from here on the full catalogue supplies the pictures.
    FIndCatPictures->Clear(false);
    LoadCompanion(FCatPictures, FCatPictures->GetSorted());
}

void TDM_CatCustomWithPic::RefreshCatalogues(bool withDocs)
{
    TDM_CatCustomWithDoc::RefreshCatalogues(withDocs);
    FCatPictures->RefreshIndex();
    FIndCatPictures->RefreshIndex();
}

void TDM_CatCustomWithPic::ClearCatalogues()
{
    TDM_CatCustomWithDoc::ClearCatalogues();
    FCatPictures->Clear(false);
}

void TDM_CatCustomWithPic::ClearData(bool emptySelections)
{
    TDM_CatCustomWithDoc::ClearData(emptySelections);
    // Removes only the items without the predefined flag, unlike ClearCatalogues, which empties
    // the whole catalogue.
    FCatPictures->ReleaseItemsWithout(cfPredefinied);
}

void TDM_CatCustomWithPic::StoreExtraCatalogues(bool flag)
{
    TDM_CatCustomWithDoc::StoreExtraCatalogues(flag);
    // Safe to call for pictures that were never opened in full, because StoreCompanion skips them.
    StoreCompanion(FCatPictures);
}

TCatItem *TDM_CatCustomWithPic::CatPicturesGetNewItem() const
{
    const auto &make = CatBlockServices().NewBlockItem;
    // Needs both the editing mode and an installed maker; callers must expect null.
    return FBlockEditing && make ? make(KBlockKindForPictures) : nullptr;
}

// ------------------------------------------------------------------ blocks

TDM_CatCustomWithBloAndPic::TDM_CatCustomWithBloAndPic(QObject *owner)
    : TDM_CatCustomWithPic(owner)
    , FCatBlocks(new TCat(this))
    , FIndCatBlocks(new TIndCat(this))
    , FCatBlocksDlg(new TCatDlg(this))
{
    SetUpCompanion(FCatBlocks, FIndCatBlocks, "CatBlocks", "IndCatBlocks", KBlocksId);
    FCatBlocks->SetCaption(QStringLiteral("Blöcke"));
    // Several blocks may share one symbol, for instance one for plans and one for diagrams.
    // LargeVariant depends on this when it looks past the first match.
    FCatBlocks->SetAllowDuplicates(true);
    DrawRowsWithBlocks(*FCatBlocks);
    FCatBlocksDlg->setObjectName(QStringLiteral("CatBlocksDlg"));
    FCatBlocksDlg->SetListCaption(QStringLiteral("Bloki"));
    FCatBlocksDlg->SetOptions(CatOption(voInfoItemBtn) | CatOption(voSelProd) | CatOption(voSeltyp));
    FCatBlocksDlg->SetStoreSize(true);
    FCatBlocks->SetEditCatDlg(FCatBlocksDlg);
    FCatBlocks->SetSelectCatDlg(FCatBlocksDlg);
    FCatBlocks->SetViewCatDlg(FCatBlocksDlg);
    Cat()->SetBlocksCat(FCatBlocks);
    IndCat()->SetBlocksCat(FCatBlocks);
    // The %1 takes the name of the drawing, so one text serves both the diagram and the plan
    // field.
    const QString hint = QStringLiteral("Bei der Zeichnung eines Elements im %1 verwendetes Blocksymbol. Ein leeres "
                                        "Feld bedeutet den automatisch auf Grundlage des Elementtyps festgelegten "
                                        "Standardblock.");
    FDiagramField = NewSymbolField(this, R_CatItem(), "PF_BlockForDiagramSymbol", QStringLiteral("Block Strangschema"),
                                   hint.arg(QStringLiteral("Strangschema")), FCatBlocks, "BlockForDiagramSymbol");
    FPlanField = NewSymbolField(this, R_CatItem(), "PF_BlockForPlanSymbol", QStringLiteral("Block Grundriss"),
                                hint.arg(QStringLiteral("Grundriss")), FCatBlocks, "BlockForPlanSymbol");
    BindSymbolFieldHandlers<TDM_CatCustomWithBloAndPic>(FDiagramField, this,
                                                        &TDM_CatCustomWithBloAndPic::PF_BlockForDiagramSymbolPullDown);
    BindSymbolFieldHandlers<TDM_CatCustomWithBloAndPic>(FPlanField, this,
                                                        &TDM_CatCustomWithBloAndPic::PF_BlockForPlanSymbolPullDown);
}

void TDM_CatCustomWithBloAndPic::PF_BlockForDiagramSymbolHelp(const QString &text,
                                                              const std::function<void(const QString &)> &setText)
{
    // The plan field comes through here as well, so a change meant for the diagram field alone
    // would affect both.
    EditCompanionForField(FCatBlocks, text, setText);
}

TDM_CatCustomWithBloAndPic::~TDM_CatCustomWithBloAndPic() = default;

void TDM_CatCustomWithBloAndPic::ChooseCompanionFileNames()
{
    TDM_CatCustomWithPic::ChooseCompanionFileNames();
    const QString name = Cat()->GetFileName().trimmed();
    if (!name.isEmpty())
        SetBlankFileName(FCatBlocks, WithExtension(name, QStringLiteral(".sbl")));
}

void TDM_CatCustomWithBloAndPic::OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks)
{
    TDM_CatCustomWithPic::OpenIndexedCatalogue(sorted, withDocs, withPictures, withBlocks);
    FCatBlocks->SetSorted(sorted);
    // Blocks already loaded in full are kept and their index is not opened, whereas pictures are
    // cleared and opened again each time.
    if (withBlocks && FCatBlocks->NeedsLoading())
        OpenIndexedCompanion(FCatBlocks, FIndCatBlocks, sorted);
}

void TDM_CatCustomWithBloAndPic::LoadCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks)
{
    TDM_CatCustomWithPic::LoadCatalogue(sorted, withDocs, withPictures, withBlocks);
    if (withBlocks)
        LoadBlocksCat();
}

void TDM_CatCustomWithBloAndPic::LoadBlocksCat()
{
    FIndCatBlocks->Clear(false);
    // Uses the sort order last set on the catalogue, for example by OpenIndexedCatalogue.
    LoadCompanion(FCatBlocks, FCatBlocks->GetSorted());
}

void TDM_CatCustomWithBloAndPic::RefreshCatalogues(bool withDocs)
{
    TDM_CatCustomWithPic::RefreshCatalogues(withDocs);
    FCatBlocks->RefreshIndex();
    FIndCatBlocks->RefreshIndex();
}

void TDM_CatCustomWithBloAndPic::ClearCatalogues()
{
    TDM_CatCustomWithPic::ClearCatalogues();
    FCatBlocks->Clear(false);
}

void TDM_CatCustomWithBloAndPic::ClearData(bool emptySelections)
{
    TDM_CatCustomWithPic::ClearData(emptySelections);
    FCatBlocks->ReleaseItemsWithout(cfPredefinied);
}

void TDM_CatCustomWithBloAndPic::StoreExtraCatalogues(bool flag)
{
    TDM_CatCustomWithPic::StoreExtraCatalogues(flag);
    StoreCompanion(FCatBlocks);
}

TLinesItem *TDM_CatCustomWithBloAndPic::GetBlockBySymbol(const QString &symbol, bool verticalMirror, bool useDefault,
                                                         bool horizontalMirror)
{
    if (!symbol.trimmed().isEmpty()) {
        // An unknown symbol, or an item that is no block, falls through to the default block just
        // as a blank symbol does.
        TCatItem *found = FCatBlocks->FindBySymbol(symbol, false);
        if (IsCatBlockItem(found))
            return MirroredBlockOf(found, verticalMirror, horizontalMirror);
    }
    const auto &defaultBlock = CatBlockServices().DefaultBlock;
    // The default block is handed out as supplied; the mirror flags apply only to blocks found by
    // symbol.
    return useDefault && defaultBlock ? defaultBlock() : nullptr;
}

TLinesItem *TDM_CatCustomWithBloAndPic::LargeVariant(TLinesItem *block, bool forPlan) const
{
    const QString wanted = block->GetSymbol() + QStringLiteral("_L");
    // Scans the whole list instead of using FindBySymbol, because the first "_L" block may be
    // meant for the other drawing. For "Pumpe" and a plan, a "pumpe_l" marked only for diagrams is
    // passed over and the search goes on.
    for (qint32 i = 0; i < FCatBlocks->GetCount(); ++i) {
        TCatItem *item = FCatBlocks->GetCatItem(i);
        const auto *blockItem = dynamic_cast<const ICatBlockItem *>(item);
        if (!blockItem || CollateTexts(item->GetSymbol(), wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (forPlan ? blockItem->ForPlan() : blockItem->ForDiagram())
            return item;
    }
    // Without a fitting variant the normal block is kept, so asking for a large block never loses
    // one that exists.
    return block;
}

TLinesItem *TDM_CatCustomWithBloAndPic::GetDiagramBlockForType(qint32 typ, bool verticalMirror, bool large,
                                                               bool small, bool horizontalMirror)
{
    TCustomLookUp *lookUp = Cat()->GetItemsTypeLookUp();
    const auto &typeBlock = CatBlockServices().TypeDefaultBlock;
    if (!lookUp || !typeBlock)
        return nullptr;
    const TCustomLookUpItem *entry = lookUp->FindItemById(typ);
    TLinesItem *block = entry ? typeBlock(entry, false) : nullptr;
    if (small && block) {
        // For a block "A", small looks for "A_16", and small with large for "A_16_L". If that is
        // not there, "A" stays.
        const QString name = block->GetSymbol() + (large ? QStringLiteral("_16_L") : QStringLiteral("_16"));
        if (TCatItem *found = FCatBlocks->FindBySymbol(name, false); IsCatBlockItem(found))
            block = found;
    }
    if (large && block)
        block = LargeVariant(block, false);
    // Mirroring comes last, because the variants are looked up by the symbol of the unmirrored
    // block.
    return block ? MirroredBlockOf(block, verticalMirror, horizontalMirror) : nullptr;
}

TLinesItem *TDM_CatCustomWithBloAndPic::GetPlanBlockForType(qint32 typ, bool verticalMirror, bool large,
                                                            bool horizontalMirror)
{
    TCustomLookUp *lookUp = Cat()->GetItemsTypeLookUp();
    const auto &typeBlock = CatBlockServices().TypeDefaultBlock;
    if (!lookUp || !typeBlock)
        return nullptr;
    const TCustomLookUpItem *entry = lookUp->FindItemById(typ);
    // The true asks for the type's plan block, where the diagram method passes false. An unknown
    // type id has no entry and so gives null.
    TLinesItem *block = entry ? typeBlock(entry, true) : nullptr;
    if (large && block)
        block = LargeVariant(block, true);
    return block ? MirroredBlockOf(block, verticalMirror, horizontalMirror) : nullptr;
}
