#include "lib/items/CustomDatModel.h"

#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS_INHERITED(TCustomDatModel, TLinesItem)

TCustomDatModel::TCustomDatModel() = default;
TCustomDatModel::~TCustomDatModel() = default;

TStreamableObject *TCustomDatModel::NewModelData() { return new TStreamableObject(); }

void TCustomDatModel::SetModelActive(bool value)
{
    if (value == GetModelActive())
        return;
    if (value)
        FData.reset(NewModelData());
    else
        FData.reset();
}

bool TCustomDatModel::IsEmpty() const
{
    return TLinesItem::IsEmpty() && FSetting == 0 && FSymbol.trimmed().isEmpty() && (!FData || FData->IsEmpty());
}

void TCustomDatModel::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    FSetting = stream.ReadInteger();
    if (stream.ReadBoolean()) {
        std::unique_ptr<TStreamableObject> data(NewModelData());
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
    stream.WriteInteger(FSetting);
    stream.WriteBoolean(FData != nullptr);
    if (FData)
        FData->Store(stream);
    stream.WriteString(FSymbol);
}

void TCustomDatModel::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &model = static_cast<TCustomDatModel &>(target);
    model.FSetting = FSetting;
    model.FSymbol = FSymbol;
    model.FData.reset(FData ? FData->MakeCopy() : nullptr);
}
