// The results file ".zr4": the directory, the results' project record and a material set's
// catalogue and rows (underfloor coil kinds among them), read through the results root into its registered modules. Only the
// stream-error family may leave the read; what was read stores again.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "results/CustomRes.h"
#include "results/MatCat.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/ResMatSet.h"
#include "results/ResultModules.h"
#include "results/ResultsRegistration.h"

#include <deque>
#include <tuple>

namespace {

// Builds results files from a small made-up project, then reads each input into the same kind of
// module tree and stores it again. Seed items like this one stand for installed parts; the set's
// callbacks turn them into material rows and sub-rows. TResults joins the root with the project
// record and the set, and both Seeds and Run use it, so stored and read files have the same
// modules. In Seeds the items must be collected between PrepareCollection and FinishCollection
// before the results are stored.
class TSeedItem : public TLinesItem {
public:
    TSeedItem(const QString &symbol, qint32 state, const QString &size) : Symbol(symbol), State(state), Size(size) {}
    QString GetSymbol() const override { return Symbol; }
    qint32 GetState() const override { return State; }
    QString GetSize() const override { return Size; }
    double GetItemPrice() const override { return 2.5; }
    QString Symbol;
    qint32 State;
    QString Size;
};

// A set over a small product catalogue: rows with sub-rows per size.
class TFuzzSet : public TDM_CustomResMatSet {
public:
    // Fills the product catalogue, points the set at it and installs the callbacks, all before an
    // item can be added. The first letter of a symbol decides the kinds: V gives another row
    // class, U another sub-row class.
    TFuzzSet() : TDM_CustomResMatSet(nullptr, QStringLiteral("DM_FuzzSet"))
    {
        for (const char *symbol : {"P1", "P2", "V1", "U1"}) {
            auto *item = new TSDPCatItem;
            item->SetSymbol(QString::fromLatin1(symbol));
            item->SetProducer(QStringLiteral("Firma"));
            item->SetTyp(symbol[0] == 'V' ? 255 : 4);
            Source.AddItem(item, true);
        }
        Cat_Mat->SetSourceCat(&Source);
        ResMatItems->OnGetNewMatItem = [](TMatItems *, TLinesItem *inst, TCustomMatItem *&row) {
            // The cast gives both branches of the conditional one common pointer type, which the
            // two row classes would otherwise lack.
            row = inst->GetSymbol().startsWith('V') ? static_cast<TCustomMatItem *>(new TMatVMItemWithSubitems)
                                                    : new TMatItemWithSubitems;
        };
        ResMatItems->OnIncMatItem = [](TMatItems *, TLinesItem *inst, TCustomMatItem *row) {
            // The downcast is unchecked, so each row class created above has to be a
            // TMatItemWithSubitems. State becomes a flag: P1 is counted once with false and once
            // with true.
            static_cast<TMatItemWithSubitems *>(row)->IncCount(inst->GetState() != 0);
            row->AddPricePro(inst->GetItemPrice());
        };
        // Tells only equal from different and gives no order. P1 in sizes 15 and 20 therefore ends
        // up with two sub-rows.
        ResMatItems->OnCompareInstItemAndSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub,
                                                      qint32 &result) { result = inst->GetSize() == sub->GetSize() ? 0 : 1; };
        ResMatItems->OnGetNewMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *&sub) {
            if (inst->GetSymbol().startsWith('U')) {
                // A kind of underfloor coil.
                auto *coil = new TMatUFRadiatorSubItem;
                coil->FDnStr = inst->GetSize();
                coil->FA = 12.5;
                coil->FDn = 16;
                coil->FLCoilPipe = 80;
                sub = coil;
                // Leaves before the sized sub-row below would replace the coil.
                return;
            }
            auto *sized = new TMatLGHDnVMSubItem;
            sized->FDnStr = inst->GetSize();
            sized->SetItemPrice(inst->GetItemPrice());
            sub = sized;
        };
        ResMatItems->OnIncMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub) {
            // Works for both kinds of sub-row made above, as long as each derives from
            // TMatSubItem; the cast does not check it.
            static_cast<TMatSubItem *>(sub)->IncCount(inst->GetState() != 0);
        };
    }
    // A member rather than a local, because the constructor hands its address to Cat_Mat.
    TCustomCat Source;
};

// Root is declared first and so destroyed last, after the two modules registered with it.
struct TResults {
    TDM_CustomRes Root;
    TDM_CustomResProject Record;
    TFuzzSet Set;
    TResults()
    {
        Root.RegisterModule(&Record);
        Root.RegisterModule(&Set);
    }
};

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterResultsClasses();
}

void Seeds(TFuzzSeeds &seeds)
{
    {
        // Nothing is collected here, so the file holds the modules without any rows; the block
        // ends this tree before the full one is built.
        TResults empty;
        empty.Root.StoreResults(seeds.ScratchFile(QStringLiteral("empty.zr4")));
        seeds.AddFile(QStringLiteral("empty"), seeds.ScratchFile(QStringLiteral("empty.zr4")));
    }
    TResults full;
    full.Record.PF_CalcCounter->SetAsInteger(12);
    full.Record.PF_ProjectName1->SetAsString(QStringLiteral("Haus"));
    // A deque grows without moving its elements, so the addresses handed to the set below stay
    // valid.
    std::deque<TSeedItem> items;
    // P1 comes in two sizes, V1 and U1 take the special branches, and X9 is absent from the
    // product catalogue, which covers an unknown symbol.
    for (const auto &[symbol, state, size] : {std::tuple{"P1", 0, "15"}, {"P1", 1, "20"}, {"P2", 0, "15"},
                                             {"V1", 1, "25"}, {"X9", 0, "1"}, {"U1", 0, "16"}})
        items.emplace_back(QString::fromLatin1(symbol), state, QString::fromLatin1(size));
    full.Set.PrepareCollection();
    for (TSeedItem &item : items)
        full.Set.ResMatItems->AddInstItemBySymbol(item.Symbol, &item);
    full.Set.FinishCollection();
    full.Root.StoreResults(seeds.ScratchFile(QStringLiteral("rows.zr4")));
    seeds.AddFile(QStringLiteral("rows"), seeds.ScratchFile(QStringLiteral("rows.zr4")));
}

void Run(const QByteArray &data)
{
    // One tree serves all inputs and is never deleted. Clearing it first keeps rows of the
    // previous input out of this one.
    static TResults *results = new TResults;
    results->Root.ClearResults();
    TObjectStream stream;
    stream.Write(data.constData(), data.size());
    // Writing leaves the position at the end, so the stream is rewound before the read.
    stream.SetPosition(0);
    // After a failed read the tree may be half filled, so it is not stored; the next run clears
    // it.
    if (!ReadsWithinContract([&] { results->Root.ReadResultsStream(stream); }))
        return;
    // The stored bytes are dropped and not compared with the input; the step only shows that what
    // was read can be written.
    TObjectStream again;
    results->Root.StoreModules(again);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
