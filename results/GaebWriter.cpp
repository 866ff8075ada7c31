/*
 * Builds the materials of the whole building as one XML document in memory and saves it to a file.
 * Document writes the header and then runs through a table of sections; WriteSection, WriteElement
 * and WriteItem nest below it, each reading the current row of a report table. Those tables are
 * shared cursors, so the building must be selected before the walk, and the former group choice is
 * put back after it. FId, FCategory and FItem number the parts in the order they are written.
 * Small helpers turn numbers, marked-up texts and table cells into the forms the document takes.
 */
#include "results/GaebWriter.h"

#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/SafeSaving.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamWriter>
#include <cmath>
#include <vector>

namespace {
constexpr qint64 KTextCompilation = 3975, KTextBoQLabel = 3976;

// One optional line of an item's long text: the numbered text Label, a colon, the value of Column
// in the size row, and Suffix appended as it stands, including its leading blank.
struct TDetail {
    qint64 Label;
    const char *Column;
    const char *Suffix;
};
} // namespace

// Describes where one first-level category takes its rows and columns from. The table pointers are
// borrowed from FTables, and Pipes is null for kinds whose elements are not grouped by pipe.
struct TGaebWriter::TSection {
    qint64 Title;
    TReportMemTable *Pipes; // valves and fittings: the pipe rows above the elements
    TReportMemTable *Elements;
    TReportMemTable *Sizes;
    const char *Quantity;
    const char *Unit; // column of the unit; none: "Stck"
    bool Underfloor;
    std::vector<TDetail> Details;
};

QString GaebNumber(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    if (value < 0)
        return QLatin1Char('-') + GaebNumber(-value);
    // Scales the value to a six-digit whole number in x, while p keeps the place of the decimal
    // point counted from the left of the digits. For 0.25, six multiplications give 250000 and p =
    // 0; for 1234567, one division gives 123456.7 and p = 7.
    int p = 6;
    double x = value;
    while (x < 100000) {
        x *= 10;
        --p;
    }
    while (x >= 1000000) {
        x /= 10;
        ++p;
    }
    qint64 m = qint64(std::nearbyint(x)); // halves to even
    // Rounding can reach seven digits: 999999.7 becomes 1000000, which is brought back to 100000
    // with p raised to 7, so the text is "1000000".
    if (m >= 1000000) {
        m = 100000;
        ++p;
    }
    int n = 6;
    // Trailing zeros go only while they stand behind the decimal point. 250000 with p = 0 shrinks
    // to 25, but 1500 is held as 150000 with p = 4 and stops at 1500.
    while (m % 10 == 0 && p < n) {
        m /= 10;
        --n;
    }
    bool scientific = false;
    int exponent = 0;
    // Very small and very large numbers switch to an exponent, with the point after the first
    // digit. 0.0012 has the digits 12 and p = -2, which gives "1.2E-3"; 1E8 has six digits and p =
    // 9, which gives "1.00000E8".
    if (p < -1 || p > n + 2) {
        scientific = true;
        exponent = p - 1;
        p = 1;
    }
    QString digits = QString::number(m);
    const int count = int(digits.size());
    // Fills up to the decimal point when the digits end before it: 1234567 has the digits 123457
    // and p = 7, so one zero makes "1234570".
    while (p > digits.size())
        digits += QLatin1Char('0');
    // Puts the zeros between the point and the first digit: 0.05 has the digit 5 and p = -1,
    // becomes "05" with p = 0 and ends as ".05".
    while (p < 0) {
        digits.prepend(QLatin1Char('0'));
        ++p;
    }
    if (p == 0)
        digits.prepend(QLatin1Char('.'));
    else if (p < count)
        digits.insert(p, QLatin1Char('.'));
    if (scientific)
        digits += QLatin1Char('E') + QString::number(exponent);
    return digits;
}

QString GaebPlainText(const QString &text)
{
    QString converted = MarkupToUnicode(text, true);
    const QString plain = MarkupToUnicode(text, false);
    // The loop below compares both texts position by position, which only works at equal length;
    // otherwise the plain form is used as a whole.
    if (converted.size() != plain.size())
        return plain;
    for (qsizetype i = 0; i < converted.size(); ++i) {
        const QChar c = converted[i];
        // Only a raised 2 or 3 keeps its raised form.
        if (c != plain[i] && plain[i].isDigit() && c != QChar(0x00B2) && c != QChar(0x00B3))
            converted[i] = plain[i];
    }
    return converted;
}

