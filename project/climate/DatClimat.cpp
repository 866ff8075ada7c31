/*
 * Manages the climate data of a project: the weather station, the heating and cooling zones and
 * the design temperatures. The module builds lookups and fields and links its record to one
 * TDatClimat, whose D_ setters keep the entered values and derive the effective ones from the zone
 * table. SetUserVariables passes the results on to the variable catalogue as TE and TG. Other code
 * reaches the part through DM_DatClimat and DatClimat, which give null while no module exists.
 * Norm settings come from the standards part, and the code copes with that part being absent.
 */
#include "project/climate/DatClimat.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "platform/ImageList.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/parts/DatVar.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

ZRG_STREAM_CLASS_INHERITED(TDatClimat, TLinesItem)

namespace {
constexpr qint64 TextTE = 2736; // "Angesetzte Außentemperatur."
constexpr qint64 TextTG = 2737; // "Angesetzte Bodentemperatur."
// Fixed ground temperature for norms other than EN 12831; AdjacentSpaceTemperature and the
// published variable TG share it.
constexpr double KGroundTemperature = 8;

// QPointer turns null by itself when the module is destroyed, so the access functions below never
// hand out a dangling pointer.
QPointer<TDM_DatClimat> GModule;

// The heat-load norm of the standards part; undefined without it.
qint32 HeatLoadNorm()
{
    TDM_DatStandards *standards = DM_DatStandards();
    return standards && standards->PF_QNorm ? standards->PF_QNorm->GetAsInteger() : UndefInt;
}

// Without the standards part the norm is undefined and counts as not EN 12831.
bool IsEN12831(qint32 norm) { return norm == 1 || norm == 101; }

bool CorrectTg()
{
    TDM_DatStandards *standards = DM_DatStandards();
    return standards && standards->PF_CorrectTg && standards->PF_CorrectTg->GetAsBoolean();
}

// The standards part's climate methodology field; none while that part or field is missing.
TCustomQXField *StandardsMethodologyField()
{
    TDM_DatStandards *standards = DM_DatStandards();
    return standards && standards->R_Data
               ? standards->R_Data->FindFieldByName(QStringLiteral("PF_ClimatMetodologyNorm"))
               : nullptr;
}

// A wind-condition glyph: as many gusts as the wind is unfavourable (3 for id 0, 1 for id 2),
// coloured from red to green.
QImage WindGlyph(int id)
{
    static const QColor colours[3] = {QColor(192, 0, 0), QColor(160, 120, 0), QColor(0, 128, 0)};
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours[id], 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // The id must be 0, 1 or 2, as it also indexes the colours.
    const int gusts = 3 - id;
    for (int g = 0; g < gusts; ++g) {
        // Centres the gusts on the middle of the 16-pixel image, 4.5 pixels apart: three lie at
        // 3.5, 8 and 12.5, two at 5.75 and 10.25, one at 8.
        const double y = 8 + (g - (gusts - 1) / 2.0) * 4.5;
        QPainterPath path(QPointF(1.5, y));
        path.lineTo(11, y);
        // The arc starts at the lowest point of its circle, (11, y), which is where the line ends,
        // and curls up to (11, y - 3). The two therefore join without an extra stroke.
        path.arcTo(QRectF(9.5, y - 3, 3, 3), -90, 180);
        painter.drawPath(path);
    }
    return image;
}

QString OneDecimal(double value) { return FormatReal(0, 1, value).trimmed(); }

// Looks a variable up by symbol, or makes and adds it; predefined with its description, formula and value.
void PublishVariable(TVarCat &cat, const QString &symbol, qint64 description, double value)
{
    auto *variable = dynamic_cast<TCatVarItem *>(cat.FindBySymbolExact(symbol, false));
    if (!variable) {
        variable = new TCatVarItem(symbol, QString(), value);
        // A negative result means that the catalogue did not take the variable, so it still
        // belongs to this function and is deleted here.
        if (cat.AddItem(variable, true) < 0) {
            delete variable;
            return;
        }
    }
    // Applies to a found variable as well as to a new one, so an existing variable with this
    // symbol is overwritten and becomes predefined.
    variable->SetPredefinied(true);
    variable->SetSymbol(symbol);
    variable->SetDescription(LoadNumberedText(description));
    // The formula text carries one decimal, while the value itself is passed on unrounded.
    variable->SetFormula(OneDecimal(value));
    variable->SetValue(value);
}

QString ZoneText(const TClimatZone &zone)
{
    return QString::fromUtf8("!^q!~!-e!= = %1°C").arg(qRound(zone.TeH));
}
} // namespace

