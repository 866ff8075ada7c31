#include "valves/CatDztItemRecords.h"

#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "project/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "valves/CatDZTdPContrItem.h"
#include "valves/CatDztDnItemsItem.h"
#include "valves/CatDztFMItem.h"
#include "valves/CatDztOrificeItem.h"
#include "valves/CatDztRKvItem.h"
#include "valves/CatDztTVCyrKvItem.h"
#include "valves/DztRows.h"

#include <cmath>

namespace {

template <class F>
F *Bound(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property,
         const char *units = nullptr)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetValuePropertyName(QString::fromLatin1(property));
    if (units)
        field->SetUnits(QString::fromUtf8(units));
    return field;
}

template <class F> F *Computed(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetReadOnly(true);
    return field;
}

} // namespace

TCatDztItemRecords::TCatDztItemRecords(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("CatDztItemRecords"));
    R_CatItem = NewPartRecord(this, "R_CatItem");
    PF_Symbol = Bound<TPropertyStringField>(this, R_CatItem, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol");
    PF_Symbol->SetMaxLength(20);
    PF_Producer =
        Bound<TPropertyStringField>(this, R_CatItem, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer");
    PF_Producer->SetMaxLength(20);
    for (TPropertyStringField *field : {PF_Symbol, PF_Producer})
        field->SetCharCase(TEditCharCase::ecUpperCase);
    PF_Description = Bound<TPropertyStringField>(this, R_CatItem, "PF_Description", QStringLiteral("Beschreibung"),
                                                 "D_Description");
    PF_TRmax =
        Bound<TPropertyFloatField>(this, R_CatItem, "PF_TRmax", QStringLiteral("Max. Betriebstemp."), "TRmax", "°C");
    PF_TRmax->SetMinValue(20);
    PF_TRmax->SetMaxValue(300);
    PF_PRmax = Bound<TPropertyFloatField>(this, R_CatItem, "PF_PRmax", QStringLiteral("Max. Betriebsdruck"), "PRmax",
                                          "MPa");
    PF_PRmax->SetMinValue(0.1);
    PF_PRmax->SetMaxValue(10);

    R_DnItem0 = NewPartRecord(this, "R_DnItem0");
    PF_Dn = Computed<TEventIntegerField>(this, R_DnItem0, "PF_Dn", QStringLiteral("dn"));
    PF_Dn->SetUnits(QStringLiteral("mm"));
    PF_Dn->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        value = UndefInt;
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        if (!item || FDnRow < 0)
            return;
        if (FMode != KEditMode) {
            value = item->GetConn1SizeAny(quint8(FDnRow));
            return;
        }
        // While editing, the DN follows the size series of the first connection.
        switch (ConnKindOf(item->GetConn1Type())) {
        case TConnKind::ckPipeSize:
            if (const TCatPipeItem *pipe = item->GetOwnerPipe(); pipe && FDnRow < pipe->GetDnCount())
                value = pipe->GetDn(FDnRow);
            break;
        case TConnKind::ckNominal:
            if (FDnRow < KNominalDnCount)
                value = GetNominalDn(FDnRow);
            break;
        case TConnKind::ckMetric:
            if (FDnRow < KMetricThreadCount)
                value = GetMetricThreadSize(FDnRow);
            break;
        case TConnKind::ckCopper:
            break;
        }
    };

    R_DnKvItem = NewPartRecord(this, "R_DnKvItem");
    PF_DnKv = Bound<TPropertyFloatField>(this, R_DnKvItem, "PF_DnKv", QStringLiteral("K!-v"), "Kv", "m³/h");

    R_DnKvFQItem = NewPartRecord(this, "R_DnKvFQItem");
    for (int i = 6; i >= 0; --i) {
        const QByteArray name = "PF_DnA" + QByteArray::number(i);
        const QByteArray property = "A" + QByteArray::number(i);
        PF_DnA[i] = Bound<TPropertyFloatField>(this, R_DnKvFQItem, name.constData(),
                                               QString::fromLatin1(property), property.constData());
    }
    PF_KvMin = Computed<TEventFloatField>(this, R_DnKvFQItem, "PF_KvMin", QStringLiteral("Kv!-min"));
    PF_KvMax = Computed<TEventFloatField>(this, R_DnKvFQItem, "PF_KvMax", QStringLiteral("Kv!-max"));
    for (TEventFloatField *field : {PF_KvMin, PF_KvMax}) {
        field->SetUnits(QStringLiteral("m3/h"));
        field->SetNumFp(2);
        const bool low = field == PF_KvMin;
        field->OnGetValue = [this, low](TCustomQXField *, double &value) {
            const auto *row = dynamic_cast<const TDztKvFQDNItem *>(CurrentDnRow());
            value = row ? KvOfFlow(*row, low ? row->GetD_Qmin() : row->GetD_Qmax()) : UndefReal;
        };
    }

    R_DnFMItem = NewPartRecord(this, "R_DnFMItem");
    PF_DnMFKv = Bound<TPropertyFloatField>(this, R_DnFMItem, "PF_DnMFKv", QStringLiteral("K!-v"), "Kv", "m³/h");
    R_DnRKvItem = NewPartRecord(this, "R_DnRKvItem");
    R_DnItemQ = NewPartRecord(this, "R_DnItemQ");
    PF_Qmin = Bound<TPropertyFloatField>(this, R_DnItemQ, "PF_Qmin", QStringLiteral("Q!-min"), "D_Qmin", "m³/h");
    PF_Qmax = Bound<TPropertyFloatField>(this, R_DnItemQ, "PF_Qmax", QStringLiteral("Q!-max"), "D_Qmax", "m³/h");
    R_DnItemPreg = NewPartRecord(this, "R_DnItemPreg");
    R_DnTVCyrItem = NewPartRecord(this, "R_DnTVCyrItem");
    PF_Kvdis = Bound<TPropertyFloatField>(this, R_DnTVCyrItem, "PF_Kvdis", QStringLiteral("Kv!-dis"), "Kvdis", "m³/h");
    PF_Kvdis->SetMinValue(0.05);
    PF_Kvdis->SetMaxValue(10);
    R_DnRQItem = NewPartRecord(this, "R_DnRQItem");
    PF_DN_NInserts = Bound<TPropertyIntegerField>(this, R_DnRQItem, "PF_DN_NInserts", QStringLiteral("Nw"), "NInserts");
    PF_DN_NInserts->SetMinValue(1);
    R_DnCompensatorItem = NewPartRecord(this, "R_DnCompensatorItem");
    PF_dLplus = Bound<TPropertyFloatField>(this, R_DnCompensatorItem, "PF_dLplus", QStringLiteral("dL+"), "dLplus", "mm");
    PF_dLminus =
        Bound<TPropertyFloatField>(this, R_DnCompensatorItem, "PF_dLminus", QStringLiteral("dL-"), "dLminus", "mm");
    PF_dL = Computed<TEventFloatField>(this, R_DnCompensatorItem, "PF_dL", QStringLiteral("dL"));
    PF_dL->OnGetValue = [this](TCustomQXField *, double &value) {
        const auto *row = dynamic_cast<const TDztCompensatorDNItem *>(CurrentDnRow());
        value = row ? row->GetdL() : UndefReal;
    };
    R_DnManifoldItem = NewPartRecord(this, "R_DnManifoldItem");
    PF_Nmin = Bound<TPropertyIntegerField>(this, R_DnManifoldItem, "PF_Nmin", QStringLiteral("N!-min"), "D_Nmin");
    PF_Nmax = Bound<TPropertyIntegerField>(this, R_DnManifoldItem, "PF_Nmax", QStringLiteral("N!-max"), "D_Nmax");
    for (TPropertyIntegerField *field : {PF_Nmin, PF_Nmax}) {
        field->SetMinValue(1);
        field->SetMaxValue(100);
    }
    R_DnItem = NewPartRecord(this, "R_DnItem");
    PF_DnCatSymbol =
        Bound<TPropertyStringField>(this, R_DnItem, "PF_DnCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol");
    PF_DnPrice = Bound<TPropertyFloatField>(this, R_DnItem, "PF_DnPrice", QStringLiteral("Preis"), "ItemPrice");
    R_DnOrificeItem = NewPartRecord(this, "R_DnOrificeItem");
    PF_OrificeSymbol =
        Bound<TPropertyStringField>(this, R_DnOrificeItem, "PF_OrificeSymbol", QStringLiteral("Symbol"), "Symbol");
    PF_OrificeDninsmm =
        Bound<TPropertyFloatField>(this, R_DnOrificeItem, "PF_OrificeDninsmm", QStringLiteral("d!-w"), "Dinsmm", "mm");
    PF_OrificeDninsmm->SetMinValue(2);
    PF_OrificeDninsmm->SetMaxValue(500);
    R_DnSDPItem = NewPartRecord(this, "R_DnSDPItem");
    PF_DNSDPKvopt =
        Bound<TPropertyFloatField>(this, R_DnSDPItem, "PF_DNSDPKvopt", QStringLiteral("Kv!-opt"), "Kvopt", "m³/h");

    R_DnItemGroup = new TQXDBRecordsGroup(this);
    R_DnItemGroup->setObjectName(QStringLiteral("R_DnItemGroup"));
    for (TQXDBRecord *record : AllRecords())
        FinishPartRecord(record);
    SetMode(0);
}

