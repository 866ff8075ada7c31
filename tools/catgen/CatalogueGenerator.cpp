#include "CatalogueGenerator.h"
#include "CatalogueSource.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/CatProdItem.h"
#include "catalogue/CatProducersModule.h"
#include "catalogue/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/CatInsulItem.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "rooms/CatRadiatorItem.h"
#include "rooms/RadiatorRows.h"
#include "rooms/RoomsRegistration.h"
#include "tables/TablesRegistration.h"
#include "underfloor/CatBCMatItems.h"
#include "underfloor/DMCatBCMatLam.h"
#include "underfloor/UnderfloorRegistration.h"
#include "valves/ValvesRegistration.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

TCatalogueSource Source(const QString &folder, const QString &name)
{
    return TCatalogueSource::FromFile(QDir(folder).filePath(name));
}

// Adds the item to the catalogue; a repeated symbol is a fault of the source.
void AddItem(TCat &cat, std::unique_ptr<TCatItem> item, const TCatalogueSource &source, qint32 row)
{
    if (item->GetProducer().isEmpty() && !dynamic_cast<TCatProdItem *>(item.get()))
        item->SetProducer(ShippedProducer());
    if (cat.FindBySymbol(item->GetSymbol(), false))
        throw ECatalogueSource(
            QStringLiteral("%1:%2: symbol \"%3\" repeated").arg(source.Name()).arg(source.LineOf(row)).arg(item->GetSymbol()));
    if (cat.AddItem(item.get(), false) < 0)
        throw ECatalogueSource(QStringLiteral("%1:%2: the catalogue refused the item")
                                   .arg(source.Name())
                                   .arg(source.LineOf(row)));
    item.release();
}

// One item of class T per row, filled through its published properties.
template <class T> void FillPlain(TCat &cat, const TCatalogueSource &source)
{
    for (qint32 row = 0; row < source.RowCount(); ++row) {
        auto item = std::make_unique<T>();
        source.Apply(row, *item);
        AddItem(cat, std::move(item), source, row);
    }
}

void FillProducers(TCat &cat, const QString &folder)
{
    FillPlain<TCatProdItem>(cat, Source(folder, QStringLiteral("Producenci.tsv")));
}

void FillMaterials(TCat &cat, const QString &folder)
{
    FillPlain<TCatBCMatLamItem>(cat, Source(folder, QStringLiteral("Materialy_Lambda.tsv")));
}

// Items of class T from one source and their rows of class R from another: each row names its item
// in the column "Item" and is added after the rows before it.
template <class T, class R>
void FillWithRows(TCat &cat, const TCatalogueSource &items, const TCatalogueSource &rows,
                  void (*addRow)(T &item, std::unique_ptr<R> row))
{
    std::vector<std::unique_ptr<T>> made;
    for (qint32 row = 0; row < items.RowCount(); ++row) {
        made.push_back(std::make_unique<T>());
        items.Apply(row, *made.back());
    }
    for (qint32 row = 0; row < rows.RowCount(); ++row) {
        const QString owner = rows.Cell(row, QStringLiteral("Item"));
        auto item = std::find_if(made.begin(), made.end(), [&](const auto &m) { return m->GetSymbol() == owner; });
        if (item == made.end())
            throw ECatalogueSource(QStringLiteral("%1:%2: no item \"%3\" in %4")
                                       .arg(rows.Name())
                                       .arg(rows.LineOf(row))
                                       .arg(owner, items.Name()));
        auto sub = std::make_unique<R>();
        rows.Apply(row, *sub, {QStringLiteral("Item")});
        addRow(**item, std::move(sub));
    }
    for (qint32 row = 0; row < items.RowCount(); ++row)
        AddItem(cat, std::move(made[size_t(row)]), items, row);
}

void FillInsulations(TCat &cat, const QString &folder)
{
    FillWithRows<TCatInsulItem, TInsulDnItem>(
        cat, Source(folder, QStringLiteral("Izolacje.tsv")), Source(folder, QStringLiteral("Izolacje_Groessen.tsv")),
        [](TCatInsulItem &item, std::unique_ptr<TInsulDnItem> row) { item.InsertDnItem(item.GetDnCount(), std::move(row)); });
}

