/*
 * Groups drawings that are plotted and edited together, and keeps a shared table from each drawing
 * to its group. AddPicture enters a drawing in both the list and the table; RemovePicture,
 * DetachAll or the drawing's own destruction takes it out again. The hooks set in the constructor
 * answer the base class by index into Pictures(), which skips empty drawings.
 * InstallPlotDataEditing routes label and layer edits of a drawing to its group through the same
 * table.
 */
#include "graph/plotting/VectPicturesPlotData.h"

#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "lib/text/NumberedTexts.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace {
constexpr qint64 KAttachedElsewhere = 3144, KWithData = 3427, KWithResults = 3428, KDataDrawing = 2658,
                 KResultsDrawing = 2659;

bool HasSomethingToPlot(const TVectPicture *picture) { return picture && !picture->IsEmpty(); }

// Which plot data each drawing belongs to (keys are only compared, never followed).
QHash<const void *, QPointer<TVectPicturesPlotData>> &Owners()
{
    static QHash<const void *, QPointer<TVectPicturesPlotData>> owners;
    return owners;
}

// A freed drawing is only a QObject by now: the key is its address alone.
void Unlink(const QObject *picture, const TVectPicturesPlotData *data)
{
    // An entry is erased only when it belongs to this plot data or its plot data is gone, so
    // another owner's entry survives.
    auto at = Owners().find(static_cast<const void *>(picture));
    if (at != Owners().end() && (at.value().isNull() || at.value() == data))
        Owners().erase(at);
}
} // namespace

TVectPicturesPlotData *TVectPicturesPlotData::PlotDataOf(const TVectPicture *picture)
{
    // The key is the address of the QObject base, the same pointer that the destroyed signal
    // delivers; a cast straight from TVectPicture could give a different address.
    return Owners().value(static_cast<const void *>(static_cast<const QObject *>(picture))).data();
}

void TVectPicturesPlotData::InstallPlotDataEditing()
{
    // Both handlers look up the plot data at call time and return whether there was any. They
    // capture nothing, so installing them again changes nothing.
    TVectPicture::PlotDataEditing().EditLabels = [](TVectPicture &picture, TGraphObject *label) {
        TVectPicturesPlotData *data = PlotDataOf(&picture);
        if (data)
            data->EditLabels(label);
        return data != nullptr;
    };
    TVectPicture::PlotDataEditing().EditLayers = [](TVectPicture &picture, const QString &layerName, qint32 selMode,
                                                    TCustomLayer *&chosen) {
        TVectPicturesPlotData *data = PlotDataOf(&picture);
        if (data)
            chosen = data->EditLayers(&picture, layerName, selMode);
        return data != nullptr;
    };
}

std::function<bool(const TVectPicture *)> &TVectPicturesPlotData::ResultsDrawingSource()
{
    static std::function<bool(const TVectPicture *)> source;
    return source;
}

bool TVectPicturesPlotData::IsResultsDrawing(const TVectPicture *picture)
{
    // Until a source is installed no drawing counts as a results drawing.
    return picture && ResultsDrawingSource() && ResultsDrawingSource()(picture);
}

TVectPicturesPlotData::TVectPicturesPlotData(QObject *owner) : TCustomPicturePlotData(owner)
{
    OnGetPictureCount = [this] { return qint32(Pictures().size()); };
    OnGetPicture = [this](qint32 index) -> QObject * { return Picture(index); };
    OnPaintPage = [this](QPainter &painter, qint32 index) {
        if (TVectPicture *picture = Picture(index))
            picture->PaintForPrint(painter, quint8(PictureLayOut() ? PictureLayOut()->GetColorMode() : 1));
    };
    // An index without a drawing leaves rect untouched.
    OnGetPictureRect = [this](qint32 index, QRect &rect, bool plotWindow) {
        TVectPicture *picture = Picture(index);
        if (!picture)
            return;
        // A paint brings the text extents up to date.
        QImage probe(10, 10, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&probe);
            picture->PaintForPrint(painter, 1);
        }
        TDrawingSwitch<bool> printing(&TDrawingContext::Printing, true);
        rect = picture->GetExtents(false);
        // The extents grow by 9 units on each side before they are cut to the visible area: edges
        // 0 to 1000 seen through 500 to 2000 give 500 to 1009. An empty visible area keeps the
        // full extents.
        if (plotWindow && VisibleAreaSource()) {
            const QRect visible = VisibleAreaSource()(picture);
            if (!visible.isEmpty())
                rect = rect.adjusted(-9, -9, 9, 9).intersected(visible);
        }
    };
}

TVectPicturesPlotData::~TVectPicturesPlotData() { DetachAll(); }

std::function<QRect(TVectPicture *)> &TVectPicturesPlotData::VisibleAreaSource()
{
    static std::function<QRect(TVectPicture *)> source;
    return source;
}

