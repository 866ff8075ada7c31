#pragma once
// Routines on bars and pop-up menus: adding and removing buttons at run time (remembering in the
// settings that an item was added once, so that a removal by the user is respected), buttons from
// look-up items, visibility and paint styles of links, shortcuts and the user commands.
#include "controls/BarItems.h"

#include <QString>

class TCustomLookUp;

QString UniqueBarName(const TdxBarManager *manager, const QString &base);
void ReleaseBarButtons(TdxBarManager *manager, const QString &barName);
int IndexOfItemInLinks(const TdxBarItem *item, const TdxBarItemLinks *links);
TdxBarItem *FindBarItemByTag(const TdxBarManager *manager, qint32 tag);
TdxBarItem *FindBarItemByAction(const TdxBarManager *manager, const QObject *action);

// Writes that the item was added (under the manager's section, store kind 2).
void RememberBarItem(const TdxBarManager *manager, const TdxBarItem *item);
bool IsBarItemRemembered(const TdxBarManager *manager, const TdxBarItem *item);

bool AddItemToBar(TdxBarManager *manager, const QString &barName, TdxBarItem *item, bool append,
                  bool respectRemoval, TdxBarItem *after = nullptr, TdxBarItem *before = nullptr);
// The menu's items are remembered under the settings section of manager (none: nothing remembered).
bool AddItemToPopupMenu(TdxBarManager *manager, TdxBarPopupMenu *menu, TdxBarItem *item, TdxBarItem *before,
                        bool remember, bool beginGroup, bool visible, bool append, bool respectRemoval,
                        TdxBarItem *after = nullptr);
bool AddActionItemToPopupMenu(TdxBarManager *manager, TdxBarPopupMenu *menu, const QObject *action,
                              TdxBarItem *before, bool remember, bool beginGroup, bool visible, bool append,
                              bool respectRemoval, TdxBarItem *after = nullptr);
bool RemoveItemFromPopupMenu(TdxBarPopupMenu *menu, const TdxBarItem *item);
bool RemoveActionItemFromPopupMenu(const TdxBarManager *manager, TdxBarPopupMenu *menu, const QObject *action);
// Frees the first link of the named bar that shows the button; always false.
bool RemoveButtonFromBar(TdxBarManager *manager, const QString &barName, const TdxBarItem *button);
void CopyPopupMenuLinks(TdxBarPopupMenu *source, TdxBarPopupMenu *target, bool groupFlag);

// Buttons for the items of a look-up, owned by the manager's owner and named after the look-up
// and the item's Id.
void AddLookUpButtonsToPopupMenu(TCustomLookUp *lookUp, TdxBarManager *manager, TdxBarPopupMenu *menu,
                                 TdxBarItem *afterButton, bool skipUndefined, bool reuse,
                                 std::function<void(TdxBarItem *)> onClick, bool append);
void AddLookUpButtonsToBar(TCustomLookUp *lookUp, TdxBarManager *manager, const QString &barName,
                           bool skipUndefined, bool reuse, std::function<void(TdxBarItem *)> onClick, bool append,
                           TdxBarItem *after = nullptr);

void SetBarItemLinksVisible(TdxBarManager *manager, const TdxBarItem *item, bool visible);
void SetBarItemLinksPaintStyle(TdxBarManager *manager, const TdxBarItem *item, int style);
// Every link of every bar and sub-item of the manager showing one of the items.
void SetBarGroupItemsVisible(TdxBarManager *manager, const QList<TdxBarItem *> &group, bool visible);
void SetBarGroupItemsPaintStyle(TdxBarManager *manager, const QList<TdxBarItem *> &group, int style);

quint8 ProgramBarStyle();
// Stores the style; the flat look is on for styles 2 to 5.
void SetProgramBarStyle(quint8 style);
void HideUserTabToolBars(TdxBarManager *manager);

// ---- shortcuts
// The 16-bit code of a key with its modifiers: the key's code + 0x2000 Shift + 0x4000 Ctrl + 0x8000 Alt.
quint16 ShortCutOfKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The code of a shortcut text ("Strg+S", "Ctrl+Shift+F5", ...); 0 when it is none.
quint16 TextToShortCut(const QString &text);
// Searches the links for an enabled item answering to the shortcut (sub-items and drop-down
// menus included) and clicks it; true when one was found.
bool FindShortCutItem(TdxBarItemLinks *links, quint16 shortCut);

// ---- user commands
// Items whose name begins with "M_UserCommand".
void SaveUserCommands(TdxBarManager *manager, quint8 kind);
// Reads the commands back as items owned by the manager's owner; entries that fail are skipped one
// by one. Answers the number of commands made.
int LoadUserCommands(TdxBarManager *manager, quint8 kind);
void SaveUserCommandsToIni(TdxBarManager *manager, const QString &fileName);
int LoadUserCommandsFromIni(TdxBarManager *manager, const QString &fileName);
// The largest number of user commands read back.
constexpr qint32 KMaxUserCommands = 10000;
