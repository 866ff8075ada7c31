/*
 * Feeds truncated and corrupted device records to the stream reader and accepts two outcomes: the
 * record is read or an EStreamError is thrown. Samples() builds the items, StoredObject gives
 * their bytes in both storage forms, and ReadsOrRefuses reads each damaged copy in the form it was
 * written in.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/streams/StreamErrors.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"

namespace {

// One item of every kind with a row and presets where the kind has them.
std::vector<std::unique_ptr<TCatDztItem>> Samples()
{
    // Append is given the item as owner of the new preset. Moving the unique_ptr into the vector
    // afterwards leaves the item at the same address, so that pointer stays valid.
    std::vector<std::unique_ptr<TCatDztItem>> items;
    auto controller = std::make_unique<TCatDztdPContrRKvItem>();
    auto *crow = static_cast<TdPContrDnItem *>(controller->InsertDnRow(0));
    crow->SetKvmin(0.1);
    crow->SetKvmax(4);
    auto dp = std::make_unique<TdPContrPresetItem>();
    dp->SetdPst(10);
    crow->DpPresets().Append(std::move(dp), controller.get());
    auto kv = std::make_unique<TKvPresetItem>();
    kv->SetKv(1);
    crow->SetPreset(0, std::move(kv));
    items.push_back(std::move(controller));
    auto plain = std::make_unique<TCatDZTdPContrItem>();
    auto *prow = static_cast<TdPContrDnItem *>(plain->InsertDnRow(0));
    prow->SetKvmax(2);
    auto dp2 = std::make_unique<TdPContrPresetItem>();
    dp2->SetdPst(20);
    prow->DpPresets().Append(std::move(dp2), plain.get());
    items.push_back(std::move(plain));
    auto regulator = std::make_unique<TCatDztRQTItem>();
    auto *rrow = static_cast<TRQDnItem *>(regulator->InsertDnRow(0));
    auto rq = rrow->NewPreset();
    rq->SetKv(1);
    rq->SetD_Qmax(0.2);
    rrow->RQPresets().Append(std::move(rq), regulator.get());
    items.push_back(std::move(regulator));
    auto orifice = std::make_unique<TCatDztOrificeItem>();
    orifice->InsertRow(0)->SetDinsmm(6);
    items.push_back(std::move(orifice));
    auto onePipe = std::make_unique<TCatDzt1PipeKvItem>();
    auto one = std::make_unique<T1PipePresetDztItem>();
    one->SetKvb(1);
    static_cast<T1PipePresetDztDNItem *>(onePipe->InsertDnRow(0))->OnePipePresets().Append(std::move(one), onePipe.get());
    items.push_back(std::move(onePipe));
    auto circulation = std::make_unique<TCatDztTVCyrKvItem>();
    circulation->InsertDnRow(0);
    circulation->InsertTemp(0)->SetTcyr(55);
    items.push_back(std::move(circulation));
    auto mixing = std::make_unique<TCatDztTVMixCWUKvItem>();
    // This item gets a temperature but no DN row, so the samples include a record without rows.
    mixing->InsertTemp(0)->SetTmix(45);
    items.push_back(std::move(mixing));
    auto meter = std::make_unique<TCatDztFMItem>();
    static_cast<TDztFMDNItem *>(meter->InsertDnRow(0))->SetQn(1);
    items.push_back(std::move(meter));
    auto compensator = std::make_unique<TCatDztCompensatorItem>();
    compensator->InsertDnRow(0);
    items.push_back(std::move(compensator));
    return items;
}

// Reads the bytes: a record or a stream error, nothing else (the sanitizers watch the memory).
bool ReadsOrRefuses(const QByteArray &bytes, bool form16)
{
    TObjectStream stream;
    // The text width has to match the form before reading starts, and the position goes back to 0
    // because writing has moved it to the end.
    stream.SetTextWidth(!form16);
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    // Both accepted outcomes give true; an exception of another type leaves the function and fails
    // the test.
    try {
        std::unique_ptr<TStreamableObject> read(form16 ? stream.ReadObject16() : stream.ReadObject());
        // A damaged record that still loads is written again, so its odd contents pass through the
        // storing code as well.
        if (read)
            StoredObject(*read, form16);
        return true;
    } catch (const EStreamError &) {
        return true;
    }
}

} // namespace

TEST(DamagedDeviceRecords, CutOrCorruptedRecordsGiveAStreamErrorAtMost)
{
    for (auto &item : Samples()) {
        for (const bool form16 : {false, true}) {
            const QByteArray bytes = StoredObject(*item, form16);
            // Cuts start at 2 bytes, go up in steps of 3 and stop short of the full length: a
            // 10-byte record is tried with 2, 5 and 8 bytes.
            for (int cut = 2; cut < bytes.size(); cut += 3)
                EXPECT_TRUE(ReadsOrRefuses(bytes.left(cut), form16)) << item->ClassType().Name << cut;
            // Large counts where the bytes were.
            for (int at = 2; at + 4 <= bytes.size(); at += 5) {
                // A fresh copy for every position, so one place at a time is damaged. The bytes FF
                // 7F, read as a little-endian 16-bit number, are 32767, the largest signed value.
                QByteArray damaged = bytes;
                damaged[at] = char(0xFF);
                damaged[at + 1] = char(0x7F);
                EXPECT_TRUE(ReadsOrRefuses(damaged, form16)) << item->ClassType().Name << at;
            }
        }
    }
}
