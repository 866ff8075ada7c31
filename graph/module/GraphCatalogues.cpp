/*
 * Holds the drawing module's system blocks, typical colours and registered picture catalogues, and
 * turns text references into pictures or fields. The constructor builds catalogues, dialogs and
 * edit records and publishes itself through GLive and the shared look-up hooks; the destructor
 * takes those back. The load methods then fill the catalogues from files, and each load of the
 * blocks renews the special blocks and marks the selector blocks for rebuilding at their next use.
 * Picture lookups go from the prefix of a reference to a catalogue and from there to an item by
 * symbol.
 */
#include "graph/module/GraphCatalogues.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "controls/DrawingServices.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/geometry/QXColor.h"
#include "graph/module/RecordFieldMaking.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/pictures/PicturesCatItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectIds.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "records/values/FieldChecks.h"
#include "tables/DBTabData.h"
#include "valves/modules/ValveDrawingServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>

namespace {

// The instance made last. The QPointer turns null by itself when that object dies.
QPointer<TGraphCatalogues> GLive;

// The colours catalogue always holds this many entries.
constexpr qint32 KColorCount = 256;

// The last picture read from an indexed catalogue (one at a time).
std::unique_ptr<TCatItem> &CachedIndexedItem()
{
    // The cache owns the item, so a picture handed out from an indexed catalogue lives only until
    // the next one is loaded or the catalogues are destroyed.
    static std::unique_ptr<TCatItem> item;
    return item;
}


bool LoadCatalogueFile(TCat &cat, const QString &fileName, TFileVerInfo &format)
{
    // A missing file leaves the catalogue untouched and is only noted on stderr; the callers carry
    // on with what the catalogue holds.
    if (!QFile::exists(fileName)) {
        QTextStream(stderr) << "Catalogue missing: " << QFileInfo(fileName).fileName() << '\n';
        return false;
    }
    return cat.LoadFromFile(fileName, &format, cat.GetSorted(), true);
}

// The valve modules register their picture catalogues here.
class TCataloguesValveServices : public TValveDrawingServices {
public:
    explicit TCataloguesValveServices(TGraphCatalogues *owner) : FOwner(owner) {}
    void RegisterPicturesCatalogue(const QString &name, TCustomCat *cat) override
    {
        if (FOwner)
            FOwner->RegisterPicturesCatalogue(name, cat);
    }
    bool CanEditActivePlan() const override { return false; }
    void ShowPictureReadOnly(QObject *, TLinesItem *) override {}

private:
    // The owner is held weakly, so a registration arriving after its death does nothing.
    QPointer<TGraphCatalogues> FOwner;
};

} // namespace

TGraphCatalogues *GraphCatalogues() { return GLive.data(); }

TFileVerInfo &SystemColorsVerInfo()
{
    static TFileVerInfo info({QStringLiteral("SYCOLOR4.00")});
    return info;
}

// ------------------------------------------------------------------ creation

