/*
 * Gives producers their invoice fallbacks, their text search and two stream forms. The current
 * form writes the common item layers and leaves the rest to the producers' record, which handles
 * field values; the 16-bit form packs a few contact fields into texts joined by bars. Load has to
 * mirror Store, and Load16 has to mirror Store16, read for read. Copying runs up the class chain
 * first and then adds each layer's own fields.
 */
#include "catalogue/producers/CatProdItem.h"

#include "catalogue/producers/CatProducersModule.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "records/record/QXDBRecord.h"

ZRG_STREAM_CLASS_INHERITED(TCatAddressItem, TSDPPicCatItem)
ZRG_STREAM_CLASS_INHERITED(TCustomCatFirmOrPersonItem, TCatAddressItem)
ZRG_STREAM_CLASS(TCatProdItem, TCustomCatFirmOrPersonItem, 308)

// ------------------------------------------------------------------ TCatAddressItem

TCatAddressItem::TCatAddressItem()
    : FCountry(UndefInt)
    , FInvCountry(UndefInt)
{
}

TCatAddressItem::~TCatAddressItem() = default;

// The fallback is worked out on each call and never stored, so a blank invoice field follows later
// changes of the ordinary one. The setters trim, so a text of spaces also counts as blank.
QString TCatAddressItem::GetInvName() const { return FInvName.isEmpty() ? GetDescription() : FInvName; }
QString TCatAddressItem::GetInvAddress() const { return FInvAddress.isEmpty() ? GetAddress() : FInvAddress; }
QString TCatAddressItem::GetInvPostCode() const { return FInvPostCode.isEmpty() ? GetPostCode() : FInvPostCode; }
QString TCatAddressItem::GetInvLocality() const { return FInvLocality.isEmpty() ? GetLocality() : FInvLocality; }
qint32 TCatAddressItem::GetInvCountry() const { return FInvCountry == UndefInt ? GetCountry() : FInvCountry; }

void TCatAddressItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatAddressItem &>(target);
    // The stored fields are copied, not the effective values: a blank invoice field stays blank in
    // the copy and falls back to the copy's own data. A field added to the class must be added
    // here too, or copies lose it.
    t.FAddress = FAddress;
    t.FPostCode = FPostCode;
    t.FLocality = FLocality;
    t.FPhone = FPhone;
    t.FSkypePhone = FSkypePhone;
    t.FFax = FFax;
    t.FWWW = FWWW;
    t.FEmail = FEmail;
    t.FInvName = FInvName;
    t.FInvAddress = FInvAddress;
    t.FInvPostCode = FInvPostCode;
    t.FInvLocality = FInvLocality;
    t.FInvPerson = FInvPerson;
    t.FInvNIP = FInvNIP;
    t.FBankName = FBankName;
    t.FBankAccount = FBankAccount;
    t.FCountry = FCountry;
    t.FInvCountry = FInvCountry;
}

// ------------------------------------------------------------------ TCustomCatFirmOrPersonItem

TCustomCatFirmOrPersonItem::TCustomCatFirmOrPersonItem() = default;
TCustomCatFirmOrPersonItem::~TCustomCatFirmOrPersonItem() = default;

void TCustomCatFirmOrPersonItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatAddressItem::CopyFieldsTo(target);
    static_cast<TCustomCatFirmOrPersonItem &>(target).FActivities = FActivities;
}

// ------------------------------------------------------------------ TCatProdItem

TCatProdItem::TCatProdItem() { SetTyp(1); }
TCatProdItem::~TCatProdItem() = default;

bool TCatProdItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TCustomCatFirmOrPersonItem::MatchesSearchTextIn(text, options, fields))
        return true;
    struct Field {
        int bit;
        QString (TCatAddressItem::*get)() const;
    };
    // Each bit number is a position in the 64-bit field mask; 39 would not fit in 32 bits. With
    // only bit 39 set, the loop below skips all entries but GetSkypePhone. The getters are
    // virtual, so an override is what gets searched.
    static const Field order[] = {{30, &TCatAddressItem::GetAddress}, {31, &TCatAddressItem::GetPhone},
                                  {39, &TCatAddressItem::GetSkypePhone}, {32, &TCatAddressItem::GetFax},
                                  {33, &TCatAddressItem::GetWWW},       {34, &TCatAddressItem::GetEmail},
                                  {35, &TCatAddressItem::GetInvNIP}};
    for (const Field &f : order)
        if ((fields >> f.bit) & 1u)
            if (TextContains(text, (this->*f.get)(), quint32(options)))
                return true;
    return false;
}

