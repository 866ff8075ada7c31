/*
 * Describes a producer in three layers: an address block, an activities number and the producer
 * itself. The address block keeps each value as entered and offers a second, virtual getter for
 * the value to use, which for most invoice fields falls back to the ordinary data when nothing was
 * entered. The producer layer answers the catalogue's questions about an item's producer from its
 * own symbol and removed flag, and adds search and stream handling.
 */
#pragma once
// Producers: firms with address, contact, invoice and bank data. A producer is its own producer;
// its removed flag is the not-updated state that catalogue items inherit from it.
#include "catalogue/items/CatItemLayers.h"

// The address, contact, invoice and bank block.
class TCatAddressItem : public TSDPPicCatItem {
    // Properties starting with D_ read and write the stored fields; those without the prefix are
    // read-only and give the effective value. With no invoice name entered, D_InvName is empty
    // while InvName gives the description. Qt finds properties by their text name at run time, so
    // a renamed one still compiles but is no longer found under the old name.
    Q_GADGET
    Q_PROPERTY(QString D_Address READ GetD_Address WRITE SetD_Address)
    Q_PROPERTY(QString D_PostCode READ GetD_PostCode WRITE SetD_PostCode)
    Q_PROPERTY(QString D_Locality READ GetD_Locality WRITE SetD_Locality)
    Q_PROPERTY(qint32 D_Country READ GetD_Country WRITE SetD_Country)
    Q_PROPERTY(QString D_Phone READ GetD_Phone WRITE SetD_Phone)
    Q_PROPERTY(QString D_SkypePhone READ GetD_SkypePhone WRITE SetD_SkypePhone)
    Q_PROPERTY(QString D_Fax READ GetD_Fax WRITE SetD_Fax)
    Q_PROPERTY(QString D_WWW READ GetD_WWW WRITE SetD_WWW)
    Q_PROPERTY(QString D_Email READ GetD_Email WRITE SetD_Email)
    Q_PROPERTY(QString D_InvName READ GetD_InvName WRITE SetD_InvName)
    Q_PROPERTY(QString D_InvAddress READ GetD_InvAddress WRITE SetD_InvAddress)
    Q_PROPERTY(QString D_InvPostCode READ GetD_InvPostCode WRITE SetD_InvPostCode)
    Q_PROPERTY(QString D_InvLocality READ GetD_InvLocality WRITE SetD_InvLocality)
    Q_PROPERTY(QString D_InvPerson READ GetD_InvPerson WRITE SetD_InvPerson)
    Q_PROPERTY(qint32 D_InvCountry READ GetD_InvCountry WRITE SetD_InvCountry)
    Q_PROPERTY(QString D_InvNIP READ GetD_InvNIP WRITE SetD_InvNIP)
    Q_PROPERTY(QString D_BankName READ GetD_BankName WRITE SetD_BankName)
    Q_PROPERTY(QString D_BankAccount READ GetD_BankAccount WRITE SetD_BankAccount)
    Q_PROPERTY(QString Address READ GetAddress)
    Q_PROPERTY(QString PostCode READ GetPostCode)
    Q_PROPERTY(QString Locality READ GetLocality)
    Q_PROPERTY(qint32 Country READ GetCountry)
    Q_PROPERTY(QString Phone READ GetPhone)
    Q_PROPERTY(QString Fax READ GetFax)
    Q_PROPERTY(QString WWW READ GetWWW)
    Q_PROPERTY(QString Email READ GetEmail)
    Q_PROPERTY(QString InvName READ GetInvName)
    Q_PROPERTY(QString InvAddress READ GetInvAddress)
    Q_PROPERTY(QString InvPostCode READ GetInvPostCode)
    Q_PROPERTY(QString InvLocality READ GetInvLocality)
    Q_PROPERTY(qint32 InvCountry READ GetInvCountry)
    Q_PROPERTY(QString InvNIP READ GetInvNIP)
    ZRG_LINES_ITEM()
public:
    TCatAddressItem();
    ~TCatAddressItem() override;

// Joins the name to its prefixes: ZRG_TEXT_FIELD(Fax) makes GetD_Fax and SetD_Fax over FFax.
// Trimming in the setter is what lets the invoice getters test for blank with isEmpty alone. A new
// text field also needs its member below and a line in CopyFieldsTo.
#define ZRG_TEXT_FIELD(Name)                                                                                          \
    QString GetD_##Name() const { return F##Name; }                                                                   \
    void SetD_##Name(const QString &v) { F##Name = v.trimmed(); }
    ZRG_TEXT_FIELD(Address)
    ZRG_TEXT_FIELD(PostCode)
    ZRG_TEXT_FIELD(Locality)
    ZRG_TEXT_FIELD(Phone)
    ZRG_TEXT_FIELD(SkypePhone)
    ZRG_TEXT_FIELD(Fax)
    ZRG_TEXT_FIELD(WWW)
    ZRG_TEXT_FIELD(Email)
    ZRG_TEXT_FIELD(InvName)
    ZRG_TEXT_FIELD(InvAddress)
    ZRG_TEXT_FIELD(InvPostCode)
    ZRG_TEXT_FIELD(InvLocality)
    ZRG_TEXT_FIELD(InvPerson)
    ZRG_TEXT_FIELD(InvNIP)
    ZRG_TEXT_FIELD(BankName)
    ZRG_TEXT_FIELD(BankAccount)
#undef ZRG_TEXT_FIELD
    qint32 GetD_Country() const { return FCountry; }
    void SetD_Country(qint32 v) { FCountry = v; }
    qint32 GetD_InvCountry() const { return FInvCountry; }
    // Passing UndefInt takes the invoice country away and brings the ordinary country back as the
    // effective one.
    void SetD_InvCountry(qint32 v) { FInvCountry = v; }

