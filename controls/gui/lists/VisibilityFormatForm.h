#pragma once
// The view-format editor: a tree list with one row per node of a view format and one check-box
// column per output device, with the actions that choose and keep named styles. Host windows
// embed it and set the format and the events. A row refers to its node by its index path from the
// root, so no row holds a pointer that could dangle; nodes hidden in the dialog are left out.
#include "controls/gui/forms/BarForm.h"

#include <QAction>
#include <QList>
#include <functional>

class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomItemViewFormat;

class TF_VisibilityFormat : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_VisibilityFormat(QObject *owner = nullptr);
    ~TF_VisibilityFormat() override;

    TCustomItemViewFormat *Format() const { return FFormat; }
    // Sets the root node being edited and fills the tree list.
    void SetFormat(TCustomItemViewFormat *format);

    std::function<void(QObject *sender)> OnApply;
    std::function<void(QObject *sender)> OnStyleApplied;
    std::function<void(QObject *sender, TCustomItemViewFormat *format)> OnFormatFocused;

    QTreeWidget *QXcx_TreeList = nullptr;
    QToolBar *ToolBar = nullptr;
    QAction *act_EditSelectFormat = nullptr;
    QAction *act_AddStyle = nullptr;
    QAction *act_applyFormat = nullptr;
    QAction *act_MultiLine = nullptr;
    QAction *act_FullCollapse = nullptr;
    QAction *act_FullExpand = nullptr;
    QAction *act_FullExpandNode = nullptr;
    QAction *act_FullCollapseNode = nullptr;

    // The columns: the description, the device columns (all, screen, printer, file, spreadsheet,
    // none) and the additional value.
    enum TColumn { C_Description, C_IVAll, C_IVScreen, C_IVPrinter, C_IVFile, C_IVExcel, C_IVNo, C_IVAdd };
    static constexpr int KFirstDeviceColumn = C_IVAll;
    static constexpr int KDeviceColumns = C_IVNo - C_IVAll + 1;
    // The node of a row (none for a row that is gone).
    TCustomItemViewFormat *NodeOfRow(const QTreeWidgetItem *row) const;
    // Rereads every row from its node.
    void RefreshRows();

private:
    void FillRows(QTreeWidgetItem *parentRow, TCustomItemViewFormat *node, const QList<int> &path);
    void RefreshRow(QTreeWidgetItem *row);
    void QXcx_TreeListEditValueChanged(QTreeWidgetItem *row, int column);
    void FocusChanged(QTreeWidgetItem *row);
    void UpdateActions();
    void SetMultiLine(bool on);
    void LoadLayout();
    void SaveLayout();
    void Apply();

    TCustomItemViewFormat *FFormat = nullptr;
    bool FFilling = false;
};
