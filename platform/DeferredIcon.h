#pragma once
// An icon drawn on its first use: glyphs of actions that are made at start but shown only in
// windows opened later cost nothing until then.
#include <QIcon>
#include <QImage>
#include <functional>

// The icon of the image that draw makes when the icon is first painted, measured or asked whether
// it is null; a null image gives a null icon. Copies share the one drawing.
QIcon DeferredIcon(std::function<QImage()> draw);
