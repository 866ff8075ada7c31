/*
 * Writes the template project by entering text sources into a newly created project document and
 * saving it, and supplies the loaders and module set that the sample project uses too.
 * ApplyProjectValues enters single fields named by module and field, while ApplyDefaultItems fills
 * a module's default items, one row per kind. Both read each value back and throw if the field
 * holds anything else. The catalogue modules must be alive before the loaders run, because names
 * in the sources are resolved against them.
 */
#include "TemplateProject.h"
#include "CatalogueSource.h"
#include "SampleProject.h"

#include "catalogue/modules/CatDataModule.h"
#include "pipes/CatPipesModule.h"
#include "project/items/DatProjectItem.h"
#include "project/parts/CustomDatItemWithDefaultDatItems.h"
#include "project/parts/DatCatPart.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"
#include "app/SettingsCataloguesInstaller.h"
#include "app/UFSettingsCataloguesInstaller.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "lib/items/DatObject.h"
#include "project/document/DMDat.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// The part of the project with that module name (a catalogue part by its module), never one of
// another project alive at the same time; else the underfloor construction module, whose default
// system and control set the underfloor settings part carries in the project file.
QObject *FindProjectModule(const TDM_Dat &root, const QString &name)
{
    for (int i = 0; i < root.PartCount(); ++i) {
        TDM_CustomDatItem *part = root.Part(i);
        QObject *component = part;
        // For a catalogue part the module's name is compared instead of the part's own; a
        // catalogue part without a module is compared by its own name.
        if (auto *catPart = qobject_cast<TDatCatPart *>(part); catPart && catPart->Module())
            component = catPart->Module();
        if (component && component->objectName() == name)
            return component;
    }
    // Tried after the parts, so a part with the same name wins. It finds something only once the
    // underfloor settings catalogues are installed, which the TModules constructor does.
    if (TUFSettingsCatalogues *catalogues = UFSettingsCatalogues())
        if (QObject *constructions = catalogues->ConstructionModule(); constructions && constructions->objectName() == name)
            return constructions;
    // Both callers turn the null into a fault that names the module.
    return nullptr;
}

} // namespace

// In the order the program makes and loads them; the user's own catalogues are left out.
struct TTemplateCatalogueModules::TModules {
    // The members exist before this body runs. Only pipes, fittings, valves and radiators are
    // loaded here; plates, systems and system elements are opened later by TCalculationModules,
    // and the constructions are filled from the sources.
    TModules()
    {
        FSavedUser = UserCatalogueFolder();
        // A new temporary folder is empty, so the loads below find no user catalogues in it. It
        // has to be set before the first load.
        SetUserCatalogueFolder(FNoUserCatalogues.path());
        Pipes.LoadCatalogues(true);
        Fittings.LoadCatalogues(true);
        Valves.LoadCatalogues(true);
        Radiators.LoadRadiatorCatalogues(true, true);
        // The underfloor settings keep the project's constructions and plates, as at start-up.
        InstallUFSettingsCatalogues();
        InstallSettingsCatalogues();
    }
    // Runs before the members are destroyed, so the user folder is set back while the temporary
    // one still exists.
    ~TModules() { SetUserCatalogueFolder(FSavedUser); }
    QTemporaryDir FNoUserCatalogues;
    QString FSavedUser;
    TDM_CatPipes Pipes;
    TDM_CatDzt Valves;
    TDM_CatFitt Fittings;
    TDM_CatRadiators Radiators;
    TDM_CatHeatSourcesCO HeatSources;
    TDM_CatUFPlates Plates;
    TDM_CatUFSystems Systems;
    TDM_CatUFSystemElements SystemElements;
    TDM_CatUFRadiators Constructions;
};

TTemplateCatalogueModules::TTemplateCatalogueModules() : FModules(std::make_unique<TModules>()) {}
// Defaulted here and not in the header because the unique_ptr can delete TModules only where that
// type is complete.
TTemplateCatalogueModules::~TTemplateCatalogueModules() = default;

// Holds the global calculation stamp at 1 for the object's lifetime and then puts the former value
// back. It must therefore live until the document is saved, as it does in both writers.
TNewDocumentStamp::TNewDocumentStamp() : FSaved(CalculationStamp()) { SetCalculationStamp(1); }
TNewDocumentStamp::~TNewDocumentStamp() { SetCalculationStamp(FSaved); }

QString TemplateProjectFileName() { return QStringLiteral("Standard.zrg"); }

