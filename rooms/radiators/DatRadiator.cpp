/*
 * Keeps what was entered for a radiator in a room, ties it to a catalogue model and answers with
 * the entry, the setting or the model's value. An entry is a pair of text and number, and a blank
 * text means "not entered", so getters test the text before they trust the number. Many getters go
 * through GetLinkedModel, which looks the model up on demand through LinkCatalogueItem; that step
 * also refreshes the type and the plan dimensions in centimetres. The size results and the chosen
 * symbol stay apart from the entries and are emptied by ResetResults. Because linking happens
 * inside const getters, a plain read can change the object.
 */
#include "rooms/radiators/DatRadiator.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/DatRadiators.h"
#include "lib/messages/CheckResult.h"
#include "lib/text/TextHelpers.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/RadiatorMaterialsSeam.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TDatRadiatorCustom, TDatAllReceiversCustom)
ZRG_STREAM_CLASS(TDatRadiator, TDatRadiatorCustom, 805)

namespace {
constexpr qint32 KTextCheckPrefix = 460530;
constexpr qint32 KTextTypeCheckPrefix = 460528;

// Radiator types whose Hmax default follows the room height.
bool TallType(qint32 typ)
{
    switch (typ) {
    case 6: case 15: case 16: case 17: case 18: case 21: case 22:
        return true;
    default:
        return false;
    }
}

// Lets callers pass a failed look-up straight in: no model gives no radiator.
TCatRadiatorItem *FirstRadiatorOf(TCatRadiatorItem0 *model) { return model ? model->FirstRadiator() : nullptr; }

// nearbyint follows the current rounding mode, which by default takes halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// An entry text made from a value: fixed decimals, blank for an undefined value.
QString EntryText(double value, int decimals)
{
    return IsUndefinedReal(value) ? QString() : FormatReal(48, decimals, value).trimmed();
}

// Undefined, negative and too large values all become 65535, so a reader of the results cannot
// tell them apart.
quint16 ResultWord(qint32 value) { return value < 0 || value > 65535 || IsUndefinedInt(value) ? 65535 : quint16(value); }
} // namespace

// ------------------------------------------------------------------ TDatRadiatorCustom

TDatRadiatorCustom::TDatRadiatorCustom() = default;

TDatRadiatorCustom::~TDatRadiatorCustom() = default;

// Undefined, infinite and negative lengths give 0, and the top is held at 65534. Halves go to the
// even centimetre: 0.125 m is 12.5 and gives 12, while 0.375 m is 37.5 and gives 38.
quint16 TDatRadiatorCustom::Centimetres(double metres)
{
    if (!std::isfinite(metres) || IsUndefinedReal(metres))
        return 0;
    const double cm = RoundHalfEven(metres * 100);
    return cm < 0 ? 0 : cm > 65534 ? 65534 : quint16(cm);
}

// The common rule of the optional entries: undefined while the item shows no data, the fallback
// for a blank text, otherwise the entered number, even if that number is itself undefined.
double TDatRadiatorCustom::EnteredOr(const QString &text, double value, double fallback) const
{
    if (!GetShowData())
        return UndefReal;
    return IsBlankText(text) ? fallback : value;
}

// Text and number go together; a number left behind would still be used by LinkCatalogueItem,
// which matches rows by FD_NL without looking at the text.
void TDatRadiatorCustom::ClearNL()
{
    FD_ForNL.clear();
    FD_NL = UndefReal;
}

void TDatRadiatorCustom::SetD_ForNL(const QString &value)
{
    if (value == FD_ForNL)
        return;
    FD_ForNL = value;
    // The number has to be in place before the model is asked for below, since linking picks the
    // catalogue row by FD_NL.
    double size = UndefReal;
    if (EvaluateNumberText(value, size) == TNumberEvaluation::neOk)
        FD_NL = size;
    // Only matters while no catalogue item is held: GetLinkedModel then searches again, even for a
    // symbol that failed before.
    FLinked = false;
    TCatRadiatorItem0 *model = GetLinkedModel();
    // A series is not a TCatRadiatorItem, so the cast fails for it and the plan length becomes
    // KNoDimension, which GetLt answers as 80.
    const auto *radiator = dynamic_cast<const TCatRadiatorItem *>(model);
    qint32 row = UndefInt;
    if (!radiator || IsBlankText(value) || !radiator->FindSize(row, FD_NL))
        FLt = KNoDimension;
    else
        FLt = Centimetres(radiator->GetLength(row));
}

