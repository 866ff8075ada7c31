// Writes the shipped catalogues: catgen <source folder> <catalogue data folder>.
#include "BlockCatalogues.h"
#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "SampleProject.h"
#include "TemplateProject.h"

#include "graph/GraphRegistration.h"
#include "graph/module/SystemCatalogueGenerator.h"
#include "lib/messages/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: catgen <source folder> <catalogue data folder>\n");
        return 2;
    }
    // A message the catalogue classes raise while writing is a fault of the data: it fails the run.
    QStringList messages;
    SetMessageCaptureHook([&messages](const TMessageBoxRequest &request) { messages << request.Text; });
    try {
        RegisterCatalogueGeneratorClasses();
        GenerateShippedCatalogues(args[1], args[2]);
        WriteTemplateProject(args[1], args[2]);
        WriteSampleProject(args[1], args[2]);
        // The editor's system blocks and colours are drawn by the program itself.
        RegisterGraphClasses();
        if (!WriteSystemCatalogues(args[2]))
            throw std::runtime_error("the system catalogues could not be written");
        // The pictures and blocks of the catalogue items, drawn likewise.
        GenerateShippedBlockCatalogues(args[2]);
        // Writing over the files of an earlier build leaves their backups ("x.~ext"): not shipped.
        const QDir target(args[2]);
        for (const QString &backup : target.entryList({QStringLiteral("*.~*")}, QDir::Files))
            QFile::remove(target.filePath(backup));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "catgen: %s\n", e.what());
        return 1;
    }
    for (const QString &message : messages)
        std::fprintf(stderr, "catgen: %s\n", qPrintable(message));
    return messages.isEmpty() ? 0 : 1;
}
