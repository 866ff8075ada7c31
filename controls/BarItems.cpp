/*
 * Keeps the toolbar model in memory and carries its customised bars to and from the settings
 * store. An edit that changes a link list ends in LinksChanged, the signal by which views learn
 * that they must redraw. Links refer to items weakly, so a destroyed item is noticed and its links
 * are swept out. The manager finds bars and items by object name, and the same names are stored,
 * so items must be registered with AddItem before LoadBars can restore links to them.
 */
#include "controls/BarItems.h"

#include "lib/settings/SettingsStore.h"

// ----------------------------------------------------------------------------- TdxBarItemLinks

TdxBarItemLink *TdxBarItemLinks::Add(TdxBarItem *item)
{
    // The list owns the link; the returned raw pointer is valid only while the link stays in the
    // list. LinksChanged goes out before the caller can set Visible or BeginGroup, so a caller
    // that sets them calls Changed afterwards.
    auto link = std::make_shared<TdxBarItemLink>();
    link->Item = item;
    Watch(item);
    FLinks.append(link);
    emit LinksChanged();
    return link.get();
}

void TdxBarItemLinks::Move(int from, int to)
{
    if (from < 0 || from >= Count())
        return;
    // With three links, Move(0, 9) is cut to position 2, the last one.
    to = std::clamp(to, 0, Count() - 1);
    if (from != to) {
        FLinks.move(from, to);
        emit LinksChanged();
    }
}

void TdxBarItemLinks::Delete(int index)
{
    if (index >= 0 && index < Count()) {
        FLinks.removeAt(index);
        emit LinksChanged();
    }
}

void TdxBarItemLinks::Clear()
{
    if (!FLinks.isEmpty()) {
        FLinks.clear();
        emit LinksChanged();
    }
}

void TdxBarItemLinks::SetItem(TdxBarItemLink *link, TdxBarItem *item)
{
    if (!link)
        return;
    // A previous item stays watched; its destruction then merely starts a sweep that leaves this
    // link alone.
    link->Item = item;
    Watch(item);
    emit LinksChanged();
}

int TdxBarItemLinks::IndexOf(const TdxBarItemLink *link) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLinks[i].get() == link)
            return i;
    return -1;
}

int TdxBarItemLinks::IndexOfItem(const TdxBarItem *item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (FLinks[i]->Item.data() == item)
            return i;
    return -1;
}

void TdxBarItemLinks::Watch(TdxBarItem *item)
{
    // UniqueConnection keeps one connection for an item that several links of this list show.
    if (item)
        connect(item, &QObject::destroyed, this, &TdxBarItemLinks::DropFreedLinks, Qt::UniqueConnection);
}

void TdxBarItemLinks::DropFreedLinks()
{
    // Qt clears QPointers before it emits destroyed, so links of the dying item are recognised by
    // their empty Item.
    const qsizetype removed = FLinks.removeIf([](const auto &link) { return !link->Item; });
    if (removed)
        emit LinksChanged();
}

// ---------------------------------------------------------------------------------- TdxBarItem

