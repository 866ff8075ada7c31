/*
 * Keeps a drawing layer's settings, reads and writes them as a stream record, and copies them
 * between layers. The sign of the Id steers much of it: a negative Id marks a user layer, which
 * alone has its name in the record. Most setters written out here bring the value into range,
 * compare it with the current one and call Changed only for a real difference; loading and copying
 * write the fields directly and do not call it. The end of the file holds the program-wide
 * register of objects still to be freed.
 */
#include "graph/objects/CustomLayer.h"

#include "graph/geometry/DrawingColors.h"
#include "graph/objects/LayerIds.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

ZRG_STREAM_CLASS_INHERITED(TCustomLayer, TLinesItem)

namespace {
constexpr qint64 KFrozenText = 2680; // "Eingefroren"
}

TCustomLayer::TCustomLayer() = default;
TCustomLayer::~TCustomLayer() = default;

void TCustomLayer::Load(TObjectStream &stream)
{
    // The Id has to be read and mapped before the other fields, because LoadFields decides by its
    // sign whether a name follows.
    FId = stream.ReadInteger();
    if (stream.ReadIndex() < 0 && FId >= 0)
        FId = NewLayerIdFromOld(FId);
    LoadFields(stream);
}

void TCustomLayer::LoadOld(TObjectStream &stream)
{
    FId = stream.ReadInteger();
    LoadFields(stream);
}

// The order and widths must match Store exactly, as the record has no field markers. Without a
// name in the record, any earlier name is cleared.
void TCustomLayer::LoadFields(TObjectStream &stream)
{
    FName = FId < 0 ? stream.ReadString() : QString();
    FNumber = stream.ReadInteger();
    FFontName = stream.ReadString();
    FFontSize = stream.ReadInteger();
    FFontStyle = stream.ReadByte();
    FFontCharSet = stream.ReadByte();
    FEditOptions = stream.ReadWord();
    FPenColor = stream.ReadInteger();
    FBrushColor = stream.ReadInteger();
    FPenWidth = stream.ReadInteger();
    FPenStyle = stream.ReadByte();
    FBrushStyle = stream.ReadByte();
    FFlags = stream.ReadWord();
}

void TCustomLayer::Store(TObjectStream &stream)
{
    // Only the written number is mapped; FId itself stays in the current numbering. A user layer's
    // -1000 is written as it is, followed by the name.
    stream.WriteInteger(stream.ReadIndex() < 0 && FId >= 0 ? OldLayerIdFromNew(FId) : FId);
    if (FId < 0)
        stream.WriteString(FName);
    stream.WriteInteger(FNumber);
    stream.WriteString(FFontName);
    stream.WriteInteger(FFontSize);
    stream.WriteByte(FFontStyle);
    stream.WriteByte(FFontCharSet);
    stream.WriteWord(FEditOptions);
    stream.WriteInteger(FPenColor);
    stream.WriteInteger(FBrushColor);
    stream.WriteInteger(FPenWidth);
    stream.WriteByte(FPenStyle);
    stream.WriteByte(FBrushStyle);
    stream.WriteWord(FFlags);
}

QString TCustomLayer::GetName() const { return FId == 0 ? QStringLiteral("0") : FName; }

// Depends on the Id at the time of the call, so set the Id first: SetId does not clear a name
// already kept.
void TCustomLayer::SetName(const QString &value)
{
    if (GetUserLayer())
        FName = value.trimmed();
    else
        FName.clear();
}

QString TCustomLayer::GetNameAndState() const
{
    QString text = GetName();
    if (GetFrozen())
        text += QStringLiteral(" - !B") + LoadNumberedText(KFrozenText) + QStringLiteral("!b");
    return text;
}

// Differences wrap as 32-bit integers do.
qint32 TCustomLayer::DisplayX(qint32 x) const
{
    qint32 zeroX = 0, zeroY = 0;
    if (!DrawingZeroPoint(zeroX, zeroY) || IsUndefinedInt(zeroX))
        return x;
    // The subtraction is done in 64 bits, where it cannot overflow, and then cut to 32. With zero
    // X 100, x = 350 shows as 250.
    return qint32(qint64(x) - zeroX);
}

