/*
 * Implements the fake fitting item and the pipe builders that the pipe tests share. The item
 * writes its kv table in the order in which it reads it back, so it survives a catalogue file
 * round trip once RegisterPipeTestClasses has entered its class in the stream registry. MakePipe
 * builds a pipe row by row, and StoreSteelAndCopperCatalogue writes two such pipes to one file.
 */
#include "PipeTestItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"

ZRG_STREAM_CLASS(TFakeFittingItem, TSDPPicCatItem, 64901)

TFakeFittingItem::TFakeFittingItem(const QString &symbol, const QString &producer)
{
    SetTyp(1);
    SetSymbol(symbol);
    SetProducer(producer);
}

TFakeFittingItem::~TFakeFittingItem() = default;

quint8 TFakeFittingItem::NearestDnDown(quint8 dnIndex) const
{
    // The counter is an int because a quint8 would wrap from 0 to 255 and the loop would never
    // end. With kv values at indexes 1 and 4, asking for 3 gives 1 and asking for 0 gives 255,
    // meaning none.
    for (int i = dnIndex; i >= 0; --i)
        if (FKv.contains(quint8(i)))
            return quint8(i);
    return 255;
}

void TFakeFittingItem::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    FKv.clear();
    const quint8 count = stream.ReadByte();
    for (int i = 0; i < count; ++i) {
        const quint8 dn = stream.ReadByte();
        FKv.insert(dn, stream.ReadDouble());
    }
}

void TFakeFittingItem::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    // The count takes one byte, and Load relies on it to know how many pairs of index and value
    // follow.
    stream.WriteByte(quint8(FKv.size()));
    for (auto it = FKv.cbegin(); it != FKv.cend(); ++it) {
        stream.WriteByte(it.key());
        stream.WriteDouble(it.value());
    }
}

void TFakeFittingItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a TFakeFittingItem.
    auto &t = static_cast<TFakeFittingItem &>(target);
    t.FKv = FKv;
    t.FMatSet = FMatSet;
    t.FIsDnItem = FIsDnItem;
}

void RegisterPipeTestClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterStreamClass<TFakeFittingItem>();
}

std::unique_ptr<TCatPipeItem> MakePipe(qint32 typ, const std::vector<TRowData> &rows)
{
    auto pipe = std::make_unique<TCatPipeItem>();
    pipe->SetTyp(typ);
    pipe->SetSymbol(QStringLiteral("PE-X"));
    pipe->SetBetaConn(1.0);
    pipe->SetRo(940);
    pipe->SetK(0.000007);
    for (const TRowData &r : rows) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetDnom(r.dnom);
        row->SetDout(r.dout);
        row->SetDins(r.dins);
        // The present row count is the index behind the last row, so the rows keep the order of
        // the list.
        pipe->SetDnItem(pipe->GetDnCount(), std::move(row));
    }
    return pipe;
}

bool StoreSteelAndCopperCatalogue(const QString &path, const std::function<void(TCatPipeItem &)> &copperExtra)
{
    TCat cat;
    cat.SetSorted(false);
    auto steel = MakePipe(1, {{15, 0.0213, 0.0161}, {20, 0.0269, 0.0217}, {25, 0.0337, 0.0273}});
    steel->SetSymbol(QStringLiteral("FE"));
    steel->Compact();
    cat.AddItem(steel.release(), false);
    auto copper = MakePipe(3, {{15, 0.015, 0.013}, {18, 0.018, 0.016}});
    copper->SetSymbol(QStringLiteral("CU"));
    copper->Compact();
    if (copperExtra)
        copperExtra(*copper);
    cat.AddItem(copper.release(), false);
    return cat.StoreToFile(path, &PipeCatalogueVerInfo(), true);
}
