/*
 * Builds the stay-open window that edits a table's view format and fills the hooks through which
 * tables open it. The constructor finds or prepares the format, links the shared sort record to it
 * and only then hands it to the embedded editor. Changes made in the editor come back through
 * OnApply and are passed on to the table. Closing applies once more, detaches the editor and
 * stores the placement; the destructor gives back what the dialog holds in the shared view-format
 * module.
 */
#include "tables/gui/TabFormat.h"

#include "controls/gui/lists/VisibilityFormatForm.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/VisibilityFormatModule.h"
#include "tables/gui/TabSort.h"
#include "tables/TabData.h"
#include "tables/TabView.h"
#include "tables/TabViewFormat.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr qint32 KFormatCaption = 3374;
constexpr int KFormatHelp = 62110;

// Marks nodes with a format-control flag for a while; the old flags come back however it ends.
class TFormatControlMark {
public:
    // Saves each node's whole flag set before adding the member; null entries are skipped. Pass a
    // node only once: a second entry would save the set with the mark already in it and restore
    // that last.
    TFormatControlMark(std::initializer_list<TCustomItemViewFormat *> nodes, TItemVisibilityInFormatControl member)
    {
        for (TCustomItemViewFormat *node : nodes)
            if (node) {
                FSaved.append({node, node->VisibilityInFormatControl()});
                node->SetVisibilityInFormatControl(node->VisibilityInFormatControl() | IvBit(member));
            }
    }
    // Puts back the whole saved set, so other changes made to these flags while the mark exists
    // are lost.
    ~TFormatControlMark()
    {
        for (const auto &[node, set] : FSaved)
            node->SetVisibilityInFormatControl(set);
    }
    // Not copyable, because a copy would write the saved flags back a second time when it ends.
    TFormatControlMark(const TFormatControlMark &) = delete;
    TFormatControlMark &operator=(const TFormatControlMark &) = delete;

private:
    QList<std::pair<TCustomItemViewFormat *, TVisibilityInFormatControl>> FSaved;
};

// Only hides: with hidden false the node keeps the flags it has, so this cannot show a node again.
void HideInDialog(TCustomItemViewFormat *node, bool hidden)
{
    // iv_No alone: every device bit goes with it.
    if (node && hidden)
        node->SetVisibilityInFormatControl((node->VisibilityInFormatControl() & ~KAllDevicesSet) | IvBit(iv_No));
}

} // namespace

void PrepareTableFormatForDialog(TCustomTabData &table)
{
    // An existing view format is left as it is. The hide flags below are therefore worked out
    // once, from the table's settings at the first call.
    if (table.GetHasViewFormat())
        return;
    table.SetHasViewFormat(true);
    TTabViewFormat *format = table.ViewFormat();
    TCustomItemViewFormat *body = format->BodyVisibility();
    // Stays on the body for good, unlike the mark the constructor sets only while the tree is
    // collected.
    body->SetVisibilityInFormatControl(body->VisibilityInFormatControl() | IvBit(iv_DontAddSelf));
    HideInDialog(format->LegendVisibility(), true);
    HideInDialog(format->CompareVisibility(), !table.SortEnabled);
    HideInDialog(format->HeaderVisibility(), !table.Showheader());
    HideInDialog(format->UnitsVisibility(), !table.ShowUnits());
}

QString TableDialogCaption(const QString &caption, const TCustomTabData &table)
{
    return caption + QStringLiteral(":  ") + MarkupToUnicode(table.GetCaption(), false);
}

