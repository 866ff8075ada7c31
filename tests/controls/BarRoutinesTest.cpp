/*
 * Exercises the bar, popup menu, shortcut and user command routines against real TdxBarManager
 * objects and settings stores. The fixture builds one manager with one bar; tests add items, call
 * a routine and compare the resulting link order, flags or return value. Persistence tests save or
 * write settings, usually restart the stores, then load into a second manager, so that what they
 * read comes from the store and not from live objects. Stores must exist before a routine saves or
 * loads. Globals such as UserGlyphUsage and FlatLookEnabled outlive a test, so the tests that
 * change them set them again at the end.
 */
#include "controls/BarRoutines.h"
#include "controls/ControlGlobals.h"
#include "lib/collections/IntSets.h"
#include "lib/settings/SettingsStore.h"
#include "TestSupport.h"

#include <QSettings>

namespace {

// A manager with one bar "TB_Main" and named buttons, over fresh settings stores.
class BarFixture : public TempDirTest {
protected:
    // GoogleTest builds a new fixture object for each test, so items and bars parented here do not
    // carry over to the next one.
    QObject Owner;
    TdxBarManager *Manager = nullptr;
    TdxBar *Bar = nullptr;
    void SetUp() override
    {
        // The folders are set before the stores are created, and RestartStores relies on them
        // staying in force because it does not set them again.
        SetSettingsFolders(Path(QStringLiteral("user")), Path(QStringLiteral("machine")));
        CreateSettingsStores(QStringLiteral("E"), QStringLiteral("V"));
        // The layout test gives its second owner this same name, so that the saved and the loading
        // side agree on both owner and manager names.
        Owner.setObjectName(QStringLiteral("F_Main"));
        Manager = new TdxBarManager(&Owner, QStringLiteral("BM_Main"));
        Bar = Manager->AddBar(QStringLiteral("TB_Main"));
    }
    void TearDown() override { FreeSettingsStores(); }
    TdxBarItem *Button(const QString &name)
    {
        auto *item = new TdxBarItem(&Owner);
        item->setObjectName(name);
        item->SetCaption(name);
        Manager->AddItem(item);
        return item;
    }
    // Turns links into object names, in link order, so that one comparison checks content, order
    // and count. A link without an item shows as "-" instead of being dereferenced.
    static QStringList Names(const TdxBarItemLinks *links)
    {
        QStringList names;
        for (int i = 0; i < links->Count(); ++i)
            names << (links->At(i)->Item ? links->At(i)->Item->objectName() : QStringLiteral("-"));
        return names;
    }
    // Simulates a program restart: whatever is read afterwards must have reached the store's
    // files. Manager and its items stay alive, so tests that check loading use a second manager.
    void RestartStores()
    {
        FreeSettingsStores();
        CreateSettingsStores(QStringLiteral("E"), QStringLiteral("V"));
    }
};

TEST_F(BarFixture, AddItemToBarPlacesTheNewLink)
{
    // After and Before name the anchor items, null meaning no anchor. Expected lists the whole bar
    // afterwards, so a misplaced link fails as well as a missing one.
    struct TCase {
        const char *Name;
        bool Append;
        const char *After;
        const char *Before;
        bool Answer;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"append", true, nullptr, nullptr, true, {"A", "B", "N"}},
        {"before B", false, nullptr, "B", true, {"A", "N", "B"}},
        {"after A", false, "A", nullptr, true, {"A", "N", "B"}},
        {"before wins over after", false, "B", "A", true, {"N", "A", "B"}},
        {"unknown before, after B", false, "B", "X", true, {"A", "B", "N"}},
        {"nothing given", false, nullptr, nullptr, false, {"A", "B"}},
        {"unknown anchors without append", false, "X", "X", false, {"A", "B"}},
    };
    for (const TCase &c : cases) {
        // Each turn starts from the links A, B. Clearing removes only links; the items stay
        // registered with the manager, which is why the next lines look them up by name before
        // creating them.
        Bar->ItemLinks()->Clear();
        TdxBarItem *a = Manager->ItemByName(QStringLiteral("A")) ? Manager->ItemByName(QStringLiteral("A")) : Button(QStringLiteral("A"));
        TdxBarItem *b = Manager->ItemByName(QStringLiteral("B")) ? Manager->ItemByName(QStringLiteral("B")) : Button(QStringLiteral("B"));
        TdxBarItem *x = Manager->ItemByName(QStringLiteral("X")) ? Manager->ItemByName(QStringLiteral("X")) : Button(QStringLiteral("X"));
        Bar->ItemLinks()->Add(a);
        Bar->ItemLinks()->Add(b);
        auto *n = new TdxBarItem(&Owner);
        n->setObjectName(QStringLiteral("N"));
        // Maps a name to an item, and a name other than A or B to x. X is registered with the
        // manager but has no link on the bar, which makes it the unknown anchor.
        auto pick = [&](const char *name) -> TdxBarItem * {
            if (!name)
                return nullptr;
            return QLatin1String(name) == QLatin1String("A") ? a : QLatin1String(name) == QLatin1String("B") ? b : x;
        };
        // The false after c.Append turns RespectRemoval off, so additions remembered from earlier
        // turns cannot affect the placement.
        EXPECT_EQ(AddItemToBar(Manager, QStringLiteral("TB_Main"), n, c.Append, false, pick(c.After), pick(c.Before)),
                  c.Answer)
            << c.Name;
        EXPECT_EQ(Names(Bar->ItemLinks()), c.Expected) << c.Name;
        // Frees the name N for the next turn, which creates its own item.
        delete n;
    }
    // An empty bar takes the appended item alone; an unknown bar takes nothing.
    Bar->ItemLinks()->Clear();
    TdxBarItem *alone = Button(QStringLiteral("Alone"));
    EXPECT_TRUE(AddItemToBar(Manager, QStringLiteral("TB_Main"), alone, true, false));
    EXPECT_EQ(Names(Bar->ItemLinks()), QStringList{QStringLiteral("Alone")});
    EXPECT_FALSE(AddItemToBar(Manager, QStringLiteral("TB_None"), alone, true, false));
}

