/*
 * Stores the project's file name and hands a print file name made from it to the printing module,
 * if there is one.
 */
#include "project/DM_CustomDat.h"

#include "tables/DM_Printing.h"

#include <QFileInfo>

void TDM_CustomDat::SetDataFileName(const QString &fileName)
{
    FDataFileName = fileName;
    if (TDM_Printing *printing = DM_Printing()) {
        const QFileInfo info(fileName);
        // Only the last suffix is replaced: "/work/house.v2.dat" gives "/work/house.v2.prn". An
        // empty name clears the print name.
        printing->LastPrintFileName =
            fileName.isEmpty() ? QString() : info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".prn");
    }
}
