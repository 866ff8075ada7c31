#pragma once
// Label styles: what a label of an installation item shows and how. A style (TCatLabelStyleItem,
// 727) holds one field item (TLabelFieldItem) per visible, column-visible field of its item record
// and three groups of rows (TLabelRow) above the shelf line, below it and beside the text; a row
// lists controls (TLabelFieldControl), each showing one field item.
//
// Stream: the description-pair record, byte DisplayStyle, int32 n and n field items (field name,
// then the field values of DM_CatLabelStyles().R_Item), then TopRows, BottomRows, SideRows, each
// int32 count and count rows (the field values of R_Row, int32 count and the field names of its
// controls). The item record of a style being read is the loading record (SetLoadingRecord).
#include "catalogue/items/CatItemLayers.h"
#include "records/fields/QXFieldCore.h"

#include <QPainterPath>
#include <QPointer>
#include <QRect>

#include <memory>
#include <vector>

class QPainter;
class TCatLabelStyleItem;
class TCustomLabelObject;
class TCustomQXDBRecord;
class TCustomQXField;
class TDrawDevice;
class TFileVerInfo;

class TLabelFieldItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString TextBefore READ GetTextBefore WRITE SetTextBefore)
    Q_PROPERTY(QString TextAfter READ GetTextAfter WRITE SetTextAfter)
    Q_PROPERTY(bool HideIfEmpty READ GetHideIfEmpty WRITE SetHideIfEmpty)
    Q_PROPERTY(bool AddTabCaption READ GetAddTabCaption WRITE SetAddTabCaption)
    Q_PROPERTY(bool AddUnits READ GetAddUnits WRITE SetAddUnits)
    Q_PROPERTY(QString DisplayText READ GetDisplayText)
    ZRG_LINES_ITEM()
public:
    TLabelFieldItem();
    explicit TLabelFieldItem(TCustomQXField *field);
    ~TLabelFieldItem() override;

    // The field name, looked up in Record (none when missing), then the item's values.
    void LoadFor(TCustomQXDBRecord *record, TObjectStream &stream);
    void Store(TObjectStream &stream) override;

    TCustomQXField *GetField() const { return FField.data(); }
    void SetField(TCustomQXField *field) { FField = field; }
    TCustomQXField *GetTempField() const { return FTempField.data(); }
    void SetTempField(TCustomQXField *field) { FTempField = field; }
    QString FieldName() const;
    void SwapFields();
    // No field, or a field that belongs to no record.
    bool IsOrphan() const;

    QString GetTextBefore() const { return FTextBefore; }
    void SetTextBefore(const QString &value) { FTextBefore = value; }
    QString GetTextAfter() const { return FTextAfter; }
    void SetTextAfter(const QString &value) { FTextAfter = value; }
    bool GetHideIfEmpty() const { return FHideIfEmpty; }
    void SetHideIfEmpty(bool value) { FHideIfEmpty = value; }
    bool GetAddTabCaption() const { return FAddTabCaption; }
    void SetAddTabCaption(bool value) { FAddTabCaption = value; }
    bool GetAddUnits() const { return FAddUnits; }
    void SetAddUnits(bool value) { FAddUnits = value; }
    // The composed text for the record's current item (see the source).
    QString GetDisplayText() const;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QPointer<TCustomQXField> FField, FTempField;
    QString FTextBefore, FTextAfter = QStringLiteral(" ");
    bool FHideIfEmpty = true, FAddTabCaption = false, FAddUnits = false;
};

class TLabelFieldControl : public TLinesItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Editor display states.
    enum : quint8 { dsNormal = 1, dsCurrent = 4, dsUnderMouse = 8, dsCurrentUnderMouse = 16 };

    TLabelFieldControl();
    explicit TLabelFieldControl(TLabelFieldItem *item);
    ~TLabelFieldControl() override;

    // The field name; the style's item of that name (none when it has none).
    void LoadFor(TCatLabelStyleItem *style, TObjectStream &stream);
    void Store(TObjectStream &stream) override;

    TLabelFieldItem *GetLabelField() const { return FItem; }
    void SetLabelField(TLabelFieldItem *item) { FItem = item; }
    QString GetDisplayText() const;
    // The text trimmed at the start and/or end as the trim flags say.
    QString GetTrimmedText() const;

    // Layout values (not stored).
    QRect Bounds;
    bool TrimStart = false, TrimEnd = false;
    quint8 DisplayState = dsNormal;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TLabelFieldItem *FItem = nullptr;
};

