#include "underfloor/DMUFRadTsOpt.h"

#include "lib/numbers/OutputStatus.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/CatUFRadiatorItem.h"
#include "underfloor/DMCatUFRadiators.h"
#include "underfloor/EN1264HeatFlux.h"
#include "underfloor/UFRadTsOptymalizator.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

TLiveInstancesOf<TDM_UFRadTsOpt> &CurrentModule()
{
    static TLiveInstancesOf<TDM_UFRadTsOpt> module;
    return module;
}

enum class TKind { Float, Integer, Boolean };
struct TItemField {
    const char *Name;
    const char *Property;
    const char *Caption;
    TKind Kind;
};
// The stored fields of a coil row, in their stored order.
// clang-format off
const TItemField KItemFields[] = {
    {"PF_Q", "Qreq", "!^F!~!-req!+!=", TKind::Float},
    {"PF_Location", "Location", "Standort", TKind::Integer},
    {"PF_FloorCovering", "FloorCovering", "Abdeckung", TKind::Integer},
    {"PF_A", "A", "A", TKind::Float},
    {"PF_Lconn", "LConn", "L!-conn!+", TKind::Float},
    {"PF_TiTop", "Titop", "!^q!~!-i,Top!=", TKind::Float},
    {"PF_Tibottom", "Tibottom", "!^q!~!-i,Bottom!=", TKind::Float},
    {"PF_dT", "dT", "!^s!=", TKind::Float},
    {"PF_ACoverAll", "ACoverAll", "Abd. A", TKind::Boolean},
    {"PF_Ab", "Ap", "A!-b!=", TKind::Float},
    {"PF_AbCoverAll", "AbCoverAll", "Abd. A!-b!=", TKind::Boolean},
    {"PF_B", "T", "T", TKind::Float},
    {"PF_Bb", "Tp", "T!-b!=", TKind::Float},
    {"PF_dPmax", "dPmax", "!^D!~p!-max!+", TKind::Float},
};
// clang-format on

// Restores a setting on every exit.
template <class T> class TKeep {
public:
    TKeep(T &place, T value) : FPlace(place), FOld(place) { FPlace = value; }
    ~TKeep() { FPlace = FOld; }
    TKeep(const TKeep &) = delete;
    TKeep &operator=(const TKeep &) = delete;

private:
    T &FPlace;
    T FOld;
};

class TMessagesOff {
public:
    TMessagesOff() : FOld(SetEN1264MessagesEnabled(false)) {}
    ~TMessagesOff() { SetEN1264MessagesEnabled(FOld); }
    TMessagesOff(const TMessagesOff &) = delete;
    TMessagesOff &operator=(const TMessagesOff &) = delete;

private:
    bool FOld;
};

