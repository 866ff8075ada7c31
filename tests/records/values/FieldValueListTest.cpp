/*
 * Checks the binary list in which a record stores the values of its fields and from which it loads
 * them again. A list is a four-byte count followed by values, each a four-byte name id, a one-byte
 * tag and a payload whose size follows from the tag. The tests either store a record and rewind
 * the stream or build the bytes by hand, then look at the fields, the bytes left over and the
 * collected errors. Two kinds of failure are kept apart: a value that a field refuses becomes an
 * error item and reading goes on, while bytes that cannot be read raise EObjectStream. Lists by
 * name, for results and for a single item are covered too, as are the XML and export texts of a
 * field.
 */
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/streams/StreamErrors.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/StringFields.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldValueList.h"
#include "records/values/FieldValues.h"

#include <memory>
#include <random>

namespace {

class FieldValueListTest : public ::testing::Test, protected TExampleModule {
protected:
    FieldValueListTest() : Scope(&Writer) {}

    static QByteArray Bytes(TObjectStream &s) { return s.MemoryData(); }
    // Writing leaves the position behind the last byte, so the stream is set back to 0 before it
    // is handed out. Tests rely on this when they take BytesLeft() == 0 as proof that a list was
    // read to its end and no further.
    static std::unique_ptr<TObjectStream> Reader(const QByteArray &bytes)
    {
        auto s = std::make_unique<TObjectStream>();
        s->Write(bytes.constData(), bytes.size());
        s->SetPosition(0);
        return s;
    }

