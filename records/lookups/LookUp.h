#pragma once
// Pick lists: a sequence of entries with caption, hint, numeric and text identifiers and an image.
// Look-ups never draw by themselves: they answer questions about their entries, open pop-up lists
// through the list opener of the controls, and tell every control that shows them when their
// entries changed. Groups of look-ups store their data in object streams.
#include "platform/ImageList.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

struct TLookUpListRequest;

class QAction;
class QPainter;
class QPixmap;
class TCustomLookUp;
class TCustomLookUpGroup;
class TCustomLookUpItem;
class TCustomQXDBRecord;
class TLookUpItem;
class TLookUpItems;
class TLinesItem;

// The picture of an entry: a catalogue drawing item, or else a glyph.
struct TLookUpPicture {
    TLinesItem *Item = nullptr;
    QPixmap *Glyph = nullptr;
    bool IsEmpty() const { return !Item && !Glyph; }
};
class TObjectStream;

// Which attribute of a look-up item a field's text holds.
enum class TReturnStr : quint8 { rsCaption, rsHint, rsId, rsIdStr, rsNo };
// What of a look-up entry is shown.
enum class TDisplayStyle : quint8 {
    dsCaption,
    dsGlyph,
    dsCaptionGlyph,
    dsIdStr,
    dsIdStrGlyph,
    dsId,
    dsIdGlyph,
    dsPicture,
    dsCaptionPicture,
    dsIdStrPicture,
    dsIdPicture
};
// The call-back that receives a chosen text: sender, the text and a prefix.
using TSetTextEvent = std::function<void(QObject *sender, const QString &newText, const QString &textPrefix)>;

enum class TLookUpDrawStyle : quint8 { ldsStandard, ldsLookUpDraw };
enum class TLookUpSortMethod : quint8 { lsNoSort, lsSortById, lsSortByIdStr, lsSortByCaption, lsSortByHint };

using TUpdateEvent = std::function<void(QObject *sender)>;
using TLookUpMeasureItemEvent =
    std::function<void(QObject *control, QPainter *canvas, TDisplayStyle displayStyle, int index, int &textWidth,
                       int &itemHeight, int &pictureWidth)>;
using TLookUpDrawItemEvent =
    std::function<void(QObject *control, QPainter *canvas, TDisplayStyle displayStyle, int index, int margin,
                       const QRect &rect, Qt::Alignment alignment, quint32 state, int pictureWidth)>;
using TLookUpGetPictureEvent = std::function<void(TCustomLookUp *sender, bool onlyId, TCustomLookUpItem *item,
                                                  TLinesItem *&picture, qint64 &id, bool &useDefaultProc)>;
using TLookUpGetGlyphEvent = std::function<void(TCustomLookUp *sender, bool onlyId, TCustomLookUpItem *item,
                                                QPixmap *glyph, qint64 &id, bool &useDefaultProc)>;
using TEditItemsEvent = std::function<void(QObject *sender, TSetTextEvent onSetText)>;
using TBeforeLookUpSetTextEvent =
    std::function<void(TCustomLookUp *sender, int index, QString &caption, QString &hint, QString &idStr)>;

// What a control or sub-look-up that shows a look-up implements, so that the look-up can tell it
// about changed entries and about its own end.
class TLookUpUser {
public:
    virtual ~TLookUpUser();
    // The entries of the look-up changed.
    virtual void LookUpChanged(TCustomLookUp *lookUp) = 0;
    // The look-up is being freed: drop every reference to it (without unregistering).
    virtual void LookUpFreed(TCustomLookUp *lookUp) = 0;
    // An entry (none: every entry) leaves the look-up's list, also while it is updating: drop
    // references to it before it may be freed.
    virtual void LookUpItemRemoved(TCustomLookUp *lookUp, TCustomLookUpItem *item) {}
};

// The undefined position answered by hint searches that find nothing.
constexpr qint32 KLookUpNotFound = qint32(0x80000001);

