#include "valves/gui/ItemWindowParts.h"

#include "catalogue/gui/CatPictureWnd.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "tables/DBTabData.h"
#include "catalogue/catalogues/CustomCat.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QLineEdit>
#include <QPalette>
#include <QStackedWidget>
#include <algorithm>

TCatPictureWnd *NewDrawingWindow(QWidget *parent, const char *objectName)
{
    auto *window = new TCatPictureWnd(parent);
    window->setObjectName(QLatin1String(objectName));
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

void ArrangeItemPages(QWidget &window, TQXTabSetExt *tabs, QStackedWidget *notebook, QWidget *description,
                      int documentsTab, QWidget *documents, const std::function<void()> &beforePage)
{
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
        if (beforePage)
            beforePage();
        const int top = description->geometry().bottom() + 2;
        notebook->setGeometry(0, top, window.width(), std::max(0, bottom - top));
        if (documents)
            documents->hide();
    }
}

void DisconnectEditsFrom(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        QObject::disconnect(edit, &QLineEdit::editingFinished, window, nullptr);
}
