/*
 * Checks the graphics data module through its records, fields, tables and look-ups, as the
 * program's windows would use them. A test links an object or layer to a record, or lists objects
 * in a table, then edits text and compares the object, or does the reverse. The module loads its
 * settings when made and saves them when freed, so settings tests free and remake it. Drawing
 * settings and caption hooks are global and outlive the module, which is why the fixture keeps
 * scopes around them and clears the store.
 */
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawSettingsLinks.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "controls/LinesDataSource.h"
#include "controls/VisualServices.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/lookups/SystemLookUps.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QSettings>

namespace {

// The store groups that are wiped around each test. A further group saved by the module has to be
// added here, or its values would carry over into later tests.
const QStringList KStoreGroups = {QStringLiteral("R_GlobalDrawConfig"), QStringLiteral("R_RIPVIPConfig"),
                                  QStringLiteral("DM_Graph"), QStringLiteral("DRConf")};

// Removing a group removes the keys below it as well. Without a store there is nothing to clear.
void ClearModuleSettings()
{
    if (QSettings *store = SettingsStore(skUserVersion))
        for (const QString &group : KStoreGroups)
            store->remove(group);
}

// The stored text of the one key whose path ends in the field's name and the value's name.
QString StoredValue(const QString &fieldName)
{
    const QSettings *store = SettingsStore(skUserVersion);
    if (!store)
        return {};
    // The slashes on both sides make the name match a whole part of the path, so a field whose
    // name merely begins the same is not taken. The result is empty when nothing matches.
    for (const QString &key : store->allKeys())
        if (key.contains(QLatin1Char('/') + fieldName + QLatin1Char('/')))
            return store->value(key).toString();
    return {};
}

// Every published value of the editor-wide settings, written back when the test ends.
class TGlobalSettingsScope {
public:
    // Starts at propertyOffset to leave out inherited properties, and skips read-only ones, which
    // could not be written back. The names point into the static meta object, so keeping bare
    // pointers to them is enough.
    TGlobalSettingsScope()
    {
        const QMetaObject &meta = TGlobalDrawConfigLink::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            if (meta.property(i).isWritable())
                FSaved.emplace_back(meta.property(i).name(), FLink.ReadPublished(QString::fromLatin1(meta.property(i).name())));
    }
    ~TGlobalSettingsScope()
    {
        for (const auto &[name, value] : FSaved)
            FLink.WritePublished(QString::fromLatin1(name), value);
    }

private:
    TGlobalDrawConfigLink FLink;
    std::vector<std::pair<const char *, QVariant>> FSaved;
};

class DMGraphTest : public ::testing::Test {
protected:
    // The members, Module among them, are built before this body runs. The first module has
    // therefore read the store before it is cleared here; the destructor below leaves the store
    // empty for the test that follows.
    DMGraphTest()
    {
        RegisterGraphClasses();
        ClearModuleSettings();
    }
    // The module is freed by hand because it saves on the way out. Left to the normal destruction
    // of members, it would go after this body and write its settings back into the cleared store.
    ~DMGraphTest() override
    {
        Module.reset(); // it saves its settings
        ClearModuleSettings();
    }

