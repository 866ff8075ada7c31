#pragma once
// The styles data module: named fill and text colours (and a few fonts) that lists, tables and
// controls read, and the markup prefix that shows a default value in its colour.
#include <QHash>
#include <QObject>
#include <QString>

// Colours are 0x00BBGGRR; system colours 0xFF0000nn; KNoStyleColor leaves the colour unset.
constexpr quint32 KNoStyleColor = 0x1FFFFFFF;

class TQXStyle : public QObject {
    Q_OBJECT
public:
    TQXStyle(QObject *owner, const QString &name, quint32 color, quint32 textColor);
    quint32 Color;
    quint32 TextColor;
    // The style's font; an empty family keeps the control's own.
    QString FontName;
    int FontSize = 0;
    bool Bold = false;
    bool Underline = false;
};

class TDM_Styles : public QObject {
    Q_OBJECT
public:
    explicit TDM_Styles(QObject *owner = nullptr);
    // The style of that name (case ignored); null when there is none.
    TQXStyle *Style(const QString &name) const;
    // "!C", the text colour of St_DefaultValue as a decimal integer, and "¤".
    QString DefaultValueTag() const { return FDefaultValueTag; }

private:
    QString FDefaultValueTag;
    // Styles by lower-cased name.
    QHash<QString, TQXStyle *> FByName;
};

// The program's styles module, made on first use.
TDM_Styles &DM_Styles();
