/*
 * Lets the user set the scale, resolution, pixel type and quality of a picture glued from several
 * sheets, look at a preview and accept it. The editors are bound to the fields of the module's
 * R_Picture record, and the hooked fields report changes to SizeChanged, which has the module
 * recompute and then reads back what to show or enable. The module holds the preview drawing and
 * the result, so it has to outlive the window. Accepting builds the preview once more in
 * CloseQuery. InstallGluerWindows joins the steps: placing the sheets, this window, then copying
 * the result into the caller's picture.
 */
#include "graph/gui/GlueResult.h"

#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/forms/ApplProgress.h"
#include "graph/module/DM_Graph.h"
#include "graph/pictures/PictureObject.h"
#include "graph/module/DM_GraphPictureManager.h"
#include "graph/module/DM_GraphPicturesGluer.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "graph/gui/GraphPicturesGluer.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/PictureProp.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QString Text(qint64 number) { return LoadNumberedText(number); }

// Returns the widget with its own type, so that it can be created, named and stored in one
// expression.
template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Searches the fields by object name and gives null when there is none. The threshold, size
// warning and update fields are used below without a check, so the record must contain them.
TCustomQXField *FieldOf(const TQXDBRecord *record, const char *name)
{
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (record->GetField(i)->objectName() == QLatin1String(name))
            return record->GetField(i);
    return nullptr;
}

} // namespace

