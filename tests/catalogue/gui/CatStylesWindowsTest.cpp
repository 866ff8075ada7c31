// The dialog of a new view-format style: it refuses blank and existing symbols.
#include "MessageCapture.h"

#include "TestSupport.h"
#include "catalogue/gui/CatStylesWindows.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/styles/CatStyles.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include <gtest/gtest.h>

// The edited style is not in the catalogue itself, which holds just "Format". AcceptInput compares
// the typed symbol with that catalogue and writes to the style when it accepts.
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
    // Refusal is the text expected in the message box, with -1 for a symbol that is accepted.
    // "FORMAT" is refused like "Format", so the comparison ignores case. The accepted case comes
    // last, because it changes the item.
    const struct {
        QString Symbol;
        qint64 Refusal;
    } cases[] = {{QStringLiteral("   "), KNoStyleSymbolText},
                 {QStringLiteral("FORMAT"), KStyleSymbolTakenText},
                 {QStringLiteral("Format"), KStyleSymbolTakenText},
                 {QStringLiteral("Breit"), -1}};
    for (const auto &c : cases) {
        // A new capture for each case, so that OnlyEntry speaks of this case's box alone.
        TSilentMessageCapture boxes;
        dialog.E_Symbol->setText(c.Symbol);
        EXPECT_EQ(dialog.AcceptInput(), c.Refusal < 0) << c.Symbol.toStdString();
        // The box reports the low 16 bits of the text number, hence the mask; -1 stands for no
        // box.
        EXPECT_EQ(boxes.Capture.OnlyEntry(), c.Refusal < 0 ? -1 : (c.Refusal & 0xFFFF)) << c.Symbol.toStdString();
    }
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("Breit"));
    // A picture is written just when the environment variable names a folder; an ordinary run
    // leaves no file.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        dialog.resize(450, 220);
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("style-item-edit.png")));
    }
}

// Choosing a style runs the style catalogue's own edit dialog, whose windows show a style in the
// style item window, editable only while the catalogue is edited.
TEST(CatViewFormatStyleWindows, ChoiceRunsTheCataloguesEditDialogWithTheStyleWindow)
{
    TDM_CatStyles styles;
    for (const char *symbol : {"Breit", "Schmal"}) {
        auto *item = new TCatViewFormatStyleItem;
        item->SetSymbol(QString::fromLatin1(symbol));
        item->SetDescription(QStringLiteral("Spalten ") + QString::fromLatin1(symbol));
        styles.CatViewFormatStyle()->AddItem(item, false);
    }
    // The two styles were added by hand, so the catalogue is marked as loaded.
    styles.CatViewFormatStyle()->SetNotLoaded(false);
    InstallCatStylesWindows(styles);
    // The catalogue and its Ind counterpart must each get their own dialog, not share one.
    EXPECT_EQ(styles.CatViewFormatStyle()->GetEditCatDlg(), styles.CatDlgViewFormatStyle);
    EXPECT_EQ(styles.IndCatViewFormatStyle->GetEditCatDlg(), styles.IndCatDlgViewFormatStyle);

    // The runners are shared beyond this test, so their replacement is tied to this scope.
    TScopedValue<TCatWindowRunners> runners(CatWindowRunners());
    TCatWindowRun answer;
    QList<TCatDlg *> shown;
    // Stands in for showing a window: it notes the dialog and returns the prepared answer. The
    // answer is captured by reference, so assigning it before a call decides how that call ends.
    const auto run = [&](TCatDlg &dlg, const QString &) {
        shown << &dlg;
        return answer;
    };
    // All four runners are replaced, so no real window can block the test whichever of them the
    // dialog picks.
    CatWindowRunners().Simple = CatWindowRunners().Extended = run;
    CatWindowRunners().TreeSimple = CatWindowRunners().TreeExtended = run;
    answer = {KCatOk, QStringLiteral("Schmal")};
    EXPECT_EQ(styles.ChooseSymbolDialog(styles, nullptr), QStringLiteral("Schmal"));
    // The cancelled answer still carries "Breit", so an empty result proves that the result code
    // decides and not the symbol.
    answer = {KCatCancel, QStringLiteral("Breit")};
    EXPECT_TRUE(styles.ChooseSymbolDialog(styles, nullptr).isEmpty()) << "cancelled: no style";
    // The cancelled choice also went through the runner, which makes two.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], styles.CatDlgViewFormatStyle);
    EXPECT_EQ(shown[0]->GetCaption(), QStringLiteral("Formatkatalog"));

    TCustomCat &cat = *styles.CatViewFormatStyle();
    TCatItem *breit = cat.FindBySymbol(QStringLiteral("Breit"), false);
    ASSERT_NE(breit, nullptr);
    // Viewing comes first and editing second, so the field must also become writable again after
    // it was read-only.
    for (TCatDisplayMode mode : {cdmViewItems, cdmEditItems}) {
        SCOPED_TRACE(int(mode));
        QObject *form = nullptr;
        ASSERT_TRUE(cat.GetFormEx(nullptr, mode, breit, form));
        auto *window = qobject_cast<TF_CatViewFormatStyleItem *>(form);
        ASSERT_NE(window, nullptr);
        // GetFormEx supplies the window but the selection fills it, so the edits are read after
        // this call.
        cat.ItemSelChange(breit, false);
        EXPECT_EQ(window->ED_Symbol->text(), QStringLiteral("Breit"));
        EXPECT_EQ(window->MB_Description->toPlainText(), QStringLiteral("Spalten Breit"));
        EXPECT_EQ(styles.R_CatViewFormatStyleItem->FindFieldByName(QStringLiteral("PF_Symbol"))->GetReadOnly(),
                  mode == cdmViewItems);
        EXPECT_FALSE(window->CB_psVisible->isVisibleTo(window));
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!folder.isEmpty() && mode == cdmEditItems) {
            window->resize(480, 200);
            window->grab().save(QDir(folder).filePath(QStringLiteral("style-item-window.png")));
        }
    }
}
