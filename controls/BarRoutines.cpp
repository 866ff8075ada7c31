/*
 * Adds items to bars and pop-up menus and removes them, changes how their links are shown, runs
 * the item that answers a key, and stores user commands. Insertions share one position rule and a
 * mark in the settings, which lets a later call respect that the user took an item away. Keys and
 * shortcut texts are turned into the 16-bit code that items hold, so that the search is a plain
 * comparison. SaveUserCommands and LoadUserCommands share section and value names and must be
 * changed together.
 */
#include "controls/BarRoutines.h"

#include "controls/ControlGlobals.h"
#include "lib/collections/IntSets.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/DrawingHelpers.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QKeySequence>

namespace {
// Marks are written and read with this one settings kind; using different kinds for the two would
// lose them.
constexpr quint8 KRememberKind = 2;
// As a signed number this is -2147483647. Lookup entries with this id can be skipped, and their
// buttons get a name without a number.
constexpr qint32 KUndefinedId = qint32(0x80000001);
quint8 GProgramBarStyle = 0;

// Every link list of the manager: its bars and the sub-items among its items.
QList<TdxBarItemLinks *> AllLinkLists(TdxBarManager *manager)
{
    // Links in pop-up menus are not collected, so the functions built on this list leave them as
    // they are.
    QList<TdxBarItemLinks *> lists;
    if (!manager)
        return lists;
    for (int i = 0; i < manager->BarCount(); ++i)
        if (TdxBar *bar = manager->Bar(i))
            lists.append(bar->ItemLinks());
    for (TdxBarItem *item : manager->Items())
        if (TdxBarItemLinks *links = item->SubItemLinks())
            lists.append(links);
    return lists;
}

// The position for a new link from Before, else After + 1; behind the last link when appending or
// beyond the end; -1 when there is none.
int InsertPosition(const TdxBarItemLinks *links, TdxBarItem *before, TdxBarItem *after, bool append)
{
    // For the links A, B, C: before B gives 1, after B gives 2, and append with neither gives 3. A
    // "before" item that is not linked falls through to "after", and an unknown "after" falls
    // through to append.
    int position = before ? links->IndexOfItem(before) : -1;
    if (position == -1 && after) {
        const int afterIndex = links->IndexOfItem(after);
        if (afterIndex >= 0)
            position = afterIndex + 1;
    }
    if ((position == -1 && append) || position > links->Count())
        position = links->Count();
    return position;
}

int VirtualKeyOf(int qtKey)
{
    // Both ranges are consecutive, so an offset is enough: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    // Qt uses the codes of capital letters and digits here, which are the same as the virtual key
    // codes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    // 0 means that the key has no code; ShortCutOfKey passes it on as "no shortcut".
    default: return 0;
    }
}

TdxBarItem *LookUpButton(TCustomLookUp *lookUp, TdxBarManager *manager, TCustomLookUpItem *entry, bool reuse,
                         const std::function<void(TdxBarItem *)> &onClick)
{
    const qint32 id = entry->GetId();
    // The name identifies the entry's button on later calls: a lookup "Colors" with id 5 gives
    // "Colors_5", the undefined entry gives "Colors_".
    const QString name = lookUp->objectName() + QLatin1Char('_') + (id == KUndefinedId ? QString() : QString::number(id));
    QObject *owner = manager->Owner() ? manager->Owner() : manager;
    if (reuse) {
        // Direct children of the owner are searched by name. A button found is returned as it
        // stands: caption, hint, enabled state, shortcut and handler are not refreshed from the
        // entry.
        for (QObject *child : owner->children())
            if (auto *button = qobject_cast<TdxBarItem *>(child); button && button->objectName() == name)
                return button;
    }
    auto *button = new TdxBarItem(owner);
    button->SetCaption(entry->GetCaption());
    button->SetHint(entry->GetHint());
    button->setEnabled(entry->GetEnabled());
    // One handler serves the buttons of a lookup; it receives the clicked button and can tell the
    // entry from its Tag.
    button->Tag = id;
    // The entry's id text doubles as its shortcut; a text that names no supported key gives 0, no
    // shortcut.
    button->SetShortCut(TextToShortCut(entry->GetIdStr()));
    button->OnClick = onClick;
    button->setObjectName(name);
    if (const QPixmap *glyph = entry->GetGlyph())
        button->setIcon(QIcon(*glyph));
    manager->AddItem(button);
    return button;
}
} // namespace

