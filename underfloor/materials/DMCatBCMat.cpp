/*
 * Builds the module that joins the homogeneous and inhomogeneous material catalogues, the look-ups
 * and the records through which layers are shown and edited. The constructor creates the look-ups,
 * records and fields, wires them to the two catalogue modules and chains the catalogues, so
 * CreateMaterialModules has to create those modules first. Symbol finds start in the homogeneous
 * catalogue and turn to the other directly only when no chain leads on from it. The layer symbol
 * field sends its text through CheckLayerSymbol, which uses the same find and adds the material to
 * the used-materials look-up. A TMaterialFindsScope puts a per-thread table of results in front of
 * FindMaterial.
 */
#include "underfloor/materials/DMCatBCMat.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/messages/CheckFailure.h"
#include "lib/text/TextHelpers.h"
#include "project/document/DMDat.h"
#include "project/document/RootModuleSeam.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "lib/system/LiveInstances.h"

#include <QHash>
#include <utility>

namespace {
constexpr qint64 TextMaterialsCatalogue = 67459; // "Baumaterialienkatalog"
// Both CurrentUNorm and UNorm fall back on this value, so callers get the same answer whether this
// module or only the standards module is absent.
constexpr qint32 KDefaultUNorm = 1;
const QString KCrLf = QStringLiteral("\r\n");

// Makes a display-only number field of the layer record: it reads the named property, and being
// calculated and read-only it offers no way to type a value in. Thickness is not made here because
// users may change it, nor is PF_LayerMi, which has no property behind it.
TPropertyFloatField *LayerValue(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                const char *property, const QString &units, int decimals)
{
    auto *field = NewPropertyPartField<TPropertyFloatField>(owner, record, name, caption, property);
    field->SetUnits(units);
    field->SetNumFp(decimals);
    field->SetCalculated(true);
    field->SetReadOnly(true);
    return field;
}

TLiveInstancesOf<TDM_CatBCMat> &CurrentModule()
{
    // A local static is built on the first call, so the register is ready even if some other
    // static object asks for the module during start-up.
    static TLiveInstancesOf<TDM_CatBCMat> module;
    return module;
}

TLookUp *AddLookUp(QObject *owner, const char *name, std::initializer_list<TPartLookUpEntry> entries)
{
    return NewPartLookUp(owner, name, entries);
}

// Walks the catalogue's items by index and returns the first match, so with duplicate model
// symbols the lower index wins. The comparison is exact, including letter case. Items of another
// class fail the cast and are passed over; a null catalogue gives null, which lets callers hand in
// an absent module's catalogue.
TCatBCMatItem0 *FindOwnByModelSymbol(TCustomCat *cat, const QString &symbol)
{
    if (!cat)
        return nullptr;
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (auto *material = dynamic_cast<TCatBCMatItem0 *>(cat->GetCatItem(i)); material && material->GetModelSymbol() == symbol)
            return material;
    return nullptr;
}

// Turns the decimal comma into a point before parsing, so "0,4" and "0.4" both give 0.4 under any
// locale.
double ReadPart(const QString &text)
{
    double value = UndefReal;
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    // The failure path returns UndefReal itself rather than the variable, so the result does not
    // depend on what a failed parse leaves in it.
    if (plain.isEmpty() || !TryPlainTextToReal(plain, value))
        return UndefReal;
    return value;
}
} // namespace

TDM_CatBCMat *DM_CatBCMat() { return CurrentModule().Current(); }

// Usable before the module exists or after it is gone: the default standard is returned then
// instead of dereferencing null.
qint32 CurrentUNorm()
{
    if (TDM_CatBCMat *module = DM_CatBCMat())
        return module->UNorm();
    return KDefaultUNorm;
}

double TExternalSurfaceValues::Emis() const
{
    // With either bound undefined the lower one is returned as it stands: 0.1 with no upper value
    // gives 0.1, and an undefined lower value stays undefined even if an upper one is present.
    // UndefReal is an ordinary number, so averaging it would yield a huge negative emissivity.
    // With 0.1 and 0.3 the mean is 0.2.
    if (IsUndefinedReal(EmisLow) || IsUndefinedReal(EmisHigh))
        return EmisLow;
    return (EmisLow + EmisHigh) / 2;
}

TExternalSurfaceValues ParseExternalSurfaceMat(const QString &idStr)
{
    // Empty parts are kept by the split, and the positions depend on that: "0,1||0,4" gives "0,1",
    // "" and "0,4", hence 0.1, undefined and 0.4. Dropping empty parts would move the absorption
    // into the upper emissivity. Parts after the third are ignored.
    const QStringList parts = idStr.split(QLatin1Char('|'));
    TExternalSurfaceValues values;
    values.EmisLow = parts.size() > 0 ? ReadPart(parts[0]) : UndefReal;
    values.EmisHigh = parts.size() > 1 ? ReadPart(parts[1]) : UndefReal;
    values.SolAbs = parts.size() > 2 ? ReadPart(parts[2]) : UndefReal;
    return values;
}

