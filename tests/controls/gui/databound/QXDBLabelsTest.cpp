// Data-bound labels: caption, units, both, the value, and the label that follows visibility.
#include "controls/gui/databound/QXDBLabels.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The text starts from the caption: without units the caption stands alone, and without a caption
// the units are dropped as well and the text is empty.
TEST(DBCaptionLabels, CaptionAndUnitsAreJoinedOnlyWhenBothExist)
{
    QWidget window;
    auto *field = new TDataFloatField(&window);
    auto *label = new TQXDBCaptionUnitsLabel(&window);
    label->SetBoundField(field);
    struct TCase {
        QString Caption, Units, Expected;
    };
    for (const TCase &c : {TCase{QStringLiteral("Leistung"), QStringLiteral("W"), QStringLiteral("Leistung!= W")},
                           TCase{QStringLiteral("Leistung"), QString(), QStringLiteral("Leistung")},
                           TCase{QString(), QStringLiteral("W"), QString()}}) {
        field->SetCaption(c.Caption);
        field->SetUnits(c.Units);
        EXPECT_EQ(label->GetLabelText(), c.Expected) << c.Caption.toStdString() << c.Units.toStdString();
    }
    field->SetCaption(QStringLiteral("Leistung"));
    field->SetUnits(QStringLiteral("W"));
    // Replaces only the part between the mark and the units. The != after the caption stays, so it
    // does not belong to the separator.
    label->SetUnitsSeparator(QStringLiteral(" in "));
    EXPECT_EQ(label->GetLabelText(), QStringLiteral("Leistung!= in W"));
}

TEST(DBCaptionLabels, UnboundOrEmptyShowsMarksWhileDesigning)
{
    QWidget window;
    auto *field = new TDataFloatField(&window);
    field->SetCaption(QStringLiteral("Leistung"));
    auto *units = new TQXDBUnitsLabel(&window);
    // Set before binding, so the state computed by SetBoundField() already takes it into account.
    // The field has no units, which while designing gives the marks and not an empty, hidden
    // label.
    units->Designing = true;
    units->SetBoundField(field);
    EXPECT_EQ(units->GetLabelText(), QStringLiteral("??"));
    EXPECT_TRUE(units->isVisibleTo(&window));
    auto *caption = new TQXDBCaptionLabel(&window);
    caption->SetBoundField(field);
    EXPECT_EQ(caption->GetLabelText(), QStringLiteral("Leistung"));
    // At run time an unbound label shows nothing and hides.
    caption->SetBoundField(nullptr);
    EXPECT_EQ(caption->GetLabelText(), QString());
    EXPECT_FALSE(caption->isVisibleTo(&window));
    caption->Designing = true;
    // Setting Designing alone changes nothing on screen. This call recomputes the state and makes
    // the label visible.
    caption->UpdateControlState();
    EXPECT_EQ(caption->GetLabelText(), QStringLiteral("??"));
    EXPECT_TRUE(caption->isVisibleTo(&window));
}

TEST(DBTextLabel, GlyphStyleGrowsByGlyphAndSpacingKeepingTheRightEdge)
{
    QWidget window;
    window.resize(400, 100);
    QPixmap glyph(16, 12);
    glyph.fill(Qt::darkGreen);
    auto *field = new TDataStringField(&window);
    field->SetText(QStringLiteral("Kupferrohr"));
    // Right alignment decides which edge stays fixed when the label sizes itself: growth goes to
    // the left.
    field->SetAlignment(TAlignmentEx::taRightJustify);
    // Hands out the address of the local pixmap, which stays with the test. It must live as long
    // as the label may ask for it.
    field->OnGetGlyph = [&glyph](TCustomQXField *, bool, QPixmap *&result, qint64 &, bool &) { result = &glyph; };
    auto *label = new TQXDBTextLabel(&window);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    // 10 pixels are too narrow for the text on purpose, so a width equal to the measured text
    // proves that the label resized itself.
    label->setGeometry(300, 10, 10, 20);
    label->SetBoundField(field);
    const int right = label->geometry().right();
    const int textWidth = label->MeasureText().width();
    EXPECT_EQ(label->width(), textWidth);
    // The spacing comes from the point size by integer division: 12 / 5 + 1 = 2 + 1 = 3.
    EXPECT_EQ(label->GlyphSpacing(), 12 / 5 + 1);
    field->SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
    label->UpdateControlState();
    EXPECT_EQ(label->DisplayStyle(), TDisplayStyle::dsCaptionGlyph);
    // The text is joined by the glyph's 16 pixels and the spacing of 3, so the label grows by 19.
    // As the right edge is unchanged, the left one moves 19 pixels to the left.
    EXPECT_EQ(label->width(), textWidth + 16 + 12 / 5 + 1);
    EXPECT_EQ(label->geometry().right(), right);
    EXPECT_GE(label->height(), 12);
}

TEST(DBTextLabel, DisplayStyleAboveTenPaintsOnlyTheBackground)
{
    QWidget window;
    auto *field = new TDataStringField(&window);
    field->SetText(QStringLiteral("Kupferrohr"));
    field->SetBackGroundColor(0x00FFFF);
    auto *label = new TQXDBTextLabel(&window);
    // Without this the label would fit itself to its text and not keep the 120 by 24 set below.
    label->AutoSize = false;
    label->setGeometry(0, 0, 120, 24);
    label->SetBoundField(field);
    QImage shown = label->grab().toImage();
    bool inked = false;
    // The corner pixel serves as the background. It is kept for the second picture too, where a
    // single differing pixel would count as ink.
    const QColor back = shown.pixelColor(0, 0);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inked |= shown.pixelColor(x, y) != back;
    EXPECT_TRUE(inked);
    // The field's display style would otherwise apply, and the label's own style set next would
    // have no effect.
    label->SetFieldDisplayStyle(false);
    label->SetDisplayStyle(TDisplayStyle(11));
    shown = label->grab().toImage();
    inked = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inked |= shown.pixelColor(x, y) != back;
    EXPECT_FALSE(inked);
    // The field's colour has red in its lowest byte: 0x00FFFF is red FF, green FF, blue 00, which
    // is yellow.
    EXPECT_EQ(back, QColor(0xFF, 0xFF, 0x00));
}

TEST(DBLabel, FollowsTheFieldsVisibilityKeepingItsCaption)
{
    QWidget window;
    auto *field = new TDataStringField(&window);
    field->SetCaption(QStringLiteral("Feldname"));
    auto *label = new TQXDBLabel(&window);
    label->SetCaption(QStringLiteral("Eigener Text"));
    // Having a caption of its own does not help: without a field the label is hidden.
    EXPECT_FALSE(label->isVisibleTo(&window));
    label->SetBoundField(field);
    EXPECT_TRUE(label->isVisibleTo(&window));
    field->SetVisible(false);
    EXPECT_FALSE(label->isVisibleTo(&window));
    // The field's caption Feldname never replaces the label's own text. The binding controls
    // visibility only.
    EXPECT_EQ(label->Caption(), QStringLiteral("Eigener Text"));
    EXPECT_EQ(field->Controls().count(label), 1);
}

} // namespace
