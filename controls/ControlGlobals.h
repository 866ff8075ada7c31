#pragma once
// Program-wide values that the controls share with the rest of the program: the pull-down delay,
// the component the open pop-up was invoked on, the flat look of lists and toolbars, and the user
// glyphs that the main window loads (filled by the shell at start-up; empty until then).
#include <QObject>
#include <QPointer>
#include <functional>

#include "records/lookups/LookUp.h" // TSetTextEvent

class TIntVector;

// Milliseconds a pull-down button must be held before its pull-down opens.
extern quint16 PullDownDelay;
// The component on which the open toolbar-style pop-up menu was invoked.
extern QPointer<QObject> PopupMenuComponent;
// Lists following the default style draw flat; set from the toolbar style.
extern bool FlatLookEnabled;
// The system menu reports the longer entry description (kept for the settings that depend on it).
extern bool HasExtendedMenuInfo;
// The number of the program's own glyphs in the glyph image list; user glyphs follow them.
extern qint32 UserGlyphFirstIndex;
// The use counts of the user glyphs, one per glyph (owned by the main window; none without one).
extern TIntVector *UserGlyphUsage;

// Clears PopupMenuComponent when it refers to component (destructors of controls call it).
void ForgetPopupMenuComponent(const QObject *component);

// Asks for a pull-down list under a screen rectangle; a pick comes back through OnSetText.
using TQXPullDownEvent =
    std::function<void(QObject *sender, TSetTextEvent onSetText, const QString &text, int x, int y, int w, int h)>;
