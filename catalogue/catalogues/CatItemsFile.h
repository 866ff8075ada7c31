#pragma once
// Items exchanged between a catalogue and a catalogue file by the editable lists: the catalogue's
// load and store events first, then the open or save dialog for a blank name, then a temporary
// unsorted catalogue read from or written to the file.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class TCatItem;
class TCustomCat;

// What the open and save dialogs show; the runner answers false on Cancel.
struct TCatFileDialogRequest {
    bool Save = false;
    QString Title;
    QString DefaultExt;
    QString FileName;
    QString Filter;
    qint32 FilterIndex = 1;
    QString InitialDir;
};
using TCatFileDialogRunner = std::function<bool(TCatFileDialogRequest &request)>;

class TCatItemsFile {
public:
    // The window layer installs the platform dialogs; without a runner every dialog is cancelled.
    static TCatFileDialogRunner &DialogRunner();

    // The catalogue to import from: the one an OnLoadItemsExt handler hands back, else the file read
    // into a temporary catalogue (16-bit files through the 16-bit reader). None when a handler took
    // over, the dialog was cancelled or the file could not be read (the reader reports it).
    // takeFolder: the chosen file's folder becomes the catalogue's initial folder.
    static std::unique_ptr<TCustomCat> LoadForImport(TCustomCat &cat, QObject *control, const QString &fileName,
                                                     bool takeFolder);
    // Writes the items (not copies) through a temporary catalogue; false when a handler took over,
    // the dialog was cancelled or the write failed.
    static bool StoreItems(TCustomCat &cat, QObject *control, const QString &fileName, const QList<TCatItem *> &items,
                           bool takeFolder);
};
