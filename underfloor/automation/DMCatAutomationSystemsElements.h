#pragma once
// The catalogue of automation elements ("Elementy systemow automatyki ogrzewania podlogowego.ufase",
// signatures "TOVCDASE1.61"/"TOVCDASE1.60", clipboard code 10087): the type, power-supply,
// communication, universal-type and unit look-ups, the element fields of R_CatItem, and the table
// TD_DatWielkoscListwyItem of the sizes of the connection bar linked to R_CatItem (row record
// R_WielkoscListwy; rows are sorted by the number of their maximum of actuators, a bar shown in the
// table keeps one empty row at the end for a new size; the table inserts and deletes nothing).
//
// A new element is of the kind NewItemChooser answers (1 to 8; the element catalogue's windows
// install the dialog); without a chooser or on cancel there is none.
#include "catalogue/modules/CatWithDocModules.h"

#include <QStringList>
#include <functional>

class TCustomAutomationSystemElementItem;
class TDBTabData;
class TListwaPolaczeniowa;
class TLookUp;

class TDM_CatAutomationSystemsElements : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatAutomationSystemsElements(QObject *owner = nullptr);
    ~TDM_CatAutomationSystemsElements() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10087; }
    void ClearData(bool emptySelections) override;

    // The element of a display symbol (case ignored); none when absent or not an element.
    TCustomAutomationSystemElementItem *FindElement(const QString &displaySymbol) const;
    // The element of a symbol; none when absent or not an element.
    TCustomAutomationSystemElementItem *FindElementBySymbol(const QString &symbol) const;

    // A new element of the kind the chooser answers, told its catalogue; none when cancelled.
    TCatItem *CatGetNewItem();
    std::function<qint32()> NewItemChooser;
    // Links R_CatItem to the item; a connection bar refreshes the size table.
    void ShowItem(TCatItem *item);
    TCustomAutomationSystemElementItem *GetCurrentElement() const;
    TListwaPolaczeniowa *GetCurrentBar() const;
    // The table's refusals: false always.
    bool InsertBarSize(qint32 row);
    bool DeleteBarSize(qint32 row);

    // The help list and the pull-down list of the given element symbols. The element catalogue's
    // windows install the showing; without it nothing is shown.
    void ShowHelpList(const QStringList &symbols);
    void ShowPullDownList(const QStringList &symbols, QObject *control);
    std::function<void(const QStringList &symbols, QObject *control, bool pullDown)> OnShowList;

    // The element catalogue's windows, installed on every module made after them.
    static std::function<void(TDM_CatAutomationSystemsElements &module)> &FormsInstaller();

    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_SystemyZasilania = nullptr;
    TLookUp *LUp_SystemyKomunikacjiTermostatycznej = nullptr;
    TLookUp *LUp_UniwersalnyTypy = nullptr;
    TLookUp *LUp_UsageUnits = nullptr;
    TLookUp *LUp_Units = nullptr;
    TQXDBRecord *R_WielkoscListwy = nullptr;
    TDBTabData *TD_DatWielkoscListwyItem = nullptr;
};

// The module made last; none when there is none.
TDM_CatAutomationSystemsElements *DM_CatAutomationSystemsElements();
TFileVerInfo &CatAutomationSystemsElementsVerInfo();
