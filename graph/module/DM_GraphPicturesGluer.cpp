/*
 * Collects raster sheets from files or images, lays chosen ones out on a drawing, and fits them
 * together by glue lines or by commands on the whole set. FSheets owns the list entries; a placed
 * sheet is a separate object on the sheet layer that refers back to its entry, so placed sheets
 * must be deleted before entries. Commands meet in Execute, which shifts the drawing to the
 * origin, reads the command lines, dispatches on CommandCode and, on success, clears the lines and
 * rebuilds the sheets. Placed sheets, glue group and command lines are looked up in the layers on
 * demand, so the layers are the only record of them. Changed tells listeners to read the state
 * again.
 */
#include "graph/module/DM_GraphPicturesGluer.h"

#include "graph/pictures/CatPictureForGlueBlockItem.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/GroupObject.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Free space, in drawing units, that Place leaves between the current extents and the next sheet.
constexpr qint32 KPlaceGap = 500;
// Largest width or height ScaleSet lets a sheet reach, in drawing units. ScaleSet counts 100 units
// to the metre, so its message shows 32000 / 100 = 320.
constexpr qint32 KLimit = 32000;
constexpr qint64 KScaleHShortText = 2712, KScaleVShortText = 2713, KScaleHImpreciseText = 2710,
                 KScaleVImpreciseText = 2711, KScaleLimitText = 2714;
constexpr qint64 KSheetLayerText = 2708, KCommandLayerText = 2707;
constexpr qint64 KAlignHShortText = 2703, KAlignVShortText = 2704, KAlignHImpreciseText = 2705,
                 KAlignVImpreciseText = 2706;

double Degrees(double radians) { return radians * 180.0 / M_PI; }

// A frame may have a negative DX or DY, so the corners are put in order before rectangles are
// united or measured.
QRect RectOf(const TPictureObject &picture)
{
    return QRect(picture.GetX(), picture.GetY(), picture.GetDX(), picture.GetDY()).normalized();
}

} // namespace

// Both layers are made here and kept as plain pointers; methods such as Placed use FSheetLayer
// without a null check and rely on this.
TDM_GraphPicturesGluer::TDM_GraphPicturesGluer(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_GraphPicturesGluer"));
    FVectPicture = std::make_unique<TVectPicture>();
    FVectPicture->setObjectName(QStringLiteral("VectPicture"));
    FVectPicture->SetUndoEnabled(false);
    FVectPicture->SetStoreViews(false);
    // This is the limit of TPictureObject, not the KLimit of this file that ScaleSet checks.
    FVectPicture->SetXLimit(TPictureObject::KLimit);
    FVectPicture->SetYLimit(TPictureObject::KLimit);
    // The sheets do not take the mouse: a press on one selects its line in the sheet list.
    FSheetLayer = new TLayer();
    FSheetLayer->SetName(LoadNumberedText(KSheetLayerText));
    FSheetLayer->SetFrozen(true);
    FVectPicture->AddLayer(FSheetLayer);
    FCommandLayer = new TLayer();
    FCommandLayer->SetName(LoadNumberedText(KCommandLayerText));
    FCommandLayer->SetPenColor(0);
    FCommandLayer->SetPenWidth(0);
    FCommandLayer->SetPenStyle(2);
    FVectPicture->AddLayer(FCommandLayer);
    FVectPicture->SetCurLayer(FCommandLayer);

    FDrawWndConfig = std::make_unique<TDrawWndConfig>();
    FDrawWndConfig->setObjectName(QStringLiteral("DrawWndConfig"));
    FDrawWndConfig->SetScale(80);
    FDrawWndConfig->SetGrid_cm(10);
    FDrawWndConfig->SetSnap_cm(5);
    FDrawWndConfig->SetShowGrid(false);
    FDrawWndConfig->SetHRulerVisible(true);
    FDrawWndConfig->SetVRulerVisible(true);
    FDrawWndConfig->SetShowCords(true);
    FDrawWndConfig->SetSnapOn(false);
    FDrawWndConfig->SetGrayPrevPicture(false);
    FDrawWndConfig->SetSynchroPrevPicture(true);
}

