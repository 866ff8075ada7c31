/*
 * Shows the weather stations on a map and builds the station editor around that map. The map
 * window draws the picture and forwards paint and mouse events to the station module, which keeps
 * the projection and the marker sizes; the module in turn reaches the window through two callbacks
 * the window installs. The editor binds its controls to the fields of the module's catalogue
 * record, stacks a map page and a data page, and switches between them with the tabs. Its pages
 * must exist before FormCreate runs, since that step embeds the map in the first page.
 */
#include "project/gui/CatStMeteoWindows.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QToolButton>
#include <cmath>

namespace {
const QString KMapPicture = QStringLiteral(":/maps/StationRegion.svg");
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }
} // namespace

// ------------------------------------------------------------------ TF_CatStMeteoMap

QSize TF_CatStMeteoMap::PictureSize()
{
    // When the picture can't be loaded a fixed size stands in, so the window and the projection
    // still get usable dimensions.
    QSvgRenderer renderer(KMapPicture);
    return renderer.isValid() ? renderer.defaultSize() : QSize(554, 310);
}

// Builds the panel with two sibling widgets on it, one for the picture and one for the markers,
// then connects the module. The module may be null; the handlers check for that.
TF_CatStMeteoMap::TF_CatStMeteoMap(QObject *owner, TDM_CatStMeteoNew *module)
    : TdxBar_Form(owner)
    , FModule(module)
{
    setObjectName(QStringLiteral("F_CatStMeteoMap"));
    resize(PictureSize());
    FPicture = new QSvgRenderer(KMapPicture, this);
    Panel_MAP = new QWidget(this);
    Panel_MAP->setObjectName(QStringLiteral("Panel_MAP"));
    Panel_MAP->setAutoFillBackground(true);
    QPalette palette = Panel_MAP->palette();
    palette.setColor(QPalette::Window, Qt::white);
    Panel_MAP->setPalette(palette);
    Panel_MAP->setCursor(Qt::ArrowCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel_MAP);
    Picture_Map = new QWidget(Panel_MAP);
    Picture_Map->setObjectName(QStringLiteral("Picture_Map"));
    // Created after Picture_Map and therefore stacked above it: the markers appear over the
    // picture, and this widget receives the mouse.
    PaintBox_MAP = new QWidget(Panel_MAP);
    PaintBox_MAP->setObjectName(QStringLiteral("PaintBox_MAP"));
    // Without tracking, move events would arrive only while a button is held, and hovering over a
    // station would go unnoticed.
    PaintBox_MAP->setMouseTracking(true);
    // The three are plain widgets, so their resize, paint and mouse events are handled in this
    // form's eventFilter.
    for (QWidget *w : {Panel_MAP, Picture_Map, PaintBox_MAP})
        w->installEventFilter(this);
    if (!FModule)
        return;
    // The callbacks are stored in the module and can outlive this window, so they hold a guarded
    // pointer that turns null when the paint box is destroyed.
    QPointer<QWidget> paintBox(PaintBox_MAP);
    FModule->RepaintMap = [paintBox] {
        if (paintBox)
            paintBox->update();
    };
    FModule->SetMapCursor = [paintBox](Qt::CursorShape shape) {
        if (paintBox)
            paintBox->setCursor(shape);
    };
    // A map object that already exists is kept. The widgets are then placed by the next resize of
    // the panel.
    if (!FModule->MapObject) {
        const QSize picture = PictureSize();
        FModule->CreateMap(picture.width(), picture.height(), Panel_MAP->width(), Panel_MAP->height());
        PlaceAtProjection();
    }
    PaintBox_MAP->update();
}

// The module's map object is released together with the window. FModule is a guarded pointer, so a
// module destroyed earlier is skipped.
TF_CatStMeteoMap::~TF_CatStMeteoMap()
{
    if (FModule)
        FModule->FreeMap();
}

// Both widgets get the same rectangle, so a marker position in the paint box falls on the same
// point of the picture.
void TF_CatStMeteoMap::PlaceAtProjection()
{
    if (!FModule || !FModule->MapObject)
        return;
    const TMapObject &map = *FModule->MapObject;
    Picture_Map->setGeometry(map.OffsetX, map.OffsetY, map.DrawnWidth, map.DrawnHeight);
    PaintBox_MAP->setGeometry(map.OffsetX, map.OffsetY, map.DrawnWidth, map.DrawnHeight);
}

