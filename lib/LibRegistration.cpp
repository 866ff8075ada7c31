#include "lib/LibRegistration.h"

#include "lib/FileVerInfo.h"
#include "lib/StreamRegistry.h"

void RegisterLibClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TFileHeaderValues &values = FileHeaderValues();
    values.LanguageId = 0;
    values.Marker = QByteArrayLiteral("QXFILEVERINF");
    StandardFileVerInfo();
    StreamRegistry();
}
