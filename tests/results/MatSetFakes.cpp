/*
 * Defines the stream class support of the test items, each with its base.
 */
#include "MatSetFakes.h"

ZRG_STREAM_CLASS_INHERITED(TMatTestPipeRun, TDatDnInstItem)
ZRG_STREAM_CLASS_INHERITED(TMatTestValve, TCustomDatDztItem)
ZRG_STREAM_CLASS_INHERITED(TMatTestRadiator, TDatRadiator)
