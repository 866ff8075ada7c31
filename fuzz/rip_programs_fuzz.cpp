// Correction-program catalogue files (".pkr"): each entry a program with its commands. A catalogue
// that loads holds programs of commands only; each program is split for the correction window,
// rebuilt, copied, and its commands run on a small sheet.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/GraphRegistration.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/pictures/RipProgram.h"
#include "lib/streams/FileVerInfo.h"

#include <QImage>

namespace {

void Init()
{
    InitCatalogueFuzz();
    RegisterGraphClasses();
    InstallCatalogueBytes(&RipProgramFileVerInfo);
}

TRipProgram *SeedProgram(const QString &symbol, std::initializer_list<qint32> codes)
{
    auto *program = new TRipProgram();
    program->SetSymbol(symbol);
    program->SetDescription(QStringLiteral("Programm ") + symbol);
    for (qint32 code : codes) {
        auto *command = new TRipCommand(code);
        command->SetInsertValue();
        if (code == rcResample)
            command->SetDoubleParam(0.5);
        program->AddCommand(command);
    }
    return program;
}

void Seeds(TFuzzSeeds &seeds)
{
    ReadCatalogueFilesFromDisk();
    TCat programs;
    programs.SetSorted(false);
    programs.AddItem(SeedProgram(QStringLiteral("SW"), {rcGrayScale, rcThreshold, rcErode}), true);
    programs.AddItem(SeedProgram(QStringLiteral("ALL"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}), true);
    programs.AddItem(SeedProgram(QStringLiteral("EMPTY"), {}), true);
    AddCatalogueSeed(seeds, QStringLiteral("programs"), programs, RipProgramFileVerInfo());
    TCat empty;
    AddCatalogueSeed(seeds, QStringLiteral("empty"), empty, RipProgramFileVerInfo());
    InstallCatalogueBytes(&RipProgramFileVerInfo);
}

void Exercise(TCat &cat)
{
    QImage sheet(12, 9, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    sheet.setPixel(3, 3, 0);
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        auto *program = dynamic_cast<TRipProgram *>(cat.GetCatItem(i));
        if (!program)
            continue;
        for (qint32 c = 0; c < program->CommandCount(); ++c)
            if (!program->Command(c))
                FuzzFinding(QStringLiteral("a program holds something else than a command"));
        std::vector<std::unique_ptr<TRipCommand>> shown;
        std::vector<THiddenRipCommand> hidden;
        program->SplitForEditing(shown, hidden);
        std::vector<TRipCommand *> lines;
        for (auto &command : shown)
            lines.push_back(command.get());
        const qint32 before = program->CommandCount();
        program->Rebuild(lines, hidden);
        if (program->CommandCount() != before)
            FuzzFinding(QStringLiteral("rebuilding a program from its own lines lost commands"));
        std::unique_ptr<TRipProgram> copy(CopyOf(*program));
        for (TRipCommand *command : lines) {
            RIPCreateFromHBITMAP(sheet);
            command->Execute();
        }
        for (THiddenRipCommand &entry : hidden) {
            RIPCreateFromHBITMAP(sheet);
            entry.Command->Execute();
        }
    }
}

void Run(const QByteArray &data)
{
    RunCatalogueFile(data, FuzzScratchFolder() + QStringLiteral("/Korektura.pkr"), RipProgramFileVerInfo(),
                     QStringLiteral("Korektura.pkr"), Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
