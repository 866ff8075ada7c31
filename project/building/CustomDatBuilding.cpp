/*
 * Builds the look-ups and the record R_Data behind the building's place and type, and works out
 * the 2008 class from the type. The constructor makes the look-ups first, then the fields that use
 * them, and registers the module last. The 2008 class is not fixed when the type is set: the field
 * asks for its default through a handler, which searches the tagged sub-look-ups of
 * LUpG_TypeToWTType. Loading, storing, clearing and recalculating are handed on to R_Data.
 */
#include "project/building/CustomDatBuilding.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/parts/PartFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>

namespace {
// A QPointer turns null by itself when the module is destroyed, so the destructor has nothing to
// reset.
QPointer<TDM_CustomDatBuilding> GBuildingModule;

// Derives the entry's key from its id: ("Schule", 3) gets the key "BUILDINGTYPE_3". Changing an id
// therefore changes the key too. The caption is read as UTF-8 because of the umlauts.
TPartLookUpEntry BuildingType(const char *caption, qint32 id)
{
    return {QString::fromUtf8(caption), QStringLiteral("BUILDINGTYPE_") + QString::number(id), id, {}};
}

TSubLookUp *NewMapping(QObject *owner, const char *name, TLookUp *source, TCustomLookUpGroup *group, qint32 tag,
                       std::initializer_list<qint32> ids)
{
    TSubLookUp *mapping = NewPartSubLookUp(owner, name, source, ids);
    // "Tag" is a dynamic property, found only by its name. WTTypeOfBuildingType reads it under the
    // same spelling; a mismatch would not fail but give 0, since an invalid QVariant converts to
    // 0.
    mapping->setProperty("Tag", tag);
    mapping->SetLookUpGroup(group);
    return mapping;
}
} // namespace

TDM_CustomDatBuilding *DM_DatBuilding() { return GBuildingModule.data(); }

