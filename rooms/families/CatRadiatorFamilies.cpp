/*
 * Runs the catalogue module for product families and ties its current family to a table of
 * members. Selecting a family links it to R_CatItem; the table handlers and EnterMemberRow then
 * find it through GetCurrentFamily, so R_CatItem has to be linked before a member row is entered.
 * EnterMemberRow links the entry to R_Items and its resolved product to R_FamilyCatItem. Both
 * records point at objects owned elsewhere, so they are released before a member is deleted, the
 * data is cleared or the module ends.
 */
#include "rooms/families/CatRadiatorFamilies.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/ModuleClassHooks.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "tables/DBTabData.h"

#include <QPointer>

ZRG_STREAM_CLASS(TCatRadiatorFamilyItem, TCatFamilyItem, 643)

TDM_CatRadiatorFamilies *DM_CatRadiatorFamilies()
{
    return LiveInstancesOf<TDM_CatRadiatorFamilies>().Current();
}

TFileVerInfo &CatRadiatorFamiliesVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDRDF1.61"), QStringLiteral("TOVCDRDF1.60")});
    return info;
}

// ------------------------------------------------------------------ TCatRadiatorFamilyItem

TCatRadiatorFamilyItem::TCatRadiatorFamilyItem() = default;
TCatRadiatorFamilyItem::~TCatRadiatorFamilyItem() = default;

// Without a radiators module the answer for that type is null, and members not yet resolved find
// no product. Type 43 and a family without a type take the default branch.
TCustomCat *TCatRadiatorFamilyItem::GetMembersCat() const
{
    switch (GetTyp()) {
    case FamilyTyp::Pipes:
        return FamilyPipeCatalogue();
    case FamilyTyp::Valves:
        return FamilyValveCatalogue();
    case FamilyTyp::Radiators: {
        TDM_CatRadiators *radiators = DM_CatRadiators();
        return radiators ? radiators->Cat() : nullptr;
    }
    default:
        return TCatFamilyItem::GetMembersCat();
    }
}

// ------------------------------------------------------------------ TDM_CatRadiatorFamilies

std::function<void(TDM_CatRadiatorFamilies &)> &TDM_CatRadiatorFamilies::FormsInstaller()
{
    return FormsInstallerOf<TDM_CatRadiatorFamilies>();
}

