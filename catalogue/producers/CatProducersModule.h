#pragma once
// The producers data module: the producers catalogue with its indexed catalogue, the producer
// pictures and the producer record whose field-value list is the stored form of a producer.
#include <QObject>
#include <QPointer>
#include <functional>

class TCat;
class TIndCat;
class TCatItem;
class TCatProdItem;
class TCatSimpleSeriesItem;
class TDBTabData;
class TPropertyStringField;
class TFileVerInfo;
class TQXDBRecord;
class TStreamableObject;
class QWidget;

class TDM_CatProducers : public QObject {
    Q_OBJECT
public:
    explicit TDM_CatProducers(QObject *owner = nullptr);
    // The catalogue items stop asking this module for producers.
    ~TDM_CatProducers() override;

    TCat *Cat() const { return FCat; }
    TIndCat *IndCat() const { return FIndCat; }
    TCat *CatPictures() const { return FCatPictures; }
    TIndCat *IndCatPictures() const { return FIndCatPictures; }
    TQXDBRecord *R_CatItem() const { return FRecord; }

    // ---- the rows of a series of producers' items: R_Series a row (its member symbol
    // PF_SeriesItemSymbol), R_SeriesCatItem the row's item (read-only), TD_Series the rows of the
    // series linked to R_CatItem.
    TQXDBRecord *R_Series = nullptr;
    TPropertyStringField *PF_SeriesItemSymbol = nullptr;
    TQXDBRecord *R_SeriesCatItem = nullptr;
    TDBTabData *TD_Series = nullptr;
    // The series linked to R_CatItem, none for other items.
    TCatSimpleSeriesItem *CurrentSeries() const;
    qint32 TD_SeriesGetCount() const;
    TStreamableObject *TD_SeriesGetRecordLinkedObject(qint32 row) const;
    // Rows are inserted and deleted only while the series' catalogue is in edit mode.
    bool TD_SeriesInsRow(qint32 row);
    bool TD_SeriesDelRow(qint32 row);
    // R_SeriesCatItem shows the item the row names (none without a series).
    void TD_SeriesCellEnter(qint32 row);

    // Opens the index of "Producenci.pro" and of "Producenci.sbl" in the folder.
    void OpenCatalogues(const QString &folder, bool sorted);
    // The producer of a display symbol (of a symbol) through the catalogue chain; none when missing.
    TCatItem *FindProducer(const QString &displaySymbol);
    TCatItem *FindProducerBySymbol(const QString &symbol);
    // Shows the producer's information; an unknown one gets error 2306 with the trimmed symbol.
    bool ShowProducerInfo(QWidget *form, const QString &displaySymbol);

    // The module the catalogue items ask: the one made last (one is made on first use).
    static TDM_CatProducers &Instance();
    // The module made last, none when there is none (none is made).
    static TDM_CatProducers *Existing();
    // Run on every module made: the windows layer gives the catalogue its item forms.
    static std::function<void(TDM_CatProducers &module)> &FormsInstaller();
    // The record whose field-value list producers store.
    static TQXDBRecord &ProducerRecord() { return *Instance().R_CatItem(); }

private:
    void BuildRecord();
    void BuildSeriesRecords();
    bool SeriesEditable() const;
    TCat *FCat = nullptr;
    TIndCat *FIndCat = nullptr;
    TCat *FCatPictures = nullptr;
    TIndCat *FIndCatPictures = nullptr;
    TQXDBRecord *FRecord = nullptr;
};

// "TOVCDPRO1.61" written, "TOVCDPRO1.60" accepted.
TFileVerInfo &ProducerFileVerInfo();
