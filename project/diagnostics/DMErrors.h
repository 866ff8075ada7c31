#pragma once
// The diagnostics module of the program: the item being edited and the whole project, each as a
// set with its view; the print data of the project's list; the error level of the edited item;
// the "Diagnose" window; and the whole-project check bracket that the project document runs. It
// takes the document's call-backs through ProjectHooks().InstallErrorListCallbacks.
#include "controls/ErrListData.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TLinesPrintData;
class TLookUp;

class TDM_Errors : public QObject {
    Q_OBJECT
public:
    explicit TDM_Errors(QObject *owner = nullptr);
    ~TDM_Errors() override;

    TErrData *ItemErrData = nullptr;
    TErrListData *ItemErrListData = nullptr;
    TErrFileData *ErrFileData = nullptr;
    TErrListData *ErrListData = nullptr;
    TLinesPrintData *LPD_ErrList = nullptr;
    TLookUp *LUp_ErrLevel = nullptr;

    // The edited item's error level (undefined while there is none) and the colour of its field.
    qint32 ErrorLevel() const { return FErrorLevel; }
    quint32 ErrorLevelColor() const { return FErrorLevelColor; }
    bool ErrorLevelVisible() const { return FErrorLevel != qint32(0x80000001); }
    // Told after the error level changed (the editing windows refresh their error panels).
    std::function<void()> OnErrorLevelChanged;

    // "<project>.zre" of the project's file name, read (again); the diagnostics of a calculation
    // of that project run since it was opened are kept instead.
    void ReadDiagnosticsFile();
    // The project's diagnostics into "<project>.zre" beside a named project (after the
    // whole-project check); an untitled project has none. A file that cannot be written is
    // reported (69020) and the diagnostics stay in the list.
    void WriteDiagnosticsFile();
    // Empties the project's set for a calculation of the current project, which fills it.
    void BeginProjectCalculation();
    void ShowWorstItemErrorLevel();
    void ShowItemErrList(QObject *owner, QObject *anchor);
    void ShowGlobalErrList(QObject *owner, QObject *anchor);
    void CloseErrList();

    void ItemErrListDataShowError(QObject *sender, TErrorItem *item);
    void ItemErrListDataRowEnter(QObject *sender, TErrorItem *item);
    void ErrListExit();

    // The whole-project check: activity 1, lists held, the project's set emptied and filled by
    // Checks through its writer, lists released; answers the worst level. The caller goes on to
    // the calculation only when that is neither 4 nor 8, and then calls RefreshLists.
    int CheckWholeProject(const std::function<void(TCustomErrorsWriter &writer)> &checks);
    void RefreshLists();

private:
    void ShowErrList(QObject *owner, QObject *anchor, int tab);
    qint32 FErrorLevel = qint32(0x80000001);
    // The project's set holds the calculation's diagnostics of the project whose ".zre" this is,
    // made at that calculation stamp (opening or resetting a project raises it).
    bool FCalculated = false;
    QString FCalculatedFor;
    quint32 FCalculatedStamp = 0;
    quint32 FErrorLevelColor = 0xFFFFFF;
    std::function<void(QObject *, const TErrorItem *)> FRowEntered;
    std::function<void(QObject *, const TErrorItem *)> FGoToItem;
};

// The program's diagnostics module (none before it is created).
TDM_Errors *DM_Errors();
