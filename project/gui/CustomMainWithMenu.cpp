#include "project/gui/CustomMainWithMenu.h"

#include <QMenu>
#include <QMenuBar>

TF_CustomMainWithMenu::TF_CustomMainWithMenu(QObject *owner) : TF_CustomMain(owner)
{
    M_File = MenuBar->addMenu(QStringLiteral("&Datei"));
    M_File->setObjectName(QStringLiteral("M_File"));
}

TF_CustomMainWithMenu::~TF_CustomMainWithMenu() = default;
