/*
 * Lets the user edit one placed picture through a private copy. The constructor copies the picture
 * into FWork, builds the controls and binds them to fields of the shared R_PictureProp record;
 * RefreshControls then links that record to FWork. Handlers that change the graphic end in
 * PreviewChanged, which refits the copy and refreshes controls and preview. ShowPictureProperties
 * runs the window and calls ApplyToPicture after OK; otherwise the copy is dropped. The record
 * belongs to the graph module, so the link and the wrapped OnChange handlers have to be undone
 * when the window goes.
 */
#include "graph/gui/PictureProp.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "graph/module/DM_Graph.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/PictureObject.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(qint64 number) { return LoadNumberedText(number); }

template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

TQXDBRecord *Record() { return DM_Graph() ? DM_Graph()->R_PictureProp : nullptr; }

// Null when the module or its record is missing; callers test the result and leave the control
// unbound or the handler unset.
TCustomQXField *PropField(const char *name)
{
    return DM_Graph() && Record() ? DM_Graph()->Field(Record(), name) : nullptr;
}

bool ClipboardHasMetafile()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const char *type : {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"})
        if (data->hasFormat(QLatin1String(type)))
            return true;
    return false;
}

bool IsRaster(const TPictureObject &picture)
{
    const quint8 format = picture.GetPicFormat();
    // Depends on the formats from pfBMP to pfPNG being consecutive; a raster format placed outside
    // that span would leave the correction button disabled.
    return format >= pfBMP && format <= pfPNG;
}

// The working copy fitted into the widget with a small margin.
class TPicturePreview : public QWidget {
public:
    TPicturePreview(const std::function<TPictureObject *()> &picture, QWidget *parent)
        : QWidget(parent), FPicture(picture)
    {
        setMinimumSize(320, 240);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    // While true, paintEvent leaves just the white background. UpdateClick sets it around the
    // reload, when the working copy's content is being replaced.
    bool Held = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        TPictureObject *picture = FPicture ? FPicture() : nullptr;
        if (Held || !picture)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // normalized() makes a negative width or height positive, so such a picture is not taken
        // for empty by the next test.
        const QRectF rect = QRectF(picture->GetX(), picture->GetY(), picture->GetDX(), picture->GetDY()).normalized();
        if (rect.isEmpty())
            return;
        const double margin = 0.02;
        // Picture units per pixel, taken from the tighter axis so that the whole picture fits with
        // 2% free on each side. In a 320 by 240 widget a picture of 614.4 by 230.4 gives max(614.4
        // / 307.2, 230.4 / 230.4) = 2 and is drawn at half size.
        const double scale = std::max(rect.width() / (width() * (1 - 2 * margin)),
                                      rect.height() / (height() * (1 - 2 * margin)));
        // The transforms reach the coordinates in reverse order of the calls: the picture's centre
        // moves to the origin, is scaled there, and then moves to the middle of the widget.
        // Another order would push the picture off centre.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(1 / scale, 1 / scale);
        p.translate(-rect.center());
        TDrawDevice device(p);
        picture->Draw(device, scale);
    }

private:
    std::function<TPictureObject *()> FPicture;
};

} // namespace

// One hook shared by all windows, as the static is returned by reference for assignment. It starts
// empty, so ManageClick tests it before the call.
std::function<bool(TPictureObject &)> &TF_PictureProp::PreparePicture()
{
    static std::function<bool(TPictureObject &)> hook;
    return hook;
}

std::function<bool(TPictureObject &)> &TF_PictureProp::CorrectPicture()
{
    static std::function<bool(TPictureObject &)> hook;
    return hook;
}

// Unlike the other two hooks this one starts with a default, the Qt save dialog, and SaveClick
// calls it without a test. An empty function assigned here would make that call throw
// std::bad_function_call.
std::function<QString(const QString &, const QString &)> &TF_PictureProp::ChooseSaveFile()
{
    static std::function<QString(const QString &, const QString &)> hook = [](const QString &defaultName,
                                                                              const QString &extension) {
        // The extension PNG gives the filter *.png. A cancelled dialog returns an empty string.
        return QFileDialog::getSaveFileName(nullptr, QString(), defaultName,
                                            QStringLiteral("*.") + extension.toLower());
    };
    return hook;
}

