#pragma once
// Each numeric width reserves one value that means "undefined".
#include <QtGlobal>
#include <cstdint>

constexpr double UndefReal = -1e17;
constexpr float UndefSingle = -1e10f;
constexpr qint32 UndefInt = qint32(0x80000001);
constexpr qint64 UndefInt64 = qint64(0x8000000000000001LL);
constexpr quint32 UndefCardinal = 0xFFFFFFFFu;
constexpr quint16 UndefWord = 65535;
constexpr qint16 UndefSmallInt = -32768;
constexpr quint8 UndefByte = 255;
constexpr qint8 UndefShortInt = -128;
constexpr qint8 UndefTriState = -128;
// A real that stands for "no limit".
constexpr double UnlimitedReal = 1e17;
// The colour value that means the default colour.
constexpr quint32 DefaultColor = 0x1FFFFFFF;

inline bool IsUndefinedReal(double v) { return v == UndefReal; }
inline bool IsUndefinedSingle(float v) { return v == UndefSingle; }
inline bool IsUndefinedInt(qint32 v) { return v == UndefInt; }
inline bool IsUndefinedByte(quint8 v) { return v == UndefByte; }
inline bool IsUndefinedShortInt(quint8 v) { return v == 128; }
inline bool IsUndefinedWord(quint16 v) { return v == UndefWord; }
