#include "controls/gui/diagnostics/ErrListItemsVisibility.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

QColor Bgr(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

enum TGlyph { gSquare, gAll, gOnlyFatal, gShow, gCopy, gCopyAll, gSign };

// The 16-pixel glyphs of the toolbar, drawn here.
QIcon Glyph(TGlyph kind, quint32 bgr = 0)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen frame(QColor(0x60, 0x60, 0x60));
    switch (kind) {
    case gSquare:
        p.setPen(frame);
        p.setBrush(Bgr(bgr));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    case gAll: {
        const quint32 colours[] = {LevelCodeColor(5), LevelCodeColor(6), LevelCodeColor(7), LevelCodeColor(8)};
        p.setPen(frame);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(Bgr(colours[i]));
            p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
        }
        break;
    }
    case gOnlyFatal:
    case gSign:
        p.setPen(kind == gSign ? QColor(Qt::darkRed) : frame);
        p.setBrush(Bgr(LevelCodeColor(8)));
        if (kind == gSign)
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        else
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
        break;
    case gShow:
        p.setPen(QPen(QColor(0x20, 0x50, 0xA0), 2));
        p.drawLine(QPointF(2, 8), QPointF(13, 8));
        p.drawLine(QPointF(9, 4), QPointF(13, 8));
        p.drawLine(QPointF(9, 12), QPointF(13, 8));
        break;
    case gCopy:
    case gCopyAll:
        p.setPen(frame);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 9, 11));
        p.drawRect(QRectF(5.5, 3.5, 9, 11));
        p.setPen(QColor(0x20, 0x50, 0xA0));
        for (int y = 6; y <= (kind == gCopyAll ? 12 : 7); y += 2)
            p.drawLine(7, y, 12, y);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TF_ErrListItemsVisibility::TF_ErrListItemsVisibility(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_ErrListItemsVisibility"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Bar = new QToolBar(this);
    Bar->setObjectName(QStringLiteral("dxBar"));
    Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Bar->setIconSize(QSize(16, 16));
    layout->addWidget(Bar);

    act_msglHelp = ClassAction(QStringLiteral("act_msglHelp"), QStringLiteral("Informationen"),
                               QStringLiteral("Schaltet die Anzeige von Informationen ein."), TMsgLevel::msglHelp);
    act_msglWarning = ClassAction(QStringLiteral("act_msglWarning"), QStringLiteral("Warnungen"),
                                  QStringLiteral("Schaltet die Anzeige von Warnungen ein."), TMsgLevel::msglWarning);
    act_msglSeriousWarning =
        ClassAction(QStringLiteral("act_msglSeriousWarning"), QStringLiteral("Kritische Warnungen"),
                    QStringLiteral("Schaltet die Anzeige von kritischen Warnungen ein."),
                    TMsgLevel::msglSeriousWarning);
    act_msglFatalError = ClassAction(QStringLiteral("act_msglFatalError"), QStringLiteral("Kritische Fehler"),
                                     QStringLiteral("Schaltet die Anzeige von kritischer Fehler ein."),
                                     TMsgLevel::msglFatalError);
    Bar->addSeparator();
    auto plain = [this](const QString &name, const QString &caption, const QString &hint) {
        QAction *action = Bar->addAction(caption);
        action->setObjectName(name);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        return action;
    };
    act_ShowAll = plain(QStringLiteral("act_ShowAll"), QStringLiteral("Alle"),
                        QStringLiteral("Schaltet die Anzeige aller Fehlerkategorien ein."));
    connect(act_ShowAll, &QAction::triggered, this, [this] {
        if (FData)
            FData->SetErrorLevelsVisiblity(TMsgLevelSet::All());
        UpdateActions();
    });
    act_ShowOnlyFatalErrors =
        plain(QStringLiteral("act_ShowOnlyFatalErrors"), QStringLiteral("Nur kritische Fehler anzeigen"),
              QStringLiteral("Schaltet die ausschließliche Anzeige von kritischen Fehlern ein."));
    connect(act_ShowOnlyFatalErrors, &QAction::triggered, this, [this] {
        if (FData)
            FData->SetErrorLevelsVisiblity({TMsgLevel::msglFatalError});
        UpdateActions();
    });
    Bar->addSeparator();
    act_ShowError = plain(QStringLiteral("act_ShowError"), QStringLiteral("Fehler anzeigen"),
                          QStringLiteral("Zeigt die Stelle in der Liste an, an der ein Fehler vorliegt."));
    connect(act_ShowError, &QAction::triggered, this, [this] {
        if (FData)
            FData->ShowActiveError();
    });
    act_CopyError = plain(QStringLiteral("act_CopyError"), QStringLiteral("Kopieren Nachricht"),
                          QStringLiteral("Kopieren Nachricht|Kopiert aktive Nachricht in die Zwischenablage."));
    connect(act_CopyError, &QAction::triggered, this, [this] {
        if (FData)
            FData->CopyActiveRow();
    });
    act_CopyWholeErrorList =
        plain(QStringLiteral("act_CopyWholeErrorList"), QStringLiteral("Kopieren ganze Diagnose"),
              QStringLiteral("Kopieren ganze Diagnose|Kopiert die gesamte Diagnose in die Zwischenablage."));
    connect(act_CopyWholeErrorList, &QAction::triggered, this, [this] {
        if (FData)
            FData->CopyAllRows();
    });
    // The hints carry "short|long": the buttons show the short part.
    for (QAction *action : {act_CopyError, act_CopyWholeErrorList})
        action->setToolTip(action->toolTip().section(QLatin1Char('|'), 1));
    auto *spacer = new QWidget(Bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Bar->addWidget(spacer);
    act_Errors = plain(QStringLiteral("act_Errors"), QStringLiteral("Kritische Fehler"),
                       QStringLiteral("Die Diagnoseliste enthält kritische Fehler."));
    act_Errors->setIcon(Glyph(gSign));
    if (auto *button = qobject_cast<QToolButton *>(Bar->widgetForAction(act_Errors)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    act_ShowAll->setIcon(Glyph(gAll));
    act_ShowOnlyFatalErrors->setIcon(Glyph(gOnlyFatal));
    act_ShowError->setIcon(Glyph(gShow));
    act_CopyError->setIcon(Glyph(gCopy));
    act_CopyWholeErrorList->setIcon(Glyph(gCopyAll));
    act_Errors->setEnabled(true);
    UpdateActions();
}

QAction *TF_ErrListItemsVisibility::ClassAction(const QString &name, const QString &caption, const QString &hint,
                                                TMsgLevel level)
{
    QAction *action = Bar->addAction(caption);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setCheckable(true);
    static const int codes[] = {5, 6, 7, 8};
    action->setIcon(Glyph(gSquare, LevelCodeColor(codes[int(level)])));
    connect(action, &QAction::triggered, this, [this, level](bool on) { ToggleClass(level, on); });
    return action;
}

void TF_ErrListItemsVisibility::ToggleClass(TMsgLevel level, bool on)
{
    if (!FData)
        return;
    TMsgLevelSet levels = FData->ErrorLevelsVisiblity();
    if (on)
        levels.Include(level);
    else
        levels.Exclude(level);
    FData->SetErrorLevelsVisiblity(levels);
    UpdateActions();
}

void TF_ErrListItemsVisibility::SetListData(TErrListData *data)
{
    if (FRebuilt)
        disconnect(FRebuilt);
    FData = data;
    if (FData) {
        FData->SetHasViewFormat(true);
        FRebuilt = connect(FData, &TErrListData::Rebuilt, this, &TF_ErrListItemsVisibility::UpdateActions);
    }
    UpdateActions();
}

void TF_ErrListItemsVisibility::UpdateActions()
{
    const TErrListData *data = FData.data();
    const TMsgLevelSet visible = data ? data->ErrorLevelsVisiblity() : TMsgLevelSet::All();
    const QAction *classActions[] = {act_msglHelp, act_msglWarning, act_msglSeriousWarning, act_msglFatalError};
    for (int i = 0; i < 4; ++i) {
        auto *action = const_cast<QAction *>(classActions[i]);
        action->setChecked(visible.Contains(TMsgLevel(i)));
        action->setEnabled(data != nullptr);
    }
    act_ShowAll->setEnabled(data != nullptr);
    const bool fatal = data && data->AllClasses.Contains(TMsgLevel::msglFatalError);
    act_ShowOnlyFatalErrors->setEnabled(fatal);
    const bool messages = data && data->HasMessages();
    act_ShowError->setEnabled(messages);
    act_CopyError->setEnabled(messages);
    act_CopyWholeErrorList->setEnabled(messages);
    act_Errors->setVisible(fatal);
}
