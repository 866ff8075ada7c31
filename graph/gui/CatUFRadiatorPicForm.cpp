/*
 * Shows an underfloor construction's cross-section in a picture window and lets the underfloor
 * windows drive it through function hooks. The constructor has the picture made through Init, puts
 * the window at the front of a shared list and subscribes to the construction module; a change
 * signal then restarts the repaint delay inherited from the base class. The hooks receive plain
 * QWidget pointers, so each one casts first and does nothing for a window of another class.
 */
#include "graph/gui/CatUFRadiatorPicForm.h"

#include "graph/blocks/UFRadiatorPicture.h"
#include "graph/gui/DrawWnd.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/gui/UFPictureWindowHooks.h"

#include <algorithm>

namespace {
std::vector<TF_CatUFRadiatorPic *> &OpenWindows()
{
    static std::vector<TF_CatUFRadiatorPic *> windows;
    return windows;
}
} // namespace

TF_CatUFRadiatorPic::TF_CatUFRadiatorPic(QWidget *parent) : TF_CustomPic(parent)
{
    setObjectName(QStringLiteral("F_CatUFRadiatorPic"));
    setWindowTitle(QStringLiteral("Rysunek grzejnika"));
    // Init runs here and not in the base constructor, where the virtual CreatePicture would still
    // resolve to the base version and make a plain TVectPicture.
    Init();
    // If A opens and then B, the list is B, A; closing B makes A the front window.
    OpenWindows().insert(OpenWindows().begin(), this);
    // The module announces a change of the edited construction only while not suspended.
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
        connect(module, &TDM_CatUFRadiators::ConstructionPictureChanged, this, [this] {
            // The test runs at each signal, not at connection, so the role of newest window passes
            // on as windows open and close.
            if (!OpenWindows().empty() && OpenWindows().front() == this)
                RestartRepaint();
        });
}

TF_CatUFRadiatorPic::~TF_CatUFRadiatorPic()
{
    auto &windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

const std::vector<TF_CatUFRadiatorPic *> &TF_CatUFRadiatorPic::Windows() { return OpenWindows(); }

TVectPicture *TF_CatUFRadiatorPic::CreatePicture() { return new TUFRadiatorPicture(nullptr); }

TUFRadiatorPicture *TF_CatUFRadiatorPic::GetUFRadiatorPicture() const
{
    // The static cast holds because Init fills the picture from this class's CreatePicture; a
    // subclass overriding that must still return a TUFRadiatorPicture.
    return static_cast<TUFRadiatorPicture *>(GetPicture());
}

void TF_CatUFRadiatorPic::ShowConstruction(TCatUFRadiatorItem *construction)
{
    TUFRadiatorPicture *picture = GetUFRadiatorPicture();
    picture->ResetParameters();
    picture->SetConstruction(construction);
    ZoomToExtents();
}

void InstallUFRadiatorPictureWindows()
{
    TUFPictureWindowHooks &hooks = UFPictureWindowHooks();
    hooks.CreateWindow = [](QWidget *parent) -> QWidget * { return new TF_CatUFRadiatorPic(parent); };
    hooks.ShowConstruction = [](QWidget *window, TCatUFRadiatorItem *construction) {
        if (auto *form = qobject_cast<TF_CatUFRadiatorPic *>(window))
            form->ShowConstruction(construction);
    };
    hooks.RestartRepaint = [](QWidget *window) {
        if (auto *form = qobject_cast<TF_CatUFRadiatorPic *>(window))
            form->RestartRepaint();
    };
    hooks.HighlightLayer = [](QWidget *window, TDatBCMatLayer *layer) {
        if (auto *form = qobject_cast<TF_CatUFRadiatorPic *>(window))
            form->GetUFRadiatorPicture()->SetHighlightedLayer(layer);
    };
}