// A series has no single size to enter, so its answer stays undefined whatever the text holds.
double TDatRadiatorCustom::GetNL() const
{
    if (!GetShowData() || LinkedModelIsSeries())
        return UndefReal;
    return IsBlankText(FD_ForNL) ? RadiatorSettings().DefaultNL() : FD_NL;
}

QString TDatRadiatorCustom::GetNLStr() const
{
    const double nl = GetNL();
    if (IsUndefinedReal(nl))
        return {};
    if (IsSizedByLength())
        return FormatReal(48, 3, nl).trimmed() + QLatin1Char(' ') + LoadNumberedText(3664);
    // Whole numbers through the real formatter: a stored n/L may lie beyond every integer width.
    return FormatReal(48, 0, RoundHalfEven(nl)).trimmed() + QLatin1Char(' ') + LoadNumberedText(3671);
}

// Works on the calculated size, unlike GetNLStr, which shows the entered or default one. An
// undefined count leaves just the unit text after a space.
QString TDatRadiatorCustom::SizeText() const
{
    if (IsSizedByLength())
        return FormatReal(48, 3, FR_L).trimmed() + QLatin1Char(' ') + LoadNumberedText(3664);
    if (IsUndefinedInt(FR_Nit))
        return QLatin1Char(' ') + LoadNumberedText(3671);
    return QString::number(FR_Nit) + QLatin1Char(' ') + LoadNumberedText(3671);
}

double TDatRadiatorCustom::GetBeta2() const { return EnteredOr(FD_ForBeta2, FD_Beta2, RadiatorSettings().DefaultBeta2()); }
double TDatRadiatorCustom::GetBeta4() const { return EnteredOr(FD_ForBeta4, FD_Beta4, RadiatorSettings().DefaultBeta4()); }
double TDatRadiatorCustom::GetLmax() const { return EnteredOr(FD_ForLmax, FD_Lmax, RadiatorSettings().DefaultLmax()); }
double TDatRadiatorCustom::GetGmax() const { return EnteredOr(FD_ForGmax, FD_Gmax, RadiatorSettings().DefaultGmax()); }
double TDatRadiatorCustom::GetLByH() const { return EnteredOr(FD_ForLByH, FD_LByH, RadiatorSettings().DefaultLByH()); }

double TDatRadiatorCustom::GetHmax() const
{
    if (!GetShowData())
        return UndefReal;
    if (!IsBlankText(FD_ForHmax))
        return FD_Hmax;
    const double byDefault = RadiatorSettings().DefaultHmax();
    if (!IsUndefinedReal(byDefault))
        return byDefault;
    // For tall types the default leaves 0.3 m of the room height free but never drops under 0.6 m:
    // a 2.5 m room gives 2.2, and a 0.8 m room gives 0.6 instead of 0.5.
    return TallType(GetTyp()) ? std::max(0.6, GetRoomHeight() - 0.3) : 0.6;
}

double TDatRadiatorCustom::GetLConnPipe() const
{
    if (!GetNeedSelection())
        return UndefReal;
    return IsBlankText(FD_ForLConnPipe) ? GetDefLConnPipe() : FD_LConnPipe;
}

qint32 TDatRadiatorCustom::GetDefConn() const
{
    if (const TCatRadiatorItem0 *model = GetLinkedModel())
        return model->GetDefConn();
    return TDM_CatRadiators::DefaultConnVariantOfType(GetTyp());
}