TGraphCatalogues::TGraphCatalogues(QObject *owner, TCustomLookUp *colorLookUp, TCustomLookUp *selectors)
    : QObject(owner), FSelectors(selectors)
{
    setObjectName(QStringLiteral("GraphCatalogues"));
    Cat_SystemBlocks = new TCat(this);
    Cat_SystemBlocks->setObjectName(QStringLiteral("Cat_SystemBlocks"));
    Cat_SystemBlocks->SetCaption(QStringLiteral("Systemblöcke"));
    Cat_SystemBlocks->SetId(KSystemBlocksCatId);
    Cat_SystemBlocks->SetAllowDuplicates(true);
    Cat_SystemBlocks->SetAllowEmptySymbols(true);
    Cat_SystemBlocks->SetFileName(QString::fromLatin1(KSystemBlocksFile));
    DrawRowsWithBlocks(*Cat_SystemBlocks);
    CatBlocksDlg = new TCatDlg(this);
    CatBlocksDlg->setObjectName(QStringLiteral("CatBlocksDlg"));
    CatBlocksDlg->SetCaption(QStringLiteral("Systemblöcke"));
    CatBlocksDlg->SetOptions(CatOption(voSelProd) | CatOption(voSeltyp));
    // One dialog serves editing, selecting and viewing.
    Cat_SystemBlocks->SetEditCatDlg(CatBlocksDlg);
    Cat_SystemBlocks->SetSelectCatDlg(CatBlocksDlg);
    Cat_SystemBlocks->SetViewCatDlg(CatBlocksDlg);

    CatSystemColors = new TCat(this);
    CatSystemColors->setObjectName(QStringLiteral("CatSystemColors"));
    CatSystemColors->SetCaption(QStringLiteral("Farbenkatalog"));
    CatSystemColors->SetAllowDuplicates(false);
    CatSystemColors->SetAllowEmptySymbols(false);
    // Unsorted, because the position in the list matters here: the table shows rows by it and
    // LoadSystemColors assigns the indexes in that order.
    CatSystemColors->SetSorted(false);
    CatSystemColors->SetFileName(QString::fromLatin1(KSystemColorsFile));
    CatSystemColorsDlg = new TCatDlg(this);
    CatSystemColorsDlg->setObjectName(QStringLiteral("CatSystemColorsDlg"));
    CatSystemColorsDlg->SetCaption(QStringLiteral("Katalog typischer Farben"));
    CatSystemColorsDlg->SetOptions(TCatDisplayOptions());
    CatSystemColorsDlg->SetStoreSize(false);
    CatSystemColors->SetEditCatDlg(CatSystemColorsDlg);
    CatSystemColors->SetSelectCatDlg(CatSystemColorsDlg);
    CatSystemColors->SetViewCatDlg(CatSystemColorsDlg);

    CatPicturesCats = new TCat(this);
    CatPicturesCats->setObjectName(QStringLiteral("CatPicturesCats"));
    CatPicturesCats->SetUpperCaseSymbol(true);

    CreateColorRecord(colorLookUp);
    CreateBlockRecord();
    // Needs both Cat_SystemBlocks and CatPicturesCats, so it must come after they are made.
    RegisterPicturesCatalogue(QStringLiteral("SYSPIC"), Cat_SystemBlocks);

    GLive = this;
    // The hook is global and may be called late; through the weak pointer it then answers null
    // instead of reaching a dead object.
    QPointer<TGraphCatalogues> self = this;
    SystemBlockLookup() = [self](const QString &symbol) -> TDrawnBlock * {
        return self ? self->SystemBlock(symbol) : nullptr;
    };
    // Services installed earlier by someone else are kept. FValveServices then stays null, which
    // tells the destructor that there is nothing to take back.
    if (!ValveDrawingServices()) {
        FValveServices = std::make_unique<TCataloguesValveServices>(this);
        SetValveDrawingServices(FValveServices.get());
    }
}

TGraphCatalogues::~TGraphCatalogues()
{
    // Withdrawn only if ours are still the installed ones, so services set later by others
    // survive.
    if (FValveServices && ValveDrawingServices() == FValveServices.get())
        SetValveDrawingServices(nullptr);
    // If a newer instance has taken over, GLive and the block look-up belong to it and must stay.
    if (GLive == this) {
        SystemBlockLookup() = nullptr;
        GLive = nullptr;
    }
    if (QXColorRecord() == R_QXColor)
        SetQXColorRecord(nullptr);
    // The records let go of their linked items here, while the catalogues still exist; child
    // objects are deleted only later, in the QObject destructor.
    R_QXColor->LinkObjectQuiet(nullptr);
    R_Block->LinkObjectQuiet(nullptr);
    FSelectorBlocks.clear();
    // The cache is static and would otherwise keep its item beyond the life of the catalogues.
    CachedIndexedItem().reset();
}