    // A missing field is reported by name, but null is still returned. The field belongs to the
    // present Module, so fetch it again after the module has been remade.
    TCustomQXField *F(const TCustomQXDBRecord *record, const char *name) const
    {
        TCustomQXField *field = Module->Field(record, name);
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    // The shown column of a field in its record.
    static qint32 Column(TCustomQXDBRecord *record, TCustomQXField *field) { return record->ShownIndexOfField(field); }

    TGlobalSettingsScope Global;
    TDrawToolStateScope Tools;
    TScopedValue<TProjectItemServices> Services{ProjectItemServices()};
    TScopedValue<std::function<QString(qint32)>> Captions{ObjClassCaptionLookup()};
    TScopedValue<std::function<QString(qint32)>> Hints{ObjClassHintLookup()};
    // Declared last, so it is built after the scopes above and would be destroyed before them.
    // Keep it below them, as the module changes the state they hold.
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
};

// ------------------------------------------------------------------ class codes and captions

// Every font look-up is filled once the module is set up, those without the "as layer" entry too;
// the face lists offer TrueType faces only.
TEST_F(DMGraphTest, FontLookUpsAreFilledOnceSetUpAndListTrueTypeFacesOnly)
{
    TScopedValue<TFontSource> fonts{FontSource()};
    // Offers one scalable and one bitmap face, the bitmap one first, so a list that merely took
    // the first face would show the wrong name.
    FontSource().Faces = [](int) {
        TFontFaceInfo scalable{QStringLiteral("Arial")};
        TFontFaceInfo bitmap{QStringLiteral("Fixedsys"), false, true, false, {8, 10}};
        return QList<TFontFaceInfo>{bitmap, scalable};
    };
    // The fixture's module was filled from the earlier font source, so it has to be remade.
    // Freeing it first matters: a plain assignment would build the new module while the old one
    // still exists.
    Module.reset();
    Module = std::make_unique<TDM_Graph>();
    // Each pair differs by the "as layer" entry: 2 against 1 faces, 9 against 8 styles, 17 against
    // 16 sizes. The second look-up of a pair starts directly with a real value.
    const struct {
        TCustomLookUp *LookUp;
        int Count;
        QString First;
    } cases[] = {
        {Module->LUp_Font, 2, LoadNumberedText(KByLayerText)},
        {Module->LUp_Font2, 1, QStringLiteral("Arial")},
        {Module->LUp_FontStyle, 9, LoadNumberedText(KByLayerText)},
        {Module->LUp_FontStyle2, 8, LoadNumberedText(68830)},
        {Module->LUp_FontSize, 17, LoadNumberedText(KByLayerText)},
        {Module->LUp_FontSize2, 16, QStringLiteral("8")},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.LookUp->GetCount(), c.Count) << qPrintable(c.LookUp->objectName());
        EXPECT_EQ(c.LookUp->GetItem(0)->GetCaption(), c.First) << qPrintable(c.LookUp->objectName());
    }
    EXPECT_EQ(Module->LUp_Font->GetItem(1)->GetCaption(), QStringLiteral("Arial"));
}

TEST_F(DMGraphTest, ClassCodesOfOlderStreamsMapBothWaysAndOthersPass)
{
    const struct {
        qint32 Old, New;
    } pairs[] = {{60, 23}, {153, 63}, {55, 22}, {170, 80}};
    for (const auto &p : pairs) {
        EXPECT_EQ(TDM_Graph::NewObjClassFromOld(p.Old), p.New) << p.Old;
        EXPECT_EQ(TDM_Graph::OldObjClassFromNew(p.New), p.Old) << p.New;
    }
    // 61 and 152 lie right beside the mapped codes 60 and 153, so a range that reaches one code
    // too far would show here.
    for (qint32 outside : {0, 5, 61, 152, 255})
        EXPECT_EQ(TDM_Graph::NewObjClassFromOld(outside), outside);
}

TEST_F(DMGraphTest, ClassCaptionsServeObjectsAndDrawnItemsWhileTheModuleLives)
{
    EXPECT_EQ(Module->ClassCaption(6), QStringLiteral("Gefülltes Rechteck"));
    EXPECT_EQ(Module->ClassCaption(25), QString()); // no class 25
    EXPECT_EQ(Module->ClassHint(35), QStringLiteral("Einfügepunkt des Objekts")); // hint falls back to the caption
    EXPECT_EQ(Module->ClassHint(99), QString());
    EXPECT_EQ(ObjClassCaption(2), QStringLiteral("Linie"));
    EXPECT_EQ(ObjClassHint(27), QStringLiteral("Block"));
    // Asserted before use, because calling an empty std::function throws.
    ASSERT_TRUE(ProjectItemServices().DrawnKindCaption);
    EXPECT_EQ(ProjectItemServices().DrawnKindCaption(27), QStringLiteral("Block"));
    // The captions and the hook are installed by the module. Once it is gone they must give blanks
    // or be empty instead of reaching into freed look-ups.
    Module.reset();
    EXPECT_EQ(ObjClassCaption(2), QString());
    EXPECT_EQ(ObjClassHint(27), QString());
    EXPECT_FALSE(ProjectItemServices().DrawnKindCaption);
}

TEST_F(DMGraphTest, LayerTypeNamesComeFromTheInstalledLookUpOnly)
{
    // Asked before a look-up is installed: the answer is an empty name, the same as for a code
    // that the look-up does not hold.
    EXPECT_EQ(Module->LayerTypeName(3), QString());
    TLookUp types;
    types.AddNewItem(QStringLiteral("Heizkörper"), QString(), 3);
    Module->SetLayerTypeLookUp(&types);
    EXPECT_EQ(Module->LayerTypeName(3), QStringLiteral("Heizkörper"));
    EXPECT_EQ(Module->LayerTypeName(4), QString());
}

// ------------------------------------------------------------------ option fields

TEST_F(DMGraphTest, MoveScaleOptionFieldsShowAndTakeShortCodeLists)
{
    TRectangleObject rect(0, 0, 10, 10);
    Module->R_GraphItem->LinkObject(&rect);
    TCustomQXField *options = F(Module->R_GraphItem, "PF_MoveScaleOptions");
    {
        TSilentMessageCapture boxes;
        // A result other than 0 means refused. The message has to name the unknown code alone and
        // not repeat the valid ones beside it.
        EXPECT_NE(options->CheckText(QStringLiteral("SX;L;XX"), false, true), 0);
        ASSERT_EQ(boxes.Capture.Requests.size(), 1);
        const QString shown = boxes.Capture.LastText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Falsche Option "))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("XX")));
        EXPECT_FALSE(shown.contains(QStringLiteral("SX")));
    }
    // Small letters and a blank after the semicolon are accepted on input; the field gives the
    // codes back in capitals without blanks.
    EXPECT_EQ(options->CheckText(QStringLiteral("sx; sy"), false, false), 0);
    options->SetText(QStringLiteral("sx; sy"));
    EXPECT_EQ(rect.GetMoveScaleOptions(), 3);
    EXPECT_EQ(options->GetText(), QStringLiteral("SX;SY"));
    // A bit without a code is shown by its number, so it stays visible to the user: bit 2 reads as
    // L and bit 20 as 20.
    rect.SetMoveScaleOptions((1 << 20) | (1 << 2));
    EXPECT_EQ(options->GetText(), QStringLiteral("L;20")); // bit 20 has no code
    // The rectangle is a local and ends before the module does, so the record must let go of it
    // first.
    Module->R_GraphItem->LinkObject(nullptr);
}

// The rows of the object tables: the row of the object the current tool works on is framed by a
// top and a bottom line in the colour of st_ObjectToInsertCell; other rows are not. The layer
// column writes FLayerName, so that a row moves its object to another layer.
TEST_F(DMGraphTest, ObjectTableRowsFrameTheToolsObjectAndMoveObjectsBetweenLayers)
{
    TScopedValue<TVisualServices> visuals{VisualServices()};
    // Every other style yields white, the same as the image's ground, so a line drawn in the wrong
    // style's colour would not count as a frame.
    VisualServices().StyleColor = [](const QString &style) {
        return style == QLatin1String("st_ObjectToInsertCell") ? 0x0000FFu : 0xFFFFFFu; // red (0x00BBGGRR)
    };
    TRectangleObject rect(0, 0, 10, 10);
    TTextObject text(0, 0);
    TRectangleObject other(0, 0, 10, 10);
    struct TCase {
        TCustomQXDBRecord *Record;
        const char *Field;
        TGraphObject *Row;
        quint16 Style;
        bool Framed;
    };
    // Framing needs two things: the row shows the tool's object, and the cell is drawn neither as
    // a header nor for printing. The last two cases repeat framed rows with just the style
    // changed.
    const TCase cases[] = {
        {Module->R_GraphItem, "PF_GPenColor", &rect, 0, true},
        {Module->R_GraphItem, "PF_GLayerName", &other, 0, false},
        {Module->R_TextItem, "PF_TText", &text, 0, true},
        {Module->R_TextItem, "PF_TText", &text, LineFlags::Header, false},
        {Module->R_GraphItem, "PF_GPenColor", &rect, LineFlags::Printing, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Field);
        // For the row of other, the tool is given rect instead, which makes that row the one whose
        // object is not being worked on.
        GlobalDrawConfig().SetToolObject(c.Row == &other ? &rect : c.Row);
        c.Record->LinkObject(c.Row);
        TCustomQXField *field = F(c.Record, c.Field);
        ASSERT_TRUE(field->OnDraw);
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // An unusual pen colour shows whether the handler puts the painter back as it found
            // it; the cell's text is painted with the same painter afterwards.
            painter.setPen(Qt::green);
            bool useDefault = false;
            field->OnDraw(field, painter, QRect(0, 0, 20, 10), c.Style, useDefault);
            EXPECT_TRUE(useDefault); // the cell's text is painted as ever
            EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
        }
        const QRgb line = c.Framed ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
        EXPECT_EQ(image.pixel(0, 0), line);
        EXPECT_EQ(image.pixel(19, 0), line);
        EXPECT_EQ(image.pixel(10, 8), line); // above the grid line's row
        EXPECT_EQ(image.pixel(10, 5), qRgb(255, 255, 255));
        c.Record->LinkObject(nullptr);
    }

