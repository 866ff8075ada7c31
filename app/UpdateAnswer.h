#pragma once
// The update server's answer, which comes from outside and is not trusted: an XML document whose
// root (any name) holds "FileExists" (1: a build is offered), "URL" (where the installer lies),
// "NewDate" (the offered build's date number) and "SHA256" (the installer's checksum, 64 hex
// digits). Anything else, a second root, a broken document or one over 64 KiB reads as broken.
#include <QByteArray>
#include <QString>

struct TUpdateAnswer {
    bool Valid = false;     // the document could be read
    qint32 FileExists = 0;  // missing or not a number: 0
    QString Url;
    QString NewDate;        // trimmed
    QByteArray Sha256;      // 32 bytes when the answer names a well-formed checksum, else empty
};

constexpr qint64 KMaxUpdateAnswerSize = 64 * 1024;

TUpdateAnswer ParseUpdateAnswer(const QByteArray &data);
// Field K of a description line: the text between the K-th and the (K+1)-th ";" (field 0 is the
// text before the first one); empty when the line has fewer fields.
QString DescriptionField(const QString &line, int k);
// Whether the answer offers a build newer than the installed one (LocalDate: field 5 of the
// description line): it must exist, name a date and a checksum; when both dates read as integers
// the offered one must be larger, otherwise it counts as newer.
bool OffersNewerBuild(const TUpdateAnswer &answer, const QString &localDate);
