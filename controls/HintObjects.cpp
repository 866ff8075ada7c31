/*
 * Prepares hints that can show a picture beside their text. The text is resolved and searched for
 * a picture reference, and a find is loaded with its scale into one shared hint object. That
 * object first computes the hint's size and then paints it; both steps use the same frame
 * arithmetic, so picture, scale and text must not change in between. Other functions parse
 * references, measure markup hints without a picture and derive how long a hint stays.
 */
#include "controls/HintObjects.h"

#include "controls/DrawingServices.h"
#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/FormulaEvaluator.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>
#include <limits>

namespace {
const QChar Currency(0x00A4);

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

constexpr int ColorWindow = 5, ColorWindowFrame = 6, ColorBtnShadow = 16, ColorInfoText = 23, ColorInfoBk = 24;

// The text without the markup codes whose parameter ends with the currency sign (links, colours,
// fonts, sizes), so that their closing signs are not taken for picture references.
QString WithoutParameterCodes(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('!') && i + 1 < text.size()) {
            const QChar code = text[i + 1];
            // A doubled mark is copied whole, so that its second half does not open a code with
            // the next letter: in "!!C" the C is plain text.
            if (code == QLatin1Char('!')) {
                t += QStringLiteral("!!");
                ++i;
                continue;
            }
            if (QStringView(u"CGFPL").contains(code)) {
                const qsizetype close = text.indexOf(Currency, i + 2);
                // The index jumps to the closing sign and the loop steps past it, so "a!L12¤b"
                // becomes "ab". Without a closing sign the code stays in the text.
                if (close >= 0) {
                    i = close;
                    continue;
                }
            }
        }
        t += text[i];
    }
    return t;
}

// Evaluates a scale expression quietly; the undefined value when it cannot be evaluated.
double EvaluateScale(const QString &expression)
{
    TShowMessagesScope quiet(false);
    TQXCalcExpress evaluator;
    evaluator.SetFormula(expression.trimmed());
    if (evaluator.HasError())
        return std::numeric_limits<double>::quiet_NaN();
    // A formula accepted above can still fail when its value is computed; both cases end in the
    // undefined value.
    try {
        return evaluator.Value();
    } catch (const Exception &) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

QRect Shrunk(const QRect &r, int d) { return r.adjusted(d, d, -d, -d); }
} // namespace

// ------------------------------------------------------------------------------ TCustomQXHint

TCustomQXHint::TCustomQXHint(QObject *owner) : QObject(owner) {}

void TCustomQXHint::SetScale(double value)
{
    // The negated comparison also catches NaN, which compares false with everything. A scale of 0
    // passes and is raised to 0.001 below.
    if (!(value >= 0))
        value = 1;
    FScale = std::clamp(value, 0.001, 1000.0);
}

int TCustomQXHint::PictureBoxSize() const { return RoundEven(130 * FScale); }

// ----------------------------------------------------------------------------- TCatItemQXHint

TLinesItem *TCatItemQXHint::GetBlockItem() const
{
    const TDrawingServices &services = DrawingServices();
    if (!Item)
        return nullptr;
    // The item's own drawing goes before that of its picture item.
    if (services.IsBlockItem(Item))
        return Item;
    TLinesItem *pictureItem = Item->GetPictureItem();
    return pictureItem && services.IsBlockItem(pictureItem) ? pictureItem : nullptr;
}

QObject *TCatItemQXHint::GetVectPicture() const
{
    QObject *picture = FPicture.data();
    return picture && DrawingServices().IsVectPicture(picture) ? picture : nullptr;
}

// A graphic picture object counts even when its image is null, whereas a catalogue item needs a
// real image. Item images are reported as bitmaps, so Paint makes their background transparent.
bool TCatItemQXHint::GetGraphic(QImage &image, bool &isBitmap) const
{
    const TDrawingServices &services = DrawingServices();
    isBitmap = false;
    if (QObject *picture = FPicture.data(); picture && services.IsGraphic(picture)) {
        image = services.GraphicImage(picture, isBitmap);
        return true;
    }
    if (Item) {
        if (TLinesItem *pictureItem = Item->GetPictureItem()) {
            image = services.ItemGraphic(pictureItem);
            if (!image.isNull()) {
                isBitmap = true;
                return true;
            }
        }
    }
    return false;
}

bool TCatItemQXHint::HasPicture() const
{
    QImage image;
    bool isBitmap;
    // The graphic comes last, so its image is fetched only when there is neither a block nor a
    // vector picture.
    return GetBlockItem() || GetVectPicture() || GetGraphic(image, isBitmap);
}

// Measuring and painting both take their text from here, so they wrap the same characters.
QString TCatItemQXHint::GetShownText(const QString &text) { return StripMarkup(ResolveHintText(text)); }