void TCatProdItem::Load(TObjectStream &stream)
{
    // Takes in the producer and picture texts as well, which leaves the stream at the field values
    // for the record.
    TCustomCatFirmOrPersonItem::Load(stream);
    TDM_CatProducers::ProducerRecord().LoadItemFieldValues(stream, this, {});
}

void TCatProdItem::Store(TObjectStream &stream)
{
    // The layers store no producer text for a producer: GetProducer is the symbol here, so the
    // producer layer is written through an empty text.
    TSDCatItem::Store(stream);
    // These two texts stand in for what the skipped layers would write, so their number and order
    // must fit what the inherited Load reads.
    stream.WriteString(QString());
    stream.WriteString(GetPictureSymbol());
    TDM_CatProducers::ProducerRecord().StoreItemFieldValues(stream, this);
}

void TCatProdItem::SplitAddress(const QString &text, QString &address, QString &postCode, QString &locality)
{
    // For example, "Long St 5|00-001|Town" gives all three parts, "Long St 5|00-001" leaves the
    // town empty, and in "a|b|c|d" the town is "c|d".
    const qsizetype first = text.indexOf(QLatin1Char('|'));
    if (first < 0) {
        address = text;
        postCode.clear();
        locality.clear();
        return;
    }
    // The text is read again after this assignment, so the caller must not pass one string as both
    // text and address.
    address = text.left(first);
    const QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('|'));
    postCode = second < 0 ? rest : rest.left(second);
    locality = second < 0 ? QString() : rest.mid(second + 1);
}

namespace {
void SplitPair(const QString &text, QString &first, QString &second)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    first = bar < 0 ? text : text.left(bar);
    // Cleared when there is no bar, so a variable reused between calls keeps nothing from the
    // previous pair.
    second = bar < 0 ? QString() : text.mid(bar + 1);
}
} // namespace

void TCatProdItem::Load16(TObjectStream &stream)
{
    SetStreamPosition(stream.GetPosition() - 2);
    // Reads past the type word that Store16 writes first; its value is dropped and the type set to
    // 1.
    stream.ReadWord();
    SetTyp(1);
    // Resets all flags to plain visible, so an empty flag text means a visible item with no other
    // mark.
    SetFlags(cfVisible);
    SetSymbol(stream.ReadString());
    SetDescription(stream.ReadString());
    const QString flag = stream.ReadString();
    if (!flag.isEmpty()) {
        switch (flag.at(0).unicode()) {
        case '>': SetVisible(false); break;
        case '~': SetNeedOrder(true); break;
        case '-': SetRemoved(true); break;
        case '^': SetRecommended(true); break;
        default: break;
        }
    }
    QString a, b, c;
    SplitPair(stream.ReadString(), a, b);
    SetD_Phone(a);
    SetD_WWW(b);
    SplitPair(stream.ReadString(), a, b);
    SetD_Fax(a);
    SetD_Email(b);
    SplitAddress(stream.ReadString(), a, b, c);
    SetD_Address(a);
    SetD_PostCode(b);
    SetD_Locality(c);
}

void TCatProdItem::Store16(TObjectStream &stream)
{
    stream.WriteWord(TypeWordToStore());
    stream.WriteString(GetSymbol());
    StoreDescriptions(stream);
    QString flag;
    // The record holds one mark, so the first case that applies wins: an item both hidden and
    // removed is written as ">" and reads back as hidden only.
    if (!(GetFlags() & cfVisible))
        flag = QStringLiteral(">");
    else if (GetRemoved())
        flag = QStringLiteral("-");
    else if (GetNeedOrder())
        flag = QStringLiteral("~");
    else if (GetRecommended())
        flag = QStringLiteral("^");
    stream.WriteString(flag);
    // The bar is left out when the second text is blank: "12" with no web address is written as
    // "12", while a web address alone becomes "|www", which SplitPair parts correctly.
    auto pair = [](const QString &a, const QString &b) { return b.trimmed().isEmpty() ? a : a + QLatin1Char('|') + b; };
    stream.WriteString(pair(GetD_Phone(), GetD_WWW()));
    stream.WriteString(pair(GetD_Fax(), GetD_Email()));
    // Both bars are written even for blank parts; "||" splits back into three empty texts.
    stream.WriteString(GetD_Address() + QLatin1Char('|') + GetD_PostCode() + QLatin1Char('|') + GetD_Locality());
}
