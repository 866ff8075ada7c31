/*
 * Starts a fuzz target, passes it the inputs and turns headerless data into streams and back into
 * seeds. FuzzInitialize keeps the target in GTarget, and FuzzRunOne calls its Run for every input,
 * so start-up has to come first. When ZRG_FUZZ_SEEDS names a folder, the process writes the seeds
 * there and ends without running an input. SplitFuzzInput and FuzzSeed share one layout for the
 * first byte, so a change to either needs the same change in the other.
 */
#include "FuzzSupport.h"

#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {

TFuzzTarget GTarget{};

QString ExceptionDescription(const std::exception &e)
{
    // The pointer cast gives null for foreign exceptions, which then fall through to what().
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()), own->Message());
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()), QString::fromLocal8Bit(e.what()));
}

void DropMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Everything below fatal is dropped; a fatal message is printed and aborts, so it ends the run
    // like a finding.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void FuzzFinding(const QString &what)
{
    std::fprintf(stderr, "\n==== FINDING: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

bool ReadsWithinContract(const std::function<void()> &read)
{
    // The stream-error clause comes first, so the general clauses below never see a permitted
    // failure. FuzzFinding does not return, so those two clauses need no result.
    try {
        read();
        return true;
    } catch (const EStreamError &) {
        return false;
    } catch (const std::exception &e) {
        FuzzFinding(QStringLiteral("an exception outside the stream-error family: ") + ExceptionDescription(e));
    } catch (...) {
        FuzzFinding(QStringLiteral("an exception of no known class"));
    }
}

TFuzzInput SplitFuzzInput(const QByteArray &data)
{
    TFuzzInput input;
    // Empty input is valid and keeps the defaults: variant 0, plain, no data.
    if (data.isEmpty())
        return input;
    // The cast to unsigned keeps the bit tests independent of whether char is signed. A first byte
    // of 0x83 gives variant 3 with compressed data.
    const auto first = quint8(data[0]);
    input.Variant = first & 0x7F;
    input.Compressed = (first & 0x80) != 0;
    input.Data = data.mid(1);
    return input;
}

std::unique_ptr<TObjectStream> FuzzStream(const TFuzzInput &input, bool textWidth)
{
    auto stream = std::make_unique<TObjectStream>(std::make_unique<TMemoryStream>(input.Data), textWidth);
    if (input.Compressed)
        stream->SetDecompression(true);
    return stream;
}

void FinishFuzzStream(TObjectStream &stream) { stream.Close(); }

void StoreAndCopy(TStreamableObject &object, bool asResult)
{
    // The bytes written are thrown away; only the writing itself is exercised. The result form
    // goes into the same stream, behind the normal one.
    TObjectStream out;
    object.Store(out);
    if (asResult)
        object.StoreAsResult(out);
    std::unique_ptr<TStreamableObject> copy(object.MakeCopy());
}

QByteArray FuzzSeed(quint8 variant, bool compressed, const std::function<void(TObjectStream &)> &write,
                    bool textWidth)
{
    // Text width and compression are set before the writer runs, and the stream is closed before
    // its bytes are taken. The variant byte goes in front uncompressed: variant 3 compressed
    // starts with 0x83. A variant must stay below 128, since bit 7 marks compression.
    TObjectStream stream;
    stream.SetTextWidth(textWidth);
    if (compressed)
        stream.SetCompression(true);
    write(stream);
    stream.Close();
    return QByteArray(1, char(variant | (compressed ? 0x80 : 0))) + stream.MemoryData();
}

QString FuzzScratchFolder()
{
    // The static object removes the folder at a normal exit only.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zrg-fuzz-XXXXXX"));
    return folder.path();
}

void TFuzzSeeds::Add(const QString &name, const QByteArray &bytes)
{
    QFile file(FFolder + QStringLiteral("/seed-") + name);
    // A short write counts as a failure too, so a truncated seed ends the run with exit code 1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the seed %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

void TFuzzSeeds::AddPlainAndCompressed(const QString &name, quint8 variant,
                                       const std::function<void(TObjectStream &)> &write, bool textWidth)
{
    Add(name, FuzzSeed(variant, false, write, textWidth));
    Add(name + QStringLiteral("-z"), FuzzSeed(variant, true, write, textWidth));
}

QString TFuzzSeeds::ScratchFile(const QString &name) const { return FuzzScratchFolder() + QLatin1Char('/') + name; }

void TFuzzSeeds::AddFile(const QString &name, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the writer made no file %s\n", qPrintable(fileName));
        std::exit(1);
    }
    Add(name, file.readAll());
}

int FuzzInitialize(int *, char ***, const TFuzzTarget &target)
{
    GTarget = target;
    // Must be set before the QGuiApplication is made, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(DropMessages);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Lives for the whole run, as the program's application object does. Qt takes the options it
    // knows out of its arguments, so it gets its own: libFuzzer reads the real ones afterwards.
    static int qtArgc = 1;
    // QGuiApplication keeps referring to its argc and argv, so they are static, not locals of this
    // function.
    static char qtName[] = "zrg-fuzz";
    static char *qtArgv[] = {qtName, nullptr};
    new QGuiApplication(qtArgc, qtArgv);
    const QString scratch = FuzzScratchFolder();
    // Comes before the target's Init, so settings used there already lie in the scratch folder.
    SetSettingsFolders(scratch + QStringLiteral("/user"), scratch + QStringLiteral("/machine"));
    if (GTarget.Init)
        GTarget.Init();
    MessageSwitches().ShowMessages = false;

    const QByteArray seeds = qgetenv("ZRG_FUZZ_SEEDS");
    if (!seeds.isEmpty()) {
        const QString folder = QString::fromLocal8Bit(seeds);
        QDir().mkpath(folder);
        TFuzzSeeds writer(folder);
        if (GTarget.Seeds)
            GTarget.Seeds(writer);
        // _Exit runs no destructors and flushes no buffers, so output is flushed and the scratch
        // folder removed by hand first.
        std::fflush(nullptr);
        QDir(FuzzScratchFolder()).removeRecursively();
        // Whatever the writers left behind is no finding.
        std::_Exit(0);
    }
    return 0;
}

void FuzzRunOne(const uint8_t *data, size_t size)
{
    // Makes a deep copy, so the target's bytes do not depend on libFuzzer's buffer.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    GTarget.Run(bytes);
}
