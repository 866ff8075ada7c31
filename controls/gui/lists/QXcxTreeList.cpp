/*
 * Shows a tree of record-backed nodes in a Qt tree view, with cells that can span neighbours, be
 * edited in place and be dragged to another position or level. The node tree of the core class is
 * the real data: the model only wraps node pointers in indexes, and the delegate reaches the field
 * behind a cell through a short-lived record link. Structural changes run between BeginUpdate and
 * EndUpdate, around which the model is reset and selection, focus and expansion are saved and
 * restored by node. Focus is held both by the core and by Qt's current index, and two flags keep
 * the one from echoing the other. A drag runs from mouse press through move to release, sharing
 * the drop mode and level with the painting code.
 */
#include "controls/gui/lists/QXcxTreeList.h"

#include "controls/TreeListData.h"
#include "controls/VisualServices.h"
#include "controls/gui/forms/BarForm.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/FontSubstitutes.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A field colour equal to this value means that the field sets none, and the cell keeps the
// palette's colour.
constexpr qint32 KDefaultColor = 0x1FFFFFFF;

Qt::Alignment CellAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int MarkupAlignment(int alignment) { return alignment == 1 ? maRight : alignment == 2 ? maCenter : maLeft; }

// The record and field of a cell with the record's link held for the scope.
struct TCellField {
    // An out-of-range column gives no record, and Field and Raw then stay null. Callers therefore
    // test Field before using it, and Raw on its own, since Field may be set without it.
    TCellField(const TTreeListCore &tree, const TTreeListNode *node, int column)
        : Record(column >= 0 && column < tree.ColumnCount() ? GetCellRecord(tree, tree.Column(column), node) : nullptr),
          Link(Record)
    {
        if (Record)
            Field = LinkCellField(Record, tree.Column(column), node, &Raw);
    }
    // Members are initialised in the order of declaration, so Record must stay ahead of Link,
    // which is built from it.
    TCustomQXDBRecord *Record;
    TRecordLinkScope Link;
    TCustomQXField *Field = nullptr;
    TQXField0 *Raw = nullptr;
};

// No pixmap gives a null image, which the delegate later recognises with isNull().
QImage GlyphImage(QPixmap *pixmap) { return pixmap ? pixmap->toImage() : QImage(); }

} // namespace

// ------------------------------------------------------------------ model

TQXcxTreeListModel::TQXcxTreeListModel(TQXCustomcxTreeList *tree) : QAbstractItemModel(tree), FTree(tree) {}

// The index carries the node's address itself, so an index must not outlive its node; that is why
// changes to the tree are wrapped in a model reset.
TTreeListNode *TQXcxTreeListModel::NodeOfIndex(const QModelIndex &index)
{
    return index.isValid() ? static_cast<TTreeListNode *>(index.internalPointer()) : nullptr;
}

// The root has no parent and so maps to the invalid index, which is how Qt names the invisible
// root.
QModelIndex TQXcxTreeListModel::IndexOfNode(const TTreeListNode *node, int column) const
{
    if (!node || !node->Parent() || column < 0 || column >= FTree->ColumnCount())
        return {};
    return createIndex(node->Index(), column, const_cast<TTreeListNode *>(node));
}

// An invalid parent stands for the root node. The range checks matter because the view may ask for
// rows that do not exist.
QModelIndex TQXcxTreeListModel::index(int row, int column, const QModelIndex &parent) const
{
    const TTreeListNode *owner = parent.isValid() ? NodeOfIndex(parent) : &FTree->Root();
    if (!owner || row < 0 || row >= owner->Count() || column < 0 || column >= FTree->ColumnCount())
        return {};
    return createIndex(row, column, owner->Child(row));
}

// A node directly below the root answers an invalid parent, hence the check for a grandparent.
// Parents are reported in column 0, the only column for which rowCount answers children.
QModelIndex TQXcxTreeListModel::parent(const QModelIndex &child) const
{
    const TTreeListNode *node = NodeOfIndex(child);
    if (!node || !node->Parent() || !node->Parent()->Parent())
        return {};
    return IndexOfNode(node->Parent(), 0);
}

// Children hang on column 0 alone, as Qt's tree views expect; other columns answer no rows.
int TQXcxTreeListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const TTreeListNode *node = parent.isValid() ? NodeOfIndex(parent) : &FTree->Root();
    return node ? node->Count() : 0;
}

int TQXcxTreeListModel::columnCount(const QModelIndex &) const { return FTree->ColumnCount(); }

QVariant TQXcxTreeListModel::data(const QModelIndex &index, int role) const
{
    const TTreeListNode *node = NodeOfIndex(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(*FTree, node, index.column());
    case Qt::EditRole:
        // The extra argument asks CellText for the text to edit instead of the one to show.
        return CellText(*FTree, node, index.column(), true);
    case Qt::TextAlignmentRole:
        return CellAlignment(FTree->Column(index.column())->CaptionAlignment).toInt();
    default:
        return {};
    }
}

QVariant TQXcxTreeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FTree->ColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return FTree->Column(section)->Caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

// A cell is editable only when its column's Editing flag and CellWritable both agree. The flag
// belongs to the column, not the cell: indexAt and moveCursor refresh it from the cell they last
// looked at.
Qt::ItemFlags TQXcxTreeListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (FTree->Column(index.column())->Editing && CellWritable(*FTree, NodeOfIndex(index), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// ------------------------------------------------------------------ header

TQXcxTreeListHeader::TQXcxTreeListHeader(TQXCustomcxTreeList *tree) : QHeaderView(Qt::Horizontal, tree), FTree(tree)
{
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(true);
}

// Tool-tip events end here in each case, so the base class never shows a tip of its own; an empty
// hint hides the one on screen.
bool TQXcxTreeListHeader::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (!ShowHintsEnabled)
            return true;
        auto *help = static_cast<QHelpEvent *>(event);
        const QString hint = FTree->HintAt(help->pos(), true);
        if (!hint.isEmpty())
            QToolTip::showText(help->globalPos(), hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QHeaderView::event(event);
}

// Only captions containing "!" take the markup path; the others are left to Qt's own drawing.
void TQXcxTreeListHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString caption = logicalIndex < FTree->ColumnCount() ? FTree->Column(logicalIndex)->Caption : QString();
    if (!caption.contains(QLatin1Char('!'))) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section without its text, then the caption with its markup, centred.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    // With the text cleared the style paints just the section's frame and background, and the
    // caption can be laid over it.
    opt.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setFont(font());
    const QRect inner = rect.adjusted(3, 0, -3, 0);
    // A first pass with unlimited room only measures the caption; its width decides between
    // centring and shortening, its height gives the vertical position.
    TTextRect measure{0, 0, INT_MAX, INT_MAX};
    DrawMarkupText(*painter, caption, measure, 1.0, dtCalcRect | dtSingleLine, maLeft);
    const int height = measure.Bottom - measure.Top;
    TTextRect target = TTextRect::FromQRect(inner);
    // A caption 14 pixels high in a section of 20 starts 3 pixels below the top.
    target.Top = inner.top() + (inner.height() - height) / 2;
    painter->setClipRect(inner);
    if (measure.Right - measure.Left > inner.width()) {
        // Too wide: clipped less the width of " ...", which goes to the right end.
        const QString dots = QStringLiteral(" ...");
        const int dotsWidth = painter->fontMetrics().horizontalAdvance(dots);
        TTextRect clipped = target;
        clipped.Right -= dotsWidth;
        painter->save();
        painter->setClipRect(clipped.ToQRect());
        DrawMarkupText(*painter, caption, clipped, 1.0, dtSingleLine, maLeft);
        painter->restore();
        painter->drawText(QRect(target.Right - dotsWidth, target.Top, dotsWidth, height), Qt::AlignLeft, dots);
    } else
        DrawMarkupText(*painter, caption, target, 1.0, dtSingleLine, maCenter);
    painter->restore();
}

// ------------------------------------------------------------------ button editor

TQXDBcxButtonEdit::TQXDBcxButtonEdit(QWidget *parent, const TQXDBcxEditProperties &properties)
    : QLineEdit(parent), Properties(properties)
{
    setObjectName(QStringLiteral("QXDBcxButtonEdit"));
    setFrame(false);
    setReadOnly(properties.ReadOnly);
    FButton = new QToolButton(this);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setText(properties.ButtonGlyph == TEditButtonGlyph::Ellipsis ? QStringLiteral("…") : QString());
    if (properties.ButtonGlyph == TEditButtonGlyph::DownArrow)
        FButton->setArrowType(Qt::DownArrow);
    FButton->setVisible(properties.HasButton && properties.ButtonVisible);
    connect(FButton, &QToolButton::clicked, this, &TQXDBcxButtonEdit::ButtonClick);
    // The editor is not on screen yet, so isVisible() would be false here; isVisibleTo answers
    // whether the button will show with it. The margin of 18 equals the button width set in
    // resizeEvent and keeps text from running under the button.
    if (FButton->isVisibleTo(this))
        setTextMargins(0, 0, 18, 0);
}

void TQXDBcxButtonEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    FButton->setGeometry(width() - 18, 0, 18, height());
}

