/*
 * Builds the records, fields, look-ups and size table through which the insulation window shows
 * one catalogue item, and answers questions about symbols and offered thicknesses. The constructor
 * ties fields to item properties by their text names; LinkInsulation then points R_CatItem at an
 * item and R_DnItem at its first size row. The calculated fields and the table callbacks keep no
 * copy of the item but read whatever is linked when they run. CheckThickness and FillThicknessList
 * both resolve a display symbol through FindInsulation, so they agree on what counts as known. The
 * conversion helpers take metres from the items and give millimetres.
 */
#include "pipes/CatInsulationsModule.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/messages/CheckFailure.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatInsulItem.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QPointer>

#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

constexpr qint32 TextNoSymbol = 198783;      // "Das Symbol des Isoliermaterials wurde nicht angegeben."
constexpr qint32 TextUnknownSymbol = 198784; // "Die Isolierung mit dem Symbol !B%S!b ist ..."
constexpr qint32 TextWrongThickness = 198785; // "Es wurde eine falsche Stärke der Isolierung ..."
constexpr qint32 TextAutomatic = 67714;      // "Auswahl d"
constexpr qint32 TextMm = 69201;             // "[mm]"

// The list is a function-local static, so it is built at its first use and does not depend on the
// order in which the static objects of other source files are set up.
TLiveInstancesOf<TDM_CatInsulations> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatInsulations> module;
    return module;
}

bool Def(double v) { return !IsUndefinedReal(v); }
// Rounds to the nearest millimetre instead of cutting off: 0.013 has no exact binary form, and a
// product just under 13 would otherwise become "12". Undefined values have to be sorted out before
// the call, as CheckThickness does with Def.
QString WholeMm(double metres) { return QString::number(qint64(std::llround(metres * 1000.0))); }

// The property is named by text, so the compiler does not notice when a property of the item class
// is renamed; the string passed by the constructor has to follow. Minimum and maximum are in the
// unit of the property, which is millimetres for the "mm" properties of the size rows.
TPropertyFloatField *FloatField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                const char *property, int decimals, double min, double max)
{
    auto *field = NewPropertyPartField<TPropertyFloatField>(owner, record, name, caption, property);
    field->SetNumFp(decimals);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

TPropertyStringField *StringField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                  const char *property, int length)
{
    auto *field = NewPropertyPartField<TPropertyStringField>(owner, record, name, caption, property);
    field->SetMaxLength(length);
    return field;
}

TPropertyBooleanField *BoolField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                 const char *property)
{
    return NewPropertyPartField<TPropertyBooleanField>(owner, record, name, caption, property);
}

TPropertyIntegerField *IntField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                const char *property, qint32 min, qint32 max)
{
    auto *field = NewPropertyPartField<TPropertyIntegerField>(owner, record, name, caption, property);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

} // namespace

TDM_CatInsulations *DM_CatInsulations() { return CurrentModule().Current(); }

