/*
 * Supplies a small, fully predictable printout: a JSON template and two linked tables whose values
 * can be worked out from the room number. Constructing the fixture fills the tables, hands them to
 * the report and then loads the template, which refers to them by data set name.
 */
#include "ReportFixture.h"

#include <QImage>

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// would otherwise be private to this source file.
const QRgb KFixturePictureColour = qRgb(220, 20, 20);

QByteArray FixtureTemplateText()
{
    // The json delimiter is needed because the room text contains a closing parenthesis followed
    // by a quote, which would end a plain raw string there.
    return R"json({
  "page": { "paper": 9, "orientation": "portrait", "margins": [10, 10, 10, 10] },
  "bands": [
    { "type": "pageHeader", "height": 15, "objects": [
        { "type": "text", "left": 0, "top": 0, "width": 190, "height": 8, "text": "Auslegung [WersjaProgramu]",
          "font": { "size": 14, "bold": true } },
        { "type": "line", "left": 0, "top": 12, "width": 190, "height": 0, "lineWidth": 0.5 } ] },
    { "type": "masterData", "dataSet": "Rooms", "height": 22, "objects": [
        { "type": "text", "left": 0, "top": 0, "width": 140, "height": 7, "text": "Raum [Rooms.Name] ([Rooms.Area] m²)",
          "font": { "size": 11, "bold": true } },
        { "type": "picture", "left": 150, "top": 0, "width": 30, "height": 20, "picture": "Rooms.Photo" } ],
      "bands": [
        { "type": "detailData", "dataSet": "Items", "height": 6, "masterFields": "ID", "detailFields": "RoomID",
          "objects": [ { "type": "text", "left": 10, "top": 0, "width": 120, "height": 6,
                         "text": "[Items.Text]: [Items.Count] Stück" } ] },
        { "type": "groupFooter", "height": 6, "visible": "Rooms.HasNote", "objects": [
            { "type": "text", "left": 10, "top": 0, "width": 120, "height": 6, "text": "Hinweis zu [Rooms.Name]",
              "font": { "italic": true } } ] } ] },
    { "type": "pageFooter", "height": 8, "objects": [
        { "type": "text", "left": 0, "top": 1, "width": 190, "height": 6, "text": "Seite [Page#] / [TotalPages#]",
          "align": "right" } ] }
  ]
})json";
}

TReportFixture::TReportFixture()
    : Rooms(std::make_unique<TReportMemTable>(QStringLiteral("Rooms"))),
      Items(std::make_unique<TReportMemTable>(QStringLiteral("Items")))
{
    Rooms->AddField(QStringLiteral("ID"), TMemFieldType::Int32);
    Rooms->AddField(QStringLiteral("Name"), TMemFieldType::Text);
    Rooms->AddField(QStringLiteral("Area"), TMemFieldType::Real);
    Rooms->AddField(QStringLiteral("Photo"), TMemFieldType::Picture);
    Rooms->AddField(QStringLiteral("HasNote"), TMemFieldType::Boolean);
    Items->AddField(QStringLiteral("RoomID"), TMemFieldType::Int32);
    Items->AddField(QStringLiteral("Text"), TMemFieldType::Memo);
    Items->AddField(QStringLiteral("Count"), TMemFieldType::Int32);
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(KFixturePictureColour);
    for (int room = 1; room <= 30; ++room) {
        Rooms->Append();
        Rooms->SetValue(QStringLiteral("ID"), room);
        // Padded to two digits, so room 7 is "R07" and text order equals number order.
        Rooms->SetValue(QStringLiteral("Name"), QStringLiteral("R%1").arg(room, 2, 10, QLatin1Char('0')));
        Rooms->SetValue(QStringLiteral("Area"), 10 + room * 0.5);
        if (room == 1)
            Rooms->SetValue(QStringLiteral("Photo"), photo);
        Rooms->SetValue(QStringLiteral("HasNote"), room % 2 == 0);
        Rooms->Post();
    }
    // Items are appended in an order other than the rooms', so the link must find them.
    for (int k = 3; k >= 1; --k)
        for (int room = 30; room >= 1; --room)
            if (k <= ItemsOfRoom(room)) {
                // The pass for k = 3 reaches only the ten rooms divisible by 3, those for 2 and 1
                // all thirty, which makes 70 rows, starting with room 30.
                Items->Append();
                Items->SetValue(QStringLiteral("RoomID"), room);
                Items->SetValue(QStringLiteral("Text"), QStringLiteral("Teil %1.%2").arg(room).arg(k));
                // Unique per row, since k stays below 10: room 12 with k = 3 gives 123.
                Items->SetValue(QStringLiteral("Count"), room * 10 + k);
                Items->Post();
            }
    // The rows went in with k falling; sorting puts the items of one room back in the order .1,
    // .2, .3.
    Items->SortBy(QStringLiteral("Text"));
    // The report gets plain pointers while the fixture keeps ownership. Report is declared after
    // the tables, so it is destroyed before them.
    Report.AddDataSet(Rooms.get());
    Report.AddDataSet(Items.get());
    Report.LoadFromText(FixtureTemplateText());
}
