#pragma once
// The help window: shows the long part of the hint of whatever the mouse points at, floating on
// top of everything or docked into a panel of a design window. At most one floating and one docked
// help window exist; both free themselves when closed.
#include "controls/gui/dialogs/CustomMessage.h"

class TF_Help : public TF_CustomMessage {
    Q_OBJECT
public:
    explicit TF_Help(QObject *owner = nullptr);
    ~TF_Help() override;

    // Takes the part after "|" of a hint.
    void SetHelpText(const QString &text) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The floating and the docked help window; none when there is none.
TF_Help *FloatingHelp();
TF_Help *DockedHelp();
// Shows the floating help window (made, owned by owner, when there is none).
TF_Help *ShowFloatingHelp(QObject *owner);
// Docks the help window into a panel: a docked window of another owner is freed first; the window
// takes the panel's colour.
TF_Help *ShowHelpInPanel(QObject *owner, QWidget *panel);
// Sends a hint to the help windows that exist.
void ShowHelpHint(const QString &hint);
