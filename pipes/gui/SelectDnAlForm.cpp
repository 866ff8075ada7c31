/*
 * Builds a pull-down of two list widgets that mirror one model, FLists, which holds the types, the
 * selected type and its sizes. A row change on the left goes to FLists.Select and refills the
 * right list, whose layout then fixes the window's size. A click on a size or a double click on a
 * type takes the finished text from FLists, hands it to OnSetText and closes the window. The pipe
 * has to be set before the text, because it decides which types are on offer.
 */
#include "pipes/gui/SelectDnAlForm.h"

#include "lib/text/NumberedTexts.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace {

constexpr qint64 KTypesCaptionText = 198780;
constexpr qint64 KSizesCaptionText = 198781;
constexpr qint64 KSizeHintText = 198782;
// Arrange computes the list heights and widths from the same row and column sizes that the items
// receive as size hints; if the two differed, rows would be cut off or wrap at the wrong place.
constexpr int KRowHeight = 18;
constexpr int KTypesWidth = 90;
constexpr int KColumnWidth = 84;
constexpr int KMargin = 4;

} // namespace

TF_SelectDnAl::TF_SelectDnAl(QObject *owner, TSetTextEvent onSetText)
    : TPullDownForm(owner, std::move(onSetText), QString(), QString(), false)
{
    setObjectName(QStringLiteral("F_SelectDnAl"));
    setBackgroundRole(QPalette::Window);
    Label1 = new QLabel(LoadNumberedText(KTypesCaptionText), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(LoadNumberedText(KSizesCaptionText), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QXCheckShape1 = new QFrame(this);
    QXCheckShape1->setObjectName(QStringLiteral("QXCheckShape1"));
    QXCheckShape1->setFrameShape(QFrame::NoFrame);
    // With no border of its own, the frame shows only its Window colour, white here; one pixel
    // wide in Arrange, it is the line between the lists.
    QXCheckShape1->setAutoFillBackground(true);
    QPalette white = QXCheckShape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    QXCheckShape1->setPalette(white);

    LB_ConnTypes = new QListWidget(this);
    LB_ConnTypes->setObjectName(QStringLiteral("LB_ConnTypes"));
    LB_ConnTypes->setUniformItemSizes(true);
    LB_ConnTypes->setFrameShape(QFrame::NoFrame);
    // Listens to the row, not the click, so that moving with the arrow keys refreshes the sizes
    // too.
    connect(LB_ConnTypes, &QListWidget::currentRowChanged, this, [this] { LB_ConnTypesClick(); });
    connect(LB_ConnTypes, &QListWidget::itemDoubleClicked, this, [this] { LB_ConnTypesDblClick(); });

    LUpL_Dn = new QListWidget(this);
    LUpL_Dn->setObjectName(QStringLiteral("LUpL_Dn"));
    LUpL_Dn->setFrameShape(QFrame::NoFrame);
    LUpL_Dn->setFlow(QListView::TopToBottom);
    LUpL_Dn->setWrapping(true);
    LUpL_Dn->setUniformItemSizes(true);
    LUpL_Dn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LUpL_Dn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Here only a click counts: refilling the list or moving through it by keyboard must not close
    // the window.
    connect(LUpL_Dn, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { SizeChosen(LUpL_Dn->row(item)); });

    FillTypes();
    FillSizes();
}

TF_SelectDnAl::~TF_SelectDnAl() = default;

void TF_SelectDnAl::SetPipe(const TCatPipeItem *pipe)
{
    FLists.SetPipe(pipe);
    FillTypes();
    FillSizes();
}

void TF_SelectDnAl::SetText(const QString &text)
{
    if (!FLists.SetText(text))
        return;
    // Without the blocker the new row would come back through LB_ConnTypesClick and the sizes
    // would be filled twice.
    const QSignalBlocker blocker(LB_ConnTypes);
    LB_ConnTypes->setCurrentRow(FLists.Selected());
    FillSizes();
}

void TF_SelectDnAl::FillTypes()
{
    // Clearing the widget reports row -1 and adding items may report others; blocked, they cannot
    // reach FLists.Select and overwrite the selection restored at the end.
    const QSignalBlocker blocker(LB_ConnTypes);
    LB_ConnTypes->clear();
    for (const auto &row : FLists.Types()) {
        auto *item = new QListWidgetItem(row.Caption, LB_ConnTypes);
        item->setToolTip(row.Hint);
        item->setSizeHint(QSize(KTypesWidth - 4, KRowHeight));
        const QImage glyph = row.Glyph >= 0 ? ProgramGlyph(row.Glyph) : QImage();
        if (!glyph.isNull())
            item->setIcon(QPixmap::fromImage(glyph));
    }
    LB_ConnTypes->setCurrentRow(FLists.Selected());
}

void TF_SelectDnAl::FillSizes()
{
    LUpL_Dn->clear();
    for (const QString &size : FLists.Sizes()) {
        auto *item = new QListWidgetItem(size, LUpL_Dn);
        item->setSizeHint(QSize(KColumnWidth, KRowHeight));
        if (!size.isEmpty())
            item->setToolTip(LoadNumberedTextFmt(KSizeHintText, {TDnPullDownLists::CutSizeEntry(size).trimmed()}));
    }
    Arrange();
}

void TF_SelectDnAl::Arrange()
{
    const int labelHeight = Label1->sizeHint().height();
    const int top = KMargin + labelHeight + 2;
    const int typesHeight = int(FLists.Types().size()) * KRowHeight + 2;
    const int entries = int(FLists.Sizes().size());
    const int columns = FLists.Columns();
    // Rounds up, so that wrapping needs no extra column: 17 entries in 3 columns give (17 + 2) / 3
    // = 6 rows. Columns() must be at least 1, as it is the divisor.
    const int perColumn = (entries + columns - 1) / columns;
    const int sizesLeft = KMargin + KTypesWidth + 7;
    const int sizesWidth = columns * KColumnWidth + 2;
    // The height also decides where the size list wraps. With 9 types it is at least 9 * 18 + 2 =
    // 164, so a column takes 9 sizes before the next one starts, even if perColumn is smaller.
    const int sizesHeight = std::max(typesHeight, perColumn * KRowHeight + 2);
    Label1->setGeometry(KMargin, KMargin, KTypesWidth, labelHeight);
    Label2->setGeometry(sizesLeft, KMargin, std::max(sizesWidth, Label2->sizeHint().width()), labelHeight);
    LB_ConnTypes->setGeometry(KMargin, top, KTypesWidth, typesHeight);
    QXCheckShape1->setGeometry(KMargin + KTypesWidth + 3, top, 1, sizesHeight);
    LUpL_Dn->setGeometry(sizesLeft, top, std::max(sizesWidth, Label2->sizeHint().width()), sizesHeight);
    // QRect::right() is left + width - 1: one column, with a caption no wider, spans 101 to 186
    // and makes the window 186 + 2 + 4 = 192 wide.
    setFixedSize(LUpL_Dn->geometry().right() + 2 + KMargin, LUpL_Dn->geometry().bottom() + 2 + KMargin);
}

void TF_SelectDnAl::LB_ConnTypesClick()
{
    FLists.Select(LB_ConnTypes->currentRow());
    FillSizes();
}

void TF_SelectDnAl::LB_ConnTypesDblClick()
{
    const QString text = FLists.TypeOnlyText();
    if (OnSetText)
        OnSetText(this, text, QString());
    close();
}

void TF_SelectDnAl::SizeChosen(int row)
{
    // FillSizes adds one item per size in the same order, so a widget row is also an index into
    // Sizes().
    if (row < 0 || row >= FLists.Sizes().size())
        return;
    const QString text = FLists.ChosenText(FLists.Sizes().at(row));
    if (OnSetText)
        OnSetText(this, text, QString());
    close();
}

TF_SelectDnAl *ShowDnPullDown(QWidget *field, const TCatPipeItem *pipe, const QString &text, TSetTextEvent onSetText)
{
    auto *form = new TF_SelectDnAl(field, std::move(onSetText));
    form->SetPipe(pipe);
    form->SetText(text);
    form->PlaceUnderOwner();
    form->show();
    return form;
}
