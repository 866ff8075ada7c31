/*
 * Makes the project parts first and then keeps the rooms module, into whose tree items go once
 * they have their symbol and level.
 */
#include "RoomsTestProject.h"

#include "ProjectTestParts.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"

TRoomsTestProject::TRoomsTestProject()
{
    CreateProjectParts(Root, Owner);
    Rooms = DM_DatRoomsZRG();
}

void TRoomsTestProject::AddItem(TCatItem *item, const QString &symbol, quint16 level)
{
    item->SetSymbol(symbol);
    item->SetTreeLevel(level);
    // The level is already set here, because an item's place in the tree follows from its order
    // and level together.
    Rooms->Cat()->AddItem(item, true);
}

QStringList TRoomsTestProject::SymbolsAndLevels() const
{
    QStringList list;
    for (qint32 i = 0; i < Rooms->Cat()->GetCount(); ++i) {
        const TCatItem *item = Rooms->Cat()->GetCatItem(i);
        list << item->GetDisplaySymbol() + QLatin1Char('/') + QString::number(item->GetTreeLevel());
    }
    return list;
}

TRoomInStorey::TRoomInStorey() : Storey(new TDatFloor()), Room(new TDatRoomZRG())
{
    Storey->SetSymbol(QStringLiteral("E1"));
    Room->SetSymbol(QStringLiteral("1.01"));
    Room->SetTreeLevel(1);
    // Sorting is off before the first insertion, so the room stays right behind its storey.
    Cat.SetSorted(false);
    Cat.AddItem(Storey, true);
    Cat.AddItem(Room, true);
}