TDM_GraphPicturesGluer::~TDM_GraphPicturesGluer()
{
    // The placed sheets go before the entries they refer to.
    ClearCommandLines();
    // Needs FVectPicture and the sheet layer alive, so it has to run before the reset below, as
    // ClearCommandLines does.
    FreePlaced();
    FSheets.clear();
    FVectPicture.reset();
}

// The selection is dropped first so that it holds none of the objects about to be deleted.
// Placed() hands out its own list, so deleting sheets does not disturb the loop. The group goes
// after its members; without a group the delete acts on null and does nothing.
void TDM_GraphPicturesGluer::FreePlaced()
{
    FVectPicture->DeselectAll(nullptr, false);
    for (TPictureForGlueObject *sheet : Placed())
        delete sheet;
    delete GlueGroup();
}

// The glue group is simply the first group object on the group layer, and no pointer to it is
// kept. Any other group object placed ahead of it on that layer would be taken for the glue group.
TGroupObject *TDM_GraphPicturesGluer::GlueGroup() const
{
    TLayer *groups = FVectPicture ? FVectPicture->GroupLayer() : nullptr;
    for (qint32 i = 0; groups && i < groups->Count(); ++i)
        if (auto *group = dynamic_cast<TGroupObject *>(groups->At(i)))
            return group;
    return nullptr;
}

// Creates the group on first use. If the layer refuses the new group, it is deleted here and the
// sheet stays outside; the caller is not told.
void TDM_GraphPicturesGluer::JoinGlueGroup(TPictureForGlueObject *sheet)
{
    TGroupObject *group = GlueGroup();
    if (!group) {
        group = new TGroupObject();
        if (!FVectPicture->GroupLayer()->AddObject(group)) {
            delete group;
            return;
        }
    }
    group->AddMember(sheet);
    group->UpdateBounds();
}

// Returns to the starting state without asking: placed sheets go before the entries, and the panel
// parameters get their defaults back. Confirm and PMC_Picture are left as they are.
void TDM_GraphPicturesGluer::Clear()
{
    ClearCommandLines();
    CommandCode = gcNone;
    FreePlaced();
    FSheets.clear();
    HDimMetres = VDimMetres = 1;
    Angle = 0;
    ScaleProp = true;
    emit Changed();
}

// ------------------------------------------------------------------ the sheet list

TCatPictureForGlueBlockItem *TDM_GraphPicturesGluer::Sheet(qsizetype index) const
{
    // An index out of range gives null, which DeleteSheets relies on to skip bad indexes.
    return index >= 0 && index < qsizetype(FSheets.size()) ? FSheets[size_t(index)].get() : nullptr;
}

qsizetype TDM_GraphPicturesGluer::IndexOf(const TCatPictureForGlueBlockItem *entry) const
{
    for (size_t i = 0; i < FSheets.size(); ++i)
        if (FSheets[i].get() == entry)
            return qsizetype(i);
    return -1;
}

// The returned pointer stays valid while the list grows, because the vector moves only the owning
// pointers and not the entries. It ends when the entry is deleted or the list is cleared.
TCatPictureForGlueBlockItem *TDM_GraphPicturesGluer::AddEntry(const TPictureObject &picture, const QString &symbol)
{
    auto entry = std::make_unique<TCatPictureForGlueBlockItem>();
    entry->SetSymbol(symbol);
    entry->TakeSheet(picture);
    FSheets.push_back(std::move(entry));
    emit Changed();
    return FSheets.back().get();
}

TCatPictureForGlueBlockItem *TDM_GraphPicturesGluer::AddSheetFromFile(const QString &fileName, qint32 number)
{
    TPictureObject picture;
    // A file can fail in two ways, by an exception from the loader or by loading without a
    // graphic; both end in the same message and null.
    try {
        picture.LoadFile(fileName, true);
    } catch (const std::exception &) {
        ErrorBoxFmt(KSheetLoadFailedText, {QFileInfo(fileName).fileName()});
        return nullptr;
    }
    if (!picture.HasGraphic()) {
        ErrorBoxFmt(KSheetLoadFailedText, {QFileInfo(fileName).fileName()});
        return nullptr;
    }
    const quint8 format = picture.GetPicFormat();
    // The range test counts on the raster formats lying between pfBMP and pfPNG in the
    // enumeration; a new raster format outside that span would be refused.
    if (format < pfBMP || format > pfPNG) {
        ErrorBoxFmt(KNotRasterText, {fileName});
        return nullptr;
    }
    picture.RipPaintModeF = 3;
    return AddEntry(picture, QString::number(number));
}

