#pragma once
// The tabbed producer editors: a bottom tab set with general data and the item's technical
// documents (TF_CustomSDPTabCatItem), the intermediate base of editors with a picture and the one
// that adds the blocks tab with the blocks panel (TF_CustomSDPPicBloTabCatItem).
//
// Tabs carry ids ("TI_BASICDATA", "TI_BLOCKS", "TI_PDFDOCUMENTATION"). The documentation tab is
// hidden at creation (concrete editors show it for items with documents); a stored tab index
// that names a hidden tab opens the first tab. The documents window is made the first time the
// documentation tab is chosen.
#include "catalogue/gui/CatItemBlocks.h"
#include "catalogue/gui/CatItemEditors.h"

#include <QHash>


class TF_CustomSDPTabCatItem : public TF_CustomSDPCatItem {
    Q_OBJECT
public:
    static inline const QString KBasicDataTab = QStringLiteral("TI_BASICDATA");
    static inline const QString KBlocksTab = QStringLiteral("TI_BLOCKS");
    static inline const QString KDocTab = QStringLiteral("TI_PDFDOCUMENTATION");

    TF_CustomSDPTabCatItem(QObject *owner, qint32 mode, TCustomCat *cat);
    ~TF_CustomSDPTabCatItem() override;

    void FormCreate() override;
    bool IsDocTabSelected() const;
    // Refreshes the documents window while it is in use (or not yet placed).
    void UpdateDocItems();
    void ArrangeControls() override;
    virtual void TabChanged();
    void QXTabSetChange(int index);

    // The stable index of a tab id, -1 when none; the id of the selected tab.
    int TabOfId(const QString &id) const;
    QString SelectedTabId() const;
    // Replaces the tabs: caption|hint and id each.
    void SetTabsWithIds(const QList<QPair<QString, QString>> &tabs);

    TQXTabSetExt *QXTabSet = nullptr;

protected:
    QHash<int, QString> FTabIds;
    int FDocTab = -1;
    bool FCreated = false;
};

class TF_CustomSDPPicTabCatItem : public TF_CustomSDPTabCatItem {
    Q_OBJECT
public:
    using TF_CustomSDPTabCatItem::TF_CustomSDPTabCatItem;
};

class TF_CustomSDPPicBloTabCatItem : public TF_CustomSDPPicTabCatItem {
    Q_OBJECT
public:
    TF_CustomSDPPicBloTabCatItem(QObject *owner, qint32 mode, TCustomCat *cat);

    void FormCreate() override;
    bool IsBlocksTabSelected() const;
    void ArrangeControls() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;

    TF_CatItemBlocks *BlocksPanel() const { return FBlocks.data(); }
    // The editor's picture control (set by the concrete editors); the blocks panel starts at its top.
    QPointer<QWidget> Pic_CatItem;

private:
    QPointer<TF_CatItemBlocks> FBlocks;
};