    // ---- effective values
    virtual QString GetWWW() const { return FWWW; }
    // Overriding one of these getters changes what the producer search and the invoice fallbacks
    // see, since both call them. The D_ getters, copying and Store16 keep using the stored field.
    virtual QString GetEmail() const { return FEmail; }
    virtual QString GetPhone() const { return FPhone; }
    virtual QString GetSkypePhone() const { return FSkypePhone; }
    virtual QString GetFax() const { return FFax; }
    virtual QString GetAddress() const { return FAddress; }
    virtual QString GetPostCode() const { return FPostCode; }
    virtual QString GetLocality() const { return FLocality; }
    virtual qint32 GetCountry() const { return FCountry; }
    // The description when blank.
    virtual QString GetInvName() const;
    // The address fields when blank.
    virtual QString GetInvAddress() const;
    // Each field falls back on its own, so an invoice address entered without a post code is
    // combined with the ordinary post code.
    virtual QString GetInvPostCode() const;
    virtual QString GetInvLocality() const;
    // No fallback here or for the tax number: blank stays blank.
    virtual QString GetInvPerson() const { return FInvPerson; }
    // Country when undefined.
    virtual qint32 GetInvCountry() const;
    virtual QString GetInvNIP() const { return FInvNIP; }

protected:
    // Each layer calls its parent's version and then casts the target unchecked, so the target
    // must be of this class or one derived from it.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FAddress, FPostCode, FLocality, FPhone, FSkypePhone, FFax, FWWW, FEmail;
    QString FInvName, FInvAddress, FInvPostCode, FInvLocality, FInvPerson, FInvNIP, FBankName, FBankAccount;
    // Without initialisers here, the constructor has to set both to UndefInt; GetInvCountry relies
    // on that value to tell that no invoice country was given.
    qint32 FCountry, FInvCountry;
};

// Adds one integer to the address block. It declares no Load or Store, so this layer by itself
// puts nothing into a stream.
class TCustomCatFirmOrPersonItem : public TCatAddressItem {
    Q_GADGET
    Q_PROPERTY(qint32 Activities READ GetActivities WRITE SetActivities)
    ZRG_LINES_ITEM()
public:
    TCustomCatFirmOrPersonItem();
    ~TCustomCatFirmOrPersonItem() override;
    qint32 GetActivities() const { return FActivities; }
    void SetActivities(qint32 v) { FActivities = v; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // Starts at 0, unlike the countries, which start undefined.
    qint32 FActivities = 0;
};

// Changing the symbol of such an item also changes its producer, as both are the same text.
class TCatProdItem : public TCustomCatFirmOrPersonItem {
    Q_GADGET
    Q_PROPERTY(QString ProdSymbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString ProdDescription READ GetDescription WRITE SetDescription)
    Q_PROPERTY(bool NotUpdated READ GetNotUpdated WRITE SetNotUpdated)
    ZRG_LINES_ITEM()
public:
    TCatProdItem();
    ~TCatProdItem() override;

    // Its own producer.
    QString GetProducer() const override { return GetSymbol(); }
    // The given text is ignored; the producer changes through SetSymbol.
    void SetProducer(const QString &) override {}
    QString GetProducerDisplaySymbol() const { return GetDisplaySymbol(); }
    bool IsProducerEntry() const override { return true; }
    // The removed flag.
    bool GetNotUpdated() const override { return GetRemoved(); }
    // Shares one flag with SetRemoved, so a "-" mark read by Load16 also makes the producer not
    // updated.
    void SetNotUpdated(bool value) { SetRemoved(value); }
    qint32 GetMaxSymbolLength() const override { return 20; }
    void CheckProducer(QWidget *form) override { ShowInfo(form); }
    // Then address (bit 30), telephone (31), internet telephone (39), fax (32), web (33),
    // e-mail (34), tax number (35).
    bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const override;

    // The picture layer, then the field-value list of the producers' record.
    void Load(TObjectStream &stream) override;
    // Address, invoice and bank data have no direct writes in this method; what is stored of them
    // goes through the record's field values.
    void Store(TObjectStream &stream) override;
    // Type, symbol, description, flag text, phone|www, fax|email, address|post code|town.
    void Load16(TObjectStream &stream) override;
    // Country, internet telephone, invoice and bank data have no place in this form, and Load16
    // leaves those fields as they were.
    void Store16(TObjectStream &stream) override;

    // Splits "a|b|c" the way the 16-bit record does: at the first "|", then the rest at its first.
    static void SplitAddress(const QString &text, QString &address, QString &postCode, QString &locality);
};
