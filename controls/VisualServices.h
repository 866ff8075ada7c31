#pragma once
// What the controls and tables need of the application shell: the colours of the styles module,
// the hatch pattern of the glyph module and the progress window. The shell installs them at
// start-up; until then plain defaults apply (system colours, a drawn hatch, no progress window).
// InitProgram installs the colours and the hatch of the styles and glyph modules; the shell's
// progress services (called by InitProgramWindows) install the progress window, the error beep and
// the print progress.
#include <QImage>
#include <QString>
#include <functional>

struct TVisualServices {
    // The fill colour and the text colour of a named style of the styles module (St_Flat_Selection,
    // St_Grayed, St_FormatSelected, St_FormatUnselected, st_FocusedDefaultText, ...).
    std::function<quint32(const QString &style)> StyleColor;
    std::function<quint32(const QString &style)> StyleTextColor;
    // Image 0 of the glyph module's pattern list: the hatch of cells coded "-".
    std::function<QImage()> HatchPattern;
    // The progress window: message line, gauge and closing; nothing without an open window.
    std::function<void(qint32 id)> ProgressSetMessage;
    std::function<void(double percent)> ProgressSetPercent;
    std::function<void()> ProgressClose;
    // The error beep (a spin step stopped at its limit).
    std::function<void()> Beep;
};

TVisualServices &VisualServices();

// The entry points with their defaults.
quint32 StyleColor(const QString &style);
quint32 StyleTextColor(const QString &style);
QImage HatchPattern();
// The hatch drawn without the glyph module: 8 x 8 pixels, a grey diagonal on white.
QImage DefaultHatchPattern();
void ProgressSetMessage(qint32 id);
void ProgressSetPercent(double percent);
void ProgressClose();
void ErrorBeep();
