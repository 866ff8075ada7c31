#pragma once
// Settings files below a temporary folder for the settings and window-placement tests.
#include "TestSupport.h"

#include "lib/settings/SettingsStore.h"

#include <QSettings>

inline const QString KEdition = QStringLiteral("ZRG_2_00_Tov_GER");
inline const QString KVersion = QStringLiteral("ZRG_2_00_GER");

// Settings files below a temporary folder; the stores are restarted by Restart().
class SettingsStoreTest : public TempDirTest {
protected:
    void SetUp() override
    {
        FOldUser = UserSettingsFolder();
        FOldMachine = MachineSettingsFolder();
        SetSettingsFolders(Path(QStringLiteral("user")), Path(QStringLiteral("machine")));
        CreateSettingsStores(KEdition, KVersion);
    }
    void TearDown() override
    {
        FreeSettingsStores();
        SetSettingsFolders(FOldUser, FOldMachine);
    }
    static void Restart()
    {
        FreeSettingsStores();
        CreateSettingsStores(KEdition, KVersion);
    }
    // Writes the machine's settings file as an administrator would.
    void WriteMachineValue(const QString &key, const QString &value)
    {
        FreeSettingsStores();
        {
            QSettings file(Path(QStringLiteral("machine/Tarvel/")) + KEdition + QStringLiteral(".ini"),
                           QSettings::IniFormat);
            file.setValue(key, value);
        }
        CreateSettingsStores(KEdition, KVersion);
    }

private:
    QString FOldUser, FOldMachine;
};
