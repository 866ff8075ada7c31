/*
 * Checks that the settings of a project document survive a save and a reload, and that one damaged
 * part spoils the whole load. Five records from three parts under one TDM_Dat root are walked
 * field by field, without naming any field: StoredValues takes a keyed snapshot, ChangeAll moves
 * each stored field to another value, and ExpectSameValues compares two snapshots. Both tests take
 * the snapshot of the defaults before changing anything, because it is what the document must
 * return to once it is cleared or a load fails.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "MessageCapture.h"
#include "project/document/DMDat.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "rooms/heatsources/DatHeatSourcesCOCommon.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"

#include <QFile>

namespace {

// A file that cannot be opened reads as empty bytes, so the tests assert that saving succeeded
// before they compare or search the result.
QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value other than the field's current one, inside its limits; false for fields it cannot
// change.
bool ChangeField(TCustomQXField *field, int serial)
{
    if (auto *real = qobject_cast<TCustomFloatField *>(field)) {
        const double min = real->MinValue(), max = real->MaxValue();
        // With limits 0 and 80 the candidate is 0 + 80 * 0.375 = 30. When the maximum lies below
        // the minimum or reaches 1e17, the limits are ignored and 123.25 + serial is taken.
        double value = max >= min && max < 1e17 ? min + (max - min) * 0.375 : 123.25 + serial;
        // A field already holding the candidate goes to its maximum, 80 in that example, or one
        // higher when the limits are ignored.
        if (value == real->GetAsFloat())
            value = max >= min && max < 1e17 ? max : value + 1;
        real->SetAsFloat(value);
        return true;
    }
    if (auto *whole = qobject_cast<TCustomIntegerField *>(field)) {
        const qint32 min = whole->MinValue(), max = whole->MaxValue();
        // Limits 0 and 9 give 3. The subtraction is done in 64 bits because the distance between
        // the extreme qint32 values does not fit into 32.
        qint32 value = max > min ? qint32(min + (qint64(max) - min) / 3) : 17 + serial;
        if (value == whole->GetAsInteger())
            value = max > min ? max : value + 1;
        whole->SetAsInteger(value);
        return true;
    }
    if (auto *choice = qobject_cast<TCustomLookUpField *>(field)) {
        const TCustomLookUp *lookUp = choice->LookUp();
        // Takes the first item whose id is defined and differs from the field's own value. A
        // missing or empty list skips the loop and ends in false, which ChangeAll reports with the
        // field's name.
        for (int i = 0; lookUp && i < lookUp->Count(); ++i) {
            const qint32 id = lookUp->GetItem(i)->GetId();
            if (!IsUndefinedInt(id) && id != choice->GetOwnAsInteger()) {
                choice->SetAsInteger(id);
                return true;
            }
        }
        return false;
    }
    if (auto *flag = qobject_cast<TCustomBooleanField *>(field)) {
        flag->SetAsBoolean(!flag->GetAsBoolean());
        return true;
    }
    if (auto *text = qobject_cast<TDataStringField *>(field)) {
        // The serial differs from field to field, so two text fields swapped in the file would
        // show up as a difference.
        text->SetAsString(QStringLiteral("TEXT-%1").arg(serial));
        return true;
    }
    return false;
}

// Every stored field of the settings parts and its own value.
QMap<QString, QVariant> StoredValues(const QList<TQXDBRecord *> &records)
{
    // The key is the name of the record's parent plus the field's name. Two records of the same
    // parent share that prefix, so their stored fields need different names; otherwise the later
    // one replaces the earlier.
    QMap<QString, QVariant> values;
    for (TQXDBRecord *record : records)
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i); field && field->GetStoreEnabled())
                values.insert(record->parent()->objectName() + QLatin1Char('.') + field->objectName(),
                              field->GetOwnAsVariant());
    return values;
}

// Compares the keys first, since value() gives an invalid QVariant for a missing key. The ASSERT
// leaves only this helper, and the calling test runs on.
void ExpectSameValues(const QMap<QString, QVariant> &actual, const QMap<QString, QVariant> &expected)
{
    ASSERT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
}

class SettingsPartsFileTest : public TempDirTest {
protected:
    SettingsPartsFileTest()
    {
        // The parts must exist and be registered before PartAt looks them up. A part that is
        // absent or of another type leaves its pointer null, so both tests assert the three
        // pointers before calling Records(), which dereferences them.
        Root.CreateParts(&Owner);
        Root.RegisterParts();
        Radiators = qobject_cast<TDM_DatRadiatorsCommon *>(Root.PartAt(TProjectPartPlace::RadiatorsCommon));
        HeatSources = qobject_cast<TDM_DatHeatSourcesCOCommon *>(Root.PartAt(TProjectPartPlace::HeatSourcesCOCommon));
        Underfloor = qobject_cast<TDM_DatUFRadiatorsCommon *>(Root.PartAt(TProjectPartPlace::UFRadiatorsCommon));
        // A new project, as the program starts with.
        Root.ClearDocument();
    }
    QList<TQXDBRecord *> Records() const
    {
        return {Radiators->R_CalcData, Radiators->R_DefData, HeatSources->R_DefData, Underfloor->R_CalcData,
                Underfloor->R_DefData};
    }
    // Changes every stored field; answers how many.
    int ChangeAll()
    {
        // Serves as the count and as the serial handed to ChangeField, so no two fields get the
        // same serial.
        int changed = 0;
        for (TQXDBRecord *record : Records())
            for (int i = 0; i < record->GetFieldCount(); ++i)
                if (TCustomQXField *field = record->GetField(i); field && field->GetStoreEnabled()) {
                    EXPECT_TRUE(ChangeField(field, changed)) << field->objectName().toStdString();
                    ++changed;
                }
        return changed;
    }

    TDM_CatHeatSourcesCO HeatSourceCatalogue;
    // Declared before Root and therefore destroyed after it.
    QObject Owner;
    TDM_Dat Root;
    TDM_DatRadiatorsCommon *Radiators = nullptr;
    TDM_DatHeatSourcesCOCommon *HeatSources = nullptr;
    TDM_DatUFRadiatorsCommon *Underfloor = nullptr;
};

} // namespace

TEST_F(SettingsPartsFileTest, EveryChangedSettingSavesAndReopensEqual)
{
    ASSERT_TRUE(Radiators && HeatSources && Underfloor);
    const QMap<QString, QVariant> defaults = StoredValues(Records());
    // The lower bound keeps the test from passing on empty snapshots, which would compare equal
    // everywhere below.
    EXPECT_GT(ChangeAll(), 50);
    const QMap<QString, QVariant> changed = StoredValues(Records());
    // A setting still at its default could not prove later that it came back from the file.
    for (auto it = changed.begin(); it != changed.end(); ++it)
        EXPECT_NE(it.value(), defaults.value(it.key())) << it.key().toStdString();
    const double heatSourceSupply = HeatSources->DefSupplyTemperature();
    const double underfloorCooling = Underfloor->DefCooling();

    const QString name = Path(QStringLiteral("Einstellungen.zrg"));
    Root.SetFileName(name);
    ASSERT_TRUE(Root.SaveDocument());
    // Puts the defaults back, so the changed values found after loading can only come from the
    // file.
    Root.ClearDocument();
    ExpectSameValues(StoredValues(Records()), defaults);

    Root.SetFileName(name);
    ASSERT_TRUE(Root.LoadDocument(false));
    ExpectSameValues(StoredValues(Records()), changed);
    // The mirrored values follow the loaded fields.
    EXPECT_DOUBLE_EQ(HeatSources->DefSupplyTemperature(), heatSourceSupply);
    EXPECT_DOUBLE_EQ(Underfloor->DefCooling(), underfloorCooling);

    const QString copy = Path(QStringLiteral("Kopie.zrg"));
    Root.SetFileName(copy);
    ASSERT_TRUE(Root.SaveDocument());
    // Saving the loaded document again must give the same bytes, which also covers content that
    // the field snapshots do not look at.
    EXPECT_EQ(ToHex(FileBytes(copy)), ToHex(FileBytes(name)));
}

TEST_F(SettingsPartsFileTest, ADamagedSettingsPartFailsTheWholeLoad)
{
    ASSERT_TRUE(Radiators && HeatSources && Underfloor);
    const QMap<QString, QVariant> defaults = StoredValues(Records());
    ChangeAll();
    const QString name = Path(QStringLiteral("Einstellungen.zrg"));
    Root.SetFileName(name);
    ASSERT_TRUE(Root.SaveDocument());
    QByteArray bytes = FileBytes(name);

    // The underfloor part's bytes in the file: its first list of values gets an impossible count.
    TObjectStream part;
    Underfloor->StorePart(part);
    const QByteArray partBytes = part.MemoryData();
    const qsizetype at = bytes.indexOf(partBytes);
    ASSERT_GE(at, 0);
    // The part's bytes must occur exactly once, or the patch could land in another part.
    ASSERT_EQ(bytes.indexOf(partBytes, at + 1), -1);
    bytes[at + 3] = char(0x7F);
    const QString damaged = Path(QStringLiteral("Defekt.zrg"));
    {
        // The block closes the file, so that all bytes are written out before the document is
        // opened from it.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TMessageCapture boxes;
    Root.OpenDocumentFile(damaged, true);
    // The expected entry is the low 16 bits of the number: 68757 - 65536 = 3221.
    EXPECT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
    EXPECT_TRUE(Root.Untitled());
    // Nothing of the file stays, not even the parts read before the damage.
    ExpectSameValues(StoredValues(Records()), defaults);
}
