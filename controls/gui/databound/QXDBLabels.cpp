/*
 * Shows parts of a field as labels: its caption, its units, both together, or its value as text,
 * glyph or picture. GetLabelText asks FieldLabelText for the wording, which is where the caption
 * and units labels differ. UpdateControlState takes visibility and enabled state from the field,
 * then fits the label through AdjustBounds and repaints it. TQXDBTextLabel first takes over
 * colours, style and alignment, sizes itself by MeasureValue and does its own painting. TQXDBLabel
 * follows nothing but the field's visibility.
 */
#include "controls/gui/databound/QXDBLabels.h"

#include "controls/gui/databound/QXDBComboBoxes.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/FontSubstitutes.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QPainter>
#include <cmath>

namespace {
const QString KUnknownText = QStringLiteral("??");

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

// These styles put a glyph beside a text. The glyph alone, dsGlyph, is left out because measuring
// and painting handle it separately, without text or spacing.
bool IsGlyphStyle(TDisplayStyle style)
{
    return style == TDisplayStyle::dsCaptionGlyph || style == TDisplayStyle::dsIdStrGlyph ||
           style == TDisplayStyle::dsIdGlyph;
}

bool IsTextPictureStyle(TDisplayStyle style)
{
    return style == TDisplayStyle::dsCaptionPicture || style == TDisplayStyle::dsIdStrPicture ||
           style == TDisplayStyle::dsIdPicture;
}

bool IsTextStyle(TDisplayStyle style)
{
    return style == TDisplayStyle::dsCaption || style == TDisplayStyle::dsIdStr || style == TDisplayStyle::dsId;
}

// A missing pixmap becomes a null image, so callers need not test the pointer.
QImage ImageOf(const QPixmap *pixmap) { return pixmap && !pixmap->isNull() ? pixmap->toImage() : QImage(); }
} // namespace

// --------------------------------------------------------------------------- TCustomDBCaptionLabel

TCustomDBCaptionLabel::TCustomDBCaptionLabel(QWidget *parent) : TQXLabel(parent) {}

TCustomDBCaptionLabel::~TCustomDBCaptionLabel() = default;

QString TCustomDBCaptionLabel::GetLabelText() const
{
    TCustomQXField *field = GetField();
    const QString text = field ? FieldLabelText(field) : QString();
    // An empty label could not be seen while designing, so the placeholder marks its place; at run
    // time the text stays empty.
    if (Designing && text.trimmed().isEmpty())
        return KUnknownText;
    return text;
}

void TCustomDBCaptionLabel::UpdateControlState()
{
    TCustomQXField *field = GetField();
    // Designing comes before the field, so that a label stays visible and enabled there even when
    // it is unbound or its field is hidden.
    if (Designing) {
        setVisible(true);
        setEnabled(true);
    } else if (field) {
        setVisible(FieldControlVisible(field));
        setEnabled(field->GetEnabled());
    } else {
        setVisible(false);
    }
    AdjustBounds();
    repaint();
}

void TCustomDBCaptionLabel::AdjustBounds()
{
    if (AutoSize)
        adjustSize();
}

QString TQXDBCaptionLabel::FieldLabelText(TCustomQXField *field) const { return field->GetCaption(); }

QString TQXDBUnitsLabel::FieldLabelText(TCustomQXField *field) const { return field->GetUnits(); }

QString TQXDBCaptionUnitsLabel::FieldLabelText(TCustomQXField *field) const
{
    const QString caption = field->GetCaption();
    const QString units = field->GetUnits();
    // Units are not shown without a caption. The caption Length, the units mm and a separator of
    // comma and space give Length!=, mm.
    if (caption.isEmpty() || units.isEmpty())
        return caption;
    // "!=" returns to the baseline, so raised or lowered ends of the caption stay out of the units.
    return caption + QStringLiteral("!=") + FUnitsSeparator + units;
}

void TQXDBCaptionUnitsLabel::SetUnitsSeparator(const QString &value)
{
    if (value == FUnitsSeparator)
        return;
    FUnitsSeparator = value;
    if (!Loading) {
        AdjustBounds();
        update();
    }
}

// ---------------------------------------------------------------------------------- TQXDBTextLabel

TQXDBTextLabel::TQXDBTextLabel(QWidget *parent) : TCustomDBCaptionLabel(parent) {}

int TQXDBTextLabel::GlyphSpacing() const
{
    // The gap grows with the font: 10 points give 10 / 5 + 1 = 3. MeasureValue and paintEvent both
    // use it, so that the measured width fits what is drawn.
    return FontSizeInPoints(font()) / 5 + 1;
}

