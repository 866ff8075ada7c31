#pragma once
// The base class of every catalogue item: type number, flag word, date of the last update, the
// catalogue that holds it, its place in the catalogue file and the project objects that refer to
// it. The texts (symbol, descriptions, producer, pictures) come with the facet layers.
#include "lib/items/DatObject.h"

#include <QColor>
#include <QImage>
#include <QPointer>

class TCatCollection;
class TCustomCat;
class TObjectCollection;

// Bits of the catalogue flag word.
enum TCatFlagBit : quint32 {
    cfVisible = 1u << 0,
    cfNeedOrder = 1u << 1,
    cfRemoved = 1u << 2,
    cfPredefinied = 1u << 3,
    cfDisabled = 1u << 4,
    cfDocHidden = 1u << 5,
    cfIn16BitCat2 = 1u << 6,
    cfWholeWords = 1u << 7,
    cfRecommended = 1u << 8,
    cfIsDefault = 1u << 9,
    cfSelected = 1u << 10,
    cfUFRadSuitable = 1u << 11,
    cfExisting = 1u << 12,
    cfOnFloor = 1u << 13,
    cfOnWall = 1u << 14,
    cfOnCeiling = 1u << 15,
    cfSupportsPartitions = 1u << 16,
    cfSupportsHeatLoad = 1u << 17,
    cfSupportsHeating = 1u << 18,
    cfSupportsCooling = 1u << 19,
    cfSupportsWaterSupply = 1u << 21,
    cfDataEnterSourceShift = 24,
    cfDataEnterSourceMask = 0xFu << 24,
    cfDontShowInKelvo = 1u << 30,
    cfSupportsFireProtection = 1u << 31,
};

// Option bit of index entries (they stand for a record of the catalogue file).
constexpr int KOptIndexEntry = 0;
// Option bit that a series sets in the complete items it binds.
constexpr int KOptSeriesMember = 1;
// The undefined stored type word.
constexpr quint16 KUndefinedTypeWord = 0xFFFF;
// The type of replacement entries.
constexpr qint32 KReplaceTyp = 255;

// The producers catalogue as the items see it: the producer entry of a producer text (none when
// unknown) and the producer card. Installed by the producers module.
struct TProducerCatalogueHooks {
    std::function<class TCatItem *(const QString &producer)> FindProducer;
    std::function<void(const QString &producer)> ShowProducerCard;
};
TProducerCatalogueHooks &ProducerCatalogueHooks();

// The item windows: the information window and the modal edit window of a catalogue item (cat none:
// the item's own catalogue). Installed by the catalogue's windows; without them nothing is shown
// and editing answers 2 (cancel).
struct TCatItemWindows {
    std::function<void(QWidget *owner, class TCatItem *item, TCustomCat *cat)> ShowInfo;
    std::function<qint32(QWidget *owner, class TCatItem *source, class TCatItem *edited, TCustomCat *cat)> EditModal;
};
TCatItemWindows &CatItemWindows();

