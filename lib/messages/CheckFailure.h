#pragma once
// The end of a failed check, shared by the checks that fill in the last check result themselves.

// The last check result marked failed and, with report, shown as ReportCheckResult shows it; false.
bool FailCheckResult(bool report);
