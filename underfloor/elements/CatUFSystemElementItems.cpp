/*
 * Holds what the kinds of system element share: a registry that creates an element from its type
 * number, the captions and order of the types, and the base that turns a chosen size row into a
 * result row. A kind must be registered before NewUFSystemElement can create it. Concrete elements
 * choose a row and a need, then pass both to AddResultRow, directly or through
 * AddPerMetreResultRow, which sets the match state and calls the row's own CalcPackages. Lookups
 * by symbol go through one catalogue pointer that has to be set beforehand.
 */
#include "underfloor/elements/CatUFSystemElementItems.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <QHash>

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCustomUFElementSizeItem, TCustomElementMatItemSize)
ZRG_STREAM_CLASS_INHERITED(TCustomCatUFSystemElementItem, TCustomCatElementMatItem)
ZRG_STREAM_CLASS_INHERITED(TCustomCatUFSystemElementSizesItem, TCustomCatElementMatWithSizesItem)

TCustomUFElementSizeItem::TCustomUFElementSizeItem() = default;
TCustomUFElementSizeItem::~TCustomUFElementSizeItem() = default;

namespace {
constexpr qint64 KNoConsumptionWarning = 199471; // a size row without its own consumption

// Not owned: nothing here deletes it, and it stays null until SetUFSystemElementCatalogue is
// called.
TUFSystemElementCatalogue *GCatalogue = nullptr;

QHash<qint32, TCatItem *(*)()> &KindFactories()
{
    // A local static is built on first use, so a registration that runs during static
    // initialisation of another source file already finds the map in place.
    static QHash<qint32, TCatItem *(*)()> factories;
    return factories;
}
} // namespace

TCatItem *NewUFSystemElement(qint32 typ)
{
    // For an unregistered type QHash::value returns a null function pointer, so the caller gets
    // null and must be ready for it.
    TCatItem *(*factory)() = KindFactories().value(typ);
    return factory ? factory() : nullptr;
}

// Always three decimals and a point, whatever the locale: 0.05 becomes 0.050. That keeps equal
// spacings equal as text.
QString UFSpacingText(double spacing) { return QString::number(spacing, 'f', 3); }

// Registering a type again replaces its earlier factory.
void RegisterUFSystemElementKind(qint32 typ, TCatItem *(*factory)()) { KindFactories().insert(typ, factory); }

QString UFElementTypeCaption(qint32 typ)
{
    static const QHash<qint32, QString> captions{
        {1, QStringLiteral("Klipps für Tacker")},
        {2, QStringLiteral("Systemplatte VPK")},
        {3, QString::fromUtf8("Verflüssiger")},
        {4, QStringLiteral("Systemplatte")},
        {5, QStringLiteral("Befestigungsleiste")},
        {6, QStringLiteral("Klebeband")},
        {7, QStringLiteral("Halterung zur Befestigung der Rohre auf dem Netz")},
        {8, QString::fromUtf8("Band für die Verbindung von NET-Netzen")},
        {9, QStringLiteral("Systemplatte PROFIL")},
        {10, QString::fromUtf8("Metallprofil zur Wärmeverteilung")},
        {11, QStringLiteral("Isolierung unter Trockenestrich")},
        {12, QStringLiteral("Randband")},
        {13, QStringLiteral("Schelle zur Befestigung der Rohre auf NET-Netz")},
        {14, QStringLiteral("Dilatationsprofil")},
        {15, QString::fromUtf8("Spange für Befestigung der Leiste")},
        {16, QString::fromUtf8("Schutzhülse")},
        {17, QStringLiteral("NET-Netz")},
        {18, QString::fromUtf8("Befestigungsstift für PE-Folie")},
        {19, QStringLiteral("Verteilerschrank")},
        {20, QString::fromUtf8("Wärmeverteilungsblech")},
        {21, QString::fromUtf8("Isolierband für Dilatationsprofil")},
        {22, QStringLiteral("Flexibles Schutzrohr")},
        {23, QStringLiteral("Universalelement")},
        {24, QStringLiteral("Rolle aus PE-Schaum")},
        {25, QString::fromUtf8("Rohrführung zum Verteiler")},
        {26, QStringLiteral("Estrich")},
        {27, QString::fromUtf8("Zusätzliche Wärmeisolierung")},
        {28, QStringLiteral("Feuchtigkeitsisolierung")},
        {29, QStringLiteral("Systemplatte VPK glatt")},
    };
    // An unknown type gives an empty caption.
    return captions.value(typ);
}

const QList<qint32> &UFElementTypeOrder()
{
    // Each type from 1 to 29 of the caption table stands here exactly once, so a new type needs an
    // entry in both. The system board (4) comes before the adhesive tape (6), whose need is taken
    // from the board's result.
    static const QList<qint32> order{26, 1,  11, 5,  7,  8,  13, 17, 4,  9,  20, 10, 2,  29, 27,
                                     28, 15, 18, 6,  12, 21, 14, 24, 16, 22, 25, 19, 3,  23};
    return order;
}

