#pragma once
// The properties window of one placed picture (TF_PictureProp): a preview of a working copy with
// its format, file and time, the painting choices of R_PictureProp bound to the working copy,
// replacing the graphic from a file or the clipboard, reloading it from its file, exporting it,
// and the picture manager and the correction window on it. Everything changes the working copy;
// only OK writes it back into the placed picture, at the picture's former position.
#include "controls/gui/forms/BarForm.h"
#include "lib/system/EventSlot.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class TPictureObject;
class TCustomQXField;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;

class TF_PictureProp : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_PictureProp(TPictureObject *picture, QObject *owner = nullptr);
    ~TF_PictureProp() override;

    QWidget *Preview = nullptr;
    TQXDBLookUpComboBox *CB_ColorMode = nullptr, *CB_RipPaintMode = nullptr;
    TQXDBEdit *ED_MonoColor = nullptr;
    TQXDBCheckBox *CB_Filled = nullptr;
    QLabel *L_FormatName = nullptr, *L_FileName = nullptr, *L_DateTime = nullptr, *L_Scanned = nullptr;
    QLabel *L_MonoColor = nullptr;
    QPushButton *Btn_Open = nullptr, *Btn_Paste = nullptr, *Btn_Save = nullptr, *Btn_Update = nullptr,
                *Btn_Manage = nullptr, *Btn_Correct = nullptr, *Btn_Scan = nullptr, *Btn_EditLayers = nullptr,
                *Btn_Ok = nullptr, *Btn_Cancel = nullptr;
    QMenu *PM_Paste = nullptr;
    QAction *A_PasteWMF = nullptr, *A_PasteEMF = nullptr, *A_PasteTIF = nullptr;

    TPictureObject *WorkingCopy() const { return FWork.get(); }
    // Binds R_PictureProp to the working copy and sets the buttons.
    void RefreshControls();
    // The buttons' work.
    void OpenClick();
    void PasteClick(int kind);
    void SaveClick();
    void UpdateClick();
    void ManageClick();
    void CorrectClick();
    // OK: the working copy goes into the placed picture at its former position.
    void ApplyToPicture();

    // The windows this one opens on the working copy; none installed: nothing changes. Each
    // answers whether the picture was changed.
    static std::function<bool(TPictureObject &picture)> &PreparePicture();
    static std::function<bool(TPictureObject &picture)> &CorrectPicture();
    // The file to export to (empty: cancelled).
    static std::function<QString(const QString &defaultName, const QString &extension)> &ChooseSaveFile();

protected:
    // The mono colour's caption is shown and hidden with its edit.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PreviewChanged();

    QPointer<QObject> FPictureGuard;
    TPictureObject *FPicture = nullptr;
    std::unique_ptr<TPictureObject> FWork;
    QLabel *FWaitPanel = nullptr;
    std::vector<std::pair<QPointer<TCustomQXField>, TEventSlot<void(TCustomQXField *)>>> FSavedHandlers;
};

// Opens the window modally on the picture; true after OK (the picture then holds the result).
bool ShowPictureProperties(TPictureObject &picture);
