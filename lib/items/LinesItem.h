#pragma once
// The universal data item: the base of every catalogue, project, result and drawing item.
// Nearly all of its operations are virtual accessors with a neutral answer, so that any item
// can be asked anything; a descendant overrides what it has and publishes it as a property.
//
// Publishing: a descendant declares Q_GADGET and ZRG_LINES_ITEM() and lists its properties with
// Q_PROPERTY over the accessors below, e.g.
//     Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
// Records bind to such properties by name through PublishedProperty / ReadPublished / WritePublished.
#include "lib/streams/StreamableObject.h"

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

class TCatItem;
class TCustomDatModel;
class TCustomQXDBRecord;
class TErrorItem;
class TObjectCollection;
class QPixmap;
class QWidget;

// The node of a tree list that shows an item. Tree lists derive their nodes from it, so that an
// item that is freed can clear the node's reference to it.
class TItemTreeNode {
public:
    virtual ~TItemTreeNode();
    virtual void *NodeData() const = 0;
    virtual void SetNodeData(void *data) = 0;
};

// Errors and warnings counted by the input checks.
struct TCheckCounts {
    qint32 Errors = 0;
    qint32 Warnings = 0;
};

// In a descendant's class body, after Q_GADGET: the class-level facts and the meta-object accessor.
#define ZRG_LINES_ITEM()                                                                                              \
    ZRG_STREAMABLE()                                                                                                  \
    const QMetaObject *ItemMetaObject() const override { return &staticMetaObject; }

class TLinesItem : public TStreamableObject {
    Q_GADGET
    ZRG_STREAMABLE()
public:
    TLinesItem();
    ~TLinesItem() override;

    // The meta-object of the item's most derived published class.
    virtual const QMetaObject *ItemMetaObject() const { return &staticMetaObject; }
    // The published property of that name (ASCII letters compared without case); invalid when none.
    QMetaProperty PublishedProperty(const QString &name) const;
    // Reads a published property; an invalid QVariant when the class publishes none of that name.
    QVariant ReadPublished(const QString &name) const;
    // Writes a published property through its setter; false when there is none or it refused the value.
    bool WritePublished(const QString &name, const QVariant &value);

    bool IsEmpty() const override;

    // ---- placement
    virtual bool GetOnCeiling() const { return false; }
    virtual bool GetOnFloor() const { return false; }
    virtual bool GetOnWall() const { return false; }
    virtual void SetOnCeiling(bool) {}
    virtual void SetOnFloor(bool) {}
    virtual void SetOnWall(bool) {}
    virtual qint32 GetDataEnterSource() const { return 0; }
    virtual qint32 GetState() const { return 0; }
    virtual void SetState(qint32) {}
    virtual void SetDataEnterSource(qint32) {}
    // Longest symbol the item's catalogue accepts.
    virtual qint32 GetMaxSymbolLength() const;

    // ---- catalogue data
    virtual TCatItem *GetCatItem() const { return nullptr; }
    virtual QString GetCatSymbol() const { return {}; }
    virtual QString GetSpareText() const { return {}; }
    virtual QString GetSize() const { return {}; }
    virtual double GetPiecesInPackage() const;
    virtual double GetItemPrice() const;
    virtual qint32 GetPriceCurrency() const;
    virtual void SetItemPrice(double) {}
    virtual void SetPriceCurrency(qint32) {}
    virtual QString GetProductGroup() const { return {}; }
    virtual QString GetProductGroup2() const { return {}; }
    // The unit in which the item is counted.
    virtual QString GetQuantityUnitText() const;
    virtual void SetCatSymbol(const QString &) {}
    virtual QString GetRemarks() const { return {}; }

    // ---- type
    virtual void SetTyp(qint32) {}
    virtual qint16 GetImageIndex() const { return -1; }
    virtual qint32 GetTyp() const;
    virtual qint32 GetTypExt() const { return GetTyp(); }
    virtual void SetTypExt(qint32 value);
    virtual QPixmap *GetGlyph() const { return nullptr; }
    virtual QString GetTypText() const { return {}; }
    virtual QString GetTypTextEx() const { return {}; }
    virtual QString GetKindText() const { return {}; }
    virtual QString GetTypHint() const { return {}; }
    virtual QString GetSymbolText() const { return GetDisplaySymbol(); }

    // ---- tree and neighbours
    virtual TLinesItem *GetTreeParent() const { return nullptr; }
    virtual TLinesItem *GetPrevSameLevel() const { return nullptr; }
    virtual TLinesItem *GetPrevSameGroupLevel() const { return nullptr; }
    virtual TLinesItem *GetNextSameLevel() const { return nullptr; }
    virtual TLinesItem *GetNextSameGroupLevel() const { return nullptr; }
    virtual TLinesItem *GetPrevItem() const { return nullptr; }
    virtual TLinesItem *GetNextItem() const { return nullptr; }
    // Appends the linked items of the children one tree level deeper (the list is emptied first
    // when clear is set; its entries are not freed).
    virtual void CollectChildren(bool clear, QList<TLinesItem *> &list) {}
    virtual TLinesItem *GetTreeRoot();
    virtual TLinesItem *GetMainItem() { return this; }

