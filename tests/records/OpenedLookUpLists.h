#pragma once
// The look-up lists that fields drop down while a test runs.
#include "TestSupport.h"
#include "records/lookups/LookUpListOpener.h"

#include <QList>

class TCustomLookUp;

// Counts the look-up lists opened while it lives, keeps the last request and the look-ups opened.
struct TOpenedLookUpLists {
    int Count = 0;
    TLookUpListRequest Last;
    QList<TCustomLookUp *> LookUps;
    TScopedValue<TLookUpListOpener> Opener{LookUpListOpener(), [this](const TLookUpListRequest &request) {
                                               ++Count;
                                               Last = request;
                                               LookUps.append(request.LookUp);
                                           }};
};
