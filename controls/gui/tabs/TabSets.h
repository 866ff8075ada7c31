#pragma once
// Tab strips whose tabs are addressed only by their original index: the tab list with its items,
// selection and its events, the link to a notebook, per-tab hints, keyboard accelerators, the
// user's customisation (reorder by dragging, remove by dragging out, insert, rename, reset) and
// the storing of that customisation in the settings store. Widths, layout and drawing belong to
// the painted variants (TabSetDrawing). The customisation is stored in display order with an integer
// count (bounded when read), so a reordered strip comes back as the user left it.
#include "lib/messages/Exceptions.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class TCustomQXTabSet0;
class TImageList;
class TLinesItem;
class QStackedWidget;

enum class TTabStyle : quint8 { tsStandard, tsEnhanced, tsFlat };
enum class TPaintStyle : quint8 { psCaption, psGlyph, psCaptionGlyph, psPicture, psCaptionPicture, psOwnerDraw };

// Raised by selection handlers: the position it carries becomes the current one.
class ESetTabError : public Exception {
public:
    ESetTabError(const QString &message, int position) : Exception(message), Position(position) {}
    int Position;
};

class TTabs;

class TTabObject {
public:
    explicit TTabObject(TTabs *owner = nullptr) : FOwner(owner) {}

    qint32 OryginalIndex = -1;
    bool Predefinied = true;
    QString ToolBarName;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    QString Hint() const { return FHint; }
    void SetHint(const QString &value) { FHint = value; }
    const QImage &Glyph() const { return FGlyph; }
    // Stores a copy and drops the image index; a null image frees the glyph.
    void SetGlyph(const QImage &glyph);
    qint32 ImageIndex() const { return FImageIndex; }
    // Values below -1 become -1; a change frees the glyph.
    void SetImageIndex(qint32 value);
    const QImage &UserGlyph() const { return FUserGlyph; }
    void SetUserGlyph(const QImage &glyph);
    // Below -1 or undefined reads as -1.
    qint32 UserImageIndex() const;
    void SetUserImageIndex(qint32 value);
    qint32 EffectiveImageIndex() const { return UserImageIndex() != -1 ? UserImageIndex() : FImageIndex; }
    const QImage &EffectiveGlyph() const { return FUserGlyph.isNull() ? FGlyph : FUserGlyph; }
    QString PictureSymbol() const { return FPictureSymbol; }
    void SetPictureSymbol(const QString &symbol);
    // The picture item of the symbol in the tab set's picture catalogue (cached for predefined items).
    TLinesItem *GetPicture();

    // "ToolBarName|PictureSymbol¤N" as stored in forms.
    QString GetItemText() const;
    void SetItemText(const QString &text);
    // The tab text's parts.
    QString GetTextHint() const;
    void SetTextCaption(const QString &caption);
    void SetTextHint(const QString &hint);
    void ResetUserSettings();

    TTabs *Owner() const { return FOwner; }

private:
    friend class TTabs;
    void Changed(bool layout);
    int Position() const;
    TTabs *FOwner;
    bool FEnabled = true;
    bool FVisible = true;
    QString FCaption, FHint;
    QImage FGlyph, FUserGlyph;
    qint32 FImageIndex = -1;
    qint32 FUserImageIndex = -1;
    QString FPictureSymbol;
    TLinesItem *FCachedPicture = nullptr;
};

// The tab texts (caption "|" hint) with their items; owns the items.
class TTabs {
public:
    explicit TTabs(TCustomQXTabSet0 *tabSet = nullptr) : FTabSet(tabSet) {}
    TTabs(const TTabs &) = delete;
    TTabs &operator=(const TTabs &) = delete;

