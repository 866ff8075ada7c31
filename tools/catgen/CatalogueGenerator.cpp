/*
 * Turns tables of text rows into the program's own catalogue files. ShippedCatalogues ties a
 * target file to its tables, its version info and a fill function; BuildShippedCatalogue empties a
 * TCat and runs that function, and GenerateShippedCatalogues goes through the list, storing,
 * reading back and storing again. A fill function joins detail rows to their item through the
 * column "Item", checks them, and passes the finished item to AddItem, which hands it over to the
 * catalogue. References between catalogues go by symbol, so some fill functions also read the
 * tables of another catalogue or build it in memory first. A fault found in a table ends the run
 * with an ECatalogueSource that names the table and the line.
 */
#include "CatalogueGenerator.h"
#include "CatalogueSource.h"

#include "app/ProgramEnvironment.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipeHydraulics.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "records/RecordsRegistration.h"
#include "results/ResultsRegistration.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/RadiatorRows.h"
#include "tables/TablesRegistration.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/UnderfloorRegistration.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/modules/CatDztModule.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatFittModule.h"
#include "valves/items/DztRows.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "valves/ValvesRegistration.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The radiator kind "Plattenheizkörper" of the radiator catalogue's type list.
constexpr qint32 KPanelRadiatorType = 2;

// The tables come back by value and live as locals of the fill functions, so a table used for two
// catalogues is asked for again in each of them.
TCatalogueSource Source(const QString &folder, const QString &name)
{
    // QDir joins folder and name, so the folder may be given with or without a closing slash.
    return TCatalogueSource::FromFile(QDir(folder).filePath(name));
}

// Adds the item to the catalogue; a repeated symbol is a fault of the source.
void AddItem(TCat &cat, std::unique_ptr<TCatItem> item, const TCatalogueSource &source, qint32 row)
{
    // An item whose row names no producer gets the shipped one; a producer named in the table
    // stays. Entries of the producer catalogue are left out, because they are the producers
    // themselves.
    if (item->GetProducer().isEmpty() && !dynamic_cast<TCatProdItem *>(item.get()))
        item->SetProducer(ShippedProducer());
    // The symbol is the key by which the catalogues refer to one another, so it is checked before
    // the item goes in. On a throw the unique_ptr still owns the item and frees it.
    if (cat.FindBySymbol(item->GetSymbol(), false))
        throw ECatalogueSource(
            QStringLiteral("%1:%2: symbol \"%3\" repeated").arg(source.Name()).arg(source.LineOf(row)).arg(item->GetSymbol()));
    // A negative result means refusal. The catalogue gets the bare pointer while the unique_ptr
    // still holds the item, so a refused item is freed with the exception.
    if (cat.AddItem(item.get(), false) < 0)
        throw ECatalogueSource(QStringLiteral("%1:%2: the catalogue refused the item")
                                   .arg(source.Name())
                                   .arg(source.LineOf(row)));
    // From here the catalogue owns the item. Releasing before the result is known would leak a
    // refused item; not releasing at all would free it twice.
    item.release();
}

// One item of class T per row, filled through its published properties.
template <class T> void FillPlain(TCat &cat, const TCatalogueSource &source)
{
    // A table without rows adds nothing and raises no fault. Items enter in the order of the rows.
    for (qint32 row = 0; row < source.RowCount(); ++row) {
        auto item = std::make_unique<T>();
        // The properties must be filled before AddItem, which reads the symbol and the producer
        // from the item.
        source.Apply(row, *item);
        AddItem(cat, std::move(item), source, row);
    }
}

void FillProducers(TCat &cat, const QString &folder)
{
    // One row gives one producer with no detail table. AddItem recognises this class and leaves
    // its producer field alone.
    FillPlain<TCatProdItem>(cat, Source(folder, QStringLiteral("Producenci.tsv")));
}

void FillMaterials(TCat &cat, const QString &folder)
{
    // A plain table too: what is to be checked beyond a repeated symbol is left to the source and
    // the catalogue.
    FillPlain<TCatBCMatLamItem>(cat, Source(folder, QStringLiteral("Materialy_Lambda.tsv")));
}

// Items of class T from one source and their rows of class R from another: each row names its item
// in the column "Item" and is added after the rows before it.
template <class T, class R>
void FillWithRows(TCat &cat, const TCatalogueSource &items, const TCatalogueSource &rows,
                  void (*addRow)(T &item, std::unique_ptr<R> row))
{
    // The items wait here until their detail rows are attached, because AddItem gives them away.
    // Position i in this list belongs to row i of the item table, which the last loop relies on.
    std::vector<std::unique_ptr<T>> made;
    for (qint32 row = 0; row < items.RowCount(); ++row) {
        made.push_back(std::make_unique<T>());
        items.Apply(row, *made.back());
    }
    for (qint32 row = 0; row < rows.RowCount(); ++row) {
        const QString owner = rows.Cell(row, QStringLiteral("Item"));
        // Upper and lower case count in this comparison. If two items share a symbol, the first
        // one takes the rows, and the second is rejected afterwards by AddItem.
        auto item = std::find_if(made.begin(), made.end(), [&](const auto &m) { return m->GetSymbol() == owner; });
        if (item == made.end())
            throw ECatalogueSource(QStringLiteral("%1:%2: no item \"%3\" in %4")
                                       .arg(rows.Name())
                                       .arg(rows.LineOf(row))
                                       .arg(owner, items.Name()));
        auto sub = std::make_unique<R>();
        // The list names columns that Apply must not set as properties. "Item" is the join key and
        // belongs to no property of the detail row.
        rows.Apply(row, *sub, {QStringLiteral("Item")});
        // The callback decides how a row joins its item, since the classes have no common method
        // for it. Ownership passes with the unique_ptr.
        addRow(**item, std::move(sub));
    }
    // The items go in by the order of the item table, whatever the order of the detail rows. An
    // item to which no detail row was joined is added as it is.
    for (qint32 row = 0; row < items.RowCount(); ++row)
        AddItem(cat, std::move(made[size_t(row)]), items, row);
}

void FillInsulations(TCat &cat, const QString &folder)
{
    // Inserting at the current count appends, so the sizes of an insulation keep the order of the
    // size table. With two sizes present the next one goes to position 2.
    FillWithRows<TCatInsulItem, TInsulDnItem>(
        cat, Source(folder, QStringLiteral("Izolacje.tsv")), Source(folder, QStringLiteral("Izolacje_Groessen.tsv")),
        [](TCatInsulItem &item, std::unique_ptr<TInsulDnItem> row) { item.InsertDnItem(item.GetDnCount(), std::move(row)); });
}

// The connection variants every shipped radiator offers, by code, with their output and kv factors.
void ApplyConnections(TCatRadiatorItem &item, const TCatalogueSource &connections)
{
    // The factors are written into the connection rows the item already has; nothing is created
    // here. A variant the table does not name keeps the values it had.
    for (qint32 row = 0; row < connections.RowCount(); ++row) {
        const QString code = connections.Cell(row, QStringLiteral("Variante"));
        // Stays -1 when no code matches. GetConnRow is then not called and the null pointer below
        // leads to the fault.
        qint32 variant = -1;
        for (int v = 0; v < KConnVariantCount; ++v)
            if (ConnVariantCode(v) == code)
                variant = v;
        const double beta3 = connections.Real(row, QStringLiteral("Beta3"));
        const double kvCor = connections.Real(row, QStringLiteral("KvCor"));
        TRadConnItem *connection = variant >= 0 ? item.GetConnRow(variant) : nullptr;
        if (!connection)
            throw ECatalogueSource(
                QStringLiteral("%1:%2: no connection variant \"%3\"").arg(connections.Name()).arg(connections.LineOf(row)).arg(code));
        // Both limits belong to the allowed range: Beta3 = 1 and 1.5 pass, 0.98 does not. The test
        // stands before the assignments, so a rejected pair never reaches the item.
        if (beta3 < 1 || beta3 > 1.5 || kvCor < 0.05 || kvCor > 2.5)
            throw ECatalogueSource(QStringLiteral("%1:%2: Beta3 must lie in 1 to 1.5 and KvCor in 0.05 to 2.5")
                                       .arg(connections.Name())
                                       .arg(connections.LineOf(row)));
        connection->Beta3 = beta3;
        connection->KvCor = kvCor;
    }
}

