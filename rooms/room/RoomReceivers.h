#pragma once
// The heat receivers of a room and the link records through which the room owns them.
//
// TDatRadItemZRG and TDatUFRadItemZRG are the radiator and the underfloor coil as a room holds
// them: they take their defaults from their room (connection length, window-sill height, room
// height, coil position and construction) and their supply temperature and cooling always from the
// design settings, whatever the designer typed into the receiver. They carry no registration code
// of their own: their link record writes them in place.
//
// TDatRad_InRoom (code 67109471, short 607) and TDatUFRad_InRoom (code 67109698, short 834) hold
// exactly one receiver each, owned: the link writes, copies, checks and collects materials
// through it. The link marks its receiver as held by a part, so that the receiver's drawing
// objects neither store nor free it. A receiver that has an object on a drawing is left to its
// drawing when its link goes (it forgets its room then, and its first object holds it).
#include "rooms/radiators/DatRadiator.h"
#include "underfloor/coils/DatUFRadiator.h"

class TDatRoomZRG;

// Whether a receiver has an object on a drawing (which then keeps it).
bool LeaveToDrawing(const TDatProjectGraphItem *receiver);

// The room of a receiver: not owned; cleared by the room's link records before the room goes.
class TRoomReceiverLink {
public:
    TDatRoomZRG *Room() const { return FRoom; }
    void SetRoom(TDatRoomZRG *room) { FRoom = room; }

private:
    TDatRoomZRG *FRoom = nullptr;
};

class TDatRadItemZRG : public TDatRadiator, public TRoomReceiverLink {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatRadItemZRG();
    ~TDatRadItemZRG() override;

    TLinesItem *GetRoom() const override;
    // The undefined real unless designed; else the radiator settings' supply temperature.
    double GetTsPrim() const override;
    // The radiator settings' cooling.
    double GetdTPrim() const override;
    // Not entered while the data are shown: 1 for catalogue types 3, 5, 19, 20, 21, 23 and 24; else
    // by the types of the settings' default supply and return valves; otherwise the radiator's rule.
    qint8 GetHasTV() const override;
    // The room's default connection length; undefined without a room.
    double GetDefLConnPipe() const override;
    // Entered, else the room's window-sill height less 0.2 m; without a room the radiator's rule.
    double GetHmax() const override;
    double GetRoomHeight() const override;
    bool PrimaryFromSettings() const override { return true; }
    // The room's formulas of the radiators' room record are evaluated again.
    void UpdateLinks() override;

    // ---- checks in the room's radiator table
    using TDatRadiator::CheckData;
    // Active: not empty and designed. An active radiator's fields of the radiators' room record
    // are checked; it is marked as having data errors exactly when that check reached level 4 or
    // 8. Share: the entered D_Qpr (0 when not active); an inactive radiator is marked and passes.
    bool CheckData(bool &active, double &share);
    // Deficit, surplus, small load, length and height of an active radiator without data errors,
    // with the writer's current source. Share: Qpr.
    bool CheckResults(bool &active, double &share);
    bool CheckResults(bool &ok, TCheckCounts &counts) override;

protected:
    TStreamableObject *NewCopyTarget() override { return new TDatRadItemZRG(); }
};

class TDatUFRadItemZRG : public TDatUFRadiator, public TRoomReceiverLink {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatUFRadItemZRG();
    ~TDatUFRadItemZRG() override;

    TLinesItem *GetRoom() const override;
    // The undefined real unless designed; else the underfloor settings' supply temperature.
    double GetTsPrim() const override;
    bool SupplyFromSettings() const override { return true; }
    // Designed and without an own position: the room's default position; else the coil's rule.
    qint32 GetLocation() const override;
    double GetDefLConnPipe() const override;
    QString GetRoomDefDisplaySymbol() const override;
    qint32 GetRoomDefACoverAll() const override;
    double GetTiTop() const override;
    void UpdateLinks() override;

