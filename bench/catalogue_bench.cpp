// Catalogue benchmarks. Google Benchmark times storing and loading a catalogue file of 50,000
// items (full items and index entries) and finds by symbol, display symbol and symbol hash, hits
// and misses. Then, in the same run and over the same rows, each measured case is set beside two
// anchors: an SQLite table with an index on the symbol (case ignored), and a hash map built from
// the same symbols; the figures are printed as ratios with their goals.
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/TextChecksums.h"
#include "records/RecordsRegistration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <time.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <cstdio>
#include <random>
#include <vector>

namespace {

class TBenchCatItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
};

constexpr qint64 KItems = 50000;

TFileVerInfo &BenchInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRGBENCHCAT1")});
    return info;
}

QString SymbolOf(qint64 i) { return QStringLiteral("HK%1").arg(i, 6, 10, QLatin1Char('0')); }

// The row of item i: what the catalogue item and the anchors' rows hold.
struct TRow {
    qint32 Typ = 0;
    quint32 Flags = 1;
    double Date = 0;
    QString Symbol, Description, Producer, Picture;
};

TRow RowOf(qint64 i)
{
    TRow row;
    row.Typ = qint32(i % 40);
    row.Date = 45000 + double(i % 365);
    row.Symbol = SymbolOf(i);
    row.Description = QStringLiteral("Heizkörper Typ %1, Bauhöhe 600 mm").arg(i % 40);
    row.Producer = QStringLiteral("Werk %1").arg(i % 17);
    row.Picture = QStringLiteral("BILD%1").arg(i % 40);
    return row;
}

TBenchCatItem *ItemOf(qint64 i)
{
    const TRow row = RowOf(i);
    auto *item = new TBenchCatItem;
    item->SetTyp(row.Typ);
    item->SetLastUpdateDate(row.Date);
    item->SetSymbol(row.Symbol);
    item->SetDescription(row.Description);
    item->SetProducer(row.Producer);
    item->SetPictureSymbol(row.Picture);
    return item;
}

// The file's pages leave the page cache, so that the next read comes from the disk.
void DropFromCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// A catalogue file of n items beside the other files of the run.
QString CatalogueFile(const QTemporaryDir &dir, qint64 n = KItems)
{
    const QString path = dir.filePath(QStringLiteral("bench%1.cat").arg(n));
    if (QFile::exists(path))
        return path;
    TCat cat;
    for (qint64 i = 0; i < n; ++i)
        cat.AddItem(ItemOf(i), false);
    cat.StoreToFile(path, &BenchInfo(), true);
    return path;
}

QTemporaryDir &BenchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// ------------------------------------------------------------------ Google Benchmark cases

void BM_StoreCatalogue(benchmark::State &state)
{
    TCat cat;
    cat.LoadFromFile(CatalogueFile(BenchDir()), &BenchInfo(), true, false);
    for (auto _ : state)
        cat.StoreToFile(BenchDir().filePath(QStringLiteral("out.cat")), &BenchInfo(), true);
    state.SetItemsProcessed(state.iterations() * KItems);
}

