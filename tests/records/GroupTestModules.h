/*
 * Gives each group test two globally registered modules, DM_Rooms and DM_Pipes, and helpers that
 * fill them with named records, fields and groups. Registration makes the modules reachable by
 * name and is undone in TearDown. A separate capture replaces Qt's message handler during its
 * lifetime and gathers the texts in Lines.
 */
#pragma once
// Shared by the group tests: data modules whose records and fields groups can name, and a capture
// of the warnings written meanwhile.
#include "FieldTestDoubles.h"
#include "TestSupport.h"

#include "records/groups/RecordsGroups.h"

#include <QStringList>
#include <memory>

// Collects the warnings written while it lives.
class TWarningCapture {
public:
    TWarningCapture()
    {
        // The previous handler is kept for the destructor. Meanwhile texts go to Lines and are not
        // passed on to it.
        FPrevious = qInstallMessageHandler(&TWarningCapture::Handler);
        Current() = this;
    }
    ~TWarningCapture()
    {
        qInstallMessageHandler(FPrevious);
        Current() = nullptr;
    }
    QStringList Lines;

private:
    // One slot serves the static handler, which has no object of its own. The capture built last
    // receives the texts.
    static TWarningCapture *&Current()
    {
        static TWarningCapture *current = nullptr;
        return current;
    }
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (Current())
            Current()->Lines.append(text);
    }
    QtMessageHandler FPrevious = nullptr;
};

// Data modules with records of a few fields each, reachable by their names.
class TGroupModules : public ::testing::Test {
protected:
    std::unique_ptr<QObject> Module = MakeModule(QStringLiteral("DM_Rooms"));
    std::unique_ptr<QObject> Other = MakeModule(QStringLiteral("DM_Pipes"));

    static std::unique_ptr<QObject> MakeModule(const QString &name)
    {
        auto module = std::make_unique<QObject>();
        module->setObjectName(name);
        RegisterGlobalComponent(module.get());
        return module;
    }
    void TearDown() override
    {
        // Runs while both modules still exist; their pointers free them only when the fixture
        // itself is destroyed.
        UnregisterGlobalComponent(Module.get());
        UnregisterGlobalComponent(Other.get());
    }
    TQXDBRecord *AddRecord(QObject *module, const QString &name, int fields)
    {
        auto *record = new TQXDBRecord(module);
        record->setObjectName(name);
        for (int i = 0; i < fields; ++i) {
            auto *field = new TQXField(module);
            field->setObjectName(name + QStringLiteral("_F") + QString::number(i));
            // Gives every field of a record its own width: 10, 20 and 30 for the first three.
            field->SetTabDisplayLength(10 * (i + 1));
            field->SetRecord(record);
        }
        return record;
    }
    TQXDBRecordsGroup *AddGroup(QObject *module, const QString &name)
    {
        auto *group = new TQXDBRecordsGroup(module);
        group->setObjectName(name);
        return group;
    }
    static QList<TCustomQXDBRecord *> MemberList(TQXDBRecordsGroup &group)
    {
        QList<TCustomQXDBRecord *> list;
        for (int i = 0; i < group.GetMemberCount(); ++i)
            list.append(group.GetMemberRecord(i));
        return list;
    }
};

