/*
 * Builds the about box, its splash variant and the information window. The TF_CustomAbout
 * constructor creates all controls at fixed pixel positions, filled from the numbered texts;
 * ShowAbout or ShowSplash then decides through SetModalControlsVisible which of them appear.
 * TF_About lets that constructor run first and rearranges its result. Clicks on the link labels go
 * through the replaceable OpenAddress function. The information button leads through ShowInfoFile
 * to a TF_CustomInfo, which shows a file or the built-in text.
 */
#include "app/gui/AboutBox.h"

#include "app/ProgramEnvironment.h"
#include "controls/gui/forms/BarForm.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace {

// Needs the final size of the window, so the constructors call it after setFixedSize. A 640 by 430
// window gets its corner 320 pixels left of and 215 above the centre of the area that task bars
// leave free.
void CentreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

// The background: a soft shade from light blue at the top to white at the bottom, with a few wave
// lines. Each shade is one solid band (the shades change every 18 lines or so): a gradient fill of
// the whole picture costs a computed colour per pixel, and Qt shares tall gradient fills and
// smoothed curves out to paint threads, which a window at start has no use for.
void PaintBackground(QPainter &p, int w, int h)
{
    const QColor top(232, 241, 250), bottom(255, 255, 255);
    const auto shade = [&](int y) {
        // Runs from 0 in the top row to 1 in the bottom row; a height of 1 would otherwise divide
        // by zero.
        const double t = h > 1 ? double(y) / (h - 1) : 0;
        return QColor(qRound(top.red() + t * (bottom.red() - top.red())),
                      qRound(top.green() + t * (bottom.green() - top.green())),
                      qRound(top.blue() + t * (bottom.blue() - top.blue())));
    };
    for (int y = 0; y < h;) {
        const QColor colour = shade(y);
        // Starting one row below y makes each pass cover at least one row, so the outer loop ends.
        // The band then grows as long as the rounded colour stays the same.
        int end = y + 1;
        while (end < h && shade(end) == colour)
            ++end;
        p.fillRect(0, y, w, end - y, colour);
        y = end;
    }
    // The waves are the same curve shifted down by 18 pixels each: at a height of 430 they start
    // at 280, 298, 316 and 334.
    for (int i = 0; i < 4; ++i) {
        QPainterPath wave;
        wave.moveTo(0, h - 150 + i * 18);
        wave.cubicTo(w / 3.0, h - 210 + i * 18, 2 * w / 3.0, h - 90 + i * 18, w, h - 160 + i * 18);
        p.setPen(QPen(QColor(190, 214, 238, 120), 2));
        p.drawPath(wave);
    }
}

// The background picture, painted where it is shown rather than kept as a picture of its own.
class TBackgroundLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The base class is not called, so a text or pixmap set on this label would not appear. The
    // size is taken at each painting.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        PaintBackground(p, width(), height());
    }
};

// The bold font of the program name and of the logos' names.
QFont TitleFont()
{
    QFont font = FormFont();
    // A size in pixels, not points, keeps the title in proportion to the labels, whose rectangles
    // are also fixed in pixels.
    font.setPixelSize(30);
    font.setBold(true);
    return font;
}

// A logo: a rounded badge with the text.
QPixmap Logo(const QString &text, const QColor &colour, int w, int h)
{
    QPixmap pixmap(w, h);
    // A new pixmap has undefined content; without this fill the corners outside the rounded badge
    // would show it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 8, 8);
    p.setFont(TitleFont());
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    return pixmap;
}

// Works for any label class with a constructor taking text and parent. The parent owns the label,
// so the pointers kept in the windows need no delete.
template <class L> L *NewLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = new L(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

TAboutLinkLabel *NewLink(QWidget *parent, const char *name, const QString &text, const QString &link,
                         const QRect &geometry)
{
    auto *label = NewLabel<TAboutLinkLabel>(parent, name, text, geometry);
    label->Link = link;
    label->setCursor(Qt::PointingHandCursor);
    // A label draws its text in the WindowText colour. palette() gives a copy, which has to be set
    // back to take effect.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 70, 160));
    label->setPalette(palette);
    return label;
}

QString MailLink(const QString &address)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject= ") +
           ProgramEnvironment().ProgramNameWithVersion + QStringLiteral("&body=");
}