void TGraphCatalogues::CreateColorRecord(TCustomLookUp *colorLookUp)
{
    R_QXColor = new TQXDBRecord(this);
    R_QXColor->setObjectName(QStringLiteral("R_QXColor"));
    auto *lp = AddField<TEventIntegerField>(this, R_QXColor, "PF_LP", QStringLiteral("Lfd. Nr."));
    lp->SetReadOnly(true);
    // The number is not stored but asked of the linked item at each read. With no such item linked
    // the value is the constant below, -2147483647 as qint32.
    lp->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        auto *item = dynamic_cast<TLinesItem *>(R_QXColor->LinkedObject());
        value = item ? item->ItemNumber() : qint32(0x80000001);
    };
    AddBound<TPropertyStringField>(this, R_QXColor, "PF_ColorSymbol", "Symbol", QStringLiteral("Farbsymbol"))
        ->SetMaxLength(20);
    // With a look-up the user picks a colour but may also enter values outside the list; without
    // one the same property is edited as a plain integer.
    if (colorLookUp) {
        auto *color = AddBound<TPropertyLookUpField>(this, R_QXColor, "PF_Color", "Color", QStringLiteral("Farbe"));
        color->SetLookUp(colorLookUp);
        color->SetAcceptNotLookUpValues(true);
    } else {
        AddBound<TPropertyIntegerField>(this, R_QXColor, "PF_Color", "Color", QStringLiteral("Farbe"));
    }
    AddBound<TPropertyStringField>(this, R_QXColor, "PF_ColorDescription", "Description",
                                   QStringLiteral("Farbbeschreibung"))
        ->SetMaxLength(512);
    SetQXColorRecord(R_QXColor);

    TD_QXColors = new TDBTabData(this);
    TD_QXColors->setObjectName(QStringLiteral("TD_QXColors"));
    TD_QXColors->SetCaption(QStringLiteral("Katalog typischer Farben"));
    TD_QXColors->SetQXDBRecord(R_QXColor);
    // The table keeps no rows of its own: count and items are read from the catalogue on request,
    // so a view has to be reset after a reload.
    TD_QXColors->OnGetCount = [this](QObject *, qint32 &count) { count = CatSystemColors->GetCount(); };
    TD_QXColors->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        // A row outside the catalogue yields a null object instead of an invalid access.
        object = row >= 0 && row < CatSystemColors->GetCount() ? CatSystemColors->GetCatItem(row) : nullptr;
    };
}