QString TQXDBTextLabel::FieldLabelText(TCustomQXField *field) const
{
    // In the field's own style its display text is used as it is; for another style the field
    // forms the text anew and keeps its own style.
    if (field->DisplayStyle() == FDisplayStyle)
        return field->GetDisplayText();
    QString text;
    field->GetTextByDisplayStyle(FDisplayStyle, text);
    return text;
}

void TQXDBTextLabel::SetDisplayStyle(TDisplayStyle value)
{
    if (value == FDisplayStyle)
        return;
    FDisplayStyle = value;
    repaint();
}

void TQXDBTextLabel::SetFieldAlignment(bool value)
{
    if (value == FFieldAlignment)
        return;
    FFieldAlignment = value;
    // Switching the option off keeps the alignment last taken from the field.
    if (TCustomQXField *field = GetField(); field && value)
        TextAlignment = FieldItemAlignment(field);
}

void TQXDBTextLabel::SetFieldDisplayStyle(bool value)
{
    if (value == FFieldDisplayStyle)
        return;
    FFieldDisplayStyle = value;
    if (TCustomQXField *field = GetField(); field && value)
        SetDisplayStyle(field->DisplayStyle());
    repaint();
}

void TQXDBTextLabel::UpdateControlState()
{
    if (TCustomQXField *field = GetField()) {
        // Style, colours and alignment are settled before the inherited call at the end, because
        // that call fits the bounds and repaints with them.
        if (FFieldDisplayStyle)
            SetDisplayStyle(field->DisplayStyle());
        QPalette p = palette();
        if (field->BackGroundColor() != QXColors::clDefault)
            p.setColor(QPalette::Window, ToQColor(NearestScreenColor(field->BackGroundColor())));
        // A field without a font colour gets the window text colour, so that the colour of an
        // earlier state does not stay.
        const qint32 fontColor = field->FontColor() != QXColors::clDefault ? NearestScreenColor(field->FontColor())
                                                                           : QXColors::clWindowText;
        p.setColor(QPalette::WindowText, ToQColor(fontColor));
        setPalette(p);
        if (FFieldAlignment)
            TextAlignment = FieldItemAlignment(field);
    }
    TCustomDBCaptionLabel::UpdateControlState();
}

QSize TQXDBTextLabel::MeasureValue(TCustomQXField *field)
{
    // The one-pixel image provides a painter for measuring outside a paint event; its content is
    // thrown away.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    painter.setFont(font());
    const TDisplayStyle style = field->DisplayStyle();
    if (field->GetDataKind() == QXDataKind::LookUp && field->LookUp()) {
        int pictureWidth = PictureWidth, itemHeight = 0, textWidth = 0;
        // The look-up fills in the three sizes. A text 60 wide and a picture 16 wide at a spacing
        // of 3 give 60 + 3 + 16 = 79; without a text the picture counts alone, with no spacing.
        field->LookUp()->MeasureItem(this, painter, pictureWidth, itemHeight, textWidth, field->GetAsInteger(), style);
        int w = textWidth;
        if (pictureWidth > 0 && !IsTextStyle(style))
            w += textWidth > 0 ? GlyphSpacing() + pictureWidth : pictureWidth;
        return QSize(w, itemHeight);
    }
    const int textHeight = fontMetrics().height();
    const QPixmap *glyph = field->GetGlyph();
    const bool hasGlyph = glyph && !glyph->isNull();
    const bool hasPicture = !field->GetPicture().IsEmpty();
    if (IsTextStyle(style))
        return MeasureText();
    if (style == TDisplayStyle::dsGlyph) {
        if (!hasGlyph)
            return QSize(0, 0);
        return QSize(PictureWidth > 0 ? PictureWidth : glyph->width(), glyph->height());
    }
    if (style == TDisplayStyle::dsPicture) {
        if (!hasPicture)
            return QSize(0, 0);
        // Without a set PictureWidth the picture takes a square of the text height.
        return QSize(PictureWidth > 0 ? PictureWidth : textHeight, textHeight);
    }
    if (IsTextPictureStyle(style)) {
        QSize s = MeasureText();
        if (hasPicture) {
            // The height is settled first because the width may use it. A text of 60 by 14 at a
            // font height of 16 becomes 16 high and, with a spacing of 3 and no PictureWidth, 60 +
            // 3 + 16 = 79 wide.
            s.setHeight(std::max(s.height(), textHeight));
            s.setWidth(s.width() + GlyphSpacing() + (PictureWidth > 0 ? PictureWidth : s.height()));
        }
        return s;
    }
    if (IsGlyphStyle(style)) {
        QSize s = MeasureText();
        // A missing glyph leaves the plain text size, without spacing; a set PictureWidth replaces
        // the glyph's own width.
        if (hasGlyph) {
            s.setWidth(s.width() + GlyphSpacing() + (PictureWidth > 0 ? PictureWidth : glyph->width()));
            s.setHeight(std::max(s.height(), glyph->height()));
        }
        return s;
    }
    return QSize(0, 0);
}