// 255 in FD_Conn means "not entered"; then the model decides, or the setting when there is no
// model. If that setting is undefined too, GetDefConn supplies the default of the radiator type.
qint32 TDatRadiatorCustom::GetConn() const
{
    if (!GetShowData())
        return GetDefConn();
    qint32 conn;
    if (FD_Conn == 255) {
        const TCatRadiatorItem0 *model = GetLinkedModel();
        conn = model ? model->GetDefConn() : RadiatorSettings().DefaultConn();
    } else {
        conn = FD_Conn;
    }
    return IsUndefinedInt(conn) ? GetDefConn() : conn;
}

// Two marks must be kept apart: -128 is an entry left open and takes the setting, -127 is the
// answer for an item that shows no data.
qint8 TDatRadiatorCustom::GetHasTV() const
{
    if (!GetShowData())
        return -127;
    return GetD_HasTV() != -128 ? GetD_HasTV() : RadiatorSettings().DefaultHasTV();
}

qint32 TDatRadiatorCustom::GetConnectionSystem() const
{
    if (IsEmpty())
        return UndefIntValue;
    return IsUndefinedInt(GetD_ConnectionSystem()) ? RadiatorSettings().DefaultConnectionSystem() : GetD_ConnectionSystem();
}

qint32 TDatRadiatorCustom::GetState() const
{
    if (!GetShowData())
        return IntBelowRange;
    return GetStateByte() != 255 ? qint32(GetStateByte()) : RadiatorSettings().DefaultState();
}

// The default symbol stands in only while the item needs selection. GetLinkedModel compares this
// answer with the symbol last searched, so a changed default also leads to a new search when no
// item is held.
QString TDatRadiatorCustom::GetDisplaySymbol() const
{
    if (IsBlankText(FD_DisplaySymbol) && GetNeedSelection())
        return RadiatorSettings().DefaultSymbol();
    return FD_DisplaySymbol;
}

QString TDatRadiatorCustom::GetR_DisplaySymbol() const
{
    if (!GetRoom())
        return {};
    const TCatRadiatorItem *item = GetRadiatorItem();
    return item ? item->GetDisplaySymbol() : QString();
}

double TDatRadiatorCustom::GetdPmaxPrim() const
{
    if (!GetNeedSelection())
        return 1.1e17;
    const double limit = RadiatorSettings().MaxPressureDrop();
    return IsUndefinedReal(limit) ? 1.1e17 : limit;
}

// A price of the item itself wins. Otherwise the row price is read from the radiator of
// GetRadiatorItem, as FR_Nind is used as a row of that radiator; a std::exception on the way gives
// an undefined price.
double TDatRadiatorCustom::GetR_ItemPrice() const
{
    const double own = TDatAllReceiversCustom::GetR_ItemPrice();
    if (!IsUndefinedReal(own))
        return own;
    try {
        const TCatRadiatorItem *item = GetRadiatorItem();
        return item && !IsUndefinedInt(FR_Nind) ? item->GetRowPrice(FR_Nind) : UndefReal;
    } catch (const std::exception &) {
        return UndefReal;
    }
}

qint32 TDatRadiatorCustom::GetR_PriceCurrency() const
{
    try {
        const TCatRadiatorItem *item = GetRadiatorItem();
        return item && !IsUndefinedInt(FR_Nind) ? item->GetRowPriceCurrency(FR_Nind) : UndefInt;
    } catch (const std::exception &) {
        return UndefInt;
    }
}

double TDatRadiatorCustom::GetR_PiecesInPackage() const
{
    try {
        const TCatRadiatorItem *item = GetRadiatorItem();
        const double pieces = item && !IsUndefinedInt(FR_Nind) ? item->GetRowPiecesInPackage(FR_Nind) : UndefReal;
        return IsUndefinedReal(pieces) ? TDatAllReceiversCustom::GetR_PiecesInPackage() : pieces;
    } catch (const std::exception &) {
        return UndefReal;
    }
}

