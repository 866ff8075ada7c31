#pragma once
// The "Diagnose" window: the diagnostics of the item being edited and of the whole project on two
// tabs, with the visibility toolbar above the lists; and the pull-down list that opens under an
// editing window's error panel.
#include "controls/gui/diagnostics/ErrList.h"
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QAbstractButton;
class QPushButton;
class QStackedWidget;
class TQXTabControl;
class TF_ErrListItemsVisibility;

class TF_ErrListExt : public TdxBar_Form {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 62685;

    // GlobalView none: only the item's list, without tabs.
    TF_ErrListExt(QObject *owner, QAbstractButton *anchor, TErrListData *itemView, TErrListData *globalView);
    ~TF_ErrListExt() override;

    TQXTabControl *QXTabControl = nullptr;
    QPushButton *Btn_Help = nullptr;
    TErrList *ErrListCurrentData = nullptr;
    TErrList *ErrListGlobal = nullptr;
    QWidget *P_ErrItemsVisibility = nullptr;
    TF_ErrListItemsVisibility *Visibility = nullptr;

    // Runs when the project's tab opens for the first time (reads the diagnostics file).
    std::function<void()> OnFirstGlobal;
    // Runs when the project's list loses the focus.
    std::function<void()> OnGlobalExit;
    // Runs when the anchor button goes (the item's set is then emptied).
    std::function<void()> OnAnchorGone;

    void SetTab(int tab);
    int Tab() const;
    void BindAnchor(QAbstractButton *anchor);
    TErrList *VisibleList() const;

private:
    QStackedWidget *FPages = nullptr;
    QPointer<TErrListData> FGlobalView;
    QPointer<QAbstractButton> FAnchor;
    QMetaObject::Connection FAnchorGone;
};

// Where the pull-down opens under a control (screen coordinates): at least a third of the screen
// wide, a third of the screen high less the control; moved left at the right edge and above the
// control at the bottom edge.
QRect PullDownListPlacement(const QRect &control, const QRect &screen);

class TF_ErrorListPullDown : public TdxBar_Form {
    Q_OBJECT
public:
    TF_ErrorListPullDown(QWidget *under, TErrListData *view);

    TF_ErrListItemsVisibility *Visibility = nullptr;
    TErrList *ErrList = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Installs the "Diagnose" window behind ErrListWindowHooks().
void InstallErrListWindows();
