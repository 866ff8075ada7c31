#pragma once
// The source of text lines that every line-oriented view reads: tables, diagnostics lists, tree
// list data and line printing. A source answers its row count, row and header texts, draws one
// line and gives a line as typed cell records.
#include "lib/collections/Compare.h"

#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPainter;
class TCustomLineData;

// Colour values of the line drawing: 0x00BBGGRR, or 0x800000nn for system colour nn.
namespace LineColors {
constexpr quint32 clBlack = 0x000000;
constexpr quint32 clWhite = 0xFFFFFF;
constexpr quint32 clSilver = 0xC0C0C0;
constexpr quint32 clYellow = 0x00FFFF;
constexpr quint32 clRed = 0x0000FF;
constexpr quint32 clGreen = 0x008000;
constexpr quint32 clBlue = 0xFF0000;
constexpr quint32 clPurple = 0x800080;
constexpr quint32 clNone = 0x1FFFFFFF;
constexpr quint32 clWindow = 0xFF000005;
constexpr quint32 clWindowText = 0xFF000008;
constexpr quint32 clHighlight = 0xFF00000D;
constexpr quint32 clBtnFace = 0xFF00000F;
constexpr quint32 clBtnShadow = 0xFF000010;
constexpr quint32 clGrayText = 0xFF000011;
constexpr quint32 clBtnHighlight = 0xFF000014;
} // namespace LineColors

// Flags of DrawLine, shared by every caller.
namespace LineFlags {
constexpr quint16 Screen = 0x2;
constexpr quint16 Header = 0x4;
constexpr quint16 Printing = 0x8;
constexpr quint16 NoFocus = 0x10;
constexpr quint16 FirstPrintedLine = 0x20;
constexpr quint16 Relief = 0x40;
constexpr quint16 Disabled = 0x80;
constexpr quint16 OwnerDrawCode = 0x100;
constexpr quint16 FillRange = 0x200;
constexpr quint16 GreenText = 0x400;
constexpr quint16 CurrentLine = 0x800;
} // namespace LineFlags

// What a window or the printer hands to DrawLine.
struct TPaintLineData {
    qint32 FirstChar = 0;
    qint32 CharWidth = 0;
    qint32 CharHeight = 0;
    QChar CellCode = QLatin1Char(' ');
    QString Text;
    quint32 BackColor = LineColors::clWindow;
    quint32 HeaderColor = LineColors::clBtnFace;
    quint32 TextColor = LineColors::clWindowText;
    QObject *Window = nullptr;
    qint32 FirstColumn = 0;
};
using PPaintLineData = TPaintLineData *;

// The style of one cell, returned whole by GetStyle.
struct TCelStyle {
    quint8 Switches[5] = {0, 1, 1, 0, 1};
    quint32 Color = LineColors::clNone;
    qint32 Number = -1;
    quint8 Kind = 4; // 4: the kind of the owning line
};

class TCustomCelData {
public:
    TCustomCelData() = default;
    virtual ~TCustomCelData() = default;
    TCustomCelData(const TCustomCelData &) = delete;
    TCustomCelData &operator=(const TCustomCelData &) = delete;

    TCustomLineData *Line = nullptr; // the owning line, not owned
    TCelStyle Style;

    virtual quint8 GetKind() const;
    virtual quint8 GetDisplayStyle() const { return 0; }
    virtual quint8 GetAlignment() const;
    virtual qint32 GetWidth() const { return 0; }
    virtual qint32 GetDecimals() const { return 0; }
    virtual qint32 GetIndent() const { return 0; }
    virtual qint32 GetGlyphChars() const;
    virtual qint32 GetImageIndex() const { return -1; }
    virtual QString GetPictureSymbol() const { return {}; }
    virtual bool HasGlyph() const { return false; }
    virtual quint32 GetFontColor() const { return LineColors::clWindowText; }
    virtual quint32 GetBackColor() const;
    virtual void GetStyle(TCelStyle &style) const { style = Style; }
    virtual QString GetText() const { return {}; }
    virtual QString GetDisplayText() const { return GetText(); }
    virtual quint8 GetValueKind() const { return 1; }
    virtual quint8 GetTextKind() const { return 1; }
    virtual void GetValue(QVariant &value) const { value = QString(); }
    virtual void GetExportValue(QVariant &value) const { value = QString(); }
    virtual bool IsEmpty() const;
    virtual bool IsSelected() const { return false; }
    virtual void SetInt1(qint32) {}
    virtual void SetInt2(qint32) {}
    virtual void SetInt3(qint32) {}
    virtual void SetText(const QString &) {}
    struct TSpanPair {
        qint32 A = 1;
        qint32 B = qint32(0x80000000);
    };
    virtual bool GetSpan(qint32 &a, TSpanPair &pair) const;
};

