#pragma once
// The glyph data module: the application's glyph image list (user glyphs follow the program's
// own) and the pattern list Wzorek whose image 0 is the hatch of table cells coded "-".
#include <QObject>

class TImageList;

class TDM_Glyphs : public QObject {
    Q_OBJECT
public:
    explicit TDM_Glyphs(QObject *owner = nullptr);
    TImageList *ImageList = nullptr;
    TImageList *Wzorek = nullptr;
    // The number of the program's own glyphs: the first user glyph index.
    qint32 UserGlyphFirstIndex = 0;
};

TDM_Glyphs &DM_Glyphs();
