/*
 * Passes style choice and style keeping to hooks held in one shared static; each hook is tested
 * first, because calling an empty std::function throws.
 */
#include "records/viewformats/ViewFormatStyles.h"

TViewFormatStyleHooks &ViewFormatStyleHooks()
{
    static TViewFormatStyleHooks hooks;
    return hooks;
}

bool SelectViewFormatStyle(TCustomItemViewFormat &format, QWidget *context)
{
    const auto &hook = ViewFormatStyleHooks().SelectStyle;
    return hook ? hook(format, context) : false;
}

void SaveViewFormatStyle(TCustomItemViewFormat &format, bool flag)
{
    if (const auto &hook = ViewFormatStyleHooks().SaveStyle)
        hook(format, flag);
}