TEST_F(BarFixture, ItemRemovedByTheUserIsNotAddedAgain)
{
    TdxBarItem *a = Button(QStringLiteral("A"));
    // This test needs a named item, since the remembered addition must be recognised after the
    // stores have been restarted.
    TdxBarItem *extra = Button(QStringLiteral("M_Extra"));
    Bar->ItemLinks()->Add(a);
    ASSERT_TRUE(AddItemToBar(Manager, QStringLiteral("TB_Main"), extra, true, true));
    EXPECT_EQ(Names(Bar->ItemLinks()), (QStringList{QStringLiteral("A"), QStringLiteral("M_Extra")}));
    // Adding it again while it is there changes nothing.
    EXPECT_TRUE(AddItemToBar(Manager, QStringLiteral("TB_Main"), extra, true, true));
    // The second call answers true although it added no link: an item already present counts as
    // success.
    EXPECT_EQ(Bar->ItemLinks()->Count(), 2);
    // The user removes it; the remembered addition survives a restart of the store.
    EXPECT_FALSE(RemoveButtonFromBar(Manager, QStringLiteral("TB_Main"), extra));
    RestartStores();
    // True again, yet the bar stays at A alone. The answer therefore does not prove that the item
    // is on the bar.
    EXPECT_TRUE(AddItemToBar(Manager, QStringLiteral("TB_Main"), extra, true, true));
    EXPECT_EQ(Names(Bar->ItemLinks()), QStringList{QStringLiteral("A")});
    // Without RespectRemoval it comes back.
    EXPECT_TRUE(AddItemToBar(Manager, QStringLiteral("TB_Main"), extra, true, false));
    EXPECT_EQ(Bar->ItemLinks()->Count(), 2);
}

