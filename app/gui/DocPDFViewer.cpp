/*
 * Turns a selection in a document tree into a loaded PDF at the right page. SetDocuments fills
 * FTree and FItems in step and picks a start node; SelectionChanged notes the entry and starts
 * PDFUpdateTimer; ShowSelected then calls ShowDocument, which loads, sets visibility and jumps.
 * DownloadDocument, started by a button or by a failed load, ends in ShowDocument again.
 * FLoadedFile decides between reloading and only jumping, so callers wanting a fresh load clear it
 * first. FNotShownYet, FRebuilding and the shared DisplayEnabled hold loading back, and a pool
 * lends QPdfView objects to successive windows.
 */
#include "app/gui/DocPDFViewer.h"

#include "app/DocDownload.h"
#include "catalogue/documents/DocItem.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString KSection = QStringLiteral("DocPDFViewer");
// Serves both as the least width of the left panel and as the test for a stored width in
// ReadSettings.
constexpr int KTreeMinWidth = 150;
constexpr qint64 KTextLoading = 69019; // "Dokumente werden geladen"

QToolButton *Button(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// The page of a bookmark titled name (0-based); -1 when the document has none.
qint32 BookmarkPage(QPdfDocument *document, const QString &name)
{
    QPdfBookmarkModel model;
    model.setDocument(document);
    // The invalid root index starts a breadth-first walk: with bookmarks A (child A1) and B the
    // order is A, B, A1. When a title occurs more than once, the one nearest the top level
    // therefore wins.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            // Only the title is trimmed, not name, and the comparison is case-sensitive; a name
            // with outer spaces finds nothing.
            if (index.data(int(QPdfBookmarkModel::Role::Title)).toString().trimmed() == name)
                return index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
            pending.append(index);
        }
    }
    return -1;
}
// Viewers shared by the browser windows: a window takes one that no window holds and gives it
// back when it is freed (a PDF view is costly to make and keeps helpers for the run).
constexpr int KViewerPoolSize = 4;
QList<QPdfView *> &ViewerPool()
{
    static QList<QPdfView *> pool;
    return pool;
}

// A pooled view without a parent counts as free. A new view joins the pool while already in use,
// and only while there is room: with four pooled views all held, a fifth is made outside the pool
// and dies with its window.
QPdfView *TakeViewer(QWidget *parent)
{
    for (QPdfView *view : std::as_const(ViewerPool()))
        if (!view->parentWidget()) {
            view->setParent(parent);
            return view;
        }
    auto *view = new QPdfView(parent);
    if (ViewerPool().size() < KViewerPoolSize)
        ViewerPool().append(view);
    return view;
}

// Must run before the window's children are destroyed, because the view is still one of them;
// otherwise the pool would keep a pointer to a deleted view.
void GiveBackViewer(QPdfView *view)
{
    if (!ViewerPool().contains(view))
        return; // freed with its window
    view->hide();
    // The document belongs to the window being freed, while the view lives on, so the link is cut
    // here.
    view->setDocument(nullptr);
    // Having no parent is what marks the view as free for TakeViewer, and it also keeps the view
    // from being deleted with the window.
    view->setParent(nullptr);
}
} // namespace

