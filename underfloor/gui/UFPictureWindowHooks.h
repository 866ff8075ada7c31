#pragma once
// The cross-section picture window that the construction windows and the design parameters page
// embed. The drawing windows install it at start-up; without it no picture window is made.
#include <functional>

class QWidget;
class TCatUFRadiatorItem;
class TDatBCMatLayer;

struct TUFPictureWindowHooks {
    // A new picture window owned by the parent.
    std::function<QWidget *(QWidget *parent)> CreateWindow;
    // The window shows the construction with the drawing parameters as at creation.
    std::function<void(QWidget *window, TCatUFRadiatorItem *construction)> ShowConstruction;
    // The window rebuilds its picture after a short delay (the construction changed).
    std::function<void(QWidget *window)> RestartRepaint;
    // The window highlights the material layer (none: no layer).
    std::function<void(QWidget *window, TDatBCMatLayer *layer)> HighlightLayer;
};
TUFPictureWindowHooks &UFPictureWindowHooks();
