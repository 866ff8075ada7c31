#pragma once
// The pull-down of the cover factor Beta4: six lists of factors, one per cover variant, under the
// gaps "50", "70", "100", ">=150" [mm], and the list "Standard" (the undefined factor). A pick
// hands its text back (the identifier text for "Standard") and closes the window.
#include "controls/gui/pulldowns/PullDownForm.h"

#include <vector>

class QListWidget;

class TF_RadBeta4 : public TPullDownForm {
    Q_OBJECT
public:
    TF_RadBeta4(QObject *owner, TSetTextEvent onSetText);
    ~TF_RadBeta4() override;

    // The lists in the window's order: the six variants, then "Standard".
    const std::vector<QListWidget *> &Lists() const { return FLists; }
    // The entry of a list is chosen.
    void Choose(int list, int row);

private:
    std::vector<QListWidget *> FLists;
};
