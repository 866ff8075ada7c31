/*
 * Checks layers in their two roles, as sets of drawing settings and as ordered containers of
 * objects. The settings tests cover flags, names, value ranges, shown coordinates and copying. The
 * container tests fill layers with point-like spots whose ids also give their positions, so that
 * expected distances and scaled coordinates can be worked out by hand. An object lies on one layer
 * at a time and has to be removed before another layer takes it.
 */
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/GraphError.h"
#include "graph/objects/GraphObject.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "TestSupport.h"

namespace {

// An object of class 1 that lies at its position only, as a point does.
class TSpot : public TGraphObject {
public:
    TSpot(qint32 x, qint32 y) : TGraphObject(x, y) { SetObjClass(1); }
    qint32 DistanceTo(qint32 x, qint32 y) const override
    {
        // The nearer of the base class's distance and the distance to the position counts, so a
        // spot can be found by its position.
        return MinDefinedInt(TGraphObject::DistanceTo(x, y), PointDistance(x, y, GetX(), GetY()));
    }
    void AddToUpdateRegion(TUpdateRegion &region) const override
    {
        TGraphObject::AddToUpdateRegion(region);
        // Adds the position to whatever the base class contributes, in line with the distance
        // above.
        region.AddPoint(GetX(), GetY());
    }
};

// A layer of spots with the given ids at x = id, y = 10 id.
std::unique_ptr<TLayer> LayerOf(const std::vector<qint32> &ids)
{
    auto layer = std::make_unique<TLayer>();
    for (qint32 id : ids) {
        // The raw pointer is handed over to the layer below. Objects keep the order of the ids, so
        // At(i) is the spot of the i-th id.
        auto *point = new TSpot(id, 10 * id);
        point->SetId(id);
        layer->AddObject(point);
    }
    return layer;
}

TEST(LayerTest, NewLayersAndTheirFlags)
{
    TCustomLayer settings;
    EXPECT_EQ(settings.GetFlags(), 0x004D);
    EXPECT_TRUE(settings.GetVisible() && settings.GetPrintable() && settings.GetCanRemove() &&
                settings.GetGLVisible() && settings.GetActive());
    EXPECT_FALSE(settings.GetFrozen() || settings.GetDontStore());
    EXPECT_FALSE(settings.GetDontStoreForRes()); // a user layer is stored for results without the bit
    TLayer layer;
    // Differs from the plain settings above in bit 0x0020 alone: 0x4D + 0x20 = 0x6D.
    EXPECT_EQ(layer.GetFlags(), 0x006D);
    EXPECT_EQ(layer.GetNumber(), -1);
    EXPECT_EQ(layer.GetId(), -1000);

    layer.SetName(QStringLiteral("  Rohre "));
    EXPECT_EQ(layer.GetName(), QStringLiteral("Rohre"));
    layer.SetFrozen(true);
    EXPECT_EQ(layer.GetNameAndState(), QStringLiteral("Rohre - !BEingefroren!b"));
    TLayer predefined(5);
    predefined.SetName(QStringLiteral("X"));
    // A layer made with a number does not take a name of its own. As the next line shows for 0,
    // its name comes from the number.
    EXPECT_EQ(predefined.GetOwnName(), QString());
    EXPECT_EQ(TLayer(0).GetName(), QStringLiteral("0"));
    predefined.SetActive(false);
    // The bit marks the inactive state, so deactivating sets it, and it is missing from the
    // default flags above.
    EXPECT_EQ(predefined.GetFlags() & 0x0080, 0x0080);
}

TEST(LayerTest, SettersBringValuesIntoRange)
{
    TLayer layer;
    struct TCase {
        const char *Property;
        qint32 Written, Stored;
    };
    // Values outside the range fall back to a fixed one and are not cut to the nearest limit:
    // PenStyle 300 becomes 0 and FontCharSet 255 becomes 1. The last three cases are within range
    // and stay as written.
    const TCase cases[] = {{"FontSize", 0, 1},   {"PenStyle", 300, 0},  {"FontCharSet", 255, 1},
                           {"BrushStyle", 8, 0}, {"PenWidth", -4, 0},   {"FontStyle", 9, 0},
                           {"FontSize", 12, 12}, {"BrushStyle", 7, 7}, {"FontCharSet", 238, 238}};
    for (const TCase &c : cases) {
        const QString name = QString::fromLatin1(c.Property);
        ASSERT_TRUE(layer.WritePublished(name, c.Written)) << c.Property;
        EXPECT_EQ(layer.ReadPublished(name).toInt(), c.Stored) << c.Property << " " << c.Written;
    }
}

// Shown coordinates: from the drawing's zero point with Y upwards; x and -y without a drawing or
// for a zero coordinate that is undefined.
TEST(LayerTest, DisplayCoordinatesCountFromTheDrawingsZeroPointUpwards)
{
    struct TCase {
        qint32 ZeroX, ZeroY, X, Y, ShownX, ShownY;
    };
    // For zero point (100, 200) and point (150, 150), X is 150 - 100 = 50 and Y is 200 - 150 = 50,
    // as Y counts upwards. The last two cases leave one zero coordinate undefined: that axis shows
    // 150 or -150, while the other still counts from its zero.
    const TCase cases[] = {
        {100, 200, 150, 150, 50, 50},          {100, 200, 100, 200, 0, 0},
        {-30, -40, -50, 60, -20, -100},        {0, 0, 150, 150, 150, -150},
        {UndefInt, 200, 150, 150, 150, 50},    {100, UndefInt, 150, 150, 50, -150},
    };
    for (const TCase &c : cases) {
        TVectPicture picture;
        picture.SetZeroPoint(c.ZeroX, c.ZeroY);
        const TLayer *layer = picture.GetActiveLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->DisplayX(c.X), c.ShownX) << c.ZeroX << " " << c.X;
        EXPECT_EQ(layer->DisplayY(c.Y), c.ShownY) << c.ZeroY << " " << c.Y;
    }
    TLayer alone;
    TCustomLayer settings;
    // Neither a layer outside a picture nor bare settings have a zero point, so both show x and
    // -y.
    for (const TCustomLayer *layer : std::initializer_list<const TCustomLayer *>{&alone, &settings}) {
        EXPECT_EQ(layer->DisplayX(150), 150);
        EXPECT_EQ(layer->DisplayY(150), -150);
    }
}

