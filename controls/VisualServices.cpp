/*
 * Gives controls one place to ask for style colours, the hatch, progress display and the beep.
 * Each function looks at its hook in the shared TVisualServices at every call and uses it when
 * set; otherwise colours and hatch fall back to defaults and the rest do nothing.
 */
#include "controls/VisualServices.h"

#include "controls/LinesDataSource.h"

TVisualServices &VisualServices()
{
    // Created on the first call, so hooks can be installed at any point of start-up.
    static TVisualServices services;
    return services;
}

quint32 StyleColor(const QString &style)
{
    if (VisualServices().StyleColor)
        return VisualServices().StyleColor(style);
    if (style.compare(QLatin1String("St_Grayed"), Qt::CaseInsensitive) == 0)
        return LineColors::clBtnFace;
    // Matches by prefix, so St_Flat_Selection gets the highlight colour.
    if (style.startsWith(QLatin1String("St_Flat"), Qt::CaseInsensitive))
        return LineColors::clHighlight;
    return LineColors::clWindow;
}

quint32 StyleTextColor(const QString &style)
{
    if (VisualServices().StyleTextColor)
        return VisualServices().StyleTextColor(style);
    if (style.compare(QLatin1String("st_FocusedDefaultText"), Qt::CaseInsensitive) == 0)
        return LineColors::clGrayText;
    return LineColors::clWindowText;
}

QImage DefaultHatchPattern()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Runs from the bottom left (0, 7) to the top right (7, 0).
    for (int i = 0; i < 8; ++i)
        image.setPixel(i, 7 - i, qRgb(128, 128, 128));
    return image;
}

QImage HatchPattern()
{
    if (VisualServices().HatchPattern) {
        QImage image = VisualServices().HatchPattern();
        // An installed hook may still return a null image; the drawn hatch then stands in.
        if (!image.isNull())
            return image;
    }
    return DefaultHatchPattern();
}

void ProgressSetMessage(qint32 id)
{
    if (VisualServices().ProgressSetMessage)
        VisualServices().ProgressSetMessage(id);
}

void ProgressSetPercent(double percent)
{
    if (VisualServices().ProgressSetPercent)
        VisualServices().ProgressSetPercent(percent);
}

void ProgressClose()
{
    if (VisualServices().ProgressClose)
        VisualServices().ProgressClose();
}

void ErrorBeep()
{
    if (VisualServices().Beep)
        VisualServices().Beep();
}
