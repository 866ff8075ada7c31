/*
 * Builds the producers catalogue with its index and picture catalogues, the records that map an
 * item's properties to fields, and the table over the rows of a series. The constructor wires
 * these parts together and registers the module in GInstance, whose current entry answers the
 * lookups arriving through ProducerCatalogueHooks. OpenCatalogues later loads the index from disk,
 * and the lookup methods search from FCat. The series methods share one piece of state, the object
 * linked to FRecord: they fetch the series from there on every call, so the table follows the item
 * the record shows.
 */
#include "catalogue/producers/CatProducersModule.h"

#include "catalogue/producers/CatProdItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "tables/DBTabData.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/messages/MessageBoxes.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QCoreApplication>
#include <QDir>
#include "lib/system/LiveInstances.h"

namespace {
constexpr qint64 TextUnknownProducer = 2306; // "Keine Angaben über den Hersteller !B%S!b."
// The hooks and Instance() ask this list for its current module on each call instead of keeping a
// pointer, which would dangle once that module is destroyed.
TLiveInstancesOf<TDM_CatProducers> GInstance;
} // namespace

TFileVerInfo &ProducerFileVerInfo()
{
    // As a function-local static it is built on the first call, so it does not depend on the order
    // in which globals of other files are initialised. All callers share this one object.
    static TFileVerInfo info({QStringLiteral("TOVCDPRO1.61"), QStringLiteral("TOVCDPRO1.60")}, true);
    return info;
}

TDM_CatProducers::TDM_CatProducers(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("DM_CatProducers"));
    FCat = new TCat(this);
    FCat->setObjectName(QStringLiteral("Cat"));
    FCat->SetCaption(QStringLiteral("Herstellerkatalog"));
    FCat->SetId(1);
    FIndCat = new TIndCat(this);
    FIndCat->setObjectName(QStringLiteral("IndCat"));
    FIndCat->SetCaption(QStringLiteral("Firmenkatalog"));
    FCatPictures = new TCat(this);
    FCatPictures->setObjectName(QStringLiteral("CatPictures"));
    FCatPictures->SetCaption(QStringLiteral("Hersteller-Bilder"));
    FCatPictures->SetId(120);
    FCatPictures->SetFileName(QStringLiteral("Producenci.sbl"));
    FIndCatPictures = new TIndCat(this);
    FIndCatPictures->setObjectName(QStringLiteral("IndCatPictures"));
    FCat->SetPicturesCat(FCatPictures);
    // The lookup methods ask only FCat, while OpenCatalogues loads the producers file into
    // FIndCat; this link is what brings those entries within reach of a lookup.
    FCat->SetIndCat(FIndCat);
    FCatPictures->SetIndCat(FIndCatPictures);
    // FRecord has to exist before the series table is set up, because the table's callbacks read
    // the object linked to it.
    BuildRecord();
    BuildSeriesRecords();
    // The module made last is the one the items ask.
    {
        // Registered only after the records are built, so a hook call that lands on this module
        // finds them in place.
        GInstance.Add(this);
        // The lambda captures nothing, so it stays valid whichever module is current. A further
        // module merely assigns the same function again, and with no module left the answer is
        // nullptr.
        ProducerCatalogueHooks().FindProducer = [](const QString &producer) {
            TDM_CatProducers *module = GInstance.Current();
            return module ? module->FindProducerBySymbol(producer) : nullptr;
        };
        // The text is taken as a display symbol here, whereas the hook above looks up by symbol.
        // There is no form to pass on, hence the nullptr.
        ProducerCatalogueHooks().ShowProducerCard = [](const QString &producer) {
            if (TDM_CatProducers *module = GInstance.Current())
                module->ShowProducerInfo(nullptr, producer);
        };
    }
    // Runs last, so the installer receives a module with its catalogues, records and hooks in
    // place. It must be set before a module is made, as existing modules are not visited again;
    // calling an empty std::function would throw, hence the test.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

TDM_CatProducers::~TDM_CatProducers()
{
    // Removal comes before the test, so that Current() speaks only of the remaining modules. If
    // one is left, the hooks may stay, since they look up the current module themselves; otherwise
    // they are reset to empty.
    GInstance.Remove(this);
    if (!GInstance.Current())
        ProducerCatalogueHooks() = {};
}

TDM_CatProducers *TDM_CatProducers::Existing() { return GInstance.Current(); }

