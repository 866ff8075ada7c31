#pragma once
// The valve and fitting type codes: the rows of the type look-ups (code, text id, group title,
// caption, hint, glyph), the extended subtypes and the families that cut subsets out of the types.
// Fixed data of the program, read once from the resource ":/valvetypes/" (the tab-separated files of
// resources/valvetypes/, one glyph index per row). ValveTypes() are the rows of LUp_Types,
// ValveTypesExt() those of LUp_TypesExt with the extended subtypes, ValveTypeFamilies() the SLUp_
// families.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TCatItem;
class TLookUp0;
class TSubLookUp;
class TCustomLookUp;

struct TValveTypeRow {
    qint32 Code = qint32(0x80000001); // the undefined integer for the first, empty row
    QString TextId;
    QString GroupTitle;
    bool HasBar = true;                 // the id text is "TEXTID|group"; false: "TEXTID" alone
    QString Caption;
    QString Hint;                       // the caption unless the row has a hint of its own
    qint32 ImageIndex = -1;
    // The look-up entry's id text: the text id and, with the bar, "|" and the group title.
    QString IdStr() const { return HasBar ? TextId + QLatin1Char('|') + GroupTitle : TextId; }
};

class TValveTypeTable {
public:
    TValveTypeTable() = default;
    // Reads the rows of a table file (see resources/valvetypes); a malformed line raises
    // Exception naming the file and line.
    static TValveTypeTable FromTsv(const QString &fileName);

    const std::vector<TValveTypeRow> &Rows() const { return FRows; }
    // The row of a code; none when the code has no row.
    const TValveTypeRow *Find(qint32 code) const;
    bool Contains(qint32 code) const { return Find(code) != nullptr; }
    // Fills a look-up with the rows in table order; the look-up lists them by caption.
    void FillLookUp(TLookUp0 &lookUp) const;

private:
    std::vector<TValveTypeRow> FRows;
    QHash<qint32, int> FIndex;
};

// The types of LUp_Types (the undefined row and 136 codes, among them the double-manifold halves).
const TValveTypeTable &ValveTypes();
// The types of LUp_TypesExt: the rows of LUp_Types without the double-manifold halves, the
// undefined row named "Standard", and the extended subtypes.
const TValveTypeTable &ValveTypesExt();

// Caption, hint and text id of a code in LUp_Types; empty when the code has no row.
QString ValveTypeCaption(qint32 code);
QString ValveTypeHint(qint32 code);
QString ValveTypeTextId(qint32 code);
// The glyph index of a code in LUp_Types; -1 when it has none.
qint32 ValveTypeGlyph(qint32 code);

// A family: a named subset of the codes of LUp_Types.
struct TValveTypeFamily {
    QString Name; // "SLUp_ZaworyOdc", ...
    std::vector<qint32> Codes;
    // The selection list over the family ("CatLUp_ZaworyOdc"), stored with the project under this
    // name; empty when the family has none.
    QString SelectionList;
    bool Contains(qint32 code) const;
};
const std::vector<TValveTypeFamily> &ValveTypeFamilies();
// The family of that name; none when there is no such family.
const TValveTypeFamily *FindValveTypeFamily(const QString &name);
// Makes a sub-look-up over the types look-up let through the family's codes.
void SetUpFamilySubLookUp(TSubLookUp &subLookUp, TCustomLookUp *types, const TValveTypeFamily &family);

// The type codes of the 16-bit catalogues: read (14 -> 117, 78 -> 118, 184 -> 26) and written
// (85 -> 42, 117 and 119 -> 14, ...); other codes unchanged.
qint32 MapTypeFrom16(qint32 typ);
qint32 MapTypeTo16(qint32 typ);
// An extended type written to a 16-bit record: its thousands (rounded) and the mapped base code;
// the undefined type stays undefined.
qint32 MapTypExtTo16(qint32 typExt);
// Valves with a thermostatic head or an actuator.
bool IsHeadOrActuatorType(qint32 typ, qint32 typExt);
// A valve or fitting read from a stream keeps its stored extended type only when it is 10009,
// 11007 or 11009.
void ClearUnknownTypExt(TCatItem &item);