// Climbs the parents because the editor sits in the view's viewport and not directly in the tree.
// Answers null outside a tree.
TQXCustomcxTreeList *TQXDBcxButtonEdit::Tree() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *tree = qobject_cast<TQXCustomcxTreeList *>(w))
            return tree;
    return nullptr;
}

// Runs work while the focused node's record is linked to that node, so a field used inside sees
// the right data. The record of a linked item goes before that of the item itself. Without a tree,
// node or record the work still runs, just without a link.
template <class F> void TQXDBcxButtonEdit::WithFocusedRecord(F &&work)
{
    TCustomQXDBRecord *record = nullptr;
    TTreeListNode *node = nullptr;
    if (TQXCustomcxTreeList *tree = Tree()) {
        node = tree->FocusedNode();
        if (TLinesItem *item = node ? node->Item() : nullptr)
            record = (item->GetLinkedItem() ? item->GetLinkedItem() : item)->GetTreeRecord();
    }
    TRecordLinkScope link(record);
    if (record)
        record->LinkObjectF(NodeLinkObject(node));
    work();
}

// The new text arrives through a callback that may run after the editor has been closed; the
// guarded pointer is null by then and the text is dropped. The record link lasts only until
// PullDown returns.
void TQXDBcxButtonEdit::ButtonClick()
{
    TCustomQXField *field = Properties.Field.data();
    if (!field)
        return;
    QPointer<TQXDBcxButtonEdit> self(this);
    WithFocusedRecord([&] {
        field->PullDown(this, text(), x(), y(), width(), height(),
                        [self](const QString &newText) {
                            if (self)
                                self->SetTextFromPullDown(newText);
                        },
                        nullptr);
    });
}

// F1 asks the field for help, which may hand back a text just like the button does. Any other key,
// or an editor without a field, goes to the line edit.
void TQXDBcxButtonEdit::keyReleaseEvent(QKeyEvent *event)
{
    TCustomQXField *field = Properties.Field.data();
    if (event->key() != Qt::Key_F1 || !field) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    QPointer<TQXDBcxButtonEdit> self(this);
    WithFocusedRecord([&] {
        field->ShowHelp(this, text(),
                        [self](const QString &newText) {
                            if (self)
                                self->SetTextFromPullDown(newText);
                        },
                        nullptr);
    });
}

// The text TwoLineFeeds leaves editor and field as they are. Other text goes into the editor, and
// a look-up field also gets it at once; for other kinds it reaches the field when the view commits
// the editor through setModelData.
void TQXDBcxButtonEdit::SetTextFromPullDown(const QString &newText)
{
    if (newText == TwoLineFeeds)
        return;
    setText(newText);
    TQXCustomcxTreeList *tree = Tree();
    if (!tree)
        return;
    const QModelIndex current = tree->currentIndex();
    // The cell is taken from the focused node and the current column, because the editor itself
    // does not know its index.
    TCellField cell(*tree, tree->FocusedNode(), current.column());
    if (cell.Field && cell.Field->GetDataKind() == QXDataKind::LookUp)
        cell.Field->SetText(newText);
}

// ------------------------------------------------------------------ delegate

TQXcxTreeListDelegate::TQXcxTreeListDelegate(TQXCustomcxTreeList *tree) : QStyledItemDelegate(tree), FTree(tree) {}