    TVectPicture picture;
    auto *source = new TLayer();
    auto *target = new TLayer();
    source->SetName(QStringLiteral("QUELLE"));
    target->SetName(QStringLiteral("ZIEL"));
    source->SetCanRemove(true);
    picture.AddLayer(source);
    picture.AddLayer(target);
    auto *moved = new TRectangleObject(0, 0, 10, 10);
    source->AddObject(moved);
    Module->R_GraphItem->LinkObject(moved);
    TCustomQXField *layer = F(Module->R_GraphItem, "PF_GLayerName");
    EXPECT_FALSE(layer->GetReadOnly());
    // Writing a name into the column looks up the layer with that name in the picture and moves
    // the object there; the layer itself is not renamed.
    layer->SetText(QStringLiteral("ZIEL"));
    EXPECT_EQ(moved->GetLayer(), target);
    EXPECT_EQ(layer->GetText(), QStringLiteral("ZIEL"));
    // The picture is a local and takes the moved object with it when the test ends, so the record
    // is unlinked before that.
    Module->R_GraphItem->LinkObject(nullptr);
}

TEST_F(DMGraphTest, PointOptionsStopAtTheFirstUnknownCodeWithoutAMessage)
{
    TRelativeInsertionPointObject point(0, 0);
    Module->R_RefPoint->LinkObject(&point);
    TCustomQXField *options = F(Module->R_RefPoint, "PF_Options");
    TMessageCapture boxes;
    // The unknown ZZ ends the reading: x before it is kept as 1, and y after it is not reached.
    // This differs from the move and scale options, where an unknown code is refused with a
    // message.
    options->SetText(QStringLiteral("x;ZZ;y"));
    EXPECT_EQ(point.GetOptions(), 1);
    EXPECT_TRUE(boxes.Requests.isEmpty());
    options->SetText(QStringLiteral("PB;m"));
    // Codes come back in a fixed order and in capitals, not as they were typed.
    EXPECT_EQ(options->GetText(), QStringLiteral("M;PB"));
    Module->R_RefPoint->LinkObject(nullptr);
}

