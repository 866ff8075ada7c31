#pragma once
// The program's one progress reporter and the status-bar position line. Long operations start a
// run, report percentages within nested stages and status texts, and finish; the reporter shows
// them in the main window's status bar and in the progress window while one is open.
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <QLabel>
#include <QProgressBar>
class QWidget;

class TApplProgress {
public:
    void SetControls(QWidget *statusPanel, QLabel *textPanel, QLabel *percentLabel, QProgressBar *progressBar,
                     QWidget *progressPanel, QWidget *normalPanel);

    QPointer<QWidget> ProgressPanel;
    QPointer<QWidget> NormalPanel;
    QPointer<QWidget> StatusPanel;
    QPointer<QLabel> TextPanel;
    QPointer<QProgressBar> ProgressBar;
    QPointer<QLabel> PercentLabel;
    bool Active = false;
    qint32 Total = 0;
    qint32 Done = 0;
    quint8 StageFrom = 0;
    quint8 StageTo = 100;
    bool NormalWasVisible = false;
    qint32 Position = 0;

    void Start(const QString &text);
    void StartRes(qint32 ident);
    void SetStage(quint8 from, quint8 to, qint32 ident);
    void SetMessage(qint32 ident);
    void SetPosition(qint32 percent);
    void SetDone(qint32 n);
    void StepBy(qint32 delta);
    void SetText(const QString &text);
    void SetTextFmt(const QString &format, const QVariantList &args);
    void SetTextResFmt(qint32 ident, const QVariantList &args);
    qint32 GetBarPercent() const;
    void Finish();

    // True while the program shuts down: no progress call touches a control then.
    static bool Terminating();
    static void SetTerminating(bool value);
};

class TApplPosLine {
public:
    QPointer<QLabel> Panel;
    QString Text;
    void SetPanel(QLabel *panel) { Panel = panel; }
    // An empty text hides the panel.
    void SetText(const QString &text);
    void SetTextFmt(const QString &format, const QVariantList &args);
};

TApplProgress &ApplProgress();
TApplPosLine &ApplPosLine();