// Paints in layers: background, node image, then a plain text, a check box or the field's text and
// glyph. Each branch that returns after painter->save() must restore the painter first.
void TQXcxTreeListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TTreeListNode *node = FTree->NodeAt(index);
    if (!node)
        return;
    TCellField cell(*FTree, node, index.column());
    if (cell.Field && cell.Raw && !cell.Raw->GetColumnVisible())
        return; // drawn by the spanning cell
    const bool selected = option.state & QStyle::State_Selected;
    // While rows are dragged the selection is shown only in drop-into mode, so that it does not
    // compete with the drop line.
    const bool highlight = selected && (!FTree->IsDragging() || FTree->DropMode() == dropInto);
    const bool focusedCell = highlight && FTree->currentIndex() == index;
    QColor background = option.palette.color(QPalette::Base);
    // The selection colour wins over the field's own background, which in turn wins over the
    // palette.
    if (highlight)
        background = ColorValueToQColor(StyleColor(focusedCell ? QStringLiteral("St_Flat_Selection")
                                                               : QStringLiteral("St_Flat_FocusedSelection")));
    else if (cell.Field && cell.Field->BackGroundColor() != KDefaultColor)
        background = ColorValueToQColor(quint32(cell.Field->BackGroundColor()));
    QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, background);
    // The node's image beside the tree column's cell.
    if (index.column() == 0 && FTree->GetGraphPaintStyle() == tlgp_Glyph)
        if (QPixmap *glyph = node->Item() ? node->Item()->GetDisplayGlyph() : nullptr) {
            // Images shrink to the row height but never grow: in a row of 20 a 32 by 32 image
            // becomes 20 by 20, while one of 16 by 16 keeps its size and is set 2 pixels down. The
            // cell's content then starts 3 pixels after the image.
            const QSize size = glyph->size().scaled(rect.height(), rect.height(), Qt::KeepAspectRatio).boundedTo(glyph->size());
            painter->drawPixmap(QRect(QPoint(rect.left() + 1, rect.top() + (rect.height() - size.height()) / 2), size), *glyph);
            rect.setLeft(rect.left() + size.width() + 3);
        }
    // A cell without a field has no colours, glyph or kind of its own, so its text is drawn
    // plainly with the column's alignment.
    if (!cell.Field) {
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(rect.adjusted(2, 0, -2, 0), CellAlignment(FTree->Column(index.column())->CaptionAlignment).toInt(),
                          CellText(*FTree, node, index.column()));
        painter->restore();
        return;
    }
    TCustomQXField *field = cell.Field;
    // The box is drawn by the style and centred in the cell; editorEvent handles the click, so no
    // check box widget exists.
    if (field->GetDataKind() == QXDataKind::Boolean) {
        QStyleOptionButton box;
        const int size = FTree->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        box.rect = QRect(rect.left() + (rect.width() - size) / 2, rect.top() + (rect.height() - size) / 2, size, size);
        box.state = QStyle::State_Enabled | (field->GetAsBoolean() ? QStyle::State_On : QStyle::State_Off);
        if (!field->GetEnabled())
            box.state &= ~QStyle::State_Enabled;
        FTree->style()->drawControl(QStyle::CE_CheckBox, &box, painter, FTree);
        painter->restore();
        return;
    }
    bool useDefault = true;
    const TDisplayStyle style = field->DisplayStyle();
    QImage glyph;
    // Only these styles fetch a glyph; for the rest the image stays null and DrawTextWithGlyph
    // gets text alone.
    if (style == TDisplayStyle::dsGlyph || style == TDisplayStyle::dsCaptionGlyph ||
        style == TDisplayStyle::dsIdStrGlyph || style == TDisplayStyle::dsIdGlyph)
        glyph = GlyphImage(field->GetGlyph());
    const quint32 state = field->GetEnabled() ? 0 : idsDisabled;
    QColor textColour = highlight ? ColorValueToQColor(StyleTextColor(QStringLiteral("St_Flat_Selection")))
                                  : option.palette.color(QPalette::Text);
    if (!highlight && field->FontColor() != KDefaultColor)
        textColour = ColorValueToQColor(quint32(field->FontColor()));
    QString text;
    // Glyph and picture styles show no text, so it stays empty and the word-wrap branch below is
    // skipped too.
    if (style != TDisplayStyle::dsGlyph && style != TDisplayStyle::dsPicture)
        text = field->GetDisplayText().trimmed();
    QRect r = rect.adjusted(2, -1, 0, 0);
    quint32 flags = 0;
    if (FTree->CellAutoHeight && !text.isEmpty()) {
        flags |= dtWordBreak;
        if (glyph.isNull())
            r.setLeft(r.left() + 2);
        r.setRight(r.right() - 2);
    }
    painter->setClipRect(r);
    painter->setPen(textColour);
    // A field with its own drawing replaces the standard one, unless the flag is true again when
    // the handler returns. Clip and pen are already set for it.
    if (field->OnDraw) {
        useDefault = false;
        field->OnDraw(field, *painter, r, 0, useDefault);
    }
    if (useDefault) {
        // The margin grows with the font: 10 points give 10 / 5 + 1 = 3 pixels.
        const int margin = FontSizeInPoints(painter->font()) / 5 + 1;
        const int alignment = field->Alignment() == TAlignmentEx::taRightJustify ? iaRight
                              : field->Alignment() == TAlignmentEx::taCenter     ? iaCenter
                                                                                 : iaLeft;
        const int pictureWidth = style == TDisplayStyle::dsGlyph ? field->TabPictureWidth() : 0;
        DrawTextWithGlyph(*painter, margin, r, flags, pictureWidth, state, alignment, text, glyph);
    }
    painter->restore();
}

// With automatic heights the row must fit the wrapped text at the width really used for painting,
// spanned columns included. A column of 100 with 50 spanned wraps at 146; the lower limit of 10
// keeps the width positive for very narrow columns. GetMinRowHeight bounds the result in both
// modes.
QSize TQXcxTreeListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const TTreeListNode *node = FTree->NodeAt(index);
    if (FTree->CellAutoHeight && node && node->Item()) {
        const int width = std::max(10, FTree->columnWidth(index.column()) + FTree->CellSpannedWidth(node, index.column()) - 4);
        // Measuring needs an active painter, and a pixmap of one pixel is enough to provide it.
        QPixmap scratch(1, 1);
        QPainter painter(&scratch);
        painter.setFont(FTree->font());
        TTextRect rect;
        MarkupCalcRect(painter, CellText(*FTree, node, index.column()), 1, rect, width);
        size.setHeight(FTree->TextExtra() + (rect.Bottom - rect.Top) + 5);
    }
    size.setHeight(std::max(size.height(), FTree->GetMinRowHeight()));
    return size;
}

// The kind of editor depends on the cell's field, not on the type of the model's value. Spin and
// button editors take their settings from the repository items, and a null result tells Qt to open
// no editor.
QWidget *TQXcxTreeListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    TTreeListNode *node = FTree->NodeAt(index);
    switch (ChooseCellEditor(*FTree, node, index.column())) {
    case TCellEditorKind::CheckBox:
        return nullptr; // toggled in place
    case TCellEditorKind::Spin: {
        const TQXDBcxSpinEditProperties &p = SpinRepositoryItem();
        if (p.FloatValues) {
            auto *spin = new QDoubleSpinBox(parent);
            // At least two decimals, more if the field has them: a field with 4 shows 4, one with
            // 0 shows 2.
            spin->setDecimals(std::max(2, p.Field ? p.Field->GetDecimals() : 0));
            spin->setRange(p.MinValue, p.MaxValue);
            spin->setSingleStep(p.Increment);
            spin->setReadOnly(p.ReadOnly);
            spin->setFrame(false);
            return spin;
        }
        auto *spin = new QSpinBox(parent);
        // The limits are doubles; one beyond the range of int must be clamped first, as the
        // conversion would be undefined.
        spin->setRange(int(std::clamp(p.MinValue, double(INT_MIN), double(INT_MAX))),
                       int(std::clamp(p.MaxValue, double(INT_MIN), double(INT_MAX))));
        // A step below one half would round to 0 and leave the arrows without effect, so 1 is the
        // least: 0.25 gives 1, and 2.6 gives 3.
        spin->setSingleStep(std::max(1, int(std::lround(p.Increment))));
        spin->setReadOnly(p.ReadOnly);
        spin->setFrame(false);
        return spin;
    }
    case TCellEditorKind::Button:
        return new TQXDBcxButtonEdit(parent, ButtonRepositoryItem());
    default:
        return nullptr;
    }
}

// An empty field leaves a spin box at its starting value, since it has no way to show emptiness; a
// line edit takes the field's text as it is.
void TQXcxTreeListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    TCellField cell(*FTree, FTree->NodeAt(index), index.column());
    if (!cell.Field)
        return;
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        if (!cell.Field->IsEmpty())
            spin->setValue(cell.Field->GetAsInteger());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        if (!cell.Field->IsEmpty())
            spin->setValue(cell.Field->GetAsFloat());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(cell.Field->GetText());
}

// Writes to the field directly and not through the model, whose data has no part in editing.
// Read-only fields are left alone.
void TQXcxTreeListDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    TCellField cell(*FTree, FTree->NodeAt(index), index.column());
    if (!cell.Field || cell.Field->GetReadOnly())
        return;
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        cell.Field->SetAsInteger(spin->value());
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        cell.Field->SetAsFloat(spin->value());
    else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // Unchanged text is not written again. This also covers a look-up whose text
        // SetTextFromPullDown has already stored.
        if (edit->text() != cell.Field->GetText())
            cell.Field->SetText(edit->text());
    }
}

// The editor covers the columns its cell spans: a column of 100 with 50 spanned gets an editor 150
// wide. It is hidden for a cell that another one covers.
void TQXcxTreeListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    QRect rect = option.rect;
    rect.setRight(rect.right() + FTree->CellSpannedWidth(FTree->NodeAt(index), index.column()));
    editor->setGeometry(rect);
    editor->setVisible(FTree->CellHasOwnColumn(FTree->NodeAt(index), index.column()));
}