void TGraphCatalogues::CreateBlockRecord()
{
    R_Block = new TQXDBRecord(this);
    R_Block->setObjectName(QStringLiteral("R_Block"));
    auto *symbol = AddBound<TPropertyStringField>(this, R_Block, "PF_Symbol", "Symbol", QStringLiteral("Symbol"));
    symbol->SetCharCase(TEditCharCase::ecUpperCase);
    symbol->SetMaxLength(64);
    symbol->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool, const QString &text, quint8 &result,
                                 bool &useDefaultProc) {
        // The special check applies only while a block drawing is being edited; elsewhere the
        // field's own check runs.
        if (!BlockEditingDrawing()) {
            useDefaultProc = true;
            return;
        }
        useDefaultProc = false;
        result = 0;
        // With no linked block there is no catalogue to compare with, so BlockSymbolRefusal can
        // refuse only a blank text.
        auto *block = dynamic_cast<TCatItem *>(R_Block->LinkedObject());
        const qint64 refusal = BlockSymbolRefusal(block, text);
        if (!refusal)
            return;
        const TCustomCat *cat = block ? block->GetOwnerCat() : nullptr;
        // The two messages take different arguments: the blank one the field's caption, the
        // duplicate one the catalogue's caption and the trimmed symbol.
        const QVariantList args = refusal == KNoBlockSymbolText
                                      ? QVariantList{sender->GetCaption()}
                                      : QVariantList{cat ? cat->GetCaption() : QString(), text.trimmed()};
        // The details go into the shared check result, while the result code only says that a
        // custom message is waiting there. This is filled even when showErrMsg is off, so the
        // caller can still report it.
        TCheckResult &check = LastCheckResult();
        check.SetMessage(vkString, qint32(refusal), args);
        check.Failed = true;
        if (showErrMsg)
            ReportCheckResult();
        result = ckCustomMessage;
    };
    // A blank symbol is refused here: the check does not see blank texts.
    symbol->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        if (BlockEditingDrawing() && text.trimmed().isEmpty())
            ErrorBoxFmt(KNoBlockSymbolText, {sender->GetCaption()});
        else
            useDefaultProc = true;
    };
    AddBound<TPropertyIntegerField>(this, R_Block, "PF_Typ", "TypExt", QStringLiteral("Typ"));
    AddBound<TPropertyStringField>(this, R_Block, "PF_Description", "Description", QStringLiteral("Beschreibung"));
    const std::pair<const char *, const char *> flags[] = {
        {"PF_Predefinied", "Vordefiniert"},         {"PF_LogPointsIncm10", "Wymiary w mm"},
        {"PF_DrawByLayer", "Wie Ebene zeichnen"},   {"PF_System", "System"},
        {"PF_PrecDistCalc", "Genauer Abstand"},     {"PF_HasMirrorV", "Hat Spiegelung V"},
        {"PF_HasMirrorH", "Hat Spiegelung H"},      {"PF_SmoothRotation", "Stufenloses Drehen"},
        {"PF_DrawGrayed", "Nicht verb. grau zeichnen"}, {"PF_ForDiagram", "Im Strangschema"},
        {"PF_ForPlan", "Im Grundriss"}};
    for (const auto &[name, caption] : flags) {
        // Skipping the three characters of "PF_" gives the property name: "PF_System" edits the
        // property "System". A new flag must therefore be named after its property.
        const QString property = QString::fromLatin1(name + 3);
        AddField<TPropertyBooleanField>(this, R_Block, name, QString::fromUtf8(caption))
            ->SetValuePropertyName(property);
    }
    AddBound<TPropertyIntegerField>(this, R_Block, "PF_DefaulLayerId", "DefaulLayerId", QStringLiteral("Standardebene"));
    auto *texScale = AddBound<TPropertyFloatField>(this, R_Block, "PF_TexScale", "TexScale", QStringLiteral("Maßstab"));
    texScale->SetUnits(QStringLiteral("%"));
    // The scale is in percent: from 0.01 up to 1000, that is ten times the size, in steps of 10.
    // Zero is excluded.
    texScale->SetMinValue(0.01);
    texScale->SetMaxValue(1000);
    texScale->SetIncrement(10);
    AddBound<TPropertyIntegerField>(this, R_Block, "PF_TexQuality", "TexQuality", QStringLiteral("Qualität"));
}

// ------------------------------------------------------------------ loading

void TGraphCatalogues::LoadSystemBlocks(const QString &fileName)
{
    // Both lists depend on the catalogue's items, the special blocks by plain pointer, so they are
    // emptied before Clear removes those items.
    FSelectorBlocks.clear();
    FSpecialBlocks.clear();
    Cat_SystemBlocks->Clear(false);
    if (LoadCatalogueFile(*Cat_SystemBlocks, fileName, SystemBlockCatalogueVerInfo()))
        Cat_SystemBlocks->RefreshIndex();
    // The catalogue keeps the standard file name, whatever path it was loaded from.
    Cat_SystemBlocks->SetFileName(QString::fromLatin1(KSystemBlocksFile));
    // Runs after a failed load too; with an empty catalogue every special symbol is then listed
    // with a null block.
    TakeSpecialBlocks();
    // The selector blocks are not built here but at the first call of SelectorBlockCount or
    // SelectorBlock.
    FSelectorBlocksBuilt = false;
}

