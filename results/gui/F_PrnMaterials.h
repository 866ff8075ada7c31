#pragma once
// The materials page of the design window ("Berechnungsergebnisse"): on the left the room groups
// to print (the options tree mdParamsTree of DM_PrnMaterials) under a small toolbar, on the right
// the print engine's preview docked into pnlDock. It prepares "Rep_Materials" (or the simple
// "Rep_Materials_Simple", which cannot be printed), applies the chosen groups, shows a group's
// first page when its tree row is chosen and runs the GAEB export from the preview's button.
//
// Checking a room group checks the building too; the building row cannot be unchecked, so the
// building always prints. Changes of the check marks only enable act_ApplyChanges.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <functional>

class QAction;
class QProgressDialog;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDM_PrnMaterials;
class TPrintEngine;

class TF_PrnMaterials : public TCustomResForm {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 50050;
    static constexpr qint64 KWaitText = 69130;           // "Bitte warten"
    static constexpr qint64 KPageGeneratedText = 68494;  // "Generierung der Seite"
    static constexpr qint64 KPagePreparedText = 68495;   // "Die Seite wird vorbereitet"
    TF_PrnMaterials(TPrintEngine *engine, TDM_PrnMaterials *tables);
    ~TF_PrnMaterials() override;

    QWidget *P_Left = nullptr;
    QToolBar *dxBarDockControl1 = nullptr;
    QTreeWidget *dbtUstawienia = nullptr;
    QSplitter *cxS_Left = nullptr;
    QWidget *pnlDock = nullptr;
    // "Materialzusammenstellung": open while the report is prepared; a cancel stops the run and
    // leaves the engine unprepared.
    QProgressDialog *pgrProgress = nullptr;
    QAction *act_SelectAll, *act_UnselectAll, *act_ApplyChanges, *act_SimpleReport, *act_MultiLine,
        *act_ColumnAutoWidth, *act_FullExpand, *act_FullCollapse, *act_FullExpandNode, *act_FullCollapseNode,
        *act_ExportGAEB;

    bool SimpleView() const { return FSimple; }
    TPrintEngine *Engine() const;

    void PrepareAndShow();
    void ApplyTreeSelection();
    void SetAllGroupsChecked(bool checked);
    void RefreshReport();
    void SetChangesPending(bool pending);
    void ToggleMirrorMargins(bool checked);
    void SetSidePanelsVisible(bool visible) override;
    void SwitchView();
    bool ProgressActive() const { return FProgressActive; }
    // The report's progress: a new run, and each finished page of pass 1 or 2.
    void ReportProgressStart();
    void ReportProgress(int pass, int page, bool &cancel);
    // Closing waits while the progress window is open.
    bool CloseQuery() override;
    // Reads the options tree into the tree list.
    void FillTree();

    void FormShow();
    void FormActivate();
    void FormDestroy();
    // A check mark of a tree row changed.
    void dbtUstawieniaEditValueChanged(QTreeWidgetItem *item);
    void dbtUstawieniaFocusedNodeChanged();
    // The check cells in the colours of St_FormatSelected (checked) and St_FormatUnselected.
    void dbtUstawieniaCustomDrawCell();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    QAction *MakeAction(const char *name, const QString &caption, const QString &hint);
    void SetTreeValue(qint32 id, bool value);
    void StartProgress(int maximum);
    void StepProgress();
    void FinishProgress();
    // Prepares the report again under the progress window; false when cancelled.
    bool PrepareReport();

    QPointer<TPrintEngine> FEngine;
    QPointer<TDM_PrnMaterials> FTables;
    bool FSimple = false;
    bool FActivating = false, FPreparing = false, FCreating = false, FFilling = false;
    bool FShown = false;
    bool FProgressActive = false, FCancelled = false;
    int FPageCount = 0;
    bool FFinalPass = false;
};

// ---- the materials page of the design window
// Frees the former window and engine, makes a new unprepared engine and the window in parent.
TF_PrnMaterials *ShowMaterialsPrintout(QWidget *parent);
TF_PrnMaterials *MaterialsPrintoutWindow();
// The save dialog of the GAEB export; answers the file, empty when cancelled (replaceable).
std::function<QString(QWidget *owner)> &GaebFileChooser();
// Asks for the file and writes the building's bill of materials there.
void ExportGAEB(QWidget *owner);