class TLabelRow : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Align READ GetAlign WRITE SetAlign)
    Q_PROPERTY(qint32 BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool WholeRowBorder READ GetWholeRowBorder WRITE SetWholeRowBorder)
    Q_PROPERTY(bool DelBeginAndEndSpaces READ GetDelBeginAndEndSpaces WRITE SetDelBeginAndEndSpaces)
    Q_PROPERTY(QString DisplayText READ GetDisplayText)
    Q_PROPERTY(QString DXFDisplayText READ GetDXFDisplayText)
    ZRG_LINES_ITEM()
public:
    enum : qint32 { alLeft = 1, alCentre = 2, alRight = 3 };
    enum : quint8 { ssNormal = 1, ssSelected = 8 };

    TLabelRow();
    ~TLabelRow() override;

    void LoadFor(TCatLabelStyleItem *style, TObjectStream &stream);
    void Store(TObjectStream &stream) override;

    qint32 GetAlign() const { return FAlign; }
    // 0 or less stores 1.
    void SetAlign(qint32 value) { FAlign = value <= 0 ? alLeft : value; }
    qint32 GetBorderStyle() const { return FBorderStyle; }
    // Negative stores 0.
    void SetBorderStyle(qint32 value) { FBorderStyle = value < 0 ? 0 : value; }
    bool GetWholeRowBorder() const { return FWholeRowBorder; }
    void SetWholeRowBorder(bool value) { FWholeRowBorder = value; }
    bool GetDelBeginAndEndSpaces() const { return FDelSpaces; }
    void SetDelBeginAndEndSpaces(bool value) { FDelSpaces = value; }
    // The controls' texts joined by one blank where both sides are non-empty, trimmed when
    // DelBeginAndEndSpaces.
    QString GetDisplayText() const;
    QString GetDXFDisplayText() const;
    // Every control's item hides when empty and the text is blank.
    bool IsEmptyRow() const;

    qint32 GetControlCount() const { return qint32(FControls.size()); }
    TLabelFieldControl *GetControl(qint32 index) const;
    // Appended or inserted (index clamped); the row owns it.
    void InsertControl(qint32 index, TLabelFieldControl *control);
    void AddControl(TLabelFieldControl *control) { InsertControl(GetControlCount(), control); }
    // Removed and freed when it is in the row; false otherwise.
    bool RemoveControl(TLabelFieldControl *control);
    // Removed without freeing (the caller owns it); none when it is not in the row.
    TLabelFieldControl *TakeControl(TLabelFieldControl *control);
    // Every control of the item, last first.
    void RemoveItem(const TLabelFieldItem *item);
    TLabelFieldControl *ControlAt(const QPoint &point) const;
    qint32 IndexOfControl(const TLabelFieldControl *control) const;

    // Layout values (not stored).
    QString Text;
    bool Empty = false;
    qint32 TextLeft = 0, Top = 0, TextWidth = 0, Height = 0, FrameLeft = 0, FrameRight = 0;
    // The band across the whole group (the editor's drop places).
    qint32 BandLeft = 0, BandWidth = 0;
    quint8 SelectionState = ssNormal;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<std::unique_ptr<TLabelFieldControl>> FControls;
    qint32 FAlign = alCentre;
    qint32 FBorderStyle = 0;
    bool FWholeRowBorder = true, FDelSpaces = true;
};

using TLabelRows = std::vector<std::unique_ptr<TLabelRow>>;

// The sizes every label drawing and layout starts from.
struct TLabelLayoutConstants {
    qint32 P = 1;     // inner margin
    qint32 H = 0;     // row height
    qint32 G = 1;     // gap
    qint32 W = 0;     // group width (top and bottom rows)
    qint32 TopHeight = 0, BottomHeight = 0, SideHeight = 0;
    qint32 S = 0;     // side column width
    bool HasSide = false;
};

