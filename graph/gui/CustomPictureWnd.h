#pragma once
// Small read-only views of a whole drawing scaled to fit (hints, catalogue windows, item editors).
// TCustomPictureWnd paints the picture (not owned; a freed picture is forgotten) inside a frame in
// BorderColor, fitted with Margin per cent around it or at a fixed zoom Scale (per cent, 0 = fit),
// grey while Grayed. Its context menu is the shared picture pop-up; its hint shows only while
// hints are switched on. TPictureWnd shows the drawing of a block catalogue item named by its symbol.
#include "graph/module/PictureViewMapping.h"

#include <QPointer>
#include <QWidget>

class TVectPicture;

class TCustomPictureWnd : public QWidget {
    Q_OBJECT
public:
    explicit TCustomPictureWnd(QWidget *parent = nullptr);
    ~TCustomPictureWnd() override;

    TVectPicture *Picture() const;
    void SetPicture(TVectPicture *picture);
    qint32 BorderColor() const { return FBorderColor; }
    void SetBorderColor(qint32 color);
    qint32 Scale() const { return FScale; }
    // Stores the absolute value (the most negative integer counts as 0).
    void SetScale(qint32 scale);
    bool Grayed() const { return FGrayed; }
    void SetGrayed(bool grayed);
    qint32 Margin() const { return FMargin; }
    void SetMargin(qint32 margin);

    // The mapping the next painting uses (none without a picture or while it updates).
    bool CurrentMapping(TPictureViewMapping &mapping) const;
    // Changes of the picture reference (tests count reloads).
    int PictureChanges() const { return FPictureChanges; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The picture pop-up of the shared pop-up module.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<QObject> FPicture;
    qint32 FBorderColor = 0;
    qint32 FScale = 0;
    bool FGrayed = false;
    qint32 FMargin = 10;
    int FPictureChanges = 0;
};

class TPictureWnd : public TCustomPictureWnd {
    Q_OBJECT
public:
    explicit TPictureWnd(QWidget *parent = nullptr);

    QString PictureSymbol() const { return FPictureSymbol; }
    // A different symbol is looked up as the reference "¤" + symbol + "¤"; none found shows
    // nothing. Without a hint of its own the view's hint becomes that reference.
    void SetPictureSymbol(const QString &symbol);

private:
    QString FPictureSymbol;
};