// Which cells of a reference point's row are greyed (45), by the point's class.
TEST_F(DMGraphTest, ReferencePointCellsAreGreyedUnlessThePointConnectsOrRelates)
{
    TRelativeSimpleInsertionPointObject insertion(0, 0); // 35
    TRelativeConnectionPointObject connection(0, 0);     // 34
    TRelativeInsertionPointObject relative(0, 0);        // 36
    const struct {
        TGraphObject *Point;
        bool Greyed;
    } cases[] = {{&insertion, true}, {&connection, false}, {&relative, false}};
    for (const auto &c : cases) {
        Module->R_RefPoint->LinkObject(c.Point);
        for (const char *name : {"PF_Order", "PF_ConnPointsGroup", "PF_RelatedClass", "PF_Options"}) {
            TCustomQXField *field = F(Module->R_RefPoint, name);
            // Starts as a null character, so a handler that leaves it alone counts as not greyed.
            QChar style;
            ASSERT_TRUE(field->OnGetTabCellStyle) << name;
            field->OnGetTabCellStyle(field, style);
            EXPECT_EQ(style == QChar(TDM_Graph::KGreyedCell), c.Greyed) << name << " class " << c.Point->GetObjClass();
        }
    }
    Module->R_RefPoint->LinkObject(nullptr);
}

// ------------------------------------------------------------------ tables

class DMGraphTableTest : public DMGraphTest {
protected:
    TVectPicture Picture;
    // The initialiser uses Picture, so Picture has to stay declared above it. The layer is handed
    // to the picture, and the pointer here is for access.
    TLayer *Layer = [this] {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("A"));
        Picture.AddLayer(layer);
        return layer;
    }();
    // The object is put on the layer straight away, so tests do not free it, except where the
    // freeing itself is being tested.
    template <class T, class... A> T *Add(A... args)
    {
        auto *object = new T(args...);
        Layer->AddObject(object);
        return object;
    }
};

