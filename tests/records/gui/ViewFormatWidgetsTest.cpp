#include "TestSupport.h"

#include "records/viewformats/ViewFormats.h"

#include <QLabel>
#include <QWidget>

namespace {

// Value nodes of a widget show what the widget shows: its text, else its window title, and its
// tool tip as the hint.
TEST(ViewFormatWidgets, ValueNodesOfWidgetsShowTheirTexts)
{
    QLabel label(QStringLiteral("Vorlauftemperatur"));
    label.setToolTip(QStringLiteral("Temperatur am Vorlauf"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Räume"));

    TCustomObjectValueViewFormat node;
    node.SetValueObject(&label);
    EXPECT_EQ(node.GetCaption(), QStringLiteral("Vorlauftemperatur"));
    EXPECT_EQ(node.GetHint(), QStringLiteral("Temperatur am Vorlauf"));
    node.SetValueObject(&window);
    EXPECT_EQ(node.GetCaption(), QStringLiteral("Räume"));
    EXPECT_EQ(node.GetHint(), QString());
}

} // namespace
