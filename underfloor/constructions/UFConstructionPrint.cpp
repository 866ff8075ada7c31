/*
 * Lays out the result page as three stacked rows, each either a catalogue block scaled to the body
 * width or a plain list of fields. The peripheral-zone field selects both the block names and the
 * field lists. Drawing asks for each row's height in lines, fills a cell of that height and moves
 * down by it. Texts come from the module's records when the page is drawn, so a calculation has to
 * be finished before printing.
 */
#include "underfloor/constructions/UFConstructionPrint.h"

#include "lib/text/TextMarkup.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/constructions/UFPrintBlocksSeam.h"

#include <QPainter>

#include <cmath>

TUFConstructionPrint::TUFConstructionPrint(TDM_CatUFRadiators *module) : TDocPrintData(module), FModule(module)
{
    setObjectName(QStringLiteral("TD_Print"));
    JobTitle = QStringLiteral("UFRadCalcResPrint");
}

TUFConstructionPrint::~TUFConstructionPrint() = default;

QString TUFConstructionPrint::RowBlock(qint32 row) const
{
    // The setting is read at each call, so it has to stay the same while a page is measured and
    // drawn.
    const bool border = FModule->PF_BorderZone->GetAsBoolean();
    switch (row) {
    case 0: return QStringLiteral("GP_RES_ROOM");
    case 1: return border ? QStringLiteral("GP_RES_B") : QStringLiteral("GP_RES");
    case 2: return border ? QStringLiteral("GP_RES_RZUT_B") : QStringLiteral("GP_RES_RZUT");
    default: return {};
    }
}

QStringList TUFConstructionPrint::RowFields(qint32 row) const
{
    switch (row) {
    case 0:
        return {QStringLiteral("PF_RoomSymbol"), QStringLiteral("PF_RoomDescription"), QStringLiteral("PF_Remarks"),
                QStringLiteral("PF_Ts"), QStringLiteral("PF_dT"), QStringLiteral("PF_TiTop"),
                QStringLiteral("PF_Tibottom"), QStringLiteral("PF_Dn")};
    case 1: {
        QStringList fields{QStringLiteral("PF_RTop"), QStringLiteral("PF_RBottom"), QStringLiteral("PF_T"),
                           QStringLiteral("PF_Qtop"), QStringLiteral("PF_Qtopg"), QStringLiteral("PF_Qbottom"),
                           QStringLiteral("PF_Alfatop"), QStringLiteral("PF_Alfabottom"), QStringLiteral("PF_Ttop"),
                           QStringLiteral("PF_Tbottom")};
        if (FModule->PF_BorderZone->GetAsBoolean())
            fields << QStringLiteral("PF_Tp") << QStringLiteral("PF_Qtopb") << QStringLiteral("PF_Qtopgb")
                   << QStringLiteral("PF_Qbottomb") << QStringLiteral("PF_Ttopb") << QStringLiteral("PF_Tbottomb");
        return fields;
    }
    case 2: {
        QStringList fields{QStringLiteral("PF_Qo"), QStringLiteral("PF_F"), QStringLiteral("PF_L")};
        if (FModule->PF_BorderZone->GetAsBoolean())
            fields << QStringLiteral("PF_Qop") << QStringLiteral("PF_Fp") << QStringLiteral("PF_Lp");
        fields << QStringLiteral("PF_Lcon") << QStringLiteral("PF_Fc") << QStringLiteral("PF_Lc")
               << QStringLiteral("PF_Qoc") << QStringLiteral("PF_G") << QStringLiteral("PF_dP");
        return fields;
    }
    default:
        return {};
    }
}

namespace {
TCustomQXField *FindField(TDM_CatUFRadiators *module, const QString &name)
{
    // The order decides: a name found in more than one record gives the field of the first, the
    // calculation data before the results and the construction last.
    for (TQXDBRecord *record : {module->R_CalcData, module->R_CalcRes, module->R_CatItem()})
        if (TCustomQXField *field = record->FindFieldByName(name))
            return field;
    return nullptr;
}
} // namespace

QString TUFConstructionPrint::FieldText(const QString &fieldName) const
{
    TCustomQXField *field = FindField(FModule, fieldName);
    return field ? field->GetDisplayText().trimmed() : QString();
}

qint32 TUFConstructionPrint::RowLines(qint32 row, qint32 bodyWidth, qint32 lineHeight) const
{
    // Guards the division below; a row then counts as one line.
    if (lineHeight < 1)
        return 1;
    TUFPrintBlocks *blocks = UFPrintBlocks();
    const QSizeF size = blocks ? blocks->BlockSize(RowBlock(row)) : QSizeF();
    // One line per field and a blank one to separate the rows: row 0 has 8 fields and takes 9
    // lines.
    if (size.isEmpty())
        return qint32(RowFields(row).size()) + 1;
    // The proportions are kept: a block of 200 by 50 at a body width of 1000 is 250 high. With
    // lines of 40 that is 6.25, rounded to 6; 6 lines give only 240, so the row takes 7.
    const double height = size.height() * bodyWidth / size.width();
    const qint32 lines = qint32(std::lround(height / lineHeight));
    return lines * lineHeight < height ? lines + 1 : lines;
}

bool TUFConstructionPrint::BeginPrint(QPainter &canvas, bool preview, bool paginate)
{
    const bool ok = TDocPrintData::BeginPrint(canvas, preview, paginate);
    // Set after the base call, so the count ends as one page whatever the base put there.
    if (paginate)
        PageCount = 1;
    return ok;
}

void TUFConstructionPrint::DrawBody(qint32)
{
    if (!Canvas)
        return;
    QPainter &canvas = *Canvas;
    // Measured for the canvas's own device, so the ascent matches the resolution the text is drawn
    // at.
    const QFontMetrics metrics(canvas.font(), canvas.device());
    TUFPrintBlocks *blocks = UFPrintBlocks();
    qint32 top = 0;
    for (qint32 row = 0; row < KRows; ++row) {
        const qint32 lines = RowLines(row, BodyWidth, LineHeight);
        const QRect cell(0, top, BodyWidth, lines * LineHeight);
        const QString block = RowBlock(row);
        // The same test as in RowLines, so the row's height and the way it is drawn agree.
        if (blocks && !blocks->BlockSize(block).isEmpty()) {
            blocks->DrawBlock(block, canvas, cell, [this](const QString &name) { return FieldText(name); });
        } else {
            // The default drawing: caption, value and units of each field.
            qint32 y = top;
            for (const QString &name : RowFields(row)) {
                TCustomQXField *field = FindField(FModule, name);
                // A name without a field takes no line here although RowLines counted it; the
                // space is left at the row's end.
                if (!field)
                    continue;
                const QString line = MarkupToUnicode(field->GetCaption(), true) + QStringLiteral(": ") +
                                     FieldText(name) + QLatin1Char(' ') + MarkupToUnicode(field->GetUnits(), true);
                // The text is placed by its baseline, so the ascent brings its top to y.
                canvas.drawText(0, y + metrics.ascent(), line.trimmed());
                y += LineHeight;
            }
        }
        // Moves on by the reserved height, not by the lines really drawn, so the next row starts
        // where its cell was planned.
        top += lines * LineHeight;
    }
}
