/*
 * Feeds arbitrary bytes to the catalogue readers and builds the seed inputs such runs start from.
 * The input lies in one file-wide buffer, and a hook on catalogue file opening serves that buffer
 * in place of a disk file, so the catalogue classes run their normal load paths. Seeding needs
 * real files and removes the hook; it has to be installed again before a run. A run loads,
 * exercises what was loaded and writes it back to memory, while a refused load is checked to store
 * nothing.
 */
#include "CatalogueFuzz.h"
#include "ProgramItems.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"

#include "records/values/ErrorsWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The opening hooks look at this buffer when a file is opened, not when they are installed, so new
// bytes take effect without installing a hook again.
QByteArray GBytes; // the input being run

QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Katalog.dat"); }
QString StoredName() { return FuzzScratchFolder() + QStringLiteral("/Gespeichert.dat"); }

// Catalogue items of every class the catalogue layer registers, with symbols and descriptions.
void FillCatalogue(TCustomCat &cat)
{
    int number = 0;
    for (auto &object : OneOfEachClass()) {
        auto *item = dynamic_cast<TCatItem *>(object.get());
        if (!item)
            continue;
        // Counts only the catalogue items, so objects of other classes leave no gap: the first two
        // items get types 1 and 2 and symbols K1 and K2.
        ++number;
        item->SetTyp(number);
        item->SetSymbol(QStringLiteral("K%1").arg(number));
        item->SetDescription(QStringLiteral("Heizkörper Typ %1").arg(number));
        // The smart pointer has to give the item up before the catalogue takes the raw pointer;
        // otherwise the item would be deleted with the list while the catalogue still refers to
        // it.
        object.release();
        cat.AddItem(item, false);
    }
}

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The old 16-bit form: word count, capacity and 10, then per record its end position and the
// object in its 16-bit form.
QByteArray ShortForm(TCustomCat &cat, bool compressed)
{
    const QString name = FuzzScratchFolder() + QStringLiteral("/short.dat");
    {
        bool z = compressed;
        auto stream = TObjectStream::CreateFileEx(0, name, &FuzzCatalogueInfo(), fmCreate, z, false, false);
        TCatCollection &items = cat.GetItems();
        stream->WriteWord(quint16(items.Count()));
        stream->WriteWord(quint16(items.Count()));
        stream->WriteWord(10);
        for (qint32 i = 0; i < items.Count(); ++i) {
            // Each record goes to its own memory stream first, because its size must be known
            // before the end position in front of it can be written.
            TObjectStream record;
            record.SetTextWidth(false);
            record.WriteObject16(items.At(i));
            const QByteArray bytes = record.MemoryData();
            // The 4 is the size of the end position itself. At position 100 with a 50-byte record,
            // 154 is written and the record fills bytes 104 to 153.
            stream->WriteInteger(qint32(stream->GetPosition() + 4 + bytes.size()));
            stream->Write(bytes.constData(), bytes.size());
        }
        // The stream is closed and destroyed inside this block, so the file is complete before it
        // is read back.
        stream->Close();
    }
    return ReadFile(name);
}

// The uncompressed form takes the catalogue's own file writer; for the compressed one the stream
// is opened here with the flag set, and only the contents come from the catalogue.
QByteArray CurrentForm(TCustomCat &cat, bool compressed, bool unicode)
{
    const QString name = FuzzScratchFolder() + QStringLiteral("/current.dat");
    if (!compressed) {
        cat.StoreToFile(name, &FuzzCatalogueInfo(), unicode);
    } else {
        bool z = true;
        auto stream = TObjectStream::CreateFileEx(0, name, &FuzzCatalogueInfo(), fmCreate, z, unicode, false);
        cat.StoreToStream(*stream);
        stream->Close();
    }
    return ReadFile(name);
}

// A failed load must leave nothing to store: the catalogue refuses, and no file appears.
void CheckFailedLoadWritesNothing(TCustomCat &cat)
{
    if (!cat.GetLoadFailed())
        FuzzFinding(QStringLiteral("a failed catalogue load is not marked as failed"));
    // The store has to be tried before the file is looked for. The second test catches a store
    // that reports failure but still leaves a file.
    if (cat.StoreToFile(StoredName(), &FuzzCatalogueInfo(), true) || QFile::exists(StoredName()))
        FuzzFinding(QStringLiteral("a catalogue whose load failed was stored"));
}

