/*
 * Keeps typed settings in INI files through QSettings: three stores chosen by kind and one further
 * file opened on request. The typed readers fetch a text, parse it and fall back to the caller's
 * default when it is missing, malformed or out of range; the writers all pass through one function
 * that drops writes to the machine's store. The stores, their folders and the save hold share a
 * single module object. Folders must be set before the stores are created, and stores not yet
 * created are opened at the first access with empty keys.
 */
#include "lib/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// Keeps the stores from saving themselves while saving is held; the hold's end saves them (and a
// store freed meanwhile saves its changes as it goes).
class TSaveHold : public QObject {
public:
    bool Held = false;

protected:
    // QSettings posts itself an UpdateRequest after a change and saves when it arrives. Returning
    // true swallows that event, so the change stays in memory.
    bool eventFilter(QObject *, QEvent *event) override { return Held && event->type() == QEvent::UpdateRequest; }
};

// The kinds below skIniFile serve as indexes into Stores, so their values and the array's size
// must agree.
struct TSettingsStores {
    // Made first, so that it outlives the stores it watches.
    TSaveHold Hold;
    QString UserFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString MachineFolder;
    std::unique_ptr<QSettings> Stores[3];
    std::unique_ptr<QSettings> Ini;
    bool Created = false;

    TSettingsStores()
    {
        const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        // The first location is the user's own, so the last of several is taken as the machine's;
        // a single entry leaves only the fixed path.
        MachineFolder = folders.size() > 1 ? folders.last() : QStringLiteral("/etc/xdg");
    }
};

TSettingsStores &Module()
{
    static TSettingsStores module;
    return module;
}

TSaveHold &SaveHold() { return Module().Hold; }

QString StoreFile(const QString &folder, const QString &key)
{
    // With both keys empty, the user's edition and version stores open the same file.
    return key.isEmpty() ? folder + QStringLiteral("/Tarvel.ini") : folder + QStringLiteral("/Tarvel/") + key + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> OpenStore(const QString &fileName)
{
    auto store = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    store->setFallbacksEnabled(false);
    // Installed at opening, so that a store opened during a hold is held as well.
    store->installEventFilter(&SaveHold());
    return store;
}

void EnsureCreated()
{
    if (!Module().Created)
        CreateSettingsStores(QString(), QString());
}

// "A\B\" -> "A/B": the key path of a section; empty parts are dropped.
QString KeyOf(const QString &section, const QString &ident)
{
    // Large enough for the worst case: each section character gives at most one character, plus
    // one slash and the ident. The section "\A\\B" with the ident "X" drops the leading and the
    // doubled separator and gives "A/B/X"; an empty section gives just "X".
    QString key(section.size() + 1 + ident.size(), Qt::Uninitialized);
    QChar *out = key.data();
    qsizetype n = 0;
    for (const QChar c : section) {
        if (c != QLatin1Char('\\') && c != QLatin1Char('/'))
            out[n++] = c;
        else if (n > 0 && out[n - 1] != QLatin1Char('/'))
            out[n++] = QLatin1Char('/');
    }
    if (n > 0 && out[n - 1] != QLatin1Char('/'))
        out[n++] = QLatin1Char('/');
    std::copy(ident.cbegin(), ident.cend(), out + n);
    key.truncate(n + ident.size());
    return key;
}

// The stored text of a value; false when there is none.
bool ReadText(const QString &section, const QString &ident, quint8 kind, QString &text)
{
    QSettings *store = SettingsStore(kind);
    if (!store)
        return false;
    // One look-up: a key that is not stored reads as no value.
    const QVariant value = store->value(KeyOf(section, ident));
    if (!value.isValid())
        return false;
    // QSettings reads an unquoted comma in an INI value as a list separator. Thus a hand-written
    // a,b arrives as two items and is joined to "a, b".
    text = value.metaType().id() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                            : value.toString();
    return true;
}

// Leaves value untouched unless the whole trimmed text is a decimal 64-bit integer.
bool ReadInteger(const QString &section, const QString &ident, quint8 kind, qint64 &value)
{
    QString text;
    if (!ReadText(section, ident, kind, text))
        return false;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok)
        value = v;
    return ok;
}

void WriteValue(const QString &section, const QString &ident, quint8 kind, const QVariant &value)
{
    // Writing is best effort: an exception or a store that is not open loses the value without a
    // report to the caller.
    try {
        if (kind == skMachineEdition)
            return; // the machine's settings are read only
        if (QSettings *store = SettingsStore(kind))
            store->setValue(KeyOf(section, ident), value);
    } catch (...) {
    }
}

} // namespace

void SetSettingsFolders(const QString &userFolder, const QString &machineFolder)
{
    // Stores that are already open keep their files; the new folders count from the next
    // CreateSettingsStores.
    Module().UserFolder = userFolder;
    Module().MachineFolder = machineFolder;
}

QString UserSettingsFolder() { return Module().UserFolder; }
QString MachineSettingsFolder() { return Module().MachineFolder; }

void CreateSettingsStores(const QString &editionKey, const QString &versionKey)
{
    TSettingsStores &m = Module();
    if (!m.Created && QCoreApplication::instance())
        qAddPostRoutine(FreeSettingsStores);
    // Closing saves pending changes, so it comes before the new stores read their files. Pointers
    // obtained earlier from SettingsStore are invalid from here on.
    for (auto &store : m.Stores)
        store.reset();
    m.Stores[skUserEdition] = OpenStore(StoreFile(m.UserFolder, editionKey));
    m.Stores[skUserVersion] = OpenStore(StoreFile(m.UserFolder, versionKey));
    m.Stores[skMachineEdition] = OpenStore(StoreFile(m.MachineFolder, editionKey));
    m.Ini.reset(); // closed, so that what was written to it is kept
    m.Created = true;
}