int TCatItemQXHint::GetTextWidthLimit() const
{
    // At scale 1 a limit of 300 leaves 300 - 133 = 167 for the text.
    return HasPicture() ? FTextWidthLimit - (PictureBoxSize() + 3) : FTextWidthLimit;
}

QRect TCatItemQXHint::PictureFrame(int left, int top) const
{
    const int s = PictureBoxSize();
    const QRect box(left, top, s, s);
    const TDrawingServices &services = DrawingServices();
    // Only the fitted size counts: the frame keeps the box's top-left corner, as the hint's size
    // was computed from that size.
    QRect fitted;
    if (TLinesItem *block = GetBlockItem())
        fitted = services.FitRectToBlock(block, Shrunk(box, 10));
    else if (QObject *vect = GetVectPicture())
        fitted = services.FitRectToPicture(vect, Shrunk(box, 10));
    else
        return box;
    // Puts back the margin of 10 on each side: a box of 130 leaves 110, and a drawing fitted to
    // 110 by 55 gets a frame of 130 by 75.
    return QRect(left, top, fitted.width() + 20, fitted.height() + 20);
}

// Starts with half the maximum width and narrows the text by a fifth while the hint is at least
// four times as wide as high. Without a picture at scale 1, a limit of 500 goes to 400, 320, 256
// and so on, and stops at 105 at the latest, below the box size of 130.
void TCatItemQXHint::CalcHintRect(QPainter &canvas, int maxWidth, QRect &rect, const QString &text)
{
    FTextWidthLimit = RoundEven(maxWidth / 2.0);
    const int s = PictureBoxSize();
    const bool picture = HasPicture();
    const QString shown = GetShownText(text);
    int width = 0, height = 0;
    for (;;) {
        width = 0;
        height = 0;
        if (!shown.isEmpty()) {
            TTextRect r{0, 0, GetTextWidthLimit(), 0};
            MarkupDrawText(canvas, shown, -1, r, dtCalcRect | dtWordBreak | dtNoPrefix);
            // Bold is switched off after each measurement, so a further round of the loop starts
            // without it.
            QFont font = canvas.font();
            font.setBold(false);
            canvas.setFont(font);
            width = std::max(0, r.Right - r.Left);
            height = r.Bottom - r.Top;
        }
        if (picture) {
            const QRect frame = PictureFrame(0, 0);
            height = std::max(height, frame.height());
            width += frame.width() + 6;
        }
        // Without text and picture the height would be 0 and the ratio below a division by zero.
        height = std::max(height, 5);
        if (double(width) / height >= 4 && GetTextWidthLimit() >= s)
            FTextWidthLimit = RoundEven(FTextWidthLimit * 0.8);
        else
            break;
    }
    // Covers the margin of 3 that Paint takes off on each side and leaves 4 spare pixels in width.
    rect = QRect(0, 0, width + 10, height + 6);
}

