#pragma once
// The design window: a row of tabs over a notebook of pages (general data, settings, rooms,
// results, materials, five catalogues, producer). Moving to a later tab runs the root module's
// checks (general data, settings, rooms) and stops at the first tab whose data block; entering
// the results or materials tab calculates the project when the data may have changed; a chosen
// diagnostic selects the tab and field it concerns. The windows of a page exist only while its
// tab is selected (the general-data window always). What lies above the project layer comes
// through DesignWindowServices().
#include "controls/gui/diagnostics/CustomErrorHandlingForm.h"
#include "project/document/RootModuleSeam.h"

#include <QPointer>
#include <array>

class QLabel;
class QStackedWidget;
class TF_DatGlobal;
class TF_DatRooms;
class TQXTabSetExt;
class TCatDlg;

class TF_ZRG : public TF_CustomErrorHandlingForm, public TDesignWindowLink {
    Q_OBJECT
public:
    static constexpr int KTabCount = 11;
    enum TTab : int {
        tabGeneral, tabSettings, tabRooms, tabResults, tabMaterials, tabRadiators, tabPipes, tabUFSystems,
        tabUFAutomation, tabValves, tabProducer
    };
    static constexpr qint64 KMsgGeneralDataBlock = 200441;
    static constexpr qint64 KMsgSettingsBlock = 200443;
    static constexpr qint64 KMsgRoomsBlock = 200444;
    static constexpr qint64 KMsgCriticalDiagnostics = 330480;
    static constexpr qint64 KMsgDiagnostics = 330479;
    static constexpr qint64 KTextProducer = 710;

    explicit TF_ZRG(QObject *owner = nullptr);
    ~TF_ZRG() override;

    TQXTabSetExt *QXTabSetExt = nullptr;
    QStackedWidget *Notebook = nullptr;
    QLabel *P_CalcInProgress = nullptr;
    TF_DatGlobal *F_DatGlobal = nullptr;

    // The tab captions as messages quote them.
    static QString TabCaption(int tab);
    int TabIndex() const;
    void SetTabIndex(int tab);
    int PageIndex() const;
    // The tab change: checks, freeing the other pages' windows, the page's own steps.
    void QXTabSetExtChange(int tab);
    // Frees the rooms window and selects tab 0.
    void ResetToFirstTab();
    // Before the project is saved: the rooms tree hands its order back to the rooms catalogue.
    void PreSave();
    // Runs the whole-project calculation when the data may have changed.
    void CalculateIfNeeded();
    bool RecalculationNeeded() const { return FRecalc; }

    // ---- the windows of the pages (none while their tab is not selected)
    TF_DatRooms *RoomsWindow() const;
    QWidget *SettingsWindow() const { return FSettingsWindow.data(); }
    QWidget *PageWindow(int tab) const;

    // ---- TDesignWindowLink
    void SelectErrorItem(const TErrorItem *item) override;
    void ShowFirstTab(bool freeRoomsPage) override;
    void RefreshRoomsWindows() override;

protected:
    void LocateErrorItem(TErrorItem *item) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The checks of a move to tab; false when one blocked (and its tab was selected).
    bool CheckBeforeEntering(int tab);
    void FreePageWindows(int tab);
    void EnterPage(int tab);
    void AskForDiagnostics();
    void ShowCataloguePage(int tab);
    void ShowProducerPage();
    QWidget *Page(int tab) const;
    void DropTemporaryRoomGroups();

    QPointer<TF_DatRooms> FRoomsWindow;
    QPointer<TCatDlg> FRoomsDlg;
    QPointer<QWidget> FSettingsWindow;
    std::array<QPointer<QWidget>, KTabCount> FPageWindows;
    bool FRecalc = false;
};