    // Scope holds a pointer to Writer. Members are built in the order of declaration and destroyed
    // in reverse, so Writer must stay above Scope to outlive it.
    TErrorsWriter Writer;
    TErrorsWriterScope Scope;
};

// The angle brackets of the value are escaped in the raw XML and come back unescaped through
// ReadStringXml, so both forms are checked. The second field is read with "?" as fallback: an
// empty result then cannot have come from the fallback argument.
TEST_F(FieldValueListTest, XmlValueIsTheFieldsTextOrEmpty)
{
    TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
    auto *symbol = Add<TTestStringField>(record, QStringLiteral("PF_Symbol"));
    auto *empty = Add<TTestStringField>(record, QStringLiteral("PF_Empty"));
    empty->DefaultText = QStringLiteral("Vorgabe");
    symbol->Value = QStringLiteral("R<1>");
    TObjectXMLStream xml;
    symbol->WriteValueXml(xml);
    empty->WriteValueXml(xml);
    const QString text = QString::fromUtf8(xml.XmlData());
    EXPECT_TRUE(text.contains(QStringLiteral("<PF_Symbol Typ=\"String\">R&lt;1&gt;</PF_Symbol>"))) << text.toStdString();
    EXPECT_EQ(xml.ReadStringXml(QStringLiteral("PF_Symbol")), QStringLiteral("R<1>"));
    // A field that shows only its default has no value of its own to store.
    EXPECT_EQ(xml.ReadStringXml(QStringLiteral("PF_Empty"), QStringLiteral("?")), QString());
}

// Pins the stored format byte by byte, name ids included. A change that alters these bytes also
// makes lists stored earlier unreadable, even if storing and loading still agree with each other.
TEST_F(FieldValueListTest, WritesTheExactBytes)
{
    TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
    auto *symbol = Add<TTestTextField>(record, QStringLiteral("PF_Symbol"));
    auto *notUpdated = Add<TTestBoolField>(record, QStringLiteral("PF_NotUpdated"));
    auto *unstored = Add<TTestTextField>(record, QStringLiteral("PF_Unstored"));
    unstored->SetStoreEnabled(false);
    unstored->Value = QStringLiteral("x");
    symbol->Value = QStringLiteral("A1");
    notUpdated->Value = true;

    TObjectStream s;
    s.SetTextWidth(true);
    record->StoreFieldValues(s);
    // Count 2; id 80 95 92 F4 for PF_Symbol, tag 01, length 2, then "A1" as two-byte characters;
    // id 18 DC 1F 8D for PF_NotUpdated, tag 06 and one byte for true. PF_Unstored has a value but
    // leaves no trace, and the count leaves it out as well.
    EXPECT_EQ(ToHex(Bytes(s)), QStringLiteral("02 00 00 00 80 95 92 F4 01 02 00 41 00 31 00 18 DC 1F 8D 06 01"));

    // With narrow text the characters shrink to one byte each, 41 31, while the length word stays
    // 02 00: it counts characters, not bytes. A reader therefore has to use the same text width as
    // the writer.
    TObjectStream narrow;
    narrow.SetTextWidth(false);
    record->StoreFieldValues(narrow);
    EXPECT_EQ(ToHex(Bytes(narrow)), QStringLiteral("02 00 00 00 80 95 92 F4 01 02 00 41 31 18 DC 1F 8D 06 01"));

    TObjectStream empty;
    // The empty list is just a count of zero, which LoadFieldValues accepts like any other list.
    TCustomQXDBRecord::StoreEmptyFieldValues(empty);
    EXPECT_EQ(ToHex(Bytes(empty)), QStringLiteral("00 00 00 00"));
}

// The fields of the reader stand in another order than the stored values, so position alone would
// give the text to PF_New and the Boolean would hit the right field only by chance. The id in
// front of each value decides where it goes.
TEST_F(FieldValueListTest, ReadersMatchByPositionThenById)
{
    TQXDBRecord *writer = NewRecord(QStringLiteral("R_Writer"));
    Add<TTestTextField>(writer, QStringLiteral("PF_Symbol"))->Value = QStringLiteral("A1");
    Add<TTestBoolField>(writer, QStringLiteral("PF_NotUpdated"))->Value = true;
    TObjectStream s;
    writer->StoreFieldValues(s);

    // The reader holds the fields in the other order and one more in front.
    TQXDBRecord *reader = NewRecord(QStringLiteral("R_Reader"));
    auto *extra = Add<TTestTextField>(reader, QStringLiteral("PF_New"));
    auto *notUpdated = Add<TTestBoolField>(reader, QStringLiteral("PF_NotUpdated"));
    auto *symbol = Add<TTestTextField>(reader, QStringLiteral("PF_Symbol"));
    // PF_New has no value in the list, so loading must leave it alone; "keep" would be lost if the
    // reader cleared its fields first.
    extra->Value = QStringLiteral("keep");
    s.SetPosition(0);
    reader->LoadFieldValues(s);
    EXPECT_EQ(symbol->Value, QStringLiteral("A1"));
    EXPECT_TRUE(notUpdated->Value);
    EXPECT_EQ(extra->Value, QStringLiteral("keep"));
    EXPECT_EQ(s.BytesLeft(), 0);
}

// An id without a field is normal input, for example when the reading record lacks a field that
// the writer had. The value is dropped, but its payload must still be consumed to the exact byte,
// or the next id would be read from the wrong place.
TEST_F(FieldValueListTest, UnknownValuesAreSkippedByTheirTag)
{
    struct Case {
        const char *name;
        const char *payload; // tag and payload of a value no field of the reader has
    };
    // The payload sizes shown here are four bytes for tags 03, 08, 09 and 0B, two for 04, one for
    // 05, 06 and 0C, and eight for 07. Tag 01 carries its own length: 03 00 announces three
    // characters, here six bytes.
    const Case cases[] = {
        {"string", "01 03 00 61 00 62 00 63 00"},
        {"integer", "03 01 02 03 04"},
        {"word", "04 01 02"},
        {"byte", "05 07"},
        {"Boolean", "06 01"},
        {"real", "07 00 00 00 00 00 00 04 40"},
        {"tag 8", "08 01 02 03 04"},
        {"tag 9", "09 01 02 03 04"},
        {"look-up", "0B 01 02 03 04"},
        {"tri-state", "0C 80"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
        auto *symbol = Add<TTestTextField>(record, QStringLiteral("PF_Symbol"));
        // Two values: an unknown id, then PF_Symbol = "Z".
        QByteArray bytes = Hex("02 00 00 00 11 22 33 44") + Hex(c.payload) + Hex("80 95 92 F4 01 01 00 5A 00");
        auto s = Reader(bytes);
        record->LoadFieldValues(*s);
        // "Z" arrives only if the unknown value was skipped exactly. With one byte too few or too
        // many, the id of PF_Symbol would not be recognised.
        EXPECT_EQ(symbol->Value, QStringLiteral("Z"));
        EXPECT_EQ(s->BytesLeft(), 0);
        delete record;
    }
}

// One integer field receives a value under each known tag. It records which setter was called, so
// the test sees both the converted number and the path it took.
TEST_F(FieldValueListTest, EveryTagReachesItsSetter)
{
    struct Case {
        const char *value;
        qint32 expected;
        const char *kind;
    };
    // The bytes are little-endian: 34 12 is 0x1234. Signs depend on the tag: FE under tag 05 is
    // 254, while 80 under tag 0C is -128. The real is 2.5 and arrives in the integer field as 2,
    // and the text "42" is turned into the number 42. Tags 03, 08, 09 and 0B share the integer
    // setter.
    const Case cases[] = {
        {"03 FE FF FF FF", -2, "int"},     {"04 34 12", 0x1234, "word"},    {"05 FE", 254, "byte"},
        {"06 01", 1, "bool"},              {"07 00 00 00 00 00 00 04 40", 2, "float"},
        {"08 05 00 00 00", 5, "int"},      {"09 06 00 00 00", 6, "int"},    {"0B 07 00 00 00", 7, "int"},
        {"0C 80", -128, "tri"},            {"01 02 00 34 00 32 00", 42, "string"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
        auto *field = Add<TTestIntField>(record, QStringLiteral("PF_Count"));
        QByteArray bytes = Hex("01 00 00 00");
        // The id is taken from the field at run time and appended as it lies in memory, which
        // matches the stream's byte order on a little-endian machine.
        const qint32 nameId = field->GetNameId();
        bytes.append(reinterpret_cast<const char *>(&nameId), 4);
        bytes += Hex(c.value);
        auto s = Reader(bytes);
        record->LoadFieldValues(*s);
        EXPECT_EQ(field->Value, c.expected);
        // Comparing with a list of one entry also proves that no second setter was called for the
        // same value.
        EXPECT_EQ(field->Kinds, QStringList{QString::fromLatin1(c.kind)});
        delete record;
    }
}

// Here the field exists and the list holds a value for it, but the reading field is not stored.
// Its value is passed over like that of an unknown id, and PF_B behind it must still be found.
TEST_F(FieldValueListTest, AnUnstoredFieldKeepsItsValue)
{
    TQXDBRecord *writer = NewRecord(QStringLiteral("R_Writer"));
    Add<TTestTextField>(writer, QStringLiteral("PF_A"))->Value = QStringLiteral("stored");
    Add<TTestTextField>(writer, QStringLiteral("PF_B"))->Value = QStringLiteral("b");
    TObjectStream s;
    writer->StoreFieldValues(s);

    TQXDBRecord *reader = NewRecord(QStringLiteral("R_Reader"));
    auto *a = Add<TTestTextField>(reader, QStringLiteral("PF_A"));
    auto *b = Add<TTestTextField>(reader, QStringLiteral("PF_B"));
    a->SetStoreEnabled(false);
    a->Value = QStringLiteral("own");
    s.SetPosition(0);
    reader->LoadFieldValues(s);
    EXPECT_EQ(a->Value, QStringLiteral("own"));
    EXPECT_EQ(b->Value, QStringLiteral("b"));
}

// The value has been read completely before the setter throws, so the stream already stands at the
// next id and PF_B can be loaded. The exception does not leave LoadFieldValues; it ends up as one
// error item.
TEST_F(FieldValueListTest, ARefusedValueIsReportedAndTheListReadsOn)
{
    TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
    auto *a = Add<TTestTextField>(record, QStringLiteral("PF_A"));
    auto *b = Add<TTestTextField>(record, QStringLiteral("PF_B"));
    a->Value = QStringLiteral("alt;wert");
    b->Value = QStringLiteral("b");
    TObjectStream s;
    record->StoreFieldValues(s);
    // Both values are emptied so that the later check on PF_B can only succeed through the load.
    a->Value.clear();
    b->Value.clear();
    a->ThrowOnSet = true;
    s.SetPosition(0);
    record->LoadFieldValues(s);
    EXPECT_EQ(b->Value, QStringLiteral("b"));
    ASSERT_EQ(Writer.Count(), 1);
    const TErrorItem *item = Writer.Item(0);
    EXPECT_EQ(item->Code(), qint32(KRefusedStoredValueText));
    EXPECT_EQ(item->FieldKey(), a->GetFieldKey());
    // The arguments are the refused text, the field name, the record with its module and the
    // message of the exception. The text contains a semicolon to show that it stays one argument
    // and is not split.
    EXPECT_EQ(item->GetStr(0), QStringLiteral("alt;wert"));
    EXPECT_EQ(item->GetStr(1), QStringLiteral("PF_A"));
    EXPECT_EQ(item->GetStr(2), QStringLiteral("DM_Example.R_Data"));
    EXPECT_EQ(item->GetStr(3), QStringLiteral("set failed"));
    EXPECT_FALSE(item->GetText().isEmpty());
    // The marks set around a load must be taken back although the setter threw; otherwise the
    // field would stay marked as internally changed and the record would no longer refresh.
    EXPECT_FALSE(a->HasState(QXFieldState::InternallyChanged));
    EXPECT_FALSE(RecordRefreshSuspended());
}

// Damage to the list itself is not reported per value, because after it there is no reliable place
// to read on from. The stream error must leave LoadFieldValues, with the refresh released on the
// way out.
TEST_F(FieldValueListTest, DamagedListsRaiseStreamErrors)
{
    struct Case {
        const char *name;
        const char *bytes;
    };
    // In the first case the count says 16, but only seven bytes follow, enough for a single empty
    // string. FF FF FF FF is -1 and FF FF FF 7F the largest positive count. The cut string
    // announces five characters and has one. The cut real belongs to an unknown id, so skipping a
    // payload has to notice the end of the stream as well as reading one.
    const Case cases[] = {
        {"count beyond the bytes left", "10 00 00 00 80 95 92 F4 01 00 00"},
        {"negative count", "FF FF FF FF"},
        {"huge count", "FF FF FF 7F"},
        {"string cut short", "01 00 00 00 80 95 92 F4 01 05 00 41 00"},
        {"real cut short", "01 00 00 00 11 22 33 44 07 00 00"},
        {"missing count", "01 00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
        Add<TTestTextField>(record, QStringLiteral("PF_Symbol"));
        auto s = Reader(Hex(c.bytes));
        EXPECT_THROW(record->LoadFieldValues(*s), EObjectStream);
        EXPECT_FALSE(RecordRefreshSuspended());
        delete record;
    }
    EXPECT_EQ(Writer.Count(), 0) << "stream failures are not taken for refused values";
}

// A tag this program does not know gives no length: its payload would be read as the next id and
// the list would go out of step silently. It raises the stream error instead, whether a field of
// the record takes the value or not.
TEST_F(FieldValueListTest, UnknownTagsRaiseANumberedStreamError)
{
    for (const char *tag : {"00", "02", "0A", "0D", "FF"}) {
        for (const char *id : {"80 95 92 F4", "11 22 33 44"}) { // PF_Symbol's id, then an id of no field
            SCOPED_TRACE(std::string(tag) + " after " + id);
            TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
            auto *symbol = Add<TTestTextField>(record, QStringLiteral("PF_Symbol"));
            auto *count = Add<TTestIntField>(record, QStringLiteral("PF_Count"));
            // The first value gets the tag under test, the second is a correct 7 for PF_Count.
            // Guessing a length for the first payload could let the load end without an error, so
            // the test demands the exception itself.
            QByteArray bytes = Hex("02 00 00 00") + Hex(id) + Hex(tag) + Hex("01 01 00 5A 00");
            const qint32 countId = count->GetNameId();
            bytes.append(reinterpret_cast<const char *>(&countId), 4);
            bytes += Hex("03 07 00 00 00");
            auto s = Reader(bytes);
            try {
                record->LoadFieldValues(*s, {});
                ADD_FAILURE() << "no exception";
            } catch (const EObjectStream &e) {
                EXPECT_EQ(e.Cause(), osUnknownValueTag);
                // The mask is needed where char is signed: FF would otherwise be -1 and the
                // expected number would not be 255. Position 8 is the offset of the tag, behind
                // four bytes of count and four of id.
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unbekannte Art %1 ").arg(Hex(tag).at(0) & 0xFF)))
                    << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("Position 8"))) << e.Message().toStdString();
            }
            EXPECT_TRUE(symbol->Value.isEmpty());
            EXPECT_FALSE(RecordRefreshSuspended());
            delete record;
        }
    }
    EXPECT_EQ(Writer.Count(), 0);
}

// Random lists of values for fields that exist and that do not: without an unknown tag a list
// reads to its last byte; with one it raises the numbered stream error and never reads on out of step.
TEST_F(FieldValueListTest, RandomListsWithUnknownTagsNeverGoOutOfStep)
{
    // The fixed seed makes each run produce the same 300 lists, so a failing round can be
    // repeated; the trace names its number.
    std::mt19937 random(2102);
    const quint8 known[] = {1, 3, 4, 5, 6, 7, 8, 9, 11, 12};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
        auto *symbol = Add<TTestTextField>(record, QStringLiteral("PF_Symbol"));
        auto *count = Add<TTestIntField>(record, QStringLiteral("PF_Count"));
        // The third id belongs to no field. As ids are drawn with repetition, the same field may
        // also get several values in one list.
        const qint32 ids[] = {qint32(symbol->GetNameId()), qint32(count->GetNameId()), 0x44332211};
        TObjectStream s;
        const int values = 1 + int(random() % 6);
        s.WriteInteger(values);
        bool unknownWritten = false;
        for (int v = 0; v < values; ++v) {
            s.WriteInteger(ids[random() % 3]);
            quint8 tag = known[random() % std::size(known)];
            // About one value in five gets a tag outside the known set, drawn again until
            // IsKnownFieldValueTag denies it. One such tag is enough for the whole list to have to
            // fail.
            if (random() % 5 == 0) {
                do
                    tag = quint8(random());
                while (IsKnownFieldValueTag(tag));
                unknownWritten = true;
            }
            s.WriteByte(tag);
            // The size function answers -1 for strings, which carry their own length, 8 for a real
            // and 0 for an unknown tag; the default branch writes the fixed one, two or four
            // bytes. Strings are plain numbers so that PF_Count can take them too and no refused
            // value disturbs the final count of errors.
            switch (FieldValuePayloadSize(tag)) {
            case -1: s.WriteString(QString::number(random() % 100)); break;
            case 8: s.WriteDouble(double(random() % 100)); break;
            case 0: s.WriteInteger(qint32(random() % 100)); break; // a payload the format cannot tell
            default:
                for (int b = 0; b < FieldValuePayloadSize(tag); ++b)
                    s.WriteByte(quint8(random() % 100));
            }
        }
        s.SetPosition(0);
        try {
            record->LoadFieldValues(s, {});
            // Reaching this line means the load ended normally, which is allowed only if no
            // unknown tag was written. The handler checks the reverse, so neither a missed tag nor
            // a false alarm goes unnoticed.
            EXPECT_FALSE(unknownWritten);
            EXPECT_EQ(s.BytesLeft(), 0);
        } catch (const EObjectStream &e) {
            EXPECT_TRUE(unknownWritten);
            EXPECT_EQ(e.Cause(), osUnknownValueTag);
        }
        delete record;
    }
    EXPECT_EQ(Writer.Count(), 0);
}

// Loading is silent by default; flFireChange asks for the change event. The event must come after
// the refresh has been released, so that a handler sees the record in its normal state.
TEST_F(FieldValueListTest, ReadingFiresNoChangeAndTheReaderAsksForTheRefresh)
{
    TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
    auto *a = Add<TTestTextField>(record, QStringLiteral("PF_A"));
    int changes = 0;
    bool suspendedWhileSet = false;
    a->OnChange = [&](TCustomQXField *) {
        ++changes;
        suspendedWhileSet = RecordRefreshSuspended();
    };
    a->Value = QStringLiteral("v");
    TObjectStream s;
    record->StoreFieldValues(s);

    s.SetPosition(0);
    record->LoadFieldValues(s);
    EXPECT_EQ(changes, 0);
    s.SetPosition(0);
    record->LoadFieldValues(s, TFieldValuesLoad::flFireChange);
    EXPECT_EQ(changes, 1);
    // The flag starts as false, so this check has weight only together with the count above, which
    // proves that the handler ran.
    EXPECT_FALSE(suspendedWhileSet);

    // An empty list changes nothing but still fires what the reader asked for.
    auto empty = Reader(Hex("00 00 00 00"));
    record->LoadFieldValues(*empty, TFieldValuesLoad::flFireChange);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(a->Value, QStringLiteral("v"));
    auto skipped = Reader(Hex("05 00 00 00 AA"));
    // The count here is 5, yet just the four count bytes are passed over and AA remains. The call
    // does not look at the count or try to read values.
    TCustomQXDBRecord::SkipEmptyFieldValues(*skipped);
    EXPECT_EQ(skipped->BytesLeft(), 1);
}

// Lists by name carry the field name as a string instead of the id, and they do not follow the
// result switch: PF_B is written by name although it is excluded from the result list.
TEST_F(FieldValueListTest, ListsByNameAndResultLists)
{
    TQXDBRecord *writer = NewRecord(QStringLiteral("R_Writer"));
    auto *a = Add<TTestTextField>(writer, QStringLiteral("PF_A"));
    auto *b = Add<TTestTextField>(writer, QStringLiteral("PF_B"));
    a->Value = QStringLiteral("1");
    b->Value = QStringLiteral("2");
    b->SetStoreForResEnabled(false);

    TObjectStream byName;
    byName.SetTextWidth(false);
    writer->StoreFieldValuesByName(byName);
    // After the count, each value is a name with its length, 04 00 and "PF_A", then the tag 01 and
    // the text with its own length, 01 00 and "1". The narrow width applies to the names as well
    // as to the values.
    EXPECT_EQ(ToHex(Bytes(byName)), QStringLiteral("02 00 00 00 04 00 50 46 5F 41 01 01 00 31 04 00 50 46 5F 42 01 01 00 32"));

    TQXDBRecord *reader = NewRecord(QStringLiteral("R_Reader"));
    auto *rb = Add<TTestTextField>(reader, QStringLiteral("pf_b"));
    auto *ra = Add<TTestTextField>(reader, QStringLiteral("PF_A"));
    byName.SetPosition(0);
    reader->LoadFieldValuesByName(byName);
    EXPECT_EQ(ra->Value, QStringLiteral("1"));
    EXPECT_EQ(rb->Value, QStringLiteral("2")) << "the name index ignores case";

    TObjectStream results;
    results.SetTextWidth(false);
    writer->StoreResultFieldValues(results);
    // Only PF_A stores its result: its display text under its name id.
    QByteArray expected = Hex("01 00 00 00");
    // The result list uses ids again. Its count is 1, not 2, because it counts the values written
    // and not the fields of the record.
    const qint32 id = a->GetNameId();
    expected.append(reinterpret_cast<const char *>(&id), 4);
    expected += Hex("01 01 00 31");
    EXPECT_EQ(ToHex(Bytes(results)), ToHex(expected));
}

// The record is linked to one item while another is passed to the call. During the load the field
// sees the passed item, and afterwards the old link must be back, since other code keeps working
// with the current item.
TEST_F(FieldValueListTest, ItemListsLinkTheRecordForTheCallOnly)
{
    TQXDBRecord *record = NewRecord(QStringLiteral("R_Data"));
    auto *a = Add<TTestTextField>(record, QStringLiteral("PF_A"));
    TLinesItem current, other;
    record->LinkObject(&current);
    TStreamableObject *seen = nullptr;
    // The change handler runs inside the load, which makes it the place to observe which object is
    // linked at that moment.
    a->OnChange = [&](TCustomQXField *f) { seen = f->GetLinkedObject(); };
    a->Value = QStringLiteral("x");
    TObjectStream s;
    record->StoreItemFieldValues(s, &other);
    s.SetPosition(0);
    record->LoadItemFieldValues(s, &other, TFieldValuesLoad::flFireChange);
    EXPECT_EQ(seen, &other);
    EXPECT_EQ(record->LinkedObject(), &current);

    // A field read for an item skips its value when it is not stored.
    a->SetStoreEnabled(false);
    // A single value has neither count nor id: tag 01, length 1 and "A". It is consumed to the end
    // although the field keeps "x".
    auto single = Reader(Hex("01 01 00 41 00"));
    a->ReadValueForItem(*single, &other);
    EXPECT_EQ(a->Value, QStringLiteral("x"));
    EXPECT_EQ(single->BytesLeft(), 0);
    EXPECT_EQ(record->LinkedObject(), &current);
}

// Export texts must fit on one line of a semicolon-separated list. Breaks and tabs therefore
// become spaces, and quoting is applied only where the text needs it.
TEST(FieldExportText, PlainQuotedOneLineValues)
{
    struct Case {
        int kind;
        const char *value;
        const char *expected;
    };
    // A carriage return with line feed gives one space, not two. A semicolon or a quote puts the
    // text in quotes, and inner quotes are doubled; an equals sign does not. Codes such as !B are
    // removed, and blank text becomes the word null. Only in a number field is the first point
    // turned into a comma, so "1.5.2" gives "1,5.2" while the string "1.5" stays.
    const Case cases[] = {
        {QXDataKind::String, "Heizkörper", "Heizkörper"},
        {QXDataKind::String, "a=b", "a=b"},
        {QXDataKind::String, "Zeile 1\r\nZeile 2\rZeile 3\tEnde\nx", "Zeile 1 Zeile 2 Zeile 3 Ende x"},
        {QXDataKind::String, "A;B", "\"A;B\""},
        {QXDataKind::String, "Zoll \"1/2\"", "\"Zoll \"\"1/2\"\"\""},
        {QXDataKind::String, "!BFett!b", "Fett"},
        {QXDataKind::String, "   ", "null"},
        {QXDataKind::String, "", "null"},
        {QXDataKind::Float, "1.5.2", "1,5.2"},
        {QXDataKind::String, "1.5", "1.5"},
    };
    for (const Case &c : cases) {
        TTestTextField field(nullptr, c.kind);
        field.Value = QString::fromUtf8(c.value);
        EXPECT_EQ(field.GetExportValueText(), QString::fromUtf8(c.expected)) << c.value;
    }
    EXPECT_EQ(TTestTextField().GetExportCaption(), QString());
}

} // namespace

