/*
 * Keeps one pool of texts per thread, owned by the outermost scope, from which equal texts are
 * handed out again.
 */
#include "catalogue/items/CatTextSharing.h"

#include <QSet>

struct TCatTextSharing::TPool {
    QSet<QString> Texts;
};

namespace {
thread_local TCatTextSharing *GActiveSharing = nullptr;
thread_local QSet<QString> *GActiveTexts = nullptr;
} // namespace

TCatTextSharing::TCatTextSharing()
{
    if (GActiveSharing)
        return;
    FPool = std::make_unique<TPool>();
    GActiveSharing = this;
    GActiveTexts = &FPool->Texts;
}

TCatTextSharing::~TCatTextSharing()
{
    // An inner scope never became the active one, so its end leaves the outer pool in use.
    if (GActiveSharing != this)
        return;
    GActiveSharing = nullptr;
    GActiveTexts = nullptr;
}

QString ShareCatText(const QString &text)
{
    if (!GActiveTexts || text.isEmpty())
        return text;
    const auto it = GActiveTexts->constFind(text);
    if (it != GActiveTexts->constEnd())
        return *it;
    GActiveTexts->insert(text);
    return text;
}
