/*
 * Builds the weather-station catalogue module: its item record, a twelve-row month table for the
 * current station, the nearest-station search and the drawing and mouse handling of the station
 * map. The constructor links the records and fields, then registers the module and hands it to the
 * installed form maker. Stations are reached through Station and StationCount, which read the
 * indexed catalogue while it holds entries and the loaded one otherwise. The map needs CreateMap
 * first: painting and hit tests then reuse two shared rectangles, WorkRect for the station being
 * handled and HighlightRect for the highlighted one, until FreeMap drops them.
 */
#include "project/climate/CatStMeteoNew.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {
// The constructor adds each module and the destructor removes it, so DM_CatStMeteoNew does not
// hand out a destroyed one.
TLiveInstancesOf<TDM_CatStMeteoNew> GModule;

// The order must follow TCatStMeteoNewItem::TMonthArray, because FillMonthRecord casts a position
// in MonthFields straight to that enumeration. Inserting or moving a name alone would show one
// quantity under another's heading.
const char *const KMonthFieldNames[] = {"PF_MDBT", "PF_MDBTh", "PF_MINDBT", "PF_MAXDBT", "PF_MSKYT",
                                        "PF_AverMDRH", "PF_ITH", "PF_IDH", "PF_ISH", "PF_I_N_0"};
// One-letter directions are padded to two characters, so all inclined field names have the same
// length. The order is also the column order of a station's tilt tables.
const char *const KOrientationNames[] = {"N_", "NE", "E_", "SE", "S_", "SW", "W_", "NW"};
const char *const KTiltNames[] = {"30", "45", "60", "90"};

// A month-table column is headed by its field's name without "PF_".
QString ColumnCaption(const char *name) { return QString::fromLatin1(name).mid(3); }
} // namespace

TDM_CatStMeteoNew *DM_CatStMeteoNew() { return GModule.Current(); }

