#pragma once
// The windows of the view-format style catalogue: the dialog that edits a new style's symbol and
// description, and the choice of a kept style.
#include "controls/gui/BarForm.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TCatViewFormatStyleItem;
class TCustomCat;
class TDM_CatStyles;

class TF_CatViewFormatStyleItemEdit : public TdxBar_Form {
    Q_OBJECT
public:
    TF_CatViewFormatStyleItemEdit(TCatViewFormatStyleItem &item, TCustomCat &cat, QObject *owner = nullptr);

    QLineEdit *E_Symbol = nullptr;
    QPlainTextEdit *M_Description = nullptr;
    QPushButton *B_OK = nullptr;
    QPushButton *B_Cancel = nullptr;
    QPushButton *B_Help = nullptr;

    // Whether OK may close the dialog: a blank symbol or one the catalogue holds (any case) is
    // refused with a message and the focus goes to the symbol. On acceptance the item takes the
    // texts.
    bool AcceptInput();
    // Shows the dialog modally; true on OK.
    static bool Execute(TCatViewFormatStyleItem &item, TCustomCat &cat);

private:
    TCatViewFormatStyleItem &FItem;
    TCustomCat &FCat;
};

// Lists the styles of the prepared catalogue; answers the chosen symbol (empty when none).
class TF_CatViewFormatStyleChoice : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatViewFormatStyleChoice(TCustomCat &cat, QObject *owner = nullptr);
    QListWidget *L_Styles = nullptr;
    QString ChosenSymbol() const;
};

// Makes the styles module use these windows.
void InstallCatStylesWindows(TDM_CatStyles &styles);
