#pragma once
// The materials page of the design window ("Berechnungsergebnisse"): on the left the room groups
// to print (the options tree mdParamsTree of DM_PrnMaterials) under a small toolbar, on the right
// the print engine's preview docked into pnlDock. It prepares "Rep_Materials" (or the simple
// "Rep_Materials_Simple", which cannot be printed), applies the chosen groups, shows a group's
// first page when its tree row is chosen and runs the GAEB export from the preview's button.
//
// Checking a room group checks the building too; the building row cannot be unchecked, so the
// building always prints. Changes of the check marks only enable act_ApplyChanges.
#include "results/gui/ReportPageForm.h"

#include <functional>

class QToolBar;
class QTreeWidgetItem;
class TDM_PrnMaterials;

class TF_PrnMaterials : public TReportPageForm {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 50050;
    TF_PrnMaterials(TPrintEngine *engine, TDM_PrnMaterials *tables);
    ~TF_PrnMaterials() override;

    QToolBar *dxBarDockControl1 = nullptr;
    // The progress window is "Materialzusammenstellung".
    QAction *act_SelectAll, *act_UnselectAll, *act_ApplyChanges, *act_SimpleReport, *act_MultiLine,
        *act_ColumnAutoWidth, *act_ExportGAEB;

    bool SimpleView() const { return FSimple; }

    void PrepareAndShow();
    void ApplyTreeSelection();
    void SetAllGroupsChecked(bool checked);
    void RefreshReport();
    void SetChangesPending(bool pending);
    void ToggleMirrorMargins(bool checked);
    void SwitchView();
    // The report's progress: a new run, and each finished page of pass 1 or 2.
    void ReportProgressStart();
    void ReportProgress(int pass, int page, bool &cancel) override;
    // Reads the options tree into the tree list.
    void FillTree();

    void FormShow() override;
    void FormActivate();
    void FormDestroy();
    // A check mark of a tree row changed.
    void dbtUstawieniaEditValueChanged(QTreeWidgetItem *item);
    void dbtUstawieniaFocusedNodeChanged();
    // The check cells in the colours of St_FormatSelected (checked) and St_FormatUnselected.
    void dbtUstawieniaCustomDrawCell();

protected:
    bool event(QEvent *event) override;

private:
    QAction *MakeAction(const char *name, const QString &caption, const QString &hint);
    void SetTreeValue(qint32 id, bool value);
    // Prepares the report again under the progress window; false when cancelled.
    bool PrepareReport();

    QPointer<TDM_PrnMaterials> FTables;
    bool FSimple = false;
    bool FActivating = false, FPreparing = false, FCreating = false, FFilling = false;
};

// ---- the materials page of the design window
// Frees the former window and engine, makes a new unprepared engine and the window in parent.
TF_PrnMaterials *ShowMaterialsPrintout(QWidget *parent);
TF_PrnMaterials *MaterialsPrintoutWindow();
// The save dialog of the GAEB export; answers the file, empty when cancelled (replaceable).
std::function<QString(QWidget *owner)> &GaebFileChooser();
// Asks for the file and writes the building's bill of materials there.
void ExportGAEB(QWidget *owner);