TDM_CatStMeteoNew::TDM_CatStMeteoNew(QObject *owner) : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatStMeteoNew"));
    const QString caption = QStringLiteral("Catalogue of weather stations");
    // Both catalogues take the same caption and file name. The casts give the list one element
    // type, the common base class.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(caption);
        cat->SetFileName(QStringLiteral("StacjeMeteorologiczneNowe.smn"));
    }
    // The keys 1 to 4 are the placements that DrawMarker switches on, so the two lists must change
    // together.
    LUp_DisplayTextType = NewPartLookUp(
        this, "LUp_DisplayTextType",
        {{QStringLiteral("Auf rechter Seite"), {}, 1, QStringLiteral("Den Namen der Wetterstation auf rechter Seite anzeigen")},
         {QStringLiteral("Auf linker Seite"), {}, 2, QStringLiteral("Den Namen der Wetterstation auf linker Seite anzeigen")},
         {QStringLiteral("Oben"), {}, 3, QStringLiteral("Den Namen der Wetterstation oben anzeigen")},
         {QStringLiteral("Unten"), {}, 4, QStringLiteral("Den Namen der Wetterstation unten anzeigen")}});

    // Makes a read-only real field on the item record. The third argument names the property that
    // supplies the value and the fourth the one that supplies the default; PF_DatType passes the
    // same name for both.
    const auto real = [this](const char *name, const QString &caption, const char *value, const char *shown) {
        auto *field = NewPartField<TPropertyFloatField>(this, R_CatItem(), name, caption);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(shown));
        field->SetReadOnly(true);
        return field;
    };
    PF_DatType = real("PF_DatType", QStringLiteral("ISO"), "DatType", "DatType");
    PF_ActiCountry = NewPartField<TPropertyStringField>(this, R_CatItem(), "PF_ActiCountry", QStringLiteral("Land"));
    PF_ActiCountry->SetValuePropertyName(QStringLiteral("D_ActiCountry"));
    PF_ActiCountry->SetDefaultValuePropertyName(QStringLiteral("ActiCountry"));
    PF_ActiCountry->SetReadOnly(true);
    PF_GeoN = real("PF_GeoN", QString::fromUtf8("Breitengr."), "D_GeoN", "GeoN");
    PF_GeoN->SetNumFp(3);
    PF_GeoE = real("PF_GeoE", QString::fromUtf8("Längengr."), "D_GeoE", "GeoE");
    PF_GeoE->SetNumFp(3);
    PF_MeteoFileVer = real("PF_MeteoFileVer", QStringLiteral("Version"), "MeteoFileVer", "MeteoFileVer");
    PF_YearAverDBT = real("PF_YearAverDBT", ColumnCaption("PF_YearAverDBT"), "D_YearAverDBT", "YearAverDBT");
    PF_YAmplMDBT = real("PF_YAmplMDBT", ColumnCaption("PF_YAmplMDBT"), "D_YAmplMDBT", "YAmplMDBT");
    PF_MinAverMDBT = real("PF_MinAverMDBT", ColumnCaption("PF_MinAverMDBT"), "D_MinAverMDBT", "MinAverMDBT");
    PF_MaxAverMDBT = real("PF_MaxAverMDBT", ColumnCaption("PF_MaxAverMDBT"), "D_MaxAverMDBT", "MaxAverMDBT");
    for (TPropertyFloatField *field : {PF_YearAverDBT, PF_YAmplMDBT, PF_MinAverMDBT, PF_MaxAverMDBT}) {
        field->SetDisplayFormat(QStringLiteral("0.00"));
        field->SetUnits(QString::fromUtf8("°C"));
    }
    PF_TotalDT = real("PF_TotalDT", QStringLiteral("Minimale mittlere Tagestemperatur im Jahr"), "D_TotalDT", "TotalDT");
    PF_TotalDT->SetNumFp(1);
    PF_TotalDT->SetUnits(QString::fromUtf8("°C"));
    PF_TotalDRH = real("PF_TotalDRH", QString::fromUtf8("Mittlere tägliche Luftfeuchtigkeit am Tag wie oben"),
                       "D_TotalDRH", "TotalDRH");
    PF_TotalDRH->SetUnits(QStringLiteral("%"));
    PF_DisplayTextType = NewPartField<TPropertyLookUpField>(this, R_CatItem(), "PF_DisplayTextType",
                                                            QStringLiteral("Art der Ortsanzeige"));
    PF_DisplayTextType->SetLookUp(LUp_DisplayTextType);
    PF_DisplayTextType->SetValuePropertyName(QStringLiteral("DisplayTextType"));
    PF_DisplayTextType->SetVisible(false);
    PF_Symbol = NewPartField<TPropertyStringField>(this, R_CatItem(), "PF_Symbol", QStringLiteral("Symbol"));
    PF_Symbol->SetValuePropertyName(QStringLiteral("Symbol"));
    PF_Symbol->SetReadOnly(true);
    PF_Predefinied = NewPartField<TPropertyBooleanField>(this, R_CatItem(), "PF_Predefinied", QStringLiteral("Predefiniowany"));
    PF_Predefinied->SetValuePropertyName(QStringLiteral("Predefinied"));
    PF_Predefinied->SetReadOnly(true);
    FinishPartRecord(R_CatItem());

    R_Month = NewPartRecord(this, "R_Month");
    // Makes a read-only whole-number field on the month record. A maximum of 0 means that no range
    // is set, as for PF_M; any positive maximum sets the range from 0 up to it.
    const auto integer = [this](const char *name, qint32 maximum) {
        auto *field = NewPartField<TDataIntegerField>(this, R_Month, name, ColumnCaption(name));
        field->SetReadOnly(true);
        field->SetTabDisplayLength(4);
        if (maximum > 0) {
            field->SetMinValue(0);
            field->SetMaxValue(maximum);
        }
        return field;
    };
    PF_M = integer("PF_M", 0);
    PF_Ld = integer("PF_Ld", 31);
    PF_Ldh = integer("PF_Ldh", 31);
    for (const char *name : KMonthFieldNames) {
        auto *field = NewPartField<TDataFloatField>(this, R_Month, name, ColumnCaption(name));
        field->SetReadOnly(true);
        field->SetTabDisplayLength(8);
        MonthFields.append(field);
    }
    // Indexed by the enumeration, so it has to come after the loop that fills MonthFields.
    MonthFields[TCatStMeteoNewItem::maMSKYT]->SetDisplayFormat(QStringLiteral("0.00"));
    for (const char *tilt : KTiltNames)
        for (const char *orientation : KOrientationNames) {
            // Tilt "45" with orientation "NE" gives PF_I_NE_45, and with "E_" it gives PF_I_E__45
            // with a double underscore. The tilt is the outer loop, which fixes the order that
            // FillMonthRecord counts on in TiltFields.
            const QByteArray name = QByteArray("PF_I_") + orientation + "_" + tilt;
            auto *field = NewPartField<TDataFloatField>(this, R_Month, name.constData(),
                                                        ColumnCaption(name.constData()));
            field->SetReadOnly(true);
            // The month table shows the horizontal-plane columns only.
            field->SetColumnVisible(false);
            field->SetDisplayFormat(QStringLiteral("0"));
            TiltFields.append(field);
        }
    FinishPartRecord(R_Month);
    TD_Month = new TDBTabData(this);
    TD_Month->setObjectName(QStringLiteral("TD_Month"));
    TD_Month->OnGetCount = [this](QObject *, qint32 &count) { count = MonthRowCount(); };
    // A month has no object of its own, so the link is set to null and the row's data are written
    // into R_Month instead. With no current station the record keeps what it held before.
    TD_Month->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = nullptr;
        FillMonthRecord(CurrentStation(), row);
    };
    TD_Month->SetQXDBRecord(R_Month);
    // Registered only after both records and the table exist, and before DataModuleCreate and the
    // installer run, so the module is already listed when they do.
    GModule.Add(this);
    DataModuleCreate();
    // An empty function tests false, so the module also works when no forms are installed. An
    // installer set later does not reach modules that already exist.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

