#pragma once
// The bill of materials of the whole building as a GAEB DA XML 3.1 bill of quantities (exchange
// phase 81, ".X81"), read from the tables of DM_PrnMaterials: one first-level category per
// material kind with building rows, one second-level category per element, one item per size row.
// The file starts with the UTF-8 byte-order mark; nothing is indented and no line is broken. Every
// element is in the namespace that the 3.1 schemas (editions 2004-07 to 2009-12) declare for the
// bill-of-quantities phases.
//
// UP is the price of one unit of Qty: the unit price of pipes, radiators, control elements,
// valves and fittings; for underfloor elements the price of the needed quantity divided by it
// (0 without a quantity), so that IT = Qty x UP there too. Time is written hh:mm:ss.
#include <QByteArray>
#include <QDateTime>
#include <QString>

class QXmlStreamWriter;
class TDM_PrnMaterials;
class TReportMemTable;

// A number with at most 6 significant digits and "." as separator (".25", "1.2E-3", "1.00000E8").
QString GaebNumber(double value);
// Marked-up program text as plain text: codes removed, raised 2 and 3 as "²" and "³", all other
// raised or lowered text on the line.
QString GaebPlainText(const QString &text);

class TGaebWriter {
public:
    explicit TGaebWriter(TDM_PrnMaterials &tables);

    // The clock and the program title written into the header.
    QDateTime Now = QDateTime::currentDateTime();
    QString ProgramTitle;

    // The whole document (byte-order mark included). Leaves the room groups on the building row.
    QByteArray Document();
    // Writes the document through safe saving: on failure the old file stays and error 200413
    // names the file (a read-only file gets the read-only box instead). False on failure.
    bool WriteFile(const QString &fileName);

private:
    struct TSection;
    void WriteSection(QXmlStreamWriter &xml, const TSection &section);
    void WriteElement(QXmlStreamWriter &xml, const TSection &section, TReportMemTable &elements, int category);
    void WriteItem(QXmlStreamWriter &xml, const TSection &section, const TReportMemTable &element,
                   const TReportMemTable &size);
    QString NextId() { return QStringLiteral("id") + QString::number(FId++); }

    TDM_PrnMaterials &FTables;
    int FId = 1;
    int FCategory = 0;
    int FItem = 0;
};

constexpr qint64 KGaebWriteError = 200413;
inline constexpr char KGaebNamespace[] = "http://www.gaeb.de/GAEB_DA_XML/200407";