// Panel radiators: one model per type and height from the table of outputs per metre, each in the
// lengths of the length table. The size number is the length in decimetres; the heat transfer
// capacity grows with the length (F = 0.1 m per size number, C2 = 1), and C1 is chosen so that the
// engine's own output law gives the table's output per metre at 75/65/20 °C.
void FillPanelRadiators(TCat &cat, const QString &folder)
{
    // The outputs table yields the models, while lengths and connections are applied in full to
    // every model. With 12 output rows and 8 lengths the result is 12 items of 8 sizes each.
    const TCatalogueSource outputs = Source(folder, QStringLiteral("Grzejniki_Leistung.tsv"));
    const TCatalogueSource lengths = Source(folder, QStringLiteral("Grzejniki_Laengen.tsv"));
    const TCatalogueSource connections = Source(folder, QStringLiteral("Grzejniki_Anschluesse.tsv"));
    for (qint32 row = 0; row < outputs.RowCount(); ++row) {
        const qint32 type = outputs.Integer(row, QStringLiteral("Typ"));
        const qint32 height = outputs.Integer(row, QStringLiteral("H"));
        const double perMetre = outputs.Real(row, QStringLiteral("Q"));
        const double n = outputs.Real(row, QStringLiteral("n"));
        // The output at C1 = 1 for size number 10, which is one metre at 0.1 per size number. C1
        // scales the output in proportion, so the table's value divided by this one is the C1
        // wanted: if the law gave 40 and the table says 1000, C1 would be 25.
        const double unit = CalcRadiatorOutput(75, 65, 20, 1, 1, n - 1, 0, 0, 10, 0, 0.1);
        // The comparisons are written as "not greater than zero" so that a NaN fails as well. The
        // exponent may be 1 or 2 exactly; since the law is worked out first, an exponent outside
        // the range is caught only here, before C1 is formed.
        if (!(perMetre > 0) || !(n >= 1 && n <= 2) || IsUndefinedReal(unit) || !(unit > 0))
            throw ECatalogueSource(
                QStringLiteral("%1:%2: no output law for this row").arg(outputs.Name()).arg(outputs.LineOf(row)));
        auto item = std::make_unique<TCatRadiatorItem>();
        // Type 22 with height 600 gives "PK22-600". The pair must therefore occur once in the
        // table; a second row with the same pair is stopped by AddItem.
        const QString symbol = QStringLiteral("PK%1-%2").arg(type).arg(height);
        item->SetSymbol(symbol);
        item->SetDescription(QStringLiteral("Plattenheizkörper Typ %1, Bauhöhe %2 mm").arg(type).arg(height));
        item->SetTyp(KPanelRadiatorType);
        item->SetNC(n);
        item->SetC1(perMetre / unit);
        item->SetC2(1);
        // No flow dependence of the capacity.
        item->SetA0(0);
        item->SetA1(0);
        // The table holds millimetres, the item metres: 600 becomes 0.6. The size number does not
        // change the height of a panel.
        item->SetH(height / 1000.0);
        item->SetG0(outputs.Real(row, QStringLiteral("Tiefe")) / 1000.0);
        // The setters ending in 0 take a fixed part, those with "el" the part per size number. The
        // depth is fixed, so its growing part is zero; length, water content and mass have only a
        // growing part.
        item->SetGel(0);
        item->SetL0(0);
        // With no fixed part, size number 12 stands for 1.2 m. This value and the divisors below
        // must stay in step with length / 100 in the size loop.
        item->SetLel(0.1);
        item->SetF0(0);
        item->SetFel(0.1);
        item->SetV0L(0);
        // The table gives the water content per metre and a size number is a tenth of that: 6 per
        // metre becomes 0.6, and size number 12 then gives 7.2. The mass is treated the same way.
        item->SetVelL(outputs.Real(row, QStringLiteral("Wasser")) / 10.0);
        item->SetM0(0);
        item->SetMel(outputs.Real(row, QStringLiteral("Masse")) / 10.0);
        item->SetPrefL(true);
        // The picture of the panel radiator type, named by the type's text id.
        item->SetPictureSymbol(QStringLiteral("PLY"));
        // Has to come before Compact, which works out its masks from the connection values the
        // item holds at that moment.
        ApplyConnections(*item, connections);
        const double basePrice = outputs.Real(row, QStringLiteral("Grundpreis"));
        const double metrePrice = outputs.Real(row, QStringLiteral("Meterpreis"));
        for (qint32 l = 0; l < lengths.RowCount(); ++l) {
            const qint32 length = lengths.Integer(l, QStringLiteral("L"));
            // The size number is a whole number of decimetres. Without this check a length of 1050
            // would silently become size number 10, a radiator of one metre. The number must also
            // lie between 1 and KMaxSizeNumber.
            if (length % 100 != 0 || length / 100 < 1 || length / 100 > KMaxSizeNumber)
                throw ECatalogueSource(QStringLiteral("%1:%2: a length must be whole decimetres")
                                           .arg(lengths.Name())
                                           .arg(lengths.LineOf(l)));
            auto size = std::make_unique<TRadNItem>();
            size->SetNel(length / 100);
            // The size is shown by its length in millimetres, not by its size number: length 1200
            // has number 12, symbol "1200" and, for the model above, the order number
            // "PK22-600-1200".
            size->SetSymbol(QString::number(length));
            size->SetD_CatSymbol(QStringLiteral("%1-%2").arg(symbol).arg(length));
            // The price grows with the length and is rounded to two decimals. With a base of 40,
            // 81.25 per metre and 700 mm the sum is 96.875, stored as 96.88.
            size->SetItemPrice(std::round((basePrice + metrePrice * length / 1000.0) * 100) / 100);
            item->InsertSizeRow(item->SizeCount(), std::move(size));
        }
        // Works out the masks of the connection variants and kv rows the item stores.
        item->Compact();
        // Passes the outputs table and its row, so a repeated symbol is reported at the model's
        // own line and not at a length.
        AddItem(cat, std::move(item), outputs, row);
    }
}

// Sectional and towel radiators: one model per row, its sizes numbered from "Von" to "Bis" in
// steps of "Schritt". A unit is a section ("Glied": the length grows per section) or a decimetre of
// height ("dm": the height grows, the width is fixed). The output grows with the unit count
// (F = 0.1 per unit, C2 = 1), C1 chosen so that the engine's law gives the table's output per unit.
void FillUnitRadiators(TCat &cat, const QString &folder)
{
    // These models come complete from a table, symbol and type included, whereas the panel models
    // are named by the code. Both kinds share the connections table.
    const TCatalogueSource models = Source(folder, QStringLiteral("Grzejniki_Modelle.tsv"));
    const TCatalogueSource connections = Source(folder, QStringLiteral("Grzejniki_Anschluesse.tsv"));
    // Builds the exception and returns it, so the throw stays visible where the check is. The
    // lambdas of the same name further down work alike.
    auto fault = [&models](qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(models.Name()).arg(models.LineOf(row)).arg(what));
    };
    for (qint32 row = 0; row < models.RowCount(); ++row) {
        const QString unitKind = models.Cell(row, QStringLiteral("Einheit"));
        // This flag decides what a size number means in the rest of the loop. The check below it
        // keeps a mistyped unit from being taken for decimetres.
        const bool sections = unitKind == QLatin1String("Glied");
        if (!sections && unitKind != QLatin1String("dm"))
            throw fault(row, QStringLiteral("unknown unit \"%1\"").arg(unitKind));
        const double perUnit = models.Real(row, QStringLiteral("Q"));
        const double n = models.Real(row, QStringLiteral("n"));
        // Like the panel calculation but for size number 1, because this table gives the output
        // per unit and not per metre. If the law gave 4 and the table says 100, C1 would be 25.
        const double unit = CalcRadiatorOutput(75, 65, 20, 1, 1, n - 1, 0, 0, 1, 0, 0.1);
        if (!(perUnit > 0) || !(n >= 1 && n <= 2) || IsUndefinedReal(unit) || !(unit > 0))
            throw fault(row, QStringLiteral("no output law for this row"));
        const qint32 from = models.Integer(row, QStringLiteral("Von"));
        const qint32 to = models.Integer(row, QStringLiteral("Bis"));
        const qint32 step = models.Integer(row, QStringLiteral("Schritt"));
        // A step below 1 would keep the size loop from ever ending. The last size need not be hit
        // exactly: from 4 to 10 in steps of 4 gives 4 and 8.
        if (from < 1 || to < from || to > KMaxSizeNumber || step < 1)
            throw fault(row, QStringLiteral("the sizes must run upwards from 1 to at most %1").arg(KMaxSizeNumber));
        const double height = models.Real(row, QStringLiteral("H")) / 1000.0;
        const double length = models.Real(row, QStringLiteral("L")) / 1000.0;
        // The height is required only for sections, since a towel radiator gets its height from
        // the size number. The length column holds the length of one section or the full width of
        // the towel radiator.
        if (!(length > 0) || (sections && !(height > 0)))
            throw fault(row, QStringLiteral("a section needs its height and length, a towel radiator its width"));
        auto item = std::make_unique<TCatRadiatorItem>();
        item->SetSymbol(models.Cell(row, QStringLiteral("Symbol")));
        item->SetDescription(models.Cell(row, QStringLiteral("Description")));
        item->SetTyp(models.Integer(row, QStringLiteral("Typ")));
        item->SetNC(n);
        item->SetC1(perUnit / unit);
        item->SetC2(1);
        item->SetA0(0);
        item->SetA1(0);
        // Sections have a fixed height and grow in length; towel radiators are the other way
        // round. Ten sections of 60 mm make 0.6 m of length, while size number 12 of a towel
        // radiator makes 1.2 m of height at an unchanged width.
        item->SetH(sections ? height : 0);
        item->SetHel(sections ? 0 : 0.1);
        item->SetG0(models.Real(row, QStringLiteral("Tiefe")) / 1000.0);
        item->SetGel(0);
        item->SetL0(sections ? 0 : length);
        item->SetLel(sections ? length : 0);
        item->SetF0(0);
        item->SetFel(0.1);
        item->SetV0L(0);
        // Already per unit in this table, so there is no division by ten as there is for the
        // panels.
        item->SetVelL(models.Real(row, QStringLiteral("Wasser")));
        item->SetM0(0);
        item->SetMel(models.Real(row, QStringLiteral("Masse")));
        item->SetPrefL(false);
        // The column is optional. A table without it leaves the picture symbol as the new item has
        // it.
        if (models.HasColumn(QStringLiteral("PictureSymbol")))
            item->SetPictureSymbol(models.Cell(row, QStringLiteral("PictureSymbol")));
        ApplyConnections(*item, connections);
        const double basePrice = models.Real(row, QStringLiteral("Grundpreis"));
        const double unitPrice = models.Real(row, QStringLiteral("Einheitspreis"));
        // The size number runs in units, so for sections it is the number of sections and for
        // towel radiators the height in decimetres.
        for (qint32 count = from; count <= to; count += step) {
            auto size = std::make_unique<TRadNItem>();
            size->SetNel(count);
            // Sections are named by their count, towel radiators by their height in millimetres:
            // number 12 becomes "12" in the first case and "1200" in the second. The order number
            // below uses the same figure.
            size->SetSymbol(QString::number(sections ? count : count * 100));
            size->SetD_CatSymbol(QStringLiteral("%1-%2").arg(item->GetSymbol()).arg(sections ? count : count * 100));
            // The price per unit is multiplied by the size number directly. With a base of 20 and
            // 7.5 per unit, ten units cost 95.
            size->SetItemPrice(std::round((basePrice + unitPrice * count) * 100) / 100);
            item->InsertSizeRow(item->SizeCount(), std::move(size));
        }
        // Waits for the connections and the sizes, since it settles what the item stores.
        item->Compact();
        AddItem(cat, std::move(item), models, row);
    }
}

void FillRadiators(TCat &cat, const QString &folder)
{
    // Both calls fill the same catalogue, so a model from the second table must not reuse a panel
    // symbol such as "PK22-600". The panels come first in the file.
    FillPanelRadiators(cat, folder);
    FillUnitRadiators(cat, folder);
}

// Declared ahead because FillPipes needs it before its definition, which stands with the fittings
// further down.
QStringList FittingSymbols(const QString &folder);