std::function<void(TDM_CatStMeteoNew &)> &TDM_CatStMeteoNew::FormsInstaller()
{
    // A local static is made on first use, so another source file may set the installer during its
    // own static initialisation without depending on the order.
    static std::function<void(TDM_CatStMeteoNew &)> installer;
    return installer;
}

TDM_CatStMeteoNew::~TDM_CatStMeteoNew() { GModule.Remove(this); }

TFileVerInfo &TDM_CatStMeteoNew::GetFileVerInfo() const { return TCatStMeteoNewItem::FileVerInfo(); }

qint32 TDM_CatStMeteoNew::StationCount() const
{
    return IndCat()->GetCount() > 0 ? IndCat()->GetCount() : Cat()->GetCount();
}

// The index counts in whichever catalogue StationCount picks at that moment, so it should not be
// kept across a change of the catalogues.
TCatStMeteoNewItem *TDM_CatStMeteoNew::Station(qint32 index) const
{
    if (index < 0 || index >= StationCount())
        return nullptr;
    if (IndCat()->GetCount() > 0) {
        // An index entry is used only for its symbol; the station itself comes from FindBySymbol.
        // The result can therefore be null even for an index in range, and callers that loop must
        // skip it.
        TCatItem *entry = IndCat()->GetCatItem(index);
        return entry ? dynamic_cast<TCatStMeteoNewItem *>(FindBySymbol(entry->GetSymbol())) : nullptr;
    }
    return dynamic_cast<TCatStMeteoNewItem *>(Cat()->GetCatItem(index));
}

TCatStMeteoNewItem *TDM_CatStMeteoNew::FindStationByDisplaySymbol(const QString &symbol) const
{
    return dynamic_cast<TCatStMeteoNewItem *>(FindByDisplaySymbol(symbol));
}

TCatStMeteoNewItem *TDM_CatStMeteoNew::CurrentStation() const
{
    // The cast yields null both for no current item and for an item of another type, so callers
    // need only one check.
    return dynamic_cast<TCatStMeteoNewItem *>(GetCurrentCatItem());
}

