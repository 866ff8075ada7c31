#pragma once
// The catalogue of product families ("Rodziny.fam", signatures "TOVCDRDF1.61"/"TOVCDRDF1.60",
// clipboard code 10090): pipe, valve, radiator and apartment-manifold families. A family's type
// decides where its members are looked up: pipes (11) in the pipe catalogue, valves (12) in the valve
// catalogue, radiators (13) in the radiator catalogue, every other type in the families catalogue
// itself. R_CatItem is the current family, R_Items the member row of TD_Items, R_FamilyCatItem the
// product of the member chosen in the table (read-only).
#include "catalogue/modules/CatWithDocModules.h"
#include "rooms/families/CatFamilyItem.h"

#include <functional>

class TDBTabData;
class TLookUp;
class TSubLookUp;
class TCatLookUp;

// Family types.
namespace FamilyTyp {
constexpr qint32 Pipes = 11;
constexpr qint32 Valves = 12;
constexpr qint32 Radiators = 13;
constexpr qint32 ApartmentManifolds = 43;
} // namespace FamilyTyp

class TCatRadiatorFamilyItem : public TCatFamilyItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatRadiatorFamilyItem();
    ~TCatRadiatorFamilyItem() override;
    // The catalogue of the type's products; the families catalogue for other types.
    TCustomCat *GetMembersCat() const override;
};

class TDM_CatRadiatorFamilies : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatRadiatorFamilies(QObject *owner = nullptr);
    ~TDM_CatRadiatorFamilies() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10090; }
    void ClearData(bool emptySelections) override;

    TCatItem *CatGetNewItem() const;
    TCatFamilyItem *GetCurrentFamily() const;
    // Cat's selection change: a family is linked to R_CatItem (its first member to the member
    // records) and the radiator records are cleared; a radiator shown from the radiator catalogue
    // goes to the radiator records.
    void CatItemSelChange(TCatItem *item);
    // Links the member row and the product of the member (none outside the members).
    void EnterMemberRow(qint32 row);
    // Whether the catalogue of the current family is being edited.
    bool IsEditing() const;
    // The member symbol check: a text naming a product of the members catalogue or a family is
    // taken; 0 when taken, the default check's answer otherwise.
    bool IsKnownMember(const QString &text) const;

    // The windows, installed on every module made after them.
    static std::function<void(TDM_CatRadiatorFamilies &module)> &FormsInstaller();

    TLookUp *LUp_Types = nullptr;
    TSubLookUp *SLUp_Standard = nullptr;
    TCatLookUp *CatLUp_Standard = nullptr;
    TQXDBRecord *R_Items = nullptr;
    TDBTabData *TD_Items = nullptr;
    TQXDBRecord *R_FamilyCatItem = nullptr;
};

// The module made last; none when there is none.
TDM_CatRadiatorFamilies *DM_CatRadiatorFamilies();
TFileVerInfo &CatRadiatorFamiliesVerInfo();
