#pragma once
// The magnifier: a tool window that stays on top and shows the drawing around the mouse point of
// the drawing window it follows, at the default zoom of PF_MagniferDefaultZoomScale. It follows
// while it is not active; once activated again (clicked into) it keeps its place and the user
// works in it as in any drawing window. Tab in a drawing window hands the tool state over to the
// magnifier and back, the cursor staying on the same drawing point.
#include "controls/gui/forms/BarForm.h"
#include "graph/config/DrawConfig.h"

#include <QPoint>
#include <QPointer>

#include <optional>

class TDrawWnd;
class TQXDBLookUpComboBox;
class TVectPicture;

class TF_Magnifier : public TdxBar_Form {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 62220;

    explicit TF_Magnifier(QObject *owner = nullptr);
    ~TF_Magnifier() override;

    TDrawWnd *DrawWnd = nullptr;
    TQXDBLookUpComboBox *CB_Zoom = nullptr;

    // The drawing window followed (none when it was freed or nothing is shown).
    TDrawWnd *Followed() const;
    bool ActivatedOnce() const { return FActivatedOnce; }
    bool Active() const { return FActive; }
    // The zoom in per cent at which a followed point is shown (200 without the drawing module).
    qint32 DefaultZoom() const;

    // A mouse point of a drawing window. Not active: another window is remembered and its drawing
    // shown around the point; the remembered one moves to the point when it has the focus.
    void FollowPoint(TDrawWnd *window, const QPoint &point);
    // Shows a drawing (the window appears when hidden); none hides the window and forgets the
    // followed window.
    void ShowDrawing(TVectPicture *picture);
    // The point centred at the default zoom; a new choice in the zoom box shows it again.
    void ShowPoint(const QPoint &point);

    // The magnifier takes the followed window's place under the cursor (same drawing point), and
    // hands it back.
    void TakeOver();
    void HandBack();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Follow(TDrawWnd *window);
    TDrawWndConfig FConfig;
    QPointer<TDrawWnd> FFollowed;
    QMetaObject::Connection FFollowedGone;
    std::optional<QPoint> FShownPoint;
    bool FActivatedOnce = false;
    bool FActive = false;
};

// The program's magnifier while it is open.
TF_Magnifier *Magnifier();
// Opens the magnifier (made when there is none) or closes it.
void ShowMagnifier(bool open);
// Installs the magnifier and the command window as the drawing actions' windows.
void InstallMagnifierAndCommandWindows();
