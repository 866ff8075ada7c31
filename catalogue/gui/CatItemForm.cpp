/*
 * Keeps a catalogue item form tied to its catalogue, gives it a documents window, lays out its
 * header and pops up the catalogue's item list. The documents page creates its window on first
 * use, through an installed hook or as a plain list, and every later choice of the page passes the
 * edited item's documents to that same window. The header layout places the columns first and
 * carries the lowest edge down to the description and body. Catalogue and documents window are
 * held through QPointer, so either may be destroyed before the form.
 */
#include "catalogue/gui/CatItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/DocItem.h"
#include "catalogue/items/CatItem.h"
#include "controls/gui/databound/QXDBBinding.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/system/LibHooks.h"
#include "lib/text/TextHelpers.h"
#include "records/gui/LookUpList.h"
#include "records/lookups/CatLookUp.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

// ------------------------------------------------------------------ TCustomCatItemForm0

TCustomCatItemForm0::TCustomCatItemForm0(QObject *owner, qint32 mode, TCustomCat *cat)
    : TOwnedForm(owner, mode, nullptr)
    , FCat(cat)
    , FEditorTag(mode)
    , FViewEx(cat ? cat->GetViewEx() : true)
{
}

TCustomCatItemForm0::~TCustomCatItemForm0()
{
    // The catalogue may already have another form registered as its editor; clearing without this
    // comparison would drop that one. FCat is null when the catalogue went first.
    if (FCat && FCat->GetItemForm() == this)
        FCat->SetItemForm(nullptr);
}

void TCustomCatItemForm0::closeEvent(QCloseEvent *event)
{
    if (FDocItems)
        FDocItems->close();
    TOwnedForm::closeEvent(event);
}

void TCustomCatItemForm0::resizeEvent(QResizeEvent *event)
{
    TOwnedForm::resizeEvent(event);
    ArrangeControls();
}

// ------------------------------------------------------------------ documents window

TDocItemsWindowHooks &DocItemsWindowHooks()
{
    static TDocItemsWindowHooks hooks;
    return hooks;
}

void UpdateBoundEdits(const QList<QWidget *> &widgets)
{
    // The cast goes sideways from the widget to its binding base, so null entries and widgets
    // without a binding are skipped.
    for (QWidget *widget : widgets)
        if (auto *binding = dynamic_cast<TDBEditBinding *>(widget))
            binding->UpdateFromField();
}

void TCustomCatItemForm0::OpenDocumentsPage(QWidget *page)
{
    // The owner is told on every choice of the page, not just the first. Once the window exists,
    // the page argument no longer matters; if the window was destroyed, the QPointer is null and a
    // new one is made.
    NotifyOwnerForm(1);
    if (!FDocItems)
        FDocItems = NewDocItemsWindow(page);
}

void TCustomCatItemForm0::ShowDocumentsPage(QWidget *page)
{
    OpenDocumentsPage(page);
    TCatItem *item = GetEditedItem();
    SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
}

TdxBar_Form *NewDocItemsWindow(QWidget *owner)
{
    // An empty hook and a hook that answers null both lead to the plain list.
    TdxBar_Form *window = DocItemsWindowHooks().Create ? DocItemsWindowHooks().Create(owner) : nullptr;
    if (!window)
        window = new TF_CatDocList(owner);
    window->setObjectName(QStringLiteral("F_DocItems"));
    // Qt::Widget clears the window flags, so the form is embedded in the owner instead of floating
    // as a top-level window.
    if (owner)
        window->setParent(owner, Qt::Widget);
    return window;
}

void SetWindowDocItems(TdxBar_Form *window, const TObjectCollection *docs)
{
    // The plain list is recognised by its type, not by whether a hook is installed, so a fallback
    // list is still filled directly. A null window is ignored.
    if (auto *list = qobject_cast<TF_CatDocList *>(window))
        list->SetDocItems(docs);
    else if (window && DocItemsWindowHooks().SetDocItems)
        DocItemsWindowHooks().SetDocItems(window, docs);
}