namespace {

// The typed data fields themselves write the bytes of the list and read them back by id.
TEST_F(FieldValueListTest, TypedDataFieldsRoundTripTheExactBytes)
{
    // The earlier tests use test doubles; here the real string and Boolean fields must produce the
    // same bytes as in WritesTheExactBytes, which ties the doubles to the behaviour of the real
    // classes.
    TQXDBRecord *writer = NewRecord(QStringLiteral("R_Writer"));
    Add<TDataStringField>(writer, QStringLiteral("PF_Symbol"))->SetAsString(QStringLiteral("A1"));
    Add<TDataBooleanField>(writer, QStringLiteral("PF_NotUpdated"))->SetAsBoolean(true);
    TObjectStream s;
    s.SetTextWidth(true);
    writer->StoreFieldValues(s);
    EXPECT_EQ(ToHex(Bytes(s)), QStringLiteral("02 00 00 00 80 95 92 F4 01 02 00 41 00 31 00 18 DC 1F 8D 06 01"));

    TQXDBRecord *reader = NewRecord(QStringLiteral("R_Reader"));
    auto *notUpdated = Add<TDataBooleanField>(reader, QStringLiteral("PF_NotUpdated"));
    auto *symbol = Add<TDataStringField>(reader, QStringLiteral("PF_Symbol"));
    s.SetPosition(0);
    reader->LoadFieldValues(s);
    EXPECT_EQ(symbol->GetAsString(), QStringLiteral("A1"));
    EXPECT_TRUE(notUpdated->GetAsBoolean());
    EXPECT_EQ(s.BytesLeft(), 0);
}

} // namespace
