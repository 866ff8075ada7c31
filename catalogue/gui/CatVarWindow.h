#pragma once
// The variables window: the designer edits the variables of one variable catalogue in the table of
// the variables module and picks one of them for a field. Enter ends it with the current row's
// variable, Escape cancels; empty variables are dropped whichever way it ends.
#include "tables/TabData.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class TDM_CatVar;
class TTab;
class TVarCat;

class TF_CatVar : public QDialog {
    Q_OBJECT
public:
    // Mode 2 hides the select button. A start cell (row and column at least 0) becomes the
    // table's current cell when the window is activated.
    TF_CatVar(TVarCat &cat, qint32 mode, const QString &helpText, QWidget *parent = nullptr,
              TTabPos startCell = {-1, -1});
    ~TF_CatVar() override;

    static constexpr int KHelpContext = 62160;

    TTab *Tab_Var() const { return FTable; }
    QPushButton *Btn_Apply() const { return FApply; }
    QPushButton *Btn_Select() const { return FSelect; }
    QPushButton *Btn_Cancel() const { return FCancel; }
    TDM_CatVar *Module() const { return FModule; }
    // The symbol chosen when the window ended with OK (trimmed), else the current row's symbol.
    QString ChosenSymbol() const;
    // Re-reads the rows from the catalogue.
    void RefreshTable();
    // Every field using the catalogue re-evaluates its formula.
    void Apply();

    // Closing with OK takes over a pending cell edit first (a refused edit keeps the window open).
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FitHeight();
    QString CurrentSymbol() const;
    void DropEmptyVariables();

    QPointer<TVarCat> FCat;
    TDM_CatVar *FModule = nullptr;
    TVarCat *FPreviousCat = nullptr;
    TTab *FTable = nullptr;
    QPushButton *FApply = nullptr, *FSelect = nullptr, *FCancel = nullptr, *FHelpButton = nullptr;
    QLabel *FHelp = nullptr;
    TTabPos FStartCell;
    QString FChosen;
    bool FEnter = false;
    bool FClosed = false;
};

// Makes TVarCat::SelectVariable open this window.
void InstallVariablesWindow();
