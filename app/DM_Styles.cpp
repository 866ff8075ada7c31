#include "app/DM_Styles.h"

TQXStyle::TQXStyle(QObject *owner, const QString &name, quint32 color, quint32 textColor)
    : QObject(owner), Color(color), TextColor(textColor)
{
    setObjectName(name);
}

TDM_Styles::TDM_Styles(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Styles"));
    constexpr quint32 clWindow = 0xFF000005, clWindowText = 0xFF000008, clHighlight = 0xFF00000D,
                      clHighlightText = 0xFF00000E, clBtnFace = 0xFF00000F, clGrayText = 0xFF000011;
    new TQXStyle(this, QStringLiteral("St_Flat_Selection"), 0xF0D8B0, clWindowText);
    new TQXStyle(this, QStringLiteral("St_Flat_FocusedSelection"), clHighlight, clHighlightText);
    new TQXStyle(this, QStringLiteral("St_Grayed"), clBtnFace, clGrayText);
    new TQXStyle(this, QStringLiteral("St_FormatSelected"), 0xE0C8A0, clWindowText);
    new TQXStyle(this, QStringLiteral("St_FormatUnselected"), clWindow, clGrayText);
    new TQXStyle(this, QStringLiteral("st_FocusedDefaultText"), clWindow, clGrayText);
    new TQXStyle(this, QStringLiteral("St_DefaultValue"), clWindow, 0x00B900);
    new TQXStyle(this, QStringLiteral("St_NotRequiredValue"), 0xEAFFEA, clWindowText);
    new TQXStyle(this, QStringLiteral("St_CalculatedValue"), 0xFEFFD2, clWindowText);
}

TQXStyle *TDM_Styles::Style(const QString &name) const
{
    for (QObject *child : children())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return qobject_cast<TQXStyle *>(child);
    return nullptr;
}

TDM_Styles &DM_Styles()
{
    static TDM_Styles *module = new TDM_Styles();
    return *module;
}