class TCustomLineData {
public:
    TCustomLineData() = default;
    virtual ~TCustomLineData() = default;
    TCustomLineData(const TCustomLineData &) = delete;
    TCustomLineData &operator=(const TCustomLineData &) = delete;

    std::vector<std::unique_ptr<TCustomCelData>> Cells;
    quint8 Kind = 0; // 0 body row, 1 header line
    qint32 Row = 0;
    qint32 PrnLines = 1;
    qint32 MinPrnLines = 1;

    int CellCount() const { return int(Cells.size()); }
    TCustomCelData *Cell(int i) const { return Cells[size_t(i)].get(); }
    void ClearCells() { Cells.clear(); }
    void AddCellObject(std::unique_ptr<TCustomCelData> cell);
    // A new cell of the line's own cell class, appended; the base adds nothing.
    virtual TCustomCelData *AddCell() { return nullptr; }
};

class TLinesDataSource : public TCompare {
    Q_OBJECT
public:
    using TGetCountEvent = std::function<void(QObject *sender, qint32 &count)>;
    using TGetMinPrnLinesEvent = std::function<void(QObject *sender, qint32 index, qint32 &count)>;
    using TGetRowPrnLinesEvent = std::function<void(QObject *sender, qint32 index, qint32 cXChar, qint32 lineHeight,
                                                    qint32 freeLines, qint32 bodyWidth, qint32 &count)>;

    explicit TLinesDataSource(QObject *owner = nullptr);

    TGetCountEvent OnGetCount;
    TGetMinPrnLinesEvent OnGetMinPrnLines;
    TGetRowPrnLinesEvent OnGetRowPrnLinesNo;

    qint32 CurLine = 0;
    quint32 RowEventFlags = 0;
    qint32 LineWidth = 0;

    // Design-time sources report 10 rows.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool value) { FDesigning = value; }

    virtual qint32 GetCount();
    virtual qint32 GetHeaderCount() { return 0; }
    virtual qint32 GetAllHeaderCount() { return GetHeaderCount(); }
    virtual bool SetCurLine(qint32 index, qint32 count);
    virtual qint32 GetMinPrnLines(qint32 index);
    virtual qint32 GetRowPrnLinesNo(qint32 index, qint32 cXChar, qint32 lineHeight, qint32 freeLines, qint32 bodyWidth);
    virtual void GetRowText(qint32 index, QString &text) { text.clear(); }
    virtual void GetHeaderText(qint32 index, QString &text) { text.clear(); }
    virtual void DrawLine(qint32 index, QPainter &canvas, quint16 flags, QRect rect, TPaintLineData &data) {}
    // The line record of row Index (Kind 1: header line Index); may be shared between calls.
    virtual TCustomLineData *GetLineData(qint32 index, qint32 cXChar, quint8 kind, qint32 lineHeight,
                                         qint32 freeLines, qint32 bodyWidth)
    {
        return nullptr;
    }
    virtual void MeasureHeader() {}

    // Convenience forms.
    QString RowText(qint32 index)
    {
        QString t;
        GetRowText(index, t);
        return t;
    }
    QString HeaderText(qint32 index)
    {
        QString t;
        GetHeaderText(index, t);
        return t;
    }

private:
    bool FDesigning = false;
};
