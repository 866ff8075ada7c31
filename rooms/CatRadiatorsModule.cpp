/*
 * Holds the radiator catalogue, its companions for built-in valves, blocks and pictures, and the
 * pick lists that go with them. The constructor makes the catalogues, then the lists, then the
 * sublists and catalogue lists that refer to both, and registers the module last. The finds work
 * by symbol or display symbol; the checks build on them and leave their verdict in the shared
 * LastCheckResult. Further methods turn an item's rows into separated texts and back, and compute
 * outputs and flows from the Option values.
 */
#include "rooms/CatRadiatorsModule.h"

#include "catalogue/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/CatRadiatorItem.h"
#include "rooms/CatRadiatorsSeriesItem.h"
#include "rooms/RadiatorCatalogueSeam.h"
#include "rooms/RadiatorRows.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <cmath>

namespace {

constexpr qint64 TextNoValve = 67610;          // "Keine Angaben über die Armatur !B%S!b."
constexpr qint64 TextSeriesHasNoSize = 67811;  // "Für die Heizkörperbaureihe !B%S!b kann keine Größe ..."
constexpr qint64 TextGivenSizeHint = 67812;    // "Heizkörper mit vorgegebener Größe."
constexpr qint64 TextMetres = 69200;           // "[m]"
constexpr qint64 TextElements = 69207;         // "szt."
constexpr qint64 TextNoSymbolYet = 198873;     // "Es wurde noch keine Katalogbezeichnung ..."
constexpr qint64 TextNoSuchRadiator = 198874;  // "Im Heizkörperkatalog befindet sich kein ..."
constexpr qint64 TextWrongLength = 198885;     // "Es wurde eine falsche Länge ..."
constexpr qint64 TextWrongElements = 198886;   // "Es wurde eine falsche Anzahl der Elemente ..."
constexpr qint64 TextFieldRequired = 199735;   // "Dieses Feld darf nicht leer sein."
constexpr qint64 TextChooseSize = 461026;      // "Auswahl der Größe"

// The weak pointer is null before the module is made and after it is freed, so callers of
// DM_CatRadiators must expect null.
QPointer<TDM_CatRadiators> &CurrentModule()
{
    static QPointer<TDM_CatRadiators> module;
    return module;
}

TLookUp *AddLookUp(QObject *owner, const char *name)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    return lookUp;
}

// The ids must be those given to AddNewItem of the source list, since a sublist selects its
// entries by id alone.
TSubLookUp *AddSubLookUp(QObject *owner, const char *name, TCustomLookUp *of, std::initializer_list<qint32> ids)
{
    auto *sub = new TSubLookUp(owner);
    sub->setObjectName(QString::fromLatin1(name));
    sub->SetLookUp(of);
    for (qint32 id : ids)
        sub->IncludeId(id);
    return sub;
}

void SetUpCat(TCustomCat *cat, const char *name, const QString &caption, quint8 id, const QString &fileName = {})
{
    cat->setObjectName(QString::fromLatin1(name));
    cat->SetCaption(caption);
    cat->SetId(id);
    if (!fileName.isEmpty())
        cat->SetFileName(fileName);
}

// A value of a list text: "_" and blanks are undefined.
double ListValue(const QString &piece)
{
    const QString text = piece.trimmed();
    double value = UndefReal;
    // The text "abc" gives UndefReal just as "_" does; a failed conversion never passes on a
    // half-set value.
    if (text.isEmpty() || text == QLatin1String("_") || !TryPlainTextToReal(text, value))
        return UndefReal;
    return value;
}

// The counterpart of ListValue: an undefined value is written as "_", so the values after it keep
// their places in the list.
QString ListText(double value, int decimals)
{
    return IsUndefinedReal(value) ? QStringLiteral("_") : FormatReal(0, decimals, value).trimmed();
}

QString LengthText(double length) { return FormatReal(0, 3, length).trimmed(); }

} // namespace

TDM_CatRadiators *DM_CatRadiators() { return CurrentModule().data(); }

