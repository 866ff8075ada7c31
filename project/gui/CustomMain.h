#pragma once
// The first level of the main-window chain in its least form: a window with a menu bar, a
// toolbar and a main panel into which the design window docks. The shell completes it.
#include "controls/gui/CustomErrorHandlingForm.h"

class QMenuBar;
class QToolBar;

class TF_CustomMain : public TF_CustomErrorHandlingForm {
    Q_OBJECT
public:
    explicit TF_CustomMain(QObject *owner = nullptr);
    ~TF_CustomMain() override;

    QMenuBar *MenuBar = nullptr;
    QToolBar *ToolBar = nullptr;
    QWidget *P_Main = nullptr;

    // Runs after the components exist (derived levels add theirs after the parent's).
    virtual void FormCreate() {}
    // Runs when the window closes.
    virtual void FormClose() {}

protected:
    void closeEvent(QCloseEvent *event) override;
};
