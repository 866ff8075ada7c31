/*
 * Runs a catalogue's item editor in a modal window, either for viewing or for editing. A run
 * obtains the editor from the catalogue, embeds it in a container, selects the item and shows the
 * window; on OK the edit container collects the input and checks the symbol before it may close.
 * The editor outlives the container, which releases it instead of deleting it. Window placements
 * are stored under the editor's object name, so differently named editors keep separate ones.
 */
#include "catalogue/gui/CatItemContainers.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int KButtonPanelHeight = 30;
constexpr int KContainerHelpContext = 62140;

// Runs ViewEx true and restores it, with the item selection run at the end, on every exit.
class TContainerRun {
public:
    // The former setting is read in the initialiser list, before the body overwrites it. The
    // catalogue must exist here; both callers return earlier without one.
    TContainerRun(TCustomCat *cat, bool storeAtEnd)
        : FCat(cat)
        , FViewEx(cat->GetViewExSetting())
        , FStore(storeAtEnd)
    {
        cat->SetViewEx(true);
        cat->ItemSelChange(nullptr, false);
    }
    // The guarded pointer skips the restoring when the catalogue was destroyed during the modal
    // run. The stored flag goes to the closing selection: true after an edit, false after a view.
    ~TContainerRun()
    {
        if (!FCat)
            return;
        FCat->SetViewEx(FViewEx);
        FCat->ItemSelChange(nullptr, FStore);
    }
    // A copy would restore the setting and end the selection a second time.
    TContainerRun(const TContainerRun &) = delete;
    TContainerRun &operator=(const TContainerRun &) = delete;

private:
    QPointer<TCustomCat> FCat;
    bool FViewEx;
    bool FStore;
};

