#pragma once
// The dialog component that opens the catalogue tree windows instead of the list windows, with
// the settings of those windows (tree depth, columns record, expansion, layout). It opens them
// through CatWindowRunners().TreeSimple/TreeExtended, falling back to the list windows while those
// are not installed.
#include "catalogue/modules/CatDlg.h"
#include "controls/TreeListCore.h"

#include <functional>

class TQXDBRecord;

enum class TCatItemsListStyle : quint8 { clisStandard, clisTree };
enum class TCatFormDisplayMode : quint8 { cfdm_ListLeft, cfdm_ListTop, cfdm_ListAll };
enum TTreeListDisplayOption : quint8 { tlAutosize, tlWordWrap, tlStoreColumnsVisibility, tlStoreColumsWidth, tlEditing };
using TTreeListDisplayOptions = quint8;
constexpr TTreeListDisplayOptions TreeListOption(TTreeListDisplayOption o) { return quint8(1u << o); }

class TCatDlgTreeList : public TCatDlg {
    Q_OBJECT
    Q_PROPERTY(qint32 MaxDisplayTreeLevel READ GetMaxDisplayTreeLevel WRITE SetMaxDisplayTreeLevel)
    Q_PROPERTY(bool ShowUnits READ GetShowUnits WRITE SetShowUnits)
    Q_PROPERTY(bool DragEnabled READ GetDragEnabled WRITE SetDragEnabled)
    Q_PROPERTY(qint32 ExpandLevel READ GetExpandLevel WRITE SetExpandLevel)
    Q_PROPERTY(quint32 SelectableMaxLevelItems READ GetSelectableMaxLevelItems WRITE SetSelectableMaxLevelItems)
    Q_PROPERTY(TCatItemsListStyle ItemsListStyle READ GetItemsListStyle WRITE SetItemsListStyle)
    Q_PROPERTY(TTreeListGraphPaintStyle GraphPaintStyle READ GetGraphPaintStyle WRITE SetGraphPaintStyle)
    Q_PROPERTY(TCatFormDisplayMode DefaultCatFormDisplayMode READ GetDefaultCatFormDisplayMode WRITE
                   SetDefaultCatFormDisplayMode)
    Q_PROPERTY(quint8 TreeListDisplayOptions READ GetTreeListDisplayOptions WRITE SetTreeListDisplayOptions)
public:
    static constexpr TTreeListDisplayOptions KDefaultTreeListDisplayOptions =
        TreeListOption(tlAutosize) | TreeListOption(tlStoreColumsWidth);

    explicit TCatDlgTreeList(QObject *owner = nullptr);
    ~TCatDlgTreeList() override;

    qint32 GetMaxDisplayTreeLevel() const { return FMaxDisplayTreeLevel; }
    void SetMaxDisplayTreeLevel(qint32 v) { FMaxDisplayTreeLevel = v; }
    // The record whose fields are the columns of the tree windows (cleared when it goes).
    TQXDBRecord *GetQXDBColumnsRecord() const;
    void SetQXDBColumnsRecord(TQXDBRecord *record);
    TCatItemsListStyle GetItemsListStyle() const { return FItemsListStyle; }
    void SetItemsListStyle(TCatItemsListStyle v) { FItemsListStyle = v; }
    bool GetShowUnits() const { return FShowUnits; }
    void SetShowUnits(bool v) { FShowUnits = v; }
    bool GetDragEnabled() const { return FDragEnabled; }
    void SetDragEnabled(bool v) { FDragEnabled = v; }
    TTreeListGraphPaintStyle GetGraphPaintStyle() const { return FGraphPaintStyle; }
    void SetGraphPaintStyle(TTreeListGraphPaintStyle v) { FGraphPaintStyle = v; }
    // The expansion applied after every fill: 0 none, n the nodes below display level n, -1 all.
    // Any negative value is stored as -1; a change is applied at once to the shown window's tree.
    qint32 GetExpandLevel() const { return FExpandLevel; }
    void SetExpandLevel(qint32 value);
    // Bits 0..31: the item levels that may be chosen.
    quint32 GetSelectableMaxLevelItems() const { return FSelectableMaxLevelItems; }
    void SetSelectableMaxLevelItems(quint32 v) { FSelectableMaxLevelItems = v; }
    TCatFormDisplayMode GetDefaultCatFormDisplayMode() const { return FDefaultCatFormDisplayMode; }
    void SetDefaultCatFormDisplayMode(TCatFormDisplayMode v) { FDefaultCatFormDisplayMode = v; }
    TTreeListDisplayOptions GetTreeListDisplayOptions() const { return FTreeListDisplayOptions; }
    void SetTreeListDisplayOptions(TTreeListDisplayOptions v) { FTreeListDisplayOptions = v; }
    bool HasTreeListDisplayOption(TTreeListDisplayOption o) const { return FTreeListDisplayOptions & TreeListOption(o); }

    // The expansion a catalogue's trees get after a fill: the ExpandLevel of the catalogue's dialog
    // for its display mode when that is a tree dialog, else -1 (everything).
    static qint32 ExpandLevelFor(const TCustomCat *cat);

    // The window class of the extended tree window: the handler may name a maker of another
    // window (given owner and dialog); none means the editable tree window.
    using TCatTreeFormFactory = std::function<QObject *(QObject *owner, TCatDlg *dlg)>;
    std::function<void(QObject *sender, TCatTreeFormFactory &formClass)> OnGetCatTreeFormClass;

    void FocusShownList() override;
    void LocateSymbol(const QString &symbol) override;
    void LocateSymbolOfClass(const QString &symbol, const QMetaObject *itemClass) override;
    // The tree browser window for embedding into a parent form; none while the window layer has
    // not installed it.
    QObject *CreateTreeForm(QObject *parentForm);

protected:
    // With clisTree the tree windows (when the window layer installed them), else the list windows.
    const TRunner &SimpleRunner() const override;
    const TRunner &ExtendedRunner() const override;

private:
    qint32 FMaxDisplayTreeLevel = 0;
    QPointer<QObject> FColumnsRecord;
    TCatItemsListStyle FItemsListStyle = TCatItemsListStyle::clisTree;
    bool FShowUnits = false;
    bool FDragEnabled = false;
    TTreeListGraphPaintStyle FGraphPaintStyle = TTreeListGraphPaintStyle::tlgp_Glyph;
    qint32 FExpandLevel = 0;
    quint32 FSelectableMaxLevelItems = 0;
    TCatFormDisplayMode FDefaultCatFormDisplayMode = TCatFormDisplayMode::cfdm_ListLeft;
    TTreeListDisplayOptions FTreeListDisplayOptions = KDefaultTreeListDisplayOptions;
};