// The two catalogue modules are looked up once, here. Either may be null, and one created later is
// not picked up, so the wiring further down tests both. They are held by QPointer, which turns
// null if a module is destroyed first.
TDM_CatBCMat::TDM_CatBCMat(QObject *owner)
    : QObject(owner), FLam(DM_CatBCMatLam()), FR(DM_CatBCMatR())
{
    setObjectName(QStringLiteral("DM_CatBCMat"));
    // Each entry gives a caption, a symbol and an id, some also a further text. The id is not the
    // position: 32 stands before 1, and 22 between 2 and 3. Entries may be moved within the list,
    // but their ids have to stay with them.
    LUp_MatTypes = AddLookUp(this, "LUp_MatTypes",
                             {{QStringLiteral("Sonstiger"), QStringLiteral("INN"), UndefInt},
                              {QStringLiteral("Umschalter"), QStringLiteral("ZAM"), 255},
                              {QStringLiteral("Keine"), QStringLiteral("NO"), 0, QStringLiteral("Material fehlt")},
                              {QStringLiteral("Verschiedene Materialien"), QStringLiteral("ROZ"), 32},
                              {QStringLiteral("Asphaltsorten"), QStringLiteral("ASF"), 1},
                              {QStringLiteral("Beton und Betonwände"), QStringLiteral("BET"), 2},
                              {QStringLiteral("Estriche"), QStringLiteral("JASTR"), 22},
                              {QStringLiteral("Holz und holzähnliche Materialien"), QStringLiteral("DREW"), 3},
                              {QStringLiteral("Gipserzeugnisse"), QStringLiteral("GIPS"), 4},
                              {QStringLiteral("Stein und Zuschlagstoffe"), QStringLiteral("KAM"), 5},
                              {QStringLiteral("Mauern"), QStringLiteral("MUR"), 6},
                              {QStringLiteral("Decken"), QStringLiteral("STROP"), 23},
                              {QStringLiteral("Wärmedämmmaterial"), QStringLiteral("IZOL"), 7},
                              {QStringLiteral("Systemisolierungen für Fußbodenheizfläche"), QStringLiteral("PLYTAOP"), 24},
                              {QStringLiteral("Putze und Mörtel"), QStringLiteral("TYNK"), 8},
                              {QStringLiteral("Fills"), QStringLiteral("ZAS"), 9},
                              {QStringLiteral("Kunststoffe"), QStringLiteral("TWSZT"), 10},
                              {QStringLiteral("Metalle"), QStringLiteral("MET"), 11},
                              {QStringLiteral("Bauglas"), QStringLiteral("SZKLO"), 13},
                              {QStringLiteral("Dachbedeckungen"), QStringLiteral("DACH"), 15},
                              {QStringLiteral("Wandbeläge"), QStringLiteral("PLYT"), 16},
                              {QStringLiteral("Bodenbeläge"), QStringLiteral("WYKL"), 17},
                              {QStringLiteral("Bodenabdeckungen"), QStringLiteral("POKRP"), 25},
                              {QStringLiteral("Wasserdichte Isolierungen"), QStringLiteral("IZWOD"), 18},
                              {QStringLiteral("Nicht ausgetauschte Luftschichten"), QStringLiteral("WP"), 19},
                              {QStringLiteral("Schwach ausgetauschte Luftschichten"), QStringLiteral("WPSW"), 20},
                              {QStringLiteral("Gut ausgetauschte Luftschichten"), QStringLiteral("WPDW"), 21}});
    // The switch entry is taken out again by its id, so material types offered to the catalogues
    // do not include it.
    LUp_MatTypes->DeleteItemById(255);
    // Symbols are not unique here: "OKZ" belongs to ids 3 and 1003, "----" to 19 and 21, and ids
    // 218 to 220 have an empty symbol. Only the id tells such entries apart.
    LUp_BCTypes = AddLookUp(this, "LUp_BCTypes",
                            {{QStringLiteral("Anderer Trennwandtyp"), QStringLiteral("INNY"), UndefInt},
                             {QStringLiteral("Innentür"), QStringLiteral("DW"), 0},
                             {QStringLiteral("Außentür"), QStringLiteral("DZ"), 1},
                             {QStringLiteral("Innenfenster (Oberlicht)"), QStringLiteral("OKW"), 2},
                             {QStringLiteral("Außenfenster (Oberlicht)"), QStringLiteral("OKZ"), 3},
                             {QStringLiteral("External window (skylight)"), QStringLiteral("OKZ"), 1003},
                             {QStringLiteral("Okna zewnętrzne w dachu"), QStringLiteral("OKD"), 17},
                             {QStringLiteral("Dach"), QStringLiteral("DACH"), 4},
                             {QStringLiteral("Fußboden auf Grund"), QStringLiteral("PG"), 5},
                             {QStringLiteral("Kellerfußboden"), QStringLiteral("PGP"), 6},
                             {QStringLiteral("Decke wärme nach unten"), QStringLiteral("STRD"), 7},
                             {QStringLiteral("Decke wärme nach oben"), QStringLiteral("STRG"), 8},
                             {QStringLiteral("Außendecke"), QStringLiteral("STRZ"), 9},
                             {QStringLiteral("Decke unter unbeh. Dachgeschoss"), QStringLiteral("STRPP"), 10},
                             {QStringLiteral("Nicht belüftetes Flachdach"), QStringLiteral("STDNW"), 11},
                             {QStringLiteral("Belüftetes Flachdach"), QStringLiteral("STDW"), 12},
                             {QStringLiteral("Außenwand am Boden"), QStringLiteral("SZG"), 13},
                             {QStringLiteral("Innenwand"), QStringLiteral("SW"), 14},
                             {QStringLiteral("Außenwand"), QStringLiteral("SZ"), 15},
                             {QStringLiteral("Fußboden auf Grund Zone II"), QStringLiteral("PG2"), 16},
                             {QStringLiteral("Wandöffnung"), QStringLiteral("OTWS"), 18},
                             {QStringLiteral("----"), QStringLiteral("----"), 19},
                             {QStringLiteral("Bodenöffnung"), QStringLiteral("OTWP"), 20},
                             {QStringLiteral("----"), QStringLiteral("----"), 21},
                             {QStringLiteral("Dachöffnung"), QStringLiteral("OTWD"), 22},
                             {QStringLiteral("Wände und Fußböden auf Grund"), QString(), 218},
                             {QStringLiteral("Wärme für Ventilation"), QString(), 219},
                             {QStringLiteral("Insgesamt"), QString(), 220},
                             {QStringLiteral("Decke über unbeh. Keller"), QStringLiteral("STRNNP"), 100},
                             {QStringLiteral("Decke über beheiztem Keller"), QStringLiteral("STRNOP"), 101},
                             {QStringLiteral("Dachfenster"), QStringLiteral("OKZP"), 102},
                             {QStringLiteral("Außenfenster in unbeh. Räumen"), QStringLiteral("OKZPN"), 103},
                             {QStringLiteral("Dilatationswand Spalt bis 5 cm"), QStringLiteral("SWD"), 104},
                             {QStringLiteral("Dilatationswand Spalt über 5 cm"), QStringLiteral("SWD5"), 105},
                             {QStringLiteral("Fenster zu unbeheiztem Raum"), QStringLiteral("OKWUH"), 106},
                             {QStringLiteral("Wand zu unbeheiztem Raum"), QStringLiteral("SWUH"), 107},
                             {QStringLiteral("Decke zu unbeheiztem Raum"), QStringLiteral("STRUH"), 108},
                             {QStringLiteral("Decke über unbeh. Raum"), QStringLiteral("STRNNPom"), 109},
                             {QStringLiteral("Treppenhaus- oder Korridorwand"), QStringLiteral("SWOgDoKlSKor"), 110},
                             {QStringLiteral("Tür zu unbeheiztem Raum"), QStringLiteral("DWUH"), 111},
                             {QStringLiteral("Außentür in unbeh. Räumen"), QStringLiteral("DZPN"), 112},
                             {QStringLiteral("Decke zwischen beh. Räumen."), QStringLiteral("STRHH"), 113}});
    LUp_BCTypes->SetCaption(QStringLiteral("Typy przegród budowlanych"));
    // Id 17 is removed outright, whereas id 16 below stays in the look-up and is merely disabled,
    // so it can still be found by its id.
    LUp_BCTypes->DeleteItemById(17);
    if (TCustomLookUpItem *zone2 = LUp_BCTypes->FindItemById(16))
        zone2->SetEnabled(false);
    HumCond = AddLookUp(this, "HumCond",
                        {{QStringLiteral("Mittelfeucht"), QStringLiteral("SW"), 0},
                         {QStringLiteral("Feucht"), QStringLiteral("ISO6946"), 1}});
    HumCond->SetCaption(QStringLiteral("Warunki wilgotności"));
    LUp_Roughness = AddLookUp(this, "LUp_Roughness",
                              {{QStringLiteral("Sehr glatt"), {}, 0},
                               {QStringLiteral("Glatt"), {}, 1},
                               {QStringLiteral("Mittelglatt"), {}, 2},
                               {QStringLiteral("Mittelrau"), {}, 3},
                               {QStringLiteral("Rau"), {}, 4},
                               {QStringLiteral("Sehr rau"), {}, 5}});
    // Ids have a gap at 3, so they cannot be used as indexes into this list; the first entry
    // carries UndefInt.
    LUp_DataSource = AddLookUp(this, "LUp_DataSource",
                               {{QStringLiteral("Sonstige"), {}, UndefInt, QStringLiteral("Korrekt eingegebenes Element")},
                                {QStringLiteral("PN-EN 12524"), {}, 1},
                                {QStringLiteral("PN-82 B-02020"), {}, 2},
                                {QStringLiteral("PN-EN 6496"), {}, 4},
                                {QStringLiteral("PN-EN 1745"), {}, 5}});
    LUp_ItemState = AddLookUp(this, "LUp_ItemState",
                              {{QStringLiteral("Standard"), {}, UndefInt},
                               {QStringLiteral("Projektiert"), QStringLiteral("P"), 0},
                               {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1}});
    LUp_Metals = AddLookUp(this, "LUp_Metals",
                           {{QStringLiteral("Stahl"), QStringLiteral("58"), 0},
                            {QStringLiteral("Aluminium"), QStringLiteral("200"), 1},
                            {QStringLiteral("Kupfer"), QStringLiteral("370"), 2}});
    // Only the first two of the external surface materials are known.
    LUp_ExternalSurfaceMat = AddLookUp(this, "LUp_ExternalSurfaceMat",
                                       {{QStringLiteral("Sonstiger"), {}, 0},
                                        {QStringLiteral("Aluminium nackt"), QStringLiteral("0,1||0,4"), 1}});

    // Created empty; the catalogue is attached near the end of the constructor, and only if the
    // homogeneous module exists. CheckLayerSymbol adds materials to it as symbols are accepted.
    LUp_UsedMat = new TCatLookUp(this);
    LUp_UsedMat->setObjectName(QStringLiteral("LUp_UsedMat"));
    LUp_SelectPullDown = new TCatLookUp(this);
    LUp_SelectPullDown->setObjectName(QStringLiteral("LUp_SelectPullDown"));

    // This record stores nothing itself. Its one field forwards to the standards module on each
    // read and write, so it follows a change of project or of the module set by
    // SetStandardsModule.
    R_Data = NewPartRecord(this, "R_Data");
    PF_UNorm = NewPartField<TEventLookUpField>(this, R_Data, "PF_UNorm",
                                               QStringLiteral("Norm für die Bestimmung der U-Koeffizienten"));
    PF_UNorm->OnGetValue = [this](TCustomQXField *, qint32 &value) { value = UNorm(); };
    // Without a standards module the written value is dropped, and the next read gives the default
    // again.
    PF_UNorm->OnSetValue = [this](TCustomQXField *, qint32 value) {
        if (TDM_DatStandards *standards = StandardsModule())
            standards->PF_UNorm->SetAsInteger(value);
    };
    FinishPartRecord(R_Data);

    R_MatLayer = NewPartRecord(this, "R_MatLayer");
    PF_LayerSymbol = NewPartField<TPropertyStringField>(this, R_MatLayer, "PF_LayerSymbol", QStringLiteral("Symbol"));
    // The entered symbol lives in one property and its default in another, so the field can tell a
    // layer's own value from the inherited one. Thickness and remarks are set up with the same
    // kind of pair.
    PF_LayerSymbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_LayerSymbol->SetDefaultValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_LayerSymbol->SetMaxLength(100);
    PF_LayerSymbol->OnCheckText = [this](TCustomQXField *, bool showErrMsg, bool, const QString &text, quint8 &result,
                                         bool &useDefaultProc) {
        // Switching off the default procedure leaves the verdict to CheckLayerSymbol alone.
        useDefaultProc = false;
        // Zero means accepted. Otherwise the kind is read from the shared last check result, which
        // the call has just filled, so no other check may come between the two. A blank symbol
        // passes here because it is not required.
        result = CheckLayerSymbol(text, false, showErrMsg) ? 0 : quint8(LastCheckResult().Kind());
    };
    PF_LayerD = NewPartField<TPropertyFloatField>(this, R_MatLayer, "PF_LayerD", QStringLiteral("D"));
    PF_LayerD->SetValuePropertyName(QStringLiteral("D_D"));
    PF_LayerD->SetDefaultValuePropertyName(QStringLiteral("D"));
    PF_LayerD->SetUnits(QStringLiteral("m"));
    PF_LayerD->SetNumFp(4);
    PF_LayerD->SetMinValue(0);
    // The largest value below 10 that four decimals can show, matching the precision set above.
    PF_LayerD->SetMaxValue(9.9999);
    PF_LayerDescription = NewPartField<TPropertyStringField>(this, R_MatLayer, "PF_LayerDescription",
                                                             QStringLiteral("Materialbeschreibung"));
    PF_LayerDescription->SetValuePropertyName(QStringLiteral("Description"));
    PF_LayerDescription->SetDefaultValuePropertyName(QStringLiteral("ModelDescription"));
    PF_LayerDescription->SetMaxLength(40);
    // The description comes from the material, so it is shown but not edited in the layer.
    PF_LayerDescription->SetCalculated(true);
    PF_LayerDescription->SetReadOnly(true);
    PF_LayerLambda = LayerValue(this, R_MatLayer, "PF_LayerLambda", QStringLiteral("!^l"), "Lambda",
                                QStringLiteral("W/(m·K)"), 3);
    PF_LayerRo = LayerValue(this, R_MatLayer, "PF_LayerRo", QStringLiteral("!^r"), "Ro", QStringLiteral("kg/m!+3!="), 0);
    PF_LayerCW = LayerValue(this, R_MatLayer, "PF_LayerCW", QStringLiteral("c!-p"), "CW", QStringLiteral("kJ/(kg·K)"), 3);
    PF_LayerR = LayerValue(this, R_MatLayer, "PF_LayerR", QStringLiteral("R"), "R", QStringLiteral("m!+2!=·K/W"), 3);
    PF_LayerRcor = LayerValue(this, R_MatLayer, "PF_LayerRcor", QStringLiteral("R!-cor"), "Rcor",
                              QStringLiteral("m!+2!=·K/W"), 3);
    PF_LayerDelta = LayerValue(this, R_MatLayer, "PF_LayerDelta", QStringLiteral("!^d"), "Delta",
                               QStringLiteral("µg/(m·h·Pa)"), 2);
    PF_LayerMi = NewPartField<TEventFloatField>(this, R_MatLayer, "PF_LayerMi", QStringLiteral("!^m"));
    PF_LayerMi->SetNumFp(1);
    PF_LayerMi->SetCalculated(true);
    PF_LayerMi->SetReadOnly(true);
    // Computed from the delta field of the same record, so it refers to whichever layer is linked
    // at that moment. A delta of 36 gives 720 / 36 = 20. An undefined, zero or negative delta
    // gives an undefined value, which also avoids dividing by zero.
    PF_LayerMi->OnGetValue = [this](TCustomQXField *, double &value) {
        const double delta = PF_LayerDelta->GetAsFloat();
        value = !IsUndefinedReal(delta) && delta > 0 ? 720 / delta : UndefReal;
    };
    PF_LayerRp = LayerValue(this, R_MatLayer, "PF_LayerRp", QStringLiteral("Z"), "Rp", QStringLiteral("m!+2!=·h·Pa/g"), 1);
    PF_LayerRpcor = LayerValue(this, R_MatLayer, "PF_LayerRpcor", QStringLiteral("Z!-cor"), "Rpcor",
                               QStringLiteral("m!+2!=·h·Pa/g"), 1);
    PF_LayerRemarks = NewPartField<TPropertyStringField>(this, R_MatLayer, "PF_LayerRemarks", QStringLiteral("Bemerkungen"));
    PF_LayerRemarks->SetValuePropertyName(QStringLiteral("D_Remarks"));
    PF_LayerRemarks->SetDefaultValuePropertyName(QStringLiteral("Remarks"));
    PF_LayerRemarks->SetMaxLength(512);
    FinishPartRecord(R_MatLayer);

    // The import catalogues are separate objects chained in the same order as the working ones,
    // homogeneous first, so a search can go from one to the other without touching the modules'
    // own catalogues.
    CatForImportMatLam = new TCat(this);
    CatForImportMatLam->setObjectName(QStringLiteral("CatForImportMatLam"));
    CatForImportMatR = new TCat(this);
    CatForImportMatR->setObjectName(QStringLiteral("CatForImportMatR"));
    CatForImportMatLam->SetNextCat(CatForImportMatR);

    LUp_UsedMat->SetAddEditItem(true);
    PF_LayerSymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_LayerSymbol->SetLookUp(LUp_UsedMat);
    // F1 opens the material catalogue for editing; the field takes the symbol chosen there.
    PF_LayerSymbol->OnHelp = [this](QObject *, const TCustomQXField::TSetTextEvent &onSetText,
                                    const QString &text) {
        const QString chosen = EditMaterialCatalogue(text);
        // Sets the text only for a real change. EditMaterialCatalogue returns the start symbol
        // when the dialog is cancelled, so that case ends here and the field is left untouched.
        if (onSetText && !IsBlankText(chosen) && chosen != text)
            onSetText(chosen);
    };
    // Only the homogeneous catalogue is attached; the inhomogeneous one is reached through the
    // chain set up below.
    if (FLam) {
        LUp_UsedMat->SetCat(FLam->Cat());
        LUp_SelectPullDown->SetCat(FLam->Cat());
        PF_LayerSymbol->SetCat(FLam->Cat());
    }
    // Both modules get the same look-up objects, so a type or roughness id means the same in
    // either catalogue. The casts to the common base are needed because the braced list must have
    // one element type.
    for (TDM_CustomCatBCMat *module : {static_cast<TDM_CustomCatBCMat *>(FLam.data()),
                                       static_cast<TDM_CustomCatBCMat *>(FR.data())}) {
        if (!module)
            continue;
        module->Cat()->SetItemsTypeLookUp(LUp_MatTypes);
        module->IndCat()->SetItemsTypeLookUp(LUp_MatTypes);
        module->PF_Typ->SetLookUp(LUp_MatTypes);
        module->PF_Roughness->SetLookUp(LUp_Roughness);
        module->PF_DataSource->SetLookUp(LUp_DataSource);
        // Pictures come from the homogeneous module for both catalogues. Without that module the
        // inhomogeneous one keeps the picture settings it had.
        if (FLam) {
            module->Cat()->SetPicturesCat(FLam->CatPictures);
            module->IndCat()->SetPicturesCat(FLam->CatPictures);
            module->PF_PictureSymbol->SetCat(FLam->CatPictures);
        }
    }
    if (FLam && FR) {
        // This link is what FindMaterial and FindMaterialBySymbol test with GetNextCat. If it were
        // removed, they would search the second catalogue themselves, but dialogs opened on the
        // first would no longer reach it.
        FLam->Cat()->SetNextCat(FR->Cat());
        FLam->IndCat()->SetNextCat(FR->IndCat());
    }
    // Registering comes last, so DM_CatBCMat cannot hand out this module while its fields are
    // still null.
    CurrentModule().Add(this);
}