// What users do with a loaded catalogue: finds by every key.
void Exercise(TCustomCat &cat)
{
    // K1 and K2 are symbols that the seed catalogue contains, so inputs close to a seed can reach
    // the found case. The results are ignored; only the lookups themselves matter.
    cat.FindBySymbol(QStringLiteral("K1"), false);
    cat.FindByDisplaySymbol(QStringLiteral("K2"), true);
    cat.FindBySymbolCRC(0);
}

} // namespace

TFileVerInfo &FuzzCatalogueInfo()
{
    // Built on the first call and shared by reference from then on, so a change to it, such as
    // another write index, is seen by later users.
    static TFileVerInfo info({QStringLiteral("ZRGKATALOG20"), QStringLiteral("ZRGKATALOG10")});
    return info;
}

void InitCatalogueFuzz()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    // An opener that names no version info gets the shared one.
    CatalogueFileHooks().OpenStream = [](const QString &fileName, TFileVerInfo *info) {
        return OpenBytesAsFile(GBytes, fileName, info ? *info : FuzzCatalogueInfo());
    };
}

void SetCatalogueFuzzBytes(const QByteArray &data) { GBytes = data; }

void ReadCatalogueFilesFromDisk() { CatalogueFileHooks().OpenStream = nullptr; }

void AddCatalogueSeed(TFuzzSeeds &seeds, const QString &name, TCat &cat, TFileVerInfo &info, qint32 writeIndex,
                      const QByteArray &prefix)
{
    const QString file = seeds.ScratchFile(name);
    info.SetWriteIndex(writeIndex);
    cat.StoreToFile(file, &info, true);
    // The info belongs to the caller and may be used again, so the write index goes back to 0
    // straight after the store.
    info.SetWriteIndex(0);
    if (!prefix.isEmpty()) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return;
        // The whole file is read and closed before it is reopened for writing, since opening it
        // that way empties it. If either open or the write fails, no seed is added.
        const QByteArray bytes = prefix + in.readAll();
        in.close();
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return;
    }
    seeds.AddFile(name, file);
}

void AddCatalogueFileSeeds(TFuzzSeeds &seeds, const QString &name, const QString &fileName, TFileVerInfo &info,
                           const std::function<void(TCat &cat)> &fill)
{
    ReadCatalogueFilesFromDisk();
    // The fill function runs once per text width on a fresh catalogue, so it must be callable
    // twice. A name "abc" gives the seeds "abc" and "abc-8bit".
    for (const bool unicode : {true, false}) {
        TCat cat;
        fill(cat);
        const QString file = seeds.ScratchFile(fileName);
        cat.StoreToFile(file, &info, unicode);
        seeds.AddFile(unicode ? name : name + QStringLiteral("-8bit"), file);
    }
}

void InstallCatalogueBytes(TFileVerInfo &(*info)())
{
    // Keeps the function rather than its result; it is called only when an opener names no info.
    CatalogueFileHooks().OpenStream = [info](const QString &fileName, TFileVerInfo *named) {
        return OpenBytesAsFile(GBytes, fileName, named ? *named : info());
    };
}

void RunCatalogueFile(const QByteArray &data, const QString &fileName, TFileVerInfo &info, const QString &what,
                      const std::function<void(TCat &cat)> &exercise)
{
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    GBytes = data;
    {
        TCat cat;
        // Keeps the extension of the tested file: "abc.dat" leads to "Gespeichert.dat".
        const QString stored = FuzzScratchFolder() + QStringLiteral("/Gespeichert.") + QFileInfo(fileName).suffix();
        if (!cat.LoadFromFile(fileName, &info, false, false)) {
            if (!cat.GetLoadFailed())
                FuzzFinding(QStringLiteral("%1: a failed load is not marked as failed").arg(what));
            if (cat.StoreToFile(stored, &info, true) || QFile::exists(stored))
                FuzzFinding(QStringLiteral("%1: stored although its load failed").arg(what));
        } else {
            exercise(cat);
            // Whatever loaded must also be writable, here into a memory stream so that no file is
            // left.
            ReadsWithinContract([&] {
                TObjectStream out;
                cat.StoreToStream(out);
            });
        }
    }
    GBytes.clear();
}