TEST_F(BarFixture, PopupMenuLinksCopyWithTheirGroupMarks)
{
    TdxBarPopupMenu source1(&Owner), source2(&Owner), target(&Owner);
    TdxBarItem *a1 = Button(QStringLiteral("A1")), *a2 = Button(QStringLiteral("A2"));
    TdxBarItem *b1 = Button(QStringLiteral("B1")), *b2 = Button(QStringLiteral("B2"));
    // The sixth argument is the group mark and the seventh the visibility, as the flags checked
    // after copying show: a2 passes true for the group, b2 false for visible.
    ASSERT_TRUE(AddItemToPopupMenu(Manager, &source1, a1, nullptr, false, false, true, true, false));
    ASSERT_TRUE(AddItemToPopupMenu(Manager, &source1, a2, nullptr, false, true, true, true, false));
    ASSERT_TRUE(AddItemToPopupMenu(Manager, &source2, b1, nullptr, false, false, true, true, false));
    ASSERT_TRUE(AddItemToPopupMenu(Manager, &source2, b2, nullptr, false, false, false, true, false));
    EXPECT_FALSE(AddItemToPopupMenu(Manager, &source2, nullptr, nullptr, false, false, true, true, false));
    // With no anchor and the eighth argument false there is no place for the item, so the call
    // fails and source2 keeps only B1 and B2.
    EXPECT_FALSE(AddItemToPopupMenu(Manager, &source2, a1, nullptr, false, false, true, false, false));
    CopyPopupMenuLinks(&source1, &target, false);
    // The last argument true starts a group at the first copied link. B1 has no mark in source2
    // but gets one in target, which separates the two sources.
    CopyPopupMenuLinks(&source2, &target, true);
    TdxBarItemLinks *links = target.ItemLinks();
    EXPECT_EQ(Names(links), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                         QStringLiteral("B2")}));
    // Index 1 is true through A2's own mark, index 2 through the copy call. Index 3 is hidden
    // because B2 was added as not visible, so visibility is copied too.
    const bool groups[] = {false, true, true, false};
    const bool visible[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(links->At(i)->BeginGroup, groups[i]) << i;
        EXPECT_EQ(links->At(i)->Visible, visible[i]) << i;
    }
    EXPECT_TRUE(RemoveItemFromPopupMenu(&target, b1));
    // The first call already took the link away, so the second finds nothing and answers false.
    EXPECT_FALSE(RemoveItemFromPopupMenu(&target, b1));
    // Links of freed items disappear.
    delete a2;
    EXPECT_EQ(Names(links), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
}

TEST_F(BarFixture, ShortCutsAreFoundInMenusAndSubItems)
{
    // Modifiers are added to the key code: Ctrl 0x4000, Shift 0x2000, Alt 0x8000. Ctrl+Shift+S is
    // therefore 0x53 + 0x6000 = 0x6053, the value the text form below must also give.
    EXPECT_EQ(ShortCutOfKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier), 0x53 + 0x6000);
    EXPECT_EQ(ShortCutOfKey(Qt::Key_F5, Qt::AltModifier), 0x74 + 0x8000);
    // German and English modifier names must both parse, whichever language the shortcut text was
    // written in.
    EXPECT_EQ(TextToShortCut(QStringLiteral("Strg+Umschalt+S")), 0x6053);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+F2")), 0x4071);
    // Empty text gives 0, the value for no shortcut.
    EXPECT_EQ(TextToShortCut(QString()), 0);

    TdxBarPopupMenu menu(&Owner);
    auto *sub = new TdxBarSubItem(&Owner);
    TdxBarItem *save = Button(QStringLiteral("Save"));
    TdxBarItem *off = Button(QStringLiteral("Off"));
    TdxBarItem *drop = Button(QStringLiteral("Drop"));
    TdxBarPopupMenu dropMenu(&Owner);
    TdxBarItem *inDrop = Button(QStringLiteral("InDrop"));
    save->SetShortCut(0x6053);
    off->SetShortCut(0x4041);
    off->setEnabled(false);
    inDrop->SetShortCut(0x4042);
    // InDrop is linked only in dropMenu, so the search reaches it solely through this button's
    // DropDownMenu.
    drop->SetButtonStyle(TdxBarButtonStyle::bsDropDown);
    drop->DropDownMenu = &dropMenu;
    dropMenu.ItemLinks()->Add(inDrop);
    // Save is linked only inside the sub item, so finding it proves that the search descends a
    // level.
    sub->ItemLinks()->Add(save);
    menu.ItemLinks()->Add(off);
    menu.ItemLinks()->Add(sub);
    menu.ItemLinks()->Add(drop);
    QStringList clicked;
    for (TdxBarItem *item : {save, off, inDrop})
        item->OnClick = [&clicked](TdxBarItem *sender) { clicked << sender->objectName(); };
    // A hit also clicks the item, which is what the clicked list records.
    EXPECT_TRUE(FindShortCutItem(menu.ItemLinks(), ShortCutOfKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier)));
    EXPECT_FALSE(FindShortCutItem(menu.ItemLinks(), 0x4041)); // disabled
    EXPECT_TRUE(FindShortCutItem(menu.ItemLinks(), 0x4042));
    EXPECT_FALSE(FindShortCutItem(menu.ItemLinks(), 0x53)); // without modifiers
    // One entry for each successful search, in call order. Off is missing because a disabled item
    // is neither found nor clicked.
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("Save"), QStringLiteral("InDrop")}));
}

