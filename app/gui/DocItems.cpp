/*
 * Shows a catalogue item's documents by filling a frameless window with an embedded documentation
 * browser, to which the collection is passed on.
 */
#include "app/gui/DocItems.h"

#include "app/gui/DocPDFViewer.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TF_DocItems::TF_DocItems(QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_DocItems"));
    setWindowTitle(QStringLiteral("Dokumentacja urządzenia"));
    setWindowFlag(Qt::FramelessWindowHint);
    P_Bottom = new QWidget(this);
    P_Bottom->setObjectName(QStringLiteral("P_Bottom"));
    DocViewer = new TF_DocPDFViewer(this);
    // Qt::Widget makes the browser a plain child of the panel instead of a window of its own.
    DocViewer->setParent(P_Bottom, Qt::Widget);
    auto *bottom = new QVBoxLayout(P_Bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(DocViewer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(P_Bottom);
}

TF_DocItems::~TF_DocItems() = default;

void TF_DocItems::SetDocItems(const TObjectCollection *docs)
{
    // Only the pointer is kept, so the collection has to outlive its use here.
    FDocs = docs;
    if (DocViewer)
        DocViewer->SetDocuments(docs);
}

void TF_DocItems::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // The browser's home parent is set once, at the first show, because the window may get its
    // parent only after construction.
    if (FShown)
        return;
    FShown = true;
    if (parentWidget())
        DocViewer->SetHomeParent(parentWidget());
}

void TF_DocItems::closeEvent(QCloseEvent *event)
{
    // A browser spread over the whole screen goes back first.
    if (DocViewer && DocViewer->IsFullScreen()) {
        event->ignore();
        return;
    }
    TdxBar_Form::closeEvent(event);
}