void BM_LoadCatalogue(benchmark::State &state)
{
    const QString path = CatalogueFile(BenchDir());
    for (auto _ : state) {
        TCat cat;
        cat.LoadFromFile(path, &BenchInfo(), true, false);
        benchmark::DoNotOptimize(cat.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * KItems);
}

void BM_LoadIndex(benchmark::State &state)
{
    const QString path = CatalogueFile(BenchDir());
    for (auto _ : state) {
        TIndCat cat;
        cat.GetItems().LoadIndexFromFile(path, nullptr, true, false, &BenchInfo());
        benchmark::DoNotOptimize(cat.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * KItems);
}

// Finds in a loaded catalogue of 50,000 items; each iteration is one find. Hits ask for symbols
// that are there (in lower case: finds ignore case), misses for symbols that are not.
template <class F> void RunFinds(benchmark::State &state, bool hits, F &&find)
{
    TCat cat;
    cat.LoadFromFile(CatalogueFile(BenchDir()), &BenchInfo(), true, false);
    QStringList symbols;
    for (qint64 i = 0; i < KItems; i += 997)
        symbols << (hits ? SymbolOf(i).toLower() : SymbolOf(i) + QStringLiteral("X"));
    qsizetype next = 0;
    find(cat, symbols[0]); // builds the find index once
    for (auto _ : state) {
        benchmark::DoNotOptimize(find(cat, symbols[next]));
        next = (next + 1) % symbols.size();
    }
}

auto BySymbol = [](TCat &cat, const QString &s) { return cat.FindBySymbol(s, true); };
auto ByDisplaySymbol = [](TCat &cat, const QString &s) { return cat.FindByDisplaySymbol(s, true); };
auto BySymbolCRC = [](TCat &cat, const QString &s) { return cat.FindBySymbolCRC(quint32(Crc32OfText(s.toUpper()))); };

void BM_FindBySymbol(benchmark::State &state) { RunFinds(state, true, BySymbol); }
void BM_FindBySymbolMiss(benchmark::State &state) { RunFinds(state, false, BySymbol); }
void BM_FindByDisplaySymbol(benchmark::State &state) { RunFinds(state, true, ByDisplaySymbol); }
void BM_FindByDisplaySymbolMiss(benchmark::State &state) { RunFinds(state, false, ByDisplaySymbol); }
void BM_FindBySymbolCRC(benchmark::State &state) { RunFinds(state, true, BySymbolCRC); }
void BM_FindBySymbolCRCMiss(benchmark::State &state) { RunFinds(state, false, BySymbolCRC); }

// ------------------------------------------------------------------ anchors

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class F> double Time(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(start);
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The processor time of this thread (user and system, page faults included): for work in memory,
// where time given to other processes of a busy machine would only add noise.
template <class F> double CpuTime(F &&f)
{
    const double start = ThreadSeconds();
    f();
    return ThreadSeconds() - start;
}

// An SQLite table of the rows with an index on the symbol that ignores case, in a database file.
class TSqliteAnchor {
public:
    explicit TSqliteAnchor(const QString &path)
        : FPath(path)
    {
        QFile::remove(path);
        sqlite3_open(QFile::encodeName(path).constData(), &FDb);
        Exec("PRAGMA journal_mode=OFF");
        Exec("PRAGMA synchronous=OFF");
        Exec("CREATE TABLE items(symbol TEXT NOT NULL COLLATE NOCASE, typ INTEGER, flags INTEGER, date REAL,"
             " description TEXT, producer TEXT, picture TEXT)");
        Exec("CREATE INDEX items_symbol ON items(symbol)");
        sqlite3_prepare_v2(FDb, "INSERT INTO items VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &FInsert, nullptr);
        sqlite3_prepare_v2(FDb, "SELECT rowid, typ, flags, date, description, producer, picture FROM items WHERE symbol = ?1",
                           -1, &FFind, nullptr);
    }
    ~TSqliteAnchor()
    {
        sqlite3_finalize(FInsert);
        sqlite3_finalize(FFind);
        sqlite3_close(FDb);
    }
    void Exec(const char *sql) { sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr); }
    void Insert(const TRow &row)
    {
        Bind(FInsert, 1, row.Symbol);
        sqlite3_bind_int(FInsert, 2, row.Typ);
        sqlite3_bind_int64(FInsert, 3, row.Flags);
        sqlite3_bind_double(FInsert, 4, row.Date);
        Bind(FInsert, 5, row.Description);
        Bind(FInsert, 6, row.Producer);
        Bind(FInsert, 7, row.Picture);
        sqlite3_step(FInsert);
        sqlite3_reset(FInsert);
    }
    // Whether a row has the symbol; a hit reads the row's fields.
    bool Find(const QString &symbol)
    {
        Bind(FFind, 1, symbol);
        bool found = false;
        if (sqlite3_step(FFind) == SQLITE_ROW) {
            found = true;
            TRow row = ReadRow(FFind, 1);
            benchmark::DoNotOptimize(row);
        }
        sqlite3_reset(FFind);
        return found;
    }
    // Every row into memory, as heap rows with their texts.
    std::vector<TRow *> LoadAll()
    {
        std::vector<TRow *> rows;
        sqlite3_stmt *all = nullptr;
        sqlite3_prepare_v2(FDb, "SELECT symbol, typ, flags, date, description, producer, picture FROM items", -1, &all,
                           nullptr);
        while (sqlite3_step(all) == SQLITE_ROW) {
            auto *row = new TRow(ReadRow(all, 1));
            row->Symbol = Text(all, 0);
            rows.push_back(row);
        }
        sqlite3_finalize(all);
        return rows;
    }
    QString Path() const { return FPath; }

private:
    static void Bind(sqlite3_stmt *statement, int index, const QString &text)
    {
        sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    static QString Text(sqlite3_stmt *statement, int column)
    {
        const void *data = sqlite3_column_text16(statement, column);
        return QString(static_cast<const QChar *>(data), sqlite3_column_bytes16(statement, column) / 2);
    }
    static TRow ReadRow(sqlite3_stmt *statement, int first)
    {
        TRow row;
        row.Typ = sqlite3_column_int(statement, first);
        row.Flags = quint32(sqlite3_column_int64(statement, first + 1));
        row.Date = sqlite3_column_double(statement, first + 2);
        row.Description = Text(statement, first + 3);
        row.Producer = Text(statement, first + 4);
        row.Picture = Text(statement, first + 5);
        return row;
    }
    QString FPath;
    sqlite3 *FDb = nullptr;
    sqlite3_stmt *FInsert = nullptr;
    sqlite3_stmt *FFind = nullptr;
};

std::unique_ptr<TSqliteAnchor> SqliteOf(qint64 n)
{
    auto anchor = std::make_unique<TSqliteAnchor>(BenchDir().filePath(QStringLiteral("bench%1.db").arg(n)));
    anchor->Exec("BEGIN");
    for (qint64 i = 0; i < n; ++i)
        anchor->Insert(RowOf(i));
    anchor->Exec("COMMIT");
    return anchor;
}

// The hash map anchor: rows by their symbol in lower case.
using THashAnchor = QHash<QString, TRow *>;

// What a load costs in memory, seen two ways: the allocator's whole heap in use (the blocks in all
// its arenas and the blocks it mapped on their own) and the process's resident anonymous memory.
// Another allocator than glibc's leaves mallinfo2 at 0: the heap figure is then unknown.
struct TMemoryUse {
    qint64 Heap = 0;
    qint64 Resident = 0;
};

qint64 ResidentAnonymous()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').front().toLongLong() * 1024;
    return 0;
}

TMemoryUse MemoryUse()
{
    // Free pages go back first, so that the resident figure counts what is held.
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return {qint64(info.uordblks + info.hblkhd), ResidentAnonymous()};
}

TMemoryUse operator-(const TMemoryUse &a, const TMemoryUse &b) { return {a.Heap - b.Heap, a.Resident - b.Resident}; }

qint64 FileSize(const QString &path) { return QFileInfo(path).size(); }

void FreeRows(std::vector<TRow *> &rows)
{
    for (TRow *row : rows)
        delete row;
    rows.clear();
}

const char *Verdict(bool met) { return met ? "met" : "NOT met"; }

// ------------------------------------------------------------------ the report

constexpr int KRounds = 5;

bool ReportLoad()
{
    // Cold: the file leaves the page cache before each load, for the catalogue and the database.
    const QString path = CatalogueFile(BenchDir());
    auto sqlite = SqliteOf(KItems);
    double cat = 1e9, db = 1e9, catWarm = 1e9, dbWarm = 1e9;
    // The catalogue is freed outside the time, as the anchor's rows are.
    auto load = [&path] {
        auto c = std::make_unique<TCat>();
        const double time = Time([&] {
            c->LoadFromFile(path, &BenchInfo(), true, false);
            benchmark::DoNotOptimize(c->GetItem(0));
        });
        return time;
    };
    for (int round = 0; round < KRounds; ++round) {
        DropFromCache(path);
        cat = std::min(cat, load());
        catWarm = std::min(catWarm, load());
        DropFromCache(sqlite->Path());
        std::vector<TRow *> rows;
        db = std::min(db, Time([&] { rows = sqlite->LoadAll(); }));
        FreeRows(rows);
        dbWarm = std::min(dbWarm, Time([&] { rows = sqlite->LoadAll(); }));
        FreeRows(rows);
    }
    const double ratio = cat / db;
    std::printf("\nLoad of %lld items into memory, best of %d rounds\n", static_cast<long long>(KItems), KRounds);
    std::printf("  cold file:  catalogue %7.2f ms   SQLite rows %7.2f ms   ratio %.2f (goal at most 1: %s)\n", cat * 1e3,
                db * 1e3, ratio, Verdict(ratio <= 1));
    std::printf("  warm file:  catalogue %7.2f ms   SQLite rows %7.2f ms   ratio %.2f\n", catWarm * 1e3, dbWarm * 1e3,
                catWarm / dbWarm);
    return ratio <= 1;
}

bool ReportFinds()
{
    TCat cat;
    cat.LoadFromFile(CatalogueFile(BenchDir()), &BenchInfo(), true, false);
    auto sqlite = SqliteOf(KItems);
    std::vector<TRow *> rows = sqlite->LoadAll();
    THashAnchor hash;
    hash.reserve(qsizetype(rows.size()));
    for (TRow *row : rows)
        hash.insert(row->Symbol.toLower(), row);
    QStringList hits, misses;
    for (qint64 i = 0; i < KItems; i += 97) {
        hits << SymbolOf(i).toLower();
        misses << SymbolOf(i) + QStringLiteral("X");
    }
    cat.FindBySymbol(hits[0], true);
    constexpr int KRepeat = 20;
    auto perFind = [&](auto &&find, const QStringList &symbols) {
        double best = 1e9;
        for (int round = 0; round < KRounds; ++round)
            best = std::min(best, Time([&] {
                                for (int r = 0; r < KRepeat; ++r)
                                    for (const QString &s : symbols)
                                        benchmark::DoNotOptimize(find(s));
                            }));
        return best / (KRepeat * symbols.size()) * 1e9;
    };
    auto catFind = [&](const QString &s) { return cat.FindBySymbol(s, true) != nullptr; };
    auto catDisplay = [&](const QString &s) { return cat.FindByDisplaySymbol(s, true) != nullptr; };
    auto dbFind = [&](const QString &s) { return sqlite->Find(s); };
    auto hashFind = [&](const QString &s) { return hash.value(s.toLower()) != nullptr; };
    const double catHit = perFind(catFind, hits), catMiss = perFind(catFind, misses);
    const double dispHit = perFind(catDisplay, hits), dispMiss = perFind(catDisplay, misses);
    const double dbHit = perFind(dbFind, hits), dbMiss = perFind(dbFind, misses);
    const double hashHit = perFind(hashFind, hits), hashMiss = perFind(hashFind, misses);
    std::printf("\nFinds by symbol (case ignored) among %lld items, ns per find\n", static_cast<long long>(KItems));
    std::printf("  catalogue, symbol:          hit %7.0f   miss %7.0f   miss/hit %.2f (goal at most 2: %s)\n", catHit,
                catMiss, catMiss / catHit, Verdict(catMiss <= 2 * catHit));
    std::printf("  catalogue, display symbol:  hit %7.0f   miss %7.0f   miss/hit %.2f (goal at most 2: %s)\n", dispHit,
                dispMiss, dispMiss / dispHit, Verdict(dispMiss <= 2 * dispHit));
    std::printf("  SQLite, index on symbol:    hit %7.0f   miss %7.0f   catalogue/SQLite: hit %.2f, miss %.2f\n", dbHit,
                dbMiss, catHit / dbHit, catMiss / dbMiss);
    std::printf("  hash map:                   hit %7.0f   miss %7.0f   catalogue/hash map: hit %.2f, miss %.2f\n",
                hashHit, hashMiss, catHit / hashHit, catMiss / hashMiss);
    FreeRows(rows);
    return catMiss <= 2 * catHit && dispMiss <= 2 * dispHit;
}

bool ReportEdits()
{
    // Edits with look-ups in a catalogue of 100,000 items: an item added and found, and an item's
    // symbol changed and found by the new one; against a full load of the same file.
    constexpr qint64 KLarge = 100000;
    constexpr int KEdits = 2000;
    const QString path = CatalogueFile(BenchDir(), KLarge);
    double load = 1e9;
    for (int round = 0; round < KRounds; ++round)
        load = std::min(load, Time([&] {
                            TCat c;
                            c.LoadFromFile(path, &BenchInfo(), true, false);
                            benchmark::DoNotOptimize(c.GetItem(0));
                        }));
    TCat cat;
    cat.LoadFromFile(path, &BenchInfo(), true, false);
    cat.FindBySymbol(SymbolOf(0), true);
    qint64 next = KLarge;
    const double add = Time([&] {
                           for (int k = 0; k < KEdits; ++k) {
                               cat.AddItem(ItemOf(next), false);
                               if (!cat.FindBySymbol(SymbolOf(next++), true))
                                   std::printf("added item not found\n");
                           }
                       }) /
                       KEdits;
    const double rename = Time([&] {
                              for (int k = 0; k < KEdits; ++k) {
                                  TCatItem *item = cat.GetCatItem(k * 37 % KLarge);
                                  const QString symbol = QStringLiteral("NEU%1").arg(k);
                                  item->SetSymbol(symbol);
                                  if (cat.FindBySymbol(symbol, true) != item)
                                      std::printf("renamed item not found\n");
                              }
                          }) /
                          KEdits;
    // Anchors: the same edits in SQLite and in the hash map.
    auto sqlite = SqliteOf(KLarge);
    const double dbAdd = Time([&] {
                             for (int k = 0; k < KEdits; ++k) {
                                 sqlite->Insert(RowOf(next + k));
                                 sqlite->Find(SymbolOf(next + k));
                             }
                         }) /
                         KEdits;
    THashAnchor hash;
    std::vector<TRow *> rows;
    for (qint64 i = 0; i < KLarge; ++i) {
        rows.push_back(new TRow(RowOf(i)));
        hash.insert(rows.back()->Symbol.toLower(), rows.back());
    }
    const double hashAdd = Time([&] {
                               for (int k = 0; k < KEdits; ++k) {
                                   rows.push_back(new TRow(RowOf(next + k)));
                                   hash.insert(rows.back()->Symbol.toLower(), rows.back());
                                   benchmark::DoNotOptimize(hash.value(SymbolOf(next + k).toLower()));
                               }
                           }) /
                           KEdits;
    FreeRows(rows);
    const double share = add / load;
    std::printf("\nEdits with look-ups in %lld items (%d each), us per edit and find\n", static_cast<long long>(KLarge),
                KEdits);
    std::printf("  catalogue: add + find %8.2f   rename + find %8.2f   full load %7.2f ms\n", add * 1e6, rename * 1e6,
                load * 1e3);
    std::printf("  add + find / full load: %.5f (goal under 0.01: %s)\n", share, Verdict(share < 0.01));
    std::printf("  SQLite insert + find %8.2f   hash map insert + find %8.2f   catalogue/SQLite %.2f\n", dbAdd * 1e6,
                hashAdd * 1e6, add / dbAdd);
    return share < 0.01 && rename / load < 0.01;
}

bool ReportShuffled()
{
    // Items added one by one in shuffled order to a sorted catalogue, the order read at the end;
    // processor time, for the catalogue and the anchors alike.
    constexpr int KShuffleRounds = 5;
    const qint64 sizes[] = {100000, 200000};
    double cat[2] = {1e9, 1e9}, db[2] = {1e9, 1e9}, hash[2] = {1e9, 1e9};
    // Each size has its rounds in a row: interleaved, the smaller size would always reuse the heap
    // the larger one left, while the larger one takes fresh pages from the system each round.
    for (int s = 0; s < 2; ++s)
        for (int round = 0; round < KShuffleRounds; ++round) {
            const qint64 n = sizes[s];
            std::vector<qint64> order(static_cast<size_t>(n));
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), std::mt19937(42));
            std::vector<TCatItem *> items;
            for (qint64 i : order)
                items.push_back(ItemOf(i));
            {
                TCat c;
                cat[s] = std::min(cat[s], CpuTime([&] {
                                      for (TCatItem *item : items)
                                          c.AddItem(item, false);
                                      benchmark::DoNotOptimize(c.GetItem(0));
                                  }));
                if (c.GetItem(0)->GetSymbol() != SymbolOf(0))
                    std::printf("shuffled items out of order\n");
            }
            std::vector<TRow> rows;
            for (qint64 i : order)
                rows.push_back(RowOf(i));
            {
                TSqliteAnchor sqlite(BenchDir().filePath(QStringLiteral("shuffled.db")));
                db[s] = std::min(db[s], CpuTime([&] {
                                     sqlite.Exec("BEGIN");
                                     for (const TRow &row : rows)
                                         sqlite.Insert(row);
                                     sqlite.Exec("COMMIT");
                                 }));
            }
            THashAnchor map;
            hash[s] = std::min(hash[s], CpuTime([&] {
                                   for (TRow &row : rows)
                                       map.insert(row.Symbol.toLower(), &row);
                               }));
        }
    const double ratio = cat[1] / cat[0];
    std::printf("\nAdding items in shuffled order, processor time, best of %d rounds\n", KShuffleRounds);
    std::printf("  catalogue: 100,000 %8.2f ms   200,000 %8.2f ms   ratio %.2f (goal at most 2.2: %s)\n", cat[0] * 1e3,
                cat[1] * 1e3, ratio, Verdict(ratio <= 2.2));
    std::printf("  SQLite:    100,000 %8.2f ms   200,000 %8.2f ms   ratio %.2f\n", db[0] * 1e3, db[1] * 1e3, db[1] / db[0]);
    std::printf("  hash map:  100,000 %8.2f ms   200,000 %8.2f ms   ratio %.2f\n", hash[0] * 1e3, hash[1] * 1e3,
                hash[1] / hash[0]);
    std::printf("  catalogue/SQLite at 200,000: %.2f\n", cat[1] / db[1]);
    return ratio <= 2.2;
}

bool ReportMemory()
{
    const QString path = CatalogueFile(BenchDir());
    const double file = double(FileSize(path));
    TMemoryUse catalogue;
    {
        const TMemoryUse before = MemoryUse();
        TCat cat;
        cat.LoadFromFile(path, &BenchInfo(), true, false);
        cat.FindBySymbol(SymbolOf(1), true); // with its find index
        catalogue = MemoryUse() - before;
    }
    auto sqlite = SqliteOf(KItems);
    const TMemoryUse rowsBefore = MemoryUse();
    std::vector<TRow *> rows = sqlite->LoadAll();
    THashAnchor hash;
    hash.reserve(qsizetype(rows.size()));
    for (TRow *row : rows)
        hash.insert(row->Symbol.toLower(), row);
    const TMemoryUse anchor = MemoryUse() - rowsBefore;
    const double database = double(FileSize(sqlite->Path()));
    FreeRows(rows);
    const bool heapKnown = catalogue.Heap > 0;
    const double heapRatio = double(catalogue.Heap) / file, residentRatio = double(catalogue.Resident) / file;
    const bool met = residentRatio <= 3 && (!heapKnown || heapRatio <= 3) && catalogue.Resident > 0;
    std::printf("\nMemory of %lld items, bytes per item: the allocator's heap in use (mapped blocks included) and "
                "resident anonymous memory\n",
                static_cast<long long>(KItems));
    std::printf("  its file %6.0f\n", file / KItems);
    if (heapKnown)
        std::printf("  catalogue with its find index, heap     %6.0f   ratio to the file %.2f (goal at most 3: %s)\n",
                    double(catalogue.Heap) / KItems, heapRatio, Verdict(heapRatio <= 3));
    else
        std::printf("  catalogue with its find index, heap: not reported by this allocator\n");
    std::printf("  catalogue with its find index, resident %6.0f   ratio to the file %.2f (goal at most 3: %s)\n",
                double(catalogue.Resident) / KItems, residentRatio, Verdict(residentRatio <= 3 && catalogue.Resident > 0));
    std::printf("  SQLite rows in memory with a hash map of the symbols: heap %6.0f, resident %6.0f;   database file "
                "%6.0f\n",
                double(anchor.Heap) / KItems, double(anchor.Resident) / KItems, database / KItems);
    return met;
}

} // namespace