TEST_F(BarFixture, CustomisedBarsSurviveARestartOfTheStore)
{
    TdxBarItem *a = Button(QStringLiteral("A")), *b = Button(QStringLiteral("B")), *c = Button(QStringLiteral("C"));
    Bar->ItemLinks()->Add(a);
    Bar->ItemLinks()->Add(b);
    Bar->ItemLinks()->Add(c);
    // The user reorders, hides one link, starts a group and removes one.
    Bar->ItemLinks()->Move(2, 0);
    // After the move the order is C, A, B, so index 1 is A and index 2 is B. Removing B below
    // takes its group mark with it and leaves C and the hidden A.
    Bar->ItemLinks()->At(1)->Visible = false;
    Bar->ItemLinks()->At(2)->BeginGroup = true;
    RemoveButtonFromBar(Manager, QStringLiteral("TB_Main"), b);
    TdxBar *second = Manager->AddBar(QStringLiteral("TB_Second"));
    second->Visible = false;
    Manager->SaveBars(skUserEdition);
    RestartStores();

    // Declared before manager2, so it is destroyed after it.
    QObject owner2;
    owner2.setObjectName(QStringLiteral("F_Main"));
    TdxBarManager manager2(&owner2, QStringLiteral("BM_Main"));
    // Items must be registered before LoadBars, because saved links name items that have to be
    // found again. C is on no bar here and can only come back through the manager.
    for (const char *name : {"A", "B", "C"}) {
        auto *item = new TdxBarItem(&owner2);
        item->setObjectName(QString::fromLatin1(name));
        manager2.AddItem(item);
    }
    TdxBar *bar2 = manager2.AddBar(QStringLiteral("TB_Main"));
    // Designed links A, B differ on purpose from the saved C, A, so the check below can tell a
    // loaded layout from an untouched one.
    bar2->ItemLinks()->Add(manager2.ItemByName(QStringLiteral("A")));
    bar2->ItemLinks()->Add(manager2.ItemByName(QStringLiteral("B")));
    TdxBar *second2 = manager2.AddBar(QStringLiteral("TB_Second"));
    TdxBar *fresh = manager2.AddBar(QStringLiteral("TB_Fresh"));
    fresh->ItemLinks()->Add(manager2.ItemByName(QStringLiteral("B")));
    manager2.LoadBars(skUserEdition);
    EXPECT_EQ(Names(bar2->ItemLinks()), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    EXPECT_FALSE(bar2->ItemLinks()->At(1)->Visible);
    EXPECT_FALSE(bar2->ItemLinks()->At(0)->BeginGroup);
    // AddBar makes bars visible, so false here can only come from the store.
    EXPECT_FALSE(second2->Visible);
    // A bar never saved keeps its designed links.
    EXPECT_EQ(Names(fresh->ItemLinks()), QStringList{QStringLiteral("B")});
}

TEST_F(BarFixture, UserCommandsRoundTripBeyondAByteOfCount)
{
    // 300 exceeds 255, so a count kept in one byte would come back as 44. Every third command is a
    // sub item, which checks that the kind is stored as well.
    for (int n = 1; n <= 300; ++n) {
        TdxBarItem *item = n % 3 == 0 ? new TdxBarSubItem(&Owner) : new TdxBarItem(&Owner);
        item->setObjectName(QStringLiteral("M_UserCommand%1").arg(n));
        item->SetCaption(QStringLiteral("Befehl %1").arg(n));
        item->SetHint(QStringLiteral("Hinweis %1|lang").arg(n));
        item->Category = n % 7;
        item->ImageIndex = -1;
        Manager->AddItem(item);
    }
    // Not named like a user command, so it must stay out of the saved set; a 301st item would
    // break both counts below.
    Button(QStringLiteral("M_Other"));
    Manager->ImageCount = 10;
    SaveUserCommands(Manager, skUserEdition);
    RestartStores();

    // Left without a name, so loading user commands cannot depend on the owner's name, only on the
    // manager's.
    QObject owner2;
    TdxBarManager manager2(&owner2, QStringLiteral("BM_Main"));
    manager2.ImageCount = 10;
    ASSERT_EQ(LoadUserCommands(&manager2, skUserEdition), 300);
    const QList<TdxBarItem *> items = manager2.Items();
    ASSERT_EQ(items.size(), 300);
    for (int n = 1; n <= 300; ++n) {
        // Items come back in number order, so index n - 1 holds command n.
        const TdxBarItem *item = items[n - 1];
        EXPECT_EQ(item->objectName(), QStringLiteral("M_UserCommand%1").arg(n));
        EXPECT_EQ(item->Caption(), QStringLiteral("Befehl %1").arg(n));
        EXPECT_EQ(item->Hint(), QStringLiteral("Hinweis %1|lang").arg(n));
        EXPECT_EQ(item->IsSubItem(), n % 3 == 0);
        EXPECT_EQ(item->Category, n % 7);
        // The test sets no Tag; the largest qint32 is what a loaded command carries.
        EXPECT_EQ(item->Tag, 2147483647);
        EXPECT_EQ(item->parent(), &owner2);
    }
}

TEST_F(BarFixture, DamagedUserCommandsAreSkippedOneByOne)
{
    QSettings *store = SettingsStore(skUserEdition);
    ASSERT_NE(store, nullptr);
    // Three entries announced, the second never written, a count far beyond any sane number.
    WriteSettingInt(3, QStringLiteral("BM_Main.UserComands"), QStringLiteral("Count"), skUserEdition);
    for (int n : {1, 3}) {
        const QString section = QStringLiteral("BM_Main.UserCommand%1").arg(n);
        WriteSettingByte(0, section, QStringLiteral("Type"), skUserEdition);
        WriteSettingStr(QStringLiteral("C%1").arg(n), section, QStringLiteral("Caption"), skUserEdition);
    }
    // The result counts commands created, not announced: entries 1 and 3 make 2.
    EXPECT_EQ(LoadUserCommands(Manager, skUserEdition), 2);
    // A gap does not renumber later entries; the third keeps its own number in its name.
    EXPECT_EQ(Manager->ItemByName(QStringLiteral("M_UserCommand3"))->Caption(), QStringLiteral("C3"));
    EXPECT_EQ(Manager->ItemByName(QStringLiteral("M_UserCommand2")), nullptr);
    // The huge count still fits a qint32. Loading must finish with the same two commands instead
    // of creating or walking two billion.
    WriteSettingInt(2000000000, QStringLiteral("BM_Main.UserComands"), QStringLiteral("Count"), skUserEdition);
    QObject owner2;
    TdxBarManager manager2(&owner2, QStringLiteral("BM_Main"));
    EXPECT_EQ(LoadUserCommands(&manager2, skUserEdition), 2);
}

TEST_F(BarFixture, UserCommandImagesCountTheirUserGlyphs)
{
    // One counter for each user glyph, so its length of 3 also sets the valid range of stored
    // indexes, 0 to 2.
    TIntVector usage;
    for (int i = 0; i < 3; ++i)
        usage.Add(0);
    UserGlyphUsage = &usage;
    UserGlyphFirstIndex = 100;
    struct TCase {
        qint32 Stored;
        qint32 Image;
    };
    // Within the glyphs: the base added; beyond them or negative: 253 (no such image).
    const TCase cases[] = {{1, 101}, {1, 101}, {2, 102}, {3, 253}, {-1, 253}};
    // The count is in section BM_Main.UserComands, the entries in BM_Main.UserCommand1 and so on.
    // These spellings are the stored keys and must match what LoadUserCommands reads.
    WriteSettingInt(5, QStringLiteral("BM_Main.UserComands"), QStringLiteral("Count"), skUserEdition);
    for (int n = 1; n <= 5; ++n) {
        const QString section = QStringLiteral("BM_Main.UserCommand%1").arg(n);
        WriteSettingByte(0, section, QStringLiteral("Type"), skUserEdition);
        WriteSettingInt(cases[n - 1].Stored, section, QStringLiteral("ImageIndex"), skUserEdition);
    }
    // 100 base images plus 3 user glyphs, so 101 and 102 are valid image indexes.
    Manager->ImageCount = 103;
    ASSERT_EQ(LoadUserCommands(Manager, skUserEdition), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Manager->ItemByName(QStringLiteral("M_UserCommand%1").arg(n))->ImageIndex, cases[n - 1].Image) << n;
    EXPECT_EQ(usage.GetItem(0), 0);
    // Two commands store glyph 1 and one stores glyph 2. The rejected values 3 and -1 raise no
    // counter.
    EXPECT_EQ(usage.GetItem(1), 2);
    EXPECT_EQ(usage.GetItem(2), 1);
    // The global points at the local usage, so it has to be cleared before that goes out of scope.
    UserGlyphUsage = nullptr;
    UserGlyphFirstIndex = 0;
}

TEST_F(BarFixture, NamesTagsAndBarStyle)
{
    Manager->AddBar(QStringLiteral("TB_User1"));
    // TB_User1 is taken, so the next free number is used.
    EXPECT_EQ(UniqueBarName(Manager, QStringLiteral("TB_User")), QStringLiteral("TB_User2"));
    TdxBarItem *a = Button(QStringLiteral("A"));
    a->Tag = 42;
    QObject action;
    a->BoundAction = &action;
    EXPECT_EQ(FindBarItemByTag(Manager, 42), a);
    EXPECT_EQ(FindBarItemByTag(Manager, 43), nullptr);
    EXPECT_EQ(FindBarItemByAction(Manager, &action), a);
    TdxBar *user = Manager->AddBar(QStringLiteral("TB_UserTabToolBar3"));
    HideUserTabToolBars(Manager);
    EXPECT_FALSE(user->Visible);
    EXPECT_TRUE(user->Hidden);
    // Only the tab toolbar is hidden; a bar with another name keeps its state.
    EXPECT_TRUE(Bar->Visible);
    for (quint8 style = 0; style < 8; ++style) {
        SetProgramBarStyle(style);
        // Styles 2 to 5 switch the flat look on; 0, 1, 6 and 7 switch it off. The cast makes a
        // failure print a number, since quint8 would print as a character.
        EXPECT_EQ(FlatLookEnabled, style >= 2 && style <= 5) << int(style);
    }
    // Style 0 switches the flat look off, so the flag must be set to true after this call, not
    // before.
    SetProgramBarStyle(0);
    FlatLookEnabled = true;
}

} // namespace

