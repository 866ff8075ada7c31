#pragma once
// The main-window level that binds the File commands to the project document and keeps the list
// of recently used project files across runs: section "M_FileMRU" of the user-edition settings,
// values "File 0" (top) to "File n-1", at most eight entries. The document adds a closed project
// at the top and removes the opened one, so the list never shows the open file. Save and Save as
// ask CanSave first; before a save the design window hands back its pending work (PreSave).
#include "project/ProjectHooks.h"
#include "project/gui/CustomMainWithMenu.h"

#include <QPointer>
#include <QStringList>

class QAction;
class TF_ZRG;

class TF_CustomMainWithFileMenu : public TF_CustomMainWithMenu, public TProjectMainWindow {
    Q_OBJECT
public:
    static constexpr int MaxItemCount = 8;
    static constexpr const char *KMRUSection = "M_FileMRU";

    explicit TF_CustomMainWithFileMenu(QObject *owner = nullptr);
    ~TF_CustomMainWithFileMenu() override;

    QAction *act_FileNewData = nullptr;
    QAction *act_FileOpen = nullptr;
    QAction *act_FileSave = nullptr;
    QAction *act_FileSaveAs = nullptr;
    QAction *act_FilePrint = nullptr;
    QAction *act_FilePrintPrev = nullptr;
    QAction *act_FilePrintFormat = nullptr;
    // The recent-files list item ("Zuletzt verwendet"): its entries, top first.
    QMenu *M_FileMRU = nullptr;
    QStringList RecentFiles() const { return FRecent; }

    // ---- overridable steps
    virtual void DocumentChanged() {}
    virtual bool CanSave() { return true; }

    void act_FileNewDataExecute();
    void act_FileOpenExecute();
    void act_FileSaveExecute();
    void act_FileSaveAsExecute();
    void M_FileMRUClick(const QString &fileName);

    // Reads the list from the settings (creation) and writes it back (closing).
    void FormCreate() override;
    void FormClose() override;

    // The design window docked into the main panel (pending work is handed back before a save).
    void SetDesignWindow(TF_ZRG *window);
    TF_ZRG *DesignWindow() const;

    // ---- TProjectMainWindow
    void PreSave() override;
    void DocumentReset() override {}
    bool HasRecentFiles() const override { return true; }
    void AddToRecentFiles(const QString &fileName) override;
    void RemoveFromRecentFiles(const QString &fileName) override;

private:
    void RebuildMRUMenu();
    QStringList FRecent;
    QPointer<TF_ZRG> FDesignWindow;
};
