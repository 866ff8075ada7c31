#pragma once
// The shipped data written by the generator into a folder that stands for the catalogue data
// folder; while it lives, that folder is the program's data folder and an empty one its user
// catalogue folder.
#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "SampleProject.h"
#include "TemplateProject.h"

#include "catalogue/modules/CatDataModule.h"
#include "project/ProjectHooks.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

class TShippedDataFolder {
public:
    enum TContent { CataloguesAndTemplate, WithSampleProject };

    explicit TShippedDataFolder(TContent content = CataloguesAndTemplate)
    {
        RegisterCatalogueGeneratorClasses();
        const QString sources = QStringLiteral(ZRG_CATALOGUE_SOURCES);
        try {
            GenerateShippedCatalogues(sources, Folder.path());
            WriteTemplateProject(sources, Folder.path());
            if (content == WithSampleProject)
                WriteSampleProject(sources, Folder.path());
        } catch (const ECatalogueSource &e) {
            Fault = QString::fromUtf8(e.what());
        }
        FSavedHook = ProjectHooks().CatalogueDataFolder;
        FSavedData = CatalogueDataFolder();
        FSavedUser = UserCatalogueFolder();
        ProjectHooks().CatalogueDataFolder = [this] { return Folder.path() + QLatin1Char('/'); };
        SetCatalogueDataFolder(Folder.path());
        SetUserCatalogueFolder(User.path());
    }
    ~TShippedDataFolder()
    {
        ProjectHooks().CatalogueDataFolder = FSavedHook;
        SetCatalogueDataFolder(FSavedData);
        SetUserCatalogueFolder(FSavedUser);
    }
    TShippedDataFolder(const TShippedDataFolder &) = delete;
    TShippedDataFolder &operator=(const TShippedDataFolder &) = delete;

    QString FilePath(const QString &name) const { return QDir(Folder.path()).filePath(name); }

    QTemporaryDir Folder;
    QTemporaryDir User;
    // Why the data could not be written; empty when it was.
    QString Fault;

private:
    std::function<QString()> FSavedHook;
    QString FSavedData, FSavedUser;
};
