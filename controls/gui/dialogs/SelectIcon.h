#pragma once
// The glyph selection dialog: the glyphs of an image list (or of a given look-up) in a grid, one
// of them picked; bitmap files chosen in the icon browser are added as new user glyphs.
#include "controls/gui/forms/BarForm.h"

#include <functional>

class QPushButton;
class TCustomLookUp;
class TImageList;
class TLookUp;
class TLookUpListBox;

class TF_SelectIcon : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_SelectIcon(QObject *owner = nullptr);
    ~TF_SelectIcon() override;

    // Mode 0: every image of the list is one entry. Mode 1: the given look-up's entries, one more
    // per image that has none yet (the look-up is not owned).
    void SetImageList(TImageList *images);
    void UseLookUp(TCustomLookUp *lookUp, int first);

    int Mode() const { return FMode; }
    int First() const { return FFirst; }
    int ChosenIndex() const { return FChosen; }
    void SetChosenIndex(int index) { FChosen = index; }

    void RebuildItems();
    void UpdateButtons();
    void Btn_OkClick();
    void Btn_OpenClick();
    // The entry of an image index; false when none stands for it.
    bool SelectImage(int imageIndex);
    // The image index of the selected entry; -1 without one.
    int SelectedImage() const;

    // Opens the icon browser modally; replaced by tests.
    std::function<int(class TF_BMPViewAppl &browser)> RunBrowser;

    TLookUpListBox *LookUpListBox = nullptr;
    TLookUp *LookUp = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QPushButton *Btn_Open = nullptr;
    QPushButton *Btn_Delete = nullptr;

    bool CloseQuery() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TCustomLookUp *ActiveLookUp() const;
    void PlaceButtons();
    int FMode = 0;
    int FFirst = 0;
    int FChosen = 0;
    TCustomLookUp *FGivenLookUp = nullptr;
};

// The dialog over every image of the list; on OK the index takes the chosen image and the answer
// is true, else the index is untouched.
bool SelectGlyphFromImageList(QObject *owner, TImageList *images, int &index);
// The dialog over a look-up whose image list holds the program's glyphs before first.
bool SelectGlyphFromLookUp(QObject *owner, TCustomLookUp *lookUp, int first, int &index);
