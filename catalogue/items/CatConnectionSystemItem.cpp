/*
 * Keeps five connection choices as bit fields of one identifier and derives symbol, description
 * and Pascal source lines from them. The item holds only the number; the texts come from the
 * look-ups of the module that owns its catalogue, reached through the module's choice fields.
 * Those fields name the item's properties, so ChoiceParts can read the values without knowing the
 * choices. The order in which the module's constructor registers the fields therefore fixes the
 * order of the symbol's parts.
 */
#include "catalogue/items/CatConnectionSystemItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

ZRG_STREAM_CLASS(TCatConnectionSystemItem, TSDPPicBloCatItem, 432)

// ------------------------------------------------------------------ TCatConnectionSystemItem

TCatConnectionSystemItem::TCatConnectionSystemItem() = default;
TCatConnectionSystemItem::~TCatConnectionSystemItem() = default;

// Clears the field's bits, then ors in the shifted value under the same mask, so excess bits
// cannot spill into a neighbour. Writing 33 to the five bits from bit 6 leaves 1. The width must
// stay below 32, as the shift would be undefined otherwise.
void TCatConnectionSystemItem::SetBits(int first, int width, qint32 value)
{
    const quint32 mask = ((1u << width) - 1) << first;
    FId = (FId & ~mask) | ((quint32(value) << first) & mask);
}

// Shared by GetSymbol and GetDescription, so both skip the same choices. Without the module there
// are no look-ups, and the list stays empty.
QList<QPair<QString, QString>> TCatConnectionSystemItem::ChoiceParts(bool withCaptions) const
{
    QList<QPair<QString, QString>> parts;
    const auto *module = qobject_cast<TDM_CatConnectionSystems *>(ModuleOfCatItem(*this));
    if (!module)
        return parts;
    for (TPropertyLookUpField *field : module->ChoiceFields()) {
        // A field without a look-up is passed over; this is the state of the connection variant
        // until SetConnPointsVariantLookUp is called.
        TCustomLookUp *lookUp = field->LookUp();
        if (!lookUp)
            continue;
        const QVariant value = ReadPublished(field->ValueProperty());
        const TCustomLookUpItem *entry = lookUp->FindItemById(value.toInt());
        // The entries with id 0 carry an empty identifier, so a choice left at 0 drops out here,
        // as does a number the look-up does not know.
        if (!entry || entry->GetIdStr().isEmpty())
            continue;
        parts.append({withCaptions ? field->TabCaption() + QLatin1Char(' ') + entry->GetCaption() : QString(),
                      entry->GetIdStr().toUpper()});
    }
    return parts;
}

QString TCatConnectionSystemItem::GetSymbol() const
{
    // Away from its module (a free copy, a file being checked) the item keeps its stored symbol.
    if (!qobject_cast<TDM_CatConnectionSystems *>(ModuleOfCatItem(*this)))
        return TSDPPicBloCatItem::GetSymbol();
    // System 1, main element 2 and equipment 1 give "VERTICAL_RADIATORVK_VKVALVE".
    QStringList ids;
    for (const auto &part : ChoiceParts(false))
        ids.append(part.second);
    return ids.join(QLatin1Char('_'));
}

QString TCatConnectionSystemItem::GetDescription() const
{
    // The item's own text is read from GetD_Description; a call to GetDescription here would
    // recurse.
    const QString own = GetD_Description();
    if (!own.trimmed().isEmpty())
        return own;
    QStringList texts;
    for (const auto &part : ChoiceParts(true))
        texts.append(part.first);
    return texts.join(QLatin1Char(' '));
}

// An identifier has at most ten digits, so the eleven places leave a blank after the equals sign.
// For 135268352 the line ends in " =  135268352;".
QString TCatConnectionSystemItem::GetPascalSourceLines() const
{
    return QStringLiteral("  ///<summary> ") + GetDescription() + QStringLiteral(" </summary>\r\n  CONS_") + GetSymbol()
           + QStringLiteral(" =") + QString::number(FId).rightJustified(11, QLatin1Char(' ')) + QLatin1Char(';');
}

// The identifier is tested too, because a choice without a look-up entry, such as a connection
// variant, shows up in neither symbol nor description.
bool TCatConnectionSystemItem::IsEmpty() const { return TSDPPicBloCatItem::IsEmpty() && FId == 0; }

bool TCatConnectionSystemItem::CheckData(bool &ok, TCheckCounts &counts)
{
    return CheckCatItemByModule(*this, 0, ok, counts);
}

bool TCatConnectionSystemItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

// The identifier follows the base class's data, in the same order as Store writes it; a change to
// one needs the same change to the other.
void TCatConnectionSystemItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    FId = stream.ReadCardinal();
}

void TCatConnectionSystemItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteCardinal(FId);
}

// The cast is unchecked: the target must already be a connection-system item.
void TCatConnectionSystemItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    static_cast<TCatConnectionSystemItem &>(target).FId = FId;
}

// ------------------------------------------------------------------ TDM_CatConnectionSystems

namespace {
// Each entry is given as id, caption, text identifier. The ids are what items store in their bit
// fields, so renumbering an entry changes the meaning of saved items, and a new id must fit its
// field's width. The text identifiers become parts of symbols and of the Pascal constant names.
TLookUp *NewChoices(QObject *owner, const char *name,
                    std::initializer_list<std::tuple<qint32, const char *, const char *>> entries)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    for (const auto &[id, caption, idStr] : entries)
        lookUp->AddNewItem(QString::fromUtf8(caption), QString::fromLatin1(idStr), id);
    return lookUp;
}
} // namespace

TDM_CatConnectionSystems::TDM_CatConnectionSystems(QObject *owner)
    : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatConnectionSystems"));
    Cat()->SetFileName(QStringLiteral("System Podlaczen.cos"));
    // Two items with the same choices build the same symbol, so equal symbols have to be accepted.
    Cat()->SetAllowDuplicates(true);
    FAddData = NewChoices(this, "LUp_COCS_AddData", {{0, "", ""}, {1, "Additional data 1", "AddData1"}});
    FEquipment = NewChoices(this, "LUp_COCS_Equipment",
                            {{0, "", ""},
                             {1, "VK radiator valve", "VKValve"},
                             {2, "Side radiator distributor", "DistributorSideValve"},
                             {3, "Bottom radiator distributor", "DistributorBottomValve"},
                             {4, "Connection set for radiators", "ConnectionSetValve"}});
    FItemTypes = NewChoices(this, "LUp_COCS_ItemTypes",
                            {{0, "", ""},
                             {1, "Radiator", "Radiator"},
                             {2, "Radiator VK", "RadiatorVK"},
                             {20, "Pipes", "Pipe"},
                             {40, "Steigleitung", "Riser"}});
    FSystemTypes = NewChoices(this, "LUp_COCS_SystemTypes",
                              {{0, "", ""}, {1, "Vertical", "Vertical"}, {2, "Horizontal", "Horizontal"}});
    // Ties a look-up to a property of the current record by the property's name. The name must
    // match the Q_PROPERTY of the item exactly, since ChoiceParts reads the value through it. The
    // order of the calls below is the order of the parts in symbols.
    const auto choice = [this](const char *name, const QString &caption, const char *property, TLookUp *lookUp) {
        auto *field = new TPropertyLookUpField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetValuePropertyName(QString::fromLatin1(property));
        field->SetLookUp(lookUp);
        field->SetRecord(R_CatItem());
        FChoiceFields.append(field);
    };
    choice("PF_SystemTyp", QStringLiteral("Type of the system"), "SystemTyp", FSystemTypes);
    choice("PF_ItemTyp", QStringLiteral("Type of the major element"), "ItemTyp", FItemTypes);
    choice("PF_Equipment", QStringLiteral("Equipment"), "Equipment", FEquipment);
    choice("PF_AddData", QStringLiteral("Additional data"), "AddData", FAddData);
    // This choice must stay the last one registered: SetConnPointsVariantLookUp finds it by its
    // place at the end of the list.
    choice("PF_ConnPointsVariant", QStringLiteral("Variant of connection"), "ConnPointsVariant", nullptr);
    // The result fields show derived values whose properties have no write method, hence
    // read-only. They stay out of FChoiceFields and so add nothing to symbols.
    const auto result = [this](const char *name, const QString &caption, const char *property) {
        auto *field = new TPropertyStringField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetValuePropertyName(QString::fromLatin1(property));
        field->SetReadOnly(true);
        field->SetRecord(R_CatItem());
    };
    result("PF_CONS_Id", QStringLiteral("Identifier of the block"), "CONS_Id");
    result("PF_PascalSourceLines", QStringLiteral("Code lines for Pascal"), "PascalSourceLines");
    ChooseCompanionFileNames();
    // Runs after the look-ups and fields have been created and bound to the record.
    DataModuleCreate();
}

TDM_CatConnectionSystems::~TDM_CatConnectionSystems() = default;

TFileVerInfo &TDM_CatConnectionSystems::GetFileVerInfo() const { return ConnectionSystemFileVerInfo(); }

void TDM_CatConnectionSystems::SetConnPointsVariantLookUp(TCustomLookUp *lookUp)
{
    FChoiceFields.last()->SetLookUp(lookUp);
}

TFileVerInfo &ConnectionSystemFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDCOC1.61"), QStringLiteral("MERCDCOC1.60")}, true);
    return info;
}
