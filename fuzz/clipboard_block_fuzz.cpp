// The program's block on the system clipboard, as another running copy of the program (or any
// other process) may have put it there: placed raw, announced, read when a paste asks for it. Item
// collections are pasted into a catalogue as the catalogue windows do; object streams are read to
// their end.
#include "FuzzSupport.h"
#include "ProgramItems.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/LibRegistration.h"
#include "lib/system/CustomClipboard.h"
#include "records/RecordsRegistration.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr qint32 KDataType = 71004;

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    ProgramClipboard(); // watches the system clipboard from now on
}

void Seeds(TFuzzSeeds &seeds)
{
    TCollectionClipboardData all(KDataType);
    for (auto &object : OneOfEachClass())
        all.Add(object.release());
    seeds.Add(QStringLiteral("items-all"), all.Block());
    seeds.Add(QStringLiteral("items-empty"), TCollectionClipboardData(KDataType).Block());
    TStreamClipboardData stream(KDataType);
    for (qint32 i = 0; i < all.Items().Count(); ++i)
        if (dynamic_cast<TCatItem *>(all.Items().At(i)))
            stream.Stream().WriteObject(all.Items().At(i));
    seeds.Add(QStringLiteral("stream-items"), stream.Block());
    seeds.Add(QStringLiteral("stream-empty"), TStreamClipboardData(KDataType).Block());
}

void Run(const QByteArray &data)
{
    auto *mime = new QMimeData;
    mime->setData(TCustomClipboard::MimeType(), data);
    QGuiApplication::clipboard()->setMimeData(mime);
    TCustomClipboardData *read = nullptr;
    ReadsWithinContract([&] { read = ProgramClipboard().GetData(); });
    TCat cat;
    cat.SetAllowDuplicates(data.size() % 2 == 0);
    auto paste = [&](TStreamableObject *object) {
        if (auto *item = dynamic_cast<TCatItem *>(object))
            ReadsWithinContract([&] {
                auto *copy = static_cast<TCatItem *>(item->MakeCopy());
                if (cat.AddItem(copy, true) < 0)
                    delete copy;
            });
    };
    if (auto *items = dynamic_cast<TCollectionClipboardData *>(read)) {
        for (qint32 i = 0; i < items->Items().Count(); ++i)
            paste(items->Items().At(i));
    } else if (auto *stream = dynamic_cast<TStreamClipboardData *>(read)) {
        ReadsWithinContract([&] {
            TObjectStream &s = stream->Stream();
            s.SetPosition(0);
            while (s.BytesLeft() > 0) {
                std::unique_ptr<TStreamableObject> object(s.ReadObject());
                paste(object.get());
            }
        });
    }
    cat.FindBySymbol(QStringLiteral("K1"), false);
    ProgramClipboard().Clear();
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
