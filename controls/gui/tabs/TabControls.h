#pragma once
// A tab control whose tabs show a hint each and can show pictures only, a page control with page
// hints and optional captionless tabs, and a notebook whose pages follow a tab set.
#include "controls/gui/tabs/TabSets.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

class TImageList;

// The tab width without captions: the image width + 8 (tabs at the top or bottom) or + 14 (at
// the left or right), else the tab height.
int CaptionlessTabWidth(int imageWidth, bool horizontal, int tabHeight);

class TCustomQXTabControl : public QTabBar {
    Q_OBJECT
public:
    explicit TCustomQXTabControl(QWidget *parent = nullptr);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    // The designed tab texts (caption "|" hint).
    QStringList DesignedTabs;
    QPointer<TImageList> Images;
    int TabHeight = 0;
    // Applies the captions after loading.
    void Loaded();
    int TabWidth() const { return FTabWidth; }

protected:
    QSize tabSizeHint(int index) const override;
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool FShowCaption = false;
    int FTabWidth = 0;
    int FHot = -1;
    QString FDesignedHint;
};

class TQXTabControl : public TCustomQXTabControl {
    Q_OBJECT
public:
    using TCustomQXTabControl::TCustomQXTabControl;
};

class TQXPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TQXPageControl(QWidget *parent = nullptr);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    QPointer<TImageList> Images;
    // The hint of each page (by page index).
    QStringList PageHints;
    void Loaded();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FShowCaption = true;
    int FHot = -1;
    QString FDesignedHint;
};

class TQXNotebook : public QStackedWidget {
    Q_OBJECT
public:
    explicit TQXNotebook(QWidget *parent = nullptr);
    TCustomQXTabSet0 *QXTabSet() const { return FTabSet.data(); }
    void SetQXTabSet(TCustomQXTabSet0 *tabSet);
    // Brings the page that holds control to the front (turning the tab set); false when no page
    // holds it.
    bool ShowControl(QWidget *control);

private:
    QPointer<TCustomQXTabSet0> FTabSet;
};