TCatDztItemRecords::~TCatDztItemRecords()
{
    for (TQXDBRecord *record : AllRecords())
        record->LinkObjectSilently(nullptr);
}

QList<TQXDBRecord *> TCatDztItemRecords::AllRecords() const
{
    return {R_CatItem,  R_DnItem0,  R_DnKvItem,          R_DnKvFQItem,     R_DnFMItem, R_DnRKvItem,
            R_DnItemQ,  R_DnItemPreg, R_DnTVCyrItem,     R_DnRQItem,       R_DnCompensatorItem,
            R_DnManifoldItem, R_DnItem, R_DnOrificeItem, R_DnSDPItem};
}

QList<TQXDBRecord *> TCatDztItemRecords::DnRecordsFor(const TCatDztOrFittItem0 *item) const
{
    if (dynamic_cast<const TCatDztOrificeItem *>(item))
        return {R_DnOrificeItem};
    if (dynamic_cast<const TCatDztFMItem *>(item))
        return {R_DnItem0, R_DnFMItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztTVCyrKvItem *>(item))
        return {R_DnItem0, R_DnRKvItem, R_DnTVCyrItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztTVMixCWUKvItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztManifoldItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnManifoldItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztCompensatorItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnCompensatorItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztPRegItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnItemPreg, R_DnItem};
    if (dynamic_cast<const TCatDztKvFQItem *>(item))
        return {R_DnItem0, R_DnKvFQItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztRKvItem *>(item))
        return {R_DnItem0, R_DnRKvItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztKvItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnItemQ, R_DnItem};
    return {R_DnItem0, R_DnItemQ, R_DnItem};
}

