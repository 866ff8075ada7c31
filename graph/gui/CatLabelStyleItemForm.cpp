#include "graph/gui/CatLabelStyleItemForm.h"

#include "controls/gui/QXDBCheckBoxes.h"
#include "controls/gui/QXDBEdit.h"
#include "graph/CatLabelStyleItem.h"
#include "graph/DM_CatLabelStyles.h"
#include "graph/DrawingPrimitives.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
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
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 KCaption = 3406, KItems = 3407, KPreview = 3411, KItemLook = 3412, KRowLook = 3420;

// Texts are composed from the sample fields while the guard lives (not for an orphaned style).
class TSampleFields {
public:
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
    TSampleFields(const TSampleFields &) = delete;
    TSampleFields &operator=(const TSampleFields &) = delete;

private:
    TCatLabelStyleItem *FStyle;
};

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
    if (FPressed && (event->buttons() & Qt::LeftButton) && FForm->Marks().UnderMouse()
        && (at - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
        FPressed = false;
        FForm->Dragged = FForm->Marks().UnderMouse();
        auto *data = new QMimeData;
        data->setData(QLatin1String(TF_CatLabelStyleItem::KControlMime), QByteArray());
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        FForm->Dragged = nullptr;
        return;
    }
    TLabelFieldControl *control = nullptr;
    if (TCatLabelStyleItem *style = FForm->Style())
        if (TLabelRow *row = style->RowAt(at))
            control = row->ControlAt(at);
    FForm->SetControlUnderMouse(control);
    const TLabelFieldItem *item = control ? control->GetLabelField() : nullptr;
    setToolTip(item && item->GetField() ? item->GetField()->GetHint() : QString());
}

void TLabelPreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    mouseMoveEvent(event);
    if (TLabelFieldControl *control = FForm->Marks().UnderMouse()) {
        FForm->SetCurrentControl(control);
        FPressAt = event->position().toPoint();
        FPressed = true;
    }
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
    const TLabelDropPlace place = FindLabelDropPlace(*style, FForm->Constants(), FForm->Origin().x(),
                                                     FForm->Origin().y(), event->position().toPoint());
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
    FForm->Marker = TLabelDropPlace();
    update();
}

void TLabelPreview::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (FromPreview(data)) {
        FForm->DropAt(event->position().toPoint(), FForm->Dragged, nullptr);
        FForm->Dragged = nullptr;
    } else if (FromList(data)) {
        FForm->DropAt(event->position().toPoint(), nullptr,
                      FForm->ListItem(data->data(QLatin1String(TF_CatLabelStyleItem::KFieldMime)).toInt()));
    } else {
        return;
    }
    FForm->Marker = TLabelDropPlace();
    event->acceptProposedAction();
}

// ------------------------------------------------------------------ window