TDM_CatRadiators::TDM_CatRadiators(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatRadiators"));
    const QString caption = QStringLiteral("Heizkörperkatalog");
    SetUpCat(Cat(), "Cat", caption, 13, QStringLiteral("Grzejniki.rad"));
    SetUpCat(IndCat(), "IndCat", caption, 13, QStringLiteral("Grzejniki.rad"));
    const QString valves = QStringLiteral("Katalog der in Heizkörpern integrierten Ventile");
    CatDzt = new TCat(this);
    SetUpCat(CatDzt, "CatDzt", valves, 12, QStringLiteral("Grzejniki_Armatura.dzt"));
    IndCatDzt = new TIndCat(this);
    SetUpCat(IndCatDzt, "IndCatDzt", valves, 12, QStringLiteral("Grzejniki_Armatura.dzt"));
    // Each companion catalogue has an index catalogue with the same id and file name, and the pair
    // must be joined here.
    CatDzt->SetIndCat(IndCatDzt);
    CatBlocks = new TCat(this);
    SetUpCat(CatBlocks, "CatBlocks", QStringLiteral("Heizkörperkatalog - Blöcke"), 221, QStringLiteral("Grzejniki.sbl"));
    IndCatBlocks = new TIndCat(this);
    SetUpCat(IndCatBlocks, "IndCatBlocks", QStringLiteral("Heizkörperkatalog - Blöcke"), 221,
             QStringLiteral("Grzejniki.sbl"));
    CatBlocks->SetIndCat(IndCatBlocks);
    CatPictures = new TCat(this);
    SetUpCat(CatPictures, "CatPictures", QStringLiteral("Heizkörperkatalog - Bilder"), 121,
             QStringLiteral("Grzejniki_Obrazki.sbl"));
    IndCatPictures = new TIndCat(this);
    SetUpCat(IndCatPictures, "IndCatPictures", QStringLiteral("Heizkörperkatalog - Bilder"), 121,
             QStringLiteral("Grzejniki_Obrazki.sbl"));
    CatPictures->SetIndCat(IndCatPictures);

    LUp_Types = AddLookUp(this, "LUp_Types");
    // The ids are the type numbers that SLUp_All and DefaultConnVariantOfType work with, so they
    // must stay as they are. The rows are added in this order, which is why 19 to 24 stand beside
    // related kinds and not at the end.
    const struct {
        qint32 Id;
        const char *Caption;
        const char *IdStr;
    } types[] = {{255, "Umschalter", ""},
                 {0, "Sonstiger", "INNY"},
                 {1, "Gliederheizkörper", "CZL"},
                 {2, "Plattenheizkörper", "PLY"},
                 {3, "Plattenheizkörper VK", "PLYVK"},
                 {4, "Konvektionsheizkörper", "KON"},
                 {5, "Konvektionsheizkörper VK", "KONVK"},
                 {6, "Badezimmer-Heizkörper", "LAZ"},
                 {19, "Plattenheizkörper VK mit Ventil unten", "PLYVKZD"},
                 {20, "Konvektionsheizkörper VK mit Ventil unten", "KONVKZD"},
                 {21, "Badezimmer-Heizkörper VK mit Ventil unten", "LAZVKZD"},
                 {23, "Gliederheizkörper VK", "CZLVK"},
                 {24, "Gliederheizkörper VK mit Ventil unten", "CZLVKZD"},
                 {7, "Geripptes Einzelrohr", "ROZ1|"},
                 {8, "Geripptes Doppelrohr", "ROZ2|"},
                 {9, "Geripptes Dreifachrohr", "ROZ3|"},
                 {10, "Geripptes Vierfachrohr", "ROZ4|"},
                 {11, "Glattes horizontales Einzelrohr", "RGP1"},
                 {12, "Glattes horizontales Doppelrohr", "RGP2"},
                 {13, "Glattes horizontales Dreifachrohr", "RGP3"},
                 {14, "Glattes horizontales Vierfachrohr", "RGP4"},
                 {22, "Wand-Heizfläche", "SCG"},
                 {15, "Glattes vertikales Einzelrohr", "RGLP1"},
                 {16, "Glattes vertikales Doppelrohr", "RGLP2"},
                 {17, "Glattes vertikales Dreifachrohr", "RGLP3"},
                 {18, "Glattes vertikales Vierfachrohr", "RGLP4"}};
    // The captions contain umlauts and are read as UTF-8; the codes are plain ASCII.
    for (const auto &t : types)
        LUp_Types->AddNewItem(QString::fromUtf8(t.Caption), QString::fromLatin1(t.IdStr), t.Id);
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);

    LUp_ConnTypes = AddLookUp(this, "LUp_ConnTypes");
    // The undefined id stands for no choice of one's own; EnableConnVariants treats this entry
    // apart from the numbered variants.
    LUp_ConnTypes->AddNewItem(QStringLiteral("Standard"), QString(), UndefInt);
    for (int v = 0; v < KConnVariantCount; ++v)
        LUp_ConnTypes->AddNewItem(ConnVariantCode(v), ConnVariantCode(v), v,
                                  QStringLiteral("@RADPIC:%1 Anschlussvarianten des Heizkörpers.").arg(ConnVariantCode(v)));
    // Holds variants with the same codes and ids as LUp_ConnTypes, but in the order of
    // ConnVariantPriority.
    LUp_ConnPriority = AddLookUp(this, "LUp_ConnPriority");
    for (quint8 v : ConnVariantPriority())
        LUp_ConnPriority->AddNewItem(ConnVariantCode(v), ConnVariantCode(v), v);
    // Entries 1 and 2 share the code 1.10, so the code does not tell them apart; only the id does.
    LUp_Beta2Def = AddLookUp(this, "LUp_Beta2Def");
    LUp_Beta2Def->AddNewItem(QStringLiteral("Standard"), QString(), UndefInt);
    LUp_Beta2Def->AddNewItem(QStringLiteral("An Außenwand"), QStringLiteral("1.00"), 0);
    LUp_Beta2Def->AddNewItem(QStringLiteral("An Innenwand"), QStringLiteral("1.10"), 1);
    LUp_Beta2Def->AddNewItem(QStringLiteral("Unter Raumdecke"), QStringLiteral("1.10"), 2);
    // Three states: undefined leaves the standard, 1 is yes and 0 is no, so 0 must not be taken
    // for "not set".
    LUp_TVCheck = AddLookUp(this, "LUp_TVCheck");
    LUp_TVCheck->AddNewItem(QStringLiteral("Standard"), QString(), UndefInt);
    LUp_TVCheck->AddNewItem(QStringLiteral("Ja"), QStringLiteral("T"), 1);
    LUp_TVCheck->AddNewItem(QStringLiteral("Nein"), QStringLiteral("N"), 0);
    LUp_NL = AddLookUp(this, "LUp_NL");
    // Leaves out the switch entry 255 and the vertical smooth pipes 15 to 18; the two catalogue
    // lists below are limited by it.
    SLUp_All = AddSubLookUp(this, "SLUp_All", LUp_Types,
                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23, 24});
    // The left and right lists split the variants 0 to 29 without overlap. Variant 7 belongs to
    // the right although its neighbours 6 and 8 are on the left. The entry "Standard" is in
    // neither list.
    SLUp_LeftConnTypes = AddSubLookUp(this, "SLUp_LeftConnTypes", LUp_ConnTypes,
                                      {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15});
    SLUp_RightConnTypes = AddSubLookUp(this, "SLUp_RightConnTypes", LUp_ConnTypes,
                                       {7, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    // Running over the addresses of the members lets one body fill both, and the address also
    // decides the object name. Both read the index catalogue.
    for (TCatLookUp **lookUp : {&CatLUp_All1, &CatLUp_All2}) {
        *lookUp = new TCatLookUp(this);
        (*lookUp)->setObjectName(lookUp == &CatLUp_All1 ? QStringLiteral("CatLUp_All1") : QStringLiteral("CatLUp_All2"));
        (*lookUp)->SetCat(IndCat());
        (*lookUp)->SetSubLookUp(SLUp_All);
        (*lookUp)->SetLookUpGroup(LUpG_AllSelections());
    }

    // The built-in valves follow the valve catalogue module.
    if (TCustomLookUp *valveTypes = RadiatorValveTypesLookUp()) {
        CatDzt->SetItemsTypeLookUp(valveTypes);
        IndCatDzt->SetItemsTypeLookUp(valveTypes);
    }
    AttachRadiatorValveHandlers(*CatDzt);
    // Set once the catalogues and lists exist, but before DataModuleCreate, so code run from there
    // can already reach the module through DM_CatRadiators.
    CurrentModule() = this;
    DataModuleCreate();
}

TDM_CatRadiators::~TDM_CatRadiators()
{
    // A module made later may have taken the place; its registration must survive the end of this
    // one.
    if (CurrentModule() == this)
        CurrentModule() = nullptr;
}

TFileVerInfo &TDM_CatRadiators::GetFileVerInfo() const { return RadiatorCatalogueVerInfo(); }

// ------------------------------------------------------------------ files

void TDM_CatRadiators::LoadRadiatorCatalogues(bool sorted, bool sortedValves)
{
    ClearCatalogues();
    // The valve catalogue is only emptied here, while its index catalogue is filled from the file
    // further down.
    CatDzt->Clear(false);
    CatDzt->SetSorted(sorted);
    OpenIndexedCatalogue(sorted);
    IndCatDzt->Clear(false);
    // Without version data for the valve file the index stays empty, as it was cleared just
    // before.
    if (TFileVerInfo *valveFiles = RadiatorValveFileVerInfo()) {
        const QString user = QDir(UserCatalogueFolder()).filePath(IndCatDzt->GetFileName());
        // A file in the user's folder takes precedence over the one in the data folder. Whether
        // the latter exists is not tested here.
        const QString file = QFile::exists(user) ? user : QDir(CatalogueDataFolder()).filePath(IndCatDzt->GetFileName());
        const QString name = IndCatDzt->GetFileName();
        IndCatDzt->LoadFromFile(file, valveFiles, sortedValves, true);
        // The load is given a full path; the bare name is put back because the next call joins it
        // to a folder again.
        IndCatDzt->SetFileName(name);
        IndCatDzt->RefreshIndex();
    }
}

// ------------------------------------------------------------------ finds

bool TDM_CatRadiators::FindRadiatorBySymbol(const QString &symbol, TCatItem *&item) const
{
    // The item is overwritten in any case, and the result is true exactly when it is not null. The
    // other three finds work the same way.
    item = Cat()->FindBySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::FindRadiatorByDisplaySymbol(const QString &symbol, TCatItem *&item) const
{
    // Searches by the display symbol, not by the symbol itself; CheckRadiatorSymbol and
    // SizePullDown rely on this form.
    item = Cat()->FindByDisplaySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::FindBuiltInValveBySymbol(const QString &symbol, TCatItem *&item) const
{
    item = CatDzt->FindBySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::FindBuiltInValveByDisplaySymbol(const QString &symbol, TCatItem *&item) const
{
    item = CatDzt->FindByDisplaySymbol(symbol.trimmed(), true);
    return item;
}

bool TDM_CatRadiators::ShowBuiltInValveInfo(QObject *, const QString &symbol) const
{
    TCatItem *item = nullptr;
    if (!FindBuiltInValveByDisplaySymbol(symbol, item)) {
        ErrorBoxFmt(TextNoValve, {symbol.trimmed()});
        return false;
    }
    // The user's text is a display symbol, whereas the catalogue is asked for the item's own
    // symbol, hence the find before it.
    CatDzt->ShowItem(item->GetSymbol());
    return true;
}

// ------------------------------------------------------------------ checks

bool TDM_CatRadiators::CheckRadiatorSymbol(const QString &symbol, TCatItem *&item, bool required, bool report) const
{
    // Cleared first, since a blank symbol that is not required passes without an item; a true
    // result therefore does not promise one.
    item = nullptr;
    TCheckResult &check = LastCheckResult();
    // The verdict stays in LastCheckResult even when it is not reported, so a caller can check
    // silently and show the message later. The details must be set before this is called, because
    // it reports at once.
    auto fail = [&] {
        check.Failed = true;
        if (report)
            ReportCheckResult();
        return false;
    };
    if (IsBlankText(symbol)) {
        if (!required) {
            ClearCheckResult();
            return true;
        }
        check.SetMessage(vkString, qint32(TextFieldRequired), {});
        return fail();
    }
    // For an unknown symbol the result keeps the trimmed text in capitals and the catalogue's
    // caption, instead of a finished message.
    if (!FindRadiatorByDisplaySymbol(symbol, item)) {
        check.SetCode(ckNoCatalogueItem);
        check.ValueKind = vkString;
        check.ValueText = symbol.trimmed().toUpper();
        check.CatalogueName = Cat()->GetCaption();
        return fail();
    }
    ClearCheckResult();
    return true;
}

bool TDM_CatRadiators::CheckRadiatorSize(const QString &symbol, bool report, double size) const
{
    TCatItem *found = nullptr;
    // The symbol is required here, so a blank one fails too; that check has already filled in and,
    // if wanted, reported the result.
    if (!CheckRadiatorSymbol(symbol, found, true, report))
        return false;
    auto *item = dynamic_cast<TCatRadiatorItem0 *>(found);
    TCheckResult &check = LastCheckResult();
    auto fail = [&](qint64 number, const QVariantList &args) {
        check.SetMessage(vkFloat, qint32(number), args);
        check.Failed = true;
        if (report)
            ReportCheckResult();
        return false;
    };
    // A series stands for several radiators and has no size of its own, so a positive size is
    // refused before HasSize is asked.
    if (item && item->GetIsSeries() && size > 0)
        return fail(TextSeriesHasNoSize, {symbol.trimmed()});
    if (item && item->HasSize(size))
        return true;
    // The item's own preference decides whether the message speaks of a length or of a number of
    // elements; an item of another class gets the latter.
    const bool byLength = item && item->GetPrefL();
    return fail(byLength ? TextWrongLength : TextWrongElements, {symbol.trimmed(), size});
}

// ------------------------------------------------------------------ pick lists

bool TDM_CatRadiators::SizePullDown(QObject *control, bool withAutomatic, const TSetTextEvent &onSetText,
                                    const QString &symbol)
{
    if (IsBlankText(symbol)) {
        ErrorBoxFmt(TextNoSymbolYet, {});
        return false;
    }
    TCatItem *found = nullptr;
    if (!FindRadiatorByDisplaySymbol(symbol, found)) {
        ErrorBoxFmt(TextNoSuchRadiator, {symbol.trimmed()});
        return false;
    }
    // A series is found by its symbol as well but fails this cast, which leads to the message that
    // it has no size to choose.
    auto *item = dynamic_cast<TCatRadiatorItem *>(found);
    if (!item) {
        ErrorBoxFmt(TextSeriesHasNoSize, {symbol.trimmed()});
        return false;
    }
    // One list serves every call, so the sizes of the radiator asked for before must go first.
    LUp_NL->Clear();
    // The extra entry has an undefined id and an empty code, which tells it from the rows numbered
    // from 0.
    if (withAutomatic)
        LUp_NL->AddNewItem(LoadNumberedText(TextChooseSize), QString(), UndefInt);
    // The id is the row number and the code is the size. A third row with 10 elements gets id 2,
    // code "10" and a caption starting with "N = 10".
    for (qint32 i = 0; i < item->SizeCount(); ++i) {
        QString idStr, caption;
        if (item->GetPrefL()) {
            idStr = LengthText(item->GetLength(i));
            caption = QStringLiteral("L = ") + idStr + QLatin1Char(' ') + LoadNumberedText(TextMetres);
        } else {
            idStr = QString::number(item->GetSizeNel(i));
            caption = QStringLiteral("N = ") + idStr + QLatin1Char(' ') + LoadNumberedText(TextElements);
        }
        LUp_NL->AddNewItem(caption, idStr, i,
                           LoadNumberedText(TextGivenSizeHint) + QLatin1Char(' ') + caption + QLatin1Char('.'));
    }
    // The code, not the id, is asked for, and it arrives through onSetText. The result true says
    // that the list was offered, not that something was chosen.
    LUp_NL->PullDown(control, TReturnStr::rsIdStr, onSetText, QString(), nullptr);
    return true;
}

// With all set, each entry is enabled. Otherwise "Standard" and the variants the item has remain;
// without an item even "Standard" is disabled. The list is told of the change once, after the
// loop.
void TDM_CatRadiators::EnableConnVariants(const TCatRadiatorItem0 *item, bool all)
{
    for (int i = 0; i < LUp_ConnTypes->GetCount(); ++i) {
        TCustomLookUpItem *entry = LUp_ConnTypes->GetItem(i);
        const qint32 id = entry->GetId();
        entry->SetEnabled(all || (item && (IsUndefinedInt(id) || item->HasConnVariant(id))));
    }
    LUp_ConnTypes->Changed();
}

// The result is an id of LUp_ConnTypes. Type 3 gives 7, which belongs to the right-hand list,
// while 0, 1, 9 and 12 are left-hand variants. Types not named, such as 2 or 8, get 0.
qint32 TDM_CatRadiators::DefaultConnVariantOfType(qint32 typ)
{
    switch (typ) {
    case 3:
    case 5:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24: return 7;
    case 6:
    case 16:
    case 18:
    case 22: return 9;
    case 7:
    case 9:
    case 11:
    case 13: return 1;
    case 15:
    case 17: return 12;
    default: return 0;
    }
}

// ------------------------------------------------------------------ selections

void TDM_CatRadiators::LoadSelections(TObjectStream &stream)
{
    // The calculation parameters come before the inherited selections in the stream;
    // StoreSelections writes in the same order, and both must change together.
    R_CalcParams()->LoadFieldValues(stream);
    TDM_CustomDatCat::LoadSelections(stream);
}

void TDM_CatRadiators::StoreSelections(TObjectStream &stream)
{
    R_CalcParams()->StoreFieldValues(stream);
    TDM_CustomDatCat::StoreSelections(stream);
}

// ------------------------------------------------------------------ current items

TCatRadiatorItem *TDM_CatRadiators::CurrentRadiatorItem() const
{
    // Null when the current item is a series or of another class, so callers must test the result.
    return dynamic_cast<TCatRadiatorItem *>(GetCurrentCatItem());
}

TCatRadiatorItem0 *TDM_CatRadiators::CurrentSeriesOrRadiator() const
{
    // Takes the common base class, so a series counts here, unlike in CurrentRadiatorItem.
    return dynamic_cast<TCatRadiatorItem0 *>(GetCurrentCatItem());
}

bool TDM_CatRadiators::IsEditingCatalogue() const
{
    const TCatItem *item = GetCurrentCatItem();
    const TCustomCat *cat = item ? item->GetOwnerCat() : nullptr;
    // Without a current item or an owning catalogue the answer is no.
    return cat && cat->GetDisplayMode() == cdmEditItems;
}

// ------------------------------------------------------------------ list texts

QString TDM_CatRadiators::GetSizesText(const TCatRadiatorItem &item)
{
    // Each row ends with ";" and has seven fields parted by "|": count, symbol, order number,
    // valve index, correction, and the two marks for order and removed. A row of 10 elements with
    // symbol AB that needs ordering and has nothing else reads 10|AB||||T|; in the text.
    QString text;
    for (qint32 i = 0; i < item.SizeCount(); ++i) {
        const TRadNItem &row = *item.GetSizeRow(i);
        text += IsUndefinedInt(row.GetNel()) ? QString() : QString::number(row.GetNel());
        text += QLatin1Char('|') + row.GetSymbol() + QLatin1Char('|') + item.GetSizeOrderNumber(i) + QLatin1Char('|');
        // The index 255 means none and is written as an empty field, which SetSizesText turns back
        // into 255.
        if (row.GetDztInSeriesIndex() != 255)
            text += QString::number(row.GetDztInSeriesIndex());
        text += QLatin1Char('|');
        if (!IsUndefinedReal(row.GetQcor()))
            text += FormatReal(0, 4, row.GetQcor()).trimmed();
        text += row.GetNeedOrder() ? QStringLiteral("|T") : QStringLiteral("|");
        text += row.GetRemoved() ? QStringLiteral("|T") : QStringLiteral("|");
        text += QLatin1Char(';');
    }
    return text;
}

void TDM_CatRadiators::SetSizesText(TCatRadiatorItem &item, const QString &text)
{
    // The text replaces all rows; nothing of the former ones is kept.
    item.ClearSizeRows();
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        const QStringList fields = piece.split(QLatin1Char('|'));
        auto row = std::make_unique<TRadNItem>();
        qint64 nel = 0;
        // The bounds keep the cast to 32 bits from overflowing. A count that is no number or lies
        // outside leaves the row's count as it was created.
        if (TryPlainTextToInt64(fields.value(0).trimmed(), nel) && nel >= -2147483647 && nel <= 2147483647)
            row->SetNel(qint32(nel));
        // A piece with fewer than three fields carries only the count, so the short text 10;12;15
        // makes three rows. Field 2, the order number, is not read back.
        if (fields.size() >= 3) {
            row->SetSymbol(fields.value(1));
            qint64 index = 255;
            // Anything but a number from 0 to 255 counts as none: both an empty field and 300
            // become 255. This also keeps the cast to 8 bits exact.
            if (!TryPlainTextToInt64(fields.value(3).trimmed(), index) || index < 0 || index > 255)
                index = 255;
            row->SetDztInSeriesIndex(quint8(index));
            double qcor = UndefReal;
            if (!TryPlainTextToReal(fields.value(4).trimmed(), qcor))
                qcor = UndefReal;
            row->SetQcor(qcor);
            auto isT = [](const QString &f) { return f.trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0; };
            row->SetNeedOrder(isT(fields.value(5)));
            row->SetRemoved(isT(fields.value(6)));
        }
        // The text ends with ";", so splitting leaves an empty last piece, which must not become a
        // row. The item takes over the row.
        if (!row->IsEmpty())
            item.InsertSizeRow(item.SizeCount(), std::move(row));
    }
}

QString TDM_CatRadiators::GetKvDnValuesText(const TCatRadiatorItem &item, int column)
{
    QString text;
    for (qint32 i = 0; i < item.KvDnRowCount(); ++i) {
        const TRadKvDnItem &row = *item.GetKvDnRow(i);
        // Column 0 is b0 and any other number is b1; SetKvDnValuesText reads the column the same
        // way.
        text += ListText(column == 0 ? row.b0 : row.b1, 5) + QLatin1Char(';');
    }
    return text;
}

void TDM_CatRadiators::SetKvDnValuesText(TCatRadiatorItem &item, int column, const QString &text)
{
    QStringList pieces = text.split(QLatin1Char(';'));
    // Undefined values at the end would only create empty rows. Those in the middle stay, because
    // a value's place in the text is its row number.
    while (!pieces.isEmpty() && (pieces.last().trimmed().isEmpty() || pieces.last().trimmed() == QLatin1String("_")))
        pieces.removeLast();
    // Beyond the rows' count for diameters (a stored list holds at most 32).
    if (pieces.size() > 32)
        pieces.erase(pieces.begin() + 32, pieces.end());
    // Rows are added but not cut to the length of the text here, since the other column may still
    // hold values in them.
    while (item.KvDnRowCount() < pieces.size())
        item.InsertKvDnRow(item.KvDnRowCount(), std::make_unique<TRadKvDnItem>());
    // Rows beyond the text lose their value in this column only. With three rows and two values
    // for b0, the third b0 becomes undefined while its b1 stays.
    for (qint32 i = 0; i < item.KvDnRowCount(); ++i) {
        const double value = i < pieces.size() ? ListValue(pieces[i]) : UndefReal;
        (column == 0 ? item.GetKvDnRow(i)->b0 : item.GetKvDnRow(i)->b1) = value;
    }
    // Only empty rows at the end are removed; deleting one in the middle would shift the following
    // values to other row numbers.
    while (item.KvDnRowCount() > 0 && item.GetKvDnRow(item.KvDnRowCount() - 1)->IsEmpty())
        item.DeleteKvDnRow(item.KvDnRowCount() - 1);
    // Comes last, when the number of rows and their values are final.
    item.RecomputeMasks();
}

QString TDM_CatRadiators::GetConnValuesText(const TCatRadiatorItem &item, int column)
{
    QString text;
    for (qint32 i = 0; i < item.ConnRowCount(); ++i) {
        const TRadConnItem &row = *item.GetConnRow(i);
        // Column 0 is Beta3, any other KvCor, with three decimals where the Kv lists use five.
        text += ListText(column == 0 ? row.Beta3 : row.KvCor, 3) + QLatin1Char(';');
    }
    return text;
}

void TDM_CatRadiators::SetConnValuesText(TCatRadiatorItem &item, int column, const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    // The number of rows is fixed by the item: surplus pieces are ignored, and rows without a
    // piece become undefined in this column.
    for (qint32 i = 0; i < item.ConnRowCount(); ++i) {
        const double value = i < pieces.size() ? ListValue(pieces[i]) : UndefReal;
        (column == 0 ? item.GetConnRow(i)->Beta3 : item.GetConnRow(i)->KvCor) = value;
    }
    item.RecomputeMasks();
}

// ------------------------------------------------------------------ output columns

bool TDM_CatRadiators::OutputOptionsUsable() const
{
    // Supply must lie more than half a degree above return, and return above the room. 55/45/20 is
    // usable, 55/55/20 is not. This also keeps the spread that SizeFlow divides by away from zero.
    return OptionSupply - OptionReturn > 0.5 && OptionReturn - OptionRoom > 0.5;
}

double TDM_CatRadiators::ItemOutput(const TCatRadiatorItem &item) const
{
    // Computed for the general count OptionNel and the plain C1, whereas SizeOutput takes the
    // count and correction of one row.
    if (!OutputOptionsUsable())
        return UndefReal;
    return CalcRadiatorOutput(OptionSupply, OptionReturn, OptionRoom, item.GetC1(), item.GetC2(), item.GetMC(),
                              item.GetA0(), item.GetA1(), OptionNel, item.GetF0(), item.GetFel());
}

double TDM_CatRadiators::SizeOutput(const TCatRadiatorItem &item, qint32 row) const
{
    const TRadNItem *size = item.GetSizeRow(row);
    // C1 is tested before it is multiplied, because an undefined value times a correction would no
    // longer be recognised as undefined. The row needs a positive number of elements.
    if (!OutputOptionsUsable() || !size || IsUndefinedInt(size->GetNel()) || size->GetNel() <= 0
        || IsUndefinedReal(item.GetC1()))
        return UndefReal;
    return CalcRadiatorOutput(OptionSupply, OptionReturn, OptionRoom, item.GetC1() * size->EffectiveQcor(),
                              item.GetC2(), item.GetMC(), item.GetA0(), item.GetA1(), size->GetNel(), item.GetF0(),
                              item.GetFel());
}

double TDM_CatRadiators::SizeFlow(const TCatRadiatorItem &item, qint32 row) const
{
    const double output = SizeOutput(item, row);
    // The specific heat is taken at the mean water temperature, 50 for 55/45.
    const double cp = RadiatorWaterSpecificHeat((OptionSupply + OptionReturn) / 2);
    // Written as a negation so that a value that is not a number is refused as well.
    if (IsUndefinedReal(output) || IsUndefinedReal(cp) || !(cp > 0))
        return UndefReal;
    // Flow is output divided by spread times specific heat. In bare numbers, an output of 1000 at
    // 55/45 with 4180 gives 1000 / 41800, about 0.024. The spread is above 0.5 here, or the output
    // would have been undefined.
    return output / ((OptionSupply - OptionReturn) * cp);
}