TF_CatDocList::TF_CatDocList(QWidget *owner)
    : TdxBar_Form(owner)
{
    setWindowTitle(QStringLiteral("Dokumentation"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LB_Docs = new QListWidget(this);
    LB_Docs->setObjectName(QStringLiteral("LB_Docs"));
    layout->addWidget(LB_Docs);
    connect(LB_Docs, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { OpenDocument(LB_Docs->row(item)); });
}

void TF_CatDocList::SetDocItems(const TObjectCollection *docs)
{
    // Lines and targets are rebuilt together because the row number is the index into FTargets.
    // The collection pointer is not stored, so later changes to the collection need another call.
    LB_Docs->clear();
    FTargets.clear();
    if (!docs)
        return;
    for (qint32 i = 0; i < docs->Count(); ++i) {
        auto *doc = dynamic_cast<TDocItem0 *>(docs->At(i));
        // Skipped documents get neither line nor target, so a row is not a collection index: with
        // the second of three documents invisible, row 1 is the third.
        if (!doc || !doc->GetVisible())
            continue;
        auto *line = new QListWidgetItem(doc->GetCaption(), LB_Docs);
        line->setToolTip(doc->GetHint());
        FTargets.append(doc->GetFileName());
    }
}

bool TF_CatDocList::OpenDocument(int row)
{
    if (row < 0 || row >= FTargets.size())
        return false;
    const QString target = FTargets.at(row).trimmed();
    if (target.isEmpty())
        return false;
    // Only http and https go to the link opener. A path such as C:/docs/a.pdf parses with the
    // scheme "c" and goes to the local file opener, as does text that strict parsing rejects,
    // since its scheme is empty.
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return OpenAllowedLink(url);
    return OpenLocalFileLink(target);
}

// ------------------------------------------------------------------ header layout

namespace {
bool Shown(const QWidget *w) { return w && !w->isHidden(); }
} // namespace

void ArrangeCatItemHeader(QWidget *container, const TCatHeaderControls &c)
{
    if (!container)
        return;
    const int clientWidth = container->width();
    const int clientHeight = container->height();
    // A client width of 400 gives columns of 192: the left spans 4 to 196, the right starts at 204
    // and ends at 396. Halves round to the even number by default, so 401 gives 192 and 403 gives
    // 194.
    const int width = int(std::nearbyint(clientWidth / 2.0 - 8));
    int lowest = 4;
    // Left column.
    if (c.LeftLower) {
        // QRect's bottom() is top + height - 1, hence the + 1 before the gap of 4.
        const int top = Shown(c.SymbolEdit) ? c.SymbolEdit->geometry().bottom() + 1 + 4 : 4;
        c.LeftLower->setGeometry(4, top, width, c.LeftLower->height());
        lowest = std::max(lowest, c.LeftLower->geometry().bottom() + 1);
    }
    if (c.SymbolEdit) {
        // The edge is read back from the control placed just above, because its size limits may
        // have changed the requested width.
        const int right = c.LeftLower ? c.LeftLower->geometry().right() + 1 : 4 + width;
        c.SymbolEdit->setGeometry(c.SymbolEdit->x(), c.SymbolEdit->y(), std::max(0, right - c.SymbolEdit->x()),
                                  c.SymbolEdit->height());
        if (Shown(c.SymbolEdit))
            lowest = std::max(lowest, c.SymbolEdit->geometry().bottom() + 1);
    }
    if (c.SymbolCaption)
        c.SymbolCaption->move(c.SymbolEdit ? c.SymbolEdit->x() : 4, c.SymbolCaption->y());
    // Right column.
    const int rightLeft = width + 12;
    if (c.ProducerCaption)
        c.ProducerCaption->move(rightLeft, c.ProducerCaption->y());
    if (c.ProducerEdit) {
        c.ProducerEdit->setGeometry(rightLeft, c.ProducerEdit->y(), width, c.ProducerEdit->height());
        if (Shown(c.ProducerEdit))
            lowest = std::max(lowest, c.ProducerEdit->geometry().bottom() + 1);
    }
    if (c.RightLower) {
        const int top = Shown(c.ProducerEdit) ? c.ProducerEdit->geometry().bottom() + 1 + 4 : 4;
        c.RightLower->setGeometry(rightLeft, top, width, c.RightLower->height());
        lowest = std::max(lowest, c.RightLower->geometry().bottom() + 1);
    }
    // Description below the columns, then the body.
    int bodyTop = lowest + 4;
    // A hidden caption or description takes no height. With lowest at 60, a caption of 16 and a
    // description of 40, the caption sits at 64, the description at 80 and the body at 124.
    if (c.DescriptionCaption && Shown(c.DescriptionCaption)) {
        c.DescriptionCaption->move(4, bodyTop);
        bodyTop += c.DescriptionCaption->height();
    }
    if (Shown(c.DescriptionEdit)) {
        c.DescriptionEdit->setGeometry(4, bodyTop, clientWidth - 8, c.DescriptionEdit->height());
        bodyTop += c.DescriptionEdit->height() + 4;
    }
    if (c.Body)
        c.Body->setGeometry(4, bodyTop, clientWidth - 8, std::max(0, clientHeight - 4 - bodyTop));
}

// ------------------------------------------------------------------ pop-up list

TLookUpList *PopupCatItemsList(QWidget *control, TCustomCat *cat, TDisplayStyle displayStyle, const QString &textPrefix,
                               const QString &editText, TSetTextEvent onSetText)
{
    // A widget still grabbing the mouse would receive the clicks meant for the list, so captures
    // are released before it is made.
    HookReleaseMouseCapture();
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    auto *list = new TLookUpList(control);
    list->MakePopup(control);
    list->OnSetText = std::move(onSetText);
    list->TextPrefix = textPrefix;
    list->EditText = editText;
    list->SetDisplayStyle(displayStyle);
    auto *lookUp = new TCatLookUp(list);
    // Hands the look-up's lifetime to the list. It is given its catalogue and filled before the
    // list receives it, and Recreate follows once both are set up.
    lookUp->FreeWithList = true;
    lookUp->SetAddEditItem(true);
    lookUp->SetCat(cat);
    lookUp->FillFromCat();
    list->SetLookUp(lookUp);
    list->Recreate();
    list->show();
    list->raise();
    return list;
}