TF_CatLabelStyleItem::TF_CatLabelStyleItem(QObject *owner, TCustomCat *cat) : TCustomCatItemForm0(owner, 0, cat)
{
    setObjectName(QStringLiteral("F_CatLabelStyleItem"));
    setWindowTitle(LoadNumberedText(KCaption));
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    L_Items = new QLabel(LoadNumberedText(KItems), this);
    LB_Items = new TLabelFieldList(this);
    left->addWidget(L_Items);
    left->addWidget(LB_Items, 1);
    main->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    L_Oreview = new QLabel(LoadNumberedText(KPreview), this);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    PaintBox = new TLabelPreview(this);
    PaintBox->resize(420, 260);
    ScrollBox->setWidget(PaintBox);
    ScrollBox->setMinimumSize(440, 280);
    right->addWidget(L_Oreview);
    right->addWidget(ScrollBox, 1);

    const auto edit = [this](QWidget *parent, TCustomQXField *field, const char *name) {
        auto *e = new TQXDBEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->SetBoundField(field);
        return e;
    };
    const auto check = [this](QWidget *parent, TCustomQXField *field, const char *name) {
        auto *c = new TQXDBCheckBox(parent);
        c->setObjectName(QLatin1String(name));
        c->SetCaption(field->GetCaption());
        c->SetBoundField(field);
        c->setMinimumHeight(c->fontMetrics().height() + 6);
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(field->GetCaption()) + 30);
        return c;
    };
    GB_Item = new QGroupBox(LoadNumberedText(KItemLook), this);
    auto *item = new QGridLayout(GB_Item);
    ED_TextBefore = edit(GB_Item, dm.PF_TextBefore, "ED_TextBefore");
    ED_TextAfter = edit(GB_Item, dm.PF_TextAfter, "ED_TextAfter");
    item->addWidget(new QLabel(dm.PF_TextBefore->GetCaption(), GB_Item), 0, 0);
    item->addWidget(ED_TextBefore, 0, 1);
    item->addWidget(new QLabel(dm.PF_TextAfter->GetCaption(), GB_Item), 1, 0);
    item->addWidget(ED_TextAfter, 1, 1);
    QXDBCheckBox1 = check(GB_Item, dm.PF_HideIfEmpty, "QXDBCheckBox1");
    QXDBCheckBox2 = check(GB_Item, dm.PF_AddTabCaption, "QXDBCheckBox2");
    QXDBCheckBox3 = check(GB_Item, dm.PF_AddUnits, "QXDBCheckBox3");
    item->addWidget(QXDBCheckBox1, 2, 0, 1, 2);
    item->addWidget(QXDBCheckBox2, 3, 0);
    item->addWidget(QXDBCheckBox3, 3, 1);
    GB_RowItem = new QGroupBox(LoadNumberedText(KRowLook), this);
    auto *row = new QGridLayout(GB_RowItem);
    CB_Align = edit(GB_RowItem, dm.PF_Align, "CB_Align");
    ED_BorderStyle = edit(GB_RowItem, dm.PF_BorderStyle, "ED_BorderStyle");
    row->addWidget(new QLabel(dm.PF_Align->GetCaption(), GB_RowItem), 0, 0);
    row->addWidget(CB_Align, 0, 1);
    row->addWidget(new QLabel(dm.PF_BorderStyle->GetCaption(), GB_RowItem), 1, 0);
    row->addWidget(ED_BorderStyle, 1, 1);
    CB_DelBeginAndEndSpaces = check(GB_RowItem, dm.PF_DelBeginAndEndSpaces, "CB_DelBeginAndEndSpaces");
    CB_WholeRowBorder = check(GB_RowItem, dm.PF_WholeRowBorder, "CB_WholeRowBorder");
    row->addWidget(CB_DelBeginAndEndSpaces, 2, 0, 1, 2);
    row->addWidget(CB_WholeRowBorder, 3, 0, 1, 2);
    right->addWidget(GB_Item);
    right->addWidget(GB_RowItem);
    main->addLayout(right, 2);
    connect(LB_Items, &QListWidget::currentRowChanged, this, [this] { ListClicked(); });
    // Every edit of the bound controls shows in the preview (after the control handed it over).
    for (TQXDBEdit *e : {ED_TextBefore, ED_TextAfter, CB_Align, ED_BorderStyle})
        connect(e, &QLineEdit::textChanged, this, [this] { LayoutPreview(); }, Qt::QueuedConnection);
    for (TQXDBCheckBox *c : {QXDBCheckBox1, QXDBCheckBox2, QXDBCheckBox3, CB_DelBeginAndEndSpaces, CB_WholeRowBorder})
        c->OnChange = [this](QObject *, bool) { QTimer::singleShot(0, this, [this] { LayoutPreview(); }); };
}

TF_CatLabelStyleItem::~TF_CatLabelStyleItem()
{
    ReleaseStyle();
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    dm.R_Item->LinkObjectQuiet(nullptr);
    dm.R_Row->LinkObjectQuiet(nullptr);
}

