/*
 * Keeps a list of listeners it does not own and tells them of a new colour or font and of the
 * style's end. Setting an equal value tells nobody. Both rounds walk a copy but check the live
 * list before each call, so a listener may remove itself or another meanwhile.
 */
#include "platform/ControlStyle.h"

TControlStyle::TControlStyle(QObject *parent) : QObject(parent) {}

TControlStyle::~TControlStyle()
{
    // A listener leaves the list while it is told, so take them one by one from a copy.
    const QList<TControlStyleListener *> listeners = FListeners;
    for (TControlStyleListener *listener : listeners)
        if (FListeners.contains(listener))
            listener->StyleRemoved(this);
    FListeners.clear();
}

void TControlStyle::SetColor(const QColor &value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TControlStyle::SetFont(const QFont &value)
{
    if (value == FFont)
        return;
    FFont = value;
    Changed();
}

void TControlStyle::AddListener(TControlStyleListener *listener)
{
    if (listener && !FListeners.contains(listener))
        FListeners.append(listener);
}

void TControlStyle::RemoveListener(TControlStyleListener *listener) { FListeners.removeAll(listener); }

void TControlStyle::Changed()
{
    // A listener added during the round is not in the copy and first hears of the next change.
    const QList<TControlStyleListener *> listeners = FListeners;
    for (TControlStyleListener *listener : listeners)
        if (FListeners.contains(listener))
            listener->StyleChanged(this);
}
