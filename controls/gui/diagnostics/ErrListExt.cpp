#include "controls/gui/diagnostics/ErrListExt.h"

#include "controls/gui/diagnostics/ErrListItemsVisibility.h"
#include "controls/gui/tabs/TabControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPointer<TF_ErrListExt> &DiagnoseWindow()
{
    static QPointer<TF_ErrListExt> window;
    return window;
}

int RoundEven(double x) { return int(std::nearbyint(x)); }

} // namespace

// ---- TF_ErrListExt

TF_ErrListExt::TF_ErrListExt(QObject *owner, QAbstractButton *anchor, TErrListData *itemView,
                             TErrListData *globalView)
    : TdxBar_Form(owner), FGlobalView(globalView)
{
    setObjectName(QStringLiteral("F_ErrListExt"));
    setWindowTitle(QStringLiteral("Diagnose"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(376, 175);
    resize(560, 300);
    SetHelpButton(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    QXTabControl = new TQXTabControl(this);
    QXTabControl->setObjectName(QStringLiteral("QXTabControl"));
    QXTabControl->DesignedTabs = {QStringLiteral("Aktuelle Daten|Diagnose der aktuell eingegebenen Daten"),
                                  QStringLiteral("Ganzes Projekt|Diagnose des gesamten Projekts.")};
    QXTabControl->SetShowCaption(true);
    QXTabControl->Loaded();
    layout->addWidget(QXTabControl);

    P_ErrItemsVisibility = new QWidget(this);
    P_ErrItemsVisibility->setObjectName(QStringLiteral("P_ErrItemsVisibility"));
    layout->addWidget(P_ErrItemsVisibility);

    FPages = new QStackedWidget(this);
    ErrListCurrentData = new TErrList(FPages);
    ErrListCurrentData->setObjectName(QStringLiteral("ErrListCurrentData"));
    ErrListCurrentData->SetErrListData(itemView);
    ErrListGlobal = new TErrList(FPages);
    ErrListGlobal->setObjectName(QStringLiteral("ErrListGlobal"));
    FPages->addWidget(ErrListCurrentData);
    FPages->addWidget(ErrListGlobal);
    layout->addWidget(FPages, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Btn_Help = new QPushButton(QStringLiteral("Hilfe"), this);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    connect(Btn_Help, &QPushButton::clicked, this, [] {
        if (ContextHelpHandler)
            ContextHelpHandler(KHelpContext);
    });
    bottom->addWidget(Btn_Help);
    layout->addLayout(bottom);

    auto globalExit = [this](TCustomErrList *) {
        if (OnGlobalExit)
            OnGlobalExit();
    };
    ErrListGlobal->OnExit = globalExit;
    ErrListCurrentData->OnExit = globalExit;

    Visibility = new TF_ErrListItemsVisibility(this);
    Visibility->EmbedInto(P_ErrItemsVisibility);
    P_ErrItemsVisibility->setFixedHeight(Visibility->sizeHint().height());

    if (!FGlobalView)
        QXTabControl->hide();
    connect(QXTabControl, &QTabBar::currentChanged, this, [this](int tab) { SetTab(tab); });
    SetTab(0);
    BindAnchor(anchor);
}

TF_ErrListExt::~TF_ErrListExt()
{
    // Closing the window moves the focus out of a list, which must not call back into this
    // window's handlers once they are gone.
    ErrListGlobal->OnExit = nullptr;
    ErrListCurrentData->OnExit = nullptr;
    if (FAnchorGone)
        disconnect(FAnchorGone);
    if (FAnchor && FAnchor->isVisible() && FAnchor->isCheckable())
        FAnchor->setChecked(false);
}

int TF_ErrListExt::Tab() const { return FPages->currentIndex(); }

TErrList *TF_ErrListExt::VisibleList() const { return Tab() == 1 ? ErrListGlobal : ErrListCurrentData; }

void TF_ErrListExt::SetTab(int tab)
{
    tab = FGlobalView && tab == 1 ? 1 : 0;
    if (QXTabControl->currentIndex() != tab)
        QXTabControl->setCurrentIndex(tab);
    if (tab == 1 && !ErrListGlobal->ErrListData()) {
        ErrListGlobal->SetErrListData(FGlobalView);
        if (OnFirstGlobal)
            OnFirstGlobal();
    }
    FPages->setCurrentIndex(tab);
    TErrList *list = VisibleList();
    Visibility->SetListData(list->ErrListData());
    list->setFocus();
}

void TF_ErrListExt::BindAnchor(QAbstractButton *anchor)
{
    if (FAnchorGone)
        disconnect(FAnchorGone);
    FAnchor = anchor;
    if (anchor)
        FAnchorGone = connect(anchor, &QObject::destroyed, this, [this] {
            FAnchor = nullptr;
            if (OnAnchorGone)
                OnAnchorGone();
        });
    SetTab(Tab());
}

// ---- the pull-down list

QRect PullDownListPlacement(const QRect &control, const QRect &screen)
{
    const int width = qMax(control.width(), RoundEven(screen.width() * 0.33));
    int left = control.left();
    if (left + width > screen.width()) {
        left = control.left() + control.width() - width;
        if (left <= 0)
            left = RoundEven((screen.width() - width) / 2.0);
    }
    const int height = RoundEven(screen.height() / 3.0) - control.height();
    int top = control.top() + control.height();
    if (top + height > screen.height())
        top = control.top() - height;
    return QRect(left, top, width, height);
}

TF_ErrorListPullDown::TF_ErrorListPullDown(QWidget *under, TErrListData *view) : TdxBar_Form(under)
{
    setObjectName(QStringLiteral("F_ErrorListPullDown"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto *panel = new QWidget(this);
    layout->addWidget(panel);
    Visibility = new TF_ErrListItemsVisibility(this);
    Visibility->EmbedInto(panel);
    panel->setFixedHeight(Visibility->sizeHint().height());
    ErrList = new TErrList(this);
    ErrList->setObjectName(QStringLiteral("ErrList"));
    ErrList->Color = 0xFF000018; // clInfoBk
    ErrList->SetErrListData(view);
    layout->addWidget(ErrList, 1);
    Visibility->SetListData(view);
    ErrList->OnExit = [this](TCustomErrList *) {
        if (!isAncestorOf(QApplication::focusWidget()))
            close();
    };
    if (under) {
        const QRect control(under->mapToGlobal(QPoint(0, 0)), under->size());
        QScreen *screen = under->screen() ? under->screen() : QGuiApplication::primaryScreen();
        setGeometry(PullDownListPlacement(control, screen ? screen->geometry() : QRect(0, 0, 1024, 768)));
    }
}

void TF_ErrorListPullDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    TdxBar_Form::keyPressEvent(event);
}

// ---- installation

void InstallErrListWindows()
{
    TErrListWindowHooks &hooks = ErrListWindowHooks();
    hooks.ShowErrList = [](QObject *owner, QObject *anchor, TErrListData *itemView, TErrListData *globalView, int tab,
                           std::function<void()> firstGlobal, std::function<void()> globalExit,
                           std::function<void()> anchorGone) {
        auto *button = qobject_cast<QAbstractButton *>(anchor);
        TF_ErrListExt *window = DiagnoseWindow().data();
        if (!window) {
            window = new TF_ErrListExt(owner, button, itemView, globalView);
            window->OnFirstGlobal = std::move(firstGlobal);
            window->OnGlobalExit = std::move(globalExit);
            window->OnAnchorGone = std::move(anchorGone);
            DiagnoseWindow() = window;
        } else if (button) {
            window->BindAnchor(button);
        }
        window->SetTab(tab);
        window->show();
        window->raise();
    };
    hooks.CloseErrList = [] { delete DiagnoseWindow().data(); };
    hooks.ErrListShown = [] { return DiagnoseWindow() && DiagnoseWindow()->isVisible(); };
}
