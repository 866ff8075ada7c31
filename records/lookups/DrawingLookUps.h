#pragma once
// Pick lists of drawing attributes (colours, brush styles, pen widths and styles, the colour
// numbers of drawing files) and of application actions. Entries are computed on request into the
// look-up's scratch entry, each with a small 16-pixel sample as its glyph.
#include "records/lookups/ComputedLookUps.h"

#include <QAction>
#include <QList>
#include <QPointer>

#include <functional>

class TCustomGDILookUp : public TCustomLookUp2 {
    Q_OBJECT
public:
    explicit TCustomGDILookUp(QObject *owner = nullptr);
    bool AddByLayer() const { return FAddByLayer; }
    void SetAddByLayer(bool value);

protected:
    // Fills the scratch entry as the "Wie Ebene" entry.
    TCustomLookUpItem *ByLayerItem(int index) const;
    // The scratch entry of a line of styles: none outside the count, the by-layer entry first when
    // added, else the entry fill makes of the style (the line after the by-layer entry), keyed by
    // the line.
    TCustomLookUpItem *StyleEntry(int index, const std::function<void(int style)> &fill) const;
    // A 16 x 16 glyph in the transparent colour, to draw a sample on.
    static QPixmap EmptyGlyph(bool white = false);

private:
    bool FAddByLayer = false;
};

enum class TLookUpGlyphShape : quint8 { lgs_Square, lgs_Line };

class TColorLookUp : public TCustomGDILookUp {
    Q_OBJECT
public:
    explicit TColorLookUp(QObject *owner = nullptr);
    bool AddDefault() const { return FAddDefault; }
    void SetAddDefault(bool value);
    bool AddByPenBrush() const { return FAddByPenBrush; }
    void SetAddByPenBrush(bool value);
    TLookUpGlyphShape GlyphShape() const { return FGlyphShape; }
    void SetGlyphShape(TLookUpGlyphShape value);
    bool RGBColors = false;
    bool WindowsColors = false;
    // The colour of the user-colour entry.
    qint32 UserColor() const { return FUserColor; }

    int GetCount() const override;
    TCustomLookUpItem *GetItem(int index) const override;
    int IndexOfId(qint32 id) const override;
    int IndexOfCaption(const QString &text) const override;
    // The user-colour entry opens the choice of another colour (the item editing) in lists.
    bool IsEditingEntry(int index) const override;

    // The colour table: 23 standard colours, then 25 system colours.
    static qint32 TableColor(int position);

protected:
    int TableSize() const { return WindowsColors ? 48 : 23; }
    int TableStart() const { return int(FAddDefault) + int(AddByLayer()); }
    void DrawSwatch(QPixmap &glyph, qint32 color, bool system) const;

private:
    bool FAddDefault = false;
    bool FAddByPenBrush = false;
    TLookUpGlyphShape FGlyphShape = TLookUpGlyphShape::lgs_Square;
    mutable qint32 FUserColor = 0;
};

class TDWGColorLookUp : public TColorLookUp {
    Q_OBJECT
public:
    using TColorLookUp::TColorLookUp;
    int GetCount() const override { return 0; }
    TCustomLookUpItem *GetItem(int index) const override;
    int IndexOfId(qint32) const override { return -1; }
};

class TBrushStyleLookUp : public TCustomGDILookUp {
    Q_OBJECT
public:
    using TCustomGDILookUp::TCustomGDILookUp;
    int GetCount() const override { return int(AddByLayer()) + 8; }
    TCustomLookUpItem *GetItem(int index) const override;
};

class TPenWidthLookUp : public TCustomGDILookUp {
    Q_OBJECT
public:
    explicit TPenWidthLookUp(QObject *owner = nullptr);
    int GetCount() const override { return int(AddByLayer()) + 17; }
    TCustomLookUpItem *GetItem(int index) const override;
    void MeasureItem(QObject *control, QPainter &canvas, int &pictureWidth, int &itemHeight, int &textWidth,
                     int index, TDisplayStyle displayStyle) override;
    void DrawItem(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment, const QRect &rect,
                  int pictureWidth, int index, TDisplayStyle displayStyle) override;

protected:
    // Clears the cell and lets the draw handler draw it: the entry left to draw, none when the
    // handler drew it or the line has no entry.
    const TCustomLookUpItem *EntryToDraw(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment,
                                         const QRect &rect, int pictureWidth, int index, TDisplayStyle displayStyle);
};

class TPenStyleLookUp : public TPenWidthLookUp {
    Q_OBJECT
public:
    using TPenWidthLookUp::TPenWidthLookUp;
    int GetCount() const override { return int(AddByLayer()) + 5; }
    TCustomLookUpItem *GetItem(int index) const override;
    void DrawItem(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment, const QRect &rect,
                  int pictureWidth, int index, TDisplayStyle displayStyle) override;
};

class TActionsLookUp;

// One entry of an actions look-up.
class TActionContainer : public QObject {
    Q_OBJECT
public:
    explicit TActionContainer(TActionsLookUp *lookUp = nullptr);
    ~TActionContainer() override;
    QAction *Action() const { return FAction.data(); }
    void SetAction(QAction *action);
    TActionsLookUp *LookUp() const { return FLookUp.data(); }
    // Moves the container into a look-up's list (leaving the previous one).
    void SetLookUp(TActionsLookUp *lookUp);
    bool EntryEnabled = false;

private:
    friend class TActionsLookUp;
    QPointer<QAction> FAction;
    QPointer<TActionsLookUp> FLookUp;
};

class TActionsLookUp : public TCustomLookUp2 {
    Q_OBJECT
public:
    using TCustomLookUp2::TCustomLookUp2;
    ~TActionsLookUp() override;
    // Adds a container for the action.
    TActionContainer *AddAction(QAction *action);
    QList<TActionContainer *> Containers() const;
    int GetCount() const override { return int(FContainers.size()); }
    TCustomLookUpItem *GetItem(int index) const override;
    QAction *GetItemAction(int index) const override;
    void Clear() override;

private:
    friend class TActionContainer;
    QList<QPointer<TActionContainer>> FContainers;
};
