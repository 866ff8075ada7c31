#pragma once
// The windows of the view-format style catalogue: the dialog that edits a new style's symbol and
// description, and the choice of a kept style.
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/forms/BarForm.h"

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

// The item window of a style in the catalogue's windows: its symbol and description, bound to the
// module's R_CatViewFormatStyleItem; the status boxes are not shown.
class TF_CatViewFormatStyleItem : public TF_CustomSDCatItem {
    Q_OBJECT
public:
    TF_CatViewFormatStyleItem(QObject *owner, qint32 mode, TDM_CatStyles &styles);
};

// Makes the styles module use these windows: the catalogue's dialogs show the styles with their
// item window (read-only unless the catalogue is edited) and the choice of a style runs the
// catalogue's edit dialog.
void InstallCatStylesWindows(TDM_CatStyles &styles);
