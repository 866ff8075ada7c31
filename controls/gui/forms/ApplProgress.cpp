/*
 * Maps the progress of a long operation onto one bar from 0 to 100 and shows it with a text in the
 * status bar and through the Progress... calls. A run begins with Start, may narrow the bar with
 * SetStage and set Total, reports through StepBy, SetDone or SetPosition, and ends with Finish.
 * StepBy leads to SetDone and that to SetPosition, where the percentage is scaled into the stage.
 * Reporter and position line are single shared objects, and their display methods stop early once
 * Terminating() holds.
 */
#include "controls/gui/forms/ApplProgress.h"

#include "controls/VisualServices.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <cmath>

namespace {
bool TerminatingFlag = false;
}

// True from either source: the flag set by the program, or Qt already taking the application
// object down.
bool TApplProgress::Terminating() { return TerminatingFlag || QCoreApplication::closingDown(); }
void TApplProgress::SetTerminating(bool value) { TerminatingFlag = value; }

TApplProgress &ApplProgress()
{
    static TApplProgress progress;
    return progress;
}

TApplPosLine &ApplPosLine()
{
    static TApplPosLine line;
    return line;
}

void TApplProgress::SetControls(QWidget *statusPanel, QLabel *textPanel, QLabel *percentLabel,
                                QProgressBar *progressBar, QWidget *progressPanel, QWidget *normalPanel)
{
    StatusPanel = statusPanel;
    TextPanel = textPanel;
    PercentLabel = percentLabel;
    ProgressBar = progressBar;
    ProgressPanel = progressPanel;
    NormalPanel = normalPanel;
}

void TApplProgress::Start(const QString &text)
{
    // Reset even during shutdown, so counters of an earlier run don't linger.
    Position = 0;
    Done = 0;
    Total = 0;
    if (Terminating())
        return;
    StageFrom = 0;
    StageTo = 100;
    if (ProgressPanel) {
        ProgressPanel->show();
        ProgressPanel->repaint();
    }
    // Must be read before hide() below; Finish brings the panel back only if it was showing here.
    NormalWasVisible = NormalPanel && NormalPanel->isVisible();
    if (NormalPanel)
        NormalPanel->hide();
    if (TextPanel)
        TextPanel->setText(QLatin1Char(' ') + Format(text, {QString()}));
    if (ProgressBar) {
        ProgressBar->setRange(0, 100);
        ProgressBar->setValue(0);
        ProgressBar->show();
    }
    Active = true;
}

void TApplProgress::StartRes(qint32 ident) { Start(LoadNumberedText(ident)); }

void TApplProgress::SetStage(quint8 from, quint8 to, qint32 ident)
{
    StageFrom = from;
    StageTo = to;
    SetMessage(ident);
}

void TApplProgress::SetMessage(qint32 ident)
{
    // Lets SetStage change the range and keep the message that is showing.
    if (ident == UndefInt)
        return;
    ProgressSetMessage(ident);
}

void TApplProgress::SetPosition(qint32 percent)
{
    // A repeated percentage costs no repaint, so tight loops may report freely.
    if (percent == Position)
        return;
    Position = percent;
    if (Terminating())
        return;
    // Scales into the stage: 50 percent in a stage from 20 to 60 gives 0.5 * 40 + 20 = 40 on the
    // bar.
    double b = percent / 100.0 * (StageTo - StageFrom) + StageFrom;
    b = qBound(0.0, b, 100.0);
    if (PercentLabel) {
        PercentLabel->setText(FormatReal(5, 1, b) + QLatin1Char('%'));
        PercentLabel->repaint();
    }
    if (ProgressBar) {
        ProgressBar->setValue(int(std::nearbyint(b)));
        ProgressBar->repaint();
    }
    ProgressSetPercent(b);
}

void TApplProgress::SetDone(qint32 n)
{
    // Stored even without a Total, but the bar moves only when Total is positive, which also rules
    // out a division by zero. 30 of 40 gives 75; an n above Total is held at 100.
    Done = n;
    if (Total > 0)
        SetPosition(qint32(std::nearbyint(qMin(double(n) / Total * 100.0, 100.0))));
}

void TApplProgress::StepBy(qint32 delta)
{
    if (Total > 0)
        SetDone(Done + delta);
}

void TApplProgress::SetText(const QString &text)
{
    if (Terminating() || !TextPanel)
        return;
    TextPanel->setText(text);
    TextPanel->repaint();
}

void TApplProgress::SetTextFmt(const QString &format, const QVariantList &args) { SetText(Format(format, args)); }

void TApplProgress::SetTextResFmt(qint32 ident, const QVariantList &args)
{
    SetText(Format(LoadNumberedText(ident), args));
}

// The inverse of the scaling in SetPosition: a bar at 40 in a stage from 20 to 60 gives 50. It
// answers -1 without a bar, during shutdown, or for an empty stage, which would divide by zero.
// The bar holds whole numbers, so the result can differ slightly from Position.
qint32 TApplProgress::GetBarPercent() const
{
    if (!ProgressBar || Terminating() || StageFrom >= StageTo)
        return -1;
    return qint32(std::nearbyint(double(ProgressBar->value() - StageFrom) / (StageTo - StageFrom) * 100.0));
}

void TApplProgress::Finish()
{
    if (Terminating())
        return;
    if (ProgressPanel)
        ProgressPanel->hide();
    if (ProgressBar)
        ProgressBar->hide();
    if (TextPanel)
        TextPanel->clear();
    if (NormalPanel && NormalWasVisible) {
        NormalPanel->show();
        NormalPanel->repaint();
    }
    Done = 0;
    Total = 0;
    Active = false;
    ProgressClose();
}

void TApplPosLine::SetText(const QString &text)
{
    // Kept even when no panel is set or the program is closing, so Text is the last text asked
    // for, not necessarily the one shown.
    Text = text;
    if (TApplProgress::Terminating() || !Panel)
        return;
    Panel->setText(text);
    Panel->setVisible(!text.isEmpty());
    Panel->repaint();
}

void TApplPosLine::SetTextFmt(const QString &format, const QVariantList &args) { SetText(Format(format, args)); }