TF_DocPDFViewer::TF_DocPDFViewer(QObject *owner)
    : TdxBar_Form(owner)
    , FLastCaptionTyp(qint32(0x80000001))
{
    setObjectName(QStringLiteral("F_DocPDFViewer"));
    setWindowTitle(QStringLiteral("Karty katalogowe"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(800, 560);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("P_Left"));
    SB_FullScreen = Button(left, "SB_FullScreen", QStyle::SP_TitleBarMaxButton, QStringLiteral("Pełny ekran"));
    SB_FullScreen2 = Button(left, "SB_FullScreen2", QStyle::SP_TitleBarMaxButton, QStringLiteral("Pełny ekran"));
    SB_FullScreen2->hide();
    SB_Normal = Button(left, "SB_Normal", QStyle::SP_TitleBarNormalButton, QStringLiteral("Zamknij pełny ekran"));
    SB_Normal2 = Button(left, "SB_Normal2", QStyle::SP_TitleBarNormalButton, QStringLiteral("Zamknij pełny ekran"));
    SB_Normal2->hide();
    Sbtn_Window = Button(left, "Sbtn_Window", QStyle::SP_TitleBarNormalButton, QStringLiteral("Zamknij pełny ekran"));
    Sbtn_Window->hide();
    SB_AutoDownloadOff = Button(left, "SB_AutoDownloadOff", QStyle::SP_ArrowDown,
                                QStringLiteral("Automatyczne ściąganie dokumentacji z internetu włączone. Kliknij przycisk "
                                               "aby wyłączyć automatyczne ściąganie."));
    SB_AutoDownloadOff->setCheckable(true);
    SB_AutoDownloadOff->setChecked(true);
    SB_AutoDownloadOn = Button(left, "SB_AutoDownloadOn", QStyle::SP_ArrowDown,
                               QStringLiteral("Automatyczne ściąganie dokumentacji z internetu wyłączone. Kliknij przycisk "
                                              "aby włączyć automatyczne ściąganie."));
    CB_ExpandAll = new QCheckBox(QStringLiteral("Rozwijaj"), left);
    CB_ExpandAll->setObjectName(QStringLiteral("CB_ExpandAll"));
    CB_ExpandAll->setChecked(true);
    PdfTreeView = new QTreeWidget(left);
    PdfTreeView->setObjectName(QStringLiteral("PdfTreeView"));
    PdfTreeView->setHeaderHidden(true);
    PdfTreeView->setIndentation(15);
    PdfTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PdfTreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    PdfTreeView->setMouseTracking(true);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(2, 2, 2, 2);
    // The casts give the braced list one element type; with mixed button and check box pointers
    // the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(SB_FullScreen), static_cast<QWidget *>(SB_FullScreen2),
                       static_cast<QWidget *>(SB_Normal), static_cast<QWidget *>(SB_Normal2),
                       static_cast<QWidget *>(Sbtn_Window), static_cast<QWidget *>(SB_AutoDownloadOff),
                       static_cast<QWidget *>(SB_AutoDownloadOn), static_cast<QWidget *>(CB_ExpandAll)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addLayout(buttons);
    leftLayout->addWidget(PdfTreeView, 1);
    left->setMinimumWidth(KTreeMinWidth);

    P_Pdf = new QWidget(this);
    P_Pdf->setObjectName(QStringLiteral("P_Pdf"));
    L_NoDocMsg = new QLabel(QStringLiteral("Brak dokumentacji."), P_Pdf);
    L_NoDocMsg->setObjectName(QStringLiteral("L_NoDocMsg"));
    QFont big = L_NoDocMsg->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    L_NoDocMsg->setFont(big);
    L_NoDocMsg->setAlignment(Qt::AlignCenter);
    Btn_LoadFromServer = new QPushButton(QStringLiteral("Ściągnij dokumentację z Internetu."), P_Pdf);
    Btn_LoadFromServer->setObjectName(QStringLiteral("Btn_LoadFromServer"));
    Btn_LoadFromServer->hide();
    cb_AutoDownload = new QCheckBox(QStringLiteral("Ściągaj automatycznie z Internetu"), P_Pdf);
    cb_AutoDownload->setObjectName(QStringLiteral("cb_AutoDownload"));
    cb_AutoDownload->hide();
    P_AcrobatSetup = new QWidget(P_Pdf);
    P_AcrobatSetup->setObjectName(QStringLiteral("P_AcrobatSetup"));
    auto *setupText = new QLabel(QStringLiteral("Na komputerze nie został zainstalowany program do przeglądania dokumentacji"),
                                 P_AcrobatSetup);
    setupText->setStyleSheet(QStringLiteral("color: red"));
    setupText->setWordWrap(true);
    Btn_InstalAcrobat = new QPushButton(P_AcrobatSetup);
    Btn_InstalAcrobat->setObjectName(QStringLiteral("Btn_InstalAcrobat"));
    Btn_InstalAcrobat->hide();
    (new QVBoxLayout(P_AcrobatSetup))->addWidget(setupText);
    P_AcrobatSetup->hide();
    Document = new QPdfDocument(this);
    // The view may come from an earlier window with its old settings, so its name, document, page
    // mode and zoom mode are set each time.
    Viewer = TakeViewer(P_Pdf);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    Viewer->setDocument(Document);
    Viewer->setPageMode(QPdfView::PageMode::MultiPage);
    Viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    Viewer->hide();
    auto *pdfLayout = new QVBoxLayout(P_Pdf);
    pdfLayout->setContentsMargins(0, 0, 0, 0);
    pdfLayout->addStretch();
    pdfLayout->addWidget(L_NoDocMsg);
    auto *download = new QHBoxLayout;
    download->addStretch();
    download->addWidget(Btn_LoadFromServer);
    download->addWidget(cb_AutoDownload);
    download->addStretch();
    pdfLayout->addLayout(download);
    pdfLayout->addWidget(P_AcrobatSetup);
    pdfLayout->addStretch();
    // The factor of 100 gives a visible Viewer the height, as the stretches above have factor 0.
    // While it is hidden it takes no room and those stretches centre the messages.
    pdfLayout->addWidget(Viewer, 100);

    cxS_Left = new QSplitter(Qt::Horizontal, this);
    cxS_Left->setObjectName(QStringLiteral("cxS_Left"));
    cxS_Left->addWidget(left);
    cxS_Left->addWidget(P_Pdf);
    // Extra width goes to the PDF side when the window grows; the tree keeps its own.
    cxS_Left->setStretchFactor(1, 1);
    cxS_Left->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxS_Left);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(400);
    PDFUpdateTimer = new QTimer(this);
    PDFUpdateTimer->setObjectName(QStringLiteral("PDFUpdateTimer"));
    PDFUpdateTimer->setInterval(100);
    // Single shot, so start() on a running timer begins the 100 ms anew: moving quickly over
    // several nodes loads only the last one.
    PDFUpdateTimer->setSingleShot(true);
    connect(PDFUpdateTimer, &QTimer::timeout, this, &TF_DocPDFViewer::ShowSelected);
    connect(PdfTreeView, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    // A click is a fresh request. An earlier attempt for the same file leaves FDownloadTried set,
    // and DownloadDocument would then return at once.
    connect(Btn_LoadFromServer, &QPushButton::clicked, this, [this] {
        FDownloadTried = false;
        DownloadDocument();
    });
    connect(cb_AutoDownload, &QCheckBox::toggled, this, [this](bool on) {
        DocBrowserState().AutoDownload = on;
        UpdateButtons();
    });
    // Both tool buttons go through cb_AutoDownload, so the shared state and the button visibility
    // change in one place, its toggled handler.
    connect(SB_AutoDownloadOn, &QToolButton::clicked, this, [this] { cb_AutoDownload->setChecked(true); });
    connect(SB_AutoDownloadOff, &QToolButton::clicked, this, [this] { cb_AutoDownload->setChecked(false); });
    connect(SB_FullScreen, &QToolButton::clicked, this, &TF_DocPDFViewer::GoFullScreen);
    connect(SB_Normal, &QToolButton::clicked, this, &TF_DocPDFViewer::GoNormal);
    // toggled fires only when the value changes. With AutoDownload off the check box already
    // matches and the handler does not run, hence the explicit UpdateButtons.
    cb_AutoDownload->setChecked(DocBrowserState().AutoDownload);
    UpdateButtons();
}

TF_DocPDFViewer::~TF_DocPDFViewer()
{
    // Settings are read at the first show. A viewer that was never shown still has its default
    // layout, and storing that would overwrite the user's tree width.
    if (!FNotShownYet)
        StoreSettings();
    GiveBackViewer(Viewer);
}

void TF_DocPDFViewer::ReadSettings()
{
    CB_ExpandAll->setChecked(ReadSettingBool(KSection, QStringLiteral("AutoExpandTree"), skUserEdition, true));
    const int width = ReadSettingInt(KSection, QStringLiteral("TreeWidth"), skUserEdition, 0);
    // The default 0 and widths below 150 leave the splitter as it is. A stored 200 in an 800 wide
    // window gives 200 and 600; qMax keeps the right side at 1 or more when the window is narrower
    // than the stored width.
    if (width >= KTreeMinWidth)
        cxS_Left->setSizes({width, qMax(1, this->width() - width)});
}

void TF_DocPDFViewer::StoreSettings()
{
    WriteSettingBool(CB_ExpandAll->isChecked(), KSection, QStringLiteral("AutoExpandTree"), skUserEdition);
    if (!cxS_Left->sizes().isEmpty())
        WriteSettingInt(cxS_Left->sizes().constFirst(), KSection, QStringLiteral("TreeWidth"), skUserEdition);
}

void TF_DocPDFViewer::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Later shows, such as those after a change to or from full screen, must not reset the
    // splitter or the selection.
    if (!FNotShownYet)
        return;
    // Cleared before the selection, because ShowDocument returns while it is set. A document
    // selected before the first show is thus loaded now, through SelectInitialDocument.
    FNotShownYet = false;
    ReadSettings();
    SelectInitialDocument();
}