qsizetype TDM_GraphPicturesGluer::AddSheetsFromFiles(const QStringList &fileNames)
{
    qsizetype added = 0;
    // The number follows the position in the list, not the count of successes: with three files of
    // which the second fails, the symbols are 1 and 3 and the answer is 2. Numbering starts at 1
    // again with the next call, so symbols may repeat.
    for (qsizetype i = 0; i < fileNames.size(); ++i)
        if (AddSheetFromFile(fileNames[i], qint32(i + 1)))
            ++added;
    return added;
}

// Takes the lowest free number, so gaps are filled: with 1 and 3 in use the result ends in 2. The
// loop ends because the list is finite.
QString TDM_GraphPicturesGluer::UniqueClipboardSymbol() const
{
    const QString base = LoadNumberedText(KClipboardText);
    for (qint32 n = 1;; ++n) {
        const QString symbol = base + QLatin1Char(' ') + QString::number(n);
        const bool used = std::any_of(FSheets.begin(), FSheets.end(),
                                      [&](const auto &entry) { return entry->GetSymbol() == symbol; });
        if (!used)
            return symbol;
    }
}

// A null or empty image gives null without a message, unlike a failing file.
TCatPictureForGlueBlockItem *TDM_GraphPicturesGluer::AddSheetFromImage(const QImage &image)
{
    if (image.isNull())
        return nullptr;
    TRIPImage raster;
    raster.LoadFromBitmapHandle(image);
    if (raster.GetEmpty())
        return nullptr;
    TPictureObject picture;
    picture.SetRaster(&raster);
    picture.RipPaintModeF = 3;
    return AddEntry(picture, UniqueClipboardSymbol());
}

bool TDM_GraphPicturesGluer::DeleteSheets(std::vector<qsizetype> indexes)
{
    // Erasing from the highest index down keeps the remaining indexes valid. Duplicates must go as
    // well: for {1, 3, 3} in a list of five, a second erase at 3 would remove the entry that was
    // at 4.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    bool any = false;
    for (qsizetype index : indexes) {
        TCatPictureForGlueBlockItem *entry = Sheet(index);
        // Checked per entry: one that may not be edited is skipped and the others are still
        // removed.
        if (!entry || !entry->CanEditEntry())
            continue;
        FSheets.erase(FSheets.begin() + index);
        any = true;
    }
    if (any)
        emit Changed();
    return any;
}

// ------------------------------------------------------------------ the gluing drawing

std::vector<TPictureForGlueObject *> TDM_GraphPicturesGluer::Placed() const
{
    // Builds a fresh list in layer order, so callers may delete sheets while they walk it. Its
    // front sheet is the measure for the precision questions in ScaleSet and StraightenSet.
    std::vector<TPictureForGlueObject *> list;
    for (qint32 i = 0; i < FSheetLayer->Count(); ++i)
        if (auto *sheet = dynamic_cast<TPictureForGlueObject *>(FSheetLayer->At(i)))
            list.push_back(sheet);
    return list;
}

TPictureForGlueObject *TDM_GraphPicturesGluer::SheetAt(const QPointF &point) const
{
    const std::vector<TPictureForGlueObject *> sheets = Placed();
    // Walks backwards so that, where sheets overlap, the later one wins.
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
        if ((*it)->ContainsPoint(point))
            return *it;
    return nullptr;
}

QRect TDM_GraphPicturesGluer::Extents() const
{
    // Starts as a null rectangle, which united() ignores, so the first sheet alone sets the
    // extents and no false (0, 0) corner creeps in.
    QRect rect;
    for (TPictureForGlueObject *sheet : Placed())
        rect = rect.united(RectOf(*sheet));
    return rect;
}

qsizetype TDM_GraphPicturesGluer::GluedCount() const
{
    const std::vector<TPictureForGlueObject *> sheets = Placed();
    return std::count_if(sheets.begin(), sheets.end(), [](const auto *sheet) { return sheet->Glued(); });
}

// ------------------------------------------------------------------ command lines

