#pragma once
// A second, simpler view of a table: a drawn grid that shows the same lines cell by cell, header
// lines in the top rows.
#include "tables/TabView.h"

#include <QPointer>
#include <QTableWidget>

class TCustomTabData;

class TTabGrid : public QTableWidget, public TTabView {
    Q_OBJECT
public:
    explicit TTabGrid(QWidget *parent = nullptr);
    ~TTabGrid() override;

    TCustomTabData *TabData() const { return FTabData.data(); }
    void SetTabData(TCustomTabData *table);
    // Text of grid cell (Col, Row): header lines unmasked, then the rows.
    void GetCellText(qint32 col, qint32 row, QString &text);
    // The cut of one cell out of a line text.
    static QString CellOfLine(const QString &line, qint32 col, QChar separator);
    void Rebuild();
    qint32 FixedRows() const { return FFixedRows; }

    // TTabView
    QObject *ViewObject() override { return this; }
    bool IsTableWindow() const override { return false; }
    void SetViewTabData(TCustomTabData *table) override;
    void SetViewVisible(bool visible) override {}

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<TCustomTabData> FTabData;
    qint32 FFixedRows = 0;
};
