#include "underfloor/automation/DMCatAutomationSystems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/ModuleClassHooks.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/streams/FileVerInfo.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/UFCatalogueFields.h"

#include <QPointer>

TDM_CatAutomationSystems *DM_CatAutomationSystems()
{
    return LiveInstancesOf<TDM_CatAutomationSystems>().Current();
}

TFileVerInfo &CatAutomationSystemsVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDUAS1.61"), QStringLiteral("TOVCDUAS1.60")});
    return info;
}

std::function<void(TDM_CatAutomationSystems &)> &TDM_CatAutomationSystems::FormsInstaller()
{
    return FormsInstallerOf<TDM_CatAutomationSystems>();
}

TDM_CatAutomationSystems::TDM_CatAutomationSystems(QObject *owner) : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatAutomationSystems"));
    const QString caption = QString::fromUtf8("Regelsysteme für Fußbodenheizungen");
    NameModuleCatalogues(*this, caption, QStringLiteral("Systemy automatyki ogrzewania podlogowego.ufas"));

    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("Kabelsteuerung - 24 V - Regelsystem"), QString(), 0, {}},
                               {QStringLiteral("Kabelsteuerung - 230 V - Regelsystem"), QString(), 1, {}},
                               {QStringLiteral("Funkgesteuert - 230 V - Regelsystem"), QString(), 2, {}},
                               {QStringLiteral("Funkgesteuert - 24 V - Regelsystem"), QString(), 3, {}}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);

    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    NewUFItemHeadFields(this, item, LUp_Types, false);
    NewUFItemMarkFields(this, item, true);
    FinishPartRecord(item);

    R_Slot = NewPartRecord(this, "R_Slot");
    R_Slot->BeginLoading();
    auto *isDefault = NewPropertyPartField<TPropertyBooleanField>(this, R_Slot, "PF_D", QStringLiteral("D"), "D_DefaultElement");
    isDefault->SetVisible(false);
    auto *typ = NewPropertyPartField<TPropertyStringField>(this, R_Slot, "PF_TypOpis", QStringLiteral("Elementtyp"), "TypOpis");
    typ->SetVisible(false);
    NewPropertyPartField<TPropertyStringField>(this, R_Slot, "PF_SlotSymbol", QStringLiteral("Symbol"), "DisplaySymbol")
        ->SetTabDisplayLength(20);
    auto *description =
        NewPropertyPartField<TPropertyStringField>(this, R_Slot, "PF_SlotDescription", QStringLiteral("Beschreibung"), "Description");
    description->SetReadOnly(true);
    description->SetTabDisplayLength(40);
    NewPropertyPartField<TPropertyBooleanField>(this, R_Slot, "PF_Matched", QString::fromUtf8("Gewählt"), "Matched")
        ->SetVisible(false);
    FinishPartRecord(R_Slot);
    R_Slot->SetFieldsReadOnly(true, false);

    TD_Slots = new TDBTabData(this);
    TD_Slots->setObjectName(QStringLiteral("TD_Slots"));
    TD_Slots->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatAutomationSystemsItem *system = GetCurrentSystem();
        count = system ? system->GetSlotCount() : 0;
    };
    TD_Slots->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatAutomationSystemsItem *system = GetCurrentSystem();
        object = system ? system->GetSlot(row) : nullptr;
    };
    TD_Slots->OnInsRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_Slots->OnDelRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_Slots->OnMoveRows = [this](QObject *, qint32 from, qint32 count, qint32 to, bool &canMove) {
        canMove = MoveSlots(from, count, to);
    };
    TD_Slots->SetQXDBRecord(R_Slot);

    FinishBlocksModule(*this);
}

TDM_CatAutomationSystems::~TDM_CatAutomationSystems()
{
    R_Slot->LinkObjectSilently(nullptr);
    LiveInstancesOf<TDM_CatAutomationSystems>().Remove(this);
}

TFileVerInfo &TDM_CatAutomationSystems::GetFileVerInfo() const { return CatAutomationSystemsVerInfo(); }

void TDM_CatAutomationSystems::ClearData(bool emptySelections)
{
    R_Slot->LinkObjectSilently(nullptr);
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

bool TDM_CatAutomationSystems::FindCatItem(const QString &displaySymbol, TCatAutomationSystemsItem *&item) const
{
    item = FindSystem(displaySymbol);
    return item != nullptr;
}

TCatAutomationSystemsItem *TDM_CatAutomationSystems::FindSystem(const QString &displaySymbol) const
{
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    return dynamic_cast<TCatAutomationSystemsItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}

TCatItem *TDM_CatAutomationSystems::CatGetNewItem() const { return new TCatAutomationSystemsItem(); }

TCatAutomationSystemsItem *TDM_CatAutomationSystems::GetCurrentSystem() const
{
    return dynamic_cast<TCatAutomationSystemsItem *>(R_CatItem()->LinkedObject());
}

void TDM_CatAutomationSystems::ShowItem(TCatItem *item)
{
    R_CatItem()->LinkObject(item);
    const TCatAutomationSystemsItem *system = GetCurrentSystem();
    R_Slot->LinkObject(system && system->GetSlotCount() > 0 ? system->GetSlot(0) : nullptr);
    TD_Slots->ResetViews();
}

bool TDM_CatAutomationSystems::MoveSlots(qint32 from, qint32 count, qint32 to)
{
    TCatAutomationSystemsItem *system = GetCurrentSystem();
    if (!system || count <= 0 || from < 0 || from + count > system->GetSlotCount() || to < 0 ||
        to + count > system->GetSlotCount())
        return false;
    if (to < from)
        for (qint32 i = 0; i < count; ++i)
            system->MoveSlot(from + i, to + i);
    else
        for (qint32 i = count - 1; i >= 0; --i)
            system->MoveSlot(from + i, to + i);
    TD_Slots->ResetViews();
    return true;
}
