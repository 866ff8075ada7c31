/*
 * Reads and writes typed settings in INI files through QSettings objects held by one shared
 * Module(): two for the user, one for the machine and one opened by file name. Callers choose a
 * store by its kind, which SettingsStore() turns into the object, opening the first three if that
 * has not happened yet. The typed readers parse the stored text and return the caller's default
 * when an entry is missing, malformed or out of range. The window placement functions at the end
 * are built on these readers and writers.
 */
#include "lib/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <memory>

namespace {

struct TSettingsStores {
    QString UserFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString MachineFolder;
    // Indexed by the kind constants other than skIniFile, which has its own member because it is
    // opened and closed independently.
    std::unique_ptr<QSettings> Stores[3];
    std::unique_ptr<QSettings> Ini;
    bool Created = false;

    TSettingsStores()
    {
        const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        // Qt lists the user's writable folder first, so a single entry means that no machine
        // folder was reported and the fixed path is used.
        MachineFolder = folders.size() > 1 ? folders.last() : QStringLiteral("/etc/xdg");
    }
};

TSettingsStores &Module()
{
    static TSettingsStores module;
    return module;
}

QString StoreFile(const QString &folder, const QString &key)
{
    // An empty key selects the file directly in the folder; a key "A" selects A.ini one folder
    // deeper.
    return key.isEmpty() ? folder + QStringLiteral("/Tarvel.ini") : folder + QStringLiteral("/Tarvel/") + key + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> OpenStore(const QString &fileName)
{
    auto store = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    // Without fallbacks a missing key counts as missing here, instead of being answered from
    // another settings location.
    store->setFallbacksEnabled(false);
    return store;
}

// Opens the stores with empty keys when no one has chosen any. Both user stores then name the same
// file.
void EnsureCreated()
{
    if (!Module().Created)
        CreateSettingsStores(QString(), QString());
}

// "A\B\" -> "A/B": the key path of a section.
QString KeyOf(const QString &section, const QString &ident)
{
    // Empty parts are dropped, so leading, doubled and trailing separators do not change the key:
    // section "\A\\B\" with ident "C" gives "A/B/C".
    QStringList parts;
    for (const QString &part : QString(section).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (!part.isEmpty())
            parts << part;
    parts << ident;
    return parts.join(QLatin1Char('/'));
}

// The stored text of a value; false when there is none.
bool ReadText(const QString &section, const QString &ident, quint8 kind, QString &text)
{
    QSettings *store = SettingsStore(kind);
    if (!store)
        return false;
    const QString key = KeyOf(section, ident);
    if (!store->contains(key))
        return false;
    const QVariant value = store->value(key);
    // QSettings reads an unquoted INI value with commas as a string list. Joining turns it back
    // into one text, so a file entry 1,2 is returned as "1, 2".
    text = value.metaType().id() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                            : value.toString();
    return true;
}

// Assigns value only when the whole trimmed text is a decimal number. A false result covers both a
// missing and an unparsable entry, which is why the callers can answer either with their default.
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
    // Saving a setting must not disturb the caller: exceptions end here, and a kind without an
    // open store is skipped silently.
    try {
        if (kind == skMachineEdition)
            return; // the machine's settings are read only
        if (QSettings *store = SettingsStore(kind))
            store->setValue(KeyOf(section, ident), value);
    } catch (...) {
    }
}

bool SettingExists(const QString &section, const QString &ident, quint8 kind)
{
    QSettings *store = SettingsStore(kind);
    return store && store->contains(KeyOf(section, ident));
}

} // namespace

// Affects the stores opened afterwards; those already open keep their files until
// CreateSettingsStores runs again.
void SetSettingsFolders(const QString &userFolder, const QString &machineFolder)
{
    Module().UserFolder = userFolder;
    Module().MachineFolder = machineFolder;
}

QString UserSettingsFolder() { return Module().UserFolder; }
QString MachineSettingsFolder() { return Module().MachineFolder; }

void CreateSettingsStores(const QString &editionKey, const QString &versionKey)
{
    TSettingsStores &m = Module();
    // The post routine runs while the application object is being destroyed, so the stores are
    // closed then and not during static destruction. Testing Created avoids adding it again when
    // open stores are merely replaced.
    if (!m.Created && QCoreApplication::instance())
        qAddPostRoutine(FreeSettingsStores);
    // Destroying a QSettings writes its pending changes, so the old stores go before new ones are
    // opened, possibly on the same files.
    for (auto &store : m.Stores)
        store.reset();
    m.Stores[skUserEdition] = OpenStore(StoreFile(m.UserFolder, editionKey));
    m.Stores[skUserVersion] = OpenStore(StoreFile(m.UserFolder, versionKey));
    m.Stores[skMachineEdition] = OpenStore(StoreFile(m.MachineFolder, editionKey));
    m.Ini.reset(); // closed, so that what was written to it is kept
    m.Created = true;
}

// Clearing Created lets a later access open the stores again, but then with empty keys unless
// CreateSettingsStores is called first.
void FreeSettingsStores()
{
    TSettingsStores &m = Module();
    for (auto &store : m.Stores)
        store.reset();
    m.Ini.reset();
    m.Created = false;
}

void OpenIniSettingsStore(const QString &fileName)
{
    // The old store is closed before the new one opens, so that reopening the same file finds the
    // changes already written.
    Module().Ini.reset();
    Module().Ini = OpenStore(fileName);
}

void CloseIniSettingsStore() { Module().Ini.reset(); }

// Returns a pointer that stays owned by the module and becomes invalid once the stores are
// recreated or freed. The INI kind yields null while no such file is open. The checks rely on the
// other kinds lying below skIniFile, so that they can index Stores.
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
    // The value is parsed with 64 bits and then checked, so 3000000000 gives the default instead
    // of a wrapped negative number.
    return ReadInteger(section, ident, kind, v) && v >= INT32_MIN && v <= INT32_MAX ? qint32(v) : defaultValue;
}

