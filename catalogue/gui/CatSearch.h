#pragma once
// The search panel of the extended catalogue window: the search text with its history, the case,
// whole-word, blank and extended switches and the fields searched. It works on the search state of
// the catalogue dialog; its switches and field checks are kept in the dialog's settings section.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TCatDlg;

class TF_CatSearch : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatSearch(QObject *owner);
    // Writes the switches and the field checks.
    ~TF_CatSearch() override;

    QComboBox *CB_OldStringS = nullptr;
    QPushButton *Btn_Search = nullptr;
    QToolButton *SB_Close = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CB_CaseSensitive = nullptr;
    QCheckBox *CB_WholeWordsOnly = nullptr;
    QCheckBox *CB_IgnoreSpaces = nullptr;
    QCheckBox *CB_SearchEx = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *LB_Items = nullptr;

    TCatDlg *Dlg() const { return FDlg; }
    // Takes the dialog's fields, history and flags; the stored settings override them the first
    // time a dialog is bound.
    void BindSearchDlg(TCatDlg *dlg);
    // Puts the text on top of the history and gives the fields and flags back to the dialog.
    void ApplySearchOptions();
    QString SearchText() const;
    void SetSearchText(const QString &text);
    void UpdateSearchButton();
    // "<dialog owner>_<dialog>"; empty without a dialog owner.
    static QString SettingsSection(const TCatDlg *dlg);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ReadSettings();
    void WriteSettings();
    QPointer<TCatDlg> FDlg;
};