void TCatDztItemRecords::BindItem(TCatDztOrFittItem0 *item)
{
    for (TQXDBRecord *record : AllRecords())
        record->LinkObjectSilently(nullptr);
    FItem = item;
    FDnRow = -1;
    R_DnItemGroup->ClearRecords();
    if (!item)
        return;
    for (TQXDBRecord *record : DnRecordsFor(item))
        R_DnItemGroup->AddRecord(record);
    R_CatItem->LinkObject(item);
    SetCurrentDnRow(DnRowCount() > 0 ? 0 : -1);
}

TDztDNItem0 *TCatDztItemRecords::CurrentDnRow() const
{
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    return item && FDnRow >= 0 ? item->GetDnItem(FDnRow) : nullptr;
}

void TCatDztItemRecords::SetCurrentDnRow(int index)
{
    FDnRow = index >= 0 && index < DnRowCount() ? index : -1;
    LinkDnRecords();
}

void TCatDztItemRecords::LinkDnRecords()
{
    TStreamableObject *row = CurrentDnRow();
    if (auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem))
        row = FDnRow >= 0 ? orifices->GetRow(FDnRow) : nullptr;
    for (int i = 0; i < R_DnItemGroup->GetMemberCount(); ++i)
        if (auto *record = qobject_cast<TQXDBRecord *>(R_DnItemGroup->GetMemberRecord(i)))
            record->LinkObject(row);
}

