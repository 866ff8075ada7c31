/*
 * Sets up the catalogue of underfloor heating constructions and the records through which their
 * system data are edited and stored. One table of field descriptions builds two records, one for
 * ordinary systems and one for default systems, and SystemRecord picks between them. The module
 * also keeps a hidden default construction whose system DefaultSystem hands out.
 * StoreCatItemValues and LoadCatItemValues write and read an item's own field by linking the item
 * to the shared item record for the duration of the call.
 */
#include "underfloor/DMCatUFRadiators.h"

#include "catalogue/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/FieldValueList.h"
#include "underfloor/CatUFRadiatorItem.h"
#include "underfloor/DatUFRadSystem.h"

#include <QPointer>

namespace {
QPointer<TDM_CatUFRadiators> &CurrentModule()
{
    static QPointer<TDM_CatUFRadiators> module;
    return module;
}

// The stored fields of a system record, in their stored order: the name after the prefix, the
// kind, the value property and the formula property.
enum class TKind { String, Integer, Float, Boolean };
// One row describes the same field in both records. The order of the rows is the order in which
// the fields are made, so moving a row changes the stored order.
struct TSystemField {
    const char *Name;
    TKind Kind;
    const char *Value;
    // Null when the value has no formula. It is applied to integer and float fields only; on the
    // other kinds it would be ignored.
    const char *Formula;
};
// clang-format off
const TSystemField KSystemFields[] = {
    {"PipesDisplaySymbol", TKind::String, "D_PipesDisplaySymbol", nullptr},
    {"Dn", TKind::Integer, "D_DefDn", nullptr},
    {"TItemsStr", TKind::String, "TItemsStr", nullptr},
    {"ExternalWallSpaceing", TKind::Float, "D_ExternalWallSpaceing", "D_ForExternalWallSpaceing"},
    {"InternalWallSpaceing", TKind::Float, "D_InternalWallSpaceing", "D_ForInternalWallSpaceing"},
    {"FloorCovering", TKind::Integer, "D_FloorCovering", nullptr},
    {"FloorCoveringResistance", TKind::Float, "D_FloorCoveringResistance", "D_ForFloorCoveringResistance"},
    {"ScreedDisplaySymbol", TKind::String, "D_ScreedDisplaySymbol", nullptr},
    {"ScreedD", TKind::Float, "D_ScreedD", "D_ForScreedD"},
    {"BoardDisplaySymbol", TKind::String, "D_SystemBoardDisplaySymbol", nullptr},
    {"BoardD", TKind::Float, "D_SystemBoardD", "D_ForSystemBoardD"},
    {"InsulationDisplaySymbol", TKind::String, "D_InsulationDisplaySymbol", nullptr},
    {"InsulationD", TKind::Float, "D_InsulationD", "D_ForInsulationD"},
    {"DPCDisplaySymbol", TKind::String, "D_DPCDisplaySymbol", nullptr},
    {"DPCD", TKind::Float, "D_DPCD", "D_ForDPCD"},
    {"CeilingDisplaySymbol", TKind::String, "D_CeilingDisplaySymbol", nullptr},
    {"CeilingD", TKind::Float, "D_CeilingD", "D_ForCeilingD"},
    {"CeilingLambda", TKind::Float, "D_CeilingLambda", "D_ForCeilingLambda"},
    {"CalcMethod", TKind::Integer, "D_CalcMethod", nullptr},
    {"_ENRadiatorType", TKind::Integer, "D_ENRadiatorType", nullptr},
    {"_DetailedConstructionExt", TKind::Integer, "D_DetailedConstructionExt", nullptr},
    {"_DetailedConstruction", TKind::Boolean, "DetailedConstruction", nullptr},
    {"_LPipeMax", TKind::Float, "D_LPipeMax", "D_ForLPipeMax"},
    {"_Tmin", TKind::Float, "D_Tmin", "D_ForTmin"},
    {"_Tmax", TKind::Float, "D_Tmax", "D_ForTmax"},
    {"_Tstep", TKind::Float, "D_Tstep", "D_ForTstep"},
    {"_Dnmin", TKind::Integer, "D_DnMin", "D_ForDnMin"},
    {"_Dnmax", TKind::Integer, "D_DnMax", "D_ForDnMax"},
};
// clang-format on

void AddSystemFields(QObject *owner, TQXDBRecord *record, const char *prefix, bool withDetailed)
{
    for (const TSystemField &entry : KSystemFields) {
        // The whole name is compared, so "_DetailedConstructionExt" stays in. Of the 28 rows the
        // default record gets 27.
        if (!withDetailed && qstrcmp(entry.Name, "_DetailedConstruction") == 0)
            continue;
        // The prefix keeps the names of the two records apart: "Dn" becomes "PF_UFSystemDn" in one
        // and "PF_DefUFSystemDn" in the other. A leading underscore in the table stays, as in
        // "PF_UFSystem_Tmin".
        const QByteArray name = QByteArray(prefix) + entry.Name;
        const QString value = QString::fromLatin1(entry.Value);
        const QString formula = entry.Formula ? QString::fromLatin1(entry.Formula) : QString();
        TQXField0 *made = nullptr;
        switch (entry.Kind) {
        case TKind::String: {
            auto *field = NewPartField<TPropertyStringField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            made = field;
            break;
        }
        case TKind::Integer: {
            auto *field = NewPartField<TPropertyIntegerField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            // Dn and CalcMethod have no formula property, while the DN limits have one, so the
            // name is set only where the table gives it.
            if (!formula.isEmpty())
                field->SetFormulaPropertyName(formula);
            made = field;
            break;
        }
        case TKind::Float: {
            auto *field = NewPartField<TPropertyFloatField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            if (!formula.isEmpty())
                field->SetFormulaPropertyName(formula);
            made = field;
            break;
        }
        case TKind::Boolean: {
            auto *field = NewPartField<TPropertyBooleanField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            made = field;
            break;
        }
        }
        Q_UNUSED(made);
    }
    // Called once, after the last field has been added to the record.
    FinishPartRecord(record);
}
} // namespace

