#pragma once
// What the look-up lists and boxes take from the program around them: the program's glyph list,
// the flat-look switch, the colours of list items, the prefix that marks default values and the
// painter of catalogue symbols. The shell, the controls and the drawing code install their parts
// at start-up; until then lists draw without program glyphs and symbols.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

class QObject;
class QPainter;
class TImageList;
class TLinesItem;

// Draws a list cell with a catalogue picture: the painter, margin, rectangle, picture width,
// owner-draw state, alignment, text and picture.
using TSymbolCellPainter = std::function<void(QPainter &painter, int margin, const QRect &rect, int pictureWidth,
                                              quint32 state, int alignment, const QString &text, TLinesItem *picture)>;

struct TLookUpEnvironment {
    // The program's shared glyph list (none while the glyph module is absent).
    std::function<TImageList *()> ProgramGlyphs;
    // Draws vector pictures of catalogue items; without it a cell shows its text alone.
    TSymbolCellPainter SymbolCellPainter;
    // The markup that colours a default value ("!C" + colour + "¤"); empty while the styles
    // module is absent.
    QString DefaultValuePrefix;
    // Lists of the default style draw flat while this is on.
    bool FlatLook = true;
    // The screen rectangle of a pop-up list's owner that is no widget, such as a pull-down button
    // on a tool bar that is showing; false when the owner shows nowhere. The tool bars install it.
    std::function<bool(const QObject *owner, QRect &screenRect)> OwnerScreenRect;
};

TLookUpEnvironment &LookUpEnvironment();

// Image Index of the program's glyph list; a null image without the list or the image.
QImage ProgramGlyph(int index);
// The glyph of a check-box kind: 0 image 4, 2 image 25 (checked), 3 image 43, 4 image 26
// (unchecked); a null image for any other kind.
QImage GetCheckGlyph(int kind);

// The background of a list item (0x00BBGGRR or a system colour): not selected the window colour
// when flat, else the button face; selected the highlight when raised, and when flat the highlight
// lightened by 150 (125 with Variant) in each channel, matched to the nearest screen colour.
// Lists, look-up lists and tab strips share it.
qint32 GetItemBackColor(bool selected, bool flat, bool variant);
// The text colour of a list item: highlight text when selected and raised; else the active
// caption colour when hot; else the window text colour.
qint32 GetItemTextColor(bool selected, bool flat, bool hot);

// Draws a cell with a catalogue picture through the installed painter; without painter or
// picture the glyph of the picture (if any) and the text by the list-item helper.
void DrawSymbolCell(QPainter &painter, int margin, const QRect &rect, int pictureWidth, quint32 state,
                    int alignment, const QString &text, TLinesItem *picture, const QImage &glyph);

// The program-wide glyph indexes that lists use.
constexpr int KEditEntryGlyph = 96;
