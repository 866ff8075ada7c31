#pragma once
// The image list of the program's forms and data modules.
#include "platform/ImageList.h"

class TQXImageList : public TImageList {
    Q_OBJECT
public:
    using TImageList::TImageList;
    // Clears the component of the shared pop-up menus when it is this list.
    ~TQXImageList() override;
};
