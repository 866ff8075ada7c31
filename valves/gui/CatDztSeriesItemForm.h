#pragma once
// The windows of the valve items made of other items: the valve series ("Information über die
// Armaturenbaureihe": its members and the selected member's data) and the two-part manifold (its
// upper and lower manifold, their distance and the pump module). Both carry the status boxes
// and the not-updated marker in the header and a drawings page; the documentation page is hidden.
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

class QColor;
class QLabel;
class TCatDztItemRecords;
class TCatPictureWnd;
class TDM_CatDzt;
class TQXDBLookUpComboBox;
class TTab;

// What the two windows share: header boxes, not-updated marker, drawings page, tabs.
class TF_CustomCatDztGroupItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    enum : int { KGeneralTab, KDrawingsTab, KDocTab };

    TF_CustomCatDztGroupItem(QObject *owner, qint32 mode, TDM_CatDzt *module, const char *name,
                             const QString &caption);
    ~TF_CustomCatDztGroupItem() override;

    void FormCreate() override;
    void ArrangeControls() override;
    void QXTabSetChange(int index) override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    std::array<TCustomQXField *, 3> GetBlockFields() override;
    // The drawing edits were left: their texts go to the fields, then the item is shown again.
    void ED_BlockForDiagramSymbolExit();
    void SBtn_NotUpdatedClick();

    TQXDBCheckBox *CB_Removed = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr;
    TQXDBCheckBox *CB_NeedOrder = nullptr;
    TQXDBCheckBox *CB_HeaderRecommended = nullptr;
    TQXDBCaptionLabel *L_NotUpdated = nullptr;
    QToolButton *SBtn_NotUpdated = nullptr;
    TQXDBEdit *ED_BlockForDiagramSymbol = nullptr;
    TQXDBEdit *ED_BlockForPlanSymbol = nullptr;
    TCatPictureWnd *DWnd_Diagram = nullptr;
    TCatPictureWnd *DWnd_Plan = nullptr;
    TCatPictureWnd *DWnd_Picture = nullptr;
    TCatPictureWnd *Pic_CatItem = nullptr;

protected:
    TQXDBCheckBox *NewBox(QWidget *parent, const char *objectName, const char *field, int x, int y);
    TQXDBEdit *NewEdit(QWidget *parent, const char *objectName, const char *field);
    // Colours a status box by its own state, in its colour while checked.
    void PaintBox(TQXDBCheckBox *box);
    void SetStatusColour(TQXDBCheckBox *box, const QColor &colour);
    virtual void UpdateBoundControls();
    virtual QString PictureSymbol(TCatItem *item) const;
    QPointer<TDM_CatDzt> FModule;
    TCatDztItemRecords *FRecords = nullptr;
    QList<QWidget *> FBound;

private:
    QWidget *NewDrawingsPage();
    QWidget *FDrawings = nullptr;
};

class TF_CatDztSeriesItem : public TF_CustomCatDztGroupItem {
    Q_OBJECT
public:
    TF_CatDztSeriesItem(QObject *owner, qint32 mode, TDM_CatDzt *module);
    ~TF_CatDztSeriesItem() override;

    QWidget *P_SeriesItems = nullptr;
    TTab *T_SerieItems = nullptr;
    TQXDBEdit *ED_Symbol0 = nullptr;
    TQXDBEdit *ED_Producer0 = nullptr;
    TQXDBMemo *MB_Description0 = nullptr;
    TQXDBLookUpComboBox *CB_Typ0 = nullptr;
    TQXDBCheckBox *CB_SeriesVisible = nullptr;
    TQXDBCheckBox *QXDBCheckBox3 = nullptr;
    TQXDBCheckBox *CB_SeriesRemoved = nullptr;
    TQXDBCheckBox *CB_Recommended = nullptr;

protected:
    void UpdateBoundControls() override;
    QString PictureSymbol(TCatItem *item) const override;
};

class TF_CatDztManifold2Item : public TF_CustomCatDztGroupItem {
    Q_OBJECT
public:
    TF_CatDztManifold2Item(QObject *owner, qint32 mode, TDM_CatDzt *module);
    ~TF_CatDztManifold2Item() override;

    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBEdit *QXDBEdit1 = nullptr;
    TQXDBEdit *QXDBEdit2 = nullptr;
    TQXDBEdit *QXDBEdit3 = nullptr;
    TQXDBEdit *QXDBEdit4 = nullptr;
    TQXDBEdit *QXDBEdit5 = nullptr;
};