void TCatDztItemRecords::SetMode(qint32 mode)
{
    FMode = mode;
    const bool editing = mode == KEditMode;
    for (TQXDBRecord *record : AllRecords())
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i))
                field->SetReadOnly(!editing);
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_Dn, PF_dL, PF_KvMin, PF_KvMax})
        field->SetReadOnly(true);
    PF_DNSDPKvopt->SetVisible(editing);
}

int TCatDztItemRecords::DnRowCount() const
{
    if (const auto *orifices = dynamic_cast<const TCatDztOrificeItem *>(FItem))
        return orifices->GetDnCount();
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    return item ? item->GetDnCount() : 0;
}

int TCatDztItemRecords::DnRowLimit() const
{
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    if (!item)
        return -1;
    switch (ConnKindOf(item->GetConn1Type())) {
    case TConnKind::ckPipeSize: {
        const TCatPipeItem *pipe = item->GetOwnerPipe();
        return pipe ? pipe->GetDnCount() : 0;
    }
    case TConnKind::ckNominal:
        return KNominalDnCount;
    case TConnKind::ckMetric:
        return KMetricThreadCount;
    case TConnKind::ckCopper:
        break;
    }
    return -1;
}

bool TCatDztItemRecords::InsertDnRow(int index)
{
    if (FMode != KEditMode || !FItem)
        return false;
    if (auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem)) {
        orifices->InsertRow(index);
        return true;
    }
    auto *item = dynamic_cast<TCatDztDnItemsItem *>(FItem);
    // Only the classes of DN rows take new rows; controllers and regulators keep theirs.
    const bool rowClass = dynamic_cast<TCatDztKvItem *>(item) || dynamic_cast<TCatDztCompensatorItem *>(item) ||
                          dynamic_cast<TCatDztKvFQItem *>(item) || dynamic_cast<TCatDztRKvItem *>(item) ||
                          dynamic_cast<TCatDztTVCyrKvItem *>(item) || dynamic_cast<TCatDztFMItem *>(item) ||
                          dynamic_cast<TCatDztPRegItem *>(item);
    if (!rowClass)
        return false;
    const int limit = DnRowLimit();
    if (limit >= 0 && item->GetDnCount() >= limit)
        return false;
    item->InsertDnRow(index);
    return true;
}

bool TCatDztItemRecords::DeleteDnRow(int index)
{
    auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem);
    if (FMode != KEditMode || !orifices || index < 0 || index >= orifices->GetDnCount())
        return false;
    if (index == FDnRow)
        SetCurrentDnRow(-1);
    orifices->DeleteRow(index);
    return true;
}

double TCatDztItemRecords::KvOfFlow(const TDztKvFQDNItem &row, double flow)
{
    if (IsUndefinedReal(flow) || IsUndefinedReal(row.GetA0()))
        return UndefReal;
    double kv = 0;
    double power = 1;
    for (int i = 0; i < TDztKvFQDNItem::KCoefficientCount; ++i) {
        if (const double a = row.GetCoefficient(i); !IsUndefinedReal(a))
            kv += a * power;
        power *= flow;
    }
    return kv;
}
