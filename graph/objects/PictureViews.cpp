/*
 * Chooses a window by falling back through ever weaker conditions, and defines the destructors of
 * the two interfaces.
 */
#include "graph/objects/PictureViews.h"

TDrawView::~TDrawView() = default;
TPictureViews::~TPictureViews() = default;

TDrawView *FindDrawWindow(const QList<TDrawView *> &windows, const TDrawView *excluded, TDrawView *active)
{
    if (windows.isEmpty())
        return nullptr;
    // The active window may belong to another drawing, so it must be in the list to be answered.
    if (active && active != excluded && windows.contains(active))
        return active;
    if (!excluded)
        return windows.first();
    for (TDrawView *window : windows)
        if (window && window != excluded && window->IsShowing() && window->PixelSize().width() > 1 &&
            window->PixelSize().height() > 1)
            return window;
    for (TDrawView *window : windows)
        if (window && window != excluded && window->IsShowing())
            return window;
    // This last pass runs from the back and ignores visibility; null remains when only the
    // excluded window is listed.
    for (auto at = windows.crbegin(); at != windows.crend(); ++at)
        if (*at && *at != excluded)
            return *at;
    return nullptr;
}
