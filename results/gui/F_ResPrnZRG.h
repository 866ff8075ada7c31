#pragma once
// The results page of the design window: the option tree of the design-results printout
// (TDM_PrnZRGResults) in a panel on the left with its toolbar and pop-up menu, a splitter, and the
// print engine's preview docked on the right. Showing the page fills and prepares the report once;
// "Änderungen übernehmen" writes the options into the report and prepares it again. Focusing a
// row shows the page holding the row's "PP_…" text. The panel's width and the preview's zoom are
// kept in the settings store.
#include "results/gui/ReportPageForm.h"

#include <functional>

class QMenu;
class QToolBar;
class QTreeWidgetItem;
class TDM_PrnZRGResults;

class TF_ResPrnZRG : public TReportPageForm {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 100000;

    TF_ResPrnZRG(QObject *owner, TPrintEngine *engine, TDM_PrnZRGResults *module);
    ~TF_ResPrnZRG() override;

    // Fills and prepares the report when it is not prepared, then docks and shows the preview.
    void ShowReport();
    // Writes the option flags and prepares the report again.
    void RefreshReport();
    void MapOptions();
    void SetAllOptions(bool value);

    // ---- the tree
    // The check box of a row was changed by the user.
    void dbtUstawieniaEditValueChanged(QTreeWidgetItem *item);
    void dbtUstawieniaFocusedNodeChanged();
    // Rebuilds the rows from the option table (bound), or empties them (unbound).
    void BindTree(bool bound);
    bool TreeBound() const { return FTreeBound; }
    QTreeWidgetItem *NodeOfId(qint32 id) const;

    // Before the first show: width of P_Left from the settings store, then ShowReport.
    void FormShow() override;
    void P_LeftResize();

    QToolBar *dxBarManager1Bar1 = nullptr;
    QMenu *PopupMenuContainer = nullptr;
    QAction *act_MultiLine, *act_SelectAll, *act_UnselectAll, *act_Save, *act_Open, *act_ApplyChanges,
        *act_ColumnAutoWidth;

    // The splitter's remembered width of the option panel.
    int RememberedPanelWidth() const { return FPanelWidth; }
    // Each page the report prepares, before the cancel is looked at (tests cancel from here).
    std::function<void(int pass, int page)> OnPreparePage;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ReportProgress(int pass, int page, bool &cancel) override;
    // The preview docked and shown with the report's pages.
    void ShowPreview();
    // The check boxes again from the option table.
    void RefreshChecks();
    void UpdateCheckColours();
    void SplitterMoved();
    QAction *NewAction(const char *name, const QString &caption, const QString &hint);

    QPointer<TDM_PrnZRGResults> FModule;
    bool FActivating = false;
    bool FTreeBound = false;
    bool FFilling = false;
    int FPanelWidth = 220;
};

// The results page into Parent: the previous page and its engine freed, a new engine owned by
// the module and a new window embedded and shown (none: left for the caller). Answers the window.
TF_ResPrnZRG *SetUpResultsPage(TDM_PrnZRGResults *module, QWidget *parent);
// Installs the results page into the design window's results tab.
void InstallResultsPage();
