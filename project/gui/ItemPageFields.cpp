#include "project/gui/ItemPageFields.h"

#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

TCustomQXField *RecordField(const TQXDBRecord *record, const char *name)
{
    return record ? record->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

QList<QWidget *> AddFieldRows(QGridLayout *grid, const QList<TCustomQXField *> &fields,
                              const TFieldCaptionFallback &fallback)
{
    QList<QWidget *> controls;
    QWidget *parent = grid->parentWidget();
    for (TCustomQXField *field : fields) {
        if (!field)
            continue;
        QLabel *label = nullptr;
        if (const QString caption = fallback && field->GetCaption().isEmpty() ? fallback(field) : QString();
            !caption.isEmpty()) {
            // The page's own caption still hides and shows with its field.
            auto *own = new TQXDBLabel(parent);
            // The layout sizes the caption; sized to its text it would reach under the control.
            own->AutoSize = false;
            own->SetCaption(caption);
            own->SetBoundField(field);
            label = own;
        } else {
            auto *bound = new TQXDBCaptionLabel(parent);
            bound->AutoSize = false;
            bound->SetBoundField(field);
            label = bound;
        }
        auto *units = new TQXDBUnitsLabel(parent);
        units->SetBoundField(field);
        QWidget *control = nullptr;
        // Look-up fields, and number fields that keep a pick list's entry, are picked from their list.
        if (dynamic_cast<TCustomLookUpField *>(field) ||
            (field->LookUp() && field->ValueMode() != TValueMode::vmDefault)) {
            auto *combo = new TQXDBLookUpComboBox(parent);
            combo->SetBoundField(field);
            combo->setObjectName(QStringLiteral("CB_") + field->objectName().mid(3));
            control = combo;
        } else {
            auto *edit = new TQXDBEdit(parent);
            edit->SetBoundField(field);
            edit->setObjectName(QStringLiteral("ED_") + field->objectName().mid(3));
            control = edit;
        }
        const int row = grid->rowCount();
        // Every caption sits at the height of its control, whatever kind of label shows it.
        grid->addWidget(label, row, 0, Qt::AlignVCenter);
        grid->addWidget(control, row, 1);
        grid->addWidget(units, row, 2, Qt::AlignVCenter);
        controls.append(control);
    }
    return controls;
}

void LetCaptionsGiveWay(QGridLayout *grid)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem *item = grid->itemAtPosition(row, 0);
        auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
        if (!label)
            continue;
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
        label->setMinimumWidth(std::min(label->sizeHint().width(), 120));
        if (auto *own = qobject_cast<TQXLabel *>(label); own && label->toolTip().isEmpty())
            label->setToolTip(own->GetLabelText());
    }
    // The room left over goes to the captions first.
    for (int column = 1; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 0);
    grid->setColumnStretch(0, 1);
}
