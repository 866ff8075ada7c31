#pragma once
// The fitting window ("Charakterystyka kształtki", shown in German): symbol, producer and
// description, the general page with type, status boxes and the sub-window of the fitting's kind
// (without diameter, one diameter, two or three diameters, sets), the drawings page and the
// hidden documentation page. Bound to the fitting module's records; the tab shown is kept under
// the window's name.
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

class QLabel;
class TCatFittItemRecords;
class TCatPictureWnd;
class TDM_CatFitt;
class TQXDBLookUpComboBox;
class TQXDBTextLabel;
class TTab;

// What the sub-windows share: the controls a kind shows, built by the flags given.
class TF_CatFittSubItem : public QWidget {
    Q_OBJECT
public:
    enum TPart : quint32 {
        pOrder = 0x1,       // order number and price
        pConn2 = 0x2,       // connection types of ends 1 and 2
        pConn3 = 0x4,       // connection type of end 3
        pPrefConn = 0x8,    // preferred connection
        p16 = 0x10,         // the 16-bit connection count
        pDnRows = 0x20,     // the DN rows
        pSetItems = 0x40,   // the components of a set
        pAddFitts = 0x80,   // the additional fittings (hidden: not edited here)
    };
    TF_CatFittSubItem(QWidget *parent, TCatFittItemRecords *records, const char *name, quint32 parts);
    // Shows the fields of the current fitting again.
    void ItemChanged();
    // The pictures of the chosen component and of the element the chosen row uses.
    void ShowSetPictures();

    TTab *T_DnItems = nullptr;
    QWidget *P_SetItems = nullptr;
    QLabel *L_SetItems = nullptr;
    TQXDBTextLabel *L_ActiveSetTypeAndDn = nullptr;
    TTab *T_SetItems = nullptr;
    TCatPictureWnd *Pic_SetItems = nullptr;
    TCatPictureWnd *Pic_SetItems2 = nullptr;
    QLabel *L_AddFittItems = nullptr;
    QWidget *P_AddFittItems = nullptr;
    TTab *T_AddFittItems = nullptr;
    TCatPictureWnd *Pic_AddItems = nullptr;
    TCatPictureWnd *Pic_Item = nullptr;

private:
    TCatFittItemRecords *FRecords;
    QList<QWidget *> FBound;
};

// The picture block of a fitting's picture symbol among the valve module's pictures.
void ShowFittingPicture(TCatPictureWnd *window, const QString &fittingSymbol);

class TF_CatFittDn0 : public TF_CatFittSubItem {
    Q_OBJECT
public:
    TF_CatFittDn0(QWidget *parent, TCatFittItemRecords *records);
};

class TF_CatFittDn1 : public TF_CatFittSubItem {
    Q_OBJECT
public:
    TF_CatFittDn1(QWidget *parent, TCatFittItemRecords *records);
};

class TF_CatFittDn2 : public TF_CatFittSubItem {
    Q_OBJECT
public:
    TF_CatFittDn2(QWidget *parent, TCatFittItemRecords *records);
};

class TF_CatFittDn2Set : public TF_CatFittSubItem {
    Q_OBJECT
public:
    TF_CatFittDn2Set(QWidget *parent, TCatFittItemRecords *records);
};

class TF_CatFittItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    enum : int { KGeneralTab, KDrawingsTab, KDocTab };

    TF_CatFittItem(QObject *owner, qint32 mode, TDM_CatFitt *module);
    ~TF_CatFittItem() override;

    void FormCreate() override;
    void ArrangeControls() override;
    void QXTabSetChange(int index) override;
    // The picture, then the sub-window of the item's kind.
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    std::array<TCustomQXField *, 3> GetBlockFields() override;
    void ED_PictureSymbolExit();
    // The embedded sub-window; none for a kind without one.
    TF_CatFittSubItem *SubWindow() const { return FSub.data(); }

    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBLookUpComboBox *CB_TypExt = nullptr;
    TQXDBCheckBox *CB_psNeedOrder = nullptr;
    TQXDBCheckBox *CB_psRemoved = nullptr;
    TQXDBCheckBox *QXDBCheckBox1 = nullptr;
    TQXDBCheckBox *QXDBCheckBox2 = nullptr;
    QWidget *P_Globaldata = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    QWidget *P_Picture = nullptr;
    TCatPictureWnd *DWnd_Picture = nullptr;

private:
    void UpdateBoundControls();
    QPointer<TDM_CatFitt> FModule;
    TCatFittItemRecords *FRecords = nullptr;
    QPointer<TF_CatFittSubItem> FSub;
    QList<QWidget *> FBound;
};

// Makes the fitting module's catalogue show its fittings in this window and ask for new fittings
// in the new-fitting dialog.
void InstallFittForms(TDM_CatFitt &module);
