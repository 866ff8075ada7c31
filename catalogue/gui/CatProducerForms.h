#pragma once
// The item forms of the producers catalogue: the producer card (general data with links to the
// web page, e-mail and a web map; documents; invoice data) and the editor of a simple series of
// producers with its rows and documents. The card's links are built as URLs and opened only
// through the program's link opener (http, https and mailto).
#include "catalogue/gui/CatItemEditors.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TCatDrawingPreview;
class TDM_CatProducers;
class TQXDBCheckBox;
class TQXExtCheckBox;
class TTab;

class TF_CatProducerItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    TF_CatProducerItem(QObject *owner, qint32 mode, TDM_CatProducers *module);

    void FormCreate() override;
    void ArrangeControls() override;
    void QXTabSetChange(int index) override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // The page shown: 0 general data, 1 documents.
    int PageIndex() const;
    // The documents tab's index.
    int DocTabIndex() const { return FDocTab; }

    // Open the web page, an e-mail, a web map; false when nothing could be opened.
    bool Btn_WWWClick();
    bool Btn_EmailClick();
    bool Btn_GoogleShowClick();
    bool Btn_ZumiShowClick();
    // The button beside the edit is enabled exactly when the edit's text is not blank.
    void ED_WWWChange();
    void ED_EmailChange();
    void ED_SkypeChange();
    // The address memo's lines for the linked item.
    QStringList AddressLines() const;

    TQXDBEdit *ED_Address = nullptr;
    TQXDBEdit *ED_PostCode = nullptr;
    TQXDBEdit *ED_Locality = nullptr;
    TQXDBEdit *ED_Country = nullptr;
    TQXDBEdit *ED_Phone = nullptr;
    TQXDBEdit *ED_Fax = nullptr;
    TQXDBEdit *ED_WWW = nullptr;
    QPushButton *Btn_WWW = nullptr;
    TQXDBEdit *ED_Email = nullptr;
    QPushButton *Btn_Email = nullptr;
    TQXDBEdit *ED_Skype = nullptr;
    QPushButton *Btn_Skype = nullptr;
    TQXDBEdit *ED_Typ = nullptr;
    TQXDBEdit *ED_Activities = nullptr;
    TQXDBEdit *ED_LastUpdateDate = nullptr;
    TQXDBCaptionLabel *PFL_NotUpdatedText = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr;
    TQXDBCheckBox *CB_DocVisible = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    TCatDrawingPreview *Pic_CatItem = nullptr;
    QPushButton *Btn_GoogleShow = nullptr;
    QPushButton *Btn_ZumiShow = nullptr;
    QPointer<QPushButton> Btn_printCard;
    QPlainTextEdit *M_Addres = nullptr;
    TQXDBEdit *ED_InvCountry = nullptr;
    TQXDBEdit *ED_InvAddress = nullptr;
    TQXDBEdit *ED_InvPostCode = nullptr;
    TQXDBEdit *ED_InvLocality = nullptr;
    TQXDBEdit *ED_InvNIP = nullptr;
    TQXDBEdit *ED_InvName = nullptr;
    TQXDBEdit *ED_D_InvPerson = nullptr;

private:
    void UpdateDocs();
    TDM_CatProducers *FModule;
    int FDocTab = 1;
};

class TF_CatProducersSeriesItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    TF_CatProducersSeriesItem(QObject *owner, qint32 mode, TDM_CatProducers *module);
    ~TF_CatProducersSeriesItem() override;

    void ArrangeControls() override;
    void QXTabSetChange(int value);
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    TCatItem *GetEditedItem() const override;
    int PageIndex() const;
    // The status boxes: the series' flag follows the box, which is painted fuchsia (needs order)
    // or red (removed) while checked, button face otherwise.
    void CB_NeedOrderClick();
    void CB_RemovedClick();

    TQXDBCaptionLabel *L_Symbol = nullptr;
    TQXDBEdit *ED_Symbol = nullptr;
    TQXDBCaptionLabel *L_Description = nullptr;
    TQXDBMemo *MB_Description = nullptr;
    QPlainTextEdit *MB_Description0 = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr;
    TQXExtCheckBox *CB_NeedOrder = nullptr;
    TQXExtCheckBox *CB_Removed = nullptr;
    TQXTabSetExt *QXTabSet = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    TCatDrawingPreview *Pic_CatItem = nullptr;
    QStackedWidget *Notebook = nullptr;
    QLabel *L_SeriesItems = nullptr;
    QWidget *P_SeriesItems = nullptr;
    TTab *T_SerieItems = nullptr;
    // The fields of the current row's catalogue item (shown only).
    QLabel *L_Symbol0 = nullptr;
    QLineEdit *ED_Symbol0 = nullptr;
    QLabel *L_Description0 = nullptr;
    QLabel *L_Typ0 = nullptr;
    QLabel *CB_Typ0 = nullptr;
    TQXExtCheckBox *CB_SeriesVisible = nullptr;

private:
    void UpdateDocs();
    void ShowRow(int row);
    // Shows the series' flags in the status boxes, editable unless the record is read-only.
    void UpdateStatusBoxes();
    // Stores a box's state into the series' flag (marking the catalogue modified) and paints it.
    void StatusBoxClick(TQXExtCheckBox *box, bool needOrder);
    TDM_CatProducers *FModule;
    bool FCreated = false;
};

// The producers catalogue's form event: the series editor for a series, the card otherwise (the
// form shown is reused while it is of that kind).
void InstallProducerItemForms(TDM_CatProducers &module);