class TCustomLookUp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(bool SlimRows READ SlimRows WRITE SetSlimRows)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE SetPictureWidth)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(QString _Documentation READ Documentation WRITE SetDocumentation)
public:
    explicit TCustomLookUp(QObject *owner = nullptr);
    ~TCustomLookUp() override;

    // ---- published
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    QString Hint() const { return FHint; }
    void SetHint(const QString &value) { FHint = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { FImageIndex = value; }
    TLookUpDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TLookUpDrawStyle value);
    int Columns() const { return FColumns; }
    void SetColumns(int value) { FColumns = value; }
    bool SlimRows() const { return FSlimRows; }
    void SetSlimRows(bool value);
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int value) { FPictureWidth = value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value) { FItemHeight = value; }
    TCustomLookUp *NextLookUp() const { return FNextLookUp.data(); }
    void SetNextLookUp(TCustomLookUp *value) { FNextLookUp = value; }
    QString Documentation() const { return {}; }
    void SetDocumentation(const QString &) {}
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    // Switches the display style without telling the users (for the time of one measuring).
    void SetDisplayStyleQuietly(TDisplayStyle value) { FDisplayStyle = value; }
    bool AddEditItem() const { return FAddEditItem; }
    void SetAddEditItem(bool value);
    QObject *PicturesCat() const { return FPicturesCat.data(); }
    void SetPicturesCat(QObject *value) { FPicturesCat = value; }
    TCustomLookUpGroup *LookUpGroup() const { return FLookUpGroup.data(); }
    // Leaves the old group, then joins the new one at its end.
    void SetLookUpGroup(TCustomLookUpGroup *value);

    // The assigned record; without one (at run time) the program-wide look-up columns record.
    TCustomQXDBRecord *GetQXDBColumnsRecord() const;
    // Takes none or a record; any other component gives an error box and is not taken.
    void SetQXDBColumnsRecord(QObject *value);
    // Where the program-wide columns record comes from (installed by the system module).
    static std::function<TCustomQXDBRecord *()> &DefaultColumnsRecordHook();

    TLookUpMeasureItemEvent OnMeasureItem;
    TLookUpDrawItemEvent OnDrawItem;
    TLookUpGetPictureEvent OnGetPicture;
    TLookUpGetGlyphEvent OnGetGlyph;
    TUpdateEvent OnUpdateItems;
    TBeforeLookUpSetTextEvent OnBeforeLookUpSetText;
    TEditItemsEvent OnEditItems;

    // ---- state
    qint32 LastPickedIndex = qint32(0x80000001);
    bool AccessedByList = false;
    bool FreeWithList = false;

    // ---- virtual operations
    virtual TCustomLookUp *GetSubLookUp() const { return nullptr; }
    // The look-up whose entries this one shows (a sub-look-up's source); none for others.
    virtual TCustomLookUp *SourceLookUp() const { return nullptr; }
    virtual void SetSubLookUp(TCustomLookUp *) {}
    virtual qint32 GetStreamVersion() const { return 0; }
    virtual int GetPictureWidth() const;
    virtual int GetItemHeight() const;
    virtual TImageList *GetImages() const { return nullptr; }
    virtual int GetCount() const { return 0; }
    virtual TCustomLookUpItem *GetItem(int index) const { return nullptr; }
    virtual void ItemsChanged() {}
    virtual void SetImages(TImageList *) {}
    virtual void Clear() {}
    virtual void LoadData(TObjectStream &) {}
    virtual void StoreData(TObjectStream &) {}
    // Measures an entry in a display style: the text width grows to the entry's text, and picture
    // width and row height below 1 are completed from the look-up (or its source), else from the
    // measured picture. OnMeasureItem is fired in every case.
    virtual void MeasureItem(QObject *control, QPainter &canvas, int &pictureWidth, int &itemHeight, int &textWidth,
                             int index, TDisplayStyle displayStyle);
    // Draws an entry into Rect (OnDrawItem decides when assigned).
    virtual void DrawItem(QObject *control, QPainter &canvas, int margin, quint32 state, int alignment,
                          const QRect &rect, int pictureWidth, int index, TDisplayStyle displayStyle);
    virtual void Rebuild();
    virtual void UpdateItems();
    virtual void ShowListAt(int left, int top, int width, int height, TReturnStr returnStr, TSetTextEvent onSetText,
                            const QString &text, int extra);
    virtual void PullDown(QObject *control, TReturnStr returnStr, TSetTextEvent onSetText, const QString &text,
                          const QStringList *strings);
    virtual bool CanEditItems() const { return false; }
    virtual void AddItemsOf(TCustomLookUp *) {}
    virtual void AddStrings(const QStringList &, bool) {}
    virtual void RemoveItem(TCustomLookUpItem *) {}
    virtual void RemoveItemById(qint32) {}
    virtual int IndexOfCaption(const QString &text) const;
    virtual int IndexOfHint(const QString &text) const;
    virtual int IndexOfIdStr(const QString &text) const;
    virtual int IndexOfIdStrIgnoreCase(const QString &text) const;
    virtual int IndexOfId(qint32 id) const;
    virtual int IndexOfIdText(const QString &text) const;
    virtual bool HasId(qint32 id) const { return ContainsId(id); }
    // The action an entry stands for (look-ups of actions); none for others.
    virtual QAction *GetItemAction(int index) const { return nullptr; }
    // Whether the entry at Index opens a window of its own instead of being chosen (the colour
    // look-up's entry for another colour); lists then run their item editing.
    virtual bool IsEditingEntry(int index) const { return false; }
    // A look-up list chose an entry: caption (for return), identifier and hint.
    virtual void RememberListChoice(const QString &caption, qint32 id, const QString &hint) {}
    // The choice a look-up remembers for a pull-down action taking it over (catalogue look-ups);
    // false when it keeps none.
    virtual bool RememberedChoice(QString &caption, qint32 &itemType) const { return false; }
    // Checks an entry chosen for a pull-down action by its caption and may replace its item type;
    // false refuses it (after telling the user).
    virtual bool CheckActionChoice(const QString &caption, qint32 &itemType) { return true; }
    virtual void DoEditItems(QObject *sender, const QString &text, const QString &hint, TSetTextEvent onSetText);

    // ---- glyph and picture hooks asked by the entries: a value and whether the entry's default applies
    virtual bool GlyphHook(TCustomLookUpItem *item, QPixmap *&glyph);
    virtual bool GlyphKeyHook(TCustomLookUpItem *item, qint64 &key);
    virtual bool PictureHook(TCustomLookUpItem *item, TLinesItem *&picture);
    virtual bool PictureKeyHook(TCustomLookUpItem *item, qint64 &key);

    // ---- users
    void RegisterUser(QObject *user);
    void UnregisterUser(QObject *user);
    bool HasUser(const QObject *user) const;
    int UserCount() const { return int(FUsers.size()); }
    // Tells every user, in order, that the entries changed.
    void Changed();
    // Tells every user that an entry (none: every entry) leaves the list.
    void ItemRemoved(TCustomLookUpItem *item);

    // ---- updating
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    // ---- reading entries
    int Count() const { return GetCount(); }
    void *GetItemObject(int index) const;
    static QString LookUpCaptionOfId(qint32 id, const TCustomLookUp *lookUp);
    static QString LookUpHintOfId(qint32 id, const TCustomLookUp *lookUp);
    static QString LookUpIdStrOfId(qint32 id, const TCustomLookUp *lookUp);
    QString FirstCaption() const;
    QString FirstHint() const;
    QString FirstIdStr() const;
    qint32 FirstDefinedId() const;
    void AddCaptionsTo(QStringList &strings) const;
    void TrimCaptions();
    void TrimHints();
    void TrimIdStrs();
    void CutIdStrsAtBar();

    // ---- searching
    int IndexOfIdStrPart(const QString &text, int partIndex) const;
    TCustomLookUpItem *FindItemById(qint32 id) const;
    TCustomLookUpItem *FindItemByIdStr(const QString &text) const;
    TCustomLookUpItem *FindItemByIdStrPart(const QString &text, int partIndex) const;
    bool ContainsId(qint32 id) const { return IndexOfId(id) >= 0; }

    // Whether the component is being designed; never at run time here.
    bool IsDesigning() const { return false; }

