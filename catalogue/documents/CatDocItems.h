#pragma once
// Documents of catalogue items: the entries of the documents catalogue (a tree stored as a flat
// list with levels), catalogue items that own a list of documents, a document that can stand for a
// documents-catalogue entry ("<Symbol>"), and the program's documents-catalogue module.
//
// TCatDocViewerItem stores its record, an int32 count and the shown documents only (visible, with
// a caption that is not blank).
#include "catalogue/documents/DocItem.h"
#include "catalogue/items/CatItemLayers.h"

#include <QPointer>
#include <memory>

class TCat;
class TObjectCollection;

// A document of a list; "<AB>" stands for entry AB of the documents catalogue.
class TDocItem : public TDocItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDocItem();
    ~TDocItem() override;
    // The documents-catalogue entry of the symbol between the angle brackets; none otherwise.
    TCatItem *GetCatItem() const override;
};

// An entry of the documents catalogue.
class TCatDocItem : public TSDPCatItem {
    Q_GADGET
    Q_PROPERTY(quint16 TreeLevel READ GetTreeLevel WRITE SetTreeLevel)
    ZRG_LINES_ITEM()
public:
    TCatDocItem();
    ~TCatDocItem() override;
    quint16 GetTreeLevel() const override { return FTreeLevel; }
    void SetTreeLevel(quint16 value) override { FTreeLevel = value; }
    void PropagateHook() override {}

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint16 FTreeLevel = 0;
};

// A catalogue item that owns a list of documents.
class TCatDocViewerItem : public TSDPCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDocViewerItem();
    ~TCatDocViewerItem() override;
    // The documents (owned).
    TObjectCollection *GetDocItems() const override { return FDocs.get(); }
    // Takes ownership.
    void AddDocItem(TDocItem *item);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    // The documents are not copied: the copy is a plain catalogue item.
    TStreamableObject *NewCopyTarget() override;
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<TObjectCollection> FDocs;
};

// The documents catalogue (catalogue/documents/CatDocModule).
class TDM_CatDoc;
// The shell's documents catalogue; none until the shell sets it.
TDM_CatDoc *DM_CatDoc();
void SetDM_CatDoc(TDM_CatDoc *module);

// The signatures of documentation catalogue files.
class TFileVerInfo;
TFileVerInfo &DocCatalogueFileVerInfo();

// The open-file dialog of documents: title, filter and default extensions.
QString DocumentFileDialogTitle();
QString DocumentFileDialogFilter();
QString DocumentFileDialogDefaultExt();
