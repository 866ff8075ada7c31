/*
 * Lets the user correct one picture object in a dialog: scale, straighten, crop, flip, mirror,
 * turn or convert it. The picture lies on a frozen layer of a private drawing, and a second layer
 * holds the line or crop frame of the command under way. StartCommand runs flips, mirrors and
 * quarter turns at once and leaves the others waiting for ExecuteCommand, which reads that layer
 * and the parameter boxes. A successful one ends in AfterChange, while CancelCommand empties the
 * layer and resets the selection modes. On closing, done restores the picture's colour mode and
 * releases the tool state taken at construction.
 */
#include "graph/gui/F_PicMan.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_Rip.h"
#include "graph/module/DM_Graph.h"
#include "graph/pictures/CropObject.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/pictures/PicManCommands.h"
#include "graph/pictures/PictureObject.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QTimer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr qint32 KMagnifierSize = 180;

struct TButtonInfo {
    const char *Name;
    qint64 Text;
};
// The index is the command code: the buttons pass it to StartCommand and UpdateControls reads the
// caption of FExecute by it, so the rows must stay in the order of the pm codes. Row 0 cancels
// instead of starting a command.
const TButtonInfo KButtons[11] = {{"M_DrawSelect", 27451}, {"M_ScaleH", 27441}, {"M_ScaleV", 27442},
                                  {"M_AlignH", 27443},     {"M_AlignV", 27444}, {"M_Crop", 27445},
                                  {"M_Flip", 27446},       {"M_Mirror", 27447}, {"M_Rotate", 27448},
                                  {"M_Left", 27449},       {"M_Right", 27450}};

// Relies on the line commands having consecutive codes, from pmScaleH to pmAlignV.
bool UsesLine(qint32 code) { return code >= TF_PicMan::pmScaleH && code <= TF_PicMan::pmAlignV; }

qint32 MagnifierZoom()
{
    TDM_Graph *module = DM_Graph();
    if (!module)
        return 300;
    TCustomQXField *field = module->Field(module->R_GlobalDrawConfig, "PF_PictureGlueDefaultZoomScale");
    const qint32 zoom = field ? field->GetAsInteger() : 0;
    // Never zero or negative, since CentreMagnifier divides by the result.
    return zoom > 0 ? zoom : 300;
}

} // namespace

TF_PicMan::TF_PicMan(TPictureObject *picture, QWidget *parent)
    : QDialog(parent), FPicture(picture), FToolState(std::make_unique<TDrawToolStateScope>())
{
    setObjectName(QStringLiteral("F_PicMan"));
    BuildWindow();
    // Under a parent named F_PictureProp the placement is neither loaded here nor saved in done;
    // the two conditions must stay alike.
    if (!parent || parent->objectName() != QLatin1String("F_PictureProp"))
        LoadFormPlacement(this, skUserVersion);
    FConfig->SetShowGrid(ReadSettingBool(QStringLiteral("ControlSize\\F_PicMan"), QStringLiteral("Grid"), skUserVersion,
                                       false));
    if (FPicture) {
        // The picture is shown in colour mode 1 while it is edited; done puts the old value back.
        FSavedColorMode = FPicture->ColorModeF;
        FPicture->ColorModeF = 1;
        FPicture->FitIntoDrawingArea();
        FPictureLayer->AddObject(FPicture);
        setWindowTitle(LoadNumberedText(27440).section(QLatin1Char('-'), 0, 0).trimmed() + QStringLiteral(" - ") +
                       TRIPImage::FormatDescription(FPicture->GetPicFormat()));
    }
    GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
    FDrawWnd->ZoomToExtents(0.02);
    UpdateControls();
}

void TF_PicMan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The constructor zoomed before the layout had given the window its real size, so the zoom is
    // repeated from the event loop. With this as context the call is dropped if the dialog is gone
    // by then.
    QTimer::singleShot(0, this, [this] {
        FDrawWnd->ZoomToExtents(0.02);
        FDrawWnd->Repaint();
    });
}

TF_PicMan::~TF_PicMan()
{
    ClearCommandLayer();
    // The picture belongs to the caller and outlives the dialog, so it leaves the layer before the
    // private drawing is destroyed.
    if (FPicture && FPicture->GetLayer() == FPictureLayer)
        FPictureLayer->RemoveObject(FPicture);
    // FDrawing is a member and is destroyed before the child windows, which Qt deletes in the base
    // destructor; they must not keep pointing to it.
    for (TDrawWnd *wnd : {FDrawWnd, FStartZoom, FEndZoom})
        wnd->SetPicture(nullptr);
}

