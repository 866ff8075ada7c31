#pragma once
// The list box of catalogue items: the rows of the catalogue's list model (the catalogue and the
// catalogues chained behind it, filtered by type and producer), drawn with the colours of their
// items' states and indented by tree level. Every change of the current row is announced to the
// window and the catalogue; an index entry of an indexed catalogue is announced as the full item
// read from the file. While an arrow key is held nothing is read; the change is processed once,
// when the key is released.
#include <QListView>
#include <QPointer>
#include <functional>
#include <memory>

class QLineEdit;
class QPainter;
class QRect;
class QPlainTextEdit;
class TCatItem;
class TCatListModel;
class TCustomCat;
class TIntSet;

class TCustomCatListBox : public QListView {
    Q_OBJECT
public:
    explicit TCustomCatListBox(QWidget *parent = nullptr);
    ~TCustomCatListBox() override;

    // The filter engine the filter combos push into.
    TCatListModel *CatModel() const { return FModel; }
    TCustomCat *Cat() const;
    // A changed catalogue refills the rows; row 0 becomes current.
    void SetCat(TCustomCat *cat);
    void SetProducerFilter(const QString &text);
    void SetTypeFilter(const TIntSet *types);
    void FillList();
    int Count() const;
    int ItemIndex() const { return currentIndex().row(); }
    void SetItemIndex(int row);
    TCatItem *CurrentItem() const;
    // The item announced last: the full item of an index entry, else the current item.
    TCatItem *AnnouncedItem() const;
    // Processes a change of the current row.
    void ChangeItem();
    // Selects the first row whose item has the display symbol; false when none has it.
    bool LocateSymbol(const QString &symbol, bool addToSelection = false);
    // Multi-select lists only.
    void SelectAllRows();
    void DeselectAll();
    void UpdateLinkedControls();

    QPointer<QPlainTextEdit> MemoOpis;
    QPointer<QLineEdit> EditProducer;
    bool NeedAllItemData = false;
    // Owned by a simple selection window: changes are not passed to the catalogue.
    bool NoSelectionChange = false;
    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnListUpdateEnd;
    std::function<void(QObject *sender, TCatItem *newItem)> OnChangeItem;
    // Owner-drawn rows: paints the item's row into the rectangle (state: QStyle state bits, hot
    // when the mouse is over it); the plain painting when none.
    std::function<void(QPainter &painter, TCatItem *item, quint32 state, bool hot, const QRect &rect)> OnDrawRow;
    // The row height in pixels.
    int RowHeight = 18;

protected:
    virtual void DoChangeItem(int oldIndex);
    // The row whose change was processed last.
    int FLastIndex = -1;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ModelRefilled();

    TCatListModel *FModel = nullptr;
    std::unique_ptr<TCatItem> FFullItem;
    QString FRememberedText;
    bool FKeyboardNavigation = false;
};

class TCatListBox : public TCustomCatListBox {
    Q_OBJECT
public:
    using TCustomCatListBox::TCustomCatListBox;
};