// Check boxes are toggled here, by releasing the left button or pressing Space. The event counts
// as handled even when the field is read-only or disabled, so that the base class does not act on
// it.
bool TQXcxTreeListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    if (click || key) {
        TTreeListNode *node = FTree->NodeAt(index);
        if (ChooseCellEditor(*FTree, node, index.column()) == TCellEditorKind::CheckBox) {
            TCellField cell(*FTree, node, index.column());
            if (cell.Field && !cell.Field->GetReadOnly() && cell.Field->GetEnabled()) {
                cell.Field->SetAsBoolean(!cell.Field->GetAsBoolean());
                // Widened by the tree's width on both sides, so the whole row is repainted and
                // cells that depend on the toggled field follow.
                FTree->viewport()->update(FTree->visualRect(index).adjusted(-FTree->width(), 0, FTree->width(), 0));
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ------------------------------------------------------------------ drag image

TQXcxDragImage::TQXcxDragImage(TQXCustomcxTreeList *tree)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), FTree(tree)
{
    // The window has no Qt parent, so the tree has to delete it, which EndDrag does.
    setObjectName(QStringLiteral("QXcxDragImage"));
    // Lets the mouse reach what lies below, as the window moves along with the cursor.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(tree->font());
}

// A null entry in the row list is not an error: it stands for no node and shows as a line of dots.
QString TQXcxDragImage::RowText(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const TTreeListNode *node = FRows[size_t(row)];
    return node ? CellText(*FTree, node, 0) : QStringLiteral("·········");
}

QColor TQXcxDragImage::Background() const
{
    if (FTree->DropMode() == dropNone)
        return QColor(255, 150, 150);
    return QColor(150, 0x80 + 150, 150);
}

// Takes the rows from the current drag and sizes the window to the widest one. The width counts a
// node's full level, while paintEvent indents only from the topmost dragged ancestor, so the text
// fits. With no rows the window keeps the height of one.
void TQXcxDragImage::UpdateImage()
{
    TTreeListDragObject *drag = FTree->DragObject();
    FRows = drag ? DragImageRows(drag->Nodes) : std::vector<TTreeListNode *>();
    const QFontMetrics metrics(font());
    const int indent = FTree->indentation();
    int width = 0;
    for (int i = 0; i < RowCount(); ++i) {
        const TTreeListNode *node = FRows[size_t(i)];
        const int level = node ? std::max(0, node->Level()) : 0;
        int w = level * indent + 6 + metrics.horizontalAdvance(RowText(i));
        if (TLinesItem *item = node ? node->Item() : nullptr)
            if (QPixmap *glyph = item->GetDisplayGlyph())
                w += glyph->width();
        width = std::max(width, w);
    }
    resize(width + 10, std::max(1, RowCount()) * FTree->DefaultRowHeight());
    update();
}

void TQXcxDragImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background());
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    TTreeListDragObject *drag = FTree->DragObject();
    const int rowHeight = FTree->DefaultRowHeight();
    const int indent = FTree->indentation();
    for (int i = 0; i < RowCount(); ++i) {
        TTreeListNode *node = FRows[size_t(i)];
        int x = 3;
        if (node && drag) {
            // Indents relative to the dragged branch: a node of level 3 dragged with its ancestor
            // of level 2 moves in by one step, wherever the branch sits in the tree.
            const TTreeListNode *top = drag->TopmostDraggedAncestor(node);
            x += std::max(0, node->Level() - top->Level()) * indent;
        }
        if (TLinesItem *item = node ? node->Item() : nullptr)
            if (QPixmap *glyph = item->GetDisplayGlyph()) {
                painter.drawPixmap(x, i * rowHeight + (rowHeight - glyph->height()) / 2, *glyph);
                x += glyph->width() + 2;
            }
        painter.drawText(QRect(x, i * rowHeight, width() - x, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, RowText(i));
    }
}

// ------------------------------------------------------------------ tree list

TQXCustomcxTreeList::TQXCustomcxTreeList(QWidget *parent) : QTreeView(parent)
{
    FModel = new TQXcxTreeListModel(this);
    FDelegate = new TQXcxTreeListDelegate(this);
    setHeader(new TQXcxTreeListHeader(this));
    setModel(FModel);
    setItemDelegate(FDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Scrolling by item makes the scroll bar's value a row number, on which TopRowIndex and
    // SetTopRowIndex rely.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    // A width dragged by the user goes back into the column, where ApplyColumns finds it after the
    // next reset. Size 0 comes from hiding a section and must not erase the width; signals during
    // a reset are ignored.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!FResetting && section < ColumnCount() && size > 0)
            Column(section)->Width = size;
    });
    // Expansion lives in the nodes as well, because the view forgets it at each model reset.
    connect(this, &QTreeView::collapsed, this, &TQXCustomcxTreeList::NodeCollapsed);
    connect(this, &QTreeView::expanded, this, &TQXCustomcxTreeList::NodeExpanded);
}

TQXCustomcxTreeList::~TQXCustomcxTreeList()
{
    // The drag image paints through a pointer to this tree, so it has to go first.
    EndDrag();
    ClearItemNodeLinks();
    if (TreeListData())
        TreeListData()->DetachTreeList(this);
}

QString TQXCustomcxTreeList::TreeName() const
{
    return objectName().isEmpty() ? TTreeListCore::TreeName() : objectName();
}

void TQXCustomcxTreeList::SetGraphPaintStyle(TTreeListGraphPaintStyle value)
{
    if (value == FGraphPaintStyle)
        return;
    FGraphPaintStyle = value;
    viewport()->update();
}

// The delegate's size hint includes this minimum, so the rows must be laid out again.
void TQXCustomcxTreeList::SetMinRowHeight(qint32 value)
{
    TTreeListCore::SetMinRowHeight(value);
    scheduleDelayedItemsLayout();
}

// ---- update lock: the model is reset once around a batch of changes

void TQXCustomcxTreeList::UpdateStarted()
{
    // Selection and focus are saved as nodes, and before the reset starts, since the reset makes
    // every index invalid. With no current cell the column is -1 and becomes 0.
    FSavedSelection = SelectedNodes();
    FSavedCurrent = FocusedNode();
    FSavedColumn = std::max(0, currentIndex().column());
    // From here until UpdateFinished, signals of the view must not change node or column state.
    FResetting = true;
    FModel->BeginReset();
}

void TQXCustomcxTreeList::UpdateFinished()
{
    // The reset has to end first: only then can the steps below build indexes from the changed
    // tree.
    FModel->EndReset();
    FResetting = false;
    ApplyColumns();
    RestoreViewState();
}

// The saved pointers would dangle once the nodes are gone, and RestoreViewState would follow them.
void TQXCustomcxTreeList::NodesCleared()
{
    FSavedSelection.clear();
    FSavedCurrent = nullptr;
}

// Runs while the node still exists, as the test follows its parents. Saved nodes in the deleted
// branch are dropped, and the rest can still be restored.
void TQXCustomcxTreeList::NodeDeleting(TTreeListNode *node)
{
    std::erase_if(FSavedSelection, [node](TTreeListNode *n) { return n && n->IsDescendantOf(node); });
    if (FSavedCurrent && FSavedCurrent->IsDescendantOf(node))
        FSavedCurrent = nullptr;
}

