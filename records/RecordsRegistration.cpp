/*
 * Registers the view-format classes for streaming, then initialises the records unit; a static
 * flag makes repeated calls do nothing.
 */
#include "records/RecordsRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/RecordViewFormats.h"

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
