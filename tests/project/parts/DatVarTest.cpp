/*
 * Checks the variables part of a project, which holds four catalogues: temperatures, dimensions,
 * general variables and powers. The document tests register the part with a document, save to a
 * temporary folder and read the raw bytes, where a directory of ids and positions points at each
 * catalogue. The remaining tests store and load the part without a document, or let a formula find
 * its variables along the chain of catalogues. The project hooks are global, so the fixture swaps
 * them for the length of a test.
 */
#include "TestSupport.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "project/parts/DatVar.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"

#include <QFile>

namespace {

TCatVarItem *Variable(const QString &symbol, const QString &formula, double value)
{
    return new TCatVarItem(symbol, formula, value);
}

QStringList Symbols(TVarCat &cat)
{
    QStringList symbols;
    for (qint32 i = 0; i < cat.GetCount(); ++i)
        symbols.append(cat.GetCatItem(i)->GetSymbol());
    return symbols;
}

QByteArray EmptyCatalogueStream()
{
    // Asking a fresh catalogue for its bytes keeps the layout test independent of what a catalogue
    // writes when it is empty.
    TVarCat cat;
    TObjectStream stream;
    cat.StoreToStream(stream);
    return stream.MemoryData();
}

// A document with the variables part registered, saved into a temporary folder.
class VariablesDocumentTest : public TempDirTest {
protected:
    VariablesDocumentTest() : SavedHooks(ProjectHooks())
    {
        // The hooks are reset before the document is built, because a document already uses them
        // in its constructor.
        ProjectHooks() = TProjectHooks();
        ProjectHooks().BackUpData = [] { return false; };
        Doc = std::make_unique<TDM_CustomDat>();
        Doc->RegisterPart(&Variables);
    }
    ~VariablesDocumentTest() override
    {
        // The document goes first, so its destructor still meets the test's hooks and not the
        // saved ones.
        Doc.reset();
        ProjectHooks() = SavedHooks;
    }
    QByteArray SaveAndRead(const QString &name)
    {
        // A failed save is reported without stopping the test, and a file that cannot be opened
        // gives an empty array.
        Doc->SetFileName(Path(name));
        EXPECT_TRUE(Doc->SaveDocument());
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Reopen(const QString &name)
    {
        // Loads into the same document, so a test that wants proof of the load clears the
        // variables beforehand.
        Doc->SetFileName(Path(name));
        return Doc->LoadDocument(true);
    }
    static qint32 IntAt(const QByteArray &bytes, qint64 position)
    {
        // Copied bytewise because a position in the file need not be aligned for an int32. The
        // position must leave four bytes to read.
        qint32 value = 0;
        memcpy(&value, bytes.constData() + position, 4);
        return value;
    }

    TProjectHooks SavedHooks;
    TDM_DatVar Variables;
    std::unique_ptr<TDM_CustomDat> Doc;
};

} // namespace

TEST_F(VariablesDocumentTest, AnEmptyProjectWritesFourEmptyCataloguesWhereTheDirectoryPoints)
{
    const QByteArray bytes = SaveAndRead(QStringLiteral("empty.zrg"));
    const QByteArray empty = EmptyCatalogueStream();
    // The part follows the directory; the directory is what follows int32 30 after the header.
    const qint64 partStart = bytes.size() - (4 + 8 + 4 * empty.size()) - 3 * 4;
    // An entry is an id and a position, 8 bytes, so the 30 entries begin 240 bytes before the
    // part. The count in front of them is asserted first, since the positions below rest on this
    // arithmetic.
    const qint64 directory = partStart - 30 * 8;
    ASSERT_EQ(IntAt(bytes, directory - 4), 30);
    EXPECT_EQ(IntAt(bytes, partStart), 0);
    // Starts at -1, so that the 0 expected below has to come from the file.
    double total = -1;
    memcpy(&total, bytes.constData() + partStart + 4, 8);
    EXPECT_EQ(total, 0.0);
    const qint32 ids[] = {170, 180, 190, 200};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        // The first catalogue lies 12 bytes into the part, behind an int32 and the 8-byte total;
        // the next ones follow at steps of one empty catalogue.
        const qint64 expected = partStart + 12 + i * empty.size();
        EXPECT_EQ(IntAt(bytes, directory + 8 * i), ids[i]);
        EXPECT_EQ(IntAt(bytes, directory + 8 * i + 4), expected);
        EXPECT_EQ(bytes.mid(expected, empty.size()), empty);
    }
    EXPECT_EQ(IntAt(bytes, directory + 8 * 4), 0) << "no other part registers a position";
    // Passes 2 to 4 keep the base's empty lists.
    EXPECT_EQ(bytes.right(12), QByteArray(12, '\0'));
}

