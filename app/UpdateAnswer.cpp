/*
 * Reads the update server's reply into a TUpdateAnswer and decides whether it offers an update.
 * The parser collects the text of four known children of the root and sets Valid after the whole
 * document has been read without an error. An early return therefore hands back the default
 * answer, which OffersNewerBuild refuses.
 */
#include "app/UpdateAnswer.h"

#include <QXmlStreamReader>

namespace {
constexpr int KMaxDepth = 16;
constexpr qsizetype KMaxText = 4096;
} // namespace

TUpdateAnswer ParseUpdateAnswer(const QByteArray &data)
{
    TUpdateAnswer answer;
    // Checked before the reader sees any data: 65536 bytes still pass, 65537 do not.
    if (data.size() > KMaxUpdateAnswerSize)
        return answer;
    QXmlStreamReader xml(data);
    int depth = 0;
    bool rootSeen = false;
    QString fileExists, url, newDate, sha;
    QString *target = nullptr;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return answer; // no entity declarations from outside
        case QXmlStreamReader::StartElement:
            if (depth == 0) {
                if (rootSeen)
                    return answer;
                rootSeen = true;
            }
            if (++depth > KMaxDepth)
                return answer;
            target = nullptr;
            // The root has depth 1 and its fields depth 2. A nested element ends the collecting
            // for good: in "<a><URL>x<b>y</b>z</URL></a>" the URL becomes "x".
            if (depth == 2) {
                const auto name = xml.name();
                if (name == QLatin1String("FileExists"))
                    target = &fileExists;
                else if (name == QLatin1String("URL"))
                    target = &url;
                else if (name == QLatin1String("NewDate"))
                    target = &newDate;
                else if (name == QLatin1String("SHA256"))
                    target = &sha;
                // A repeated field starts afresh, so the last one counts.
                if (target)
                    target->clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            target = nullptr;
            break;
        case QXmlStreamReader::Characters:
            if (target && depth == 2) {
                // The text of one element may arrive in several pieces, so the limit applies to
                // their sum.
                if (target->size() + xml.text().size() > KMaxText)
                    return answer;
                target->append(xml.text());
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || !rootSeen)
        return answer;
    answer.Valid = true;
    bool ok = false;
    const qint32 exists = fileExists.trimmed().toInt(&ok);
    answer.FileExists = ok ? exists : 0;
    answer.Url = url.trimmed();
    answer.NewDate = newDate.trimmed();
    const QByteArray hex = sha.trimmed().toLatin1();
    static const QByteArray digits("0123456789abcdefABCDEF");
    // Length and digits are tested first because fromHex skips characters that are not hex digits
    // instead of failing.
    bool wellFormed = hex.size() == 64;
    for (char c : hex)
        wellFormed = wellFormed && digits.contains(c);
    if (wellFormed)
        answer.Sha256 = QByteArray::fromHex(hex);
    return answer;
}

QString DescriptionField(const QString &line, int k)
{
    const QStringList fields = line.split(QLatin1Char(';'));
    // The text after the last ";" is no field: "a;b;c" has "a" as field 0 and "b" as field 1,
    // while field 2 is empty.
    return k >= 0 && k < fields.size() - 1 ? fields[k] : QString();
}

bool OffersNewerBuild(const TUpdateAnswer &answer, const QString &localDate)
{
    if (!answer.Valid || answer.FileExists != 1 || answer.NewDate.isEmpty() || answer.Sha256.isEmpty())
        return false;
    bool newOk = false, localOk = false;
    const qint64 newDate = answer.NewDate.toLongLong(&newOk);
    const qint64 local = localDate.trimmed().toLongLong(&localOk);
    // With 5 installed, an offered 7 is newer; an offered 5 is not.
    return newOk && localOk ? local < newDate : true;
}
