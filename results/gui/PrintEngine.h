#pragma once
// The engine of one printout window: it makes the report data module and the preview window,
// both owned, and wires them: the preview shows the module's report and uses its export filters,
// the module asks the preview to repaint, and the value call-backs given here reach the module.
// The editing and copying modes are never switched on by a window, so the call-backs stay unused.
#include "results/DM_PrintEngineKelvo.h"

#include <QObject>
#include <QPointer>

class TF_PrintPreviewKelvo;

class TPrintEngine : public QObject {
    Q_OBJECT
public:
    TPrintEngine(QObject *owner, TDM_PrintEngineKelvo::TCopyValueEvent copyValue,
                 TDM_PrintEngineKelvo::TEditValueEvent editValue, QWidget *previewParent = nullptr);
    ~TPrintEngine() override;

    TF_PrintPreviewKelvo *PreviewForm() const { return FPreview.data(); }
    TDM_PrintEngineKelvo *DataModule() const { return FDataModule; }
    TReport *Report() const { return FReport; }
    void SetEditMode(bool on);
    void SetCopyMode(bool on);
    void RepaintPreview();
    // Frees the preview window; its printout window calls it when it goes (the preview has no
    // use without it), and so does the end of the event loop.
    void FreePreview();
    // The report was prepared for the current settings (kept by the printout windows).
    bool Prepared = false;

private:
    TDM_PrintEngineKelvo *FDataModule = nullptr;
    QPointer<TF_PrintPreviewKelvo> FPreview;
    TReport *FReport = nullptr;
    TDM_PrintEngineKelvo::TCopyValueEvent FCopyValue;
    TDM_PrintEngineKelvo::TEditValueEvent FEditValue;
};
