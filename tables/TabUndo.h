#pragma once
// The undo and redo lists of the tables, their items and the clip objects that travel with
// copied cells. Items act on a table window through TTabEditTarget, which the window implements, and
// so replay window operations.
#include "lib/items/UndoBase.h"
#include "tables/TabData.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

// An object attached to a copied cell; the object is owned.
struct TTabClipObject {
    TTabClipObject(qint32 row, qint32 key, QObject *object, qint32 col) : Row(row), Col(col), Object(object), Key(key) {}
    ~TTabClipObject() { delete Object; }
    TTabClipObject(const TTabClipObject &) = delete;
    TTabClipObject &operator=(const TTabClipObject &) = delete;
    qint32 Row;
    qint32 Col;
    QObject *Object;
    qint32 Key;
};

class TObjectsCollection2 {
public:
    void Add(std::unique_ptr<TTabClipObject> object) { FItems.push_back(std::move(object)); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TTabClipObject *At(int i) const { return FItems[size_t(i)].get(); }
    TTabClipObject *FindClipObject(qint32 row, qint32 col) const;
    TTabClipObject *FindByKey(qint32 key) const;

private:
    std::vector<std::unique_ptr<TTabClipObject>> FItems;
};

// The program's clip objects of its clipboard of table cells.
TObjectsCollection2 &GlobalClipObjects();
TTabClipObject *FindGlobalClipObject(qint32 key);

// The window operations the undo items replay.
class TTabEditTarget {
public:
    virtual ~TTabEditTarget() = default;
    virtual TCustomTabData *TargetTable() const = 0;
    virtual TTabPos TargetCurrentCell() const = 0;
    virtual TTabPos TargetSelStart() const = 0;
    virtual TTabPos TargetSelEnd() const = 0;
    virtual void TargetSetSelection(TTabPos start, TTabPos end) = 0;
    // Moves to the cell collapsing the selection and shows it.
    virtual void RestoreSelection(TTabPos cell) = 0;
    virtual void TargetSetCurrentCell(TTabPos cell) = 0;
    // The selected cells as clipboard text (TAB between cells, CR LF after rows), with their objects.
    virtual QString SelectionToText(TObjectsCollection2 *objects) = 0;
    // Pastes at the current cell; answers the rows pasted.
    virtual qint32 PasteText(const QString &text, const TObjectsCollection2 *objects) = 0;
    virtual bool TargetInsertRowAt(qint32 row) = 0;
    virtual bool TargetDeleteRowAt(qint32 row) = 0;
    virtual bool TargetSetCellText(qint32 row, qint32 cell, bool force, const QString &text) = 0;
    virtual QString TargetCellEditText(qint32 row, qint32 column) = 0;
    virtual void TargetCloseEditor() = 0;
    virtual void TargetRepaint() = 0;
    virtual qint32 TargetRowCount() const = 0;
};

class TUndoItem : public TCustomUndoItem {
public:
    bool CanUndo = true;
    QString GetCaption() const override { return QStringLiteral("???"); }
    virtual QString GetRedoCaption() const { return GetCaption(); }
    QString GetReverseCaption() const override { return GetRedoCaption(); }
    virtual std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) { return nullptr; }
    virtual void Apply(TTabEditTarget &window) {}
    static void RestoreSelection(TTabEditTarget &window, TTabPos cell) { window.RestoreSelection(cell); }
};

class TUndoInsRow : public TUndoItem {
public:
    explicit TUndoInsRow(TTabEditTarget &window) : Cell(window.TargetCurrentCell()) {}
    TTabPos Cell;
    QString GetCaption() const override;
    QString GetRedoCaption() const override;
    std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) override;
    void Apply(TTabEditTarget &window) override;
};

class TUndoDelRow : public TUndoItem {
public:
    // Records the selected rows in full.
    explicit TUndoDelRow(TTabEditTarget &window);
    TUndoDelRow() = default;
    TTabPos Cell;
    QString Text;
    TObjectsCollection2 Objects;
    QString GetCaption() const override;
    QString GetRedoCaption() const override;
    std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) override;
    void Apply(TTabEditTarget &window) override;
};

class TUndoDel : public TUndoItem {
public:
    explicit TUndoDel(TTabEditTarget &window);
    TTabPos SelStart;
    TTabPos Cell;
    QString Text;
    TObjectsCollection2 Objects;
    QString GetCaption() const override;
    QString GetRedoCaption() const override;
    std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) override;
    void Apply(TTabEditTarget &window) override;
};

class TUndoPaste : public TUndoDelRow {
public:
    TUndoPaste(TTabEditTarget &window, const QString &pasted);
    qint32 AppendedRows = 0;
    qint32 TextRows = 0;
    qint32 TextCols = 0;
    QString GetCaption() const override;
    QString GetRedoCaption() const override;
    std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) override;
    void Apply(TTabEditTarget &window) override;
    // Lines and the largest number of cells of a clipboard text.
    static void Measure(const QString &text, qint32 &rows, qint32 &cols);
};

class TUndoCell : public TUndoDelRow {
public:
    // Records the current cell (as its data column), its edit text and its object.
    explicit TUndoCell(TTabEditTarget &window);
    QString GetCaption() const override;
    QString GetRedoCaption() const override { return GetCaption(); }
    std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) override;
    void Apply(TTabEditTarget &window) override;
};

// One cell before a replacement: data column, row and its edit text.
struct TUnduReplaceItem {
    qint32 Col = 0;
    qint32 Row = 0;
    QString Text;
};

// The cells a replace run changed, newest first; undone in one step.
class TUndoReplace : public TUndoItem {
public:
    // Entries before the user is asked whether older ones may be dropped.
    static constexpr qint32 KMaxEntries = 0x7FFFFFF;
    std::vector<TUnduReplaceItem> Items; // newest first
    bool Confirmed = false;
    // Records the current cell before it is replaced; false when the user declined to go on.
    bool AddReplace(TTabEditTarget &window);
    qint32 Count() const { return qint32(Items.size()); }
    QString GetCaption() const override;
    std::unique_ptr<TUndoItem> CreateInverse(TTabEditTarget &window) override;
    void Apply(TTabEditTarget &window) override;
    // The limit tests lower to reach the question without millions of entries.
    qint32 MaxEntries = KMaxEntries;

private:
    void Record(TTabEditTarget &window, TTabPos cell);
};

class TTabUndo : public TCustomUndoRedo {
public:
    static constexpr int UndoDepth = 10;
    TTabUndo(QObject *owner, TCustomTabData *table);
    ~TTabUndo() override;
    bool Locked = false;
    bool Replaying = false;
    TCustomTabData *Table() const { return FTable.data(); }

    // Takes the item over in every case; false when the user declined an operation that can no
    // longer be undone.
    bool AddUndoItem(std::unique_ptr<TUndoItem> item);
    bool AddItemKeepRedo(std::unique_ptr<TUndoItem> item);
    void Undo();
    void Redo();
    TUndoItem *LastItem() const { return static_cast<TUndoItem *>(Last()); }

private:
    bool AddItem(std::unique_ptr<TUndoItem> item, bool clearRedo);
    void Replay(bool undo);
    QPointer<TCustomTabData> FTable;
};
