/*
 * Presents the device switches of a visibility node as Boolean record fields. A field keeps only a
 * property name; on each read or write it finds the matching getter or setter in a table and calls
 * it on the node linked at that moment, so the value lives in the node alone. The module builds
 * the records, attaches the fields to them and is shared through one accessor.
 */
#include "records/VisibilityFormatModule.h"

#include "lib/ObjectStream.h"
#include "records/FieldValueList.h"
#include "records/ViewFormats.h"

namespace {

// Answers null both when nothing is linked and when the linked object is of another class, such as
// a label node.
TCustomItemViewVisibilityFormat *BoundNode(const TCustomQXField &field)
{
    return dynamic_cast<TCustomItemViewVisibilityFormat *>(field.GetLinkedObject());
}

// Ties a property name to its getter and setter through member pointers, so one field class can
// serve every switch.
struct TSwitch {
    const char *Name;
    bool (TCustomItemViewVisibilityFormat::*Get)() const;
    void (TCustomItemViewVisibilityFormat::*Set)(bool);
};

// Compares the characters and not the addresses, and answers null for an unknown name.
const TSwitch *FindSwitch(const char *name)
{
    static const TSwitch switches[] = {
        {"IVAll", &TCustomItemViewVisibilityFormat::GetIVAll, &TCustomItemViewVisibilityFormat::SetIVAll},
        {"IVScreen", &TCustomItemViewVisibilityFormat::GetIVScreen, &TCustomItemViewVisibilityFormat::SetIVScreen},
        {"IVPrinter", &TCustomItemViewVisibilityFormat::GetIVPrinter, &TCustomItemViewVisibilityFormat::SetIVPrinter},
        {"IVFile", &TCustomItemViewVisibilityFormat::GetIVFile, &TCustomItemViewVisibilityFormat::SetIVFile},
        {"IVExcel", &TCustomItemViewVisibilityFormat::GetIVExcel, &TCustomItemViewVisibilityFormat::SetIVExcel},
        {"IVNo", &TCustomItemViewVisibilityFormat::GetIVNo, &TCustomItemViewVisibilityFormat::SetIVNo},
    };
    for (const TSwitch &s : switches)
        if (qstrcmp(s.Name, name) == 0)
            return &s;
    return nullptr;
}

} // namespace

// Keeps the pointer to the property name without copying the text, so the text must outlive the
// field.
TVisibilityPropertyField::TVisibilityPropertyField(QObject *owner, const QString &name, const char *property)
    : TQXField(owner)
    , FProperty(property)
{
    setObjectName(name);
}

bool TVisibilityPropertyField::GetAsBoolean()
{
    const TSwitch *s = FindSwitch(FProperty);
    TCustomItemViewVisibilityFormat *node = BoundNode(*this);
    // An unknown name or a missing node reads as false. A field made with "IVFile" ends up calling
    // GetIVFile on the node.
    return s && node && (node->*s->Get)();
}

void TVisibilityPropertyField::SetAsBoolean(bool value)
{
    const TSwitch *s = FindSwitch(FProperty);
    if (TCustomItemViewVisibilityFormat *node = BoundNode(*this); s && node)
        (node->*s->Set)(value);
}

QString TVisibilityPropertyField::GetAsString()
{
    return GetAsBoolean() ? QStringLiteral("T") : QStringLiteral("N");
}

// The tag goes before the value so that a reader knows what follows. Without a node, false is
// written.
void TVisibilityPropertyField::WriteValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::Boolean);
    stream.WriteBoolean(GetAsBoolean());
}

TDM_VisibilityFormat::TDM_VisibilityFormat(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_VisibilityFormat"));
    auto makeRecord = [this](const char *name) {
        auto *record = new TQXDBRecord(this);
        record->setObjectName(QLatin1String(name));
        return record;
    };
    R_ItemVisility = makeRecord("R_ItemVisility");
    // Pairs of field object name and property name. The literals last as long as the program,
    // which the stored property pointer relies on.
    static const char *const stored[][2] = {{"PF_IVAll", "IVAll"},         {"PF_IVScreen", "IVScreen"},
                                            {"PF_IVPrinter", "IVPrinter"}, {"PF_IVFile", "IVFile"},
                                            {"PF_IVExcel", "IVExcel"},     {"PF_IVNo", "IVNo"}};
    for (const auto &entry : stored)
        (new TVisibilityPropertyField(this, QLatin1String(entry[0]), entry[1]))->SetRecord(R_ItemVisility);
    auto *readOnly = new TQXField(this);
    readOnly->setObjectName(QStringLiteral("PF_IVReadOnly"));
    // Storing is switched off for this field and the caption, while the switch fields above keep
    // their default.
    readOnly->SetStoreEnabled(false);
    readOnly->SetRecord(R_ItemVisility);
    PF_IVCaption = new TQXField(this);
    PF_IVCaption->setObjectName(QStringLiteral("PF_IVCaption"));
    PF_IVCaption->SetStoreEnabled(false);
    PF_IVCaption->SetRecord(R_ItemVisility);

    R_Label = makeRecord("R_Label");
    L_Label = new TQXField(this);
    L_Label->setObjectName(QStringLiteral("L_Label"));
    L_Label->SetStoreEnabled(false);
    L_Label->SetRecord(R_Label);
    // This record is given no fields here.
    R_RootItemVisility = makeRecord("R_RootItemVisility");
}

TDM_VisibilityFormat &VisibilityFormatModule()
{
    // Allocated once and never deleted, so the records and fields are not torn down among other
    // statics at program exit.
    static TDM_VisibilityFormat *module = new TDM_VisibilityFormat();
    return *module;
}