// The look-ups are made first because the item fields refer to SLUp_All. The fields of each record
// are added between BeginLoading and FinishPartRecord, so a new field belongs inside that bracket.
TDM_CatInsulations::TDM_CatInsulations(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatInsulations"));
    const QString caption = QStringLiteral("Isolierungskatalog");
    NameModuleCatalogues(*this, caption, QString(), 3);

    // The ids of the last three rows are the kind values that an item's GetTyp returns and
    // ShowColumnsOfKind compares with. The first row, with id 255, is no insulation kind.
    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("Umschalter"), QStringLiteral("ZAM"), 255, {}},
                               {QStringLiteral("Runde Isolierung"), QString::fromUtf8("OKRĄGŁA"), ikRound, {}},
                               {QStringLiteral("Isolierung in Form einer Matte"), QStringLiteral("MATA"), ikMat,
                                QStringLiteral("Isolierung in Form einer um die Leitung gewickelten Matte")},
                               {QString::fromUtf8("Vorgegebene Effektivität"), QStringLiteral("%"), ikEfficiency,
                                QString::fromUtf8("Leitungsisolierung mit vorgegebener Effektivität")}});
    // Leaves out row 255, so the type field and LUp_All, which both use this sub-look-up, are
    // limited to the three real kinds.
    SLUp_All = NewPartSubLookUp(this, "SLUp_All", LUp_Types, {ikRound, ikMat, ikEfficiency});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    LUp_All = new TCatLookUp(this);
    LUp_All->setObjectName(QStringLiteral("LUp_All"));
    LUp_All->SetCat(IndCat());
    LUp_All->SetSubLookUp(SLUp_All);
    LUp_All->SetLookUpGroup(LUpG_AllSelections());
    // Starts empty because its rows depend on the pipe and the insulation asked for;
    // FillThicknessList clears and refills it at each request.
    LUp_Gins = NewPartLookUp(this, "LUp_Gins", {});

    // R_CatItem: the item fields of the insulation window.
    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    StringField(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol", 14);
    // The type is a look-up field, so it is made without the property helpers, and its value
    // property is set by hand in the next line.
    auto *typ = NewPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"));
    typ->SetValuePropertyName(QStringLiteral("Typ"));
    typ->SetLookUp(SLUp_All);
    StringField(this, item, "PF_Description", QStringLiteral("Beschreibung"), "Description", 512);
    StringField(this, item, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer", 20);
    IntField(this, item, "PF_TRmax", QStringLiteral("Max. Betriebstemp."), "TRmax", 20, 200);
    IntField(this, item, "PF_Tmax", QStringLiteral("Max. zeitw. Temp."), "Tmax", 20, 200);
    IntField(this, item, "PF_TRmin", QStringLiteral("Min. Betriebstemp."), "TRmin", -100, 5);
    IntField(this, item, "PF_Tmin", QStringLiteral("Min. zeitw. Temp."), "Tmin", -50, 5);
    BoolField(this, item, "PF_NeedOrder", QStringLiteral("Na zamówienie"), "NeedOrder");
    BoolField(this, item, "PF_Removed", QStringLiteral("Wycofana z produkcji"), "Removed");
    BoolField(this, item, "PF_Visble", QStringLiteral("Sichtbar"), "Visible")->SetVisible(false);
    BoolField(this, item, "PF_piCHInst", QStringLiteral("Zentralheizung"), "piCHInst");
    BoolField(this, item, "PF_piFloorInst", QString::fromUtf8("Fußbodenheizung"), "piFloorInst");
    BoolField(this, item, "PF_piWaterSupplyCWInst", QStringLiteral("Kaltwasser"), "piWaterSupplyCWInst");
    BoolField(this, item, "PF_piWaterSupplyHWWInst", QStringLiteral("Warmwasser"), "piWaterSupplyHWWInst");
    // Field and property names count the layers from 1, the item's GetA counts them from 0. For l
    // = 2 and p = 1 the field PF_A1_L2 is bound to the property A1_L2, while the lambda fields of
    // the same pass read layer 1.
    for (int l = 1; l <= 3; ++l) {
        const QByteArray n = QByteArray::number(l);
        StringField(this, item, ("PF_MaterialL" + n).constData(), QStringLiteral("Material"),
                    ("MaterialL" + n).constData(), 20);
        // Decimals for the coefficients A0, A1 and A2 in this order, indexed by p.
        const int decimals[3] = {5, 7, 8};
        for (int p = 0; p < 3; ++p) {
            const QByteArray a = "A" + QByteArray::number(p) + "_L" + n;
            FloatField(this, item, ("PF_" + a).constData(), QStringLiteral("a%1").arg(p), a.constData(), decimals[p],
                       -1.1e17, 1.1e17)
                ->SetVisible(false);
        }
        FloatField(this, item, ("PF_RoL" + n).constData(), QString::fromUtf8("Dichte"), ("RoL" + n).constData(), 0, 1,
                   100);
        const int layer = l - 1;
        // Makes one calculated lambda field for the current layer and a fixed temperature in °C.
        // The callback runs long after this loop has ended, so layer and t are captured by value;
        // a reference would point at variables that are gone.
        auto lambda = [this, item, layer, n](const char *prefix, const QString &caption, double t) {
            auto *field = NewPartField<TCalculatedField>(this, item, (QByteArray(prefix) + n).constData(), caption);
            field->SetNumFp(3);
            field->OnCalculate = [this, layer, t](TCustomQXField *, double &result) {
                // The item is looked up at each calculation, so after a new link the field follows
                // without being set up again. With no item linked the result is undefined.
                const TCatInsulItem *current = CurrentInsulation();
                result = current ? InsulationLambda(current->GetA(layer, 0), current->GetA(layer, 1),
                                                    current->GetA(layer, 2), t)
                                 : UndefReal;
            };
            return field;
        };
        // Layer l goes into array slot l - 1: PF_Lam5_1 is kept in PF_Lam5[0] and PF_Lam5_3 in
        // PF_Lam5[2].
        PF_Lam5[layer] = lambda("PF_Lam5_", QString::fromUtf8("Lambda 5 °C - %1").arg(l), 5);
        PF_Lam55[layer] = lambda("PF_Lam55_", QString::fromUtf8("Lambda 55°C - %1").arg(l), 55);
    }
    FinishPartRecord(item);

    // R_DnItem: the size rows of the current item.
    R_DnItem = NewPartRecord(this, "R_DnItem");
    R_DnItem->BeginLoading();
    FloatField(this, R_DnItem, "PF_DnDinsmm", QStringLiteral("Innendurchmesser"), "Dinsmm", 1, 5, 600);
    FloatField(this, R_DnItem, "PF_DnG1mm", QStringLiteral("Stärke der 1. Schicht"), "G1mm", 1, 1, 500);
    FloatField(this, R_DnItem, "PF_DnG2mm", QStringLiteral("Stärke der 2. Schicht"), "G2mm", 1, 1, 500);
    FloatField(this, R_DnItem, "PF_DnG3mm", QStringLiteral("Stärke der 3. Schicht"), "G3mm", 1, 1, 500);
    // The outer diameter in millimetres is worked out from the linked row, not bound to a
    // property. The dynamic_cast gives null both when no row is linked and when the linked object
    // is of another class; either way the field is undefined.
    PF_DnDoutmm = NewPartField<TCalculatedField>(this, R_DnItem, "PF_DnDoutmm", QStringLiteral("Außendurchmesser"));
    PF_DnDoutmm->SetNumFp(1);
    PF_DnDoutmm->OnCalculate = [this](TCustomQXField *, double &result) {
        auto *row = dynamic_cast<TInsulDnItem *>(R_DnItem->LinkedObject());
        result = row ? RowDoutmm(*row) : UndefReal;
    };
    PF_G = NewPartField<TCalculatedField>(this, R_DnItem, "PF_G", QStringLiteral("Stärke"));
    PF_G->SetNumFp(1);
    PF_G->OnCalculate = [this](TCustomQXField *, double &result) {
        auto *row = dynamic_cast<TInsulDnItem *>(R_DnItem->LinkedObject());
        result = row ? RowGmm(*row) : UndefReal;
    };
    StringField(this, R_DnItem, "PF_DnCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol", 20);
    // This field and the next one are bound to the same ItemPrice. They are two columns for one
    // value, and ShowColumnsOfKind shows one of them depending on whether the price is meant per
    // metre or per square metre.
    FloatField(this, R_DnItem, "PF_DnPricem", QStringLiteral("Preis"), "ItemPrice", 2, 0, 9999.99);
    FloatField(this, R_DnItem, "PF_DnPricem2", QStringLiteral("Preis"), "ItemPrice", 2, 0, 9999.99);
    StringField(this, R_DnItem, "PF_DnSymbol", QStringLiteral("Kennzeichnung"), "Symbol", 14)->SetVisible(false);
    FloatField(this, R_DnItem, "PF_DnLRollMax", QStringLiteral("L!-zw."), "LRollMax", 0, 1, 999);
    FloatField(this, R_DnItem, "PF_DnLBarMax", QStringLiteral("L!-szt."), "LBarMax", 0, 1, 20);
    BoolField(this, R_DnItem, "PF_DnNeedOrder", QStringLiteral("Eing."), "NeedOrder");
    BoolField(this, R_DnItem, "PF_DnRemoved", QStringLiteral("Zur.-gez."), "Removed");
    BoolField(this, R_DnItem, "PF_DNNotRecommend", QStringLiteral("Not recommended"), "NotRecommend");
    // Column headings and widths for the size table. PF_DnSymbol is not listed because it is
    // hidden.
    const struct {
        const char *name, *tab;
        int length;
    } columns[] = {{"PF_DnDinsmm", "d!-w", 6},      {"PF_DnG1mm", "G!-1", 5},         {"PF_DnG2mm", "G!-2", 5},
                   {"PF_DnG3mm", "G!-3", 5},        {"PF_DnDoutmm", "d!-z", 6},       {"PF_G", "G", 5},
                   {"PF_DnCatSymbol", "Bestellnummer", 14}, {"PF_DnPricem", "Preis", 8}, {"PF_DnPricem2", "Preis", 8},
                   {"PF_DnLRollMax", "L!-zw.", 6},  {"PF_DnLBarMax", "L!-szt.", 6},   {"PF_DnNeedOrder", "Eing.", 5},
                   {"PF_DnRemoved", "Zur.-gez.", 8}, {"PF_DNNotRecommend", "Not rec.", 8}};
    // A name that matches no field is skipped without a message, so a misspelt entry shows up
    // merely as a column that keeps its former heading and width.
    for (const auto &c : columns)
        if (TCustomQXField *field = R_DnItem->FindFieldByName(QString::fromLatin1(c.name))) {
            field->SetTabCaption(QString::fromUtf8(c.tab));
            field->SetTabDisplayLength(c.length);
        }
    FinishPartRecord(R_DnItem);
    TD_DnItems = new TDBTabData(this);
    TD_DnItems->setObjectName(QStringLiteral("TD_DnItems"));
    // The table owns no rows: it asks for the count here and for each row object below. Both
    // answers go through CurrentInsulation, so they refer to the same item, and after a new link
    // the views must be reset, as LinkInsulation does.
    TD_DnItems->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatInsulItem *current = CurrentInsulation();
        count = current ? current->GetDnCount() : 0;
    };
    TD_DnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatInsulItem *current = CurrentInsulation();
        object = current ? current->GetDnItem(row) : nullptr;
    };
    TD_DnItems->SetQXDBRecord(R_DnItem);

    // R_CalcParams: the selection switches of the project.
    TQXDBRecord *params = R_CalcParams();
    params->BeginLoading();
    // These fields hold their own value instead of reading an object's property. Each switch is
    // worded as an exclusion, so the starting value true means that such insulations are left out
    // of the selection until the user allows them.
    auto flag = [this, params](const char *name, const char *caption) {
        auto *field = NewPartField<TDataBooleanField>(this, params, name, QString::fromUtf8(caption));
        field->SetAsBoolean(true);
        return field;
    };
    PF_NoSelNeedOrder = flag("PF_NoSelNeedOrder", "Keine nur auf Bestellung erhältlichen Rohrisolierungen auswählen");
    PF_NoSelRemoved = flag("PF_NoSelRemoved", "Keine aus der Produktion zurückgezogenen Rohrisolierungen auswählen");
    PF_NoSelNotRecommend =
        flag("PF_NoSelNotRecommend", "Keine vom Produzenten nicht empfohlenen Rohrisolierungen auswählen");
    FinishPartRecord(params);

    // Registration comes after the records, look-ups and table exist, so whoever gets this module
    // from DM_CatInsulations finds these pointers set. It comes before DataModuleCreate, so code
    // run from there can already reach the module that way.
    CurrentModule().Add(this);
    DataModuleCreate();
}

