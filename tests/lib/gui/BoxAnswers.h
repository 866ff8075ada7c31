#pragma once
// Modal steps of window tests: the message boxes answered in turn, and work done on a window
// once its modal loop runs.
#include "TestSupport.h"
#include "lib/messages/MessageBoxes.h"

#include <QApplication>
#include <QList>
#include <QTimer>

// Answers the boxes in turn (6 yes, 7 no, 2 cancel; cancel once the answers are used up) and
// notes the entry number of every box asked.
class TBoxAnswers {
public:
    explicit TBoxAnswers(QList<int> answers) : FAnswers(std::move(answers))
    {
        MessageSwitches().ShowMessages = true;
        MessageSwitches().SilentMode = false;
        FPreviousRunner = SetMessageWindowRunner([this](const TMessageBoxRequest &request) {
            Asked.append(request.Number & 0xFFFF);
            return FAnswers.isEmpty() ? 2 : FAnswers.takeFirst();
        });
    }
    ~TBoxAnswers() { SetMessageWindowRunner(std::move(FPreviousRunner)); }
    TBoxAnswers(const TBoxAnswers &) = delete;
    TBoxAnswers &operator=(const TBoxAnswers &) = delete;

    QList<qint64> Asked;

private:
    TScopedValue<TMessageSwitches> FSaved{MessageSwitches()};
    QList<int> FAnswers;
    TMessageWindowRunner FPreviousRunner;
};

// Runs step on the shown top-level window of class W once the modal loop has started; a test
// fails when there is none.
template <class W, class F> void WhenShown(F step)
{
    QTimer::singleShot(0, [step] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<W *>(top); window && window->isVisible()) {
                step(*window);
                return;
            }
        ADD_FAILURE() << "no window shown";
    });
}