std::function<void(TDM_CatProducers &)> &TDM_CatProducers::FormsInstaller()
{
    static std::function<void(TDM_CatProducers &)> installer;
    return installer;
}

TDM_CatProducers &TDM_CatProducers::Instance()
{
    // The constructor registers the new module in GInstance, so the pointer from new need not be
    // kept. The application object owns it and deletes it at exit; before a QCoreApplication
    // exists, instance() is null and the module would have no owner.
    if (!GInstance.Current())
        new TDM_CatProducers(QCoreApplication::instance());
    return *GInstance.Current();
}

namespace {

// Makes a field of class F and binds it to a record and to one named property. The field classes
// differ in the name of their property setter, so the requires test picks the available one at
// compile time, and a class with neither does not compile. Names and properties are read as
// Latin-1, unlike the captions, which callers convert from UTF-8.
template <class F> F *AddField(QObject *owner, TQXDBRecord *record, const char *name, const char *property)
{
    auto *field = new F(owner);
    field->setObjectName(QLatin1String(name));
    field->SetRecord(record);
    if constexpr (requires { field->SetValuePropertyName(QString()); })
        field->SetValuePropertyName(QLatin1String(property));
    else
        field->SetValueProperty(QLatin1String(property));
    return field;
}

} // namespace

void TDM_CatProducers::BuildRecord()
{
    FRecord = new TQXDBRecord(this);
    FRecord->setObjectName(QStringLiteral("R_CatItem"));
    // The stored fields, in record order; symbol, description, picture symbol and date are kept by
    // the item layers.
    const auto captioned = [](TCustomQXField *field, const char *caption) {
        // Captions contain umlauts and "ß", so they are decoded as UTF-8. Returning the field lets
        // a caller chain a further setting, as the card fields do with SetStoreEnabled.
        field->SetCaption(QString::fromUtf8(caption));
        return field;
    };
    captioned(AddField<TPropertyIntegerField>(this, FRecord, "PF_Typ", "Typ"), "Typ");
    captioned(AddField<TPropertyBooleanField>(this, FRecord, "PF_Visible", "Visible"), "Sichtbar");
    TCustomQXField *notUpdated =
        captioned(AddField<TPropertyBooleanField>(this, FRecord, "PF_NotUpdated", "NotUpdated"), "Nicht aktualisiert");
    notUpdated->SetHint(QStringLiteral("Produkte des Herstellers wurden seit Langem nicht mehr aktualisiert."));
    captioned(AddField<TPropertyIntegerField>(this, FRecord, "PF_Activities", "Activities"), "Geschäftsbereich");
    // The last column picks the field class: the two country rows are integers and the others are
    // strings. PF_InvCountry, for example, becomes a TPropertyIntegerField on D_InvCountry.
    const struct {
        const char *name, *property, *caption;
        bool integer;
    } contactFields[] = {{"PF_Country", "D_Country", "Land", true},
                         {"PF_Address", "D_Address", "Straße", false},
                         {"PF_PostCode", "D_PostCode", "Postleitzahl", false},
                         {"PF_Locality", "D_Locality", "Ort", false},
                         {"PF_Phone", "D_Phone", "Telefon", false},
                         {"PF_SkypePhone", "D_SkypePhone", "Skype", false},
                         {"PF_Fax", "D_Fax", "Fax", false},
                         {"PF_WWW", "D_WWW", "WWW", false},
                         {"PF_Email", "D_Email", "E-Mail", false},
                         {"PF_InvNIP", "D_InvNIP", "St.-Nr.", false},
                         {"PF_InvName", "D_InvName", "Name", false},
                         {"PF_InvCountry", "D_InvCountry", "Land", true},
                         // The invoice address is captioned as the address.
                         {"PF_InvAddress", "D_InvAddress", "Straße", false},
                         {"PF_InvPostCode", "D_InvPostCode", "Postleitzahl", false},
                         {"PF_InvLocality", "D_InvLocality", "Ort", false},
                         {"PF_BankName", "D_BankName", "Name der Bank", false},
                         {"PF_BankAccount", "D_BankAccount", "Kontonummer", false}};
    for (const auto &f : contactFields) {
        // The cast gives both branches the common type TCustomQXField; without it the conditional
        // would have two unrelated pointer types and not compile.
        TCustomQXField *field = f.integer ? static_cast<TCustomQXField *>(
                                                AddField<TPropertyIntegerField>(this, FRecord, f.name, f.property))
                                          : AddField<TPropertyStringField>(this, FRecord, f.name, f.property);
        captioned(field, f.caption);
    }
    // Fields of the producer card kept by the item layers: never written into the value list.
    const struct {
        const char *name, *property, *caption;
    } cardFields[] = {{"PF_Symbol", "Symbol", "Symbol"},
                      {"PF_Description", "Description", "Beschreibung"},
                      {"PF_Producer", "Producer", ""},
                      {"PF_PictureSymbol", "PictureSymbol", "Zeichnungssymbol"},
                      {"PF_LastUpdateDate", "LastUpdateDateStr", "Datum der letzten Aktualisierung"},
                      {"PF_InvPerson", "D_InvPerson", "Ansprechpartner"}};
    for (const auto &f : cardFields)
        captioned(AddField<TPropertyStringField>(this, FRecord, f.name, f.property), f.caption)->SetStoreEnabled(false);
    captioned(AddField<TPropertyBooleanField>(this, FRecord, "PF_DocVisible", "DocVisible"),
              "Für Planer sichtbares Dokumentation")
        ->SetStoreEnabled(false);
    // A producer has no producer of its own.
    TCustomQXField *producer = FRecord->FindFieldByName(QStringLiteral("PF_Producer"));
    producer->SetEnabled(false);
    producer->SetVisible(false);
    // The card shows neither the flags, the business area, the dates nor the picture; the
    // not-updated mark is the maker's statement, not the user's.
    for (const char *name : {"PF_DocVisible", "PF_Visible", "PF_Activities", "PF_LastUpdateDate", "PF_SkypePhone",
                             "PF_PictureSymbol", "PF_Typ"})
        FRecord->FindFieldByName(QLatin1String(name))->SetVisible(false);
    notUpdated->SetReadOnly(true);
}

