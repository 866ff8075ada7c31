#pragma once
// Data and result items: the shared calculation protocol of project data (what the designer enters)
// and results (what a calculation produces).
//
// A data item is dirty while its calculation stamp is below the program-wide calculation stamp, so
// raising that stamp makes every data item dirty at once; a result item keeps a dirty flag.
// Calculation: InitCalcData (reset the option set and results, mark dirty), the input checks,
// CalcItem (mark clean, reset results unless option bit 17 keeps them, relink), the results checks.
#include "lib/items/LinesItem.h"

#include <QSet>
#include <memory>

class TCatItem;
class TDatObjectWithCatItemsReferences;

// ---- the program-wide calculation stamp (user-interface thread only)
quint32 CalculationStamp();
void SetCalculationStamp(quint32 value);
// Raises the stamp by one: every data item becomes dirty.
void RaiseCalculationStamp();

// The base of data and result items: a 64-bit option set, the link to the catalogue item the item
// was chosen from, the dirty marking (decided by the descendants) and a re-entrancy lock.
class TDatOrResObject : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 DataEnterSource READ GetDataEnterSource WRITE SetDataEnterSource)
    Q_PROPERTY(qint32 State READ GetState WRITE SetState)
    Q_PROPERTY(qint32 Typ READ GetTyp WRITE SetTyp)
    Q_PROPERTY(qint32 TypExt READ GetTypExt WRITE SetTypExt)
    Q_PROPERTY(QString RoomDisplaySymbol READ GetRoomDisplaySymbol)
    Q_PROPERTY(QString RoomUnderDisplaySymbol READ GetRoomUnderDisplaySymbol)
    ZRG_LINES_ITEM()
public:
    // Bits of the option set with a fixed meaning; the others belong to the descendants.
    static constexpr int KOptDataErrors = 13;   // the item has input-data errors
    static constexpr int KOptKeepResults = 17;  // calculating the item keeps its results
    static constexpr int KOptMark27 = 27;       // a selection mark (ClearOption27)
    static constexpr int KOpt37 = 37;
    static constexpr int KOptRecursionLock = 38; // re-entrancy lock

    TDatOrResObject();
    ~TDatOrResObject() override;

    virtual bool QueryFlag() const { return true; }
    virtual double GetValueA() const { return 0; }
    virtual double GetValueB() const { return GetValueA(); }
    // Radiator items answer 1 or 2.
    virtual qint32 GetSideCode() const { return 0; }
    virtual bool IsDirty() const { return false; }
    virtual void SetDirty(bool value) {}
    // Text of the item built through its data record.
    virtual QString GetRecordText() const { return {}; }
    // LinkCatalogueItem while the item is dirty.
    virtual void RelinkIfDirty();
    virtual QString GetRoomDisplaySymbol() const { return {}; }
    virtual QString GetRoomUnderDisplaySymbol() const { return {}; }
    virtual double GetDependentValueA() const { return 0; }
    virtual double GetDependentValueB() const { return 0; }
    virtual double GetDependentValueC() const { return 0; }
    virtual void SetDependentValue(double value) {}
    // Hint text of the item for one kind of hint.
    virtual QString BuildItemHint(qint32 kind) const { return {}; }
    // Finds the catalogue item named by the display symbol and links it; true when found.
    virtual bool LinkCatalogueItem() { return true; }
    // Stores the linked catalogue item (not owned; dropped when that item goes); an item that is
    // no catalogue item (AsCatItem answers none) links nothing.
    virtual void SetCatItem(TDatObjectWithCatItemsReferences *item);
    virtual QString GetItemHint(qint32 kind) const { return BuildItemHint(kind); }
    virtual QString GetItemHint2(qint32 kind) const { return BuildItemHint(kind); }
    // "Element sichtbar: " followed by BuildItemHint.
    virtual QString GetCaptionedItemHint(qint32 kind) const;
    virtual QString GetRecordTextOfKind(qint32 kind) const { return {}; }
    virtual bool ReservedFlag() const { return false; }

    TCatItem *GetCatItem() const override;
    // Clears as the universal item does, then marks the item dirty.
    void Clear() override;
    // ResetCalcState, ResetResults, an empty option set, dirty.
    void InitCalcData() override;
    // Links the catalogue item, then reads the result form.
    void LoadWithLink(TStreamableObject *link, TObjectStream &stream) override;
    // Drops the catalogue link when the linked item is removed or freed.
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    // ---- option set: 64 bits, a low and a high 32-bit word
    quint64 GetOptions() const { return FOptions; }
    void SetOptions(quint64 options) { FOptions = options; }
    quint32 GetOptionsLow() const { return quint32(FOptions); }
    quint32 GetOptionsHigh() const { return quint32(FOptions >> 32); }
    void SetOptionsLow(quint32 word) { FOptions = (FOptions & 0xFFFFFFFF00000000ull) | word; }
    void SetOptionsHigh(quint32 word) { FOptions = (FOptions & 0xFFFFFFFFull) | (quint64(word) << 32); }
    // Bits outside 0..63 read as clear and are not written.
    bool GetOption(int bit) const { return bit >= 0 && bit < 64 && (FOptions >> bit) & 1u; }
    void SetOption(int bit, bool value);

    bool GetOption37() const { return GetOption(KOpt37); }
    bool IsRecursionLocked() const { return GetOption(KOptRecursionLock); }
    // Raises "Allready RecursiveCallLocked" when the lock is already set.
    void LockRecursion();
    void UnlockRecursion() { SetOption(KOptRecursionLock, false); }

