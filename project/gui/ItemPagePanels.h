#pragma once
// The side column of the storey, room-group and room pages: the error panel with the worst
// diagnostics level and its list button, the diagnostics and help buttons, and the help panel
// that holds the docked help window. The buttons row shows only while the page sits inside a
// window of the multi-document area.
#include <QObject>

class QLabel;
class QToolButton;
class QWidget;

class TItemPagePanels : public QObject {
    Q_OBJECT
public:
    // Builds the column as a child of the page; the page puts Column into its layout.
    explicit TItemPagePanels(QWidget *page);
    ~TItemPagePanels() override;

    QWidget *Column = nullptr;
    QWidget *P_Error = nullptr;
    QLabel *S_Error = nullptr;
    QToolButton *QXSpeedButton1 = nullptr;
    QWidget *P_Help = nullptr;
    QToolButton *Sbtn_ErrList = nullptr;
    QToolButton *SB_Help = nullptr;
    QWidget *P_Help1 = nullptr;

    void Sbtn_ErrListClick();
    void SB_HelpClick();
    void P_ErrorClick();
    void ShowErrorLevel();
    // The help window docked into P_Help1.
    void ShowHelp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FPage;
};
