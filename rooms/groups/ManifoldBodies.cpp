/*
 * Splits a run of outlets into manifold bodies, closing each through the sink as it fills.
 */
#include "rooms/groups/ManifoldBodies.h"

#include <algorithm>

TManifoldBodySink::~TManifoldBodySink() = default;

TManifoldBodies::TManifoldBodies(TManifoldBodySink &sink, qint32 count, qint32 smallest, qint32 largest)
    : FSink(sink), FRemaining(count), FSmallest(std::max(1, smallest)), FLargest(std::max(1, largest))
{
}

void TManifoldBodies::Close()
{
    FFlags |= KFlagBody;
    FCatSymbol = FSink.CloseBody(FInSection, FFlags);
}

void TManifoldBodies::Connect()
{
    --FRemaining;
    ++FInSection;
    if (FInSection < FLargest)
        return;
    // With 5 outlets and rows of 2 to 4, the fourth leaves one over: the body closes with 3, and
    // Finish closes the next with 2.
    const bool holdBack = FSmallest != 1 && FRemaining == 1;
    if (holdBack)
        --FInSection;
    Close();
    FInSection = holdBack ? 1 : 0;
    if (FRemaining > 0)
        FSink.StartBody();
    FFlags |= KFlagLaterBody;
}

void TManifoldBodies::Finish()
{
    if (FInSection > 0) {
        Close();
        FInSection = 0;
    }
}
