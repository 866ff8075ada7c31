/*
 * Streaming, copying and emptiness tests for the model data and the models that own them. Each
 * override calls its parent first and then handles its own fields, so Load must read in exactly
 * the order in which Store writes. CopyFieldsTo casts its target without a check, so the target
 * must be of the same class or one derived from it. A model owns its data object alone, and
 * NewModelData decides the class of that object.
 */
#include "lib/items/CustomDatModel.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS_INHERITED(TCustomGBXMLData, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TCustomGBXMLDataWithType, TCustomGBXMLData)
ZRG_STREAM_CLASS_INHERITED(TCustomDatModel, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TCustomDatDModel, TCustomDatModel)

// ------------------------------------------------------------------ TCustomGBXMLData

bool TCustomGBXMLData::IsEmpty() const { return TLinesItem::IsEmpty() && Code == 0; }

void TCustomGBXMLData::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    Code = stream.ReadInteger();
}

void TCustomGBXMLData::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(Code);
}

void TCustomGBXMLData::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    static_cast<TCustomGBXMLData &>(target).Code = Code;
}

// A type of 0 counts as content; only UndefInt is empty, unlike Code, where 0 is.
bool TCustomGBXMLDataWithType::IsEmpty() const { return TCustomGBXMLData::IsEmpty() && GBXMLType == UndefInt; }

void TCustomGBXMLDataWithType::Load(TObjectStream &stream)
{
    TCustomGBXMLData::Load(stream);
    GBXMLType = stream.ReadInteger();
}

void TCustomGBXMLDataWithType::Store(TObjectStream &stream)
{
    TCustomGBXMLData::Store(stream);
    stream.WriteInteger(GBXMLType);
}

void TCustomGBXMLDataWithType::CopyFieldsTo(TStreamableObject &target)
{
    TCustomGBXMLData::CopyFieldsTo(target);
    static_cast<TCustomGBXMLDataWithType &>(target).GBXMLType = GBXMLType;
}

// ------------------------------------------------------------------ TCustomDatModel

TCustomDatModel::TCustomDatModel() = default;
TCustomDatModel::~TCustomDatModel() = default;

// The caller takes ownership. Load uses this too, so a derived model that needs another data class
// must override it.
TCustomGBXMLData *TCustomDatModel::NewModelData() { return new TCustomGBXMLData(); }

void TCustomDatModel::SetModelActive(bool value)
{
    // Switching on an active model keeps its data. Switching off destroys the data, and pointers
    // obtained from Data() are then no longer valid.
    if (value == GetModelActive())
        return;
    if (value)
        FData.reset(NewModelData());
    else
        FData.reset();
}

bool TCustomDatModel::IsEmpty() const
{
    // A data object without content and a symbol of blanks both count as empty.
    return TLinesItem::IsEmpty() && FModelCode == 0 && FSymbol.trimmed().isEmpty() && (!FData || FData->IsEmpty());
}

void TCustomDatModel::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    FModelCode = stream.ReadInteger();
    if (stream.ReadBoolean()) {
        // Filled before it replaces FData, so an exception while reading frees the new object and
        // keeps the old data.
        std::unique_ptr<TCustomGBXMLData> data(NewModelData());
        data->Load(stream);
        FData = std::move(data);
    } else {
        FData.reset();
    }
    FSymbol = stream.ReadString();
}

void TCustomDatModel::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(FModelCode);
    stream.WriteBoolean(FData != nullptr);
    if (FData)
        FData->Store(stream);
    stream.WriteString(FSymbol);
}

void TCustomDatModel::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &model = static_cast<TCustomDatModel &>(target);
    model.FModelCode = FModelCode;
    model.FSymbol = FSymbol;
    // The target gets its own copy, since two models must not own one data object; without data
    // here, the target loses what it had.
    model.FData.reset(FData ? static_cast<TCustomGBXMLData *>(FData->MakeCopy()) : nullptr);
}

// ------------------------------------------------------------------ TCustomDatDModel

bool TCustomDatDModel::IsEmpty() const { return TCustomDatModel::IsEmpty() && IsUndefinedReal(FD); }

// FD is streamed and copied directly, so overrides of GetD and SetD have no part in it.
void TCustomDatDModel::Load(TObjectStream &stream)
{
    TCustomDatModel::Load(stream);
    FD = stream.ReadDouble();
}

void TCustomDatDModel::Store(TObjectStream &stream)
{
    TCustomDatModel::Store(stream);
    stream.WriteDouble(FD);
}

void TCustomDatDModel::CopyFieldsTo(TStreamableObject &target)
{
    TCustomDatModel::CopyFieldsTo(target);
    static_cast<TCustomDatDModel &>(target).FD = FD;
}