std::vector<QLineF> TDM_GraphPicturesGluer::CommandLines() const
{
    std::vector<QLineF> lines, second;
    for (qint32 i = 0; i < FCommandLayer->Count(); ++i)
        if (const auto *line = dynamic_cast<const TPicManCommandObject *>(FCommandLayer->At(i)))
            (line->Command() == gcGlueLine2 ? second : lines)
                .push_back(QLineF(line->GetX(), line->GetY(), line->GetX() + line->GetDX(),
                                  line->GetY() + line->GetDY()));
    lines.insert(lines.end(), second.begin(), second.end());
    return lines;
}

void TDM_GraphPicturesGluer::ClearCommandLines()
{
    if (!FCommandLayer)
        return;
    FVectPicture->DeselectAll(nullptr, false);
    // Works on a snapshot because deleting the objects changes the layer being walked.
    for (TGraphObject *object : FCommandLayer->Snapshot())
        delete object;
}

void TDM_GraphPicturesGluer::SetCommandLines(const std::vector<QLineF> &lines)
{
    ClearCommandLines();
    const bool glue = CommandCode >= gcGlueLine1 && CommandCode <= gcGlue;
    for (size_t i = 0; i < lines.size(); ++i) {
        const quint8 code = i > 0 ? quint8(gcGlueLine2)
                            : glue || CommandCode < gcScaleH || CommandCode > gcAlignV ? quint8(gcGlueLine1)
                                                                                       : quint8(CommandCode);
        // Command objects hold whole units, so the ends are rounded here.
        const QLine line = lines[i].toLine();
        FCommandLayer->AddObject(new TPicManCommandObject(line.x1(), line.y1(), line.x2(), line.y2(), code));
    }
}

// The code is checked before the layer is touched, so a code without a line deletes nothing. The
// new object starts with both ends on the point and belongs to the caller until it is added to the
// layer.
TPicManCommandObject *TDM_GraphPicturesGluer::NewCommandLine(const QPoint &point, qint32 code)
{
    const bool glueLine = code == gcGlueLine1 || code == gcGlueLine2;
    if (!glueLine && (code < gcScaleH || code > gcAlignV))
        return nullptr;
    FVectPicture->DeselectAll(nullptr, false);
    for (TGraphObject *object : FCommandLayer->Snapshot()) {
        const auto *line = dynamic_cast<const TPicManCommandObject *>(object);
        // A glue line keeps the other glue line.
        if (glueLine && line && line->Command() != code &&
            (line->Command() == gcGlueLine1 || line->Command() == gcGlueLine2))
            continue;
        delete object;
    }
    return new TPicManCommandObject(point.x(), point.y(), point.x(), point.y(), quint8(code));
}

TPictureForGlueObject *TDM_GraphPicturesGluer::Place(TCatPictureForGlueBlockItem *entry)
{
    // An entry can be placed only while it is unglued and has its full sheet; otherwise null comes
    // back and the drawing is unchanged.
    if (!entry || entry->State() != TCatPictureForGlueBlockItem::gsUnglued || !entry->FullSheet())
        return nullptr;
    // Measured before the new sheet joins the layer, or the sheet would count towards its own
    // position.
    const QRect extents = Extents();
    const bool first = Placed().empty();
    auto sheet = std::make_unique<TPictureForGlueObject>(entry);
    CopyPictureInto(*entry->FullSheet(), *sheet);
    // right() is the last unit inside a QRect, hence the + 1. After a sheet 2000 wide at 0,
    // right() is 1999 and the next sheet starts at 2500.
    sheet->SetX(first ? 0 : extents.right() + 1 + KPlaceGap);
    sheet->SetY(first ? 0 : extents.top());
    // The unique_ptr still owns the sheet here and frees it if the layer refuses; release() at the
    // end leaves it to the layer.
    if (!FSheetLayer->AddObject(sheet.get()))
        return nullptr;
    // Tests for glued sheets rather than for the first placing, so a new base is also chosen when
    // sheets lie on the drawing but none of them is glued.
    if (GluedCount() == 0)
        JoinGlueGroup(sheet.get());
    entry->SetPlaced(sheet.get());
    emit Changed();
    return sheet.release();
}