quint16 ReadSettingWord(const QString &section, const QString &ident, quint8 kind, quint16 defaultValue)
{
    qint64 v = 0;
    // Out of range means default, not clamping: neither -1 nor 65536 is accepted.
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
    // Any number other than 0 counts as true. A word such as "true" is not a number and gives the
    // default.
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
    // Hexadecimal text may fill all 64 bits, so "0xFFFFFFFFFFFFFFFF" is read as -1. When the
    // digits are refused, ok stays false and the default is returned; "0x" alone goes to the
    // decimal branch and fails there.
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
    // Stored as a digit because ReadSettingBool parses a number.
    WriteValue(section, ident, kind, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void WriteSettingReal(double value, const QString &section, const QString &ident, quint8 kind)
{
    // The shortest text that reads back as exactly the same double, so 0.1 is stored as "0.1".
    WriteValue(section, ident, kind, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void WriteSettingInt64(qint64 value, const QString &section, const QString &ident, quint8 kind)
{
    WriteValue(section, ident, kind, QString::number(value));
}

// -------------------------------------------------------------------------------- window placement

namespace {

// Save and load must use the same key to meet in one section. With key "Main" the left edge ends
// up under "ControlSize/Main/Left", since KeyOf converts the backslash. The form must not be null
// when the key is empty.
QString PlacementSection(QWidget *form, const QString &key)
{
    return QStringLiteral("ControlSize\\") + (key.isEmpty() ? form->objectName() : key);
}

// The size of the whole desktop over all screens.
QSize DesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The invalid size returned without a screen tells the callers to skip fitting to the desktop.
    return screen ? screen->virtualGeometry().size() : QSize();
}

void KeepPosition(QWidget *form)
{
    // The platform must neither centre nor cascade the window.
    form->setAttribute(Qt::WA_Moved);
}

} // namespace

void SaveFormPlacementAs(QWidget *form, const QString &key, quint8 kind)
{
    try {
        if (!form)
            return;
        const QString section = PlacementSection(form, key);
        const bool isWindow = form->isWindow();
        const Qt::WindowStates state = form->windowState();
        if (isWindow) {
            WriteSettingBool(state.testFlag(Qt::WindowMaximized), section, QStringLiteral("Maximized"), kind);
            WriteSettingBool(state.testFlag(Qt::WindowMinimized), section, QStringLiteral("Minimized"), kind);
        }
        // A maximised window reports the geometry it has while filling the screen. Leaving the
        // entries alone keeps the normal position and size from an earlier save. Embedded widgets
        // have no such state, so theirs are written each time.
        if (!isWindow || !state.testFlag(Qt::WindowMaximized)) {
            WriteSettingInt(form->x(), section, QStringLiteral("Left"), kind);
            WriteSettingInt(form->y(), section, QStringLiteral("Top"), kind);
            WriteSettingInt(form->width(), section, QStringLiteral("Width"), kind);
            WriteSettingInt(form->height(), section, QStringLiteral("Height"), kind);
        }
    } catch (...) {
    }
}

void SaveFormPlacement(QWidget *form, quint8 kind)
{
    if (form)
        SaveFormPlacementAs(form, form->objectName(), kind);
}

// Restores the window state first and then the geometry. Each missing entry falls back to what the
// form has at that moment, so a form without a saved placement keeps its own values.
void LoadFormPlacementAs(QWidget *form, const QString &key, bool withSize, quint8 kind)
{
    if (!form)
        return;
    const QString section = PlacementSection(form, key);
    int left = ReadSettingInt(section, QStringLiteral("Left"), kind, form->x());
    int top = ReadSettingInt(section, QStringLiteral("Top"), kind, form->y());
    const bool isWindow = form->isWindow();
    if (isWindow) {
        const Qt::WindowStates current = form->windowState();
        const bool maximized =
            ReadSettingBool(section, QStringLiteral("Maximized"), kind, current.testFlag(Qt::WindowMaximized));
        const bool minimized =
            ReadSettingBool(section, QStringLiteral("Minimized"), kind, current.testFlag(Qt::WindowMinimized));
        // Other state bits, such as the active one, are carried over. If both entries are set,
        // maximised wins over minimised.
        Qt::WindowStates state = current & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
        if (maximized)
            state |= Qt::WindowMaximized;
        else if (minimized)
            state |= Qt::WindowMinimized;
        // An existing Maximized entry shows that a window placement was saved under this key
        // before.
        if (SettingExists(section, QStringLiteral("Maximized"), kind))
            KeepPosition(form);
        if (maximized || minimized) {
            // Moving a window ends its maximised state: the normal position is set first.
            form->move(left, top);
            form->setWindowState(state);
            return;
        }
        form->setWindowState(state);
    }
    // Read again because the state change above may have moved the form, and its position serves
    // as the default.
    left = ReadSettingInt(section, QStringLiteral("Left"), kind, form->x());
    top = ReadSettingInt(section, QStringLiteral("Top"), kind, form->y());
    int width = form->width();
    int height = form->height();
    if (withSize) {
        width = ReadSettingInt(section, QStringLiteral("Width"), kind, width);
        height = ReadSettingInt(section, QStringLiteral("Height"), kind, height);
    }
    if (isWindow) {
        // A limit of 0 is treated as unset, as is a maximum of QWIDGETSIZE_MAX, Qt's value for an
        // unlimited widget.
        if (form->minimumHeight() != 0 && height < form->minimumHeight())
            height = form->minimumHeight();
        if (form->maximumHeight() != 0 && form->maximumHeight() != QWIDGETSIZE_MAX && height > form->maximumHeight())
            height = form->maximumHeight();
        if (form->minimumWidth() != 0 && width < form->minimumWidth())
            width = form->minimumWidth();
        if (form->maximumWidth() != 0 && form->maximumWidth() != QWIDGETSIZE_MAX && width > form->maximumWidth())
            width = form->maximumWidth();
        const QSize desktop = DesktopSize();
        if (desktop.isValid()) {
            // Applied after the form's own limits, and before the position is corrected, because
            // the correction uses the final width and height.
            width = qMin(width, desktop.width());
            height = qMin(height, desktop.height());
            // Brings back a window saved on a screen that is gone: with a desktop 1920 wide, a
            // stored left of 3000 and a width of 800 give 1120.
            if (left > desktop.width())
                left = desktop.width() - width;
            if (top > desktop.height())
                top = desktop.height() - height;
        }
    }
    form->move(left, top);
    form->resize(width, height);
}

void LoadFormPlacementEx(QWidget *form, bool withSize, quint8 kind)
{
    if (form)
        LoadFormPlacementAs(form, form->objectName(), withSize, kind);
}

void LoadFormPlacement(QWidget *form, quint8 kind) { LoadFormPlacementEx(form, true, kind); }

// Writes the same Left and Top entries as SaveFormPlacementAs, so under one key and kind the later
// call wins. Unlike there, the position is written in a maximised state too.
void SaveFormPositionAs(QWidget *form, const QString &key, quint8 kind)
{
    try {
        if (!form)
            return;
        const QString section = PlacementSection(form, key);
        WriteSettingInt(form->x(), section, QStringLiteral("Left"), kind);
        WriteSettingInt(form->y(), section, QStringLiteral("Top"), kind);
    } catch (...) {
    }
}

void SaveFormPosition(QWidget *form, quint8 kind)
{
    if (form)
        SaveFormPositionAs(form, form->objectName(), kind);
}

// Restores the position without touching size or window state. Windows are fitted to the desktop,
// while embedded widgets take the stored values as they are.
void LoadFormPositionAs(QWidget *form, const QString &key, quint8 kind)
{
    if (!form)
        return;
    const QString section = PlacementSection(form, key);
    int left = ReadSettingInt(section, QStringLiteral("Left"), kind, form->x());
    int top = ReadSettingInt(section, QStringLiteral("Top"), kind, form->y());
    if (form->isWindow()) {
        const QSize desktop = DesktopSize();
        if (desktop.isValid()) {
            if (left > desktop.width())
                left = desktop.width() - form->width();
            if (top > desktop.height())
                top = desktop.height() - form->height();
        }
    }
    if (left != form->x() || top != form->y())
        KeepPosition(form);
    form->move(left, top);
}

void LoadFormPosition(QWidget *form, quint8 kind)
{
    if (form)
        LoadFormPositionAs(form, form->objectName(), kind);
}
