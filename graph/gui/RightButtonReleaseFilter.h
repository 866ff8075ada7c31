#pragma once
// Swallows the release of the right mouse button over watched windows. The drawing window
// installs it after the right button ended a drawing, so that the release does not open the
// window's context menu as well. Releases elsewhere, and every other event, pass on.
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class TRightButtonReleaseFilter : public QObject {
    Q_OBJECT
public:
    explicit TRightButtonReleaseFilter(QObject *parent = nullptr);

    void Watch(QWidget *window);
    void Unwatch(QWidget *window);
    // A point (screen coordinates) lies in a watched window: from its screen origin to origin
    // plus width and height, the right and bottom edges excluded.
    bool IsPointOverWatchedWindow(const QPoint &global) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> FWindows;
};
