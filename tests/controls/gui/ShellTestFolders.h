#pragma once
// Folders for the tests of the folder tree and the file list: everything lives in one temporary
// folder, the trash included (HOME and XDG_DATA_HOME point into it for the life of the fixture).
// Questions are answered by a stand-in message window; error boxes are collected.
#include "TestSupport.h"
#include "controls/ShellItems.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

inline void PrintTo(const TShellPath &path, std::ostream *os)
{
    *os << (path.IsNull() ? std::string("<null>") : path.Text().toStdString());
}

class ShellFolders : public ::testing::Test {
protected:
    ShellFolders()
        : FHome(qgetenv("HOME")), FData(qgetenv("XDG_DATA_HOME")), FSwitches(MessageSwitches()), FShow(true)
    {
        MessageSwitches().SilentMode = false;
        MessageSwitches().TestLogActive = false;
        QDir(Dir.path()).mkpath(QStringLiteral("home/data"));
        QDir(Dir.path()).mkpath(QStringLiteral("top"));
        qputenv("HOME", Dir.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("home/data")).toLocal8Bit());
        FPreviousRunner = SetMessageWindowRunner([this](const TMessageBoxRequest &request) {
            Boxes.append(request);
            return (request.Flags & 0xF) == MB_OK ? int(mrOk) : Answer;
        });
    }
    ~ShellFolders() override
    {
        SetMessageWindowRunner(std::move(FPreviousRunner));
        qputenv("HOME", FHome);
        qputenv("XDG_DATA_HOME", FData);
    }

    // A path below the test's top folder.
    QString Top(const QString &relative = {}) const
    {
        const QString top = Dir.filePath(QStringLiteral("top"));
        return relative.isEmpty() ? top : top + QLatin1Char('/') + relative;
    }
    TShellPath TopPidl(const QString &relative = {}) const { return TShellPath::FromFileSystem(Top(relative)); }
    void MakeDir(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(Top(relative))); }
    void MakeFile(const QString &relative, qint64 size = 0, char fill = 'x') const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Top(relative)).path()));
        QFile file(Top(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, fill));
    }
    // Where the trash keeps the files moved there.
    QString TrashFile(const QString &name) const
    {
        return Dir.filePath(QStringLiteral("home/data/Trash/files/") + name);
    }
    // The texts of the boxes shown with the icon kind (MB_ICONERROR, MB_ICONQUESTION, ...).
    QStringList BoxTexts(quint32 icon) const
    {
        QStringList texts;
        for (const TMessageBoxRequest &box : Boxes)
            if ((box.Flags & 0xF0) == icon)
                texts.append(box.Text);
        return texts;
    }

    // Waits for the signal until the condition holds (each wait ends with the signal or fails).
    template <class F> static bool WaitFor(QSignalSpy &spy, F done)
    {
        while (!done())
            if (!spy.wait(10000))
                return done();
        return true;
    }

    QTemporaryDir Dir;
    QList<TMessageBoxRequest> Boxes;
    int Answer = mrNo;

private:
    QByteArray FHome;
    QByteArray FData;
    TMessageSwitches FSwitches;
    TShowMessagesScope FShow;

protected:
    // Restores the switches after the runner is gone.
    struct TRestore {
        TMessageSwitches &Slot;
        TMessageSwitches Saved;
        ~TRestore() { Slot = Saved; }
    } FRestore{MessageSwitches(), FSwitches};
    TMessageWindowRunner FPreviousRunner;
};