TCustomLayer *TVectPicturesPlotData::DefaultEditLayers(QObject *picture, const QString &layerName, qint32 mode)
{
    const std::vector<TVectPicture *> list = Pictures();
    if (list.empty())
        return nullptr;
    // Anything that is not a drawing, null included, falls back to the current drawing of the
    // group.
    auto *edited = qobject_cast<TVectPicture *>(picture);
    if (!edited)
        edited = Picture(CurrentIndex());
    if (!edited || !TVectPicture::DefaultLayersEditor())
        return nullptr;
    TCustomLayer *chosen = TVectPicture::DefaultLayersEditor()(*edited, layerName, mode);
    // The settings are copied whatever the editor returned, so a null result does not mean that
    // the other drawings stayed as they were. Empty drawings are not in the list and get nothing.
    for (TVectPicture *other : list)
        if (other != edited) {
            other->TakeLayerSettingsFrom(*edited);
            other->RefreshViews();
        }
    return chosen;
}

void TVectPicturesPlotData::AddPicture(TVectPicture *picture)
{
    if (!HasSomethingToPlot(picture))
        return;
    // Checked before anything is changed, so a refused drawing leaves this group as it was. An
    // entry whose plot data has been destroyed reads as null and does not block the drawing.
    if (TVectPicturesPlotData *owner = PlotDataOf(picture); owner && owner != this)
        throw EPrinter(LoadNumberedTextFmt(KAttachedElsewhere, {picture->objectName()}));
    // A drawing already listed is left alone, which also keeps it from getting a second destroyed
    // connection.
    for (const auto &listed : FPictures)
        if (listed == picture)
            return;
    FPictures.emplace_back(picture);
    Owners().insert(static_cast<const void *>(static_cast<const QObject *>(picture)), this);
    // Without this the table would keep the dead address, and a new drawing allocated there would
    // seem to belong to this group.
    connect(picture, &QObject::destroyed, this, [this](QObject *gone) { Forget(gone); });
    if (PictureLayOut())
        PictureLayOut()->NeedsRecompute = true;
}

void TVectPicturesPlotData::Forget(QObject *picture)
{
    Unlink(picture, this);
    // On destruction the QPointer is already null when the signal arrives, so the null test
    // removes the entry; the comparison serves RemovePicture, where the drawing is still alive.
    std::erase_if(FPictures, [picture](const QPointer<TVectPicture> &p) { return p.isNull() || p == picture; });
    const qint32 count = GetPictureCount();
    // Removing one of three drawings while index 2 is current moves it to 1; with none left it
    // becomes -1.
    if (CurrentIndex() >= count)
        SetCurrentIndex(count - 1);
}

void TVectPicturesPlotData::RemovePicture(TVectPicture *picture)
{
    if (!picture)
        return;
    // Disconnected first, so the later destruction of the drawing no longer reaches this group.
    disconnect(picture, &QObject::destroyed, this, nullptr);
    Forget(picture);
}

void TVectPicturesPlotData::DetachAll()
{
    for (const auto &picture : FPictures)
        if (picture) {
            // Runs while this object is still intact, also from the destructor, so the table
            // entries still compare equal to it.
            Unlink(picture.data(), this);
            disconnect(picture.data(), &QObject::destroyed, this, nullptr);
        }
    FPictures.clear();
    SetCurrentIndex(0);
}

std::vector<TVectPicture *> TVectPicturesPlotData::Pictures() const
{
    // Built anew on each call. An index therefore holds only until a listed drawing becomes empty
    // or gets content, which shifts those after it.
    std::vector<TVectPicture *> list;
    for (const auto &picture : FPictures)
        if (HasSomethingToPlot(picture.data()))
            list.push_back(picture.data());
    return list;
}

TVectPicture *TVectPicturesPlotData::Picture(qint32 index) const
{
    const std::vector<TVectPicture *> list = Pictures();
    return index >= 0 && index < qint32(list.size()) ? list[size_t(index)] : nullptr;
}

qint32 TVectPicturesPlotData::IndexOfPicture(QObject *picture) const
{
    const std::vector<TVectPicture *> list = Pictures();
    const auto at = std::find(list.begin(), list.end(), picture);
    return at == list.end() ? -1 : qint32(at - list.begin());
}

QString TVectPicturesPlotData::GetPictureText(qint32 index, quint8 options) const
{
    if (index == -1)
        return {};
    // An installed handler decides alone: its text is returned even when it is left empty.
    if (OnGetPictureText) {
        QString text;
        OnGetPictureText(const_cast<TVectPicturesPlotData *>(this), index, options, text);
        return text;
    }
    const TVectPicture *picture = Picture(index);
    if (!picture)
        return {};
    const QString name = picture->objectName();
    // For a drawing named "Plan", 1 gives "Plan" followed by the data or results text, 2 puts such
    // a text and a colon before the name, and 3 gives the bare name.
    switch (options) {
    case 1:
        return name + QLatin1Char(' ') + LoadNumberedText(IsResultsDrawing(picture) ? KWithResults : KWithData);
    case 2:
        return LoadNumberedText(IsResultsDrawing(picture) ? KResultsDrawing : KDataDrawing) + QStringLiteral(": ") + name;
    case 3:
        return name;
    default:
        return {};
    }
}
