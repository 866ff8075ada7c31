/*
 * Reads the valve type tables and type families from tab-separated Qt resources, and maps type
 * codes to and from their 16-bit form. TableLines supplies the lines, SplitCells cuts them into
 * cells and ToCode reads the codes; a malformed line throws, so a partly read table is not handed
 * out. The tables and families are read on first use and shared from then on, and the caption,
 * hint, text id and glyph lookups go through ValveTypes().
 */
#include "valves/items/ValveTypes.h"

#include "catalogue/items/CatItem.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The lines of a table that are neither blank nor comments, as views of its text.
struct TTableLines {
    // Has to live as long as Lines, whose views point into its buffer.
    QString Content;
    QList<QStringView> Lines;
};

TTableLines TableLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read %1").arg(fileName));
    TTableLines table;
    table.Content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(table.Content).split(QLatin1Char('\n'))) {
        // Files with CRLF line ends would otherwise keep the carriage return in their last cell.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only a "#" in the very first column marks a comment; after a leading space it is data.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            table.Lines.append(line);
    }
    return table;
}

[[noreturn]] void Malformed(const QString &fileName, QStringView line)
{
    throw Exception(QStringLiteral("Malformed line in %1: %2").arg(fileName, line.toString()));
}

qint32 ToCode(QStringView text, const QString &fileName, QStringView line)
{
    // The word lets a table or family list the undefined code itself, so that a lookup of UndefInt
    // can find an entry.
    if (text == QLatin1String("undefined"))
        return UndefInt;
    bool ok = false;
    const qint32 code = text.toInt(&ok);
    if (!ok)
        Malformed(fileName, line);
    return code;
}

// The line's cells between tabs, without a list of its own; answers how many there are (one more
// than the room when there are more).
template <size_t N> qsizetype SplitCells(QStringView line, std::array<QStringView, N> &cells)
{
    qsizetype count = 0, from = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), from);
        const QStringView cell = line.mid(from, tab < 0 ? -1 : tab - from);
        // Tested before storing, so a surplus cell is counted but never written past the array.
        if (count == qsizetype(N))
            return count + 1;
        cells[size_t(count++)] = cell;
        if (tab < 0)
            return count;
        from = tab + 1;
    }
}

std::vector<TValveTypeFamily> ReadFamilies()
{
    const QString fileName = QStringLiteral(":/valvetypes/Families.tsv");
    std::vector<TValveTypeFamily> families;
    const TTableLines table = TableLines(fileName);
    std::array<QStringView, 3> cells;
    for (const QStringView line : table.Lines) {
        const qsizetype count = SplitCells(line, cells);
        if (count != 2 && count != 3)
            Malformed(fileName, line);
        TValveTypeFamily family;
        family.Name = cells[0].toString();
        // The cells array is reused between lines and SplitCells leaves unfilled cells alone, so
        // without this test a two-cell line would take over an earlier line's list.
        if (count == 3)
            family.SelectionList = cells[2].trimmed().toString();
        // Single codes and inclusive ranges may be mixed: "14,56-58" gives 14, 56, 57 and 58. A
        // dash means a range, so a negative code is malformed.
        for (const QStringView part : cells[1].tokenize(QLatin1Char(','))) {
            const qsizetype dash = part.indexOf(QLatin1Char('-'));
            const QStringView firstText = dash < 0 ? part : part.left(dash);
            const QStringView lastText = dash < 0 ? part : part.mid(dash + 1);
            const qint32 first = ToCode(firstText, fileName, line);
            const qint32 last = ToCode(lastText, fileName, line);
            if (lastText.contains(QLatin1Char('-')) || last < first)
                Malformed(fileName, line);
            for (qint32 code = first; code <= last; ++code)
                family.Codes.push_back(code);
        }
        families.push_back(std::move(family));
    }
    return families;
}

} // namespace

// Each line needs exactly six cells: code, text id, group title, caption, hint and image index.
// The texts are copied out of the views, because the file's text goes away on return.
TValveTypeTable TValveTypeTable::FromTsv(const QString &fileName)
{
    TValveTypeTable table;
    const TTableLines text = TableLines(fileName);
    table.FRows.reserve(size_t(text.Lines.size()));
    std::array<QStringView, 6> cells;
    for (const QStringView line : text.Lines) {
        if (SplitCells(line, cells) != 6)
            Malformed(fileName, line);
        TValveTypeRow row;
        row.Code = ToCode(cells[0], fileName, line);
        row.TextId = cells[1].toString();
        // A lone "-" means no bar; an empty cell still gives a bar, with an empty title.
        row.HasBar = cells[2] != QLatin1String("-");
        row.GroupTitle = row.HasBar ? cells[2].toString() : QString();
        row.Caption = cells[3].toString();
        row.Hint = cells[4].isEmpty() ? row.Caption : cells[4].toString();
        bool ok = false;
        row.ImageIndex = cells[5].toInt(&ok);
        // A repeated code is refused, since the index can point to only one row per code.
        if (!ok || table.FIndex.contains(row.Code))
            Malformed(fileName, line);
        // Must come before push_back: the current size is the position the new row will get.
        table.FIndex.insert(row.Code, int(table.FRows.size()));
        table.FRows.push_back(std::move(row));
    }
    return table;
}

