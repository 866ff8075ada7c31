#pragma once
// The documentation browser: a tree of a product's documents on the left, the selected PDF on the
// right (Qt PDF). A document missing on disk (or of 100 bytes or less) shows "Brak dokumentacji."
// and, when downloads are available, a button (and a switch for automatic downloads) that fetch it
// from the documentation server (app/DocDownload).
//
// A selected node with a file is shown 100 ms later (PDFUpdateTimer) at the first page of its page
// list and at its destination, a bookmark title of the PDF; a node without a file is a group and
// only expands. The tree width and the expand switch are kept under "DocPDFViewer".
#include "catalogue/documents/DocTree.h"
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TF_DocPDFViewer : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_DocPDFViewer(QObject *owner = nullptr);
    ~TF_DocPDFViewer() override;

    // Rebuilds the tree from the entries (kept by the caller) and selects the initial document.
    void SetDocuments(const TObjectCollection *docs);
    // Shows a file at a page (1 for the first; none below 1) and a destination (none when empty).
    void ShowDocument(const QString &file, qint32 page, const QString &destination);
    // Selects the first node of the file; without one shows the file at page 1.
    void ShowDocumentByFile(const QString &file);
    // Fetches the requested file, then shows it again.
    void DownloadDocument();

    // Full screen: the owning window leaves HomeParent and covers the screen; Normal brings it back.
    void SetHomeParent(QWidget *parent) { FHomeParent = parent; UpdateButtons(); }
    QWidget *HomeParent() const { return FHomeParent; }
    void GoFullScreen();
    void GoNormal();
    bool IsFullScreen() const { return FFullScreen; }

    // What is shown.
    QString RequestedFile() const { return FRequestedFile; }
    QString LoadedFile() const { return FLoadedFile; }
    qint32 ShownPage() const { return FPage; }
    QString ShownDestination() const { return FDestination; }
    // The page the viewer is at (1 for the first); 0 without a document.
    qint32 ViewerPage() const;
    TDocItem0 *SelectedDoc() const { return FSelectedDoc; }
    const TDocTree &Tree() const { return FTree; }
    // The tree item of a node.
    QTreeWidgetItem *NodeItem(qint32 node) const;

    QToolButton *SB_FullScreen = nullptr;
    QToolButton *SB_FullScreen2 = nullptr;
    QToolButton *SB_Normal = nullptr;
    QToolButton *SB_Normal2 = nullptr;
    QToolButton *Sbtn_Window = nullptr;
    QToolButton *SB_AutoDownloadOff = nullptr;
    QToolButton *SB_AutoDownloadOn = nullptr;
    QCheckBox *CB_ExpandAll = nullptr;
    QTreeWidget *PdfTreeView = nullptr;
    QSplitter *cxS_Left = nullptr;
    QWidget *P_Pdf = nullptr;
    QLabel *L_NoDocMsg = nullptr;
    QWidget *P_AcrobatSetup = nullptr;
    QPushButton *Btn_InstalAcrobat = nullptr;
    QPushButton *Btn_LoadFromServer = nullptr;
    QCheckBox *cb_AutoDownload = nullptr;
    QTimer *Timer = nullptr;
    QTimer *PDFUpdateTimer = nullptr;
    QPdfView *Viewer = nullptr;
    QPdfDocument *Document = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SelectionChanged();
    void ShowSelected();
    void SelectInitialDocument();
    void UpdateButtons();
    void ShowViewer(bool usable);
    void GoToPlace(qint32 page, const QString &destination);
    void ReadSettings();
    void StoreSettings();
    QWidget *OwningWindow();

    TDocTree FTree;
    QList<QTreeWidgetItem *> FItems;
    QPointer<QWidget> FHomeParent;
    TDocItem0 *FSelectedDoc = nullptr;
    QString FRequestedFile, FLoadedFile, FDestination;
    qint32 FPage = -1;
    qint32 FLastCaptionTyp;
    bool FRebuilding = false;
    bool FBusy = false;
    bool FNotShownYet = true;
    bool FFullScreen = false;
    bool FDownloadTried = false;
};
