/*
 * Builds a grid of clickable factor lists and turns a click into the text handed to the opener.
 * The constructor lays out the gap header, one list for each row of Factors() and "Standard" last,
 * and appends them to FLists in that order. The position in FLists links the parts: the click
 * handler captures it, and Choose compares it with the size of Factors() to recognise "Standard".
 */
#include "rooms/gui/RadBeta4Form.h"

#include "controls/VisualServices.h"
#include "lib/numbers/UndefinedValues.h"
#include "platform/SystemColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace {

// The row order gives both the variant numbers on screen and the list indexes, so inserting a row
// shifts both. The first two variants have three factors and leave the place under ">=150" empty.
const std::vector<QStringList> &Factors()
{
    static const std::vector<QStringList> factors{
        {"1.05", "1.05", "1.00"},         {"1.10", "1.05", "1.00"},         {"1.30", "1.25", "1.20", "1.10"},
        {"1.40", "1.35", "1.20", "1.10"}, {"1.35", "1.30", "1.20", "1.10"}, {"1.05", "1.05", "1.00", "1.00"}};
    return factors;
}

// System colours (the window colour without a styles module) resolve to their RGB value.
QColor StyleQColor(const QString &style) { return ToQColor(qint32(StyleColor(style))); }

} // namespace

TF_RadBeta4::TF_RadBeta4(QObject *owner, TSetTextEvent onSetText)
    : TPullDownForm(owner, std::move(onSetText), QString(), QString(), false)
{
    setObjectName(QStringLiteral("F_RadBeta4"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleQColor(QStringLiteral("St_PullDown")));
    setPalette(palette);
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(new QLabel(QStringLiteral("L"), this), 0, 0);
    const QStringList gaps{"50", "70", "100", ">=150"};
    // Each factor stands under its gap: labels and list cells share one width.
    constexpr int KCell = 52;
    grid->setHorizontalSpacing(0);
    for (int i = 0; i < gaps.size(); ++i) {
        auto *gap = new QLabel(gaps[i], this);
        gap->setFixedWidth(KCell);
        gap->setAlignment(Qt::AlignCenter);
        grid->addWidget(gap, 0, i + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("[mm]"), this), 0, gaps.size() + 1);
    // One row per cover variant: its factors under the gaps.
    const auto addList = [this](const QStringList &entries, int cell) {
        auto *list = new QListWidget(this);
        list->setObjectName(QStringLiteral("LB_Beta4_%1").arg(FLists.size() + 1));
        list->setFlow(QListView::LeftToRight);
        list->setGridSize(QSize(cell, list->fontMetrics().height() + 4));
        // Four cells of 52 plus 2 make 210 pixels whatever the number of entries, so a list of
        // three still lines up with the first three gaps.
        list->setFixedWidth(KCell * 4 + 2);
        list->addItems(entries);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setTextAlignment(Qt::AlignCenter);
        list->setFixedHeight(list->sizeHintForRow(0) + 6);
        list->setFrameShape(QFrame::NoFrame);
        // Read before push_back, so it equals the position this list is about to take.
        const int index = int(FLists.size());
        connect(list, &QListWidget::itemClicked, this,
                [this, index, list](QListWidgetItem *item) { Choose(index, list->row(item)); });
        FLists.push_back(list);
        return list;
    };
    int row = 1;
    for (const QStringList &factors : Factors()) {
        grid->addWidget(new QLabel(QStringLiteral("%1.").arg(row), this), row, 0);
        grid->addWidget(addList(factors, KCell), row, 1, 1, gaps.size());
        ++row;
    }
    // Added after the loop, which gives it index 6, the size of Factors(). Its one cell is 104
    // wide instead of 52.
    grid->addWidget(addList({QStringLiteral("Standard")}, KCell * 2), row, 1, 1, gaps.size());
}

TF_RadBeta4::~TF_RadBeta4() = default;

// A click on "1.25" in the third row arrives as Choose(2, 1) and sends "1.25"; Choose(6, 0) is
// "Standard".
void TF_RadBeta4::Choose(int list, int row)
{
    // A pair outside the lists sends nothing and leaves the window open.
    if (list < 0 || list >= int(FLists.size()) || row < 0 || row >= FLists[size_t(list)]->count())
        return;
    // "Standard" stands for the undefined factor: its identifier text goes back.
    const QString text = list == int(Factors().size()) ? IntToText(UndefInt, 0).trimmed()
                                                       : FLists[size_t(list)]->item(row)->text();
    if (OnSetText)
        OnSetText(this, text, QString());
    close();
}
