/*
 * Puts the fields of a fitting on the module's R_CatItem and builds R_FittDnItem with a read-only
 * table over the DN rows of that fitting. The current fitting is not stored here: the accessors
 * and the table callbacks ask R_CatItem for its linked object on each call, so whatever is linked
 * there decides what the table shows. Of() finds or makes the instance of a module. The
 * constructor ends in mode 0, so the fields stay read-only until SetMode gets the editing mode.
 */
#include "valves/CatFittItemRecords.h"

#include "lib/text/NumberedTexts.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/CatDztItemRecords.h"
#include "valves/CatDztModule.h"
#include "valves/CatFittItems.h"
#include "valves/CatFittModule.h"

namespace {

// Clears the required flag of the new field and returns the field, so that the caller can chain
// one more setter to it.
template <class F>
F *Property(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property)
{
    auto *field = NewPropertyPartField<F>(owner, record, name, caption, property);
    field->SetRequired(false);
    return field;
}

} // namespace

TCatFittItemRecords::TCatFittItemRecords(TDM_CatFitt *module)
    : QObject(module)
    , FModule(module)
{
    // Of() searches by this name, so both strings must stay equal; otherwise each call would add
    // another set of fields to the same R_CatItem.
    setObjectName(QStringLiteral("CatFittItemRecords"));
    TQXDBRecord *item = module->R_CatItem();
    item->BeginLoading();
    const struct {
        const char *Name, *Caption, *Property;
        int Length;
    } texts[] = {{"PF_Symbol", "Symbol", "DisplaySymbol", 20},
                 {"PF_Producer", "Hersteller", "DisplayProducer", 20},
                 {"PF_Description", "Beschreibung", "D_Description", 512},
                 {"PF_PictureSymbol", "Zeichnung", "PictureSymbol", 14},
                 {"PF_CatSymbol", "Bestellnummer", "CatSymbol", 20},
                 {"PF_PrefConnSymbol", "Bevorzugte Verbindung", "PrefConnSymbol", 14}};
    for (const auto &t : texts)
        Property<TPropertyStringField>(this, item, t.Name, QString::fromUtf8(t.Caption), t.Property)
            ->SetMaxLength(t.Length);
    auto *typ = Property<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Basistyp"), "D_ConstructionTyp");
    typ->SetVisible(false);
    // The type look-up belongs to the valve module. Without that module at this moment the field
    // keeps no look-up, and nothing in this class sets one later.
    if (TDM_CatDzt *valves = DM_CatDzt())
        typ->SetLookUp(valves->LUp_Types);
    // Caption 0 means there is no numbered text: PF_Visible takes the literal caption, while
    // PF_NeedOrder loads text 198969.
    const struct {
        const char *Name;
        qint64 Caption;
        const char *Property;
    } flags[] = {{"PF_NeedOrder", 198969, "NeedOrder"},
                 {"PF_Removed", 198970, "Removed"},
                 {"PF_Visible", 0, "Visible"},
                 {"PF_Fitt16", 198974, "Fitt16"}};
    for (const auto &f : flags)
        Property<TPropertyBooleanField>(this, item, f.Name,
                                        f.Caption ? LoadNumberedText(f.Caption) : QStringLiteral("Sichtbar"),
                                        f.Property);
    auto *price = Property<TPropertyFloatField>(this, item, "PF_Price", QStringLiteral("Preis"), "ItemPrice");
    price->SetNumFp(2);
    auto *size = Property<TPropertyFloatField>(this, item, "PF_Size", QStringLiteral("Größe"), "Size");
    size->SetNumFp(3);
    Property<TPropertyIntegerField>(this, item, "PF_Units", QStringLiteral("Einheit"), "Units");
    Property<TPropertyIntegerField>(this, item, "PF_NConn16", QStringLiteral("Verbindungen (16 Bit)"), "NConn16")
        ->SetReadOnly(true);
    const char *const conns[][3] = {{"PF_Conn1Type", "Erster Anschluss", "Conn1Type"},
                                    {"PF_Conn2Type", "Zweiter Anschluss", "Conn2Type"},
                                    {"PF_Conn3Type", "Dritter Anschluss", "Conn3Type"}};
    for (const auto &c : conns) {
        auto *conn = Property<TPropertyLookUpField>(this, item, c[0], QString::fromUtf8(c[1]), c[2]);
        conn->SetLookUp(module->LUp_ConnTypes);
    }
    FinishPartRecord(item);

    R_FittDnItem = NewPartRecord(this, "R_FittDnItem");
    R_FittDnItem->BeginLoading();
    Property<TPropertyIntegerField>(this, R_FittDnItem, "PF_Dn1Index", QStringLiteral("Idn"), "Dn1Index");
    Property<TPropertyStringField>(this, R_FittDnItem, "PF_DnCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol");
    Property<TPropertyFloatField>(this, R_FittDnItem, "PF_DnPrice", QStringLiteral("Preis"), "ItemPrice")->SetNumFp(2);
    FinishPartRecord(R_FittDnItem);
    GiveColumnWidths(R_FittDnItem);
    TD_DnItems = new TDBTabData(this);
    TD_DnItems->setObjectName(QStringLiteral("TD_DnItems"));
    // The count and the row object are fetched on demand. With nothing linked, or a fitting that
    // is not a TCatFittDnItem0, the table has 0 rows.
    TD_DnItems->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatFittDnItem0 *fitting = CurrentDnFitting();
        count = fitting ? fitting->GetDnCount() : 0;
    };
    TD_DnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatFittDnItem0 *fitting = CurrentDnFitting();
        object = fitting ? fitting->GetRow(row) : nullptr;
    };
    TD_DnItems->SetQXDBRecord(R_FittDnItem);
    TD_DnItems->SetReadOnly(true);
    // Has to come after R_FittDnItem is made, because SetMode walks the fields of both records.
    SetMode(0);
}

