/*
 * Builds and lays out the parts that catalogue item windows share. The page builder creates the
 * members' table and the bound controls and hands them back through reference arguments, while
 * reactions to the user go through callbacks that the window supplies. The layout function places
 * the tab set, the description and the notebook by hand from the window's current size, so it has
 * to run again whenever that size or the current page changes. Page numbers serve as tab indexes
 * and as notebook indexes alike, so both must be filled in the same order.
 */
#include "valves/gui/ItemWindowParts.h"

#include "catalogue/gui/CatPictureWnd.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "lib/text/NumberedTexts.h"
#include "lib/numbers/UndefinedValues.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "tables/DBTabData.h"
#include "catalogue/catalogues/CustomCat.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TCatPictureWnd *NewDrawingWindow(QWidget *parent, const char *objectName)
{
    auto *window = new TCatPictureWnd(parent);
    window->setObjectName(QLatin1String(objectName));
    // Without this flag a child widget leaves its background to the parent, and the white Window
    // colour set below would not be painted.
    window->setAutoFillBackground(true);
    QPalette white = window->palette();
    white.setColor(QPalette::Window, Qt::white);
    window->setPalette(white);
    return window;
}

TTab *NewTable(QWidget *parent, const char *objectName, TDBTabData *data, bool readOnly)
{
    auto *table = new TTab(parent);
    table->setObjectName(QLatin1String(objectName));
    if (data)
        table->SetTabData(data);
    table->SetReadOnly(readOnly);
    return table;
}

namespace {
// The hint of an item's picture.
constexpr qint64 KMemberPictureHintText = 198972;
} // namespace

// The page's grid has the table in column 0 and the chosen member in column 1. The reference
// arguments are assigned along the way, so the callbacks should not rely on controls that are
// created later: when fillBoxes runs, the symbol, producer, description and type exist, but the
// picture does not yet.
void BuildSeriesMembersPage(QWidget *page, TDBTabData *members, int tableRows,
                            const std::function<TCustomQXField *(const char *)> &field, QList<QWidget *> &bound,
                            QToolButton *producerInfo, std::function<void(int)> entered,
                            const std::function<void(QWidget *, QGridLayout *)> &fillBoxes, QWidget *&panel,
                            TTab *&table, TQXDBEdit *&symbol, TQXDBEdit *&producer, TQXDBMemo *&description,
                            TQXDBLookUpComboBox *&typ, TCatPictureWnd *&picture)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Elemente der Baureihe"), page), 0, 0);
    panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("P_SeriesItems"));
    auto *fill = new QVBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    table = NewTable(panel, "T_SerieItems", members, true);
    // The callback is copied into the table's handler, because it is called long after this
    // function has returned.
    table->OnCellEnter = [entered](QObject *, qint32 row, qint32) { entered(row); };
    fill->addWidget(table);
    grid->addWidget(panel, 1, 0, tableRows, 1);

    symbol = NewBoundControl<TQXDBEdit>(page, "ED_Symbol0", field("PF_SeriesSymbol"), bound);
    producer = NewBoundControl<TQXDBEdit>(page, "ED_Producer0", field("PF_SeriesProducer"), bound);
    // The button is the context object of the connection, so it must exist here, and the handler
    // is dropped when the button is destroyed.
    QObject::connect(producer, &QLineEdit::textChanged, producerInfo,
                     [producerInfo](const QString &text) { producerInfo->setEnabled(!IsBlankText(text)); });
    description = NewBoundControl<TQXDBMemo>(page, "MB_Description0", field("PF_SeriesDescription"), bound);
    description->setFixedHeight(40);
    typ = NewBoundControl<TQXDBLookUpComboBox>(page, "CB_Typ0", field("PF_SeriesTyp"), bound);
    typ->setEnabled(false);
    int row = 0;
    // Each pair takes two grid rows, the caption in row * 2 and its control below it. After the
    // four pairs row is 4, which puts the status boxes in grid row 8, the picture in 9 and the
    // stretch in 10. A further pair moves these down by itself.
    for (const auto &[name, control] : {std::pair<const char *, QWidget *>{"PF_SeriesSymbol", symbol},
                                        {"PF_SeriesProducer", producer},
                                        {"PF_SeriesDescription", description},
                                        {"PF_SeriesTyp", typ}}) {
        auto *caption = new TQXDBCaptionLabel(page);
        caption->SetBoundField(field(name));
        grid->addWidget(caption, row * 2, 1);
        grid->addWidget(control, row * 2 + 1, 1);
        ++row;
    }
    auto *boxes = new QWidget(page);
    auto *boxGrid = new QGridLayout(boxes);
    boxGrid->setContentsMargins(0, 0, 0, 0);
    fillBoxes(boxes, boxGrid);
    grid->addWidget(boxes, row * 2, 1);
    picture = NewDrawingWindow(page, "Pic_CatItem");
    picture->setFixedSize(96, 96);
    picture->setToolTip(LoadNumberedText(KMemberPictureHintText));
    grid->addWidget(picture, row * 2 + 1, 1, Qt::AlignLeft | Qt::AlignTop);
    // The empty stretch row takes up the spare height, which keeps the controls together at the
    // top.
    grid->setRowStretch(row * 2 + 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
}

void ArrangeItemPages(QWidget &window, TQXTabSetExt *tabs, QStackedWidget *notebook, QWidget *description,
                      int documentsTab, QWidget *documents, const std::function<void()> &beforePage)
{
    // isHidden() reports an explicit hide, whereas isVisible() is also false while the window
    // itself is not shown yet. The tab height is therefore right even when the layout runs before
    // the first show.
    const int tabHeight = tabs->isHidden() ? 0 : tabs->EffectiveSelTabHeight() + 1;
    tabs->setGeometry(0, window.height() - tabHeight, window.width(), tabHeight);
    const int bottom = window.height() - tabHeight;
    description->setGeometry(description->x(), description->y(),
                             std::max(40, window.width() - description->x() - 4), description->height());
    if (notebook->currentIndex() == documentsTab) {
        notebook->setGeometry(0, 0, window.width(), bottom);
        if (documents) {
            documents->setGeometry(4, 2, notebook->width() - 6, notebook->height() - 6);
            documents->show();
        }
    } else {
        // The callback runs before the description's geometry is read, so it may still move or
        // resize the description, and the notebook follows.
        if (beforePage)
            beforePage();
        // QRect::bottom() is the last row inside the rectangle, so + 2 leaves one free pixel: a
        // description at y 30 with height 60 ends at 89 and the notebook starts at 91.
        const int top = description->geometry().bottom() + 2;
        notebook->setGeometry(0, top, window.width(), std::max(0, bottom - top));
        if (documents)
            documents->hide();
    }
}

void HideItemPages(TQXTabSetExt *tabs, QStackedWidget *notebook, std::initializer_list<int> hidden, int shown)
{
    for (int page : hidden)
        if (TTabObject *tab = tabs->TabObjectOfIndex(page))
            tab->SetVisible(false);
    // The tab set and the notebook are turned separately to keep them on the same page. The page
    // given as shown must not be among the hidden ones.
    if (std::find(hidden.begin(), hidden.end(), notebook->currentIndex()) != hidden.end()) {
        tabs->SetTabIndex(shown);
        notebook->setCurrentIndex(shown);
    }
}

// The search covers nested children too. Handlers whose receiver or context object is the window
// are dropped; those of other receivers stay connected.
void DisconnectEditsFrom(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        QObject::disconnect(edit, &QLineEdit::editingFinished, window, nullptr);
}
