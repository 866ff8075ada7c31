#pragma once
// The catalogue of automation elements ("Elementy systemow automatyki ogrzewania podlogowego.ufase",
// clipboard code 10087) in the form the control sets use it: finding an element by display symbol
// and offering a list of element symbols for help or selection. The element catalogue completes
// the module with its records, tables and windows.
#include "catalogue/CatDataModule.h"

#include <QStringList>
#include <functional>

class TCustomAutomationSystemElementItem;

class TDM_CatAutomationSystemsElements : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatAutomationSystemsElements(QObject *owner = nullptr);
    ~TDM_CatAutomationSystemsElements() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10087; }

    // The element of a display symbol (case ignored); none when absent or not an element.
    TCustomAutomationSystemElementItem *FindElement(const QString &displaySymbol) const;

    // The help list and the pull-down list of the given element symbols. The element catalogue's
    // windows install the showing; without it nothing is shown.
    void ShowHelpList(const QStringList &symbols);
    void ShowPullDownList(const QStringList &symbols, QObject *control);
    std::function<void(const QStringList &symbols, QObject *control, bool pullDown)> OnShowList;
};

// The module made last; none when there is none.
TDM_CatAutomationSystemsElements *DM_CatAutomationSystemsElements();
TFileVerInfo &CatAutomationSystemsElementsVerInfo();
