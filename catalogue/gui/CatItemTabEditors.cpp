/*
 * Builds catalogue item editors whose pages are chosen from a tab set at the bottom of the form.
 * The constructors fill the tabs, FormCreate restores the stored one, and a later tab change runs
 * through TabChanged to ArrangeControls, which places the documents window or the blocks panel
 * over the page. Pages are found by id through FTabIds, which maps a tab's original index to its
 * id. FCreated holds back the change handler until the restored state is complete.
 */
#include "catalogue/gui/CatItemTabEditors.h"

#include "catalogue/gui/CatItemBlocks.h"
#include "catalogue/items/CatItem.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"

namespace {
const QString KTabIndex = QStringLiteral("TabIndex");
constexpr int KTabSetHeight = 24;
const QString KBasicCaption = QStringLiteral("Allgemeine Daten|Allgemeine Daten des Elements.");
// The drawings and documentation tabs carry the captions their concrete editors show.
const QString KBlocksCaption = QStringLiteral("Zeichnungen|Allgemeine Daten des Elements.");
const QString KDocCaption = QStringLiteral("Dokumentation|Technische Dokumentation des Elements.");
} // namespace

// ------------------------------------------------------------------ TF_CustomSDPTabCatItem

TF_CustomSDPTabCatItem::TF_CustomSDPTabCatItem(QObject *owner, qint32 mode, TCustomCat *cat)
    : TF_CustomSDPCatItem(owner, mode, cat)
{
    QXTabSet = new TQXTabSetExt(this);
    QXTabSet->setObjectName(QStringLiteral("QXTabSet"));
    QXTabSet->SetTabPosition(TQXTabPosition::tpBottom);
    QXTabSet->SetStyle(TTabStyle::tsFlat);
    QXTabSet->SetTabHeight(KTabSetHeight);
    QXTabSet->AllowCustomizing = true;
    SetTabsWithIds({{KBasicCaption, KBasicDataTab}, {KDocCaption, KDocTab}});
    // Filling the tabs and restoring the selection also change the tab. Until FCreated is set
    // these changes must not reach TabChanged, which could already create the documents window.
    QXTabSet->OnChange = [this](QObject *, int index) {
        if (FCreated)
            QXTabSetChange(index);
    };
}

// The settings are keyed by the object name, so a form without a name, or one whose FormCreate
// never finished, stores nothing. A selection of -1 is stored as 0 because the value is written as
// an unsigned byte.
TF_CustomSDPTabCatItem::~TF_CustomSDPTabCatItem()
{
    if (FCreated && !objectName().isEmpty()) {
        WriteSettingByte(quint8(std::max(0, QXTabSet->TabIndex())), objectName(), KTabIndex, skUserVersion);
        SaveTabSetSettings(QXTabSet, objectName(), skUserVersion);
    }
}

void TF_CustomSDPTabCatItem::SetTabsWithIds(const QList<QPair<QString, QString>> &tabs)
{
    // Both containers are emptied together, otherwise old ids would answer for new tabs. Add
    // returns a position, which is translated because the ids are keyed by the original index.
    QXTabSet->ClearTabs();
    FTabIds.clear();
    for (const auto &[caption, id] : tabs) {
        const int position = QXTabSet->Tabs().Add(caption);
        FTabIds.insert(QXTabSet->PositionToOriginalIndex(position), id);
    }
}

int TF_CustomSDPTabCatItem::TabOfId(const QString &id) const
{
    for (auto it = FTabIds.cbegin(); it != FTabIds.cend(); ++it)
        if (it.value() == id)
            return it.key();
    return -1;
}

QString TF_CustomSDPTabCatItem::SelectedTabId() const { return FTabIds.value(QXTabSet->TabIndex()); }

// The documentation tab is hidden before the stored index is tested, so an index naming it falls
// through to the nearest selectable tab from position 0. FCreated comes last, and ArrangeControls
// then does the one layout the muted handler left out.
void TF_CustomSDPTabCatItem::FormCreate()
{
    TF_CustomSDPCatItem::FormCreate();
    const int index = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    LoadTabSetSettings(QXTabSet, objectName(), skUserVersion);
    FDocTab = TabOfId(KDocTab);
    if (TTabObject *tab = FDocTab >= 0 ? QXTabSet->TabObjectOfIndex(FDocTab) : nullptr)
        tab->SetVisible(false);
    TTabObject *stored = QXTabSet->TabObjectOfIndex(index);
    if (stored && stored->Visible()) {
        QXTabSet->SetTabIndex(index);
    } else {
        QXTabSet->SelectPosition(QXTabSet->NearestSelectablePosition(0, true));
    }
    FCreated = true;
    ArrangeControls();
}

