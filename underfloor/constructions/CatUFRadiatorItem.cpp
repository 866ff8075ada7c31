/*
 * Models the layer build-up of an underfloor heating surface and derives from it the thermal
 * resistances above and below the pipe, the usable pipe spacings and the rows of the construction
 * table. The system object holds the source data; UpdateLinks refreshes it and rebuilds the top
 * and bottom layer lists from it, so changes made directly to the lists do not last. The
 * resistance getters walk those lists with the typ switched for the heat direction. Layers and
 * system point back to the item, so loading and copying must set these links again.
 */
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionPictureSeam.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/ProjectItemServices.h"
#include "records/groups/FieldGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <QScopeGuard>

#include <cmath>

ZRG_STREAM_CLASS(TCatUFRadiatorItem, TCustomCatBCItem, 819)

namespace {
// A remainder of the pipe diameter below this counts as used up, which absorbs rounding left by
// the subtractions in DeductPipe.
constexpr double KRestLimit = 1e-5;
// Keeps a spacing that differs from the wanted one only by rounding from counting as smaller.
constexpr double KSpacingTolerance = 0.0001;
constexpr double KTinySpacing = 1e-11;
constexpr quint8 KWarningLevel = 3;
constexpr quint8 KErrorLevel = 4;
// "Der Aufbau der Fußbodenheizfläche !B%S!b, Feld !B%S!b:"
constexpr qint32 KTextFieldHeader = 519947;

bool Def(double v) { return !IsUndefinedReal(v); }

// Types B, D, Ga and Gb: the pipe lies in or on the layers below.
bool PipeBelow(qint32 type) { return type == 1 || type == 3 || type == 6 || type == 7; }

TDatBCMatLayer *LayerAt(TObjectCollection *list, qint32 index) { return list->ItemAs<TDatBCMatLayer>(index); }
} // namespace

// Variant 0 holds ti + 9 between 29 and 35: ti 18 gives 29, ti 24 gives 33 and ti 30 gives 35.
// Other variants give plain ti + 9, and an undefined ti stays undefined.
double CalcTFloorMax(double ti, qint32 variant)
{
    if (!Def(ti))
        return UndefReal;
    if (variant == 0)
        return std::max(29.0, std::min(35.0, ti + 9));
    return ti + 9;
}

// Variant 1 follows ti, so 24 gives 39; other variants give 35 for any defined ti.
double CalcTFloorPMax(double ti, qint32 variant)
{
    if (!Def(ti))
        return UndefReal;
    return variant == 1 ? ti + 15 : 35.0;
}

// Switches the item's typ for the length of a block, with a const_cast so that const getters can
// use it. The end sets KTyp rather than the typ found at the start, so an inner scope would cancel
// the setting of an outer one: scopes must not be nested.
class TCatUFRadiatorItem::TTypScope {
public:
    TTypScope(const TCatUFRadiatorItem &item, qint32 typ) : FItem(const_cast<TCatUFRadiatorItem &>(item))
    {
        FItem.SetTyp(typ);
    }
    ~TTypScope() { FItem.SetTyp(KTyp); }
    TTypScope(const TTypScope &) = delete;
    TTypScope &operator=(const TTypScope &) = delete;

private:
    TCatUFRadiatorItem &FItem;
};

// ------------------------------------------------------------------ construction

TCatUFRadiatorItem::TCatUFRadiatorItem()
    : FTop(std::make_unique<TObjectCollection>()), FBottom(std::make_unique<TObjectCollection>())
{
    SetSystem(std::make_unique<TDatUFRadSystem>());
    SetTyp(KTyp);
}

// The system loses its link to the item here because it is freed only after this body has run,
// when the item is already being taken apart.
TCatUFRadiatorItem::~TCatUFRadiatorItem()
{
    if (FSystem)
        FSystem->SetOwnerItem(nullptr);
}

std::unique_ptr<TCatUFRadiatorItem> TCatUFRadiatorItem::CreateDefault()
{
    auto item = std::make_unique<TCatUFRadiatorItem>();
    // Replaces the plain system made by the constructor; Load later asks the system for its kind
    // and keeps to it.
    item->SetSystem(std::make_unique<TDatDefUFRadSystem>());
    return item;
}