void TGraphCatalogues::LoadSystemColors(const QString &fileName)
{
    // The record may still be linked to a colour that Clear is about to remove.
    R_QXColor->LinkObjectQuiet(nullptr);
    CatSystemColors->Clear(false);
    // The result can be ignored: the loops below bring the catalogue to its fixed size, even from
    // an empty start.
    LoadCatalogueFile(*CatSystemColors, fileName, SystemColorsVerInfo());
    CatSystemColors->SetFileName(QString::fromLatin1(KSystemColorsFile));
    // A file of more entries keeps the first 256.
    while (CatSystemColors->GetCount() > KColorCount)
        CatSystemColors->DeleteItem(CatSystemColors->GetCatItem(CatSystemColors->GetCount() - 1));
    // A file of 250 colours gets six new ones. The break ends the loop when an entry is refused,
    // as the count would then never grow.
    while (CatSystemColors->GetCount() < KColorCount)
        if (CatSystemColors->AddItem(new TQXColor(), true) < 0)
            break;
    // One counter is handed to all items in list order, so the numbering is renewed as a whole
    // after entries were removed or added.
    qint32 counter = 0;
    for (qint32 i = 0; i < CatSystemColors->GetCount(); ++i)
        CatSystemColors->GetCatItem(i)->AssignIndex(counter);
    // Comes last, when the number of rows and their items are final.
    TD_QXColors->ResetViews();
}

void TGraphCatalogues::LoadFromDataFolder()
{
    const QDir folder(CatalogueDataFolder());
    // Neither load reports back, so a missing blocks file does not keep the colours from loading.
    LoadSystemBlocks(folder.filePath(QString::fromLatin1(KSystemBlocksFile)));
    LoadSystemColors(folder.filePath(QString::fromLatin1(KSystemColorsFile)));
}

// ------------------------------------------------------------------ system blocks

const QStringList &TGraphCatalogues::SpecialBlockSymbols()
{
    static const QStringList symbols{
        QStringLiteral("HALIGN"),         QStringLiteral("VALIGN"),          QStringLiteral("SCALE"),
        QStringLiteral("SCALEEND"),       QStringLiteral("GLUE1"),           QStringLiteral("GLUE2"),
        QStringLiteral("GLUEEND"),        QStringLiteral("INSERTIONPOINT"),  QStringLiteral("CONNECTIONPOINT"),
        QStringLiteral("RELATIVEINSERTIONPOINT"), QStringLiteral("MIRRORHPOINT"), QStringLiteral("MIRRORVPOINT"),
        QStringLiteral("ROTATEPOINT"),    QStringLiteral("ALIGNPOINT"),      QStringLiteral("HMOVEONLYPOINT"),
        QStringLiteral("VMOVEONLYPOINT"), QStringLiteral("STANDARDPOINT"),   QStringLiteral("NOBLOCK")};
    return symbols;
}

TCatBlockItem *TGraphCatalogues::SystemBlock(const QString &symbol) const
{
    // The blocks catalogue allows entries with an empty symbol, so a blank search is turned away
    // before it could match one of them.
    if (symbol.trimmed().isEmpty())
        return nullptr;
    return dynamic_cast<TCatBlockItem *>(Cat_SystemBlocks->FindBySymbol(symbol, false));
}

void TGraphCatalogues::TakeSpecialBlocks()
{
    FSpecialBlocks.clear();
    // Each symbol gets an entry even when the catalogue lacks its block. These are plain pointers
    // to catalogue items, valid until the blocks are loaded again.
    for (const QString &symbol : SpecialBlockSymbols())
        FSpecialBlocks.emplace_back(symbol, SystemBlock(symbol));
}

// Null means either that the symbol is not a special one or that the catalogue has no block for
// it.
TCatBlockItem *TGraphCatalogues::SpecialBlock(const QString &symbol) const
{
    for (const auto &[name, block] : FSpecialBlocks)
        if (name.compare(symbol, Qt::CaseInsensitive) == 0)
            return block;
    return nullptr;
}

