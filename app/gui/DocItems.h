#pragma once
// The documents window of a catalogue item: the documentation browser filling its bottom panel.
// Item windows hand it the item's documents; the table of entries is not shown here.
#include "controls/gui/forms/BarForm.h"

class TF_DocPDFViewer;
class TObjectCollection;

class TF_DocItems : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_DocItems(QObject *owner = nullptr);
    ~TF_DocItems() override;

    // Keeps the collection (owned by the caller) and rebuilds the browser's tree.
    void SetDocItems(const TObjectCollection *docs);
    const TObjectCollection *DocItems() const { return FDocs; }

    QWidget *P_Bottom = nullptr;
    TF_DocPDFViewer *DocViewer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const TObjectCollection *FDocs = nullptr;
    bool FShown = false;
};