TDM_CatBCMat::~TDM_CatBCMat()
{
    // Done before the QObject base deletes the child look-ups and records, so the module can no
    // longer be found while it is being taken apart.
    CurrentModule().Remove(this);
}

// May be called repeatedly: existing modules are reused, and the two catalogues are simply
// registered again. A partition-materials module that already exists keeps the catalogue modules
// it found when it was built.
void CreateMaterialModules(QObject *owner)
{
    TDM_CatBCMatLam *lam = DM_CatBCMatLam() ? DM_CatBCMatLam() : new TDM_CatBCMatLam(owner);
    TDM_CatBCMatR *r = DM_CatBCMatR() ? DM_CatBCMatR() : new TDM_CatBCMatR(owner);
    // Has to follow the two catalogue modules, since the constructor looks them up. The pointer is
    // not kept because the object registers itself and belongs to the owner.
    if (!DM_CatBCMat())
        new TDM_CatBCMat(owner);
    RootModuleServices().SetReferringCatalogue(TReferringCatalogue::BCMaterials, lam->Cat());
    RootModuleServices().SetReferringCatalogue(TReferringCatalogue::BCLayers, r->Cat());
}

// Resolved anew on each call. If the module set explicitly has been destroyed, its QPointer is
// null and the open project's part is used. No project, a document of another class or a missing
// part all end in null.
TDM_DatStandards *TDM_CatBCMat::StandardsModule() const
{
    if (FStandards)
        return FStandards.data();
    if (auto *document = qobject_cast<TDM_Dat *>(ProjectDocument()))
        return qobject_cast<TDM_DatStandards *>(document->PartAt(TProjectPartPlace::Standards));
    return nullptr;
}

