/*
 * A window for editing one label style: a list of the available fields, a preview that takes
 * fields by drag and drop, and controls bound to the records R_CatItem, R_Item and R_Row of the
 * label style data module. LoadStyleIntoEditor takes a style in and puts sample fields in place of
 * its real ones, and ReleaseStyle has to undo that before another style is taken or the window
 * goes. A choice in the list or the preview ends in SetCurrentControl, which links the records to
 * the chosen field and its row. Edits and drops end in LayoutPreview, which tidies the rows,
 * measures the label and asks for a repaint. The marks, the current row and the dragged control
 * are plain pointers into the style, so they are dropped before the objects behind them are
 * removed.
 */
#include "graph/gui/CatLabelStyleItemForm.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "graph/objects/CustomLayer.h"
#include "graph/module/DM_Graph.h"
#include "graph/module/CatLabelStyleItem.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "records/gui/LookUpList.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 KCaption = 3406, KItems = 3407, KPreview = 3411, KItemLook = 3412, KRowLook = 3420;
constexpr qint64 KPredefined = 3555, KHideIfEmpty = 3556, KTabCaption = 3557, KUnits = 3558, KEditLayer = 3559,
                 KTrimSpaces = 3560, KWholeRow = 3561;

// Texts are composed from the sample fields while the guard lives (not for an orphaned style).
class TSampleFields {
public:
    // The constructor and the destructor make the same call, so the second swap undoes the first.
    // Two guards alive at once on one style would cancel each other and show the real fields in
    // the inner scope.
    explicit TSampleFields(TCatLabelStyleItem *style) : FStyle(style && !style->IsOrphan() ? style : nullptr)
    {
        if (FStyle)
            FStyle->SwapFields();
    }
    ~TSampleFields()
    {
        if (FStyle)
            FStyle->SwapFields();
    }
    // A copy would swap once more on its destruction and leave the style with the wrong fields.
    TSampleFields(const TSampleFields &) = delete;
    TSampleFields &operator=(const TSampleFields &) = delete;

private:
    TCatLabelStyleItem *FStyle;
};

// A hint as plain text: without glossary links and inline codes.
QString PlainHint(const QString &hint) { return MarkupToUnicode(StripMarkup(hint), true); }

bool FromList(const QMimeData *data) { return data && data->hasFormat(QLatin1String(TF_CatLabelStyleItem::KFieldMime)); }
bool FromPreview(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(TF_CatLabelStyleItem::KControlMime));
}

} // namespace

// ------------------------------------------------------------------ field list

