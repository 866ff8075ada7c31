#include "records/RecordsRegistration.h"

#include "lib/StreamRegistry.h"
#include "records/QXDBRecord.h"
#include "records/RecordViewFormats.h"

void RegisterRecordsClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterStreamClass<TQXFieldObjectValueViewFormat>();
    RegisterStreamClass<TQXFieldViewVisibilityFormat>();
    RegisterStreamClass<TDBRecordViewFormat>();
    InitRecordsUnit();
}
