#pragma once
// The settings store of the program: three kinds kept for the whole run (the machine's and the
// user's settings of the edition, the user's settings of the program version) and one INI file
// opened around a piece of work. Callers name a section, an identifier, the kind and a default.
// Sections are paths of sub-keys separated by "\".
//
// The settings are INI files: the user kinds in the user's configuration folder, the machine kind
// a read-only file in the system's configuration folder, each at "Tarvel/<key>.ini" (with an
// empty key "Tarvel.ini").
#include <QString>

class QSettings;

enum TSettingsKind : quint8 {
    skMachineEdition = 0, // read only
    skUserVersion = 1,
    skUserEdition = 2,
    skIniFile = 3,
};

// Frees the object held in a variable, setting the variable to none first.
template <class T> void FreeAndNilObject(T *&object)
{
    T *old = object;
    object = nullptr;
    delete old;
}

// The folders under which the settings files lie; by default the user's and the system's
// configuration folders. Takes effect with the next CreateSettingsStores.
void SetSettingsFolders(const QString &userFolder, const QString &machineFolder);
QString UserSettingsFolder();
QString MachineSettingsFolder();

// Frees the stores made before and opens the three kinds with the given keys; an INI store still
// open is closed. Until the first call the stores use empty keys.
void CreateSettingsStores(const QString &editionKey, const QString &versionKey);
// Frees (and so writes out) every store.
void FreeSettingsStores();
void OpenIniSettingsStore(const QString &fileName);
void CloseIniSettingsStore();
// The store of a kind; none for kind 3 while no INI file is open and for kinds above 3.
QSettings *SettingsStore(quint8 kind);

// While saving is held, what is written stays in the stores (read back at once) and reaches the
// files when the hold ends, or when a store is freed; the start-up holds it until the main window
// has shown, so that its first paint does not wait for the disk.
void HoldSettingsSaving();
// Ends the hold and saves every store written meanwhile; nothing happens without a hold.
void EndSettingsHold();
bool SettingsSavingHeld();

QString ReadSettingStr(const QString &section, const QString &ident, quint8 kind, const QString &defaultValue);
qint32 ReadSettingInt(const QString &section, const QString &ident, quint8 kind, qint32 defaultValue);
quint16 ReadSettingWord(const QString &section, const QString &ident, quint8 kind, quint16 defaultValue);
quint8 ReadSettingByte(const QString &section, const QString &ident, quint8 kind, quint8 defaultValue);
bool ReadSettingBool(const QString &section, const QString &ident, quint8 kind, bool defaultValue);
double ReadSettingReal(const QString &section, const QString &ident, quint8 kind, double defaultValue);
// Decimal, or hexadecimal after "0x" or "0X".
qint64 ReadSettingInt64(const QString &section, const QString &ident, quint8 kind, qint64 defaultValue);

// Writes never raise: a setting that cannot be written is not saved.
void WriteSettingStr(const QString &value, const QString &section, const QString &ident, quint8 kind);
void WriteSettingInt(qint32 value, const QString &section, const QString &ident, quint8 kind);
void WriteSettingWord(quint16 value, const QString &section, const QString &ident, quint8 kind);
void WriteSettingByte(quint8 value, const QString &section, const QString &ident, quint8 kind);
void WriteSettingBool(bool value, const QString &section, const QString &ident, quint8 kind);
void WriteSettingReal(double value, const QString &section, const QString &ident, quint8 kind);
void WriteSettingInt64(qint64 value, const QString &section, const QString &ident, quint8 kind);
// Whether the store of the kind holds the setting.
bool SettingExists(const QString &section, const QString &ident, quint8 kind);

