#pragma once
// The glyph data module: the application's glyph image lists (user glyphs follow the program's
// own in ImageList), the small lists, and the pattern list Wzorek whose image 0 is the hatch of
// table cells coded "-".
#include <QObject>

class TImageList;
class TLookUp;

class TDM_Glyphs : public QObject {
    Q_OBJECT
public:
    explicit TDM_Glyphs(QObject *owner = nullptr);
    TImageList *ImageList = nullptr;       // 16 x 16
    TImageList *ImageListLarge = nullptr;  // 32 x 32
    TImageList *SmallImageList = nullptr;  // 12 x 12, 3 images
    TImageList *Wzorek = nullptr;          // 8 x 8
    TImageList *WerySmall = nullptr;       // 6 x 6
    // An empty look-up drawing its glyphs from ImageList.
    TLookUp *LookUp = nullptr;
    // The number of the program's own glyphs: the first user glyph index.
    qint32 UserGlyphFirstIndex = 0;

    // The indexes of the check-box glyphs of ImageList.
    static constexpr int KGrayedGlyph = 4, KCheckedGlyph = 25, KUncheckedGlyph = 26, KCheckedGrayGlyph = 43;
    // The number of standard glyphs of ImageList and ImageListLarge.
    static constexpr int KStandardGlyphs = 100;
};

TDM_Glyphs &DM_Glyphs();
