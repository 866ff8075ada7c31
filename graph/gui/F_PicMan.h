#pragma once
// The picture manager window: prepares a placed picture (a working copy the caller owns, at
// X = Y = 0) so that one drawing unit is one centimetre: scaling from a marked line of known
// length, straightening along a marked line, cropping to a frame, flipping, mirroring, turning
// and converting to JPG or TIF. Two magnifiers show the line's start and end.
#include <QDialog>

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;
class TCropObject;
class TDrawWnd;
class TDrawWndConfig;
class TDrawToolStateScope;
class TGraphObject;
class TLayer;
class TPicManCommandObject;
class TPictureObject;
class TVectPicture;

class TF_PicMan : public QDialog {
    Q_OBJECT
public:
    enum TCommand : qint32 {
        pmNone = 0, pmScaleH = 1, pmScaleV = 2, pmAlignH = 3, pmAlignV = 4, pmCrop = 5, pmFlip = 6, pmMirror = 7,
        pmRotate = 8, pmLeft = 9, pmRight = 10
    };

    explicit TF_PicMan(TPictureObject *picture, QWidget *parent = nullptr);
    ~TF_PicMan() override;

protected:
    // Shown at its size, the window shows the whole picture.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:

    qint32 CurrentCommand() const { return FCommand; }
    // Starts a command (cancelling the one in hand); 6, 7, 9 and 10 run at once.
    void StartCommand(qint32 code);
    // Cancels the command in hand.
    void CancelCommand();
    // "Wykonaj": runs the command in hand with its line, frame or angle; true when the picture changed.
    bool ExecuteCommand();
    // The command's line as the mouse would draw it (drawing units).
    TPicManCommandObject *PlaceLine(const QPoint &start, const QPoint &end);
    TCropObject *CropFrame() const;
    TPicManCommandObject *CommandLine() const;
    void SetLength(double metres);
    void SetAngle(double degrees);
    void SetProportional(bool on);
    TDrawWnd *DrawWnd() const { return FDrawWnd; }
    TDrawWnd *StartMagnifier() const { return FStartZoom; }
    TDrawWnd *EndMagnifier() const { return FEndZoom; }
    // Centres the magnifiers on the line's ends.
    void UpdateMagnifiers();
    // While a command waits for its line, the first magnifier follows the mouse (drawing units).
    void FollowMouse(const QPoint &point);

    void done(int result) override;

private:
    void BuildWindow();
    void ClearCommandLayer();
    void AfterChange();
    void UpdateControls();
    TGraphObject *NewObject(const QPoint &point);
    void CentreMagnifier(TDrawWnd *magnifier, const QPoint &point);

    TPictureObject *FPicture;
    quint8 FSavedColorMode = 0;
    qint32 FCommand = pmNone;
    std::unique_ptr<TDrawToolStateScope> FToolState;
    std::unique_ptr<TDrawWndConfig> FConfig;
    std::unique_ptr<TVectPicture> FDrawing;
    TLayer *FPictureLayer = nullptr;
    TLayer *FCommandLayer = nullptr;

    TDrawWnd *FDrawWnd = nullptr;
    TDrawWnd *FStartZoom = nullptr;
    TDrawWnd *FEndZoom = nullptr;
    QWidget *FMagnifiers = nullptr;
    QToolButton *FButtons[11] = {};
    QPushButton *FExecute = nullptr, *FToJpg = nullptr, *FToTif = nullptr;
    QLabel *FHLabel = nullptr, *FVLabel = nullptr, *FAngleLabel = nullptr;
    QDoubleSpinBox *FHDim = nullptr, *FVDim = nullptr, *FAngle = nullptr;
    QCheckBox *FScaleProp = nullptr;
};

// Installs the correction window and the picture manager as the drawing data module's picture
// windows.
void InstallPictureWindows();