class TCatItem : public TDatObjectWithCatItemsReferences {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString D_DisplaySymbol READ GetD_DisplaySymbol WRITE SetD_DisplaySymbol)
    // Written as the entered symbol, so that a field bound to the shown symbol edits it.
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol WRITE SetD_DisplaySymbol)
    Q_PROPERTY(QString Description READ GetDescription WRITE SetDescription)
    Q_PROPERTY(QString AddDescription READ GetAddDescription)
    Q_PROPERTY(QString D_Description READ GetD_Description WRITE SetD_Description)
    Q_PROPERTY(QString D_AddDescription READ GetD_AddDescription WRITE SetD_AddDescription)
    Q_PROPERTY(QString Producer READ GetProducer WRITE SetProducer)
    Q_PROPERTY(QString DisplayProducer READ GetDisplayProducer WRITE SetDisplayProducer)
    Q_PROPERTY(QString ProducerDisplaySymbol READ GetProducerDisplaySymbol)
    Q_PROPERTY(QString PictureSymbol READ GetPictureSymbol WRITE SetPictureSymbol)
    Q_PROPERTY(QString BlockForDiagramSymbol READ GetBlockForDiagramSymbol WRITE SetBlockForDiagramSymbol)
    Q_PROPERTY(QString BlockForPlanSymbol READ GetBlockForPlanSymbol WRITE SetBlockForPlanSymbol)
    Q_PROPERTY(QString UniqueSymbol READ GetUniqueSymbol)
    Q_PROPERTY(qint32 D_TypExt READ GetD_TypExt WRITE SetD_TypExt)
    Q_PROPERTY(qint32 ConstructionTyp READ GetConstructionTyp)
    Q_PROPERTY(QString LastUpdateDateStr READ GetLastUpdateDateStr WRITE SetLastUpdateDateStr)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool NeedOrder READ GetNeedOrder WRITE SetNeedOrder)
    Q_PROPERTY(bool Removed READ GetRemoved WRITE SetRemoved)
    Q_PROPERTY(bool Predefinied READ GetPredefinied WRITE SetPredefinied)
    Q_PROPERTY(bool Disabled READ GetDisabled WRITE SetDisabled)
    Q_PROPERTY(bool DocVisible READ GetDocVisible WRITE SetDocVisible)
    Q_PROPERTY(bool In16BitCat2 READ GetIn16BitCat2 WRITE SetIn16BitCat2)
    Q_PROPERTY(bool Recommended READ GetRecommended WRITE SetRecommended)
    Q_PROPERTY(bool IsDefault READ GetIsDefault WRITE SetIsDefault)
    Q_PROPERTY(bool Selected READ GetSelected WRITE SetSelected)
    Q_PROPERTY(bool UFRadSuitable READ GetUFRadSuitable WRITE SetUFRadSuitable)
    Q_PROPERTY(bool Existing READ GetExisting WRITE SetExisting)
    Q_PROPERTY(bool OnFloor READ GetOnFloor WRITE SetOnFloor)
    Q_PROPERTY(bool OnWall READ GetOnWall WRITE SetOnWall)
    Q_PROPERTY(bool OnCeiling READ GetOnCeiling WRITE SetOnCeiling)
    Q_PROPERTY(bool SupportsPartitions READ GetSupportsPartitions)
    Q_PROPERTY(bool SupportsHeatLoad READ GetSupportsHeatLoad)
    Q_PROPERTY(bool SupportsHeating READ GetSupportsHeating)
    Q_PROPERTY(bool SupportsCooling READ GetSupportsCooling)
    Q_PROPERTY(bool SupportsWaterSupply READ GetSupportsWaterSupply)
    Q_PROPERTY(bool SupportsFireProtection READ GetSupportsFireProtection)
    Q_PROPERTY(bool DontShowInKelvo READ GetDontShowInKelvo WRITE SetDontShowInKelvo)
    Q_PROPERTY(bool ShowInKelvo READ GetShowInKelvo WRITE SetShowInKelvo)
    Q_PROPERTY(bool NotUpdated READ GetNotUpdated)
    Q_PROPERTY(bool HideIfNotUpdated READ GetHideIfNotUpdated)
    Q_PROPERTY(bool AddToMat READ GetAddToMat)
    Q_PROPERTY(bool IsSeries READ GetIsSeries)
    Q_PROPERTY(qint32 CharSet READ GetCharSet)
    Q_PROPERTY(QColor BackgroundColor READ GetBackgroundColor)
    ZRG_LINES_ITEM()