TF_GlueResult::TF_GlueResult(TDM_GraphPictureManager *module, std::vector<TPictureForGlueObject *> sheets,
                             QObject *owner)
    : TdxBar_Form(owner), FModule(module), FSheets(std::move(sheets))
{
    setObjectName(QStringLiteral("F_GlueResult"));
    setWindowTitle(Text(47205));
    auto *main = new QHBoxLayout(this);
    Preview = Named(new QWidget(this), "Preview");
    Preview->setMinimumSize(360, 270);
    F_DrawWnd = new TF_DrawWnd(Preview);
    F_DrawWnd->EmbedInto(Preview);
    DrawWnd = F_DrawWnd->DrawWindow;
    // The configuration and the drawing are borrowed from the module; the destructor detaches them
    // again.
    DrawWnd->SetDrawConfig(FModule->PreviewDrawWndConfig());
    DrawWnd->SetPicture(FModule->PreviewVectPicture());
    main->addWidget(Preview, 1);
    auto *right = new QVBoxLayout;
    auto *grid = new QGridLayout;
    int row = 0;
    TQXDBRecord *record = FModule->R_Picture;
    // Puts the caption into the current grid row without moving on; lookUp and edit raise row once
    // their last widget is placed.
    const auto caption = [&](const char *field) {
        TCustomQXField *f = FieldOf(record, field);
        grid->addWidget(new QLabel(f ? f->GetCaption() : QString(), this), row, 0);
        return f;
    };
    const auto lookUp = [&](TQXDBLookUpComboBox *&box, const char *field, const char *name) {
        TCustomQXField *f = caption(field);
        box = Named(new TQXDBLookUpComboBox(this), name);
        box->SetBoundField(f);
        grid->addWidget(box, row++, 1, 1, 2);
    };
    // An edit leaves the third column for the field's units, where a look-up box spans both
    // columns.
    const auto edit = [&](TQXDBEdit *&box, const char *field, const char *name) {
        TCustomQXField *f = caption(field);
        box = Named(new TQXDBEdit(this), name);
        box->SetBoundField(f);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(f ? f->GetUnits() : QString(), this), row++, 2);
    };
    lookUp(CB_Quality, "PF_DestinationQuality", "CB_Quality");
    edit(ED_DestinationScale, "PF_DestinationScale", "ED_DestinationScale");
    edit(ED_OriginalScale, "PF_OriginalScale", "ED_OriginalScale");
    edit(ED_Resolution, "PF_YRes", "ED_Resolution");
    lookUp(CB_PixelType, "PF_PixelType", "CB_PixelType");
    edit(ED_Threshold, "PF_ThresholdLevel", "ED_Threshold");
    TB_Threshold = Named(new QSlider(Qt::Horizontal, this), "TB_Threshold");
    TB_Threshold->setRange(1, 254);
    grid->addWidget(TB_Threshold, row++, 1, 1, 2);
    edit(ED_Size, "PF_ImageSize", "ED_Size");
    right->addLayout(grid);
    L_SizeWarning = Named(new QLabel(Text(47145), this), "L_SizeWarning");
    L_SizeWarning->setWordWrap(true);
    L_SizeWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    right->addWidget(L_SizeWarning);
    Btn_Update = Named(new QPushButton(Text(47146), this), "Btn_Update");
    right->addWidget(Btn_Update);
    right->addStretch(1);
    auto *closing = new QHBoxLayout;
    Btn_Ok = Named(new QPushButton(Text(47179), this), "Btn_Ok");
    Btn_Cancel = Named(new QPushButton(Text(47180), this), "Btn_Cancel");
    closing->addWidget(Btn_Ok);
    closing->addWidget(Btn_Cancel);
    right->addLayout(closing);
    main->addLayout(right);

    TCustomQXField *threshold = FieldOf(record, "PF_ThresholdLevel");
    // The slider is set before it is connected, so the starting position is not written back to
    // the field. The slider cuts the value to 1 to 254, and a stored 0 would otherwise become 1
    // just by opening the window.
    TB_Threshold->setValue(threshold->GetAsInteger());
    connect(TB_Threshold, &QSlider::valueChanged, this, [threshold](int v) { threshold->SetAsInteger(v); });
    connect(Btn_Update, &QPushButton::clicked, this, [this] { UpdatePreview(); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    for (const char *name : {"PF_PixelType", "PF_DestinationQuality", "PF_OriginalScale", "PF_DestinationScale",
                             "PF_ThresholdLevel"})
        if (TCustomQXField *f = FieldOf(record, name)) {
            // The handler already in the field is kept and called first. The fields belong to the
            // record and not to this window, so the hook checks through guard that the window
            // still exists before using it.
            auto previous = f->OnChange;
            f->OnChange = [this, previous, guard = QPointer<TF_GlueResult>(this)](TCustomQXField *sender) {
                if (previous)
                    previous(sender);
                if (guard)
                    SizeChanged();
            };
        }

    // The result record starts from the sheets, lowered until it fits.
    FModule->Union = TDM_GraphPictureManager::UnionOf(FSheets);
    qint32 lowest = 0;
    // Fills in HighestDpi, which LowerUntilFits needs below together with Union; lowest is there
    // only because the call asks for it.
    TDM_GraphPictureManager::SheetResolutions(FSheets, FModule->HighestDpi, lowest);
    // The values are lowered in a local copy, so they reach the record only through SetValues.
    TGlueResultValues values = FModule->Values();
    TDM_GraphPictureManager::LowerUntilFits(values, FModule->Union, FModule->HighestDpi);
    FModule->SetValues(values);
    SizeChanged();
    // Opened from a picture's properties dialog, the dialog keeps its default place.
    if (!owner || owner->objectName() != QLatin1String("F_PictureProp"))
        LoadFormPlacement(this, skUserVersion);
}

// The fields outlive the window, so their hooks are replaced by ones that know only the module;
// changes made later still have the resolution data recomputed. The drawing window lets go of the
// module's objects first.
TF_GlueResult::~TF_GlueResult()
{
    DrawWnd->SetPicture(nullptr);
    DrawWnd->SetDrawConfig(nullptr);
    if (!FModule)
        return;
    for (const char *name : {"PF_PixelType", "PF_DestinationQuality", "PF_OriginalScale", "PF_DestinationScale",
                             "PF_ThresholdLevel"})
        if (TCustomQXField *f = FieldOf(FModule->R_Picture, name))
            f->OnChange = [module = FModule](TCustomQXField *) {
                if (module)
                    module->ResolutionDataChange();
            };
    SaveFormPlacement(this, skUserVersion);
}

void TF_GlueResult::SizeChanged()
{
    if (!FModule)
        return;
    // The module has to recompute first, because the visible and enabled states read below come
    // from its record. The threshold's edit and slider are switched together.
    FModule->ResolutionDataChange();
    L_SizeWarning->setVisible(FieldOf(FModule->R_Picture, "PFL_PictureSizeWarning")->GetVisible());
    Btn_Update->setEnabled(FieldOf(FModule->R_Picture, "PF_PictureUpdate")->GetEnabled());
    const bool threshold = FieldOf(FModule->R_Picture, "PF_ThresholdLevel")->GetEnabled();
    ED_Threshold->setEnabled(threshold);
    TB_Threshold->setEnabled(threshold);
}

TPictureObject *TF_GlueResult::Result() const { return FModule ? FModule->PreviewResult(false) : nullptr; }

void TF_GlueResult::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // The zoom is set on showing, as the preview has no final size while the constructor runs.
    DrawWnd->ZoomToExtents(0.02);
}

