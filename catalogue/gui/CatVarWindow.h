#pragma once
// The variables window: the designer edits the variables of one variable catalogue and picks one
// of them for a field.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTableWidget;
class TVarCat;

class TF_CatVar : public QDialog {
    Q_OBJECT
public:
    // Mode 2 hides the select button.
    TF_CatVar(TVarCat &cat, qint32 mode, const QString &helpText, QWidget *parent = nullptr);
    ~TF_CatVar() override;

    QTableWidget *Tab_Var() const { return FTable; }
    QPushButton *Btn_Select() const { return FSelect; }
    // The symbol of the current row, trimmed.
    QString ChosenSymbol() const;
    // Re-reads the rows from the catalogue.
    void RefreshTable();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CellChanged(int row, int column);
    void InsertRow();
    void DeleteRow();

    QPointer<TVarCat> FCat;
    QTableWidget *FTable = nullptr;
    QPushButton *FSelect = nullptr;
    QLabel *FHelp = nullptr;
    bool FFilling = false;
};

// Makes TVarCat::SelectVariable open this window.
void InstallVariablesWindow();
