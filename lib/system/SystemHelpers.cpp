/*
 * Gathers independent helpers for screens, swatches, folders and bit sets. Two things outlive a
 * call and are shared by the whole process: the dialog flag and the swatch image, so their readers
 * depend on who called last. Folder lookups ask Qt and in one case create the directory. The
 * single-bit setters, clearers and tests build their masks through two helpers that first reduce
 * the bit number to the mask's width.
 */
#include "lib/system/SystemHelpers.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>

// ------------------------------------------------------------------------------- screens, dialogs

qsizetype MonitorIndexAt(const QList<QRect> &bounds, const QPoint &point)
{
    // With screens 1920 wide at x = 0 and x = 1920, a point at x = 1920 is inside neither, so the
    // result is 0, which callers cannot tell from a hit on the first screen.
    for (qsizetype i = 0; i < bounds.size(); ++i) {
        const QRect &b = bounds[i];
        if (b.left() < point.x() && point.x() < b.left() + b.width() && b.top() < point.y()
            && point.y() < b.top() + b.height())
            return i;
    }
    return 0;
}

namespace {
bool GDialogActivity = false;
}

void NoteDialogActivity() { GDialogActivity = true; }
void ClearDialogActivity() { GDialogActivity = false; }
bool DialogActivityNoted() { return GDialogActivity; }

// --------------------------------------------------------------------------------------- graphics

namespace {

constexpr quint32 KFuchsia = 0x00FF00FF;

} // namespace

const QImage &ColorSwatchBitmap(quint32 color, quint32 defaultColor, int width, int height)
{
    static QImage swatch;
    if (width <= 0 || height <= 0) {
        swatch = QImage();
        return swatch;
    }
    // The image is reallocated only when the size changes. The next call repaints it, so a caller
    // that needs the swatch longer must copy the QImage and not keep the reference.
    if (swatch.width() != width || swatch.height() != height)
        swatch = QImage(width, height, QImage::Format_RGB32);
    const quint32 fill = color == quint32(UndefInt) ? defaultColor : color;
    swatch.fill(fill == KFuchsia ? QColor(Qt::white) : QColor(255, 0, 255));
    QPainter painter(&swatch);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(ColorValueToQColor(fill));
    // The outline adds one pixel to the rectangle's size: for a 16 by 16 swatch the 14 by 14
    // rectangle covers columns and rows 0 to 14, and column 15 and row 15 keep the background.
    painter.drawRect(QRect(0, 0, width - 2, height - 2));
    return swatch;
}

// ----------------------------------------------------------------------------------------- system

QString GetSpecialFolder(int folderId)
{
    auto writable = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location);
    };
    // Only the low byte selects the folder, so 0x801C is handled as 0x1C.
    switch (folderId & 0xFF) { // without the "create" flag
    case 0x00:
    case 0x10: return writable(QStandardPaths::DesktopLocation);
    case 0x05: return writable(QStandardPaths::DocumentsLocation);
    case 0x0D: return writable(QStandardPaths::MusicLocation);
    case 0x0E: return writable(QStandardPaths::MoviesLocation);
    case 0x14: return writable(QStandardPaths::FontsLocation);
    case 0x1A:
    case 0x1C:
    case 0x23: return writable(QStandardPaths::GenericDataLocation); // common data: one the user can write
    case 0x20: return writable(QStandardPaths::GenericCacheLocation);
    case 0x27: return writable(QStandardPaths::PicturesLocation);
    case 0x28: return writable(QStandardPaths::HomeLocation);
    // Unlike the other cases, which only name a path, this one creates the folder and is empty
    // when that fails.
    case 0x2B: return GetCommonFilesFolder();
    default: return QString();
    }
}

QString GetCommonFilesFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

// -------------------------------------------------------------------------------- bits and flags

namespace {
// The reduction keeps the shift below the type's width, as a longer shift is undefined in C++: 33
// gives bit 1, and -1 gives bit 31.
constexpr quint32 Bit32(int n) { return 1u << (unsigned(n) & 31u); }
constexpr quint64 Bit64(int n) { return quint64(1) << (unsigned(n) & 63u); }
} // namespace

bool IsBitSet(qint32 value, int n) { return (quint32(value) & Bit32(n)) != 0; }
bool IsBitSet64(int n, qint64 value) { return (quint64(value) & Bit64(n)) != 0; }
void SetBit(qint32 &value, int n) { value = qint32(quint32(value) | Bit32(n)); }
void ClearBit(qint32 &value, int n) { value = qint32(quint32(value) & ~Bit32(n)); }
void SetBit64(qint64 &value, int n) { value = qint64(quint64(value) | Bit64(n)); }
void ClearBit64(qint64 &value, int n) { value = qint64(quint64(value) & ~Bit64(n)); }
void SetBit64To(qint64 &value, int n, bool on) { on ? SetBit64(value, n) : ClearBit64(value, n); }
// The mask is cut to 16 bits, so bit 20 changes nothing, while 35 wraps to bit 3 and sets it.
void SetBitWord(quint16 &value, int n) { value = quint16(value | (Bit32(n) & 0xFFFFu)); }
void SetBitByte(quint8 &value, int n) { value = quint8(value | (Bit32(n) & 0xFFu)); }
void SetWordFlags(quint16 &value, quint16 mask, bool on) { value = on ? quint16(value | mask) : quint16(value & ~mask); }
void SetIntFlags(qint32 &value, qint32 mask, bool on)
{
    value = qint32(on ? quint32(value) | quint32(mask) : quint32(value) & ~quint32(mask));
}
void SetLongFlags(quint32 &value, quint32 mask, bool on) { value = on ? value | mask : value & ~mask; }

// Searches outward one step at a time, testing the higher bit first: with bits 1 and 5 set and n =
// 3, both lie two steps away and 5 is returned. The sums are 64-bit so that an extreme n cannot
// overflow.
int NearestSetBit(quint32 flags, int n)
{
    auto set = [flags](qint64 bit) { return bit >= 0 && bit <= 31 && (flags & (1u << bit)) != 0; };
    if (set(n))
        return n;
    for (qint64 i = 1; i <= 31; ++i) {
        const qint64 up = qint64(n) + i;
        const qint64 down = qint64(n) - i;
        // The limit of 30 means bit 31 is found only by the direct test above, when n is 31
        // itself.
        if (up <= 30 && set(up))
            return int(up);
        if (down <= 30 && set(down))
            return int(down);
    }
    return 255;
}
