#include "project/gui/ItemPageFields.h"

#include "controls/gui/QXDBComboBoxes.h"
#include "controls/gui/QXDBEdit.h"
#include "controls/gui/QXDBLabels.h"
#include "records/fields/LookUpFields.h"
#include "records/record/QXDBRecord.h"

#include <QGridLayout>

TCustomQXField *RecordField(const TQXDBRecord *record, const char *name)
{
    return record ? record->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

QList<QWidget *> AddFieldRows(QGridLayout *grid, const QList<TCustomQXField *> &fields)
{
    QList<QWidget *> controls;
    QWidget *parent = grid->parentWidget();
    for (TCustomQXField *field : fields) {
        if (!field)
            continue;
        auto *label = new TQXDBCaptionLabel(parent);
        label->SetBoundField(field);
        QWidget *control = nullptr;
        if (dynamic_cast<TCustomLookUpField *>(field)) {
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
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        controls.append(control);
    }
    return controls;
}
