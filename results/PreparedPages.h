#pragma once
// The page model of a prepared report: per page its paper size and the placed items (texts with
// their fonts, pictures, lines and frames) in millimetres from the paper's top left corner. The
// pages are painted on any painter: a preview, a printer, a PDF writer or an image.
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;

struct TPreparedItem {
    // A marker is searched and listed with the texts but not painted.
    enum TKind { KindText, KindMarker, KindPicture, KindLine, KindFrame };
    TKind Kind = KindText;
    QRectF Rect; // mm; a line runs from the top left to the bottom right corner
    QString Text;
    QString FontName;
    double FontSize = 10; // points
    bool Bold = false, Italic = false;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Framed = false;
    double LineWidth = 0.2; // mm
    QImage Image;
};

struct TPreparedPage {
    QSizeF Size; // mm
    std::vector<TPreparedItem> Items;
};

class TPreparedPages {
public:
    int Count() const { return int(FPages.size()); }
    bool IsEmpty() const { return FPages.empty(); }
    const TPreparedPage &Page(int index) const { return FPages[size_t(index)]; }
    TPreparedPage &AddPage(const QSizeF &size);
    TPreparedPage &LastPage() { return FPages.back(); }
    void Clear() { FPages.clear(); }
    // The texts and markers of a page, one item a line.
    QString PageText(int index) const;
    // The first page (1-based) with a text holding Text without regard to case; 0 when none.
    int FindText(const QString &text) const;

    // Paints page Index into Target (device coordinates of the painter).
    void PaintPage(QPainter &painter, int index, const QRectF &target) const;
    // Every page on a paged device (a PDF writer, a printer): one device page each, sized to
    // the page. False when the device cannot be painted on.
    bool PaintAll(QPagedPaintDevice &device) const;
    // A page as an image at Dpi dots per inch, white behind.
    QImage PageImage(int index, double dpi) const;
    // Every page as one HTML document: a sheet per page at its paper size with the items placed
    // in millimetres; markers are left out, pictures embedded as PNG. Empty elements are closed, so
    // the text is also well-formed XML.
    QByteArray ToHtml(const QString &title) const;
    // Every page as one RTF document: a section per page at its paper size, each text and picture
    // a frame placed on the page, frames and horizontal or vertical lines as frame borders;
    // markers and slanting lines are left out.
    QByteArray ToRtf() const;

private:
    std::vector<TPreparedPage> FPages;
};
