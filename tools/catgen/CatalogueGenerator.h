#pragma once
// The catalogues shipped with the program, written from the readable sources in
// resources/catalogues/src through the catalogue classes themselves: each item is made of its own
// class, filled through its published properties and stored by TCat::StoreToFile in the format of
// its module, so the files are what the program itself stores. Nothing in a file depends on the
// time or the machine: the same sources give the same bytes.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TCat;
class TFileVerInfo;

struct TShippedCatalogue {
    QString FileName;            // in the catalogue data folder ("Producenci.pro")
    QStringList Sources;         // the source tables it is built of, the table of its items first
    TFileVerInfo &(*Info)();     // the format its module reads and writes
    // Fills the catalogue from the source folder; raises ECatalogueSource on a bad source.
    std::function<void(TCat &cat, const QString &sourceFolder)> Fill;
    // How many of the sources, from the first, are tables of items (one item per row).
    int ItemTables = 1;
};

// The neutral producer every shipped item names.
QString ShippedProducer();

// Registers the classes of the engine layers the catalogues are made of and sets the header texts
// the program writes its files with (once per run).
void RegisterCatalogueGeneratorClasses();

const std::vector<TShippedCatalogue> &ShippedCatalogues();
const TShippedCatalogue *FindShippedCatalogue(const QString &fileName);

// Builds one catalogue from its sources into cat (emptied first).
void BuildShippedCatalogue(const TShippedCatalogue &shipped, const QString &sourceFolder, TCat &cat);
// Writes every shipped catalogue into the target folder (made when missing), replacing the files
// there. Raises ECatalogueSource on a bad source or a file that cannot be written.
void GenerateShippedCatalogues(const QString &sourceFolder, const QString &targetFolder);
