#pragma once
// The table model of a synchronisation of two catalogue sides: per row a value on the left, a
// direction (to the right, to the left, unchanged) and a value on the right. Its user sets the row
// collection and the class of its rows (objects publishing LeftStr, Direction, RightStr and a
// hint); without them the table is empty.
#include <QObject>
#include <QPointer>

class TDBTabData;
class TImageList;
class TLookUp;
class TObjectCollection;
class TQXDBRecord;
class TCustomQXField;
class TPropertyStringField;
class TPropertyLookUpField;
class TEventStringField;
struct TStreamClass;

class TDM_SynchroCat : public QObject {
    Q_OBJECT
public:
    explicit TDM_SynchroCat(QObject *owner = nullptr);
    ~TDM_SynchroCat() override;

    TQXDBRecord *T_TabRow() const { return FTabRow; }
    TDBTabData *TD_TabRow() const { return FTable; }
    TLookUp *LUp_Directions() const { return FDirections; }
    TImageList *IL_Directions() const { return FImages; }
    TQXDBRecord *D_Data() const { return FData; }
    TEventStringField *PF_ItemsCount() const { return FItemsCount; }

    // The rows (not owned; none: no rows).
    TObjectCollection *GetRows() const { return FRows; }
    void SetRows(TObjectCollection *rows) { FRows = rows; }
    // The class of the row objects whose hints the table shows.
    const TStreamClass *GetRowClass() const { return FRowClass; }
    void SetRowClass(const TStreamClass *rowClass) { FRowClass = rowClass; }

    // The table's number of rows: the collection's count, 0 without one.
    qint32 RowCount() const;
    // A row of the registered class: its hint with "|" turned into "@"; other hints stay.
    void GetRowHint(QString &hint) const;

private:
    TQXDBRecord *FTabRow;
    TDBTabData *FTable;
    TLookUp *FDirections;
    TImageList *FImages;
    TQXDBRecord *FData;
    TEventStringField *FItemsCount;
    TObjectCollection *FRows = nullptr;
    const TStreamClass *FRowClass = nullptr;
};
// The program's synchronisation table, created by the shell's start-up; none before.
TDM_SynchroCat *DM_SynchroCat();

// The glyphs users may give to their own entries: an image list and its look-up of ten entries.
class TDM_UserGlyphs : public QObject {
    Q_OBJECT
public:
    explicit TDM_UserGlyphs(QObject *owner = nullptr);
    ~TDM_UserGlyphs() override;
    TImageList *ImageList() const { return FImages; }
    TLookUp *LookUp() const { return FLookUp; }
    // The number of images the list held at creation.
    qint32 PredefinedGlyphCount() const { return FPredefined; }

private:
    TImageList *FImages;
    TLookUp *FLookUp;
    qint32 FPredefined;
};
// The program's user glyphs, created by the shell's start-up; none before.
TDM_UserGlyphs *DM_UserGlyphs();