void TDM_GraphPicturesGluer::TakeOff(TCatPictureForGlueBlockItem *entry)
{
    // Ask answers yes when no Confirm function is set, so without one the sheet is taken off
    // unasked.
    if (!entry || !entry->Placed() || !Ask(KTakeOffText))
        return;
    entry->ResetTransform();
    FVectPicture->DeselectAll(nullptr, false);
    delete entry->Placed();
    const std::vector<TPictureForGlueObject *> left = Placed();
    if (left.size() == 1 && !left.front()->Glued())
        JoinGlueGroup(left.front());
    emit Changed();
}

// ------------------------------------------------------------------ commands

QPointF TDM_GraphPicturesGluer::UnionCentre() const
{
    // Uses width and height instead of right() and bottom(), which lie one unit short: a union 101
    // wide from 0 has its centre at 50.5.
    const QRect rect = Extents();
    return QPointF(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0);
}

// The command lines count towards the extents and move by the same amount, so they stay on the
// same spots of the sheets. With sheets from x = 0 and a line starting at -120, everything moves
// by 120 and the sheets then begin at 120.
void TDM_GraphPicturesGluer::MoveToOrigin()
{
    QRectF extents = QRectF(Extents());
    for (const QLineF &line : CommandLines())
        extents = extents.united(QRectF(line.p1(), line.p2()).normalized());
    const qint32 dx = -qint32(std::floor(extents.left())), dy = -qint32(std::floor(extents.top()));
    if (dx == 0 && dy == 0)
        return;
    for (TPictureForGlueObject *sheet : Placed()) {
        sheet->SetX(sheet->GetX() + dx);
        sheet->SetY(sheet->GetY() + dy);
    }
    for (TGraphObject *line : FCommandLayer->Snapshot()) {
        line->SetX(line->GetX() + dx);
        line->SetY(line->GetY() + dy);
    }
}

// Each line runs from N on the new sheet to B on the base. The first pair gives the shift and the
// pivot; the second gives turn and scale by comparing N1-N2 with B1-B2. With N (0,0), (100,0) and
// B (500,0), (500,200), the shift is (500,0), the angle 90 and the scale 200 / 100 = 2. With two
// lines, N1 and N2 must differ, because their distance is the divisor; Glue checks this
// beforehand.
TGlueTransform TDM_GraphPicturesGluer::GlueTransformOf(const std::vector<QLineF> &orientedLines)
{
    TGlueTransform t;
    if (orientedLines.empty())
        return t;
    const QPointF n1 = orientedLines[0].p1(), b1 = orientedLines[0].p2();
    t.Shift = b1 - n1;
    t.Pivot = b1;
    if (orientedLines.size() < 2)
        return t;
    t.TwoLines = true;
    const QPointF n2 = orientedLines[1].p1() + t.Shift, b2 = orientedLines[1].p2();
    const QPointF toN = n2 - b1, toB = b2 - b1;
    double angle = Degrees(std::atan2(toB.y(), toB.x()) - std::atan2(toN.y(), toN.x()));
    // fmod keeps the sign, so a negative angle is lifted by a full turn: -90 becomes 270.
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360.0;
    t.Angle = angle;
    t.Scale = QLineF(b1, b2).length() / QLineF(n1, orientedLines[1].p1()).length();
    return t;
}

