#pragma once
// A stored named view of a drawing. Record: string Name, then the view rectangle as four int32,
// written back in the order they were read.
#include <QString>

class TObjectStream;

class TView {
public:
    QString Name;
    qint32 Rect[4] = {0, 0, 0, 0};

    void Load(TObjectStream &stream);
    void StoreView(TObjectStream &stream) const;
};
