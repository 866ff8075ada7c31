/*
 * Computes a CRC-32 with a table made at compile time and a CRC-16 bit by bit, both over the bytes
 * that ToAnsi gives for a text. The step functions carry the running value from byte to byte; the
 * text functions supply the start value and, for CRC-32, the final inversion. The mask functions
 * convert between 16-bit masks and sets of project parts.
 */
#include "lib/text/TextChecksums.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/text/CodePage.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> MakeCrc32Table()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> Crc32Table = MakeCrc32Table();

constexpr int Crc16MaxBytes = 8192;

} // namespace

quint32 Crc32Update(quint8 byte, quint32 crc)
{
    return Crc32Table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}

qint32 Crc32OfText(const QString &text)
{
    // Without this case an empty text would give 0, as the start value and the final inversion
    // cancel out.
    if (text.isEmpty())
        return qint32(0x80000001u);
    const QByteArray bytes = ToAnsi(text);
    quint32 crc = 0xFFFFFFFFu;
    for (char b : bytes)
        crc = Crc32Update(quint8(b), crc);
    return qint32(crc ^ 0xFFFFFFFFu);
}

void Crc16Update(quint8 byte, quint16 &crc)
{
    for (int i = 0; i < 8; ++i) {
        if ((crc ^ byte) & 1u)
            crc = quint16((crc >> 1) ^ 0xA001u);
        else
            crc = quint16(crc >> 1);
        byte = quint8(byte >> 1);
    }
}

quint16 Crc16OfText(const QString &text)
{
    const QByteArray bytes = ToAnsi(text);
    if (bytes.size() > Crc16MaxBytes)
        ShowMessageBox(QStringLiteral("String \"") + text + QStringLiteral("\" is longer than 8192 characters."),
                           QStringLiteral("CRC16 Error"), MB_ICONERROR);
    quint16 crc = 0;
    for (char b : bytes)
        Crc16Update(quint8(b), crc);
    return crc;
}

TProjectPartSet ProjectPartsFromMask(quint16 mask)
{
    return TProjectPartSet::FromBits(mask);
}

quint16 ProjectPartsToMask(TProjectPartSet parts)
{
    // The mask is 0x0FFF, so bits 12 to 15 that FromBits took over are dropped: 0xF001 comes back
    // as 0x0001.
    return quint16(parts.Bits() & ((1u << ProjectPartCount) - 1u));
}