TdxBarItem::TdxBarItem(QObject *owner) : QAction(owner)
{
    // Clicks in a view and calls of Click both arrive here. Qt toggles a checkable action before
    // triggered, so OnClick sees the new Down state.
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TdxBarItem::SetDown(bool value)
{
    // Qt does not report an action as checked unless it is checkable. Releasing a button leaves
    // its checkability alone.
    if (value && !isCheckable())
        setCheckable(true);
    setChecked(value);
}

void TdxBarItem::SetButtonStyle(TdxBarButtonStyle value)
{
    FButtonStyle = value;
    // Any style but bsChecked makes the item uncheckable, so set the style before SetDown.
    setCheckable(value == TdxBarButtonStyle::bsChecked);
}

void TdxBarItem::SetShortCut(quint16 value)
{
    FShortCut = value;
    // The low byte is the key, the high bits are modifiers: 0x4071 gives key 0x71, which becomes
    // Key_F1 + 1, and with Ctrl the result is Ctrl+F2.
    int key = value & 0xFF;
    // Letters and digits carry their own codes; function keys are 0x70 and on.
    if (key >= 0x70 && key <= 0x87)
        key = Qt::Key_F1 + (key - 0x70);
    int combined = key;
    if (value & 0x2000)
        combined |= Qt::SHIFT;
    if (value & 0x4000)
        combined |= Qt::CTRL;
    if (value & 0x8000)
        combined |= Qt::ALT;
    setShortcut(value ? QKeySequence(combined) : QKeySequence());
    // The bars' own search handles the key; the action must not catch it a second time.
    setShortcutContext(Qt::WidgetShortcut);
}

void TdxBarItem::Click()
{
    if (!isEnabled())
        return;
    trigger();
}

// The link list is a child of the sub-item and is freed with it; the linked items are not.
TdxBarSubItem::TdxBarSubItem(QObject *owner) : TdxBarItem(owner), FItemLinks(new TdxBarItemLinks(this)) {}

// --------------------------------------------------------------------------------------- TdxBar

TdxBar::TdxBar(TdxBarManager *manager, const QString &name)
    : QObject(manager), FItemLinks(new TdxBarItemLinks(this))
{
    setObjectName(name);
}

TdxBarManager *TdxBar::Manager() const { return qobject_cast<TdxBarManager *>(parent()); }

TdxBarPopupMenu::TdxBarPopupMenu(QObject *owner) : QObject(owner), FItemLinks(new TdxBarItemLinks(this)) {}

// ------------------------------------------------------------------------------- TdxBarManager

TdxBarManager::TdxBarManager(QObject *owner, const QString &name) : QObject(owner) { setObjectName(name); }

TdxBar *TdxBarManager::BarByName(const QString &name) const
{
    for (const auto &bar : FBars)
        if (bar && bar->objectName() == name)
            return bar;
    return nullptr;
}

TdxBar *TdxBarManager::AddBar(const QString &name)
{
    // The name is not checked for duplicates, and BarByName returns the first match, so callers
    // choose a free name beforehand.
    auto *bar = new TdxBar(this, name);
    FBars.append(bar);
    return bar;
}

QList<TdxBarItem *> TdxBarManager::Items() const
{
    QList<TdxBarItem *> items;
    for (const auto &item : FItems)
        if (item)
            items.append(item);
    return items;
}

void TdxBarManager::AddItem(TdxBarItem *item)
{
    if (item && !FItems.contains(item))
        FItems.append(item);
}

void TdxBarManager::ClearItems() { FItems.clear(); }

TdxBarItem *TdxBarManager::ItemByName(const QString &name) const
{
    for (const auto &item : FItems)
        if (item && item->objectName() == name)
            return item;
    return nullptr;
}

QString TdxBarManager::SettingsSection() const
{
    // Owner "Main" and manager "Bars" give "Main\Bars"; without an owner the section starts with
    // the backslash.
    const QString owner = Owner() ? Owner()->objectName() : QString();
    return owner + QLatin1Char('\\') + objectName();
}

namespace {
// Bars beyond this many links are cut when read back: a damaged count cannot run away.
constexpr qint32 KMaxStoredLinks = 4096;
} // namespace

void TdxBarManager::SaveBars(quint8 kind) const
{
    for (const auto &bar : FBars) {
        if (!bar)
            continue;
        const QString section = SettingsSection() + QStringLiteral("\\Bars\\") + bar->objectName();
        const TdxBarItemLinks *links = bar->ItemLinks();
        WriteSettingBool(bar->Visible, section, QStringLiteral("Visible"), kind);
        // LoadBars reads no further than Count, so entries left over from a longer bar do no harm
        // to the restored order.
        WriteSettingInt(links->Count(), section, QStringLiteral("Count"), kind);
        for (int i = 0; i < links->Count(); ++i) {
            const TdxBarItemLink *link = links->At(i);
            const QString n = QString::number(i + 1);
            WriteSettingStr(link->Item ? link->Item->objectName() : QString(), section, QStringLiteral("Item") + n,
                            kind);
            WriteSettingBool(link->Visible, section, QStringLiteral("Visible") + n, kind);
            WriteSettingBool(link->BeginGroup, section, QStringLiteral("BeginGroup") + n, kind);
        }
    }
}

void TdxBarManager::LoadBars(quint8 kind)
{
    for (const auto &bar : FBars) {
        if (!bar)
            continue;
        const QString section = SettingsSection() + QStringLiteral("\\Bars\\") + bar->objectName();
        // The default -1 tells a bar without stored data, which keeps its links, from one saved
        // empty (0), which is cleared.
        const qint32 count = ReadSettingInt(section, QStringLiteral("Count"), kind, -1);
        if (count < 0)
            continue; // never customised
        bar->Visible = ReadSettingBool(section, QStringLiteral("Visible"), kind, bar->Visible);
        TdxBarItemLinks *links = bar->ItemLinks();
        // Clear and Add would signal for each step, and before the link's flags are set. Views get
        // one signal at the end instead.
        links->blockSignals(true);
        links->Clear();
        for (qint32 i = 1; i <= std::min(count, KMaxStoredLinks); ++i) {
            const QString n = QString::number(i);
            TdxBarItem *item = ItemByName(ReadSettingStr(section, QStringLiteral("Item") + n, kind, QString()));
            if (!item)
                continue;
            TdxBarItemLink *link = links->Add(item);
            link->Visible = ReadSettingBool(section, QStringLiteral("Visible") + n, kind, true);
            link->BeginGroup = ReadSettingBool(section, QStringLiteral("BeginGroup") + n, kind, false);
        }
        // Signals must be released first, or the Changed call would be swallowed.
        links->blockSignals(false);
        links->Changed();
    }
}