// Accepts any number: a negative or too large node gives nullptr, which SetDocuments relies on for
// nodes without a parent.
QTreeWidgetItem *TF_DocPDFViewer::NodeItem(qint32 node) const
{
    return node >= 0 && node < FItems.size() ? FItems[node] : nullptr;
}

void TF_DocPDFViewer::SetDocuments(const TObjectCollection *docs)
{
    // Clearing and filling the tree can change the current item; the flag makes SelectionChanged
    // ignore that while FItems and FTree do not match yet.
    FRebuilding = true;
    PdfTreeView->clear();
    FItems.clear();
    // The old entry may not outlive the new set. A PDFUpdateTimer still running then finds nullptr
    // in ShowSelected and does nothing.
    FSelectedDoc = nullptr;
    FTree = BuildDocTree(docs, [](const TDocItem0 &doc) { return doc.GetCaptionTypImageIndex(); }, true);
    // FItems gets one item per node in the same order, so an index is valid in both lists. A
    // parent has to come before its children in FTree.Nodes: NodeItem knows only items already
    // appended, and a child met too early would land at the top level.
    for (const TDocTreeNode &node : std::as_const(FTree.Nodes)) {
        QTreeWidgetItem *parent = NodeItem(node.Parent);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(PdfTreeView);
        item->setText(0, node.Doc->GetCaption());
        item->setToolTip(0, node.Doc->GetHint());
        item->setIcon(0, style()->standardIcon(node.Glyph == KDocGroupGlyph ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        FItems.append(item);
    }
    if (CB_ExpandAll->isChecked())
        PdfTreeView->expandAll();
    // Must be off before SelectInitialDocument, or the selection it makes would be ignored.
    FRebuilding = false;
    SelectInitialDocument();
}

void TF_DocPDFViewer::SelectInitialDocument()
{
    const qint32 node = InitialDocNode(FTree, FLastCaptionTyp);
    if (QTreeWidgetItem *item = NodeItem(node)) {
        // Setting the item that is already current emits no signal, so the selection is handled
        // directly in that case.
        if (PdfTreeView->currentItem() == item)
            SelectionChanged();
        else
            PdfTreeView->setCurrentItem(item);
    }
}

void TF_DocPDFViewer::SelectionChanged()
{
    if (FRebuilding)
        return;
    // The position in FItems is the node number; without a current item indexOf gives -1.
    const qint32 node = qint32(FItems.indexOf(PdfTreeView->currentItem()));
    if (node < 0)
        return;
    TDocItem0 *doc = FTree.Nodes[node].Doc;
    // A group leaves FSelectedDoc and the shown PDF as they are, so opening a branch does not
    // blank the view.
    if (doc->GetFileName().isEmpty()) {
        FItems[node]->setExpanded(true);
        return;
    }
    // Each newly selected document gets one download attempt of its own.
    FDownloadTried = false;
    FSelectedDoc = doc;
    // Remembered across SetDocuments and handed to InitialDocNode when the next start node is
    // chosen.
    FLastCaptionTyp = doc->GetCaptionTyp();
    PDFUpdateTimer->start();
}

void TF_DocPDFViewer::ShowSelected()
{
    if (FBusy || !FSelectedDoc)
        return;
    ShowDocument(FSelectedDoc->GetFileName(), FSelectedDoc->GetFirstPage(), FSelectedDoc->GetDestination());
}

// A file found in the tree goes through the selection and its timer, so it appears with the page
// and destination of its entry; a file outside the tree is shown directly.
void TF_DocPDFViewer::ShowDocumentByFile(const QString &file)
{
    for (qsizetype i = 0; i < FTree.Nodes.size(); ++i)
        if (FTree.Nodes[i].Doc->GetFileName() == file) {
            PdfTreeView->setCurrentItem(FItems[i]);
            return;
        }
    ShowDocument(file, 1, QString());
}

// A new file is loaded; the same file only gets a jump to the new place. After a failed load one
// automatic download may follow, which calls this method again with FDownloadTried set, so the
// recursion ends at the second pass.
void TF_DocPDFViewer::ShowDocument(const QString &file, qint32 page, const QString &destination)
{
    if (FRebuilding || FNotShownYet || !DocBrowserState().DisplayEnabled)
        return;
    FBusy = true;
    // Set before anything can fail, since ShowViewer and DownloadDocument work from it, also for a
    // file that does not load.
    FRequestedFile = file;
    bool usable = IsUsableDocFile(file);
    if (file != FLoadedFile) {
        if (usable) {
            L_NoDocMsg->hide();
            Btn_LoadFromServer->hide();
            cb_AutoDownload->hide();
            // A note in the info colour while the file loads.
            QLabel loading(LoadNumberedText(KTextLoading), P_Pdf);
            loading.setObjectName(QStringLiteral("P_Loading"));
            loading.setAlignment(Qt::AlignCenter);
            loading.setAutoFillBackground(true);
            loading.setBackgroundRole(QPalette::ToolTipBase);
            loading.setForegroundRole(QPalette::ToolTipText);
            loading.setGeometry(P_Pdf->rect());
            loading.show();
            // load() below blocks the event loop, so the note is painted at once instead of
            // waiting for a paint event. It is a local object and disappears at the end of this
            // block.
            loading.repaint();
            Document->close();
            usable = Document->load(file) == QPdfDocument::Error::None;
        } else {
            Document->close();
        }
        // Recorded for failed loads too. Asking again for the same file then makes no new load
        // attempt until FLoadedFile is cleared, as DownloadDocument does.
        FLoadedFile = file;
        // These tests cover the ones at the start of DownloadDocument, so it does not turn back
        // there and leave the panel without a message or a view.
        if (!usable && DocBrowserState().AutoDownload && DocBrowserState().DownloadAvailable && !file.isEmpty() &&
            !FDownloadTried) {
            // The ShowDocument call inside DownloadDocument sets and clears the flag itself.
            FBusy = false;
            DownloadDocument();
            return;
        }
    } else {
        // The file on disk may be fine although its load failed earlier, so the document must be
        // Ready as well.
        usable = usable && Document->status() == QPdfDocument::Status::Ready;
    }
    ShowViewer(usable);
    if (usable)
        GoToPlace(page, destination);
    // Kept as requested, before any clamping or bookmark lookup, so that a change of full screen
    // can repeat the request.
    FPage = page;
    FDestination = destination;
    FBusy = false;
}

// Decides between the PDF and the messages, using FRequestedFile, which has to be set beforehand.
// Downloading is offered only when there is a file name to fetch.
void TF_DocPDFViewer::ShowViewer(bool usable)
{
    Viewer->setVisible(usable);
    L_NoDocMsg->setVisible(!usable && !DocBrowserState().AutoDownload);
    const bool offer = !usable && DocBrowserState().DownloadAvailable && !FRequestedFile.isEmpty();
    Btn_LoadFromServer->setVisible(offer);
    cb_AutoDownload->setVisible(offer);
    UpdateButtons();
}

void TF_DocPDFViewer::GoToPlace(qint32 page, const QString &destination)
{
    // Pages count from 1 here and from 0 in the navigator: page 7 becomes index 6, and 0 or a
    // negative page becomes index 0.
    qint32 index = page >= 1 ? page - 1 : 0;
    if (!destination.isEmpty()) {
        // A bookmark that is found overrides the page; an unknown destination falls back to it.
        const qint32 marked = BookmarkPage(Document, destination);
        if (marked >= 0)
            index = marked;
    }
    // In a document of 5 pages, page 9 gives index 8 and is cut to 4. The qMax keeps the upper
    // bound from dropping to -1 when there are no pages.
    index = qBound(0, index, qMax(0, Document->pageCount() - 1));
    Viewer->pageNavigator()->jump(index, QPointF(), Viewer->zoomFactor());
}

qint32 TF_DocPDFViewer::ViewerPage() const
{
    return Document->status() == QPdfDocument::Status::Ready ? Viewer->pageNavigator()->currentPage() + 1 : 0;
}

// Makes one attempt per request; FDownloadTried blocks a second until a selection or a button
// click clears it.
void TF_DocPDFViewer::DownloadDocument()
{
    TDocBrowserState &state = DocBrowserState();
    if (!state.DownloadAvailable || FDownloadTried || FRequestedFile.isEmpty())
        return;
    // The state is shared, so ShowDocument of every viewer returns early during the download. It
    // has to be on again before the call below, which would otherwise show nothing.
    state.DisplayEnabled = false;
    FDownloadTried = true;
    const TDocDownloadResult result = DownloadDocFile(FRequestedFile);
    state.DisplayEnabled = true;
    if (result != TDocDownloadResult::Done)
        Timer->stop();
    if (result == TDocDownloadResult::Unavailable)
        UpdateButtons();
    // Shown again as it is now, downloaded or not.
    FLoadedFile.clear();
    // The place comes from the selected entry if that entry is for this file; otherwise the
    // document opens at page 1.
    const QString file = FRequestedFile;
    ShowDocument(file, FSelectedDoc && FSelectedDoc->GetFileName() == file ? FSelectedDoc->GetFirstPage() : 1,
                 FSelectedDoc && FSelectedDoc->GetFileName() == file ? FSelectedDoc->GetDestination() : QString());
}

// At most one button of each pair is visible: none of the download pair when downloads are
// unavailable, none of the full screen pair without a home parent.
void TF_DocPDFViewer::UpdateButtons()
{
    const bool available = DocBrowserState().DownloadAvailable;
    const bool automatic = DocBrowserState().AutoDownload;
    SB_AutoDownloadOff->setVisible(available && automatic);
    SB_AutoDownloadOn->setVisible(available && !automatic);
    const bool home = !FHomeParent.isNull();
    SB_Normal->setVisible(home && FFullScreen);
    SB_FullScreen->setVisible(home && !FFullScreen);
}

// Climbs to the ancestor placed directly in FHomeParent, which is the widget that moves as a
// whole. Without a home parent the test would match the top-level window, so callers check
// FHomeParent too.
QWidget *TF_DocPDFViewer::OwningWindow()
{
    for (QWidget *w = this; w; w = w->parentWidget())
        if (w->parentWidget() == FHomeParent)
            return w;
    return nullptr;
}

void TF_DocPDFViewer::GoFullScreen()
{
    QWidget *owner = OwningWindow();
    if (!FHomeParent || !owner || FFullScreen)
        return;
    // Saves the tree width of the normal layout before the window takes the size of the screen.
    StoreSettings();
    FFullScreen = true;
    owner->hide();
    owner->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    if (const QScreen *screen = FHomeParent->screen())
        owner->setGeometry(screen->geometry());
    owner->show();
    UpdateButtons();
    // Forces a reload instead of a mere jump; the document opens at the place last requested, not
    // where the user has scrolled.
    FLoadedFile.clear();
    ShowDocument(FRequestedFile, FPage, FDestination);
}

void TF_DocPDFViewer::GoNormal()
{
    // In full screen the moved widget is a top-level window, so window() finds it, whereas
    // OwningWindow would look for a parent it no longer has.
    QWidget *owner = window();
    if (!FHomeParent || !FFullScreen)
        return;
    FFullScreen = false;
    owner->hide();
    owner->setParent(FHomeParent, Qt::Widget);
    // A new parent alone does not put the widget under the layout's control; it is added again, at
    // the end.
    if (FHomeParent->layout())
        FHomeParent->layout()->addWidget(owner);
    owner->show();
    UpdateButtons();
    FLoadedFile.clear();
    ShowDocument(FRequestedFile, FPage, FDestination);
}
