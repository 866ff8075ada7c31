#pragma once
// A shared style of controls: a colour and a font that several controls take over. Controls that
// follow a style join its listener list; the style tells them when it changes and when it goes, so
// a control and its style may be freed in either order.
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>

class TControlStyle;

class TControlStyleListener {
public:
    virtual ~TControlStyleListener() = default;
    virtual void StyleChanged(TControlStyle *style) = 0;
    // The style is being destroyed: the listener drops every reference to it.
    virtual void StyleRemoved(TControlStyle *style) = 0;
};

class TControlStyle : public QObject {
    Q_OBJECT
public:
    explicit TControlStyle(QObject *parent = nullptr);
    ~TControlStyle() override;

    QColor Color() const { return FColor; }
    void SetColor(const QColor &value);
    QFont Font() const { return FFont; }
    void SetFont(const QFont &value);

    // A listener is in the list at most once.
    void AddListener(TControlStyleListener *listener);
    void RemoveListener(TControlStyleListener *listener);
    bool HasListener(const TControlStyleListener *listener) const { return FListeners.contains(listener); }

private:
    void Changed();
    QColor FColor;
    QFont FFont;
    QList<TControlStyleListener *> FListeners;
};
