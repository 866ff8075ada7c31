/*
 * Swaps the program-wide catalogue folders for the length of a scope: the constructor remembers
 * both before setting new ones, the destructor puts them back, and the fixture creates its two
 * subfolders before handing them over.
 */
#include "CatalogueTestFolders.h"

#include "catalogue/modules/CatDataModule.h"

#include <QDir>

TCatalogueFoldersScope::TCatalogueFoldersScope(const QString &data, const QString &user)
    : FData(CatalogueDataFolder()), FUser(UserCatalogueFolder())
{
    SetCatalogueDataFolder(data);
    SetUserCatalogueFolder(user);
}

TCatalogueFoldersScope::~TCatalogueFoldersScope()
{
    SetCatalogueDataFolder(FData);
    SetUserCatalogueFolder(FUser);
}

namespace {
// The subfolder, made.
QString MadeFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

CatalogueFoldersTest::CatalogueFoldersTest()
    : FFolders(MadeFolder(Path(QStringLiteral("data"))), MadeFolder(Path(QStringLiteral("user"))))
{
}