// Takes ownership. The new system must not be null, since its owner is set without a test, and the
// old one loses its owner link before it is freed.
void TCatUFRadiatorItem::SetSystem(std::unique_ptr<TDatUFRadSystem> system)
{
    if (FSystem)
        FSystem->SetOwnerItem(nullptr);
    FSystem = std::move(system);
    FSystem->SetOwnerItem(this);
}

// ------------------------------------------------------------------ layers

TDatBCMatLayer *TCatUFRadiatorItem::InsertLayerTop(qint32 index)
{
    // The list frees the layer, so the returned pointer holds only until the list is emptied,
    // which the next BuildLayersFromSystem does.
    auto *layer = new TDatBCMatLayer();
    layer->SetOwnerItem(this);
    layer->SetLayerList(FTop.get());
    FTop->InsertAt(index, layer);
    return layer;
}

TDatBCMatLayer *TCatUFRadiatorItem::InsertLayerBottom(qint32 index)
{
    auto *layer = new TDatBCMatLayer();
    layer->SetOwnerItem(this);
    layer->SetLayerList(FBottom.get());
    FBottom->InsertAt(index, layer);
    return layer;
}

TDatBCMatLayer *TCatUFRadiatorItem::AddLayerTop() { return InsertLayerTop(FTop->Count()); }
TDatBCMatLayer *TCatUFRadiatorItem::AddLayerBottom() { return InsertLayerBottom(FBottom->Count()); }

// Layers that were loaded or copied did not come through InsertLayerTop or InsertLayerBottom, so
// their links to the item and to their list are set here.
void TCatUFRadiatorItem::RelinkLayers()
{
    for (TObjectCollection *list : {FTop.get(), FBottom.get()})
        for (qint32 i = 0; i < list->Count(); ++i)
            if (TDatBCMatLayer *layer = LayerAt(list, i)) {
                layer->SetOwnerItem(this);
                layer->SetLayerList(list);
            }
}

// Replaces both lists by new layers made from the system's symbols and thicknesses. The order runs
// from the floor downwards, and DeductPipe and GetLambdaIns depend on it: the last top layer and
// the first bottom layer are the ones next to the pipe.
void TCatUFRadiatorItem::BuildLayersFromSystem()
{
    // The module's layer record lets go of a layer about to be freed.
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators(); module && module->R_MatLayer)
        if (TStreamableObject *shown = module->R_MatLayer->LinkedObject();
            shown && (FTop->IndexOf(shown) >= 0 || FBottom->IndexOf(shown) >= 0))
            module->R_MatLayer->LinkObjectSilently(nullptr);
    FTop->FreeAll();
    FBottom->FreeAll();
    TDatUFRadSystem &system = *FSystem;
    // Text and number are set together; an undefined thickness gives an empty text.
    const auto add = [](TDatBCMatLayer *layer, const QString &symbol, double d) {
        layer->SetD_DisplaySymbol(symbol);
        layer->SetD_ForD(Def(d) ? RealToShortText(14, d) : QString());
        layer->SetD_D(d);
    };
    // A blank symbol means that the system has no such layer, so none is added; the same holds for
    // the four below.
    if (const QString symbol = system.GetScreedDisplaySymbol(); !IsBlankText(symbol))
        add(AddLayerTop(), symbol, system.GetScreedD());
    if (const QString symbol = system.GetSystemBoardDisplaySymbol(); !IsBlankText(symbol))
        add(AddLayerBottom(), symbol, system.GetSystemBoardD());
    if (const QString symbol = system.GetInsulationDisplaySymbol(); !IsBlankText(symbol))
        add(AddLayerBottom(), symbol, system.GetInsulationD());
    if (const QString symbol = system.GetDPCDisplaySymbol(); !IsBlankText(symbol))
        add(AddLayerBottom(), symbol, system.GetDPCD());
    if (const QString symbol = system.GetCeilingDisplaySymbol(); !IsBlankText(symbol)) {
        add(AddLayerBottom(), symbol, system.GetCeilingD());
    }
    // Runs backwards because freeing a layer moves the later ones down, and going forwards would
    // skip the next one. Only layers whose material has typ 0 go; a layer without a material
    // stays.
    for (TObjectCollection *list : {FTop.get(), FBottom.get()})
        for (qint32 i = list->Count() - 1; i >= 0; --i) {
            TDatBCMatLayer *layer = LayerAt(list, i);
            TCatBCMatItem0 *material = layer ? layer->GetMaterial() : nullptr;
            if (material && material->GetTyp() == 0)
                list->FreeAt(i);
        }
    // The lists are stored with their capacity: keep it that of a list read back.
    FTop->Pack();
    FBottom->Pack();
}

