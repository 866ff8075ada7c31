#pragma once
// Window placement kept in the settings stores (lib/settings/SettingsStore).
#include <QString>

class QWidget;

// Window placement under "ControlSize\<key>" (the widget's object name unless a key is given):
// Left, Top, Width, Height, and for windows Maximized and Minimized. A widget that is no window
// keeps only its position and size, without window state and without clamping.
void SaveFormPlacementAs(QWidget *form, const QString &key, quint8 kind);
void SaveFormPlacement(QWidget *form, quint8 kind);
void LoadFormPlacementAs(QWidget *form, const QString &key, bool withSize, quint8 kind);
void LoadFormPlacementEx(QWidget *form, bool withSize, quint8 kind);
void LoadFormPlacement(QWidget *form, quint8 kind);
void SaveFormPositionAs(QWidget *form, const QString &key, quint8 kind);
void SaveFormPosition(QWidget *form, quint8 kind);
void LoadFormPositionAs(QWidget *form, const QString &key, quint8 kind);
void LoadFormPosition(QWidget *form, quint8 kind);
