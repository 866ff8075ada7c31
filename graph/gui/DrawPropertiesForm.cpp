/*
 * Builds a tabbed dialog over two settings records, one for the window it was opened on and one
 * for the whole editor, and hands the result to the drawing on OK. The window record is linked to
 * that window's settings before the bound controls are made, since they take kind and value from
 * its fields. AddControl lists each control under its field name, and defaults, checking and
 * writing go through that list. CloseQuery checks, writes, then sets the layer and tells the
 * views. Unbind returns the record to its earlier link on an accepted close, or at the latest in
 * the destructor.
 */
#include "graph/gui/DrawPropertiesForm.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/forms/BarFormButtons.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawSettingsLinks.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Serves both the form's help context and the Help button, so the two must stay the same topic.
constexpr int KHelpContext = 62180;
QString Text(qint64 number) { return LoadNumberedText(number); }
// Red sits in the lowest byte, then green, then blue: 65280 (0x00FF00) is pure green, and 16776960
// (0xFFFF00) is green with blue, that is cyan.
QColor ColorOf(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// Returns the widget in its own type, so that creating, naming and storing it in a typed member
// fit in one expression.
template <class T> T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Answers null when there is no graph module; AddControl then makes no control for the field.
TCustomQXField *SettingsField(const char *name, bool window)
{
    TDM_Graph *module = DM_Graph();
    return module ? module->Field(window ? module->R_DrawWndConfig : module->R_GlobalDrawConfig, name) : nullptr;
}

// The frame is drawn one pixel smaller than the pixmap because drawRect with a one-pixel pen
// reaches one pixel past the given width and height. On a 14-pixel swatch the right edge falls on
// column 13; without the adjustment it would fall on 14 and be cut off.
QPixmap Swatch(qint32 color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(ColorOf(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

// The fields each page shows: window settings first (true), then editor-wide ones.
struct TShownField {
    // The full field name; AddControl drops its first three characters to name the widget.
    const char *Name;
    // True takes the field from the window record, false from the editor-wide one.
    bool Window;
};
// The order here is the order of the rows on the page. The names are matched as text by Control,
// so a name changed here must also change in SetDefaults and in the constructor's enabling lists,
// where an unknown name is passed over silently.
constexpr TShownField KDrawingPage[] = {
    {"PF_ShowGrid", true},      {"PF_Grid", true},          {"PF_SnapOn", true},
    {"PF_Snap", true},          {"PF_HRulerVisible", true}, {"PF_VRulerVisible", true},
    {"PF_ShowCords", true},     {"PF_Orto", false},         {"PF_ConnSupport", false},
    {"PF_DrawInsertingObject", false}, {"PF_ThreadCursor", false}, {"PF_SelInWindow", false},
    {"PF_SelCross", false},     {"PF_ContinuePipesDraw", false}};
// The constructor adds three more rows below these by hand, because they carry colour samples.
constexpr TShownField KColourPage[] = {
    {"PF_ThreadCursorColor", false},  {"PF_GridColor", false},           {"PF_MovingObjectColor", false},
    {"PF_MovingObjectPenStyle", false}, {"PF_SelectedObjectColor", false}, {"PF_FoundObjectColor", false},
    {"PF_FoundSelObjectColor", false}, {"PF_DefRipPaintMode", false}};
constexpr TShownField KOtherPage[] = {
    {"PF_GrayPrevPicture", true},      {"PF_GrayTypeEQPrevPicture", false}, {"PF_MinScreenTextHeigh", false},
    {"PF_MaxUndoLimit", false},        {"PF_SynchroDiagrams", false},       {"PF_SynchroPlans", false},
    {"PF_SynchroPictures", false},     {"PF_SynchroDataRes", false},        {"PF_ShowGraphObjectHint", false}};
} // namespace

// A null window is accepted: the editor-wide settings can still be edited, while the grid, ruler
// and layer controls are disabled.
TF_DrawProperties::TF_DrawProperties(TDrawWnd *window, QObject *owner)
    : TdxBar_Form(owner), FWindow(window), FLink(std::make_unique<TDrawWndConfigLink>())
{
    setObjectName(QStringLiteral("F_DrawProperties"));
    setWindowTitle(Text(7350));
    SetHelpContext(this, KHelpContext);
    CloseOnEscape = true;
    // The window record shows this window's own settings while the dialog is open.
    if (TDM_Graph *module = DM_Graph()) {
        // Remembered so that Unbind can put back whatever the record was linked to before the
        // dialog opened.
        FSavedLink = module->R_DrawWndConfig->LinkedObject();
        // Without settings of its own the window leaves the record's link untouched, and the null
        // Config later disables the grid and ruler controls.
        FLink->Config = window ? window->GetDrawConfig() : nullptr;
        if (FLink->Config)
            module->R_DrawWndConfig->LinkObject(FLink.get());
    }

    auto *layout = new QVBoxLayout(this);
    auto *layerRow = new QHBoxLayout;
    L_Layers = Named(new QLabel(Text(7351), this), QStringLiteral("L_Layers"));
    CBX_Layers = Named(new QComboBox(this), QStringLiteral("CBX_Layers"));
    CBX_Layers->setMinimumWidth(200);
    L_Layers->setBuddy(CBX_Layers);
    Btn_EditLayers = Named(new QPushButton(Text(7353), this), QStringLiteral("Btn_EditLayers"));
    layerRow->addWidget(L_Layers);
    layerRow->addWidget(CBX_Layers, 1);
    layerRow->addWidget(Btn_EditLayers);
    layout->addLayout(layerRow);

    PC_Pages = Named(new QTabWidget(this), QStringLiteral("PC_Pages"));
    layout->addWidget(PC_Pages, 1);
    // Fills a tab from a field table and hands the grid and the next free row back by reference,
    // so that the caller can append rows of its own beneath the table's.
    const auto page = [this](qint64 caption, const auto &fields, QGridLayout *&grid, int &row) {
        auto *widget = new QWidget(PC_Pages);
        grid = new QGridLayout(widget);
        row = 0;
        for (const TShownField &f : fields)
            AddControl(widget, grid, row, f.Name, f.Window);
        PC_Pages->addTab(widget, Text(caption));
        return widget;
    };
    QGridLayout *grid = nullptr;
    int row = 0;
    page(7355, KDrawingPage, grid, row);
    // The empty row after the last control takes the spare height, which keeps the rows together
    // at the top.
    grid->setRowStretch(row, 1);
    QWidget *colours = page(7356, KColourPage, grid, row);
    // The monochrome colour with its swatch, the grey levels with their samples.
    ED_DefMonoColor = static_cast<TQXDBEdit *>(AddControl(colours, grid, row, "PF_DefMonoColor", false));
    I_DefMonoColor = Named(new QLabel(colours), QStringLiteral("I_DefMonoColor"));
    I_DefMonoColor->setFixedSize(14, 14);
    // AddControl has already moved row on, so row - 1 puts the swatch beside the edit just made.
    grid->addWidget(I_DefMonoColor, row - 1, 2);
    // The cast relies on AddControl making an edit here, which it does for a field that is neither
    // boolean nor has a look-up list. Giving this field a look-up would make the cast wrong.
    ED_LightGrayLevel = static_cast<TQXDBEdit *>(AddControl(colours, grid, row, "PF_LightGrayLevel", false));
    S_LightGray = Named(new QLabel(colours), QStringLiteral("S_LightGray"));
    S_LightGray->setFixedSize(40, 14);
    grid->addWidget(S_LightGray, row - 1, 3);
    ED_InactiveLevel = static_cast<TQXDBEdit *>(AddControl(colours, grid, row, "PF_InactiveLevel", false));
    S_Inactive = Named(new QLabel(colours), QStringLiteral("S_Inactive"));
    S_Inactive->setFixedSize(40, 14);
    grid->addWidget(S_Inactive, row - 1, 3);
    grid->setRowStretch(row, 1);
    page(7357, KOtherPage, grid, row);
    grid->setRowStretch(row, 1);

    auto *bottom = new QHBoxLayout;
    CB_AllViews = Named(new QCheckBox(Text(7352), this), QStringLiteral("CB_AllViews"));
    Btn_Defaults = Named(new QPushButton(Text(7354), this), QStringLiteral("Btn_Defaults"));
    Btn_Ok = Named(new QPushButton(Text(7310), this), QStringLiteral("Btn_Ok"));
    Btn_Cancel = Named(new QPushButton(Text(7311), this), QStringLiteral("Btn_Cancel"));
    Btn_Help = Named(new QPushButton(Text(7313), this), QStringLiteral("Btn_Help"));
    Btn_Ok->setDefault(true);
    bottom->addWidget(CB_AllViews);
    bottom->addStretch();
    for (QPushButton *button : {Btn_Defaults, Btn_Ok, Btn_Cancel, Btn_Help})
        bottom->addWidget(button);
    layout->addLayout(bottom);

    ConnectResultButton(Btn_Ok, this, mrOk);
    ConnectResultButton(Btn_Cancel, this, mrCancel);
    // The handler is a replaceable function and may be empty, so it is tested before the call.
    connect(Btn_Help, &QPushButton::clicked, this, [] {
        if (ContextHelpHandler)
            ContextHelpHandler(KHelpContext);
    });
    connect(Btn_Defaults, &QPushButton::clicked, this, &TF_DrawProperties::SetDefaults);
    connect(Btn_EditLayers, &QPushButton::clicked, this, &TF_DrawProperties::EditLayersClick);
    // An empty colour is replaced when editing ends and not while typing, so the user can clear
    // the text and enter another number; the samples follow each change of text.
    connect(ED_DefMonoColor, &QLineEdit::editingFinished, this, &TF_DrawProperties::MonoColorExit);
    for (TQXDBEdit *edit : {ED_DefMonoColor, ED_LightGrayLevel, ED_InactiveLevel})
        connect(edit, &QLineEdit::textChanged, this, &TF_DrawProperties::UpdateSamples);

    // What the window allows.
    TVectPicture *picture = window ? window->GetPicture() : nullptr;
    const bool readOnly = window && window->GetReadOnly();
    // qstrcmp gives 0 for equal names, so the last part is true for the three names other than the
    // snap ones. The snap fields thus need a picture, while the other three need only a window
    // that is not read-only, or no window.
    for (const char *name : {"PF_SnapOn", "PF_Snap", "PF_Orto", "PF_ConnSupport", "PF_DrawInsertingObject"})
        if (QWidget *control = Control(name))
            control->setEnabled(!readOnly && (picture || (qstrcmp(name, "PF_SnapOn") && qstrcmp(name, "PF_Snap"))));
    // These depend on the window having settings, not on its being read-only, so a read-only view
    // can still change its grid and rulers.
    for (const char *name : {"PF_HRulerVisible", "PF_VRulerVisible", "PF_ShowGrid", "PF_Grid", "PF_ShowCords",
                             "PF_GrayPrevPicture"})
        if (QWidget *control = Control(name))
            control->setEnabled(FLink->Config != nullptr);
    // Layers can be opened for editing from a read-only window too; choosing the current layer
    // cannot.
    Btn_EditLayers->setEnabled(picture != nullptr);
    L_Layers->setEnabled(picture && !readOnly);
    CBX_Layers->setEnabled(picture && !readOnly);
    FillLayers();
    UpdateSamples();
    LoadFormPosition(this, skUserVersion);
    Loaded();
}

// Covers a form destroyed without an accepted close; otherwise the record would stay linked to
// FLink, which dies with the form.
TF_DrawProperties::~TF_DrawProperties() { Unbind(); }

// Runs once, guarded by FUnbound. The earlier link is put back only while the record still points
// at this form's link, so a link made by someone else in the meantime is kept.
void TF_DrawProperties::Unbind()
{
    if (FUnbound)
        return;
    FUnbound = true;
    if (TDM_Graph *module = DM_Graph())
        if (module->R_DrawWndConfig->LinkedObject() == FLink.get())
            module->R_DrawWndConfig->LinkObject(FSavedLink);
}

// Picks the control from the field: a check box across three columns for booleans, otherwise a
// caption with a combo box if the field has a look-up, or with an edit if not. A missing field
// uses up no row and gives null.
QWidget *TF_DrawProperties::AddControl(QWidget *parent, QGridLayout *grid, int &row, const char *fieldName,
                                       bool window)
{
    TCustomQXField *field = SettingsField(fieldName, window);
    if (!field)
        return nullptr;
    // Turns PF_Grid into Grid, which makes the edit's object name ED_Grid.
    const QString suffix = QString::fromLatin1(fieldName).mid(3);
    QWidget *control = nullptr;
    const int kind = field->GetDataKind();
    if (kind == QXDataKind::Boolean || kind == QXDataKind::TriStateBoolean) {
        auto *box = Named(new TQXDBCheckBox(parent), QStringLiteral("CB_") + suffix);
        // A click must not reach the record at once; CloseQuery writes the box on OK.
        box->SetFieldDataAfterClick = false;
        box->SetBoundField(field);
        grid->addWidget(box, row, 0, 1, 3);
        control = box;
    } else {
        auto *label = new TQXDBCaptionLabel(parent);
        label->SetBoundField(field);
        grid->addWidget(label, row, 0);
        if (field->LookUp()) {
            auto *box = Named(new TQXDBLookUpComboBox(parent), QStringLiteral("CB_") + suffix);
            // Both immediate ways of writing are switched off before binding, so a choice stays in
            // the box until OK.
            box->SetFieldDataOnExit = false;
            box->SetFieldDataOnSelChange = false;
            box->SetBoundField(field);
            grid->addWidget(box, row, 1);
            control = box;
        } else {
            auto *edit = Named(new TQXDBEdit(parent), QStringLiteral("ED_") + suffix);
            edit->SetFieldDataOnExit = false;
            edit->SetBoundField(field);
            grid->addWidget(edit, row, 1);
            control = edit;
        }
    }
    ++row;
    // Creation order is kept, and CloseQuery checks and writes in that same order.
    FControls.emplace_back(QByteArray(fieldName), control);
    return control;
}

// QByteArray compares the characters and not the pointers, so a name from any string literal finds
// its control.
QWidget *TF_DrawProperties::Control(const char *fieldName) const
{
    for (const auto &[name, control] : FControls)
        if (name == fieldName)
            return control;
    return nullptr;
}

qint32 TF_DrawProperties::GreyOfLevel(const QString &text, qint32 undefined)
{
    bool ok = false;
    const double level = text.trimmed().toDouble(&ok);
    if (!ok || level < 0 || level > 100)
        return undefined;
    return qint32(std::lround(level * 253 / 100));
}

void TF_DrawProperties::MonoColorExit()
{
    if (ED_DefMonoColor->text().trimmed().isEmpty())
        ED_DefMonoColor->setText(QString::number(KDefMonoColor));
    UpdateSamples();
}

void TF_DrawProperties::UpdateSamples()
{
    bool ok = false;
    // While the text is no whole number the swatch shows the colour stored in the global settings.
    qint32 mono = ED_DefMonoColor->text().trimmed().toInt(&ok);
    if (!ok)
        mono = GlobalDrawConfig().GetDefMonoColor();
    I_DefMonoColor->setPixmap(Swatch(mono, I_DefMonoColor->size()));
    FLightGrey = GreyOfLevel(ED_LightGrayLevel->text(), 202);
    FInactiveGrey = GreyOfLevel(ED_InactiveLevel->text(), 152);
    // Multiplying by 0x010101 copies the grey into all three channels: 202 is 0xCA and becomes
    // 0xCACACA.
    S_LightGray->setPixmap(Swatch(FLightGrey * 0x010101, S_LightGray->size()));
    S_Inactive->setPixmap(Swatch(FInactiveGrey * 0x010101, S_Inactive->size()));
}

// Items carry raw layer pointers, so the list has to be refilled whenever layers may have been
// removed, as EditLayersClick does.
void TF_DrawProperties::FillLayers()
{
    CBX_Layers->clear();
    TVectPicture *picture = FWindow ? FWindow->GetPicture() : nullptr;
    if (!picture)
        return;
    for (qint32 i = 0; i < picture->LayerCount(); ++i) {
        TLayer *layer = picture->Layer(i);
        // Lists user layers that can be removed, and the layer with id 0 whatever its flags.
        if ((layer->GetUserLayer() && layer->GetCanRemove()) || layer->GetId() == 0)
            CBX_Layers->addItem(layer->GetName(), QVariant::fromValue<void *>(layer));
    }
    // A current layer that is not listed gives index -1, so nothing is selected and CloseQuery
    // leaves the layer alone.
    CBX_Layers->setCurrentIndex(CBX_Layers->findData(QVariant::fromValue<void *>(picture->GetCurLayer())));
}

void TF_DrawProperties::EditLayersClick()
{
    if (FWindow)
        FWindow->LayersDialog();
    FillLayers();
}

// For a combo box the value is the position in its list, not the field's value. A name without a
// control falls through all the casts and changes nothing.
void TF_DrawProperties::SetControl(const char *fieldName, const QVariant &value)
{
    QWidget *control = Control(fieldName);
    if (auto *box = qobject_cast<TQXDBCheckBox *>(control))
        box->SetChecked(value.toBool());
    else if (auto *combo = qobject_cast<TQXDBLookUpComboBox *>(control))
        combo->setCurrentIndex(value.toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value.toString());
}

// Changes the controls and not the records, so Cancel still discards it. Some values depend on the
// window: a read-only one gets no grid and no rulers, a picture with labels only gets no snapping
// and no rulers. Disabled controls are filled too, but CloseQuery does not write them.
void TF_DrawProperties::SetDefaults()
{
    TVectPicture *picture = FWindow ? FWindow->GetPicture() : nullptr;
    const bool labelsOnly = picture && picture->LabelsOnly;
    const bool readOnly = FWindow && FWindow->GetReadOnly();
    const bool rulers = !labelsOnly && !readOnly;
    const std::pair<const char *, QVariant> defaults[] = {
        {"PF_ShowGrid", !readOnly},
        {"PF_Grid", QStringLiteral("10")},
        {"PF_SnapOn", !labelsOnly},
        {"PF_Snap", QStringLiteral("5")},
        {"PF_HRulerVisible", rulers},
        {"PF_VRulerVisible", rulers},
        {"PF_DefMonoColor", QString::number(KDefMonoColor)},
        {"PF_DefRipPaintMode", 0},
        {"PF_ContinuePipesDraw", true},
        {"PF_ThreadCursorColor", QString::number(12632256)},
        {"PF_GridColor", QString::number(8421504)},
        {"PF_MovingObjectColor", QString::number(0)},
        {"PF_SelectedObjectColor", QString::number(32768)},
        {"PF_FoundObjectColor", QString::number(65280)},
        {"PF_FoundSelObjectColor", QString::number(16776960)},
        {"PF_ThreadCursor", true},
        {"PF_DrawInsertingObject", true},
        {"PF_GrayPrevPicture", false},
        {"PF_LightGrayLevel", QStringLiteral("230")},
        {"PF_MovingObjectPenStyle", 2},
        {"PF_MinScreenTextHeigh", QStringLiteral("3")},
        {"PF_MaxUndoLimit", QStringLiteral("1000")},
        {"PF_ConnSupport", true},
        {"PF_Orto", false},
        {"PF_SelInWindow", true},
        {"PF_SelCross", false},
        {"PF_SynchroDiagrams", true},
        {"PF_SynchroPlans", true},
        {"PF_SynchroPictures", false},
        {"PF_SynchroDataRes", true},
        {"PF_GrayTypeEQPrevPicture", true},
        {"PF_ShowGraphObjectHint", true}};
    for (const auto &[name, value] : defaults)
        SetControl(name, value);
    UpdateSamples();
}

// Works in two passes, checking and then writing, and answers false to keep the dialog open.
// Results other than OK close without touching the records.
bool TF_DrawProperties::CloseQuery()
{
    if (ModalResult() != mrOk || FUnbound)
        return true;
    TDM_Graph *module = DM_Graph();
    if (!module)
        return true;
    {
        // The whole list is checked before the first write, so a bad value near the end cannot
        // leave the records half changed.
        TShowMessagesScope show(true);
        for (const auto &[name, control] : FControls) {
            bool valid = true;
            if (auto *edit = qobject_cast<TQXDBEdit *>(control))
                valid = !edit->isEnabled() || edit->CheckFieldText(true);
            else if (auto *combo = qobject_cast<TQXDBLookUpComboBox *>(control))
                valid = !combo->isEnabled() || combo->CheckFieldText(true);
            if (!valid) {
                // The focus shows which value was refused, and the result goes back to mrNone so
                // that the earlier OK does not linger.
                control->setFocus();
                SetModalResult(mrNone);
                return false;
            }
        }
    }
    TVectPicture *picture = FWindow ? FWindow->GetPicture() : nullptr;
    // Drawing windows do not paint while their picture updates, so the new settings and layer
    // appear together. The path from here must reach EndUpdate below.
    if (picture)
        picture->BeginUpdate();
    {
        // No control is refreshed from its field before it is written itself.
        TRecordRefreshSuspension suspension;
        for (const auto &[name, control] : FControls) {
            // A disabled control stands for something this window cannot change, so its field
            // keeps its value.
            if (!control->isEnabled())
                continue;
            if (auto *box = qobject_cast<TQXDBCheckBox *>(control))
                box->SetFieldData();
            else if (auto *edit = qobject_cast<TQXDBEdit *>(control))
                edit->SetFieldData();
            else if (auto *combo = qobject_cast<TQXDBLookUpComboBox *>(control))
                combo->SetFieldData();
        }
    }
    // Without a picture there is no layer to set and there are no other views to reach.
    if (!picture) {
        if (FWindow)
            FWindow->DrawParamsChanged();
        return true;
    }
    // An empty choice yields a null pointer and is skipped. FWindow is not null here, since the
    // picture came from it.
    if (!FWindow->GetReadOnly())
        if (auto *layer = static_cast<TLayer *>(CBX_Layers->currentData().value<void *>()))
            picture->SetCurLayer(layer);
    TDrawWndConfig *own = FWindow->GetDrawConfig();
    // Runs after the writing above, so the copied values are the new ones. Views that are not
    // drawing windows are passed over, and a view sharing this window's settings needs no copy.
    if (CB_AllViews->isChecked() && own) {
        for (int i = 0; i < picture->ViewCount(); ++i) {
            auto *view = dynamic_cast<TDrawWnd *>(picture->View(i));
            TDrawWndConfig *config = view ? view->GetDrawConfig() : nullptr;
            if (config && config != own) {
                config->SetGrid_cm(own->GetGrid_cm());
                config->SetSnap_cm(own->GetSnap_cm());
                config->SetShowGrid(own->GetShowGrid());
                config->SetHRulerVisible(own->GetHRulerVisible());
                config->SetVRulerVisible(own->GetVRulerVisible());
                config->SetSnapOn(own->GetSnapOn());
                config->SetShowCords(own->GetShowCords());
                config->SetGrayPrevPicture(own->GetGrayPrevPicture());
                config->SetSynchroPrevPicture(own->GetSynchroPrevPicture());
            }
            // Views without settings are told as well, because the editor-wide settings may have
            // changed.
            if (view)
                view->DrawParamsChanged();
        }
    } else {
        FWindow->DrawParamsChanged();
    }
    picture->EndUpdate();
    return true;
}

// The base class decides first; a refused close must keep the binding, as the dialog goes on being
// used.
void TF_DrawProperties::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    if (!event->isAccepted())
        return;
    SaveFormPosition(this, skUserVersion);
    Unbind();
}

// Returned by reference so that a caller can put another runner in place; the default one blocks
// until the form is closed.
std::function<int(TF_DrawProperties &)> &DrawPropertiesShow()
{
    static std::function<int(TF_DrawProperties &)> show = [](TF_DrawProperties &form) { return form.ShowModal(); };
    return show;
}
