#pragma once
// Format descriptors of file types and the program-wide values of the file header.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The 26-byte program version record: 13 unsigned 16-bit words.
using TVersionRecord = std::array<quint16, 13>;

// A file type's format signatures, newest first, each exactly 12 characters.
class TFileVerInfo {
public:
    static constexpr int KSlots = 17;
    static constexpr int KSignatureLength = 12;

    // Up to five signatures (the slots up to five not given hold twelve spaces).
    explicit TFileVerInfo(const QStringList &signatures, bool extHeader = true);
    // Up to seven signatures.
    static TFileVerInfo CreateWith7(const QStringList &signatures, bool extHeader = true);

    // Slot i as 12 bytes of code page 1250 text; empty slots are empty.
    const QByteArray &Signature(int index) const;
    bool ExtHeader() const { return FExtHeader; }
    void SetExtHeader(bool on) { FExtHeader = on; }

    // Indexes are exposed negated (0, -1, -2, ...); the undefined integer stores 255.
    qint32 GetWriteIndex() const { return -qint32(FWriteIndex); }
    void SetWriteIndex(qint32 index);
    qint32 GetReadIndex() const { return -qint32(FReadIndex); }
    void SetReadIndex(qint32 index);

    // The descriptor of the older 16-bit format of the same file type (not owned; descriptors
    // live for the whole run); none when the type has none.
    TFileVerInfo *OlderFormat() const { return FOlderFormat; }
    void SetOlderFormat(TFileVerInfo *info) { FOlderFormat = info == this ? nullptr : info; }

    // The signature cut or padded with spaces to 12 characters.
    static QByteArray NormalizeSignature(const QString &signature);

private:
    TFileVerInfo(const QStringList &signatures, bool extHeader, int filled);
    std::array<QByteArray, KSlots> FSignatures;
    quint8 FWriteIndex = 0;
    quint8 FReadIndex = 0;
    bool FExtHeader = true;
    TFileVerInfo *FOlderFormat = nullptr;
};

// Program-wide values that the header writer uses; set at start-up by the application shell.
struct TFileHeaderValues {
    quint16 HeaderVersion = 3;
    TVersionRecord VersionRecord{};
    QString TextA; // program identifier
    QString TextB; // language name
    QString TextC; // second language name
    QString TextD; // edition identifier
    QString TextE; // minimum program version
    QByteArray Marker = QByteArrayLiteral("QXFILEVERINF");
    qint32 LanguageId = 0;
};

TFileHeaderValues &FileHeaderValues();

// The generic descriptor of the object library ("STANDARD_4.0", extended header).
TFileVerInfo &StandardFileVerInfo();