TEST_F(DMGraphTableTest, TheGraphicTableListsTheSelectionSortedByItsSortColumn)
{
    TRectangleObject *a = Add<TRectangleObject>(0, 0, 10, 10);
    TRectangleObject *b = Add<TRectangleObject>(20, 0, 30, 10);
    TRectangleObject *c = Add<TRectangleObject>(40, 0, 50, 10);
    TTextObject *text = Add<TTextObject>(0, 50);
    a->SetPenColor(30);
    b->SetPenColor(10);
    c->SetPenColor(20);
    for (TGraphObject *object : std::initializer_list<TGraphObject *>{a, b, c, text})
        Picture.Select(object, false);
    // Splits the selection by class: the text goes to the text list and the three rectangles to
    // the graphic table.
    Module->ListSelection(Picture.Selection());
    EXPECT_EQ(Module->TextItems(), std::vector<TGraphObject *>({text}));
    TDBTabData *table = Module->TD_GraphItems;
    ASSERT_EQ(table->GetCount(), 3);
    // With pen colours 30, 10 and 20 for a, b and c, the ascending order is b, c, a, which differs
    // from the order of selection.
    table->SetCompareKey(Column(Module->R_GraphItem, F(Module->R_GraphItem, "PF_GPenColor")));
    EXPECT_EQ(table->RowObject(0), b);
    EXPECT_EQ(table->RowObject(1), c);
    EXPECT_EQ(table->RowObject(2), a);
    // A freed object leaves its list.
    delete c;
    // The remaining rows keep their sorted order, b with 10 before a with 30.
    EXPECT_EQ(Module->GraphItems(), std::vector<TGraphObject *>({b, a}));
    Module->ClearSelectionLists();
    EXPECT_EQ(table->GetCount(), 0);
}

TEST_F(DMGraphTableTest, ABlankPenColourIsTheLayersAndRecordsOneUndoStep)
{
    TRectangleObject *rect = Add<TRectangleObject>(0, 0, 10, 10);
    rect->SetPenColor(0x0000FF);
    Module->ListObject(rect);
    TDBTabData *table = Module->TD_GraphItems;
    const qint32 col = Column(Module->R_GraphItem, F(Module->R_GraphItem, "PF_GPenColor"));
    ASSERT_GE(col, 0);
    // Counted after the object has been prepared, so the differences below come from the cell edit
    // alone.
    const int before = Picture.Undo()->Count();
    // Blank text stands for "as layer" and is stored as -1, not as the colour 0, which would be
    // black.
    EXPECT_TRUE(table->SetCellText(0, col, QString(), QString()));
    EXPECT_EQ(rect->GetPenColor(), -1);
    EXPECT_EQ(Picture.Undo()->Count(), before + 1);
    // The step writes the cell back, and its redo blanks it again.
    Picture.UndoLast();
    EXPECT_EQ(rect->GetPenColor(), 0x0000FF);
    EXPECT_EQ(Picture.Undo()->Count(), before);
    Picture.RedoLast();
    EXPECT_EQ(rect->GetPenColor(), -1);
    EXPECT_EQ(Picture.Undo()->Count(), before + 1);
}

// Undoing a cell edit writes the cell of the table that lists the object, whichever of the
// module's tables was entered last.
TEST_F(DMGraphTableTest, UndoingACellEditWritesTheCellOfTheTableListingTheObject)
{
    TTextObject *text = Add<TTextObject>(0, 0);
    text->SetFontSize(12);
    TRectangleObject *rect = Add<TRectangleObject>(0, 0, 10, 10);
    Module->ListObject(text);
    // Listing the rectangle second makes the graphic table the later one in use, while the older
    // undo step belongs to the text table.
    Module->ListObject(rect);
    const qint32 size = Column(Module->R_TextItem, F(Module->R_TextItem, "PF_TFontSize"));
    const qint32 pen = Column(Module->R_GraphItem, F(Module->R_GraphItem, "PF_GPenColor"));
    ASSERT_TRUE(Module->TD_TxtItems->SetCellText(0, size, QStringLiteral("40"), QStringLiteral("40")));
    // Setting the colour directly on the object records no undo step: two undos are enough below
    // to take back both cell edits.
    rect->SetPenColor(0x00FF00);
    ASSERT_TRUE(Module->TD_GraphItems->SetCellText(0, pen, QString(), QString()));
    ASSERT_EQ(text->GetFontSize(), 40);
    Picture.UndoLast();
    EXPECT_EQ(rect->GetPenColor(), 0x00FF00);
    EXPECT_EQ(text->GetFontSize(), 40);
    Picture.UndoLast();
    EXPECT_EQ(text->GetFontSize(), 12);
    EXPECT_EQ(rect->GetPenColor(), 0x00FF00);
    // Once the module is gone, no table of it stays open.
    Module.reset();
    // Picture and its undo steps live on after the module, so the search for an open table must
    // not find one that has been freed.
    EXPECT_EQ(OpenDrawnObjectTable(), nullptr);
}

