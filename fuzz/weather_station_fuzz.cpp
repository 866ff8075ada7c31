// Weather stations as they come from outside: variant 0 a station's stored record (inside the
// station catalogue file, plain or compressed), variant 1 a station text file. A record read must
// answer its effective values and write what it read; a text file reads or is refused with the
// numbered conversion error, and a refused one leaves the station as it was.
#include "FuzzSupport.h"

#include "lib/LibRegistration.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "records/RecordsRegistration.h"

#include <QIODevice>
#include <QTextStream>

namespace {

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterProjectClasses();
}

std::unique_ptr<TCatStMeteoNewItem> Station()
{
    auto station = std::make_unique<TCatStMeteoNewItem>();
    station->SetSymbol(QString::fromUtf8("Warszawa Okęcie"));
    station->SetD_ActiCountry(QStringLiteral("PL"));
    station->SetD_GeoN(52.17);
    station->SetD_GeoE(20.97);
    station->SetD_ParentCatStMeteoNewItemSymbol(QStringLiteral("WARSZAWA"));
    for (qint32 m = 1; m <= 12; ++m) {
        station->SetMonthValue(TCatStMeteoNewItem::maMDBT, m, m - 4.5);
        station->SetLdh(m, m < 5 || m > 9 ? 30 : 0);
        station->TiltTableRef(1)[size_t(m - 1)][4] = 1000.0 * m;
    }
    station->SetD_MaxAverMDBT(18.5);
    station->SetD_MinAverMDBT(-3.5);
    return station;
}

QByteArray StationText()
{
    QByteArray text = "tmy   123  PL Warszawa Okecie 1,6\nM MDBT ...\n";
    for (int m = 1; m <= 12; ++m) {
        text += QByteArray::number(m) + " " + QByteArray::number(m - 4.5) + " -10.5 25.25 80 1 2 -12.5 1000 500 400 1100";
        for (int i = 0; i < 32; ++i)
            text += " " + QByteArray::number(m * 100 + i) + ".5";
        text += "\n";
    }
    text += "Jahreswerte\nMittel: 7.85\nMinimum: -3.25\nMaximum: 18.5\nAmplitude: 10.875\n";
    return text;
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("record"), 0, [](TObjectStream &s) { Station()->Store(s); });
    seeds.Add("text", QByteArray(1, '\x01') + StationText());
}

void Use(TCatStMeteoNewItem &station)
{
    station.GetYAmplMDBT();
    station.GetD_d();
    station.GetTemperZone();
    for (qint32 m = 1; m <= 12; ++m)
        station.MDBT(m);
    StoreAndCopy(station);
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    if (input.Variant % 2 == 0) {
        ReadFuzzItem<TCatStMeteoNewItem>(input, Use);
        return;
    }
    ReadsWithinContract([&] {
        QString text = QString::fromUtf8(input.Data);
        QTextStream stream(&text, QIODevice::ReadOnly);
        TCatStMeteoNewItem station;
        try {
            station.LoadText(stream);
        } catch (const EConvertError &) {
            if (!IsUndefinedReal(station.MDBT(1)) || !station.GetSymbol().isEmpty())
                FuzzFinding(QStringLiteral("a refused station text changed the station"));
            return;
        }
        Use(station);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
