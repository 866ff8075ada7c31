#pragma once
// Pieces of the hints of drawn shapes: the caption of an object class (from the class look-up the
// drawing data installs; empty without one), a value in drawing units shown in metres with two
// decimals, the layer tail "  Ebene: !B<name and state>!b" and the heads of the shapes' hints.
#include <QString>
#include <functional>

class TGraphObject;

// The class look-up; none gives empty captions.
std::function<QString(qint32 objClass)> &ObjClassCaptionLookup();
QString ObjClassCaption(qint32 objClass);
// The hint of a class from the same look-up (its caption when it has no hint); empty without one.
std::function<QString(qint32 objClass)> &ObjClassHintLookup();
QString ObjClassHint(qint32 objClass);
// value / 100 with two decimals and the settings' decimal separator.
QString MetresText(double units);
// The shown X and Y: as the object's layer shows them (TCustomLayer::DisplayX, DisplayY).
qint32 ShownX(const TGraphObject &object, qint32 x);
qint32 ShownY(const TGraphObject &object, qint32 y);
QString LayerHintTail(const TGraphObject &object);
// The head of a shape's hint: the class caption and "  X=", "  Y=" with the shown position.
QString PositionHint(const TGraphObject &object);
// The head with "  dX=", "  dY=" and the offsets given.
QString PositionOffsetHint(const TGraphObject &object, double dx, double dy);