// Volume of the largest permitted box. A limit that is undefined, zero or negative is replaced by
// the model's largest dimension: Lmax 1.2, Hmax 0.6 and no Gmax with a model at most 0.1 deep give
// 0.072. One side still undefined makes the whole product undefined.
double TDatRadiatorCustom::GetLHGmax() const
{
    const TCatRadiatorItem0 *model = GetLinkedModel();
    auto factor = [model](double value, double (TCatRadiatorItem0::*largest)() const) {
        if (!IsUndefinedReal(value) && value > 0)
            return value;
        return model ? (model->*largest)() : UndefReal;
    };
    const double l = factor(GetLmax(), &TCatRadiatorItem0::GetMaxLength);
    const double h = factor(GetHmax(), &TCatRadiatorItem0::GetMaxHeight);
    const double g = factor(GetGmax(), &TCatRadiatorItem0::GetMaxDepth);
    if (IsUndefinedReal(l) || IsUndefinedReal(h) || IsUndefinedReal(g))
        return UndefReal;
    return l * h * g;
}

qint32 TDatRadiatorCustom::GetLt() const
{
    const auto *radiator = dynamic_cast<const TCatRadiatorItem *>(GetLinkedModel());
    if (radiator && radiator->HasOneSize()) {
        const double length = radiator->GetLength(0);
        if (!IsUndefinedReal(length)) {
            // An entry within 1 mm of the only length says nothing new and is erased, so this
            // getter may change the entry. With a length of 1.0, an entry of 1.0005 is cleared and
            // 100 returned; an entry of 1.2 stays and leads to the stored FLt.
            if (!IsUndefinedReal(FD_NL) && std::fabs(FD_NL - length) < 0.001)
                const_cast<TDatRadiatorCustom *>(this)->ClearNL();
            if (IsBlankText(FD_ForNL))
                return Centimetres(length);
        }
    }
    return FLt == KNoDimension ? 80 : FLt;
}

qint32 TDatRadiatorCustom::GetGt() const
{
    const TCatRadiatorItem0 *model = GetLinkedModel();
    return model ? qint32(Centimetres(model->GetDepth(UndefInt))) : 10;
}

void TDatRadiatorCustom::SetPlanDimensions(quint16 ht, quint16 hcon, quint16 lt, quint16 lcon, quint16 lconVK)
{
    FHt = ht;
    FHcon = hcon;
    FLt = lt;
    FLcon = lcon;
    FLconVK = lconVK;
}

// The answer is a code: 255 when limit or length is unknown, 0 when the limit is kept, 2 when it
// is exceeded. One millimetre is tolerated, so 1.2005 still passes an Lmax of 1.2.
qint32 TDatRadiatorCustom::GetR_LMaxFulfilled() const
{
    const double lmax = GetLmax();
    if (IsUndefinedReal(lmax) || IsUndefinedReal(FR_L))
        return 255;
    // Lmax 0 sets no limit, as in the size choice.
    if (lmax <= 0)
        return 0;
    return lmax + 0.001 > FR_L ? 0 : 2;
}

qint32 TDatRadiatorCustom::GetR_HMaxFulfilled() const
{
    const double hmax = GetHmax();
    if (IsUndefinedReal(hmax) || IsUndefinedReal(FR_H))
        return 255;
    return FR_H < hmax + 0.001 ? 0 : 2;
}

// ---- the catalogue model

TCatRadiatorItem0 *TDatRadiatorCustom::GetLinkedModel() const
{
    // A failed search is remembered through FLinked and FLinkedSymbol, so repeated getter calls do
    // not search the catalogue again until the symbol changes or FLinked is reset. An item already
    // held is returned without comparing symbols.
    if (!GetCatItem() && (!FLinked || FLinkedSymbol != GetDisplaySymbol()))
        const_cast<TDatRadiatorCustom *>(this)->LinkCatalogueItem();
    return dynamic_cast<TCatRadiatorItem0 *>(GetCatItem());
}

bool TDatRadiatorCustom::LinkedModelIsSeries() const
{
    return dynamic_cast<TCatRadiatorsSeriesItem *>(GetLinkedModel()) != nullptr;
}

// The radiator picked by the size choice comes first, found again by its symbol. If none was
// picked or the symbol no longer leads to a radiator, the model itself or the first radiator of
// its series answers.
TCatRadiatorItem *TDatRadiatorCustom::GetRadiatorItem() const
{
    if (!FChosenSymbol.isEmpty())
        if (TDM_CatRadiators *module = DM_CatRadiators()) {
            TCatItem *found = nullptr;
            module->FindRadiatorByDisplaySymbol(FChosenSymbol, found);
            if (auto *chosen = dynamic_cast<TCatRadiatorItem *>(found))
                return chosen;
        }
    return FirstRadiatorOf(GetLinkedModel());
}