void TF_PicMan::BuildWindow()
{
    resize(1000, 680);
    FConfig = std::make_unique<TDrawWndConfig>();
    FConfig->SetSnapOn(false);
    FDrawing = std::make_unique<TVectPicture>();
    FDrawing->SetXLimit(TPictureObject::KLimit);
    FDrawing->SetYLimit(TPictureObject::KLimit);
    FPictureLayer = new TLayer();
    FPictureLayer->SetName(LoadNumberedText(2708));
    FPictureLayer->SetFrozen(true);
    FDrawing->AddLayer(FPictureLayer);
    FCommandLayer = new TLayer();
    FCommandLayer->SetName(LoadNumberedText(2707));
    FCommandLayer->SetPenColor(0);
    FCommandLayer->SetPenWidth(0);
    FCommandLayer->SetPenStyle(2);
    FDrawing->AddLayer(FCommandLayer);
    FDrawing->SetCurLayer(FCommandLayer);

    auto *main = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    for (int code = 0; code <= 10; ++code) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(KButtons[code].Name));
        b->setText(LoadNumberedText(KButtons[code].Text));
        connect(b, &QToolButton::clicked, this, [this, code] {
            if (code == 0)
                CancelCommand();
            else
                StartCommand(code);
        });
        bar->addWidget(b);
        FButtons[code] = b;
    }
    new QShortcut(QKeySequence(Qt::Key_Delete), this, [this] { CancelCommand(); });
    FToJpg = new QPushButton(LoadNumberedText(27455), this);
    FToJpg->setObjectName(QStringLiteral("BB_ToJPG"));
    FToTif = new QPushButton(LoadNumberedText(27456), this);
    FToTif->setObjectName(QStringLiteral("BB_ToTIF"));
    for (auto [pictureButton, pictureFormat] : {std::pair{FToJpg, quint8(pfJPG)}, std::pair{FToTif, quint8(pfTIF)}}) {
        // Plain copies, because a lambda cannot capture structured bindings before C++20.
        QPushButton *button = pictureButton;
        const quint8 format = pictureFormat;
        // Push buttons in a QDialog are auto-default, so Enter in a number box could otherwise
        // start a conversion.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, button, format] {
            TWaitCursor wait;
            if (FPicture && FPicture->ConvertFormat(format)) {
                button->setEnabled(false);
                setWindowTitle(windowTitle().section(QStringLiteral(" - "), 0, 0) + QStringLiteral(" - ") +
                               TRIPImage::FormatDescription(FPicture->GetPicFormat()));
                FDrawWnd->Repaint();
            }
        });
        bar->addWidget(button);
    }
    bar->addStretch();
    main->addLayout(bar);

    auto *params = new QHBoxLayout();
    FHLabel = new QLabel(LoadNumberedText(27452), this);
    FHDim = new QDoubleSpinBox(this);
    FHDim->setObjectName(QStringLiteral("PF_HDim"));
    FVLabel = new QLabel(LoadNumberedText(27453), this);
    FVDim = new QDoubleSpinBox(this);
    FVDim->setObjectName(QStringLiteral("PF_VDim"));
    for (QDoubleSpinBox *dim : {FHDim, FVDim}) {
        dim->setRange(0.5, 320);
        dim->setDecimals(2);
        dim->setSuffix(QStringLiteral(" m"));
        dim->setValue(1);
    }
    FScaleProp = new QCheckBox(LoadNumberedText(27454), this);
    FScaleProp->setObjectName(QStringLiteral("PF_ScaleProp"));
    FScaleProp->setChecked(true);
    FAngleLabel = new QLabel(LoadNumberedText(27421), this);
    FAngle = new QDoubleSpinBox(this);
    FAngle->setObjectName(QStringLiteral("PF_Angle"));
    FAngle->setRange(-360, 360);
    FAngle->setDecimals(1);
    FAngle->setSuffix(QStringLiteral("°"));
    FAngle->setValue(0);
    FExecute = new QPushButton(this);
    FExecute->setObjectName(QStringLiteral("act_ExecuteCommand"));
    FExecute->setAutoDefault(false);
    connect(FExecute, &QPushButton::clicked, this, [this] { ExecuteCommand(); });
    for (QWidget *w : std::initializer_list<QWidget *>{FHLabel, FHDim, FVLabel, FVDim, FScaleProp, FAngleLabel, FAngle,
                                                       FExecute})
        params->addWidget(w);
    params->addStretch();
    main->addLayout(params);

    auto *body = new QHBoxLayout();
    FDrawWnd = new TDrawWnd(this);
    FDrawWnd->setObjectName(QStringLiteral("DrawWnd"));
    FDrawWnd->SetDrawConfig(FConfig.get());
    FDrawWnd->SetPicture(FDrawing.get());
    FDrawWnd->Tools().OnGetNewGraphObject = [this](TVectPicture *, quint8, QPoint point, TLayer *&layer,
                                                   TGraphObject *&object, bool &extended) {
        object = NewObject(point);
        layer = object ? FCommandLayer : nullptr;
        extended = false;
    };
    // A line drawn with the mouse: the magnifiers follow its ends, "Wykonaj" becomes possible.
    FDrawWnd->OnPaint = [this](TDrawWnd *, QPainter &) {
        // PlaceLine does this itself; for a line pulled with the mouse, the repaint is where the
        // dialog learns of it.
        if (UsesLine(FCommand) && CommandLine()) {
            FExecute->setEnabled(true);
            UpdateMagnifiers();
        }
    };
    body->addWidget(FDrawWnd, 1);
    // Moves must arrive with no button pressed too, or FollowMouse could not guide the user to the
    // starting point.
    FDrawWnd->viewport()->setMouseTracking(true);
    FDrawWnd->viewport()->installEventFilter(this);
    FMagnifiers = new QWidget(this);
    auto *zooms = new QVBoxLayout(FMagnifiers);
    zooms->setContentsMargins(0, 0, 0, 0);
    const auto magnifier = [this, zooms](const char *name, qint64 title) {
        zooms->addWidget(new QLabel(LoadNumberedText(title), FMagnifiers));
        auto *wnd = new TDrawWnd(FMagnifiers);
        wnd->setObjectName(QString::fromLatin1(name));
        wnd->setFixedSize(KMagnifierSize, KMagnifierSize);
        wnd->SetDrawConfig(FConfig.get());
        wnd->SetPicture(FDrawing.get());
        wnd->SetDisplayStyle(TDrawWnd::ds_ViewOnly);
        zooms->addWidget(wnd);
        return wnd;
    };
    FStartZoom = magnifier("DrawWnd_BasePictureZoom", 27457);
    FEndZoom = magnifier("DrawWnd_AddedPictureZoom", 27458);
    zooms->addStretch();
    body->addWidget(FMagnifiers);
    main->addLayout(body, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
}