qint32 TDM_CatBCMat::UNorm() const
{
    const TDM_DatStandards *standards = StandardsModule();
    return standards ? standards->PF_UNorm->GetAsInteger() : KDefaultUNorm;
}

namespace {

// The finds of the outermost TMaterialFindsScope alive, by module and display symbol.
using TMaterialFinds = QHash<std::pair<const TDM_CatBCMat *, QString>, TCatBCMatItem0 *>;

// Returns a reference to the pointer so that the scope can set and clear it. Being thread-local, a
// scope on one thread neither serves nor disturbs finds made on another, and the table needs no
// lock.
TMaterialFinds *&ActiveMaterialFinds()
{
    thread_local TMaterialFinds *finds = nullptr;
    return finds;
}

// Counts the outermost scopes started on this thread and is not reset when one ends, unlike the
// active number below. Numbers are thus distinct within a thread, but two threads can both have a
// scope numbered 1.
quint64 &MaterialFindsSerial()
{
    thread_local quint64 serial = 0;
    return serial;
}

quint64 &ActiveMaterialFindsSerial()
{
    thread_local quint64 serial = 0;
    return serial;
}

} // namespace

// The scope is outermost if this thread has no table yet. A nested scope changes nothing and
// shares the existing table and number.
TMaterialFindsScope::TMaterialFindsScope() : FOutermost(!ActiveMaterialFinds())
{
    if (FOutermost) {
        ActiveMaterialFinds() = new TMaterialFinds;
        // Incremented before use, so the first scope gets 1 and 0 stays free to mean that no scope
        // is alive.
        ActiveMaterialFindsSerial() = ++MaterialFindsSerial();
    }
}

