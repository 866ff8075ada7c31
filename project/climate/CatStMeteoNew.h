#pragma once
// The weather-station catalogue module: the catalogue file "StacjeMeteorologiczneNowe.smn" of
// TCatStMeteoNewItem stations, the station look-ups, the nearest-station search and the month
// record that shows one month of a station (its own value, the inherited one as the default).
// One instance lives for the run (DM_CatStMeteoNew); no start-up step opens the catalogue, so until
// a dialog loads it, look-ups by symbol find nothing. The station map's state (projection, label
// rectangles, label font and marker size) lives here while a map window exists; the window only
// forwards its paint and mouse events.
#include "catalogue/modules/CatDataModule.h"
#include "project/climate/StationMap.h"

#include <QColor>
#include <QPoint>
#include <functional>
#include <memory>

class QPainter;
class TPropertyBooleanField;

class TCatStMeteoNewItem;
class TDBTabData;
class TDataFloatField;
class TPropertyFloatField;
class TPropertyLookUpField;
class TPropertyStringField;
class TDataIntegerField;
class TLookUp;
class TCustomQXField;

class TDM_CatStMeteoNew : public TDM_CustomDatCat {
    Q_OBJECT
public:
    static constexpr qint32 KClipboardFormat = 10020;
    // Best squared distance in square degrees a station must beat.
    static constexpr double KNearestLimit = 200;

    explicit TDM_CatStMeteoNew(QObject *owner = nullptr);
    // Run on every module made: the windows layer gives the catalogue its item forms.
    static std::function<void(TDM_CatStMeteoNew &module)> &FormsInstaller();
    ~TDM_CatStMeteoNew() override;

    qint32 GetClipboardFormatCode() const override { return KClipboardFormat; }
    TFileVerInfo &GetFileVerInfo() const override;
    // The station data stay when a project is cleared.
    void ClearData(bool) override {}

    // The count of the indexed catalogue when it holds entries, else of the loaded catalogue.
    qint32 StationCount() const;
    // Station i of the indexed catalogue (made a full item through the module) or of Cat.
    TCatStMeteoNewItem *Station(qint32 index) const;
    TCatStMeteoNewItem *FindStationByDisplaySymbol(const QString &symbol) const;
    // The current catalogue item when it is a station.
    TCatStMeteoNewItem *CurrentStation() const;
    // The station nearest to a point within sqrt(200) degrees, in index order (ties keep the
    // earlier one); stations with an undefined coordinate never win. None when none is near.
    TCatStMeteoNewItem *NearestStMeteo(double latitude, double longitude) const;

    // Month row 0 .. 11 of a station into R_Month: each field's value is the station's own
    // stored value and its default the effective one. Nothing without a station.
    void FillMonthRecord(const TCatStMeteoNewItem *station, qint32 row);
    qint32 MonthRowCount() const { return 12; }
    qint32 CurrentMonthRow() const { return FCurrentMonthRow; }

    TLookUp *LUp_DisplayTextType = nullptr;
    // The item record's fields over the current station (all read-only; the label placement hidden).
    TPropertyFloatField *PF_DatType = nullptr;
    TPropertyStringField *PF_ActiCountry = nullptr;
    TPropertyFloatField *PF_GeoN = nullptr;
    TPropertyFloatField *PF_GeoE = nullptr;
    TPropertyFloatField *PF_MeteoFileVer = nullptr;
    TPropertyFloatField *PF_YearAverDBT = nullptr;
    TPropertyFloatField *PF_YAmplMDBT = nullptr;
    TPropertyFloatField *PF_MinAverMDBT = nullptr;
    TPropertyFloatField *PF_MaxAverMDBT = nullptr;
    TPropertyFloatField *PF_TotalDT = nullptr;
    TPropertyFloatField *PF_TotalDRH = nullptr;
    TPropertyLookUpField *PF_DisplayTextType = nullptr;
    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyBooleanField *PF_Predefinied = nullptr;
    TQXDBRecord *R_Month = nullptr;
    // The twelve month rows over R_Month: linking a row fills the record for the current station.
    TDBTabData *TD_Month = nullptr;
    TDataIntegerField *PF_M = nullptr;
    TDataIntegerField *PF_Ld = nullptr;
    TDataIntegerField *PF_Ldh = nullptr;
    // The monthly real fields in the order of TCatStMeteoNewItem::TMonthArray (rain excluded).
    QList<TDataFloatField *> MonthFields;
    // The 32 inclined-surface fields, tilt by tilt, each in the orientation order.
    QList<TDataFloatField *> TiltFields;

    // ---- the station map
    // Made by the map window (none while no map exists); the label font height and marker half
    // size start at 13 and 6.
    std::unique_ptr<TMapObject> MapObject;
    std::unique_ptr<TMapRect> HighlightRect, WorkRect;
    qint32 LabelFontHeight = 13;
    double MarkerHalfSize = 6;
    // The map window's repaint and cursor (set while a map window exists).
    std::function<void()> RepaintMap;
    std::function<void(Qt::CursorShape shape)> SetMapCursor;
    // Makes the projection for a picture and fits it to the panel; the label rectangles start on
    // the station at index 0.
    void CreateMap(int pictureWidth, int pictureHeight, int panelWidth, int panelHeight);
    // Frees the projection and both rectangles and forgets the map window.
    void FreeMap();
    // The stations with both coordinates, in index order, as markers (the current one red).
    void DrawStations(QPainter &painter);
    // One marker with its name at the placement (1 right, 2 left, 3 above, 4 below, else none).
    void DrawMarker(TMapRect &rect, QPainter &painter, qint32 placement, const QColor &fill, const QColor &pen);
    // The first station in index order whose label rectangle holds the point (in WorkRect).
    bool HitTestLabels(const QPoint &point);
    // Mouse over the map: a label under the mouse becomes the highlighted one.
    void Hover(int x, int y);
    // A click: the catalogue windows move to the station nearest to the point.
    void MapClick(int x, int y);
    // The catalogue windows go to the station nearest to a point (when one is near).
    void SelectNearestStation(double latitude, double longitude);
    // The catalogue windows take the current station as their choice.
    void ChooseCurrentStation();
    // The pixel height of the label font's text.
    int LabelTextHeight() const;
    // The dialogs of the catalogue the windows show (the indexed one when it holds items).
    QList<TCatDlg *> StationDialogs() const;

private:
    qint32 FCurrentMonthRow = -1;
};

// The station module of the run (none before it is made or after it is gone).
TDM_CatStMeteoNew *DM_CatStMeteoNew();
