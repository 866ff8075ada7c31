/*
 * Checks how a project item and the objects that draw it on the diagram, on the plan and as a
 * label are linked and take each other along when one is freed. The test classes note their names
 * in one shared set as they are destroyed; a test builds an item, deletes one end and compares the
 * set. The diagram object is the primary one, or the plan object if there is no diagram object,
 * and the item lives only as long as it does. The later tests need registered graph classes and
 * the project services, and follow the link into class codes, owners and the table of drawn items.
 */
#include "graph/config/DrawConfig.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PointObject.h"
#include "project/items/DatProjectGraphItem.h"
#include "project/parts/CustomDatItemWithLabelStyles.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "ProjectTestItems.h"
#include "TestSupport.h"

#include <set>
#include <string>

namespace {

// One set for the whole program run, so each test has to start by clearing it. Being a set, it
// tells what was freed but not in which order or how often.
std::set<std::string> &Freed()
{
    static std::set<std::string> freed;
    return freed;
}

// A drawing object and an item that note when they are freed.
class TNamedObject : public TPointObject {
public:
    explicit TNamedObject(std::string name, qint32 x = 0, qint32 y = 0) : TPointObject(x, y), Name(std::move(name)) {}
    // Noted in the destructor's body, while Name still exists; the base class is destroyed after
    // that.
    ~TNamedObject() override { Freed().insert(Name); }
    std::string Name;
};

class TNamedItem : public TTestInstItem {
public:
    ~TNamedItem() override { Freed().insert("item"); }
};

// An item drawn on the diagram, on the plan and with a label, as the tests ask.
struct TDrawnItem {
    // Clears the shared notes first, so building a second drawn item in a test also wipes what was
    // noted before. There is no destructor: the pointers do not own anything, and each test frees
    // the objects itself.
    explicit TDrawnItem(bool diagram = true, bool plan = true, bool label = true)
    {
        Freed().clear();
        Item = new TNamedItem;
        if (diagram)
            Item->SetDiagramObject(Diagram = new TNamedObject("diagram"));
        if (plan)
            Item->SetPlanObject(Plan = new TNamedObject("plan"));
        if (label)
            Item->SetLabelObject(Label = new TNamedObject("label"));
    }
    TNamedItem *Item = nullptr;
    TNamedObject *Diagram = nullptr, *Plan = nullptr, *Label = nullptr;
};

using TNames = std::set<std::string>;

TEST(DrawnItemLinkTest, FreeingTheDiagramObjectFreesTheItemWithItsOtherObjects)
{
    TDrawnItem drawn;
    EXPECT_EQ(drawn.Diagram->GetDatProjectItem(), drawn.Item);
    EXPECT_EQ(drawn.Label->GetDatProjectItem(), drawn.Item);
    EXPECT_TRUE(drawn.Diagram->IsPrimaryObjectOfItem());
    EXPECT_FALSE(drawn.Plan->IsPrimaryObjectOfItem());
    // The item goes with its primary object and takes plan and label along, so none of the four
    // pointers may be used after this.
    delete drawn.Diagram;
    EXPECT_EQ(Freed(), TNames({"diagram", "item", "plan", "label"}));
}

TEST(DrawnItemLinkTest, FreeingThePlanObjectBesideADiagramObjectFreesOnlyTheLabel)
{
    TDrawnItem drawn;
    // The plan object is not the primary one here, so the item stays, but the label goes with the
    // plan. The item's references to both must become null, or freeing the item later would free
    // them twice.
    delete drawn.Plan;
    EXPECT_EQ(Freed(), TNames({"plan", "label"}));
    EXPECT_EQ(drawn.Item->GetPlanObject(), nullptr);
    EXPECT_EQ(drawn.Item->GetOwnLabelObject(), nullptr);
    EXPECT_EQ(drawn.Item->GetDiagramObject(), drawn.Diagram);
    delete drawn.Diagram;
    EXPECT_EQ(Freed(), TNames({"plan", "label", "diagram", "item"}));
}

TEST(DrawnItemLinkTest, AnItemWithOnlyAPlanObjectGoesWithIt)
{
    TDrawnItem drawn(false, true, false);
    EXPECT_TRUE(drawn.Plan->IsPrimaryObjectOfItem());
    delete drawn.Plan;
    EXPECT_EQ(Freed(), TNames({"plan", "item"}));
}

TEST(DrawnItemLinkTest, FreeingTheLabelKeepsTheItem)
{
    TDrawnItem drawn;
    delete drawn.Label;
    EXPECT_EQ(Freed(), TNames({"label"}));
    EXPECT_EQ(drawn.Item->GetOwnLabelObject(), nullptr);
    // Deleting the item itself frees the objects still linked to it, but not the label, which has
    // already gone.
    delete drawn.Item;
    EXPECT_EQ(Freed(), TNames({"label", "item", "diagram", "plan"}));
}

TEST(DrawnItemLinkTest, SettingAReferenceUnlinksTheOldObjectFirst)
{
    TDrawnItem drawn(true, false, false);
    drawn.Item->SetDiagramObject(drawn.Diagram);  // the same object: nothing
    EXPECT_EQ(drawn.Diagram->GetDatProjectItem(), drawn.Item);

    auto *replacement = new TNamedObject("replacement");
    // The old object is unlinked but not freed, so whoever replaces it has to delete it.
    drawn.Item->SetDiagramObject(replacement);
    EXPECT_EQ(drawn.Diagram->GetDatProjectItem(), nullptr);
    EXPECT_EQ(replacement->GetDatProjectItem(), drawn.Item);
    // The old object no longer belongs to the item: freeing it leaves the item alone.
    delete drawn.Diagram;
    EXPECT_EQ(Freed(), TNames({"diagram"}));
    delete drawn.Item;
    EXPECT_EQ(Freed(), TNames({"diagram", "item", "replacement"}));
}

TEST(DrawnItemLinkTest, ClearingTheDataObjectUnlinksAndFreesTheItem)
{
    TDrawnItem drawn(true, true, false);
    // Frees the item and with it the diagram object, but spares the object the call is made on,
    // which is therefore deleted separately below.
    drawn.Plan->ClearDataObject();
    EXPECT_EQ(Freed(), TNames({"item", "diagram"}));
    EXPECT_EQ(drawn.Plan->GetDataObject(), nullptr);
    delete drawn.Plan;
}

TEST(DrawnItemLinkTest, AnObjectsPartnerIsThePlanObjectOfItsItem)
{
    TDrawnItem drawn(true, true, false);
    EXPECT_EQ(drawn.Diagram->GetSynchroObject(), drawn.Plan);
    // The partnership runs one way: the plan object has no partner, so following it from object to
    // object ends there.
    EXPECT_EQ(drawn.Plan->GetSynchroObject(), nullptr);
    delete drawn.Item;
}

TEST(DrawnItemLinkTest, TheItemTakesItsNumbersFromItsFirstObjectAndGivesItsTypeToAll)
{
    TDrawnItem drawn;
    // Diagram and plan get different numbers, so the 12 read from the item can only come from the
    // diagram object.
    drawn.Diagram->SetRefNumber(12);
    drawn.Plan->SetRefNumber(30);
    drawn.Diagram->SetDataEnterSource(3);
    EXPECT_EQ(drawn.Item->GetRefNumber(), 12);
    EXPECT_EQ(drawn.Item->GetDataEnterSource(), 3);
    drawn.Item->SetTyp(5);
    for (TNamedObject *object : {drawn.Diagram, drawn.Plan, drawn.Label})
        EXPECT_EQ(object->GetStoredTyp(), 5) << object->Name;
    delete drawn.Item;
}

class TNamedResult : public TResProjectGraphItem {
public:
    ~TNamedResult() override { Freed().insert("result"); }
};

TEST(DrawnItemLinkTest, AResultItemGoesWithItsFirstObject)
{
    Freed().clear();
    auto *result = new TNamedResult;
    auto *diagram = new TNamedObject("diagram");
    auto *plan = new TNamedObject("plan");
    // The object is tied to the result item first and then entered as its diagram object, a step
    // that goes through the object itself. The plan object does the same with its own reference,
    // after which each finds the other through the shared item.
    diagram->SetResProjectItem(result);
    diagram->SetDiagramObjectOfItem(diagram);
    plan->SetResProjectItem(result);
    plan->SetPlanObjectOfItem(plan);
    EXPECT_EQ(diagram->GetPlanObjectOfItem(), plan);
    EXPECT_EQ(plan->GetDiagramObjectOfItem(), diagram);
    EXPECT_TRUE(diagram->IsPrimaryObjectOfItem());
    EXPECT_FALSE(plan->IsPrimaryObjectOfItem());
    delete plan;
    EXPECT_EQ(Freed(), TNames({"plan"}));
    EXPECT_EQ(diagram->GetPlanObjectOfItem(), nullptr);
    // The diagram object is still there, so the result item stays. It goes only when that object
    // is deleted below.
    EXPECT_FALSE(diagram->ItemHasNoObjects());
    delete diagram;
    EXPECT_EQ(Freed(), TNames({"plan", "diagram", "result"}));
}

class DrawnItemServicesTest : public ::testing::Test {
protected:
    // The scope members are constructed before this body runs, so the services are in place when
    // the classes are registered.
    DrawnItemServicesTest() { RegisterGraphClasses(); }
    TServicesScope Services;
    TDrawToolStateScope ToolState;
};

TEST_F(DrawnItemServicesTest, ClassCodeAndOwnerItemComeFromTheFirstObject)
{
    TDrawnItem drawn(false, false, false);
    EXPECT_EQ(drawn.Item->GetObjClass(), 0);
    drawn.Item->SetPlanObject(drawn.Plan = new TNamedObject("plan"));
    drawn.Plan->SetObjClass(149);
    // The item does not pass the object's code on unchanged: 149 on the object is read as 79 on
    // the item. Without any object the code is 0, as checked above.
    EXPECT_EQ(drawn.Item->GetObjClass(), 79);
    EXPECT_EQ(drawn.Item->GetOwnerItem(), nullptr);

    TDrawnItem owner(true, false, false);
    Freed().clear();
    // The owner is found through the drawing: the plan object's parent is the other item's diagram
    // object, and that leads to its item. Once the owner is deleted the answer must be null, while
    // the child and its item live on.
    owner.Diagram->AttachChild(drawn.Plan);
    EXPECT_EQ(drawn.Item->GetOwnerItem(), owner.Item);
    delete owner.Item;
    EXPECT_EQ(drawn.Item->GetOwnerItem(), nullptr);
    delete drawn.Item;
}

// Drawn items shown in a table.
class TDrawnModule : public TDM_CustomDatForGraphItem {
public:
    TDrawnModule()
    {
        // Set after the base constructor has run, so it serves only label styles asked for from
        // then on. Each request gets a new fake item.
        ProjectItemServices().NewLabelStyleItem = [](TCustomCat *, TCustomQXDBRecord *) -> TCatItem * {
            return new TFakeCatItem();
        };
    }
};

TEST_F(DrawnItemServicesTest, TheDrawnItemsTableShowsARealObjectUntilItIsFreed)
{
    TLayer layer;
    layer.SetName(QStringLiteral("Heizkörper"));
    TDrawnItem drawn(false, false, false);
    auto *object = new TNamedObject("plan", 12345, -250);
    drawn.Item->SetPlanObject(object);
    ASSERT_TRUE(layer.AddObject(object));
    drawn.Item->SetD_DisplaySymbol(QStringLiteral("HK1"));

    TDrawnModule module;
    module.AddDrawnItem(object);
    EXPECT_EQ(module.TD_ItemsGetRecordLinkedObject(0), drawn.Item);
    const QString hint = drawn.Item->BuildDrawnItemHint(module.DrawnItem(0), 0);
    // Coordinates are stored in hundredths and y is shown with its sign turned: 12345 becomes
    // 123,45 and -250 becomes 2,50.
    EXPECT_TRUE(hint.contains(QStringLiteral("X=123,45\r\nY=2,50"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(layer.GetNameAndState())) << hint.toStdString();

    // Entering the row makes the object the editor's current one.
    module.TD_ItemsCellEnter(0);
    EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), object);
    EXPECT_EQ(ProjectItemServices().EditorCurrentObject(), object);

    // The object is in a layer, in the table and highlighted when it is freed. The row must answer
    // null afterwards and the highlight must be cleared, or both would keep a dangling pointer.
    delete object;
    EXPECT_EQ(Freed(), TNames({"plan", "item"}));
    EXPECT_EQ(module.DrawnItem(0), nullptr);
    EXPECT_EQ(module.TD_ItemsGetRecordLinkedObject(0), nullptr);
    EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), nullptr);
}

} // namespace
