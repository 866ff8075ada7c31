#pragma once
// One document of a catalogue item (data sheet, manual, video) and the look-ups that caption its
// types, tree levels, file states and file types.
//
// Stored form (no registration code): int32 Level, Caption, Hint, FileName, one byte Visible,
// Pages, Destination, int32 CaptionTyp, int32 Typ. The three integers write 255 (undefined) as
// 0x80000001 and read anything outside 0..255 as undefined. FileName keeps its case as stored.
//
// A file name ":" + path is relative to the shared documentation folder. Expanding it turns "\"
// into "/" and canonicalises; a result outside the folder means the document has no file, so a
// stored ".." or absolute path never leads elsewhere. The stored text itself stays as read.
#include "lib/items/LinesItem.h"

#include <QObject>

class TCatItem;
class TLookUp;
class TImageList;

// The shared documentation folder (documents of every catalogue); set at start-up and by tests.
QString SharedDocumentationFolder();
void SetSharedDocumentationFolder(const QString &folder);

// Document type of CaptionTyp that follows its predecessor.
constexpr qint32 KDocRelatedTyp = 250;
// DocFileType of a file that is no known document.
constexpr qint32 KDocUnknownFileType = 255;

class TDocItem0 : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Typ READ GetTyp WRITE SetTyp)
    Q_PROPERTY(qint32 CaptionTyp READ GetCaptionTyp WRITE SetCaptionTyp)
    Q_PROPERTY(qint32 Level READ GetLevel WRITE SetLevel)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(qint32 FileState READ GetFileState)
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(QString FileName READ GetFileName WRITE SetFileName)
    Q_PROPERTY(QString Pages READ GetPages WRITE SetPages)
    Q_PROPERTY(QString Destination READ GetDestination WRITE SetDestination)
    Q_PROPERTY(bool IsDocItem READ IsDocItem)
    Q_PROPERTY(bool IsParentRelatedDocItem READ IsParentRelatedDocItem)
    Q_PROPERTY(qint32 DocFileType READ GetDocFileType)
    ZRG_LINES_ITEM()
public:
    TDocItem0();
    ~TDocItem0() override;

    // Byte fields as integers: 255 reads as the undefined integer; writing the undefined integer
    // or a value outside 0..255 stores 255.
    qint32 GetTyp() const override { return ByteToInt(FTyp); }
    void SetTyp(qint32 value) override { FTyp = IntToByte(value); }
    qint32 GetCaptionTyp() const { return ByteToInt(FCaptionTyp); }
    void SetCaptionTyp(qint32 value) { FCaptionTyp = IntToByte(value); }
    qint32 GetLevel() const { return ByteToInt(FLevel); }
    void SetLevel(qint32 value) { FLevel = IntToByte(value); }
    quint16 GetTreeLevel() const override { return FLevel; }
    bool GetVisible() const override { return FVisible; }
    void SetVisible(bool value) override { FVisible = value; }
    qint32 GetFileState() const { return 0; }

    // The own caption; else the document-types caption of CaptionTyp.
    QString GetCaption() const override;
    void SetCaption(const QString &value) override { FCaption = value; }
    QString GetHint() const override { return FHint; }
    void SetHint(const QString &value) override { FHint = value; }
    // The expanded file name (see the header); empty when the name leaves the documentation folder.
    QString GetFileName() const;
    // Trimmed; a value beginning with the documentation folder (any case) becomes ":" + the rest;
    // Polish letters fold.
    void SetFileName(const QString &value);
    // The file name as stored.
    QString GetStoredFileName() const { return FFileName; }
    QString GetPages() const { return FPages; }
    void SetPages(const QString &value) { FPages = value.trimmed(); }
    QString GetDestination() const { return FDestination; }
    void SetDestination(const QString &value) { FDestination = value.trimmed(); }

    // The caption names a documents-catalogue entry: "<" + at least one character + ">".
    bool IsDocItem() const;
    bool IsParentRelatedDocItem() const { return GetCaptionTyp() == KDocRelatedTyp; }
    // 0 PDF, 1 SWF, 2 WMV by the expanded file name's extension; 255 otherwise.
    qint32 GetDocFileType() const;
    qint16 GetImageIndex() const override;
    // The page to open first (see Pages): 1 for none.
    qint32 GetFirstPage() const;
    bool HasNoOwnCaption() const { return FCaption.isEmpty(); }
    // Visible with a caption that is not blank.
    bool IsShown() const;
    qint32 GetCaptionTypImageIndex() const;
    // No caption of its own nor from CaptionTyp.
    bool IsEmpty() const override;
    // The documents-catalogue entry the document stands for; none here.
    TCatItem *GetCatItem() const override { return nullptr; }
    // Opens the expanded file through the program's link opener when it is a known document type
    // that exists; false otherwise.
    bool OpenDocument() const;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    static qint32 ByteToInt(quint8 value);
    static quint8 IntToByte(qint32 value);
    static quint8 ReadByteField(TObjectStream &stream);
    quint8 FLevel = 0;
    quint8 FTyp = 255;
    quint8 FCaptionTyp = 255;
    bool FVisible = true;
    QString FCaption, FHint, FFileName, FPages, FDestination;
};

// The look-ups of documents: types, levels, file states, file types.
class TDM_DocItem : public QObject {
    Q_OBJECT
public:
    explicit TDM_DocItem(QObject *owner = nullptr);
    ~TDM_DocItem() override;
    TLookUp *LUp_Types() const { return FTypes; }
    TLookUp *LUp_Level() const { return FLevel; }
    TLookUp *LUp_FileState() const { return FFileState; }
    TLookUp *LUp_FileTypes() const { return FFileTypes; }

private:
    TLookUp *FTypes, *FLevel, *FFileState, *FFileTypes;
};
// The program's one documents module, made on first use.
TDM_DocItem &DM_DocItem();
