#pragma once
// Pick lists over the items of a catalogue: one entry per item of the catalogue chain, the display
// symbol as caption, the symbol as text identifier and, for catalogues with CRC search, the symbol
// hash as identifier.
#include "records/lookups/LookUp.h"
#include "records/record/FieldCatalogue.h"

#include <QPointer>
#include <QStringList>

class TCatLookUp : public TLookUp {
    Q_OBJECT
    Q_PROPERTY(TFieldCatalogue *Cat READ Cat WRITE SetCat)
    Q_PROPERTY(QStringList OnlyProducers READ OnlyProducers WRITE SetOnlyProducers)
    Q_PROPERTY(bool AddItemsFomCat READ AddItemsFomCat WRITE SetAddItemsFomCat)
public:
    explicit TCatLookUp(QObject *owner = nullptr);
    ~TCatLookUp() override;

    TFieldCatalogue *Cat() const { return FCat.data(); }
    void SetCat(TFieldCatalogue *cat);
    // The producers the catalogue windows are restricted to; kept sorted.
    QStringList OnlyProducers() const { return FOnlyProducers; }
    const QStringList *OnlyProducersList() const { return &FOnlyProducers; }
    void SetOnlyProducers(const QStringList &producers);
    bool AddItemsFomCat() const { return FAddItemsFomCat; }
    void SetAddItemsFomCat(bool value) { FAddItemsFomCat = value; }

    TCustomLookUp *GetSubLookUp() const override { return FSubLookUp.data(); }
    void SetSubLookUp(TCustomLookUp *subLookUp) override { FSubLookUp = subLookUp; }

    // Replaces the entries by the items of the catalogue chain, in chain order.
    void FillFromCat();

    // The caption, identifier and hint chosen last in a look-up list.
    void RememberListChoice(const QString &caption, qint32 id, const QString &hint) override;
    QString ChosenCaption() const { return FChosenCaption; }
    qint32 ChosenId() const { return FChosenId; }
    // The chosen caption and the type of the catalogue item with that caption (else the chosen id).
    bool RememberedChoice(QString &caption, qint32 &itemType) const override;
    // A chosen catalogue item must have a type the sub-look-up allows (else error 2340); its
    // extended type becomes the item type.
    bool CheckActionChoice(const QString &caption, qint32 &itemType) override;

    // ---- the selection: the display symbols of the items chosen for the project, ordered by
    // display symbol ignoring case, each item once
    const QStringList &Selection() const { return FSelection; }
    // False when the item is already there.
    bool AddCatItem(const TDatObjectWithCatItemsReferences *item);
    // The item of that display symbol in the catalogue; false when there is none.
    bool AddBySymbol(const QString &symbol);
    // Drops the symbols that no item of the catalogue has any more.
    void ResolveSymbols();
    void ClearSelection();
    // The entries become the selection's items (all items of the catalogue while it is empty).
    void FillFromSelection();
    // Up to this many selected symbols the pop-up list opens; beyond it the catalogue's dialog.
    static constexpr qsizetype KMaxPopupSymbols = 60;
    // The arrow button of a field: the pop-up list for up to 60 symbols, else the catalogue's
    // select dialog restricted to them; the chosen symbol goes to setText only after OK.
    // Answers whether the pop-up list was used.
    bool PullDownSelection(QObject *control, const QString &text, const std::function<void(const QString &)> &setText);
    QString GetLastSymbol() const { return FLastSymbol; }
    void SetLastSymbol(const QString &v) { FLastSymbol = v; }

    // ---- entries for the default item of each type, listed before the items: the project's
    // default items (their extended type and display symbol) come from the source.
    struct TDefaultTypeItem {
        qint32 ExtType = 0;
        QString DisplaySymbol;
    };
    // Read whenever the entries are built; the look-up does not own what the source reads.
    using TDefaultTypeSource = std::function<QList<TDefaultTypeItem>()>;
    void SetDefaultTypeSource(TDefaultTypeSource source) { FDefaultTypeSource = std::move(source); }
    bool HasDefaultTypeSource() const { return bool(FDefaultTypeSource); }
    // Puts one entry per default item in front (types the sub-look-up does not hold are left
    // out); nothing without a source or a catalogue.
    void BuildDefaultTypeEntries();
    qsizetype DefaultTypeEntryCount() const { return FDefaultEntries; }

    // The stored form: LastSymbol, an int32 count and the symbols (checked against the data).
    qint32 GetStreamVersion() const override { return 1; }
    void LoadData(TObjectStream &stream) override;
    void StoreData(TObjectStream &stream) override;

private:
    // The catalogue's own entry for the item, else a copy of its texts.
    void AddEntry(TFieldCatalogue &cat, const TDatObjectWithCatItemsReferences *item, qint32 position);

    QPointer<TFieldCatalogue> FCat;
    TDefaultTypeSource FDefaultTypeSource;
    qsizetype FDefaultEntries = 0;
    QPointer<TCustomLookUp> FSubLookUp;
    QStringList FOnlyProducers;
    QStringList FSelection;
    QString FLastSymbol;
    bool FAddItemsFomCat = true;
    QString FChosenCaption;
    QString FChosenHint;
    qint32 FChosenId = qint32(0x80000001);
};

// The pull-down list of a catalogue's items under a control: a catalogue look-up owned by the
// control, freed with its list; the chosen display symbol goes to SetText.
void PopupCatLookUpList(QObject *control, TFieldCatalogue *cat, const std::function<void(const QString &text)> &setText);
