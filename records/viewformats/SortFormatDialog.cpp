/*
 * Keeps the dialog runner in a function-local static, created on first use.
 */
#include "records/viewformats/SortFormatDialog.h"

TSortFormatRunner &SortFormatDialogRunner()
{
    static TSortFormatRunner runner;
    return runner;
}