// The model's own preference decides; without a model, types 1, 23 and 24 are counted in pieces
// and the others measured by length.
bool TDatRadiatorCustom::IsSizedByLength() const
{
    if (const TCatRadiatorItem0 *model = GetLinkedModel())
        return model->GetPrefL();
    const qint32 typ = GetTyp();
    return typ != 1 && typ != 23 && typ != 24;
}

void TDatRadiatorCustom::SetLinkedCatItem(TCatItem *item)
{
    // Dropping the item also drops the memory of the last search, so the next GetLinkedModel looks
    // the symbol up afresh.
    SetCatItem(item);
    if (!item)
        FLinked = false;
}

// Finds the model by symbol and takes over its type, spelling of the symbol and plan dimensions.
// Returns false when nothing suitable is found; the item is then empty, while type and dimensions
// keep their former values in the steps below.
bool TDatRadiatorCustom::LinkCatalogueItem()
{
    TDatAllReceiversCustom::LinkCatalogueItem();
    FLinked = true; // no second look-up from the accessors below
    FLinkedSymbol = GetDisplaySymbol();
    TCatItem *found = nullptr;
    if (TDM_CatRadiators *module = DM_CatRadiators())
        module->FindRadiatorByDisplaySymbol(FLinkedSymbol, found);
    auto *model = dynamic_cast<TCatRadiatorItem0 *>(found);
    SetCatItem(model);
    if (!model)
        return false;

    SetTyp(model->GetTyp());
    // Only an entered symbol takes the catalogue's spelling. A blank one stays blank, so the
    // default symbol goes on applying.
    if (!IsBlankText(FD_DisplaySymbol) && model->GetDisplaySymbol() != FD_DisplaySymbol)
        FD_DisplaySymbol = model->GetDisplaySymbol();
    // Store writes the size as text without its number, so after loading the number is rebuilt
    // here. The negated comparison also catches a NaN.
    if (!IsBlankText(FD_ForNL) && !(FD_NL >= 0.01)) {
        double size = UndefReal;
        if (EvaluateNumberText(FD_ForNL, size) == TNumberEvaluation::neOk)
            FD_NL = size;
    }
    const auto *radiator = dynamic_cast<const TCatRadiatorItem *>(model);
    qint32 row = UndefInt;
    if (radiator && !IsUndefinedReal(FD_NL))
        radiator->FindSize(row, FD_NL);
    // Without a matching row, height and spacings come from row 0, but the length is set to 80 cm.
    // A series takes this path too, since it is never searched for a size.
    const qint32 at = IsUndefinedInt(row) ? 0 : row;
    const quint16 lCand = IsUndefinedInt(row) ? 80 : Centimetres(model->GetLength(row));
    const quint16 hCand = Centimetres(model->GetHeight(at));
    // With the length lock set, FLt and FLcon keep their values; height, connection spacing and
    // FLconVK still follow the model.
    const bool lengthLocked = GetFlags() & KFlagLengthLock;
    if (FHt != hCand || FLt != lCand) {
        FHt = hCand;
        if (!lengthLocked)
            FLt = lCand;
    }
    FHcon = Centimetres(model->GetConnectionSpacing(at));
    // Keeps the connection spacing at least 10 cm under the height: height 30 and spacing 50 give
    // 20. A height of 8 gives 0, as the maximum stops the negative result before it wraps round in
    // quint16. Zero spacing is left alone.
    if (FHcon != 0 && FHcon > FHt - 10)
        FHcon = quint16(std::max(0, FHt - 10));
    if (!lengthLocked) {
        FLcon = Centimetres(model->GetNetLength(at));
        if (FLcon != 0 && FLcon > FLt - 10)
            FLcon = quint16(std::max(0, FLt - 10));
    }
    FLconVK = Centimetres(model->GetEndAllowance());
    return true;
}