QString UniqueBarName(const TdxBarManager *manager, const QString &base)
{
    // Counting starts at 1 and takes the first gap: with "TB1" and "TB3" present, base "TB" gives
    // "TB2". The name is not reserved until a bar is added under it.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!manager || !manager->BarByName(name))
            return name;
    }
}

void ReleaseBarButtons(TdxBarManager *manager, const QString &barName)
{
    TdxBar *bar = manager ? manager->BarByName(barName) : nullptr;
    if (!bar)
        return;
    // The Down state belongs to the item, not the link, so the button is released wherever else it
    // is shown. OnClick does not fire, because changing the checked state does not emit triggered.
    for (int i = 0; i < bar->ItemLinks()->Count(); ++i)
        if (TdxBarItem *item = bar->ItemLinks()->At(i)->Item)
            item->SetDown(false);
}

int IndexOfItemInLinks(const TdxBarItem *item, const TdxBarItemLinks *links)
{
    return links ? links->IndexOfItem(item) : -1;
}

// Tags need not be unique: the first item in order of adding wins. Commands made by
// LoadUserCommands all share one tag, so it cannot tell them apart.
TdxBarItem *FindBarItemByTag(const TdxBarManager *manager, qint32 tag)
{
    if (manager)
        for (TdxBarItem *item : manager->Items())
            if (item->Tag == tag)
                return item;
    return nullptr;
}

TdxBarItem *FindBarItemByAction(const TdxBarManager *manager, const QObject *action)
{
    // A null action must be refused here, or it would match the first item that is bound to no
    // action.
    if (manager && action)
        for (TdxBarItem *item : manager->Items())
            if (item->BoundAction.data() == action)
                return item;
    return nullptr;
}

// The mark says that the item was once placed. Its key is the item's name without bar or menu, so
// placing it in one counts for the others too. The removal functions here leave the mark, which is
// how a removal by the user is recognised later.
void RememberBarItem(const TdxBarManager *manager, const TdxBarItem *item)
{
    if (manager && item)
        WriteSettingBool(true, manager->SettingsSection(), item->objectName(), KRememberKind);
}

bool IsBarItemRemembered(const TdxBarManager *manager, const TdxBarItem *item)
{
    return manager && item && ReadSettingBool(manager->SettingsSection(), item->objectName(), KRememberKind, false);
}

bool AddItemToBar(TdxBarManager *manager, const QString &barName, TdxBarItem *item, bool append,
                  bool respectRemoval, TdxBarItem *after, TdxBarItem *before)
{
    TdxBar *bar = manager ? manager->BarByName(barName) : nullptr;
    if (!bar || !item)
        return false;
    TdxBarItemLinks *links = bar->ItemLinks();
    // An item already in the bar keeps its position, whatever before and after say; it is marked
    // as placed and counts as success.
    if (links->IndexOfItem(item) >= 0) {
        RememberBarItem(manager, item);
        return true;
    }
    // Marked but not in the bar means that it was removed since. Leaving it out is the wanted
    // outcome, so the result is true although nothing was added.
    if (respectRemoval && IsBarItemRemembered(manager, item))
        return true;
    // The position is settled before anything is changed, so a failure leaves the bar and the
    // manager untouched.
    const int position = InsertPosition(links, before, after, append);
    if (position == -1)
        return false;
    // Registration lets LoadBars find the item by its name.
    manager->AddItem(item);
    TdxBarItemLink *link = links->Add(item);
    // The new link is last and is moved into place: for A, B with X before B the position is 1,
    // Add gives A, B, X and Move(2, 1) gives A, X, B.
    links->Move(links->IndexOf(link), position);
    RememberBarItem(manager, item);
    return true;
}