// Builds the preview from the sheets with the record's current values and tells whether that
// worked. The states and the view are refreshed after a failure too, so the window matches what
// the module then holds.
bool TF_GlueResult::UpdatePreview()
{
    if (!FModule)
        return false;
    TWaitCursor wait;
    ApplProgress().Start(Text(TDM_GraphPicturesGluer::KUpdateProgressText));
    // The callback just passes the percentage on to the progress display and answers true at each
    // step.
    const bool ok = FModule->UpdatePreview(FSheets, [](qint32 percent) {
        ApplProgress().SetPosition(percent);
        return true;
    });
    ApplProgress().Finish();
    SizeChanged();
    DrawWnd->ZoomToExtents(0.02);
    DrawWnd->Repaint();
    return ok;
}

// On OK the preview is built again, so values changed since the last update are in the result. If
// that fails or leaves no graphic, OK turns into Cancel and the window closes all the same;
// otherwise the result is converted to TIF.
bool TF_GlueResult::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    if (!UpdatePreview() || !Result() || !Result()->HasGraphic())
        SetModalResult(mrCancel);
    else
        Result()->ConvertFormat(pfTIF);
    return true;
}

// Sets the two functions through which other code opens these windows, so it must run before they
// are called.
void InstallGluerWindows()
{
    PicturePropertiesDialog() = [](TPictureObject &picture) { return ShowPictureProperties(picture); };
    GluePicture() = [](TPictureObject &picture) {
        TDM_GraphPicturesGluer gluer;
        // A manager is made here only when the program has none. It is declared before the
        // windows, so it is destroyed after them; the result window's destructor still uses it.
        std::unique_ptr<TDM_GraphPictureManager> own;
        TDM_GraphPictureManager *manager = DM_GraphPictureManager();
        if (!manager) {
            own = std::make_unique<TDM_GraphPictureManager>();
            manager = own.get();
        }
        TF_GraphPicturesGluer window(&gluer);
        // Cancelling, or closing with no sheet placed, ends here with the caller's picture
        // unchanged.
        if (window.ShowModal() != mrOk || gluer.Placed().empty())
            return false;
        TF_GlueResult result(manager, gluer.PlacedSheets());
        // The result is checked again after the window closes, since CloseQuery may have turned OK
        // into Cancel.
        const bool ok = result.ShowModal() == mrOk && result.Result() && result.Result()->HasGraphic();
        if (ok)
            CopyPictureInto(*result.Result(), picture);
        // The preview is cleared only after the copy, because the result is part of it. This
        // happens after a cancel as well, so no old preview stays in a shared manager.
        manager->ClearPreview();
        return ok;
    };
}
