#pragma once
// What the size rows of the system element kinds share: their own fields listed once, in stream
// order (lib/streams/FieldTable.h), the row kind built on such a table, the size and unique-symbol
// texts made of their measures, the pipe-diameter and spacing ranges some rows carry, the spacing
// list of a spacing range, and the element's thermal conductivity some kinds carry.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FieldTable.h"
#include "underfloor/elements/CatUFSystemElementItems.h"

#include <initializer_list>

// The size text of dimensions in UnitSize (m as stored, cm times 100, mm times 1000) with the
// format of each unit; empty for another unit or an undefined value.
QString UFDimensionsText(qint32 unitSize, std::initializer_list<double> values, const char *metres,
                         const char *centimetres, const char *millimetres);
// A row's size: its D_Size when not blank, else its dimensions in its UnitSize as above.
QString UFRowSizeText(const TCustomElementMatItemSize &row, std::initializer_list<double> values, const char *metres,
                      const char *centimetres, const char *millimetres);
// A row's unique symbol: the element's unique symbol (none for a free row) directly followed by the
// values in general format, joined by "/".
QString UFRowUniqueSymbol(const TCustomElementMatItemSize &row, std::initializer_list<double> values);

// The spacing list of a chosen row with a spacing range: TMin to TMax (0.001 m allowance) in steps
// of TStep, at most KMostUFRowSpacings. A row without a positive step lists nothing and gets the warning
// naming the element and the row.
constexpr qint32 KMostUFRowSpacings = 1000;
void ListUFRowSpacings(TCustomCatElementMatItem &element, const TCustomElementMatItemSize &row, double tMin, double tMax,
                       double tStep, qint64 warning);

// A size row kind with a range of pipe outer diameters, DnzMin to DnzMax (undefined in a new row);
// the kind publishes them and puts them in its stream.
template <class Base>
class TUFDnzRangeSizeItem : public Base {
public:
    double GetD_DnzMin() const { return FDnzMin; }
    void SetD_DnzMin(double value) { FDnzMin = value; }
    double GetD_DnzMax() const { return FDnzMax; }
    void SetD_DnzMax(double value) { FDnzMax = value; }
    double GetDnzMin() const { return FDnzMin; }
    double GetDnzMax() const { return FDnzMax; }

protected:
    double FDnzMin = UndefReal, FDnzMax = UndefReal;
};

// A size row kind with a range of pipe spacings, TMin to TMax in steps of TStep (undefined in a new
// row); the kind publishes them and puts them in its stream.
template <class Base>
class TUFSpacingRangeSizeItem : public Base {
public:
    double GetD_TMin() const { return FTMin; }
    void SetD_TMin(double value) { FTMin = value; }
    double GetD_TMax() const { return FTMax; }
    void SetD_TMax(double value) { FTMax = value; }
    double GetD_TStep() const { return FTStep; }
    void SetD_TStep(double value) { FTStep = value; }
    double GetTMin() const { return FTMin; }
    double GetTMax() const { return FTMax; }
    // D_TStep, else TMin.
    double GetTStep() const { return IsUndefinedReal(FTStep) ? FTMin : FTStep; }

protected:
    double FTMin = UndefReal, FTMax = UndefReal, FTStep = UndefReal;
};

// An element kind with its thermal conductivity Lambda, W/(m·K) (undefined in a new element),
// written as an 8-byte real before its rows; the kind publishes it.
template <class Base>
class TUFLambdaElementItem : public Base {
public:
    using Base::Base;
    double GetLambda() const { return FLambda; }
    void SetLambda(double value) { FLambda = value; }

protected:
    void LoadOwnFields(TObjectStream &stream) override { FLambda = stream.ReadDouble(); }
    void StoreOwnFields(TObjectStream &stream) override { stream.WriteDouble(FLambda); }
    void CopyFieldsTo(TStreamableObject &target) override
    {
        Base::CopyFieldsTo(target);
        static_cast<TUFLambdaElementItem &>(target).FLambda = FLambda;
    }

private:
    double FLambda = UndefReal;
};

// A size row that writes its description again after its base row; empty only with a blank one.
template <class Base>
class TUFDescribedSizeItem : public Base {
public:
    bool IsEmpty() const override { return Base::IsEmpty() && IsBlankText(this->GetD_Description()); }
    void Load(TObjectStream &stream) override
    {
        Base::Load(stream);
        this->SetD_Description(stream.ReadString());
    }
    void Store(TObjectStream &stream) override
    {
        Base::Store(stream);
        stream.WriteString(this->GetD_Description());
    }
};

// A size row kind with its description, then the own fields of Row::KFields, after its base row.
template <class Row, class Base = TCustomUFElementSizeItem>
using TUFTabledSizeItem = TFieldTableItem<Row, TUFDescribedSizeItem<Base>>;

// An element kind whose size rows are of the kind Row: new rows are made as Row and read as Row.
template <class Row, class Base>
class TUFRowsElementItem : public Base {
public:
    using Base::Base;
    // The row at the index; none beyond the rows.
    Row *GetSizeItem(qint32 index) const { return static_cast<Row *>(this->GetSize(index)); }

protected:
    std::unique_ptr<TCustomElementMatItemSize> NewSize() const override { return std::make_unique<Row>(); }
};