TLabelFieldList::TLabelFieldList(TF_CatLabelStyleItem *form) : QListWidget(form), FForm(form)
{
    setObjectName(QStringLiteral("LB_Items"));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

// The dragged data is the row number as decimal text, for example "3" for the fourth entry; the
// preview turns it back into an item through ListItem. The action is a copy, because a field stays
// in the list when it is placed in the label.
void TLabelFieldList::startDrag(Qt::DropActions)
{
    if (currentRow() < 0)
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(TF_CatLabelStyleItem::KFieldMime), QByteArray::number(currentRow()));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void TLabelFieldList::dragEnterEvent(QDragEnterEvent *event)
{
    // Only controls from the preview are taken. An entry of the list itself is refused, so
    // dragging within the list does not reorder it.
    if (FromPreview(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLabelFieldList::dragMoveEvent(QDragMoveEvent *event)
{
    if (FromPreview(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The data of a preview drag is empty and only its format counts; the control itself is in the
// form's Dragged. That pointer is cleared after the removal so that nothing uses it again.
bool TLabelFieldList::TakeDrop(const QMimeData *data)
{
    if (!FromPreview(data))
        return false;
    FForm->RemoveControlFromStyle(FForm->Dragged);
    FForm->Dragged = nullptr;
    return true;
}

void TLabelFieldList::dropEvent(QDropEvent *event)
{
    if (TakeDrop(event->mimeData()))
        event->acceptProposedAction();
}

// ------------------------------------------------------------------ preview

TLabelPreview::TLabelPreview(TF_CatLabelStyleItem *form) : QWidget(form), FForm(form)
{
    setObjectName(QStringLiteral("PaintBox"));
    // Without tracking, moves would arrive only while a button is held, and neither the highlight
    // nor the tool tip would follow the mouse.
    setMouseTracking(true);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TLabelPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    FForm->PaintPreview(painter);
}

void TLabelPreview::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A drag needs a press that chose a control, the left button still held, and enough distance
    // counted as horizontal plus vertical way. With a start distance of 10, a move of 6 right and
    // 4 down is enough.
    if (FPressed && (event->buttons() & Qt::LeftButton) && FForm->Marks().UnderMouse()
        && (at - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the drag, so that one press starts one drag at most.
        FPressed = false;
        // Set before the drag runs, because the drop handlers read the control from here.
        FForm->Dragged = FForm->Marks().UnderMouse();
        auto *data = new QMimeData;
        data->setData(QLatin1String(TF_CatLabelStyleItem::KControlMime), QByteArray());
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        // exec returns when the drag is over. By then a drop may have moved or removed the
        // control, so the pointer is cleared and the handler leaves without the hover work below.
        FForm->Dragged = nullptr;
        return;
    }
    TLabelFieldControl *control = nullptr;
    if (TCatLabelStyleItem *style = FForm->Style())
        if (TLabelRow *row = style->RowAt(at))
            control = row->ControlAt(at);
    FForm->SetControlUnderMouse(control);
    const TLabelFieldItem *item = control ? control->GetLabelField() : nullptr;
    setToolTip(item && item->GetField() ? PlainHint(item->GetField()->GetHint()) : QString());
}

void TLabelPreview::mousePressEvent(QMouseEvent *event)
{
    // Disarmed first, so that the call of mouseMoveEvent below cannot start a drag from an earlier
    // press.
    FPressed = false;
    if (event->button() != Qt::LeftButton)
        return;
    // Finds the control at the pressed point, since the last move may have been elsewhere or
    // before the layout changed.
    mouseMoveEvent(event);
    if (TLabelFieldControl *control = FForm->Marks().UnderMouse()) {
        FForm->SelectControl(control);
        FPressAt = event->position().toPoint();
        FPressed = true;
    }
}

void TLabelPreview::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag starts only while the button that chose the control is held.
    FPressed = false;
    QWidget::mouseReleaseEvent(event);
}

void TLabelPreview::dragEnterEvent(QDragEnterEvent *event)
{
    if (FromList(event->mimeData()) || FromPreview(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLabelPreview::dragMoveEvent(QDragMoveEvent *event)
{
    TCatLabelStyleItem *style = FForm->Style();
    if (!style) {
        event->ignore();
        return;
    }
    const TLabelDropPlace place = FindDropPlace(*style, FForm->Constants(), FForm->Origin().x(),
                                                     FForm->Origin().y(), event->position().toPoint());
    // Repaints only when the insertion place changes, not at each move of the mouse.
    if (!(place == FForm->Marker)) {
        FForm->Marker = place;
        update();
    }
    // Without a place a preview control is still taken: dropping it there removes it.
    if (place.Valid || FromPreview(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLabelPreview::dragLeaveEvent(QDragLeaveEvent *)
{
    // The drag left the preview, so the insertion marker has to vanish; an empty place is not
    // painted.
    FForm->Marker = TLabelDropPlace();
    update();
}

void TLabelPreview::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (FromPreview(data)) {
        // DropAt gets either a control to move or a list item to add, the other one being null. It
        // finds the place from the drop point itself and does not rely on the marker.
        FForm->DropAt(event->position().toPoint(), FForm->Dragged, nullptr);
        FForm->Dragged = nullptr;
    } else if (FromList(data)) {
        FForm->DropAt(event->position().toPoint(), nullptr,
                      FForm->ListItem(data->data(QLatin1String(TF_CatLabelStyleItem::KFieldMime)).toInt()));
    } else {
        return;
    }
    // The repaint that DropAt asked for runs later and so already finds the marker gone.
    FForm->Marker = TLabelDropPlace();
    event->acceptProposedAction();
}

// ------------------------------------------------------------------ window

TF_CatLabelStyleItem::TF_CatLabelStyleItem(QObject *owner, TCustomCat *cat) : TCustomCatItemForm0(owner, 0, cat)
{
    setObjectName(QStringLiteral("F_CatLabelStyleItem"));
    setWindowTitle(LoadNumberedText(KCaption));
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    dm.AttachLookUps();
    auto *main = new QHBoxLayout(this);

    // The field list and the hint of the chosen field.
    auto *left = new QVBoxLayout;
    L_Items = new QLabel(LoadNumberedText(KItems), this);
    L_Items->setObjectName(QStringLiteral("L_Items"));
    LB_Items = new TLabelFieldList(this);
    P_Hint = new QFrame(this);
    P_Hint->setObjectName(QStringLiteral("P_Hint"));
    P_Hint->setFrameShape(QFrame::StyledPanel);
    P_Hint->setAutoFillBackground(true);
    P_Hint->setBackgroundRole(QPalette::ToolTipBase);
    L_Hint = new QLabel(P_Hint);
    L_Hint->setObjectName(QStringLiteral("L_Hint"));
    L_Hint->setWordWrap(true);
    L_Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Hint->setForegroundRole(QPalette::ToolTipText);
    auto *hint = new QVBoxLayout(P_Hint);
    hint->setContentsMargins(4, 4, 4, 4);
    hint->addWidget(L_Hint);
    P_Hint->setMinimumHeight(4 * fontMetrics().height());
    left->addWidget(L_Items);
    left->addWidget(LB_Items, 1);
    left->addWidget(P_Hint);
    main->addLayout(left, 1);

    // The helpers create a control, name it and bind it to its field. They take the parent as an
    // argument because some controls lie in the window and others in one of its group boxes.
    const auto edit = [](QWidget *parent, TCustomQXField *field, const char *name) {
        auto *e = new TQXDBEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->SetBoundField(field);
        return e;
    };
    const auto combo = [](QWidget *parent, TCustomQXField *field, const char *name) {
        auto *c = new TQXDBLookUpComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->SetBoundField(field);
        return c;
    };
    const auto check = [](QWidget *parent, TCustomQXField *field, const char *name, qint64 caption) {
        auto *c = new TQXDBCheckBox(parent);
        c->setObjectName(QLatin1String(name));
        // The window's own caption, not the field's.
        c->SetFieldCaption(false);
        c->SetCaption(LoadNumberedText(caption));
        c->SetBoundField(field);
        c->setMinimumHeight(c->fontMetrics().height() + 6);
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(LoadNumberedText(caption)) + 30);
        return c;
    };
    // The caption is read from the field once, when the label is made.
    const auto label = [](QWidget *parent, TCustomQXField *field, const char *name) {
        auto *l = new QLabel(field->GetCaption(), parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    // The style: symbol, display style, predefined, description.
    auto *right = new QVBoxLayout;
    auto *style = new QGridLayout;
    L_Symbol = label(this, dm.PF_Symbol, "L_Symbol");
    ED_Symbol = edit(this, dm.PF_Symbol, "ED_Symbol");
    L_DisplayStyle = label(this, dm.PF_DisplayStyle, "L_DisplayStyle");
    CB_DisplayStyle = combo(this, dm.PF_DisplayStyle, "CB_DisplayStyle");
    CB_Predefinied = check(this, dm.PF_Predefinied, "CB_Predefinied", KPredefined);
    L_Description = label(this, dm.PF_Description, "L_Description");
    MB_Description = new TQXDBMemo(this);
    MB_Description->setObjectName(QStringLiteral("MB_Description"));
    MB_Description->SetBoundField(dm.PF_Description);
    MB_Description->setFixedHeight(3 * fontMetrics().height() + 8);
    style->addWidget(L_Symbol, 0, 0);
    style->addWidget(ED_Symbol, 0, 1);
    style->addWidget(L_DisplayStyle, 0, 2);
    style->addWidget(CB_DisplayStyle, 0, 3);
    style->addWidget(CB_Predefinied, 0, 4);
    style->addWidget(L_Description, 1, 0, Qt::AlignTop);
    style->addWidget(MB_Description, 1, 1, 1, 4);
    style->setColumnStretch(1, 2);
    style->setColumnStretch(3, 1);
    right->addLayout(style);

    // The preview.
    L_Oreview = new QLabel(LoadNumberedText(KPreview), this);
    L_Oreview->setObjectName(QStringLiteral("L_Oreview"));
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    PaintBox = new TLabelPreview(this);
    PaintBox->resize(420, 260);
    // The scroll area takes the preview over as its child. It does not resize it by itself, so
    // LayoutPreview sets the size and scroll bars appear when the label needs more room than the
    // viewport has.
    ScrollBox->setWidget(PaintBox);
    ScrollBox->setMinimumSize(440, 240);
    // eventFilter lays the preview out anew when the viewport changes its size.
    ScrollBox->viewport()->installEventFilter(this);
    right->addWidget(L_Oreview);
    right->addWidget(ScrollBox, 1);

    // The current field.
    GB_Item = new QGroupBox(LoadNumberedText(KItemLook), this);
    GB_Item->setObjectName(QStringLiteral("GB_Item"));
    auto *item = new QGridLayout(GB_Item);
    L_TextBefore = label(GB_Item, dm.PF_TextBefore, "L_TextBefore");
    ED_TextBefore = edit(GB_Item, dm.PF_TextBefore, "ED_TextBefore");
    L_TextAfter = label(GB_Item, dm.PF_TextAfter, "L_TextAfter");
    ED_TextAfter = edit(GB_Item, dm.PF_TextAfter, "ED_TextAfter");
    item->addWidget(L_TextBefore, 0, 0);
    item->addWidget(ED_TextBefore, 0, 1, 1, 2);
    item->addWidget(L_TextAfter, 1, 0);
    item->addWidget(ED_TextAfter, 1, 1, 1, 2);
    LookUpList1 = new TLookUpList(GB_Item);
    LookUpList1->setObjectName(QStringLiteral("LookUpList1"));
    // Choosing a character leaves the focus in the edit it goes into.
    LookUpList1->setFocusPolicy(Qt::NoFocus);
    LookUpList1->SetLookUp(LabelSpecialCharacters());
    LookUpList1->SetColumns(24);
    LookUpList1->SetDisplayStyle(TDisplayStyle::dsCaption);
    LookUpList1->OnSetText = [this](QObject *, const QString &text, const QString &) { LookUpList1SetText(text); };
    LookUpList1->setVisible(LabelSpecialCharacters() != nullptr);
    // The grid keeps the size its cells need.
    LookUpList1->Recreate();
    LookUpList1->setMinimumSize(LookUpList1->size());
    item->addWidget(LookUpList1, 2, 0, 1, 3);
    QXDBCheckBox1 = check(GB_Item, dm.PF_HideIfEmpty, "QXDBCheckBox1", KHideIfEmpty);
    QXDBCheckBox2 = check(GB_Item, dm.PF_AddTabCaption, "QXDBCheckBox2", KTabCaption);
    QXDBCheckBox3 = check(GB_Item, dm.PF_AddUnits, "QXDBCheckBox3", KUnits);
    item->addWidget(QXDBCheckBox1, 3, 0);
    item->addWidget(QXDBCheckBox2, 3, 1);
    item->addWidget(QXDBCheckBox3, 3, 2);
    Btn_EditLayer = new QPushButton(LoadNumberedText(KEditLayer), GB_Item);
    Btn_EditLayer->setObjectName(QStringLiteral("Btn_EditLayer"));
    // Stays disabled until SetLabelLayer is given a layer.
    Btn_EditLayer->setEnabled(false);
    item->addWidget(Btn_EditLayer, 4, 0, 1, 3, Qt::AlignLeft);
    item->setColumnStretch(2, 1);

    // The row of the current field.
    GB_RowItem = new QGroupBox(LoadNumberedText(KRowLook), this);
    GB_RowItem->setObjectName(QStringLiteral("GB_RowItem"));
    auto *row = new QGridLayout(GB_RowItem);
    L_Align = label(GB_RowItem, dm.PF_Align, "L_Align");
    CB_Align = combo(GB_RowItem, dm.PF_Align, "CB_Align");
    L_BorderStyle = label(GB_RowItem, dm.PF_BorderStyle, "L_BorderStyle");
    ED_BorderStyle = combo(GB_RowItem, dm.PF_BorderStyle, "ED_BorderStyle");
    row->addWidget(L_Align, 0, 0);
    row->addWidget(CB_Align, 0, 1);
    row->addWidget(L_BorderStyle, 1, 0);
    row->addWidget(ED_BorderStyle, 1, 1);
    CB_DelBeginAndEndSpaces = check(GB_RowItem, dm.PF_DelBeginAndEndSpaces, "CB_DelBeginAndEndSpaces", KTrimSpaces);
    CB_WholeRowBorder = check(GB_RowItem, dm.PF_WholeRowBorder, "CB_WholeRowBorder", KWholeRow);
    row->addWidget(CB_DelBeginAndEndSpaces, 2, 0, 1, 2);
    row->addWidget(CB_WholeRowBorder, 3, 0, 1, 2);
    row->setRowStretch(4, 1);
    row->setColumnStretch(1, 1);
    auto *groups = new QHBoxLayout;
    groups->addWidget(GB_Item, 3);
    groups->addWidget(GB_RowItem, 2);
    right->addLayout(groups);
    main->addLayout(right, 3);

    // Runs for a click, for the keyboard and for a row set by code. SelectControl blocks the
    // signal where this is not wanted.
    connect(LB_Items, &QListWidget::currentRowChanged, this, [this] { LB_ItemsClick(); });
    // Typing in the texts shows in the preview at once.
    for (TQXDBEdit *e : {ED_TextBefore, ED_TextAfter})
        e->installEventFilter(this);
    // The choices and marks show in the preview once their control handed them over.
    const auto later = [this] { QTimer::singleShot(0, this, [this] { LayoutPreview(); }); };
    // The zero timer has the window as its context, so a call still waiting when the window is
    // destroyed is dropped.
    for (TQXDBLookUpComboBox *c : {CB_DisplayStyle, CB_Align, ED_BorderStyle})
        c->OnChange = [later](QObject *) { later(); };
    for (TQXDBCheckBox *c : {QXDBCheckBox1, QXDBCheckBox2, QXDBCheckBox3, CB_DelBeginAndEndSpaces, CB_WholeRowBorder})
        c->OnChange = [later](QObject *, bool) { later(); };
    connect(Btn_EditLayer, &QPushButton::clicked, this, [this] { Btn_EditLayerClick(); });
    FollowBoundRecords();
}

TF_CatLabelStyleItem::~TF_CatLabelStyleItem()
{
    // Gives the style its real record back while the sample fields still exist.
    ReleaseStyle();
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    // The records are reached through the data module and do not belong to the window. Their links
    // are cut so that they do not go on pointing into the style.
    dm.R_Item->LinkObjectQuiet(nullptr);
    dm.R_Row->LinkObjectQuiet(nullptr);
    dm.R_CatItem->LinkObjectQuiet(nullptr);
}

// Null is allowed and leaves an empty editor. The records are unlinked first and the marks dropped
// next, since both refer to the previous style; only then is that style released and the new one
// taken.
void TF_CatLabelStyleItem::LoadStyleIntoEditor(TCatLabelStyleItem *style)
{
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    dm.R_Item->LinkObjectQuiet(nullptr);
    dm.R_Row->LinkObjectQuiet(nullptr);
    dm.R_CatItem->LinkObjectQuiet(nullptr);
    FMarks = TLabelEditorMarks();
    // Assigned directly and not through SetCurrentRow, which would write to the old row. That row
    // may already be gone together with its style.
    FCurrentRow = nullptr;
    ReleaseStyle();
    FStyle = style;
    // The token expires with the style. ReleaseStyle asks it whether the old pointer may still be
    // followed.
    FStyleLife = style ? style->LifeToken() : std::weak_ptr<const void>();
    // Clearing can raise currentRowChanged and so run LB_ItemsClick, which then finds no entry and
    // unlinks the field record. FStyle must already be the new style at that point.
    LB_Items->clear();
    if (style && style->GetItemRecord()) {
        // One string field per field of the style's record, showing its sample text.
        FSampleOwner = std::make_unique<QObject>();
        // The sample record and its fields share one owner, so resetting FSampleOwner removes them
        // together.
        auto *sample = new TQXDBRecord(FSampleOwner.get());
        sample->setObjectName(QStringLiteral("R_Sample"));
        TCustomQXDBRecord *real = style->GetItemRecord();
        // Fields the record got after the style was made (a module's standard style is made
        // before the module has its fields) are offered too.
        style->AddMissingFieldItems();
        for (int i = 0; i < real->GetFieldCount(); ++i) {
            TCustomQXField *field = real->GetField(i);
            auto *copy = new TEventStringField(FSampleOwner.get());
            // The copy bears the name of the real field; the loop further down pairs items and
            // copies by this name.
            copy->setObjectName(field->objectName());
            copy->SetCaption(field->GetCaption());
            copy->SetTabCaption(field->GetTabCaption());
            copy->SetUnits(field->Units());
            copy->SetHint(field->Hint());
            // A blank sample would leave nothing to see or grab in the preview, so the caption
            // stands in. A field captioned "Length" whose sample is only spaces shows "Length".
            const QString text = field->SampleText().trimmed().isEmpty() ? field->GetCaption() : field->SampleText();
            // The text is captured by value, so the copy does not go back to the real field for
            // it.
            copy->OnGetText = [text](TCustomQXField *, QString &out, bool, bool &) { out = text; };
            copy->SetRecord(sample);
        }
        // Each item gets its sample field, or null when it has no field or no copy of that name
        // exists. This comes before the style is switched to the sample record.
        for (qint32 i = 0; i < style->GetItemCount(); ++i) {
            TLabelFieldItem *item = style->GetItem(i);
            item->SetTempField(item->GetField() ? sample->FindFieldByName(item->GetField()->objectName()) : nullptr);
        }
        style->UseSampleRecord(sample);
        for (qint32 i = 0; i < style->GetItemCount(); ++i) {
            TCustomQXField *field = style->GetItem(i)->GetTempField();
            if (!field)
                continue;
            // Captions and samples in plain text (subscripts and symbols as Unicode).
            auto *entry = new QListWidgetItem(LabelFieldListText(MarkupToUnicode(field->GetCaption(), true),
                                                                 MarkupToUnicode(field->GetText(), true)),
                                              LB_Items);
            // The index of the item is kept because rows and items can differ: if the second of
            // three items has no sample field, row 1 of the list holds item 2.
            entry->setData(Qt::UserRole, i);
            if (!field->Hint().trimmed().isEmpty())
                entry->setToolTip(PlainHint(field->Hint()));
        }
        dm.R_CatItem->LinkObject(style);
    }
    LayoutPreview();
    // Choosing the first row runs LB_ItemsClick, which selects the control and shows the hint. An
    // empty list raises no such signal, so the hint is cleared directly.
    if (LB_Items->count() > 0)
        LB_Items->setCurrentRow(0);
    else
        ShowFieldHint(nullptr);
    FollowBoundRecords();
}

void TF_CatLabelStyleItem::ReleaseStyle()
{
    if (!FStyle)
        return;
    if (FStyleLife.expired()) {
        // Gone with its window's working copy: nothing of it is touched.
        FStyle = nullptr;
        FSampleOwner.reset();
        return;
    }
    // The items let go of their sample fields and the style returns to its real record before
    // FSampleOwner is reset. In another order the items would point at destroyed fields.
    for (qint32 i = 0; i < FStyle->GetItemCount(); ++i)
        FStyle->GetItem(i)->SetTempField(nullptr);
    FStyle->RestoreRecord();
    FStyle = nullptr;
    FSampleOwner.reset();
}

// Takes any row number: -1 or a row past the end has no entry and gives null, as does an editor
// without a style.
TLabelFieldItem *TF_CatLabelStyleItem::ListItem(int row) const
{
    const QListWidgetItem *entry = LB_Items->item(row);
    return FStyle && entry ? FStyle->GetItem(entry->data(Qt::UserRole).toInt()) : nullptr;
}

// There are three cases. Without an item everything is deselected; a field already placed in the
// label selects its control; a field not placed yet has no control or row, but its item is still
// linked so that its look can be edited.
void TF_CatLabelStyleItem::LB_ItemsClick()
{
    TLabelFieldItem *item = ListItem(LB_Items->currentRow());
    if (!item || !FStyle) {
        SetCurrentControl(nullptr);
        DM_CatLabelStyles().R_Item->LinkObjectQuiet(nullptr);
    } else if (TLabelFieldControl *control = FStyle->FindControlOfField(item->GetField())) {
        SetCurrentControl(control);
    } else {
        // Has to come before the link below, because SetCurrentControl with null unlinks the same
        // record.
        SetCurrentControl(nullptr);
        DM_CatLabelStyles().R_Item->LinkObject(item);
    }
    ShowFieldHint(item);
    FollowBoundRecords();
}

// Gives -1 for null and for an item that is not listed; setCurrentRow then clears the choice.
int TF_CatLabelStyleItem::ListRowOf(const TLabelFieldItem *item) const
{
    for (int row = 0; row < LB_Items->count(); ++row)
        if (item && ListItem(row) == item)
            return row;
    return -1;
}

void TF_CatLabelStyleItem::ShowFieldHint(const TLabelFieldItem *item)
{
    // While the editor works, the item's field is the sample field (which carries the hint).
    const TCustomQXField *field = item ? (item->GetTempField() ? item->GetTempField() : item->GetField()) : nullptr;
    L_Hint->setText(field ? PlainHint(field->Hint()) : QString());
}

void TF_CatLabelStyleItem::SelectControl(TLabelFieldControl *control)
{
    SetCurrentControl(control);
    // The list follows without choosing the field's first control instead.
    const TLabelFieldItem *item = control ? control->GetLabelField() : nullptr;
    {
        const QSignalBlocker blocker(LB_Items);
        LB_Items->setCurrentRow(ListRowOf(item));
    }
    // The blocked signal kept LB_ItemsClick from running, so the hint and the state of the
    // controls are brought up to date here.
    ShowFieldHint(item);
    FollowBoundRecords();
}

// Makes the fields of each record enabled exactly when the record has a linked object, and then
// refreshes their views. It reads the links as they are, so it has to run after the records were
// linked or unlinked.
void TF_CatLabelStyleItem::FollowBoundRecords()
{
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    for (TQXDBRecord *record : {dm.R_Item, dm.R_Row, dm.R_CatItem}) {
        const bool bound = record->LinkedObject() != nullptr;
        for (int i = 0; i < record->GetFieldCount(); ++i)
            record->GetField(i)->SetEnabled(bound);
        record->RefreshViews(-1, false);
    }
}

bool TF_CatLabelStyleItem::eventFilter(QObject *watched, QEvent *event)
{
    // The release of the key is used because the edit has taken the character in by then. The
    // resize goes through a zero timer because LayoutPreview resizes the preview in the same
    // scroll area, which may show or hide scroll bars and so resize the viewport again. Both
    // events are still passed on to the base class.
    if (event->type() == QEvent::KeyRelease && (watched == ED_TextBefore || watched == ED_TextAfter))
        QXDBEdit2KeyDown(static_cast<TQXDBEdit *>(watched));
    else if (event->type() == QEvent::Resize && ScrollBox && watched == ScrollBox->viewport())
        QTimer::singleShot(0, this, [this] { LayoutPreview(); });
    return TCustomCatItemForm0::eventFilter(watched, event);
}

// Hands the typed text to the bound field at each key instead of waiting for the edit to lose the
// focus. Without a linked field item there is nothing to write to.
void TF_CatLabelStyleItem::QXDBEdit2KeyDown(TQXDBEdit *edit)
{
    if (!DM_CatLabelStyles().R_Item->LinkedObject())
        return;
    edit->SetFieldData();
    LayoutPreview();
}

// The character goes into the text after the field if that edit has the focus, and otherwise into
// the text before it, which then gets the focus.
void TF_CatLabelStyleItem::LookUpList1SetText(const QString &text)
{
    TQXDBEdit *edit = ED_TextAfter->hasFocus() ? ED_TextAfter : ED_TextBefore;
    if (!edit->isEnabled())
        return;
    if (edit == ED_TextBefore)
        edit->setFocus();
    edit->insert(text);
    // Inserting by code raises no key event, so the step that follows a typed key is called
    // directly.
    QXDBEdit2KeyDown(edit);
}

// The layer is only referred to: it must stay alive until another one or null is set, since each
// layout and repaint reads it. With null the preview goes back to its standard font and colours.
void TF_CatLabelStyleItem::SetLabelLayer(TCustomLayer *layer)
{
    FLabelLayer = layer;
    Btn_EditLayer->setEnabled(layer != nullptr);
    LayoutPreview();
}

void TF_CatLabelStyleItem::Btn_EditLayerClick()
{
    if (!FLabelLayer)
        return;
    // The dialog is a replaceable function that may be empty; the button then only lays the
    // preview out again. After an edit the layer's font and colours can differ, which changes the
    // measured sizes as well.
    if (const auto &edit = DrawingModuleDialogs().EditSingleLayer)
        edit(*FLabelLayer);
    LayoutPreview();
}

// Used both for measuring in LayoutPreview and for drawing in PaintPreview, so that the sizes fit
// the text painted. Of the layer's font only the name is taken; size 12 and bold stay, so the
// preview does not show the layer's own text size.
void TF_CatLabelStyleItem::SetPreviewTools(QPainter &painter) const
{
    QFont font(QStringLiteral("Tahoma"), 12, QFont::Bold);
    QColor pen = Qt::black;
    QColor brush = PaintBox->palette().base().color();
    if (FLabelLayer) {
        if (!FLabelLayer->GetFontName().isEmpty())
            font.setFamily(FLabelLayer->GetFontName());
        pen = MappedQColor(FLabelLayer->GetPenColor(), false);
        brush = MappedQColor(FLabelLayer->GetBrushColor(), true);
    }
    painter.setFont(font);
    painter.setPen(QPen(pen, 1));
    painter.setBrush(brush);
}

// Writes to the previous row, so that row must still exist. Where it may be gone already,
// FCurrentRow is set to null directly, as LayoutPreview does.
void TF_CatLabelStyleItem::SetCurrentRow(TLabelRow *row)
{
    if (FCurrentRow)
        FCurrentRow->SelectionState = TLabelRow::ssNormal;
    FCurrentRow = row;
    if (FCurrentRow)
        FCurrentRow->SelectionState = TLabelRow::ssSelected;
    DM_CatLabelStyles().R_Row->LinkObject(row);
}

// The one place where mark, field record and row record change together. The row is looked up from
// the control, so the two cannot point to different places in the label; null clears all three.
void TF_CatLabelStyleItem::SetCurrentControl(TLabelFieldControl *control)
{
    FMarks.SetCurrent(control);
    DM_CatLabelStyles().R_Item->LinkObject(control ? control->GetLabelField() : nullptr);
    SetCurrentRow(control && FStyle ? FStyle->FindRowOfControl(control) : nullptr);
    PaintBox->update();
}

void TF_CatLabelStyleItem::SetControlUnderMouse(TLabelFieldControl *control)
{
    // Called for each mouse move, so it repaints only when another control comes under the mouse.
    if (control == FMarks.UnderMouse())
        return;
    FMarks.SetUnderMouse(control);
    PaintBox->update();
}

void TF_CatLabelStyleItem::LayoutPreview()
{
    if (!FStyle) {
        PaintBox->update();
        return;
    }
    // True means the rows were changed. The current row is then searched by address among the rows
    // left, without following the pointer, because the row may have been destroyed.
    if (NormalizeLabelRows(*FStyle)) {
        // A removed row may have been current.
        bool found = false;
        for (const auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
            for (const auto &row : FStyle->Rows(group))
                found = found || row.get() == FCurrentRow;
        if (!found) {
            FCurrentRow = nullptr;
            DM_CatLabelStyles().R_Row->LinkObjectQuiet(nullptr);
        }
    }
    // From here on the texts are the samples; tidying the rows above still worked with the real
    // fields.
    TSampleFields samples(FStyle);
    // Only lends a painter for measuring text; nothing of this image is shown.
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter painter(&measure);
    SetPreviewTools(painter);
    // The first pass serves to learn the heights. The vertical origin depends on them, so it is
    // set afterwards and the layout is repeated.
    FConstants = FStyle->Layout(painter, FOx, FOy);
    const qint32 h = FConstants.H;
    // With a top part of 40, a side part of 90 and H = 16 this gives max(40, 45) + 32 = 77. In a
    // viewport 240 high the next line raises it to 120, the middle of the view.
    FOy = std::max(FConstants.TopHeight, (FConstants.SideHeight + 1) / 2) + 2 * h;
    FOy = std::max(FOy, ScrollBox->viewport()->height() / 2);
    // The second pass gives rows and controls their positions for the final origin. Hit tests and
    // drop places work with this result.
    FConstants = FStyle->Layout(painter, FOx, FOy);
    const int needW = FConstants.W + FConstants.S + FOx + 2 * h;
    const int needH = std::max(FConstants.TopHeight + FConstants.BottomHeight, FConstants.SideHeight) + 2 * h;
    // The preview fills at least the viewport. Continuing the numbers above with a bottom part of
    // 30, needH is max(70, 90) + 32 = 122, and 122 + 120 = 242 exceeds the 240 of the view, so it
    // scrolls.
    PaintBox->resize(std::max(needW, ScrollBox->viewport()->width()), std::max(needH + FOy, ScrollBox->viewport()->height()));
    PaintBox->update();
}

// Draws from back to front: background, leader, label, frame of the current row, marked controls,
// and last the insertion marker of a running drag.
void TF_CatLabelStyleItem::PaintPreview(QPainter &painter)
{
    painter.fillRect(PaintBox->rect(), PaintBox->palette().base());
    if (!FStyle)
        return;
    TSampleFields samples(FStyle);
    SetPreviewTools(painter);
    // Laid out again with the painter of the widget, whose text sizes may differ from those of the
    // measuring image; the marks below use these positions.
    FConstants = FStyle->Layout(painter, FOx, FOy);
    TDrawDevice device(painter);
    // The leader of the display style, with its dot.
    const qint32 display = FStyle->GetDisplayStyle();
    // Styles 0, 1, 4 and 5 have a line, and 4 and 5 also a dot at its lower end; other styles get
    // neither. With FOx = 30 and FOy = 120 the line runs from (10, 150) to (30, 120).
    if (display == 0 || display == 1 || display == 4 || display == 5)
        painter.drawLine(10, FOy + FOx, FOx, FOy);
    if (display == 4 || display == 5)
        DrawCircleMarker(device, 10, FOy + FOx, 2);
    FStyle->DrawLabel(device, 10, FOy + FOx, 1, nullptr, 0, FOx, FOy);
    // The current row and the marked controls in their states.
    const QPalette &palette = PaintBox->palette();
    if (FCurrentRow) {
        painter.setPen(QPen(palette.highlight().color(), 1, Qt::DotLine));
        // An empty row can have no width or height; at least one pixel keeps its frame visible.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(FCurrentRow->BandLeft, FCurrentRow->Top, std::max(1, FCurrentRow->BandWidth),
                               std::max(1, FCurrentRow->Height)));
    }
    // The control under the mouse comes second, so its box lies on top where two boxes overlap. If
    // it is also the current control, it is painted twice in the same way.
    for (TLabelFieldControl *control : {FMarks.Current(), FMarks.UnderMouse()}) {
        if (!control || control->DisplayState == TLabelFieldControl::dsNormal)
            continue;
        const QColor fill = control->DisplayState == TLabelFieldControl::dsCurrent ? palette.midlight().color()
                            : control->DisplayState == TLabelFieldControl::dsUnderMouse
                                ? palette.highlight().color().lighter(170)
                                : palette.highlight().color().lighter(130);
        const QRect box = control->Bounds.adjusted(-2, -1, 2, 2);
        painter.fillRect(box, fill);
        painter.setPen(palette.highlight().color());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(Qt::black);
        // The fill has covered the text drawn by DrawLabel, so the text is written again at the
        // place the layout gave it.
        MarkupTextOut(device, control->Bounds.left(), control->Bounds.top() + FConstants.P, control->GetTrimmedText());
    }
    if (Marker.Valid) {
        painter.setPen(QPen(palette.windowText().color(), 2));
        const QPoint m = Marker.Marker;
        const int hgt = std::max(4, Marker.MarkerHeight);
        // An upright bar with a short stroke at each end. At (50, 20) with a height of 16 it runs
        // from y = 20 to 36, and the strokes reach from x = 47 to 53.
        painter.drawLine(m.x(), m.y(), m.x(), m.y() + hgt);
        painter.drawLine(m.x() - 3, m.y(), m.x() + 3, m.y());
        painter.drawLine(m.x() - 3, m.y() + hgt, m.x() + 3, m.y() + hgt);
    }
}

void TF_CatLabelStyleItem::DropAt(const QPoint &point, TLabelFieldControl *control, TLabelFieldItem *item)
{
    if (!FStyle)
        return;
    // Found before anything changes, while the positions of rows and controls still match what the
    // user saw at the drop.
    const TLabelDropPlace place = FindDropPlace(*FStyle, FConstants, FOx, FOy, point);
    if (control) {
        // Marks and record are released before the control is moved, since the drop may destroy it
        // or take it out of its row.
        FMarks.Forget(control);
        // A row whose only control is dragged away is left empty and may be removed when the rows
        // are tidied. It is deselected now, while it still exists.
        if (FCurrentRow && FCurrentRow->IndexOfControl(control) >= 0 && FCurrentRow->GetControlCount() == 1)
            SetCurrentRow(nullptr);
        DM_CatLabelStyles().R_Item->LinkObjectQuiet(nullptr);
    }
    TLabelFieldControl *added = DropLabelControl(*FStyle, place, control, item);
    // Comes before the selection, because tidying can change the rows and SelectControl has to
    // find the one that remains.
    LayoutPreview();
    if (added)
        SelectControl(added);
    else
        FollowBoundRecords();
}

// Does nothing for null, so TakeDrop can pass on whatever Dragged holds. Marks, record and row let
// go of the control before the style removes it.
void TF_CatLabelStyleItem::RemoveControlFromStyle(TLabelFieldControl *control)
{
    if (!FStyle || !control)
        return;
    if (FMarks.Current() == control) {
        FMarks.Forget(control);
        DM_CatLabelStyles().R_Item->LinkObjectQuiet(nullptr);
    }
    // Also covers a control that was only under the mouse and not the current one.
    FMarks.Forget(control);
    // The row would be empty without this control and could vanish in LayoutPreview, so it is
    // deselected beforehand.
    if (FCurrentRow && FCurrentRow->IndexOfControl(control) >= 0 && FCurrentRow->GetControlCount() == 1)
        SetCurrentRow(nullptr);
    FStyle->RemoveControl(control);
    LayoutPreview();
    FollowBoundRecords();
}

// Sets the function that equips a catalogue with this editor. The first hook supplies the window
// for an item, and the second reloads a window already present when the selection changes.
void InstallLabelStyleEditor()
{
    LabelStyleEditorInstaller() = [](TCustomCat *cat) {
        // Becomes null when the catalogue is destroyed; both hooks check it before they use the
        // catalogue.
        QPointer<TCustomCat> ref(cat);
        cat->OnGetFormEx = [ref](QObject *sender, qint32, QObject *&form, TCatItem *item) {
            // Set first, so that the caller gets no window when the catalogue is gone.
            form = nullptr;
            if (!ref)
                return;
            // A window of this class is used again and only loaded with the new item. An item
            // window of another class is deleted and replaced, since a catalogue holds one at a
            // time.
            auto *shown = qobject_cast<TF_CatLabelStyleItem *>(ref->GetItemForm());
            if (!shown) {
                delete ref->GetItemForm();
                shown = new TF_CatLabelStyleItem(sender, ref);
                ref->SetItemForm(shown);
            }
            // An item that is not a label style becomes null here and empties the editor.
            shown->LoadStyleIntoEditor(dynamic_cast<TCatLabelStyleItem *>(item));
            form = shown;
        };
        cat->OnItemSelChange = [ref](QObject *, TCatItem *item, bool store) {
            // Loads the item only when the hook is called with store false; a call with store true
            // leaves the editor as it is.
            if (!ref || store)
                return;
            if (auto *form = qobject_cast<TF_CatLabelStyleItem *>(ref->GetItemForm()))
                form->LoadStyleIntoEditor(dynamic_cast<TCatLabelStyleItem *>(item));
        };
    };
}