void EnterTemplateConstructions(const QString &sourceFolder)
{
    EnterFloorConstructions(QDir(sourceFolder).filePath(QStringLiteral("Standard_Fussboden.tsv")));
}

void ApplyTemplateValues(const QString &sourceFolder, TDM_Dat &root)
{
    ApplyProjectValues(QDir(sourceFolder).filePath(QStringLiteral("Standard.tsv")), root);
}

void EnterTemplateDefaultRadiators(const QString &sourceFolder, TDM_Dat &root)
{
    ApplyDefaultItems(QDir(sourceFolder).filePath(QStringLiteral("Standard_Heizkoerper.tsv")), root,
                      QStringLiteral("DM_DatRadiators"));
}

// The module has one record for all its default items: it is linked to each row's item in turn,
// and the columns are then looked up as fields of that record. The items belong to the module and
// are only changed here, never created. Items filled before a faulty row keep their new values.
void ApplyDefaultItems(const QString &fileName, TDM_Dat &root, const QString &moduleName)
{
    const TCatalogueSource values = TCatalogueSource::FromFile(fileName);
    auto fault = [&values](qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(values.Name()).arg(values.LineOf(row)).arg(what));
    };
    auto *module = qobject_cast<TDM_CustomDatItemWithDefaultDatItems *>(FindProjectModule(root, moduleName));
    if (!module)
        throw ECatalogueSource(QStringLiteral("%1: no project module \"%2\" with default items").arg(values.Name(), moduleName));
    TQXDBRecord &record = *module->R_DefItemsTyp;
    // Releases the record from the last item on every way out, including a fault, so that it does
    // not stay linked to an item after the call.
    const auto unlinked = qScopeGuard([&record] { record.LinkObjectSilently(nullptr); });
    QList<qint32> seen;
    for (qint32 row = 0; row < values.RowCount(); ++row) {
        const qint32 kind = values.Integer(row, QStringLiteral("Typ"));
        // A second row for the same kind would overwrite the first: with the kinds 1, 2, 1 the
        // third row is refused.
        if (seen.contains(kind))
            throw fault(row, QStringLiteral("the kind %1 is given twice").arg(kind));
        seen << kind;
        TDatProjectItem *item = module->FindDefaultItem(kind);
        if (!item)
            throw fault(row, QStringLiteral("%1 has no default item of the kind %2").arg(moduleName).arg(kind));
        record.LinkObject(item);
        for (const QString &column : values.Columns()) {
            const QString value = values.Cell(row, column);
            // "Typ" selects the item and is not a field to enter. An empty cell leaves the default
            // as it is, so this source cannot clear a value.
            if (column == QLatin1String("Typ") || value.isEmpty())
                continue;
            TCustomQXField *field = record.FindFieldByName(column);
            if (!field)
                throw fault(row, QStringLiteral("no field \"%1\" in the default items of %2").arg(column, moduleName));
            if (field->GetReadOnly())
                throw fault(row, QStringLiteral("the field \"%1\" is read-only").arg(column));
            // Zero means the field accepts the text; it is asked before the value is set.
            if (field->CheckText(value, true, false) != 0)
                throw fault(row, QStringLiteral("the field \"%1\" refuses \"%2\"").arg(column, value));
            field->SetAsString(value);
            // The comparison is on the exact text: a field that kept "2.50" as "2.5" would be a
            // fault, so the source must be written the way the field shows it.
            if (field->GetAsString() != value)
                throw fault(row, QStringLiteral("the field \"%1\" keeps \"%2\", not \"%3\"").arg(column, field->GetAsString(), value));
        }
        // The product named must be one of the catalogue's, of this kind: reading the project would
        // otherwise drop it.
        item->LinkCatalogueItem();
        if (!item->GetDisplaySymbol().isEmpty() && !item->GetLinkedCatItem())
            throw fault(row, QStringLiteral("no product \"%1\" in the catalogue").arg(item->GetDisplaySymbol()));
        // Linking can change the item's kind to that of the product found. The variant bit is
        // masked out, so a variant of the right kind passes. The row's own kind is not masked, so
        // "Typ" has to be given without that bit.
        const qint32 linkedKind = item->GetTypExt() & ~TDM_CustomDatItemWithDefaultDatItems::KKindVariantBit;
        if (linkedKind != kind) {
            // The item keeps its kind, so the part still finds it.
            const QString symbol = item->GetDisplaySymbol();
            // The symbol is cleared before the kind is put back and the item linked again, since
            // with the symbol still set the link could find the same product again. The copy taken
            // above keeps the name for the message.
            item->SetD_DisplaySymbol(QString());
            item->SetTypExt(kind);
            item->LinkCatalogueItem();
            throw fault(row, QStringLiteral("\"%1\" is a product of the kind %2, not %3").arg(symbol).arg(linkedKind).arg(kind));
        }
    }
}