TFileVerInfo &CatUFRadiatorsVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDUFR1.00")});
    return info;
}

TDM_CatUFRadiators *DM_CatUFRadiators() { return CurrentModule().data(); }

TDM_CatUFRadiators::TDM_CatUFRadiators(QObject *owner) : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatUFRadiators"));
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(QStringLiteral("Katalog des Aufbaus der Fußbodenheizflächen"));
        cat->SetFileName(QStringLiteral("Grzejniki_Podlogowe.ufr"));
    }
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));

    PF_CatSymbol = NewPartField<TPropertyStringField>(this, R_CatItem(), "PF_CatSymbol", QStringLiteral("Katalognummer"));
    PF_CatSymbol->SetValuePropertyName(QStringLiteral("CatSymbol"));
    // Both records take their fields from the same table, so a new row reaches the two together
    // unless AddSystemFields leaves it out.
    R_DatSystem = NewPartRecord(this, "R_DatSystem");
    AddSystemFields(this, R_DatSystem, "PF_UFSystem", true);
    R_DefDatSystem = NewPartRecord(this, "R_DefDatSystem");
    AddSystemFields(this, R_DefDatSystem, "PF_DefUFSystem", false);

    // The default construction is held by the module and not added to the catalogue here.
    // DefaultSystem reads its system.
    FDefault = TCatUFRadiatorItem::CreateDefault();
    FDefault->SetSymbol(QStringLiteral("DEFAULT"));
    FDefault->SetVisible(false);

    // Set before DataModuleCreate, so that code running inside that call already finds this module
    // through DM_CatUFRadiators.
    CurrentModule() = this;
    DataModuleCreate();
}

TDM_CatUFRadiators::~TDM_CatUFRadiators()
{
    // The records may still be linked to a system, so they are detached before the module's
    // members go.
    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem})
        record->LinkObjectSilently(nullptr);
    // A module made later may have taken the place, and it must stay registered. Clearing here,
    // not waiting for the guarded pointer, also hides this module while its base classes are being
    // destroyed.
    if (CurrentModule() == this)
        CurrentModule() = nullptr;
}

TFileVerInfo &TDM_CatUFRadiators::GetFileVerInfo() const { return CatUFRadiatorsVerInfo(); }

bool TDM_CatUFRadiators::FindConstruction(const QString &symbol, TCatUFRadiatorItem *&item) const
{
    // A miss or an item of another class sets the caller's pointer to null, and the result is then
    // false.
    item = dynamic_cast<TCatUFRadiatorItem *>(FindBySymbol(symbol.trimmed()));
    return item;
}

TDatDefUFRadSystem *TDM_CatUFRadiators::DefaultSystem() const
{
    // The cast is unchecked and relies on CreateDefault giving the construction a default system.
    return FDefault ? static_cast<TDatDefUFRadSystem *>(FDefault->GetUFRadSystem()) : nullptr;
}

TQXDBRecord *TDM_CatUFRadiators::SystemRecord(const TDatUFRadSystem *system) const
{
    // A null system gets the ordinary record, because the default one is chosen only when the
    // system exists and says it is a default.
    return system && system->IsDefaultSystem() ? R_DefDatSystem : R_DatSystem;
}

void TDM_CatUFRadiators::StoreCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item)
{
    TQXDBRecord *record = R_CatItem();
    // The record is shared and may be showing another item, so its link is saved here and must be
    // restored on both the normal and the failing way out.
    record->PushLinkedObject();
    record->LinkObjectSilently(item);
    try {
        // The layout is a count, then the name id and the value of each field. The count must
        // match the number of fields written below, since the loader relies on it.
        stream.WriteInteger(1);
        stream.WriteInteger(PF_CatSymbol->GetNameId());
        PF_CatSymbol->WriteValue(stream);
    } catch (...) {
        record->RestoreLinkedObject();
        throw;
    }
    record->RestoreLinkedObject();
}

void TDM_CatUFRadiators::LoadCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item)
{
    const qint32 count = stream.ReadInteger();
    // A damaged count is refused before the loop starts: each value takes at least
    // KMinFieldValueBytes, so more values than the remaining bytes can hold are impossible. The
    // product is formed in 64 bits so that a large count cannot overflow. Throwing before the link
    // is pushed leaves the record as it was.
    if (count < 0 || qint64(count) * KMinFieldValueBytes > stream.BytesLeft())
        throw EObjectStream(QStringLiteral("Construction: %1 field values").arg(count));
    TQXDBRecord *record = R_CatItem();
    record->PushLinkedObject();
    record->LinkObjectSilently(item);
    try {
        for (qint32 i = 0; i < count; ++i) {
            // Fields are recognised by id, not by position. The value of an unknown id is still
            // read past, otherwise the next id would be taken from the middle of it.
            const qint32 id = stream.ReadInteger();
            if (id == PF_CatSymbol->GetNameId())
                PF_CatSymbol->ReadValue(stream);
            else
                SkipFieldValue(stream);
        }
    } catch (...) {
        // The earlier link is put back before the error travels on, so a broken stream does not
        // leave the record tied to this item.
        record->RestoreLinkedObject();
        throw;
    }
    record->RestoreLinkedObject();
}
