#pragma once
// A numbered box followed by a detail that names what the message concerns.
#include <QString>
#include <QVariantList>

// The error box of a numbered text formatted with its args, then the detail on a line of its own
// ("|" in either become line breaks); the box keeps the text's number.
int ErrorBoxFmtWithDetail(qint64 number, const QVariantList &args, const QString &detail);
