#pragma once
// Combo boxes and list boxes filled from a look-up: one line per entry (its caption, IdStr or Id
// with its glyph or picture), disabled entries greyed. The combo box offers the look-up's edit
// entry as its last line, which opens the look-up's item editor and then restores the selection.
// They are a QComboBox and a QListWidget with item delegates, derived from Qt directly because the
// controls' own box bases lie in a higher layer.
#include "records/lookups/LookUp.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>

class TCustomLookUpComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCustomLookUpComboBox(QWidget *parent = nullptr);

    virtual void SetAddEditItem(bool) {}
    virtual bool GetAddEditItem() const { return false; }
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    int Alignment() const { return FAlignment; }
    void SetAlignment(int value);
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int value) { FPictureWidth = value; }
    bool LookUpDropDown = true;
    bool ReadOnly = false;
    // The height of every line (0: from the font).
    int ItemHeight() const;
    void SetItemHeight(int value);
    // Fired with the line index and its rectangle; decides the drawing when assigned.
    std::function<void(QWidget *control, int index, const QRect &rect, quint32 state)> OnDrawItem;
    TLookUpMeasureItemEvent OnMeasureItem;

    // The control's text: the selected line's, or a text that matches no line.
    QString Text() const { return FText; }
    // Selects the line equal to the text (none when absent) and keeps the text.
    void SetText(const QString &text);
    QString LastConfirmedText() const { return FLastConfirmedText; }

    virtual int GetPictureWidth() const;
    virtual int GetItemCount() const { return 0; }
    virtual QString GetDisplayText(int index, bool inEdit) const;
    virtual QString GetItemCaption(int index) const;
    virtual QString GetItemHint(int index) const;
    virtual QImage GetItemGlyph(int index) const;
    virtual TLookUpPicture GetItemPicture(int index) const { return {}; }
    virtual QString GetItemIdStr(int index) const { return {}; }
    virtual qint32 GetItemId(int index) const { return qint32(0x80000001); }
    virtual bool IsItemEnabled(int index) const { return true; }
    virtual void EditItems() {}
    virtual void RefillItems();

    // The call-back handed to the look-up's item editing.
    void SetTextFromList(QObject *sender, const QString &newText, const QString &textPrefix);
    // The change handling of a chosen line (also run by SetTextFromList).
    virtual void Change();
    // Draws a line of the drop-down list (inEdit false) or the edit part.
    virtual void DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state, bool inEdit);
    // The height of a line.
    virtual int MeasureItem(int index);
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void BaseDrawItem(QPainter &painter, int index, QRect rect, quint32 state, bool inEdit);

    QString FLastConfirmedText;
    QString FText;

private:
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaption;
    int FAlignment = 0;
    int FPictureWidth = 0;
    int FItemHeight = 0;
    bool FInChange = false;
};

// The look-up a box offers its lines from: registered with it while set, dropped when it goes; a
// change of its entries fills the lines anew. Answers for the line of each entry.
class TLookUpBoxSource : public TLookUpUser {
public:
    TCustomLookUp *LookUp() const { return FLookUp.data(); }
    void LookUpChanged(TCustomLookUp *) override { RefillLines(); }
    void LookUpFreed(TCustomLookUp *lookUp) override;

protected:
    ~TLookUpBoxSource() override;
    // Takes the look-up and registers the box with it; false when it is the one set already.
    bool TakeLookUp(QObject *box, TCustomLookUp *value);
    // The box fills its lines from the look-up.
    virtual void RefillLines() = 0;
    // The entry of a line; none outside the look-up's entries.
    TCustomLookUpItem *Entry(int index) const;
    int EntryCount() const;
    QString EntryIdStr(int index) const;
    // The undefined Id for a line without entry.
    qint32 EntryId(int index) const;
    // A line without entry is enabled; one with an entry while the box and the entry are.
    bool EntryEnabled(int index, bool boxEnabled) const;
    QPointer<TCustomLookUp> FLookUp;

private:
    // The box as the look-up knows its user.
    QObject *FUser = nullptr;
};

