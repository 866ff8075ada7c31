/*
 * Builds the data module behind the room group editor: the constructor makes the fields, gives
 * them their check and pull-down handlers and publishes the module through GRoomGroups.
 * LinkCatItem then points both records at one group and its control set, so the same fields serve
 * whichever group is current. An entered symbol runs from the field's check through ItemOfKind to
 * CheckItemProducer, which compares the item's producer with the project's. An accepted change
 * runs through OnChangeCheckCurrentItem, which checks the group again and refreshes both records.
 * LoadPart and StorePart handle the project file and must keep the same order.
 */
#include "rooms/groups/DatRoomGroups.h"

#include "catalogue/items/CatItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldValueList.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/ControlSetFields.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <QPointer>
#include <QScopeGuard>

namespace {
// A QPointer, so it turns null by itself when the module is destroyed. It does not fall back to a
// module made earlier.
QPointer<TDM_DatRoomGroups> GRoomGroups;

// The values go out as plain numbers through ShowSelectList, so their order is part of the
// agreement with the installed runner: skManifold is 0, skAutomation is 4.
enum TSymbolKind : qint32 { skManifold, skCabinet, skUFManifold, skUFCabinet, skAutomation };

bool IsUnderfloorKind(qint32 kind) { return kind == skUFManifold || kind == skUFCabinet || kind == skAutomation; }

// One row per calculated value of the group. Name is the field's name in the record and Property
// the group property it reads; the two can differ in more than the prefix, as in PF_R_Qpfloor with
// R_QpFloor, so neither can be derived from the other.
struct TResultField {
    const char *Name;
    const char *Caption;
    const char *Property;
    const char *Units;
    int Decimals;
};
// clang-format off
const TResultField KResultFields[] = {
    {"PF_R_A", "Fläche A", "R_A", "m!+2!=", 2},
    {"PF_R_V", "Rauminhalt V", "R_V", "m!+3!=", 2},
    {"PF_R_QHLc", "!^F!~!-HL!=", "R_QHLc", "W", 0},
    {"PF_R_QconvProc", "!^F!~!-pr,conv!=", "R_QconvProc", "%", 0},
    {"PF_R_Qpconv", "!^F!~!-p,conv!=", "R_Qpconv", "W", 0},
    {"PF_R_Qrconv", "!^F!~!-r,conv!=", "R_Qrconv", "W", 0},
    {"PF_R_Qdefconv", "!^F!~!-def,conv!=", "R_Qdefconv", "W", 0},
    {"PF_R_QFloorProc", "!^F!~!-pr,floor!=", "R_QFloorProc", "%", 0},
    {"PF_R_Qpfloor", "!^F!~!-p,floor!=", "R_QpFloor", "W", 0},
    {"PF_R_Qrfloor", "!^F!~!-r,floor!=", "R_QrFloor", "W", 0},
    {"PF_R_Qdeffloor", "!^F!~!-def,floor!=", "R_QdefFloor", "W", 0},
    {"PF_R_QrHEAddQ", "!^F!~!-r,HE!=", "R_QrHEAddQ", "W", 0},
    {"PF_R_QHEAddQProc", "!^F!~!-pr,HE!=", "R_QHEAddQProc", "%", 0},
    {"PF_R_QrallHE", "!^F!~!-r,all!=", "R_QrallHE", "W", 0},
    {"PF_R_Qalldef", "!^F!~!-def,all!=", "R_Qalldef", "W", 0},
    {"PF_R_QA", "!^F!~/A", "R_QA", "W/m!+2!=", 1},
    {"PF_R_QV", "!^F!~/V", "R_QV", "W/m!+3!=", 1},
};
// clang-format on
} // namespace

TDM_DatRoomGroups *DM_DatRoomGroups() { return GRoomGroups.data(); }

// A function-local static, so it can be filled before any module exists. The constructor copies
// it, so a runner installed later reaches only modules made after that.
TDM_DatRoomGroups::TSelectListRunner &TDM_DatRoomGroups::DefaultSelectList()
{
    static TSelectListRunner runner;
    return runner;
}