TEST_F(DMGraphTableTest, AFontSizeCellTakesTheLayersSizeAndTwoToFiveHundred)
{
    TTextObject *text = Add<TTextObject>(0, 0);
    text->SetFontSize(12);
    Module->ListObject(text);
    TDBTabData *table = Module->TD_TxtItems;
    TCustomQXField *size = F(Module->R_TextItem, "PF_TFontSize");
    const qint32 col = Column(Module->R_TextItem, size);
    ASSERT_GE(col, 0);
    TMessageCapture boxes;
    // The cases run in order on one object, so each starts from the size the one before it left.
    // 501 is refused and therefore keeps the 500.
    const struct {
        const char *Typed;
        bool Taken;
        qint32 Size; // afterwards
    } cases[] = {{"2", true, 2}, {"500", true, 500}, {"501", false, 500}, {"Wie Ebene", true, -1}, {"7", true, 7}};
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.Typed);
        EXPECT_EQ(table->SetCellText(0, col, typed.toUpper(), typed), c.Taken) << c.Typed;
        EXPECT_EQ(text->GetFontSize(), c.Size) << c.Typed;
    }
    text->SetFontSize(-1);
    // The size was changed behind the table's back; linking the row loads the object into the
    // record again before the field is read.
    table->LinkRowRecord(0);
    EXPECT_EQ(size->GetText(), QStringLiteral("Wie Ebene"));
}

TEST_F(DMGraphTableTest, LayerNamesMustBeGivenAndUniqueAndEditOptionsGuardFields)
{
    auto *other = new TLayer();
    other->SetName(QStringLiteral("Wände"));
    Picture.AddLayer(other);
    Module->EditedLayers = {Layer, other};
    // Clears bit 1 alone. The pen colour field depends on that bit and becomes read-only, while
    // the brush colour field stays open.
    Layer->SetEditOptions(0xFFFF & ~(1u << 1));
    Module->LinkLayer(Layer);
    TCustomQXField *name = F(Module->R_Layer, "PF_LName");
    // Names are compared without regard to case, umlauts included, so "wände" clashes with
    // "Wände". "A" is the linked layer's own name and is accepted, because a layer does not clash
    // with itself.
    const struct {
        const char *Typed;
        qint64 Box; // 0: accepted
    } cases[] = {{"  ", 2589}, {"wände", 2576}, {"Decken", 0}, {"A", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(Module->LayerNameRefusal(QString::fromUtf8(c.Typed)), c.Box) << c.Typed;
    {
        TSilentMessageCapture boxes;
        EXPECT_NE(name->CheckText(QStringLiteral("WÄNDE"), false, true), 0);
        ASSERT_EQ(boxes.Capture.Requests.size(), 1);
        const QString shown = boxes.Capture.LastText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("In der Zeichnung befindet sich bereits eine Ebene mit dem Namen")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("WÄNDE")));
    }
    {
        // A blank name typed into the field is refused and the name stays.
        TMessageCapture boxes;
        name->SetText(QStringLiteral(" "));
        EXPECT_EQ(boxes.OnlyEntry(), 2589);
        EXPECT_EQ(Layer->GetName(), QStringLiteral("A"));
        name->SetText(QStringLiteral("Decken"));
        EXPECT_EQ(Layer->GetName(), QStringLiteral("Decken"));
    }
    EXPECT_TRUE(F(Module->R_Layer, "PF_LPenColor")->GetReadOnly());
    EXPECT_FALSE(F(Module->R_Layer, "PF_LBrushColor")->GetReadOnly());
    Layer->SetEditOptions(0xFFFF);
    // The options are read when the layer is linked, so a change to them takes effect on the
    // fields only after linking again.
    Module->LinkLayer(Layer);
    EXPECT_FALSE(F(Module->R_Layer, "PF_LPenColor")->GetReadOnly());
    Module->LinkLayer(nullptr);
    // The list holds plain pointers to layers that the picture frees at the end of the test, so it
    // is emptied while they are still valid.
    Module->EditedLayers.clear();
}