public:
    TCatItem();
    TCatItem *AsCatItem() override { return this; }
    // Notifies the referring objects (code 1), leaves its catalogue and forgets the references.
    ~TCatItem() override;

    // ---- the catalogue that holds the item (none for a free item)
    TCustomCat *GetOwnerCat() const;
    // Sets the owner catalogue; kinds with rows pass it on.
    virtual void SetOwnerCat(TCustomCat *cat);
    // Only records the owner catalogue (no hooks run).
    void AssignOwnerCat(TCustomCat *cat);
    virtual void AfterAddToCat(TCustomCat *cat) {}

    // ---- flags
    quint32 GetFlags() const { return FFlags; }
    void SetFlags(quint32 flags) { FFlags = flags; }
    bool GetVisible() const override { return (FFlags & cfVisible) && FTyp != KReplaceTyp; }
    void SetVisible(bool v) override { SetFlag(cfVisible, v); }
    void SetFVisible(bool v) override { SetFlag(cfVisible, v); }
    bool GetNeedOrder() const override { return FFlags & cfNeedOrder; }
    void SetNeedOrder(bool v) override { SetFlag(cfNeedOrder, v); }
    // Removed and Recommended exclude each other: setting one clears the other.
    bool GetRemoved() const override { return FFlags & cfRemoved; }
    void SetRemoved(bool v) override;
    bool GetRecommended() const override { return FFlags & cfRecommended; }
    void SetRecommended(bool v) override;
    bool GetPredefinied() const override { return FFlags & cfPredefinied; }
    void SetPredefinied(bool v) override { SetFlag(cfPredefinied, v); }
    bool GetDisabled() const override { return FFlags & cfDisabled; }
    void SetDisabled(bool v) override { SetFlag(cfDisabled, v); }
    bool GetDocVisible() const { return !(FFlags & cfDocHidden); }
    void SetDocVisible(bool v) { SetFlag(cfDocHidden, !v); }
    bool GetIn16BitCat2() const { return FFlags & cfIn16BitCat2; }
    void SetIn16BitCat2(bool v) { SetFlag(cfIn16BitCat2, v); }
    bool GetIsDefault() const override { return FFlags & cfIsDefault; }
    void SetIsDefault(bool v) override { SetFlag(cfIsDefault, v); }
    bool GetSelected() const override { return FFlags & cfSelected; }
    void SetSelected(bool v) override { SetFlag(cfSelected, v); }
    bool GetUFRadSuitable() const override { return FFlags & cfUFRadSuitable; }
    void SetUFRadSuitable(bool v) override { SetFlag(cfUFRadSuitable, v); }
    bool GetExisting() const { return FFlags & cfExisting; }
    void SetExisting(bool v) { SetFlag(cfExisting, v); }
    bool GetOnFloor() const override { return FFlags & cfOnFloor; }
    void SetOnFloor(bool v) override { SetFlag(cfOnFloor, v); }
    bool GetOnWall() const override { return FFlags & cfOnWall; }
    void SetOnWall(bool v) override { SetFlag(cfOnWall, v); }
    bool GetOnCeiling() const override { return FFlags & cfOnCeiling; }
    void SetOnCeiling(bool v) override { SetFlag(cfOnCeiling, v); }
    virtual bool GetSupportsPartitions() const { return FFlags & cfSupportsPartitions; }
    virtual bool GetSupportsHeatLoad() const { return FFlags & cfSupportsHeatLoad; }
    virtual bool GetSupportsHeating() const { return FFlags & cfSupportsHeating; }
    virtual bool GetSupportsCooling() const { return FFlags & cfSupportsCooling; }
    virtual bool GetSupportsWaterSupply() const { return FFlags & cfSupportsWaterSupply; }
    virtual bool GetSupportsFireProtection() const { return FFlags & cfSupportsFireProtection; }
    bool GetDontShowInKelvo() const override { return FFlags & cfDontShowInKelvo; }
    void SetDontShowInKelvo(bool v) override { SetFlag(cfDontShowInKelvo, v); }
    bool GetShowInKelvo() const override { return !GetDontShowInKelvo(); }
    void SetShowInKelvo(bool v) override { SetDontShowInKelvo(!v); }
    // 0 to 15; any other value raises "Index out of range" and changes nothing.
    qint32 GetDataEnterSource() const override { return qint32((FFlags & cfDataEnterSourceMask) >> cfDataEnterSourceShift); }
    void SetDataEnterSource(qint32 value) override;
    // 1 while Existing; 0 or 1 accepted, a larger value raises "Out for range".
    qint32 GetState() const override { return GetExisting() ? 1 : 0; }
    void SetState(qint32 value) override;

    // ---- types
    // The stored type; the undefined integer for the undefined word.
    qint32 GetTyp() const override;
    // Values outside 0 .. 65534 store the undefined word.
    void SetTyp(qint32 value) override;
    // D_TypExt when defined, else Typ.
    qint32 GetTypExt() const override;
    void SetTypExt(qint32 value) override;
    qint32 GetD_TypExt() const { return FD_TypExt; }
    void SetD_TypExt(qint32 value);
    virtual qint32 GetConstructionTyp() const;
    // The type word of the stored record: TypExt, 65535 when undefined or negative; a value
    // above 65535 raises ERangeError.
    quint16 TypeWordToStore() const;
    // Splits a stored type word into Typ and D_TypExt.
    void ApplyStoredTypeWord(quint16 word);
    // TypExt when the owner catalogue uses extended types, else Typ.
    qint32 GetCaptionTyp() const;

    // ---- symbols
    // Empty in the base: the layers supply it.
    QString GetSymbol() const override { return {}; }
    void SetSymbol(const QString &) override {}
    // The symbol extension, or Symbol when the extension is blank.
    QString GetD_DisplaySymbol() const override;
    // Trimmed; a changed value clears the extension, becomes Symbol and is announced (code 2).
    void SetD_DisplaySymbol(const QString &value) override;
    // The symbol read from a stream.
    virtual void SetStoredSymbol(const QString &value) { SetSymbol(value); }
    virtual QString GetSymbolExt() const { return FExtras ? FExtras->SymbolExt : QString(); }
    virtual void SetSymbolExt(const QString &value);
    // Undefined while Typ is undefined.
    quint32 GetSymbolHash() const override;
    // Symbol, "#", Producer.
    QString GetUniqueSymbol() const override;
    QString GetPlainCaption() const override { return GetDisplaySymbol(); }
    QString GetCaption() const override { return GetDisplaySymbol(); }
    // Description, or DisplaySymbol when there is none.
    QString GetPlainHintLine() const override;
    virtual QString GetListText() const { return GetDisplaySymbol(); }
    // A clashing item imported into the tree may come in as a renamed copy (label-style items).
    virtual bool AcceptsImportedCopy() const { return false; }
    virtual QString GetTranslationCatSymbol() const { return GetSymbol(); }
    // Symbol followed by PipeSymbol and, when there is one, "|" and PipeSymbol again.
    QString GetTranslationHandle() const;

    // ---- texts supplied by the layers (reads empty, writes ignored here)
    virtual QString GetDescription() const { return GetD_Description(); }
    virtual void SetDescription(const QString &) {}
    virtual QString GetAddDescription() const { return GetD_AddDescription(); }
    virtual QString GetD_Description() const { return {}; }
    // Written through Description.
    void SetD_Description(const QString &value) { SetDescription(value); }
    virtual QString GetD_AddDescription() const { return {}; }
    virtual void SetD_AddDescription(const QString &) {}
    virtual QString GetProducer() const { return {}; }
    virtual void SetProducer(const QString &) {}
    virtual QString GetPictureSymbol() const { return {}; }
    virtual void SetPictureSymbol(const QString &) {}
    virtual QString GetDefPictureSymbol() const { return {}; }
    virtual QString GetPipeSymbol() const { return {}; }
    virtual QString GetBlockForDiagramSymbol() const { return {}; }
    virtual void SetBlockForDiagramSymbol(const QString &) {}
    virtual QString GetBlockForPlanSymbol() const { return {}; }
    virtual void SetBlockForPlanSymbol(const QString &) {}
    virtual bool GetIsSeries() const { return false; }
    virtual qint32 GetCharSet() const { return 1; }
    virtual bool GetAddToMat() const { return true; }

    // ---- producer
    // The producer entry of the producers catalogue; none when unknown.
    TCatItem *GetProducerCatItem() const;
    // That entry's display symbol, else Producer.
    QString GetProducerDisplaySymbol() const;
    QString GetDisplayProducer() const { return GetProducerDisplaySymbol(); }
    // Sets Producer unless the item is predefined.
    void SetDisplayProducer(const QString &value);
    // The producer entry is marked removed.
    bool GetNotUpdated() const override;
    // NotUpdated, unless the owner catalogue's dialog shows items that are not updated.
    bool GetHideIfNotUpdated() const;
    bool HasProducer() const override { return !GetDisplayProducer().trimmed().isEmpty(); }
    // The information window; the modal edit window of the item (against a second item).
    void ShowInfo(QWidget *owner) override;
    qint32 Edit(QWidget *owner) override;
    qint32 EditInto(QWidget *owner, TLinesItem *target) override;
    void CheckProducer(QWidget *form) override;

    // ---- colours and dates
    // Grey when hidden, else light red when removed, pink when on order, light green when
    // recommended; an invalid colour stands for the list's default colour.
    virtual QColor GetBackgroundColor() const;
    double GetLastUpdateDate() const { return FLastUpdate; }
    void SetLastUpdateDate(double value) { FLastUpdate = value; }
    // The short date of the system locale; empty for no date. A text that is not a date sets 0.
    QString GetLastUpdateDateStr() const;
    void SetLastUpdateDateStr(const QString &value);

    // ---- place in the file
    qint64 GetStreamPosition() const { return FStreamPosition; }
    void SetStreamPosition(qint64 value) { FStreamPosition = value; }

    // ---- tree
    TItemTreeNode *GetTreeNode() const override { return FExtras ? FExtras->TreeNode : nullptr; }
    void SetTreeNode(TItemTreeNode *node) override
    {
        if (node || FExtras)
            Extras().TreeNode = node;
    }
    // Walks over the owner catalogue's items by index (the chain counted after the own items).
    TLinesItem *GetTreeParent() const override;
    TLinesItem *GetPrevSameLevel() const override;
    TLinesItem *GetPrevSameGroupLevel() const override;
    TLinesItem *GetNextSameLevel() const override;
    TLinesItem *GetNextSameGroupLevel() const override;
    TLinesItem *GetPrevItem() const override;
    TLinesItem *GetNextItem() const override;
    void CollectChildren(bool clear, QList<TLinesItem *> &list) override;
    // A second ordering number beside the tree level.
    virtual qint32 GetRank() const { return 0; }

    // ---- pictures and blocks
    // The item itself when it is a block; else the block named by PictureSymbol in the owner's
    // pictures catalogue; else none.
    TLinesItem *GetPictureItem() const override;
    // The block picture drawn into a white bitmap (a null image when the item has no block).
    QImage GetPictureBMP() const;
    // The block of BlockForDiagramSymbol (BlockForPlanSymbol) followed by the suffix in the owner's
    // blocks catalogue; none when any of them is missing or the item found is no block.
    virtual TLinesItem *GetDiagramBlockItem(bool flag1, bool flag2, const QString &suffix) const;
    virtual TLinesItem *GetPlanBlockItem(bool flag1, bool flag2, const QString &suffix) const;

    // ---- documents
    // The documents of the item: the owner catalogue's OnGetDocItems answers (none without it).
    virtual TObjectCollection *GetDocItems() const;

    // ---- type look-up texts (owner's ItemsTypeLookUp)
    QString GetTypText() const override;
    QString GetTypHint() const override;

    // ---- other queries
    // The owner catalogue's MaxSymbolLength (0 there gives 32768); undefined without an owner.
    qint32 GetMaxSymbolLength() const override;
    bool HasCatalogueData() const override { return true; }
    bool IsEmpty() const override;
    virtual qint32 GetSubItemCount() const { return 0; }
    virtual TLinesItem *GetSubItem(qint32 index) const { return nullptr; }
    virtual TCatItem *FindEmbeddedItem(const QString &symbol) { return nullptr; }
    virtual TCatItem *GetOwnerItem() const { return nullptr; }
    virtual bool IsSelectable() const { return true; }
    // Entries of the producers catalogue answer true.
    virtual bool IsProducerEntry() const { return false; }
    // "NUM KAT 0" .. "NUM KAT 2"; other kinds leave the text.
    virtual void GetCatNumberCaption(qint32 kind, QString &caption) const;
    virtual qint32 GetCatNumberKindCount() const { return 3; }
    // Search in Symbol (field 0), DisplaySymbol (37), Description (1) and Producer (2).
    bool MatchesSearchText(const QString &text, qint32 options) const override;
    virtual bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const;
    qint32 GetPriceCurrency() const override;

    // ---- project objects that refer to the item
    // Adds an object once (a predefined item only when forced); true when it was added.
    bool AddReference(TLinesItem *object, bool force = false);
    // Removes an object (not freed); true when it was there.
    bool RemoveReference(TLinesItem *object);
    void ClearReferences();
    bool IsReferencedBy(const TLinesItem *object) const;
    virtual qint32 GetRefCount() const { return FRefCount; }
    virtual void AddRef() { ++FRefCount; }
    virtual void Release()
    {
        if (FRefCount > 0)
            --FRefCount;
    }
    // Objects that keep a link to the item without counting as a reference (series rows): they
    // hear code 1 when the item goes.
    void AddWatcher(TLinesItem *object);
    void RemoveWatcher(TLinesItem *object);

    // ---- stored forms
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

    // Numbering changes the identifier.
    void AssignIndex(qint32 &counter) override;
    void AssignHashId(qint32 &counter) override;

    // False for items whose symbols come from other objects: find indexes cannot follow their
    // changes and test them on every find.
    virtual bool HasOwnKeys() const { return true; }

    // ---- helpers of the layers
    // Reads a symbol text: the part before a TAB is the symbol, the part behind the extension.
    void LoadSymbol(TObjectStream &stream);
    // Writes the symbol with the display symbol read behind a TAB when it differs.
    void StoreSymbol(TObjectStream &stream);
    void StoreSymbolRef(TObjectStream &stream, const QString &prefix);
    void StoreDisplaySymbolRef(TObjectStream &stream, const QString &prefix);
    void StoreDescriptions(TObjectStream &stream);
    void StoreProducer(TObjectStream &stream);
    // Decodes the leading ">", "~", "-" or "^" of Producer into its flag and removes it.
    void ApplyProducerPrefixFlags();
    // The description pair as one text and back.
    static QString JoinDescriptionPair(const QString &description, const QString &addDescription);
    static void SplitDescriptionPair(const QString &pair, QString &description, QString &addDescription);

