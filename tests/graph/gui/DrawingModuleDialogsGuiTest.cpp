#include "graph/gui/DrawingModuleDialogsGui.h"
#include "graph/module/DM_Graph.h"
#include "lib/settings/SettingsStore.h"
#include "records/lookups/DrawingLookUps.h"
#include "TestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QSettings>
#include <QTimer>

namespace {

// Answers the colour window once it is up: picks a colour and notes the custom colours it offered.
class TColorAnswer : public QObject {
public:
    explicit TColorAnswer(QColor pick) : FPick(pick)
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { Answer(); });
        FTimer.start(20);
    }
    QColor Offered;
    QColor OfferedCustom3;

private:
    void Answer()
    {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        FTimer.stop();
        Offered = dialog->currentColor();
        OfferedCustom3 = QColorDialog::customColor(3);
        const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!dir.isEmpty())
            dialog->grab().save(dir + QStringLiteral("/drawing-colour-dialog.png"));
        dialog->setCurrentColor(FPick);
        QColorDialog::setCustomColor(5, FPick);
        dialog->accept();
    }
    QColor FPick;
    QTimer FTimer;
};

// The colour look-ups' own entry opens the colour window: colours go in and come back as
// 0x00BBGGRR numbers, the custom colours travel both ways.
TEST(DrawingModuleDialogsGuiTest, TheColourWindowTakesAndGivesDrawingColours)
{
    TScopedValue dialogs(DrawingModuleDialogs());
    InstallDrawingModuleDialogs();
    auto module = std::make_unique<TDM_Graph>();
    module->CustomColors[3] = QString::number(0x0000FF); // red
    QString chosen;
    TColorAnswer answer(QColor(0x11, 0x22, 0x33));
    ASSERT_TRUE(module->LUp_Color->OnEditItems);
    module->LUp_Color->OnEditItems(module->LUp_Color,
                                  [&chosen](QObject *, const QString &text, const QString &) { chosen = text; });
    EXPECT_EQ(answer.OfferedCustom3, QColor(Qt::red));
    EXPECT_EQ(chosen, QString::number(0x332211));
    EXPECT_EQ(module->CustomColors[5], QString::number(0x332211));
    EXPECT_EQ(module->CustomColors[3], QString::number(0x0000FF));
    module.reset();
    if (QSettings *store = SettingsStore(skUserVersion))
        for (const char *group : {"DM_Graph", "R_GlobalDrawConfig", "R_RIPVIPConfig", "DRConf"})
            store->remove(QString::fromLatin1(group));
}

} // namespace