// The module has to leave the list before its parts are destroyed; otherwise DM_CatInsulations
// could hand out a pointer to a dead object.
TDM_CatInsulations::~TDM_CatInsulations()
{
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatInsulations::GetFileVerInfo() const { return InsulationCatalogueVerInfo(); }

// ------------------------------------------------------------------ finds

bool TDM_CatInsulations::FindInsulation(const QString &displaySymbol, TCatItem *&item) const
{
    // Blanks around a typed symbol do not matter. The item is written in both cases, with null
    // when nothing is found, so the caller's former pointer does not survive a failed search.
    item = FindByDisplaySymbol(displaySymbol.trimmed());
    return item;
}

bool TDM_CatInsulations::InsulationExists(const QString &displaySymbol) const
{
    TCatItem *item = nullptr;
    return FindInsulation(displaySymbol, item);
}

// Works like FindInsulation but compares the item's own symbol and not the one shown to the user;
// the two can differ, so the methods are not interchangeable.
bool TDM_CatInsulations::FindInsulationBySymbol(const QString &symbol, TCatItem *&item) const
{
    item = FindBySymbol(symbol.trimmed());
    return item;
}

// ------------------------------------------------------------------ checks and lists

bool TDM_CatInsulations::CheckThickness(const QString &displaySymbol, bool show, double pipeDout,
                                        double thickness) const
{
    // The result object is shared. After a false return the caller can still read the reason
    // there, until the next check overwrites it.
    TCheckResult &check = LastCheckResult();
    // The message is set before FailCheckResult because that call is the one told whether to show
    // it.
    auto fail = [&](qint32 number, const QVariantList &args) {
        check.SetMessage(vkString, number, args);
        return FailCheckResult(show);
    };
    if (IsBlankText(displaySymbol))
        return fail(TextNoSymbol, {});
    TCatItem *found = nullptr;
    // An item that is found but is not a TCatInsulItem ends up as null too and is reported as an
    // unknown symbol.
    auto *item = FindInsulation(displaySymbol, found) ? dynamic_cast<TCatInsulItem *>(found) : nullptr;
    if (!item)
        return fail(TextUnknownSymbol, {displaySymbol.trimmed()});
    // Both lengths are in metres here, and the message gets whole millimetres: 0.013 becomes "13".
    // An undefined thickness is passed as an empty text so that the marker value is not printed as
    // a number.
    if (!item->IsThicknessOffered(pipeDout, thickness))
        return fail(TextWrongThickness, {Def(thickness) ? WholeMm(thickness) : QString()});
    // Clears what an earlier check left behind, so that a success is not followed by reading an
    // old failure.
    ClearCheckResult();
    return true;
}

bool TDM_CatInsulations::FillThicknessList(bool withAutomatic, double pipeDout, const QString &displaySymbol)
{
    // Cleared before the symbol is tested, so a failed call leaves an empty list and not the
    // thicknesses of the insulation asked for before.
    LUp_Gins->Clear();
    if (IsBlankText(displaySymbol)) {
        ErrorBoxFmt(TextNoSymbol, {});
        return false;
    }
    TCatItem *found = nullptr;
    auto *item = FindInsulation(displaySymbol, found) ? dynamic_cast<TCatInsulItem *>(found) : nullptr;
    if (!item) {
        ErrorBoxFmt(TextUnknownSymbol, {displaySymbol.trimmed()});
        return false;
    }
    // The automatic row has an empty identifier and the id UndefInt, which keeps it apart from the
    // numbered rows that start at 0.
    if (withAutomatic)
        LUp_Gins->AddNewItem(LoadNumberedText(TextAutomatic), QString(), UndefInt);
    // The ids count the offered rows and are not row numbers of the item. Offered thicknesses of
    // 0.009 m and 0.013 m get the identifiers "9" and "13" with the ids 0 and 1.
    qint32 id = 0;
    for (const TInsulDnItem *row : item->OfferedRows(pipeDout)) {
        const QString mm = WholeMm(row->GetTotalThickness());
        LUp_Gins->AddNewItem(mm + QLatin1Char(' ') + LoadNumberedText(TextMm), mm, id++);
    }
    return true;
}

// The list drops down only after a successful fill. When the fill fails, the user has already seen
// the error box and no empty list opens.
void TDM_CatInsulations::ShowThicknessList(QObject *control, bool withAutomatic, int, int, double pipeDout,
                                           const QString &displaySymbol)
{
    if (FillThicknessList(withAutomatic, pipeDout, displaySymbol))
        LUp_Gins->PullDown(control, TReturnStr::rsIdStr, nullptr, QString(), nullptr);
}

// ------------------------------------------------------------------ current items

TCatInsulItem *TDM_CatInsulations::CurrentInsulation() const
{
    // The link of R_CatItem is the only record of the current item; there is no separate member to
    // keep in step. The result is null without a link or when another class of object is linked.
    return dynamic_cast<TCatInsulItem *>(R_CatItem()->LinkedObject());
}

void TDM_CatInsulations::LinkInsulation(TCatInsulItem *item)
{
    R_CatItem()->LinkObject(item);
    // The count is tested first, so an item without sizes leaves the row record unlinked instead
    // of keeping a row of the previous item.
    R_DnItem->LinkObject(item && item->GetDnCount() > 0 ? item->GetDnItem(0) : nullptr);
    if (item)
        ShowColumnsOfKind(item->GetTyp());
    // Comes after both links are changed, since the table's callbacks answer from the new item. It
    // also runs for a null item, which empties the table.
    TD_DnItems->ResetViews();
}

// For a kind other than round or mat, such as ikEfficiency, the method returns early: the columns
// stay as the previous item left them and the table is not told of a format change.
void TDM_CatInsulations::ShowColumnsOfKind(qint32 kind)
{
    const auto show = [this](const char *name, bool visible) {
        if (TCustomQXField *field = R_DnItem->FindFieldByName(QString::fromLatin1(name)))
            field->SetVisible(visible);
    };
    if (kind == ikRound) {
        show("PF_DnDinsmm", true);
        show("PF_DnDoutmm", true);
        show("PF_DnPricem", true);
        show("PF_DnPricem2", false);
    } else if (kind == ikMat) {
        show("PF_DnDinsmm", false);
        show("PF_DnDoutmm", false);
        show("PF_DnPricem", false);
        show("PF_DnPricem2", true);
    } else {
        return;
    }
    // The table's columns follow.
    if (TD_DnItems)
        TD_DnItems->FormatChanged(2);
}

double TDM_CatInsulations::Lambda5(const TCatInsulItem &item, int layer) { return item.LayerLambda(layer, 5); }
double TDM_CatInsulations::Lambda55(const TCatInsulItem &item, int layer) { return item.LayerLambda(layer, 55); }

// The undefined marker is handed on as it is and not multiplied; a defined 0.048 m gives 48.
double TDM_CatInsulations::RowDoutmm(const TInsulDnItem &row)
{
    const double dout = row.GetDout();
    return Def(dout) ? dout * 1000.0 : UndefReal;
}

// A total below 1e-8 m counts as no thickness at all, so a row without layers shows an empty field
// and not 0.0. A row of 0.013 m gives 13.
double TDM_CatInsulations::RowGmm(const TInsulDnItem &row)
{
    const double g = row.GetTotalThickness();
    return g < 1e-8 ? UndefReal : g * 1000.0;
}