// ------------------------------------------------------------------ values

double TCatUFRadiatorItem::GetPipeDe() const { return Def(FD_PipeDe) ? FD_PipeDe : FSystem->GetDefDe(); }

// 255 stands for no choice: it reads as location 0 here, while GetD_DefLocation reports it as
// undefined.
qint32 TCatUFRadiatorItem::GetDefLocation() const { return FD_DefLocation == 255 ? 0 : FD_DefLocation; }

qint32 TCatUFRadiatorItem::GetD_DefLocation() const { return FD_DefLocation == 255 ? UndefInt : FD_DefLocation; }

void TCatUFRadiatorItem::SetD_DefLocation(qint32 value)
{
    // Only 0, 1 and 2 are kept; 3, -1 and undefined all become 255.
    FD_DefLocation = IsUndefinedInt(value) || value < 0 || value > 2 ? 255 : quint8(value);
}

TProjectPipe *TCatUFRadiatorItem::GetCatPipeItem() const { return FSystem->GetPipeItem(); }

QString TCatUFRadiatorItem::GetPipeSymbol() const
{
    TProjectPipe *pipe = GetCatPipeItem();
    return pipe ? pipe->PipeDisplaySymbol() : QString();
}

QString TCatUFRadiatorItem::GetPipeDisplaySymbol() const { return GetPipeSymbol(); }

QString TCatUFRadiatorItem::GetProducer() const { return FSystem->GetProducerSymbol(); }

bool TCatUFRadiatorItem::GetScreedIsAnhydrite() const { return FSystem->GetScreedIsAnhydrite(); }

// Adds up the defined resistances. The flag tells a list without any of them, which gives
// undefined, from a true sum of 0.
double TCatUFRadiatorItem::SumR(TObjectCollection *list) const
{
    double sum = 0;
    bool counted = false;
    for (qint32 i = 0; i < list->Count(); ++i)
        if (TDatBCMatLayer *layer = LayerAt(list, i))
            if (const double r = layer->GetR(); Def(r)) {
                sum += r;
                counted = true;
            }
    return counted ? sum : UndefReal;
}

// Takes the part of the layers that the pipe fills out of the sum, beginning next to the pipe. For
// a pipe of 0.016 m, a first layer of 0.010 m with R 0.05 goes whole; the remaining 0.006 m is a
// fifth of a 0.030 m layer with R 0.6, which is 0.12, so 0.17 is deducted in all.
double TCatUFRadiatorItem::DeductPipe(double sum, TObjectCollection *list, bool upwards) const
{
    double rest = GetPipeDe();
    if (!Def(rest))
        return sum;
    const qint32 count = list->Count();
    for (qint32 n = 0; n < count && rest >= KRestLimit; ++n) {
        TDatBCMatLayer *layer = LayerAt(list, upwards ? count - 1 - n : n);
        if (!layer)
            continue;
        const double r = layer->GetR();
        const double d = layer->GetD();
        // SumR left this layer out as well, so nothing may be deducted for it; the rest of the
        // pipe passes to the next layer.
        if (!Def(r))
            continue;
        // An undefined operand is ignored: without a thickness nothing of the layer is taken.
        if (!Def(d) || d <= 0)
            continue;
        const double part = std::min(rest, d);
        sum -= part / d * r;
        rest -= part;
    }
    return sum;
}

double TCatUFRadiatorItem::GetRTopWithoutFloorCovering() const
{
    TTypScope typ(*this, KTypHeatUp);
    double sum = SumR(FTop.get());
    if (!Def(sum))
        return UndefReal;
    // With the pipe below, the top layers count whole; otherwise its diameter is taken from the
    // lowest top layer upwards.
    if (!PipeBelow(FSystem->GetENRadiatorType()))
        sum = DeductPipe(sum, FTop.get(), true);
    return sum;
}

