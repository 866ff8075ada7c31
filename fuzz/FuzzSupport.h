#pragma once
// What every fuzz target shares: the start-up (an offscreen QGuiApplication, settings in a
// temporary folder, message boxes off, log output dropped), the reader's contract and the seed
// writer. A target is one source fuzz/<name>_fuzz.cpp ending in ZRG_FUZZ_TARGET(init, seeds, run).
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class TObjectStream;

// Reports a broken contract and aborts: libFuzzer keeps the input as a reproducer.
[[noreturn]] void FuzzFinding(const QString &what);

// Runs a reader: it must succeed or raise the stream-error family (EStreamError and its
// descendants). Any other exception is a finding. Answers false when the reader failed.
bool ReadsWithinContract(const std::function<void()> &read);

// The seed corpus of a target, written from the program's own writers.
class TFuzzSeeds {
public:
    explicit TFuzzSeeds(const QString &folder) : FFolder(folder) {}
    // Adds the seed "seed-<name>".
    void Add(const QString &name, const QByteArray &bytes);
    // A file in a scratch folder for writers that only write files; its bytes are read back by
    // AddFile.
    QString ScratchFile(const QString &name) const;
    void AddFile(const QString &name, const QString &fileName);

private:
    QString FFolder;
};

// Headerless data as readers inside a file meet them: a first byte chooses the reader's variant
// (its low bits) and whether the rest is compressed (bit 7, the stream's zlib layer).
struct TFuzzInput {
    quint8 Variant = 0;
    bool Compressed = false;
    QByteArray Data;
};
TFuzzInput SplitFuzzInput(const QByteArray &data);
// A stream over the input's data, decompressing when the input says so.
std::unique_ptr<TObjectStream> FuzzStream(const TFuzzInput &input, bool textWidth = true);
// Reads to the end of the data: for compressed data the check of the end mark and checksum.
void FinishFuzzStream(TObjectStream &stream);
// What a writer writes, headerless, as a seed with its variant byte; compressed when asked.
QByteArray FuzzSeed(quint8 variant, bool compressed, const std::function<void(TObjectStream &)> &write,
                    bool textWidth = true);

// A scratch folder of the running process (made once).
QString FuzzScratchFolder();

struct TFuzzTarget {
    void (*Init)();                    // registrations and hooks, after the common start-up
    void (*Seeds)(TFuzzSeeds &seeds);  // writes the seeds (ZRG_FUZZ_SEEDS=<folder>)
    void (*Run)(const QByteArray &data);
};

int FuzzInitialize(int *argc, char ***argv, const TFuzzTarget &target);
void FuzzRunOne(const uint8_t *data, size_t size);

#define ZRG_FUZZ_TARGET(init, seeds, run)                                                                             \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                                    \
    {                                                                                                                 \
        return FuzzInitialize(argc, argv, TFuzzTarget{init, seeds, run});                                             \
    }                                                                                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                                          \
    {                                                                                                                 \
        FuzzRunOne(data, size);                                                                                       \
        return 0;                                                                                                     \
    }