// A box B (combo or list) whose lines are the look-up's entries: the answers for a line come from
// its entry, the box's own answers stand for a line without one.
template <class B> class TLookUpEntryBox : public B, public TLookUpBoxSource {
public:
    using B::B;
    using TLookUpBoxSource::LookUp;

    // The look-up's picture width unless the box sets its own.
    int GetPictureWidth() const override;
    int GetItemCount() const override { return EntryCount(); }
    QString GetItemCaption(int index) const override;
    QString GetItemHint(int index) const override;
    QImage GetItemGlyph(int index) const override;
    TLookUpPicture GetItemPicture(int index) const override;
    QString GetItemIdStr(int index) const override { return EntryIdStr(index); }
    qint32 GetItemId(int index) const override { return EntryId(index); }
    bool IsItemEnabled(int index) const override { return EntryEnabled(index, this->isEnabled()); }

protected:
    void RefillLines() override { this->RefillItems(); }

private:
    // The answer from a line's entry, else the box's own.
    template <class FromEntry, class Own> auto EntryOr(int index, FromEntry fromEntry, Own own) const
    {
        const TCustomLookUpItem *item = Entry(index);
        return item ? fromEntry(*item) : own();
    }
};

extern template class TLookUpEntryBox<TCustomLookUpComboBox>;

class TLookUpComboBox0 : public TLookUpEntryBox<TCustomLookUpComboBox> {
    Q_OBJECT
public:
    using TLookUpEntryBox<TCustomLookUpComboBox>::TLookUpEntryBox;
    ~TLookUpComboBox0() override;

    void SetLookUp(TCustomLookUp *value);

    bool GetAddEditItem() const override { return FLookUp && FLookUp->AddEditItem(); }
    void EditItems() override;
    void DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state, bool inEdit) override;
    int MeasureItem(int index) override;
};

class TLookUpComboBox : public TLookUpComboBox0 {
    Q_OBJECT
public:
    using TLookUpComboBox0::TLookUpComboBox0;
};

class TCustomLookUpListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCustomLookUpListBox(QWidget *parent = nullptr);

    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    int Alignment() const { return FAlignment; }
    void SetAlignment(int value);
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int value) { FPictureWidth = value; }
    int ItemHeight() const;
    void SetItemHeight(int value);
    // Lines in columns of fixed height when above 0.
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    std::function<void(QWidget *control, int index, const QRect &rect, quint32 state)> OnDrawItem;
    TLookUpMeasureItemEvent OnMeasureItem;
    // Whether the lines' hints replace the control's hint (its own hint was empty at the refill).
    bool ShowsEntryHints() const { return FShowEntryHints; }
    // The control's own hint.
    void SetHint(const QString &hint);

    virtual int GetPictureWidth() const;
    virtual int GetItemCount() const { return 0; }
    virtual QString GetItemCaption(int index) const { return {}; }
    virtual QString GetItemHint(int index) const { return {}; }
    virtual QImage GetItemGlyph(int index) const { return {}; }
    virtual TLookUpPicture GetItemPicture(int index) const { return {}; }
    virtual QString GetItemIdStr(int index) const { return {}; }
    virtual qint32 GetItemId(int index) const { return qint32(0x80000001); }
    virtual bool IsItemEnabled(int index) const { return true; }
    virtual void RefillItems();
    virtual void DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state);
    virtual int MeasureItem(int index);
    // Selects the line of the text (none when absent).
    void SetText(const QString &text);
    QString Text() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void BaseDrawItem(QPainter &painter, int index, QRect rect, quint32 state);

private:
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaption;
    int FAlignment = 0;
    int FPictureWidth = 0;
    int FItemHeight = 0;
    int FColumns = 0;
    bool FShowEntryHints = true;
    bool FHintFromEntry = false;
};

extern template class TLookUpEntryBox<TCustomLookUpListBox>;

class TLookUpListBox0 : public TLookUpEntryBox<TCustomLookUpListBox> {
    Q_OBJECT
public:
    using TLookUpEntryBox<TCustomLookUpListBox>::TLookUpEntryBox;
    ~TLookUpListBox0() override;

    void SetLookUp(TCustomLookUp *value);

    void DrawItem(QPainter &painter, int index, const QRect &rect, quint32 state) override;
    int MeasureItem(int index) override;
};

class TLookUpListBox : public TLookUpListBox0 {
    Q_OBJECT
public:
    using TLookUpListBox0::TLookUpListBox0;
};