// The connector fittings of a pipe for the joints of its ends, in its own fittings catalogue: a
// coupling has a row per pipe row, a reducer one per pair of a larger and a smaller row, an adapter
// to a thread one per pipe row and thread size from one step below to one step above the row's
// nominal size. Then the pipe's connector symbols, each naming one of these or a fitting of the
// fittings catalogue; a pipe with connectors takes part in the joint-fitting selection.
void AddPipeConnectors(TCatPipeItem &pipe, const TCatalogueSource &connectors, const TCatalogueSource &named,
                       const QStringList &fittingSymbols)
{
    // Takes the table as an argument, since faults here can lie in the connectors or in the named
    // connections. The pipe must already have its diameter rows when this function is called.
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // The connection type code that an end must carry to take the pipe itself.
    constexpr qint32 KPipeEnd = 5;
    const auto cents = [](double price) { return std::round(price * 100) / 100; };
    // The connectors are made first because the second loop looks for the named symbols among
    // them.
    for (qint32 c = 0; c < connectors.RowCount(); ++c) {
        if (connectors.Cell(c, QStringLiteral("Item")) != pipe.GetSymbol())
            continue;
        const qint32 end1 = connectors.Integer(c, QStringLiteral("Conn1Type"));
        const qint32 end2 = connectors.Integer(c, QStringLiteral("Conn2Type"));
        // An end of the nominal kind is the thread. End 2 must be either that or the pipe again;
        // end 1 is always the pipe.
        const bool toThread = ConnKindOf(end2) == TConnKind::ckNominal;
        if (end1 != KPipeEnd || (end2 != KPipeEnd && !toThread))
            throw fault(connectors, c, QStringLiteral("a connector takes the pipe at end 1 and the pipe or a thread at end 2"));
        // A reducer is told from a coupling only by the letters "Red" in the joint name, written
        // in just this case. An adapter to a thread is never taken for a reducer, whatever its
        // joint is called.
        const bool reducer = !toThread && connectors.Cell(c, QStringLiteral("Verbindung")).contains(QLatin1String("Red"));
        std::unique_ptr<TCatFittDnItem0> fitting;
        // Adapters and reducers have a second size, couplings do not. The cast in addRow depends
        // on this choice: a row gets a second index only when the fitting is of the class with two
        // sizes.
        if (toThread || reducer)
            fitting = std::make_unique<TCatFittDn2Item>();
        else
            fitting = std::make_unique<TCatFittDn1Item>();
        fitting->SetSymbol(connectors.Cell(c, QStringLiteral("Symbol")));
        fitting->SetDescription(connectors.Cell(c, QStringLiteral("Description")));
        fitting->SetTyp(connectors.Integer(c, QStringLiteral("Typ")));
        fitting->SetProducer(ShippedProducer());
        fitting->SetConnItemsCount(2);
        fitting->SetConnType(1, end1);
        fitting->SetConnType(2, end2);
        const double base = connectors.Real(c, QStringLiteral("Grundpreis"));
        const double perMm = connectors.Real(c, QStringLiteral("Aufpreis"));
        // The surcharge may be zero, which gives one price for the whole range, but a negative one
        // could bring large sizes below zero.
        if (!(base > 0) || perMm < 0)
            throw fault(connectors, c, QStringLiteral("a connector needs a positive price"));
        // Index a is a row of the pipe. Index b is a pipe row for a reducer, a nominal diameter
        // index for an adapter and -1 for a coupling, which has no second size.
        auto addRow = [&](int a, int b, const QString &sizes) {
            auto row = std::unique_ptr<TFittDn1Item>(fitting->NewRow());
            row->SetDn1Index(a);
            if (b >= 0)
                static_cast<TFittDn2Item *>(row.get())->SetDn2Index(b);
            row->SetCatSymbol(fitting->GetSymbol() + QLatin1Char('-') + sizes);
            // The outer diameter is held in metres, hence the factor 1000. A base of 2.00 and 0.15
            // per millimetre give 5.00 for a 20 mm pipe. Only row a counts, so a reducer from 20
            // to 16 costs as much as its larger end.
            row->SetItemPrice(cents(base + perMm * pipe.GetDout(a) * 1000));
            // The bare pointer passes to the fitting here; until this line the unique_ptr frees
            // the row if a setter throws.
            fitting->AddRow(row.release());
        };
        // Order numbers carry the rows' own markings ("16x2"), not a text of the shown format.
        const auto marking = [&pipe](int row) { return pipe.GetDnItem(row)->GetSymbol(); };
        for (int a = 0; a < pipe.GetDnCount(); ++a) {
            if (toThread) {
                const int nominal = pipe.RowToNominalIndex(a);
                // The lower bound keeps the index from going negative: nominal index 3 tries 2, 3
                // and 4, index 0 tries only 0 and 1. Threads above DN 50 are left out, so a large
                // pipe may end with fewer adapters or none.
                for (int t = std::max(0, nominal - 1); t <= nominal + 1; ++t)
                    if (GetNominalDn(t) <= 50)
                        addRow(a, t, marking(a) + QLatin1Char('-') + QString::number(GetNominalDn(t)));
            } else if (reducer) {
                // Pairs each row with the rows before it. Rows 16, 20 and 25 give 20-16, 25-16 and
                // 25-20. The second test drops pairs of equal nominal diameter, such as two wall
                // thicknesses of one size.
                for (int b = 0; b < a; ++b)
                    if (pipe.GetDnItem(b)->GetDnom() < pipe.GetDnItem(a)->GetDnom())
                        addRow(a, b, marking(a) + QLatin1Char('-') + marking(b));
            } else {
                addRow(a, -1, marking(a));
            }
        }
        // Happens for a reducer on a pipe with a single row, or for an adapter when all threads
        // tried lie above DN 50.
        if (fitting->GetDnCount() == 0)
            throw fault(connectors, c, QStringLiteral("the connector has no size for the pipe"));
        fitting->Compact();
        // The search covers this pipe's own fittings only, so two pipes may each have a connector
        // with the same symbol.
        if (pipe.GetFittingCat()->FindBySymbol(fitting->GetSymbol(), false))
            throw fault(connectors, c, QStringLiteral("symbol \"%1\" repeated").arg(fitting->GetSymbol()));
        pipe.GetFittingCat()->AddItem(fitting.release(), false);
    }
    // The position of a name in this list is also the index under which the pipe keeps the symbol.
    // The list holds full property names; the table gives just the part after "SymbolConn".
    const auto &names = TCatPipeItem::ConnectorSymbolNames();
    bool any = false;
    for (qint32 n = 0; n < named.RowCount(); ++n) {
        if (named.Cell(n, QStringLiteral("Item")) != pipe.GetSymbol())
            continue;
        const QString joint = QStringLiteral("SymbolConn") + named.Cell(n, QStringLiteral("Verbindung"));
        const auto found = std::find_if(names.begin(), names.end(), [&](const char *name) { return joint == QLatin1String(name); });
        if (found == names.end())
            throw fault(named, n, QStringLiteral("no connection \"%1\"").arg(named.Cell(n, QStringLiteral("Verbindung"))));
        const int index = int(found - names.begin());
        const QString symbol = named.Cell(n, QStringLiteral("Symbol"));
        // A symbol already present means that an earlier row named the same joint. Without this
        // check the later row would quietly win.
        if (!pipe.GetConnSymbol(index).isEmpty())
            throw fault(named, n, QStringLiteral("connection repeated"));
        // The pipe's own connectors are tried first, then the fittings catalogue. A symbol found
        // in neither would leave the joint pointing at nothing.
        if (!pipe.GetFittingCat()->FindBySymbol(symbol, false) && !fittingSymbols.contains(symbol))
            throw fault(named, n, QStringLiteral("\"%1\" is neither a connector of the pipe nor a fitting").arg(symbol));
        pipe.SetConnSymbol(index, symbol);
        any = true;
    }
    // Depends on the named joints alone: a pipe that has connectors in its catalogue but no named
    // joint is marked as having no connector data.
    pipe.SetHasConnData(any);
}

// Pipes: the items with their diameter rows, and in each pipe's valve catalogue the fittings of the
// fittings table with a kv per diameter row worked out from their loss coefficient by the pipe's own
// law. The fittings are in place before the pipe joins the catalogue, which looks up its reducer
// and widening there.
void FillPipes(TCat &cat, const QString &folder)
{
    // The diameter rows and named joints are filtered by pipe inside the loop; the
    // loss-coefficient table has no pipe column and applies to all pipes.
    const TCatalogueSource pipes = Source(folder, QStringLiteral("Rury.tsv"));
    const TCatalogueSource rows = Source(folder, QStringLiteral("Rury_Wymiary.tsv"));
    const TCatalogueSource fittings = Source(folder, QStringLiteral("Rury_Armatura.tsv"));
    const TCatalogueSource connectors = Source(folder, QStringLiteral("Rury_Verbinder.tsv"));
    const TCatalogueSource named = Source(folder, QStringLiteral("Rury_Anschluesse.tsv"));
    // Read once before the loop, since it is the same for every pipe. This is why the pipe
    // catalogue lists the fittings tables among its sources.
    const QStringList fittingSymbols = FittingSymbols(folder);
    for (qint32 p = 0; p < pipes.RowCount(); ++p) {
        auto pipe = std::make_unique<TCatPipeItem>();
        pipes.Apply(p, *pipe, {QStringLiteral("Typ")});
        pipe->SetTyp(pipes.Integer(p, QStringLiteral("Typ")));
        // Set without a look at what the row gave, so a producer named in the table is replaced.
        pipe->SetProducer(ShippedProducer());
        // The diameter rows come first: the kv values, the adapters and the reducers below are all
        // worked out from them.
        for (qint32 r = 0; r < rows.RowCount(); ++r) {
            if (rows.Cell(r, QStringLiteral("Item")) != pipe->GetSymbol())
                continue;
            auto row = std::make_unique<TPipeDnItem>();
            rows.Apply(r, *row, {QStringLiteral("Item")});
            // A bore of 12 in an outer diameter of 16 passes; equal diameters would mean a wall of
            // no thickness and fail. The bore must be positive because the kv calculation rests on
            // it.
            if (!(row->GetDins() > 0) || !(row->GetDout() > row->GetDins()))
                throw ECatalogueSource(
                    QStringLiteral("%1:%2: the bore must be positive and below the outer diameter").arg(rows.Name()).arg(rows.LineOf(r)));
            pipe->SetDnItem(pipe->GetDnCount(), std::move(row));
        }
        // Stopped here, since fittings for such a pipe would have no rows either.
        if (pipe->GetDnCount() == 0)
            throw ECatalogueSource(QStringLiteral("%1:%2: the pipe has no diameter in %3")
                                       .arg(pipes.Name())
                                       .arg(pipes.LineOf(p))
                                       .arg(rows.Name()));
        // The whole table is turned into new items for each pipe, because the kv depends on the
        // pipe's bore. Five pipes and ten fittings make fifty items, ten in each pipe's own valve
        // catalogue.
        for (qint32 f = 0; f < fittings.RowCount(); ++f) {
            const double zeta = fittings.Real(f, QStringLiteral("Zeta"));
            // Kv falls with the root of the loss coefficient, so a coefficient of zero has no
            // finite kv.
            if (!(zeta > 0))
                throw ECatalogueSource(
                    QStringLiteral("%1:%2: the loss coefficient must be positive").arg(fittings.Name()).arg(fittings.LineOf(f)));
            auto fitting = std::make_unique<TCatDztKvItem>();
            fittings.Apply(f, *fitting, {QStringLiteral("Typ"), QStringLiteral("Zeta")});
            fitting->SetTyp(fittings.Integer(f, QStringLiteral("Typ")));
            fitting->SetProducer(ShippedProducer());
            fitting->SetConnItemsCount(2);
            // A row without a marking counts as empty: each takes the marking of its pipe row.
            for (int r = 0; r < pipe->GetDnCount(); ++r) {
                // Row r of the fitting belongs to row r of the pipe, for the marking and for the
                // kv. A change in how one of the two is ordered must be made in the other as well.
                auto *row = static_cast<TDztKvDNItem *>(fitting->InsertDnRow(r));
                row->SetSymbol(pipe->GetDnItem(r)->GetSymbol());
                row->SetKv(pipe->ZetaToKv(r, zeta));
            }
            fitting->Compact();
            // The valve catalogue belongs to this pipe alone, so a repeat comes from the fittings
            // table and not from another pipe.
            if (pipe->GetValveCat()->FindBySymbol(fitting->GetSymbol(), false))
                throw ECatalogueSource(QStringLiteral("%1:%2: symbol \"%3\" repeated")
                                           .arg(fittings.Name())
                                           .arg(fittings.LineOf(f))
                                           .arg(fitting->GetSymbol()));
            pipe->GetValveCat()->AddItem(fitting.release(), false);
        }
        // Placed after the diameter rows, which it walks through, and before Compact and the
        // handover, so the pipe is complete when both happen.
        AddPipeConnectors(*pipe, connectors, named, fittingSymbols);
        pipe->Compact();
        AddItem(cat, std::move(pipe), pipes, p);
    }
}