TEST(LayerTest, CopiesKeepSettingsButNoObjects)
{
    auto layer = LayerOf({1, 2});
    layer->SetPenColor(0x00FF00);
    layer->SetNumber(7);
    std::unique_ptr<TLayer> copy(CopyOf(*layer));
    EXPECT_EQ(copy->GetPenColor(), 0x00FF00);
    EXPECT_EQ(copy->GetFlags(), layer->GetFlags());
    EXPECT_EQ(copy->Count(), 0);
    // The number 7 is not copied, so the copy starts with the default -1.
    EXPECT_EQ(copy->GetNumber(), -1);

    layer->SetName(QStringLiteral("Heizung"));
    layer->SetFrozen(true);
    TCustomLayer settings;
    settings.SetNumber(3);
    CopyLayerSettings(*layer, settings);
    EXPECT_EQ(settings.GetName(), QStringLiteral("Heizung"));
    EXPECT_EQ(settings.GetFlags(), layer->GetFlags());
    EXPECT_EQ(settings.GetPenColor(), 0x00FF00);
    // Name, flags and colours are overwritten, while the target keeps its own number.
    EXPECT_EQ(settings.GetNumber(), 3);
}

TEST(LayerTest, AnObjectLiesOnOneLayerOnly)
{
    auto first = LayerOf({1});
    auto second = LayerOf({});
    TGraphObject *object = first->At(0);
    // A refused addition must leave both layers as they were, which the counts below confirm.
    // Adding the object again to its own layer is refused as well.
    const QString message = MessageOf<EGraphError>([&] { second->AddObject(object); });
    EXPECT_EQ(message, QStringLiteral("Das grafische Objekt gehört bereits zu einer anderen Ebene."));
    EXPECT_THROW(first->AddObject(object), EGraphError);
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(second->Count(), 0);
    EXPECT_EQ(object->GetLayer(), first.get());

    first->RemoveObject(object);
    EXPECT_EQ(object->GetLayer(), nullptr);
    // After the removal the same object is accepted.
    EXPECT_TRUE(second->AddObject(object));
    EXPECT_EQ(object->GetLayerName(), second->GetName());
    delete object; // leaves its layer
    EXPECT_EQ(second->Count(), 0);
}

TEST(LayerTest, FindObjectByIdChecksTheIdFound)
{
    struct TCase {
        std::vector<qint32> Ids;
        qint32 Wanted;
        qint32 Found; // -1: none
    };
    // The gaps matter: id 11 in {10, 12, 13} must give nothing and not a neighbour. An empty layer
    // and the id -1 find nothing either.
    const TCase cases[] = {{{10, 11, 12}, 11, 11}, {{10, 11, 12}, 13, -1}, {{10, 12, 13}, 12, 12},
                           {{10, 12, 13}, 11, -1}, {{10, 12, 13}, 13, 13}, {{}, 1, -1},
                           {{10, 11}, -1, -1}};
    for (const TCase &c : cases) {
        auto layer = LayerOf(c.Ids);
        TGraphObject *found = layer->FindObjectById(c.Wanted);
        EXPECT_EQ(found ? found->GetId() : -1, c.Found) << c.Wanted;
    }
}

