#pragma once
// Storeys: the parts of the building tree that group the room groups and rooms of one level and
// give them a room height and a window-sill height (in m) unless a room says otherwise. A storey
// without values of its own takes those of the project-wide default storey, which follows the
// project's storey defaults.
//
// Entered heights are kept as their formula texts; the numbers are worked out again from the texts
// when a storey's links are refreshed, so a project file stores only the texts.
#include "lib/numbers/UndefinedValues.h"
#include "project/building/BuildingParts.h"

#include <QObject>
#include <memory>

class TDatCustomFloor : public TDatCustomBuildingPartWithChildItems {
    Q_GADGET
    Q_PROPERTY(qint32 D_StoreyTyp READ GetD_StoreyTyp WRITE SetD_StoreyTyp)
    Q_PROPERTY(qint32 StoreyTyp READ GetStoreyTyp)
    Q_PROPERTY(QString D_ForRoomHeight READ GetD_ForRoomHeight WRITE SetD_ForRoomHeight)
    Q_PROPERTY(double D_RoomHeight READ GetD_RoomHeight WRITE SetD_RoomHeight)
    Q_PROPERTY(QString D_ForHpar READ GetD_ForHpar WRITE SetD_ForHpar)
    Q_PROPERTY(double D_Hpar READ GetD_Hpar WRITE SetD_Hpar)
    Q_PROPERTY(double RoomHeight READ GetRoomHeight)
    Q_PROPERTY(double Hpar READ GetHpar)
    ZRG_LINES_ITEM()
public:
    static constexpr double KDefaultRoomHeight = 2.8;
    static constexpr double KDefaultHpar = 0.9;

    TDatCustomFloor();
    ~TDatCustomFloor() override;

    // The stored byte, 255 read as 0x80000001; undefined values and values outside 0..255 store 255.
    qint32 GetD_StoreyTyp() const { return ByteToInt(FStoreyTyp); }
    void SetD_StoreyTyp(qint32 value) { FStoreyTyp = IntToByte(value); }
    // The own type, else the default storey's, else the project's default storey type.
    qint32 GetStoreyTyp() const;

    QString GetD_ForRoomHeight() const { return FForRoomHeight; }
    void SetD_ForRoomHeight(const QString &value) { FForRoomHeight = value; }
    double GetD_RoomHeight() const { return FRoomHeight; }
    void SetD_RoomHeight(double value) { FRoomHeight = value; }
    QString GetD_ForHpar() const { return FForHpar; }
    void SetD_ForHpar(const QString &value) { FForHpar = value; }
    double GetD_Hpar() const { return FHpar; }
    void SetD_Hpar(double value) { FHpar = value; }

    // The entered value while its formula text is not blank; else the default storey's; else the
    // project default.
    virtual double GetRoomHeight() const;
    virtual double GetHpar() const;
    // The storey whose values an unset storey takes: none in this base.
    virtual TDatCustomFloor *GetDefaultFloor() const { return nullptr; }

    // Set when the storey's data check starts, cleared when a field check of the storey fails.
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }

    bool IsEmpty() const override;
    // After the building part's fields: the storey type and the two formula texts.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FForRoomHeight;
    QString FForHpar;
    double FRoomHeight = UndefReal;
    double FHpar = UndefReal;
    quint8 FStoreyTyp = UndefByte;
    bool FChecked = false;
};

// The project-wide default storey: its heights and type are the project's storey defaults.
class TGlobalFloor : public TDatCustomFloor {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TGlobalFloor();
    ~TGlobalFloor() override;
    double GetRoomHeight() const override;
    double GetHpar() const override;
};

// A storey of the project, an item of the project's rooms catalogue.
class TDatFloor : public TDatCustomFloor {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KRegistrationCode = 631;

    TDatFloor();
    ~TDatFloor() override;

    TDatCustomFloor *GetDefaultFloor() const override;
    // Storeys come first in the building tree: kind number 0.
    qint32 GetRank() const override { return 0; }
    quint16 GetStructureLevel() const override { return 0; }
    // Without a description of its own: the caption of its type, a blank and its display symbol.
    QString GetDescription() const override;

    // The storey's formulas are evaluated again through the storeys record.
    void UpdateLinks() override;
    // False while the check flag is clear; else the project's storey calculation flag.
    bool CanCalc() override;
    // Sets the check flag, then the inherited check and the checks of the storeys record.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;

    // The storey's plan (a drawing, made by the project's drawings on first use); the storey owns
    // it and frees it with itself, and a copy of the storey has none.
    QObject *GetPlan() const { return FPlan.get(); }
    void SetPlan(std::unique_ptr<QObject> plan);

private:
    std::unique_ptr<QObject> FPlan;
};
