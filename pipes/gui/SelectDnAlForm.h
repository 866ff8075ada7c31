#pragma once
// The diameter pull-down of a connection field: the connection types on the left, the sizes of the
// type chosen on the right (in up to three columns). A size hands back the type's caption, a blank
// and the size ("AG 15 "), a double click on a type its caption alone; the window then closes.
#include "controls/gui/pulldowns/PullDownForm.h"
#include "pipes/DnPullDownLists.h"

class QFrame;
class QLabel;
class QListWidget;
class TCatPipeItem;

class TF_SelectDnAl : public TPullDownForm {
    Q_OBJECT
public:
    TF_SelectDnAl(QObject *owner, TSetTextEvent onSetText);
    ~TF_SelectDnAl() override;

    // Offers the pipe's own diameters (DA, DI, P, S) only with a pipe.
    void SetPipe(const TCatPipeItem *pipe);
    void SetText(const QString &text);
    // Refills the size list for the selected type and sizes the window to it.
    void FillSizes();
    void LB_ConnTypesClick();
    void LB_ConnTypesDblClick();
    // The size entry at the row (0: the empty entry).
    void SizeChosen(int row);
    const TDnPullDownLists &Lists() const { return FLists; }

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *QXCheckShape1 = nullptr;
    QListWidget *LB_ConnTypes = nullptr;
    QListWidget *LUpL_Dn = nullptr;

private:
    void FillTypes();
    void Arrange();
    TDnPullDownLists FLists;
    bool FFilling = false;
};

// Opens the pull-down under a connection field with the field's text; the pick goes to OnSetText.
TF_SelectDnAl *ShowDnPullDown(QWidget *field, const TCatPipeItem *pipe, const QString &text, TSetTextEvent onSetText);
