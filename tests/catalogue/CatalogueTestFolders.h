#pragma once
// The catalogue folders of a test: the data folder the shipped catalogues are read from and the
// user folder, set for the test and put back afterwards.
#include "TestSupport.h"

#include <QString>

// Sets the data and user catalogue folders and restores them on every exit.
class TCatalogueFoldersScope {
public:
    TCatalogueFoldersScope(const QString &data, const QString &user);
    ~TCatalogueFoldersScope();
    TCatalogueFoldersScope(const TCatalogueFoldersScope &) = delete;
    TCatalogueFoldersScope &operator=(const TCatalogueFoldersScope &) = delete;

private:
    QString FData, FUser;
};

// A temporary folder whose subfolders data/ and user/ are the catalogue folders of the test.
class CatalogueFoldersTest : public TempDirTest {
protected:
    CatalogueFoldersTest();
    // A file of the data folder.
    QString DataFile(const QString &name) const { return Path(QStringLiteral("data/") + name); }

private:
    TCatalogueFoldersScope FFolders;
};