TDM_DatRoomGroups::TDM_DatRoomGroups(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRoomGroups"));
    ShowSelectList = DefaultSelectList();
    LUp_Types = NewPartLookUp(this, "LUp_Types", {{QStringLiteral("Gruppe"), {}, 0, {}}});

    R_CatItem = NewPartRecord(this, "R_CatItem");
    R_CatItem->BeginLoading();
    auto *symbol = NewPartField<TPropertyStringField>(this, R_CatItem, "PF_Symbol", QStringLiteral("Symbol"));
    symbol->SetValuePropertyName(QStringLiteral("Symbol"));
    symbol->SetHint(QStringLiteral("SYSPIC.ZRG_ROOMSYMBOL"));
    auto *description =
        NewPartField<TPropertyStringField>(this, R_CatItem, "PF_Description", QStringLiteral("Beschreibung"));
    description->SetValuePropertyName(QStringLiteral("Description"));
    description->SetRequired(false);
    PF_ManifofdDisplaySymbol = NewSymbolField("PF_ManifofdDisplaySymbol",
                                              QStringLiteral("Verteiler - Konvektionsheizkörper"),
                                              "ManifofdDisplaySymbol", skManifold);
    PF_ManifofdBoxDisplaySymbol = NewSymbolField("PF_ManifofdBoxDisplaySymbol",
                                                 QStringLiteral("Schrank - Konvektionsheizkörper"),
                                                 "ManifofdBoxDisplaySymbol", skCabinet);
    PF_UFManifofdDisplaySymbol = NewSymbolField("PF_UFManifofdDisplaySymbol",
                                                QString::fromUtf8("Verteiler - Fußbodenheizflächen"),
                                                "UFManifofdDisplaySymbol", skUFManifold);
    PF_UFManifofdBoxDisplaySymbol = NewSymbolField("PF_UFManifofdBoxDisplaySymbol",
                                                   QString::fromUtf8("Schrank - Fußbodenheizflächen"),
                                                   "UFManifofdBoxDisplaySymbol", skUFCabinet);
    // Results are displayed, never entered: read-only, not required and left out of storing. Being
    // read-only also keeps them out of the OnChange loop further down, so they do not start a data
    // check.
    for (const TResultField &entry : KResultFields) {
        auto *field = NewPartField<TPropertyFloatField>(this, R_CatItem, entry.Name, QString::fromUtf8(entry.Caption));
        field->SetValuePropertyName(QString::fromLatin1(entry.Property));
        field->SetUnits(QString::fromUtf8(entry.Units));
        field->SetNumFp(entry.Decimals);
        field->SetReadOnly(true);
        field->SetRequired(false);
        field->SetStoreEnabled(false);
    }
    FinishPartRecord(R_CatItem);

    R_CalcParams = NewPartRecord(this, "R_CalcParams");
    LUpG_AllSelections = new TLookUpGroup(this);
    LUpG_AllSelections->setObjectName(QStringLiteral("LUpG_AllSelections"));

    R_DatAtomationSystem = NewPartRecord(this, "R_DatAtomationSystem");
    R_DatAtomationSystem->BeginLoading();
    AddControlSetFields(this, R_DatAtomationSystem, "PF_UF");
    FinishPartRecord(R_DatAtomationSystem);
    // The control set fields are fetched by their index in the set that AddControlSetFields made
    // under the same prefix, so prefix and indexes here must stay in step with that function.
    PF_UFAutomationSystemDisplaySymbol = ControlSetField(R_DatAtomationSystem, "PF_UF", 0);
    PF_UFProgramatorDisplaySymbol = ControlSetField(R_DatAtomationSystem, "PF_UF", 6);
    // Takes over the whole check from the field. The type check comes first, and only a non-blank
    // text that passed it is looked up and tested for its producer, so an empty entry is not held
    // against any producer.
    PF_UFAutomationSystemDisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool show, bool strict,
                                                             const QString &text, quint8 &result,
                                                             bool &useDefaultProc) {
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, show);
        if (result == 0 && !IsBlankText(text))
            CheckItemProducer(ItemOfKind(skAutomation, text), true, show, result);
    };
    PF_UFAutomationSystemDisplaySymbol->OnPullDown = [this](QObject *control,
                                                            const TCustomQXField::TSetTextEvent &setText,
                                                            const QString &text, int, int, int, int) {
        // The runner is read when the list is pulled down, so replacing ShowSelectList after
        // construction takes effect at once. With none set, the pull-down does nothing.
        if (ShowSelectList)
            ShowSelectList(PF_UFAutomationSystemDisplaySymbol, skAutomation, QString(), control, setText, text);
    };
    // One handler serves every editable field of both records, because a change in the control set
    // also has to lead to a new check of the whole group.
    const auto change = [this](TCustomQXField *) { OnChangeCheckCurrentItem(); };
    for (TQXDBRecord *record : {R_CatItem, R_DatAtomationSystem})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i); field && !field->GetReadOnly())
                field->OnChange = change;

    // Collects fields under a named group object owned by the module. A field may belong to
    // several groups: the two radiator manifold fields are in both FG_Radiators and
    // FG_RadiatorsMainfoldSystemVisible.
    const auto group = [this](const char *name, const QList<TCustomQXField *> &members) {
        auto *made = new TQXFieldsGroup(this);
        made->setObjectName(QString::fromLatin1(name));
        for (TCustomQXField *member : members)
            made->AddMember(member);
        return made;
    };
    FG_Radiators = group("FG_Radiators", {PF_ManifofdDisplaySymbol, PF_ManifofdBoxDisplaySymbol});
    FG_RadiatorsMainfoldSystemVisible =
        group("FG_RadiatorsMainfoldSystemVisible", {PF_ManifofdDisplaySymbol, PF_ManifofdBoxDisplaySymbol});
    FG_UFRadiators = group("FG_UFRadiators",
                           {PF_UFManifofdDisplaySymbol, PF_UFManifofdBoxDisplaySymbol, PF_UFAutomationSystemDisplaySymbol,
                            ControlSetField(R_DatAtomationSystem, "PF_UF", 1), PF_UFProgramatorDisplaySymbol,
                            ControlSetField(R_DatAtomationSystem, "PF_UF", 4),
                            ControlSetField(R_DatAtomationSystem, "PF_UF", 5)});
    // Set last, so DM_DatRoomGroups() does not hand out this module while its fields and groups
    // are still being made.
    GRoomGroups = this;
}