const std::array<TClimatZone, 4> &ClimatZones()
{
    // The ids are the numbers kept as the project's zone and used as lookup ids, so they must not
    // be renumbered. TeH falls from zone to zone while Tme is 7.9 in all four.
    static const std::array<TClimatZone, 4> zones = {{{0, "I", -16, 7.9}, {1, "II", -18, 7.9}, {2, "III", -20, 7.9},
                                                      {3, "IV", -22, 7.9}}};
    return zones;
}

TDM_DatClimat *DM_DatClimat() { return GModule.data(); }

TDatClimat *DatClimat() { return GModule ? GModule->Climat() : nullptr; }

// ------------------------------------------------------------------ TDatClimat

TDatClimat::TDatClimat()
    : FD_TeH(UndefReal)
    , FD_TeC(UndefReal)
    , FD_Tme(UndefReal)
    , FTeH(UndefReal)
    , FTme(UndefReal)
{
}

// Takes this object off the station's watchers before it goes.
TDatClimat::~TDatClimat() { DropStation(); }

void TDatClimat::DropStation() const
{
    // The symbol is left alone, so the next Station call searches the catalogue again.
    if (FStation)
        FStation->RemoveWatcher(const_cast<TDatClimat *>(this));
    FStation = nullptr;
}

void TDatClimat::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TLinesItem::ObjectNotification(object, operation);
    // The station is going away, so the pointer is cleared without RemoveWatcher.
    if (object && object == FStation)
        FStation = nullptr;
}

void TDatClimat::SetD_MeteoStationSymbol(const QString &value)
{
    if (value == FMeteoStationSymbol)
        return;
    FMeteoStationSymbol = value;
    // The cached station belongs to the old symbol.
    DropStation();
}

// A blank symbol falls back to this station. Station searches with the result, so a project
// without an entry still gets climate data if the catalogue holds it.
QString TDatClimat::GetMeteoStationSymbol() const
{
    return FMeteoStationSymbol.trimmed().isEmpty() ? QString::fromUtf8("Warszawa Okęcie") : FMeteoStationSymbol;
}

// An undefined zone counts as id 2, which is zone III with -20 degrees outdoors.
qint32 TDatClimat::GetClimatZoneH() const { return IsUndefinedInt(FClimatZoneH) ? 2 : FClimatZoneH; }

void TDatClimat::SetD_ClimatZoneH(qint32 value)
{
    if (value == FClimatZoneH)
        return;
    FClimatZoneH = value;
    ZoneChanged();
}

void TDatClimat::ZoneChanged()
{
    // Formulas are recalculated first, because the branch for the free zone below copies FD_TeH
    // and FD_Tme and should get their current results.
    if (FModule)
        FModule->R_Data->RecalculateItemFormulas(this);
    const qint32 zone = GetClimatZoneH();
    // Reset first, so that a zone id missing from the table leaves both temperatures undefined
    // instead of keeping those of the previous zone. Zone id 1 then gives -18 and 7.9.
    FTeH = UndefReal;
    FTme = UndefReal;
    if (zone == KClimatZoneOther) {
        FTeH = FD_TeH;
        FTme = FD_Tme;
        return;
    }
    for (const TClimatZone &entry : ClimatZones())
        if (entry.Id == zone) {
            FTeH = entry.TeH;
            FTme = entry.Tme;
        }
}

void TDatClimat::SetD_ClimatZoneC(qint32 value)
{
    if (value == FClimatZoneC)
        return;
    FClimatZoneC = value;
    // The effective cooling temperature is 30 whichever zone is chosen.
    FTeC = 30;
}

