#pragma once
// Small operations on screens, dialogs, the system's folders and bit sets that many windows and
// data modules share (those on widgets are in lib/gui/WindowHelpers).
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// ------------------------------------------------------------------------------- screens, dialogs

// The index of the first of the bounds that holds the point strictly inside (left < x < left +
// width, top < y < top + height); 0 when none does.
qsizetype MonitorIndexAt(const QList<QRect> &bounds, const QPoint &point);

// The flag that open and save dialogs clear before showing and read after a cancelled dialog.
void NoteDialogActivity();
void ClearDialogActivity();
bool DialogActivityNoted();

// --------------------------------------------------------------------------------------- graphics

// One shared image, reused by every call: filled with fuchsia (white when the swatch colour is
// fuchsia), then a rectangle from (0, 0) to (width - 1, height - 1), right and bottom edges
// excluded, with a black pen, filled with the colour, or with defaultColor when the colour is the
// undefined integer 0x80000001. Colours are 0x00BBGGRR values; system colours (0x80000000 + index)
// come from the application palette.
const QImage &ColorSwatchBitmap(quint32 color, quint32 defaultColor, int width, int height);

// ----------------------------------------------------------------------------------------- system

// The folder that a shell folder number stands for (5 documents, 28 local application data,
// 35 common application data, ...); empty when there is none on this system. On Linux the numbers
// map to QStandardPaths: 28 (local application data) and 35 (common application data) are both the
// user's data folder (GenericDataLocation): the system's data folders are the installation's, never
// written. Paths use "/", and "//" collapses to "/".
QString GetSpecialFolder(int folderId);
// The folder for files shared between programs; created when missing; empty on failure.
QString GetCommonFilesFolder();

// -------------------------------------------------------------------------------- bits and flags
// Bit numbers count from 0; for 32-bit values N is taken modulo 32, for 64-bit values modulo 64.
// On 16- and 8-bit variables a bit number beyond their width (after modulo 32) sets nothing.

bool IsBitSet(qint32 value, int n);
bool IsBitSet64(int n, qint64 value);
void SetBit(qint32 &value, int n);
void ClearBit(qint32 &value, int n);
void SetBit64(qint64 &value, int n);
void ClearBit64(qint64 &value, int n);
void SetBit64To(qint64 &value, int n, bool on);
void SetBitWord(quint16 &value, int n);
void SetBitByte(quint8 &value, int n);
void SetWordFlags(quint16 &value, quint16 mask, bool on);
void SetIntFlags(qint32 &value, qint32 mask, bool on);
void SetLongFlags(quint32 &value, quint32 mask, bool on);
// N when bit N is set; else the nearest set bit among 0..30, upward first at the same distance;
// 255 when there is none.
int NearestSetBit(quint32 flags, int n);
