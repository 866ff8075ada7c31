#pragma once
// The picture of a catalogue item beside the catalogue lists: the block a catalogue item names
// (Symbol, kept trimmed, in Cat), drawn through the drawing services fitted into the window inside
// a frame in BorderColor. Without a block (or without the drawing layer) only the frame shows. Its
// context menu is the shared picture pop-up; its hint shows only while hints are switched on.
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
    void SetCat(TCustomCat *cat);
    void SetSymbol(const QString &symbol);
    qint32 BorderColor = 0;
    // The block item shown; none when nothing is.
    TLinesItem *BlockItem() const;
    int Margin = 1;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The picture pop-up of the shared pop-up module.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<TCustomCat> FCat;
    QString FSymbol;
};