// The linked model may belong to another catalogue than the module's, so its owner is asked first.
TCustomCat *TDatRadiatorCustom::GetCatOfItem() const
{
    if (TCatItem *linked = GetLinkedModel())
        return linked->GetOwnerCat();
    TDM_CatRadiators *module = DM_CatRadiators();
    return module ? module->Cat() : nullptr;
}

void TDatRadiatorCustom::SetD_DisplaySymbol(const QString &value)
{
    if (value == FD_DisplaySymbol)
        return;
    FLinked = false;
    TDatAllReceiversCustom::SetD_DisplaySymbol(value);
}

QString TDatRadiatorCustom::BuildDrawnItemHint(const TProjectDrawnObject *, qint32) const
{
    QString type;
    if (TDM_CatRadiators *module = DM_CatRadiators())
        if (TCustomLookUpItem *entry = module->LUp_Types->FindItemById(GetTyp()))
            type = entry->GetCaption();
    const QString symbol = GetDisplaySymbol();
    QString text = type + QLatin1Char('\n') + LoadNumberedText(3461) + QStringLiteral(": \"") + symbol +
                   QStringLiteral("\"\n\n") + LoadNumberedText(3462) + QStringLiteral(": \"") + GetDescription() +
                   QLatin1Char('"');
    const TCustomCat *cat = GetCatOfItem();
    // The hint opens with a reference between two marker signs, made of catalogue id, dot and
    // symbol: id 7 and symbol X give "¤@P7.X¤". Id 0 is written when there is no catalogue.
    return QStringLiteral("¤@P") + QString::number(cat ? cat->GetId() : 0) + QLatin1Char('.') + symbol +
           QStringLiteral("¤") + text;
}

// ---- streams and the item protocol

void TDatRadiatorCustom::Store(TObjectStream &stream)
{
    TDatAllReceiversCustom::Store(stream);
    // The fields carry no tags, so Load must read them in exactly this order; a new field has to
    // be added at the same place in both.
    for (const QString *text : {&FD_ForNL, &FD_ForBeta2, &FD_ForBeta4, &FD_ForLmax, &FD_ForHmax, &FD_ForGmax, &FD_ForLByH})
        stream.WriteString(*text);
    stream.WriteString(FD_ForLConnPipe);
    stream.WriteByte(FD_Conn);
    for (quint16 value : {FHt, FHcon, FLt, FLcon, FLconVK})
        stream.WriteWord(value);
}

void TDatRadiatorCustom::Load(TObjectStream &stream)
{
    TDatAllReceiversCustom::Load(stream);
    for (QString *text : {&FD_ForNL, &FD_ForBeta2, &FD_ForBeta4, &FD_ForLmax, &FD_ForHmax, &FD_ForGmax, &FD_ForLByH})
        *text = stream.ReadString();
    FD_ForLConnPipe = stream.ReadString();
    FD_Conn = stream.ReadByte();
    for (quint16 *value : {&FHt, &FHcon, &FLt, &FLcon, &FLconVK})
        *value = stream.ReadWord();
    // The loaded symbol may differ from the one searched last, so an earlier search result must
    // not be relied on.
    FLinked = false;
}