// Both records let go of their objects before the rest of the module is torn down. The control set
// goes first because it was obtained from the group.
TDM_DatRoomGroups::~TDM_DatRoomGroups()
{
    R_DatAtomationSystem->LinkObjectSilently(nullptr);
    R_CatItem->LinkObjectSilently(nullptr);
}

// Makes one manifold or cabinet field with two bound properties: the plain name supplies the
// default and the name with D_ in front the value. For example, ManifofdDisplaySymbol is the
// default for D_ManifofdDisplaySymbol. The kind is captured by value and selects both the
// catalogue lookup and the producer.
TPropertyStringField *TDM_DatRoomGroups::NewSymbolField(const char *name, const QString &caption,
                                                         const char *property, qint32 kind)
{
    auto *field = NewPartField<TPropertyStringField>(this, R_CatItem, name, caption);
    field->SetValuePropertyName(QStringLiteral("D_") + QString::fromLatin1(property));
    field->SetDefaultValuePropertyName(QString::fromLatin1(property));
    field->SetRequired(false);
    field->OnCheckText = [this, kind](TCustomQXField *sender, bool show, bool strict, const QString &text,
                                      quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = sender->CheckTextByType(text, strict, show);
        if (result == 0 && !IsBlankText(text))
            CheckItemProducer(ItemOfKind(kind, text), IsUnderfloorKind(kind), show, result);
    };
    field->OnPullDown = [this, kind, field](QObject *control, const TCustomQXField::TSetTextEvent &setText,
                                            const QString &text, int, int, int, int) {
        // The producer is asked for at each pull-down, not kept, so the list follows a change of
        // the project's default pipe or underfloor system.
        if (ShowSelectList)
            ShowSelectList(field, kind, IsUnderfloorKind(kind) ? UnderfloorProducer() : RadiatorProducer(), control,
                           setText, text);
    };
    return field;
}