TEST(LayerTest, LookUpsAndNearestObject)
{
    auto layer = LayerOf({1, 2, 3});
    layer->At(1)->SetIdStr(QStringLiteral("ab"));
    // Identifiers are compared without regard to case.
    EXPECT_EQ(layer->FindObjectByIdStr(QStringLiteral("aB")), layer->At(1));
    EXPECT_EQ(layer->FindObjectByClass(1), layer->At(0));
    EXPECT_EQ(layer->FindObjectByClass(2), nullptr);
    // The spots lie at (1, 10), (2, 20) and (3, 30), so the second is 1 away from (2, 21). With it
    // excluded, the third at about 9.1 beats the first at about 11.
    EXPECT_EQ(layer->FindNearestObject(2, 21, false, 0, nullptr), layer->At(1));
    EXPECT_EQ(layer->FindNearestObject(2, 21, false, 0, layer->At(1)), layer->At(2)); // never the reference
    layer->At(2)->SetLockedFlag(true);
    EXPECT_EQ(layer->FindNearestObject(3, 30, true, 0, nullptr), layer->At(2));
    // A locked object counts only if the third argument is true. Otherwise the second spot is the
    // nearest left.
    EXPECT_EQ(layer->FindNearestObject(3, 30, false, 0, nullptr), layer->At(1));
}

TEST(LayerTest, ScaleByMoveScaleIdFollowsEachObjectsOptions)
{
    auto layer = LayerOf({1, 2, 3, 4});
    struct TSetup {
        const char *Id;
        qint32 Options;
    };
    // Options 1 scales along X, 3 along both axes, and 0x0800 moves along Y. The second entry
    // shows that the identifier ignores case, and the third has another identifier, so it is
    // skipped.
    const TSetup setup[] = {{"a", 1}, {"A", 3}, {"b", 3}, {"a", 0x0800}};
    for (int i = 0; i < 4; ++i) {
        layer->At(i)->SetMoveScaleIdStr(QString::fromLatin1(setup[i].Id));
        layer->At(i)->SetMoveScaleOptions(setup[i].Options);
    }
    layer->ScaleByMoveScaleId(QStringLiteral("a"), 2, 1);
    EXPECT_EQ(layer->At(0)->GetX(), 2); // along X only
    EXPECT_EQ(layer->At(0)->GetY(), 10);
    EXPECT_EQ(layer->At(1)->GetX(), 4); // both factors, Y by 1
    EXPECT_EQ(layer->At(1)->GetY(), 20);
    EXPECT_EQ(layer->At(2)->GetX(), 3); // another identifier
    EXPECT_EQ(layer->At(3)->GetY(), 40); // moved along Y by factor 1: stays
    layer->ScaleByMoveScaleId(QStringLiteral("a"), 1, 3);
    // 40 * 3 = 120, while X keeps its 4.
    EXPECT_EQ(layer->At(3)->GetY(), 120); // moved so that its centre follows
    EXPECT_EQ(layer->At(3)->GetX(), 4);
    // Scaling the layer takes no notice of identifiers, so the third spot goes from 3 to 6. The
    // layer's own pen width and font size grow too.
    layer->ScaleBy(2, 2);
    EXPECT_EQ(layer->GetPenWidth(), 2);
    EXPECT_EQ(layer->GetFontSize(), 20);
    EXPECT_EQ(layer->At(2)->GetX(), 6);
}

TEST(LayerTest, ClearingAndFreeingObjects)
{
    auto layer = LayerOf({1, 2});
    TGraphObject *kept = layer->At(0);
    // Owns the object while it is off the layer, so that it is freed if the test ends early.
    std::unique_ptr<TGraphObject> owned(kept);
    layer->RemoveObject(kept);
    layer->SetFrozen(true);
    layer->FreeObjects();
    EXPECT_EQ(layer->Count(), 0);
    // Freeing the objects also lifts the frozen state, while the layer stays visible.
    EXPECT_FALSE(layer->GetFrozen());
    EXPECT_TRUE(layer->GetVisible());
    EXPECT_TRUE(layer->IsEmpty());
    EXPECT_EQ(kept->GetLayer(), nullptr);
    // Ownership goes back to the layer with the object.
    EXPECT_TRUE(layer->AddObject(owned.release()));
    layer->ClearObjects();
    EXPECT_EQ(layer->Count(), 0);
    // Clearing only detaches. The object is still there to be asked and must be deleted by the
    // test.
    EXPECT_EQ(kept->GetLayer(), nullptr);
    delete kept;
}

} // namespace
