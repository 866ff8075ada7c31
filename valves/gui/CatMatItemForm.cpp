/*
 * Shows four fields of a material record as captions with read-only edits. MatItemForm reuses the
 * catalogue's open window or replaces one of another class, then BindRecord copies captions and
 * texts into it. The texts are copies, so a changed record shows only after BindRecord runs again.
 */
#include "valves/gui/CatMatItemForm.h"

#include "records/fields/QXFieldCore.h"
#include "catalogue/catalogues/CustomCat.h"
#include "records/record/QXDBRecord.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TF_CatMatItem::TF_CatMatItem(QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_CatMatItem"));
    auto *layout = new QFormLayout(this);
    // The pointers come in by reference, so the call fills the window's own members, which
    // BindRecord relies on.
    auto pair = [this, layout](const char *name, QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("E_") + QString::fromLatin1(name));
        edit->setReadOnly(true);
        layout->addRow(label, edit);
    };
    pair("Symbol", L_Symbol, E_Symbol);
    pair("Description", L_Description, E_Description);
    pair("Producer", L_Producer, E_Producer);
    pair("Typ", L_Typ, E_Typ);
}

void TF_CatMatItem::BindRecord(TCustomQXDBRecord *record)
{
    FRecord = record;
    const struct {
        const char *Field;
        QLabel *Label;
        QLineEdit *Edit;
    } pairs[] = {{"PF_Symbol", L_Symbol, E_Symbol},
                 {"PF_Description", L_Description, E_Description},
                 {"PF_Producer", L_Producer, E_Producer},
                 {"PF_Typ", L_Typ, E_Typ}};
    for (const auto &p : pairs) {
        // A null record gives a null field for each pair, which clears the whole window.
        TCustomQXField *field = record ? record->FindFieldByName(QString::fromLatin1(p.Field)) : nullptr;
        p.Label->setText(field ? field->GetCaption() : QString());
        p.Edit->setText(field ? field->GetDisplayText() : QString());
        p.Edit->setEnabled(field != nullptr);
    }
}

QObject *MatItemForm(TCustomCat *cat, TCustomQXDBRecord *record, QObject *owner)
{
    auto *shown = qobject_cast<TF_CatMatItem *>(cat->GetItemForm());
    if (!shown) {
        // Reached with a window of another class or with null, where delete does nothing.
        delete cat->GetItemForm();
        shown = new TF_CatMatItem(owner);
    }
    shown->BindRecord(record);
    return shown;
}