TF_PictureProp::TF_PictureProp(TPictureObject *picture, QObject *owner)
    : TdxBar_Form(owner), FPicture(picture), FWork(std::make_unique<TPictureObject>())
{
    setObjectName(QStringLiteral("F_PictureProp"));
    setWindowTitle(Text(47160));
    if (picture)
        CopyPictureInto(*picture, *FWork);
    // Only the copy is fitted here; the placed picture stays untouched until ApplyToPicture.
    FWork->FitIntoDrawingArea();

    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    Preview = Named(new TPicturePreview([this] { return FWork.get(); }, this), "Preview");
    left->addWidget(Preview, 1);
    auto *info = new QGridLayout;
    const auto infoRow = [&](QLabel *&label, const char *name, qint64 caption, int row) {
        info->addWidget(new QLabel(Text(caption), this), row, 0);
        label = Named(new QLabel(this), name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addWidget(label, row, 1);
    };
    infoRow(L_FormatName, "L_FormatName", 47161, 0);
    infoRow(L_FileName, "L_FileName", 47162, 1);
    infoRow(L_DateTime, "L_DateTime", 47163, 2);
    L_Scanned = Named(new QLabel(Text(47164), this), "L_Scanned");
    info->addWidget(L_Scanned, 3, 1);
    info->setColumnStretch(1, 1);
    left->addLayout(info);
    main->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, qint64 caption) {
        b = Named(new QPushButton(Text(caption), this), name);
        right->addWidget(b);
        return b;
    };
    connect(button(Btn_Open, "Btn_Open", 47165), &QPushButton::clicked, this, [this] { OpenClick(); });
    button(Btn_Paste, "Btn_Paste", 47166);
    PM_Paste = Named(new QMenu(this), "PM_Paste");
    A_PasteWMF = PM_Paste->addAction(Text(47167), this, [this] { PasteClick(2); });
    A_PasteEMF = PM_Paste->addAction(Text(47168), this, [this] { PasteClick(1); });
    A_PasteTIF = PM_Paste->addAction(Text(47169), this, [this] { PasteClick(3); });
    // The clipboard can change while the window is open, so the entries are enabled anew on each
    // click, before the menu opens.
    connect(Btn_Paste, &QPushButton::clicked, this, [this] {
        const bool metafile = ClipboardHasMetafile();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        A_PasteWMF->setEnabled(metafile);
        A_PasteEMF->setEnabled(metafile);
        A_PasteTIF->setEnabled(data && data->hasImage());
        PM_Paste->popup(Btn_Paste->mapToGlobal(QPoint(0, Btn_Paste->height())));
    });
    connect(button(Btn_Save, "Btn_Save", 47170), &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(button(Btn_Update, "Btn_Update", 47171), &QPushButton::clicked, this, [this] { UpdateClick(); });
    connect(button(Btn_Manage, "Btn_Manage", 47172), &QPushButton::clicked, this, [this] { ManageClick(); });
    connect(button(Btn_Correct, "Btn_Correct", 47173), &QPushButton::clicked, this, [this] { CorrectClick(); });
    button(Btn_Scan, "Btn_Scan", 47174)->setEnabled(false);
    button(Btn_EditLayers, "Btn_EditLayers", 47175)->setEnabled(false);

    auto *fields = new QGridLayout;
    int row = 0;
    const auto lookUpRow = [&](TQXDBLookUpComboBox *&box, const char *field, const char *name, qint64 caption) {
        fields->addWidget(new QLabel(Text(caption), this), row, 0);
        box = Named(new TQXDBLookUpComboBox(this), name);
        if (TCustomQXField *f = PropField(field))
            box->SetBoundField(f);
        fields->addWidget(box, row++, 1);
    };
    lookUpRow(CB_ColorMode, "PF_PictureColorMode", "CB_ColorMode", 47176);
    L_MonoColor = Named(new QLabel(Text(47177), this), "L_MonoColor");
    fields->addWidget(L_MonoColor, row, 0);
    ED_MonoColor = Named(new TQXDBEdit(this), "ED_MonoColor");
    ED_MonoColor->installEventFilter(this);
    if (TCustomQXField *f = PropField("PF_MonoColor"))
        ED_MonoColor->SetBoundField(f);
    fields->addWidget(ED_MonoColor, row++, 1);
    lookUpRow(CB_RipPaintMode, "PF_RipPaintMode", "CB_RipPaintMode", 47178);
    CB_Filled = Named(new TQXDBCheckBox(this), "CB_Filled");
    if (TCustomQXField *f = PropField("PF_PctureFilled"))
        CB_Filled->SetBoundField(f);
    // The box sizes itself to its caption; the layout keeps that height.
    CB_Filled->setMinimumHeight(CB_Filled->height());
    fields->addWidget(CB_Filled, row++, 0, 1, 2);
    right->addLayout(fields);
    right->addStretch(1);
    auto *closing = new QHBoxLayout;
    Btn_Ok = Named(new QPushButton(Text(47179), this), "Btn_Ok");
    Btn_Cancel = Named(new QPushButton(Text(47180), this), "Btn_Cancel");
    Btn_Ok->setDefault(true);
    closing->addWidget(Btn_Ok);
    closing->addWidget(Btn_Cancel);
    right->addLayout(closing);
    main->addLayout(right);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    // Painting choices repaint the preview.
    for (const char *name : {"PF_PictureColorMode", "PF_RipPaintMode", "PF_PctureFilled", "PF_MonoColor"})
        if (TCustomQXField *f = PropField(name)) {
            // The handler found on the field is kept twice: here, for the destructor to put back,
            // and inside the new handler, which calls it first. It must be saved before the
            // assignment below, or the destructor would restore the wrapper, which captures this
            // window.
            FSavedHandlers.push_back({f, f->OnChange});
            f->OnChange = [this, previous = f->OnChange](TCustomQXField *sender) {
                if (previous)
                    previous(sender);
                Preview->update();
            };
        }

    // A child of the preview, so it lies over the picture and UpdateClick places it in preview
    // coordinates.
    FWaitPanel = Named(new QLabel(Text(47181), Preview), "P_Wait");
    FWaitPanel->setFrameShape(QFrame::Box);
    FWaitPanel->setAlignment(Qt::AlignCenter);
    FWaitPanel->setAutoFillBackground(true);
    FWaitPanel->hide();
    CloseOnEscape = true;
    LoadFormPlacement(this, skUserVersion);
    RefreshControls();
}

TF_PictureProp::~TF_PictureProp()
{
    // Handlers that capture this window must come off before it is gone. The QPointer is null for
    // a field already destroyed, which is then skipped.
    for (auto &[field, handler] : FSavedHandlers)
        if (field)
            field->OnChange = handler;
    // Covers a window destroyed without being closed. The link is dropped only if it still points
    // at this copy, so a later link to another object stays; it has to happen in the body, because
    // FWork is freed after it.
    if (TQXDBRecord *record = Record(); record && record->LinkedObject() == FWork.get())
        record->LinkObjectQuiet(nullptr);
}

void TF_PictureProp::RefreshControls()
{
    if (TQXDBRecord *record = Record())
        record->LinkObject(FWork.get());
    L_FormatName->setText(FWork->FormatName());
    L_FileName->setText(FWork->FileName());
    L_DateTime->setText(FWork->DateTimeText());
    // A copy without a file name shows the L_Scanned text instead, and there is no file to reload
    // it from.
    const bool hasFile = !FWork->FileName().isEmpty();
    Btn_Update->setEnabled(hasFile);
    L_Scanned->setVisible(!hasFile);
    Btn_Correct->setEnabled(IsRaster(*FWork) && FWork->Raster());
    Btn_Manage->setEnabled(FWork->HasGraphic());
    Btn_Save->setEnabled(FWork->HasGraphic());
    // The colour edit is shown for modes 7 and 8 only; with mode 3, for example, it is hidden.
    if (TCustomQXField *mode = PropField("PF_PictureColorMode"))
        if (TCustomQXField *mono = PropField("PF_MonoColor"))
            mono->SetVisible(mode->GetAsInteger() == 7 || mode->GetAsInteger() == 8);
    // isHidden() reports the edit's own state and is right even before the window is shown, when
    // isVisible() is still false for its children.
    L_MonoColor->setVisible(!ED_MonoColor->isHidden());
    Preview->update();
}

bool TF_PictureProp::eventFilter(QObject *watched, QEvent *event)
{
    // These two events arrive when the edit itself is shown or hidden, even while the window is
    // not visible. They are passed on afterwards, not consumed.
    if (watched == ED_MonoColor && L_MonoColor &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        L_MonoColor->setVisible(event->type() == QEvent::ShowToParent);
    return TdxBar_Form::eventFilter(watched, event);
}

void TF_PictureProp::PreviewChanged()
{
    // Fitting comes first because a new graphic may have another size, and the preview scales by
    // that size.
    FWork->FitIntoDrawingArea();
    RefreshControls();
}

void TF_PictureProp::OpenClick()
{
    if (FWork->LoadFileDialog(FWork->FileName()))
        PreviewChanged();
}

// The menu passes 1 for EMF, 2 for WMF and 3 for the bitmap entry.
void TF_PictureProp::PasteClick(int kind)
{
    if (FWork->PasteFromClipboard(kind))
        PreviewChanged();
}

void TF_PictureProp::SaveClick()
{
    TRIPImage *raster = FWork->Raster();
    if (!raster)
        return;
    // The raster's own format decides the extension offered. An empty name ends without a message;
    // a failed write shows the chosen name in an error box.
    const QString name = ChooseSaveFile()(FWork->FileName(), raster->PicFormatStr());
    if (!name.isEmpty() && !raster->SaveToFile(name))
        ErrorBoxTextFmt(QStringLiteral("%S"), {name});
}

void TF_PictureProp::UpdateClick()
{
    if (FWork->FileName().isEmpty())
        return;
    auto *preview = static_cast<TPicturePreview *>(Preview);
    preview->Held = true;
    FWaitPanel->adjustSize();
    // A label of 100 by 20 becomes 140 by 40 and, in a preview of 320 by 240, is placed at (90,
    // 100).
    FWaitPanel->resize(FWaitPanel->width() + 40, FWaitPanel->height() + 20);
    FWaitPanel->move((Preview->width() - FWaitPanel->width()) / 2, (Preview->height() - FWaitPanel->height()) / 2);
    FWaitPanel->show();
    // repaint() draws at once; update() would only queue the paint, and the reload below runs
    // before the event loop gets to it.
    FWaitPanel->repaint();
    FWork->ReloadFromFile();
    FWaitPanel->hide();
    preview->Held = false;
    PreviewChanged();
}

void TF_PictureProp::ManageClick()
{
    // The first call tests whether a hook is installed, the second fetches it again to run it on
    // the copy.
    if (PreparePicture() && PreparePicture()(*FWork))
        PreviewChanged();
}

void TF_PictureProp::CorrectClick()
{
    // Covers direct calls of this public method, since a disabled button sends no clicks.
    if (!Btn_Correct->isEnabled())
        return;
    if (CorrectPicture() && CorrectPicture()(*FWork))
        PreviewChanged();
}

void TF_PictureProp::ApplyToPicture()
{
    if (!FPicture)
        return;
    // Kept aside because the copy below overwrites it, and the working copy may have been moved by
    // FitIntoDrawingArea.
    const QPoint position(FPicture->GetX(), FPicture->GetY());
    CopyPictureInto(*FWork, *FPicture);
    FPicture->SetX(position.x());
    FPicture->SetY(position.y());
    // Comes after the position is back: the new graphic may be larger than the old one and reach
    // out of the drawing area from there.
    FPicture->KeepInDrawingArea();
    if (TRIPImage *raster = FPicture->Raster())
        raster->DropDisplayCopy();
}

void TF_PictureProp::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    Preview->setFocus();
}

void TF_PictureProp::closeEvent(QCloseEvent *event)
{
    // The base class decides first. After a refused close the window goes on working, so its
    // record must stay linked.
    TdxBar_Form::closeEvent(event);
    if (!event->isAccepted())
        return;
    SaveFormPlacement(this, skUserVersion);
    if (TQXDBRecord *record = Record(); record && record->LinkedObject() == FWork.get())
        record->LinkObjectQuiet(nullptr);
}

bool ShowPictureProperties(TPictureObject &picture)
{
    // The dialog object has to live until ApplyToPicture has run, as the result is held in its
    // working copy.
    TF_PictureProp dialog(&picture);
    if (dialog.ShowModal() != mrOk)
        return false;
    dialog.ApplyToPicture();
    return true;
}
