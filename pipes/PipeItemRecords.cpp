#include "pipes/PipeItemRecords.h"

#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/CatPumpsModule.h"
#include "lib/numbers/UndefinedValues.h"

#include <tuple>
#include "pipes/PipeDnItem.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

namespace {

template <class F>
F *Property(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property)
{
    auto *field = NewPropertyPartField<F>(owner, record, name, caption, property);
    field->SetRequired(false);
    return field;
}

TPropertyFloatField *Float(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const char *property, int decimals, double min, double max)
{
    auto *field = Property<TPropertyFloatField>(owner, record, name, caption, property);
    field->SetNumFp(decimals);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

TPropertyIntegerField *Int(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const char *property, qint32 min, qint32 max)
{
    auto *field = Property<TPropertyIntegerField>(owner, record, name, caption, property);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

TPropertyStringField *Text(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const char *property, int length)
{
    auto *field = Property<TPropertyStringField>(owner, record, name, caption, property);
    field->SetMaxLength(length);
    return field;
}

} // namespace

TPipeItemRecords::TPipeItemRecords(TDM_CatPipes *module)
    : QObject(module)
    , FModule(module)
{
    setObjectName(QStringLiteral("PipeItemRecords"));
    TQXDBRecord *item = module->R_CatItem();
    item->BeginLoading();
    Text(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol", 14);
    Text(this, item, "PF_Description", QStringLiteral("Beschreibung"), "Description", 512);
    Text(this, item, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer", 20);
    auto *typ = Property<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ");
    typ->SetLookUp(module->LUp_Types);
    Text(this, item, "PF_Material", QStringLiteral("Material"), "Material", 30);
    Text(this, item, "PF_Family", QStringLiteral("Familie"), "Family", 30);
    Text(this, item, "PF_PictureSymbol", QStringLiteral("Bild"), "PictureSymbol", 14);
    Int(this, item, "PF_Ro", QStringLiteral("Dichte"), "Ro", 1, 20000);
    Float(this, item, "PF_Lambda", QStringLiteral("Wärmeleitfähigkeit"), "Lambda", 3, 0.001, 500);
    Float(this, item, "PF_Kmm", QStringLiteral("Rauigkeit"), "Kmm", 4, 0.0001, 10);
    Float(this, item, "PF_Alfa", QStringLiteral("Wärmeausdehnung"), "AlFa", 4, 0, 1);
    Int(this, item, "PF_TRmax", QStringLiteral("Max. Betriebstemp."), "TRmax", -50, 400);
    Int(this, item, "PF_Tmax", QStringLiteral("Max. zeitw. Temp."), "Tmax", -50, 400);
    Int(this, item, "PF_TRmin", QStringLiteral("Min. Betriebstemp."), "TRmin", -100, 100);
    Int(this, item, "PF_Tmin", QStringLiteral("Min. zeitw. Temp."), "Tmin", -100, 100);
    Float(this, item, "PF_PRmax", QStringLiteral("Max. Betriebsdruck"), "PRmax", 1, 0, 1e8);
    Float(this, item, "PF_Pmax", QStringLiteral("Max. zeitw. Druck"), "Pmax", 1, 0, 1e8);
    const struct {
        const char *Name, *Caption, *Property;
    } flags[] = {{"PF_ppWaterSupplyCWInst", "Kaltwasser", "ppWaterSupplyCWInst"},
                 {"PF_ppWaterSupplyHWInst", "Warmwasser", "ppWaterSupplyHWInst"},
                 {"PF_ppCHInst", "Zentralheizung", "ppCHInst"},
                 {"PF_ppFloorInst", "Fußbodenheizung", "ppFloorInst"},
                 {"PF_ppGlicolPop", "Propylenglykol", "ppGlicolPop"},
                 {"PF_ppGlicolEtyl", "Ethylenglykol", "ppGlicolEtyl"},
                 {"PF_Removed", "Aus Produktion zurückgezogen", "Removed"},
                 {"PF_NeedOrder", "Auf Bestellung", "NeedOrder"},
                 {"PF_Visible", "Sichtbar", "Visible"},
                 {"PF_HasConnData", "Definiertes Verbindungssystem", "HasConnData"},
                 {"PF_HasFitt16", "Fittinge in 16 bit Version", "HasFitt16"},
                 {"PF_G_DN_DW", "Wandstärke auf Grundlage von dn bestimmen", "G_DN_DW"}};
    for (const auto &f : flags)
        Property<TPropertyBooleanField>(this, item, f.Name, QString::fromUtf8(f.Caption), f.Property);
    Property<TPropertyBooleanField>(this, item, "PF_NotUpdated", QStringLiteral("nicht aktualisiert"), "NotUpdated")
        ->SetHint(NotUpdatedHint());
    // Heat characteristics: q = C1 (dT)^m + C2 for horizontal and vertical pipes.
    const struct {
        const char *Name, *Caption, *Property;
    } heat[] = {{"PF_C1H", "C1 waagerecht", "C1H"}, {"PF_C2H", "C2 waagerecht", "C2H"},
                {"PF_MH", "m waagerecht", "MH"},    {"PF_C1V", "C1 senkrecht", "C1V"},
                {"PF_C2V", "C2 senkrecht", "C2V"},  {"PF_MV", "m senkrecht", "MV"}};
    for (const auto &h : heat)
        Float(this, item, h.Name, QString::fromUtf8(h.Caption), h.Property, 4, -1e6, 1e6);
    // The connection system of the pipe.
    Int(this, item, "PF_PipesConn", QStringLiteral("Rohrverbindung"), "PipesConn", 0, 255);
    Int(this, item, "PF_AccessConn", QStringLiteral("Anschlussverbindung"), "AccessConn", 0, 255);
    Float(this, item, "PF_BetaConn", QStringLiteral("Beta"), "BetaConn", 2, 0, 360);
    Int(this, item, "PF_DnCollarMin", QStringLiteral("Min. DN des Kragens"), "DnCollarMin", 0, 2000);
    FinishPartRecord(item);

    R_DnItem = NewPartRecord(this, "R_DnItem");
    R_DnItem->BeginLoading();
    const struct {
        const char *Name, *Caption, *Property;
        int Decimals;
        int Length;
    } columns[] = {{"PF_DnDnom", "DN", "Dnom", -1, 4},
                   {"PF_DnDoutmm", "d!-z", "Doutmm", 1, 6},
                   {"PF_DnDinsmm", "d!-w", "Dinsmm", 1, 6},
                   {"PF_DnCatSymbol", "Bestellnummer", "CatSymbol", -2, 14},
                   {"PF_DnPrice", "Preis", "ItemPrice", 2, 8},
                   {"PF_DnNeedOrder", "Auf Best.", "NeedOrder", -3, 6},
                   {"PF_DnRemoved", "Zur.-gez.", "Removed", -3, 6}};
    for (const auto &c : columns) {
        TCustomQXField *field = nullptr;
        switch (c.Decimals) {
        case -1: field = Int(this, R_DnItem, c.Name, QString::fromUtf8(c.Caption), c.Property, 1, 2000); break;
        case -2: field = Text(this, R_DnItem, c.Name, QString::fromUtf8(c.Caption), c.Property, 20); break;
        case -3: field = Property<TPropertyBooleanField>(this, R_DnItem, c.Name, QString::fromUtf8(c.Caption), c.Property); break;
        default: field = Float(this, R_DnItem, c.Name, QString::fromUtf8(c.Caption), c.Property, c.Decimals, 0, 99999);
        }
        field->SetTabCaption(QString::fromUtf8(c.Caption));
        field->SetTabDisplayLength(c.Length);
    }
    // Heat output per metre of bare pipe, horizontal and vertical (hidden in this edition).
    for (const auto &[name, caption, vertical] :
         {std::tuple{"PF_Qh", "q!-h", false}, std::tuple{"PF_Qv", "q!-v", true}}) {
        auto *q = NewPartField<TEventFloatField>(this, R_DnItem, name, QString::fromUtf8(caption));
        q->SetUnits(QStringLiteral("W/m"));
        q->SetNumFp(1);
        q->SetReadOnly(true);
        q->SetVisible(false);
        q->SetTabCaption(QString::fromUtf8(caption));
        q->SetTabDisplayLength(6);
        q->OnGetValue = [this, vertical = vertical](TCustomQXField *, double &value) {
            value = RowHeatOutput(dynamic_cast<const TPipeDnItem *>(R_DnItem->LinkedObject()), vertical);
        };
    }
    FinishPartRecord(R_DnItem);

    R_CalcData = NewPartRecord(this, "R_CalcData");
    R_CalcData->BeginLoading();
    const struct {
        const char *Name;
        double Value, Min, Max, Step;
    } temperatures[] = {{"PF_Tz", 75, 35, 200, 5}, {"PF_Ti", 20, -60, 32, 1}};
    for (const auto &t : temperatures) {
        auto *field = NewPartField<TDataFloatField>(this, R_CalcData, t.Name, QString::fromLatin1(t.Name + 3));
        field->SetUnitsText(QStringLiteral("°C"));
        field->SetDefaultValue(t.Value);
        field->SetMinValue(t.Min);
        field->SetMaxValue(t.Max);
        field->SetIncrement(t.Step);
        field->SetNumFp(0);
        field->SetAsFloat(t.Value);
        field->SetVisible(false);
        // The heat-output columns follow the temperatures.
        field->OnChange = [this](TCustomQXField *) { TD_DnItems->InvalidateViews(); };
    }
    FinishPartRecord(R_CalcData);
    TD_DnItems = new TDBTabData(this);
    TD_DnItems->setObjectName(QStringLiteral("TD_DnItems"));
    TD_DnItems->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatPipeItem *pipe = CurrentPipe();
        count = pipe ? pipe->GetDnCount() : 0;
    };
    TD_DnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatPipeItem *pipe = CurrentPipe();
        object = pipe ? pipe->GetDnItem(row) : nullptr;
    };
    TD_DnItems->SetQXDBRecord(R_DnItem);
    TD_DnItems->SetReadOnly(true);
}

TPipeItemRecords::~TPipeItemRecords() = default;

TPipeItemRecords *TPipeItemRecords::Of(TDM_CatPipes *module)
{
    if (!module)
        return nullptr;
    if (auto *records = module->findChild<TPipeItemRecords *>(QStringLiteral("PipeItemRecords"), Qt::FindDirectChildrenOnly))
        return records;
    return new TPipeItemRecords(module);
}

TCustomQXField *TPipeItemRecords::Field(const char *name) const
{
    return FModule->R_CatItem()->FindFieldByName(QLatin1String(name));
}

TCatPipeItem *TPipeItemRecords::CurrentPipe() const
{
    return dynamic_cast<TCatPipeItem *>(FModule->R_CatItem()->LinkedObject());
}

void TPipeItemRecords::LinkPipe(TCatPipeItem *pipe)
{
    FModule->R_CatItem()->LinkObject(pipe);
    RowsChanged();
}

void TPipeItemRecords::RowsChanged() { TD_DnItems->ResetViews(); }

double TPipeItemRecords::RowHeatOutput(const TPipeDnItem *row, bool vertical) const
{
    const TCatPipeItem *pipe = CurrentPipe();
    if (!pipe || !row)
        return UndefReal;
    for (int i = 0; i < pipe->GetDnCount(); ++i)
        if (pipe->GetDnItem(i) == row) {
            const double tz = R_CalcData->FindFieldByName(QStringLiteral("PF_Tz"))->GetAsFloat();
            const double ti = R_CalcData->FindFieldByName(QStringLiteral("PF_Ti"))->GetAsFloat();
            try {
                return pipe->HeatOutput(i, tz, ti, 10, 1, vertical ? 1 : 0, 0);
            } catch (...) {
                return UndefReal;
            }
        }
    return UndefReal;
}