// Refits the projection to the panel and derives the sizes from the result. The widgets must be
// placed first, because the font height is taken from the picture widget's new size and the marker
// size from the font height: a height of 7 gives 3.5, rounded to 4.
void TF_CatStMeteoMap::Panel_MAPResize()
{
    if (!FModule || !FModule->MapObject)
        return;
    FModule->MapObject->Fit(Panel_MAP->width(), Panel_MAP->height());
    PlaceAtProjection();
    CenterMap();
    ChangeFontSize(Picture_Map->width(), Picture_Map->height());
    FModule->MarkerHalfSize = RoundEven(FModule->LabelFontHeight * 0.5);
    FModule->MapObject->Fit(Panel_MAP->width(), Panel_MAP->height());
    PaintBox_MAP->update();
    Picture_Map->update();
}

void TF_CatStMeteoMap::CenterMap()
{
    const int left = (Panel_MAP->x() + Panel_MAP->width()) / 2 - (PaintBox_MAP->x() + PaintBox_MAP->width()) / 2;
    const int top = (Panel_MAP->y() + Panel_MAP->height()) / 2 - (PaintBox_MAP->y() + PaintBox_MAP->height()) / 2;
    PaintBox_MAP->move(left, top);
    Picture_Map->move(left, top);
}

void TF_CatStMeteoMap::ChangeFontSize(int width, int height)
{
    // The shorter side sets the label height: at 554 by 310, 310 / 45 is about 6.9 and gives 7.
    if (FModule)
        FModule->LabelFontHeight = RoundEven(std::min(width, height) / 45.0);
}

void TF_CatStMeteoMap::PaintBox_MAPMouseMove(int x, int y)
{
    if (FModule)
        FModule->Hover(x, y);
}

void TF_CatStMeteoMap::PaintBox_MAPMouseDown(int x, int y)
{
    if (FModule)
        FModule->MapClick(x, y);
}

void TF_CatStMeteoMap::PaintBox_MAPDblClick()
{
    if (FModule)
        FModule->ChooseCurrentStation();
}

// Paint events of the picture and the paint box are consumed, since the drawing is completely done
// here. Resize and mouse events are handled and then still passed on to the base class.
bool TF_CatStMeteoMap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel_MAP && event->type() == QEvent::Resize) {
        Panel_MAPResize();
    } else if (watched == Picture_Map && event->type() == QEvent::Paint) {
        QPainter painter(Picture_Map);
        FPicture->render(&painter, QRectF(Picture_Map->rect()));
        return true;
    } else if (watched == PaintBox_MAP) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(PaintBox_MAP);
            painter.setRenderHint(QPainter::Antialiasing);
            if (FModule)
                FModule->DrawStations(painter);
            return true;
        }
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            PaintBox_MAPMouseMove(p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonPress: {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            PaintBox_MAPMouseDown(p.x(), p.y());
            break;
        }
        // Qt delivers a button press before the double click, so MapClick has already run for this
        // position when the current station is chosen.
        case QEvent::MouseButtonDblClick:
            PaintBox_MAPDblClick();
            break;
        default:
            break;
        }
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TF_CatStMeteoNewItem

namespace {
const QString KMapTab = QStringLiteral("TI_MAP");
const QString KTabIndex = QStringLiteral("TabIndex");

// Answers null when the form has no module. The header then leaves out the control for that field,
// while the year and month groups still create theirs.
TCustomQXField *StationField(TDM_CatStMeteoNew *module, const char *name)
{
    return module ? module->R_CatItem()->FindFieldByName(QLatin1String(name)) : nullptr;
}
} // namespace

