#pragma once
// The links of a producer card: the web page and an e-mail to the producer. Both are built as URLs
// (never by joining texts), so a user text can add neither a scheme nor query parameters.
#include <QString>
#include <QUrl>

// The web page of an address as typed: "http://" in front unless it names http or https itself.
// Invalid (empty) unless it is an http or https address with a host.
QUrl ProducerWebUrl(const QString &text);
// "mailto:" the address with the subject percent-encoded and an empty body line; invalid (empty)
// when the address is not one plain e-mail address.
QUrl ProducerMailUrl(const QString &address, const QString &subject);
