#pragma once
// The toolbar model: a manager holds bars and the items they show; bars, pop-up menus and
// sub-items show items through links (an item may be linked from many places). The windows
// layer turns bars and menus into tool bars and menus; the model itself draws nothing.
#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class TdxBarItem;
class TdxBarManager;
class TdxBarPopupMenu;

// One place where an item is shown.
struct TdxBarItemLink {
    QPointer<TdxBarItem> Item;
    bool Visible = true;
    bool BeginGroup = false;
    // The paint style the user chose (0 = the item's default).
    int UserPaintStyle = 0;
};

// The links of a bar, pop-up menu or sub-item, in order. Links of freed items disappear.
class TdxBarItemLinks : public QObject {
    Q_OBJECT
public:
    explicit TdxBarItemLinks(QObject *owner = nullptr) : QObject(owner) {}

    int Count() const { return int(FLinks.size()); }
    TdxBarItemLink *At(int index) const { return FLinks.value(index).get(); }
    // A new link behind the last one.
    TdxBarItemLink *Add(TdxBarItem *item = nullptr);
    // Moves the link at from to position to (clamped).
    void Move(int from, int to);
    void Delete(int index);
    void Clear();
    // Gives an existing link its item (a link made by Add without an item).
    void SetItem(TdxBarItemLink *link, TdxBarItem *item);
    int IndexOf(const TdxBarItemLink *link) const;
    // The first link showing item; -1 when none.
    int IndexOfItem(const TdxBarItem *item) const;
    // Tells the shown controls that the links changed.
    void Changed() { emit LinksChanged(); }

signals:
    void LinksChanged();

private:
    void Watch(TdxBarItem *item);
    void DropFreedLinks();

    QList<std::shared_ptr<TdxBarItemLink>> FLinks;
};

enum class TdxBarButtonStyle : quint8 { bsDefault, bsChecked, bsDropDown };

// A toolbar item. The action's text is the caption, its tool tip the hint and its checked state
// the button's Down state; ShortCut is the 16-bit key code (key + 0x2000 Shift + 0x4000 Ctrl +
// 0x8000 Alt).
class TdxBarItem : public QAction {
    Q_OBJECT
public:
    explicit TdxBarItem(QObject *owner = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &value) { setText(value); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &value) { setToolTip(value); }
    bool Down() const { return isChecked(); }
    void SetDown(bool value);
    TdxBarButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TdxBarButtonStyle value);
    quint16 ShortCut() const { return FShortCut; }
    void SetShortCut(quint16 value);

    qint32 Tag = 0;
    qint32 Category = 0;
    qint32 ImageIndex = -1;
    // The program action the item is bound to (none when none).
    QPointer<QObject> BoundAction;
    // The menu of a button in drop-down style.
    QPointer<TdxBarPopupMenu> DropDownMenu;
    std::function<void(TdxBarItem *sender)> OnClick;

    virtual bool IsSubItem() const { return false; }
    virtual bool AnswersShortCuts() const { return true; }
    // Fires OnClick (and the action's triggered signal) when enabled.
    virtual void Click();
    // The links of a sub-item; none for other items.
    virtual TdxBarItemLinks *SubItemLinks() { return nullptr; }

private:
    TdxBarButtonStyle FButtonStyle = TdxBarButtonStyle::bsDefault;
    quint16 FShortCut = 0;
};

using TdxBarButton = TdxBarItem;

// An item that opens a menu of its own links.
class TdxBarSubItem : public TdxBarItem {
    Q_OBJECT
public:
    explicit TdxBarSubItem(QObject *owner = nullptr);
    bool IsSubItem() const override { return true; }
    bool AnswersShortCuts() const override { return false; }
    TdxBarItemLinks *SubItemLinks() override { return FItemLinks; }
    TdxBarItemLinks *ItemLinks() const { return FItemLinks; }

private:
    TdxBarItemLinks *FItemLinks;
};

class TdxBar : public QObject {
    Q_OBJECT
public:
    TdxBar(TdxBarManager *manager, const QString &name);
    TdxBarManager *Manager() const;
    TdxBarItemLinks *ItemLinks() const { return FItemLinks; }
    QString Caption;
    bool Visible = true;
    bool Hidden = false;
    bool AllowQuickCustomizing = true;

private:
    TdxBarItemLinks *FItemLinks;
};

// A toolbar-style pop-up menu.
class TdxBarPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit TdxBarPopupMenu(QObject *owner = nullptr);
    TdxBarItemLinks *ItemLinks() const { return FItemLinks; }
    // Lines hidden by the user are reduced automatically unless manual.
    bool ManualLineReduction = true;

private:
    TdxBarItemLinks *FItemLinks;
};

class TdxBarManager : public QObject {
    Q_OBJECT
public:
    // The manager's owner (usually a window) also owns the items made for it.
    explicit TdxBarManager(QObject *owner, const QString &name = QString());

    QObject *Owner() const { return parent(); }
    int BarCount() const { return int(FBars.size()); }
    TdxBar *Bar(int index) const { return FBars.value(index); }
    TdxBar *BarByName(const QString &name) const;
    TdxBar *AddBar(const QString &name);

    // The items the manager knows, in order of adding (freed items are dropped).
    QList<TdxBarItem *> Items() const;
    void AddItem(TdxBarItem *item);
    // Forgets every item (the items themselves are not freed).
    void ClearItems();
    TdxBarItem *ItemByName(const QString &name) const;
    // The number of images of the manager's image list.
    int ImageCount = 0;

    // The settings section of the manager: the owner's name, "\" and the manager's name.
    QString SettingsSection() const;
    // The customised bars (their items, order, visibility and group marks) in the settings store.
    void SaveBars(quint8 kind) const;
    // Restores what SaveBars wrote; unknown item names are skipped.
    void LoadBars(quint8 kind);

private:
    QList<QPointer<TdxBar>> FBars;
    QList<QPointer<TdxBarItem>> FItems;
};
