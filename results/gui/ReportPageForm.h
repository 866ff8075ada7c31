#pragma once
// The base of the report pages of the design window (the materials page, the results page): the
// option tree dbtUstawienia on the left panel P_Left and the dock pnlDock of the print engine's
// preview, side by side in the splitter cxS_Left; the tree's four expand and collapse actions; the
// progress window of a report run, whose cancel stops the run and leaves the engine unprepared
// (closing waits while it is open); the page's first showing calls FormShow. The report's
// progress goes to ReportProgress while the page lives.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QAction;
class QProgressDialog;
class QSplitter;
class QTreeWidget;
class TF_PrintPreviewKelvo;
class TPrintEngine;

class TReportPageForm : public TCustomResForm {
    Q_OBJECT
public:
    static constexpr qint64 KWaitText = 69130;          // "Bitte warten"
    static constexpr qint64 KPageGeneratedText = 68494; // "Generierung der Seite"
    static constexpr qint64 KPagePreparedText = 68495;  // "Die Seite wird vorbereitet"

    TReportPageForm(QObject *owner, TPrintEngine *engine);
    ~TReportPageForm() override;

    TPrintEngine *Engine() const { return FEngine.data(); }
    bool ProgressActive() const { return FProgressActive; }
    bool CloseQuery() override;
    void SetSidePanelsVisible(bool visible) override;
    // The first showing of the page.
    virtual void FormShow() = 0;
    // A finished page of pass 1 or 2 of the report run.
    virtual void ReportProgress(int pass, int page, bool &cancel) = 0;

    QWidget *P_Left = nullptr;
    QTreeWidget *dbtUstawienia = nullptr;
    QSplitter *cxS_Left = nullptr;
    QWidget *pnlDock = nullptr;
    QProgressDialog *pgrProgress = nullptr;
    QAction *act_FullExpand = nullptr, *act_FullCollapse = nullptr, *act_FullExpandNode = nullptr,
            *act_FullCollapseNode = nullptr;

protected:
    // pnlDock made and put after P_Left into cxS_Left, taking the spare width.
    void AddPreviewDock();
    // The four expand and collapse actions work on the tree.
    void ConnectTreeActions();
    // pgrProgress with its title, hidden; the report's progress goes to ReportProgress.
    void MakeProgress(const QString &title);
    void StartProgress(int maximum);
    void StepProgress();
    void FinishProgress();
    // False when no progress window is open, or when the run is cancelled: then Cancel is set and
    // the engine is unprepared.
    bool ProgressGoesOn(bool &cancel);
    // The engine's preview docked into pnlDock and shown; none without one.
    TF_PrintPreviewKelvo *DockPreview();
    void showEvent(QShowEvent *event) override;

    QPointer<TPrintEngine> FEngine;
    bool FProgressActive = false;
    bool FCancelled = false;
    bool FShown = false;
    int FPageCount = 0;
    bool FFinalPass = false;
};