QString BuiltInInformation()
{
    const TProgramEnvironment &env = ProgramEnvironment();
    // Escaping makes characters such as "<" or "&" in the program name appear as text. Both values
    // go into one arg call, so a "%2" inside the name would not be taken for the second place
    // holder.
    return QStringLiteral("<h2 style=\"color:blue\">%1</h2><p>%2</p>")
        .arg(env.ProgramNameWithVersion.toHtmlEscaped(),
             QStringLiteral("Programm zur Auslegung von Warmwasser-Heizungsanlagen.").toHtmlEscaped());
}

} // namespace

// ------------------------------------------------------------------ TAboutLinkLabel

void TAboutLinkLabel::mousePressEvent(QMouseEvent *event)
{
    // The link opens on the press, not the release, and with any mouse button. The second test
    // covers an empty function, whose call would throw.
    QLabel::mousePressEvent(event);
    if (!Link.isEmpty() && TF_CustomAbout::OpenAddress())
        TF_CustomAbout::OpenAddress()(Link);
}

// ------------------------------------------------------------------ TF_CustomAbout

std::function<void(const QString &)> &TF_CustomAbout::OpenAddress()
{
    // One function for the whole program, made on the first call. It is returned by reference, so
    // assigning to the result changes what all link labels do from then on.
    static std::function<void(const QString &)> open = [](const QString &address) {
        QDesktopServices::openUrl(QUrl(address));
    };
    return open;
}