void TQXDBTextLabel::AdjustBounds()
{
    if (Loading || !AutoSize)
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        TCustomDBCaptionLabel::AdjustBounds();
        return;
    }
    const QSize s = MeasureValue(field);
    // The label keeps its vertical centre: at y 10 and height 20 a new height of 15 gives 10 +
    // RoundEven(2.5) = 12.
    const int top = y() + RoundEven((height() - s.height()) / 2.0);
    int left = x();
    // The side the text is aligned to stays in place. Shrinking from 80 to 60 at x 100 gives 120
    // for right alignment and 110 for centred text; otherwise x is kept.
    if (TextAlignment == 1)
        left = x() + width() - s.width();
    else if (TextAlignment == 2)
        left = x() + RoundEven((width() - s.width()) / 2.0);
    setGeometry(left, top, s.width(), s.height());
}

void TQXDBTextLabel::paintEvent(QPaintEvent *event)
{
    TCustomQXField *field = GetField();
    if (!field) {
        TCustomDBCaptionLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const quint32 flags = WordWrap ? 16u : 0u;
    const quint32 state = field->GetEnabled() ? 0u : quint32(idsDisabled);
    if (!Transparent)
        painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    const int spacing = GlyphSpacing();
    // Stays null for other kinds of field, which are then drawn by their display style below.
    TCustomLookUp *lookUp = field->GetDataKind() == QXDataKind::LookUp ? field->LookUp() : nullptr;
    if (lookUp && lookUp->DrawStyle() == TLookUpDrawStyle::ldsLookUpDraw) {
        const int index = field->GetLookUpIndex();
        // A negative index names no entry to draw, so painting goes on with the field's own text,
        // glyph or picture.
        if (index >= 0) {
            lookUp->DrawItem(this, painter, spacing, state, TextAlignment, rect(), PictureWidth, index, FDisplayStyle);
            return;
        }
    }
    // Picture cells keep one pixel free on each side; the text and glyph styles use the whole
    // rectangle.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (FDisplayStyle == TDisplayStyle::dsGlyph) {
        DrawTextWithGlyph(painter, spacing, rect(), flags, PictureWidth, state, TextAlignment, QString(),
                          ImageOf(field->GetGlyph()));
    } else if (IsGlyphStyle(FDisplayStyle)) {
        DrawTextWithGlyph(painter, spacing, rect(), flags, PictureWidth, state, TextAlignment, GetLabelText(),
                          ImageOf(field->GetGlyph()));
    } else if (FDisplayStyle == TDisplayStyle::dsPicture) {
        const TLookUpPicture picture = field->GetPicture();
        DrawSymbolCell(painter, spacing, inner, PictureWidth, state, TextAlignment, QString(), picture.Item,
                       ImageOf(picture.Glyph));
    } else if (IsTextPictureStyle(FDisplayStyle)) {
        const TLookUpPicture picture = field->GetPicture();
        DrawSymbolCell(painter, spacing, inner, PictureWidth, state, TextAlignment, GetLabelText(), picture.Item,
                       ImageOf(picture.Glyph));
    } else if (IsTextStyle(FDisplayStyle)) {
        DrawTextWithGlyph(painter, spacing, rect(), flags, 0, state, TextAlignment, GetLabelText(), QImage());
    }
    // Any other style paints the background only.
}

// -------------------------------------------------------------------------------------- TQXDBLabel

TQXDBLabel::TQXDBLabel(QWidget *parent, bool designing) : TQXLabel(parent)
{
    Designing = designing;
    // Outside the designer the label starts hidden, until UpdateControlState finds a field that is
    // to be shown.
    setVisible(designing);
}

TQXDBLabel::~TQXDBLabel() = default;

void TQXDBLabel::UpdateControlState()
{
    TCustomQXField *field = GetField();
    // One value serves both cases: designing shows the label whatever the field says, and an
    // unbound label at run time is hidden.
    if (Designing || !field)
        setVisible(Designing);
    else
        setVisible(FieldControlVisible(field));
}
