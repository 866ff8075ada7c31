/*
 * Writes a small bill row by row into the report tables, with AddRow as the one way a row gets in.
 * FillFixtureBill first reopens the tables, then writes the groups and the options tree, and then
 * for each group its elements, each followed by its size rows. Rows are tied together by the id
 * counters kept here, so an element's size rows must be written before its counter moves on.
 */
#include "BillFixture.h"

#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"

// Fields that are not in cells get no value here, which the fixture uses for rows without prices
// or packages. The field names must be plain Latin-1 text.
void AddRow(TReportMemTable *table, TCells cells)
{
    table->Append();
    for (const auto &[field, value] : cells)
        table->SetValue(QString::fromLatin1(field), value);
    table->Post();
}

void FillFixtureBill(TDM_PrnMaterials &prn, bool everything)
{
    // Filters come off and the tables are reopened before the first row, since rows of several
    // groups are written in turn.
    prn.SetTablesUnfiltered();
    prn.CloseTables();
    prn.OpenTables();
    // The index is the group id: 0 is the building, 1 and 2 are the room groups. The options tree
    // below uses the same ids and the same FIND_TEXT0 to FIND_TEXT2.
    const char *groups[] = {"GEBÄUDE", "Erdgeschoss", "Dachgeschoss"};
    for (int id = 0; id < 3; ++id)
        AddRow(prn.mdGrupaPomieszczen, {{"ID", QString::number(id)},
                                        {"PROJEKT_NAZWA", QStringLiteral("Haus am See")},
                                        {"GRUPA_NAZWA", QString::fromUtf8(groups[id])},
                                        {"GRUPA_FIND_TEXT", QStringLiteral("FIND_TEXT%1").arg(id)},
                                        {"WIDOCZNY", id == 0}});
    // Emptied on its own, so that the three rows written next are the only ones.
    prn.mdParamsTree->EmptyTable();
    // Row 0 has a null parent and is the root; rows 1 and 2 hang below it.
    for (int id = 0; id < 3; ++id)
        AddRow(prn.mdParamsTree, {{"ID", id}, {"ID_PARENT", id == 0 ? QVariant() : QVariant(0)}, {"PARAM_ID", id},
                                  {"NAME", QString::fromUtf8(groups[id])}, {"VALUE", id == 0},
                                  {"FIND_TEXT", QStringLiteral("FIND_TEXT%1").arg(id)}});
    // Underfloor elements: a rail with two sizes and a strip without order number.
    int uf = 1;
    int pipe = 1;
    for (int group = 0; group < 3; ++group) {
        // The shares of the two room groups add up to the building's: a required count of 12
        // splits into 9 and 3, a pipe length of 120.5 into 90.375 and 30.125.
        const double share = group == 0 ? 1.0 : group == 1 ? 0.75 : 0.25;
        // The description holds an umlaut and the characters <, > and &, which a writer producing
        // markup has to escape.
        AddRow(prn.mdElementyUF_Elementy, {{"ID", uf}, {"ID_GRUPA_POMIESZCZEN", group}, {"SYMBOL", "Klemmschiene"},
                                           {"PRODUCENT_NAZWA", "Firma U"}, {"OPIS", "Schiene für Rohre 14-17 <mm> & mehr"}});
        // Consistent for the building: 20 pieces at 10 per package are 2 packages, at 10.0 each 20
        // in total. The package count is scaled too and becomes 1.5 and 0.5 in the groups. KS-2
        // comes before KS-1, so the rows are not in order of their numbers.
        AddRow(prn.mdElementyUF_RozmiaryElementow,
               {{"ID_ELEMENTYUF_ELEMENTY", uf}, {"NR_KATALOGOWY", "KS-2"}, {"COUNT_REQUIRED", 12 * share},
                {"ITEM_UNIT", "Stück"}, {"COUNT_CALCULATED", 20 * share}, {"PACKAGES_CALCULATED", 2 * share},
                {"PACKAGE_PRICE", 10.0}, {"TOTAL_PRICE", 20 * share}, {"TOTAL_CENA_POJEDYNCZNE_SZT", 24 * share},
                {"ROZMIAR", "2 m"}, {"ILOSC_W_OPAKOWANIU", 10.0}, {"WALUTA", "EUR"}});
        AddRow(prn.mdElementyUF_RozmiaryElementow,
               {{"ID_ELEMENTYUF_ELEMENTY", uf}, {"NR_KATALOGOWY", "KS-1"}, {"COUNT_REQUIRED", 4 * share},
                {"ITEM_UNIT", "Stück"}, {"TOTAL_CENA_POJEDYNCZNE_SZT", 6 * share}, {"ROZMIAR", "1 m"},
                {"WALUTA", "EUR"}});
        // Only now, since both size rows above refer to the element by this id.
        ++uf;
        AddRow(prn.mdElementyUF_Elementy, {{"ID", uf}, {"ID_GRUPA_POMIESZCZEN", group}, {"SYMBOL", "Randstreifen"},
                                           {"PRODUCENT_NAZWA", "Firma U"}, {"OPIS", "Streifen aus PE-Schaum"}});
        AddRow(prn.mdElementyUF_RozmiaryElementow, {{"ID_ELEMENTYUF_ELEMENTY", uf}, {"NR_KATALOGOWY", ""},
                                                    {"COUNT_REQUIRED", 50 * share}, {"ITEM_UNIT", "lfd. m"}});
        ++uf;
        AddRow(prn.mdRury_Elementy, {{"ID", pipe}, {"ID_GRUPA_POMIESZCZEN", group}, {"SYMBOL", "PE-X 16"},
                                     {"PRODUCENT", "Firma R"}, {"OPIS", "Rohr aus vernetztem Polyethylen"}});
        // Length and single price follow the share, while packages do not: each group has one roll
        // of 200 at 2.5, which makes 500. For the building 120.5 * 2.5 gives the 301.25.
        AddRow(prn.mdRury_RozmiaryElementow,
               {{"ID_RURY_ELEMENTY", pipe}, {"NR_KATALOGOWY", "R-16"}, {"ILOSC_OBLICZONA", 120.5 * share},
                {"ILOSC_W_OPAKOWANIU", 200.0}, {"ILOSC_OPAKOWAN", 1.0}, {"ILOSC_NA_PODST_OPK", 200.0},
                {"CENA_ZA_JEDNOSTKE", 2.5}, {"CENA_RAZEM", 500.0}, {"TOTAL_CENA_POJEDYNCZNE_SZT", 301.25 * share},
                {"ROZMIAR", "16x2"}, {"JEDNOSTKA", "Meter"}, {"WALUTA", "EUR"}});
        ++pipe;
    }
    // The tables filled below stay without fixture rows in the short bill.
    if (!everything)
        return;
    AddRow(prn.mdGrzejniki_Elementy, {{"ID", 1}, {"ID_GRUPA_POMIESZCZEN", 0}, {"SYMBOL", "C22"},
                                      {"PRODUCENT", "Firma H"}, {"OPIS", "Plattenheizkörper"}});
    AddRow(prn.mdGrzejniki_RozmiaryElementow,
           {{"ID_GRZEJNIKI_ELEMENTY", 1}, {"NR_KATALOGOWY", "K-C22"}, {"ILOSC_OBLICZONA", 2.0},
            {"CENA_ZA_JEDNOSTKE", 300.0}, {"TOTAL_CENA_POJEDYNCZNE_SZT", 600.0}, {"DLUGOSC", 1.2},
            {"SREDNICA", 15.0}, {"JEDNOSTKA_DLUGOSC", "m"}, {"JEDNOSTKA_SREDNICA", "mm"}});
    AddRow(prn.mdAutomatyka_Elementy, {{"ID", 1}, {"ID_GRUPA_POMIESZCZEN", 0}, {"SYMBOL", "Raumthermostat"},
                                       {"PRODUCENT", "Firma A"}, {"OPIS", "Thermostat mit Anzeige"}});
    AddRow(prn.mdAutomatyka_RozmiaryElementow,
           {{"ID_AUTOMATYKA_ELEMENTY", 1}, {"NR_KATALOGOWY", "RT-1"}, {"ILOSC_OBLICZONA", 7.0},
            {"CENA_ZA_JEDNOSTKE", 45.0}, {"TOTAL_CENA_POJEDYNCZNE_SZT", 315.0}, {"ROZMIAR", "230 V"}});
    // Valves hang on three levels: pipe row, element, size. One id serves all three, 1 for the
    // building and 2 for group 1. Both have the same 4 pieces, as group 1 is the only one with
    // valves.
    for (int group : {0, 1}) {
        const int id = group + 1;
        AddRow(prn.mdArmatura_Rury, {{"ID", id}, {"ID_GRUPA_POMIESZCZEN", group}, {"RURA_NAZWA", "Heizkreis"}});
        AddRow(prn.mdArmatura_Elementy, {{"ID", id}, {"ID_ARMATURA_RURY", id}, {"SYMBOL", "V-15"},
                                         {"PRODUCENT_NAZWA", "Firma V"}, {"OPIS", "Absperrventil"}});
        AddRow(prn.mdArmatura_RozmiaryElementow,
               {{"ID_ARMATURA_ELEMENTY", id}, {"NR_KATALOGOWY", "V15-1"}, {"ILOSC_OBLICZONA", 4.0},
                {"CENA_ZA_JEDNOSTKE", 12.5}, {"TOTAL_CENA_POJEDYNCZNE_SZT", 50.0}, {"ROZMIAR", "DN 15"}});
    }
    // Two pipe lists in the building, each with one fitting; the sizes carry a quantity but no
    // price.
    AddRow(prn.mdKsztaltki_Rury, {{"ID", 1}, {"ID_GRUPA_POMIESZCZEN", 0}, {"RURA_NAZWA", "Anbindung"}});
    AddRow(prn.mdKsztaltki_Rury, {{"ID", 2}, {"ID_GRUPA_POMIESZCZEN", 0}, {"RURA_NAZWA", "Verteiler"}});
    AddRow(prn.mdKsztaltki_Elementy, {{"ID", 1}, {"ID_KSZTALTKI_RURY", 1}, {"SYMBOL", "Bogen"}, {"OPIS", "Bogen 90°"}});
    AddRow(prn.mdKsztaltki_Elementy, {{"ID", 2}, {"ID_KSZTALTKI_RURY", 2}, {"SYMBOL", "T-Stück"}, {"OPIS", "T-Stück"}});
    AddRow(prn.mdKsztaltki_RozmiaryElementow, {{"ID_KSZTALTKI_ELEMENTY", 1}, {"NR_KATALOGOWY", "B-16"},
                                               {"ILOSC_OBLICZONA", 3.0}, {"ROZMIAR", "16"}});
    AddRow(prn.mdKsztaltki_RozmiaryElementow, {{"ID_KSZTALTKI_ELEMENTY", 2}, {"NR_KATALOGOWY", "T-16"},
                                               {"ILOSC_OBLICZONA", 2.0}, {"ROZMIAR", "16"}});
}
