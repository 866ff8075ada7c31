/*
 * Translates a field's alignment and edit colours into what a combo or list box can take, for the
 * choice-box template to call.
 */
#include "controls/gui/databound/QXDBChoiceBox.h"

#include "platform/SystemColors.h"
#include "records/fields/QXField.h"
#include "records/record/QXDBRecord.h"

int FieldItemAlignment(TCustomQXField *field)
{
    const Qt::Alignment alignment = AlignmentExToAlignment(field->Alignment());
    // Right is tested first, then centre; anything else gives 0.
    return alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 2 : 0;
}

void ApplyFieldEditColors(QWidget *box, TCustomQXField *field)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, ToQColor(field->GetEditBackgroundColor()));
    p.setColor(QPalette::Text, ToQColor(field->GetEditFontColor()));
    box->setPalette(p);
}