TF_CatStMeteoNewItem::TF_CatStMeteoNewItem(QObject *owner, qint32 mode, TDM_CatStMeteoNew *module)
    : TF_CustomSDPTabCatItem(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr)
    , FModule(module)
{
    setObjectName(QStringLiteral("F_CatStMeteoNewItem"));
    setWindowTitle(QStringLiteral("Katalog stacji meteorologicznych - nowy"));
    setProperty("HelpContext", 64003);
    resize(640, 520);
    // The tab order must match the order in which pages are added to Notebook below, because the
    // tab index is used directly as the page index: 0 is the map, 1 the basic data.
    SetTabsWithIds({{QStringLiteral("Mapa stacji meteorologicznych |Mapa Stacji Meterologicznych"), KMapTab},
                    {QStringLiteral("Podstawowe dane|Podstawowe dane o elemencie."), KBasicDataTab}});
    SB_ProducerInfo->setVisible(false);
    L_Producer->setVisible(false);
    ED_Producer->setVisible(false);
    L_Symbol->SetBoundField(StationField(module, "PF_Symbol"));
    ED_Symbol->SetBoundField(StationField(module, "PF_Symbol"));

    // The header fields: caption and edit each.
    P_Header = new QWidget(this);
    P_Header->setObjectName(QStringLiteral("P_Header"));
    auto *header = new QGridLayout(P_Header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setVerticalSpacing(2);
    // Adds a caption and an edit in neighbouring columns and answers the edit, or null when the
    // field is not found. ED_ParentStation can therefore stay null and is tested before use.
    auto pair = [&](const char *field, int row, int column) {
        TCustomQXField *f = StationField(module, field);
        if (!f)
            return static_cast<TQXDBEdit *>(nullptr);
        auto *label = new TQXDBCaptionLabel(P_Header);
        label->SetBoundField(f);
        auto *edit = new TQXDBEdit(P_Header);
        // Drops the three characters of the PF_ prefix, so PF_GeoE names its edit ED_GeoE.
        edit->setObjectName(QStringLiteral("ED_") + QLatin1String(field).mid(3));
        edit->SetBoundField(f);
        edit->setVisible(true);
        header->addWidget(label, row, column);
        header->addWidget(edit, row, column + 1);
        return edit;
    };
    pair("PF_ActiCountry", 0, 0);
    pair("PF_GeoE", 0, 2);
    pair("PF_GeoN", 0, 4);
    pair("PF_DisplayTextType", 1, 0);
    ED_ParentStation = pair("PF_ParentCatStMeteoNewItemSymbol", 1, 2);
    pair("PF_ArchitecRegion", 1, 4);
    if (TCustomQXField *predefined = StationField(module, "PF_Predefinied")) {
        // This check box comes from the base class and is moved into the header instead of
        // creating a second one. Reparenting hides a widget in Qt, hence the setVisible call
        // below.
        CB_psPredefinied->setParent(P_Header);
        CB_psPredefinied->SetBoundField(predefined);
        CB_psPredefinied->SetCaption(QStringLiteral("Predefiniowany"));
        CB_psPredefinied->setMinimumSize(130, 20);
        CB_psPredefinied->setVisible(true);
        header->addWidget(CB_psPredefinied, 2, 0, 1, 2);
    }
    // The edits sit in the odd columns and share the spare width; the captions in the even columns
    // keep theirs.
    for (int c : {1, 3, 5})
        header->setColumnStretch(c, 1);

    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    auto *mapPage = new QWidget(Notebook);
    mapPage->setObjectName(QStringLiteral("Mapa"));
    Notebook->addWidget(mapPage);
    auto *basic = new QWidget(Notebook);
    basic->setObjectName(QStringLiteral("BasicData"));
    auto *basicLayout = new QVBoxLayout(basic);
    GB_Year = new QGroupBox(QStringLiteral("Dane roczne  "), basic);
    auto *year = new QGridLayout(GB_Year);
    int row = 0;
    for (const char *name : {"PF_YearAverDBT", "PF_YAmplMDBT", "PF_TotalDT", "PF_TotalDRH"}) {
        TCustomQXField *f = StationField(module, name);
        auto *label = new TQXDBCaptionLabel(GB_Year);
        label->SetBoundField(f);
        auto *edit = new TQXDBEdit(GB_Year);
        edit->SetBoundField(f);
        edit->setVisible(true);
        edit->setReadOnly(true);
        auto *units = new TQXDBUnitsLabel(GB_Year);
        units->SetBoundField(f);
        year->addWidget(label, row, 0);
        year->addWidget(edit, row, 1);
        // Only the last of the three calls advances the row, so caption, edit and units stay on
        // one line.
        year->addWidget(units, row++, 2);
    }
    basicLayout->addWidget(GB_Year);
    GB_Month = new QGroupBox(QStringLiteral("Dane miesięczne  "), basic);
    auto *month = new QGridLayout(GB_Month);
    row = 0;
    for (const char *name : {"PF_MinAverMDBT", "PF_MaxAverMDBT"}) {
        TCustomQXField *f = StationField(module, name);
        auto *label = new TQXDBCaptionLabel(GB_Month);
        label->SetBoundField(f);
        auto *edit = new TQXDBEdit(GB_Month);
        edit->SetBoundField(f);
        edit->setVisible(true);
        edit->setReadOnly(true);
        month->addWidget(label, row, 0);
        month->addWidget(edit, row++, 1);
    }
    T_Month = new TTab(GB_Month);
    T_Month->setObjectName(QStringLiteral("T_Month"));
    T_Month->SetReadOnly(true);
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPixelSize(13);
    T_Month->setFont(font);
    if (module)
        T_Month->SetTabData(module->TD_Month);
    // After the two fields row is 2, so the table lies below them and spans both columns.
    month->addWidget(T_Month, row, 0, 1, 2);
    basicLayout->addWidget(GB_Month, 1);
    Notebook->addWidget(basic);
    // Must come last: it uses the notebook pages and the tabs made above. Called from this
    // constructor, it resolves to this class's version.
    FormCreate();
}

TF_CatStMeteoNewItem::~TF_CatStMeteoNewItem() = default;

// Completes the base form, embeds the map in page 0 and restores the tab stored under this form's
// name, with 0 as the default.
void TF_CatStMeteoNewItem::FormCreate()
{
    TF_CustomSDPTabCatItem::FormCreate();
    Map = new TF_CatStMeteoMap(this, FModule);
    EmbedForm(Map, Notebook->widget(0), true);
    const int index = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    QXTabSet->SetTabIndex(index);
    // The clamp keeps the page valid whatever index the tab set reports: with two pages, -1 shows
    // page 0 and 5 shows page 1.
    Notebook->setCurrentIndex(std::clamp(QXTabSet->TabIndex(), 0, Notebook->count() - 1));
    ArrangeControls();
}

void TF_CatStMeteoNewItem::TabChanged()
{
    // The notebook is still null while the constructor sets up the tabs; a tab change at that
    // moment would reach only the base class.
    if (Notebook)
        Notebook->setCurrentIndex(std::clamp(QXTabSet->TabIndex(), 0, Notebook->count() - 1));
    TF_CustomSDPTabCatItem::TabChanged();
}

// Places the controls from top to bottom: symbol and description, header, then the notebook down
// to the tab set. At a width of 640 the description is 424 wide and ends 4 pixels before the right
// edge.
void TF_CatStMeteoNewItem::ArrangeControls()
{
    TF_CustomSDPTabCatItem::ArrangeControls();
    if (!Notebook || !P_Header)
        return;
    L_Symbol->setGeometry(4, 2, 200, 16);
    ED_Symbol->setGeometry(4, 18, 200, 21);
    L_Description->setGeometry(212, 2, 200, 16);
    MB_Description->setGeometry(212, 18, width() - 216, 21);
    const int headerTop = 44;
    P_Header->setGeometry(4, headerTop, width() - 8, P_Header->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle: a header 66 high at 44 ends at 109,
    // and the notebook starts at 113. In a window too short for it, the notebook's height is held
    // at 0.
    const int top = P_Header->geometry().bottom() + 4;
    Notebook->setGeometry(0, top, width(), std::max(0, QXTabSet->y() - top));
}

// After the base has handled the new selection, the parent station, the monthly table and the
// markers are refreshed as well. Each of them can be absent, so each is tested.
void TF_CatStMeteoNewItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomSDPTabCatItem::ItemSelChange(sender, item, flag);
    if (ED_ParentStation)
        ED_ParentStation->UpdateFromField();
    if (FModule)
        FModule->TD_Month->ResetViews();
    if (Map)
        Map->PaintBox_MAP->update();
}

// ------------------------------------------------------------------ TF_CatHourMeteoItem

TF_CatHourMeteoItem::TF_CatHourMeteoItem(QObject *owner, qint32 mode, TCustomCat *cat)
    : TF_CustomSDPTabCatItem(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_CatHourMeteoItem"));
    // This class has no FormCreate of its own, so the inherited one runs.
    FormCreate();
}

// ------------------------------------------------------------------ form event

void InstallStationItemForms(TDM_CatStMeteoNew &module)
{
    InstallItemFormOfClass<TCatStMeteoNewItem, TF_CatStMeteoNewItem>(module);
}
