#pragma once
// RTF catalogue items: a rich-text document of a catalogue with the texts that tie it to a
// translation source. Which later texts a record holds depends on the signature of its file.
#include "catalogue/items/CatItemLayers.h"

class TCustomCatRtfItem : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(QString RootFieldPath READ GetRootFieldPath)
    Q_PROPERTY(QString FixedSourceTransText READ GetFixedSourceTransText WRITE SetFixedSourceTransText)
    Q_PROPERTY(QString SourceTransText READ GetSourceTransText WRITE SetSourceTransText)
    Q_PROPERTY(QString PolishSourceTransText READ GetPolishSourceTransText WRITE SetPolishSourceTransText)
    ZRG_LINES_ITEM()
public:
    TCustomCatRtfItem();
    ~TCustomCatRtfItem() override;

    QString GetRootFieldPath() const { return FRootFieldPath; }
    void SetRootFieldPath(const QString &v) { FRootFieldPath = v; }
    QString GetFixedSourceTransText() const { return FFixedSourceTransText; }
    void SetFixedSourceTransText(const QString &v) { FFixedSourceTransText = v; }
    QString GetSourceTransText() const { return FSourceTransText; }
    void SetSourceTransText(const QString &v) { FSourceTransText = v; }
    QString GetPolishSourceTransText() const { return FPolishSourceTransText; }
    void SetPolishSourceTransText(const QString &v) { FPolishSourceTransText = v; }
    // The RTF document (the first stored text).
    QString GetDocumentText() const { return FText1; }
    void SetDocumentText(const QString &v) { FText1 = v; }

    // Own layout: type as read (no extended type), flags, date, symbol, description (no pair),
    // the kept fields, then the root field path (signature index -1 or newer) and the three
    // source texts (newest signature only).
    void Load(TObjectStream &stream) override;
    // Always every field.
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FInt1 = 0;
    QString FText1;
    quint8 FFlagByte = 0;
    qint32 FInt2 = 0;
    qint32 FInt3 = -1;
    QString FText2;
    qint32 FInt4 = 0;
    bool FSwitches[3] = {false, false, false};
    qint32 FInt5 = 0;
    qint32 FInt6 = 0;
    QString FText3;
    QString FRootFieldPath;
    QString FFixedSourceTransText;
    QString FSourceTransText;
    QString FPolishSourceTransText;
};

class TCatRtfItem : public TCustomCatRtfItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatRtfItem();
    ~TCatRtfItem() override;
};

// The signatures of the RTF catalogue files, newest first.
QStringList RtfFormSignatures();
QStringList RtfPrintSignatures();