TMaterialFindsScope::~TMaterialFindsScope()
{
    // Only the scope that made the table deletes it. Scopes therefore have to end in reverse
    // order, as local variables do; an outer one ending early would take the table away from those
    // still inside it.
    if (FOutermost) {
        delete ActiveMaterialFinds();
        ActiveMaterialFinds() = nullptr;
        ActiveMaterialFindsSerial() = 0;
    }
}

quint64 TMaterialFindsScope::Current() { return ActiveMaterialFindsSerial(); }

// Looks in the scope's table first, then in the catalogues, and records the outcome. The table
// holds plain pointers, so deleting a material while a scope is alive would leave a dangling
// entry.
TCatBCMatItem0 *TDM_CatBCMat::FindMaterial(const QString &displaySymbol) const
{
    TMaterialFinds *finds = ActiveMaterialFinds();
    // Presence of the key decides, not the value: a stored null is a remembered miss and is
    // returned without searching again. The key contains the symbol exactly as written, so "abc"
    // and "ABC" take separate entries.
    if (finds)
        if (const auto it = finds->constFind({this, displaySymbol}); it != finds->cend())
            return it.value();
    TCatBCMatItem0 *found = nullptr;
    if (FLam)
        found = FLam->FindMaterialByDisplaySymbol(displaySymbol);
    // With the catalogues chained, the first search has already covered the second one, and
    // repeating it would double the cost of each miss. The direct search is for the cases where
    // the homogeneous module or the link is absent.
    if (!found && FR && (!FLam || !FLam->Cat()->GetNextCat()))
        found = FR->FindMaterialByDisplaySymbol(displaySymbol);
    if (finds)
        finds->insert({this, displaySymbol}, found);
    return found;
}

