#pragma once
// What the size rows of the system element kinds share: their own fields listed once, in stream
// order (lib/streams/FieldTable.h), the row kind built on such a table, and the size and
// unique-symbol texts made of their measures.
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
