/*
 * Keeps user pictures in an image list behind its built-in images, and saves and loads them. Both
 * ways of adding first turn the picture into the form in which the list draws it, because
 * FindGlyph compares drawn images; AddGlyph then re-uses, replaces or appends. Entry i of the
 * counts belongs to image first + i, so additions and deletions have to change both together.
 */
#include "controls/UserGlyphs.h"

#include "lib/collections/IntSets.h"
#include "lib/streams/SafeSaving.h"
#include "lib/text/NumberedTexts.h"
#include "platform/ImageList.h"

#include <QFile>
#include <QPainter>
#include <exception>

namespace {
constexpr qint64 KCannotCreateFile = 199626;

// The colour of this pixel serves as the mask colour; the image must not be empty.
QRgb BottomLeft(const QImage &image) { return image.pixel(0, image.height() - 1); }

// Adds the source picture; the result is the index of the glyph now standing for it. Converted is
// the picture as the list shows it; Stored what goes into the list.
int AddGlyph(const QImage &converted, const QImage &stored, int first, TImageList &list, TIntVector *counts)
{
    int result = FindGlyph(converted, first, list);
    if (result < 0 && counts) {
        // Stops at the end of either the counts or the list, as the two may differ in length.
        for (qint32 i = 0; i < counts->Count() && first + i < list.Count(); ++i)
            if (counts->GetItem(i) <= 0) {
                result = first + i;
                list.ReplaceMasked(result, stored, BottomLeft(stored));
                // A re-used place starts unused, so that the use below counts it as used.
                counts->SetItem(i, 0);
                break;
            }
    }
    if (result < 0) {
        result = list.AddMasked(stored, BottomLeft(stored));
        if (counts)
            counts->Add(0);
    }
    if (counts) {
        // An image beyond the end of the counts is still answered, but its use is not counted.
        const qint64 entry = qint64(result) - first;
        if (entry >= 0 && entry < counts->Count())
            counts->SetItem(qint32(entry), counts->GetItem(qint32(entry)) + 1);
    }
    return result;
}

QImage Converted(const QImage &source, TImageList &list)
{
    const int added = list.AddMasked(source, BottomLeft(source));
    QImage converted = DrawnGlyph(list, added);
    // The trial image must go before the search, or the picture would find itself.
    list.Delete(added);
    return converted;
}
} // namespace

QImage DrawnGlyph(const TImageList &list, int index)
{
    QImage image(list.Width(), list.Height(), QImage::Format_ARGB32);
    // See-through pixels take on this white, so equal glyphs give equal pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    list.Draw(painter, 0, 0, index);
    return image;
}

bool BitmapsDiffer(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return true;
    // A common format makes the bytes comparable; at four bytes per pixel the rows carry no
    // padding.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        if (memcmp(x.constScanLine(row), y.constScanLine(row), size_t(x.width()) * 4) != 0)
            return true;
    return false;
}

int FindGlyph(const QImage &bitmap, int first, const TImageList &list)
{
    for (int i = qMax(first, 0); i < list.Count(); ++i)
        if (!BitmapsDiffer(DrawnGlyph(list, i), bitmap))
            return i;
    return -1;
}

int AddUserGlyph(const QImage &bitmap, int first, TImageList &list, TIntVector *counts)
{
    if (bitmap.isNull())
        throw EInvalidGraphic(QStringLiteral("The picture is empty."));
    // The original picture is stored and the drawn form serves only for the search;
    // AddUserGlyphFromFile stores the drawn form as well.
    return AddGlyph(Converted(bitmap, list), bitmap, first, list, counts);
}

int AddUserGlyphFromFile(const QString &fileName, int first, TImageList &list, TIntVector *counts)
{
    QImage picture;
    if (!picture.load(fileName) || picture.isNull())
        throw EInvalidGraphic(QStringLiteral("The file \"%1\" holds no readable picture.").arg(fileName));
    const QImage converted = Converted(picture, list);
    return AddGlyph(converted, converted, first, list, counts);
}

void PurgeUnusedGlyphs(int first, TImageList &list, TIntVector *counts)
{
    if (!counts)
        return;
    qint32 i = 0;
    while (i < counts->Count() && i < list.Count() - first) {
        if (counts->GetItem(i) != 0) {
            ++i;
            continue;
        }
        // After a deletion the next glyph moves into place i, so i stays. With first 5 and counts
        // 0, 2, 0, images 5 and then 6 go and the count 2 remains. Indices of later glyphs shift
        // down.
        list.Delete(first + i);
        counts->Delete(i);
    }
}

void SaveUserGlyphs(const QString &fileName, int first, const TImageList &list)
{
    // A list of its own, so that the file holds the user glyphs without the built-in images.
    TImageList glyphs(list.Width(), list.Height());
    for (int i = qMax(first, 0); i < list.Count(); ++i)
        glyphs.Add(list.Image(i));
    // The writer's own failures keep their kind; the safe save reports only their text.
    std::exception_ptr writeFailure;
    // Tells a failure before the writer was called from one during or after it.
    bool writerRan = false;
    const TSafeSaveResult result = SaveFileSafely(fileName, [&](const QString &temporary) {
        writerRan = true;
        try {
            QFile file(temporary);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw EFCreateError(LoadNumberedTextFmt(KCannotCreateFile, {temporary, file.errorString()}));
            const bool written = glyphs.WriteData(file) && file.flush();
            // Closed before the check, so that an error on closing counts as a failed write too.
            file.close();
            if (!written || file.error() != QFileDevice::NoError)
                throw EStreamError(QStringLiteral("Failed to write ImageList data to stream"));
        } catch (...) {
            // Kept for the caller and thrown on, so that the safe save also learns of the failure.
            writeFailure = std::current_exception();
            throw;
        }
    });
    if (result.Failure != TSafeSaveFailure::WriteFailed)
        return; // a read-only file, a failed backup or rename were reported; the old file keeps its name
    if (writeFailure)
        std::rethrow_exception(writeFailure);
    if (!writerRan)
        throw EFCreateError(result.ErrorText);
    // The writer finished without an exception, yet the save still reported a failed write.
    throw EStreamError(result.ErrorText);
}

void LoadUserGlyphs(const QString &fileName, TImageList &list)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Read into a separate list first, so that a failed read leaves the caller's list as it was.
    TImageList glyphs(list.Width(), list.Height());
    if (!glyphs.ReadData(file))
        return;
    for (int i = 0; i < glyphs.Count(); ++i)
        list.Add(glyphs.Image(i));
}
