/*
 * Implements the stored forms of documents-catalogue entries and of items that own documents,
 * resolves bracketed captions to catalogue entries, and supplies the shared module pointer and the
 * file dialog texts. A document reaches its entry through that pointer, so the search finds
 * nothing until SetDM_CatDoc has been called. Load and Store must keep the same order, base record
 * first.
 */
#include "catalogue/documents/CatDocItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocModule.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

ZRG_STREAM_CLASS_INHERITED(TDocItem, TDocItem0)
ZRG_STREAM_CLASS(TCatDocItem, TSDPCatItem, 355)
ZRG_STREAM_CLASS(TCatDocViewerItem, TSDPCatItem, 358)

namespace {
QPointer<TDM_CatDoc> &CatDocInstance()
{
    static QPointer<TDM_CatDoc> instance;
    return instance;
}
constexpr qint32 KDocDialogTitleText = 3382; // "Dokument öffnen"
constexpr qint32 KAllFilesText = 3379;       // "Alle Dateien"
} // namespace

// ------------------------------------------------------------------ TDocItem

TDocItem::TDocItem() = default;
TDocItem::~TDocItem() = default;

// Cuts one character off each end of the caption, so "<AB>" (size 4) gives mid(1, 2), which is
// "AB". The result is null for an ordinary document, without a module, or when the module finds no
// such entry.
TCatItem *TDocItem::GetCatItem() const
{
    if (!IsDocItem())
        return nullptr;
    const QString caption = GetCaption();
    TDM_CatDoc *module = DM_CatDoc();
    return module ? module->FindDocEntry(caption.mid(1, caption.size() - 2)) : nullptr;
}

// ------------------------------------------------------------------ TCatDocItem

TCatDocItem::TCatDocItem() = default;
TCatDocItem::~TCatDocItem() = default;

void TCatDocItem::Load(TObjectStream &stream)
{
    TSDPCatItem::Load(stream);
    // The level travels as a signed 16-bit number and the casts restore it: 40000 is written as
    // -25536 and read back as 40000.
    FTreeLevel = quint16(stream.ReadInt16());
}

void TCatDocItem::Store(TObjectStream &stream)
{
    TSDPCatItem::Store(stream);
    stream.WriteInt16(qint16(FTreeLevel));
}

void TCatDocItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the copy target must be a TCatDocItem.
    static_cast<TCatDocItem &>(target).FTreeLevel = FTreeLevel;
}

// ------------------------------------------------------------------ TCatDocViewerItem

TCatDocViewerItem::TCatDocViewerItem()
    : FDocs(std::make_unique<TObjectCollection>(0, &TDocItem::StaticClass()))
{
}

TCatDocViewerItem::~TCatDocViewerItem() = default;

void TCatDocViewerItem::AddDocItem(TDocItem *item) { FDocs->Add(item); }

void TCatDocViewerItem::Load(TObjectStream &stream)
{
    TSDPCatItem::Load(stream);
    // Empties the list first, so loading into a used item replaces its documents and does not
    // append to them.
    FDocs->FreeAll();
    FDocs->LoadOfClass(&TDocItem::StaticClass(), stream);
}

void TCatDocViewerItem::Store(TObjectStream &stream)
{
    TSDPCatItem::Store(stream);
    // The count precedes the documents in the stream, so the shown ones are gathered before
    // anything is written. With five documents of which two are hidden, it writes 3 and then three
    // records; the list in memory keeps all five.
    QList<TDocItem *> shown;
    for (qint32 i = 0; i < FDocs->Count(); ++i)
        if (auto *doc = FDocs->ItemAs<TDocItem>(i); doc && doc->IsShown())
            shown.append(doc);
    stream.WriteInteger(qint32(shown.size()));
    for (TDocItem *doc : shown)
        doc->Store(stream);
}

// Since the copy is a TSDPCatItem, CopyFieldsTo must pass on base fields only and must not cast
// its target to this class.
TStreamableObject *TCatDocViewerItem::NewCopyTarget() { return new TSDPCatItem(); }

void TCatDocViewerItem::CopyFieldsTo(TStreamableObject &target) { TSDPCatItem::CopyFieldsTo(target); }

TDM_CatDoc *DM_CatDoc() { return CatDocInstance(); }
void SetDM_CatDoc(TDM_CatDoc *module) { CatDocInstance() = module; }

TFileVerInfo &DocCatalogueFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDDOC1.00")}, true);
    return info;
}

QString DocumentFileDialogTitle() { return LoadNumberedText(KDocDialogTitleText); }

QString DocumentFileDialogFilter()
{
    QString filter = LoadNumberedText(KAllFilesText) + QStringLiteral(" (*.*)|*.pdf;*.doc;*.rtf;*.xls;*.htm;*.html;|");
    const QStringList extensions{QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("rtf"),
                                 QStringLiteral("xls"), QStringLiteral("htm"), QStringLiteral("html")};
    // Appends pairs such as "pdf|*.pdf" after the combined entry, whose closing bar already
    // separates them. A new extension has to be added both to that entry's pattern and to this
    // list.
    QStringList entries;
    for (const QString &ext : extensions)
        entries.append(ext + QStringLiteral("|*.") + ext);
    return filter + entries.join(QLatin1Char('|'));
}

QString DocumentFileDialogDefaultExt() { return QStringLiteral("pdf;doc;rtf;xls;htm;html,"); }