// ---- project file

void TDM_DatRoomGroups::LoadPart(TObjectStream &stream)
{
    // The base list comes first in either layout. If the look-ahead then finds no own layout,
    // loading ends with the stream right behind that list, and R_CalcParams and the selections
    // keep what they held.
    TDM_CustomDatItem::LoadPart(stream);
    if (!HoldsCalcParams(stream))
        return;
    R_CalcParams->LoadFieldValues(stream);
    LUpG_AllSelections->LoadFromStream(stream);
}

void TDM_DatRoomGroups::StorePart(TObjectStream &stream)
{
    TDM_CustomDatItem::StorePart(stream);
    // Edits still pending in controls have to reach the fields before the values are written, or
    // the file would get the old ones.
    R_CalcParams->PostControlEdits();
    R_CalcParams->StoreFieldValues(stream);
    LUpG_AllSelections->StoreToStream(stream);
}

bool TDM_DatRoomGroups::HoldsCalcParams(TObjectStream &stream)
{
    const qint64 start = stream.GetPosition();
    // Puts the position back on every way out, including the early returns and an exception, so
    // the caller can read the same bytes again.
    const auto back = qScopeGuard([&stream, start] { stream.SetPosition(start); });
    // The bytes may belong to another layout, so a failed read is an ordinary answer here: an
    // Exception raised while skipping means no.
    try {
        const qint32 count = stream.ReadInteger();
        const qint64 left = stream.BytesLeft();
        // Rejects an impossible count before the loop starts. The product is formed in 64 bits, so
        // a huge count cannot overflow and slip through. A negative BytesLeft skips the size test,
        // and a count of 0 passes and goes straight to the probe.
        if (count < 0 || (left >= 0 && qint64(count) * KMinFieldValueBytes > left))
            return false;
        // Each entry is an integer followed by a value. Both are only skipped, so no field of any
        // module is changed by the test.
        for (qint32 i = 0; i < count; ++i) {
            stream.ReadInteger();
            SkipFieldValue(stream);
        }
        // An empty group passes over a block and leaves the stream alone without one.
        TLookUpGroup probe;
        const qint64 at = stream.GetPosition();
        probe.LoadFromStream(stream);
        return stream.GetPosition() != at;
    } catch (const Exception &) {
        return false;
    }
}

// ---- current group

void TDM_DatRoomGroups::LinkCatItem(TDatRoomGroup *group)
{
    // The two records must change together. Linking only the group would leave the previous
    // group's control set open for editing under the new one; with no group both are unlinked.
    R_CatItem->LinkObject(group);
    R_DatAtomationSystem->LinkObject(group ? group->GetAutomationSystem() : nullptr);
}

TDatRoomGroup *TDM_DatRoomGroups::GetCurrentGroup() const
{
    // Null both when nothing is linked and when the linked object is of another type, so callers
    // need just one test.
    return dynamic_cast<TDatRoomGroup *>(R_CatItem->LinkedObject());
}

TDatUFRadAttomationSystem *TDM_DatRoomGroups::GetCurrentAutomationSystem() const
{
    return dynamic_cast<TDatUFRadAttomationSystem *>(R_DatAtomationSystem->LinkedObject());
}

void TDM_DatRoomGroups::FireItemChangeEvents()
{
    R_CatItem->FireChangeEvents();
    R_DatAtomationSystem->FireChangeEvents();
}

void TDM_DatRoomGroups::ShowNotUpdatedState()
{
    R_CatItem->RefreshViews(-1, false);
    R_DatAtomationSystem->RefreshViews(-1, false);
}

void TDM_DatRoomGroups::OnChangeCheckCurrentItem()
{
    // The check's verdict and counts are dropped here; it is run for what it does to the group
    // itself. The refresh afterwards happens even without a group.
    if (TDatRoomGroup *group = GetCurrentGroup()) {
        bool ok = false;
        TCheckCounts counts;
        group->CheckData(ok, counts);
    }
    R_CatItem->RefreshViews(-1, false);
    R_DatAtomationSystem->RefreshViews(-1, false);
}

