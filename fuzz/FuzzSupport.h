#pragma once
// What every fuzz target shares: the start-up (an offscreen QGuiApplication, settings in a
// temporary folder, message boxes off, log output dropped), the reader's contract and the seed
// writer. A target is one source fuzz/<name>_fuzz.cpp ending in ZRG_FUZZ_TARGET(init, seeds, run).
//
// Every reader of outside data has a target, added in the same change as the reader. A target is
// built by clang in the tests' sanitizer build, build/test (-DZRG_FUZZ=ON: every library with
// fuzzer-no-link, address and undefined sanitizers; the targets link libFuzzer), listed in fuzz/CMakeLists.txt
// (zrg_add_fuzz_target with only the engine libraries the reader needs) and feeds its input to the
// reader from memory: OpenBytesAsFile for a file of a format, TObjectXMLStream::LoadFromData, or the
// reader's own file opener (the catalogue file hook, an override of OpenProjectStream). Success, the
// stream-error family or the reader's numbered failure keep the contract; anything else, a
// sanitizer report, a leak, an allocation over 512 MiB or more than 2 s for one input is a finding.
// Readers followed by a save also check that a failed load writes nothing.
//
// fuzz/corpus/<name>/ holds the seeds (seed-*, written by the target itself through
// scripts/fuzz-seeds.sh) and one regression input per mended finding (regress-<what>);
// fuzz/dict/<name>.dict holds the format's signatures, codes, tags and magic numbers.
// scripts/fuzz.sh [-j N] [-k] [seconds] [names] builds and runs the targets (new inputs to
// build/test/fuzz-runs/corpus/, reproducers to build/test/fuzz-runs/findings/); CI runs every target 10 s. A finding is
// mended in the reader, with a unit test. The address sanitizer keeps freed pages
// (allocator_release_to_os_interval_ms=-1): returning them stalled for seconds on a busy machine
// and showed as 2-s timeouts of inputs that take milliseconds alone.
#include "lib/streams/ObjectStream.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class TStreamableObject;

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
    // Adds what Write writes as headerless data with its variant byte twice: plain as "seed-<name>"
    // and compressed as "seed-<name>-z".
    void AddPlainAndCompressed(const QString &name, quint8 variant, const std::function<void(TObjectStream &)> &write,
                               bool textWidth = true);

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

// Reads an object of the class Item from the input's headerless data within the readers' contract:
// Read (by default the object's Load) reads a fresh object from a stream over the data, the stream
// is finished, and Use asks the object what the program asks it. Answers false when the reader
// failed.
template <class TItem>
bool ReadFuzzItem(const TFuzzInput &input, const std::function<void(TItem &)> &use,
                  const std::function<void(TItem &, TObjectStream &)> &read = {}, bool textWidth = true)
{
    return ReadsWithinContract([&] {
        auto stream = FuzzStream(input, textWidth);
        TItem item;
        if (read)
            read(item, *stream);
        else
            item.Load(*stream);
        FinishFuzzStream(*stream);
        use(item);
    });
}

// What follows every read: the object writes itself again (then in its result form when asked)
// and makes its copy.
void StoreAndCopy(TStreamableObject &object, bool asResult = false);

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
