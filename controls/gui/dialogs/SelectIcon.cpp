/*
 * Shows glyphs in a grid and returns the image index of the one picked. The entries come either
 * from the dialog's own look-up, rebuilt from an image list (mode 0), or from a borrowed look-up
 * that is topped up to the number of images (mode 1). The source and the starting index must be
 * set before the dialog is shown, because showEvent fills the grid and selects the row. Opening
 * files adds images to the same list and rebuilds the grid. OK copies the selected image index to
 * FChosen, which RunSelection hands back to the caller.
 */
#include "controls/gui/dialogs/SelectIcon.h"

#include "controls/UserGlyphs.h"
#include "controls/gui/files/IconBrowser.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "platform/ImageList.h"
#include "records/gui/LookUpBoxes.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

namespace {
constexpr int KHelpContext = 62090;
constexpr quint8 KSettingsKind = 1;

enum : qint64 {
    KCaption = 519913,
    KChoose = 519914,
    KCancel = 519911,
    KHelp = 519912,
    KOpen = 519915,
    KOpenHint = 519916,
    KDelete = 519917,
};

// Runs the dialog for one call and frees it in every case.
bool RunSelection(TF_SelectIcon *dialog, int &index)
{
    // Takes ownership although the dialog may have an owner; a deleted QObject removes itself from
    // its parent, so it is not freed twice.
    std::unique_ptr<TF_SelectIcon> owned(dialog);
    auto *box = dialog->LookUpListBox;
    box->SetColumns(10);
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Ten rows fit above a horizontal scroll bar: a box 369 high with a bar of 17 gives 35.2,
    // rounded to 35.
    box->SetItemHeight(qMax(1, qRound((box->height() - scrollBar) / 10.0)));
    // Must precede ShowModal, since filling the grid on show picks the starting row from this
    // index.
    dialog->SetChosenIndex(index);
    if (dialog->ShowModal() != mrOk)
        return false;
    index = dialog->ChosenIndex();
    return true;
}
} // namespace