// ------------------------------------------------------------------ commands

TGraphObject *TF_PicMan::NewObject(const QPoint &point)
{
    if (!UsesLine(FCommand))
        return nullptr;
    // A command has at most one line: the earlier one is deleted before a new one, with both ends
    // at the given point, is returned.
    ClearCommandLayer();
    GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
    auto *line = new TPicManCommandObject(point.x(), point.y(), point.x(), point.y(), quint8(FCommand));
    return line;
}

// Sets the line from known end points instead of the mouse. Returns null and changes nothing
// unless a line command is active. The returned pointer is valid only until the next
// ClearCommandLayer, which deletes the line.
TPicManCommandObject *TF_PicMan::PlaceLine(const QPoint &start, const QPoint &end)
{
    if (!UsesLine(FCommand))
        return nullptr;
    ClearCommandLayer();
    auto *line = new TPicManCommandObject(start.x(), start.y(), end.x(), end.y(), quint8(FCommand));
    FCommandLayer->AddObject(line);
    UpdateControls();
    UpdateMagnifiers();
    FDrawWnd->Repaint();
    return line;
}

TPicManCommandObject *TF_PicMan::CommandLine() const
{
    for (qint32 i = 0; i < FCommandLayer->Count(); ++i)
        if (auto *line = dynamic_cast<TPicManCommandObject *>(FCommandLayer->At(i)))
            return line;
    return nullptr;
}

TCropObject *TF_PicMan::CropFrame() const
{
    for (qint32 i = 0; i < FCommandLayer->Count(); ++i)
        if (auto *frame = dynamic_cast<TCropObject *>(FCommandLayer->At(i)))
            return frame;
    return nullptr;
}

void TF_PicMan::ClearCommandLayer()
{
    if (!FDrawing || !FCommandLayer)
        return;
    // Deselecting comes first, as StartCommand selects the crop frame and the selection must not
    // keep a pointer to a deleted object.
    FDrawing->DeselectAll(nullptr, false);
    // Collected first, because removing objects while counting up would shift the rest and skip
    // some.
    std::vector<TGraphObject *> objects;
    for (qint32 i = 0; i < FCommandLayer->Count(); ++i)
        objects.push_back(FCommandLayer->At(i));
    for (TGraphObject *object : objects) {
        FCommandLayer->RemoveObject(object, true);
        delete object;
    }
}