void TQXCustomcxTreeList::ApplyColumns()
{
    header()->setStretchLastSection(ColumnAutoWidth);
    for (int i = 0; i < ColumnCount(); ++i) {
        const TTreeListColumn *column = Column(i);
        // The minimum wins over a smaller stored width: Width 30 with MinWidth 50 gives 50.
        const int width = std::max(column->Width, column->MinWidth);
        // A hidden column is shown for a moment to take its width, so that it has that width when
        // it is made visible later.
        if (!column->Visible) {
            setColumnHidden(i, false);
            header()->resizeSection(i, width);
        }
        setColumnHidden(i, !column->Visible);
        if (column->Visible)
            header()->resizeSection(i, width);
    }
    // Uniform heights let the view measure a single row, which is right only while text does not
    // wrap.
    setUniformRowHeights(!CellAutoHeight);
}

void TQXCustomcxTreeList::RestoreViewState()
{
    // Keeps currentChanged and SetFocusedNode from announcing a focus change for what is only a
    // restoration.
    FSyncingFocus = true;
    // Expansion comes before selection, because the expanded signal can itself select the focused
    // node; ClearAndSelect below then sets the final state.
    for (TTreeListNode *node = Root().First(); node; node = node->GetNext())
        if (node->Expanded && node->HasChildren())
            setExpanded(IndexOf(node), true);
    QItemSelection selection;
    // Nodes that are no longer below the root are left out. A row is selected from the first to
    // the last column, since selectedRows counts only complete rows.
    for (TTreeListNode *node : FSavedSelection)
        if (node && node->IsDescendantOf(&Root()))
            selection.select(IndexOf(node, 0), IndexOf(node, std::max(0, ColumnCount() - 1)));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    TTreeListNode *current = FSavedCurrent && FSavedCurrent->IsDescendantOf(&Root()) ? FSavedCurrent : nullptr;
    TTreeListCore::SetFocusedNode(current);
    // NoUpdate moves the current cell without touching the selection just restored. The saved
    // column is limited in case there are fewer columns now.
    if (current)
        selectionModel()->setCurrentIndex(IndexOf(current, std::min(FSavedColumn, std::max(0, ColumnCount() - 1))),
                                          QItemSelectionModel::NoUpdate);
    FSyncingFocus = false;
    FSavedSelection.clear();
}

void TQXCustomcxTreeList::RefillTree()
{
    TTreeListCore::RefillTree();
}

void TQXCustomcxTreeList::Loaded()
{
    // Kept because mouseMoveEvent overwrites the widget's tool tip with cell hints; HintAt falls
    // back to this one.
    SavedHint = toolTip();
    RebuildColumns();
}

// ---- focus and selection

void TQXCustomcxTreeList::SetFocusedNode(TTreeListNode *node)
{
    // The core takes the node first, then Qt's current index follows in the same column. The flag
    // stops currentChanged from reporting the move a second time. During a reset only the core is
    // changed, since no valid index can be made yet.
    TTreeListCore::SetFocusedNode(node);
    if (FResetting || FSyncingFocus)
        return;
    FSyncingFocus = true;
    if (node)
        selectionModel()->setCurrentIndex(IndexOf(node, std::max(0, currentIndex().column())),
                                          QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    FSyncingFocus = false;
    FocusedNodeChanged();
}

// The other direction: the user or Qt moved the current cell, and the core follows. A move within
// the same row changes no node and so announces nothing.
void TQXCustomcxTreeList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (FResetting || FSyncingFocus)
        return;
    TTreeListNode *node = NodeAt(current);
    if (node == FocusedNode())
        return;
    TTreeListCore::SetFocusedNode(node);
    FocusedNodeChanged();
}

// Selected rows in the order of the selection model, which need not be that of the tree;
// SortSelectionByIndex puts them in order.
std::vector<TTreeListNode *> TQXCustomcxTreeList::SelectedNodes() const
{
    std::vector<TTreeListNode *> nodes;
    if (!selectionModel())
        return nodes;
    for (const QModelIndex &index : selectionModel()->selectedRows(0))
        if (TTreeListNode *node = NodeAt(index))
            nodes.push_back(node);
    return nodes;
}