    int Count() const { return int(FEntries.size()); }
    QString Text(int position) const { return position >= 0 && position < Count() ? FEntries[position].Text : QString(); }
    QStringList Texts() const;
    // Appends a text; its item gets the next free original index.
    int Add(const QString &text);
    TTabObject *AddTab(const QString &text);
    void Insert(int position, const QString &text);
    void Delete(int position);
    void Put(int position, const QString &text);
    void Clear();
    void Assign(const QStringList &texts);
    // Moves the text with its item.
    void Move(int from, int to);
    // The item of a position, created when missing; none outside the list.
    TTabObject *GetTabObject(int position);
    TTabObject *TabObjectOfIndex(int originalIndex);
    int NextFreeOriginalIndex() const;
    TTabObject *FindByPictureSymbol(const QString &symbol);
    TCustomQXTabSet0 *TabSet() const { return FTabSet; }
    void SetItem(int position, std::unique_ptr<TTabObject> item);
    int PositionOf(const TTabObject *item) const;

private:
    struct TEntry {
        QString Text;
        std::unique_ptr<TTabObject> Item;
    };
    void Changed();
    TCustomQXTabSet0 *FTabSet;
    std::vector<TEntry> FEntries;
};

class TCustomQXTabSet0 : public QWidget {
    Q_OBJECT
public:
    explicit TCustomQXTabSet0(QWidget *parent = nullptr);
    ~TCustomQXTabSet0() override;

    TTabs &Tabs() { return *FTabs; }
    // Copies the texts, clears the selection and selects position 0 when there are tabs.
    void SetTabs(const QStringList &texts);

    // ---- original indexes
    int PositionToOriginalIndex(int position) const;
    int OriginalIndexToPosition(int index) const;
    int TabIndex() const { return PositionToOriginalIndex(FCurrent); }
    void SetTabIndex(int index) { SelectPosition(OriginalIndexToPosition(index)); }
    int CurrentPosition() const { return FCurrent; }
    TTabObject *TabObjectOfIndex(int index) { return FTabs->TabObjectOfIndex(index); }
    TTabObject *SelectedTabObject();
    QString CaptionAt(int position) const;
    QString HintAt(int position) const;
    QImage GlyphAt(int position) const;
    // The catalogue picture of a tab when it has one (else none; the glyph is GlyphAt).
    TLinesItem *PictureAt(int position);
    int VisibleTabCount();

    // ---- selection
    void SelectPosition(int position);
    bool CanChange(int position);
    int NearestSelectablePosition(int position, bool forward) const;
    bool LastSelectionChanged() const { return FChanged; }
    void ClearSelection();
    void ClearTabs();
    void SetFirstPosition(int position);
    int FirstPosition() const { return FFirst; }

    // ---- changing the tabs
    bool InsertNewTab(int position);
    bool DeleteTab(int position);
    void MoveTab(int cur, int now);
    void ResetTab(int position);
    bool IsCustomizingAllowed() const;