double TCatUFRadiatorItem::GetRBottom0() const
{
    TTypScope typ(*this, KTypHeatDown);
    return SumR(FBottom.get());
}

double TCatUFRadiatorItem::GetRBottom() const
{
    const double r0 = GetRBottom0();
    if (!Def(r0) || !PipeBelow(FSystem->GetENRadiatorType()))
        return r0;
    // Opened only now, because the scope inside GetRBottom0 has already set the typ back to KTyp.
    TTypScope typ(*this, KTypHeatDown);
    return DeductPipe(r0, FBottom.get(), false);
}

// An undefined part counts as 0, so a missing covering does not make the whole resistance
// undefined.
double TCatUFRadiatorItem::GetRTop() const
{
    const double top = GetRTopWithoutFloorCovering();
    const double covering = GetDefFloorCoveringResistance();
    return (Def(top) ? top : 0) + (Def(covering) ? covering : 0);
}

// For type 1 the resistance is averaged over one spacing: the width de has the value reduced by
// the pipe, the remaining width the full one. With t 0.10, de 0.016, r0 1.0 and r 0.6 this is
// (0.084 * 1.0 + 0.016 * 0.6) / 0.10 = 0.936. For other types t plays no part.
double TCatUFRadiatorItem::GetRBottomForSpacing(double t) const
{
    if (FSystem->GetENRadiatorType() != 1)
        return GetRBottom();
    // Keeps a zero, negative or undefined spacing out of the division below.
    if (!Def(t) || t <= KTinySpacing)
        return UndefReal;
    const double de = GetPipeDe();
    const double r0 = GetRBottom0();
    const double r = GetRBottom();
    if (!Def(de) || !Def(r0) || !Def(r))
        return UndefReal;
    return ((t - de) * r0 + de * r) / t;
}

// The uppermost bottom layer with a defined value decides; those under it are not looked at.
double TCatUFRadiatorItem::GetLambdaIns() const
{
    TTypScope typ(*this, KTypHeatDown);
    for (qint32 i = 0; i < FBottom->Count(); ++i)
        if (TDatBCMatLayer *layer = LayerAt(FBottom.get(), i))
            if (const double lambda = layer->GetLambdaEq(); Def(lambda))
                return lambda;
    return UndefReal;
}

double TCatUFRadiatorItem::GetDefFloorCoveringResistance() const { return FSystem->GetFloorCoveringResistance(); }
bool TCatUFRadiatorItem::GetHasFloorCovering() const { return FSystem->GetHasFloorCovering(); }
double TCatUFRadiatorItem::GetFloorCoveringD() const { return FSystem->GetFloorCoveringD(); }

// ------------------------------------------------------------------ spacings

std::vector<bool> TCatUFRadiatorItem::AvailableSpacings(qint32 dn, bool &hasRow) const
{
    const std::vector<double> &items = FSystem->GetTItems();
    const TDatUFRadSystemDnItem *row = FSystem->FindDnItem(dn);
    hasRow = row != nullptr;
    // A diameter without a row of its own has no restriction, so every spacing counts as
    // available.
    if (!row)
        return std::vector<bool>(items.size(), true);
    std::vector<bool> states = row->GetTItemsState();
    // States and spacings share their index. Spacings the row does not cover become unavailable,
    // and callers can index the result without a range test.
    states.resize(items.size(), false);
    return states;
}

double TCatUFRadiatorItem::GetMaxSpacing(qint32 dn) const
{
    bool hasRow = false;
    const std::vector<bool> available = AvailableSpacings(dn, hasRow);
    const std::vector<double> &items = FSystem->GetTItems();
    // The first hit from the end is the largest only if the spacings ascend. The test i-- > 0 also
    // ends the loop at once for an empty list, without wrapping the unsigned index.
    for (size_t i = items.size(); i-- > 0;)
        if (available[i])
            return items[i];
    return UndefReal;
}

// Relies on ascending spacings too; undefined when none is available.
double TCatUFRadiatorItem::GetMinSpacing(qint32 dn) const
{
    bool hasRow = false;
    const std::vector<bool> available = AvailableSpacings(dn, hasRow);
    const std::vector<double> &items = FSystem->GetTItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (available[i])
            return items[i];
    return UndefReal;
}