// The checks run to the end before the sheet is touched, so a refusal leaves the frames as they
// were. Works on frames only; Execute rebuilds the sheets afterwards.
qint64 TDM_GraphPicturesGluer::Glue(const std::vector<QLineF> &lines)
{
    if (lines.empty() || lines.size() > 2)
        return KGlueLinesText;
    // Coincident ends would give no direction and no length to scale by.
    for (const QLineF &line : lines)
        if (line.length() < KMinGlueLine) {
            ErrorBox(KGlueLinesText);
            return KGlueLinesText;
        }
    TPictureForGlueObject *sheet = nullptr;
    // Picks the first sheet in layer order with GroupState 1 that holds either end of the first
    // line; the second line is then tested against this same sheet.
    for (TPictureForGlueObject *placed : Placed())
        if (placed->GroupState() == 1 &&
            (placed->ContainsPoint(lines[0].p1()) || placed->ContainsPoint(lines[0].p2()))) {
            sheet = placed;
            break;
        }
    std::vector<QLineF> oriented;
    for (const QLineF &line : lines) {
        if (!sheet)
            break;
        const bool on1 = sheet->ContainsPoint(line.p1()), on2 = sheet->ContainsPoint(line.p2());
        // A line must have exactly one end on the sheet. With both or neither, it is unclear which
        // end moves to which, so the whole command is refused.
        if (on1 == on2) {
            sheet = nullptr;
            break;
        }
        // Turned round where needed so that p1 lies on the sheet to be moved, the order
        // GlueTransformOf expects.
        oriented.push_back(on1 ? line : QLineF(line.p2(), line.p1()));
    }
    // The new ends of two lines must lie apart, or there is nothing to scale by.
    if (sheet && oriented.size() == 2 && QLineF(oriented[0].p1(), oriented[1].p1()).length() < KMinGlueLine)
        sheet = nullptr;
    if (!sheet) {
        ErrorBox(KGlueLinesText);
        return KGlueLinesText;
    }
    const TGlueTransform t = GlueTransformOf(oriented);
    // The shift must come first: Pivot is the point where N1 lands after it. Turning and scaling
    // about that point then leave the first joint in place.
    sheet->SetX(sheet->GetX() + qint32(std::lround(t.Shift.x())));
    sheet->SetY(sheet->GetY() + qint32(std::lround(t.Shift.y())));
    if (t.TwoLines) {
        if (t.Angle != 0)
            sheet->RotateAbout(t.Pivot.x(), t.Pivot.y(), t.Angle);
        if (t.Scale != 1) {
            sheet->ScaleXAbout(t.Pivot.x(), t.Scale);
            sheet->ScaleYAbout(t.Pivot.y(), t.Scale);
        }
    }
    JoinGlueGroup(sheet);
    emit Changed();
    return 0;
}

// The centre is taken once before the loop; reading it again between sheets would give a different
// point as they turn, and the set would lose its arrangement.
void TDM_GraphPicturesGluer::TurnSet(double degrees)
{
    const QPointF c = UnionCentre();
    for (TPictureForGlueObject *sheet : Placed())
        sheet->RotateAbout(c.x(), c.y(), degrees);
}

// A scale of -1 about the centre reflects each sheet within the union: with the centre at y = 200,
// an edge at 50 goes to 350.
void TDM_GraphPicturesGluer::FlipSet()
{
    const QPointF c = UnionCentre();
    for (TPictureForGlueObject *sheet : Placed())
        sheet->ScaleYAbout(c.y(), -1);
}

void TDM_GraphPicturesGluer::MirrorSet()
{
    const QPointF c = UnionCentre();
    for (TPictureForGlueObject *sheet : Placed())
        sheet->ScaleXAbout(c.x(), -1);
}

// The line marks a distance whose true length is given in metres. Only its part along the chosen
// axis counts, so a slightly slanted line measures the same as a straight one.
qint64 TDM_GraphPicturesGluer::ScaleSet(const QLineF &line, bool horizontal, double metres, bool proportional)
{
    const std::vector<TPictureForGlueObject *> sheets = Placed();
    if (sheets.empty())
        return -1;
    const double extent = std::abs(horizontal ? line.dx() : line.dy());
    if (extent <= 1) {
        const qint64 text = horizontal ? KScaleHShortText : KScaleVShortText;
        ErrorBox(text);
        return text;
    }
    const TPictureForGlueObject &first = *sheets.front();
    // Small drawing errors weigh heavily on a short line, so one below a fifth of the front
    // sheet's side needs a yes: for a sheet 2000 wide that means less than 400 units.
    if (extent < 0.2 * std::abs(horizontal ? first.GetDX() : first.GetDY())) {
        const qint64 text = horizontal ? KScaleHImpreciseText : KScaleVImpreciseText;
        if (!Ask(text))
            return text;
    }
    // Example: a line spanning 250 units that stands for 5 metres gives 500 / 250 = 2.
    const double f = metres * 100.0 / extent;
    const QPointF c = UnionCentre();
    for (TPictureForGlueObject *sheet : sheets) {
        const bool scalesX = horizontal || proportional, scalesY = !horizontal || proportional;
        const double w = std::abs(std::lround(sheet->GetDX() * f)), h = std::abs(std::lround(sheet->GetDY() * f));
        // Only an axis that is really scaled is held to the limit: with f = 2 a width of 20000
        // would become 40000 and exceed it, but does not matter when only the height is scaled.
        if ((scalesX && w > KLimit) || (scalesY && h > KLimit)) {
            ErrorBoxFmt(KScaleLimitText, {KLimit / 100, KLimit / 100});
            continue;
        }
        if (scalesX)
            sheet->ScaleXAbout(c.x(), f);
        if (scalesY)
            sheet->ScaleYAbout(c.y(), f);
    }
    return 0;
}