const TValveTypeRow *TValveTypeTable::Find(qint32 code) const
{
    const auto it = FIndex.constFind(code);
    // The pointer leads into FRows, so it is valid only while the table lives unchanged.
    return it == FIndex.constEnd() ? nullptr : &FRows[size_t(*it)];
}

void TValveTypeTable::FillLookUp(TLookUp0 &lookUp) const
{
    lookUp.BeginUpdate();
    // Clearing first makes a repeated fill replace the entries instead of adding them again.
    lookUp.Clear();
    lookUp.SetRuntimeSortMethod(TLookUpSortMethod::lsSortByCaption);
    for (const TValveTypeRow &row : FRows) {
        TLookUpItem *item = lookUp.AddNewItem(row.Caption, row.IdStr(), row.Code, row.Hint);
        item->SetEnabled(true);
        item->SetImageIndex(row.ImageIndex);
    }
    lookUp.EndUpdate();
}

const TValveTypeTable &ValveTypes()
{
    // If reading throws, the static stays uninitialised and the next call tries again.
    static const TValveTypeTable table = TValveTypeTable::FromTsv(QStringLiteral(":/valvetypes/LUp_Types.tsv"));
    return table;
}

const TValveTypeTable &ValveTypesExt()
{
    static const TValveTypeTable table = TValveTypeTable::FromTsv(QStringLiteral(":/valvetypes/LUp_TypesExt.tsv"));
    return table;
}

QString ValveTypeCaption(qint32 code)
{
    const TValveTypeRow *row = ValveTypes().Find(code);
    return row ? row->Caption : QString();
}

QString ValveTypeHint(qint32 code)
{
    const TValveTypeRow *row = ValveTypes().Find(code);
    return row ? row->Hint : QString();
}

QString ValveTypeTextId(qint32 code)
{
    const TValveTypeRow *row = ValveTypes().Find(code);
    return row ? row->TextId : QString();
}

qint32 ValveTypeGlyph(qint32 code)
{
    const TValveTypeRow *row = ValveTypes().Find(code);
    // -1 stands for a code that is not in the table.
    return row ? row->ImageIndex : -1;
}

bool TValveTypeFamily::Contains(qint32 code) const { return std::find(Codes.begin(), Codes.end(), code) != Codes.end(); }

const std::vector<TValveTypeFamily> &ValveTypeFamilies()
{
    static const std::vector<TValveTypeFamily> families = ReadFamilies();
    return families;
}

const TValveTypeFamily *FindValveTypeFamily(const QString &name)
{
    // The match is exact, including case, and the first family of that name wins. The address
    // stays valid because the list is a static that is not changed after it is built.
    for (const TValveTypeFamily &family : ValveTypeFamilies())
        if (family.Name == name)
            return &family;
    return nullptr;
}

void SetUpFamilySubLookUp(TSubLookUp &subLookUp, TCustomLookUp *types, const TValveTypeFamily &family)
{
    subLookUp.setObjectName(family.Name);
    subLookUp.SetLookUp(types);
    // Drops the ids of an earlier family when the sub look-up is set up again.
    subLookUp.Clear();
    subLookUp.IncludeIds(family.Codes);
}

// Not a full inverse of MapTypeTo16: 14 becomes 117 and goes back to 14, but 184 becomes 26 and
// stays 26.
qint32 MapTypeFrom16(qint32 typ)
{
    switch (typ) {
    case 14: return 117;
    case 78: return 118;
    case 184: return 26;
    default: return typ;
    }
}

// Several types share one 16-bit code, so the mapping loses information: 110, 114 and 116 all
// become 1, which reads back as 1. It is applied once only: 87 becomes 119, although 119 itself
// becomes 14.
qint32 MapTypeTo16(qint32 typ)
{
    switch (typ) {
    case 85: return 42;
    case 86: return 69;
    case 87: return 119;
    case 110:
    case 114:
    case 116: return 1;
    case 111: return 2;
    case 112: return 3;
    case 113: return 113;
    case 115: return 5;
    case 117:
    case 119: return 14;
    case 118: return 78;
    case 170: return 13;
    default: return typ;
    }
}

qint32 MapTypExtTo16(qint32 typExt)
{
    // The undefined value must pass unchanged, not be split as if it were a code.
    if (IsUndefinedInt(typExt))
        return typExt;
    // Rounds to the nearest thousand, so 10009 gives 10000. TypOfTypExt has to split the code the
    // same way, or the sum would change the thousands.
    const qint32 thousands = qint32(std::nearbyint(typExt / 1000.0)) * 1000;
    return thousands + MapTypeTo16(TypOfTypExt(typExt));
}

// The extended code counts only when typ is not in the list; 10009 and 11009 then qualify whatever
// typ is.
bool IsHeadOrActuatorType(qint32 typ, qint32 typExt)
{
    switch (typ) {
    case 17:
    case 41:
    case 42:
    case 56:
    case 57:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
    case 65:
    case 68:
    case 69:
    case 71:
    case 85:
    case 86:
    case 117:
    case 119: return true;
    default: return typExt == 10009 || typExt == 11009;
    }
}

// Keeps 11007 too, although that code alone does not make a head or actuator in
// IsHeadOrActuatorType.
void ClearUnknownTypExt(TCatItem &item)
{
    const qint32 typExt = item.GetD_TypExt();
    if (typExt != 10009 && typExt != 11007 && typExt != 11009)
        item.SetD_TypExt(UndefInt);
}
