#pragma once
// The label style editor: the style's fields in a list, a live preview of the label built by
// dragging fields from the list into the preview (rows above and below the shelf and the side
// column), moving preview controls, or dropping them outside or on the list to take them away;
// the bound controls edit the style (symbol, description, display style, predefined), the current
// field (text before and after with special characters, hiding, caption, units) and its row
// (alignment, frame, spaces, whole-row frame). A panel shows the hint of the chosen field.
#include "catalogue/gui/CatItemForm.h"
#include "graph/module/LabelStyleEditing.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TCatLabelStyleItem;
class TCustomLayer;
class TLookUpList;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TQXDBMemo;
class TF_CatLabelStyleItem;

// The field list: drags its fields, takes preview controls back.
class TLabelFieldList : public QListWidget {
public:
    explicit TLabelFieldList(TF_CatLabelStyleItem *form);
    // A drop on the list: a preview control leaves the style; anything else is refused.
    bool TakeDrop(const QMimeData *data);

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TF_CatLabelStyleItem *FForm;
};

// The preview of the label.
class TLabelPreview : public QWidget {
public:
    explicit TLabelPreview(TF_CatLabelStyleItem *form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TF_CatLabelStyleItem *FForm;
    QPoint FPressAt;
    bool FPressed = false;
};

class TF_CatLabelStyleItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    static constexpr const char *KFieldMime = "application/x-zrg-label-field";
    static constexpr const char *KControlMime = "application/x-zrg-label-control";

    TF_CatLabelStyleItem(QObject *owner, TCustomCat *cat);
    ~TF_CatLabelStyleItem() override;

    // Loads the style into the editor (none empties it).
    void LoadStyleIntoEditor(TCatLabelStyleItem *style);
    TCatLabelStyleItem *Style() const { return FStyle; }

    QLabel *L_Items = nullptr, *L_Oreview = nullptr, *L_DisplayStyle = nullptr, *L_Symbol = nullptr,
           *L_Description = nullptr, *L_TextBefore = nullptr, *L_TextAfter = nullptr, *L_Align = nullptr,
           *L_BorderStyle = nullptr, *L_Hint = nullptr;
    TLabelFieldList *LB_Items = nullptr;
    QScrollArea *ScrollBox = nullptr;
    TLabelPreview *PaintBox = nullptr;
    TQXDBLookUpComboBox *CB_DisplayStyle = nullptr, *CB_Align = nullptr, *ED_BorderStyle = nullptr;
    TQXDBEdit *ED_Symbol = nullptr;
    TQXDBMemo *MB_Description = nullptr;
    QFrame *P_Hint = nullptr;
    QGroupBox *GB_Item = nullptr, *GB_RowItem = nullptr;
    TQXDBEdit *ED_TextBefore = nullptr, *ED_TextAfter = nullptr;
    TQXDBCheckBox *CB_Predefinied = nullptr, *QXDBCheckBox1 = nullptr, *QXDBCheckBox2 = nullptr,
                  *QXDBCheckBox3 = nullptr, *CB_DelBeginAndEndSpaces = nullptr, *CB_WholeRowBorder = nullptr;
    TLookUpList *LookUpList1 = nullptr;
    QPushButton *Btn_EditLayer = nullptr;

    // The layer whose font and colours the preview uses and the layer button edits (none: the
    // preview's own font; the editor attaches none itself).
    void SetLabelLayer(TCustomLayer *layer);
    TCustomLayer *LabelLayer() const { return FLabelLayer; }
    // A special character chosen in the list: into the text after the field when that edit has
    // the focus, else into the text before it, at the caret.
    void LookUpList1SetText(const QString &text);

    // ---- editor state and operations (the preview and the list call them)
    TLabelEditorMarks &Marks() { return FMarks; }
    TLabelRow *CurrentRow() const { return FCurrentRow; }
    QPoint Origin() const { return {FOx, FOy}; }
    const TLabelLayoutConstants &Constants() const { return FConstants; }
    // Normalises the rows and lays the preview out again.
    void LayoutPreview();
    void SetCurrentControl(TLabelFieldControl *control);
    // A control clicked in the preview: current, its field chosen in the list, its hint shown.
    void SelectControl(TLabelFieldControl *control);
    void SetControlUnderMouse(TLabelFieldControl *control);
    // The field item of a list entry (none for no entry).
    TLabelFieldItem *ListItem(int row) const;
    // A drop of a list field (item) or of a preview control (control) at a preview point.
    void DropAt(const QPoint &point, TLabelFieldControl *control, TLabelFieldItem *item);
    void RemoveControlFromStyle(TLabelFieldControl *control);
    // The drop place the preview shows its marker at.
    TLabelDropPlace Marker;
    // The preview control being dragged.
    TLabelFieldControl *Dragged = nullptr;
    void PaintPreview(QPainter &painter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LB_ItemsClick();
    void SetCurrentRow(TLabelRow *row);
    // The list entry of a field item (-1 when it is not listed).
    int ListRowOf(const TLabelFieldItem *item) const;
    // The hint panel shows the field's hint without markup.
    void ShowFieldHint(const TLabelFieldItem *item);
    // The field and row controls are enabled only while their records are bound, and show the
    // bound object's values.
    void FollowBoundRecords();
    // An edit hands its text to its field; the preview follows.
    void QXDBEdit2KeyDown(TQXDBEdit *edit);
    void Btn_EditLayerClick();
    // The preview's font, pen and brush (the label layer's when there is one).
    void SetPreviewTools(QPainter &painter) const;

    // Gives the style back its real record and fields.
    void ReleaseStyle();
    TCatLabelStyleItem *FStyle = nullptr;
    // Expired once the style shown is freed (the catalogue window frees its working copies).
    std::weak_ptr<const void> FStyleLife;
    // The sample record the preview composes its texts from (one string field per field).
    std::unique_ptr<QObject> FSampleOwner;
    TLabelEditorMarks FMarks;
    TLabelRow *FCurrentRow = nullptr;
    TLabelLayoutConstants FConstants;
    qint32 FOx = 40, FOy = 100;
    TCustomLayer *FLabelLayer = nullptr;
};

// Makes every label-style catalogue set up from now on edit its styles in TF_CatLabelStyleItem.
void InstallLabelStyleEditor();