void TGraphCatalogues::BuildSelectorBlocks() const
{
    FSelectorBlocks.clear();
    // Set before the early return, so that without a selector look-up the empty result counts as
    // built and is not tried again on each call.
    FSelectorBlocksBuilt = true;
    if (!FSelectors)
        return;
    TCatBlockItem *noBlock = SpecialBlock(QStringLiteral("NOBLOCK"));
    for (int i = 0; i < FSelectors->GetCount(); ++i) {
        const TCustomLookUpItem *entry = FSelectors->GetItem(i);
        // The look-up entry's string id is the block symbol; an entry without a block of its own
        // is shown as NOBLOCK.
        TCatBlockItem *source = SystemBlock(entry->GetIdStr());
        if (!source)
            source = noBlock;
        // With neither its own block nor NOBLOCK the entry is left out, so there may be fewer
        // selector blocks than look-up entries.
        if (!source)
            continue;
        // Stored under the look-up entry's numeric id, not its position, since entries may have
        // been skipped. The scaled block is a separate object owned by this list.
        FSelectorBlocks.emplace_back(entry->GetId(), std::unique_ptr<TCatScaledBlockItem>(
                                                         TCatScaledBlockItem::Create(source, source->GetPictureKind())));
    }
}

qint32 TGraphCatalogues::SelectorBlockCount() const
{
    if (!FSelectorBlocksBuilt)
        BuildSelectorBlocks();
    return qint32(FSelectorBlocks.size());
}

// The block stays owned by the list: the pointer is good until LoadSystemBlocks or the destructor
// empties it. An unknown kind gives null.
TCatBlockItem *TGraphCatalogues::SelectorBlock(qint32 kind) const
{
    if (!FSelectorBlocksBuilt)
        BuildSelectorBlocks();
    for (const auto &[id, block] : FSelectorBlocks)
        if (id == kind)
            return block.get();
    return nullptr;
}

// ------------------------------------------------------------------ picture catalogues

void TGraphCatalogues::RegisterPicturesCatalogue(const QString &symbol, TCustomCat *cat)
{
    // The first registration of a symbol wins; a later one, even with another catalogue, is
    // ignored.
    if (symbol.trimmed().isEmpty() || FindPictureCatalogue(symbol))
        return;
    // The search above also answers null for an entry whose catalogue is null, so the symbols
    // themselves are compared to avoid a second entry of that name.
    for (qint32 i = 0; i < CatPicturesCats->GetCount(); ++i)
        if (CatPicturesCats->GetCatItem(i)->GetSymbol().compare(symbol.trimmed(), Qt::CaseInsensitive) == 0)
            return;
    CatPicturesCats->AddItem(new TPicturesCatItem(symbol.trimmed().toUpper(), cat), true);
}

TCustomCat *TGraphCatalogues::FindPictureCatalogue(const QString &symbol) const
{
    TCustomCat *cat = nullptr;
    TryFindPictureCatalogue(symbol, cat);
    return cat;
}

bool TGraphCatalogues::TryFindPictureCatalogue(const QString &symbol, TCustomCat *&cat) const
{
    cat = nullptr;
    const QString wanted = symbol.trimmed();
    if (wanted.isEmpty())
        return false;
    for (qint32 i = 0; i < CatPicturesCats->GetCount(); ++i) {
        auto *entry = dynamic_cast<TPicturesCatItem *>(CatPicturesCats->GetCatItem(i));
        if (entry && entry->GetSymbol().compare(wanted, Qt::CaseInsensitive) == 0) {
            cat = entry->GetCat();
            // The first entry of that name decides; if it has no catalogue the search fails
            // instead of going on.
            return cat != nullptr;
        }
    }
    return false;
}

TLinesItem *TGraphCatalogues::FindPicture(const QString &reference)
{
    TLinesItem *item = nullptr;
    TryFindPicture(reference, item);
    return item;
}

