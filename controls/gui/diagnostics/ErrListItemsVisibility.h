#pragma once
// The visibility toolbar of the diagnostics lists: one check button per level class, "Alle",
// "Nur kritische Fehler anzeigen", show and copy actions, and the critical-errors indicator.
#include "controls/ErrListData.h"
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QAction;
class QToolBar;

class TF_ErrListItemsVisibility : public TdxBar_Form {
    Q_OBJECT
public:
    static constexpr int KHelpContext = 62680;

    explicit TF_ErrListItemsVisibility(QObject *owner = nullptr);

    // Binds the toolbar to a view and gives the view a view format.
    void SetListData(TErrListData *data);
    TErrListData *ListData() const { return FData.data(); }
    // Checks and enables the actions from the view.
    void UpdateActions();

    QToolBar *Bar = nullptr;
    QAction *act_msglHelp = nullptr;
    QAction *act_msglWarning = nullptr;
    QAction *act_msglSeriousWarning = nullptr;
    QAction *act_msglFatalError = nullptr;
    QAction *act_ShowAll = nullptr;
    QAction *act_ShowOnlyFatalErrors = nullptr;
    QAction *act_ShowError = nullptr;
    QAction *act_CopyError = nullptr;
    QAction *act_CopyWholeErrorList = nullptr;
    QAction *act_Errors = nullptr;

private:
    QAction *ClassAction(const QString &name, const QString &caption, const QString &hint, TMsgLevel level);
    void ToggleClass(TMsgLevel level, bool on);
    QPointer<TErrListData> FData;
    QMetaObject::Connection FRebuilt;
};