TEST_F(VariablesDocumentTest, VariablesSaveAndReopenEqual)
{
    Variables.VarTemp->AddItem(Variable(QStringLiteral("TI"), QStringLiteral("20"), 20), true);
    Variables.VarDim->AddItem(Variable(QStringLiteral("H"), QStringLiteral("2.5"), 2.5), true);
    Variables.VarDim->AddItem(Variable(QStringLiteral("B"), QStringLiteral("H*2"), 5), true);
    Variables.VarGlobal->AddItem(Variable(QStringLiteral("K"), QStringLiteral("1.15"), 1.15), true);
    Variables.VarQpower->AddItem(Variable(QStringLiteral("QZ"), QStringLiteral("1200"), 1200), true);
    const QByteArray bytes = SaveAndRead(QStringLiteral("vars.zrg"));
    // int32 30, then the first directory entry (170, where the temperatures begin after the total).
    const qint64 directory = bytes.indexOf(QByteArray("\x1E\x00\x00\x00\xAA\x00\x00\x00", 8)) + 4;
    // A failed search gives -1, and -1 + 4 = 3 does not pass this check.
    ASSERT_GT(directory, 4);
    double total = 0;
    memcpy(&total, bytes.constData() + IntAt(bytes, directory + 4) - 8, 8);
    // One temperature, two dimensions, one general variable and one power make 5. The total lies
    // in the 8 bytes before the first catalogue.
    EXPECT_EQ(total, 5.0);

    Variables.ClearData(1);
    EXPECT_EQ(Variables.VariableCount(), 0);
    ASSERT_TRUE(Reopen(QStringLiteral("vars.zrg")));
    EXPECT_EQ(Symbols(*Variables.VarTemp), QStringList{QStringLiteral("TI")});
    EXPECT_EQ(Symbols(*Variables.VarDim), QStringList({QStringLiteral("H"), QStringLiteral("B")}));
    EXPECT_EQ(Symbols(*Variables.VarGlobal), QStringList{QStringLiteral("K")});
    EXPECT_EQ(Symbols(*Variables.VarQpower), QStringList{QStringLiteral("QZ")});
    auto *b = static_cast<TCatVarItem *>(Variables.VarDim->GetCatItem(1));
    EXPECT_EQ(b->GetFormula(), QStringLiteral("H*2"));
    EXPECT_EQ(b->GetValue(), 5.0);
    EXPECT_EQ(static_cast<TCatVarItem *>(Variables.VarGlobal->GetCatItem(0))->GetValue(), 1.15);
    EXPECT_EQ(b->GetOwnerCat(), Variables.VarDim);
}

TEST(DatVar, OnlyTheFirstOfSeveralPublishedTemperaturesIsKept)
{
    TDM_DatVar saved;
    // "QQ" stands in for a lower-case symbol, which a variable never takes when entered.
    const char *symbols[] = {"TE", "TG", "TE", "QQ", "TE", "TG", "TI"};
    // The value of each variable is its place in the list, which shows later which duplicate was
    // kept: TE comes with 0, 2 and 4, and 0 must remain.
    for (int i = 0; i < 7; ++i)
        saved.VarTemp->AddItem(Variable(QString::fromLatin1(symbols[i]), QString::number(i), i), true);
    TObjectStream stream;
    saved.StorePart(stream);
    QByteArray bytes = stream.MemoryData();
    // Swaps the UTF-16 text "QQ" for "te" in the stored bytes. The length is the same, so the rest
    // of the stream still fits. After loading "te" stands beside "TE", so case counts when
    // duplicates are dropped.
    bytes.replace(QByteArray("Q\0Q\0", 4), QByteArray("t\0e\0", 4));

    TDM_DatVar loaded;
    auto reader = StreamOf(bytes);
    loaded.LoadPart(*reader);
    EXPECT_EQ(reader->GetPosition(), bytes.size());
    EXPECT_EQ(Symbols(*loaded.VarTemp),
              QStringList({QStringLiteral("TE"), QStringLiteral("TG"), QStringLiteral("te"), QStringLiteral("TI")}));
    EXPECT_EQ(static_cast<TCatVarItem *>(loaded.VarTemp->GetCatItem(0))->GetValue(), 0.0) << "the first is kept";
    EXPECT_EQ(static_cast<TCatVarItem *>(loaded.VarTemp->GetCatItem(1))->GetValue(), 1.0);
}

TEST(DatVar, AFormulaOfADimensionFieldFindsAGeneralVariable)
{
    TDM_DatVar variables;
    // Constructing the part is enough to make it the one that DM_DatVar() returns.
    EXPECT_EQ(DM_DatVar(), &variables);
    variables.VarGlobal->AddItem(Variable(QStringLiteral("ZUSCHLAG"), QStringLiteral("1.5"), 1.5), true);
    variables.VarDim->AddItem(Variable(QStringLiteral("L"), QStringLiteral("4"), 4), true);
    EXPECT_EQ(variables.VarDim->GetNextCat(), variables.VarGlobal);
    EXPECT_EQ(variables.VarTemp->GetNextCat(), variables.VarGlobal);
    EXPECT_EQ(variables.VarQpower->GetNextCat(), variables.VarGlobal);

    TQXDBRecord record;
    auto *field = new TDataFloatField(&record);
    field->setObjectName(QStringLiteral("PF_Length"));
    field->SetRecord(&record);
    field->SetCat(variables.VarDim);
    field->SetFormulaEnabled(true);
    field->SetText(QStringLiteral("L*ZUSCHLAG"));
    // L is found among the dimensions and ZUSCHLAG one step on, in the general variables: 4 * 1.5
    // = 6.
    EXPECT_DOUBLE_EQ(field->GetAsFloat(), 6.0);

    // The general variables do not see the dimensions.
    double value = 0;
    // The chain runs one way only. L is unknown here, and the 0 in value is overwritten with the
    // undefined number.
    variables.VarGlobal->TextToNumber(QStringLiteral("L*2"), value);
    EXPECT_TRUE(IsUndefinedReal(value));
}