void TDatRadiatorCustom::Load16(TObjectStream &stream)
{
    SetOptionsLow(stream.ReadCardinal());
    QString symbol;
    bool ended = false;
    // The symbol fills a fixed 15 words. All are read even after the closing null, because
    // stopping early would shift every field that follows.
    for (int i = 0; i < 15; ++i) {
        const QChar c(stream.ReadWord());
        if (c.isNull())
            ended = true;
        if (!ended)
            symbol.append(c);
    }
    FD_DisplaySymbol = symbol.trimmed();
    SetD_Qpr(stream.ReadReal48());
    FD_Beta2 = stream.ReadReal48();
    FD_Beta4 = stream.ReadReal48();
    FD_Conn = stream.ReadByte();
    FD_Lmax = stream.ReadReal48();
    // Just the letter N means no; any other character counts as yes.
    SetD_HasTV(QChar(stream.ReadWord()) == QLatin1Char('N') ? 0 : 1);
    // This word and the two reals further down are read and dropped solely to keep the stream
    // position right.
    stream.ReadWord();
    FD_NL = stream.ReadReal48();
    stream.ReadReal48();
    stream.ReadReal48();
    SetD_ForQpr(stream.ReadShortString());
    FD_ForBeta2 = stream.ReadShortString();
    FD_ForBeta4 = stream.ReadShortString();
    FD_ForLmax = stream.ReadShortString();

    // This layout holds a number but no text for the size, and the other texts may be blank. Since
    // getters ignore a number whose text is blank, the texts are made from the numbers; undefined
    // numbers leave them blank.
    if (IsBlankText(FD_ForNL))
        FD_ForNL = EntryText(FD_NL, 2);
    if (IsBlankText(GetD_ForQpr()))
        SetD_ForQpr(EntryText(GetD_Qpr(), 1));
    if (IsBlankText(FD_ForBeta2))
        FD_ForBeta2 = EntryText(FD_Beta2, 2);
    if (IsBlankText(FD_ForBeta4))
        FD_ForBeta4 = EntryText(FD_Beta4, 2);
    if (IsBlankText(FD_ForLmax))
        FD_ForLmax = EntryText(FD_Lmax, 2);
    // The design bit only: the entered switch stays "not entered".
    TDatDnInstItem::SetD_NeedSelectionExt(1);
    FLinked = false;
}

// Writes the answers in force, with defaults and model values filled in, where Store writes the
// raw entries.
void TDatRadiatorCustom::StoreAsResult(TObjectStream &stream)
{
    TDatAllReceiversCustom::StoreAsResult(stream);
    stream.WriteDouble(GetBeta2());
    stream.WriteDouble(GetBeta4());
    stream.WriteByte(IntToByte(GetConn()));
    // GetLt may clear an entry that equals the only catalogue length. As FD_NL is written after
    // this loop, such an entry goes out as undefined.
    for (qint32 value : {GetHt(), GetGt(), GetHcon(), GetLt(), GetLcon(), GetLconVK()})
        stream.WriteWord(ResultWord(value));
    stream.WriteInteger(FR_Nind);
    stream.WriteInteger(FR_Nit);
    stream.WriteDouble(FR_L);
    stream.WriteDouble(FR_H);
    stream.WriteDouble(FR_G);
    stream.WriteDouble(FD_NL);
}

// Empty means nothing was entered, not that the getters have no answer: defaults do not count.
// Besides the texts, a defined FD_LConnPipe or a connection other than 255 makes the item
// non-empty.
bool TDatRadiatorCustom::IsEmpty() const
{
    if (!TDatAllReceiversCustom::IsEmpty())
        return false;
    for (const QString *text : {&FD_ForNL, &FD_ForBeta2, &FD_ForBeta4, &FD_ForLmax, &FD_ForHmax, &FD_ForGmax, &FD_ForLByH,
                                &FD_ForLConnPipe})
        if (!IsBlankText(*text))
            return false;
    return IsUndefinedReal(FD_LConnPipe) && FD_Conn == 255;
}

void TDatRadiatorCustom::ResetResults()
{
    TDatAllReceiversCustom::ResetResults();
    FR_Nind = FR_Nit = UndefInt;
    FR_L = FR_H = FR_G = UndefReal;
    // Without the chosen symbol GetRadiatorItem goes back to the linked model or the first
    // radiator of its series, so no earlier choice outlives its results.
    FChosenSymbol.clear();
}

void TDatRadiatorCustom::CollectMaterials()
{
    TDatAllReceiversCustom::CollectMaterials();
    if (!GetRadiatorItem())
        return;
    // The material is booked under the symbol of the actual radiator rather than that of the
    // series. The symbol is blank for an item without a room.
    if (TRadiatorMaterials *materials = RadiatorMaterials())
        materials->AddInstItemBySymbol(GetR_DisplaySymbol(), *this);
}