void TF_CatLabelStyleItem::SetStyle(TCatLabelStyleItem *style)
{
    TDM_CatLabelStyles &dm = DM_CatLabelStyles();
    dm.R_Item->LinkObjectQuiet(nullptr);
    dm.R_Row->LinkObjectQuiet(nullptr);
    FMarks = TLabelEditorMarks();
    FCurrentRow = nullptr;
    ReleaseStyle();
    FStyle = style;
    LB_Items->clear();
    if (style && style->GetItemRecord()) {
        // One string field per field of the style's record, showing its sample text.
        FSampleOwner = std::make_unique<QObject>();
        auto *sample = new TQXDBRecord(FSampleOwner.get());
        sample->setObjectName(QStringLiteral("R_Sample"));
        TCustomQXDBRecord *real = style->GetItemRecord();
        for (int i = 0; i < real->GetFieldCount(); ++i) {
            TCustomQXField *field = real->GetField(i);
            auto *copy = new TEventStringField(FSampleOwner.get());
            copy->setObjectName(field->objectName());
            copy->SetCaption(field->GetCaption());
            copy->SetTabCaption(field->GetTabCaption());
            copy->SetUnits(field->Units());
            copy->SetHint(field->Hint());
            const QString text = field->SampleText().trimmed().isEmpty() ? field->GetCaption() : field->SampleText();
            copy->OnGetText = [text](TCustomQXField *, QString &out, bool, bool &) { out = text; };
            copy->SetRecord(sample);
        }
        for (qint32 i = 0; i < style->GetItemCount(); ++i) {
            TLabelFieldItem *item = style->GetItem(i);
            item->SetTempField(item->GetField() ? sample->FindFieldByName(item->GetField()->objectName()) : nullptr);
        }
        style->UseSampleRecord(sample);
        for (qint32 i = 0; i < style->GetItemCount(); ++i) {
            TCustomQXField *field = style->GetItem(i)->GetTempField();
            if (!field)
                continue;
            auto *entry = new QListWidgetItem(LabelFieldListText(field->GetCaption(), field->GetText()), LB_Items);
            entry->setData(Qt::UserRole, i);
        }
    }
    LayoutPreview();
    if (LB_Items->count() > 0)
        LB_Items->setCurrentRow(0);
}

void TF_CatLabelStyleItem::ReleaseStyle()
{
    if (!FStyle)
        return;
    for (qint32 i = 0; i < FStyle->GetItemCount(); ++i)
        FStyle->GetItem(i)->SetTempField(nullptr);
    FStyle->RestoreRecord();
    FStyle = nullptr;
    FSampleOwner.reset();
}

TLabelFieldItem *TF_CatLabelStyleItem::ListItem(int row) const
{
    const QListWidgetItem *entry = LB_Items->item(row);
    return FStyle && entry ? FStyle->GetItem(entry->data(Qt::UserRole).toInt()) : nullptr;
}

void TF_CatLabelStyleItem::ListClicked()
{
    TLabelFieldItem *item = ListItem(LB_Items->currentRow());
    if (!item || !FStyle) {
        SetCurrentControl(nullptr);
        DM_CatLabelStyles().R_Item->LinkObjectQuiet(nullptr);
        return;
    }
    if (TLabelFieldControl *control = FStyle->FindControlOfField(item->GetField())) {
        SetCurrentControl(control);
    } else {
        SetCurrentControl(nullptr);
        DM_CatLabelStyles().R_Item->LinkObject(item);
    }
}

void TF_CatLabelStyleItem::SetCurrentRow(TLabelRow *row)
{
    if (FCurrentRow)
        FCurrentRow->SelectionState = TLabelRow::ssNormal;
    FCurrentRow = row;
    if (FCurrentRow)
        FCurrentRow->SelectionState = TLabelRow::ssSelected;
    DM_CatLabelStyles().R_Row->LinkObject(row);
}

void TF_CatLabelStyleItem::SetCurrentControl(TLabelFieldControl *control)
{
    FMarks.SetCurrent(control);
    DM_CatLabelStyles().R_Item->LinkObject(control ? control->GetLabelField() : nullptr);
    SetCurrentRow(control && FStyle ? FStyle->FindRowOfControl(control) : nullptr);
    PaintBox->update();
}

void TF_CatLabelStyleItem::SetControlUnderMouse(TLabelFieldControl *control)
{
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
    TSampleFields samples(FStyle);
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter painter(&measure);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    FConstants = FStyle->Layout(painter, FOx, FOy);
    const qint32 h = FConstants.H;
    FOy = std::max(FConstants.TopHeight, (FConstants.SideHeight + 1) / 2) + 2 * h;
    FOy = std::max(FOy, ScrollBox->viewport()->height() / 2);
    FConstants = FStyle->Layout(painter, FOx, FOy);
    const int needW = FConstants.W + FConstants.S + FOx + 2 * h;
    const int needH = std::max(FConstants.TopHeight + FConstants.BottomHeight, FConstants.SideHeight) + 2 * h;
    PaintBox->resize(std::max(needW, ScrollBox->viewport()->width()), std::max(needH + FOy, ScrollBox->viewport()->height()));
    PaintBox->update();
}