#include "records/lookups/LookUp.h"

namespace {

// Unnamed namespaces in one translation unit are the same namespace, so the fixture declared above
// is usable here.
TEST_F(BarFixture, LookUpItemsBecomeButtonsInOrder)
{
    TLookUp lookUp;
    lookUp.setObjectName(QStringLiteral("LU_Colors"));
    lookUp.AddNewItem(QStringLiteral("Rot"), QStringLiteral("Ctrl+R"), 1, QStringLiteral("rot|lang"));
    // As a qint32 this is -2147483647, which counts as an undefined id and not as a usable number.
    lookUp.AddNewItem(QStringLiteral("Keine"), QString(), qint32(0x80000001));
    lookUp.AddNewItem(QStringLiteral("Blau"), QString(), 3);
    TdxBarPopupMenu menu(&Owner);
    TdxBarItem *first = Button(QStringLiteral("First"));
    menu.ItemLinks()->Add(first);
    QList<qint32> clicked;
    // The handler reads the lookup id from Tag, so the routine must store it there.
    auto onClick = [&clicked](TdxBarItem *item) { clicked << item->Tag; };
    AddLookUpButtonsToPopupMenu(&lookUp, Manager, &menu, first, true, false, onClick, true);
    // Names are the lookup's name, an underscore and the id. Keine has an undefined id and is left
    // out by this first call.
    EXPECT_EQ(Names(menu.ItemLinks()), (QStringList{"First", "LU_Colors_1", "LU_Colors_3"}));
    TdxBarItem *red = Manager->ItemByName(QStringLiteral("LU_Colors_1"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Caption(), QStringLiteral("Rot"));
    EXPECT_EQ(red->Hint(), QStringLiteral("rot|lang"));
    // The shortcut text Ctrl+R becomes 0x4000 + 0x52 = 0x4052.
    EXPECT_EQ(red->ShortCut(), 0x4000 + 'R');
    EXPECT_EQ(red->parent(), &Owner);
    // Reuse takes the existing buttons; undefined ids give "<name>_".
    AddLookUpButtonsToPopupMenu(&lookUp, Manager, &menu, first, false, true, onClick, true);
    EXPECT_EQ(Manager->ItemByName(QStringLiteral("LU_Colors_1")), red);
    EXPECT_NE(Manager->ItemByName(QStringLiteral("LU_Colors_")), nullptr);
    // First, the two existing buttons and the new LU_Colors_ make 4, so reused buttons are not
    // linked twice.
    EXPECT_EQ(menu.ItemLinks()->Count(), 4);
    red->Click();
    // One click gives one entry, although the handler was passed in two calls.
    EXPECT_EQ(clicked, QList<qint32>{1});
}

} // namespace