ZRG_STREAM_CLASS(TBenchCatItem, TSDPPicBloCatItem, 0x7A000010)

BENCHMARK(BM_StoreCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBySymbol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBySymbolMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByDisplaySymbol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByDisplaySymbolMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBySymbolCRC)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBySymbolCRCMiss)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterStreamClass<TBenchCatItem>();
    benchmark::Initialize(&argc, argv);
    // --reports=memory,load,finds,edits,shuffled picks the reports that follow the Google
    // Benchmark cases (all when not given; none with --reports=).
    QStringList reports = {QStringLiteral("memory"), QStringLiteral("load"), QStringLiteral("finds"),
                           QStringLiteral("edits"), QStringLiteral("shuffled")};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--reports=")))
            reports = arg.mid(10).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    bool met = true;
    // The memory figure first, before any other case has grown the heap and left free pages in it
    // that another allocator might keep resident and reuse.
    if (reports.contains(QStringLiteral("memory")))
        met &= ReportMemory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (reports.contains(QStringLiteral("load")))
        met &= ReportLoad();
    if (reports.contains(QStringLiteral("finds")))
        met &= ReportFinds();
    if (reports.contains(QStringLiteral("edits")))
        met &= ReportEdits();
    if (reports.contains(QStringLiteral("shuffled")))
        met &= ReportShuffled();
    std::printf("\ngoals %s\n", met ? "met" : "NOT met");
    return 0;
}

#include "catalogue_bench.moc"