void TF_PicMan::StartCommand(qint32 code)
{
    // Whatever was under way is dropped first, so the layer does not mix objects of two commands.
    // Without a picture the dialog then stays with no command.
    CancelCommand();
    if (!FPicture)
        return;
    FCommand = code;
    switch (code) {
    case pmFlip:
    case pmMirror:
    case pmLeft:
    case pmRight: {
        GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
        TWaitCursor wait;
        const bool changed = code == pmFlip     ? PicManFlip(*FPicture)
                             : code == pmMirror ? PicManMirror(*FPicture)
                                                : PicManTurnQuarter(*FPicture, code == pmRight);
        // These commands take no parameters and have already run, so nothing stays pending and
        // UpdateControls hides FExecute.
        FCommand = pmNone;
        // A quarter turn swaps width and height, so the old zoom may no longer fit.
        if (changed && (code == pmLeft || code == pmRight))
            FDrawWnd->ZoomToExtents(0.02);
        FDrawWnd->Repaint();
        break;
    }
    case pmCrop: {
        GlobalDrawConfig().SetCropSelMode(true);
        // The frame starts on the picture's inner part; its grips size it.
        const qint32 w = std::abs(FPicture->GetDX()), h = std::abs(FPicture->GetDY());
        const qint32 x = std::min(FPicture->GetX(), FPicture->GetEndX()), y = std::min(FPicture->GetY(), FPicture->GetEndY());
        // Leaves a tenth free on each side: a picture 1000 wide starting at x = 0 gets a frame
        // from 100 to 900.
        auto *frame = new TCropObject(x + w / 10, y + h / 10, w * 8 / 10, h * 8 / 10, FPicture, false);
        frame->Normalize();
        FCommandLayer->AddObject(frame);
        FDrawing->Select(frame, false);
        break;
    }
    case pmRotate: break;
    // From the buttons only the line commands get here; their line comes later, from NewObject or
    // PlaceLine.
    default: GlobalDrawConfig().SetSelMode(25); break;
    }
    UpdateControls();
}

void TF_PicMan::CancelCommand()
{
    ClearCommandLayer();
    GlobalDrawConfig().SetCropSelMode(false);
    GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
    FCommand = pmNone;
    UpdateControls();
    if (FDrawWnd)
        FDrawWnd->Repaint();
}

bool TF_PicMan::ExecuteCommand()
{
    if (!FPicture)
        return false;
    TWaitCursor wait;
    bool changed = false;
    TPicManCommandObject *line = CommandLine();
    switch (FCommand) {
    case pmScaleH:
        // Horizontal scaling uses the line's extent in x with FHDim, vertical scaling its extent
        // in y with FVDim. A slanted line counts only with that component: from (0, 0) to (400,
        // 30) it gives 400 here and 30 below.
        changed = line && PicManScale(*FPicture, line->GetDX(), false, FHDim->value(), FScaleProp->isChecked());
        break;
    case pmScaleV:
        changed = line && PicManScale(*FPicture, line->GetDY(), true, FVDim->value(), FScaleProp->isChecked());
        break;
    case pmAlignH:
    case pmAlignV:
        changed = line && PicManStraighten(*FPicture, line->GetDX(), line->GetDY(), FCommand == pmAlignV);
        break;
    case pmCrop:
        changed = CropFrame() && PicManCrop(*FPicture, *CropFrame());
        break;
    case pmRotate: changed = PicManTurn(*FPicture, FAngle->value()); break;
    default: break;
    }
    // A command that changed nothing stays active with its line or frame, so it can be adjusted
    // and tried again. After a change, line must not be used any more, as AfterChange deletes it.
    if (changed)
        AfterChange();
    return changed;
}

void TF_PicMan::AfterChange()
{
    // The command objects were placed for the picture's former geometry, so they go first; the
    // zoom comes last, once the picture has its new place.
    CancelCommand();
    PicManPlaceAfterCommand(*FPicture);
    FDrawWnd->ZoomToExtents(0.02);
    FDrawWnd->Repaint();
}

void TF_PicMan::SetLength(double metres)
{
    // Both boxes are filled, so the value serves either scale command. They clamp to 0.5 to 320
    // and round to two decimals: 0.2 becomes 0.5.
    FHDim->setValue(metres);
    FVDim->setValue(metres);
}

// The box clamps to -360 to 360 and does not wrap: 400 becomes 360, not 40.
void TF_PicMan::SetAngle(double degrees) { FAngle->setValue(degrees); }

void TF_PicMan::SetProportional(bool on) { FScaleProp->setChecked(on); }