bool TDatRadiatorCustom::CheckData(bool &ok, TCheckCounts &counts)
{
    // A size entry and a catalogue row have no meaning for a series, so both are removed before
    // links are updated and the record is checked.
    if (LinkedModelIsSeries()) {
        ClearNL();
        FR_Nind = UndefInt;
    }
    UpdateLinks();
    TDatAllReceiversCustom::CheckData(ok, counts);
    if (TDM_DatRadiators *module = DM_DatRadiators()) {
        TSymbolRec rec;
        GetRiserAndItemNo(rec);
        const TSymbolParam key{0, rec.Riser, rec.Number};
        // The header names the radiator by its position key, then its room; the column caption follows.
        ok = module->R_Item->CheckInstItemData(this, KTextCheckPrefix, 0, key, {GetRoomDisplaySymbol()}) && ok;
    }
    return ok;
}

bool TDatRadiatorCustom::CheckTypeData()
{
    UpdateLinks();
    TDM_DatRadiators *module = DM_DatRadiators();
    // Without the data module there is no record to check against, and the type data count as
    // passed.
    return !module || module->R_DefItemsTyp->CheckItemData(this, KTextTypeCheckPrefix, 0, QStringLiteral("~~"));
}

TDM_CustomDatItem *TDatRadiatorCustom::GetDataModule() const { return DM_DatRadiators(); }

TCustomQXDBRecord *TDatRadiatorCustom::GetTextRecord() const
{
    TDM_DatRadiators *module = DM_DatRadiators();
    return module ? module->R_Item : nullptr;
}

TCustomCat *TDatRadiatorCustom::GetLabelStylesForLabel(qint32 position) const
{
    TDM_DatRadiators *module = DM_DatRadiators();
    if (!module)
        return TDatAllReceiversCustom::GetLabelStylesForLabel(position);
    switch (position) {
    case 0: return module->Cat_LabelStylesPlan;
    case 1: return module->Cat_LabelStylesInsidePart;
    case 2: return module->Cat_LabelStylesTopPart;
    case 3: return module->Cat_LabelStyles;
    default: return TDatAllReceiversCustom::GetLabelStylesForLabel(position);
    }
}

void TDatRadiatorCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatAllReceiversCustom::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a TDatRadiatorCustom or derived from it.
    auto &t = static_cast<TDatRadiatorCustom &>(target);
    t.FD_NL = FD_NL;
    t.FD_ForNL = FD_ForNL;
    t.FD_Beta2 = FD_Beta2;
    t.FD_ForBeta2 = FD_ForBeta2;
    t.FD_Beta4 = FD_Beta4;
    t.FD_ForBeta4 = FD_ForBeta4;
    t.FD_Lmax = FD_Lmax;
    t.FD_ForLmax = FD_ForLmax;
    t.FD_Hmax = FD_Hmax;
    t.FD_ForHmax = FD_ForHmax;
    t.FD_Gmax = FD_Gmax;
    t.FD_ForGmax = FD_ForGmax;
    t.FD_LByH = FD_LByH;
    t.FD_ForLByH = FD_ForLByH;
    t.FD_LConnPipe = FD_LConnPipe;
    t.FD_ForLConnPipe = FD_ForLConnPipe;
    t.FD_Conn = FD_Conn;
    t.FHt = FHt;
    t.FHcon = FHcon;
    t.FLt = FLt;
    t.FLcon = FLcon;
    t.FLconVK = FLconVK;
    // The copy gets the same catalogue item and search state as the source, so it need not search
    // for the model again.
    t.SetCatItem(GetCatItem());
    t.FLinked = FLinked;
    t.FLinkedSymbol = FLinkedSymbol;
    t.FChosenSymbol = FChosenSymbol;
}

// ------------------------------------------------------------------ TDatRadiator

TDatRadiator::TDatRadiator() = default;

TDatRadiator::~TDatRadiator() = default;

// The default item depends on the radiator type, so the answer can change once linking has taken
// the type from a model. Without the module there is none.
TDatProjectItem *TDatRadiator::GetDefaultDataItem() const
{
    TDM_DatRadiators *module = DM_DatRadiators();
    return module ? module->FindDefaultItem(GetTyp()) : nullptr;
}