void TDatClimat::SetD_TeH(double value)
{
    // The entry is stored in any zone but takes effect only in the free one. In zone II, entering
    // -5 leaves the effective value at -18; ZoneChanged picks up the -5 once the zone is switched
    // to the free one.
    FD_TeH = value;
    if (GetClimatZoneH() != KClimatZoneOther || FTeH == value)
        return;
    FTeH = value;
    // TE in the variable catalogue repeats this temperature and has to follow it. An unchanged
    // value has already returned above.
    if (FModule)
        FModule->SetUserVariables();
}

// Same rule as for SetD_TeH, but nothing is published, as neither TE nor TG is made from this
// value.
void TDatClimat::SetD_Tme(double value)
{
    FD_Tme = value;
    if (GetClimatZoneH() == KClimatZoneOther)
        FTme = value;
}

TCatStMeteoNewItem *TDatClimat::Station() const
{
    // A station that is not found is not remembered, so the search is repeated until the catalogue
    // has it. Once found it is watched, so that ObjectNotification can clear the pointer.
    if (!FStation)
        if (TDM_CatStMeteoNew *stations = DM_CatStMeteoNew()) {
            FStation = stations->FindStationByDisplaySymbol(GetMeteoStationSymbol());
            if (FStation)
                FStation->AddWatcher(const_cast<TDatClimat *>(this));
        }
    return FStation;
}

double TDatClimat::GetTotalDT() const
{
    const TCatStMeteoNewItem *station = Station();
    // This is the effective getter: a gap in the station is already filled from its parent
    // station.
    return station ? station->GetTotalDT() : UndefReal;
}

double TDatClimat::GetTotalDRH() const
{
    const TCatStMeteoNewItem *station = Station();
    return station ? station->GetTotalDRH() : UndefReal;
}

void TDatClimat::Clear()
{
    DropStation();
    // Without a module there is no record to clear, and only the station choice is reset.
    if (!FModule) {
        FMeteoStationSymbol.clear();
        return;
    }
    FModule->R_Data->ClearItem(this, false, false);
    // Whatever the fields left: nothing entered.
    SetD_MeteoStationSymbol(QString());
    SetD_ClimatZoneC(UndefInt);
    SetD_TeH(UndefReal);
    SetD_TeC(UndefReal);
    SetD_Tme(UndefReal);
    FForTeH.clear();
    FForTeC.clear();
    FForTme.clear();
    // A change here runs ZoneChanged, which replaces the effective temperatures by those of the
    // default zone, -20 and 7.9. It comes after the entered temperatures so that ZoneChanged does
    // not meet old ones.
    SetD_ClimatZoneH(UndefInt);
}

// Gives the temperature on the far side of a partition of the given kind. The first group faces
// the outdoor temperature, the second depends on the norm, and an unlisted kind gives undefined.
double TDatClimat::AdjacentSpaceTemperature(quint8 kind, double innerTemperature) const
{
    switch (kind) {
    case 1: case 3: case 4: case 9: case 11: case 12: case 15: case 17:
        return FTeH;
    case 5: case 6: case 13: case 16: {
        // Outside EN 12831 the room temperature plays no part: kinds 5 and 13 take the outdoor
        // temperature, 6 and 16 the fixed ground temperature.
        if (!IsEN12831(HeatLoadNorm()))
            return kind == 5 || kind == 13 ? FTeH : KGroundTemperature;
        if (IsUndefinedReal(innerTemperature) || IsUndefinedReal(FTme))
            return UndefReal;
        // Lies below the yearly mean by 0.45 of the gap between room and mean. With 20 degrees
        // inside and a mean of 7.9 it is 7.9 - 12.1 * 0.45 = 2.455.
        const double theta = FTme - (innerTemperature - FTme) * 0.45;
        const bool correct = CorrectTg();
        // The correction keeps the result between the outdoor temperature and the yearly mean. A
        // room at 5 degrees would give 7.9 + 2.9 * 0.45 = 9.205 and is held at 7.9. The lower
        // limit is skipped while the outdoor temperature is undefined.
        if (correct && theta > FTme)
            return FTme;
        if (correct && !IsUndefinedReal(FTeH) && theta < FTeH)
            return FTeH;
        return theta;
    }
    default:
        return UndefReal;
    }
}

