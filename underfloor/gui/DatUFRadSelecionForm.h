#pragma once
// The room window's coil page ("Auslegung der Heizkörper"): the room's coil settings above the
// room's coil table and a group box with the results of the coil in the table's current row.
// The settings are fields of the rooms module's room record, handed in by the room window and
// bound by name (a name the record lacks leaves its control unbound); the table shows
// TD_RadInRoom and the results R_Item of the coils module. The automatic-mode box writes its
// field after every click. The page has no behaviour of its own beyond its bindings.
#include <QFrame>
#include <QList>
#include <QPointer>

class QGroupBox;
class QGridLayout;
class TCustomQXDBRecord;
class TCustomQXField;
class TDM_CustomDatUFRadiators;
class TQXDBCheckBox;
class TQXDBEdit;
class TTab;

class TF_CustomDatUFRadSelecion : public QFrame {
    Q_OBJECT
public:
    // RoomSettings: the record of the rooms module that holds the room's coil settings (may be
    // none).
    TF_CustomDatUFRadSelecion(TDM_CustomDatUFRadiators *coils, TCustomQXDBRecord *roomSettings,
                              QWidget *parent = nullptr);
    ~TF_CustomDatUFRadSelecion() override;

    TQXDBCheckBox *CB_AutoModeForCalcUFRad = nullptr;
    TTab *TabRad = nullptr;
    QGroupBox *GB_Results = nullptr;
    QFrame *Shape = nullptr;
    QList<TQXDBEdit *> SettingEdits;
    QList<TQXDBEdit *> ResultEdits;

protected:
    // Adds a caption, an edit and units for a field to a grid row; the edit is read-only when asked.
    TQXDBEdit *AddRow(QWidget *parent, QGridLayout *grid, int row, int column, TCustomQXField *field, bool readOnly);
    TCustomQXField *RoomField(const char *name) const;
    TCustomQXField *CoilField(const char *name) const;
    QGridLayout *FSettingsGrid = nullptr;
    QGridLayout *FResultsGrid = nullptr;
    QPointer<TDM_CustomDatUFRadiators> FCoils;
    TCustomQXDBRecord *FRoomSettings = nullptr;
};

// The page over the concrete coils module: adds the servomotor setting and the DN result.
class TF_DatUFRadSelecion : public TF_CustomDatUFRadSelecion {
    Q_OBJECT
public:
    TF_DatUFRadSelecion(TDM_CustomDatUFRadiators *coils, TCustomQXDBRecord *roomSettings, QWidget *parent = nullptr);
    ~TF_DatUFRadSelecion() override;
};