    // ---- flags
    virtual bool GetNeedOrder() const { return false; }
    virtual void SetNeedOrder(bool) {}
    virtual bool GetRemoved() const { return false; }
    virtual bool GetShowInKelvo() const { return true; }
    virtual bool GetDontShowInKelvo() const { return !GetShowInKelvo(); }
    virtual bool GetNotUpdated() const { return false; }
    virtual void SetRemoved(bool) {}
    virtual void SetShowInKelvo(bool) {}
    virtual void SetDontShowInKelvo(bool) {}
    virtual bool GetRecommended() const { return false; }
    virtual void SetRecommended(bool) {}
    virtual bool GetIsDefault() const { return false; }
    virtual void SetIsDefault(bool) {}
    virtual bool GetSelected() const { return false; }
    virtual void SetSelected(bool) {}
    virtual bool GetVisible() const { return true; }
    virtual void SetVisible(bool) {}
    virtual void SetFVisible(bool) {}
    virtual bool GetDisabled() const { return false; }
    virtual void SetDisabled(bool) {}
    virtual bool GetPredefinied() const { return false; }
    virtual void SetPredefinied(bool) {}
    virtual bool GetUFRadSuitable() const { return false; }
    virtual void SetUFRadSuitable(bool) {}

    // ---- lines and tree levels
    virtual qint32 GetLineCount() const { return 1; }
    // Level in the building structure: storey 0, room group 1, room 2.
    virtual quint16 GetStructureLevel() const { return 0; }
    virtual quint16 GetTreeLevel() const { return 0; }
    virtual void SetTreeLevel(quint16) {}
    virtual TItemTreeNode *GetTreeNode() const { return nullptr; }
    virtual void SetTreeNode(TItemTreeNode *) {}
    virtual QString GetPlainCaption() const;
    virtual QString GetUniqueSymbol() const;

    // ---- model
    virtual TCustomDatModel *GetModel() const { return nullptr; }
    virtual void CreateModel() {}
    virtual void FreeModel() {}
    virtual bool HasModel() const { return GetModel() != nullptr; }
    virtual bool GetModelFlag() const { return false; }
    virtual void SetModelFlag(bool) {}
    virtual bool GetModelActive() const;
    virtual void SetModelActive(bool value);
    virtual QString GetModelText() const { return {}; }
    virtual void SetModelText(const QString &) {}
    virtual qint32 GetModelTyp() const;
    virtual void SetModelTyp(qint32) {}
    virtual QString GetModelSymbol() const;
    virtual TLinesItem *GetModelOwner() { return this; }

    // ---- texts, pictures and records
    virtual QString GetPlainHintLine() const;
    virtual QPixmap *GetDisplayGlyph() const { return GetGlyph(); }
    virtual TLinesItem *GetPictureItem() const { return nullptr; }
    virtual TCustomQXDBRecord *GetLineRecord() const { return nullptr; }
    virtual TCustomQXDBRecord *GetTreeRecord() const { return GetLineRecord(); }
    virtual bool GetLinkFlag() const { return false; }
    virtual QString GetSymbol() const { return GetD_DisplaySymbol(); }
    virtual QString GetSymbolPath() const { return GetSymbol(); }
    // CRC-32 of Symbol, or of DisplaySymbol when Symbol is empty.
    virtual quint32 GetSymbolHash() const;
    virtual void SetSymbol(const QString &) {}
    virtual QString GetD_DisplaySymbol() const { return {}; }
    virtual void SetD_DisplaySymbol(const QString &) {}
    virtual QString GetDisplaySymbol() const;
    virtual QString GetCatalogueSymbol() const { return GetSymbol(); }
    virtual QString GetR_DisplaySymbol() const { return GetDisplaySymbol(); }

    // ---- links and numbers
    virtual TStreamableObject *GetLinkedObject() const { return const_cast<TLinesItem *>(this); }
    virtual void SetLinkedObject(TStreamableObject *) {}
    virtual TStreamableObject *GetLineObject() const { return GetLinkedObject(); }
    virtual void SetLineObject(TStreamableObject *) {}
    virtual TLinesItem *GetLinkedItem() const { return LinkedItem(); }
    // Number under which the item is referenced in streams.
    virtual qint32 GetRefNumber() const;
    // The item number when it is neither 0 nor undefined, else the CRC-32 of DisplaySymbol.
    virtual qint32 GetIdent() const;
    virtual void SetRefNumber(qint32) {}
    virtual qint32 GetErrorLevel() const;
    virtual void SetErrorLevel(qint32) {}
    virtual qint32 GetAuxNumber() const;
    virtual void SetAuxNumber(qint32) {}
    virtual QString GetCaption() const { return GetDisplaySymbol(); }
    virtual QString GetHint() const { return GetCaption(); }
    virtual void SetCaption(const QString &) {}
    virtual void SetHint(const QString &) {}
    virtual void AddObjectLink(TLinesItem *target) {}
    virtual void UpdateLineCount() {}

