#pragma once
// The pipe runs of the current drawing in a window of their own: the pipe-run part's table of the
// drawn runs (type, pipe type, riser, number, DN, insulation, length, levels), which follows the
// active drawing window; entering a row makes its run the drawing's current object.

#include <QPointer>
#include <QWidget>

class TTab;

class TF_DrawingRunTable : public QWidget {
    Q_OBJECT
public:
    explicit TF_DrawingRunTable(QWidget *owner);
    TTab *Tab_Runs = nullptr;
};

// The window of the program, opened or brought forward; none without the pipe-run part.
TF_DrawingRunTable *ShowDrawingRunTable(QWidget *owner);
