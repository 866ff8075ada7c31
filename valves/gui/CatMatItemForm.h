#pragma once
// The edit form of plain material catalogue items (symbol, description, producer, type), which
// other catalogues' item windows reuse. The valves subsystem completes it; here it shows the four
// fields of the record it is bound to.
#include "controls/gui/forms/BarForm.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>

class QLabel;
class QLineEdit;

class TF_CatMatItem : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatMatItem(QObject *owner = nullptr);

    QLabel *L_Symbol = nullptr, *L_Description = nullptr, *L_Producer = nullptr, *L_Typ = nullptr;
    QLineEdit *E_Symbol = nullptr, *E_Description = nullptr, *E_Producer = nullptr, *E_Typ = nullptr;

    // Binds the captions and edits to the record's fields "PF_Symbol", "PF_Description",
    // "PF_Producer" and "PF_Typ" (a missing field leaves its pair empty and disabled).
    void BindRecord(TCustomQXDBRecord *record);
    TCustomQXDBRecord *Record() const { return FRecord.data(); }

private:
    QPointer<TCustomQXDBRecord> FRecord;
};

class TCustomCat;
// The material item window of a catalogue, bound to the record; the open one is kept.
QObject *MatItemForm(TCustomCat *cat, TCustomQXDBRecord *record, QObject *owner);
