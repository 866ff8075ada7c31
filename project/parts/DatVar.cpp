/*
 * Holds the project's variables in four catalogues, three of which pass on to the general one, and
 * makes the newest module reachable through DM_DatVar. Storing writes the number of variables and
 * then the catalogues in a fixed order; loading reads them back in that same order without
 * consulting the directory ids. The stored number serves the progress display alone, so a wrong
 * one does not disturb the loading.
 */
#include "project/parts/DatVar.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/variables/VarCat.h"
#include "controls/VisualServices.h"
#include "lib/streams/ObjectStream.h"
#include "project/document/CustomDat.h"

#include <QPointer>

#include <cmath>

namespace {
// A QPointer, so it becomes null when the module is destroyed; a module constructed later takes
// the place of an earlier one.
QPointer<TDM_CustomDatVar> GVariables;

TVarCat *NewVarCat(QObject *owner, const char *name, const QString &caption, double min, double max)
{
    auto *cat = new TVarCat(owner);
    cat->setObjectName(QString::fromLatin1(name));
    cat->SetCaption(caption);
    cat->SetMinValue(min);
    cat->SetMaxValue(max);
    return cat;
}

// Sends the share of variables done so far to the progress display.
class TVariablesProgress {
public:
    // A stored total that is no positive number shows no progress.
    explicit TVariablesProgress(double total) : FTotal(std::isfinite(total) && total > 0 ? total : 0) {}
    // With a total of 200, a first catalogue of 50 variables gives 25 percent. The cap at 100
    // matters when a stored total is smaller than the number of variables really read.
    void Advance(qint32 count)
    {
        FDone += count;
        if (FTotal > 0)
            ProgressSetPercent(qMin(100.0, FDone * 100.0 / FTotal));
    }

private:
    double FTotal;
    double FDone = 0;
};
} // namespace

TDM_CustomDatVar *DM_DatVar() { return GVariables.data(); }

TDM_CustomDatVar::TDM_CustomDatVar(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatVar"));
    constexpr double KNoBound = 1.2e17;
    VarTemp = NewVarCat(this, "VarTemp", QStringLiteral("Variablen - Temperaturen"), -30, 150);
    VarDim = NewVarCat(this, "VarDim", QStringLiteral("Variablen - Abmessungen"), -KNoBound, 1000);
    VarGlobal = NewVarCat(this, "VarGlobal", QStringLiteral("Variablen - Allgemein"), -10000000, 10000000);
    VarQpower = NewVarCat(this, "VarQpower", QStringLiteral("Variablen - Heizleistungen"), -KNoBound, 100000);
    VarDim->SetNextCat(VarGlobal);
    VarTemp->SetNextCat(VarGlobal);
    VarQpower->SetNextCat(VarGlobal);
    GVariables = this;
}

TDM_CustomDatVar::~TDM_CustomDatVar()
{
    // The chained catalogues go before the one they lead to.
    for (TVarCat *cat : {VarDim, VarTemp, VarQpower})
        cat->SetNextCat(nullptr);
}

qint32 TDM_CustomDatVar::VariableCount() const
{
    return VarTemp->GetCount() + VarDim->GetCount() + VarGlobal->GetCount() + VarQpower->GetCount();
}

void TDM_CustomDatVar::StorePart(TObjectStream &stream)
{
    TDM_CustomDatItem::StorePart(stream);
    const double total = VariableCount();
    stream.WriteDouble(total);
    TVariablesProgress progress(total);
    // LoadPart relies on this order, so a change here needs the same change there and makes files
    // already stored unreadable.
    const std::pair<TVarCat *, qint32> cats[] = {
        {VarTemp, KVarTempId}, {VarDim, KVarDimId}, {VarGlobal, KVarGlobalId}, {VarQpower, KVarQpowerId}};
    for (const auto &[cat, id] : cats) {
        // The position is registered before the catalogue is written, so the entry marks its
        // start. Without a document the data is written all the same, just without an entry.
        if (TDM_CustomDat *document = ProjectDocument())
            document->RegisterPartPosition(id, stream);
        cat->StoreToStream(stream);
        progress.Advance(cat->GetCount());
    }
}

void TDM_CustomDatVar::KeepFirstOf(TVarCat &cat, const QString &symbol)
{
    bool seen = false;
    for (qint32 i = 0; i < cat.GetCount();) {
        TCatItem *item = cat.GetCatItem(i);
        if (item && item->GetSymbol() == symbol) {
            if (seen) {
                // The index stays where it is because the next item moves into the freed place.
                // For TE, TE, TE the second and third are both freed at index 1; stepping on would
                // miss one of them.
                cat.FreeItemAt(i);
                continue;
            }
            seen = true;
        }
        ++i;
    }
}

void TDM_CustomDatVar::LoadPart(TObjectStream &stream)
{
    TDM_CustomDatItem::LoadPart(stream);
    const double total = stream.ReadDouble();
    TVariablesProgress progress(total);
    VarTemp->LoadFromStream(stream);
    // The climate part publishes these two; each must be there once.
    KeepFirstOf(*VarTemp, QStringLiteral("TE"));
    KeepFirstOf(*VarTemp, QStringLiteral("TG"));
    // The index is refreshed after the duplicates are gone, so that it covers just the variables
    // that remain.
    VarTemp->RefreshIndex();
    // Counts what was kept: of 10 stored variables with one duplicate TE, 9 are reported and the
    // display ends at 90 percent.
    progress.Advance(VarTemp->GetCount());
    for (TVarCat *cat : {VarDim, VarGlobal, VarQpower}) {
        cat->LoadFromStream(stream);
        cat->RefreshIndex();
        progress.Advance(cat->GetCount());
    }
}

void TDM_CustomDatVar::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    // The flag matters to the base alone; the variables go whatever its value.
    for (TVarCat *cat : {VarTemp, VarDim, VarGlobal, VarQpower})
        cat->ReleaseItemsWithout(0);
}