void TF_CatLabelStyleItem::PaintPreview(QPainter &painter)
{
    painter.fillRect(PaintBox->rect(), PaintBox->palette().base());
    if (!FStyle)
        return;
    TSampleFields samples(FStyle);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(PaintBox->palette().base());
    FConstants = FStyle->Layout(painter, FOx, FOy);
    if (FStyle->GetDisplayStyle() == 0 || FStyle->GetDisplayStyle() == 1 || FStyle->GetDisplayStyle() == 4
        || FStyle->GetDisplayStyle() == 5)
        painter.drawLine(10, FOy + FOx, FOx, FOy);
    TDrawDevice device(painter);
    FStyle->DrawLabel(device, 10, FOy + FOx, 1, nullptr, 0, FOx, FOy);
    // The current row and the marked controls in their states.
    const QPalette &palette = PaintBox->palette();
    if (FCurrentRow) {
        painter.setPen(QPen(palette.highlight().color(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(FCurrentRow->BandLeft, FCurrentRow->Top, std::max(1, FCurrentRow->BandWidth),
                               std::max(1, FCurrentRow->Height)));
    }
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
        MarkupTextOut(device, control->Bounds.left(), control->Bounds.top() + FConstants.P, control->GetTrimmedText());
    }
    if (Marker.Valid) {
        painter.setPen(QPen(palette.windowText().color(), 2));
        const QPoint m = Marker.Marker;
        const int hgt = std::max(4, Marker.MarkerHeight);
        painter.drawLine(m.x(), m.y(), m.x(), m.y() + hgt);
        painter.drawLine(m.x() - 3, m.y(), m.x() + 3, m.y());
        painter.drawLine(m.x() - 3, m.y() + hgt, m.x() + 3, m.y() + hgt);
    }
}

void TF_CatLabelStyleItem::DropAt(const QPoint &point, TLabelFieldControl *control, TLabelFieldItem *item)
{
    if (!FStyle)
        return;
    const TLabelDropPlace place = FindLabelDropPlace(*FStyle, FConstants, FOx, FOy, point);
    if (control) {
        FMarks.Forget(control);
        if (FCurrentRow && FCurrentRow->IndexOfControl(control) >= 0 && FCurrentRow->GetControlCount() == 1)
            SetCurrentRow(nullptr);
        DM_CatLabelStyles().R_Item->LinkObjectQuiet(nullptr);
    }
    TLabelFieldControl *added = DropLabelControl(*FStyle, place, control, item);
    LayoutPreview();
    if (added)
        SetCurrentControl(added);
}

void TF_CatLabelStyleItem::RemoveControlFromStyle(TLabelFieldControl *control)
{
    if (!FStyle || !control)
        return;
    if (FMarks.Current() == control) {
        FMarks.Forget(control);
        DM_CatLabelStyles().R_Item->LinkObjectQuiet(nullptr);
    }
    FMarks.Forget(control);
    if (FCurrentRow && FCurrentRow->IndexOfControl(control) >= 0 && FCurrentRow->GetControlCount() == 1)
        SetCurrentRow(nullptr);
    FStyle->RemoveControl(control);
    LayoutPreview();
}

void InstallLabelStyleEditor()
{
    LabelStyleEditorInstaller() = [](TCustomCat *cat) {
        QPointer<TCustomCat> ref(cat);
        cat->OnGetFormEx = [ref](QObject *sender, qint32, QObject *&form, TCatItem *item) {
            form = nullptr;
            if (!ref)
                return;
            auto *shown = qobject_cast<TF_CatLabelStyleItem *>(ref->GetItemForm());
            if (!shown) {
                delete ref->GetItemForm();
                shown = new TF_CatLabelStyleItem(sender, ref);
                ref->SetItemForm(shown);
            }
            shown->SetStyle(dynamic_cast<TCatLabelStyleItem *>(item));
            form = shown;
        };
        cat->OnItemSelChange = [ref](QObject *, TCatItem *item, bool store) {
            if (!ref || store)
                return;
            if (auto *form = qobject_cast<TF_CatLabelStyleItem *>(ref->GetItemForm()))
                form->SetStyle(dynamic_cast<TCatLabelStyleItem *>(item));
        };
    };
}
