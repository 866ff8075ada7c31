#pragma once
// Connection systems: how a receiver is connected to the pipe network, five choices packed into
// one 32-bit identifier (bits 0-5 connection variant, 6-10 additional data, 11-18 equipment,
// 19-26 main element, 27-31 system). Symbol and description are built from the choices' entries
// in the look-ups of the connection-systems module; PascalSourceLines declares the identifier as
// a source constant "CONS_" + Symbol.
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/modules/CatWithDocModules.h"

#include <QPointer>

class TFileVerInfo;
class TLookUp;
class TCustomLookUp;
class TPropertyLookUpField;

class TCatConnectionSystemItem : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(quint32 CONS_Id READ GetCONS_Id)
    Q_PROPERTY(qint32 ConnPointsVariant READ GetConnPointsVariant WRITE SetConnPointsVariant)
    Q_PROPERTY(qint32 AddData READ GetAddData WRITE SetAddData)
    Q_PROPERTY(qint32 Equipment READ GetEquipment WRITE SetEquipment)
    Q_PROPERTY(qint32 ItemTyp READ GetItemTyp WRITE SetItemTyp)
    Q_PROPERTY(qint32 SystemTyp READ GetSystemTyp WRITE SetSystemTyp)
    Q_PROPERTY(QString PascalSourceLines READ GetPascalSourceLines)
    ZRG_LINES_ITEM()
public:
    TCatConnectionSystemItem();
    ~TCatConnectionSystemItem() override;

    quint32 GetCONS_Id() const { return FId; }
    void SetCONS_Id(quint32 value) { FId = value; }
    // Each write replaces only its own bits (the value cut to the field's width).
    qint32 GetConnPointsVariant() const { return Bits(0, 6); }
    void SetConnPointsVariant(qint32 value) { SetBits(0, 6, value); }
    qint32 GetAddData() const { return Bits(6, 5); }
    void SetAddData(qint32 value) { SetBits(6, 5, value); }
    qint32 GetEquipment() const { return Bits(11, 8); }
    void SetEquipment(qint32 value) { SetBits(11, 8, value); }
    qint32 GetItemTyp() const { return Bits(19, 8); }
    void SetItemTyp(qint32 value) { SetBits(19, 8, value); }
    qint32 GetSystemTyp() const { return Bits(27, 5); }
    void SetSystemTyp(qint32 value) { SetBits(27, 5, value); }

    // The upper-case text identifiers of the choices' entries, joined by "_" (entries without one
    // add nothing); the stored symbol outside a connection-systems module.
    QString GetSymbol() const override;
    // D_Description when not blank; else "<column caption> <entry caption>" of the choices, joined by blanks.
    QString GetDescription() const override;
    // "  ///<summary> <Description> </summary>" CR LF "  CONS_<Symbol> =<identifier in 11 places>;".
    QString GetPascalSourceLines() const;
    bool IsEmpty() const override;
    // The symbol follows the choices.
    bool HasOwnKeys() const override { return false; }
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 Bits(int first, int width) const { return qint32((FId >> first) & ((1u << width) - 1)); }
    void SetBits(int first, int width, qint32 value);
    // Caption and text identifier pairs of the five choices with an identifier, in field order.
    QList<QPair<QString, QString>> ChoiceParts(bool withCaptions) const;
    quint32 FId = 0;
};

// The catalogue module of connection systems ("System Podlaczen.cos"): the look-ups of the
// choices and the fields that edit them. The connection variants are the radiator connection
// types, set by the layer that has them (none: the variant adds nothing to symbols).
class TDM_CatConnectionSystems : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatConnectionSystems(QObject *owner = nullptr);
    ~TDM_CatConnectionSystems() override;
    TFileVerInfo &GetFileVerInfo() const override;

    TLookUp *LUp_COCS_AddData() const { return FAddData; }
    TLookUp *LUp_COCS_Equipment() const { return FEquipment; }
    TLookUp *LUp_COCS_ItemTypes() const { return FItemTypes; }
    TLookUp *LUp_COCS_SystemTypes() const { return FSystemTypes; }
    void SetConnPointsVariantLookUp(TCustomLookUp *lookUp);
    // PF_SystemTyp, PF_ItemTyp, PF_Equipment, PF_AddData, PF_ConnPointsVariant.
    QList<TPropertyLookUpField *> ChoiceFields() const { return FChoiceFields; }

private:
    TLookUp *FAddData, *FEquipment, *FItemTypes, *FSystemTypes;
    QList<TPropertyLookUpField *> FChoiceFields;
};

// "MERCDCOC1.61" (written) and "MERCDCOC1.60".
TFileVerInfo &ConnectionSystemFileVerInfo();