// Null has two meanings here: no material has this symbol, or the one found is not a
// TCatBCMatItem. Callers that must tell these apart need FindMaterial.
TCatBCMatItem *TDM_CatBCMat::FindMaterialItem(const QString &displaySymbol) const
{
    return dynamic_cast<TCatBCMatItem *>(FindMaterial(displaySymbol));
}

// Follows the same order as FindMaterial but goes to the catalogues each time; results are not
// kept in the scope's table.
TCatBCMatItem0 *TDM_CatBCMat::FindMaterialBySymbol(const QString &symbol) const
{
    TCatBCMatItem0 *found = nullptr;
    if (FLam)
        found = FLam->FindMaterialBySymbol(symbol);
    if (!found && FR && (!FLam || !FLam->Cat()->GetNextCat()))
        found = FR->FindMaterialBySymbol(symbol);
    return found;
}

TCatBCMatItem *TDM_CatBCMat::FindMaterialItemBySymbol(const QString &symbol) const
{
    return dynamic_cast<TCatBCMatItem *>(FindMaterialBySymbol(symbol));
}

// Asks both catalogues one after the other without using the chain, because the helper walks a
// single catalogue by index. A blank symbol is turned away first, as it would otherwise match an
// item whose model symbol is equally blank.
TCatBCMatItem0 *TDM_CatBCMat::FindMaterialByModelSymbol(const QString &symbol) const
{
    if (IsBlankText(symbol))
        return nullptr;
    if (TCatBCMatItem0 *found = FindOwnByModelSymbol(FLam ? FLam->Cat() : nullptr, symbol))
        return found;
    return FindOwnByModelSymbol(FR ? FR->Cat() : nullptr, symbol);
}