// ---- producers

QString TDM_DatRoomGroups::RadiatorProducer() const
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    // An empty answer matters to CheckItemProducer: without a known producer it lets every item
    // pass.
    return settings ? settings->GetDefPipeProducer() : QString();
}

QString TDM_DatRoomGroups::UnderfloorProducer() const
{
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    return constructions ? constructions->DefaultSystemProducer() : QString();
}

// Compares producers exactly. With items of A, B and B, producer B gives the last two, while
// producer C matches none and gives all three. Null entries are dropped from a filtered list, but
// the fallback returns the input unchanged.
QList<TCatItem *> TDM_DatRoomGroups::OfferedItems(const QList<TCatItem *> &items, const QString &producer)
{
    QList<TCatItem *> own;
    for (TCatItem *item : items)
        if (item && item->GetProducerDisplaySymbol() == producer)
            own.append(item);
    return own.isEmpty() ? items : own;
}

// Radiator and underfloor kinds share the lookups: 0 and 2 search the valves, 1 and 3 the manifold
// cabinets. They differ only in the producer they are tested against. Null stands for an unknown
// symbol as well as for a catalogue that is not available, and the producer test lets both pass.
TCatItem *TDM_DatRoomGroups::ItemOfKind(qint32 kind, const QString &text)
{
    if (kind == skAutomation) {
        TDM_CatAutomationSystems *systems = DM_CatAutomationSystems();
        return systems ? systems->FindSystem(text) : nullptr;
    }
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    if (!catalogues)
        return nullptr;
    return kind == skCabinet || kind == skUFCabinet ? catalogues->FindManifoldCabinet(text.trimmed())
                                                    : catalogues->FindValve(text.trimmed());
}

// Leaves result untouched when the item passes, so the verdict of the type check before it stands.
bool TDM_DatRoomGroups::CheckItemProducer(const TCatItem *item, bool underfloor, bool show, quint8 &result)
{
    const QString producer = underfloor ? UnderfloorProducer() : RadiatorProducer();
    if (!item || producer.isEmpty())
        return true;
    const QString own = item->GetProducerDisplaySymbol();
    // An item with a blank producer passes for radiators but fails for underfloor, where the
    // system's parts must name the same producer.
    if (own == producer || (!underfloor && own.trimmed().isEmpty()))
        return true;
    // The symbol of the system or pipe that sets the producer, needed only for the message. If it
    // cannot be found it stays empty and the check still fails.
    QString reference;
    if (underfloor) {
        TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
        const TDatUFRadSystem *system = constructions ? constructions->DefaultSystem() : nullptr;
        if (const TCatUFSystemItem *maker = system ? system->GetUFSystemItem() : nullptr)
            reference = maker->GetDisplaySymbol();
    } else if (TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon()) {
        if (const TCatItem *pipe = settings->GetDefPipe())
            reference = pipe->GetDisplaySymbol();
    }
    // The shared check result is filled even when nothing is to be shown, so a caller that passed
    // show as false can still report the message afterwards.
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, underfloor ? KMsgSystemProducer : KMsgPipeProducer,
                     {item->GetDisplaySymbol(), own, reference, producer});
    check.Level = 8;
    check.Failed = true;
    result = ckCustomMessage;
    if (show)
        ReportCheckResult();
    return false;
}

// ---- errors

TQXDBRecord *TDM_DatRoomGroups::RecordOfError(const TErrorItem *item) const
{
    if (!item)
        return nullptr;
    // The control set record is the fallback and is not searched here, so a non-null answer does
    // not prove that the field exists in it.
    return R_CatItem->FindFieldByKey(item->FieldKey()) ? R_CatItem : R_DatAtomationSystem;
}

bool TDM_DatRoomGroups::LocateError(TErrorItem *item)
{
    // A counter rather than a flag, so nested calls keep IsUpdating() true until the outermost one
    // ends. The guard lowers it even if the jump to the field throws.
    ++FUpdateCount;
    const auto end = qScopeGuard([this] { --FUpdateCount; });
    TQXDBRecord *record = RecordOfError(item);
    return record && record->GoToErrorItem(item);
}
