#include "results/gui/PrintEngine.h"

#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/ReportPreviewControl.h"

#include <QCoreApplication>

TPrintEngine::TPrintEngine(QObject *owner, TDM_PrintEngineKelvo::TCopyValueEvent copyValue,
                           TDM_PrintEngineKelvo::TEditValueEvent editValue, QWidget *previewParent)
    : QObject(owner), FCopyValue(std::move(copyValue)), FEditValue(std::move(editValue))
{
    FDataModule = new TDM_PrintEngineKelvo(this);
    // The window is freed with the engine (below), also when it is docked into another window.
    FPreview = new TF_PrintPreviewKelvo(previewParent);
    FReport = FDataModule->frxReport;
    FPreview->SetReport(FReport, &FDataModule->frxPDFExport1, &FDataModule->frxRTFExport1, &FDataModule->frxHTMLExport1,
                      &FDataModule->frxBMPExport1, &FDataModule->frxJPEGExport1);
    FPreview->OnEditMode = [this](bool on) { SetEditMode(on); };
    FPreview->OnCopyMode = [this](bool on) { SetCopyMode(on); };
    FDataModule->OnRepaintRequest = [this] { RepaintPreview(); };
    FDataModule->OnEditValue = FEditValue;
    FDataModule->OnCopyValue = FCopyValue;
    Prepared = false;
    // A widget must not outlive the window system: engines owned by the application's modules
    // are freed only after it, so the preview goes when the event loop ends.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &TPrintEngine::FreePreview);
}

TPrintEngine::~TPrintEngine() { FreePreview(); }

void TPrintEngine::FreePreview()
{
    if (FReport)
        FReport->SetPreview(nullptr);
    delete FPreview.data();
}

void TPrintEngine::SetEditMode(bool on) { FDataModule->EditMode = on; }

void TPrintEngine::SetCopyMode(bool on) { FDataModule->CopyMode = on; }

void TPrintEngine::RepaintPreview()
{
    if (FPreview)
        FPreview->frPreview->Repaint();
}
