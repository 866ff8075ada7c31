#pragma once
// A window that shows a read-only picture it makes itself (the class's picture class, without
// owner) in a drawing window. A resize of the window or of its drawing window (a page shown)
// zooms to the picture's extents; RestartRepaint rebuilds
// the picture 300 ms after the last request.
#include <QWidget>

class QTimer;
class TDrawWnd;
class TDrawWndConfig;
class TVectPicture;

class TF_CustomPic : public QWidget {
    Q_OBJECT
public:
    explicit TF_CustomPic(QWidget *parent = nullptr);
    ~TF_CustomPic() override;

    TDrawWnd *DrawWindow() const { return FDrawWindow; }
    QTimer *RepaintTimer() const { return FRepaintTimer; }
    TVectPicture *GetPicture() const { return FPicture; }
    // Stops and starts the timer again.
    void RestartRepaint();
    void ZoomToExtents();

protected:
    // Makes the window's picture (a plain drawing here); called once by Init.
    virtual TVectPicture *CreatePicture();
    // Builds the picture: to be called by the most derived constructor.
    void Init();
    void resizeEvent(QResizeEvent *event) override;
    // The drawing window zooms again once it has its real size (shown or resized on a page).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RepaintTimerFired();
    TDrawWnd *FDrawWindow = nullptr;
    TDrawWndConfig *FConfig = nullptr;
    QTimer *FRepaintTimer = nullptr;
    TVectPicture *FPicture = nullptr;
};
