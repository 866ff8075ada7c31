#pragma once
// The label style editor: the style's fields in a list, a live preview of the label built by
// dragging fields from the list into the preview (rows above and below the shelf and the side
// column), moving preview controls, or dropping them outside or on the list to take them away;
// the bound controls edit the current field (text before and after, hiding, caption, units) and
// its row (alignment, frame, spaces, whole-row frame).
#include "catalogue/gui/CatItemForm.h"
#include "graph/LabelStyleEditing.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QScrollArea;
class TCatLabelStyleItem;
class TQXDBCheckBox;
class TQXDBEdit;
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
    void SetStyle(TCatLabelStyleItem *style);
    TCatLabelStyleItem *Style() const { return FStyle; }

    QLabel *L_Items = nullptr, *L_Oreview = nullptr;
    TLabelFieldList *LB_Items = nullptr;
    QScrollArea *ScrollBox = nullptr;
    TLabelPreview *PaintBox = nullptr;
    QGroupBox *GB_Item = nullptr, *GB_RowItem = nullptr;
    TQXDBEdit *ED_TextBefore = nullptr, *ED_TextAfter = nullptr, *CB_Align = nullptr, *ED_BorderStyle = nullptr;
    TQXDBCheckBox *QXDBCheckBox1 = nullptr, *QXDBCheckBox2 = nullptr, *QXDBCheckBox3 = nullptr,
                  *CB_DelBeginAndEndSpaces = nullptr, *CB_WholeRowBorder = nullptr;

    // ---- editor state and operations (the preview and the list call them)
    TLabelEditorMarks &Marks() { return FMarks; }
    TLabelRow *CurrentRow() const { return FCurrentRow; }
    QPoint Origin() const { return {FOx, FOy}; }
    const TLabelLayoutConstants &Constants() const { return FConstants; }
    // Normalises the rows and lays the preview out again.
    void LayoutPreview();
    void SetCurrentControl(TLabelFieldControl *control);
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

private:
    void ListClicked();
    void SetCurrentRow(TLabelRow *row);

    // Gives the style back its real record and fields.
    void ReleaseStyle();
    TCatLabelStyleItem *FStyle = nullptr;
    // The sample record the preview composes its texts from (one string field per field).
    std::unique_ptr<QObject> FSampleOwner;
    TLabelEditorMarks FMarks;
    TLabelRow *FCurrentRow = nullptr;
    TLabelLayoutConstants FConstants;
    qint32 FOx = 40, FOy = 100;
};

// Makes every label-style catalogue set up from now on edit its styles in TF_CatLabelStyleItem.
void InstallLabelStyleEditor();