void TF_PicMan::UpdateControls()
{
    const bool raster = FPicture && FPicture->Raster();
    for (qint32 code : {pmAlignH, pmAlignV, pmCrop, pmRotate, pmLeft, pmRight})
        FButtons[code]->setEnabled(raster);
    FHLabel->setVisible(FCommand == pmScaleH);
    FHDim->setVisible(FCommand == pmScaleH);
    FVLabel->setVisible(FCommand == pmScaleV);
    FVDim->setVisible(FCommand == pmScaleV);
    FScaleProp->setVisible(FCommand == pmScaleH || FCommand == pmScaleV);
    FAngleLabel->setVisible(FCommand == pmRotate);
    FAngle->setVisible(FCommand == pmRotate);
    FExecute->setVisible(FCommand != pmNone);
    if (FCommand > 0 && FCommand <= 10)
        FExecute->setText(LoadNumberedText(2709) + QLatin1Char(' ') + LoadNumberedText(KButtons[FCommand].Text));
    // Turning needs just the angle; the other pending commands first need their line or frame on
    // the layer.
    FExecute->setEnabled(FCommand == pmRotate || FCommandLayer->Count() > 0);
    FMagnifiers->setVisible(UsesLine(FCommand));
    // Without a picture the format is 0, which is in neither list, so both buttons go off. The
    // lists differ only in 5, which enables JPG alone, and 6, which enables TIF alone.
    const quint8 format = FPicture ? FPicture->GetPicFormat() : 0;
    FToJpg->setEnabled(format == 3 || format == 4 || format == 5 || format == 7 || format == 8);
    FToTif->setEnabled(format == 3 || format == 4 || format == 6 || format == 7 || format == 8);
}

void TF_PicMan::CentreMagnifier(TDrawWnd *magnifier, const QPoint &point)
{
    const double zoom = MagnifierZoom() / 100.0;
    // Half the view in drawing units: at 300 per cent 180 / 3 / 2 = 30, so 60 units fill the 180
    // pixels.
    const qint32 half = qRound(KMagnifierSize / zoom / 2);
    magnifier->Tools().ShowRect(TDrawRect{point.x() - half, point.y() - half, point.x() + half, point.y() + half});
}

void TF_PicMan::UpdateMagnifiers()
{
    TPicManCommandObject *line = CommandLine();
    if (!line)
        return;
    CentreMagnifier(FStartZoom, QPoint(line->GetX(), line->GetY()));
    CentreMagnifier(FEndZoom, QPoint(line->GetEndX(), line->GetEndY()));
}

void TF_PicMan::FollowMouse(const QPoint &point)
{
    // Until a line exists the start magnifier shows the spot under the mouse, to help set the
    // first end; afterwards UpdateMagnifiers keeps it on the line's start.
    if (UsesLine(FCommand) && !CommandLine())
        CentreMagnifier(FStartZoom, point);
}

bool TF_PicMan::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still passed on, so drawing with the mouse works as usual.
    if (event->type() == QEvent::MouseMove && FDrawWnd && watched == FDrawWnd->viewport())
        FollowMouse(FDrawWnd->Tools().ClientToDrawing(static_cast<QMouseEvent *>(event)->position().toPoint()));
    return QDialog::eventFilter(watched, event);
}

// QDialog brings both accept and reject through here, so the settings and the colour mode are
// dealt with whichever button closes the dialog.
void TF_PicMan::done(int result)
{
    CancelCommand();
    WriteSettingBool(FConfig->GetShowGrid(), QStringLiteral("ControlSize\\F_PicMan"), QStringLiteral("Grid"),
                     skUserVersion);
    if (!parent() || parent()->objectName() != QLatin1String("F_PictureProp"))
        SaveFormPlacement(this, skUserVersion);
    if (FPicture)
        FPicture->ColorModeF = FSavedColorMode;
    // A picture without a graphic is not accepted even on OK, so the caller of exec sees a
    // rejection.
    if (!FPicture || !FPicture->HasGraphic())
        result = QDialog::Rejected;
    // Released only after CancelCommand has made its last change to the selection modes, and
    // before the dialog finishes.
    FToolState.reset();
    QDialog::done(result);
}

// ------------------------------------------------------------------ installation

void InstallPictureWindows()
{
    PictureWindows().Correct = [](TPictureObject &copy) {
        TF_Rip window(&copy);
        return window.exec() == QDialog::Accepted;
    };
    // The commands change the passed object directly and rejecting the dialog does not undo them,
    // so on a false result the caller has to discard its copy.
    PictureWindows().Prepare = [](TPictureObject &copy) {
        TF_PicMan window(&copy);
        return window.exec() == QDialog::Accepted;
    };
}
