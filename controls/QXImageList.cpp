/*
 * Passes a dying image list to ForgetPopupMenuComponent before its base is destroyed.
 */
#include "controls/QXImageList.h"

#include "controls/ControlGlobals.h"

TQXImageList::~TQXImageList() { ForgetPopupMenuComponent(this); }