TF_TabFormat::TF_TabFormat(QObject *owner, TCustomItemViewFormat *format, TCustomTabData *table)
    : TdxBar_Form(owner)
    , Table(table)
{
    setObjectName(QStringLiteral("F_TabFormat"));
    // Closing also deletes the dialog, so owners must reach it through guarded pointers such as
    // Table->FormatDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    SetHelpContext(this, KFormatHelp);
    resize(342, 342);
    setMinimumSize(350, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Hilfe"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Btn_Close = new QPushButton(QStringLiteral("Close"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(Btn_Close);
    layout->addLayout(buttons);
    FocusTimer = new QTimer(this);
    FocusTimer->setObjectName(QStringLiteral("FocusTimer"));
    FocusTimer->setInterval(200);
    FocusTimer->setSingleShot(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(Btn_Close, &QPushButton::clicked, this, &QWidget::close);

    // The one format dialog of the program: any other closes.
    VisibilityFormatModule().SetFormatDialog(this);
    if (table) {
        // The old dialog must go before the steps below: its destructor turns all device columns
        // on and unlinks the sort record, which would undo the new dialog's setup if it ran later.
        if (QObject *old = table->FormatDialog.data(); old && old != this)
            delete old;
        table->FormatDialog = this;
    }
    // Centred first, so that a stored placement loaded afterwards has the last word.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    LoadFormPlacement(this, skUserVersion);
    if (!format && table) {
        PrepareTableFormatForDialog(*table);
        format = table->ViewFormat();
    }
    Format = format;
    // The low six bits of the root's flags choose the device columns: flags of 0x45 pass 0x05 on.
    // The destructor passes 0x3F, all six.
    if (format)
        VisibilityFormatModule().ShowDeviceColumns(quint8(format->VisibilityInFormatControl() & 0x3F), false);
    setWindowTitle(table ? TableDialogCaption(LoadNumberedText(KFormatCaption), *table)
                         : LoadNumberedText(KFormatCaption));

    // The sort-key node shows its column: the sort record follows this format while it is open.
    if (format)
        VisibilityFormatModule().R_CompareKey->LinkObject(format);
    Editor = new TF_VisibilityFormat(this);
    Editor->EmbedInto(Panel1);
    // The editor reports a change here, and it takes the same path as an explicit apply.
    Editor->OnApply = [this](QObject *) { Btn_applyClick(); };
    {
        // The root and the body lend their rows to their children while the tree is collected.
        auto *tabFormat = dynamic_cast<TTabViewFormat *>(format);
        // The mark lives just for this block, since the flag is needed only during SetFormat. For
        // a format that is not a TTabViewFormat the body entry is null and is skipped.
        TFormatControlMark mark({format, tabFormat ? tabFormat->BodyVisibility() : nullptr}, iv_DontAddSelf);
        Editor->SetFormat(format);
    }
    Editor->QXcx_TreeList->expandAll();
    connect(FocusTimer, &QTimer::timeout, this, [this] { Editor->QXcx_TreeList->setFocus(); });
}

TF_TabFormat::~TF_TabFormat()
{
    // Table empties itself when the table dies first. FormatDialog is cleared only if it still
    // names this dialog, so a successor's entry survives.
    if (Table && Table->FormatDialog.data() == this)
        Table->FormatDialog = nullptr;
    // The sort record is shared, so it is unlinked only while it still shows this format. Format
    // is merely compared here, not followed, as its table may be gone.
    TCustomQXDBRecord *record = VisibilityFormatModule().R_CompareKey;
    if (Format && record->LinkedObject() == Format)
        record->LinkObjectQuiet(nullptr);
    // The editors of other formats show every device again.
    VisibilityFormatModule().ShowDeviceColumns(0x3F, false);
}

void TF_TabFormat::Btn_applyClick()
{
    // Without a table, or after the table has died, applying does nothing.
    if (Table)
        Table->FormatChanged(11);
}

void TF_TabFormat::RepaintTree()
{
    Editor->RefreshRows();
    Editor->QXcx_TreeList->viewport()->update();
}

bool TF_TabFormat::event(QEvent *event)
{
    // Focus moves to the tree 200 ms after activation. The timer is single-shot, and a further
    // activation within that time starts the wait anew.
    if (event->type() == QEvent::WindowActivate)
        FocusTimer->start();
    return TdxBar_Form::event(event);
}

void TF_TabFormat::closeEvent(QCloseEvent *event)
{
    // The base class decides first; if it refuses the close, the format, the editor and the stored
    // placement stay untouched.
    TdxBar_Form::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Applied while the editor still holds the format, which is detached next. A dialog deleted
    // directly, as the constructor does with an old one, skips all these steps.
    Btn_applyClick();
    Editor->SetFormat(nullptr);
    SaveFormPlacement(this, skUserVersion);
    if (Table)
        Table->FocusView();
}

void InstallTableFormatDialogs()
{
    TCustomTabData::TDialogHooks &hooks = TCustomTabData::DialogHooks();
    hooks.EditFormat = [](TCustomTabData &table) {
        // An open dialog of this table is reused and just brought to the front; the cast gives
        // null when there is none.
        auto *dialog = qobject_cast<TF_TabFormat *>(table.FormatDialog.data());
        if (!dialog) {
            // The dialog belongs to the window that shows the table.
            QWidget *owner = nullptr;
            if (TTabView *view = table.ActiveView())
                if (auto *widget = qobject_cast<QWidget *>(view->ViewObject()))
                    owner = widget->window();
            // Not freed here: the dialog deletes itself on closing. The owner stays null when the
            // table has no active view or the view is no widget.
            dialog = new TF_TabFormat(owner, nullptr, &table);
        }
        dialog->show();
        dialog->raise();
    };
    hooks.EditCompareKey = [](TCustomTabData &table) {
        // Lives on the stack for the length of the modal run, so its destructor unlinks the sort
        // record before the hook returns.
        TF_TabSort dialog(nullptr, nullptr, &table);
        dialog.ShowModal();
    };
    hooks.RepaintFormatDialog = [](TCustomTabData &table) {
        if (auto *dialog = qobject_cast<TF_TabFormat *>(table.FormatDialog.data()))
            dialog->RepaintTree();
    };
}
