#include "project/gui/CustomMain.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

TF_CustomMain::TF_CustomMain(QObject *owner) : TF_CustomErrorHandlingForm(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    P_Main = new QWidget(this);
    P_Main->setObjectName(QStringLiteral("P_Main"));
    auto *main = new QVBoxLayout(P_Main);
    main->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MenuBar);
    layout->addWidget(ToolBar);
    layout->addWidget(P_Main, 1);
}

TF_CustomMain::~TF_CustomMain() = default;

void TF_CustomMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    TF_CustomErrorHandlingForm::closeEvent(event);
}
