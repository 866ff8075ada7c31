#pragma once
// The colours of catalogue rows in lists, trees and tables.
#include <QColor>

struct TCatColors {
    QColor NeedOrder{255, 210, 255};
    QColor Removed{255, 179, 179};
    QColor NotRecommended{226, 226, 226};
    QColor NoSymbol{255, 255, 191};
    QColor Hidden{200, 200, 200};
    QColor Replacer{198, 226, 255};
    QColor Recommended{149, 236, 155};
};

// The program-wide colours; the window layer may map them to the nearest screen colours at start.
TCatColors &CatColors();
