/*
 * Moves items between a catalogue and a catalogue file by way of a short-lived unsorted TCat. Both
 * directions run in the same order: the catalogue's events come first and may take over, a name
 * still blank goes through the installed dialog runner, and the file is touched last. An import
 * hands its temporary catalogue to the caller. A store merely lends the items to its own and takes
 * them back before that catalogue dies.
 */
#include "catalogue/catalogues/CatItemsFile.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/FileVerInfo.h"

#include <QFileInfo>

namespace {

bool AskFileName(TCustomCat &cat, bool save, QString &fileName, bool takeFolder)
{
    TCatFileDialogRequest request;
    request.Save = save;
    request.Title = save ? cat.StoreTitle : cat.OpenTitle;
    request.DefaultExt = cat.DefaultExt;
    request.FileName = fileName;
    request.Filter = cat.Filter;
    request.FilterIndex = cat.FilterIndex;
    request.InitialDir = cat.GetInitialDir();
    const TCatFileDialogRunner &runner = TCatItemsFile::DialogRunner();
    // The answers are copied back after this test, so a missing runner, Cancel or a blank name
    // leaves the caller's name and the filter index as they were.
    if (!runner || !runner(request) || request.FileName.trimmed().isEmpty())
        return false;
    fileName = request.FileName;
    cat.FilterIndex = request.FilterIndex;
    if (takeFolder)
        cat.SetInitialDir(QFileInfo(fileName).absolutePath());
    return true;
}

} // namespace

TCatFileDialogRunner &TCatItemsFile::DialogRunner()
{
    static TCatFileDialogRunner runner;
    return runner;
}

std::unique_ptr<TCustomCat> TCatItemsFile::LoadForImport(TCustomCat &cat, QObject *control, const QString &fileName,
                                                         bool takeFolder)
{
    QString name = fileName;
    TFileVerInfo *info = &StandardFileVerInfo();
    bool useDefault = true;
    TCustomCat *given = nullptr;
    if (cat.OnLoadItemsExt)
        cat.OnLoadItemsExt(control, name, info, useDefault, given);
    // The plain event is passed over once the extended one has handed back a catalogue or cleared
    // useDefault.
    if (!given && useDefault && cat.OnLoadItems)
        cat.OnLoadItems(control, name, info, useDefault);
    cat.ImportFileName = name;
    if (given)
        return std::unique_ptr<TCustomCat>(given);
    if (!useDefault)
        return nullptr;
    if (name.trimmed().isEmpty() && !AskFileName(cat, false, name, takeFolder))
        return nullptr;
    auto temp = std::make_unique<TCat>();
    temp->SetSorted(false);
    // The reader takes a file of the descriptor's older format through the 16-bit reader.
    if (!temp->LoadFromFile(name, info, false, true))
        return nullptr;
    return temp;
}

bool TCatItemsFile::StoreItems(TCustomCat &cat, QObject *control, const QString &fileName,
                               const QList<TCatItem *> &items, bool takeFolder)
{
    QString name = fileName;
    TFileVerInfo *info = &StandardFileVerInfo();
    bool useDefault = true;
    if (cat.OnStoreItems)
        cat.OnStoreItems(control, name, info, useDefault);
    if (!useDefault)
        return false;
    if (name.trimmed().isEmpty() && !AskFileName(cat, true, name, takeFolder))
        return false;
    TCat temp;
    temp.SetSorted(false);
    for (TCatItem *item : items)
        temp.GetItems().Insert(item);
    bool stored = false;
    try {
        stored = temp.StoreToFile(name, info, true);
    } catch (...) {
        // The destructor of temp deletes what it still holds, so the lent items must be out before
        // the exception leaves.
        temp.DetachItems();
        throw;
    }
    // The items stay the catalogue's.
    temp.DetachItems();
    return stored;
}
