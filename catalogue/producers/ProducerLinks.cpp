/*
 * Turns a typed web or mail address into a QUrl and answers an empty one when the text does not
 * qualify; the two functions are independent.
 */
#include "catalogue/producers/ProducerLinks.h"

#include <QRegularExpression>

QUrl ProducerWebUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const bool hasScheme = scheme.match(trimmed).hasMatch();
    const QUrl url(hasScheme ? trimmed : QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

QUrl ProducerMailUrl(const QString &address, const QString &subject)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    const QString trimmed = address.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return {};
    // Encoding keeps the subject one value: "A&B" becomes "A%26B", so its "&" starts no new
    // parameter.
    const QByteArray encoded = "mailto:" + trimmed.toUtf8() + "?subject=" + QUrl::toPercentEncoding(subject)
                               + "&body=%20";
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}
