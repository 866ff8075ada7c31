#pragma once
// The sheet gluer window (TF_GraphPicturesGluer) on the gluer's data module: the sheet list with
// previews in the legend's state colours, the gluing drawing in the program's drawing window
// (rulers, grid, zoom, scroll bars) with the placed sheets and the command lines drawn with the
// mouse in the command tool, the command buttons and the parameter panel. A right click on a
// placed sheet selects it and shows the sheets' pop-up menu (PMC_Picture, bound to the module
// while the window lives). OK hands the placed
// sheets to the result dialog (TF_GlueResult, GlueResult.h). The drawing tool state is restored
// when the window goes.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TDrawToolStateScope;
class TDrawWnd;
class TdxBarPopupMenuContainer;
class TF_DrawWnd;
#include "graph/module/DM_GraphPicturesGluer.h"

class TF_GraphPicturesGluer : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_GraphPicturesGluer(TDM_GraphPicturesGluer *module, QObject *owner = nullptr);
    ~TF_GraphPicturesGluer() override;

    // The tool mode in which the mouse draws command lines.
    static constexpr quint8 KCommandToolMode = 25;

    QListWidget *LB_Pictures = nullptr;
    TF_DrawWnd *F_DrawWnd = nullptr;
    TDrawWnd *DrawWnd = nullptr;
    QLabel *L_Status = nullptr;
    QWidget *P_Command = nullptr;
    QLabel *L_Command = nullptr;
    QDoubleSpinBox *ED_Dim = nullptr, *ED_Angle = nullptr;
    QCheckBox *CB_ScaleProp = nullptr;
    QPushButton *Btn_Execute = nullptr;
    QPushButton *Btn_FromFile = nullptr, *Btn_FromClipboard = nullptr, *Btn_Scan = nullptr, *Btn_Glue = nullptr,
                *Btn_Unglue = nullptr, *Btn_Delete = nullptr, *Btn_SaveToFile = nullptr, *Btn_Ok = nullptr,
                *Btn_Cancel = nullptr;
    QList<QToolButton *> CommandButtons;
    // The placed sheets' pop-up menu: take off, save to a file.
    TdxBarPopupMenuContainer *PMC_Picture = nullptr;
    QMenu *PM_Picture = nullptr;

    TDM_GraphPicturesGluer *Module() const { return FModule; }
    // List, buttons and command panel from the module's state.
    void RefreshAll();
    // The list line; a placed entry's copy is selected and shown on the drawing.
    void SelectEntry(int row);
    int SelectedRow() const;
    void FromFileClick();
    void FromClipboardClick();
    void GlueClick();
    void UnglueClick();
    void DeleteClick();
    void SaveToFileClick();
    // Starts a command (codes 1-12); flip, mirror and the quarter turns run at once.
    void StartCommand(qint32 code);
    void CancelCommand();
    void ExecuteClick();
    // The drawing window zooms to the whole drawing (margin 0.02).
    void ZoomAll();
    bool CloseQuery() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateCommandPanel();

    QPointer<TDM_GraphPicturesGluer> FModule;
    std::unique_ptr<TDrawToolStateScope> FToolState;
    bool FClosingAsked = false;
};
