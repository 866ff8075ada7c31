/*
 * Supplies the base behaviour of line sources and of the cell and line records they hand out. A
 * source puts its row and print-line counts to callbacks, starting from a default that stands when
 * no callback is set. A cell takes its kind from the line it was added to unless its style names
 * one.
 */
#include "controls/LinesDataSource.h"

#include "lib/numbers/UndefinedValues.h"

quint8 TCustomCelData::GetKind() const
{
    if (Style.Kind == 4)
        return Line ? Line->Kind : 0;
    return Style.Kind;
}

quint8 TCustomCelData::GetAlignment() const
{
    // The top bit is masked off, so 0x82 aligns like kind 2 and gives 1.
    switch (GetValueKind() & 0x7F) {
    case 2: case 3: case 4: case 5: case 7: case 10:
        return 1;
    case 6: case 12:
        return 2;
    default:
        return 0;
    }
}

qint32 TCustomCelData::GetGlyphChars() const
{
    switch (GetDisplayStyle()) {
    case 1: case 2: case 4: case 6: case 7: case 8: case 9: case 10:
        return 2;
    default:
        return 0;
    }
}

quint32 TCustomCelData::GetBackColor() const
{
    return GetKind() == 1 ? LineColors::clSilver : LineColors::clWindow;
}

bool TCustomCelData::IsEmpty() const { return IsBlankText(GetText()); }

bool TCustomCelData::GetSpan(qint32 &a, TSpanPair &pair) const
{
    a = 0;
    pair = TSpanPair();
    return false;
}

void TCustomLineData::AddCellObject(std::unique_ptr<TCustomCelData> cell)
{
    // GetKind needs this back pointer to inherit the line's kind; without it the answer is 0.
    cell->Line = this;
    Cells.push_back(std::move(cell));
}

TLinesDataSource::TLinesDataSource(QObject *owner) : TCompare(owner) { CurLine = 0; }

qint32 TLinesDataSource::GetCount()
{
    if (FDesigning)
        return 10;
    qint32 count = 0;
    if (OnGetCount)
        OnGetCount(this, count);
    return count;
}

bool TLinesDataSource::SetCurLine(qint32 index, qint32 count)
{
    // A refused index, such as 5 of 5 rows, leaves CurLine as it was.
    if (index < 0 || index >= count)
        return false;
    CurLine = index;
    return true;
}

qint32 TLinesDataSource::GetMinPrnLines(qint32 index)
{
    qint32 count = 1;
    if (OnGetMinPrnLines)
        OnGetMinPrnLines(this, index, count);
    return count;
}

qint32 TLinesDataSource::GetRowPrnLinesNo(qint32 index, qint32 cXChar, qint32 lineHeight, qint32 freeLines,
                                          qint32 bodyWidth)
{
    qint32 count = 1;
    if (OnGetRowPrnLinesNo)
        OnGetRowPrnLinesNo(this, index, cXChar, lineHeight, freeLines, bodyWidth, count);
    return count;
}