// Each catalogue is tested separately, so a loaded one is left alone. The sorted flag therefore
// affects only those loaded by this call.
void TDM_CatBCMat::EnsureMaterialCataloguesLoaded(bool sorted)
{
    if (FLam && FLam->Cat()->NeedsLoading())
        FLam->LoadCatalogue(sorted, true, true);
    if (FR && FR->Cat()->NeedsLoading())
        FR->LoadCatalogue(sorted, true, true);
}

QString TDM_CatBCMat::EditMaterialCatalogue(const QString &startSymbol)
{
    EnsureMaterialCataloguesLoaded(false);
    if (!FLam)
        return startSymbol;
    // Setting the mode goes along the chain into the inhomogeneous catalogue.
    FLam->Cat()->SetDisplayMode(cdmEditItems);
    // The dialog works on a copy, so whatever it does to the text before being cancelled does not
    // reach the caller.
    QString symbol = startSymbol;
    if (!FLam->Cat()->ExecuteEditDlg(nullptr, nullptr, symbol))
        return startSymbol;
    return symbol;
}

// The choice is delivered through the callback, and the local result is not read. Without the
// homogeneous module the method returns with no dialog and no callback.
void TDM_CatBCMat::SelectMaterialFromList(const QString &startSymbol, const QStringList &symbols,
                                          const std::function<void(const QString &)> &callback)
{
    EnsureMaterialCataloguesLoaded(false);
    if (!FLam)
        return;
    FLam->Cat()->SetDisplayMode(cdmSelectItem);
    QString result;
    FLam->Cat()->SelectFromListForField(startSymbol, symbols, result, callback);
}

