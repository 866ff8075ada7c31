// Report templates: the JSON text read into a template, then both passes laid out over empty
// data sets (at most a few pages), so that what the reader accepts the renderer can run.
#include "FuzzSupport.h"

#include "results/ReportRenderer.h"
#include "results/ReportTemplate.h"

namespace {

// Reads each input as a report template and lays it out without any data behind it. The seeds run
// from an empty object, through page settings, to nested bands with text, lines, frames and
// pictures. Run does the reading and the layout in one guarded call, so an error from either is
// judged the same way. This constant is the page number at which the layout is cancelled.
constexpr int KMaxPages = 20;

void Init() {}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.Add(QStringLiteral("empty"), "{}");
    seeds.Add(QStringLiteral("page"),
              R"({"page": {"paper": 11, "orientation": "landscape", "margins": [5, 6, 7, 8], "mirrorMargins": true}})");
    // The bands name data sets and fields that Run does not supply, so this seed also takes the
    // renderer through names that lead to nothing.
    seeds.Add(QStringLiteral("bands"), R"({"bands": [
  {"type": "pageHeader", "height": 15, "objects": [
    {"type": "text", "left": 0, "top": 0, "width": 190, "height": 8, "text": "[WersjaProgramu] [Page#]",
     "font": {"name": "Sans", "size": 14, "bold": true, "italic": false}, "align": "center", "frame": true},
    {"type": "line", "left": 0, "top": 12, "width": 190, "height": 0, "lineWidth": 0.5}]},
  {"type": "reportTitle", "height": 20, "visible": "Parametry.Title"},
  {"type": "masterData", "dataSet": "Rooms", "height": 22, "objects": [
    {"type": "picture", "left": 150, "top": 0, "width": 30, "height": 20, "picture": "Rooms.Photo"},
    {"type": "frame", "left": 0, "top": 0, "width": 190, "height": 22}],
   "bands": [
    {"type": "detailData", "dataSet": "Items", "height": 6, "masterFields": "ID", "detailFields": "RoomID"},
    {"type": "groupFooter", "height": 6, "visible": "Rooms.HasNote"}]},
  {"type": "reportSummary", "height": 200},
  {"type": "pageFooter", "height": 8, "objects": [
    {"type": "text", "left": 0, "top": 1, "width": 190, "height": 6,
     "text": "[Strona_X_z_Y([Page#], [TotalPages#], 2)]", "align": "right"}]}]})");
}

void Run(const QByteArray &data)
{
    ReadsWithinContract([&] {
        const TReportTemplate report = ReadReportTemplate(data);
        // The lookup answers null for every name, so no band gets a data set.
        TReportRenderer renderer(report, [](const QString &) { return nullptr; });
        // Sets cancel on each report of progress: page 19 goes on, page 20 stops. Without it a
        // template with many or very tall bands could run on for long.
        renderer.OnProgress = [](int, int page, bool &cancel) { cancel = page >= KMaxPages; };
        TPreparedPages pages;
        renderer.Prepare(pages);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
