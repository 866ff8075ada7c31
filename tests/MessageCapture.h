#pragma once
// Switches message boxes off for a test and collects what they would have shown.
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextHelpers.h"

#include <QList>
#include <QStringList>
#include <functional>

class TMessageCapture {
public:
    explicit TMessageCapture(bool showMessages = false) : FScope(showMessages)
    {
        FPrevious = SetMessageCaptureHook([this](const TMessageBoxRequest &r) { Requests.append(r); });
    }
    ~TMessageCapture() { SetMessageCaptureHook(std::move(FPrevious)); }
    TMessageCapture(const TMessageCapture &) = delete;
    TMessageCapture &operator=(const TMessageCapture &) = delete;

    // The entry number of the only request, -1 when there was none or more than one.
    qint64 OnlyEntry() const { return Requests.size() == 1 ? (Requests[0].Number & 0xFFFF) : -1; }
    QString LastText() const { return Requests.isEmpty() ? QString() : Requests.last().Text; }

    QList<TMessageBoxRequest> Requests;

private:
    TShowMessagesScope FScope;
    TMessageCaptureHook FPrevious;
};

// Messages switched on but silent: what would be shown is only captured.
class TSilentMessages {
public:
    TSilentMessages() : FSaved(MessageSwitches()) { MessageSwitches().SilentMode = true; }
    ~TSilentMessages() { MessageSwitches() = FSaved; }
    TSilentMessages(const TSilentMessages &) = delete;
    TSilentMessages &operator=(const TSilentMessages &) = delete;

private:
    TMessageSwitches FSaved;
};

// Captures boxes as if they were shown, in silent mode without a test log, so that nothing opens.
class TSilentMessageCapture {
public:
    TSilentMessageCapture() : FSaved(MessageSwitches())
    {
        MessageSwitches().SilentMode = true;
        MessageSwitches().TestLogActive = false;
    }
    ~TSilentMessageCapture() { MessageSwitches() = FSaved; }
    TSilentMessageCapture(const TSilentMessageCapture &) = delete;
    TSilentMessageCapture &operator=(const TSilentMessageCapture &) = delete;

private:
    TMessageSwitches FSaved;

public:
    TMessageCapture Capture{true};
};

// The captions of the boxes as the program's start-up sets them, for the lifetime of the scope.
class TProgramCaptions {
public:
    TProgramCaptions()
    {
        const struct {
            TMessageCaptionKind Kind;
            qint64 Number;
        } captions[] = {{mcInformation, 66538}, {mcWarning, 66540}, {mcSeriousWarning, 66541},
                        {mcError, 66542},       {mcHelp, 66543},    {mcConfirmation, 66544}};
        for (const auto &c : captions) {
            FSaved.append(MessageCaption(c.Kind));
            SetMessageCaption(c.Kind, LoadStrFirmProgram(c.Number));
        }
    }
    ~TProgramCaptions()
    {
        for (int kind = mcInformation; kind <= mcConfirmation; ++kind)
            SetMessageCaption(TMessageCaptionKind(kind), FSaved[kind]);
    }
    TProgramCaptions(const TProgramCaptions &) = delete;
    TProgramCaptions &operator=(const TProgramCaptions &) = delete;

private:
    QStringList FSaved;
};

// Captures the numbered error boxes while messages are off, for its lifetime; OnBox, when given,
// sees each one as it comes.
class TBoxCapture {
public:
    using TOnBox = std::function<void(qint64 number, const QVariantList &args)>;
    explicit TBoxCapture(TOnBox onBox = {}) : FScope(false), FOnBox(std::move(onBox))
    {
        FPrevious = SetMessageCaptureHook([this](const TMessageBoxRequest &r) {
            if (r.Number < 0 || (r.Flags & 0xF0) != 0x10)
                return;
            Numbers.append(r.Number);
            Args.append(r.Args);
            if (FOnBox)
                FOnBox(r.Number, r.Args);
        });
    }
    ~TBoxCapture() { SetMessageCaptureHook(std::move(FPrevious)); }
    TBoxCapture(const TBoxCapture &) = delete;
    TBoxCapture &operator=(const TBoxCapture &) = delete;

    void Clear()
    {
        Numbers.clear();
        Args.clear();
    }

    QList<qint64> Numbers;
    QList<QVariantList> Args;

private:
    TShowMessagesScope FScope;
    TOnBox FOnBox;
    TMessageCaptureHook FPrevious;
};
