#pragma once
// The main-window level that holds the menus, in its least form: the File menu to which the next
// level adds its commands.
#include "project/gui/CustomMain.h"

class QMenu;

class TF_CustomMainWithMenu : public TF_CustomMain {
    Q_OBJECT
public:
    explicit TF_CustomMainWithMenu(QObject *owner = nullptr);
    ~TF_CustomMainWithMenu() override;

    QMenu *M_File = nullptr;
};
