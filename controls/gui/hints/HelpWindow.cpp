/*
 * Keeps up to two help windows, one floating and one docked in a panel, and sends hints to both.
 * ShowFloatingHelp and ShowHelpInPanel create their window on first need and reuse it afterwards.
 * Closing a window frees it, which empties its pointer, so the next request builds a new one.
 */
#include "controls/gui/hints/HelpWindow.h"

#include "lib/gui/FormPlacement.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"

#include <QPointer>
#include <QResizeEvent>

namespace {
constexpr quint8 KSettingsKind = 1;
QPointer<TF_Help> GFloating;
QPointer<TF_Help> GDocked;
} // namespace

TF_Help *FloatingHelp() { return GFloating.data(); }
TF_Help *DockedHelp() { return GDocked.data(); }

TF_Help::TF_Help(QObject *owner) : TF_CustomMessage(owner)
{
    setObjectName(QStringLiteral("F_Help"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    // The default size is set before the stored placement is loaded; the other way round it would
    // overwrite a loaded size.
    resize(320, 200);
    LoadFormPlacement(this, KSettingsKind);
    const QString program = HookProgramCaption();
    const QString own = QStringLiteral("Hilfe");
    setWindowTitle(program.isEmpty() ? own : program + QStringLiteral(" - ") + own);
}

TF_Help::~TF_Help()
{
    // A docked window is a child of its panel, so its geometry says nothing about a place on the
    // screen and is not stored.
    if (isWindow())
        SaveFormPlacement(this, KSettingsKind);
    // Cleared before the base destructors run, so nothing called meanwhile gets a half-destroyed
    // window.
    if (GFloating == this)
        GFloating = nullptr;
    if (GDocked == this)
        GDocked = nullptr;
}

void TF_Help::SetHelpText(const QString &text)
{
    TF_CustomMessage::SetHelpText(HintLongPart(text));
    UpdateDrawing();
    ArrangeControls();
}

void TF_Help::resizeEvent(QResizeEvent *event)
{
    TF_CustomMessage::resizeEvent(event);
    ArrangeControls();
}

// The owner counts just when a window is created; an existing one keeps its first owner.
TF_Help *ShowFloatingHelp(QObject *owner)
{
    if (!GFloating)
        GFloating = new TF_Help(owner);
    // Qt hides a window whose flags change, so show must come after this.
    GFloating->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    GFloating->SetHelpText(GFloating->toolTip());
    GFloating->show();
    return GFloating;
}

TF_Help *ShowHelpInPanel(QObject *owner, QWidget *panel)
{
    if (GDocked && GDocked->Owner() != owner)
        delete GDocked.data();
    if (!GDocked)
        GDocked = new TF_Help(owner);
    try {
        EmbedForm(GDocked, panel, true);
    } catch (...) {
        EmbedForm(GDocked, panel, true);
    }
    if (panel) {
        // Replaces the tool-tip background from the constructor, at each call, so a move to
        // another panel takes that panel's colour.
        QPalette p = GDocked->palette();
        p.setColor(QPalette::Window, panel->palette().color(panel->backgroundRole()));
        GDocked->setPalette(p);
    }
    return GDocked;
}

void ShowHelpHint(const QString &hint)
{
    for (TF_Help *help : {GFloating.data(), GDocked.data()})
        if (help)
            help->SetHelpText(hint);
}