// Valves and manifolds: one item per row of the item table, of the class its kind ("Art") names; each
// DN row sits at the position of its nominal diameter. A kv row takes its kv as given or from its
// loss coefficient at the nominal bore; a preset row takes its presets, most open first.
// A manifold body (a pair of bars) with one row per bar DN, outlet DN and number of outlets.
std::unique_ptr<TCatItem> ManifoldBody(const TCatalogueSource &items, qint32 i, const TCatalogueSource &rows)
{
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // The body is returned without being added. FillValves adds it, so a repeated symbol is
    // reported at the row of the item table. An exception on the way frees the unfinished body.
    auto item = std::make_unique<TCatFittManifoldItem>();
    items.Apply(i, *item, {QStringLiteral("Art"), QStringLiteral("Typ")});
    item->SetTyp(items.Integer(i, QStringLiteral("Typ")));
    for (qint32 r = 0; r < rows.RowCount(); ++r) {
        if (rows.Cell(r, QStringLiteral("Item")) != item->GetSymbol())
            continue;
        // The rows store a position in the series of nominal diameters, not the diameter.
        // IndexOfNominalDn answers 255 for a number outside the series, which the test below turns
        // into a fault.
        const quint8 dn1 = IndexOfNominalDn(rows.Integer(r, QStringLiteral("DN1")));
        const quint8 dn2 = IndexOfNominalDn(rows.Integer(r, QStringLiteral("DN2")));
        const qint32 n = rows.Integer(r, QStringLiteral("N"));
        if (dn1 == 255 || dn2 == 255)
            throw fault(rows, r, QStringLiteral("no nominal diameter"));
        if (n < 2 || n > 32)
            throw fault(rows, r, QStringLiteral("the number of outlets must lie between 2 and 32"));
        // A row is identified by both diameters and the number of outlets together. DN 25 with
        // outlets DN 15 may appear once with 4 outlets and once with 5, but not twice with 4.
        for (int k = 0; k < item->GetDnCount(); ++k)
            if (const TFittManifoldItem *other = item->GetManifoldRow(k);
                other && other->GetDn1Index() == dn1 && other->GetDn2Index() == dn2 && other->GetN() == n)
                throw fault(rows, r, QStringLiteral("row repeated"));
        // NewRow hands back the base type, while the cast for the second diameter below relies on
        // a manifold body making rows of the manifold class.
        auto row = std::unique_ptr<TFittDn1Item>(item->NewRow());
        // The two diameters are left out because they are stored as indexes. The number of outlets
        // is not left out, so Apply fills it from the column "N".
        rows.Apply(r, *row, {QStringLiteral("Item"), QStringLiteral("DN1"), QStringLiteral("DN2")});
        row->SetDn1Index(dn1);
        static_cast<TFittManifoldItem *>(row.get())->SetDn2Index(dn2);
        // Tested after Apply, when the row's cells have arrived. A row without an order number or
        // with a price of zero is rejected.
        if (row->GetCatSymbol().isEmpty() || !(row->GetItemPrice() > 0))
            throw fault(rows, r, QStringLiteral("a body row needs an order number and a price"));
        item->AddRow(row.release());
    }
    if (item->GetDnCount() == 0)
        throw fault(items, i, QStringLiteral("the manifold body has no rows in %1").arg(rows.Name()));
    // Called once the last row is in, before the body is handed back.
    item->Compact();
    return item;
}