qint32 TCatUFRadiatorItem::GetSpacingCount(qint32 dn) const
{
    bool hasRow = false;
    const std::vector<bool> available = AvailableSpacings(dn, hasRow);
    return qint32(std::count(available.begin(), available.end(), true));
}

// Gives the position of t among the available spacings only. With 0.10, 0.15 and 0.20, of which
// 0.15 is unavailable, t 0.20 gives 1. A t above all spacings gives the same number as
// GetSpacingCount, one past the last position, so callers must allow for that.
qint32 TCatUFRadiatorItem::GetSpacingIndex(qint32 dn, double t) const
{
    bool hasRow = false;
    const std::vector<bool> available = AvailableSpacings(dn, hasRow);
    const std::vector<double> &items = FSystem->GetTItems();
    qint32 index = 0;
    for (size_t i = 0; i < items.size() && items[i] < t - KSpacingTolerance; ++i)
        if (available[i])
            ++index;
    return index;
}

// ------------------------------------------------------------------ construction table

qint32 TCatUFRadiatorItem::GetTabRowCount() const
{
    // The covering and the layers with a defined thickness make the rows. GetTabRowObject must
    // apply the same conditions, or the count and the objects no longer match.
    qint32 count = GetHasFloorCovering() ? 1 : 0;
    for (TObjectCollection *list : {FTop.get(), FBottom.get()})
        for (qint32 i = 0; i < list->Count(); ++i)
            if (TDatBCMatLayer *layer = LayerAt(list, i); layer && Def(layer->GetD()))
                ++count;
    return count;
}

TStreamableObject *TCatUFRadiatorItem::GetTabRowObject(qint32 row) const
{
    if (row < 0)
        return nullptr;
    // The covering has no layer object, so the system stands for it in row 0 and the layers follow
    // from row 1.
    if (GetHasFloorCovering()) {
        if (row == 0)
            return FSystem.get();
        --row;
    }
    // The row is counted down only for layers that pass the tests before it, since && stops early;
    // a layer without a thickness uses up no row.
    for (TObjectCollection *list : {FTop.get(), FBottom.get()})
        for (qint32 i = 0; i < list->Count(); ++i)
            if (TDatBCMatLayer *layer = LayerAt(list, i); layer && Def(layer->GetD()) && row-- == 0)
                return layer;
    return nullptr;
}

// ------------------------------------------------------------------ protocol

QObject *TCatUFRadiatorItem::Get_VectPicture()
{
    const auto &link = UFConstructionPictureHooks().LinkSharedPicture;
    return link ? link(this) : nullptr;
}

bool TCatUFRadiatorItem::CanCalc()
{
    return FSystem->CanCalc() && GetCatPipeItem() && Def(GetRTop()) && Def(GetRBottom());
}

// The system comes first because the layers are rebuilt from its data; the new layers then update
// their own links.
void TCatUFRadiatorItem::UpdateLinks()
{
    FSystem->UpdateLinks();
    BuildLayersFromSystem();
    for (TObjectCollection *list : {FTop.get(), FBottom.get()})
        for (qint32 i = 0; i < list->Count(); ++i)
            if (TDatBCMatLayer *layer = LayerAt(list, i))
                layer->UpdateLinks();
}