namespace {
void TextElement(QXmlStreamWriter &xml, const char *name, const QString &text)
{
    xml.writeTextElement(QString::fromLatin1(name), text);
}

void Start(QXmlStreamWriter &xml, const char *name) { xml.writeStartElement(QString::fromLatin1(name)); }

QString Text(qint64 number) { return LoadNumberedText(number); }

QVariant Cell(const TReportMemTable &table, const char *column) { return table.Value(QString::fromLatin1(column)); }

// An empty number column reads as 0.
double Number(const TReportMemTable &table, const char *column)
{
    const QVariant v = Cell(table, column);
    const double x = v.isNull() ? 0.0 : v.toDouble();
    return IsUndefinedReal(x) ? 0.0 : x;
}

// The column's display text (numbers in the program's format); empty for an empty column.
QString DisplayText(const TReportMemTable &table, const char *column)
{
    const QVariant v = Cell(table, column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return IsUndefinedReal(v.toDouble()) ? QString() : FloatToGeneral(v.toDouble());
    if (v.typeId() == QMetaType::Int)
        return IsUndefinedInt(v.toInt()) ? QString() : QString::number(v.toInt());
    return v.toString();
}

void BoQBkdn(QXmlStreamWriter &xml, const char *type, const char *label, const char *length)
{
    Start(xml, "BoQBkdn");
    TextElement(xml, "Type", QString::fromLatin1(type));
    TextElement(xml, "LblBoQBkdn", QString::fromLatin1(label));
    TextElement(xml, "Length", QString::fromLatin1(length));
    TextElement(xml, "Num", QStringLiteral("No"));
    TextElement(xml, "Alignment", QStringLiteral("right"));
    xml.writeEndElement();
}

void LabelText(QXmlStreamWriter &xml, const QString &text)
{
    Start(xml, "LblTx");
    TextElement(xml, "span", GaebPlainText(text));
    xml.writeEndElement();
}

// Pads with zeros on the left, so category 7 becomes "07", matching the length of 2 declared for
// the category levels.
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
} // namespace

// The leading "::" calls the global function; inside the class the plain name means the member
// being set.
TGaebWriter::TGaebWriter(TDM_PrnMaterials &tables) : ProgramTitle(::ProgramTitle().trimmed()), FTables(tables) {}

QByteArray TGaebWriter::Document()
{
    // The numbering starts anew with each call, so a second document from the same writer does not
    // continue the ids of the first.
    FId = 1;
    QByteArray bytes("\xEF\xBB\xBF");
    QBuffer buffer(&bytes);
    // Append makes the writer start behind the byte-order mark already in bytes; without it the
    // XML would overwrite the mark.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(false);
    xml.writeStartDocument(QStringLiteral("1.0"));
    const QString date = Now.date().toString(QStringLiteral("yyyy-MM-dd"));

    Start(xml, "GAEB");
    // Has to follow the start of the root element directly, while its start tag is still open, so
    // that the namespace covers the root and everything inside it.
    xml.writeDefaultNamespace(QString::fromLatin1(KGaebNamespace));
    Start(xml, "GAEBInfo");
    TextElement(xml, "Version", QStringLiteral("3.1"));
    TextElement(xml, "VersDate", QStringLiteral("2009-12"));
    TextElement(xml, "Date", date);
    TextElement(xml, "Time", Now.time().toString(QStringLiteral("HH:mm:ss")));
    TextElement(xml, "ProgSystem", ProgramTitle.trimmed());
    xml.writeEndElement();

    Start(xml, "PrjInfo");
    TextElement(xml, "NamePrj", Text(KTextCompilation));
    TextElement(xml, "LblPrj", Text(KTextCompilation));
    Start(xml, "Descrip");
    TextElement(xml, "span", FTables.ProjectName());
    xml.writeEndElement();
    TextElement(xml, "Cur", QStringLiteral("EUR"));
    TextElement(xml, "CurLbl", QStringLiteral("Euro"));
    xml.writeEndElement();

    Start(xml, "Award");
    TextElement(xml, "DP", QStringLiteral("81"));
    Start(xml, "AwardInfo");
    TextElement(xml, "Cat", QStringLiteral("NegProc"));
    TextElement(xml, "Cur", QStringLiteral("EUR"));
    TextElement(xml, "CurLbl", QStringLiteral("Euro"));
    xml.writeEndElement();
    Start(xml, "BoQ");
    xml.writeAttribute(QStringLiteral("ID"), NextId());
    Start(xml, "BoQInfo");
    TextElement(xml, "Name", Text(KTextCompilation));
    TextElement(xml, "LblBoQ", Text(KTextBoQLabel));
    TextElement(xml, "Date", date);
    TextElement(xml, "OutlCompl", QStringLiteral("AllTxt"));
    BoQBkdn(xml, "BoQLevel", "Titel", "2");
    BoQBkdn(xml, "BoQLevel", "Titel", "2");
    BoQBkdn(xml, "Item", "Position", "4");
    TextElement(xml, "NoUPComps", QStringLiteral("0"));
    TextElement(xml, "LblTime", QStringLiteral("h"));
    Start(xml, "Totals");
    TextElement(xml, "VAT", GaebNumber(0));
    xml.writeEndElement();
    xml.writeEndElement(); // BoQInfo

    Start(xml, "BoQBody");
    FCategory = 0;
    const QStringList selected = FTables.SelectedGroups;
    // The building's rows whatever groups are chosen for printing.
    FTables.SelectedGroups.clear();
    FTables.SelectBuilding();
    TDM_PrnMaterials &t = FTables;
    // The order here is the order of the categories in the document. Only the underfloor section
    // takes the needed quantity and derives its unit price; the sections without a unit column are
    // counted in pieces.
    const TSection sections[] = {
        {3977, nullptr, t.mdElementyUF_Elementy, t.mdElementyUF_RozmiaryElementow, "COUNT_REQUIRED", "ITEM_UNIT", true,
         {{3983, "ROZMIAR", ""}}},
        {3978, nullptr, t.mdRury_Elementy, t.mdRury_RozmiaryElementow, "ILOSC_OBLICZONA", "JEDNOSTKA", false,
         {{3984, "ROZMIAR", ""}}},
        {3979, nullptr, t.mdGrzejniki_Elementy, t.mdGrzejniki_RozmiaryElementow, "ILOSC_OBLICZONA", nullptr, false,
         {{3985, "LICZBA_ELEMENTOW", ""}, {3986, "DLUGOSC", " [m]"}, {3987, "SREDNICA", " [mm]"}}},
        {3980, nullptr, t.mdAutomatyka_Elementy, t.mdAutomatyka_RozmiaryElementow, "ILOSC_OBLICZONA", nullptr, false,
         {{3983, "ROZMIAR", ""}}},
        {3981, t.mdArmatura_Rury, t.mdArmatura_Elementy, t.mdArmatura_RozmiaryElementow, "ILOSC_OBLICZONA", nullptr,
         false, {{3984, "ROZMIAR", ""}}},
        {3982, t.mdKsztaltki_Rury, t.mdKsztaltki_Elementy, t.mdKsztaltki_RozmiaryElementow, "ILOSC_OBLICZONA", nullptr,
         false, {{3984, "ROZMIAR", ""}}},
    };
    for (const TSection &section : sections)
        WriteSection(xml, section);
    // The caller's group choice is put back only after all sections are written, since the rows
    // being walked depend on the building selection.
    FTables.SelectedGroups = selected;
    FTables.mdGrupaPomieszczen->Refresh();
    xml.writeEndElement(); // BoQBody
    xml.writeEndElement(); // BoQ
    xml.writeEndElement(); // Award
    xml.writeEndElement(); // GAEB
    xml.writeEndDocument();
    buffer.close();
    // The writer ends the document with a line break.
    while (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes;
}

void TGaebWriter::WriteSection(QXmlStreamWriter &xml, const TSection &section)
{
    // Emptiness is tested on the outermost table of the section. The test comes before FCategory
    // is raised, so a kind without rows takes no number and leaves no gap.
    TReportMemTable &top = section.Pipes ? *section.Pipes : *section.Elements;
    if (top.RecordCount() == 0)
        return;
    Start(xml, "BoQCtgy");
    xml.writeAttribute(QStringLiteral("RNoPart"), TwoDigits(++FCategory));
    xml.writeAttribute(QStringLiteral("ID"), NextId());
    LabelText(xml, Text(section.Title));
    Start(xml, "BoQBody");
    int category = 0;
    // Item numbers run on through all elements of a section and start again at 1 in the next one.
    FItem = 0;
    // The inner loop starts over for each pipe row and counts on Elements holding just the rows of
    // the current pipe. The category number runs on across the pipes, so two pipes with 3 and 2
    // elements give 01 to 05.
    if (section.Pipes)
        for (section.Pipes->First(); !section.Pipes->Eof(); section.Pipes->Next())
            for (section.Elements->First(); !section.Elements->Eof(); section.Elements->Next())
                WriteElement(xml, section, *section.Elements, ++category);
    else
        for (section.Elements->First(); !section.Elements->Eof(); section.Elements->Next())
            WriteElement(xml, section, *section.Elements, ++category);
    xml.writeEndElement(); // BoQBody
    xml.writeEndElement(); // BoQCtgy
}

void TGaebWriter::WriteElement(QXmlStreamWriter &xml, const TSection &section, TReportMemTable &elements, int category)
{
    Start(xml, "BoQCtgy");
    xml.writeAttribute(QStringLiteral("RNoPart"), TwoDigits(category));
    xml.writeAttribute(QStringLiteral("ID"), NextId());
    LabelText(xml, Cell(elements, "SYMBOL").toString());
    Start(xml, "BoQBody");
    Start(xml, "Itemlist");
    // Walks the size rows belonging to the current element, so the caller must not move the
    // element cursor before this returns.
    for (section.Sizes->First(); !section.Sizes->Eof(); section.Sizes->Next())
        WriteItem(xml, section, elements, *section.Sizes);
    xml.writeEndElement(); // Itemlist
    xml.writeEndElement(); // BoQBody
    xml.writeEndElement(); // BoQCtgy
}

void TGaebWriter::WriteItem(QXmlStreamWriter &xml, const TSection &section, const TReportMemTable &element,
                            const TReportMemTable &size)
{
    const double quantity = Number(size, section.Quantity);
    const double total = Number(size, "TOTAL_CENA_POJEDYNCZNE_SZT");
    // For underfloor elements the price is derived from the total: 30 for a quantity of 12 gives
    // 2.5, and a quantity of 0 gives 0 instead of a division by zero.
    const double unitPrice =
        section.Underfloor ? (quantity > 0 ? total / quantity : 0.0) : Number(size, "CENA_ZA_JEDNOSTKE");
    // The markup is removed before the cut to 4 characters, so codes do not use up the length.
    const QString unit =
        section.Unit ? GaebPlainText(Cell(size, section.Unit).toString()).left(4) : QStringLiteral("Stck");
    const QString description = GaebPlainText(Cell(element, "OPIS").toString());
    const QString catNumber = GaebPlainText(Cell(size, "NR_KATALOGOWY").toString());

    Start(xml, "Item");
    xml.writeAttribute(QStringLiteral("RNoPart"), QString::number(++FItem));
    xml.writeAttribute(QStringLiteral("ID"), NextId());
    TextElement(xml, "Qty", GaebNumber(quantity));
    TextElement(xml, "QU", unit);
    TextElement(xml, "UP", GaebNumber(unitPrice));
    // The total comes from the table and is not multiplied out again. For an underfloor total of
    // 100 and a quantity of 3, UP is written as 33.3333 while IT stays 100.
    TextElement(xml, "IT", GaebNumber(total));
    Start(xml, "Description");
    Start(xml, "CompleteText");
    Start(xml, "DetailTxt");
    Start(xml, "Text");
    TextElement(xml, "span", description);
    for (const TDetail &detail : section.Details) {
        const QString value = DisplayText(size, detail.Column);
        if (value.isEmpty())
            continue;
        xml.writeEmptyElement(QStringLiteral("br"));
        xml.writeEmptyElement(QStringLiteral("br"));
        TextElement(xml, "span",
                    GaebPlainText(Text(detail.Label) + QStringLiteral(": ") + value +
                                  QString::fromUtf8(detail.Suffix)));
    }
    xml.writeEndElement(); // Text
    xml.writeEndElement(); // DetailTxt
    Start(xml, "OutlineText");
    Start(xml, "OutlTxt");
    Start(xml, "TextOutlTxt");
    // The short text prefers the catalogue number and falls back to the description, so an item
    // without a number can still be recognised.
    TextElement(xml, "span", catNumber.isEmpty() ? description : catNumber);
    xml.writeEndElement(); // TextOutlTxt
    xml.writeEndElement(); // OutlTxt
    xml.writeEndElement(); // OutlineText
    xml.writeEndElement(); // CompleteText
    xml.writeEndElement(); // Description
    xml.writeEndElement(); // Item
}

bool TGaebWriter::WriteFile(const QString &fileName)
{
    // The document is complete in memory before the target is touched, so an exception while
    // building it leaves the old file alone.
    const QByteArray bytes = Document();
    TSafeSaveOptions options;
    options.KeepBackup = false;
    options.ReportWriteError = [&fileName](const QString &text) { ErrorBoxFmt(KGaebWriteError, {fileName, text}); };
    const TSafeSaveResult result = SaveFileSafely(fileName, [&bytes](const QString &temp) {
        QFile file(temp);
        // A short write or a failed flush throws, which reports the failure to the saving routine.
        // Flushing here brings out errors that would otherwise appear only at closing, where
        // nobody checks them.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            throw EFCreateError(temp);
    }, options);
    // Write failures already have their message through ReportWriteError and read-only targets get
    // their own box, so only the other failures are reported here.
    if (!result.Ok() && result.Failure != TSafeSaveFailure::ReadOnlyTarget &&
        result.Failure != TSafeSaveFailure::WriteFailed)
        ErrorBoxFmt(KGaebWriteError, {fileName, result.KeptFile});
    return result.Ok();
}
