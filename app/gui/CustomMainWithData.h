#pragma once
// The main-window level of the user variables ("Daten" > "Variablen") and of the start project:
// the project named on the command line, else a new untitled one from the template.
#include "app/gui/CustomMainWithMenuExt.h"

class TVarCat;

class TF_CustomMainWithData : public TF_CustomMainWithMenuExt {
    Q_OBJECT
public:
    explicit TF_CustomMainWithData(QObject *owner = nullptr);
    ~TF_CustomMainWithData() override;

    QMenu *M_Data = nullptr;
    QMenu *M_DatVar = nullptr;
    QAction *act_DatVarGlobal = nullptr;
    QAction *act_DatVarDim = nullptr;
    QAction *act_DatVarTemp = nullptr;
    QAction *act_DatVarQPower = nullptr;

    // The project of the command line (arguments as the program got them), else a new one.
    void AfterStart() override;
    void OpenStartProject(const QString &commandLineProject);

private:
    void SelectVariable(TVarCat *cat);
};
