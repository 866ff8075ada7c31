#pragma once
// Where look-ups open their pop-up lists: the window layer of the records installs the look-up
// list as the opener at start-up (InstallLookUpLists, called by RegisterRecordsWindows); until then
// a look-up opens nothing.
#include "records/lookups/LookUp.h"

#include <QPointer>
#include <QRect>
#include <functional>

struct TLookUpListRequest {
    TCustomLookUp *LookUp = nullptr;
    TReturnStr ReturnStr = TReturnStr::rsCaption;
    TSetTextEvent OnSetText;
    TDisplayStyle DisplayStyle = TDisplayStyle::dsCaptionGlyph;
    // Whether the list offers editing of the entries.
    bool CanEdit = false;
    int Columns = 0;
    // A pop-up without owner placed at Anchor; otherwise a list owned by and placed at Control.
    bool Popup = true;
    QRect Anchor;
    QPointer<QObject> Control;
    // Pop-ups show hints unless the style shows captions.
    bool ShowHints = false;
    // Pull-down lists get the look-up's picture width and row height.
    int PictureWidth = 0;
    int ItemHeight = 0;
    // Passed with the chosen text; the text handed to the look-up's item editing.
    QString TextPrefix;
    QString EditText;
};

using TLookUpListOpener = std::function<void(const TLookUpListRequest &request)>;

// The installed opener (empty until the look-up list is linked in).
TLookUpListOpener &LookUpListOpener();