void CatalogueSeeds(TFuzzSeeds &seeds, TCatalogueFuzzForm form)
{
    ReadCatalogueFilesFromDisk();
    TCat cat;
    FillCatalogue(cat);
    TCat empty;
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        // An index form reads the same files as its full counterpart, so both share seeds: four
        // for the 16-bit forms, six for the current ones.
        if (form == TCatalogueFuzzForm::Short || form == TCatalogueFuzzForm::Index16) {
            seeds.Add("items16" + suffix, ShortForm(cat, z));
            seeds.Add("empty16" + suffix, ShortForm(empty, z));
        } else {
            seeds.Add("items" + suffix, CurrentForm(cat, z, true));
            seeds.Add("items-8bit" + suffix, CurrentForm(cat, z, false));
            seeds.Add("empty" + suffix, CurrentForm(empty, z, true));
        }
    }
}

void RunCatalogue(const QByteArray &data, TCatalogueFuzzForm form)
{
    GBytes = data;
    // The options come from the input's length, so the same input always runs the same way. A
    // length of 6 sorts and keeps the stream open, 4 only sorts, and 9 only keeps it open.
    const bool sorted = data.size() % 2 == 0;
    switch (form) {
    case TCatalogueFuzzForm::Current:
    case TCatalogueFuzzForm::Short: {
        // The reader itself: success or the stream-error family.
        ReadsWithinContract([&] {
            // Opens the bytes directly, without the hook, so the collection reader is tried apart
            // from the catalogue around it.
            auto stream = OpenBytesAsFile(data, CatalogueName(), FuzzCatalogueInfo());
            TCatCollection items;
            items.SetSorted(sorted);
            if (form == TCatalogueFuzzForm::Current)
                items.LoadFromStream(*stream);
            else
                items.LoadFromStream16(*stream);
            stream->Close();
        });
        // The catalogue component: a numbered failure, after which it stores nothing.
        TCat cat;
        const bool ok = form == TCatalogueFuzzForm::Current
                            ? cat.LoadFromFile(CatalogueName(), &FuzzCatalogueInfo(), sorted, false)
                            : cat.LoadFromFile16(CatalogueName(), &FuzzCatalogueInfo(), sorted, false);
        if (!ok) {
            CheckFailedLoadWritesNothing(cat);
        } else {
            Exercise(cat);
            // What loaded can be written again.
            ReadsWithinContract([&] {
                TObjectStream out;
                cat.StoreToStream(out);
            });
        }
        break;
    }
    case TCatalogueFuzzForm::Index:
    case TCatalogueFuzzForm::Index16: {
        TIndCat cat;
        // Set before loading, because the load is what opens the stream.
        cat.SetKeepStreamOpen(data.size() % 3 == 0);
        ReadsWithinContract([&] {
            if (form == TCatalogueFuzzForm::Index)
                cat.LoadFromFile(CatalogueName(), &FuzzCatalogueInfo(), sorted, false);
            else
                cat.LoadIndexFromFile16(CatalogueName(), &FuzzCatalogueInfo(), sorted, false);
        });
        // Runs in its own guarded call, apart from the load, so the lookups are also tried on the
        // index a failed load leaves behind.
        ReadsWithinContract([&] { Exercise(cat); });
        // The full items behind the first entries, read from the file on demand.
        const qint32 count = cat.HasCollection() ? cat.GetItems().Count() : 0;
        // At most four entries are read in full, which bounds the work per input: of 10 entries, 0
        // to 3 are loaded. Each has its own guarded call.
        for (qint32 i = 0; i < count && i < 4; ++i)
            ReadsWithinContract([&] {
                std::unique_ptr<TCatItem> full(cat.LoadFullItem(dynamic_cast<TCatItem *>(cat.GetItems().At(i))));
            });
        break;
    }
    }
    // The catalogues above are already destroyed here, so none of them outlives the bytes it was
    // loaded from.
    GBytes.clear();
}
