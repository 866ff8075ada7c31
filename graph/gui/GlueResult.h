#pragma once
// The glue result dialog (TF_GlueResult): resolution and colour depth of the picture made from the
// glued sheets, on the picture manager's result record, with the program's drawing window on the
// manager's preview drawing, whose first object is the rendered result.
// GluePicture runs the gluer and this dialog on a placed picture and takes the result back.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;
class TDM_GraphPictureManager;
class TDrawWnd;
class TF_DrawWnd;
class TPictureForGlueObject;
class TPictureObject;
class TQXDBEdit;
class TQXDBLookUpComboBox;

class TF_GlueResult : public TdxBar_Form {
    Q_OBJECT
public:
    TF_GlueResult(TDM_GraphPictureManager *module, std::vector<TPictureForGlueObject *> sheets,
                  QObject *owner = nullptr);
    ~TF_GlueResult() override;

    QWidget *Preview = nullptr;
    TF_DrawWnd *F_DrawWnd = nullptr;
    TDrawWnd *DrawWnd = nullptr;
    TQXDBLookUpComboBox *CB_Quality = nullptr, *CB_PixelType = nullptr;
    TQXDBEdit *ED_DestinationScale = nullptr, *ED_OriginalScale = nullptr, *ED_Resolution = nullptr,
              *ED_Threshold = nullptr, *ED_Size = nullptr;
    QSlider *TB_Threshold = nullptr;
    QLabel *L_SizeWarning = nullptr;
    QPushButton *Btn_Update = nullptr, *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

    // Renders the result into the preview (under the progress).
    bool UpdatePreview();
    // The result picture of the preview drawing; none before the first rendering.
    TPictureObject *Result() const;
    bool CloseQuery() override;

protected:
    // Showing zooms to the whole drawing.
    void showEvent(QShowEvent *event) override;

private:
    void SizeChanged();

    QPointer<TDM_GraphPictureManager> FModule;
    std::vector<TPictureForGlueObject *> FSheets;
};

// Installs GluePicture and the picture properties operation of the drawing module.
void InstallGluerWindows();
