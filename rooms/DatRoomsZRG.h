#pragma once
// The rooms module: the project's rooms catalogue, which holds the storeys, room groups and rooms
// as a tree by their tree level. Only its least part is built: it keeps the catalogue and checks
// its items, and it stores the base's empty lists in every pass.
#include "project/CustomDatItem.h"
#include "project/RootModuleSeam.h"

class TCat;

class TDM_DatRoomsZRG : public TDM_CustomDatItem, public TRoomsModuleLink {
    Q_OBJECT
public:
    // The building takes the catalogue as the tree below it.
    explicit TDM_DatRoomsZRG(QObject *owner = nullptr);
    ~TDM_DatRoomsZRG() override;

    TCat *Cat() const { return FCat; }

    // No room groups are temporary yet.
    void DropTemporaryRoomGroups() override {}
    void CheckAllRooms(bool withResults) override;
    TCustomCat *RoomsCat() const override;

private:
    TCat *FCat = nullptr;
};
