// The dialog of a new view-format style: it refuses blank and existing symbols.
#include "MessageCapture.h"

#include "catalogue/CatStyles.h"
#include "catalogue/CatViewFormatStyleItem.h"
#include "catalogue/gui/CatStylesWindows.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

TEST(CatViewFormatStyleItemEdit, RefusesBlankAndTakenSymbols)
{
    TCat cat;
    cat.SetCaption(QStringLiteral("Formate - Rohre"));
    auto *existing = new TCatViewFormatStyleItem;
    existing->SetSymbol(QStringLiteral("Format"));
    cat.AddItem(existing, false);
    TCatViewFormatStyleItem item;
    item.SetSymbol(QStringLiteral("Format 1"));
    item.SetDescription(QStringLiteral("Format"));
    TF_CatViewFormatStyleItemEdit dialog(item, cat);
    EXPECT_EQ(dialog.E_Symbol->text(), QStringLiteral("Format 1"));
    const struct {
        QString Symbol;
        qint64 Refusal;
    } cases[] = {{QStringLiteral("   "), KNoStyleSymbolText},
                 {QStringLiteral("FORMAT"), KStyleSymbolTakenText},
                 {QStringLiteral("Format"), KStyleSymbolTakenText},
                 {QStringLiteral("Breit"), -1}};
    for (const auto &c : cases) {
        TSilentMessageCapture boxes;
        dialog.E_Symbol->setText(c.Symbol);
        EXPECT_EQ(dialog.AcceptInput(), c.Refusal < 0) << c.Symbol.toStdString();
        EXPECT_EQ(boxes.Capture.OnlyEntry(), c.Refusal < 0 ? -1 : (c.Refusal & 0xFFFF)) << c.Symbol.toStdString();
    }
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("Breit"));
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        dialog.resize(450, 220);
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("style-item-edit.png")));
    }
}