TCatStMeteoNewItem *TDM_CatStMeteoNew::NearestStMeteo(double latitude, double longitude) const
{
    double best = KNearestLimit;
    QString symbol;
    const qint32 count = StationCount();
    for (qint32 i = 0; i < count; ++i) {
        const TCatStMeteoNewItem *station = Station(i);
        if (!station)
            continue;
        const double east = station->GetGeoE();
        const double north = station->GetGeoN();
        if (IsUndefinedReal(east) || IsUndefinedReal(north))
            continue;
        // The distance stays squared, which saves the root and matches the unit of KNearestLimit.
        // A station 2 degrees north and 1 degree east scores 4 + 1 = 5; one 10 degrees off in both
        // directions scores 200 and is refused, because the comparison is strict.
        const double distance = (longitude - east) * (longitude - east) + (latitude - north) * (latitude - north);
        if (distance < best) {
            best = distance;
            // Only the symbol is remembered and the station is looked up again at the end, so the
            // result does not rest on a pointer from an earlier pass.
            symbol = station->GetSymbol();
        }
    }
    if (symbol.isEmpty())
        return nullptr;
    return dynamic_cast<TCatStMeteoNewItem *>(FindBySymbol(symbol));
}

void TDM_CatStMeteoNew::FillMonthRecord(const TCatStMeteoNewItem *station, qint32 row)
{
    if (!station || row < 0 || row > 11)
        return;
    // Recorded only for a valid station and row; a refused call leaves the previous row number
    // standing.
    FCurrentMonthRow = row;
    const qint32 month = row + 1;
    // The field refresh waits until the whole row is in.
    R_Month->BeginUpdate();
    // Created directly after BeginUpdate, so EndUpdate is reached on every way out, an exception
    // included.
    const auto release = qScopeGuard([this] { R_Month->EndUpdate(); });
    PF_M->SetAsInteger(month);
    PF_Ld->SetAsInteger(StMeteoDaysOfMonth(month));
    PF_Ldh->SetDefaultValue(station->Ldh(month));
    PF_Ldh->SetAsInteger(station->StoredLdh(month));
    // The month arrays are asked with the month number 1 to 12, while the tilt tables below are
    // indexed with the row 0 to 11.
    for (int a = 0; a < MonthFields.size(); ++a) {
        const auto array = TCatStMeteoNewItem::TMonthArray(a);
        MonthFields[a]->SetDefaultValue(station->MonthValue(array, month));
        MonthFields[a]->SetAsFloat(station->StoredMonthValue(array, month));
    }
    for (int tilt = 0; tilt < TCatStMeteoNewItem::KTilts; ++tilt)
        for (int o = 0; o < TCatStMeteoNewItem::KOrientations; ++o) {
            // The flat position is tilt times the number of orientations plus the orientation:
            // tilt 1 and orientation 2 give 1 * 8 + 2 = 10, which is PF_I_E__45.
            TDataFloatField *field = TiltFields[tilt * TCatStMeteoNewItem::KOrientations + o];
            field->SetDefaultValue(station->TiltTable(tilt)[size_t(row)][size_t(o)]);
            field->SetAsFloat(station->StoredTiltTable(tilt)[size_t(row)][size_t(o)]);
        }
}

// ------------------------------------------------------------------ the station map

namespace {
const QString KMapFont = QStringLiteral("Tahoma");
const QString KLoweredStation = QStringLiteral("Kasprowy Wierch");

bool HasCoordinates(const TCatStMeteoNewItem *station)
{
    return station && !IsUndefinedReal(station->GetGeoE()) && !IsUndefinedReal(station->GetGeoN());
}

// In the default rounding mode halves go to the even neighbour: 6.5 becomes 6 and 7.5 becomes 8.
int RoundEven(double value) { return int(std::nearbyint(value)); }
} // namespace

int TDM_CatStMeteoNew::LabelTextHeight() const
{
    QFont font(KMapFont);
    // Qt needs a pixel size above zero, hence the lower bound of 1. DrawMarker sets its font the
    // same way, so the height used for the label rectangles matches the drawn text.
    font.setPixelSize(std::max(1, LabelFontHeight));
    return QFontMetrics(font).height();
}