void TDM_CatBCMat::PopupMaterialSelectList(QObject *control, const QStringList &symbols,
                                           const std::function<void(const QString &)> &callback,
                                           const QString &startText)
{
    // The look-up is shared by all calls, so the previous selection has to go first or its
    // materials would appear among the new ones.
    LUp_SelectPullDown->ClearSelection();
    for (const QString &symbol : symbols)
        LUp_SelectPullDown->AddBySymbol(symbol);
    // An empty selection would list the whole catalogue.
    if (LUp_SelectPullDown->Selection().isEmpty())
        LUp_SelectPullDown->Clear();
    else
        LUp_SelectPullDown->FillFromSelection();
    LUp_SelectPullDown->PullDown(
        control, TReturnStr::rsCaption,
        [callback](QObject *, const QString &chosen, const QString &) {
            if (callback)
                callback(chosen);
        },
        startText, nullptr);
}

// Leaves its outcome in the shared last check result: cleared on success, filled with code, field
// and value on failure. The details are set before FailCheckResult, which receives only the report
// flag and so has to find them there.
bool TDM_CatBCMat::CheckLayerSymbol(const QString &text, bool required, bool report)
{
    TCheckResult &check = LastCheckResult();
    if (IsBlankText(text)) {
        if (!required) {
            ClearCheckResult();
            return true;
        }
        check.SetCode(ckMissing);
        check.ValueKind = vkString;
        check.FieldName = QStringLiteral("Symbol");
        return FailCheckResult(report);
    }
    if (TCatBCMatItem0 *material = FindMaterial(text)) {
        // A passing check has this side effect: the material joins the look-up attached to
        // PF_LayerSymbol, even when the caller only wanted to validate the text.
        LUp_UsedMat->AddCatItem(material);
        ClearCheckResult();
        return true;
    }
    check.SetCode(ckNoCatalogueItem);
    check.ValueKind = vkString;
    check.ValueText = text.trimmed();
    check.CatalogueName = LoadNumberedText(TextMaterialsCatalogue);
    check.FieldName = QStringLiteral("Symbol");
    return FailCheckResult(report);
}

TStreamableObject *TDM_CatBCMat::GetCurrentLayer() const { return R_MatLayer->LinkedObject(); }

QString TDM_CatBCMat::GetLayerHint(TDatBCMatLayer *layer)
{
    QString hint;
    // The fields read whichever object the record is linked to, so all reading happens inside this
    // call. Using the record's own fields gives the hint the same captions, decimals and units as
    // the tables.
    WithRecordItem(*R_MatLayer, layer, true, [&] {
        hint = PF_LayerSymbol->GetCaption() + QStringLiteral("!_: !B") + PF_LayerSymbol->GetDisplayText() +
               QStringLiteral("!b!_") + KCrLf;
        hint += PF_LayerDescription->GetCaption() + QStringLiteral("!_: !B") + PF_LayerDescription->GetDisplayText() +
                QStringLiteral("!b!_") + KCrLf + KCrLf;
        QStringList values;
        for (TCustomFloatField *field : {static_cast<TCustomFloatField *>(PF_LayerD), static_cast<TCustomFloatField *>(PF_LayerRo),
                                         static_cast<TCustomFloatField *>(PF_LayerR), static_cast<TCustomFloatField *>(PF_LayerRcor)})
            values.append(field->GetCaption() + QStringLiteral("!_: ") + field->GetDisplayText() + QLatin1Char(' ') +
                          field->Units() + QStringLiteral("!_"));
        // Joining puts line breaks only between the values, which is why the remarks below bring
        // their own in front. A layer without remarks leaves no empty line at the end.
        hint += values.join(KCrLf);
        const QString remarks = PF_LayerRemarks->GetDisplayText();
        if (!remarks.isEmpty())
            hint += KCrLf + PF_LayerRemarks->GetCaption() + QStringLiteral("!_: ") + remarks;
    });
    return hint;
}