void TCatItemQXHint::Paint(QPainter &canvas, const QRect &rect, const QString &text)
{
    const TDrawingServices &services = DrawingServices();
    QRect textRect = Shrunk(rect, 3);
    const int s = PictureBoxSize();
    bool drewPicture = false;
    TLinesItem *block = GetBlockItem();
    // Keeps the precedence of PictureFrame, so the frame is fitted to the picture that is drawn.
    QObject *vect = block ? nullptr : GetVectPicture();
    QImage image;
    bool isBitmap = false;
    QRect frame;
    if (block || vect) {
        // The frame has a fixed place, so the rectangle is expected to start at the origin, as
        // CalcHintRect makes it.
        frame = PictureFrame(3, 3);
        canvas.setBrush(SysQColor(ColorWindow));
        canvas.setPen(SysQColor(ColorBtnShadow));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence the
        // -1.
        canvas.drawRect(frame.adjusted(0, 0, -1, -1));
        TPicturePreviewScope preview;
        // Keeps painter changes made by the drawing services away from the text drawn afterwards.
        canvas.save();
        if (block)
            services.DrawBlockItem(block, canvas, Shrunk(frame, 10));
        else
            services.DrawVectPicture(vect, canvas, Shrunk(frame, 10));
        canvas.restore();
        drewPicture = true;
    } else if (GetGraphic(image, isBitmap)) {
        frame = QRect(3, 3, s, s);
        canvas.setBrush(SysQColor(ColorWindow));
        canvas.setPen(SysQColor(ColorBtnShadow));
        canvas.drawRect(frame.adjusted(0, 0, -1, -1));
        const QRect inner = Shrunk(frame, 10);
        // A null image still leaves an empty frame, because HasPicture has already reserved its
        // space.
        if (!image.isNull()) {
            if (isBitmap) {
                // The bottom-left pixel's colour is transparent.
                QImage masked = image.convertToFormat(QImage::Format_ARGB32);
                // Every pixel of this exact value is cleared, also inside the picture. The work is
                // done on a converted copy with an alpha channel.
                const QRgb key = masked.pixel(0, masked.height() - 1);
                for (int y = 0; y < masked.height(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
                    for (int x = 0; x < masked.width(); ++x)
                        if (line[x] == key)
                            line[x] = 0;
                }
                canvas.drawImage(inner, masked);
            } else {
                canvas.drawImage(inner, image);
            }
        }
        drewPicture = true;
    }
    if (drewPicture) {
        canvas.setBrush(SysQColor(ColorInfoBk));
        canvas.setPen(SysQColor(ColorWindowFrame));
        // QRect::right() is the last pixel inside, hence the 1; the 6 is the gap counted in
        // CalcHintRect.
        textRect.setLeft(frame.right() + 1 + 6);
    }
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(SysQColor(ColorInfoText));
    TTextRect r = TTextRect::FromQRect(textRect);
    MarkupDrawText(canvas, GetShownText(text), -1, r, dtWordBreak | dtNoPrefix);
}

// --------------------------------------------------------------------------------- functions

bool ParseHintPictureReference(const QString &text, QString &reference, double &scale)
{
    reference.clear();
    scale = 1.0;
    const QString t = WithoutParameterCodes(text);
    const qsizetype open = t.indexOf(Currency);
    // Only the first sign is looked at: if it is doubled, the text counts as having no reference,
    // even if one follows.
    if (open < 0 || (open + 1 < t.size() && t[open + 1] == Currency))
        return false;
    qsizetype close = t.indexOf(Currency, open + 1);
    // An unclosed reference runs to the end of the text.
    if (close < 0)
        close = t.size();
    QString body = t.mid(open + 1, close - open - 1);
    // "¤@12%S2¤" gives the reference "@12" and the scale 2. A scale that cannot be evaluated stays
    // 1 and does not spoil the reference.
    const qsizetype scalePos = body.indexOf(QLatin1String("%S"));
    if (scalePos >= 0) {
        const double value = EvaluateScale(body.mid(scalePos + 2));
        if (std::isfinite(value))
            scale = value;
        body.truncate(scalePos);
    }
    reference = body.trimmed();
    return !reference.isEmpty();
}

TCatItemQXHint *SharedHintObject()
{
    // The application owns the object; the guarded pointer notices its deletion, and the next call
    // creates a new one.
    static QPointer<TCatItemQXHint> shared;
    if (!shared) {
        shared = new TCatItemQXHint(QCoreApplication::instance());
    }
    return shared.data();
}

// Catalogue items go before picture objects. Each branch clears the other's source, since the
// shared object still holds the previous hint's. The result is therefore good only until the next
// call; null means no picture was found.
TCustomQXHint *HintObjectForText(const QString &text)
{
    const QString resolved = ResolveHintText(text);
    TDrawingServices &services = DrawingServices();
    TLinesItem *item = nullptr;
    QObject *picture = nullptr;
    double scale = 1.0;
    TCatItemQXHint *hint = SharedHintObject();
    if (services.FindHintPictureCatItem(resolved, item, scale) && item) {
        hint->Item = item;
        hint->SetPicture(nullptr);
        // Limits the picture box to 390 pixels, three times its normal 130.
        hint->SetScale(std::min(scale, 3.0));
        return hint;
    }
    // The failed search may have written a scale of its own.
    scale = 1.0;
    if (services.FindHintPictureObject(resolved, picture, scale) && picture &&
        (services.IsGraphic(picture) || services.IsVectPicture(picture))) {
        hint->Item = nullptr;
        hint->SetPicture(picture);
        hint->SetScale(std::min(scale, 3.0));
        return hint;
    }
    return nullptr;
}

bool CalcMarkupHintRect(QPainter &canvas, int maxWidth, const QString &text, QRect &rect)
{
    if (!text.contains(QLatin1Char('!')))
        return false;
    const QString stripped = StripMarkup(text);
    TTextRect r;
    // Measured without a width limit first; only a text wider than half the maximum is measured
    // again with wrapping. With a maximum of 1000, a 700 wide text is wrapped at 500.
    MarkupCalcRect(canvas, stripped, 0, r, std::numeric_limits<int>::max());
    const int half = RoundEven(maxWidth / 2.0);
    if (r.Right - r.Left > half)
        MarkupCalcRect(canvas, stripped, 1, r, half);
    rect = QRect(0, 0, r.Right - r.Left + 6, r.Bottom - r.Top + 2);
    return true;
}

int HintDisplayTime(const QString &text, int minimumMs, double charsPerSecond)
{
    const QString plain = MarkupToUnicode(text, false);
    // 100 characters at 20 per second give 5000 ms. A rate of 0 or less leaves just the minimum.
    const int reading = charsPerSecond > 0 ? RoundEven(plain.size() / charsPerSecond * 1000) : 0;
    return std::max(minimumMs, reading);
}
