#pragma once
// The window showing the cross-section of an underfloor construction. Open windows form a list,
// newest first; the newest one rebuilds its picture when the construction module announces a
// change of the edited construction (unless the module suspends it).
#include "graph/gui/CustomPicForm.h"

class TCatUFRadiatorItem;
class TUFRadiatorPicture;

class TF_CatUFRadiatorPic : public TF_CustomPic {
    Q_OBJECT
public:
    explicit TF_CatUFRadiatorPic(QWidget *parent = nullptr);
    ~TF_CatUFRadiatorPic() override;

    TUFRadiatorPicture *GetUFRadiatorPicture() const;
    // Drawing parameters as at creation, the construction, zoomed to extents.
    void ShowConstruction(TCatUFRadiatorItem *construction);

    // The open windows, newest first.
    static const std::vector<TF_CatUFRadiatorPic *> &Windows();

protected:
    TVectPicture *CreatePicture() override;
};

// Installs the picture window hooks of the underfloor windows and the rebuild on construction
// changes.
void InstallUFRadiatorPictureWindows();