protected:
    // Copies the option set (without the re-entrancy lock) and the catalogue link.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    friend class TDatObjectWithCatItemsReferences;
    void AttachCatLink(TDatObjectWithCatItemsReferences *target);
    void DetachCatLink();

    quint64 FOptions = 0;
    TDatObjectWithCatItemsReferences *FCatLink = nullptr;
};

// Runs an operation that may come back to the item through its catalogue link: Entered() is false
// when the item was already locked (the caller answers its base value); otherwise the item stays
// locked until the guard goes, also when an exception passes.
class TRecursionGuard {
public:
    explicit TRecursionGuard(TDatOrResObject &item);
    ~TRecursionGuard();
    TRecursionGuard(const TRecursionGuard &) = delete;
    TRecursionGuard &operator=(const TRecursionGuard &) = delete;
    bool Entered() const { return FItem != nullptr; }

private:
    TDatOrResObject *FItem = nullptr;
};

// The base of data items: a calculation stamp decides whether the item must be calculated again.
class TDatObject : public TDatOrResObject {
    Q_GADGET
    Q_PROPERTY(QString MoveScaleIdStr READ GetMoveScaleIdStr WRITE SetMoveScaleIdStr)
    Q_PROPERTY(qint32 MoveScaleOptions READ GetMoveScaleOptions WRITE SetMoveScaleOptions)
    Q_PROPERTY(QString D_Remarks READ GetD_Remarks WRITE SetD_Remarks)
    ZRG_LINES_ITEM()
public:
    // The stamp of an item that reads as up to date whatever the program-wide stamp.
    static constexpr quint32 KStampMark = 0xFFFFFFFEu;

    TDatObject();
    ~TDatObject() override;

    // The item's stamp is below the program-wide stamp.
    bool IsDirty() const override;
    // True: stamp 0. False: the larger of the program-wide stamp and the item's own.
    void SetDirty(bool value) override;
    // Marks the item clean, resets its results unless option bit 17 is set, updates its links.
    // Descendants calculate after calling it.
    void CalcItem() override;
    void UpdateLinks() override;
    bool IsEmpty() const override;

    virtual qint32 GetSideCodeEx() const { return GetSideCode(); }
    virtual void SetMoveScaleIdStr(const QString &value) {}
    virtual QString GetMoveScaleIdStr() const { return {}; }
    virtual qint32 GetMoveScaleOptions() const { return 0; }
    virtual void SetMoveScaleOptions(qint32 value) {}
    virtual QString GetD_Remarks() const { return {}; }
    virtual void SetD_Remarks(const QString &value) {}
    virtual QString GetAuxText() const { return {}; }
    virtual void SetAuxText(const QString &value) {}
    // Underfloor coils answer whether they have a positive main quantity.
    virtual bool HasQuantity() const { return true; }
    virtual void ReservedHook1() {}
    virtual void RenumberItem() {}
    virtual void ReservedHook2() {}
    virtual void IncItemNumber(qint32 part, qint32 n) {}
    virtual void ReservedHook3() {}
    virtual void DecItemNumber(qint32 part, qint32 n) {}
    virtual void ReservedHook4() {}
    // Clears option bit 27.
    virtual void ClearOption27();

    // CalcItem when the item is dirty. Read accessors of calculated values call it first.
    void CalcIfDirty();
    bool HasDataErrors() const { return GetOption(KOptDataErrors); }
    void SetDataErrors(bool value) { SetOption(KOptDataErrors, value); }
    // True: the item reads as up to date (stamp 0xFFFFFFFE); false: stamp 0 (dirty).
    void SetStampMark(bool value);
    quint32 GetCalcStamp() const { return FCalcStamp; }

protected:
    // A copy always starts dirty.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint32 FCalcStamp = 0;
};

// The data item that catalogue items derive from. It keeps the data and result items that link to
// it, so that they drop their link before it goes.
class TDatObjectWithCatItemsReferences : public TDatObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatObjectWithCatItemsReferences();
    ~TDatObjectWithCatItemsReferences() override;
    // Number of data and result items whose catalogue link names this item.
    qint32 LinkedFromCount() const { return FLinkedFrom ? qint32(FLinkedFrom->size()) : 0; }
    bool IsLinkedFrom(const TDatOrResObject *item) const;
    // The catalogue item this is (catalogue items answer themselves); none for other items.
    virtual TCatItem *AsCatItem() { return nullptr; }
    // The description that catalogue items show with their symbol.
    virtual QString GetDescription() const { return {}; }

protected:
    // Tells every item linked to this one that it goes, and forgets them.
    void DropLinksToThis();

private:
    friend class TDatOrResObject;
    std::unique_ptr<QSet<TDatOrResObject *>> FLinkedFrom;
};

// The base of result items: a dirty flag, set by every constructor and load.
class TResObject : public TDatOrResObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TResObject();
    ~TResObject() override;

    bool IsDirty() const override { return FDirty != 0; }
    void SetDirty(bool value) override { FDirty = value ? 1 : 0; }
    virtual qint32 GetResultKind() const { return 0; }
    // Result items on drawings answer the identifier of their drawing object.
    virtual QString GetResultText() const { return {}; }
    virtual void ResultHook() {}

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint8 FDirty = 1;
};