// A frame of a row: its border style and extent.
struct TLabelFrame {
    qint32 Style = 0;
    qint32 Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class TCatLabelStyleItem : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 DisplayStyle READ GetDisplayStyle WRITE SetDisplayStyle)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 727;
    enum TGroup : quint8 { grTop = 0, grBottom = 1, grSide = 2 };

    TCatLabelStyleItem();
    ~TCatLabelStyleItem() override;

    // Uses the loading record (SetLoadingRecord) as the item record.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool IsEmpty() const override { return false; }

    TCustomQXDBRecord *GetItemRecord() const { return FRecord.data(); }
    void SetItemRecord(TCustomQXDBRecord *record) { FRecord = record; }
    // Expires when the style is freed (a window that shows a working copy learns that it is gone).
    std::weak_ptr<const void> LifeToken() const { return FLife.Token; }
    // The record styles being read take as their item record.
    static void SetLoadingRecord(TCustomQXDBRecord *record);
    static TCustomQXDBRecord *LoadingRecord();

    qint32 GetItemCount() const { return qint32(FItems.size()); }
    TLabelFieldItem *GetItem(qint32 index) const;
    TLabelFieldItem *FindFieldItem(const QString &fieldName) const;
    qint32 IndexOfItem(const TLabelFieldItem *item) const;
    bool IsOrphan() const;
    void SwapFields();

    TLabelRows &Rows(TGroup group) { return FRows[group]; }
    const TLabelRows &Rows(TGroup group) const { return FRows[group]; }
    TLabelRows &TopRows() { return FRows[grTop]; }
    TLabelRows &BottomRows() { return FRows[grBottom]; }
    TLabelRows &SideRows() { return FRows[grSide]; }

    TLabelFieldControl *FindControlOfField(const TCustomQXField *field) const;
    TLabelRow *FindRowOfControl(const TLabelFieldControl *control) const;
    // The first row whose text rectangle, or whose band across the whole group, holds the point.
    TLabelRow *RowAt(const QPoint &point) const;
    TLabelRow *RowBandAt(const QPoint &point) const;
    void RemoveControl(TLabelFieldControl *control);
    // The item's controls leave every row, then the item is freed.
    void DeleteItem(TLabelFieldItem *item);
    // Nothing for the own record; else new items for Record's shown fields and one empty row per
    // group.
    void ResetForRecord(TCustomQXDBRecord *record);
    // Every shown field of the record without an item gets one at its index.
    void AddMissingFieldItems();
    // The editor's sample record and back.
    void UseSampleRecord(TCustomQXDBRecord *record);
    void RestoreRecord();

    // 255 reads as the undefined integer; undefined, negative and values above 255 store 255.
    qint32 GetDisplayStyle() const;
    void SetDisplayStyle(qint32 value);

    // The sizes measured with the painter's font; empty rows count only with countEmpty.
    TLabelLayoutConstants MeasureConstants(QPainter &painter, bool countEmpty, bool dxf = false) const;
    // The editor's layout of rows and controls about (x, y).
    TLabelLayoutConstants Layout(QPainter &painter, qint32 x, qint32 y, bool dxf = false);
    // Draws a label from (x0, y0) to (x1, y1) with its text on side Position; sets the label's
    // Width, Above and Below when one is given.
    void DrawLabel(TDrawDevice &device, qint32 x0, qint32 y0, qint32 dotSize, TCustomLabelObject *label,
                   quint8 position, qint32 x1, qint32 y1);
    // The frames DrawRows gives the non-empty rows of a group at (x, y) with width w (the bottom
    // group continues the frames of the top group).
    std::vector<TLabelFrame> GroupFrames(QPainter &painter, TGroup group, qint32 x, qint32 y, qint32 w,
                                         bool countEmpty) const;
    // The outline of a frame (empty for style 0 and unknown styles).
    static QPainterPath FramePath(const TLabelFrame &frame, qint32 h, qint32 p);

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void DrawRows(QPainter &painter, TGroup group, qint32 x, qint32 y, qint32 w, bool countEmpty);

    // Every style has its own token, also a copy.
    struct TLife {
        TLife() = default;
        TLife(const TLife &) {}
        TLife &operator=(const TLife &) { return *this; }
        std::shared_ptr<const void> Token = std::make_shared<int>(0);
    };

    QPointer<TCustomQXDBRecord> FRecord, FRealRecord;
    std::vector<std::unique_ptr<TLabelFieldItem>> FItems;
    TLabelRows FRows[3];
    quint8 FDisplayStyle = 0;
    TLife FLife;
};

// The signatures of label-style catalogue files (".lab").
TFileVerInfo &LabelStyleFileVerInfo();
// Label-style catalogue files are read and written only while this is on (on at start, the
// application's start-up turns it off).
bool &LabelStyleFilesEnabled();
