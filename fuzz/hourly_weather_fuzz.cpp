// Hourly weather data as they come from outside: variant 0 an hourly item's stored record (inside
// its catalogue file, plain or compressed), variant 1 an hourly text file. A record read derives
// its months and writes what it read; a text file reads or is refused with the numbered
// conversion error, and a refused one leaves the item without hours.
#include "FuzzSupport.h"

#include "lib/LibRegistration.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectRegistration.h"
#include "project/climate/CatHourMeteoItem.h"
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

std::unique_ptr<TCatHourMeteoItem> Item()
{
    auto item = std::make_unique<TCatHourMeteoItem>();
    item->SetSymbol(QStringLiteral("Warszawa"));
    item->Header = {2, 123, 52.17, 20.97, 1234, 5, 678, 9};
    const qint32 days[] = {1, 2, 31};
    for (qint32 month : {1, 2, 12})
        for (qint32 day : days)
            for (qint32 h = 0; h < 24; h += 6) {
                auto hour = std::make_unique<THourDat>();
                hour->M = month;
                hour->D = day;
                hour->H = h;
                hour->DBT = -5 + h;
                hour->RH = 80 - h;
                item->AddHour(std::move(hour));
            }
    item->Derive();
    return item;
}

QByteArray HourlyText()
{
    QByteArray text = "tmy   123     Warszawa Okecie 52.17 N 20.97 E 1234     5  678    9\nM D H ...\n";
    QByteArray second;
    for (int i = 0; i < 37; ++i)
        second += QByteArray::number(i) + ".5 ";
    for (int h = 0; h < 24; ++h)
        text += "1 1 1 " + QByteArray::number(h) + " -5.5 80 2.25 3.5 270\n" + second + "\n";
    return text;
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("record"), 0, [](TObjectStream &s) { Item()->Store(s); });
    seeds.Add("text", QByteArray(1, '\x01') + HourlyText());
}

void Use(TCatHourMeteoItem &item)
{
    // Every hour belongs to one month at most.
    size_t counted = 0;
    for (qint32 m = 1; m <= 12; ++m)
        counted += item.Month(m)->Hours.size();
    if (counted > size_t(item.HourCount()))
        FuzzFinding(QStringLiteral("the months hold more hours than the item"));
    StoreAndCopy(item);
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    if (input.Variant % 2 == 0) {
        ReadFuzzItem<TCatHourMeteoItem>(input, Use);
        return;
    }
    ReadsWithinContract([&] {
        QString text = QString::fromUtf8(input.Data);
        QTextStream stream(&text, QIODevice::ReadOnly);
        TCatHourMeteoItem item;
        try {
            item.LoadText(stream);
        } catch (const EConvertError &) {
            if (item.HourCount() != 0 || item.GetPredefinied())
                FuzzFinding(QStringLiteral("a refused hourly text changed the item"));
            return;
        }
        Use(item);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
