/*
 * Sets up a whole heated building in memory and runs the project calculation on it. The
 * constructor fills the element, floor and radiator catalogues, then creates the project parts and
 * fetches the rooms module that the other methods work on. Build adds the storeys, groups and
 * rooms, Calculate checks and then calculates them, and RoomResults turns the outcome into plain
 * lines that can be compared. The rooms refer to catalogue entries by symbol, so the names used in
 * the constructor and in Build have to agree.
 */
#include "ProjectTestHouse.h"
#include "ProjectTestParts.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "records/values/ErrorsWriter.h"
#include "project/building/FloorItems.h"
#include "project/document/ProjectPartPlaces.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"

#include "RadiatorTestItems.h"

// FSettings keeps to the address of FDefaults, which the class declares just before it; the
// defaults therefore exist first and are destroyed last.
TProjectTestHouse::TProjectTestHouse() : FDefaults(1.6), FSettings(&FDefaults)
{
    auto construction = Floor.NewConstruction();
    construction->SetSymbol(QStringLiteral("FB1"));
    // The layers as the system names them: the calculation rebuilds a construction's layers from
    // its system, whose screed element of the elements catalogue offers the cement screed.
    auto *screed = new TCatJastrychItem;
    screed->SetSymbol(QStringLiteral("EST"));
    screed->SetNeedPlastyfikator(true);
    // Two names are linked here: the system's slot asks for element EST, and the size of that
    // element leads to the material ESTRICH, which the construction names as its screed below.
    // Renaming one side alone breaks the link.
    static_cast<TCustomBCMatSystemElementItemSize *>(screed->InsertSize(0))->SetBCMatSymbol(QStringLiteral("ESTRICH"));
    FElements.Cat()->AddItem(screed, false);
    Floor.System->InsertSlot(Floor.System->GetSlotCount())->SetD_Symbol(QStringLiteral("EST"));
    TDatUFRadSystem &system = *construction->GetUFRadSystem();
    system.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
    // Thicknesses are set twice, as the entered text and as the number, and the two must agree.
    system.SetD_ForScreedD(QStringLiteral("0.061"));
    system.SetD_ScreedD(0.061);
    system.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM"));
    system.SetD_ForInsulationD(QStringLiteral("0.03"));
    system.SetD_InsulationD(0.03);
    // The construction is handed over last because system is a reference into it and is still
    // being filled above.
    DM_CatUFRadiators()->Cat()->AddItem(construction.release(), false);
    FRadiators.Cat()->AddItem(PanelRadiator().release(), false);

    CreateProjectParts(Root, Owner);
    Rooms = DM_DatRoomsZRG();
    // The project's underfloor control: connection strip L2, actuator S2 and room thermostat T2.
    DefaultControlSet()->SetD_DisplaySymbol(QStringLiteral("SYS-B"));
}

TProjectTestHouse::~TProjectTestHouse() = default;

void TProjectTestHouse::Build(int storeys, int groupsPerStorey, int roomsPerGroup)
{
    // The symbol and tree level are set before the item joins the catalogue. Levels 0, 1 and 2
    // stand for storey, group and room, and a parent is added ahead of its children.
    auto add = [this](TCatItem *item, const QString &symbol, quint16 level) {
        item->SetSymbol(symbol);
        item->SetTreeLevel(level);
        Rooms->Cat()->AddItem(item, true);
    };
    // Counts rooms through the whole building and does not restart in a new group. Area repeats
    // after 7 rooms and the extra load after 5, so a combination returns after 35. Room n = 8 gets
    // 12 + 1 * 2.5 = 14.5 m2 and a load of 110 * 14.5 + 3 * 60 = 1775 W.
    qint32 n = 0;
    for (int s = 1; s <= storeys; ++s) {
        add(new TDatFloor(), QStringLiteral("E%1").arg(s), 0);
        for (int g = 1; g <= groupsPerStorey; ++g) {
            add(new TDatRoomGroup(), QStringLiteral("G%1.%2").arg(s).arg(g), 1);
            for (int r = 1; r <= roomsPerGroup; ++r, ++n) {
                auto *room = new TDatRoomZRG();
                add(room, QStringLiteral("R%1.%2.%3").arg(s).arg(g).arg(r), 2);
                const double area = 12 + (n % 7) * 2.5;
                // More than the floor delivers (about 80 W/m2): the radiator takes the rest.
                const double load = 110 * area + (n % 5) * 60;
                room->SetD_RoomType(1);
                room->SetD_ForA(QString::number(area));
                room->SetD_A(area);
                room->SetD_ForHeight(QStringLiteral("2.7"));
                room->SetD_Height(2.7);
                room->SetD_ExternalWalls(0);
                room->SetD_StoreyTyp(2);
                room->SetD_HeatingSystem(3);
                room->SetD_DefUFRadiatorDisplaySymbol(QStringLiteral("FB1"));
                room->SetD_AutoModeForCalcUFRad(false);
                room->SetD_ForQHLc(QString::number(load));
                room->SetD_QHLc(load);
            }
        }
    }
}

QStringList TProjectTestHouse::Calculate()
{
    // The scope stays in force during the calculation too, but the texts are copied out before it
    // starts, so the answer holds the messages of the check alone.
    TErrorsWriter writer;
    const TErrorsWriterScope scope(&writer);
    Rooms->CheckAllItems();
    QStringList messages;
    for (qint32 i = 0; i < writer.Count(); ++i)
        messages << writer.Item(i)->GetText();
    Rooms->CalculateProject();
    return messages;
}

qint32 TProjectTestHouse::RoomCount() const
{
    qint32 count = 0;
    // The catalogue also lists storeys and groups; the cast yields null for those, so they are not
    // counted.
    for (qint32 i = 0; i < Rooms->Cat()->GetCount(); ++i)
        if (dynamic_cast<TDatRoomZRG *>(Rooms->Cat()->GetCatItem(i)))
            ++count;
    return count;
}

QStringList TProjectTestHouse::RoomResults() const
{
    auto number = [](double value) {
        // An undefined value becomes a dash, and twelve significant digits keep small differences
        // between two runs visible.
        return IsUndefinedReal(value) ? QStringLiteral("-") : QString::number(value, 'g', 12);
    };
    QStringList lines;
    for (qint32 i = 0; i < Rooms->Cat()->GetCount(); ++i) {
        const auto *room = dynamic_cast<const TDatRoomZRG *>(Rooms->Cat()->GetCatItem(i));
        if (!room)
            continue;
        // A line starts with the symbol and two room values. Three values follow the word "rad"
        // for a radiator and the word "coil" for a coil, so lines stay readable when the number of
        // links differs.
        QStringList line{room->GetDisplaySymbol(), number(room->GetR_Qrconv()),
                         number(room->GetStored(TDatRoomZRG::svQrFloor))};
        for (qint32 r = 0; r < room->RadiatorLinkCount(); ++r) {
            const TDatRadItemZRG *radiator = room->Radiator(r);
            line << QStringLiteral("rad") << number(radiator->GetR_Qr()) << number(radiator->GetR_L())
                 << QString::number(radiator->GetR_Nind());
        }
        for (qint32 c = 0; c < room->CoilLinkCount(); ++c) {
            const TDatUFRadItemZRG *coil = room->Coil(c);
            line << QStringLiteral("coil") << number(coil->GetR_Qr()) << number(coil->GetR_A())
                 << number(coil->GetR_T());
        }
        lines << line.join(QLatin1Char(' '));
    }
    return lines;
}