void TQXCustomcxTreeList::SelectNode(TTreeListNode *node, bool select)
{
    if (!node || ColumnCount() == 0)
        return;
    selectionModel()->select(QItemSelection(IndexOf(node, 0), IndexOf(node, ColumnCount() - 1)),
                             select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool TQXCustomcxTreeList::IsNodeSelected(const TTreeListNode *node) const
{
    return node && selectionModel()->isRowSelected(IndexOf(node).row(), FModel->parent(IndexOf(node)));
}

// Answers the selection from the bottom of the tree to the top: absolute positions 2, 7 and 4 come
// out as 7, 4, 2.
std::vector<TTreeListNode *> TQXCustomcxTreeList::SortSelectionByIndex()
{
    std::vector<std::pair<int, TTreeListNode *>> indexed;
    for (TTreeListNode *node : SelectedNodes())
        indexed.emplace_back(AbsoluteIndex(node), node);
    std::sort(indexed.begin(), indexed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<TTreeListNode *> nodes;
    for (const auto &entry : indexed)
        nodes.push_back(entry.second);
    return nodes;
}

// Deselects the nodes that disappear with the collapse, so that no hidden row stays selected.
// GetNext runs in tree order, so the loop ends at the first node outside the branch.
void TQXCustomcxTreeList::NodeCollapsed(const QModelIndex &index)
{
    TTreeListNode *node = NodeAt(index);
    if (!node)
        return;
    node->Expanded = false;
    if (FResetting)
        return;
    for (TTreeListNode *child = node->GetNext(); child && child->IsDescendantOf(node); child = child->GetNext())
        if (IsNodeSelected(child))
            SelectNode(child, false);
    // The focused node is selected again, so a collapse cannot leave it without its highlight.
    if (node == FocusedNode())
        SelectNode(node, true);
}

// Records the state even during a reset, but touches the selection only outside one.
void TQXCustomcxTreeList::NodeExpanded(const QModelIndex &index)
{
    TTreeListNode *node = NodeAt(index);
    if (!node)
        return;
    node->Expanded = true;
    if (!FResetting && node == FocusedNode())
        SelectNode(node, true);
}

// Opens the ancestors from the nearest upwards and stops below the root, which has no row of its
// own. Focus is set last, when the node has a visible row.
void TQXCustomcxTreeList::ExpandToNode(TTreeListNode *node)
{
    if (!node || !Root().HasChildren())
        return;
    for (TTreeListNode *up = node->Parent(); up && up->Parent(); up = up->Parent()) {
        up->Expanded = true;
        setExpanded(IndexOf(up), true);
    }
    SetFocusedNode(node);
}

// ---- commands

void TQXCustomcxTreeList::EditSortKey()
{
    // Works only with data attached and sorting enabled; otherwise the command does nothing.
    if (TreeListData() && TreeListData()->SortEnabled)
        TreeListData()->EditCompareKey();
}

void TQXCustomcxTreeList::EditColumns()
{
    if (TreeListData() && TreeListData()->FormatEnabled)
        TreeListData()->EditFormat();
}

// ---- node search

TTreeListNode *TQXCustomcxTreeList::FindTreeNodeUpToLevel(TTreeListNode *node, int grade)
{
    // The node itself is tested first, then its ancestors. With grades 3, 2, 1 going up and a
    // limit of 2, the parent is the answer. A negative level ends the climb.
    for (; node && node->Level() >= 0; node = node->Parent())
        if (NodeGrade(node) <= grade)
            return node;
    return nullptr;
}

// Unlike the climb above, this goes backwards through the tree in row order, so the result may lie
// in a different branch. The starting node counts as well.
TTreeListNode *TQXCustomcxTreeList::FindPrevNodeUpToGrade(TTreeListNode *node, int grade)
{
    for (; node && node->Level() >= 0; node = node->GetPrev())
        if (NodeGrade(node) <= grade)
            return node;
    return nullptr;
}

// The same search forwards; null when no node from here to the end has a low enough grade.
TTreeListNode *TQXCustomcxTreeList::FindNextNodeUpToGrade(TTreeListNode *node, int grade)
{
    for (; node && node->Level() >= 0; node = node->GetNext())
        if (NodeGrade(node) <= grade)
            return node;
    return nullptr;
}

// ---- cells, hit test and keys

bool TQXCustomcxTreeList::CellHasOwnColumn(const TTreeListNode *node, int column) const
{
    TCellField cell(*this, node, column);
    // Only a field that is explicitly marked as not visible in its column counts as covered; a
    // cell without field data keeps its column.
    return !cell.Field || !cell.Raw || cell.Raw->GetColumnVisible();
}

// The width beyond the cell's own column, and 0 when there is no record to span with.
qint32 TQXCustomcxTreeList::CellSpannedWidth(const TTreeListNode *node, int column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    TCustomQXDBRecord *record = GetCellRecord(*this, Column(column), node);
    return record ? SpannedWidth(*this, record, Column(column)->FieldIndex) : 0;
}

int TQXCustomcxTreeList::ColumnLeft(int column) const { return header()->sectionViewportPosition(column); }

// Answers the cell the user sees: a point over a covered column gives the spanning cell. As a side
// effect it refreshes the column's edit options, on which flags() depends when a click opens an
// editor.
QModelIndex TQXCustomcxTreeList::indexAt(const QPoint &point) const
{
    const QModelIndex hit = QTreeView::indexAt(point);
    TTreeListNode *node = NodeAt(hit);
    if (!node)
        return hit;
    auto *self = const_cast<TQXCustomcxTreeList *>(this);
    TCellField cell(*this, node, hit.column());
    if (!cell.Field)
        return hit;
    // The current column takes its options only from the focused node, so pointing at other rows
    // does not change them for the current cell.
    if (node == FocusedNode() || hit.column() != currentIndex().column())
        UpdateColumnEditOptions(*self->Column(hit.column()), cell.Field, cell.Raw);
    if (cell.Raw && !cell.Raw->GetColumnVisible()) {
        const int spanning = FindSpanningColumn(*this, cell.Record, Column(hit.column())->FieldIndex);
        // Asks the base class at the spanning column's left edge, as calling this method again
        // would repeat the redirection.
        if (spanning >= 0 && ColumnLeft(spanning) != point.x())
            return QTreeView::indexAt(QPoint(ColumnLeft(spanning), point.y())).siblingAtColumn(spanning);
    }
    return hit;
}

// Logical column numbers in the order on screen: with columns 0, 1, 2, where 2 was moved to the
// front and 1 is hidden, the answer is 2, 0.
std::vector<int> TQXCustomcxTreeList::ShownColumns() const
{
    std::vector<int> shown;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(logical))
            shown.push_back(logical);
    }
    return shown;
}

QModelIndex TQXCustomcxTreeList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Works in three steps: find the wanted cell, move to the nearest editable column of that row,
    // then from a covered cell to the one spanning it. If a step finds no cell, the cursor stays
    // where it is.
    const QModelIndex current = currentIndex();
    const std::vector<int> shown = ShownColumns();
    if (shown.empty())
        return QTreeView::moveCursor(action, modifiers);
    const int currentColumn = current.isValid() ? current.column() : shown.front();
    // If the current column is hidden, the position is one past the end; the limits below then
    // lead to the last shown column.
    int position = int(std::find(shown.begin(), shown.end(), currentColumn) - shown.begin());
    QModelIndex wanted;
    switch (action) {
    case MoveLeft:
    case MovePrevious:
        wanted = current.isValid() ? current.siblingAtColumn(shown[size_t(std::max(0, position - 1))]) : QModelIndex();
        break;
    case MoveRight:
    case MoveNext:
        wanted = current.isValid()
                     ? current.siblingAtColumn(shown[size_t(std::min(int(shown.size()) - 1, position + 1))])
                     : QModelIndex();
        break;
    default:
        wanted = QTreeView::moveCursor(action, modifiers);
        // Vertical moves keep the column, whichever one the base class answers.
        if (wanted.isValid())
            wanted = wanted.siblingAtColumn(currentColumn);
        break;
    }
    TTreeListNode *node = NodeAt(wanted);
    if (!node)
        return current;
    position = int(std::find(shown.begin(), shown.end(), wanted.column()) - shown.begin());
    // Editing flags still describe the row last looked at, so they are refreshed for the target
    // row before being compared.
    std::vector<bool> editing;
    for (int column : shown) {
        TCellField cell(*this, node, column);
        if (cell.Field)
            UpdateColumnEditOptions(*Column(column), cell.Field, cell.Raw);
        editing.push_back(Column(column)->Editing);
    }
    // A row with nothing editable keeps the wanted column, so that it can still be reached.
    const int nearest = NearestEditableColumn(editing, position);
    int column = nearest >= 0 ? shown[size_t(nearest)] : wanted.column();
    TCellField cell(*this, node, column);
    if (cell.Field && cell.Raw && !cell.Raw->GetColumnVisible()) {
        column = FindSpanningColumn(*this, cell.Record, Column(column)->FieldIndex);
        if (column < 0)
            return current;
    }
    return IndexOf(node, column);
}

// ---- painting: spanned cells over their neighbours, the drop line

void TQXCustomcxTreeList::drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const
{
    // The base class paints all cells first; spanning cells are then painted again over their
    // neighbours, and the drop line comes last so that nothing covers it.
    QTreeView::drawRow(painter, options, index);
    TTreeListNode *node = NodeAt(index);
    if (!node)
        return;
    if (IsDragging() && FDropMode != dropInto && selectionModel()->isRowSelected(index.row(), index.parent())) {
        // No selection while a drop line or a refusal is shown: the indent area loses its highlight.
        const QRect cell = visualRect(index.siblingAtColumn(0));
        const QRect branches(0, options.rect.top(), std::max(0, cell.left()), options.rect.height());
        painter->fillRect(branches, palette().color(QPalette::Base));
        drawBranches(painter, branches, index.siblingAtColumn(0));
    }
    const QRect row = visualRect(index.siblingAtColumn(0)).united(options.rect);
    for (int column : ShownColumns()) {
        const qint32 extra = CellSpannedWidth(node, column);
        if (extra <= 0)
            continue;
        QStyleOptionViewItem option = options;
        const QModelIndex cell = index.siblingAtColumn(column);
        const QRect own = visualRect(cell); // the tree column's cell starts after the indent
        // An own width of 100 with 50 spanned gives a cell 151 pixels wide.
        option.rect = QRect(own.left(), options.rect.top(), own.width() + extra + 1, options.rect.height());
        // The options describe the row as a whole, so the selected state has to be added for the
        // single cell.
        if (selectionModel()->isSelected(cell))
            option.state |= QStyle::State_Selected;
        painter->save();
        painter->setClipRect(option.rect);
        FDelegate->paint(painter, option, cell);
        painter->restore();
    }
    // The line belongs to the focused row because DragOverAt moves the focus along with the mouse.
    // The offset of one pixel keeps a pen of width 3 inside the row.
    if (IsDragging() && node == FocusedNode() && (FDropMode == dropInsertAbove || FDropMode == dropBelowLast)) {
        const int y = FDropMode == dropInsertAbove ? options.rect.top() + 1 : options.rect.bottom() - 1;
        // Shows the target level by its start: an indentation of 20, decorated roots, level 2 and
        // no scrolling give 20 + 40 = 60.
        const int left = (rootIsDecorated() ? indentation() : 0) + indentation() * FDropLevel -
                         horizontalScrollBar()->value();
        painter->save();
        painter->setPen(QPen(Qt::black, 3));
        painter->drawLine(left, y, std::max(row.right(), viewport()->width()), y);
        painter->restore();
    }
}