TCatFittItemRecords::~TCatFittItemRecords() = default;

TCatFittItemRecords *TCatFittItemRecords::Of(TDM_CatFitt *module)
{
    if (!module)
        return nullptr;
    // Only direct children are searched, which matches the constructor passing the module as
    // parent. The module therefore also deletes the records; callers must not.
    if (auto *records = module->findChild<TCatFittItemRecords *>(QStringLiteral("CatFittItemRecords"),
                                                                 Qt::FindDirectChildrenOnly))
        return records;
    return new TCatFittItemRecords(module);
}

TCustomQXField *TCatFittItemRecords::Field(const char *name) const
{
    return FModule->R_CatItem()->FindFieldByName(QLatin1String(name));
}

// None when nothing is linked or the linked object is of another class; the cast covers both
// cases.
TCatFittItem00 *TCatFittItemRecords::CurrentFitting() const
{
    return dynamic_cast<TCatFittItem00 *>(FModule->R_CatItem()->LinkedObject());
}

TCatFittDnItem0 *TCatFittItemRecords::CurrentDnFitting() const
{
    return dynamic_cast<TCatFittDnItem0 *>(FModule->R_CatItem()->LinkedObject());
}

// Walks every field of both records, including fields of R_CatItem added elsewhere. With mode 2
// PF_Symbol becomes editable, but PF_NConn16 matches the comparison and stays read-only; with mode
// 0 or 1 all are read-only. TD_DnItems has its own flag, which is not touched here.
void TCatFittItemRecords::SetMode(qint32 mode)
{
    const bool editing = mode == KEditMode;
    for (TQXDBRecord *record : {FModule->R_CatItem(), R_FittDnItem})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i))
                field->SetReadOnly(!editing || field == Field("PF_NConn16"));
}

// Needed after the linked fitting or its rows change, since the callbacks only answer when a view
// asks.
void TCatFittItemRecords::RowsChanged() { TD_DnItems->ResetViews(); }
