#pragma once
// The incremental search window of the editable catalogue windows: after a pause of 500 ms in
// typing, every entry of the window's tree list that contains the text is collected into a result
// catalogue (references, never owned) shown in a tree list; the chosen result is focused in the
// catalogue window.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TCat;
class TCatDlgTreeList;
class TCatItem;
class TCatTreeList;
class TIncSearchEngine;
class TPropertyStringField;
class TQXDBRecord;
class TTreeListNode;

class TF_CatIncSearch : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatIncSearch(QObject *owner = nullptr);
    ~TF_CatIncSearch() override;

    QLineEdit *ED_Search = nullptr;
    TCatTreeList *TL_Items = nullptr;
    QLabel *CountCaption_Label = nullptr;
    QLabel *Count_Label = nullptr;
    QPushButton *B_Choose = nullptr;
    QPushButton *B_Cancel = nullptr;
    QTimer *TimerSearch = nullptr;
    TCat *Cat_FoundItems = nullptr;
    TCatDlgTreeList *CatDlg = nullptr;
    // The columns of the result list: the shown symbol and description.
    TQXDBRecord *R_CatTreeList = nullptr;
    TPropertyStringField *PFC_Symbol = nullptr;
    TPropertyStringField *PFC_Description = nullptr;

    // The engine that the search runs (not owned).
    TIncSearchEngine *Engine = nullptr;
    // The found-handler: the entry's data is a tree node whose item joins the results.
    void AddFoundItem(const QString &field, const QString &entryText, void *data, int index);
    // The item of the focused result, none without one.
    TCatItem *ChosenItem() const;

    void ED_SearchChange();
    void TimerSearchTimer();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCount();
    void ClearResults();
    bool FClosing = false;
};