void TDM_CatStMeteoNew::CreateMap(int pictureWidth, int pictureHeight, int panelWidth, int panelHeight)
{
    MapObject = std::make_unique<TMapObject>(pictureWidth, KMapMinLongitude, KMapMaxLatitude, KMapMaxLongitude,
                                             KMapMinLatitude, pictureHeight);
    // The fit comes before the first Project call, so the rectangle below is built with the scale
    // of the panel.
    MapObject->Fit(panelWidth, panelHeight);
    HighlightRect = std::make_unique<TMapRect>();
    // Without a first station, or without its coordinates, the rectangle stays as constructed; it
    // still exists, which the other map methods test for.
    if (const TCatStMeteoNewItem *first = Station(0); HasCoordinates(first))
        HighlightRect->Build(MapObject->Project(first->GetGeoN(), first->GetGeoE()), first->GetSymbol(),
                             LabelTextHeight(), MarkerHalfSize);
    WorkRect = std::make_unique<TMapRect>();
    WorkRect->CopyFrom(*HighlightRect);
}

void TDM_CatStMeteoNew::FreeMap()
{
    MapObject.reset();
    HighlightRect.reset();
    WorkRect.reset();
    // The callbacks belong to the map window, so they are dropped with it and must be set again
    // for the next one. Font height and marker size are kept.
    RepaintMap = nullptr;
    SetMapCursor = nullptr;
}

void TDM_CatStMeteoNew::DrawStations(QPainter &painter)
{
    if (!MapObject || !WorkRect || !HighlightRect)
        return;
    painter.setPen(Qt::black);
    const TCatStMeteoNewItem *current = CurrentStation();
    const int textHeight = LabelTextHeight();
    // Markers are painted in index order, so a later station covers an earlier one where they
    // overlap.
    for (qint32 i = 0; i < StationCount(); ++i) {
        const TCatStMeteoNewItem *station = Station(i);
        if (!HasCoordinates(station))
            continue;
        const QPoint point = MapObject->Project(station->GetGeoN(), station->GetGeoE());
        // Compared by symbol, so the match does not depend on both calls returning the same
        // object.
        if (current && current->GetSymbol() == station->GetSymbol()) {
            HighlightRect->Build(point, station->GetSymbol(), textHeight, MarkerHalfSize);
            DrawMarker(*HighlightRect, painter, station->GetDisplayTextType(), Qt::red, Qt::red);
        } else {
            WorkRect->Build(point, station->GetSymbol(), textHeight, MarkerHalfSize);
            DrawMarker(*WorkRect, painter, station->GetDisplayTextType(), Qt::yellow, Qt::red);
        }
    }
    painter.setPen(Qt::black);
}

void TDM_CatStMeteoNew::DrawMarker(TMapRect &rect, QPainter &painter, qint32 placement, const QColor &fill,
                                   const QColor &pen)
{
    const int x = rect.Point.x();
    // This one station is drawn 10 pixels below its projected point, label included; rect.Point
    // itself is not changed.
    const int y = rect.Point.y() + (rect.Name == KLoweredStation ? 10 : 0);
    const int r = RoundEven(MarkerHalfSize) - 2;
    const int half = (2 * r) / 2;
    painter.save();
    // Width 0 is a cosmetic pen in Qt: the outline stays one pixel wide under any painter scale.
    painter.setPen(QPen(pen, 0));
    painter.setBrush(fill);
    // An octagon around (x, y). With a marker half size of 6, r and half are both 4: the diagonal
    // corners lie 4 pixels off on each axis and the four tips 6 pixels off, at (x, y - 6), (x + 6,
    // y) and so on.
    const QPoint points[] = {{x - r, y - r},        {x - r + half, y - r - 2}, {x + r, y - r},
                             {x + r + 2, y - r + half}, {x + r, y + r},        {x - r + half, y + r + 2},
                             {x - r, y + r},        {x - r - 2, y - r + half}};
    painter.drawPolygon(points, 8);
    painter.setBrush(Qt::NoBrush);
    QFont font(KMapFont);
    font.setPixelSize(std::max(1, LabelFontHeight));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(rect.Name);
    const int height = metrics.height();
    const int b = RoundEven(MarkerHalfSize);
    QPoint at;
    // For a marker at (100, 100) with b = 6 and a text 50 wide and 16 high, the top left corner is
    // (108, 94) on the right, (44, 94) on the left, (75, 78) above and (75, 110) below.
    switch (placement) {
    case 1: at = {x + b + 2, y - b}; break;
    case 2: at = {x - width - b, y - b}; break;
    case 3: at = {x - width / 2, y - height - b}; break;
    case 4: at = {x - width / 2, y + height - b}; break;
    default: break;
    }
    // Any other placement draws the marker without a name and leaves rect.Placement as it was.
    if (placement >= 1 && placement <= 4) {
        // The point is the text's top left corner. A dark rim keeps the name readable on the light map.
        const QRect box(at, QSize(width + 1, height));
        painter.setPen(Qt::black);
        // Four black copies, each shifted by one pixel, form the rim. They must be drawn before
        // the coloured name, which would otherwise be covered.
        for (const QPoint shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            painter.drawText(box.translated(shift), Qt::AlignLeft | Qt::AlignTop, rect.Name);
        painter.setPen(fill);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, rect.Name);
        rect.Placement = placement;
    }
    painter.restore();
}