// Turns the set so that the line becomes level or upright, whichever end it was drawn from:
// swapping the ends changes the sign of both dx and dy, and so not of their product.
qint64 TDM_GraphPicturesGluer::StraightenSet(const QLineF &line, bool horizontal)
{
    const std::vector<TPictureForGlueObject *> sheets = Placed();
    if (sheets.empty())
        return -1;
    const double dx = line.dx(), dy = line.dy(), length = line.length();
    if (length < 2) {
        const qint64 text = horizontal ? KAlignHShortText : KAlignVShortText;
        ErrorBox(text);
        return text;
    }
    const TPictureForGlueObject &first = *sheets.front();
    if (length < 0.2 * std::abs(horizontal ? first.GetDX() : first.GetDY())) {
        const qint64 text = horizontal ? KAlignHImpreciseText : KAlignVImpreciseText;
        if (!Ask(text))
            return text;
    }
    double turn;
    if (horizontal) {
        // The angle is measured from the vertical, so 90 means already level. For dx = 100, dy =
        // 10 it is about 84.3 and the turn about -5.7; with dy = -10 the turn is about 5.7. min()
        // keeps a rounding error from pushing the ratio above 1, where asin gives no number.
        const double a = Degrees(std::asin(std::min(1.0, std::abs(dx) / length)));
        turn = dx * dy >= 0 ? a - 90 : 90 - a;
    } else {
        const double b = Degrees(std::asin(std::min(1.0, std::abs(dy) / length)));
        turn = dx * dy >= 0 ? 90 - b : b - 90;
    }
    // The start of the line is the fixed point here, not the centre of the union as in TurnSet.
    for (TPictureForGlueObject *sheet : sheets)
        sheet->RotateAbout(line.x1(), line.y1(), turn);
    return 0;
}

void TDM_GraphPicturesGluer::RebuildAll()
{
    for (TPictureForGlueObject *sheet : Placed())
        sheet->Rebuild();
    // After the sheets, so that the group's bounds are taken from the rebuilt members.
    if (TGroupObject *group = GlueGroup())
        group->UpdateBounds();
}

// Any result other than 0 leaves the lines and CommandCode standing, so the line can be corrected
// and the command run again.
qint64 TDM_GraphPicturesGluer::Execute()
{
    if (Placed().empty())
        return -1;
    // Must come before the lines are read, because it moves the line objects; lines read earlier
    // would no longer match the sheets.
    MoveToOrigin();
    const std::vector<QLineF> lines = CommandLines();
    const bool hasLine = !lines.empty();
    qint64 result = -1;
    switch (CommandCode) {
    case gcScaleH:
    case gcScaleV:
        if (hasLine)
            result = ScaleSet(lines.front(), CommandCode == gcScaleH,
                              CommandCode == gcScaleH ? HDimMetres : VDimMetres, ScaleProp);
        break;
    case gcAlignH:
    case gcAlignV:
        if (hasLine)
            result = StraightenSet(lines.front(), CommandCode == gcAlignH);
        break;
    case gcFlip:
        FlipSet();
        result = 0;
        break;
    case gcMirror:
        MirrorSet();
        result = 0;
        break;
    case gcRotate:
        // An angle beyond a full turn either way runs nothing and ends in -1, as does a code
        // without a case, such as gcCrop.
        if (Angle < -360 || Angle > 360)
            break;
        TurnSet(Angle);
        result = 0;
        break;
    case gcRotateLeft:
        TurnSet(-90);
        result = 0;
        break;
    case gcRotateRight:
        TurnSet(90);
        result = 0;
        break;
    case gcGlueLine1:
    case gcGlueLine2:
    case gcGlue:
        result = Glue(lines);
        break;
    default:
        break;
    }
    if (result != 0)
        return result;
    // The signal comes last so that listeners find the lines gone, the code reset and the sheets
    // rebuilt. For glue commands, Glue has already sent one Changed before the rebuilding.
    ClearCommandLines();
    CommandCode = gcNone;
    RebuildAll();
    emit Changed();
    return 0;
}
