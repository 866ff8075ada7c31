#pragma once
// The picture of a catalogue item beside the catalogue lists: the block a catalogue item names,
// drawn through the drawing services fitted into the window. Without a block (or without the
// drawing layer) the window shows nothing.
#include <QPointer>
#include <QWidget>

class TCustomCat;
class TLinesItem;

class TCatPictureWnd : public QWidget {
    Q_OBJECT
public:
    explicit TCatPictureWnd(QWidget *parent = nullptr);
    ~TCatPictureWnd() override;

    TCustomCat *Cat() const { return FCat; }
    QString Symbol() const { return FSymbol; }
    // Shows the block of the catalogue with that symbol; a blank symbol shows nothing.
    void SetBlock(TCustomCat *cat, const QString &symbol);
    void Clear() { SetBlock(nullptr, QString()); }
    // The block item shown; none when nothing is.
    TLinesItem *BlockItem() const;
    int Margin = 1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TCustomCat> FCat;
    QString FSymbol;
};