// ------------------------------------------------------------------ settings

TEST_F(DMGraphTest, ZoomSpeedAndConnectorScaleAreResetAfterEveryStart)
{
    F(Module->R_GlobalDrawConfig, "PF_TempZoomSpeed")->SetAsInteger(90);
    F(Module->R_GlobalDrawConfig, "PF_MinConnScale")->SetAsInteger(40);
    EXPECT_EQ(GlobalDrawConfig().GetMinConnScale(), 40);
    // Freeing the module writes the settings, which is why the store is read after this line and
    // not before.
    Module.reset();
    EXPECT_EQ(StoredValue(QStringLiteral("PF_TempZoomSpeed")), QStringLiteral("90"));
    EXPECT_EQ(StoredValue(QStringLiteral("PF_MinConnScale")), QStringLiteral("40"));
    Module = std::make_unique<TDM_Graph>();
    // The stored 90 and 40 are there but not taken over: a new module begins with 5 and 2 whatever
    // was saved.
    EXPECT_EQ(F(Module->R_GlobalDrawConfig, "PF_TempZoomSpeed")->GetAsInteger(), 5);
    EXPECT_EQ(GlobalDrawConfig().GetMinConnScale(), 2);
    EXPECT_FALSE(F(Module->R_GlobalDrawConfig, "PF_ShowGraphObjectHint")->GetAsBoolean());
}

TEST_F(DMGraphTest, AnEmptyStoreLeavesEveryValueAsItWas)
{
    Module.reset();
    // Must come after the module is freed, since that writes the keys again.
    ClearModuleSettings();
    // Set with no module present and an empty store, so values still found afterwards prove that
    // loading skips missing keys instead of writing zeros.
    GlobalDrawConfig().SetMaxSelectDist(17);
    GlobalDrawConfig().SetDimOver(33);
    GlobalDrawConfig().SetOrto(true);
    Module = std::make_unique<TDM_Graph>();
    EXPECT_EQ(GlobalDrawConfig().GetMaxSelectDist(), 17);
    EXPECT_EQ(GlobalDrawConfig().GetDimOver(), 33);
    EXPECT_TRUE(GlobalDrawConfig().GetOrto());
    EXPECT_TRUE(F(Module->R_RIPVIPConfig, "PF_RIPConvertBMPICOtoTIF")->GetAsBoolean());
    EXPECT_EQ(F(Module->R_RIPVIPConfig, "PF_RipWarningSize")->GetAsInteger(), 20);
    EXPECT_TRUE(F(Module->R_GlobalDrawConfig, "PF_SynchroDiagrams")->GetAsBoolean());
}

TEST_F(DMGraphTest, SettingLimitsAndTheMovingOutlineRule)
{
    TCustomQXField *undo = F(Module->R_GlobalDrawConfig, "PF_MaxUndoLimit");
    EXPECT_EQ(undo->CheckText(QStringLiteral("1"), false, false), 0);
    EXPECT_NE(undo->CheckText(QStringLiteral("0"), false, false), 0);
    // A dragged outline is either wide or patterned.
    TCustomQXField *style = F(Module->R_GlobalDrawConfig, "PF_MovingObjectPenStyle");
    TCustomQXField *width = F(Module->R_GlobalDrawConfig, "PF_MovingObjectLineWidth");
    // Whichever of the two is set last wins: the width of 2 puts the style back to 0, then the
    // style of 1 puts the width back to 0.
    style->SetAsInteger(2);
    width->SetAsInteger(2);
    EXPECT_EQ(GlobalDrawConfig().GetMovingObjectPenStyle(), 0);
    style->SetAsInteger(1);
    EXPECT_EQ(GlobalDrawConfig().GetMovingObjectLineWidth(), 0);
    // Connection support takes the automatic connect distance.
    F(Module->R_GlobalDrawConfig, "PF_DefaultAutoConnectDist")->SetAsInteger(9);
    // The distance follows the new value of 9 only while connection support is on; otherwise it is
    // 0.
    EXPECT_EQ(GlobalDrawConfig().GetConnectDistance(), GlobalDrawConfig().GetStoredConnSupport() ? 9 : 0);
}

