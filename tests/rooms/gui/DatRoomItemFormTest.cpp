#include "TestSupport.h"
#include "lib/gui/BoxAnswers.h"

#include "catalogue/CustomCat.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "controls/TreeListCore.h"
#include "controls/gui/TabSetDrawing.h"
#include "project/DMDat.h"
#include "project/DesignWindowSeam.h"
#include "project/FloorItems.h"
#include "project/gui/DatFloorItemForm.h"
#include "project/gui/DatRoomsForm.h"
#include "project/gui/ZRGForm.h"
#include "records/fields/LookUpFields.h"
#include "rooms/DatRoomGroup.h"
#include "rooms/DatRoomZRG.h"
#include "rooms/DatRoomsZRG.h"
#include "rooms/gui/DatRoomGroupItemForm.h"
#include "rooms/gui/DatRoomItemForm.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// The design window over a building with storey E0 > group G1 > rooms R1, R2 and storey E1 >
// room R3, on the rooms tab.
class RoomPagesTest : public TempDirTest {
protected:
    RoomPagesTest()
    {
        Root.CreateParts(&Owner);
        for (int i = 0; i < KProjectPartCount; ++i)
            if (!Root.PartAt(TProjectPartPlace(i)))
                Root.SetPart(TProjectPartPlace(i), new TDM_CustomDatItem(&Owner));
        Root.RegisterParts();
        Rooms = DM_DatRoomsZRG();
        Add<TDatFloor>(QStringLiteral("E0"), 0);
        Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
        Room = Add<TDatRoomZRG>(QStringLiteral("R1"), 2);
        Add<TDatRoomZRG>(QStringLiteral("R2"), 2);
        Add<TDatFloor>(QStringLiteral("E1"), 0);
        Add<TDatRoomZRG>(QStringLiteral("R3"), 1);
        Rooms->Cat()->SetCaption(QStringLiteral("Gebäude"));
        TDesignWindowServices services;
        services.InstallRoomItemPages = [this] { InstallRoomItemForms(*Rooms); };
        Services = std::make_unique<TDesignWindowServicesScope>(services);
        Window = std::make_unique<TF_ZRG>();
        Window->resize(1000, 650);
        Window->show();
        Window->SetTabIndex(TF_ZRG::tabRooms);
    }
    ~RoomPagesTest() override { Window.reset(); }

    template <class T> T *Add(const QString &symbol, quint16 level)
    {
        auto *item = new T();
        item->SetSymbol(symbol);
        item->SetTreeLevel(level);
        Rooms->Cat()->AddItem(item, true);
        return item;
    }
    TF_DatRooms *RoomsWindow() const { return Window->RoomsWindow(); }
    TTreeListNode *NodeOf(const QString &symbol) const
    {
        for (TTreeListNode *node = RoomsWindow()->TL_Items->Root().First(); node; node = node->GetNext())
            if (auto *item = dynamic_cast<TCatItem *>(node->Data()); item && item->GetDisplaySymbol() == symbol)
                return node;
        return nullptr;
    }
    // The symbols of the expanded nodes, in tree order.
    QStringList Expanded() const
    {
        QStringList symbols;
        for (TTreeListNode *node = RoomsWindow()->TL_Items->Root().First(); node; node = node->GetNext())
            if (node->HasChildren() && RoomsWindow()->TL_Items->isExpanded(RoomsWindow()->TL_Items->IndexOf(node)))
                symbols.append(dynamic_cast<TCatItem *>(node->Data())->GetDisplaySymbol());
        return symbols;
    }
    void Select(const QString &symbol)
    {
        TTreeListNode *node = NodeOf(symbol);
        ASSERT_NE(node, nullptr) << symbol.toStdString();
        RoomsWindow()->TL_Items->setCurrentIndex(RoomsWindow()->TL_Items->IndexOf(node));
        QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(Window.get());
        RoomsWindow()->TL_Items->setFocus();
        QTest::keyClick(RoomsWindow()->TL_Items, Qt::Key(key), modifiers);
    }

    QObject Owner;
    TDM_Dat Root;
    TDM_DatRoomsZRG *Rooms = nullptr;
    TDatRoomZRG *Room = nullptr;
    std::unique_ptr<TDesignWindowServicesScope> Services;
    std::unique_ptr<TF_ZRG> Window;
};