    // ---- capabilities
    virtual bool CanEdit() const { return CanModify(); }
    virtual bool CanRemove() const { return true; }
    virtual bool CanModify() const { return !GetPredefinied(); }
    virtual bool HasCatalogueData() const { return false; }
    virtual void UpdateLinks() {}
    // Another object is being removed (1) or freed (2): drop references to it.
    virtual void ObjectNotification(TStreamableObject *object, qint32 operation) {}
    // Empties the item's data: the base clears the linked item when that is another item.
    virtual void Clear();
    virtual bool HasProducer() const { return false; }
    virtual void ShowInfo(QWidget *owner) {}
    virtual void CheckProducer(QWidget *form) {}
    // Modal result of the item's editing window; 2 (cancel) in the base.
    virtual qint32 Edit(QWidget *owner) { return 2; }
    virtual qint32 EditInto(QWidget *owner, TLinesItem *target) { return 2; }
    virtual QString GetLineText(qint32 line, qint32 column) const { return {}; }
    virtual qint32 GetLineStyle(qint32 line) const { return 1; }

    // ---- walks and numbering
    using TNodeCallback = void (*)(void *data, qint32 level, TLinesItem *item);
    virtual void ForEachNode(qint32 level, qint32 limit, bool skipSelf, TNodeCallback callback, void *data);
    virtual void AssignIndex(qint32 &counter);
    virtual void AssignHashId(qint32 &counter);
    virtual void AssignRefNumber(qint32 &counter);

    // ---- checks (passed on to the linked item when that is another item)
    virtual bool PreCheck() { return true; }
    virtual bool PostCheck() { return true; }
    virtual bool CheckLinks(bool &ok);
    virtual bool CheckSymbol() { return true; }
    virtual bool CheckTypeData() { return true; }
    virtual bool CheckDataEx(bool &ok, TCheckCounts &counts, TCheckCounts &counts2);
    virtual bool CheckData(bool &ok, TCheckCounts &counts);
    virtual bool CheckDataShort();
    virtual bool CheckResults(bool &ok, TCheckCounts &counts);
    virtual bool CheckResultsShort();
    virtual bool LocateError(TErrorItem *errorItem) { return false; }

    // ---- calculation
    virtual void ResetResults();
    virtual void ResetCalcState() {}
    virtual void InitCalcData();
    virtual void FreeCalcData();
    virtual bool CanCalc() { return true; }
    virtual void CalcItem() {}
    virtual void BeforeCalc() {}
    virtual void AfterCalc() {}
    virtual bool CanCalcStep(qint32 step) { return true; }
    virtual bool CalcStep(qint32 step) { return true; }
    virtual void VerifyAll(quint8 flags, TStreamableObject *target, qint32 arg, quint8 option) {}
    virtual void ProcessItem(quint8 flags, TStreamableObject *target, qint32 arg, quint8 option) {}

    // ---- lines, search, materials
    // Walks a line index over consecutive items (see the line lists).
    virtual bool LocateLine(qint32 &line, TCustomQXDBRecord *&record, TStreamableObject *&object);
    virtual bool MatchesSearchText(const QString &text, qint32 options) const { return false; }
    // Keyed search of sorted collections.
    virtual bool Search(const void *key, qint32 &index) { return false; }
    virtual void Refresh() {}
    virtual void CollectMaterials() {}
    virtual void CollectMaterials2() {}
    virtual void CollectMaterials3() {}
    virtual qint32 GetColumnOfProperty(const QString &name, qint32 kind) const { return 0; }
    virtual void DispatchToData(qint32 a, qint32 b, void *c) {}
    virtual qint32 ReservedQuery(qint32 a, qint32 b, qint32 c) { return 0; }

    // ---- non-virtual
    // The linked object when it is an item, else none.
    TLinesItem *LinkedItem() const;
    // Price with two decimals, a blank and the currency text; empty when price or currency is undefined.
    QString GetItemPriceStr() const;
    bool IsDataValid();
    bool IsDataValidFlag(bool &ok);
    bool AreResultsValid();
    void SetHasModel(bool value);
    qint32 ItemNumber() const { return FItemNumber; }

    // Program-wide unit-caption hook (the currency text is CurrencyText of lib/text/TextFunctions);
    // the library installs the default at start where none is set.
    using TUnitTextFunc = QString (*)(qint32 unitId);
    static void SetUnitTextHook(TUnitTextFunc hook);
    static TUnitTextFunc UnitTextHook();
    static void InstallDefaultTextHooks();
    static QString DefaultUnitText(qint32 unitId);

protected:
    // Clears the node's reference to this item. Descendants that keep a tree node call it from
    // their destructor, so that the tree list never reaches a freed item.
    void DetachTreeNode(TItemTreeNode *node);

    qint32 FItemNumber = 0;
};