// On a hit WorkRect is left on the station found, and Hover reads it from there. Where labels
// overlap, the lowest index wins. After a miss WorkRect holds the last station tested, so it means
// nothing then.
bool TDM_CatStMeteoNew::HitTestLabels(const QPoint &point)
{
    if (!MapObject || !WorkRect)
        return false;
    const int textHeight = LabelTextHeight();
    for (qint32 i = 0; i < StationCount(); ++i) {
        const TCatStMeteoNewItem *station = Station(i);
        if (!station || !FindBySymbol(station->GetSymbol()) || !HasCoordinates(station))
            continue;
        WorkRect->Build(MapObject->Project(station->GetGeoN(), station->GetGeoE()), station->GetSymbol(), textHeight,
                        MarkerHalfSize);
        if (WorkRect->Hit(point))
            return true;
    }
    return false;
}

void TDM_CatStMeteoNew::Hover(int x, int y)
{
    // The order of the tests matters: HitTestLabels fills WorkRect, and only then can it be
    // compared. It also returns false when WorkRect is null, which guards the dereference. An
    // equal rectangle ends the call, so moving within one label causes no further repaints.
    if (!HighlightRect || !HitTestLabels(QPoint(x, y)) || *WorkRect == *HighlightRect)
        return;
    if (SetMapCursor)
        SetMapCursor(Qt::PointingHandCursor);
    // Set before the copy, so the highlighted rectangle keeps its placement whichever station
    // moves into it.
    WorkRect->Placement = HighlightRect->Placement;
    HighlightRect->CopyFrom(*WorkRect);
    if (RepaintMap)
        RepaintMap();
}

void TDM_CatStMeteoNew::MapClick(int x, int y)
{
    if (!MapObject)
        return;
    double longitude = 0, latitude = 0;
    // Longitude comes first here, while SelectNearestStation takes latitude first.
    MapObject->Unproject(x, y, longitude, latitude);
    SelectNearestStation(latitude, longitude);
}

QList<TCatDlg *> TDM_CatStMeteoNew::StationDialogs() const
{
    // The same choice as in StationCount, so the windows addressed belong to the catalogue whose
    // stations are on the map.
    TCustomCat *cat = IndCat()->GetCount() > 0 ? static_cast<TCustomCat *>(IndCat()) : static_cast<TCustomCat *>(Cat());
    QList<TCatDlg *> dialogs;
    for (TCatDlg *dlg : {cat->GetSelectCatDlg(), cat->GetViewCatDlg(), cat->GetEditCatDlg()})
        if (dlg && !dialogs.contains(dlg))
            dialogs.append(dlg);
    return dialogs;
}

void TDM_CatStMeteoNew::SelectNearestStation(double latitude, double longitude)
{
    const TCatStMeteoNewItem *station = NearestStMeteo(latitude, longitude);
    // A click with no station within the search limit leaves the windows where they are.
    if (!station)
        return;
    for (TCatDlg *dlg : StationDialogs())
        dlg->LocateSymbol(station->GetDisplaySymbol());
}

void TDM_CatStMeteoNew::ChooseCurrentStation()
{
    const TCatStMeteoNewItem *station = CurrentStation();
    if (!station)
        return;
    for (TCatDlg *dlg : StationDialogs())
        dlg->ChooseSymbol(station->GetDisplaySymbol());
}
