#pragma once
// Hint objects: the part of a hint that shows a picture (a catalogue item's block symbol or
// product picture, or a live picture object) in a framed box beside the marked-up text. One
// shared object serves every hint; it never owns what it shows.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QPainter;
class TLinesItem;

class TCustomQXHint : public QObject {
    Q_OBJECT
public:
    explicit TCustomQXHint(QObject *owner = nullptr);

    double Scale() const { return FScale; }
    // A value that is not 0 or more becomes 1; values are kept within 0.001 .. 1000.
    void SetScale(double value);
    // The side of the square picture box: round(130 × Scale).
    int PictureBoxSize() const;

    virtual void Paint(QPainter &canvas, const QRect &rect, const QString &text) {}
    // Sets Rect to the size the hint needs within MaxWidth.
    virtual void CalcHintRect(QPainter &canvas, int maxWidth, QRect &rect, const QString &text) {}

private:
    double FScale = 1.0;
};

class TCatItemQXHint : public TCustomQXHint {
    Q_OBJECT
public:
    using TCustomQXHint::TCustomQXHint;

    // The catalogue item shown (not owned).
    TLinesItem *Item = nullptr;
    QObject *Picture() const { return FPicture.data(); }
    void SetPicture(QObject *picture) { FPicture = picture; }

    // The item when it is a block item, else its picture item when that is one, else none.
    TLinesItem *GetBlockItem() const;
    // The picture object when it is a vector picture.
    QObject *GetVectPicture() const;
    // The picture object when it is a graphic, else the item's picture item when that is a graphic.
    // Answers whether there is one; the image and its kind come back.
    bool GetGraphic(QImage &image, bool &isBitmap) const;
    bool HasPicture() const;
    // The text as shown: resolved, without references and link codes.
    static QString GetShownText(const QString &text);
    // The text width limit less the picture box.
    int GetTextWidthLimit() const;
    int TextWidthLimit() const { return FTextWidthLimit; }

    void Paint(QPainter &canvas, const QRect &rect, const QString &text) override;
    void CalcHintRect(QPainter &canvas, int maxWidth, QRect &rect, const QString &text) override;

private:
    // The framed picture box at the top-left corner (left, top), fitted to the picture.
    QRect PictureFrame(int left, int top) const;

    QPointer<QObject> FPicture;
    int FTextWidthLimit = 0;
};

// The first picture reference of a text: true with the reference (without signs and scale) and
// the scale (1 when none or when its expression cannot be evaluated). Link codes are skipped; a
// doubled sign is no reference.
bool ParseHintPictureReference(const QString &text, QString &reference, double &scale);
// The shared hint object filled for the text's picture reference; none without a usable one.
TCustomQXHint *HintObjectForText(const QString &text);
// The shared hint object (created on first use, freed at the end of the program).
TCatItemQXHint *SharedHintObject();

// The size of a hint without hint object: marked-up texts (with "!") are measured on one line and
// wrapped at round(MaxWidth / 2) when wider, then grown by 6 and 2 pixels; false for plain texts,
// which the framework measures itself.
bool CalcMarkupHintRect(QPainter &canvas, int maxWidth, const QString &text, QRect &rect);

// Milliseconds a hint stays: the longer of the minimum time and the reading time of the text
// with its markup stripped at charsPerSecond.
int HintDisplayTime(const QString &text, int minimumMs = 5000, double charsPerSecond = 40);
