// The update server's answer: read as the update check reads it, then judged against an installed
// build date.
#include "FuzzSupport.h"

#include "app/UpdateAnswer.h"

namespace {

// Feeds arbitrary bytes to the answer parser, checks that the fields it returns agree with each
// other, and then compares the answer with a fixed build date and with one taken from the input.
void Init() {}

void Seeds(TFuzzSeeds &seeds)
{
    const QByteArray sha(64, 'a');
    seeds.Add(QStringLiteral("offer"), "<?xml version=\"1.0\"?><update><FileExists>1</FileExists>"
                                       "<URL>https://update.test/files/Setup.exe</URL><NewDate>20260101</NewDate>"
                                       "<SHA256>" + sha + "</SHA256></update>");
    seeds.Add(QStringLiteral("none"), "<update><FileExists>0</FileExists></update>");
    seeds.Add(QStringLiteral("nested"), "<a><b><FileExists>1</FileExists></b><URL>x</URL><NewDate> 7 </NewDate></a>");
}

void Run(const QByteArray &data)
{
    const TUpdateAnswer answer = ParseUpdateAnswer(data);
    if (!answer.Valid && (answer.FileExists != 0 || !answer.Url.isEmpty() || !answer.Sha256.isEmpty()))
        FuzzFinding(QStringLiteral("a broken answer carries values"));
    // SHA-256 gives 32 raw bytes, so the 64 hex digits in a seed must arrive here decoded; an
    // empty checksum passes.
    if (!answer.Sha256.isEmpty() && answer.Sha256.size() != 32)
        FuzzFinding(QStringLiteral("a checksum of the wrong length"));
    OffersNewerBuild(answer, QStringLiteral("20250101"));
    // At most the first 256 input bytes supply this date, so malformed dates are compared too.
    OffersNewerBuild(answer, DescriptionField(QString::fromUtf8(data.left(256)), 5));
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