protected:
    // The linear search rules shared by computed look-ups.
    int LinearIndexOfCaption(const QString &text) const;
    int FirstCharacterMatch(const QString &text) const;

private:
    friend class TCustomLookUpGroup;
    // The request parts a pop-up and a pulled-down list share.
    TLookUpListRequest ListRequest(TReturnStr returnStr, TSetTextEvent onSetText);
    QString FCaption;
    QString FHint;
    int FImageIndex = -1;
    TLookUpDrawStyle FDrawStyle = TLookUpDrawStyle::ldsStandard;
    int FColumns = 0;
    bool FSlimRows = false;
    int FPictureWidth = 0;
    int FItemHeight = 0;
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaptionGlyph;
    bool FAddEditItem = false;
    QPointer<TCustomLookUp> FNextLookUp;
    QPointer<QObject> FPicturesCat;
    QPointer<TCustomLookUpGroup> FLookUpGroup;
    QPointer<TCustomQXDBRecord> FQXDBColumnsRecord;
    QList<QPointer<QObject>> FUsers;
    int FUpdateCount = 0;
};

// A look-up that owns its entries.
class TLookUp0 : public TCustomLookUp {
    Q_OBJECT
public:
    explicit TLookUp0(QObject *owner = nullptr);
    ~TLookUp0() override;