bool TGraphCatalogues::TryFindPicture(const QString &reference, TLinesItem *&item)
{
    item = nullptr;
    // Only the first dot separates: "syspic.AB.1" gives the prefix SYSPIC and the symbol AB.1. A
    // text without a dot is no reference.
    const qsizetype dot = reference.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString prefix = reference.left(dot).trimmed().toUpper();
    const QString symbol = reference.mid(dot + 1).trimmed();
    // NOPIC stands for no picture, so it fails whatever follows the dot.
    if (prefix == QLatin1String("NOPIC") || symbol.isEmpty())
        return false;
    if (prefix == QLatin1String("SYSPIC")) {
        // System blocks are searched directly, without the registered list, and only block items
        // count.
        item = SystemBlock(symbol);
        return item != nullptr;
    }
    TCustomCat *cat = nullptr;
    if (prefix.startsWith(QLatin1Char('@'))) {
        // A catalogue named by its object id (hints the records build).
        bool ok = false;
        // "@123.X" looks for the object with id 123. If the rest of the prefix is no number, or
        // the object is not a catalogue, nothing is found.
        const qint64 id = prefix.mid(1).toLongLong(&ok);
        cat = ok ? ObjectOfIdAs<TCustomCat>(id) : nullptr;
    } else {
        cat = FindPictureCatalogue(prefix);
    }
    if (!cat)
        return false;
    // The preview switch is shared, so it is turned off only for the search and put back
    // afterwards. Failures are caught below so that the restoring line is still reached.
    const bool preview = DrawingServices().PicturePreviewActive;
    DrawingServices().PicturePreviewActive = false;
    try {
        TCatItem *entry = cat->FindBySymbol(symbol, false);
        if (auto *indexed = qobject_cast<TIndCat *>(cat); indexed && entry) {
            // The entry found in an indexed catalogue is exchanged for its fully loaded copy. The
            // cached item is replaced only after loading succeeded, so an exception leaves the
            // previous one in place.
            std::unique_ptr<TCatItem> copy(indexed->LoadFullItem(entry));
            CachedIndexedItem() = std::move(copy);
            entry = CachedIndexedItem().get();
        }
        item = entry;
    } catch (const std::exception &) {
        // A picture that fails to load counts as not found.
        item = nullptr;
    }
    DrawingServices().PicturePreviewActive = preview;
    return item != nullptr;
}

// ------------------------------------------------------------------ block record

qint64 TGraphCatalogues::BlockSymbolRefusal(const TCatItem *block, const QString &symbol)
{
    // Zero means accepted; otherwise the answer is the id of the message text. Outer blanks do not
    // count, so " AB " clashes with an existing "ab".
    const QString wanted = symbol.trimmed();
    if (wanted.isEmpty())
        return KNoBlockSymbolText;
    const TCustomCat *cat = block ? block->GetOwnerCat() : nullptr;
    // A block that belongs to no catalogue has no neighbours to clash with.
    if (!cat)
        return 0;
    for (qint32 i = 0; i < cat->GetCount(); ++i) {
        const TCatItem *other = cat->GetCatItem(i);
        // The block itself is left out by pointer, so keeping its symbol or changing only the case
        // is accepted.
        if (other != block && other->GetSymbol().compare(wanted, Qt::CaseInsensitive) == 0)
            return KDuplicateBlockSymbolText;
    }
    return 0;
}

// ------------------------------------------------------------------ field references

bool TryFieldFromReference(const QString &text, TCustomQXField *&field)
{
    field = nullptr;
    const QString trimmed = text.trimmed();
    // The form is "@$" and an object id: " @$42 " refers to the field with id 42, while "@42" is
    // refused.
    if (!trimmed.startsWith(QLatin1String("@$")))
        return false;
    bool ok = false;
    const qint64 id = trimmed.mid(2).toLongLong(&ok);
    // Text after the digits, as in "@$42x", makes the conversion fail; zero and negative ids are
    // refused too.
    if (!ok || id <= 0)
        return false;
    // An id that is unknown or belongs to an object of another type gives null and thus false.
    field = ObjectOfIdAs<TCustomQXField>(id);
    return field != nullptr;
}

TCustomQXField *FieldFromReference(const QString &text)
{
    TCustomQXField *field = nullptr;
    TryFieldFromReference(text, field);
    return field;
}
