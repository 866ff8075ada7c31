/*
 * Computes number and string entries from an index instead of storing them. GetItem refills the
 * single scratch entry and returns it, so a pointer from an earlier call shows the values of the
 * latest one. Changing a range, a mask or the strings needs no rebuild, only the Changed
 * notification.
 */
#include "records/lookups/ComputedLookUps.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"

#include <cmath>

void TScratchLookUpItem::Assign(const QString &caption, const QString &hint, const QString &idStr, qint32 id,
                                bool enabled)
{
    SetCaptionText(caption);
    SetHintText(hint);
    SetIdStrValue(idStr);
    SetIdValue(id);
    SetEnabledFlag(enabled);
    SetImageIndexValue(-1);
    // Drops the picture and key of the previous entry, so callers set a glyph or key only after
    // Assign.
    Glyph = QPixmap();
    GlyphKey = -1;
}

TCustomLookUp2::TCustomLookUp2(QObject *owner)
    : TCustomLookUp(owner), FScratch(std::make_unique<TScratchLookUpItem>())
{
}

TCustomLookUp2::~TCustomLookUp2() = default;

void TCustomLookUp3::SetCaptionMask(const QString &value)
{
    if (value == FCaptionMask)
        return;
    FCaptionMask = value;
    Changed();
}

void TCustomLookUp3::SetHintMask(const QString &value)
{
    if (value == FHintMask)
        return;
    FHintMask = value;
    Changed();
}

QString TCustomLookUp3::Masked(const QString &mask, const QString &text) const
{
    // An empty mask gives an empty text, not the text itself, which is why captions test the mask
    // first while hints do not.
    return mask.isEmpty() ? QString() : Format(mask, {text});
}

// ---------------------------------------------------------------------------------------- numbers

TNumLookUp::TNumLookUp(QObject *owner)
    : TCustomLookUp3(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaption);
}

void TNumLookUp::SetMinValue(double value)
{
    if (value == FMinValue)
        return;
    FMinValue = value;
    Changed();
}

void TNumLookUp::SetMaxValue(double value)
{
    if (value == FMaxValue)
        return;
    FMaxValue = value;
    Changed();
}

void TNumLookUp::SetIncrement(double value)
{
    // Keeps the divisor in GetCount away from zero.
    if (std::fabs(value) < 1e-9)
        value = value < 0 ? -1e-9 : 1e-9;
    if (value == FIncrement)
        return;
    FIncrement = value;
    Changed();
}

void TNumLookUp::SetDisplayLength(int value)
{
    value = qMax(0, value);
    if (value == FDisplayLength)
        return;
    FDisplayLength = value;
    Changed();
}

int TNumLookUp::GetCount() const
{
    // The small addend rescues quotients that fall just short of a whole number: 0 to 0.3 by 0.1
    // would give 2.9999 and lose the last value, but now gives 3 steps and 4 entries. The outer
    // absolute value allows a negative increment.
    const double steps = std::fabs(std::trunc(std::fabs(FMaxValue - FMinValue + 1e-12) / FIncrement));
    // Tested as a double, before the conversion to int could overflow. 999 steps still give 1000
    // entries; 1000 steps give none.
    if (!std::isfinite(steps) || steps + 1 > 1000)
        return 0;
    return int(steps) + 1;
}

TCustomLookUpItem *TNumLookUp::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    const double value = FMinValue + index * FIncrement;
    QString caption = FormatReal(FDisplayLength, NumFp, value);
    // Taken before masking, so the text identifier is the bare number.
    const QString idStr = caption.trimmed();
    if (!CaptionMask().isEmpty())
        caption = Masked(CaptionMask(), caption);
    // With a whole start and a step of 1 the identifier is the value itself: start 5, index 2
    // gives 7. Otherwise it is the index, as fractions would round to the same number.
    const bool wholeIds = FMinValue == std::trunc(FMinValue) && FIncrement == 1;
    const qint32 id = wholeIds ? qint32(std::lround(value)) : index;
    // The hint mask takes the value itself: masking the masked caption again would repeat the
    // caption's text around the value ("F = F = 2 m2 m2").
    Scratch()->Assign(caption, Masked(HintMask(), idStr), idStr, id, true);
    return Scratch();
}

// ---------------------------------------------------------------------------------------- strings

TStringsLookUp::TStringsLookUp(QObject *owner)
    : TCustomLookUp3(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaption);
}

void TStringsLookUp::SetItemsStr(const QStringList &items)
{
    FItems = items;
    Changed();
}

void TStringsLookUp::Clear()
{
    FItems.clear();
    Changed();
}

TCustomLookUpItem *TStringsLookUp::GetItem(int index) const
{
    if (index < 0 || index >= FItems.size())
        return nullptr;
    const QString &text = FItems[index];
    const QString caption = CaptionMask().isEmpty() ? text : Masked(CaptionMask(), text);
    // The caption keeps outer blanks, while the hint and the text identifier are trimmed.
    Scratch()->Assign(caption, Masked(HintMask(), text.trimmed()), text.trimmed(), index, true);
    return Scratch();
}
