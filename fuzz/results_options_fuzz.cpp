// The option tree of the design-results printout in the project file's pass 3: the base's empty
// list, then the view format's node and its rows (ID, VALUE). Only the stream-error family may
// leave the read; the tree keeps its 24 rows and what was read stores again.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "results/PrnZRGResults.h"
#include "results/ReportMemTable.h"
#include "results/ResultsRegistration.h"

namespace {

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterResultsClasses();
}

QByteArray StoredPart(TDM_PrnZRGResults &module)
{
    TObjectStream stream;
    module.StorePart3(stream);
    return stream.MemoryData();
}

void Seeds(TFuzzSeeds &seeds)
{
    TDM_PrnZRGResults module;
    seeds.Add(QStringLiteral("all"), StoredPart(module));
    for (qint32 id : {5, 21, 24}) {
        module.mdParamsTree->Locate(QStringLiteral("ID"), {id});
        module.mdParamsTree->Edit();
        module.mdParamsTree->SetValue(QStringLiteral("VALUE"), false);
        module.mdParamsTree->Post();
    }
    seeds.Add(QStringLiteral("unchecked"), StoredPart(module));
}

void Run(const QByteArray &data)
{
    static TDM_PrnZRGResults *module = new TDM_PrnZRGResults;
    module->ClearData(1);
    TObjectStream stream;
    stream.Write(data.constData(), data.size());
    stream.SetPosition(0);
    const bool read = ReadsWithinContract([&] { module->LoadPart3(stream); });
    if (module->mdParamsTree->RecordCount() != 24)
        FuzzFinding(QStringLiteral("the option tree lost or gained rows"));
    if (read)
        StoredPart(*module);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