TF_CustomAbout::TF_CustomAbout(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("F_CustomAbout"));
    setFixedSize(640, 430);
    setFont(FormFont());
    // Created first, because siblings made later lie above earlier ones; the background would
    // otherwise cover the labels.
    Image1 = NewLabel<TBackgroundLabel>(this, "Image1", QString(), QRect(0, 0, 640, 430));
    S_Border = new QFrame(this);
    S_Border->setObjectName(QStringLiteral("S_Border"));
    S_Border->setFrameShape(QFrame::Box);
    S_Border->setGeometry(0, 0, 640, 430);

    L_ApplName = NewLabel<QLabel>(this, "L_ApplName", LoadNumberedText(700) + QLatin1Char(' ') + LoadNumberedText(720),
                                  QRect(140, 24, 470, 44));
    L_ApplName->setFont(TitleFont());
    L_ApplVersion = NewLabel<QLabel>(this, "L_ApplVersion",
                                     QStringLiteral("Version ") + LoadNumberedText(721) + QLatin1Char(' ') +
                                         LoadNumberedText(723),
                                     QRect(142, 70, 300, 20));

    L_FirmName = NewLabel<QLabel>(this, "L_FirmName", BarsToLineBreaks(LoadNumberedText(701)), QRect(140, 120, 360, 20));
    QFont bold = L_FirmName->font();
    bold.setBold(true);
    L_FirmName->setFont(bold);
    L_FirmAddress = NewLabel<QLabel>(this, "L_FirmAddress", BarsToLineBreaks(LoadNumberedText(702)),
                                     QRect(140, 142, 360, 36));
    L_FirmPhoneFax = NewLabel<QLabel>(
        this, "L_FirmPhoneFax",
        BarsToLineBreaks(LoadNumberedText(3540) + QLatin1Char(' ') + LoadNumberedText(703) + QStringLiteral(", ") +
                         LoadNumberedText(3541) + QLatin1Char(' ') + LoadNumberedText(704)),
        QRect(140, 180, 360, 20));
    const QString firmWww = BarsToLineBreaks(LoadNumberedText(705)), firmMail = BarsToLineBreaks(LoadNumberedText(707));
    L_FirmWWW = NewLink(this, "L_FirmWWW", firmWww, firmWww, QRect(140, 202, 360, 20));
    L_FirmEmail = NewLink(this, "L_FirmEmail", firmMail, MailLink(firmMail), QRect(140, 222, 360, 20));
    Img_FirmLogo = NewLink(this, "Img_FirmLogo", QString(), firmWww, QRect(516, 120, 100, 50));
    Img_FirmLogo->setPixmap(Logo(LoadNumberedText(700), QColor(0, 120, 90), 100, 50));

    L_ProgramVersionDateLabel =
        NewLabel<QLabel>(this, "L_ProgramVersionDateLabel", QStringLiteral("Version von:"), QRect(140, 262, 90, 20));
    const TProgramIdentifiers &ids = ProgramIdentifiers();
    // May come back blank; ModalOnlyControls then leaves the date and its caption out.
    const QString date = ReadBuildDate(ids.Program, ids.Firm, ids.Language, true);
    L_ProgramVersionDate = NewLabel<QLabel>(this, "L_ProgramVersionDate", date, QRect(232, 262, 200, 20));

    const QString makerWww = LoadNumberedText(1028), makerMail = LoadNumberedText(1030);
    Img_TarvelLogo = NewLink(this, "Img_TarvelLogo", QString(), makerWww, QRect(24, 330, 100, 50));
    Img_TarvelLogo->setPixmap(Logo(LoadNumberedText(720), QColor(30, 90, 170), 100, 50));
    L_TarvelWWW = NewLink(this, "L_TarvelWWW", makerWww, makerWww, QRect(136, 326, 280, 18));
    L_TarvelEMail = NewLink(this, "L_TarvelEMail", makerMail, MailLink(makerMail), QRect(136, 346, 280, 18));
    L_TarvelCopyRight = NewLink(this, "L_TarvelCopyRight", LoadNumberedText(1027), LoadNumberedText(1032),
                                QRect(136, 366, 280, 18));

    Btn_Info = new QPushButton(QStringLiteral("Informationen"), this);
    Btn_Info->setObjectName(QStringLiteral("Btn_Info"));
    Btn_Info->setGeometry(402, 390, 110, 26);
    Btn_OK = new QPushButton(QStringLiteral("Schließen"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(520, 390, 100, 26);
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Info, &QPushButton::clicked, this, [] { ShowInfoFile(ProgramInfoFileName()); });

    WaitTimer = new QTimer(this);
    WaitTimer->setObjectName(QStringLiteral("WaitTimer"));
    WaitTimer->setInterval(2000);
    // The timer would repeat, so the first timeout stops it. The two seconds count from the
    // construction of the window, not from the moment it is shown.
    connect(WaitTimer, &QTimer::timeout, this, [this] {
        WaitTimer->stop();
        FWaitTimerFired = true;
    });
    WaitTimer->start();
    CentreOnScreen(this);
}

// The date and its caption belong to the list only when there is a date to show, so callers must
// not rely on the list to hide them.
QList<QWidget *> TF_CustomAbout::ModalOnlyControls() const
{
    QList<QWidget *> controls{Btn_OK, Btn_Info, L_FirmName, L_FirmAddress, L_FirmPhoneFax, L_FirmWWW, L_FirmEmail};
    if (!L_ProgramVersionDate->text().trimmed().isEmpty())
        controls << L_ProgramVersionDateLabel << L_ProgramVersionDate;
    return controls;
}

void TF_CustomAbout::SetModalControlsVisible(bool visible)
{
    // Hidden up front because the list below omits both when the date is blank, and they would
    // then appear with the window. With a date the loop sets them again.
    L_ProgramVersionDateLabel->hide();
    L_ProgramVersionDate->hide();
    for (QWidget *control : ModalOnlyControls())
        control->setVisible(visible);
    // Stays on in both modes; in TF_About it lies outside the window anyway.
    Img_FirmLogo->show();
}

// Blocks until the window is closed and returns the dialog result. The controls must be set before
// exec shows the window.
int TF_CustomAbout::ShowAbout()
{
    SetModalControlsVisible(true);
    return exec();
}

void TF_CustomAbout::ShowSplash()
{
    // Stays set for the life of the window. In contrast to ShowAbout, show() returns at once and
    // start-up continues while the window is up.
    FShownAsSplash = true;
    SetModalControlsVisible(false);
    show();
}

