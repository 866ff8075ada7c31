#include "app/gui/ProgressWindow.h"

#include "controls/VisualServices.h"
#include "controls/gui/ApplProgress.h"
#include "tables/PrintData.h"
#include "lib/NumberedTexts.h"
#include "lib/UndefinedValues.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
QPointer<TF_Progress> OpenWindow;
}

TF_Progress::TF_Progress(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("F_Progress"));
    auto *layout = new QVBoxLayout(this);
    L_Message = new QLabel(this);
    PB_Gauge = new QProgressBar(this);
    PB_Gauge->setRange(0, 100);
    PB_Gauge->setTextVisible(false);
    L_Percent = new QLabel(this);
    L_Percent->setAlignment(Qt::AlignCenter);
    B_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    layout->addWidget(L_Message);
    layout->addWidget(PB_Gauge);
    layout->addWidget(L_Percent);
    layout->addWidget(B_Cancel, 0, Qt::AlignCenter);
    connect(B_Cancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
    resize(360, 140);
}

void TF_Progress::SetPercent(double percent)
{
    const double p = RangeFrom + qBound(0.0, percent, 100.0) / 100.0 * (RangeTo - RangeFrom);
    PB_Gauge->setValue(int(std::nearbyint(p)));
    L_Percent->setText(FormatReal(0, 0, p) + QLatin1Char('%'));
    if (B_Cancel->isVisible())
        QApplication::processEvents();
}

TF_Progress *ProgressOpen(const QString &caption, bool cancelVisible)
{
    if (!OpenWindow)
        OpenWindow = new TF_Progress(QApplication::activeWindow());
    OpenWindow->setWindowTitle(caption);
    OpenWindow->B_Cancel->setVisible(cancelVisible);
    OpenWindow->show();
    return OpenWindow;
}

TF_Progress *ProgressWindow() { return OpenWindow; }

void ProgressWindowSetMessage(qint32 id)
{
    if (OpenWindow)
        OpenWindow->L_Message->setText(LoadNumberedText(id));
}

void ProgressWindowSetPercent(double percent)
{
    if (OpenWindow)
        OpenWindow->SetPercent(percent);
}

void ProgressWindowClose()
{
    if (OpenWindow)
        delete OpenWindow.data();
}

void InstallShellProgressServices()
{
    TVisualServices &services = VisualServices();
    services.ProgressSetMessage = ProgressWindowSetMessage;
    services.ProgressSetPercent = ProgressWindowSetPercent;
    services.ProgressClose = ProgressWindowClose;
    services.Beep = [] { QApplication::beep(); };
    TPrintProgress &print = PrintProgress();
    print.Start = [](const QString &text) { ApplProgress().Start(text); };
    print.SetPosition = [](qint32 percent) { ApplProgress().SetPosition(percent); };
    print.SetText = [](const QString &text) { ApplProgress().SetText(text); };
    print.Finish = [] { ApplProgress().Finish(); };
}