TDM_CustomDatBuilding::TDM_CustomDatBuilding(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatBuilding"));
    // The entries stand in list order, which is not id order: 15 follows 4, and 7 and 8 come near
    // the end. The id is what the sub-look-ups refer to, so a new type needs its id in
    // SLUp_BuildingType and in one of the mappings below as well.
    LUp_Type = NewPartLookUp(this, "LUp_Type",
                             {{QStringLiteral("Standard"), QStringLiteral("DEFAULT"), UndefInt},
                              BuildingType("Einfamilienhaus", 0),
                              BuildingType("Mehrfamilienhaus", 1),
                              BuildingType("Büro- oder Verwaltungsgeb.", 2),
                              BuildingType("Schule", 3),
                              BuildingType("Hotel mit Gastr.", 4),
                              BuildingType("Hotel sonstige", 15),
                              BuildingType("Warenhaus", 5),
                              BuildingType("Herberge", 16),
                              BuildingType("Kasernengebäude", 17),
                              BuildingType("Strafanstalt", 18),
                              BuildingType("Krankenhaus", 6),
                              BuildingType("Gastron. / Dienstleistungen", 9),
                              BuildingType("Bahnhof", 10),
                              BuildingType("Flughafen", 11),
                              BuildingType("Museum", 12),
                              BuildingType("Ausstellungsh.", 13),
                              BuildingType("Sport und Erh.", 14),
                              BuildingType("Sonstiges Wohngeb.", 7),
                              BuildingType("Sonstiges Nichtwohngeb.", 8),
                              {QStringLiteral("Keine"), QString(), 254}});
    // Every numbered type, neither "Standard" nor "Keine".
    SLUp_BuildingType = NewPartSubLookUp(this, "SLUp_BuildingType", LUp_Type,
                                         {0, 1, 2, 3, 4, 15, 5, 16, 17, 18, 6, 9, 10, 11, 12, 13, 14, 7, 8});
    LUp_WTType = NewPartLookUp(this, "LUp_WTType",
                               {{QStringLiteral("Standard"), QStringLiteral("DEFAULT"), UndefInt},
                                {QStringLiteral("Wohngebäude und Miethäuser"), QStringLiteral("WT_Residental"), 0},
                                {QStringLiteral("Gemeinschaftseinrichtung"), QStringLiteral("WT_PUBLICUSE"), 1},
                                {QStringLiteral("Produktions-, Lager- und Wirtschaftsgebäude"),
                                 QStringLiteral("WT_FACTORY"), 2}});
    LUp_WT2014Type = NewPartLookUp(
        this, "LUp_WT2014Type",
        {{QStringLiteral("Standard"), QStringLiteral("DEFAULT"), UndefInt},
         {QStringLiteral("Wohngebäude - Einfamilienhaus"), QStringLiteral("WT2014_ResidentalSingleFamily"), 0},
         {QStringLiteral("Wohngebäude - Mehrfamilienhaus"), QStringLiteral("WT2014_ResidentalMultiFamily"), 1},
         {QStringLiteral("Mietshaus"), QStringLiteral("WT2014_ResidentaCollective"), 2},
         {QStringLiteral("Gemeinschaftseinrichtung - Gesundheitswesen"), QStringLiteral("WT2014_PublicUseHealth"), 3},
         {QStringLiteral("Gemeinschaftseinrichtung - Sonstiges"), QStringLiteral("WT2014_PublicUseOther"), 4},
         {QStringLiteral("Wirtschafts-, Lager- oder Produktionsgebäude"), QStringLiteral("WT2014_Factory"), 5}});
    LUpG_TypeToWTType = new TLookUpGroup(this);
    LUpG_TypeToWTType->setObjectName(QStringLiteral("LUpG_TypeToWTType"));
    // The tags 0, 1 and 2 are ids of LUp_WTType. The three id sets do not overlap and together
    // cover the 19 ids of SLUp_BuildingType, so each selectable type has exactly one 2008 class,
    // whatever order the group is searched in.
    SLUp_Residental = NewMapping(this, "SLUp_Residental", LUp_Type, LUpG_TypeToWTType, 0, {0, 1, 4, 7, 15, 16, 17, 18});
    SLUp_PublicUse = NewMapping(this, "SLUp_PublicUse", LUp_Type, LUpG_TypeToWTType, 1,
                                {2, 3, 5, 6, 9, 10, 11, 12, 13, 14});
    SLUp_Factory = NewMapping(this, "SLUp_Factory", LUp_Type, LUpG_TypeToWTType, 2, {8});
    LUpG_TypeToWT2014Type = new TLookUpGroup(this);
    LUpG_TypeToWT2014Type->setObjectName(QStringLiteral("LUpG_TypeToWT2014Type"));
    LUpG_TypeToSE2014Type = new TLookUpGroup(this);
    LUpG_TypeToSE2014Type->setObjectName(QStringLiteral("LUpG_TypeToSE2014Type"));

    R_Data = NewPartRecord(this, "R_Data");
    PF_City = NewPartField<TDataStringField>(this, R_Data, "PF_City", QStringLiteral("Ort"));
    PF_Address = NewPartField<TDataStringField>(this, R_Data, "PF_Address", QStringLiteral("Anschrift"));
    PF_DefBuildingType = NewPartField<TDataLookUpField>(this, R_Data, "PF_DefBuildingType", QStringLiteral("Gebäudetyp"));
    PF_DefBuildingType->SetLookUp(SLUp_BuildingType);
    // Default and starting value are both 0 (Einfamilienhaus), so the type is defined from the
    // start and the 2008 class derived from it is 0 as well.
    PF_DefBuildingType->SetDefaultValue(0);
    PF_DefBuildingType->SetSetDefaultValueAfterClear(true);
    PF_DefBuildingType->SetAsInteger(0);
    PF_DefBuildingWTType = NewPartField<TDataLookUpField>(this, R_Data, "PF_DefBuildingWTType",
                                                          QStringLiteral("Gebäudetyp nach WT2008"));
    PF_DefBuildingWTType->SetLookUp(LUp_WTType);
    // Worked out anew at each request, so the default follows a later change of the type without
    // being stored. Type 3 (Schule) gives class 1, Gemeinschaftseinrichtung.
    PF_DefBuildingWTType->OnGetDefaultValue = [this](TCustomQXField *, qint32 &value) {
        value = WTTypeOfBuildingType(PF_DefBuildingType->GetAsInteger());
    };
    PF_DefBuildingWT2014Type = NewPartField<TDataLookUpField>(this, R_Data, "PF_DefBuildingWT2014Type",
                                                              QStringLiteral("Gebäudetyp nach WT2014"));
    PF_DefBuildingWT2014Type->SetLookUp(LUp_WT2014Type);
    FinishPartRecord(R_Data);
    // Set last, so that DM_DatBuilding() hands out this module only once its look-ups and fields
    // exist. A second instance would take the place of the first.
    GBuildingModule = this;
}

TDM_CustomDatBuilding::~TDM_CustomDatBuilding() = default;

qint32 TDM_CustomDatBuilding::WTTypeOfBuildingType(qint32 buildingType) const
{
    if (IsUndefinedInt(buildingType))
        return UndefInt;
    for (int i = 0; i < LUpG_TypeToWTType->Count(); ++i) {
        // A group member that is not a TSubLookUp gives null here and is passed over.
        const auto *mapping = qobject_cast<const TSubLookUp *>(LUpG_TypeToWTType->LookUp(i));
        // Type 8 is held only by SLUp_Factory, so the search ends there with tag 2.
        if (mapping && mapping->HasId(buildingType))
            return mapping->property("Tag").toInt();
    }
    return UndefInt;
}

// Derived classes that add fields to R_Data need no loading or storing of their own for them: they
// go through this same record.
void TDM_CustomDatBuilding::LoadPart(TObjectStream &stream) { R_Data->LoadFieldValues(stream); }

void TDM_CustomDatBuilding::StorePart(TObjectStream &stream) { R_Data->StoreFieldValues(stream); }

void TDM_CustomDatBuilding::StoreResultPart(TObjectStream &stream) { R_Data->StoreResultFieldValues(stream); }

void TDM_CustomDatBuilding::ClearData(quint8 flag)
{
    // The flag concerns the base class only; the record is cleared the same way whatever its
    // value.
    TDM_CustomDatItem::ClearData(flag);
    R_Data->ClearFields(true, false);
}

void TDM_CustomDatBuilding::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    R_Data->RecalculateFormulas();
}
