/*
 * Tests the page that shows the designed coils of one room, together with the coil module behind
 * it. TCoilRoom supplies the coils and TRoomSettings the record with the room's settings; the
 * fixture hooks the first into the project services, where the module asks for it, and passes the
 * second to the pages. Selecting a row links that coil to the module's item record, from which the
 * fields read. The constructor replaces process-wide services and the destructor puts them back,
 * so both must run around each test.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "controls/VisualServices.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "project/items/ProjectItemServices.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/gui/DatUFRadSelecionForm.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const char *name)
{
    // An unset variable and an empty one count alike: no picture is written. The result of save is
    // not looked at, so a folder that cannot be written does not fail a test.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The coils of the room being edited.
class TCoilRoom : public TRoomEntryList {
public:
    int Count() const override { return int(Coils.size()); }
    // Hands out a borrowed pointer and does not check the row, which must lie between 0 and
    // Count() - 1.
    TStreamableObject *Entry(int row) const override { return Coils[size_t(row)].get(); }
    // A row equal to Count() appends; a smaller one pushes the later coils down by one.
    void InsertNewEntry(int row) override { Coils.insert(Coils.begin() + row, std::make_unique<TDatUFRadiator>()); }
    // Erasing destroys the coil too, so links to it have to be cut beforehand.
    void FreeEntry(int row) override { Coils.erase(Coils.begin() + row); }
    // The list owns its coils. As they are held by pointer, their addresses stay the same when the
    // vector grows or shifts.
    std::vector<std::unique_ptr<TDatUFRadiator>> Coils;
};

// The room's coil settings as the rooms module would hold them.
class TRoomSettings : public QObject {
public:
    TRoomSettings()
    {
        Record = new TQXDBRecord(this);
        Record->setObjectName(QStringLiteral("R_Room"));
        Add<TDataFloatField>("PF_AUFRad", QStringLiteral("A!-FH"))->SetUnits(QStringLiteral("m!+2!-"));
        Add<TDataFloatField>("PF_ApUFRad", QStringLiteral("A!-p"))->SetUnits(QStringLiteral("m!+2!-"));
        Add<TDataFloatField>("PF_DefUFRadiatorLconnPipe", QStringLiteral("L!-conn"))->SetUnits(QStringLiteral("m"));
        Add<TDataStringField>("PF_DefUFRadiatorDisplaySymbol", QStringLiteral("Aufbau"));
        AutoMode = Add<TDataBooleanField>("PF_AutoModeForCalcUFRad", QStringLiteral("Automatik"));
    }
    // Makes a field as a child of the settings, so Qt frees it with them, and gives it name and
    // caption before it joins the record. The typed pointer is returned so that a caller can go
    // on, as with SetUnits above. Record has to exist before the first call.
    template <class F> F *Add(const char *name, const QString &caption)
    {
        auto *field = new F(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetRecord(Record);
        return field;
    }
    TQXDBRecord *Record = nullptr;
    TDataBooleanField *AutoMode = nullptr;
};

class DatUFRadSelecionFormTest : public ::testing::Test {
protected:
    // The services are copied in the initializer list, before the body below replaces parts of
    // them.
    DatUFRadSelecionFormTest() : Saved(ProjectItemServices()), SavedVisuals(VisualServices())
    {
        // The styles module's colours of shown defaults and greyed cells.
        VisualServices().StyleTextColor = [](const QString &style) -> quint32 {
            return style == QLatin1String("St_DefaultValue") ? 0x008000 : 0;
        };
        // Two styles get colours of their own; other names answer white.
        VisualServices().StyleColor = [](const QString &style) -> quint32 {
            return style == QLatin1String("St_Grayed") ? 0xD0D0D0 : style == QLatin1String("St_QTooHi") ? 0x8080FF : 0xFFFFFF;
        };
        RegisterMaterialClasses();
        // The lambda holds this, so it must not outlive the fixture; the destructor takes it out
        // again. Kinds other than coils get no list.
        ProjectItemServices().CurrentRoomEntries = [this](TRoomEntryKind kind) -> TRoomEntryList * {
            return kind == TRoomEntryKind::Coils ? &Room : nullptr;
        };
        // The two coils differ so that tests can tell them apart: R_A is 16 and 12, the pipe 95
        // and 75, R_Qr 1300 and 980 against the same R_Q of 1000. The floor temperature is rated 2
        // for the first coil and 0 for the second, the pipe length 0 for both.
        for (int i = 0; i < 2; ++i) {
            Room.InsertNewEntry(i);
            TDatUFRadiator &coil = *Room.Coils[size_t(i)];
            coil.SetD_NeedSelectionExt(1);
            coil.SetR_A(16 - 4 * i);
            coil.SetR_T(0.15);
            coil.SetR_LCoilPipe(95 - 20 * i);
            coil.SetR_Q(1000);
            coil.SetR_Qr(i == 0 ? 1300 : 980);
            coil.SetR_TfloorExtr(28.4 + i);
            coil.SetR_TfloorExtrFulfilled(i == 0 ? 2 : 0);
            coil.SetR_LPipeMaxFulfilled(0);
        }
        // Module was built before the coils were added, so its table has to be told to count
        // again.
        Module.TD_RadInRoom->Refresh();
    }
    ~DatUFRadSelecionFormTest() override
    {
        // The item record may still be linked to a coil. The link is cut here, while both the
        // record and the coils exist.
        Module.R_Item->LinkObjectSilently(nullptr);
        ProjectItemServices() = Saved;
        VisualServices() = SavedVisuals;
    }

    TProjectItemServices Saved;
    TVisualServices SavedVisuals;
    // Room is declared before Module and so is destroyed after it; the module does not outlive the
    // coils it shows.
    TCoilRoom Room;
    TDM_DatUFRadiators Module;
    TRoomSettings Settings;
};

} // namespace

TEST_F(DatUFRadSelecionFormTest, ThePageShowsTheRoomsCoilsAndTheirResults)
{
    TF_DatUFRadSelecion page(&Module, Settings.Record);
    page.resize(1100, 420);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Auslegung der Heizkörper"));
    // The table follows the room's coils; showing it adds none to fill its page.
    EXPECT_EQ(Module.TD_RadInRoom->GetRowCount(), Room.Count());
    // Two is what the constructor inserted. The check also guards the use of Coils[1] further
    // down.
    ASSERT_EQ(Room.Count(), 2);

    page.TabRad->SetCurrentRow(0);
    // Lets the row change work through the event queue before the current coil is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Module.CurrentCoil(), Room.Coils[0].get());
    // Designed coils without entered spacing or room read as calculated and automatic.
    EXPECT_EQ(Module.PF_DT->GetDisplayText(), QStringLiteral("Ber."));
    EXPECT_EQ(Module.PF_DRoomSymbol->GetDisplayText(), QStringLiteral("Auto."));
    // Demand less output of the first coil: 1000 - 1300 = -300. The second coil would give 20, so
    // the value also proves which coil is linked.
    EXPECT_DOUBLE_EQ(Module.PF_RQdef->GetAsFloat(), -300);
    // The row of a designed coil marks its empty designer cells and reads "Ber." for what the
    // program calculates.
    QString line;
    Module.TD_RadInRoom->GetRowText(0, line);
    EXPECT_TRUE(line.contains(QStringLiteral("%GBer."))) << line.toStdString();
    Screenshot(page, "uf-coil-page");
    page.resize(2700, 420);
    QCoreApplication::processEvents();
    Screenshot(page, "uf-coil-page-wide");

    page.TabRad->SetCurrentRow(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Module.CurrentCoil(), Room.Coils[1].get());
    // The second coil was set to 16 - 4 = 12, so the field has followed the row.
    EXPECT_DOUBLE_EQ(Module.PF_RA->GetAsFloat(), 12);
}

TEST_F(DatUFRadSelecionFormTest, TheAutomaticModeBoxWritesItsFieldAtEveryClick)
{
    TF_DatUFRadSelecion page(&Module, Settings.Record);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The settings field is captioned "Automatik", so this text belongs to the page's box and not
    // to the field.
    EXPECT_EQ(page.CB_AutoModeForCalcUFRad->Caption(), QStringLiteral("Automatik-Modus"));
    // The starting value is read instead of assumed. The first click must change it and the second
    // must bring it back, which a write made only on leaving the box would not do.
    const bool before = Settings.AutoMode->GetAsBoolean();
    QTest::mouseClick(page.CB_AutoModeForCalcUFRad, Qt::LeftButton);
    EXPECT_NE(Settings.AutoMode->GetAsBoolean(), before);
    QTest::mouseClick(page.CB_AutoModeForCalcUFRad, Qt::LeftButton);
    EXPECT_EQ(Settings.AutoMode->GetAsBoolean(), before);
}

TEST_F(DatUFRadSelecionFormTest, GroupSeparatorsAndRatingGlyphs)
{
    QImage cell(40, 16, QImage::Format_ARGB32);
    cell.fill(Qt::white);
    {
        // The block ends the painter, so the drawing is finished before the pixels are read.
        QPainter painter(&cell);
        bool useDefault = false;
        // The cell starts at x = 5, so the separator fills columns 5 and 6, and column 7 is white
        // again. Row 8 lies in the middle of the 16 pixel height. The flag starts as false, so
        // finding it true shows that the handler set it.
        Module.PF_RA->OnDraw(Module.PF_RA, painter, QRect(5, 0, 30, 16), 0, useDefault);
        EXPECT_TRUE(useDefault);
    }
    for (int x : {5, 6})
        EXPECT_EQ(QColor(cell.pixel(x, 8)), QColor(Qt::black)) << x;
    EXPECT_EQ(QColor(cell.pixel(7, 8)), QColor(Qt::white));

    // Both glyphs must exist before they are dereferenced for the picture comparison; a rating
    // without a picture, such as 255, answers null.
    ASSERT_NE(TDM_CustomDatUFRadiators::RatingGlyph(0), nullptr);
    ASSERT_NE(TDM_CustomDatUFRadiators::RatingGlyph(2), nullptr);
    EXPECT_NE(TDM_CustomDatUFRadiators::RatingGlyph(0)->toImage(), TDM_CustomDatUFRadiators::RatingGlyph(2)->toImage());
    EXPECT_EQ(TDM_CustomDatUFRadiators::RatingGlyph(255), nullptr);

    // No page is open here, so the coil is linked by hand. Its floor temperature is rated 2 and
    // its pipe length 0, and the two fields must pick those glyphs.
    Module.R_Item->LinkObject(Room.Coils[0].get());
    QPixmap *glyph = nullptr;
    qint64 id = -1;
    bool useDefault = true;
    Module.PF_RTfloorExtr->OnGetGlyph(Module.PF_RTfloorExtr, false, glyph, id, useDefault);
    // Pointers are compared, so RatingGlyph has to give the same pixmap object for a rating at
    // each call.
    EXPECT_EQ(glyph, TDM_CustomDatUFRadiators::RatingGlyph(2));
    Module.PF_LPipetot->OnGetGlyph(Module.PF_LPipetot, false, glyph, id, useDefault);
    EXPECT_EQ(glyph, TDM_CustomDatUFRadiators::RatingGlyph(0));
}

TEST_F(DatUFRadSelecionFormTest, TheSpacingCellDropsDownTheSpacingsOfTheCoilsConstruction)
{
    TUFCoilTestFloor floor; // with its construction module, whose lists the pick lists fill
    ASSERT_NE(DM_CatUFRadiators(), nullptr);
    std::unique_ptr<TCatUFRadiatorItem> construction = floor.NewConstruction();
    Room.Coils[0]->SetLinkedCatItem(construction.get());
    Room.Coils[0]->SetD_ForDNPrim(QStringLiteral("20"));
    construction->GetUFRadSystem()->FindDnItem(20)->SetState(3, 0); // 0.20 switched off for DN 20
    TF_DatUFRadSelecion page(&Module, Settings.Record);
    page.resize(1100, 420);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.TabRad->SetCurrentRow(0);
    QCoreApplication::processEvents();
    // The column is searched by its field, so the test holds when columns are rearranged. The loop
    // stops at the first hit, and -1 left over fails the assertion.
    qint32 column = -1;
    for (qint32 col = 0; col < Module.TD_RadInRoom->GetDataColumnCount() && column < 0; ++col)
        if (Module.TD_RadInRoom->CellField(0, col) == Module.PF_DT)
            column = col;
    ASSERT_GE(column, 0);
    page.TabRad->SetCurrentCol(column);
    // The pull-down belongs to the cell's editor, so the editor has to be placed on the chosen
    // cell first.
    page.TabRad->PlaceEditor();
    ASSERT_NE(page.TabRad->Editor(), nullptr);
    // The cell's button: the list of the spacings DN 20 may use, after "Berechnen".
    page.TabRad->Editor()->PullDown();
    QCoreApplication::processEvents();
    TLookUp *spacings = DM_CatUFRadiators()->LUp_T;
    QStringList captions;
    for (int i = 0; i < spacings->GetCount(); ++i)
        captions << spacings->GetItem(i)->GetCaption();
    // 0.200 is absent between 0.150 and 0.250 because its state was set to 0 for DN 20 above, the
    // DN the coil names.
    EXPECT_EQ(captions, QStringList({QStringLiteral("Berechnen"), QStringLiteral("0.100"), QStringLiteral("0.150"),
                                     QStringLiteral("0.250"), QStringLiteral("0.300")}));
    // The list is found as a visible top-level window other than the page. The guarded pointer
    // turns null by itself if the list is deleted once a spacing is picked.
    QPointer<QWidget> list;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != &page && widget->isVisible())
            list = widget;
    ASSERT_NE(list, nullptr) << "the list drops down";
    Screenshot(page, "uf-coil-page-spacing-cell");
    Screenshot(*list, "uf-coil-page-spacing-list");
    // Picking the first spacing (below "Berechnen") enters it into the coil.
    QWidget *keys = list->focusWidget() ? list->focusWidget() : list.data();
    // Two steps down end on entry 1, "0.100", as entry 0 is "Berechnen".
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Posts what the editor holds, so that the coil has the new spacing when it is read below.
    page.TabRad->ViewPostEditor();
    EXPECT_EQ(Room.Coils[0]->GetD_ForT(), QStringLiteral("0.100")) << "the spacing taken from the list";
    if (list && list->isVisible())
        list->close();
    // The construction is local and dies before the coils of the fixture, so the link is cut
    // first.
    Room.Coils[0]->SetLinkedCatItem(nullptr);
}
