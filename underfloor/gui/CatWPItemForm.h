#pragma once
// The window of the three air layers: the catalogue item header (symbol and description of the
// homogeneous materials' record, no producer button, no tab set) over a read-only view of the
// explanation document "WP.html" in the program's folder "Raporty".
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

class QTextBrowser;
class TDM_CatBCMatLam;

// The explanation document (settable for tests; empty: "Raporty/WP.html" beside the program).
QString WPDocumentFileName();
void SetWPDocumentFileName(const QString &fileName);

class TF_CatWPItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    TF_CatWPItem(QObject *owner, qint32 mode, TDM_CatBCMatLam *module);
    ~TF_CatWPItem() override;

    void ArrangeControls() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // Loads the document into the view; a missing or unreadable one leaves the view empty.
    void FormShow();

    QTextBrowser *RV_Document = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<TDM_CatBCMatLam> FModule;
};