// A failed check does not end the run, so one pass can report several problems. The result speaks
// for this item, while ok is only ever lowered here. Without an errors writer the base check alone
// decides.
bool TCatUFRadiatorItem::CheckData(bool &ok, TCheckCounts &counts)
{
    bool result = TCustomCatBCItem::CheckData(ok, counts);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    if (!writer)
        return result;
    const qint32 savedIdent = writer->CurrentItemIdent;
    writer->CurrentItemIdent = GetIdent();
    // Puts the former ident back on every way out, including exceptions, so later messages are not
    // tied to this item.
    const auto restore = qScopeGuard([writer, savedIdent] { writer->CurrentItemIdent = savedIdent; });
    const QString symbol = GetDisplaySymbol();
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    if (module) {
        const TFieldChecks checks = TFieldChecks(TFieldCheck::fcVisibleOnly) | TFieldCheck::fcIncludeReadOnly;
        if (!module->R_CatItem()->CheckItemData(this, KTextFieldHeader, KCheckNumber, symbol, checks))
            result = false;
    }
    // The table is rebuilt first so that the spacing check and the later fault query see its
    // current state. Both steps run without the module too; only the field checks need it.
    const auto checkSystem = [&] {
        FSystem->RebuildDnTable();
        FSystem->CheckDnSpacings(symbol);
        if (!module)
            return;
        module->UpdateLayerFields(module->R_DatSystem);
        module->UpdateCoveringResistanceField(module->R_DatSystem);
        for (TQXFieldsGroup *group : {module->FG_SystemBasicData, module->FG_SystemVisible})
            if (group && !group->CheckFieldData(KTextFieldHeader, KCheckNumber, symbol, true, false))
                result = false;
    };
    if (module) {
        WithRecordItem(*module->R_DatSystem, FSystem.get(), true, checkSystem);
        // The check set these field states for this item's system, so they are updated again for
        // what the record holds afterwards.
        module->UpdateLayerFields(module->R_DatSystem);
        module->UpdateCoveringResistanceField(module->R_DatSystem);
    } else {
        checkSystem();
    }
    if (FSystem->GetDnTableFault() == TDatUFRadSystem::TDnTableFault::SpacingRange) {
        writer->AddTextMsg(-1,
                           QStringLiteral("!BAufbau der Fußbodenheizflächen!b !B%S!b: Aus T!-min!= = %F m, "
                                          "T!-max!= = %F m und dem Schritt %F m lässt sich keine Tabelle der "
                                          "Rohrabstände bilden (Schritt mindestens 0,005 m, T!-min!= nicht über "
                                          "T!-max!=, höchstens 200 Abstände)."),
                           {symbol, FSystem->GetTmin(), FSystem->GetTmax(), FSystem->GetTstep()}, KErrorLevel);
        ++counts.Errors;
        result = false;
    }
    // Adds a warning only: result and ok stay as they are.
    if (const QStringList unchecked = FSystem->UncheckedLayerSymbols(); !unchecked.isEmpty()) {
        writer->AddTextMsg(-1,
                           QStringLiteral("!BAufbau der Fußbodenheizflächen!b !B%S!b: Das Befestigungssystem "
                                          "!B%S!b wurde nicht gefunden; die Schichten !B%S!b konnten nicht "
                                          "geprüft werden."),
                           {symbol, FSystem->GetDisplaySymbol(), unchecked.join(QStringLiteral(", "))},
                           KWarningLevel);
        ++counts.Warnings;
    }
    if (!result)
        ok = false;
    return result;
}

void TCatUFRadiatorItem::Compact()
{
    TCustomCatBCItem::Compact();
    FTop->Compact();
    FBottom->Compact();
}

// The layers get their links first, then their materials are looked up and registered.
void TCatUFRadiatorItem::SetOwnerCat(TCustomCat *cat)
{
    TCustomCatBCItem::SetOwnerCat(cat);
    RelinkLayers();
    RegisterUsedMaterials();
}

void TCatUFRadiatorItem::RegisterUsedMaterials() const
{
    TDM_CatBCMat *materials = DM_CatBCMat();
    if (!materials || !materials->LUp_UsedMat)
        return;
    for (TObjectCollection *list : {FTop.get(), FBottom.get()})
        for (qint32 i = 0; i < list->Count(); ++i)
            if (TDatBCMatLayer *layer = LayerAt(list, i))
                if (TCatBCMatItem0 *material = layer->GetMaterial())
                    materials->LUp_UsedMat->AddCatItem(material);
}

void TCatUFRadiatorItem::Load(TObjectStream &stream)
{
    TCustomCatBCItem::Load(stream);
    if (!GetPredefinied())
        SetProducer(QString());
    // Reads into a new system of the same kind, so the item still has its former system if reading
    // fails.
    auto system = FSystem->IsDefaultSystem() ? std::unique_ptr<TDatUFRadSystem>(new TDatDefUFRadSystem())
                                             : std::make_unique<TDatUFRadSystem>();
    system->SetOwnerItem(this);
    system->Load(stream);
    SetSystem(std::move(system));
    // The block of field values must be consumed even without the module, or the layer lists would
    // be read from the wrong position.
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
        module->LoadCatItemValues(stream, this);
    else
        TCustomQXDBRecord::SkipEmptyFieldValues(stream);
    FTop->FreeAll();
    FBottom->FreeAll();
    FTop->Load(stream);
    FBottom->Load(stream);
    RelinkLayers();
    // Load reads none of these itself, so they are reset to keep an item that is loaded again from
    // carrying old values.
    FD_PipeDe = UndefReal;
    FSu = UndefReal;
    SetHumCond(0);
}

