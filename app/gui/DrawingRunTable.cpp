/*
 * Keeps at most one run table window open. The window deletes itself on closing, which resets the
 * QPointer GRunTable, so the next ShowDrawingRunTable makes a new one.
 */
#include "app/gui/DrawingRunTable.h"

#include "lib/text/TextMarkup.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "valves/DatPipes.h"

#include <QVBoxLayout>

namespace {
QPointer<TF_DrawingRunTable> GRunTable;
} // namespace

TF_DrawingRunTable::TF_DrawingRunTable(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_DrawingRunTable"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Tab_Runs = new TTab(this);
    Tab_Runs->setObjectName(QStringLiteral("Tab_Runs"));
    layout->addWidget(Tab_Runs);
    if (TDM_DatPipes *pipes = DM_DatPipes()) {
        Tab_Runs->SetTabData(pipes->TD_Items);
        // A window title is plain text, so the markup is removed from the table's title.
        setWindowTitle(StripMarkup(pipes->TD_Items->TabTitle()));
    }
    resize(900, 300);
}

TF_DrawingRunTable *ShowDrawingRunTable(QWidget *owner)
{
    if (!DM_DatPipes())
        return nullptr;
    // An open window is reused as it is; owner matters only on creation.
    if (!GRunTable)
        GRunTable = new TF_DrawingRunTable(owner);
    GRunTable->show();
    GRunTable->raise();
    return GRunTable.data();
}
