#pragma once
// Data and result items of the data-item tests, and their fixture.
#include "lib/items/DatObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <QStringList>
#include <gtest/gtest.h>

// A data item with one input and one calculated value, as project items are built: the read
// accessor of the result calculates a dirty item first. It logs the protocol steps it goes through.
class THeatItem : public TDatObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    double Input = 0;
    double Heat = UndefReal;
    QString MoveScaleId;
    QString Hint;
    QStringList Log;
    bool LinkFound = true;

    double GetHeat()
    {
        CalcIfDirty();
        return Heat;
    }
    void ResetResults() override
    {
        Log << "ResetResults";
        Heat = UndefReal;
    }
    void ResetCalcState() override { Log << "ResetCalcState"; }
    void CalcItem() override
    {
        TDatObject::CalcItem();
        Log << "Calc";
        if (GetOption(KOptKeepResults))
            return;
        Heat = 2 * Input;
    }
    bool LinkCatalogueItem() override
    {
        Log << "Link";
        return LinkFound;
    }
    QString GetMoveScaleIdStr() const override { return MoveScaleId; }
    void SetMoveScaleIdStr(const QString &v) override { MoveScaleId = v; }
    QString BuildItemHint(qint32 kind) const override { return Hint; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override
    {
        TDatObject::CopyFieldsTo(target);
        auto &t = static_cast<THeatItem &>(target);
        t.Input = Input;
        t.Heat = Heat;
        t.MoveScaleId = MoveScaleId;
    }
};

// A result item read from the result form: one real.
class TResultItem : public TResObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    double Value = UndefReal;
    TCatItem *CatItemWhenRead = nullptr;
    void LoadAsResult(TObjectStream &stream) override
    {
        TResObject::LoadAsResult(stream);
        CatItemWhenRead = GetCatItem();
        Value = stream.ReadDouble();
    }
};

// Each test starts from a known program-wide stamp and leaves it as it found it.
class DatObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = CalculationStamp();
        SetCalculationStamp(5);
    }
    void TearDown() override { SetCalculationStamp(FSaved); }

private:
    quint32 FSaved = 0;
};
