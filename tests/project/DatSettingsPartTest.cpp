/*
 * Checks the common base of the settings parts: the order in which it streams its records, its
 * defaults after clearing, its empty settings and its supply/return text. TTestSettingsPart has
 * one real field in each record, with the drawing record optional, and a number of its own. Its
 * constructor first creates the records and fields, then finishes each record, and allows empty
 * settings last.
 */
#include "project/DatSettingsPart.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"

#include <gtest/gtest.h>

namespace {

// A settings part with one real in each record it has and an int32 of its own after them.
class TTestSettingsPart : public TDM_CustomDatSettingsItem {
public:
    explicit TTestSettingsPart(bool withDrawData)
    {
        // The inner assignment sets the base's record pointer and passes the new record on in one
        // step. The value after the empty braces is the field's default: undefined here and 7 for
        // Def, as the check after ClearData shows.
        Calc = NewSettingReal(R_CalcData = NewPartRecord(this, "R_CalcData"), "PF_Calc", QStringLiteral("C"), {},
                              UndefReal, -1e18, 1e18, 2);
        Def = NewSettingReal(R_DefData = NewPartRecord(this, "R_DefData"), "PF_Def", QStringLiteral("D"), {}, 7, 0,
                             100, 2);
        // Without drawing data both the record and Draw stay unset, so the tests also cover a part
        // that has fewer records.
        if (withDrawData)
            Draw = NewSettingReal(R_DrawData = NewPartRecord(this, "R_DrawData"), "PF_Draw", QStringLiteral("W"), {},
                                  UndefReal, -1e18, 1e18, 2);
        for (TQXDBRecord *record : PartRecords()) {
            // Each field is made required first, so that AllowEmptySettings below has something to
            // undo and its test cannot pass by chance.
            for (int i = 0; i < record->GetFieldCount(); ++i)
                record->GetField(i)->SetRequired(true);
            FinishPartRecord(record);
        }
        AllowEmptySettings();
    }
    TDataFloatField *Calc = nullptr;
    TDataFloatField *Def = nullptr;
    TDataFloatField *Draw = nullptr;
    qint32 Own = 0;

protected:
    // Reads the single integer that StoreOwnPart writes; the two have to stay in step, or the
    // stream would not end where the load ends.
    void LoadOwnPart(TObjectStream &stream) override { Own = stream.ReadInteger(); }
    void StoreOwnPart(TObjectStream &stream) override { stream.WriteInteger(Own); }
};

} // namespace

TEST(DatSettingsPartTest, RecordsStreamInTheirOrderThenThePartsOwnValues)
{
    for (const bool withDrawData : {true, false}) {
        SCOPED_TRACE(withDrawData);
        TTestSettingsPart written(withDrawData);
        written.Calc->SetAsFloat(1.5);
        written.Def->SetAsFloat(2.5);
        if (written.Draw)
            written.Draw->SetAsFloat(3.5);
        written.Own = 42;
        TObjectStream stream;
        written.StorePart(stream);

        TTestSettingsPart read(withDrawData);
        stream.SetPosition(0);
        read.LoadPart(stream);
        // Nothing may be left over: a record stored but not loaded, or the reverse, would show
        // here or shift the values that follow.
        EXPECT_EQ(stream.BytesLeft(), 0);
        EXPECT_EQ(read.Calc->GetAsFloat(), 1.5);
        EXPECT_EQ(read.Def->GetAsFloat(), 2.5);
        if (read.Draw)
            EXPECT_EQ(read.Draw->GetAsFloat(), 3.5);
        EXPECT_EQ(read.Own, 42);

        // Clearing gives every field its default again; the part's own value is its own business.
        read.ClearData(1);
        EXPECT_TRUE(IsUndefinedReal(read.Calc->GetAsFloat()));
        EXPECT_EQ(read.Def->GetAsFloat(), 7);
        EXPECT_EQ(read.Own, 42);
    }
}

TEST(DatSettingsPartTest, EmptySettingsAreAllowedInEveryRecord)
{
    const TTestSettingsPart part(true);
    for (TDataFloatField *field : {part.Calc, part.Def, part.Draw})
        EXPECT_FALSE(field->GetRequired()) << field->objectName().toStdString();
}

TEST(DatSettingsPartTest, SupplyReturnTextOfHeatingAndCooling)
{
    // The return temperature is the supply minus the difference for heating, 80 - 20 = 60, and
    // plus the difference for a cooling source, 7 + 5 = 12. An undefined difference leaves the
    // return empty, and an undefined supply leaves both sides empty.
    struct TCase {
        double Supply, Cooling;
        bool CoolingSource;
        const char *Text;
    };
    const TCase cases[] = {
        {80, 20, false, "80/60"},
        {7, 5, true, "7/12"},
        {80, UndefReal, false, "80/"},
        {UndefReal, 20, false, "/"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TDM_CustomDatSettingsItem::SupplyReturnText(c.Supply, c.Cooling, c.CoolingSource),
                  QString::fromLatin1(c.Text));
}
