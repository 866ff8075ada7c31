/*
 * Checks the editor of a weather station and its map window against a small catalogue of six
 * stations built in memory. The fixture fills a TDM_CatStMeteoNew module and gives its catalogue a
 * dialog that only records the symbols it is handed, so mouse input on the map can be read back as
 * strings. The editor is obtained through the catalogue's own form request and then told which
 * station is current. The map window leaves its label and marker sizes in the module, where the
 * tests read them.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDlg.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/gui/CatStMeteoWindows.h"
#include "records/fields/IntegerFields.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTest>
#include <cmath>

namespace {

// The ASSERT returns from this helper alone, so after an empty picture the calling test runs on,
// already marked as failed.
void SaveScreenshot(QWidget &window, const QString &name)
{
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

class TRecordingDlg : public TCatDlg {
public:
    QStringList Located, Chosen;
    void LocateSymbol(const QString &symbol) override { Located << symbol; }
    void ChooseSymbol(const QString &symbol) override { Chosen << symbol; }
};

class StationEditorTest : public ::testing::Test {
protected:
    StationEditorTest()
    {
        RegisterProjectClasses();
        Module = std::make_unique<TDM_CatStMeteoNew>();
        InstallStationItemForms(*Module);
        Module->Cat()->SetSorted(false);
        Module->Cat()->SetSelectCatDlg(&Dlg);
        const struct {
            const char *symbol;
            double north, east;
            qint32 placement;
        } stations[] = {{"Warszawa", 52.17, 20.97, 1}, {"Gdansk", 54.38, 18.60, 3}, {"Krakow", 50.06, 19.94, 2},
                        {"Poznan", 52.41, 16.83, 4},   {"Suwalki", 54.10, 22.93, 1}, {"Zakopane", 49.29, 19.96, 0}};
        for (const auto &s : stations) {
            auto *station = new TCatStMeteoNewItem;
            station->SetSymbol(QLatin1String(s.symbol));
            station->SetD_GeoN(s.north);
            station->SetD_GeoE(s.east);
            station->SetDisplayTextType(s.placement);
            // The values run from -2.5 in month 1 to 8.5 in month 12, so each month differs and
            // both signs occur.
            for (qint32 m = 1; m <= 12; ++m)
                station->SetMonthValue(TCatStMeteoNewItem::maMDBT, m, m - 3.5);
            Module->Cat()->AddItem(station, true);
        }
        Module->Cat()->SetNotLoaded(false);
    }
    // Declared before Module and so destroyed after it, because the catalogue in Module is given
    // the address of this dialog.
    TRecordingDlg Dlg;
    std::unique_ptr<TDM_CatStMeteoNew> Module;
};

TEST_F(StationEditorTest, TheEditorShowsTheMapAndTheStationsData)
{
    // The editor takes its first tab from this stored setting, so a value left by an earlier run
    // would open it on another page.
    WriteSettingByte(0, QStringLiteral("F_CatStMeteoNewItem"), QStringLiteral("TabIndex"), skUserVersion);
    QObject *form = nullptr;
    TCatItem *warszawa = Module->FindStationByDisplaySymbol(QStringLiteral("Warszawa"));
    Module->Cat()->OnGetFormEx(nullptr, 1, form, warszawa);
    auto *editor = qobject_cast<TF_CatStMeteoNewItem *>(form);
    ASSERT_NE(editor, nullptr);
    Module->Cat()->SetItemForm(editor);
    editor->resize(760, 600);
    editor->show();
    Module->Cat()->ItemSelChange(warszawa, false);
    QApplication::processEvents();
    ASSERT_TRUE(Module->MapObject);
    EXPECT_EQ(editor->Notebook->currentIndex(), 0);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Katalog stacji meteorologicznych - nowy"));
    EXPECT_EQ(editor->T_Month->GetRowCount(), 12);
    // The month table reads the current station's values row by row.
    ASSERT_TRUE(Module->TD_Month->LinkRowRecord(1));
    EXPECT_EQ(Module->PF_M->GetText(), QStringLiteral("2"));
    EXPECT_EQ(Module->PF_Ld->GetText(), QStringLiteral("28"));
    EXPECT_EQ(editor->ED_Symbol->text(), QStringLiteral("Warszawa"));
    // The drawn map fills the panel in one direction and is centred in the other.
    const QWidget *box = editor->Map->PaintBox_MAP;
    const QWidget *panel = editor->Map->Panel_MAP;
    EXPECT_TRUE(box->width() == panel->width() || box->height() == panel->height());
    // Halving an odd remainder in whole pixels may round either way, so one pixel of difference is
    // allowed.
    EXPECT_LE(std::abs(box->x() - (panel->width() - box->width()) / 2), 1);
    SaveScreenshot(*editor, QStringLiteral("CatStMeteoNewItemMap"));

    editor->QXTabSet->SetTabIndex(1);
    EXPECT_EQ(editor->Notebook->currentIndex(), 1);
    QApplication::processEvents();
    SaveScreenshot(*editor, QStringLiteral("CatStMeteoNewItemData"));

    // A click goes to the nearest station, a double click takes the current one.
    editor->QXTabSet->SetTabIndex(0);
    QApplication::processEvents();
    const TCatStMeteoNewItem *gdansk = Module->FindStationByDisplaySymbol(QStringLiteral("Gdansk"));
    const QPoint at = Module->MapObject->Project(gdansk->GetGeoN(), gdansk->GetGeoE());
    // The click lands two pixels off the projected point, so the station has to be found by
    // distance and not by an exact hit.
    QTest::mouseClick(editor->Map->PaintBox_MAP, Qt::LeftButton, Qt::NoModifier, at + QPoint(2, 2));
    EXPECT_EQ(Dlg.Located.value(0), QStringLiteral("Gdansk"));
    // The dialog only recorded the click on Gdansk and did not move the catalogue there, so
    // Warszawa is still current although the double click is made on Gdansk.
    QTest::mouseDClick(editor->Map->PaintBox_MAP, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Dlg.Chosen.value(0), QStringLiteral("Warszawa")) << "the current station";

    delete editor;
    EXPECT_FALSE(Module->MapObject) << "the map state goes with the map window";
    EXPECT_FALSE(Module->RepaintMap);
    // The default of 9 would come back if nothing were stored, so 0 shows that the tab index is
    // really there.
    EXPECT_EQ(ReadSettingByte(QStringLiteral("F_CatStMeteoNewItem"), QStringLiteral("TabIndex"), skUserVersion, 9), 0);
}

TEST_F(StationEditorTest, TheLabelFontAndMarkerFollowThePanelSize)
{
    TF_CatStMeteoMap map(nullptr, Module.get());
    map.resize(900, 700);
    map.show();
    QApplication::processEvents();
    const int big = Module->LabelFontHeight;
    // The smaller side decides: 765 pixels give a height of 17. Half of that is 8.5, which
    // nearbyint takes to the even 8 under the default rounding mode, where qRound would give 9.
    EXPECT_EQ(big, qRound(std::min(map.Picture_Map->width(), map.Picture_Map->height()) / 45.0));
    EXPECT_DOUBLE_EQ(Module->MarkerHalfSize, std::nearbyint(big * 0.5));
    map.resize(300, 250);
    QApplication::processEvents();
    EXPECT_LT(Module->LabelFontHeight, big);
}

} // namespace
