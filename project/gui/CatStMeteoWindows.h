#pragma once
// The weather-station windows: the map of the region with every station as a marker with its name
// (TF_CatStMeteoMap, whose drawing and hit tests live in the station module), the station editor
// with the map and the station's basic annual and monthly data, and the hourly item's editor.
//
// The map picture (resource ":/maps/StationRegion.svg") is drawn stretched to the projection's
// drawn size. A click moves the open catalogue windows to the nearest station, a double click
// takes the current one.
#include "catalogue/gui/CatItemTabEditors.h"

class QGroupBox;
class QSvgRenderer;
class TTab;
class TDM_CatStMeteoNew;

class TF_CatStMeteoMap : public TdxBar_Form {
    Q_OBJECT
public:
    TF_CatStMeteoMap(QObject *owner, TDM_CatStMeteoNew *module);
    ~TF_CatStMeteoMap() override;

    // The natural size of the map picture.
    static QSize PictureSize();

    void Panel_MAPResize();
    void CenterMap();
    void ChangeFontSize(int width, int height);
    void PaintBox_MAPMouseMove(int x, int y);
    void PaintBox_MAPMouseDown(int x, int y);
    void PaintBox_MAPDblClick();

    QWidget *Panel_MAP = nullptr;
    QWidget *Picture_Map = nullptr;
    QWidget *PaintBox_MAP = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceAtProjection();
    QPointer<TDM_CatStMeteoNew> FModule;
    QSvgRenderer *FPicture = nullptr;
};

class TF_CatStMeteoNewItem : public TF_CustomSDPTabCatItem {
    Q_OBJECT
public:
    TF_CatStMeteoNewItem(QObject *owner, qint32 mode, TDM_CatStMeteoNew *module);
    ~TF_CatStMeteoNewItem() override;

    void FormCreate() override;
    void TabChanged() override;
    void ArrangeControls() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;

    QStackedWidget *Notebook = nullptr;
    TF_CatStMeteoMap *Map = nullptr;
    QGroupBox *GB_Year = nullptr;
    QGroupBox *GB_Month = nullptr;
    TTab *T_Month = nullptr;
    QWidget *P_Header = nullptr;
    TQXDBEdit *ED_ParentStation = nullptr;

private:
    QPointer<TDM_CatStMeteoNew> FModule;
};

// The hourly weather item's editor: the tabbed editor base under its own caption.
class TF_CatHourMeteoItem : public TF_CustomSDPTabCatItem {
    Q_OBJECT
public:
    TF_CatHourMeteoItem(QObject *owner, qint32 mode, TCustomCat *cat);
};

// The station catalogue's form event (the editor is reused while shown).
void InstallStationItemForms(TDM_CatStMeteoNew &module);