// Panel radiators: one model per type and height from the table of outputs per metre, each in the
// lengths of the length table. The size number is the length in decimetres; the heat transfer
// capacity grows with the length (F = 0.1 m per size number, C2 = 1), and C1 is chosen so that the
// engine's own output law gives the table's output per metre at 75/65/20 °C.
void FillPanelRadiators(TCat &cat, const QString &folder)
{
    const TCatalogueSource outputs = Source(folder, QStringLiteral("Grzejniki_Leistung.tsv"));
    const TCatalogueSource lengths = Source(folder, QStringLiteral("Grzejniki_Laengen.tsv"));
    for (qint32 row = 0; row < outputs.RowCount(); ++row) {
        const qint32 type = outputs.Integer(row, QStringLiteral("Typ"));
        const qint32 height = outputs.Integer(row, QStringLiteral("H"));
        const double perMetre = outputs.Real(row, QStringLiteral("Q"));
        const double n = outputs.Real(row, QStringLiteral("n"));
        const double unit = CalcRadiatorOutput(75, 65, 20, 1, 1, n - 1, 0, 0, 10, 0, 0.1);
        if (!(perMetre > 0) || !(n >= 1 && n <= 2) || IsUndefinedReal(unit) || !(unit > 0))
            throw ECatalogueSource(
                QStringLiteral("%1:%2: no output law for this row").arg(outputs.Name()).arg(outputs.LineOf(row)));
        auto item = std::make_unique<TCatRadiatorItem>();
        const QString symbol = QStringLiteral("PK%1-%2").arg(type).arg(height);
        item->SetSymbol(symbol);
        item->SetDescription(QStringLiteral("Plattenheizkörper Typ %1, Bauhöhe %2 mm").arg(type).arg(height));
        item->SetNC(n);
        item->SetC1(perMetre / unit);
        item->SetC2(1);
        // No flow dependence of the capacity.
        item->SetA0(0);
        item->SetA1(0);
        item->SetH(height / 1000.0);
        item->SetG0(outputs.Real(row, QStringLiteral("Tiefe")) / 1000.0);
        item->SetGel(0);
        item->SetL0(0);
        item->SetLel(0.1);
        item->SetF0(0);
        item->SetFel(0.1);
        item->SetV0L(0);
        item->SetVelL(outputs.Real(row, QStringLiteral("Wasser")) / 10.0);
        item->SetM0(0);
        item->SetMel(outputs.Real(row, QStringLiteral("Masse")) / 10.0);
        item->SetPrefL(true);
        const double basePrice = outputs.Real(row, QStringLiteral("Grundpreis"));
        const double metrePrice = outputs.Real(row, QStringLiteral("Meterpreis"));
        for (qint32 l = 0; l < lengths.RowCount(); ++l) {
            const qint32 length = lengths.Integer(l, QStringLiteral("L"));
            if (length % 100 != 0 || length / 100 < 1 || length / 100 > KMaxSizeNumber)
                throw ECatalogueSource(QStringLiteral("%1:%2: a length must be whole decimetres")
                                           .arg(lengths.Name())
                                           .arg(lengths.LineOf(l)));
            auto size = std::make_unique<TRadNItem>();
            size->SetNel(length / 100);
            size->SetSymbol(QString::number(length));
            size->SetD_CatSymbol(QStringLiteral("%1-%2").arg(symbol).arg(length));
            size->SetItemPrice(std::round((basePrice + metrePrice * length / 1000.0) * 100) / 100);
            item->InsertSizeRow(item->SizeCount(), std::move(size));
        }
        AddItem(cat, std::move(item), outputs, row);
    }
}

} // namespace

QString ShippedProducer() { return QStringLiteral("Standard"); }

void RegisterCatalogueGeneratorClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterTablesClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterUnderfloorClasses();
    RegisterRoomsClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
}

const std::vector<TShippedCatalogue> &ShippedCatalogues()
{
    static const std::vector<TShippedCatalogue> list = {
        {QStringLiteral("Producenci.pro"), {QStringLiteral("Producenci.tsv")}, &ProducerFileVerInfo, FillProducers},
        {QStringLiteral("Materialy_Lambda.mla"), {QStringLiteral("Materialy_Lambda.tsv")}, &CatBCMatLamVerInfo,
         FillMaterials},
        {QStringLiteral("Izolacje.insu"), {QStringLiteral("Izolacje.tsv"), QStringLiteral("Izolacje_Groessen.tsv")},
         &InsulationCatalogueVerInfo, FillInsulations},
        {QStringLiteral("Grzejniki.rad"), {QStringLiteral("Grzejniki_Leistung.tsv"), QStringLiteral("Grzejniki_Laengen.tsv")},
         &RadiatorCatalogueVerInfo, FillPanelRadiators},
    };
    return list;
}

const TShippedCatalogue *FindShippedCatalogue(const QString &fileName)
{
    for (const TShippedCatalogue &shipped : ShippedCatalogues())
        if (shipped.FileName == fileName)
            return &shipped;
    return nullptr;
}

void BuildShippedCatalogue(const TShippedCatalogue &shipped, const QString &sourceFolder, TCat &cat)
{
    cat.Clear(false);
    cat.SetSorted(false);
    shipped.Fill(cat, sourceFolder);
}

void GenerateShippedCatalogues(const QString &sourceFolder, const QString &targetFolder)
{
    if (!QDir().mkpath(targetFolder))
        throw ECatalogueSource(QStringLiteral("%1: the folder cannot be made").arg(targetFolder));
    for (const TShippedCatalogue &shipped : ShippedCatalogues()) {
        TCat cat;
        BuildShippedCatalogue(shipped, sourceFolder, cat);
        const QString file = QDir(targetFolder).filePath(shipped.FileName);
        // A fresh file: storing over an old one would leave its backup beside it.
        QFile::remove(file);
        if (!cat.StoreToFile(file, &shipped.Info(), true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
        for (const QString &leftover : QDir(targetFolder).entryList({shipped.FileName + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(QDir(targetFolder).filePath(leftover));
    }
}
