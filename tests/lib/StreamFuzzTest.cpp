/*
 * Feeds intact, shortened, altered and random files to the stream reader and checks how it fails.
 * MakeValidFile writes three nodes with children, a string and a Real48, and ReadFileOrRaise reads
 * them back in that same order, so the two must be changed together. Shortened files have to raise
 * the program's Exception; for altered and random ones, Feed also accepts a read that succeeds.
 */
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/ObjectStream.h"
#include "lib/StreamErrors.h"

#include <QFile>
#include <random>

namespace {

// Reads a whole file as the program would; any failure must be one of the program's exceptions.
void ReadFileOrRaise(const QString &name, TFileVerInfo &info)
{
    auto s = TObjectStream::CreateFile(0, name, &info, fmOpenRead);
    // ReadObject hands over ownership, so each tree is deleted at once; deleting a node deletes
    // its children too.
    for (int i = 0; i < 3; ++i)
        delete s->ReadObject();
    s->ReadString();
    s->ReadReal48();
    s->Close();
}

class StreamFuzzTest : public TempDirTest {
protected:
    void SetUp() override { RegisterStreamTestClasses(); }

    QByteArray MakeValidFile(bool compressed)
    {
        const QString name = Path(QStringLiteral("valid.dat"));
        {
            auto s = TObjectStream::CreateFileEx(0, name, &Info, fmCreate, compressed, true, false);
            for (int k = 0; k < 3; ++k) {
                TTestNode node;
                node.Number = k;
                node.Text = QStringLiteral("Raum %1").arg(k);
                for (int i = 0; i < 4; ++i) {
                    // The node owns its leaves through Children and deletes them when it goes out
                    // of scope at the end of each round.
                    auto *leaf = new TTestLeaf;
                    leaf->Value = i * 1.25;
                    leaf->Text = QStringLiteral("Heizkörper");
                    node.Children.push_back(leaf);
                }
                s->WriteObject(&node);
            }
            s->WriteString(QStringLiteral("Ende"));
            s->WriteReal48(-1e17);
            s->Close();
        }
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    void Feed(const QByteArray &data, const char *what, int round)
    {
        const QString name = Path(QStringLiteral("fuzz.dat"));
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(data);
        }
        // A changed byte may only alter a value, so reading without an exception passes as well.
        // Only a standard exception from outside the program's own family is reported.
        try {
            ReadFileOrRaise(name, Info);
        } catch (const Exception &) {
            // a numbered failure is the expected outcome
        } catch (const std::exception &e) {
            ADD_FAILURE() << what << " round " << round << ": foreign exception " << e.what();
        }
    }

    TFileVerInfo Info{{QStringLiteral("FUZZ----2.00"), QStringLiteral("FUZZ----1.00")}};
};

TEST_F(StreamFuzzTest, ValidFilesReadBack)
{
    for (bool compressed : {false, true}) {
        // Called for the file it leaves in the temporary folder; the returned bytes are not needed
        // here.
        MakeValidFile(compressed);
        EXPECT_NO_THROW(ReadFileOrRaise(Path(QStringLiteral("valid.dat")), Info)) << compressed;
    }
}

TEST_F(StreamFuzzTest, TruncatedFilesFailCleanly)
{
    for (bool compressed : {false, true}) {
        const QByteArray valid = MakeValidFile(compressed);
        // Every cut is found, also one inside the end of the compressed data or their checksum.
        const int end = int(valid.size());
        // Tries each length up to 140, then every seventh, and single steps again past end - 12.
        // With end = 1000 the last lengths are 987, 994 and then 995 to 999; the full length is
        // left out because it would read without error.
        for (int length = 0; length < end; length += (length < 140 || length > end - 12 ? 1 : 7)) {
            const QString name = Path(QStringLiteral("cut.dat"));
            {
                QFile f(name);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(valid.left(length));
            }
            EXPECT_THROW(ReadFileOrRaise(name, Info), Exception) << "length " << length << " compressed " << compressed;
        }
    }
}

TEST_F(StreamFuzzTest, MutatedAndRandomFilesNeverCrash)
{
    // The fixed seed repeats the same sequence on each run, so a reported round can be reproduced.
    std::mt19937 random(20261214);
    for (bool compressed : {false, true}) {
        const QByteArray valid = MakeValidFile(compressed);
        for (int round = 0; round < 400; ++round) {
            QByteArray data = valid;
            const int flips = 1 + int(random() % 6);
            for (int i = 0; i < flips; ++i) {
                // Past the header most of the time, so that the readers of the data are reached.
                const int from = (random() % 4 == 0) ? 0 : 112;
                // Needs a valid file longer than 112 bytes, otherwise the divisor would be zero or
                // wrap around.
                const int pos = from + int(random() % quint32(data.size() - from));
                data[pos] = char(random());
            }
            Feed(data, "mutated", round);
        }
    }
    for (int round = 0; round < 200; ++round) {
        QByteArray data(int(random() % 300), '\0');
        for (auto &c : data)
            c = char(random());
        // Every second file begins with the signature and the first version text of Info, so that
        // the random bytes behind them are reached too.
        if (round % 2 == 0)
            data.prepend(QByteArray("QXFILEVERINF" "FUZZ----2.00"));
        Feed(data, "random", round);
    }
}

} // namespace