bool AddItemToPopupMenu(TdxBarManager *manager, TdxBarPopupMenu *menu, TdxBarItem *item, TdxBarItem *before,
                        bool remember, bool beginGroup, bool visible, bool append, bool respectRemoval,
                        TdxBarItem *after)
{
    if (!item || !menu)
        return false;
    TdxBarItemLinks *links = menu->ItemLinks();
    if (links->IndexOfItem(item) >= 0) {
        RememberBarItem(manager, item);
        return true;
    }
    // respectRemoval has an effect only together with remember. A null manager is allowed: nothing
    // then counts as remembered.
    if (remember && respectRemoval && IsBarItemRemembered(manager, item))
        return true;
    const int position = InsertPosition(links, before, after, append);
    if (position == -1)
        return false;
    TdxBarItemLink *link = links->Add(item);
    link->Visible = visible;
    link->BeginGroup = beginGroup;
    links->Move(links->IndexOf(link), position);
    // Add signalled before the two flags were set, and Move is silent when the link already stands
    // at its position, so the flags need this signal of their own.
    links->Changed();
    if (remember)
        RememberBarItem(manager, item);
    return true;
}

bool AddActionItemToPopupMenu(TdxBarManager *manager, TdxBarPopupMenu *menu, const QObject *action,
                              TdxBarItem *before, bool remember, bool beginGroup, bool visible, bool append,
                              bool respectRemoval, TdxBarItem *after)
{
    // When no item is bound to the action, a null item is passed on and the result is false.
    return AddItemToPopupMenu(manager, menu, FindBarItemByAction(manager, action), before, remember, beginGroup,
                              visible, append, respectRemoval, after);
}

bool RemoveItemFromPopupMenu(TdxBarPopupMenu *menu, const TdxBarItem *item)
{
    // Removes the first link showing the item; the item itself lives on, and its mark stays in the
    // settings.
    const int index = menu ? menu->ItemLinks()->IndexOfItem(item) : -1;
    if (index < 0)
        return false;
    menu->ItemLinks()->Delete(index);
    return true;
}

bool RemoveActionItemFromPopupMenu(const TdxBarManager *manager, TdxBarPopupMenu *menu, const QObject *action)
{
    return RemoveItemFromPopupMenu(menu, FindBarItemByAction(manager, action));
}

bool RemoveButtonFromBar(TdxBarManager *manager, const QString &barName, const TdxBarItem *button)
{
    if (TdxBar *bar = manager ? manager->BarByName(barName) : nullptr) {
        const int index = bar->ItemLinks()->IndexOfItem(button);
        if (index >= 0)
            bar->ItemLinks()->Delete(index);
    }
    return false;
}

void CopyPopupMenuLinks(TdxBarPopupMenu *source, TdxBarPopupMenu *target, bool groupFlag)
{
    // Copying a menu onto itself would append a second set of its own links.
    if (!source || !target || source == target)
        return;
    const TdxBarItemLinks *from = source->ItemLinks();
    TdxBarItemLinks *to = target->ItemLinks();
    const int count = from->Count();
    for (int i = 0; i < count; ++i) {
        const TdxBarItemLink *link = from->At(i);
        if (!link->Item)
            continue;
        TdxBarItemLink *copy = to->Add(link->Item);
        copy->Visible = link->Visible;
        // With groupFlag the source's first link starts a group, which sets the copied lines apart
        // from those the target already had.
        copy->BeginGroup = link->BeginGroup || (groupFlag && i == 0);
    }
    // Each Add signalled before its copy had its flags, so views are told once more when they are
    // complete.
    to->Changed();
}