// Rows are applied in order and repeats are allowed, so the last row for a field stands; this is
// also how a second source overrides an earlier one. Unlike in ApplyDefaultItems, an empty value
// is entered and so clears a text field.
void ApplyProjectValues(const QString &fileName, TDM_Dat &root)
{
    const TCatalogueSource values = TCatalogueSource::FromFile(fileName);
    auto fault = [&values](qint32 row, const QString &what) {
        return ECatalogueSource(QStringLiteral("%1:%2: %3").arg(values.Name()).arg(values.LineOf(row)).arg(what));
    };
    root.BeginUpdate();
    // Pairs BeginUpdate with EndUpdate even when a row throws.
    const auto ended = qScopeGuard([&root] { root.EndUpdate(); });
    for (qint32 row = 0; row < values.RowCount(); ++row) {
        const QString moduleName = values.Cell(row, QStringLiteral("Modul"));
        const QString fieldName = values.Cell(row, QStringLiteral("Feld"));
        const QString value = values.Cell(row, QStringLiteral("Wert"));
        QObject *module = FindProjectModule(root, moduleName);
        if (!module)
            throw fault(row, QStringLiteral("no project module \"%1\"").arg(moduleName));
        // Fields are found by object name among the module's direct children, so a field of the
        // same name deeper in the tree is not taken by mistake.
        auto *field = module->findChild<TCustomQXField *>(fieldName, Qt::FindDirectChildrenOnly);
        if (!field)
            throw fault(row, QStringLiteral("no field \"%1\" in %2").arg(fieldName, moduleName));
        if (field->GetReadOnly())
            throw fault(row, QStringLiteral("the field \"%1\" is read-only").arg(fieldName));
        field->SetAsString(value);
        // A value the field turns into something else (or refuses) is a fault of the source.
        if (field->GetAsString() != value)
            throw fault(row, QStringLiteral("the field \"%1\" keeps \"%2\", not \"%3\"").arg(fieldName, field->GetAsString(), value));
    }
}

void WriteTemplateProject(const QString &sourceFolder, const QString &targetFolder)
{
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(targetFolder))
        throw ECatalogueSource(QStringLiteral("%1: the folder cannot be made").arg(targetFolder));
    // The modules read the catalogues just written beside the template.
    const QString savedData = CatalogueDataFolder();
    SetCatalogueDataFolder(targetFolder);
    const auto restore = qScopeGuard([&savedData] { SetCatalogueDataFolder(savedData); });
    // Made before the calculation modules, whose constructor opens catalogues belonging to this
    // object; being declared first, it is also destroyed after them.
    TTemplateCatalogueModules modules;
    // The underfloor defaults name shipped materials, systems and controls.
    TCalculationModules calculation;
    const TNewDocumentStamp stamp;
    QObject owner;
    TDM_Dat root;
    root.CreateParts(&owner);
    root.RegisterParts();
    root.ResolveFieldGroups();
    ApplyTemplateValues(sourceFolder, root);
    EnterTemplateConstructions(sourceFolder);
    // The products named in this source are looked up in the radiator catalogues, which were
    // loaded when the modules were made.
    EnterTemplateDefaultRadiators(sourceFolder, root);
    const QString file = QDir(targetFolder).filePath(TemplateProjectFileName());
    // Only reached when every source was accepted, so a fault leaves an earlier template file
    // untouched.
    QFile::remove(file);
    root.SetFileName(file);
    if (!root.SaveDocument())
        throw ECatalogueSource(QStringLiteral("%1: cannot be written").arg(file));
    // Removes "Standard.~zrg" and names starting with "Standard.zrg."; the template itself has no
    // further dot and stays.
    for (const QString &leftover : QDir(targetFolder).entryList({QStringLiteral("Standard.~zrg"), TemplateProjectFileName() + QStringLiteral(".*")}, QDir::Files))
        QFile::remove(QDir(targetFolder).filePath(leftover));
}