void TF_CustomAbout::keyPressEvent(QKeyEvent *event)
{
    // A modal window is left through reject, which ends exec with the rejected result; the splash
    // window is simply closed. The key is not passed on, so the base class does not handle it a
    // second time.
    if (event->key() == Qt::Key_Escape) {
        if (isModal())
            reject();
        else
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ------------------------------------------------------------------ TF_About

TF_About::TF_About(QWidget *parent) : TF_ProgramAbout(parent)
{
    setObjectName(QStringLiteral("F_About"));
    const QString firmWww = BarsToLineBreaks(LoadNumberedText(705));
    // The ordering firm's labels and logo move out of sight, right of the window; the same logo
    // and the firm's web address stand at the top left instead.
    const int shift = 647 - L_FirmName->x();
    // The firm name stands at 140, so the shift is 507 and puts it at 647, beyond the window width
    // of 640. The common shift keeps the group's arrangement; the logo goes from 516 to 1023.
    for (QWidget *firm : std::initializer_list<QWidget *>{L_FirmName, L_FirmAddress, L_FirmPhoneFax, L_FirmWWW,
                                                         L_FirmEmail, Img_FirmLogo})
        firm->move(firm->x() + shift, firm->y());
    I_FirmLogo = NewLink(this, "I_FirmLogo", QString(), firmWww, QRect(24, 24, 100, 50));
    // Reuses the badge the base constructor has already drawn, so both logos are the same picture.
    I_FirmLogo->setPixmap(Img_FirmLogo->pixmap());
    L_FirmHTTP = NewLink(this, "L_FirmHTTP", firmWww, firmWww, QRect(24, 78, 200, 16));
    QFont small = L_FirmHTTP->font();
    small.setPixelSize(9);
    L_FirmHTTP->setFont(small);
}

// ------------------------------------------------------------------ TF_CustomInfo

TF_CustomInfo::TF_CustomInfo(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_CustomInfo"));
    setWindowTitle(QStringLiteral("Informationen"));
    setFixedSize(399, 507);
    RichView = new QTextBrowser(this);
    RichView->setObjectName(QStringLiteral("RichView"));
    RichView->setGeometry(0, 0, 399, 465);
    RichView->setOpenExternalLinks(true);
    RichView->setStyleSheet(QStringLiteral("QTextBrowser { background: white; }"));
    // The default style sheet affects only HTML set afterwards, so it has to be in place before
    // LoadFile fills the document.
    RichView->document()->setDefaultStyleSheet(
        QStringLiteral("body { font-family: Arial; } h1 { color: blue; } h2 { color: navy; } "
                       "em { color: maroon; } a { color: green; }"));
    // Lets eventFilter see the keys before the text browser does, which has the focus while the
    // user reads.
    RichView->installEventFilter(this);
    Btn_OK = new QPushButton(QStringLiteral(" OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(160, 474, 80, 26);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    CentreOnScreen(this);
}

void TF_CustomInfo::LoadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        RichView->setHtml(BuiltInInformation());
        return;
    }
    // Reads at most 16 MiB; a longer file is cut off there. The content is taken as UTF-8.
    const QString text = QString::fromUtf8(file.read(16 * 1024 * 1024));
    // Qt guesses the format from the start of the text. Plain text goes in separately so that its
    // line breaks are kept.
    if (Qt::mightBeRichText(text))
        RichView->setHtml(text);
    else
        RichView->setPlainText(text);
}

bool TF_CustomInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        // Returning true keeps the key from the browser as well, since the window is already
        // closing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowInfoFile(const QString &fileName)
{
    // The window lives on the stack: exec returns after it is closed, and it is destroyed on
    // leaving. With the active window as parent it opens above the about box it was called from.
    TF_CustomInfo window(QApplication::activeWindow());
    window.LoadFile(fileName);
    window.exec();
}

QString ProgramInfoFileName() { return ProgramEnvironment().ProgramFolder + QStringLiteral("/ProgramInfo.html"); }