void AddLookUpButtonsToPopupMenu(TCustomLookUp *lookUp, TdxBarManager *manager, TdxBarPopupMenu *menu,
                                 TdxBarItem *afterButton, bool skipUndefined, bool reuse,
                                 std::function<void(TdxBarItem *)> onClick, bool append)
{
    if (!lookUp || !manager || !menu)
        return;
    // Each button becomes the anchor of the next, which keeps the lookup's order: after X the
    // entries 1, 2, 3 give X, 1, 2, 3. With a fixed anchor they would come out as X, 3, 2, 1.
    TdxBarItem *after = afterButton;
    for (int i = 0; i < lookUp->GetCount(); ++i) {
        TCustomLookUpItem *entry = lookUp->GetItem(i);
        if (!entry || (skipUndefined && entry->GetId() == KUndefinedId))
            continue;
        TdxBarItem *button = LookUpButton(lookUp, manager, entry, reuse, onClick);
        // respectRemoval is false, so a button that the user removed comes back. Without an anchor
        // in the menu, a new first button needs append to get a position.
        AddItemToPopupMenu(manager, menu, button, nullptr, true, false, true, append, false, after);
        after = button;
    }
}

void AddLookUpButtonsToBar(TCustomLookUp *lookUp, TdxBarManager *manager, const QString &barName,
                           bool skipUndefined, bool reuse, std::function<void(TdxBarItem *)> onClick, bool append,
                           TdxBarItem *after)
{
    if (!lookUp || !manager)
        return;
    for (int i = 0; i < lookUp->GetCount(); ++i) {
        TCustomLookUpItem *entry = lookUp->GetItem(i);
        if (!entry || (skipUndefined && entry->GetId() == KUndefinedId))
            continue;
        TdxBarItem *button = LookUpButton(lookUp, manager, entry, reuse, onClick);
        // As in the menu version, earlier removals are not respected and the next button is
        // anchored to this one. An item already in the bar is not moved but still serves as the
        // anchor.
        AddItemToBar(manager, barName, button, append, false, after);
        after = button;
    }
}

void SetBarItemLinksVisible(TdxBarManager *manager, const TdxBarItem *item, bool visible)
{
    // A list signals once, however many of its links changed, and not at all when they already had
    // the wanted visibility.
    for (TdxBarItemLinks *links : AllLinkLists(manager)) {
        bool changed = false;
        for (int i = 0; i < links->Count(); ++i)
            if (TdxBarItemLink *link = links->At(i); link->Item.data() == item && link->Visible != visible) {
                link->Visible = visible;
                changed = true;
            }
        if (changed)
            links->Changed();
    }
}

void SetBarItemLinksPaintStyle(TdxBarManager *manager, const TdxBarItem *item, int style)
{
    // The style is kept per link, so the item itself is unchanged and links in pop-up menus keep
    // theirs. Each list signals, whether or not it shows the item.
    for (TdxBarItemLinks *links : AllLinkLists(manager)) {
        for (int i = 0; i < links->Count(); ++i)
            if (TdxBarItemLink *link = links->At(i); link->Item.data() == item)
                link->UserPaintStyle = style;
        links->Changed();
    }
}

void SetBarGroupItemsVisible(TdxBarManager *manager, const QList<TdxBarItem *> &group, bool visible)
{
    for (TdxBarItem *item : group)
        SetBarItemLinksVisible(manager, item, visible);
}

void SetBarGroupItemsPaintStyle(TdxBarManager *manager, const QList<TdxBarItem *> &group, int style)
{
    for (TdxBarItem *item : group)
        SetBarItemLinksPaintStyle(manager, item, style);
}

quint8 ProgramBarStyle() { return GProgramBarStyle; }

void SetProgramBarStyle(quint8 style)
{
    // The flat look follows from the style and is set along with it: styles 2 to 5 turn it on, 1
    // or 6 turn it off. Assigning the style alone would leave the two out of step.
    GProgramBarStyle = style;
    FlatLookEnabled = style >= 2 && style <= 5;
}

void HideUserTabToolBars(TdxBarManager *manager)
{
    if (!manager)
        return;
    // Bars are chosen by the start of their name, so numbered ones such as "TB_UserTabToolBar2"
    // are included. These are plain fields of the bar, and setting them sends no signal.
    for (int i = 0; i < manager->BarCount(); ++i)
        if (TdxBar *bar = manager->Bar(i); bar && bar->objectName().startsWith(QLatin1String("TB_UserTabToolBar"))) {
            bar->Visible = false;
            bar->Hidden = true;
            bar->AllowQuickCustomizing = false;
        }
}

