/*
 * Builds a window from a text panel, a separator line and a button row, sized to its content in
 * the constructor, and runs it modally. The buttons are made before the text is fitted, since
 * their row sets the least width and takes height away from the panel. A click or Esc stores a
 * code in FResult and passes it on as the modal result. RunMessageWindow wraps one such window: it
 * remembers the active window and, on request, the focused widget, shows the box and then gives
 * activation and focus back.
 */
#include "controls/gui/dialogs/MessageBoxExt.h"

#include "controls/gui/dialogs/CustomMessage.h"
#include "controls/gui/dialogs/SystemButtons.h"

#include "lib/messages/MessageBoxes.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

TF_MessageBoxExt::TF_MessageBoxExt(QObject *owner, const QString &caption, const QString &text, quint32 flags,
                                   const QList<int> &extraButtons)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_MessageBoxExt"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(caption);
    // This bit is MB_RTLREADING, which RunMessageWindow adds when the application runs right to
    // left.
    if (flags & 0x100000)
        setLayoutDirection(Qt::RightToLeft);
    resize(413, 238);

    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setFrameShape(QFrame::NoFrame);
    Shape->setAutoFillBackground(true);
    QPalette linePalette = Shape->palette();
    linePalette.setColor(QPalette::Window, palette().color(QPalette::Midlight));
    Shape->setPalette(linePalette);
    Shape->setFixedHeight(1);

    MessagePanel = new TF_CustomMessage(this);
    // The panel's constructor makes it a frameless window; Qt::Widget turns it into an embedded
    // child. Changing the parent hides a widget, hence the explicit show further down.
    MessagePanel->setParent(this, Qt::Widget);
    MessagePanel->SetHelpText(text);
    // Bits 0xF0 select the icon kind and bits 0xF the button set: flags 0x34 give kind 0x30, a
    // warning, and button set 4.
    MessagePanel->SetMsgType(int(flags & 0xF0));

    FButtons = std::make_unique<TSystemButtonsCreator>(this, this);
    const auto click = [this](QPushButton *button) { BtnClick(button); };
    FButtons->AddStandardButtons(flags & 0xF, false, click);
    FButtons->AddButtons(extraButtons, false, click);

    // GetTotalSize covers only the buttons and the gaps between them, so a margin is added on both
    // sides.
    const QSize row = FButtons->GetTotalSize();
    const int buttonsW = row.width() + 2 * FButtons->Margin;
    const int buttonsH = row.height() + 2 * FButtons->Margin;
    // The window system draws the frame outside the client area.
    const int frameW = 0, frameH = 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize panel = MessagePanel->FitToText(buttonsW, available.width() - frameW, 6,
                                          available.height() - frameH - buttonsH);
    panel.rheight() += 8;

    const int clientW = qMax(panel.width(), buttonsW);
    // The text wraps at the final width, which the row of buttons may have widened.
    panel.setHeight(qMin(MessagePanel->HeightForWidth(clientW), available.height() - frameH - buttonsH) + 8);
    // The 2 extra pixels make room for the separator. The size must be final before
    // FButtons->Arrange, which places the row by the client area.
    setFixedSize(clientW + frameW, panel.height() + buttonsH + frameH + 2);
    MessagePanel->setGeometry(0, 0, clientW, panel.height());
    MessagePanel->ArrangeControls();
    Shape->setGeometry(1, panel.height(), clientW - 2, 1);
    FButtons->Arrange();
    MessagePanel->show();
    Loaded();

    if (QPushButton *first = Buttons().value(0))
        ActiveControl = first;
}

TF_MessageBoxExt::~TF_MessageBoxExt() = default;

QList<QPushButton *> TF_MessageBoxExt::Buttons() const
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < FButtons->Count(); ++i) {
        if (QPushButton *b = FButtons->Button(i))
            buttons.append(b);
    }
    return buttons;
}

QPushButton *TF_MessageBoxExt::ButtonOf(int code) const
{
    // An extra button may repeat a standard code; the one added first is found.
    for (QPushButton *b : Buttons()) {
        if (ButtonTag(b) == code)
            return b;
    }
    return nullptr;
}

void TF_MessageBoxExt::BtnClick(QPushButton *button)
{
    FResult = ButtonTag(button);
    SetModalResult(FResult);
    // The result is set even if the window is not shown, so a press from code works too.
    if (isVisible())
        close();
}

void TF_MessageBoxExt::keyPressEvent(QKeyEvent *event)
{
    // Esc yields 2, the code of "Abbrechen", even if the row has no such button, and the key does
    // not reach the base class.
    if (event->key() == Qt::Key_Escape) {
        FResult = 2;
        SetModalResult(FResult);
        if (isVisible())
            close();
        return;
    }
    TdxBar_Form::keyPressEvent(event);
}

namespace {

// Puts the window's centre on the centre of the screen the user works on.
void CentreOnActiveScreen(QWidget *window, QWidget *active)
{
    QScreen *screen = active ? active->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

int RunMessageWindow(const TMessageBoxRequest &request)
{
    // A message raised while the program ends (a module storing its files as it is freed) has no
    // window system left to show it in: it goes to the log instead of taking the program down.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || QCoreApplication::closingDown()) {
        qWarning("%s: %s", qUtf8Printable(request.Caption), qUtf8Printable(request.Text));
        // 0 is also what Result gives while no button was pressed.
        return 0;
    }
    // Either widget may be deleted while the box is open; the QPointer then reads as null and the
    // step is skipped.
    QPointer<QWidget> focused = request.RestoreFocus ? QApplication::focusWidget() : nullptr;
    QPointer<QWidget> active = QApplication::activeWindow();
    quint32 flags = request.Flags;
    if (QApplication::isRightToLeft())
        flags |= MB_RTLREADING;
    int result = 0;
    {
        // The inner scope destroys the box before the former window is activated again.
        TF_MessageBoxExt box(nullptr, request.Caption, request.Text, flags, request.ExtraButtons);
        CentreOnActiveScreen(&box, active);
        result = box.ShowModal();
    }
    // Activation comes before setFocus, because Qt gives keyboard focus only to a widget in the
    // active window.
    if (active) {
        active->activateWindow();
        active->raise();
    }
    if (focused)
        focused->setFocus();
    return result;
}

} // namespace

void InstallMessageWindow() { SetMessageWindowRunner(RunMessageWindow); }