void FillValves(TCat &cat, const QString &folder)
{
    // The order of this table matters: a manifold can only name a body that stands above it. The
    // other three tables are searched by item symbol and, for presets, by diameter.
    const TCatalogueSource items = Source(folder, QStringLiteral("Armatura.tsv"));
    const TCatalogueSource sizes = Source(folder, QStringLiteral("Armatura_DN.tsv"));
    const TCatalogueSource presets = Source(folder, QStringLiteral("Armatura_Voreinstellung.tsv"));
    const TCatalogueSource bodies = Source(folder, QStringLiteral("Armatura_Verteilerbalken.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    for (qint32 i = 0; i < items.RowCount(); ++i) {
        const QString kind = items.Cell(i, QStringLiteral("Art"));
        // A body is a fitting with rows of its own kind and shares nothing with the diameter rows
        // below. It is added at once, so that later rows can find it in the catalogue.
        if (kind == QLatin1String("Verteilerbalken")) {
            AddItem(cat, ManifoldBody(items, i, bodies), items, i);
            continue;
        }
        // The class chosen here also settles which class of diameter row the item makes, and that
        // in turn picks the branch taken for the figures further down.
        std::unique_ptr<TCatDztDnItemsItem> item;
        if (kind == QLatin1String("Kv"))
            item = std::make_unique<TCatDztKvItem>();
        else if (kind == QLatin1String("Voreinstellung"))
            item = std::make_unique<TCatDztRKvItem>();
        else if (kind == QLatin1String("Verteiler"))
            item = std::make_unique<TCatDztManifoldItem>();
        else if (kind == QLatin1String("Differenzdruckregler"))
            item = std::make_unique<TCatDZTdPContrItem>();
        else if (kind == QLatin1String("Durchflussregler"))
            item = std::make_unique<TCatDztRQItem>();
        else
            throw fault(items, i, QStringLiteral("unknown kind \"%1\"").arg(kind));
        items.Apply(i, *item, {QStringLiteral("Art"), QStringLiteral("Typ")});
        item->SetTyp(items.Integer(i, QStringLiteral("Typ")));
        for (qint32 r = 0; r < sizes.RowCount(); ++r) {
            if (sizes.Cell(r, QStringLiteral("Item")) != item->GetSymbol())
                continue;
            const qint32 dn = sizes.Integer(r, QStringLiteral("DN"));
            // The index serves as the row's position in the item, not just as a stored value.
            const quint8 index = IndexOfNominalDn(dn);
            if (index == 255)
                throw fault(sizes, r, QStringLiteral("no nominal diameter DN %1").arg(dn));
            // Fills up with empty rows until the position exists. If a diameter has index 3 and
            // the item is still empty, rows 0 to 3 are made and only row 3 gets data. A smaller
            // diameter listed later finds its empty row waiting, so the size table needs no order.
            while (item->GetDnCount() <= index)
                item->InsertDnRow(item->GetDnCount());
            TDztDNItem0 *row = item->GetDnItem(index);
            // Empty rows made as padding have no data, so data at this point can only come from an
            // earlier row for the same diameter.
            if (row->HasData())
                throw fault(sizes, r, QStringLiteral("DN %1 repeated").arg(dn));
            // Kv and Zeta are held back because only one of them may be given and the kv is
            // settled by the branch below.
            sizes.Apply(r, *row, {QStringLiteral("Item"), QStringLiteral("DN"), QStringLiteral("Zeta"), QStringLiteral("Kv")});
            if (auto *kvRow = dynamic_cast<TDztKvDNItem *>(row)) {
                const bool hasKv = !sizes.Cell(r, QStringLiteral("Kv")).isEmpty();
                const bool hasZeta = !sizes.Cell(r, QStringLiteral("Zeta")).isEmpty();
                // A kv given in the table is taken as it is. Otherwise the loss coefficient is
                // converted at the inner diameter of the nominal size, as there is no pipe here to
                // take a bore from. With neither cell filled the value stays undefined.
                const double kv = hasKv     ? sizes.Real(r, QStringLiteral("Kv"))
                                  : hasZeta ? ZetaToKvAt(GetNominalDnInnerDiameter(index), sizes.Real(r, QStringLiteral("Zeta")))
                                            : UndefReal;
                // The first test is true when both cells are filled or both are empty, so exactly
                // one must be given. The others reject zero, negative and undefined results, also
                // those that come out of the conversion.
                if (hasKv == hasZeta || !(kv > 0) || IsUndefinedReal(kv))
                    throw fault(sizes, r, QStringLiteral("give either a positive kv or a positive loss coefficient"));
                kvRow->SetKv(kv);
            } else if (auto *dpRow = dynamic_cast<TdPContrDnItem *>(row)) {
                // Set values of the controller, rising.
                for (qint32 p = 0; p < presets.RowCount(); ++p) {
                    // A preset belongs to an item and a diameter. The diameter is compared as the
                    // number in the table, and it is read only once the item matches.
                    if (presets.Cell(p, QStringLiteral("Item")) != item->GetSymbol() || presets.Integer(p, QStringLiteral("DN")) != dn)
                        continue;
                    auto preset = std::make_unique<TdPContrPresetItem>();
                    presets.Apply(p, *preset, {QStringLiteral("Item"), QStringLiteral("DN")});
                    // The preset appended before this one, or null for the first, which the
                    // condition below allows for.
                    const TdPContrPresetItem *last = dpRow->DpPresets().Last();
                    // The table order is the order of the set values: 5, 10, 20 passes, while 5,
                    // 10, 10 stops at the third because the values must strictly rise.
                    if (!(preset->GetdPst() > 0) || (last && !(preset->GetdPst() > last->GetdPst())))
                        throw fault(presets, p, QStringLiteral("the set value must be positive and rise from preset to preset"));
                    dpRow->DpPresets().Append(std::move(preset), item.get());
                }
                // A controller size without a set value could not be chosen, so missing preset
                // rows are reported at the size that lacks them.
                if (dpRow->DpPresets().Count() == 0)
                    throw fault(sizes, r, QStringLiteral("DN %1 has no presets in %2").arg(dn).arg(presets.Name()));
            } else if (auto *flowRow = dynamic_cast<TRQDnItem *>(row)) {
                // Nominal flows of the regulator, rising, each with the kv of the open regulator.
                for (qint32 p = 0; p < presets.RowCount(); ++p) {
                    if (presets.Cell(p, QStringLiteral("Item")) != item->GetSymbol() || presets.Integer(p, QStringLiteral("DN")) != dn)
                        continue;
                    // The row makes its own presets, so this code need not know the exact class.
                    std::unique_ptr<TRQPresetItem> preset = flowRow->NewPreset();
                    presets.Apply(p, *preset, {QStringLiteral("Item"), QStringLiteral("DN")});
                    const TRQPresetItem *last = flowRow->RQPresets().Last();
                    // Only the nominal flow must rise; the kv must be positive but may repeat,
                    // since it belongs to the open regulator.
                    if (!(preset->GetKv() > 0) || !(preset->GetD_Qmax() > 0) || (last && !(preset->GetD_Qmax() > last->GetD_Qmax())))
                        throw fault(presets, p, QStringLiteral("the kv must be positive and the nominal flow rise from preset to preset"));
                    flowRow->RQPresets().Append(std::move(preset), item.get());
                }
                if (flowRow->RQPresets().Count() == 0)
                    throw fault(sizes, r, QStringLiteral("DN %1 has no presets in %2").arg(dn).arg(presets.Name()));
            } else if (auto *presetRow = dynamic_cast<TDztDNPresetItem0 *>(row)) {
                // The remaining presets go from most open to most closed, the opposite direction
                // to the two branches above.
                for (qint32 p = 0; p < presets.RowCount(); ++p) {
                    if (presets.Cell(p, QStringLiteral("Item")) != item->GetSymbol() || presets.Integer(p, QStringLiteral("DN")) != dn)
                        continue;
                    auto preset = std::make_unique<TKvPresetItem>();
                    presets.Apply(p, *preset, {QStringLiteral("Item"), QStringLiteral("DN")});
                    const int count = presetRow->GetPresetCount();
                    // Strictly falling: 0.80, 0.50, 0.30 passes, and a repeated 0.50 is a fault.
                    // The count test keeps the first preset from looking for one before it.
                    if (!(preset->GetKv() > 0) || (count > 0 && !(preset->GetKv() < presetRow->GetPreset(count - 1)->GetKv())))
                        throw fault(presets, p, QStringLiteral("the kv must be positive and fall from preset to preset"));
                    // Setting at the position just past the last preset appends.
                    presetRow->SetPreset(count, std::move(preset));
                }
                if (presetRow->GetPresetCount() == 0)
                    throw fault(sizes, r, QStringLiteral("DN %1 has no presets in %2").arg(dn).arg(presets.Name()));
            }
            // Asked once more after the branches, for rows that still hold nothing. Such a row
            // would look like padding, and a second row for the same diameter would go unnoticed.
            if (!row->HasData())
                throw fault(sizes, r, QStringLiteral("DN %1 has no data").arg(dn));
        }
        if (item->GetDnCount() == 0)
            throw fault(items, i, QStringLiteral("the item has no nominal diameter in %1").arg(sizes.Name()));
        item->Compact();
        // The lookup runs in the catalogue being filled, so only rows above this one count. The
        // cast also rejects the symbol of an ordinary valve. An item that names no body skips the
        // check.
        const QString body = item->GetMatSetSymbol();
        if (!body.isEmpty() && !dynamic_cast<TCatFittManifoldItem *>(cat.FindBySymbol(body, false)))
            throw fault(items, i, QStringLiteral("\"%1\" is no manifold body listed before the item").arg(body));
        AddItem(cat, std::move(item), items, i);
    }
}

// The size index of a size in the series of an end's connection kind (nominal DN, metric thread,
// copper size); 255 for a pipe-size kind or a size outside the series.
quint8 IndexOfEndSize(qint32 connType, qint32 size)
{
    // The kind of the end decides how a number is read, so 15 at a nominal end and 15 at a copper
    // end are looked up in different series. An end of the pipe-size kind has no series of its own
    // and falls through to 255.
    switch (ConnKindOf(connType)) {
    case TConnKind::ckNominal: return IndexOfNominalDn(size);
    case TConnKind::ckMetric: return IndexOfMetricThread(size);
    case TConnKind::ckCopper: return IndexOfCopperSize(size);
    case TConnKind::ckPipeSize: break;
    }
    return 255;
}

// Fittings of one item table and its size table: one-diameter fittings (a row per size of end 1)
// or two-diameter ones (a row per pair of sizes); a size is read in the series of its end's kind.
template <class T>
void FillFittingTable(TCat &cat, const TCatalogueSource &items, const TCatalogueSource &sizes, bool twoSizes)
{
    // The class T and the flag twoSizes must fit together: with two sizes the rows are cast to the
    // class with a second diameter.
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // The first size stands in "DN" in the one-size table and in "DN1" in the other.
    const QString first = twoSizes ? QStringLiteral("DN1") : QStringLiteral("DN");
    for (qint32 i = 0; i < items.RowCount(); ++i) {
        auto item = std::make_unique<T>();
        items.Apply(i, *item, {QStringLiteral("Typ")});
        item->SetTyp(items.Integer(i, QStringLiteral("Typ")));
        const int ends = twoSizes ? 2 : 1;
        // Checked ahead of the sizes, because a pipe-size end answers 255 for any number. Without
        // it the fault would be blamed on the first size row instead of the item.
        for (int end = 1; end <= ends; ++end)
            if (ConnKindOf(item->GetConnType(end)) == TConnKind::ckPipeSize)
                throw fault(items, i, QStringLiteral("end %1 needs a connection kind with its own size series").arg(end));
        for (qint32 r = 0; r < sizes.RowCount(); ++r) {
            if (sizes.Cell(r, QStringLiteral("Item")) != item->GetSymbol())
                continue;
            const qint32 dn1 = sizes.Integer(r, first);
            const quint8 index1 = IndexOfEndSize(item->GetConnType(1), dn1);
            // For a fitting with one size the second index stays 255 and means "none", not
            // "outside the series". The test below therefore looks at it only when there are two
            // sizes.
            const quint8 index2 = twoSizes ? IndexOfEndSize(item->GetConnType(2), sizes.Integer(r, QStringLiteral("DN2"))) : 255;
            if (index1 == 255 || (twoSizes && index2 == 255))
                throw fault(sizes, r, QStringLiteral("a size outside the series of its end"));
            // Two rows are the same only if both indexes agree: 25 to 20 and 25 to 15 can stand
            // side by side.
            if (item->FindRow(index1, index2, 255))
                throw fault(sizes, r, QStringLiteral("size repeated"));
            auto row = std::unique_ptr<TFittDn1Item>(item->NewRow());
            sizes.Apply(r, *row, {QStringLiteral("Item"), first, QStringLiteral("DN2")});
            row->SetDn1Index(index1);
            if (twoSizes)
                static_cast<TFittDn2Item *>(row.get())->SetDn2Index(index2);
            // IsEmpty is asked after the indexes are set, so it judges the finished row. The order
            // number and a positive price are required besides.
            if (row->IsEmpty() || row->GetCatSymbol().isEmpty() || !(row->GetItemPrice() > 0))
                throw fault(sizes, r, QStringLiteral("DN %1 has no order number or price").arg(dn1));
            item->AddRow(row.release());
        }
        if (item->GetDnCount() == 0)
            throw fault(items, i, QStringLiteral("the fitting has no nominal diameter in %1").arg(sizes.Name()));
        item->Compact();
        AddItem(cat, std::move(item), items, i);
    }
}

// Fittings with one diameter and with two (reducers, flanges).
void FillFittings(TCat &cat, const QString &folder)
{
    // Both tables go into one catalogue, so a reducer must not share a symbol with a fitting of
    // the first table. FillApproachSets calls this function too, to build a catalogue it only
    // looks things up in.
    FillFittingTable<TCatFittDn1Item>(cat, Source(folder, QStringLiteral("Ksztaltki.tsv")),
                                      Source(folder, QStringLiteral("Ksztaltki_DN.tsv")), false);
    FillFittingTable<TCatFittDn2Item>(cat, Source(folder, QStringLiteral("Ksztaltki_Red.tsv")),
                                      Source(folder, QStringLiteral("Ksztaltki_Red_DN.tsv")), true);
}

// The symbols of the fittings catalogue, for the references of the other catalogues.
QStringList FittingSymbols(const QString &folder)
{
    // Reads the item tables only. The list tells that a symbol is present, not which sizes it has,
    // and the symbols are not checked here.
    QStringList symbols;
    for (const char *name : {"Ksztaltki.tsv", "Ksztaltki_Red.tsv"}) {
        const TCatalogueSource items = Source(folder, QString::fromLatin1(name));
        for (qint32 i = 0; i < items.RowCount(); ++i)
            symbols << items.Cell(i, QStringLiteral("Symbol"));
    }
    return symbols;
}

// Connection elements: each end names the standard ("S" or empty), the detachable ("R") or no
// connector ("X"), or a fitting of the fittings catalogue.
void FillConnections(TCat &cat, const QString &folder)
{
    const TCatalogueSource source = Source(folder, QStringLiteral("Polaczenia.tsv"));
    const QStringList fittings = FittingSymbols(folder);
    // The whole table is checked before the first item is added, so a bad reference leaves the
    // catalogue untouched.
    for (qint32 row = 0; row < source.RowCount(); ++row)
        for (const char *column : {"ConnSymbol1", "ConnSymbol2", "ConnSymbol3"}) {
            // Spaces and lower case are levelled for the check alone: " r " counts as "R".
            // FillPlain later hands the cell over as the table has it.
            const QString value = source.Cell(row, QString::fromLatin1(column)).trimmed().toUpper();
            // The value is in capitals by now, so the fittings list has to be searched without
            // regard to case, or a symbol with small letters would not be found.
            if (!value.isEmpty() && value != QLatin1String("S") && value != QLatin1String("R") && value != QLatin1String("X")
                && !fittings.contains(value, Qt::CaseInsensitive))
                throw ECatalogueSource(QStringLiteral("%1:%2: \"%3\" is no fitting of the fittings catalogue")
                                           .arg(source.Name())
                                           .arg(source.LineOf(row))
                                           .arg(value));
        }
    FillPlain<TCatConnItem>(cat, source);
}

// Approach sets: the set table, its rows (numbered per set) with their connections, and the parts
// of each row (row 0: the parts common to every row); every part names a fitting in a size it has.
void FillApproachSets(TCat &cat, const QString &folder)
{
    const TCatalogueSource sets = Source(folder, QStringLiteral("Zestawy.tsv"));
    const TCatalogueSource rows = Source(folder, QStringLiteral("Zestawy_Zeilen.tsv"));
    const TCatalogueSource parts = Source(folder, QStringLiteral("Zestawy_Elemente.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // A working catalogue, dropped when the function ends. The symbols alone would not do, because
    // a part must also name a size that the fitting has.
    TCat fittings;
    FillFittings(fittings, folder);
    // Joins the connection code and the size index into one number. An empty type cell means that
    // the row has no such connection, and the size cell is then not read.
    auto connection = [&](qint32 r, const char *type, const char *size) -> qint32 {
        if (rows.Cell(r, QString::fromLatin1(type)).isEmpty())
            return UndefInt;
        const qint32 code = rows.Integer(r, QString::fromLatin1(type));
        const quint8 index = IndexOfEndSize(code, rows.Integer(r, QString::fromLatin1(size)));
        if (index == 255)
            throw fault(rows, r, QStringLiteral("a connection outside the series of its kind"));
        return MakeConnection(code, index);
    };
    for (qint32 s = 0; s < sets.RowCount(); ++s) {
        auto set = std::make_unique<TCatWaterSupplyRecApproachSetItem>();
        sets.Apply(s, *set, {QStringLiteral("Typ")});
        set->SetTyp(sets.Integer(s, QStringLiteral("Typ")));
        // Finds a row by its number when the parts are handed out. The pointers do not own the
        // rows; they go into the set and are used only while it is being built.
        std::map<qint32, TApproachSetDnItem *> numbered;
        for (qint32 r = 0; r < rows.RowCount(); ++r) {
            if (rows.Cell(r, QStringLiteral("Item")) != set->GetSymbol())
                continue;
            const qint32 number = rows.Integer(r, QStringLiteral("Zeile"));
            // Number 0 is kept for parts common to the whole set, so rows start at 1. A second row
            // with the same number would take the parts of the first.
            if (number < 1 || numbered.count(number))
                throw fault(rows, r, QStringLiteral("the row numbers of a set run from 1 without repeats"));
            auto *row = new TApproachSetDnItem();
            row->SetTyp(rows.Integer(r, QStringLiteral("Typ")));
            row->SetDn1Data(connection(r, "Conn1", "DN1"));
            row->SetDn2Data(connection(r, "Conn2", "DN2"));
            // Rows are appended in table order; their numbers serve only to link the parts and do
            // not affect the position.
            set->InsertRow(set->GetRowCount(), row);
            numbered[number] = row;
        }
        if (numbered.empty())
            throw fault(sets, s, QStringLiteral("the set has no rows in %1").arg(rows.Name()));
        for (qint32 p = 0; p < parts.RowCount(); ++p) {
            if (parts.Cell(p, QStringLiteral("Item")) != set->GetSymbol())
                continue;
            const qint32 number = parts.Integer(p, QStringLiteral("Zeile"));
            // The cast yields null both for an unknown symbol and for an entry that is no fitting
            // with diameter rows, so one test covers both.
            auto *fitting = dynamic_cast<TCatFittDnItem0 *>(fittings.FindBySymbol(parts.Cell(p, QStringLiteral("Symbol")), false));
            if (!fitting)
                throw fault(parts, p, QStringLiteral("no fitting \"%1\"").arg(parts.Cell(p, QStringLiteral("Symbol"))));
            // The size of a part is read in the series of the fitting's first end.
            const quint8 dn = IndexOfEndSize(fitting->GetConnType(1), parts.Integer(p, QStringLiteral("DN")));
            // The size must be a row of the fitting, not just a member of the series: DN 40 fails
            // for a fitting whose table ends at DN 32.
            if (dn == 255 || !fitting->FindRow(dn, 255, 255))
                throw fault(parts, p, QStringLiteral("the fitting has no such size"));
            if (number != 0 && !numbered.count(number))
                throw fault(parts, p, QStringLiteral("no row %1 in the set").arg(number));
            auto *part = new TSetItem();
            parts.Apply(p, *part, {QStringLiteral("Item"), QStringLiteral("Zeile"), QStringLiteral("DN")});
            // The size was held back from Apply above because the part stores its index, found by
            // the fitting's own kind of connection.
            part->SetDn1Index(dn);
            if (!(part->GetN() > 0))
                throw fault(parts, p, QStringLiteral("a part needs its count"));
            // A part numbered 0 goes once into the common list, not into each row; number 2 goes
            // to row 2 alone. The last argument is the object whose list receives the part.
            if (number == 0)
                set->CommonComponents().Insert(set->CommonComponents().Count(), part, set.get());
            else
                numbered[number]->Components().Insert(numbered[number]->Components().Count(), part, numbered[number]);
        }
        // Waits until the rows and their parts are complete.
        set->Compact();
        AddItem(cat, std::move(set), sets, s);
    }
}

// Inhomogeneous layers: each with a positive resistance.
void FillResistanceMaterials(TCat &cat, const QString &folder)
{
    const TCatalogueSource source = Source(folder, QStringLiteral("Materialy_R.tsv"));
    // The test runs over the table before an item is made. A value of exactly 0.001 passes, and
    // the negated form also rejects a NaN.
    for (qint32 row = 0; row < source.RowCount(); ++row)
        if (!(source.Real(row, QStringLiteral("RSW")) >= 0.001))
            throw ECatalogueSource(QStringLiteral("%1:%2: the resistance must be at least 0.001 m²·K/W")
                                       .arg(source.Name())
                                       .arg(source.LineOf(row)));
    FillPlain<TCatBCMatRItem>(cat, source);
}

// Weather stations: one predefined station per row with its monthly values from the month table.
// The annual mean and the extremes of the monthly means must agree with the months given.
void FillStations(TCat &cat, const QString &folder)
{
    const TCatalogueSource stations = Source(folder, QStringLiteral("StacjeMeteorologiczne.tsv"));
    const TCatalogueSource months = Source(folder, QStringLiteral("StacjeMeteorologiczne_Monate.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // Collected so that the next loop can find month rows without a station. The main loop skips
    // rows that do not match, so a mistyped station name would otherwise vanish without a word.
    QStringList symbols;
    for (qint32 s = 0; s < stations.RowCount(); ++s)
        symbols << stations.Cell(s, QStringLiteral("Symbol"));
    for (qint32 m = 0; m < months.RowCount(); ++m)
        if (!symbols.contains(months.Cell(m, QStringLiteral("Item"))))
            throw fault(months, m, QStringLiteral("no station \"%1\" in %2").arg(months.Cell(m, QStringLiteral("Item")), stations.Name()));
    for (qint32 s = 0; s < stations.RowCount(); ++s) {
        auto station = std::make_unique<TCatStMeteoNewItem>();
        stations.Apply(s, *station, {QStringLiteral("StNum")});
        station->SetStNum(stations.Integer(s, QStringLiteral("StNum")));
        station->SetPredefinied(true);
        for (qint32 m = 0; m < months.RowCount(); ++m) {
            if (months.Cell(m, QStringLiteral("Item")) != station->GetSymbol())
                continue;
            const qint32 month = months.Integer(m, QStringLiteral("Monat"));
            if (month < 1 || month > 12)
                throw fault(months, m, QStringLiteral("no month %1").arg(month));
            // A new station has its months undefined, so a defined value means that this month was
            // already read. The temperature is asked because it is set for each month accepted.
            if (!IsUndefinedReal(station->StoredMonthValue(TCatStMeteoNewItem::maMDBT, month)))
                throw fault(months, m, QStringLiteral("month %1 repeated").arg(month));
            const double temperature = months.Real(m, QStringLiteral("MDBT"));
            const double humidity = months.Real(m, QStringLiteral("AverMDRH"));
            // The limits themselves are allowed. Both values are tested before either is stored.
            if (temperature < -60 || temperature > 60 || humidity < 0 || humidity > 100)
                throw fault(months, m, QStringLiteral("a temperature or humidity out of range"));
            station->SetMonthValue(TCatStMeteoNewItem::maMDBT, month, temperature);
            station->SetMonthValue(TCatStMeteoNewItem::maAverMDRH, month, humidity);
        }
        // The start values lie far outside the allowed temperatures of -60 to 60, so the first
        // month replaces both extremes.
        double sum = 0;
        double lowest = 1e9;
        double highest = -1e9;
        for (qint32 month = 1; month <= 12; ++month) {
            const double value = station->StoredMonthValue(TCatStMeteoNewItem::maMDBT, month);
            // Twelve months without a gap are required, since the division by 12 below would
            // otherwise give a wrong mean. The fault names the station's row because no month row
            // exists to point at.
            if (IsUndefinedReal(value))
                throw fault(stations, s, QStringLiteral("month %1 missing in %2").arg(month).arg(months.Name()));
            sum += value;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // The extremes must equal those of the months up to calculation noise. The mean may differ
        // by 0.05, so a value rounded to one decimal passes: a sum of 99.4 gives 8.283, which
        // accepts 8.3 and rejects 8.2.
        if (std::abs(station->GetD_MinAverMDBT() - lowest) > 1e-9 || std::abs(station->GetD_MaxAverMDBT() - highest) > 1e-9
            || std::abs(station->GetD_YearAverDBT() - sum / 12) > 0.05 + 1e-9)
            throw fault(stations, s, QStringLiteral("the annual mean or the extremes do not follow from the months"));
        AddItem(cat, std::move(station), stations, s);
    }
}

// Needed ahead of its definition by the class below, which fills its own catalogue with it.
void FillUFSystemElements(TCat &cat, const QString &folder);

// The elements built from their sources, found by symbol as the element catalogue finds them: a
// slot takes an element only when the catalogue holds it.
class TBuiltUFSystemElements : public TUFSystemElementCatalogue {
public:
    // Builds the complete element catalogue at once, so a fault in the element tables appears
    // here, before the first underfloor system is made.
    explicit TBuiltUFSystemElements(const QString &folder) { FillUFSystemElements(FCat, folder); }
    TCustomCatElementMatItem *FindElement(const QString &symbol) override
    {
        // Spaces around the symbol are ignored. An unknown symbol and an entry of another class
        // both give null.
        return dynamic_cast<TCustomCatElementMatItem *>(FCat.FindBySymbol(symbol.trimmed(), false));
    }

private:
    // Owns the elements. A pointer from FindElement is good only as long as this object lives.
    TCat FCat;
};

// Underfloor systems: one item per row, its construction type set before the other values (a type
// brings its fixed element slots), then its element slots from the slot table; every slot names an
// element of the element table of its kind.
void FillUFSystems(TCat &cat, const QString &folder)
{
    const TCatalogueSource systems = Source(folder, QStringLiteral("Systemy_UF.tsv"));
    const TCatalogueSource slotRows = Source(folder, QStringLiteral("Systemy_UF_Elemente.tsv"));
    const TCatalogueSource elements = Source(folder, QStringLiteral("Elementy_UF.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // Symbol and kind form one key, so an existing symbol listed under another kind does not pass:
    // "A|3" is not "A|4". The cells are compared as text, so both tables must write the kind
    // alike.
    QStringList known;
    for (qint32 e = 0; e < elements.RowCount(); ++e)
        known << elements.Cell(e, QStringLiteral("Symbol")) + QLatin1Char('|') + elements.Cell(e, QStringLiteral("Typ"));
    QStringList systemSymbols;
    for (qint32 row = 0; row < systems.RowCount(); ++row)
        systemSymbols << systems.Cell(row, QStringLiteral("Symbol"));
    // Slots are checked before the systems are built, because the loop below would simply pass
    // over a slot whose system does not exist.
    for (qint32 s = 0; s < slotRows.RowCount(); ++s) {
        if (!systemSymbols.contains(slotRows.Cell(s, QStringLiteral("Item"))))
            throw fault(slotRows, s,
                        QStringLiteral("no system \"%1\" in %2").arg(slotRows.Cell(s, QStringLiteral("Item")), systems.Name()));
        if (!known.contains(slotRows.Cell(s, QStringLiteral("D_Symbol")) + QLatin1Char('|') + slotRows.Cell(s, QStringLiteral("Typ"))))
            throw fault(slotRows, s, QStringLiteral("no element \"%1\" of kind %2 in %3")
                                         .arg(slotRows.Cell(s, QStringLiteral("D_Symbol")), slotRows.Cell(s, QStringLiteral("Typ")),
                                              elements.Name()));
    }
    TBuiltUFSystemElements built(folder);
    // While this object lives, slots look up their elements in the catalogue built above. It is
    // declared after that catalogue and so ends before it, which keeps a lookup from reaching a
    // destroyed object.
    const TUFSystemElementCatalogueScope scope(&built);
    for (qint32 row = 0; row < systems.RowCount(); ++row) {
        auto system = std::make_unique<TCatUFSystemItem>();
        system->SetTyp(systems.Integer(row, QStringLiteral("Typ")));
        systems.Apply(row, *system, {QStringLiteral("Typ")});
        for (qint32 s = 0; s < slotRows.RowCount(); ++s) {
            if (slotRows.Cell(s, QStringLiteral("Item")) != system->GetSymbol())
                continue;
            // The count includes the fixed slots brought by the type, so the slots of the table
            // follow behind them.
            TUFSystemElementItem *slot = system->InsertSlot(system->GetSlotCount());
            slot->SetTyp(slotRows.Integer(s, QStringLiteral("Typ")));
            slotRows.Apply(s, *slot, {QStringLiteral("Item"), QStringLiteral("Typ")});
            // Apply offers the symbol, and the slot keeps it only if it accepts the element. An
            // empty symbol afterwards means refusal, even though the key was found in the table.
            if (slot->GetD_Symbol().isEmpty())
                throw fault(slotRows, s, QStringLiteral("the slot does not take \"%1\"").arg(slotRows.Cell(s, QStringLiteral("D_Symbol"))));
        }
        AddItem(cat, std::move(system), systems, row);
    }
}

// Automation elements: one element per row of the class its kind ("Art") names; a connection bar
// takes its sizes from the size table.
void FillAutomationElements(TCat &cat, const QString &folder)
{
    const TCatalogueSource elements = Source(folder, QStringLiteral("Elementy_Automatyki_UF.tsv"));
    const TCatalogueSource bars = Source(folder, QStringLiteral("Elementy_Automatyki_UF_Listwy.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // As with the weather stations, sizes that name no element are reported rather than dropped.
    QStringList symbols;
    for (qint32 row = 0; row < elements.RowCount(); ++row)
        symbols << elements.Cell(row, QStringLiteral("Symbol"));
    for (qint32 b = 0; b < bars.RowCount(); ++b)
        if (!symbols.contains(bars.Cell(b, QStringLiteral("Item"))))
            throw fault(bars, b, QStringLiteral("no element \"%1\" in %2").arg(bars.Cell(b, QStringLiteral("Item")), elements.Name()));
    for (qint32 row = 0; row < elements.RowCount(); ++row) {
        const qint32 kind = elements.Integer(row, QStringLiteral("Art"));
        // The range is tested before the factory is called; a kind outside it becomes a null
        // pointer and then a fault. The unique_ptr takes over what the factory makes.
        std::unique_ptr<TCustomAutomationSystemElementItem> element(kind >= aetConnectionStrip && kind <= aetActuatorModule
                                                                        ? NewAutomationElement(kind)
                                                                        : nullptr);
        if (!element)
            throw fault(elements, row, QStringLiteral("unknown kind %1").arg(kind));
        elements.Apply(row, *element, {QStringLiteral("Art")});
        // Null for the other kinds, which is a fault only when a size row names such an element.
        auto *bar = dynamic_cast<TListwaPolaczeniowa *>(element.get());
        for (qint32 b = 0; b < bars.RowCount(); ++b) {
            if (bars.Cell(b, QStringLiteral("Item")) != element->GetSymbol())
                continue;
            if (!bar)
                throw fault(bars, b, QStringLiteral("\"%1\" is no connection bar").arg(element->GetSymbol()));
            auto size = std::make_unique<TWielkoscListwy>();
            bars.Apply(b, *size, {QStringLiteral("Item")});
            // A size with no thermostat sections or no actuators could serve nothing, so both
            // counts must be above zero.
            if (!(size->GetMaxLiczbaSilownikow() > 0) || !(size->GetLiczbaSekcjiTermostatow() > 0))
                throw fault(bars, b, QStringLiteral("a bar size needs its zones and actuators"));
            bar->AddSize(std::move(size));
        }
        AddItem(cat, std::move(element), elements, row);
    }
}

// Automation systems: one per row, each with its element slots from the slot table; every slot
// names an element of the element table.
void FillAutomationSystems(TCat &cat, const QString &folder)
{
    const TCatalogueSource systems = Source(folder, QStringLiteral("Automatyka_UF.tsv"));
    const TCatalogueSource slotRows = Source(folder, QStringLiteral("Automatyka_UF_Elemente.tsv"));
    const TCatalogueSource elements = Source(folder, QStringLiteral("Elementy_Automatyki_UF.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // The same key as for the underfloor systems, but here the element table keeps the kind in
    // "Art" while the slot table calls it "Typ".
    QStringList known;
    for (qint32 e = 0; e < elements.RowCount(); ++e)
        known << elements.Cell(e, QStringLiteral("Symbol")) + QLatin1Char('|') + elements.Cell(e, QStringLiteral("Art"));
    QStringList systemSymbols;
    for (qint32 row = 0; row < systems.RowCount(); ++row)
        systemSymbols << systems.Cell(row, QStringLiteral("Symbol"));
    for (qint32 s = 0; s < slotRows.RowCount(); ++s) {
        if (!systemSymbols.contains(slotRows.Cell(s, QStringLiteral("Item"))))
            throw fault(slotRows, s, QStringLiteral("no system \"%1\" in %2").arg(slotRows.Cell(s, QStringLiteral("Item")), systems.Name()));
        if (!known.contains(slotRows.Cell(s, QStringLiteral("Symbol")) + QLatin1Char('|') + slotRows.Cell(s, QStringLiteral("Typ"))))
            throw fault(slotRows, s, QStringLiteral("no element \"%1\" of kind %2 in %3")
                                      .arg(slotRows.Cell(s, QStringLiteral("Symbol")), slotRows.Cell(s, QStringLiteral("Typ")), elements.Name()));
    }
    for (qint32 row = 0; row < systems.RowCount(); ++row) {
        auto system = std::make_unique<TCatAutomationSystemsItem>();
        // The type goes in before the other values and is left out of Apply, as with the
        // underfloor systems.
        system->SetTyp(systems.Integer(row, QStringLiteral("Typ")));
        systems.Apply(row, *system, {QStringLiteral("Typ")});
        for (qint32 s = 0; s < slotRows.RowCount(); ++s) {
            if (slotRows.Cell(s, QStringLiteral("Item")) != system->GetSymbol())
                continue;
            auto slot = std::make_unique<TAutomationSystemElementItem>();
            // Only the join key is left out: the symbol and the kind of the element both arrive
            // through Apply.
            slotRows.Apply(s, *slot, {QStringLiteral("Item")});
            system->AddSlot(std::move(slot));
        }
        // A system needs at least one slot here, whereas FillUFSystems has no such check.
        if (system->GetSlotCount() == 0)
            throw fault(systems, row, QStringLiteral("the system has no elements in %1").arg(slotRows.Name()));
        AddItem(cat, std::move(system), systems, row);
    }
}

// Heat-distribution plates with their sizes; a size must name a positive width, length and pipe.
void FillUFPlates(TCat &cat, const QString &folder)
{
    const TCatalogueSource plates = Source(folder, QStringLiteral("Plytki_UF.tsv"));
    const TCatalogueSource sizes = Source(folder, QStringLiteral("Plytki_UF_Groessen.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // Needed for the check that follows, which catches sizes whose plate is misspelt or missing.
    QStringList symbols;
    for (qint32 p = 0; p < plates.RowCount(); ++p)
        symbols << plates.Cell(p, QStringLiteral("Symbol"));
    for (qint32 r = 0; r < sizes.RowCount(); ++r)
        if (!symbols.contains(sizes.Cell(r, QStringLiteral("Item"))))
            throw fault(sizes, r, QStringLiteral("no plate \"%1\" in %2").arg(sizes.Cell(r, QStringLiteral("Item")), plates.Name()));
    for (qint32 p = 0; p < plates.RowCount(); ++p) {
        auto plate = std::make_unique<TCatUFPlateItem>();
        plates.Apply(p, *plate);
        // Checked before the sizes are read. Both enter a heat calculation as divisor or factor,
        // where zero has no meaning.
        if (!(plate->GetsWL() > 0) || !(plate->GetLambdaWL() > 0))
            throw fault(plates, p, QStringLiteral("a plate needs its thickness and conductivity"));
        for (qint32 r = 0; r < sizes.RowCount(); ++r) {
            if (sizes.Cell(r, QStringLiteral("Item")) != plate->GetSymbol())
                continue;
            // The size is made inside the plate and filled there, so the checks come after the
            // insertion. If one fails, the whole plate is discarded with it.
            TUFPlateItemSize *size = plate->InsertItemSize(plate->GetItemSizesCount());
            sizes.Apply(r, *size, {QStringLiteral("Item")});
            if (!(size->GetLWL() > 0) || !(size->GetL() > 0) || !(size->Getd() > 0))
                throw fault(sizes, r, QStringLiteral("a size needs its width, length and pipe diameter"));
        }
        AddItem(cat, std::move(plate), plates, p);
    }
}

// Underfloor system elements: one element per row of the class its kind ("Typ") names, each with
// the rows of the size table that name it (a size cell of a column the kind has not is a fault).
void FillUFSystemElements(TCat &cat, const QString &folder)
{
    const TCatalogueSource elements = Source(folder, QStringLiteral("Elementy_UF.tsv"));
    const TCatalogueSource sizes = Source(folder, QStringLiteral("Elementy_UF_Groessen.tsv"));
    auto fault = [](const TCatalogueSource &source, qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(source.Name()).arg(source.LineOf(row)).arg(what));
    };
    // Gathered for the orphan check below. TBuiltUFSystemElements runs through this function too,
    // so the check also guards the underfloor systems.
    QStringList symbols;
    for (qint32 e = 0; e < elements.RowCount(); ++e)
        symbols << elements.Cell(e, QStringLiteral("Symbol"));
    for (qint32 r = 0; r < sizes.RowCount(); ++r)
        if (!symbols.contains(sizes.Cell(r, QStringLiteral("Item"))))
            throw fault(sizes, r, QStringLiteral("no element \"%1\" in %2").arg(sizes.Cell(r, QStringLiteral("Item")), elements.Name()));
    for (qint32 e = 0; e < elements.RowCount(); ++e) {
        const qint32 kind = elements.Integer(e, QStringLiteral("Typ"));
        // The unique_ptr owns the object, and the pointer below is a second view of it. A kind
        // without sizes, or one the factory does not know, gives null there and is freed by the
        // throw.
        std::unique_ptr<TCatItem> made(NewUFSystemElement(kind));
        auto *element = dynamic_cast<TCustomCatElementMatWithSizesItem *>(made.get());
        if (!element)
            throw fault(elements, e, QStringLiteral("no element with sizes of kind %1").arg(kind));
        elements.Apply(e, *element, {QStringLiteral("Typ")});
        for (qint32 r = 0; r < sizes.RowCount(); ++r) {
            if (sizes.Cell(r, QStringLiteral("Item")) != element->GetSymbol())
                continue;
            // Made by the element, so the size has the class that fits its kind, and Apply can
            // only fill the columns which that class knows.
            TCustomElementMatItemSize *size = element->InsertSize(element->GetSizeCount());
            sizes.Apply(r, *size, {QStringLiteral("Item")});
            // The price is tested apart from the other data, because a size with a price alone or
            // with dimensions alone is incomplete.
            if (size->IsEmpty() || !(size->GetPrice() > 0))
                throw fault(sizes, r, QStringLiteral("a size needs its data and a price"));
        }
        if (element->GetSizeCount() == 0)
            throw fault(elements, e, QStringLiteral("the element has no size in %1").arg(sizes.Name()));
        // Only the owning pointer is passed on; the second view is not used after this.
        AddItem(cat, std::move(made), elements, e);
    }
}

// Heat sources of the water heating: one item per row with its block and picture symbols.
void FillHeatSources(TCat &cat, const QString &folder)
{
    // One table is enough here, as a heat source has no rows of its own.
    const TCatalogueSource source = Source(folder, QStringLiteral("Zrodla_Ciepla_CO.tsv"));
    for (qint32 row = 0; row < source.RowCount(); ++row) {
        auto item = std::make_unique<TCatHeatSourceCOItem>();
        item->SetTyp(source.Integer(row, QStringLiteral("Typ")));
        source.Apply(row, *item, {QStringLiteral("Typ")});
        // Equal limits are allowed, so a source with the single output 24 to 24 passes. The
        // pressure has only an upper value, which must be positive.
        if (!(item->GetQmax() >= item->GetQmin()) || !(item->GetQnmax() >= item->GetQnmin()) || !(item->GetPmax() > 0))
            throw ECatalogueSource(QStringLiteral("%1:%2: the output, flow and pressure ranges must be given and rise")
                                       .arg(source.Name())
                                       .arg(source.LineOf(row)));
        AddItem(cat, std::move(item), source, row);
    }
}

} // namespace

// The producer of items whose row names none. AddItem, FillPipes and AddPipeConnectors take it
// from here, so the text stands in one place.
QString ShippedProducer() { return QStringLiteral("Standard"); }

void RegisterCatalogueGeneratorClasses()
{
    // Keeps a second call from registering the classes again; callers may call this as often as
    // they like.
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a call arriving from within them returns at once.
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
    RegisterResultsClasses();
    SetFileHeaderTexts();
}

const std::vector<TShippedCatalogue> &ShippedCatalogues()
{
    // Made on the first call and kept to the end of the program, so references and pointers into
    // it stay good. An entry may also name tables borrowed from another catalogue, as Rury.pipe
    // does with Ksztaltki.tsv. The version info is given by address and fetched when a file is
    // stored or read.
    static const std::vector<TShippedCatalogue> list = {
        {QStringLiteral("Producenci.pro"), {QStringLiteral("Producenci.tsv")}, &ProducerFileVerInfo, FillProducers},
        {QStringLiteral("Materialy_Lambda.mla"), {QStringLiteral("Materialy_Lambda.tsv")}, &CatBCMatLamVerInfo,
         FillMaterials},
        {QStringLiteral("Izolacje.insu"), {QStringLiteral("Izolacje.tsv"), QStringLiteral("Izolacje_Groessen.tsv")},
         &InsulationCatalogueVerInfo, FillInsulations},
        {QStringLiteral("Grzejniki.rad"),
         {QStringLiteral("Grzejniki_Leistung.tsv"), QStringLiteral("Grzejniki_Modelle.tsv"), QStringLiteral("Grzejniki_Laengen.tsv"),
          QStringLiteral("Grzejniki_Anschluesse.tsv")},
         &RadiatorCatalogueVerInfo, FillRadiators, 2},
        {QStringLiteral("Rury.pipe"),
         {QStringLiteral("Rury.tsv"), QStringLiteral("Rury_Wymiary.tsv"), QStringLiteral("Rury_Armatura.tsv"),
          QStringLiteral("Rury_Verbinder.tsv"), QStringLiteral("Rury_Anschluesse.tsv"), QStringLiteral("Ksztaltki.tsv"),
          QStringLiteral("Ksztaltki_Red.tsv")},
         &PipeCatalogueVerInfo, FillPipes},
        {QStringLiteral("Armatura.dzt"),
         {QStringLiteral("Armatura.tsv"), QStringLiteral("Armatura_DN.tsv"), QStringLiteral("Armatura_Voreinstellung.tsv"),
          QStringLiteral("Armatura_Verteilerbalken.tsv")},
         &ValveCatalogueVerInfo, FillValves},
        {QStringLiteral("Ksztaltki.fit"),
         {QStringLiteral("Ksztaltki.tsv"), QStringLiteral("Ksztaltki_Red.tsv"), QStringLiteral("Ksztaltki_DN.tsv"),
          QStringLiteral("Ksztaltki_Red_DN.tsv")},
         &FittingCatalogueVerInfo, FillFittings, 2},
        {QStringLiteral("Polaczenia.con"), {QStringLiteral("Polaczenia.tsv"), QStringLiteral("Ksztaltki.tsv"), QStringLiteral("Ksztaltki_Red.tsv")},
         &ConnectionCatalogueVerInfo, FillConnections},
        {QStringLiteral("Zestawy.set"),
         {QStringLiteral("Zestawy.tsv"), QStringLiteral("Zestawy_Zeilen.tsv"), QStringLiteral("Zestawy_Elemente.tsv"),
          QStringLiteral("Ksztaltki.tsv"), QStringLiteral("Ksztaltki_DN.tsv"), QStringLiteral("Ksztaltki_Red.tsv"),
          QStringLiteral("Ksztaltki_Red_DN.tsv")},
         &SetCatalogueVerInfo, FillApproachSets},
        {QStringLiteral("StacjeMeteorologiczneNowe.smn"),
         {QStringLiteral("StacjeMeteorologiczne.tsv"), QStringLiteral("StacjeMeteorologiczne_Monate.tsv")},
         &TCatStMeteoNewItem::FileVerInfo, FillStations},
        {QStringLiteral("Systemy ogrzewania podlogowego.ufs"),
         {QStringLiteral("Systemy_UF.tsv"), QStringLiteral("Systemy_UF_Elemente.tsv"), QStringLiteral("Elementy_UF.tsv")},
         &UFSystemsVerInfo, FillUFSystems},
        {QStringLiteral("Plytki UF.ufp"), {QStringLiteral("Plytki_UF.tsv"), QStringLiteral("Plytki_UF_Groessen.tsv")},
         &UFPlatesVerInfo, FillUFPlates},
        {QStringLiteral("Elementy systemow ogrzewania podlogowego.ufse"),
         {QStringLiteral("Elementy_UF.tsv"), QStringLiteral("Elementy_UF_Groessen.tsv")}, &UFSystemElementsVerInfo,
         FillUFSystemElements},
        {QStringLiteral("Systemy automatyki ogrzewania podlogowego.ufas"),
         {QStringLiteral("Automatyka_UF.tsv"), QStringLiteral("Automatyka_UF_Elemente.tsv"),
          QStringLiteral("Elementy_Automatyki_UF.tsv")},
         &CatAutomationSystemsVerInfo, FillAutomationSystems},
        {QStringLiteral("Elementy systemow automatyki ogrzewania podlogowego.ufase"),
         {QStringLiteral("Elementy_Automatyki_UF.tsv"), QStringLiteral("Elementy_Automatyki_UF_Listwy.tsv")},
         &CatAutomationSystemsElementsVerInfo, FillAutomationElements},
        {QStringLiteral("Materialy_R.mr"), {QStringLiteral("Materialy_R.tsv")}, &CatBCMatRVerInfo,
         FillResistanceMaterials},
        {QStringLiteral("Zrodla_Ciepla_CO.hsoCO"), {QStringLiteral("Zrodla_Ciepla_CO.tsv")}, &HeatSourceCatalogueVerInfo,
         FillHeatSources},
    };
    return list;
}

const TShippedCatalogue *FindShippedCatalogue(const QString &fileName)
{
    // The name must match exactly, upper and lower case included, and without a folder. An unknown
    // name gives null, which the caller has to test.
    for (const TShippedCatalogue &shipped : ShippedCatalogues())
        if (shipped.FileName == fileName)
            return &shipped;
    return nullptr;
}

void BuildShippedCatalogue(const TShippedCatalogue &shipped, const QString &sourceFolder, TCat &cat)
{
    // Whatever the catalogue held before is dropped, so one TCat can serve several builds in turn.
    cat.Clear(false);
    // Turned off before filling, so the items keep the order in which the fill function adds them
    // and the file follows the tables.
    cat.SetSorted(false);
    shipped.Fill(cat, sourceFolder);
}

void GenerateShippedCatalogues(const QString &sourceFolder, const QString &targetFolder)
{
    // Succeeds when the folder is already there and makes missing parents too. It stands before
    // the loop, so a bad target is reported before a table is read.
    if (!QDir().mkpath(targetFolder))
        throw ECatalogueSource(QStringLiteral("%1: the folder cannot be made").arg(targetFolder));
    // The files are written one after another. If a later catalogue fails, those before it stay
    // written and the rest are not made.
    for (const TShippedCatalogue &shipped : ShippedCatalogues()) {
        // A new catalogue for each round, freed at its end, so no items are carried from one file
        // to the next.
        TCat cat;
        BuildShippedCatalogue(shipped, sourceFolder, cat);
        const QString file = QDir(targetFolder).filePath(shipped.FileName);
        // A fresh file: storing over an old one would leave its backup beside it.
        QFile::remove(file);
        // Failure is told by the return value, not by an exception, so it is turned into one here.
        if (!cat.StoreToFile(file, &shipped.Info(), true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
        // Written once more as the program writes it after reading it: a collection filled row by
        // row keeps spare room that a read one does not.
        TCat reread;
        // Also proves that the program can load what was just stored; a file that cannot be read
        // back stops the run.
        if (!reread.LoadFromFile(file, &shipped.Info(), false, true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be read back").arg(file));
        // Removed a second time for the same reason as above: the first version would otherwise
        // remain as a backup.
        QFile::remove(file);
        if (!reread.StoreToFile(file, &shipped.Info(), true))
            throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
        // The pattern needs a dot after the full name, so "Rury.pipe.*" matches a file such as
        // "Rury.pipe.bak" but not "Rury.pipe" itself. Folders are not touched.
        for (const QString &leftover : QDir(targetFolder).entryList({shipped.FileName + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(QDir(targetFolder).filePath(leftover));
    }
}