// ------------------------------------------------------------------------------------- shortcuts

quint16 ShortCutOfKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const int key = VirtualKeyOf(qtKey);
    // A key without a code, such as a modifier pressed alone, must not yield a bare modifier
    // value; 0 is what FindShortCutItem refuses.
    if (key == 0)
        return 0;
    // Key codes fit in the low byte, so adding the modifier bits cannot disturb them:
    // Ctrl+Shift+F2 gives 0x71 + 0x2000 + 0x4000 = 0x6071. Other modifiers are ignored.
    quint16 code = quint16(key);
    if (modifiers & Qt::ShiftModifier)
        code += 0x2000;
    if (modifiers & Qt::ControlModifier)
        code += 0x4000;
    if (modifiers & Qt::AltModifier)
        code += 0x8000;
    return code;
}

quint16 TextToShortCut(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    QString t = text;
    // German modifier names are put into the portable form that the parser expects:
    // "Strg+Umschalt+F2" becomes "Ctrl+Shift+F2" and ends as 0x6071.
    t.replace(QLatin1String("Strg"), QLatin1String("Ctrl"), Qt::CaseInsensitive);
    t.replace(QLatin1String("Umschalt"), QLatin1String("Shift"), Qt::CaseInsensitive);
    const QKeySequence sequence = QKeySequence::fromString(t, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return 0;
    // Of a sequence with several strokes only the first counts, since the code has room for one
    // key.
    const QKeyCombination combination = sequence[0];
    return ShortCutOfKey(combination.key(), combination.keyboardModifiers());
}

// Walks the links depth first in their order; the first enabled item with the code is clicked and
// ends the search. A link's Visible flag is not consulted, so hidden links answer too. The
// recursion has no depth limit, so a menu must not contain itself, even indirectly.
bool FindShortCutItem(TdxBarItemLinks *links, quint16 shortCut)
{
    if (!links || shortCut == 0)
        return false;
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItem *item = links->At(i)->Item;
        // A disabled sub-item or drop-down button also shuts off everything beneath it.
        if (!item || !item->isEnabled())
            continue;
        // A sub-item passes the key to its own links and does not answer itself.
        if (TdxBarItemLinks *sub = item->SubItemLinks()) {
            if (FindShortCutItem(sub, shortCut))
                return true;
            continue;
        }
        if (item->AnswersShortCuts() && item->ShortCut() == shortCut) {
            // The click handler may change the links, so the walk stops here without touching the
            // list again.
            item->Click();
            return true;
        }
        // A drop-down button's own shortcut comes first; its menu is searched when that does not
        // match.
        if (item->ButtonStyle() == TdxBarButtonStyle::bsDropDown && item->DropDownMenu &&
            FindShortCutItem(item->DropDownMenu->ItemLinks(), shortCut))
            return true;
    }
    return false;
}

// --------------------------------------------------------------------------------- user commands

void SaveUserCommands(TdxBarManager *manager, quint8 kind)
{
    if (!manager)
        return;
    QList<TdxBarItem *> commands;
    // The 13 characters are the length of the prefix that LoadUserCommands gives its items; an
    // item with another name is not saved.
    for (TdxBarItem *item : manager->Items())
        if (item->objectName().left(13) == QLatin1String("M_UserCommand"))
            commands.append(item);
    const QString name = manager->objectName();
    // The spelling of this section is part of the stored format and must stay the same as in
    // LoadUserCommands.
    WriteSettingInt(qint32(commands.size()), name + QStringLiteral(".UserComands"), QStringLiteral("Count"), kind);
    for (int n = 1; n <= commands.size(); ++n) {
        const TdxBarItem *item = commands[n - 1];
        const QString section = name + QStringLiteral(".UserCommand") + QString::number(n);
        // Type 1 makes LoadUserCommands build a sub-item. The links inside a sub-item are not
        // stored here.
        WriteSettingByte(item->IsSubItem() ? 1 : 0, section, QStringLiteral("Type"), kind);
        WriteSettingStr(item->objectName(), section, QStringLiteral("Name"), kind);
        WriteSettingStr(item->Caption(), section, QStringLiteral("Caption"), kind);
        WriteSettingStr(item->Hint(), section, QStringLiteral("Hint"), kind);
        WriteSettingInt(item->Category, section, QStringLiteral("Category"), kind);
        // The index is stored relative to the first user glyph, so it does not depend on how many
        // images come before; loading adds the offset back.
        qint32 image = item->ImageIndex - UserGlyphFirstIndex;
        if (UserGlyphUsage)
            image = IndexAmongPositive(image, *UserGlyphUsage);
        WriteSettingInt(image, section, QStringLiteral("ImageIndex"), kind);
    }
}