// ------------------------------------------------------------------ TDM_DatClimat

TDM_DatClimat::TDM_DatClimat(QObject *owner)
    : TDM_CustomDatItem(owner)
    , FClimat(std::make_unique<TDatClimat>())
{
    setObjectName(QStringLiteral("DM_DatClimat"));
    // Must be set before Clear is called at the end of the constructor, which otherwise would not
    // reach the record.
    FClimat->FModule = this;

    // One table gives the captions and the values of the zones.
    LUp_ClimatZoneH = new TLookUp(this);
    LUp_ClimatZoneH->setObjectName(QStringLiteral("LUp_ClimatZoneH"));
    for (const TClimatZone &zone : ClimatZones()) {
        const QString numeral = QString::fromLatin1(zone.Numeral);
        // Pads the numeral to a column of five characters, or four for IV: "I" gets four blanks,
        // "II" three, "III" two and "IV" two.
        const QString caption = (numeral + QStringLiteral("    ")).left(zone.Id == 3 ? 4 : 5) + ZoneText(zone);
        const QString hint = QStringLiteral("Zone ") + numeral + QString::fromUtf8(" - Außentemperatur ") + ZoneText(zone);
        // The item's value text joins both temperatures with "|", outdoor first, then yearly mean.
        LUp_ClimatZoneH->AddNewItem(caption, OneDecimal(zone.TeH) + QLatin1Char('|') + OneDecimal(zone.Tme), zone.Id, hint);
    }
    LUp_ClimatZoneH->AddNewItem(QStringLiteral("Andere"), QString(), KClimatZoneOther,
                                QStringLiteral("Andere vom Projektanten angegebene Temperatur"));
    LUp_ClimatZoneH->AddNewItem(QStringLiteral("Beliebig"), QString(), UndefInt, QStringLiteral("Beliebig"));
    SLUp_ClimatZoneH = NewPartSubLookUp(this, "SLUp_ClimatZoneH", LUp_ClimatZoneH, {0, 1, 2, 3});
    SLUp_WTClimatZoneH = NewPartSubLookUp(this, "SLUp_WTClimatZoneH", LUp_ClimatZoneH, {0, 1, 2, 3});
    LUp_WindCond = NewPartLookUp(this, "LUp_WindCond",
                                 {{QString::fromUtf8("Entschieden ungünstig"), {}, 0},
                                  {QString::fromUtf8("Im Allgemeinen günstig"), {}, 1},
                                  {QString::fromUtf8("Entschieden günstig"), {}, 2}});
    IL_WindCond = new TImageList(16, 16, this);
    IL_WindCond->setObjectName(QStringLiteral("IL_WindCond"));
    LUp_WindCond->SetImages(IL_WindCond);
    for (int id = 0; id < 3; ++id) {
        // Add returns the picture's index in the list, which is handed to the item with the same
        // id, so the two numberings need not agree.
        const int index = IL_WindCond->Add(WindGlyph(id));
        if (TCustomLookUpItem *item = LUp_WindCond->FindItemById(id))
            item->SetImageIndex(index);
    }

    R_Data = NewPartRecord(this, "R_Data");
    PFL_ClimatData = NewPartField<TLabelField>(this, R_Data, "PFL_ClimatData", QStringLiteral("Klimadaten"));
    PF_MeteoStationSymbol =
        NewPartField<TPropertyStringField>(this, R_Data, "PF_MeteoStationSymbol", QStringLiteral("Wetterstation"));
    PF_MeteoStationSymbol->SetHint(QString::fromUtf8("Sich am nächsten zum Gebäude befindende Wetterstation."));
    // Fields reach TDatClimat through property names: the D_ name for the entered value, the plain
    // one for the effective value shown as default. They are plain strings, so renaming a property
    // means changing them by hand.
    PF_MeteoStationSymbol->SetValuePropertyName(QStringLiteral("D_MeteoStationSymbol"));
    PF_MeteoStationSymbol->SetDefaultValuePropertyName(QStringLiteral("MeteoStationSymbol"));
    PF_ClimatZoneH = NewPartField<TPropertyLookUpField>(this, R_Data, "PF_ClimatZoneH",
                                                        QStringLiteral("Klimazone während der Heizperiode"));
    PF_ClimatZoneH->SetLookUp(SLUp_ClimatZoneH);
    PF_ClimatZoneH->SetDefaultValue(3);
    PF_ClimatZoneH->SetValuePropertyName(QStringLiteral("D_ClimatZoneH"));
    PF_ClimatZoneH->SetDefaultValuePropertyName(QStringLiteral("ClimatZoneH"));
    PF_ClimatZoneH->OnChange = [this](TCustomQXField *) { PF_ClimatZoneHChange(); };
    PF_ClimatZoneC = NewPartField<TPropertyLookUpField>(this, R_Data, "PF_ClimatZoneC",
                                                        QStringLiteral("Klimazone während der Kühlperiode"));
    PF_ClimatZoneC->SetLookUp(SLUp_ClimatZoneH);
    PF_ClimatZoneC->SetValuePropertyName(QStringLiteral("D_ClimatZoneC"));
    PF_ClimatZoneC->SetDefaultValuePropertyName(QStringLiteral("ClimatZoneC"));
    // Builds a temperature field and derives its three property names from one: "TeH" gives D_TeH,
    // TeH and D_ForTeH.
    const auto temperature = [this](const char *name, const char *caption, const char *property) {
        auto *field = NewPartField<TPropertyFloatField>(this, R_Data, name, QString::fromUtf8(caption));
        field->SetUnits(QString::fromUtf8("°C"));
        field->SetNumFp(1);
        field->SetIncrement(1);
        field->SetValuePropertyName(QStringLiteral("D_") + QString::fromLatin1(property));
        field->SetDefaultValuePropertyName(QString::fromLatin1(property));
        field->SetFormulaPropertyName(QStringLiteral("D_For") + QString::fromLatin1(property));
        return field;
    };
    PF_TeH = temperature("PF_TeH", "!^q!~!-e", "TeH");
    PF_TeH->SetMinValue(-70);
    PF_TeH->SetMaxValue(20);
    PF_TeH->SetHint(QString::fromUtf8(
        "Angesetzte Innentemperatur in der Heizperiode (muss angegeben werden, wenn unter der Position "
        "!BKlimazone Heizung!b !Bandere!b ausgewählt wurde), [%U]."));
    PF_TeC = temperature("PF_TeC", "!^q!~!-e,c", "TeC");
    PF_TeC->SetMaxValue(50);
    // The field is called Tem but its property Tme; a search for one spelling misses the other.
    PF_Tem = temperature("PF_Tem", "!^q!~!-m.e", "Tme");
    PF_Tem->SetIncrement(0.1);
    PF_Tem->SetMinValue(-70);
    PF_Tem->SetMaxValue(20);
    PF_WindCond = NewPartField<TDataLookUpField>(this, R_Data, "PF_WindCond", QStringLiteral("Windbedingungen"));
    PF_WindCond->SetLookUp(LUp_WindCond);
    PF_WindCond->SetDefaultValue(1);
    PF_WindCond->SetSetDefaultValueAfterClear(true);
    // This field gets no property name and keeps its value itself, so the starting value is set
    // here besides the default.
    PF_WindCond->SetAsInteger(1);
    PF_ClimatMetodologyNorm = NewPartField<TEventLookUpField>(this, R_Data, "PF_ClimatMetodologyNorm", QString());
    PF_ClimatMetodologyNorm->SetVisible(false);
    PF_ClimatMetodologyNorm->SetDefaultValue(2);
    // The methodology belongs to the standards part; this hidden field just passes it through.
    // Without that part it reads as undefined, and setting it does nothing.
    PF_ClimatMetodologyNorm->OnGetValue = [](TCustomQXField *, qint32 &value) {
        TCustomQXField *field = StandardsMethodologyField();
        value = field ? field->GetAsInteger() : UndefInt;
    };
    PF_ClimatMetodologyNorm->OnSetValue = [](TCustomQXField *, qint32 value) {
        if (TCustomQXField *field = StandardsMethodologyField())
            field->SetAsInteger(value);
    };
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(PF_TeH), static_cast<TCustomQXField *>(PF_Tem),
                                  static_cast<TCustomQXField *>(PF_WindCond)})
        field->OnChange = [this](TCustomQXField *sender) { OnChangeCheckGlobalData(sender); };
    // The order matters: the fields must exist before the record is finished, the record must be
    // linked before Clear works through it, and GModule is set last, so DM_DatClimat does not
    // return this module while it is still being built.
    FinishPartRecord(R_Data);
    R_Data->LinkObject(FClimat.get());
    FClimat->Clear();
    GModule = this;
}