void TDM_CatProducers::BuildSeriesRecords()
{
    R_Series = new TQXDBRecord(this);
    R_Series->setObjectName(QStringLiteral("R_Series"));
    PF_SeriesItemSymbol = AddField<TPropertyStringField>(this, R_Series, "PF_SeriesItemSymbol", "Symbol");
    PF_SeriesItemSymbol->SetCaption(QStringLiteral("Symbol"));
    PF_SeriesItemSymbol->SetMaxLength(20);
    PF_SeriesItemSymbol->SetCharCase(TEditCharCase::ecUpperCase);
    PF_SeriesItemSymbol->SetTabDisplayLength(20);
    PF_SeriesItemSymbol->SetCat(FCat);

    R_SeriesCatItem = new TQXDBRecord(this);
    R_SeriesCatItem->setObjectName(QStringLiteral("R_SeriesCatItem"));
    const struct {
        const char *name, *property, *caption;
        bool flag;
    } fields[] = {{"PF_SeriesSymbol", "DisplaySymbol", "Symbol", false},
                  {"PF_SeriesDescription", "Description", "Beschreibung", false},
                  {"PF_SeriesVisible", "Visible", "Sichtbar", true},
                  {"PF_SeriesIn16BitCat2", "In16BitCat2", "Im zweiten Katalog", true},
                  {"PF_SeriesPictureSymbol", "PictureSymbol", "Zeichnungssymbol", false}};
    for (const auto &f : fields) {
        TCustomQXField *field =
            f.flag ? static_cast<TCustomQXField *>(AddField<TPropertyBooleanField>(this, R_SeriesCatItem, f.name, f.property))
                   : AddField<TPropertyStringField>(this, R_SeriesCatItem, f.name, f.property);
        field->SetCaption(QString::fromUtf8(f.caption));
        field->SetStoreEnabled(false);
    }
    AddField<TPropertyIntegerField>(this, R_SeriesCatItem, "PF_SeriesTyp", "Typ")->SetCaption(QStringLiteral("Typ"));
    R_SeriesCatItem->SetFieldsReadOnly(true, false);

    TD_Series = new TDBTabData(this);
    TD_Series->setObjectName(QStringLiteral("TD_Series"));
    // The table gets its rows from these callbacks, which turn the return values of the TD_Series
    // methods into out parameters; done becomes false when an insertion or deletion is refused.
    // The record is attached last, when the callbacks are already in place.
    TD_Series->OnGetCount = [this](QObject *, qint32 &count) { count = TD_SeriesGetCount(); };
    TD_Series->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = TD_SeriesGetRecordLinkedObject(row);
    };
    TD_Series->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = TD_SeriesInsRow(row); };
    TD_Series->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = TD_SeriesDelRow(row); };
    TD_Series->SetQXDBRecord(R_Series);
}