// ---- dragging

int TQXCustomcxTreeList::DefaultRowHeight() const
{
    // A font 15 pixels high needs 19; a minimum of 24 raises that to 24.
    return std::max(fontMetrics().height() + 4, GetMinRowHeight());
}

int TQXCustomcxTreeList::TopRowIndex() const
{
    return verticalScrollBar()->value();
}

void TQXCustomcxTreeList::SetTopRowIndex(int row)
{
    verticalScrollBar()->setValue(row);
}

void TQXCustomcxTreeList::mousePressEvent(QMouseEvent *event)
{
    FPressPos = event->position().toPoint();
    // The press only arms the drag; until the mouse has moved far enough it remains an ordinary
    // click.
    FDragPending = event->button() == Qt::LeftButton && DragAutomatic && DragMayStartAt(FPressPos);
    QTreeView::mousePressEvent(event);
}

bool TQXCustomcxTreeList::DragMayStartAt(const QPoint &pos) const
{
    // Uses the base class's hit test, which neither redirects to spanning cells nor changes edit
    // options.
    const QModelIndex index = QTreeView::indexAt(pos);
    const TTreeListNode *node = NodeAt(index);
    if (!node)
        return false;
    // The expand button sits in the indent cell just left of the node's first cell.
    const int left = visualRect(index.siblingAtColumn(0)).left();
    const bool hasButton = node->HasChildren() && (rootIsDecorated() || node->Level() > 0);
    // With the first cell at 40 and an indentation of 20, a press from 20 to 39 belongs to the
    // button and starts no drag.
    return !(hasButton && pos.x() < left && pos.x() >= left - indentation());
}

void TQXCustomcxTreeList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (IsDragging()) {
        DragOverAt(pos);
        return;
    }
    // An armed drag keeps the move from the base class, which would otherwise extend the
    // selection.
    if (FDragPending && (event->buttons() & Qt::LeftButton)) {
        // Half a row height: rows of 20 need 10 pixels, counted as horizontal plus vertical
        // distance, so 6 across and 4 down are enough.
        const int threshold = int(std::lround(DefaultRowHeight() * 0.5));
        if ((pos - FPressPos).manhattanLength() >= threshold) {
            FDragPending = false;
            DoStartDrag();
            if (IsDragging())
                DragOverAt(pos);
        }
        return;
    }
    QTreeView::mouseMoveEvent(event);
    const QString hint = HintAt(pos);
    // Acts only when the hint changes, so moving within a cell does not show the same tip again
    // and again.
    if (hint != LastHint) {
        LastHint = hint;
        setToolTip(hint);
        if (ShowHintsEnabled && !hint.isEmpty())
            QToolTip::showText(event->globalPosition().toPoint(), hint, this);
    }
}

