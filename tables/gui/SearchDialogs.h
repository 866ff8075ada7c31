#pragma once
// The find dialog TF_Search and the replace dialog TF_SearchReplace of the tables, and the engine's
// two dialog runs. Both are fixed-size modal dialogs that show the engine's texts, histories and
// options and give them back unless cancelled; their position is kept under
// "ControlSize\F_Search" and "ControlSize\F_SearchReplace".
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TCustomQXField;
class TQXComboBox;
class TSearchReplaceEngin;

class TF_Search : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_Search(QObject *owner = nullptr);
    ~TF_Search() override;

    QLabel *Label1 = nullptr;
    TQXComboBox *CB_OldStringS = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CASESens = nullptr;
    QCheckBox *WordsOnly = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *Global = nullptr;
    QRadioButton *Selection = nullptr;
    QRadioButton *Column = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QRadioButton *SearchUp = nullptr;
    QRadioButton *SearchDown = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QRadioButton *FromCaret = nullptr;
    QRadioButton *FromStart = nullptr;
    // Btn_Find in the find dialog, Btn_Replace in the replace dialog.
    QPushButton *Btn_Find = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;

    // The engine's texts and options into the controls, and back.
    virtual void TakeSettings(const TSearchReplaceEngin &engine, const QString &text);
    virtual void GiveSettings(TSearchReplaceEngin &engine) const;

    // FromStart names the table's end when searching upward, its start when searching downward.
    void SearchUpClick();
    // The combo's text becomes its first item (at most 10, no duplicates); the dialog closes with OK.
    void Btn_FindClick();
    // Each combo with items shows its first item again; the dialog closes with Cancel.
    virtual void Btn_CancelClick();

protected:
    // The replace dialog's frame: the controls of both, the replace combo's row left free.
    TF_Search(QObject *owner, bool replace);
    static void UpdateHistory(TQXComboBox *combo);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // F1 on a control: the long part of its hint; true when the key was taken.
    virtual bool HandleHelpKey(QObject *control);

private:
    void Build(bool replace);
};

class TF_SearchReplace : public TF_Search {
    Q_OBJECT
public:
    // The field of the current cell (none allowed) serves the catalogue buttons and F1.
    explicit TF_SearchReplace(QObject *owner = nullptr, TCustomQXField *field = nullptr);
    ~TF_SearchReplace() override;

    QLabel *Label2 = nullptr;
    TQXComboBox *CB_NewStrings = nullptr;
    QCheckBox *Question = nullptr;
    QPushButton *Btn_Replace = nullptr;
    QPushButton *Btn_ReplaceAll = nullptr;
    QToolButton *Btn_CatOld = nullptr;
    QToolButton *Btn_CatNew = nullptr;
    QPointer<TCustomQXField> Field;

    void TakeSettings(const TSearchReplaceEngin &engine, const QString &text) override;
    void GiveSettings(TSearchReplaceEngin &engine) const override;

    // Both histories updated; OK (Btn_Replace) or All (Btn_ReplaceAll).
    void Btn_ReplaceClick(int result);
    void Btn_CancelClick() override;
    // Choosing the selection switches asking off.
    void SelectionClick();
    // Asking again with the selection chosen returns to the whole table.
    void QuestionClick();
    // The field's pull-down at the button with the combo's text.
    void Btn_CatClick(TQXComboBox *combo, QToolButton *button);

protected:
    void showEvent(QShowEvent *event) override;
    bool HandleHelpKey(QObject *control) override;
};

// The find dialog with the given text (the engine's find text when blank): unless cancelled the
// engine takes the texts and options and leaves replace mode. Answers the dialog's result.
int ExecuteFind(TSearchReplaceEngin &engine, const QString &text);
// The replace dialog: unless cancelled the engine takes everything, replace all is set for All (8)
// and replace mode is switched on. Answers the dialog's result.
int ExecuteReplace(TSearchReplaceEngin &engine, const QString &text, TCustomQXField *field);