TEST_F(RoomPagesTest, TheLevelKeysExpandTheTreeToTheirLevel)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    ASSERT_NE(NodeOf(QStringLiteral("R1")), nullptr);
    struct TCase {
        int Key;
        QStringList Expanded;
    };
    RoomsWindow()->SetAllExpanded(true);
    const QStringList all{"E0", "G1", "E1"};
    ASSERT_EQ(Expanded(), all);
    for (const TCase &c : {TCase{Qt::Key_1, {}}, TCase{Qt::Key_4, all}, TCase{Qt::Key_1, {}}, TCase{Qt::Key_2, {}},
                           TCase{Qt::Key_3, {"E0", "E1"}}, TCase{Qt::Key_2, {"E0", "E1"}}, TCase{Qt::Key_4, all}}) {
        SCOPED_TRACE(c.Key - Qt::Key_0);
        Key(c.Key, Qt::ControlModifier);
        EXPECT_EQ(Expanded(), c.Expanded);
    }
}

TEST_F(RoomPagesTest, DeleteInTheTreeRunsTheDeleteAction)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("R2"));
    QSignalSpy deletes(RoomsWindow()->act_Delete, &QAction::triggered);
    TBoxAnswers answers({mrNo, mrNo});
    Key(Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 1);
}

TEST_F(RoomPagesTest, EachNodeShowsThePageOfItsKindUnderTheCatalogueCaption)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    struct TCase {
        const char *Symbol;
        const QMetaObject *Page;
        const char *Caption;
    };
    for (const TCase &c : {TCase{"E0", &TF_DatFloorItem::staticMetaObject, "Gebäude - Etagendaten"},
                           TCase{"G1", &TF_DatRoomGroupItem::staticMetaObject, "Gebäude - Daten der Raumgruppe"},
                           TCase{"R1", &TF_DatRoomItem::staticMetaObject, "Gebäude - Raumdaten"}}) {
        SCOPED_TRACE(c.Symbol);
        Select(QString::fromLatin1(c.Symbol));
        QObject *page = Rooms->Cat()->GetItemForm();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->metaObject(), c.Page);
        EXPECT_EQ(RoomsWindow()->windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(Window->windowTitle(), QString::fromUtf8(c.Caption)) << "the owning form takes the caption";
    }
}

TEST_F(RoomPagesTest, TheHeatingSystemDecidesTheTabsOfTheRoomPage)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("R1"));
    auto *page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Rooms->GetCurrentRoom(), Room);
    struct TCase {
        qint32 System;
        bool Row;
        bool Radiators;
        bool Underfloor;
        int Selected;
    };
    for (const TCase &c : {TCase{5, true, false, true, 1}, TCase{3, true, true, true, 1}, TCase{6, false, true, true, 1},
                           TCase{4, true, true, false, 0}, TCase{1, true, true, true, 0}, TCase{5, true, false, true, 1},
                           TCase{2, true, true, true, 1}}) {
        SCOPED_TRACE(c.System);
        Rooms->PF_HeatingSystem->SetAsInteger(c.System);
        page->PF_HeatingSystemChange();
        EXPECT_EQ(page->TabSet->isVisible(), c.Row);
        EXPECT_EQ(page->Notebook->isVisible(), c.Row);
        EXPECT_EQ(page->TabVisible(TF_DatRoomItem::pgRadiators), c.Radiators);
        EXPECT_EQ(page->TabVisible(TF_DatRoomItem::pgUnderfloor), c.Underfloor);
        EXPECT_EQ(page->TabSet->TabIndex(), c.Selected);
        EXPECT_EQ(page->Notebook->currentIndex(), c.Selected);
    }
}

TEST_F(RoomPagesTest, SavingHandsTheTreeOrderBackAndLeavingTheTabFreesTheWindow)
{
    QPointer<TF_DatRooms> rooms = RoomsWindow();
    ASSERT_NE(rooms, nullptr);
    // Storey E1 with its room dragged in front of E0: the catalogue learns it only on saving.
    MoveTreeNode(NodeOf(QStringLiteral("E1")), NodeOf(QStringLiteral("E0")), tlamInsert);
    ASSERT_EQ(Rooms->Cat()->GetCatItem(0)->GetDisplaySymbol(), QStringLiteral("E0"));
    Window->PreSave();
    EXPECT_EQ(Rooms->Cat()->GetCatItem(0)->GetDisplaySymbol(), QStringLiteral("E1"));
    EXPECT_EQ(Rooms->Cat()->GetCatItem(1)->GetDisplaySymbol(), QStringLiteral("R3"));
    Window->SetTabIndex(TF_ZRG::tabGeneral);
    EXPECT_TRUE(rooms.isNull()) << "the rooms window lives only on its tab";
}

} // namespace