void FreeSettingsStores()
{
    TSettingsStores &m = Module();
    for (auto &store : m.Stores)
        store.reset();
    m.Ini.reset();
    // A later access through SettingsStore creates the stores again, with empty keys.
    m.Created = false;
}

void OpenIniSettingsStore(const QString &fileName)
{
    // The old store is closed first, so that reopening the same file sees what was written to it.
    // CreateSettingsStores closes this store too and therefore has to come before this call.
    Module().Ini.reset();
    Module().Ini = OpenStore(fileName);
}

void CloseIniSettingsStore() { Module().Ini.reset(); }

// Holds are not counted: one EndSettingsHold ends them, however often this was called.
void HoldSettingsSaving() { SaveHold().Held = true; }

void EndSettingsHold()
{
    if (!SaveHold().Held)
        return;
    SaveHold().Held = false;
    TSettingsStores &m = Module();
    // The swallowed save events do not come back, so each open store is saved explicitly. Stores
    // not created yet are null and are skipped.
    for (QSettings *store : {m.Stores[0].get(), m.Stores[1].get(), m.Stores[2].get(), m.Ini.get()})
        if (store)
            store->sync();
}

bool SettingsSavingHeld() { return SaveHold().Held; }

// The module keeps ownership of the result. It is null for an unknown kind and for the INI kind
// while no such file is open.
QSettings *SettingsStore(quint8 kind)
{
    if (kind == skIniFile)
        return Module().Ini.get();
    if (kind > skIniFile)
        return nullptr;
    EnsureCreated();
    return Module().Stores[kind].get();
}

// ------------------------------------------------------------------------------------------ reading

QString ReadSettingStr(const QString &section, const QString &ident, quint8 kind, const QString &defaultValue)
{
    QString text;
    return ReadText(section, ident, kind, text) ? text : defaultValue;
}

qint32 ReadSettingInt(const QString &section, const QString &ident, quint8 kind, qint32 defaultValue)
{
    qint64 v = 0;
    // The range test precedes the cast, so 3000000000 gives the default and not a wrapped negative
    // number.
    return ReadInteger(section, ident, kind, v) && v >= INT32_MIN && v <= INT32_MAX ? qint32(v) : defaultValue;
}

quint16 ReadSettingWord(const QString &section, const QString &ident, quint8 kind, quint16 defaultValue)
{
    qint64 v = 0;
    // A stored 70000 gives the default, where a bare cast would give 4464.
    return ReadInteger(section, ident, kind, v) && v >= 0 && v <= 65535 ? quint16(v) : defaultValue;
}

quint8 ReadSettingByte(const QString &section, const QString &ident, quint8 kind, quint8 defaultValue)
{
    qint64 v = 0;
    return ReadInteger(section, ident, kind, v) && v >= 0 && v <= 255 ? quint8(v) : defaultValue;
}

bool ReadSettingBool(const QString &section, const QString &ident, quint8 kind, bool defaultValue)
{
    qint64 v = 0;
    // Any non-zero integer is true; the word "true" is not an integer and gives the default.
    return ReadInteger(section, ident, kind, v) ? v != 0 : defaultValue;
}

double ReadSettingReal(const QString &section, const QString &ident, quint8 kind, double defaultValue)
{
    QString text;
    if (!ReadText(section, ident, kind, text))
        return defaultValue;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : defaultValue;
}

qint64 ReadSettingInt64(const QString &section, const QString &ident, quint8 kind, qint64 defaultValue)
{
    QString text;
    if (!ReadText(section, ident, kind, text))
        return defaultValue;
    bool ok = false;
    qint64 v = 0;
    // A bare "0x" is too short for this branch and fails as a decimal number.
    if (text.size() >= 3 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))) {
        const QString digits = text.mid(2);
        // Hexadecimal digits only: no sign, no second prefix.
        if (!digits.isEmpty() && digits.size() <= 16
            && std::all_of(digits.begin(), digits.end(), [](QChar c) { return std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0); }))
            v = qint64(digits.toULongLong(&ok, 16));
    } else {
        v = text.toLongLong(&ok, 10);
    }
    return ok ? v : defaultValue;
}

// ------------------------------------------------------------------------------------------ writing

void WriteSettingStr(const QString &value, const QString &section, const QString &ident, quint8 kind)
{
    WriteValue(section, ident, kind, value);
}

void WriteSettingInt(qint32 value, const QString &section, const QString &ident, quint8 kind)
{
    WriteValue(section, ident, kind, value);
}

void WriteSettingWord(quint16 value, const QString &section, const QString &ident, quint8 kind)
{
    WriteValue(section, ident, kind, int(value));
}

void WriteSettingByte(quint8 value, const QString &section, const QString &ident, quint8 kind)
{
    WriteValue(section, ident, kind, int(value));
}

void WriteSettingBool(bool value, const QString &section, const QString &ident, quint8 kind)
{
    // Written as digits because ReadSettingBool parses an integer; a stored bool would become
    // "true" and read back as the default.
    WriteValue(section, ident, kind, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void WriteSettingReal(double value, const QString &section, const QString &ident, quint8 kind)
{
    // The shortest digits that read back to the same double: 0.1 is stored as "0.1".
    WriteValue(section, ident, kind, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void WriteSettingInt64(qint64 value, const QString &section, const QString &ident, quint8 kind)
{
    WriteValue(section, ident, kind, QString::number(value));
}

bool SettingExists(const QString &section, const QString &ident, quint8 kind)
{
    QSettings *store = SettingsStore(kind);
    // Tests presence only; a value that exists may still be unreadable as a number and give the
    // reader's default.
    return store && store->contains(KeyOf(section, ident));
}
