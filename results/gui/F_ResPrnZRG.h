#pragma once
// The results page of the design window: the option tree of the design-results printout
// (TDM_PrnZRGResults) in a panel on the left with its toolbar and pop-up menu, a splitter, and the
// print engine's preview docked on the right. Showing the page fills and prepares the report once;
// "Änderungen übernehmen" writes the options into the report and prepares it again. Focusing a
// row shows the page holding the row's "PP_…" text. The panel's width and the preview's zoom are
// kept in the settings store.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QProgressDialog;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDM_PrnZRGResults;
class TPrintEngine;

class TF_ResPrnZRG : public TCustomResForm {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 100000;
    static constexpr qint64 KWaitText = 69130;
    static constexpr qint64 KPageGeneratedText = 68494;
    static constexpr qint64 KPagePreparedText = 68495;

    TF_ResPrnZRG(QObject *owner, TPrintEngine *engine, TDM_PrnZRGResults *module);
    ~TF_ResPrnZRG() override;

    // Fills and prepares the report when it is not prepared, then docks and shows the preview.
    void ShowReport();
    // Writes the option flags and prepares the report again.
    void RefreshReport();
    void MapOptions();
    void SetAllOptions(bool value);
    void SetSidePanelsVisible(bool visible) override;
    bool CloseQuery() override;

    // ---- the tree
    // The check box of a row was changed by the user.
    void dbtUstawieniaEditValueChanged(QTreeWidgetItem *item);
    void dbtUstawieniaFocusedNodeChanged();
    // Rebuilds the rows from the option table (bound), or empties them (unbound).
    void BindTree(bool bound);
    bool TreeBound() const { return FTreeBound; }
    QTreeWidgetItem *NodeOfId(qint32 id) const;

    // Before the first show: width of P_Left from the settings store, then ShowReport.
    void FormShow();
    void P_LeftResize();

    QWidget *P_Left = nullptr;
    QToolBar *dxBarManager1Bar1 = nullptr;
    QTreeWidget *dbtUstawienia = nullptr;
    QSplitter *cxS_Left = nullptr;
    QWidget *pnlDock = nullptr;
    QProgressDialog *pgrProgress = nullptr;
    QMenu *PopupMenuContainer = nullptr;
    QAction *act_FullExpand, *act_FullCollapse, *act_FullExpandNode, *act_FullCollapseNode, *act_MultiLine,
        *act_SelectAll, *act_UnselectAll, *act_Save, *act_Open, *act_ApplyChanges, *act_ColumnAutoWidth;

    TPrintEngine *Engine() const { return FEngine.data(); }
    // The splitter's remembered width of the option panel.
    int RememberedPanelWidth() const { return FPanelWidth; }
    bool ProgressActive() const { return FProgressActive; }
    // Each page the report prepares, before the cancel is looked at (tests cancel from here).
    std::function<void(int pass, int page)> OnPreparePage;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void StartProgress(int maximum);
    void StepProgress();
    void FinishProgress();
    void ReportProgress(int pass, int page, bool &cancel);
    void DockPreview();
    // The check boxes again from the option table.
    void RefreshChecks();
    void UpdateCheckColours();
    void SplitterMoved();
    QAction *NewAction(const char *name, const QString &caption, const QString &hint);

    QPointer<TPrintEngine> FEngine;
    QPointer<TDM_PrnZRGResults> FModule;
    bool FProgressActive = false;
    bool FCancelled = false;
    bool FActivating = false;
    bool FShown = false;
    bool FTreeBound = false;
    bool FFilling = false;
    int FPageCount = 0;
    bool FFinalPass = false;
    int FPanelWidth = 220;
};

// The results page into Parent: the previous page and its engine freed, a new engine owned by
// the module and a new window embedded and shown (none: left for the caller). Answers the window.
TF_ResPrnZRG *SetUpResultsPage(TDM_PrnZRGResults *module, QWidget *parent);
// Installs the results page into the design window's results tab.
void InstallResultsPage();
