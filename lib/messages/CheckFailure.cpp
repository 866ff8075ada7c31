/*
 * Marks the shared check result failed, optionally reports it, returns false.
 */
#include "lib/messages/CheckFailure.h"

#include "lib/messages/CheckResult.h"
#include "lib/text/TextHelpers.h"

bool FailCheckResult(bool report)
{
    LastCheckResult().Failed = true;
    if (report)
        ReportCheckResult();
    return false;
}
