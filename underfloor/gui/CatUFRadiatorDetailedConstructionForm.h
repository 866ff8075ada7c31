#pragma once
// The construction page of a detailed construction: the layers above the pipes (with the layer the
// pipes lie in) and the layers below them, each list in its table of the construction module
// (TD_MatLayersTop, TD_MatLayersBottom), whose cells edit the layers themselves. Scrolling one
// table sideways scrolls the other to the same position; each keeps its own row. The item editor
// does not embed it: a construction is never detailed, and its next UpdateLinks replaces the layers
// edited here by the system's.
#include <QWidget>

class QLabel;
class TDM_CatUFRadiators;
class TTab;

class TF_CatUFRadiatorDetailedConstruction : public QWidget {
    Q_OBJECT
public:
    explicit TF_CatUFRadiatorDetailedConstruction(TDM_CatUFRadiators *module, QWidget *parent = nullptr);
    ~TF_CatUFRadiatorDetailedConstruction() override;

    QLabel *L_MatLayersTop = nullptr, *L_MatLayersBottom = nullptr;
    TTab *T_MatLayersTop = nullptr, *T_MatLayersBottom = nullptr;
    // The tables read the edited construction's layers again.
    void UpdateControls();

private:
    void FollowScroll(TTab *source, TTab *target);
    bool FFollowing = false;
};