// The hourglass while the run lasts, where there is a screen.
class TBusyCursor {
public:
    TBusyCursor() : FShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (FShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor()
    {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    bool FShown;
};

} // namespace

TDM_UFRadTsOpt *DM_UFRadTsOpt() { return CurrentModule().Current(); }

TDM_UFRadTsOpt::TDM_UFRadTsOpt(QObject *owner) : QObject(owner), FOptymalizator(std::make_unique<TUFRadTsOptymalizator>())
{
    setObjectName(QStringLiteral("DM_UFRadTsOpt"));
    R_UFRadTsOptymalizatorItem = NewPartRecord(this, "R_UFRadTsOptymalizatorItem");
    for (const TItemField &entry : KItemFields) {
        const QString caption = QString::fromUtf8(entry.Caption);
        const QString property = QString::fromLatin1(entry.Property);
        switch (entry.Kind) {
        case TKind::Float: {
            auto *field = NewPartField<TPropertyFloatField>(this, R_UFRadTsOptymalizatorItem, entry.Name, caption);
            field->SetValuePropertyName(property);
            if (qstrcmp(entry.Name, "PF_dPmax") == 0) {
                field->SetMinValue(1000);
                field->SetMaxValue(100000);
            }
            break;
        }
        case TKind::Integer:
            NewPartField<TPropertyIntegerField>(this, R_UFRadTsOptymalizatorItem, entry.Name, caption)
                ->SetValuePropertyName(property);
            break;
        case TKind::Boolean:
            NewPartField<TPropertyBooleanField>(this, R_UFRadTsOptymalizatorItem, entry.Name, caption)
                ->SetValuePropertyName(property);
            break;
        }
    }
    FinishPartRecord(R_UFRadTsOptymalizatorItem);

    R_UFRadGroupTestCalcResults = NewPartRecord(this, "R_UFRadGroupTestCalcResults");
    PF_UFRadFulfillingPower = NewPartField<TDataIntegerField>(
        this, R_UFRadGroupTestCalcResults, "PF_UFRadFulfillingPower",
        QStringLiteral("Die geforderte Leistung gewährleistende Heizkörper"));
    PF_UFRadOverheating = NewPartField<TDataIntegerField>(this, R_UFRadGroupTestCalcResults, "PF_UFRadOverheating",
                                                          QStringLiteral("(Einschließlich) überheizende Heizkörper"));
    PF_UFRadNotFulfillingPower = NewPartField<TDataIntegerField>(
        this, R_UFRadGroupTestCalcResults, "PF_UFRadNotFulfillingPower",
        QStringLiteral("Die geforderte Leistung nicht gewährleistende Heizkörper"));
    PF_UFRadOverQG = NewPartField<TDataIntegerField>(this, R_UFRadGroupTestCalcResults, "PF_UFRadOverQG",
                                                     QStringLiteral("Anzahl der Heizkörper (Q>Q!-g!+)"));
    FinishPartRecord(R_UFRadGroupTestCalcResults);
    CurrentModule().Add(this);
}

TDM_UFRadTsOpt::~TDM_UFRadTsOpt()
{
    R_UFRadTsOptymalizatorItem->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
}

void TDM_UFRadTsOpt::TestConstructionDisplaySymbolChange(const QString &symbol)
{
    TCatUFRadiatorItem *found = nullptr;
    if (TDM_CatUFRadiators *catalogue = DM_CatUFRadiators())
        catalogue->FindConstruction(symbol, found);
    FTestConstruction = found;
}

qint32 TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorGetCount() const { return FOptymalizator->Count(); }

TStreamableObject *TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorGetRecordLinkedObject(qint32 row) const
{
    return FOptymalizator->Item(row);
}

void TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorInsRow(qint32 row, bool &isOk)
{
    isOk = FOptymalizator->InsertItem(row) != nullptr;
}

void TDM_UFRadTsOpt::TD_UFRadTsOptymalizatorDelRow(qint32 row) { FOptymalizator->DeleteItem(row); }

void TDM_UFRadTsOpt::SetTs(double ts)
{
    FOptymalizator->Ts = ts;
    RunGroupOptimisation();
}

void TDM_UFRadTsOpt::RunGroupOptimisation()
{
    TUFRadTsOptymalizator &opt = *FOptymalizator;
    opt.BreakCalculations = false;
    TBusyCursor cursor;
    TMessagesOff messages;
    qint32 fulfilling = 0, notFulfilling = 0, overheating = 0, overQG = 0;
    const qint32 count = opt.Count();
    for (qint32 index = 0; index < count && !opt.BreakCalculations; ++index) {
        TUFRadOptymalizatorItem *item = opt.Item(index);
        if (item && !IsUndefinedReal(item->GetQreq()) && item->GetQreq() > 0) {
            qint32 code = StatusNoValue;
            bool mainFlag = false;
            if (opt.Params().ChangeTanddTWhenUpdatingAfterTsChange) {
                const TUFRadSearchResult r = OptimiseCoil(false, *item, opt.Params(), opt.Ts);
                code = r.Code;
                mainFlag = r.MainFlag;
            } else {
                // Not optimised: the item counts by its status as it stands.
                code = item->GetPowerSuccess();
                mainFlag = item->GetQgFulfilled() != StatusTooHigh;
            }
            if (code == StatusMet || code == StatusTooHigh) {
                ++fulfilling;
                if (code == StatusTooHigh)
                    ++overheating;
            } else {
                ++notFulfilling;
            }
            if (!mainFlag)
                ++overQG;
        }
        opt.OptimizationProgress = qint32(std::nearbyint(100.0 * (index + 1) / count));
        if (opt.OnOptimizationProgress)
            opt.OnOptimizationProgress(&opt, opt.OptimizationProgress);
    }
    TUFRadGroupOptimizationResults &results = opt.Results();
    results.UFRadFulfillingPower = fulfilling;
    results.UFRadNotFulfillingPower = notFulfilling;
    results.UFRadOverheating = overheating;
    results.UFRadOverQG = overQG;
    const struct {
        TDataIntegerField *Field;
        qint32 Count;
    } shown[] = {{PF_UFRadFulfillingPower, fulfilling},
                 {PF_UFRadNotFulfillingPower, notFulfilling},
                 {PF_UFRadOverheating, overheating},
                 {PF_UFRadOverQG, overQG}};
    for (const auto &entry : shown) {
        entry.Field->SetOwnValueSilently(entry.Count);
        if (entry.Field != PF_UFRadFulfillingPower)
            entry.Field->SetBackGroundColor(entry.Count > 0 ? KFailColor : QXColors::clDefault);
    }
    R_UFRadGroupTestCalcResults->RefreshViews(-1, false);
    R_UFRadTsOptymalizatorItem->RefreshViews(-1, false);
}

void TDM_UFRadTsOpt::StoreItemValues(TObjectStream &stream, TUFRadOptymalizatorItem *item)
{
    R_UFRadTsOptymalizatorItem->StoreItemFieldValues(stream, item);
}

void TDM_UFRadTsOpt::LoadItemValues(TObjectStream &stream, TUFRadOptymalizatorItem *item)
{
    R_UFRadTsOptymalizatorItem->LoadItemFieldValues(stream, item);
}
