/*
 * Draws the climate zone map and turns pointer positions into zone captions for a pull-down. The
 * picture widget passes mouse moves and left-button releases to its form: a move runs the hit test
 * and stores the zone with its caption, and a click hands over what the last move stored. Drawing
 * and hit test read the same polygon list, so both follow a change to it.
 */
#include "project/gui/Mapa.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextMarkup.h"
#include "project/climate/ClimatZoneMap.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The zone map picture: the polygons drawn from the frame inwards, in picture pixels.
class TZoneMapImage : public QWidget {
public:
    explicit TZoneMapImage(TF_Mapa *form) : QWidget(form), FForm(form)
    {
        setObjectName(QStringLiteral("Mapa"));
        // The fixed size keeps one widget pixel equal to one polygon unit, so mouse positions go
        // to the hit test unscaled.
        setFixedSize(KClimatZoneMapWidth, KClimatZoneMapHeight);
        // Without tracking, Qt sends moves only while a button is held and the caption would not
        // follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        static const QColor colours[] = {QColor(0x5b, 0x8f, 0xd9), QColor(0x8c, 0xb8, 0xe8), QColor(0xbd, 0xd7, 0xf0),
                                         QColor(0xe3, 0xee, 0xf8), QColor(Qt::white)};
        QPainter painter(this);
        const QList<QPolygon> &polygons = ClimatZoneMapPolygons();
        // Runs from the last polygon to the first, so a lower index covers a higher one where they
        // overlap: of five, index 4 is painted first in white and index 0 last in the darkest
        // blue. Indexes above 4 would be white too.
        for (qsizetype i = polygons.size() - 1; i >= 0; --i) {
            painter.setPen(QPen(Qt::darkGray, 1));
            painter.setBrush(colours[qMin<qsizetype>(i, 4)]);
            painter.drawPolygon(polygons[i], Qt::OddEvenFill);
        }
        painter.setPen(Qt::black);
        const char *const numerals[] = {"I", "II", "III", "IV"};
        const int xs[] = {70, 150, 235, 320};
        for (int i = 0; i < 4; ++i)
            painter.drawText(QPoint(xs[i], 200), QString::fromLatin1(numerals[i]));
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        FForm->MapaMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            FForm->MapaClick();
    }

private:
    TF_Mapa *FForm;
};

// Until the first move the zone is undefined and the caption empty, so a click would hand over an
// empty text.
TF_Mapa::TF_Mapa(QObject *owner, TSetTextEvent onSetText, const QString &initialText, TLookUp *zones)
    : TPullDownForm(owner, std::move(onSetText), QString(), initialText, false)
    , FZones(zones)
    , FZone(UndefInt)
{
    setObjectName(QStringLiteral("F_Mapa"));
    setWindowTitle(QStringLiteral("Mapa Polski"));
    Mapa = new TZoneMapImage(this);
    L_Caption = new QLabel(QStringLiteral("Strefa:"), this);
    L_Caption->setObjectName(QStringLiteral("L_Caption"));
    L_Zone = new QLabel(this);
    L_Zone->setObjectName(QStringLiteral("L_Zone"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(Mapa);
    auto *row = new QHBoxLayout();
    row->addWidget(L_Caption);
    row->addWidget(L_Zone, 1);
    layout->addLayout(row);
    resize(399, 419);
}

TF_Mapa::~TF_Mapa() = default;

void TF_Mapa::MapaMouseMove(int x, int y)
{
    FZone = ClimatZoneAt(ClimatZoneMapPolygons(), QPoint(x, y));
    QString caption;
    if (!IsUndefinedInt(FZone) && FZones)
        if (TCustomLookUpItem *item = FZones->FindItemById(FZone))
            caption = item->GetCaption();
    // The caption is kept with its markup for the click, while the label gets the converted text;
    // no zone, or one unknown to the look-up, clears both.
    FZoneCaption = caption;
    L_Zone->setText(MarkupToUnicode(caption, true));
}

void TF_Mapa::MapaClick()
{
    if (OnSetText)
        OnSetText(this, FZoneCaption, QString());
    close();
}
