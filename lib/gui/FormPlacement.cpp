/*
 * Saves and restores the bounds and window state of widgets, with one settings section per key.
 * The variants without a key pass the object name on to the "As" functions, which do the work.
 * Placement and position functions share the Left and Top entries of a section, so saving either
 * way under one key overwrites the other's position. Whatever is not in the settings falls back to
 * the widget's present value, so loading from an empty section asks for no new position. Saving
 * swallows exceptions, while loading lets them reach the caller.
 */
#include "lib/gui/FormPlacement.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// -------------------------------------------------------------------------------- window placement

namespace {

QString PlacementSection(QWidget *form, const QString &key)
{
    return QStringLiteral("ControlSize\\") + (key.isEmpty() ? form->objectName() : key);
}

// The size of the whole desktop over all screens.
QSize DesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size is invalid; callers test isValid() and then skip the
    // limits.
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
    // An exception in the middle ends the saving quietly; the entries written before it stay.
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
        // A maximized window writes no bounds, so the section keeps those from the last save in
        // another state.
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
        // Only these three states are replaced; other flags, such as the active one, stay. If both
        // entries are true, maximized wins.
        Qt::WindowStates state = current & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
        if (maximized)
            state |= Qt::WindowMaximized;
        else if (minimized)
            state |= Qt::WindowMinimized;
        // SaveFormPlacementAs writes Maximized for every window, whereas a position save never
        // does, so this entry shows that a whole window placement was stored.
        if (SettingExists(section, QStringLiteral("Maximized"), kind))
            KeepPosition(form);
        // This path ends early: the saved size is not applied and the position is not held within
        // the desktop.
        if (maximized || minimized) {
            // Moving a window ends its maximised state: the normal position is set first.
            form->move(left, top);
            form->setWindowState(state);
            return;
        }
        form->setWindowState(state);
    }
    // Read a second time because the fallbacks x() and y() may have changed with the window state
    // set above.
    left = ReadSettingInt(section, QStringLiteral("Left"), kind, form->x());
    top = ReadSettingInt(section, QStringLiteral("Top"), kind, form->y());
    int width = form->width();
    int height = form->height();
    // Without withSize the current size is kept, but for a window it still passes through the
    // limits below.
    if (withSize) {
        width = ReadSettingInt(section, QStringLiteral("Width"), kind, width);
        height = ReadSettingInt(section, QStringLiteral("Height"), kind, height);
    }
    if (isWindow) {
        // A minimum of 0 means none was set, and QWIDGETSIZE_MAX is Qt's default for no maximum.
        // The desktop limit comes last, so here it wins over the minimum.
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
            width = qMin(width, desktop.width());
            height = qMin(height, desktop.height());
            // A window beyond the right edge is moved back by its own width, so the width must be
            // final by now: left 3000 and width 800 on a 1920 wide desktop give 1120. A left of
            // 1900 is not beyond the edge and stays.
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

// Unlike SaveFormPlacementAs, this writes the position in every window state, a maximized one
// included.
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

void LoadFormPositionAs(QWidget *form, const QString &key, quint8 kind)
{
    if (!form)
        return;
    const QString section = PlacementSection(form, key);
    int left = ReadSettingInt(section, QStringLiteral("Left"), kind, form->x());
    int top = ReadSettingInt(section, QStringLiteral("Top"), kind, form->y());
    // The size is not touched, so the present width and height count: left 2500 with a 600 wide
    // window on a 1920 wide desktop becomes 1320.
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