void TQXCustomcxTreeList::mouseReleaseEvent(QMouseEvent *event)
{
    FDragPending = false;
    if (IsDragging()) {
        // The drop comes before EndDrag, which discards the drag object it reads. Control counts
        // at the moment of release, and only when AutoDragCopy is on.
        DropAt(event->position().toPoint(), AutoDragCopy && (event->modifiers() & Qt::ControlModifier));
        EndDrag();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TQXCustomcxTreeList::keyPressEvent(QKeyEvent *event)
{
    // Escape gives up the drag without moving any node.
    if (IsDragging() && event->key() == Qt::Key_Escape) {
        EndDrag();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool TQXCustomcxTreeList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled)
        return true;
    return QTreeView::viewportEvent(event);
}

// Collects the nodes to drag, then creates the floating image and the scroll timer. The selection
// must be complete before the node list is taken, since that list is not updated later.
void TQXCustomcxTreeList::DoStartDrag()
{
    FDropMode = dropInsertAbove;
    FDragObject = std::make_unique<TTreeListDragObject>(this);
    AutoScrollTop = TopRowIndex();
    FDropMode = dropNone;
    FDropLevel = 0;
    if (SelectedNodes().empty() && FocusedNode())
        SelectNode(FocusedNode(), true);
    // The parents are copied first, because the loop changes the selection it started from.
    // Afterwards each dragged node brings its whole branch.
    if (DragChildNodes) {
        const std::vector<TTreeListNode *> parents = SelectedNodes();
        for (TTreeListNode *parent : parents)
            for (TTreeListNode *n = parent->GetNext(); n && n->IsDescendantOf(parent); n = n->GetNext())
                SelectNode(n, true);
    }
    const std::vector<TTreeListNode *> sorted = SortSelectionByIndex();
    // The sorted list runs bottom to top, so it is reversed here: positions 9, 5, 2 become 2, 5,
    // 9, the order of the tree.
    FDragObject->Nodes.assign(sorted.rbegin(), sorted.rend());
    // The focus frame gives way to the drop line.
    setAllColumnsShowFocus(false);
    FDragImage = new TQXcxDragImage(this);
    FDragImage->UpdateImage();
    if (ExtDragAutoscroll) {
        FAutoScrollTimer = new QTimer(this);
        FAutoScrollTimer->setInterval(50);
        connect(FAutoScrollTimer, &QTimer::timeout, this, &TQXCustomcxTreeList::AutoScrollStep);
        FAutoScrollTimer->start();
    }
}

// Works out where a drop would land and answers whether it is allowed. The mode and level found
// here are what drawRow shows and DropAt later carries out.
bool TQXCustomcxTreeList::DragOverAt(const QPoint &pos)
{
    if (!FDragObject)
        return false;
    FDragPos = pos;
    // The focus follows the mouse inside the rows area (outside it the view answers the rows
    // scrolled away).
    const QModelIndex under = viewport()->rect().contains(pos) ? QTreeView::indexAt(pos) : QModelIndex();
    if (TTreeListNode *node = NodeAt(under))
        if (node != FocusedNode())
            SetFocusedNode(node);
    TTreeListNode *focused = FocusedNode();
    const QRect r = focused ? visualRect(IndexOf(focused)) : QRect();
    // The scroll offset is added so that the level is counted from the left edge of the content
    // and not of the window.
    qint32 level = DropLevelAt(pos.x() + horizontalScrollBar()->value(), indentation(), rootIsDecorated());
    quint8 mode = dropInto;
    // A sorted tree, nodes from another control or a missing target refuse the drop. Otherwise the
    // upper half of the row inserts above it: for a row from 40 to 59, y = 49 inserts and y = 50
    // drops into it. Below the last row, with no row under the mouse, the nodes go to the end.
    if (SortedByColumn() || FDragObject->Control != this || !focused)
        mode = dropNone;
    else if (pos.y() < r.top() + (r.bottom() + 1 - r.top()) * 0.5)
        mode = dropInsertAbove;
    else if (pos.y() > r.bottom() && !under.isValid())
        mode = dropBelowLast;
    if (mode != dropNone)
        AdjustDrop(focused, FDragObject->GetTopNode(), mode, level);
    if (mode != FDropMode || level != FDropLevel) {
        // The image's colour depends only on whether the drop is refused, so other changes of mode
        // need no repaint of it.
        const bool recolour = (mode == dropNone) != (FDropMode == dropNone);
        FDropMode = mode;
        FDropLevel = level;
        viewport()->update();
        if (recolour && FDragImage)
            FDragImage->update();
    }
    if (FDragImage) {
        FDragImage->move(viewport()->mapToGlobal(pos) + QPoint(12, 12));
        FDragImage->show();
    }
    return FDropMode != dropNone;
}

void TQXCustomcxTreeList::DropAt(const QPoint &pos, bool copy)
{
    if (!FDragObject || FDropMode == dropNone || FDragObject->Control != this)
        return;
    // Outside the rows area no node counts as hit, and then only a drop below the last row goes
    // ahead.
    TTreeListNode *hit = viewport()->rect().contains(pos) ? NodeAt(QTreeView::indexAt(pos)) : nullptr;
    if (!hit && FDropMode != dropBelowLast)
        return;
    // A copy leaves the dragged nodes in place. They are made the selection again before the
    // copying starts, since the selection may have changed on the way.
    if (copy) {
        selectionModel()->clearSelection();
        for (TTreeListNode *node : FDragObject->Nodes)
            SelectNode(node, true);
        SortSelectionByIndex();
        CopyDraggedNodes();
        return;
    }
    TTreeListNode *top = FDragObject->GetTopNode();
    TTreeListNode *lastShown = NodeAt(QTreeView::indexAt(QPoint(1, viewport()->height() - 1)));
    // If the rows do not reach the bottom edge, the last shown one is found by going from last
    // child to last child while nodes are expanded: an expanded last node A with a collapsed last
    // child B gives B.
    if (!lastShown)
        for (TTreeListNode *n = Root().Last(); n; n = n->Expanded && n->HasChildren() ? n->Last() : nullptr)
            lastShown = n;
    BeginUpdate();
    try {
        const TDropMove move = DropMoveTarget(FDropMode, FDropLevel, hit ? hit : &Root(), top, lastShown);
        MoveDraggedNodes(FDragObject->Nodes, move);
        // Dropped on itself, the top node keeps its place and only changes its level.
        if (hit && hit == top && hit->Level() != FDropLevel)
            MoveToLevel(top, FDropLevel);
        // Sets only the node's flag, as the view is being reset; RestoreViewState expands it from
        // that flag when the lock ends.
        if (TTreeListNode *expand = hit ? hit : FocusedNode())
            expand->Expanded = true;
    } catch (...) {
        // The lock has to be released on failure too, or the tree would stay in its reset state.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Can be called without a drag, as the destructor does: deleting a null pointer does nothing, and
// the focus frame is restored only if a drag had removed it.
void TQXCustomcxTreeList::EndDrag()
{
    if (FDragObject)
        setAllColumnsShowFocus(true);
    FDropMode = dropNone;
    FDragObject.reset();
    delete FAutoScrollTimer;
    FAutoScrollTimer = nullptr;
    delete FDragImage.data();
    if (viewport())
        viewport()->update();
}

void TQXCustomcxTreeList::AutoScrollStep()
{
    if (!FAutoScrollTimer)
        return;
    // Stopped while the step runs, so the next interval is counted from the end of the scrolling.
    FAutoScrollTimer->stop();
    const QRect rows = viewport()->geometry();
    // The mouse position is kept in viewport coordinates and must be converted to the tree's, in
    // which the rows area is given.
    const int y = viewport()->mapTo(this, FDragPos).y();
    AutoScrollTop = TopRowIndex();
    AutoScrollTop += AutoScrollDelta(y, rows.top(), rows.bottom());
    // Keeps the row within the tree: 30 nodes allow 0 to 29, and an empty tree only 0.
    AutoScrollTop = std::clamp(AutoScrollTop, 0, std::max(0, AbsoluteCount() - 1));
    SetTopRowIndex(AutoScrollTop);
    FAutoScrollTimer->start();
}

// ---- hints

QString TQXCustomcxTreeList::HintAt(const QPoint &pos, bool overHeader)
{
    // Over the header the position is in header coordinates, so it must not reach the cell hit
    // test below.
    if (overHeader) {
        const int column = header()->logicalIndexAt(pos.x());
        if (column >= 0 && column < ColumnCount() && Column(column)->FieldColumn)
            return Column(column)->HintText;
        return SavedHint;
    }
    const QModelIndex hit = indexAt(pos);
    TTreeListNode *node = NodeAt(hit);
    TCellField cell(*this, node, hit.column());
    if (!cell.Field)
        return SavedHint;
    // In the current column the field's general hint is shown, elsewhere the hint for its value.
    // Cells without a field show the tree's own hint.
    if (hit.column() == currentIndex().column())
        return cell.Field->GetHint();
    return cell.Field->GetValueHint().trimmed();
}

// ---- layout

void TQXCustomcxTreeList::SaveLayout(const QString &key, quint8 storeKind)
{
    WriteSettingBool(ColumnAutoWidth, key, QStringLiteral("ColumnAutoWidth"), storeKind);
    WriteSettingBool(CellAutoHeight, key, QStringLiteral("CellAutoHeight"), storeKind);
    TQXCustomTreeListData *data = TreeListData();
    if (data && data->StoreColumnWidths) {
        for (int i = 0; i < BandCount(); ++i) {
            // With the key "K\" and the tree name "T" the first band is stored under "K\T\Band0";
            // LoadLayout must build the same path.
            const QString section = key + TreeName() + QStringLiteral("\\Band") + QString::number(i);
            WriteSettingBool(Band(i)->Visible, section, QStringLiteral("BVisible"), storeKind);
            WriteSettingInt(Band(i)->Width, section, QStringLiteral("BWidth"), storeKind);
        }
        for (int i = 0; i < ColumnCount(); ++i) {
            // A hidden column reports width 0; its stored width is then kept, so that it is not
            // lost on saving.
            Column(i)->Width = columnWidth(i) > 0 ? columnWidth(i) : Column(i)->Width;
            WriteSettingInt(Column(i)->Width, key + Column(i)->Name, QStringLiteral("CWidth"), storeKind);
        }
    }
    if (data)
        data->SaveFormatSettings(key, storeKind);
}

void TQXCustomcxTreeList::LoadLayout(const QString &key, quint8 storeKind)
{
    // Inside the update lock the values are only read into columns and bands; ApplyColumns brings
    // them to the view when the lock ends.
    BeginUpdate();
    try {
        // The present value serves as the default here and below, so a setting that was never
        // saved changes nothing.
        ColumnAutoWidth = ReadSettingBool(key, QStringLiteral("ColumnAutoWidth"), storeKind, ColumnAutoWidth);
        CellAutoHeight = ReadSettingBool(key, QStringLiteral("CellAutoHeight"), storeKind, CellAutoHeight);
        TQXCustomTreeListData *data = TreeListData();
        if (data && data->StoreColumnWidths) {
            for (int i = 0; i < BandCount(); ++i) {
                const QString section = key + TreeName() + QStringLiteral("\\Band") + QString::number(i);
                Band(i)->Visible = ReadSettingBool(section, QStringLiteral("BVisible"), storeKind, Band(i)->Visible);
                Band(i)->Width = ReadSettingInt(section, QStringLiteral("BWidth"), storeKind, Band(i)->Width);
            }
            for (int i = 0; i < ColumnCount(); ++i)
                Column(i)->Width = ReadSettingInt(key + Column(i)->Name, QStringLiteral("CWidth"), storeKind,
                                                  Column(i)->Width);
        }
        if (data)
            data->LoadFormatSettings(key, storeKind);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
