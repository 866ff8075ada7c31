/*
 * Builds a grid of edits, five layers by four values, whose fields are looked up by names put
 * together from the class's two name tables. The constructor makes and binds headings, captions
 * and edits once; afterwards UpdateControls has each edit read its field again. The edits lie in
 * one list, layer by layer, and Edit turns a layer and a value into a position in it, so the order
 * of creation and that formula must stay in step.
 */
#include "underfloor/gui/CatUFRadiatorSimpleConstructionForm.h"

#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <QGridLayout>
#include <QLabel>

namespace {
// A column heading: the caption and the units of the first layer's field of that column.
QString Heading(TCustomQXField *field)
{
    if (!field)
        return QString();
    QString text = MarkupToUnicode(field->GetCaption(), true);
    // The units go on a second line in brackets; a field without units gets no empty brackets.
    if (const QString units = MarkupToUnicode(field->GetUnits(), true); !units.isEmpty())
        text += QStringLiteral("\n[") + units + QLatin1Char(']');
    return text;
}
} // namespace

TF_CatUFRadiatorSimpleConstruction::TF_CatUFRadiatorSimpleConstruction(TDM_CatUFRadiators *module, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("F_CatUFRadiatorSimpleConstruction"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    TQXDBRecord *record = module ? module->R_DatSystem : nullptr;
    const auto field = [record](int layer, int value) -> TCustomQXField * {
        // Layer 1 and value 2 give "PF_UFSystemBoardLambda". Without a record the lookup gives
        // null, which Heading turns into an empty text.
        const QString name = QStringLiteral("PF_UFSystem") + QString::fromLatin1(KLayers[layer]) +
                             QString::fromLatin1(KValues[value]);
        return record ? record->FindFieldByName(name) : nullptr;
    };
    // Headings over the values; the symbol column has the layer's caption in its row.
    const int widths[4] = {150, 70, 70, 70};
    for (int value = 1; value < 4; ++value) {
        // The ceiling's conductivity is the one entered: its caption serves the column.
        auto *heading = new QLabel(Heading(field(value == 2 ? 4 : 0, value)), this);
        heading->setObjectName(QStringLiteral("L_") + QString::fromLatin1(KValues[value]));
        heading->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // Column 0 belongs to the layer captions, so value 1 (D) stands in column 2.
        grid->addWidget(heading, 0, value + 1);
    }
    for (int layer = 0; layer < 5; ++layer) {
        auto *caption = new TQXDBCaptionLabel(this);
        caption->setObjectName(QStringLiteral("L_") + QString::fromLatin1(KLayers[layer]));
        caption->SetBoundField(field(layer, 0));
        // Measured after the binding, so that a caption coming from the field counts.
        caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(caption->GetLabelText()) + 8);
        grid->addWidget(caption, layer + 1, 0);
        for (int value = 0; value < 4; ++value) {
            auto *edit = new TQXDBEdit(this);
            edit->setObjectName(QStringLiteral("E_UFSystem") + QString::fromLatin1(KLayers[layer]) +
                                QString::fromLatin1(KValues[value]));
            edit->SetBoundField(field(layer, value));
            edit->setFixedWidth(widths[value]);
            grid->addWidget(edit, layer + 1, value + 1, Qt::AlignLeft);
            FEdits.append(edit);
        }
    }
    // Cells are used up to column 4 and row 5; the next column and row take the spare space and
    // keep the grid at the top left.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(6, 1);
}

TF_CatUFRadiatorSimpleConstruction::~TF_CatUFRadiatorSimpleConstruction() = default;

TQXDBEdit *TF_CatUFRadiatorSimpleConstruction::Edit(int layer, int value) const
{
    // Layer 2 and value 3 give position 11. Both ranges are checked because value 4 of layer 0
    // would otherwise return the first edit of layer 1.
    return layer >= 0 && layer < 5 && value >= 0 && value < 4 ? FEdits.value(layer * 4 + value) : nullptr;
}

void TF_CatUFRadiatorSimpleConstruction::UpdateControls()
{
    for (TQXDBEdit *edit : std::as_const(FEdits))
        edit->UpdateFromField();
}
