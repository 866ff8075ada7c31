/*
 * Converts a 32-bit option set to a semicolon-separated text and back, with the look-up's ids as
 * bit numbers. Bits 5 with code "A" for id 0 and no entry for id 2 give "A;2", and parsing accepts
 * such numbers again.
 */
#include "graph/module/OptionLists.h"

#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QStringList>

QString OptionsListText(const TCustomLookUp &codes, qint32 bits)
{
    QStringList parts;
    for (qint32 bit = 0; bit < 32; ++bit) {
        // The unsigned shift keeps bit 31 well defined.
        if (!(quint32(bits) & (1u << bit)))
            continue;
        const int index = codes.IndexOfId(bit);
        parts << (index >= 0 ? codes.GetItem(index)->GetIdStr() : QString::number(bit));
    }
    return parts.join(QLatin1Char(';'));
}

bool ParseOptionsList(const TCustomLookUp &codes, const QString &text, qint32 &bits, QString &unknown)
{
    bits = 0;
    unknown.clear();
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &raw : parts) {
        const QString code = raw.trimmed().toUpper();
        // Blank pieces are skipped, so an empty text succeeds with no bits set.
        if (code.isEmpty())
            continue;
        qint32 bit = -1;
        const int index = codes.IndexOfIdStrIgnoreCase(code);
        if (index >= 0) {
            bit = codes.GetItem(index)->GetId();
        } else {
            bool ok = false;
            const int number = code.toInt(&ok);
            if (ok && number >= 0 && number < 32)
                bit = number;
        }
        // Catches both an unresolved code and a look-up id outside 0 to 31, before the shift. On
        // failure bits keeps the options read so far.
        if (bit < 0 || bit >= 32) {
            unknown = code;
            return false;
        }
        bits = qint32(quint32(bits) | (1u << bit));
    }
    return true;
}
