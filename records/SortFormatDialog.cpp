/*
 * Keeps the program's single sort-dialog runner, assigned through the reference.
 */
#include "records/SortFormatDialog.h"

TSortFormatRunner &SortFormatDialogRunner()
{
    static TSortFormatRunner runner;
    return runner;
}