TCatSimpleSeriesItem *TDM_CatProducers::CurrentSeries() const
{
    // The cast gives nullptr both when nothing is linked and when the linked item is of another
    // class, so callers need one null test to treat either case as a series without rows.
    return dynamic_cast<TCatSimpleSeriesItem *>(FRecord->LinkedObject());
}

bool TDM_CatProducers::SeriesEditable() const
{
    // A missing series and a series outside any catalogue both leave cat null and count as not
    // editable.
    const TCatSimpleSeriesItem *series = CurrentSeries();
    const TCustomCat *cat = series ? series->GetOwnerCat() : nullptr;
    return cat && cat->GetDisplayMode() == cdmEditItems;
}

qint32 TDM_CatProducers::TD_SeriesGetCount() const
{
    const TCatSimpleSeriesItem *series = CurrentSeries();
    return series ? series->RowCount() : 0;
}

TStreamableObject *TDM_CatProducers::TD_SeriesGetRecordLinkedObject(qint32 row) const
{
    const TCatSimpleSeriesItem *series = CurrentSeries();
    // Rows count from 0: with three rows, row 2 gives the last entry, while 3 and -1 give nullptr.
    return series && row >= 0 && row < series->RowCount() ? series->Row(row) : nullptr;
}

bool TDM_CatProducers::TD_SeriesInsRow(qint32 row)
{
    TCatSimpleSeriesItem *series = CurrentSeries();
    // A refusal returns before the new entry is allocated, so there is nothing to free.
    if (!series || !SeriesEditable())
        return false;
    series->PutRow(row, new TSeriesItem(series));
    return true;
}

bool TDM_CatProducers::TD_SeriesDelRow(qint32 row)
{
    TCatSimpleSeriesItem *series = CurrentSeries();
    if (!series || !SeriesEditable() || row < 0 || row >= series->RowCount())
        return false;
    // The records may still be linked to the row being deleted or to its item. They are unlinked
    // first, so that neither points to an entry that is gone; TD_SeriesCellEnter links them again
    // for the next row entered.
    R_Series->LinkObjectSilently(nullptr);
    R_SeriesCatItem->LinkObjectSilently(nullptr);
    series->DeleteRow(row);
    return true;
}

void TDM_CatProducers::TD_SeriesCellEnter(qint32 row)
{
    // A row outside the series yields a null entry, and both records are then linked to nothing
    // instead of keeping the previous row.
    auto *entry = dynamic_cast<TSeriesItem *>(TD_SeriesGetRecordLinkedObject(row));
    R_Series->LinkObject(entry);
    R_SeriesCatItem->LinkObject(entry ? entry->GetCatItem() : nullptr);
}

void TDM_CatProducers::OpenCatalogues(const QString &folder, bool sorted)
{
    // Items loaded earlier are dropped before the new folder's index is read, so producers of two
    // folders do not mix.
    FCat->Clear(false);
    FCat->SetSorted(sorted);
    FIndCat->LoadFromFile(QDir(folder).filePath(QStringLiteral("Producenci.pro")), &ProducerFileVerInfo(), sorted, true);
    FIndCat->RefreshIndex();
    // The count is meaningful only after loading. The limit is exclusive: 500 entries do not call
    // the hook, 501 do.
    if (FIndCat->GetCount() > 500)
        FIndCat->LargeCatalogueHook();
    FCatPictures->Clear(false);
    FCatPictures->SetSorted(sorted);
}

TCatItem *TDM_CatProducers::FindProducer(const QString &displaySymbol)
{
    return FCat->FindByDisplaySymbol(displaySymbol, true);
}

TCatItem *TDM_CatProducers::FindProducerBySymbol(const QString &symbol) { return FCat->FindBySymbol(symbol, true); }

bool TDM_CatProducers::ShowProducerInfo(QWidget *form, const QString &displaySymbol)
{
    // The lookup takes the text as given; only the error message uses the trimmed form.
    TCatItem *producer = FindProducer(displaySymbol);
    if (!producer) {
        ErrorBoxFmt(TextUnknownProducer, {displaySymbol.trimmed()});
        return false;
    }
    producer->ShowInfo(form);
    return true;
}
