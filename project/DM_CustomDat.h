#pragma once
// The project document's data module (least behaviour so far): its file name and the names
// derived from it.
#include <QObject>
#include <QString>

class TDM_CustomDat : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomDat(QObject *owner = nullptr) : QObject(owner) {}
    QString DataFileName() const { return FDataFileName; }
    // Sets the project's file name; the next print to file offers it with the extension ".prn".
    void SetDataFileName(const QString &fileName);

private:
    QString FDataFileName;
};
