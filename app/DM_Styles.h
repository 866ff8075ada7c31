#pragma once
// The styles data module: named fill and text colours that lists, tables and controls read.
#include <QObject>
#include <QString>

class TQXStyle : public QObject {
    Q_OBJECT
public:
    TQXStyle(QObject *owner, const QString &name, quint32 color, quint32 textColor);
    quint32 Color;
    quint32 TextColor;
};

class TDM_Styles : public QObject {
    Q_OBJECT
public:
    explicit TDM_Styles(QObject *owner = nullptr);
    // The style of that name (case ignored); null when there is none.
    TQXStyle *Style(const QString &name) const;
};

// The program's styles module, made on first use.
TDM_Styles &DM_Styles();