    // ---- checks in the room's coil table
    using TDatUFRadiator::CheckData;
    using TDatUFRadiator::CheckDataEx;
    // Active: not empty and designed. An active coil runs its own data check (its fields of the
    // coils' room record); it is marked as having data errors exactly when that check reached level
    // 4 or 8. Share and AreaShare: D_Qpr and D_Apr (0 when not active).
    bool CheckDataEx(bool &active, double &share, double &areaShare);
    // The coil's own result checks, then the deficit and surplus of an active coil without data
    // errors. Share: Qpr.
    bool CheckResults(bool &active, double &share);
    bool CheckResults(bool &ok, TCheckCounts &counts) override;

protected:
    TStreamableObject *NewCopyTarget() override { return new TDatUFRadItemZRG(); }
};

// What both link records share: one owned receiver of class R.
template <class R> class TReceiverInRoom : public TDatObject {
public:
    explicit TReceiverInRoom(R *receiver = nullptr) : FReceiver(receiver ? receiver : new R())
    {
        FReceiver->SetHeldByPart(true);
    }
    ~TReceiverInRoom() override { ReleaseReceiver(); }
    TReceiverInRoom(const TReceiverInRoom &) = delete;
    TReceiverInRoom &operator=(const TReceiverInRoom &) = delete;

    R *Receiver() const { return FReceiver; }
    TStreamableObject *GetLinkedObject() const override { return FReceiver; }
    // Takes the object as the receiver when it is of the receiver class; another is refused.
    void SetLinkedObject(TStreamableObject *object) override
    {
        if (auto *receiver = dynamic_cast<R *>(object); receiver && receiver != FReceiver) {
            ReleaseReceiver();
            FReceiver = receiver;
            FReceiver->SetHeldByPart(true);
        }
    }

    void Load(TObjectStream &stream) override
    {
        ReleaseReceiver();
        FReceiver = new R();
        FReceiver->SetHeldByPart(true);
        FReceiver->Load(stream);
    }
    void Store(TObjectStream &stream) override { FReceiver->Store(stream); }
    void StoreAsResult(TObjectStream &stream) override { FReceiver->StoreAsResult(stream); }
    bool IsEmpty() const override { return !FReceiver || FReceiver->IsEmpty(); }
    void UpdateLinks() override
    {
        TDatObject::UpdateLinks();
        FReceiver->UpdateLinks();
    }
    void ResetResults() override { FReceiver->ResetResults(); }
    void CollectMaterials() override
    {
        if (FReceiver->GetNeedSelection())
            FReceiver->CollectMaterials();
    }

protected:
    void CopyFieldsTo(TStreamableObject &target) override
    {
        TDatObject::CopyFieldsTo(target);
        auto &link = static_cast<TReceiverInRoom &>(target);
        TStreamableObject *copy = nullptr;
        FReceiver->GetCopy(copy);
        link.ReleaseReceiver();
        link.FReceiver = static_cast<R *>(copy);
        link.FReceiver->SetHeldByPart(true);
    }

private:
    // Frees the receiver unless a drawing shows it; a receiver left to its drawing forgets its room.
    void ReleaseReceiver()
    {
        if (FReceiver && !LeaveToDrawing(FReceiver)) {
            delete FReceiver;
        } else if (FReceiver) {
            FReceiver->SetRoom(nullptr);
            FReceiver->SetHeldByPart(false);
        }
        FReceiver = nullptr;
    }

    R *FReceiver = nullptr;
};

class TDatRad_InRoom : public TReceiverInRoom<TDatRadItemZRG> {
    ZRG_STREAMABLE()
public:
    static constexpr quint32 KRegistrationCode = 67109471;
    static constexpr qint32 KShortCode = 607;
    explicit TDatRad_InRoom(TDatRadItemZRG *radiator = nullptr);
    ~TDatRad_InRoom() override;
    // The radiator's older 16-bit form.
    void Load16(TObjectStream &stream) override;

protected:
    TStreamableObject *NewCopyTarget() override { return new TDatRad_InRoom(); }
};

class TDatUFRad_InRoom : public TReceiverInRoom<TDatUFRadItemZRG> {
    ZRG_STREAMABLE()
public:
    static constexpr quint32 KRegistrationCode = 67109698;
    static constexpr qint32 KShortCode = 834;
    explicit TDatUFRad_InRoom(TDatUFRadItemZRG *coil = nullptr);
    ~TDatUFRad_InRoom() override;
    // Coils have no 16-bit form: a new coil, nothing read.
    void Load16(TObjectStream &stream) override;

protected:
    TStreamableObject *NewCopyTarget() override { return new TDatUFRad_InRoom(); }
};
