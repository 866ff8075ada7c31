/*
 * Defines the destructors of the two window interfaces outside the header.
 */
#include "graph/PictureViews.h"

TDrawView::~TDrawView() = default;
TPictureViews::~TPictureViews() = default;