qint32 TCustomLayer::DisplayY(qint32 y) const
{
    qint32 zeroX = 0, zeroY = 0;
    if (!DrawingZeroPoint(zeroX, zeroY) || IsUndefinedInt(zeroY))
        return qint32(-qint64(y));
    // With zero Y 500, y = 120 shows as 380; without a zero point it shows as -120.
    return qint32(qint64(zeroY) - y);
}

void TCustomLayer::SetVisible(bool value)
{
    if (value == GetFVisible())
        return;
    SetFlag(lfVisible, value);
    Changed();
}

void TCustomLayer::SetActive(bool value)
{
    if (value == GetFActive())
        return;
    SetFActive(value);
    Changed();
}

void TCustomLayer::SetPenColor(qint32 value)
{
    if (value == FPenColor)
        return;
    FPenColor = value;
    Changed();
}

void TCustomLayer::SetBrushColor(qint32 value)
{
    if (value == FBrushColor)
        return;
    FBrushColor = value;
    Changed();
}

// The stored colour is untouched, so reactivating the layer brings it back. GetFActive is virtual,
// so a derived layer's answer counts.
qint32 TCustomLayer::GetDXFDWGPenColor() const { return GetFActive() ? FPenColor : InactiveColor(FPenColor); }

qint32 TCustomLayer::GetDXFDWGBrushColor() const { return GetFActive() ? FBrushColor : InactiveColor(FBrushColor); }

void TCustomLayer::SetPenWidth(qint32 value)
{
    // Limited before the comparison: -5 on a layer of width 0 counts as no change.
    if (value < 0)
        value = 0;
    if (value == FPenWidth)
        return;
    FPenWidth = value;
    Changed();
}

void TCustomLayer::SetPenStyle(qint32 value)
{
    // The check comes before the cast to a byte, which would turn 257 into 1.
    if (value < 0 || value > 255)
        value = 0;
    if (value == FPenStyle)
        return;
    FPenStyle = quint8(value);
    Changed();
}

void TCustomLayer::SetBrushStyle(qint32 value)
{
    if (value < 0 || value > 7)
        value = 0;
    if (value == FBrushStyle)
        return;
    FBrushStyle = quint8(value);
    Changed();
}

void TCustomLayer::SetFontSize(qint32 value)
{
    if (value < 1)
        value = 1;
    if (value == FFontSize)
        return;
    FFontSize = value;
    Changed();
}

void TCustomLayer::SetFontStyle(qint32 value)
{
    if (value < 0 || value > 7)
        value = 0;
    if (value == FFontStyle)
        return;
    FFontStyle = quint8(value);
    Changed();
}

void TCustomLayer::SetFontCharSet(qint32 value)
{
    // The fallback is 1, the value of a new layer, not 0 as with the styles; 255 is refused
    // although it fits the byte.
    if (value < 0 || value > 254)
        value = 1;
    if (value == FFontCharSet)
        return;
    FFontCharSet = quint8(value);
    Changed();
}

// The target must be a TCustomLayer, as the cast does not check it.
void TCustomLayer::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    CopyLayerSettings(*this, static_cast<TCustomLayer &>(target));
}

void CopyLayerSettings(const TCustomLayer &source, TCustomLayer &t)
{
    const TCustomLayer &s = source;
    t.FName = s.FName;
    t.FId = s.FId;
    t.FPenColor = s.FPenColor;
    t.FBrushColor = s.FBrushColor;
    t.FPenWidth = s.FPenWidth;
    t.FPenStyle = s.FPenStyle;
    t.FBrushStyle = s.FBrushStyle;
    t.FFontName = s.FFontName;
    t.FFontSize = s.FFontSize;
    t.FFontStyle = s.FFontStyle;
    t.FFontCharSet = s.FFontCharSet;
    t.FEditOptions = s.FEditOptions;
    t.FFlags = s.FFlags;
}

std::vector<std::unordered_set<const TGraphObject *> *> &PendingFrees()
{
    // Never freed itself: drawings held by static owners (the drawing clipboard) are freed at the
    // program's exit, after the other statics.
    static auto *pending = new std::vector<std::unordered_set<const TGraphObject *> *>;
    return *pending;
}

// Layers can be freed inside one another, so every set is searched; erasing an absent object does
// nothing. The pointer serves only as a key and is not dereferenced.
void ForgetPendingObject(const TGraphObject *object)
{
    for (std::unordered_set<const TGraphObject *> *pending : PendingFrees())
        pending->erase(object);
}
