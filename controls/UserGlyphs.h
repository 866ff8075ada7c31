#pragma once
// The user glyphs of an image list: pictures users give to toolbar buttons, menu commands and
// tabs. They follow the list's own images (indices first ... count - 1); optional use counts hold
// one entry per user glyph, and a glyph counted 0 may be re-used or purged.
#include "lib/messages/Exceptions.h"

#include <QImage>
#include <QString>

class TImageList;
class TIntVector;

// A picture file that cannot be read as a picture.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Writes the user glyphs (images first ... count - 1) as an image-list file through the safe save:
// a temporary file forced to disk, the old file kept as backup, the new one renamed over it, so
// that a whole file carries the name at every moment. Raises "Failed to write ImageList data to
// stream" when the list cannot be written (the old file untouched) and EFCreateError when the
// temporary file cannot be made; a read-only file, a failed backup or a failed rename are reported
// by the safe save's messages and leave the old file under its name.
void SaveUserGlyphs(const QString &fileName, int first, const TImageList &list);
// Appends the images of a user glyph file to the list; a missing or unreadable file changes
// nothing and reports nothing.
void LoadUserGlyphs(const QString &fileName, TImageList &list);
// Adds a picture as user glyph (its bottom-left pixel see-through) and answers its index: an
// identical user glyph is re-used, else with counts the first unused place, else it is appended.
// With counts, the count of the answered glyph grows by one. A null picture raises
// EInvalidGraphic.
int AddUserGlyph(const QImage &bitmap, int first, TImageList &list, TIntVector *counts);
// The same for the picture of a file; a file that is no picture raises EInvalidGraphic.
int AddUserGlyphFromFile(const QString &fileName, int first, TImageList &list, TIntVector *counts);
// The first image at or after first that equals the bitmap pixel for pixel; -1 when none does.
int FindGlyph(const QImage &bitmap, int first, const TImageList &list);
// True when the sizes or any pixel differ.
bool BitmapsDiffer(const QImage &a, const QImage &b);
// Deletes the user glyphs whose count is 0, with their counts; nothing without counts.
void PurgeUnusedGlyphs(int first, TImageList &list, TIntVector *counts);
// The image at the index drawn onto a fresh picture of the list's size (what glyphs are compared
// by).
QImage DrawnGlyph(const TImageList &list, int index);
