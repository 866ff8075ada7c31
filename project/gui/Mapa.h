#pragma once
// The pull-down map of the heating climate zones: the map picture with its five zone polygons,
// "Strefa:" and the caption of the zone under the pointer. A click hands that caption to the
// pull-down's call-back and closes the window. The climate module removes the field's handlers
// that would open it, so the program never offers it.
#include "controls/gui/pulldowns/PullDownForm.h"

#include <QPointer>

class QLabel;
class TLookUp;

class TF_Mapa : public TPullDownForm {
    Q_OBJECT
public:
    // Zones names the captions (the climate module's LUp_ClimatZoneH); none gives empty captions.
    TF_Mapa(QObject *owner, TSetTextEvent onSetText, const QString &initialText, TLookUp *zones);
    ~TF_Mapa() override;

    // The zone hit test at a pixel of the picture: L_Zone shows the zone's caption (its markup
    // drawn as characters).
    void MapaMouseMove(int x, int y);
    // Hands the caption of the zone under the pointer (as the look-up has it) to OnSetText.
    void MapaClick();
    // The zone under the pointer; undefined when none.
    qint32 Zone() const { return FZone; }

    // The map picture (its pixels are the polygons' units).
    QWidget *Mapa = nullptr;
    QLabel *L_Caption = nullptr;
    QLabel *L_Zone = nullptr;

private:
    QPointer<TLookUp> FZones;
    qint32 FZone;
    QString FZoneCaption;
};