// Keeps the order Load expects: base part, system, field values, top and bottom layers. Without
// the module an empty block holds the place of the field values.
void TCatUFRadiatorItem::Store(TObjectStream &stream)
{
    TCustomCatBCItem::Store(stream);
    FSystem->Store(stream);
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
        module->StoreCatItemValues(stream, this);
    else
        TCustomQXDBRecord::StoreEmptyFieldValues(stream);
    FTop->Store(stream);
    FBottom->Store(stream);
}

void TCatUFRadiatorItem::StoreAsResult(TObjectStream &stream)
{
    // Rebuilds the layers first, so the results match the present data of the system.
    UpdateLinks();
    TCustomCatBCItem::StoreAsResult(stream);
    FSystem->StoreAsResult(stream);
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
        module->StoreCatItemResultValues(stream, this);
    else
        TCustomQXDBRecord::StoreEmptyFieldValues(stream);
    FTop->StoreAsResult(stream);
    FBottom->StoreAsResult(stream);
    // The picture comes last, and without a hook nothing is written for it.
    if (const auto &write = UFConstructionPictureHooks().StorePictureAsResult)
        write(this, stream);
}

// Reads a layout other than that of Load. Values not needed are still read and dropped, each in
// its own width, because leaving one out would shift everything after it.
void TCatUFRadiatorItem::Load16(TObjectStream &stream)
{
    stream.ReadInteger();
    TSDPCatItem::Load16(stream);
    SetD_DefLocation(stream.ReadCompactInt());
    stream.ReadByte();
    for (int i = 0; i < 5; ++i)
        stream.ReadReal48();
    stream.ReadCompactInt();
    stream.ReadCompactInt();
    stream.ReadReal48();
    FSystem->SetD_PipesDisplaySymbol(stream.ReadShortString());
    // Stored layers are read only to get past them and freed at once; a two-byte value follows
    // each list.
    const auto skipLayers = [&stream]() {
        TObjectCollection layers;
        layers.Load16(stream);
        layers.FreeAll();
        stream.ReadInt16();
    };
    skipLayers();
    skipLayers();
    stream.ReadShortString();
    FSystem->SetD_ForTmin(stream.ReadShortString());
    FSystem->SetD_ForTmax(stream.ReadShortString());
    FSystem->SetD_ForTstep(stream.ReadShortString());
    FSystem->SetD_ForDnMin(stream.ReadShortString());
    FSystem->SetD_ForDnMax(stream.ReadShortString());
    stream.ReadShortString();
    FSystem->SetD_ForLPipeMax(stream.ReadShortString());
    FSystem->SetD_DetailedConstructionExt(0);
    // The lists stay empty until UpdateLinks builds them from the system values read above.
    FTop->FreeAll();
    FBottom->FreeAll();
    SetHumCond(0);
    SetTyp(KTyp);
}

void TCatUFRadiatorItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatBCItem::CopyFieldsTo(target);
    auto &item = static_cast<TCatUFRadiatorItem &>(target);
    item.FD_PipeDe = FD_PipeDe;
    item.FSu = FSu;
    TStreamableObject *system = item.FSystem.get();
    FSystem->GetCopy(system);
    // The system in the copy must point to the copy, not to the source item.
    item.FSystem->SetOwnerItem(&item);
    item.FD_DefLocation = FD_DefLocation;
    item.SetHumCond(GetHumCond());
    item.FTop->FreeAll();
    item.FBottom->FreeAll();
    // Layers are duplicated because each item frees its own. The duplicates then need links to the
    // target and its lists, which RelinkLayers sets.
    for (auto [from, to] : {std::pair{FTop.get(), item.FTop.get()}, std::pair{FBottom.get(), item.FBottom.get()}})
        for (qint32 i = 0; i < from->Count(); ++i)
            to->Add(from->At(i)->MakeCopy());
    item.RelinkLayers();
}
