// XML documents of the object stream's XML form: the document read, then objects of every class
// the program registers read by their "RegCode" one after the other.
#include "FuzzSupport.h"
#include "ProgramItems.h"

#include "app/Startup.h"
#include "lib/streams/ObjectXMLStream.h"

namespace {

constexpr int KMaxObjects = 16;

void Init() { RegisterAllClasses(); }

void Seeds(TFuzzSeeds &seeds)
{
    TObjectXMLStream all;
    for (auto &object : OneOfEachClass()) {
        const QString name = QString::fromLatin1(object->ClassType().Name);
        try {
            TObjectXMLStream one;
            one.WriteObject(object.get());
            seeds.Add(name, one.XmlData());
            all.WriteObject(object.get());
        } catch (const std::exception &) {
            // a class without an XML form gives no seed
        }
    }
    seeds.Add(QStringLiteral("all"), all.XmlData());
}

void Run(const QByteArray &data)
{
    ReadsWithinContract([&] {
        TObjectXMLStream stream;
        stream.LoadFromData(data, QStringLiteral("fuzz.xml"));
        for (int i = 0; i < KMaxObjects && stream.CurrentNode() && stream.CurrentNode() != stream.Root(); ++i)
            std::unique_ptr<TStreamableObject> object(stream.ReadObject());
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