bool TF_CustomSDPTabCatItem::IsDocTabSelected() const
{
    return FDocTab >= 0 && QXTabSet->TabIndex() == FDocTab;
}

void TF_CustomSDPTabCatItem::UpdateDocItems()
{
    // A placed window is refreshed only while its tab is selected; one without a parent is
    // refreshed regardless. Without an edited item it receives a null document list.
    if (!FDocItems || !(IsDocTabSelected() || !FDocItems->parent()))
        return;
    TCatItem *item = GetEditedItem();
    SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
}

void TF_CustomSDPTabCatItem::ArrangeControls()
{
    if (!QXTabSet)
        return;
    // For a form of 400 by 300 the tab set starts at y 276 and the documents window gets 392 by
    // 270 pixels at (4, 2).
    QXTabSet->setGeometry(0, height() - KTabSetHeight, width(), KTabSetHeight);
    if (IsDocTabSelected()) {
        NotifyOwnerForm(1);
        if (FDocItems) {
            FDocItems->setGeometry(4, 2, width() - 8, QXTabSet->y() - 6);
            FDocItems->show();
            FDocItems->raise();
        }
    } else {
        NotifyOwnerForm(0);
        if (FDocItems)
            FDocItems->hide();
    }
}

void TF_CustomSDPTabCatItem::TabChanged()
{
    // The window must exist before UpdateDocItems, which returns at once without it. Later visits
    // to the tab reuse it.
    if (IsDocTabSelected() && !FDocItems) {
        FDocItems = NewDocItemsWindow(this);
        FDocItems->setGeometry(4, 2, width() - 8, QXTabSet->y() - 6);
        FDocItems->show();
    }
    if (IsDocTabSelected())
        UpdateDocItems();
    ArrangeControls();
}

void TF_CustomSDPTabCatItem::QXTabSetChange(int) { TabChanged(); }

// ------------------------------------------------------------------ TF_CustomSDPPicBloTabCatItem

TF_CustomSDPPicBloTabCatItem::TF_CustomSDPPicBloTabCatItem(QObject *owner, qint32 mode, TCustomCat *cat)
    : TF_CustomSDPPicTabCatItem(owner, mode, cat)
{
    // Replaces the two tabs set by the base constructor. FCreated is still false here, so
    // selecting tab 0 below runs no page change.
    SetTabsWithIds({{KBasicCaption, KBasicDataTab}, {KBlocksCaption, KBlocksTab}, {KDocCaption, KDocTab}});
    if (TTabObject *blocks = QXTabSet->TabObjectOfIndex(TabOfId(KBlocksTab)))
        blocks->SetVisible(false);
    QXTabSet->SetTabIndex(0);
}

void TF_CustomSDPPicBloTabCatItem::FormCreate()
{
    // The base call already arranges the controls, but FBlocks is still null then, so the layout
    // is repeated once the panel exists.
    TF_CustomSDPPicTabCatItem::FormCreate();
    FBlocks = new TF_CatItemBlocks(this);
    const std::array<TCustomQXField *, 3> fields = GetBlockFields();
    FBlocks->SetFields(fields[0], fields[1], fields[2]);
    FBlocks->setParent(this, Qt::Widget);
    ArrangeControls();
}

bool TF_CustomSDPPicBloTabCatItem::IsBlocksTabSelected() const { return SelectedTabId() == KBlocksTab; }

void TF_CustomSDPPicBloTabCatItem::ArrangeControls()
{
    if (FBlocks) {
        // The panel fills the space between the picture's top, or the description's lower edge,
        // and the tabs: height 300, top 120 and tabs of 24 leave 156. On a very low form the
        // height stops at 0.
        const int top = Pic_CatItem ? Pic_CatItem->y() : MB_Description->geometry().bottom() + 2;
        const int tabHeight = QXTabSet ? QXTabSet->height() : 0;
        FBlocks->setGeometry(0, top, width() - 8, std::max(0, height() - top - tabHeight));
        FBlocks->setVisible(IsBlocksTabSelected());
        if (FBlocks->isVisible())
            FBlocks->raise();
    }
    TF_CustomSDPPicTabCatItem::ArrangeControls();
}

void TF_CustomSDPPicBloTabCatItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    if (FBlocks)
        FBlocks->ShowItemBlocks(item);
    TF_CustomSDPPicTabCatItem::ItemSelChange(sender, item, flag);
    // The documents are refreshed last, after the base has handled the new item, because
    // UpdateDocItems asks GetEditedItem and not the item passed in.
    UpdateDocItems();
}
