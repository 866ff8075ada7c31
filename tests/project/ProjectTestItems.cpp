/*
 * Registers the test items for streaming under their base classes and holds the catalogue pointer
 * that all linking items share.
 */
#include "ProjectTestItems.h"

ZRG_STREAM_CLASS_INHERITED(TFakeCatItem, TCatItem)
ZRG_STREAM_CLASS_INHERITED(TTestProjectItem, TDatProjectItem)
ZRG_STREAM_CLASS_INHERITED(TTestInstItem, TDatInstItem)
ZRG_STREAM_CLASS_INHERITED(TTestDnItem, TDatDnInstItem)

QPointer<TCustomCat> &TestCatalogue()
{
    static QPointer<TCustomCat> cat;
    return cat;
}
#include "moc_ProjectTestItems.cpp"
