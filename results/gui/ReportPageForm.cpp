/*
 * Runs what the report pages have in common: docking the engine's preview, the tree's expand and
 * collapse actions, and a report run that can be cancelled. A page calls MakeProgress once, then
 * StartProgress before a run, StepProgress and ProgressGoesOn during it, and FinishProgress after
 * it. FProgressActive ties these together and makes CloseQuery refuse until the run has ended. The
 * engine is held weakly, so its report and preview are looked up anew at each use.
 */
#include "results/gui/ReportPageForm.h"

#include "lib/text/NumberedTexts.h"
#include "results/Report.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/PrintEngine.h"

#include <QAction>
#include <QProgressDialog>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TReportPageForm::TReportPageForm(QObject *owner, TPrintEngine *engine) : TCustomResForm(owner), FEngine(engine) {}

TReportPageForm::~TReportPageForm()
{
    // The report belongs to the engine and can outlive the page, so the call-back that captured
    // this page must go; an engine freed earlier leaves FEngine null.
    if (TReport *report = FEngine ? FEngine->Report() : nullptr)
        report->OnProgress = nullptr;
}

void TReportPageForm::AddPreviewDock()
{
    pnlDock = new QWidget(cxS_Left);
    pnlDock->setObjectName(QStringLiteral("pnlDock"));
    auto *dock = new QVBoxLayout(pnlDock);
    dock->setContentsMargins(0, 0, 0, 0);
    cxS_Left->addWidget(P_Left);
    cxS_Left->addWidget(pnlDock);
    cxS_Left->setStretchFactor(1, 1);
}

void TReportPageForm::ConnectTreeActions()
{
    connect(act_FullExpand, &QAction::triggered, dbtUstawienia, &QTreeWidget::expandAll);
    connect(act_FullCollapse, &QAction::triggered, dbtUstawienia, &QTreeWidget::collapseAll);
    connect(act_FullExpandNode, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *item = dbtUstawienia->currentItem())
            dbtUstawienia->expandRecursively(dbtUstawienia->indexFromItem(item));
    });
    connect(act_FullCollapseNode, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *item = dbtUstawienia->currentItem()) {
            QList<QTreeWidgetItem *> items{item};
            // Walks the whole branch with a stack, so that the children are closed too when the
            // node is opened again.
            while (!items.isEmpty()) {
                QTreeWidgetItem *next = items.takeLast();
                next->setExpanded(false);
                for (int i = 0; i < next->childCount(); ++i)
                    items << next->child(i);
            }
        }
    });
}

void TReportPageForm::MakeProgress(const QString &title)
{
    pgrProgress = new QProgressDialog(this);
    pgrProgress->setObjectName(QStringLiteral("pgrProgress"));
    pgrProgress->setWindowTitle(title);
    // Otherwise the dialog would close or reset itself on reaching the maximum, where StepProgress
    // may hold it while the run goes on.
    pgrProgress->setAutoClose(false);
    pgrProgress->setAutoReset(false);
    pgrProgress->setMinimumDuration(0);
    pgrProgress->reset();
    pgrProgress->hide();
    if (TReport *report = FEngine ? FEngine->Report() : nullptr)
        report->OnProgress = [this](int pass, int page, bool &cancel) { ReportProgress(pass, page, cancel); };
}

void TReportPageForm::StartProgress(int maximum)
{
    FProgressActive = true;
    FCancelled = false;
    // Also clears the dialog's own cancel flag, which would stop the new run at its first
    // ProgressGoesOn.
    pgrProgress->reset();
    pgrProgress->setRange(0, maximum);
    pgrProgress->setValue(1);
    pgrProgress->setLabelText(LoadNumberedText(KWaitText) + QStringLiteral("..."));
}

void TReportPageForm::StepProgress()
{
    if (FProgressActive)
        pgrProgress->setValue(std::min(pgrProgress->value() + 1, pgrProgress->maximum()));
}

void TReportPageForm::FinishProgress()
{
    if (!FProgressActive)
        return;
    FProgressActive = false;
    pgrProgress->reset();
    pgrProgress->hide();
}

bool TReportPageForm::ProgressGoesOn(bool &cancel)
{
    if (!FProgressActive)
        return false;
    // FCancelled latches the cancel, so each later call in the same run sets it again, even after
    // the dialog was reset.
    if (FCancelled || pgrProgress->wasCanceled()) {
        FCancelled = true;
        cancel = true;
        if (FEngine)
            FEngine->Prepared = false;
        return false;
    }
    return true;
}

TF_PrintPreviewKelvo *TReportPageForm::DockPreview()
{
    TF_PrintPreviewKelvo *preview = FEngine ? FEngine->PreviewForm() : nullptr;
    if (!preview)
        return nullptr;
    if (preview->parentWidget() != pnlDock) {
        preview->setParent(pnlDock);
        pnlDock->layout()->addWidget(preview);
    }
    // Needed after docking, because setParent hides a widget.
    preview->show();
    return preview;
}

bool TReportPageForm::CloseQuery() { return !FProgressActive; }

void TReportPageForm::SetSidePanelsVisible(bool visible)
{
    cxS_Left->setVisible(visible);
    P_Left->setVisible(visible);
    pnlDock->setVisible(visible);
}

void TReportPageForm::showEvent(QShowEvent *event)
{
    TCustomResForm::showEvent(event);
    if (!FShown) {
        // Set before the call, so a show event raised inside FormShow cannot start it again.
        FShown = true;
        FormShow();
    }
}