TCustomCatUFSystemElementItem::TCustomCatUFSystemElementItem() = default;
TCustomCatUFSystemElementItem::~TCustomCatUFSystemElementItem() = default;

// Reports success without touching the counts; a kind with data to verify has to override it.
bool TCustomCatUFSystemElementItem::CheckData(bool &ok, TCheckCounts &)
{
    ok = true;
    return true;
}

TCustomCatUFSystemElementSizesItem::TCustomCatUFSystemElementSizesItem() = default;
TCustomCatUFSystemElementSizesItem::~TCustomCatUFSystemElementSizesItem() = default;

bool TCustomCatUFSystemElementSizesItem::CheckData(bool &ok, TCheckCounts &)
{
    ok = true;
    return true;
}

// Only types with sort keys have an order of their own.
bool TCustomCatUFSystemElementSizesItem::HasSizeOrder() const { return !UFSizeRowKeys(GetTyp()).isEmpty(); }

bool TCustomCatUFSystemElementSizesItem::SizeLess(const TCustomElementMatItemSize &a,
                                                  const TCustomElementMatItemSize &b) const
{
    // Strictly less, so rows with equal keys are not less in either direction, as sorting
    // requires.
    return CompareUFSizeRows(GetTyp(), a, b) < 0;
}

IElementSizeItem *TCustomCatUFSystemElementSizesItem::AddResultRow(TCustomElementMatItemSize *row, double need,
                                                                   TElementMatSetSingleGroupResult *group)
{
    // Set on every call, so a match left from an earlier selection cannot survive when no row fits
    // now.
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    auto result = std::make_unique<TElementMatSetResultItem>();
    result->Link = row;
    result->Typ = GetTyp();
    result->TypCaption = UFElementTypeCaption(GetTyp());
    result->ElementSymbol = GetDisplaySymbol();
    result->CountRequired = need;
    result->ItemUnit = GetItemUnit();
    result->CatNumber = row->GetCatSymbol();
    // Must run before the result is moved into the group, because the pointer is empty afterwards.
    // The call is virtual, so the row's class decides how packages are counted.
    row->CalcPackages(row, *result, need);
    if (group)
        group->AddRow(std::move(result));
    return row;
}

IElementSizeItem *TCustomCatUFSystemElementSizesItem::AddPerMetreResultRow(TCustomElementMatItemSize *row,
                                                                           double pipeLength,
                                                                           TElementMatSetSingleGroupResult *group)
{
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const double perMetre = row->GetD_UsageUnitsCount();
    // Tested before multiplying, since an undefined marker would otherwise turn into a huge or
    // meaningless need.
    if (IsUndefinedReal(perMetre) || IsUndefinedReal(pipeLength)) {
        // Without its own consumption the row cannot say how many pieces are needed.
        SetMatched(false);
        WarningBoxFmt(KNoConsumptionWarning, {GetDisplaySymbol(), row->GetCatSymbol()});
        return nullptr;
    }
    // Gives whole pieces: 3 per metre over 27.6 m is 82.8, which becomes 83.
    return AddResultRow(row, std::trunc(RoundToDecimals(0, perMetre * pipeLength)), group);
}

// Adds to the list without clearing it, so symbols of several elements can be gathered in one
// list. Blank symbols and those already present are left out; the comparison is case-sensitive.
void TCustomCatUFSystemElementSizesItem::CollectMaterialSymbols(QStringList &list) const
{
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        const QString material = GetSize(i)->GetBCMatSymbol().trimmed();
        if (!material.isEmpty() && !list.contains(material))
            list.append(material);
    }
}

void TCustomCatUFSystemElementSizesItem::CreateSizeMaterials()
{
    for (qint32 i = 0; i < GetSizeCount(); ++i)
        if (auto *row = dynamic_cast<TCustomBCMatSystemElementItemSize *>(GetSize(i)))
            row->CreateSizeMaterial();
}

TUFSystemElementCatalogue::~TUFSystemElementCatalogue() = default;

TUFSystemElementCatalogue *UFSystemElementCatalogue() { return GCatalogue; }

// The caller keeps ownership and must set null or another catalogue before destroying this one.
void SetUFSystemElementCatalogue(TUFSystemElementCatalogue *catalogue) { GCatalogue = catalogue; }

TCustomCatElementMatItem *FindUFSystemElement(const QString &symbol)
{
    const QString wanted = symbol.trimmed();
    // A blank symbol or an unset catalogue gives null without any search.
    return GCatalogue && !wanted.isEmpty() ? GCatalogue->FindElement(wanted) : nullptr;
}