TEST_F(DMGraphTest, CustomColoursAndWindowSettingsComeBackOnTheSameStore)
{
    Module->CustomColors[3] = QStringLiteral("255");
    Module->CustomColors[15] = QStringLiteral("16777215");
    Module->DRConf->SetGrid_cm(20);
    Module->DRConf->SetShowGrid(true);
    Module.reset();
    Module = std::make_unique<TDM_Graph>();
    // The list keeps its 16 places, unused ones blank, so a colour comes back at its own index.
    // Indexes 3 and 15 test one in the middle and the last.
    QStringList expected(16, QString());
    expected[3] = QStringLiteral("255");
    expected[15] = QStringLiteral("16777215");
    EXPECT_EQ(Module->CustomColors, expected);
    EXPECT_EQ(Module->DRConf->GetGrid_cm(), 20);
    EXPECT_TRUE(Module->DRConf->GetShowGrid());
    EXPECT_EQ(Module->DRConf->GetSnap_cm(), 5);
}

TEST_F(DMGraphTest, TransparencyIsStoredAsItsPaintingFactor)
{
    TCustomQXField *transparency = F(Module->R_GlobalDrawConfig, "PF_TRansparency");
    for (qint32 t : {0, 70, 100}) {
        transparency->SetAsInteger(t);
        // The scale is logarithmic: 0 gives 1 - log10(1) = 1, 70 gives 1 - log10(7.3), about 0.14,
        // and 100 gives 1 - log10(10) = 0.
        EXPECT_DOUBLE_EQ(Module->TransparencyFactor, 1.0 - std::log10((0.9 * t + 10.0) / 10.0)) << t;
        EXPECT_EQ(transparency->GetAsInteger(), t);
    }
}

// ------------------------------------------------------------------ look-ups

QList<qint32> Ids(const TCustomLookUp &lookUp)
{
    QList<qint32> ids;
    for (int i = 0; i < lookUp.Count(); ++i)
        ids << lookUp.GetItem(i)->GetId();
    return ids;
}

TEST_F(DMGraphTest, LookUpsAfterCreation)
{
    EXPECT_EQ(Ids(*Module->LUp_PictureType), QList<qint32>({0}));
    EXPECT_EQ(Module->LUp_PictureType->GetItem(0)->GetCaption(), QStringLiteral("Strangschema"));
    EXPECT_EQ(Ids(*Module->SLUp_PlotColorMode), QList<qint32>({1, 2, 3, 4}));
    EXPECT_EQ(Ids(*Module->SLUp_DefColorMode), QList<qint32>({1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(Ids(*Module->LUp_PlotScale), QList<qint32>({10, 20, 50, 100, 200, 500, 1000, -1, -2}));
    EXPECT_EQ(Module->LUp_ConnPointsGroup->GetItem(0)->GetCaption(), QStringLiteral("Beliebig"));
    EXPECT_EQ(Module->CommandNo, TDM_Graph::KNoCommand);
    EXPECT_TRUE(Module->Editing);
}

TEST_F(DMGraphTest, ANegativeStoreModeOfAttachedFilesBecomesZero)
{
    F(Module->R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode")->SetAsInteger(-3);
    Module.reset();
    // The negative number is saved as it stands; the correction to 0 happens when the next module
    // loads it. The assertion makes sure that loading really meets a negative value.
    ASSERT_EQ(StoredValue(QStringLiteral("PF_DXFDWGAttachedFilesStoreMode")), QStringLiteral("-3"));
    Module = std::make_unique<TDM_Graph>();
    EXPECT_EQ(F(Module->R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode")->GetAsInteger(), 0);
}

TEST_F(DMGraphTest, MadeAndFreedAHundredTimesTheStoreDoesNotGrow)
{
    // One full round of making and freeing comes first, so the keys that a save writes are already
    // there when they are counted.
    Module.reset();
    Module = std::make_unique<TDM_Graph>();
    Module.reset();
    const int keys = SettingsStore(skUserVersion)->allKeys().size();
    for (int i = 0; i < 100; ++i) {
        Module = std::make_unique<TDM_Graph>();
        // The global access function must follow the present module in each round and, as checked
        // after the loop, return null once the last one is gone.
        ASSERT_EQ(DM_Graph(), Module.get());
        Module.reset();
    }
    EXPECT_EQ(SettingsStore(skUserVersion)->allKeys().size(), keys);
    EXPECT_EQ(DM_Graph(), nullptr);
}

} // namespace
