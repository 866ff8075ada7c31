#pragma once
// The glue result dialog (TF_GlueResult): resolution and colour depth of the picture made from the
// glued sheets, on the picture manager's result record, with a preview of the rendered result.
// GluePicture runs the gluer and this dialog on a placed picture and takes the result back.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;
class TDM_GraphPictureManager;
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
    TQXDBLookUpComboBox *CB_Quality = nullptr, *CB_PixelType = nullptr;
    TQXDBEdit *ED_DestinationScale = nullptr, *ED_OriginalScale = nullptr, *ED_Resolution = nullptr,
              *ED_Threshold = nullptr, *ED_Size = nullptr;
    QSlider *TB_Threshold = nullptr;
    QLabel *L_SizeWarning = nullptr;
    QPushButton *Btn_Update = nullptr, *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

    // Renders the result into the preview (under the progress).
    bool UpdatePreview();
    TPictureObject *Result() const { return FResult.get(); }
    bool CloseQuery() override;

private:
    void SizeChanged();

    QPointer<TDM_GraphPictureManager> FModule;
    std::vector<TPictureForGlueObject *> FSheets;
    std::unique_ptr<TPictureObject> FResult;
};

// Installs GluePicture and the picture properties operation of the drawing module.
void InstallGluerWindows();