TDM_CatRadiatorFamilies::TDM_CatRadiatorFamilies(QObject *owner) : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatRadiatorFamilies"));
    NameModuleCatalogues(*this, QStringLiteral("Familien"), QStringLiteral("Rodziny.fam"));
    if (CatBlocks())
        CatBlocks()->SetCaption(QString::fromUtf8("Blöcke"));

    // The blank row with UndefInt stands for a family without a type.
    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("Rohrfamilie"), QString(), FamilyTyp::Pipes, {}},
                               {QStringLiteral("Armaturenfamilie"), QString(), FamilyTyp::Valves, {}},
                               {QString::fromUtf8("Heizkörperfamilie"), QString(), FamilyTyp::Radiators, {}},
                               {QStringLiteral("Wohnungsverteiler-Familie"), QString(), FamilyTyp::ApartmentManifolds, {}},
                               {QString(), QString(), UndefInt, {}}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    // The standard subset holds no type.
    SLUp_Standard = new TSubLookUp(this);
    SLUp_Standard->setObjectName(QStringLiteral("SLUp_Standard"));
    SLUp_Standard->SetLookUp(LUp_Types);
    CatLUp_Standard = new TCatLookUp(this);
    CatLUp_Standard->setObjectName(QStringLiteral("CatLUp_Standard"));
    CatLUp_Standard->SetCat(IndCat());
    CatLUp_Standard->SetSubLookUp(SLUp_Standard);

    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    // The last argument names the item property behind the field, as "TreeLevel" is declared in
    // TCatFamilyItem.
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol")->SetRequired(true);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Description", QStringLiteral("Beschreibung"), "Description");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer");
    auto *typ = NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ");
    typ->SetLookUp(LUp_Types);
    // The type picks the members' catalogue, but a resolved member keeps its product; a type
    // changed here would leave products of the old catalogue in the list.
    typ->SetReadOnly(true);
    auto *level = NewPropertyPartField<TPropertyIntegerField>(this, item, "PF_TreeLevel", QStringLiteral("Einrückung"), "TreeLevel");
    // SetTreeLevelValue cuts to qint16 without a check, so the limits belong here: 70000 would be
    // kept as 4464.
    level->SetMinValue(0);
    level->SetMaxValue(255);
    level->SetHint(QStringLiteral("Tiefe der Einrückung in der Liste"));
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_Visible", QStringLiteral("Sichtbar"), "Visible");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_Predefinied", QStringLiteral("Vordefiniert"), "Predefinied");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NeedOrder", QStringLiteral("Auf Bestellung"), "NeedOrder");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_Removed", QStringLiteral("Aus Produktion zurückgezogen"), "Removed");
    FinishPartRecord(item);

    R_Items = NewPartRecord(this, "R_Items");
    R_Items->BeginLoading();
    auto *member = NewPropertyPartField<TPropertyStringField>(this, R_Items, "PF_MemberSymbol", QStringLiteral("Symbol"), "Symbol");
    member->SetMaxLength(50);
    member->SetTabDisplayLength(20);
    member->SetCharCase(TEditCharCase::ecUpperCase);
    member->SetHint(QString::fromUtf8("Symbol des in der Baureihe auftretenden Heizkörpers."));
    member->OnCheckText = [this](TCustomQXField *, bool, bool, const QString &text, quint8 &result, bool &useDefault) {
        // A known product or family is taken as it is; anything else gets the field's own check.
        if (IsKnownMember(text)) {
            result = 0;
            useDefault = false;
        }
    };
    FinishPartRecord(R_Items);

    TD_Items = new TDBTabData(this);
    TD_Items->setObjectName(QStringLiteral("TD_Items"));
    // The handlers ask for the current family anew, so a table without a family has no rows and a
    // change of family needs no new wiring.
    TD_Items->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatFamilyItem *family = GetCurrentFamily();
        count = family ? family->MemberCount() : 0;
    };
    TD_Items->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatFamilyItem *family = GetCurrentFamily();
        object = family ? family->Member(row) : nullptr;
    };
    // The new entry starts with an empty symbol and resolves to no product until one is typed. The
    // tests run from left to right, so nothing is inserted outside edit mode.
    TD_Items->OnInsRow = [this](QObject *, qint32 row, bool &done) {
        TCatFamilyItem *family = GetCurrentFamily();
        done = family && IsEditing() && family->InsertMember(row) != nullptr;
    };
    TD_Items->OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TCatFamilyItem *family = GetCurrentFamily();
        // DeleteMember passes over a wrong row silently, so the range is tested here to report the
        // deletion truthfully.
        done = family && IsEditing() && row >= 0 && row < family->MemberCount();
        if (done) {
            // Both records let go first, as DeleteMember frees the entry R_Items may be linked to.
            R_Items->LinkObjectSilently(nullptr);
            R_FamilyCatItem->LinkObjectSilently(nullptr);
            family->DeleteMember(row);
        }
    };
    TD_Items->SetQXDBRecord(R_Items);

    R_FamilyCatItem = NewPartRecord(this, "R_FamilyCatItem");
    R_FamilyCatItem->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, R_FamilyCatItem, "PF_CatSymbol", QStringLiteral("Symbol"), "DisplaySymbol");
    NewPropertyPartField<TPropertyStringField>(this, R_FamilyCatItem, "PF_CatDescription", QStringLiteral("Beschreibung"),
                                    "Description");
    NewPropertyPartField<TPropertyStringField>(this, R_FamilyCatItem, "PF_CatProducer", QStringLiteral("Hersteller"),
                                    "DisplayProducer");
    // A plain number, not a look-up: LUp_Types lists family types, and this is the product's own
    // type.
    NewPropertyPartField<TPropertyIntegerField>(this, R_FamilyCatItem, "PF_CatTyp", QStringLiteral("Typ"), "Typ");
    NewPropertyPartField<TPropertyBooleanField>(this, R_FamilyCatItem, "PF_CatRemoved",
                                     QString::fromUtf8("Aus Produktion zurückgezogen"), "Removed");
    NewPropertyPartField<TPropertyBooleanField>(this, R_FamilyCatItem, "PF_CatNeedOrder", QStringLiteral("Auf Bestellung"),
                                     "NeedOrder");
    NewPropertyPartField<TPropertyBooleanField>(this, R_FamilyCatItem, "PF_CatVisible", QStringLiteral("Sichtbar"), "Visible");
    NewPropertyPartField<TPropertyStringField>(this, R_FamilyCatItem, "PF_CatPictureSymbol", QStringLiteral("Zeichnungssymbol"),
                                    "PictureSymbol");
    NewPropertyPartField<TPropertyBooleanField>(this, R_FamilyCatItem, "PF_CatNotUpdated", QStringLiteral("nicht aktualisiert"),
                                     "NotUpdated")
        ->SetHint(QString::fromUtf8("Die Daten dieses Elements wurden nicht aktualisiert."));
    FinishPartRecord(R_FamilyCatItem);
    // The record is linked to the catalogue's own product, so an edit here would change the
    // product itself, not just this family.
    R_FamilyCatItem->SetFieldsReadOnly(true, false);

    Cat()->OnItemSelChange = [this](QObject *, TCatItem *item, bool) { CatItemSelChange(item); };

    FinishBlocksModule(*this);
}