int LoadUserCommands(TdxBarManager *manager, quint8 kind)
{
    if (!manager)
        return 0;
    const QString name = manager->objectName();
    // The count is an integer; a damaged one is cut to a sane number rather than trusted.
    const qint32 count = std::clamp(
        ReadSettingInt(name + QStringLiteral(".UserComands"), QStringLiteral("Count"), kind, 0), 0, KMaxUserCommands);
    QObject *owner = manager->Owner() ? manager->Owner() : manager;
    int made = 0;
    for (qint32 n = 1; n <= count; ++n) {
        const QString section = name + QStringLiteral(".UserCommand") + QString::number(n);
        // Declared outside the try block so that the handler can free a half-built item; one
        // failing entry does not stop the rest.
        TdxBarItem *item = nullptr;
        try {
            // An entry without its type was never written completely: skip it.
            const qint32 type = ReadSettingInt(section, QStringLiteral("Type"), kind, -1);
            if (type < 0)
                continue;
            item = type == 1 ? new TdxBarSubItem(owner) : new TdxBarItem(owner);
            item->Category = ReadSettingByte(section, QStringLiteral("Category"), kind, 0);
            item->SetCaption(ReadSettingStr(section, QStringLiteral("Caption"), kind, QString()));
            item->SetHint(ReadSettingStr(section, QStringLiteral("Hint"), kind, QString()));
            // 64 bits keep the sum with UserGlyphFirstIndex below from overflowing on a large
            // stored value.
            qint64 image = ReadSettingInt(section, QStringLiteral("ImageIndex"), kind, -1);
            if (UserGlyphUsage) {
                // An index outside the usage table is set so that adding the offset gives exactly
                // 2147483647, which the test against ImageCount then turns into 253. A valid index
                // raises its glyph's use count by one.
                if (image < 0 || image >= UserGlyphUsage->Count())
                    image = qint64(2147483647) - UserGlyphFirstIndex;
                else
                    UserGlyphUsage->SetItem(qint32(image), UserGlyphUsage->GetItem(qint32(image)) + 1);
            }
            image += UserGlyphFirstIndex;
            if (image >= manager->ImageCount)
                image = 253;
            item->ImageIndex = qint32(std::clamp<qint64>(image, -1, 2147483647));
            // The prefix is what SaveUserCommands looks for. The number is that of the section, so
            // skipped entries leave gaps.
            item->setObjectName(QStringLiteral("M_UserCommand") + QString::number(n));
            item->Tag = 2147483647;
            // Bars that show user commands can be restored by LoadBars only after this, as it
            // looks items up by name in the manager.
            manager->AddItem(item);
            ++made;
        } catch (...) {
            // Deleting the item also takes it off its owner; when none was made yet, the pointer
            // is null and nothing happens.
            delete item;
        }
    }
    return made;
}

void SaveUserCommandsToIni(TdxBarManager *manager, const QString &fileName)
{
    // The kind skIniFile goes with the store opened here, so the saving has to stand between
    // opening and closing.
    OpenIniSettingsStore(fileName);
    SaveUserCommands(manager, skIniFile);
    CloseIniSettingsStore();
}

int LoadUserCommandsFromIni(TdxBarManager *manager, const QString &fileName)
{
    OpenIniSettingsStore(fileName);
    // The count is kept in a variable so that the store can be closed before it is returned.
    const int made = LoadUserCommands(manager, skIniFile);
    CloseIniSettingsStore();
    return made;
}