protected:
    void SetFlag(quint32 bit, bool on) { FFlags = on ? (FFlags | bit) : (FFlags & ~bit); }
    // Tells the referring objects that the symbol changed (code 2).
    void NotifySymbolChanged();
    // Tells the find index that holds the item that its symbol, display symbol, symbol hash or
    // identifier may have changed.
    void KeysChanged();
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // Index across the owner's chain, -1 without owner.
    qint32 ChainIndex() const;
    TCatItem *ChainItem(qint32 index) const;

    // What most items never have, made on first use: the objects that refer to the item and those
    // that watch it, the symbol extension and the tree node.
    struct TExtras {
        QList<TLinesItem *> References;
        QList<TLinesItem *> Watchers;
        QString SymbolExt;
        TItemTreeNode *TreeNode = nullptr;
    };
    TExtras &Extras();
    std::unique_ptr<TExtras> FExtras;
    QPointer<TCustomCat> FOwnerCat;
    double FLastUpdate = 0;
    qint64 FStreamPosition = -1;
    qint32 FRefCount = 0;
    quint32 FFlags = cfVisible;
    qint32 FD_TypExt;
    quint16 FTyp = KUndefinedTypeWord;
    friend class TCatCollection;
    // The item's record in the find index of the collection that holds it (FFindIndex, cleared
    // by either side when they part).
    qint32 FFindRecord = -1;
    TCatCollection *FFindIndex = nullptr;
};