// Uses the screen area free of task bars. An area centred at (959, 519) puts a 480 x 390 window at
// (719, 324); without a screen the window stays where it is.
void CenterOnScreen(QWidget *window)
{
    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace

// ------------------------------------------------------------------ TF_CustomCatItemContainer

TF_CustomCatItemContainer::TF_CustomCatItemContainer(QObject *owner, qint32 mode, TCustomCat *cat)
    : TCustomCatItemForm0(owner, mode, cat)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", KContainerHelpContext);
    P_Buttons = new QFrame(this);
    P_Buttons->setObjectName(QStringLiteral("P_Buttons"));
    auto *layout = new QHBoxLayout(P_Buttons);
    layout->setContentsMargins(4, 2, 4, 2);
    Btn_Help = new QPushButton(QStringLiteral("Hilfe"), P_Buttons);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    connect(Btn_Help, &QPushButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    layout->addWidget(Btn_Help);
    // The stretch keeps the help button at the left, and buttons that derived constructors append
    // land at the right.
    layout->addStretch();
    resize(320, 200);
}

// Qt deletes the children of a destroyed widget, so the editor is detached first. The parent check
// leaves an editor alone that has meanwhile been embedded elsewhere.
TF_CustomCatItemContainer::~TF_CustomCatItemContainer()
{
    // The editor stays with its catalogue.
    if (FEditor && FEditor->parent() == this)
        FEditor->setParent(nullptr);
}

// The base class decides first whether the window may close; after a refusal the editor stays open
// and no placement is written. What is saved is the container's placement, under the editor's
// name.
void TF_CustomCatItemContainer::closeEvent(QCloseEvent *event)
{
    TCustomCatItemForm0::closeEvent(event);
    if (!event->isAccepted() || !FEditor)
        return;
    FEditor->close();
    if (!FEditor->objectName().isEmpty())
        SaveFormPlacementAs(this, FEditor->objectName(), skUserVersion);
}

void TF_CustomCatItemContainer::showEvent(QShowEvent *event)
{
    TCustomCatItemForm0::showEvent(event);
    if (auto *form = qobject_cast<TdxBar_Form *>(FEditor.data()))
        form->FocusActiveControl();
}

void TF_CustomCatItemContainer::resizeEvent(QResizeEvent *event)
{
    TCustomCatItemForm0::resizeEvent(event);
    P_Buttons->setGeometry(0, height() - KButtonPanelHeight, width(), KButtonPanelHeight);
    if (FEditor && Sizeable)
        FEditor->setGeometry(0, 0, width(), height() - KButtonPanelHeight);
}

// Swaps the embedded editor; passing the current one again changes nothing. Unlike the container's
// destructor, a swap deletes the former editor. Sizeable and OwnedForms are read here, so they
// must be set beforehand.
void SetEditor(TF_CustomCatItemContainer *container, QWidget *editor)
{
    if (!container || editor == container->FEditor)
        return;
    delete container->FEditor.data();
    container->FEditor = editor;
    if (!editor)
        return;
    // The container takes its size from the editor before embedding it: an editor of 480 x 360
    // gives a window of 480 x 390.
    container->resize(editor->width(), editor->height() + KButtonPanelHeight);
    container->setWindowTitle(editor->windowTitle());
    if (auto *form = qobject_cast<TCustomCatItemForm0 *>(editor))
        container->OnItemSelChange = form->OnItemSelChange;
    // As a plain child the editor loses its own window flags. Changing the parent also hides a
    // widget, which is why it is shown again further down.
    editor->setParent(container, Qt::Widget);
    editor->move(0, 0);
    if (container->Sizeable) {
        editor->setGeometry(0, 0, container->width(), container->height() - KButtonPanelHeight);
        // Set before the stored placement is loaded, so that a smaller saved size cannot squeeze
        // the editor.
        container->setMinimumSize(container->size());
    }
    // Centring comes first and serves as the position when no stored placement replaces it.
    CenterOnScreen(container);
    if (!editor->objectName().isEmpty())
        LoadFormPlacementAs(container, editor->objectName(), container->Sizeable, skUserVersion);
    editor->show();
    if (container->OwnedForms) {
        if (auto *form = qobject_cast<TCustomCatItemForm0 *>(editor)) {
            form->SetEditorTag(0);
            form->SetOwnerComponent(container->OwnedForms.data());
        }
    }
}

// ------------------------------------------------------------------ the two containers

TF_CatItemInfoContainer::TF_CatItemInfoContainer(QObject *owner, qint32 mode, TCustomCat *cat)
    : TF_CustomCatItemContainer(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_CatItemInfoContainer"));
    Btn_Close = new QPushButton(QStringLiteral("Schließen"), P_Buttons);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    P_Buttons->layout()->addWidget(Btn_Close);
    connect(Btn_Close, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

TF_CatItemEditContainer::TF_CatItemEditContainer(QObject *owner, qint32 mode, TCustomCat *cat)
    : TF_CustomCatItemContainer(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_CatItemEditContainer"));
    Btn_OK = new QPushButton(QStringLiteral("OK"), P_Buttons);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("Abbrechen"), P_Buttons);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    P_Buttons->layout()->addWidget(Btn_OK);
    P_Buttons->layout()->addWidget(Btn_Cancel);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Checks just a close by OK; other results, or a container without catalogue or edited item, close
// at once. A refusal resets the modal result to 0, so the window stays open and the next button
// press starts afresh.
bool TF_CatItemEditContainer::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    TCustomCat *cat = Cat();
    if (!cat || !EditedItem)
        return true;
    bool modified = false;
    if (!cat->GetDataFromControls(this, modified)) {
        SetModalResult(0);
        return false;
    }
    // Accumulates over several attempts: input stored by an OK that then failed the symbol check
    // still counts when the next OK finds nothing new.
    Modified = Modified || modified;
    // The check works on a local pointer, so SourceItem changes only after a successful
    // replacement.
    TCatItem *stored = SourceItem;
    LastCheckCode = cat->CheckEditedSymbol(stored, *EditedItem, true);
    switch (LastCheckCode) {
    case 1: case 2: case 4:
        break;
    case 3:
        // The holder of the symbol takes the edited contents and keeps its place.
        if (TCatItem *holder = stored ? stored->GetOwnerCat()->ReplaceWithEdited(stored, *EditedItem) : nullptr)
            SourceItem = holder;
        break;
    default:
        SetModalResult(0);
        return false;
    }
    cat->SetModified(cat->IsModified() || Modified);
    return true;
}

// ------------------------------------------------------------------ the routines

bool GetItemEditor(TCustomCat *cat, QObject *sender, qint32 displayMode, QWidget *&form, TCatItem *item)
{
    // Cleared first, so the caller gets no stale pointer on failure. An object that is not a
    // widget also counts as no editor.
    form = nullptr;
    QObject *made = nullptr;
    if (!cat || !cat->GetFormEx(sender, displayMode, item, made))
        return false;
    form = qobject_cast<QWidget *>(made);
    return form != nullptr;
}

void ShowCatItemInfo(QWidget *owner, TCatItem *item, TCustomCat *cat)
{
    if (!cat && item)
        cat = item->GetOwnerCat();
    if (!cat)
        return;
    auto container = std::make_unique<TF_CatItemInfoContainer>(owner, 3, cat);
    // Declared after the container and thus destroyed before it: the catalogue's setting and
    // selection are restored while the container and its editor still exist.
    TContainerRun run(cat, false);
    QWidget *editor = nullptr;
    if (!GetItemEditor(cat, container.get(), 1, editor, item))
        return;
    container->Sizeable = true;
    SetEditor(container.get(), editor);
    cat->ItemSelChange(item, false);
    container->ShowModal();
    // The editor stays with its catalogue, out of the container.
    if (container->Editor())
        container->Editor()->hide();
}

qint32 EditCatItemModal(QWidget *owner, TCatItem *source, TCatItem *edited, TCustomCat *cat)
{
    if (!cat && edited)
        cat = edited->GetOwnerCat();
    if (!cat)
        return 0;
    auto container = std::make_unique<TF_CatItemEditContainer>(owner, 3, cat);
    TContainerRun run(cat, true);
    QWidget *editor = nullptr;
    if (!GetItemEditor(cat, container.get(), 2, editor, edited))
        return 0;
    container->Sizeable = true;
    SetEditor(container.get(), editor);
    // Both items must be set before ShowModal, because CloseQuery reads them; without the edited
    // item OK would close unchecked.
    container->EditedItem = edited;
    container->SourceItem = source;
    cat->ItemSelChange(edited, false);
    // A run that ends with 0 is reported as a cancel, which keeps 0 for the early returns without
    // catalogue or editor.
    const int result = container->ShowModal();
    if (container->Editor())
        container->Editor()->hide();
    // Closing the window without a button is a cancel.
    return result == 0 ? mrCancel : result;
}

void InstallCatItemWindows()
{
    // Registers the two routines as handlers, so callers can open the windows through
    // CatItemWindows without depending on the containers.
    CatItemWindows().ShowInfo = [](QWidget *owner, TCatItem *item, TCustomCat *cat) { ShowCatItemInfo(owner, item, cat); };
    CatItemWindows().EditModal = [](QWidget *owner, TCatItem *source, TCatItem *edited, TCustomCat *cat) {
        return EditCatItemModal(owner, source, edited, cat);
    };
}
