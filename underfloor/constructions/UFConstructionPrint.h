#pragma once
// The printout of the stand-alone construction calculation (TD_Print, "UFRadCalcResPrint"): one
// page of three block rows of the system blocks catalogue: row 0 "GP_RES_ROOM", row 1 "GP_RES"
// ("GP_RES_B" with the peripheral zone on), row 2 "GP_RES_RZUT" ("GP_RES_RZUT_B"). A block's texts
// take the fields of the construction module's R_CatItem, R_CalcData and R_CalcRes. A row's
// height is the block's height at the body width, rounded to whole lines and one line more when
// the rounding shortened it. A missing block (or no blocks at all, UFPrintBlocksSeam) leaves the
// row to its default drawing: the captions, values and units of the row's fields, one per line.
#include "tables/PrintData.h"

#include <QStringList>

class TDM_CatUFRadiators;

class TUFConstructionPrint : public TDocPrintData {
    Q_OBJECT
public:
    static constexpr qint32 KRows = 3;

    explicit TUFConstructionPrint(TDM_CatUFRadiators *module);
    ~TUFConstructionPrint() override;

    // The block name of a row for the module's peripheral-zone setting.
    QString RowBlock(qint32 row) const;
    // The fields a row shows in its default drawing.
    QStringList RowFields(qint32 row) const;
    // The display text of a field of the three records ("" for an unknown name).
    QString FieldText(const QString &fieldName) const;
    // A row's printed lines for a body width and line height (device pixels).
    qint32 RowLines(qint32 row, qint32 bodyWidth, qint32 lineHeight) const;

    qint32 GetRowCount() override { return KRows; }
    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override;
    void DrawBody(qint32 pageIndex) override;

private:
    TDM_CatUFRadiators *FModule;
};
