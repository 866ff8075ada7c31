#pragma once
// Named styles of view formats: choosing a kept style for a format and keeping the format's
// settings as a new style. The style catalogue installs the operations at start-up; until then a
// format has no styles (nothing is chosen or kept).
#include <functional>

class QWidget;
class TCustomItemViewFormat;

struct TViewFormatStyleHooks {
    // True when a style was chosen and applied.
    std::function<bool(TCustomItemViewFormat &format, QWidget *context)> SelectStyle;
    // Offers the format's current settings as a new style.
    std::function<void(TCustomItemViewFormat &format, bool flag)> SaveStyle;
};

TViewFormatStyleHooks &ViewFormatStyleHooks();
bool SelectViewFormatStyle(TCustomItemViewFormat &format, QWidget *context);
void SaveViewFormatStyle(TCustomItemViewFormat &format, bool flag);