TF_SelectIcon::TF_SelectIcon(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_SelectIcon"));
    setWindowTitle(LoadNumberedText(KCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetHelpContext(this, KHelpContext);
    SetHelpButton(true);
    CloseOnEscape = true;
    resize(337, 447);
    QFont tahoma = font();
    tahoma.setPointSize(8);
    setFont(tahoma);

    LookUp = new TLookUp(this);
    LookUp->setObjectName(QStringLiteral("LookUp"));
    LookUpListBox = new TLookUpListBox(this);
    LookUpListBox->setObjectName(QStringLiteral("LookUpListBox"));
    LookUpListBox->SetDisplayStyle(TDisplayStyle::dsGlyph);
    LookUpListBox->SetAlignment(2);
    LookUpListBox->setFrameShape(QFrame::NoFrame);
    LookUpListBox->setGeometry(8, 8, 321, 369);
    LookUpListBox->SetLookUp(LookUp);
    // UpdateButtons uses Btn_Ok and Btn_Delete, which are created further down, so the selection
    // must not change between here and there.
    connect(LookUpListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(LookUpListBox, &QListWidget::itemDoubleClicked, this, [this] {
        if (Btn_Ok->isEnabled())
            Btn_OkClick();
    });

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(75, 25);
        return b;
    };
    Btn_Ok = button("Btn_Ok", LoadNumberedText(KChoose));
    Btn_Cancel = button("Btn_Cancel", LoadNumberedText(KCancel));
    Btn_Help = button("Btn_Help", LoadNumberedText(KHelp));
    Btn_Open = button("Btn_Open", LoadNumberedText(KOpen));
    Btn_Open->setToolTip(LoadNumberedText(KOpenHint));
    Btn_Open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    Btn_Delete = button("Btn_Delete", LoadNumberedText(KDelete));
    Btn_Delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { Btn_OkClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    connect(Btn_Open, &QPushButton::clicked, this, [this] { Btn_OpenClick(); });
    PlaceButtons();

    RunBrowser = [](TF_BMPViewAppl &browser) { return browser.ShowModal(); };
    ActiveControl = LookUpListBox;
    // Comes after the controls exist, because a restored size is laid out by PlaceButtons, which
    // moves them.
    LoadFormPosition(this, KSettingsKind);
}

TF_SelectIcon::~TF_SelectIcon()
{
    // A given look-up is only borrowed: the list box lets go of it first.
    if (LookUpListBox)
        LookUpListBox->SetLookUp(nullptr);
}

// Keeps the distances of the 337 x 447 design size. Open and Delete stay at the left edge; the
// others follow the right one. At 437 x 500 the bottom row lies at 467 and OK at x = 192, against
// 414 and 92 in the design size.
void TF_SelectIcon::PlaceButtons()
{
    const int bottom = height() - 447 + 414;
    Btn_Open->move(8, bottom);
    Btn_Delete->move(8, bottom - 31);
    Btn_Ok->move(width() - 337 + 92, bottom);
    Btn_Cancel->move(width() - 337 + 173, bottom);
    Btn_Help->move(width() - 337 + 254, bottom);
    LookUpListBox->setGeometry(8, 8, qMax(1, width() - 16), qMax(1, height() - 78));
}

void TF_SelectIcon::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    PlaceButtons();
}

// Fills nothing yet; the entries are made by RebuildItems when the dialog is shown.
void TF_SelectIcon::SetImageList(TImageList *images)
{
    FMode = 0;
    FFirst = 0;
    LookUp->SetImages(images);
}

// The list box moves to the given look-up before the dialog's own one is deleted, so it never
// points at a freed object. LookUp is null afterwards, so SetImageList, which uses it, must not
// follow.
void TF_SelectIcon::UseLookUp(TCustomLookUp *lookUp, int first)
{
    FMode = 1;
    FFirst = first;
    FGivenLookUp = lookUp;
    LookUpListBox->SetLookUp(lookUp);
    delete LookUp;
    LookUp = nullptr;
}

TCustomLookUp *TF_SelectIcon::ActiveLookUp() const { return FMode == 1 ? FGivenLookUp : LookUp; }

void TF_SelectIcon::RebuildItems()
{
    TCustomLookUp *lookUp = ActiveLookUp();
    // The list box is detached while the entries change and filled again by the second SetLookUp.
    LookUpListBox->SetLookUp(nullptr);
    if (lookUp) {
        TImageList *images = lookUp->GetImages();
        const int imageCount = images ? images->Count() : 0;
        // Existing entries are kept: with 40 entries and 43 images, entries for 40, 41 and 42 are
        // added. A look-up that is not a TLookUp0 is shown as it is.
        if (FMode == 1) {
            // The entries stand for the images 0, 1, 2, ... in order; missing ones are added.
            if (auto *own = qobject_cast<TLookUp0 *>(lookUp))
                for (int i = own->GetCount(); i < imageCount; ++i)
                    own->AddNewItem(QString(), QString(), i)->SetImageIndexValue(i);
        } else {
            LookUp->Clear();
            for (int i = 0; i < imageCount; ++i)
                LookUp->AddNewItem(QString(), QString(), i)->SetImageIndexValue(i);
        }
    }
    LookUpListBox->SetLookUp(lookUp);
    const int count = LookUpListBox->count();
    // FChosen is an image index used as a row, which relies on the entries standing in image
    // order. A value out of range, such as -1, selects the first row.
    if (count > 0)
        LookUpListBox->setCurrentRow(FChosen >= 0 && FChosen < count ? FChosen : 0);
    UpdateButtons();
}

int TF_SelectIcon::SelectedImage() const
{
    TCustomLookUp *lookUp = ActiveLookUp();
    const int row = LookUpListBox->currentRow();
    // A list can have a current row without a selected one, so both are tested.
    if (!lookUp || row < 0 || row >= lookUp->GetCount() || LookUpListBox->selectedItems().isEmpty())
        return -1;
    TCustomLookUpItem *item = lookUp->GetItem(row);
    return item ? item->GetImageIndex() : -1;
}

bool TF_SelectIcon::SelectImage(int imageIndex)
{
    TCustomLookUp *lookUp = ActiveLookUp();
    for (int row = 0; lookUp && row < lookUp->GetCount(); ++row)
        if (TCustomLookUpItem *item = lookUp->GetItem(row); item && item->GetImageIndex() == imageIndex) {
            LookUpListBox->setCurrentRow(row);
            // Called directly, since setCurrentRow sends no selection signal if the row was
            // already selected.
            UpdateButtons();
            return true;
        }
    return false;
}

void TF_SelectIcon::UpdateButtons()
{
    TCustomLookUp *lookUp = ActiveLookUp();
    const bool chosen = lookUp && lookUp->GetCount() > 0 && SelectedImage() >= 0;
    Btn_Ok->setEnabled(chosen);
    Btn_Delete->setEnabled(chosen && SelectedImage() >= FFirst);
}

void TF_SelectIcon::Btn_OkClick()
{
    // An entry without an image cannot be confirmed; the dialog then stays open and FChosen keeps
    // its value.
    const int image = SelectedImage();
    if (image < 0)
        return;
    FChosen = image;
    SetModalResult(mrOk);
}

void TF_SelectIcon::Btn_OpenClick()
{
    TCustomLookUp *lookUp = ActiveLookUp();
    TImageList *images = lookUp ? lookUp->GetImages() : nullptr;
    std::unique_ptr<TF_BMPViewAppl> browser(new TF_BMPViewAppl(this));
    // Without an image list the browser still opens, but its files are ignored.
    if (RunBrowser(*browser) != mrOk || !images)
        return;
    int last = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The glyphs added before a file that fails stay.
    struct TRestore {
        TF_SelectIcon *Dialog;
        int &Last;
        ~TRestore()
        {
            Dialog->RebuildItems();
            if (Last >= 0)
                Dialog->SelectImage(Last);
            QApplication::restoreOverrideCursor();
        }
    } restore{this, last};
    try {
        // A file that fails ends the loop: if the third of five fails, the first two are added,
        // the second is selected and the last two are not tried.
        for (const QString &file : browser->SelectedFiles())
            last = AddUserGlyphFromFile(file, 0, *images, nullptr);
    } catch (const Exception &error) {
        ErrorBoxText(error.Message());
    }
}

void TF_SelectIcon::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Runs on each show, so the grid matches the images present at that time.
    RebuildItems();
}

bool TF_SelectIcon::CloseQuery()
{
    // The position is stored whether the dialog is confirmed or cancelled, and closing is never
    // refused.
    SaveFormPosition(this, KSettingsKind);
    return true;
}

bool SelectGlyphFromImageList(QObject *owner, TImageList *images, int &index)
{
    auto *dialog = new TF_SelectIcon(owner);
    // The source has to be set before RunSelection, which shows the dialog and frees it.
    dialog->SetImageList(images);
    return RunSelection(dialog, index);
}

bool SelectGlyphFromLookUp(QObject *owner, TCustomLookUp *lookUp, int first, int &index)
{
    auto *dialog = new TF_SelectIcon(owner);
    dialog->UseLookUp(lookUp, first);
    return RunSelection(dialog, index);
}
