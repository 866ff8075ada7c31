/*
 * Supplies the shared signature descriptor of style files, built on first call.
 */
#include "catalogue/styles/CatStyleFiles.h"

TFileVerInfo &StyleFileVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("MERCDSTY1.60")});
    return info;
}
