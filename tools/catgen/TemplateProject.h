#pragma once
// The project template "Standard.zrg" that New opens: a project of every part as the layers hand
// them in, with the floor constructions of "Standard_Fussboden.tsv" and the values of the source
// "Standard.tsv" entered into the parts' fields (one row per field: the module, the field and the
// value as the designer would type it), written by the project document itself.
#include <QString>
#include <memory>

class TDM_Dat;

// The catalogue modules whose data the project parts write into every project file (pipes,
// valves, fittings, radiators, heat sources, underfloor plates, systems and constructions), made as the program makes them at start-up and given
// the catalogues of the catalogue data folder. A project file written without them has another
// layout than one the program writes and reads, so the template is written, and tested, with them.
class TTemplateCatalogueModules {
public:
    TTemplateCatalogueModules();
    ~TTemplateCatalogueModules();
    TTemplateCatalogueModules(const TTemplateCatalogueModules &) = delete;
    TTemplateCatalogueModules &operator=(const TTemplateCatalogueModules &) = delete;

private:
    struct TModules;
    std::unique_ptr<TModules> FModules;
};

// While it lives, the program-wide calculation stamp stands as in a new document of the program (1:
// every item of a new project counts as not calculated, so its links are resolved when read), and
// the earlier stamp is put back at the end. Without it a project written by the generator depended
// on what ran before it in the same process: at the stamp 0 of a fresh start no item was ever
// linked to its catalogue item.
class TNewDocumentStamp {
public:
    TNewDocumentStamp();
    ~TNewDocumentStamp();
    TNewDocumentStamp(const TNewDocumentStamp &) = delete;
    TNewDocumentStamp &operator=(const TNewDocumentStamp &) = delete;

private:
    quint32 FSaved;
};

// The file name of the template in the catalogue data folder.
QString TemplateProjectFileName();

// Enters the template's floor constructions ("Standard_Fussboden.tsv") into the project's
// construction catalogue; after the template values, since a construction takes what it leaves
// open (the ceiling, for one) from the default system.
void EnterTemplateConstructions(const QString &sourceFolder);
// Enters the template's default radiator per radiator kind ("Standard_Heizkoerper.tsv") into the
// radiators part: one row per kind ("Typ"), the further columns fields of its default-item record.
void EnterTemplateDefaultRadiators(const QString &sourceFolder, TDM_Dat &root);
// The same for a table of such rows in a file of its own and the named part. Raises
// ECatalogueSource for a kind given twice or without default item, an unknown or read-only field, a
// value the field refuses or does not keep, and a symbol that names no product of the row's kind.
void ApplyDefaultItems(const QString &fileName, TDM_Dat &root, const QString &moduleName);
// Enters the values of the template source into the fields of a project's parts. Raises
// ECatalogueSource for an unknown module or field, a read-only field or a value the field does not
// keep.
void ApplyTemplateValues(const QString &sourceFolder, TDM_Dat &root);
// The same for a table of such rows in a file of its own.
void ApplyProjectValues(const QString &fileName, TDM_Dat &root);

// Writes the template into the target folder with a project of its own (the project layers'
// classes registered) and the catalogue modules above, which read the catalogues already written
// there. Raises ECatalogueSource on a bad source or a file that cannot be written.
void WriteTemplateProject(const QString &sourceFolder, const QString &targetFolder);
