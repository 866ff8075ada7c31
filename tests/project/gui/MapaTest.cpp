/*
 * Moves the pointer over the climate zone map at fixed picture points and checks the zone found,
 * its label text and the text that a click hands to the callback, where index 4 with an empty
 * label means no zone.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/climate/DatClimat.h"
#include "project/gui/Mapa.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

TEST(MapaTest, PointerShowsTheZoneAndAClickHandsItOver)
{
    TDM_DatClimat climate;
    QString chosen;
    QPointer<TF_Mapa> map = new TF_Mapa(nullptr, [&](QObject *, const QString &text, const QString &) { chosen = text; },
                                        QString(), climate.LUp_ClimatZoneH);
    map->show();
    map->MapaMouseMove(70, 200);
    EXPECT_EQ(map->Zone(), 0);
    EXPECT_EQ(map->L_Zone->text(), QString::fromUtf8("I    θe = -16°C"));
    map->MapaMouseMove(330, 200);
    EXPECT_EQ(map->Zone(), 3);
    map->MapaMouseMove(5, 5);
    EXPECT_EQ(map->Zone(), 4);
    EXPECT_TRUE(map->L_Zone->text().isEmpty());
    map->MapaMouseMove(150, 200);
    // The point at x = 150 belongs to the look-up item with id 1, whose caption the click must
    // deliver.
    const QString zoneII = climate.LUp_ClimatZoneH->FindItemById(1)->GetCaption();
    EXPECT_FALSE(map->L_Zone->text().isEmpty());
    map->grab().save(QDir::temp().filePath(QStringLiteral("zrg-mapa.png")));
    // The real pointer over the picture does the same.
    QTest::mouseMove(map->Mapa, QPoint(230, 200));
    EXPECT_EQ(map->Zone(), 2);
    map->MapaMouseMove(150, 200);
    map->MapaClick();
    EXPECT_EQ(chosen, zoneII);
    // A window closed by the click may be deleted only through a posted event, so that is run
    // here. The QPointer then covers both outcomes, and deleting null does nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(map.isNull() || !map->isVisible());
    delete map.data();
}

} // namespace