    // ---- properties
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle value);
    TPaintStyle PaintStyle() const { return FPaintStyle; }
    void SetPaintStyle(TPaintStyle value);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int value);
    int StartMargin() const { return FStartMargin; }
    void SetStartMargin(int value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    bool AutoScroll = true;
    qint32 SelectedColor = qint32(0xFF00000F);
    qint32 UnselectedColor = qint32(0xFF000016);
    qint32 BackgroundColor = qint32(0xFF00000F);
    bool DitherBackground = true;
    QPointer<TImageList> Images;
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    int GlyphHMargin() const { return FGlyphHMargin; }
    void SetGlyphHMargin(int value);
    QPointer<QObject> PicturesCat;
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int value);
    int VisibleOnScreenTabs() const { return FVisibleOnScreen; }
    QPointer<QStackedWidget> LinkedControl;
    bool AllowCustomizing = false;
    bool AllowCustomizingOnCustomizing = false;
    // Whether the toolbar customisation dialog is open (set by the window layer).
    static bool ToolbarCustomizing;
    // The colours with "none" resolved.
    qint32 ResolvedUnselectedColor() const;
    qint32 ResolvedBackgroundColor() const;
    QColor FrameColor1() const;
    QColor FrameColor2() const;

    // ---- events
    std::function<void(QObject *sender, int oryginalNewTab, bool &allowChange)> OnBeforeChange;
    std::function<void(QObject *sender, int oryginalNewTab)> OnChange;
    std::function<void(QObject *sender)> OnClick;
    std::function<void(QObject *sender, QPainter &canvas, const QRect &rect, int index, bool selected)> OnDrawTab;
    std::function<void(QObject *sender, int index, int &tabWidth)> OnMeasureTab;
    std::function<void(QObject *sender, int index, bool &allowInsert, QString &caption)> OnInsertTab;
    std::function<void(QObject *sender, int index)> OnEditTab;
    std::function<void(QObject *sender, int index, bool &allowDelete, bool &showDefaultMsg)> OnDeleteTab;
    std::function<void(QObject *sender, int curIndex, int newIndex, bool &allowMove)> OnMoveTab;
    std::function<void(QObject *sender, int index, std::unique_ptr<TTabObject> &tabObject)> OnGetNewTabObject;

    // ---- layout (both painted variants)
    int GetTabWidth(int position);
    // Lays the tabs out from the first position between x0 and x1; answers the number of
    // visible tabs placed and whether they fit.
    int LayoutTabs(int x0, int x1, int first, bool *fit = nullptr);
    // The laid-out tabs: x and width per position from the first displayed one.
    struct TLaidTab {
        int X = 0;
        int Width = 0;
    };
    const QList<TLaidTab> &Laid() const { return FLaid; }
    int LastPosition() const { return FLast; }

    virtual int ItemAtPos(const QPoint &point) { return -1; }
    virtual QRect ItemRect(int position) { return {}; }
    virtual void ScrollLeft() {}
    virtual void ScrollRight() {}
    virtual void MakeSelectedVisible() {}
    // Repaints after a change of the tabs.
    void TabsChanged();
    void InvalidateVisibleCount() { FVisibleCount = -1; }

protected:
    virtual void MeasureTab(int position, int &tabWidth);
    virtual void TabChanged(int originalIndex) {}
    virtual void RebuildEdgeParts() {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The sheet-tab set's drop target rule differs from the card-tab set's.
    virtual int DropTargetAt(const QPoint &point);
    virtual void DrawInsertionMarker(QPainter &painter, int target) {}
    // Selects the tab under a press (the variants choose by their spans).
    virtual void SelectAtPress(const QPoint &point) {}
    int FDropTarget = -1;
    QList<TLaidTab> FLaid;
    int FFirst = 0;
    int FLast = -1;
    int FVisibleOnScreen = 0;
    bool FRelayout = false;
    int FCurrent = -1;

private:
    void UpdateTabHint(const QPoint &pos);
    std::unique_ptr<TTabs> FTabs;
    TTabStyle FStyle = TTabStyle::tsEnhanced;
    TPaintStyle FPaintStyle = TPaintStyle::psCaption;
    int FTabHeight = 20;
    int FStartMargin = 8;
    int FMargin = 5;
    int FNumGlyphs = 1;
    int FGlyphHMargin = 0;
    int FPictureWidth = 0;
    // Widths of captions measured in the current font: the layout asks for each many times.
    QHash<QString, int> FCaptionWidths;
    int FVisibleCount = -1;
    int FDragSource = -1;
    bool FMoving = false;
    bool FChanged = false;
    int FHotHintPosition = -1;
    QString FDesignedHint;
    QPointer<QTimer> FScrollThrottle;
    friend class TTabs;
};

// The customisation of a strip under Key of the settings store.
void SaveTabSetSettings(TCustomQXTabSet0 *tabSet, const QString &key, quint8 storeKind);
void LoadTabSetSettings(TCustomQXTabSet0 *tabSet, const QString &key, quint8 storeKind);
// The largest number of stored tabs read back.
constexpr qint32 KMaxStoredTabs = 4096;