TDM_DatClimat::~TDM_DatClimat()
{
    // FClimat is destroyed right after this body, so the record must let go of it first. Clearing
    // FModule keeps the dying object from calling back into the module.
    R_Data->LinkObjectSilently(nullptr);
    FClimat->FModule = nullptr;
}

// Read from the field, not from FClimat. For a table zone PF_ClimatZoneHChange has copied the
// zone's temperature into the field.
double TDM_DatClimat::DesignOutdoorTemperature() const { return PF_TeH->GetAsFloat(); }

double TDM_DatClimat::MeanAnnualTemperature() const { return PF_Tem->GetAsFloat(); }

qint32 TDM_DatClimat::WindConditions() const { return PF_WindCond->GetAsInteger(); }

void TDM_DatClimat::LoadPart(TObjectStream &stream)
{
    // Cleared first, so that values of the project held before do not remain where the stream sets
    // none.
    FClimat->Clear();
    R_Data->LoadFieldValues(stream);
}

void TDM_DatClimat::StorePart(TObjectStream &stream) { R_Data->StoreFieldValues(stream); }

void TDM_DatClimat::StoreResultPart(TObjectStream &stream) { R_Data->StoreResultFieldValues(stream); }

void TDM_DatClimat::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    // Text still being typed into a control is taken over first; otherwise the formulas would be
    // worked out from the old entry.
    R_Data->PostControlEdits();
    R_Data->RecalculateFormulas();
}

