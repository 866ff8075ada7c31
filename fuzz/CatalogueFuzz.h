#pragma once
// The catalogue file targets (current, 16-bit and index forms) share their set-up, seeds and run:
// the file's bytes reach the catalogue's reader through the catalogue file hook, from memory.
#include "FuzzSupport.h"

#include "catalogue/catalogues/CustomCat.h"

#include <functional>
#include <memory>

class TFileVerInfo;

enum class TCatalogueFuzzForm { Current, Short, Index, Index16 };

// The format of the fuzzed catalogue files.
TFileVerInfo &FuzzCatalogueInfo();
// Registers the classes up to the catalogue and installs the hook that opens the bytes of the
// input being run.
void InitCatalogueFuzz();
// The bytes the hook answers for every catalogue file opened (the input being run).
void SetCatalogueFuzzBytes(const QByteArray &data);
// For writers of seeds: files are read from disk again.
void ReadCatalogueFilesFromDisk();
void CatalogueSeeds(TFuzzSeeds &seeds, TCatalogueFuzzForm form);
// Adds a catalogue stored in the format Info (written in the form of WriteIndex) as the seed Name;
// Prefix goes before the file's bytes (targets that read several files choose one by it).
void AddCatalogueSeed(TFuzzSeeds &seeds, const QString &name, TCat &cat, TFileVerInfo &info, qint32 writeIndex = 0,
                      const QByteArray &prefix = QByteArray());
// Adds a catalogue file of the format Info twice, with Unicode texts as Name and with 8-bit texts
// as "Name-8bit": Fill fills a fresh catalogue for each, stored as FileName in the scratch folder.
// Files are read from disk again.
void AddCatalogueFileSeeds(TFuzzSeeds &seeds, const QString &name, const QString &fileName, TFileVerInfo &info,
                           const std::function<void(TCat &cat)> &fill);
void RunCatalogue(const QByteArray &data, TCatalogueFuzzForm form);

// The catalogue file targets of the layers above (radiators, heat sources, pipes, insulation):
// after their classes are registered, the input's bytes answer every catalogue file opened, as a
// file of the format Info unless the reader names one.
void InstallCatalogueBytes(TFileVerInfo &(*info)());
// Loads the input as the catalogue file FileName (format Info) and checks the contract: a failed
// load is marked as failed and stores nothing (What names the catalogue in the findings); a loaded
// catalogue is handed to Exercise and stores again. The bytes are forgotten afterwards.
void RunCatalogueFile(const QByteArray &data, const QString &fileName, TFileVerInfo &info, const QString &what,
                      const std::function<void(TCat &cat)> &exercise);
// The same where the program's questions go to each item of the class Item: Exercise asks them,
// then the item is copied and compacted.
template <class TItem>
void RunCatalogueFileItems(const QByteArray &data, const QString &fileName, TFileVerInfo &info, const QString &what,
                           const std::function<void(TCat &cat, TItem &item)> &exercise)
{
    RunCatalogueFile(data, fileName, info, what, [&](TCat &cat) {
        for (qint32 i = 0; i < cat.GetCount(); ++i)
            if (auto *item = dynamic_cast<TItem *>(cat.GetCatItem(i))) {
                exercise(cat, *item);
                std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
                item->Compact();
            }
    });
}