    TLookUpItems *Items() const { return FItems.get(); }
    TImageList *Images() const { return FImages.data(); }
    TLookUpSortMethod RuntimeSortMethod() const;
    void SetRuntimeSortMethod(TLookUpSortMethod value);

    TImageList *GetImages() const override { return FImages.data(); }
    void SetImages(TImageList *images) override { FImages = images; }
    int GetCount() const override;
    TCustomLookUpItem *GetItem(int index) const override;

    // ---- changing entries
    void AddItem(TCustomLookUpItem *item);
    TLookUpItem *NewItem();
    TLookUpItem *AddNewItem(const QString &caption, const QString &idStr, qint32 id, const QString &hint = {});
    void DeleteItem(int index);
    void DeleteItemById(qint32 id);
    void RemoveItem(TCustomLookUpItem *item) override;
    void RemoveItemById(qint32 id) override;
    void AddItemsOf(TCustomLookUp *source) override;
    void AddStrings(const QStringList &strings, bool withIdStr) override;

    // ---- searching
    int IndexOfCaption(const QString &text) const override;
    int IndexOfHint(const QString &text) const override;
    int IndexOfIdStr(const QString &text) const override;
    int IndexOfIdStrIgnoreCase(const QString &text) const override;
    int IndexOfId(qint32 id) const override;

private:
    // The sort mode the searches use: none while designing.
    TLookUpSortMethod SearchSortMethod() const;

    std::unique_ptr<TLookUpItems> FItems;
    QPointer<TImageList> FImages;
};

class TLookUp : public TLookUp0 {
    Q_OBJECT
public:
    using TLookUp0::TLookUp0;
    // Frees every entry, then tells the users.
    void Clear() override;
};

// Gathers look-ups for storing their data in a stream (not owning them).
class TCustomLookUpGroup : public QObject {
    Q_OBJECT
public:
    explicit TCustomLookUpGroup(QObject *owner = nullptr);
    ~TCustomLookUpGroup() override;

    int Count() const { return int(FLookUps.size()); }
    TCustomLookUp *LookUp(int index) const { return FLookUps.value(index).data(); }
    bool Contains(const TCustomLookUp *lookUp) const;
    void ClearLookUps();
    // The first member that has the id (a member with a sub-look-up answers through it).
    TCustomLookUp *FindLookUpWithId(qint32 id) const;

    // The "LOOKUP_4.00" block: the data of every member, each skippable by its end position.
    void StoreToStream(TObjectStream &stream) const;
    // Reads the members' data from a block; a stream without the block's tag is left where it was.
    // A damaged block raises EObjectStream and leaves the stream at the block's start.
    void LoadFromStream(TObjectStream &stream);

private:
    friend class TCustomLookUp;
    void Join(TCustomLookUp *lookUp);
    void Leave(TCustomLookUp *lookUp);
    // Members that were freed drop out.
    void Prune() const;

    mutable QList<QPointer<TCustomLookUp>> FLookUps;
};

class TLookUpGroup : public TCustomLookUpGroup {
    Q_OBJECT
public:
    using TCustomLookUpGroup::TCustomLookUpGroup;
};

// Numbered texts of the look-ups.
constexpr qint64 KLookUpWrongColumnsRecordText = 257608;
constexpr qint64 KLookUpGroupDamagedText = 257609;
constexpr qint64 KLookUpItemsValueKindText = 257610;
constexpr qint64 KLookUpItemsBadGlyphText = 257611;