void TDM_DatClimat::SetUserVariables()
{
    TDM_CustomDatVar *variables = DM_DatVar();
    // Without the variables part or its catalogue there is nowhere to publish, and the call does
    // nothing.
    if (!variables || !variables->VarTemp)
        return;
    TVarCat &cat = *variables->VarTemp;
    PublishVariable(cat, QStringLiteral("TE"), TextTE, FClimat->GetTeH());
    if (IsEN12831(HeatLoadNorm())) {
        // Under EN 12831 the ground side depends on the room temperature, as
        // AdjacentSpaceTemperature shows, so there is no single value for TG and one left from
        // another norm is removed.
        if (TCatItem *tg = cat.FindBySymbolExact(QStringLiteral("TG"), false))
            cat.DeleteItem(tg);
    } else {
        PublishVariable(cat, QStringLiteral("TG"), TextTG, KGroundTemperature);
    }
}

void TDM_DatClimat::PF_ClimatZoneHChange()
{
    // In the free zone the user must enter both temperatures, so the fields become required and
    // editable. In a table zone they are locked and marked as calculated.
    const bool other = FClimat->GetClimatZoneH() == KClimatZoneOther;
    for (TPropertyFloatField *field : {PF_TeH, PF_Tem}) {
        field->SetRequired(other);
        field->SetReadOnly(!other);
        field->SetCalculated(!other);
    }
    if (!other) {
        // Shows the zone's figures in the locked fields, for example -16 and 7.9 for zone I. In
        // the free zone the fields are left alone, so the user's entries survive.
        PF_TeH->SetAsFloat(FClimat->GetTeH());
        PF_Tem->SetAsFloat(FClimat->GetTme());
    }
    RecheckPage();
}