TDM_CatRadiatorFamilies::~TDM_CatRadiatorFamilies()
{
    // The body runs before the base class is taken down, so the links are dropped while the linked
    // objects can still exist. Removing the module from the live instances keeps
    // DM_CatRadiatorFamilies from returning it.
    R_Items->LinkObjectSilently(nullptr);
    R_FamilyCatItem->LinkObjectSilently(nullptr);
    LiveInstancesOf<TDM_CatRadiatorFamilies>().Remove(this);
}

TFileVerInfo &TDM_CatRadiatorFamilies::GetFileVerInfo() const { return CatRadiatorFamiliesVerInfo(); }

void TDM_CatRadiatorFamilies::ClearData(bool emptySelections)
{
    // The base clearing can free the families and with them the linked member, so the links go
    // first.
    R_Items->LinkObjectSilently(nullptr);
    R_FamilyCatItem->LinkObjectSilently(nullptr);
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

TCatItem *TDM_CatRadiatorFamilies::CatGetNewItem() const { return new TCatRadiatorFamilyItem(); }

TCatFamilyItem *TDM_CatRadiatorFamilies::GetCurrentFamily() const
{
    // Null both when nothing is linked and when the linked object is no family; the callers treat
    // these alike.
    return dynamic_cast<TCatFamilyItem *>(R_CatItem()->LinkedObject());
}

bool TDM_CatRadiatorFamilies::IsEditing() const
{
    const TCatFamilyItem *family = GetCurrentFamily();
    // Edit mode is a state of the owning catalogue, so a family outside a catalogue counts as not
    // being edited and takes no new rows.
    const TCustomCat *cat = family ? family->GetOwnerCat() : nullptr;
    return cat && cat->IsEditMode();
}

void TDM_CatRadiatorFamilies::CatItemSelChange(TCatItem *item)
{
    TDM_CatRadiators *radiators = DM_CatRadiators();
    if (auto *family = dynamic_cast<TCatFamilyItem *>(item)) {
        // This link comes first, because EnterMemberRow(0) and the table's handlers read the
        // family from it.
        R_CatItem()->LinkObject(family);
        EnterMemberRow(0);
        TD_Items->ResetViews();
        if (radiators)
            radiators->UnlinkCatItem();
        return;
    }
    // With a null item, or one from another catalogue, neither branch acts and the earlier links
    // stay.
    if (radiators && item && item->GetOwnerCat() && radiators->Cat() == item->GetOwnerCat())
        radiators->LinkCatItem(item);
}

void TDM_CatRadiatorFamilies::EnterMemberRow(qint32 row)
{
    const TCatFamilyItem *family = GetCurrentFamily();
    // In an empty family row 0 is tested against a count of 0, which gives no member, and both
    // records are unlinked.
    TCustomFamilyItem *member = family && row >= 0 && row < family->MemberCount() ? family->Member(row) : nullptr;
    R_Items->LinkObject(member);
    R_FamilyCatItem->LinkObject(member ? member->GetCatItem() : nullptr);
}

bool TDM_CatRadiatorFamilies::IsKnownMember(const QString &text) const
{
    // Brought to the form SetSymbol stores, so " dn15 " is looked up as "DN15"; a blank text is
    // never known.
    const QString symbol = text.trimmed().toUpper();
    const TCatFamilyItem *family = GetCurrentFamily();
    TCustomCat *members = family ? family->GetMembersCat() : nullptr;
    if (!members || symbol.isEmpty())
        return false;
    if (members->FindBySymbol(symbol, true))
        return true;
    // Not a product of that catalogue, so a family with this symbol also counts, while another
    // kind of item does not.
    return dynamic_cast<TCatFamilyItem *>(FindBySymbol(symbol)) != nullptr;
}
