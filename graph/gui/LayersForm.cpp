/*
 * Shows layers as table rows over the caller's own vector and edits that vector in place. The
 * table data asks for the row count and for each row's layer through callbacks, and entering a row
 * links the drawing module's layer record to its layer and renews samples and buttons. Adding and
 * removing go as commands to the table, whose row callbacks lead to InsertLayer and DeleteLayer.
 * Changes to the list end in ListChanged, which hands the module the new list and resets the
 * views. Unbind returns the module's earlier list once, at an accepted close or at destruction.
 */
#include "graph/gui/LayersForm.h"

#include "controls/gui/forms/BarFormButtons.h"
#include "graph/objects/CustomLayer.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr qint64 KCannotRemove = 2586, KAskRemove = 2587, KAskStandard = 2662;
constexpr int KHelpContext = 62190;

QString Text(qint64 number) { return LoadNumberedText(number); }
// The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ColorOf(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// "Caption|long hint": the caption part as tool tip.
void SetHint(QWidget *widget, qint64 number)
{
    widget->setToolTip(Text(number).section(QLatin1Char('|'), 0, 0));
    // Section -1 is the part after the last bar. A text without a bar serves as both tool tip and
    // long hint.
    widget->setWhatsThis(Text(number).section(QLatin1Char('|'), -1));
}

// Style 0 and values outside 1 to 5 give a solid line.
Qt::PenStyle PenStyleOf(qint32 style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Null for a null pointer and for a layer that is not a TLayer, since the cast then fails. Callers
// use a result other than null as proof that the layer is a TLayer.
TVectPicture *DrawingOf(const TCustomLayer *layer)
{
    const auto *drawingLayer = dynamic_cast<const TLayer *>(layer);
    return drawingLayer ? drawingLayer->GetVectPicture() : nullptr;
}
} // namespace

// A mode above 6 counts as 6. The vector is held by reference and must outlive the form; the
// standard list may be null.
TF_Layers::TF_Layers(QObject *owner, quint8 mode, TCustomLayer *current, std::vector<TCustomLayer *> *standard,
                     std::vector<TCustomLayer *> &layers)
    : TdxBar_Form(owner), FMode(mode > 6 ? 6 : mode), FLayer(current), FStandard(standard), FLayers(layers)
{
    setObjectName(QStringLiteral("F_Layers"));
    setWindowTitle(Text(7300));
    SetHelpContext(this, KHelpContext);
    CloseOnEscape = true;
    if (TDM_Graph *module = DM_Graph()) {
        // The module gets a copy of the vector, not a reference to it, so ListChanged has to
        // assign it again after a change.
        FSavedEdited = module->EditedLayers;
        module->EditedLayers = FLayers;
    }

    TD_Layers = Named(new TDBTabData(this), "TD_Layers");
    if (TDM_Graph *module = DM_Graph()) {
        TD_Layers->SetQXDBRecord(module->R_Layer);
        TD_Layers->SetQXDBRowRecord(module->R_Layer);
    }
    // The callbacks read FLayers when they are called, so the table sees a changed list without
    // being bound again. A row outside the list yields no object.
    TD_Layers->OnGetCount = [this](QObject *, qint32 &count) { count = qint32(FLayers.size()); };
    TD_Layers->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = row >= 0 && size_t(row) < FLayers.size() ? FLayers[size_t(row)] : nullptr;
    };
    TD_Layers->DisableInsRow = !InsertAllowed();
    if (InsertAllowed()) {
        // The flag handed back tells the table whether the row was really inserted or deleted. In
        // modes 4 to 6 neither callback is set.
        TD_Layers->OnInsRow = [this](QObject *, qint32 row, bool &isOk) { isOk = InsertLayer(row); };
        TD_Layers->OnDelRow = [this](QObject *, qint32 row, bool &isOk) { isOk = DeleteLayer(row); };
    }
    TD_Layers->SetReadOnly(FMode == 5);

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    Tab_Layers = Named(new TTab(this), "Tab_Layers");
    Tab_Layers->SetReadOnly(FMode == 5);
    Tab_Layers->SetTabData(TD_Layers);
    Tab_Layers->OnCellEnter = [this](QObject *, qint32 row, qint32) { EnterRow(row); };
    Tab_Layers->setMinimumSize(520, 220);
    body->addWidget(Tab_Layers, 1);

    auto *side = new QVBoxLayout;
    Btn_Select = Named(new QPushButton(Text(7301), this), "Btn_Select");
    Btn_Add = Named(new QPushButton(Text(7302), this), "Btn_Add");
    Btn_Add->setToolTip(Text(7303));
    Btn_Remove = Named(new QPushButton(Text(7304), this), "Btn_Remove");
    Btn_Remove->setToolTip(Text(7305));
    auto *moves = new QHBoxLayout;
    SBtn_Up = Named(new QToolButton(this), "SBtn_Up");
    SBtn_Up->setArrowType(Qt::UpArrow);
    SetHint(SBtn_Up, 7306);
    SBtn_Down = Named(new QToolButton(this), "SBtn_Down");
    SBtn_Down->setArrowType(Qt::DownArrow);
    SetHint(SBtn_Down, 7307);
    moves->addWidget(SBtn_Up);
    moves->addWidget(SBtn_Down);
    moves->addStretch();
    Btn_StandardLayers = Named(new QPushButton(Text(7308), this), "Btn_StandardLayers");
    Btn_StandardLayers->setToolTip(Text(7309));
    Btn_Ok = Named(new QPushButton(Text(7310), this), "Btn_Ok");
    Btn_Cancel = Named(new QPushButton(Text(7311), this), "Btn_Cancel");
    Btn_Close = Named(new QPushButton(Text(7312), this), "Btn_Close");
    Btn_Help = Named(new QPushButton(Text(7313), this), "Btn_Help");
    BitBtn1 = Named(new QPushButton(Text(7314), this), "BitBtn1");
    for (QWidget *w : std::initializer_list<QWidget *>{Btn_Select, Btn_Add, Btn_Remove})
        side->addWidget(w);
    side->addLayout(moves);
    side->addWidget(Btn_StandardLayers);
    side->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{Btn_Ok, Btn_Cancel, Btn_Close, Btn_Help, BitBtn1})
        side->addWidget(w);
    body->addLayout(side);
    layout->addLayout(body, 1);

    auto *samples = new QHBoxLayout;
    S_SampleRect = Named(new QLabel(this), "S_SampleRect");
    S_SampleLine = Named(new QLabel(this), "S_SampleLine");
    L_Sample = Named(new QLabel(Text(7315), this), "L_Sample");
    S_SampleRect->setFixedSize(60, 30);
    S_SampleLine->setFixedSize(60, 30);
    samples->addWidget(S_SampleRect);
    samples->addWidget(S_SampleLine);
    samples->addWidget(L_Sample, 1);
    layout->addLayout(samples);

    // Which buttons the mode shows.
    const bool editing = FMode <= 3;
    Btn_Select->setVisible(FMode == 0 || FMode == 1 || FMode == 3);
    // The element type is spelled out because pointers to push buttons and tool buttons have no
    // common type that could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{Btn_Add, Btn_Remove, SBtn_Up, SBtn_Down})
        w->setVisible(editing);
    // Restoring draws on the caller's standard list or, without one, on the drawing of the first
    // layer. With neither there is nothing to restore from.
    Btn_StandardLayers->setVisible(FStandard || !FLayers.empty());
    Btn_Ok->setVisible(FMode == 6);
    Btn_Cancel->setVisible(FMode == 6);
    BitBtn1->setVisible(false);

    connect(Btn_Select, &QPushButton::clicked, this, &TF_Layers::SelectClick);
    // OK in mode 6 does the same as Select, so the current row's layer becomes the chosen one
    // there too.
    connect(Btn_Ok, &QPushButton::clicked, this, &TF_Layers::SelectClick);
    ConnectResultButton(Btn_Cancel, this, mrCancel);
    // Neither Cancel nor Close takes back changes to the list, which FLayers already holds.
    ConnectResultButton(Btn_Close, this, mrCancel);
    connect(Btn_Help, &QPushButton::clicked, this, [] {
        if (ContextHelpHandler)
            ContextHelpHandler(KHelpContext);
    });
    connect(Btn_Add, &QPushButton::clicked, this, &TF_Layers::AddClick);
    connect(Btn_Remove, &QPushButton::clicked, this, &TF_Layers::RemoveClick);
    connect(SBtn_Up, &QToolButton::clicked, this, &TF_Layers::MoveUpClick);
    connect(SBtn_Down, &QToolButton::clicked, this, &TF_Layers::MoveDownClick);
    connect(Btn_StandardLayers, &QPushButton::clicked, this, &TF_Layers::StandardLayersClick);

    // closeEvent leaves out saving for the same owner; the two conditions must stay in step.
    if (!Owner() || Owner()->objectName() != QStringLiteral("F_PictureProp"))
        LoadFormPlacement(this, skUserVersion);
    Loaded();
    // The row of the current layer, else the first.
    const auto found = std::find(FLayers.begin(), FLayers.end(), FLayer);
    const int row = found == FLayers.end() ? 0 : int(found - FLayers.begin());
    if (!FLayers.empty()) {
        // EnterRow is called directly, so that record, samples and buttons are set even if the
        // table reports no change of row.
        Tab_Layers->SetCurrentRow(row);
        EnterRow(row);
    } else {
        UpdateButtons();
    }
}

TF_Layers::~TF_Layers() { Unbind(); }

// FUnbound lets this run once, although closeEvent and the destructor both call it. A second run
// would overwrite a list that the module was given in the meantime.
void TF_Layers::Unbind()
{
    if (FUnbound)
        return;
    FUnbound = true;
    if (TDM_Graph *module = DM_Graph()) {
        module->LinkLayer(nullptr);
        module->EditedLayers = FSavedEdited;
    }
    // The table data lets go of the record too, even when the module no longer exists.
    if (TD_Layers) {
        TD_Layers->SetQXDBRowRecord(nullptr);
        TD_Layers->SetQXDBRecord(nullptr);
    }
}

// The test for a negative row must come before the cast, which would turn -1 into a huge index.
TCustomLayer *TF_Layers::CurrentLayer() const
{
    const int row = Tab_Layers->CurrentRow();
    return row >= 0 && size_t(row) < FLayers.size() ? FLayers[size_t(row)] : nullptr;
}

void TF_Layers::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Embedded in another window: no closing, help or choosing of its own.
    if (!isWindow())
        for (QWidget *w : std::initializer_list<QWidget *>{Btn_Close, Btn_Help, Btn_Select})
            w->setVisible(false);
    // Each showing goes back to the chosen layer's row. If that layer is not in the list, or was
    // deleted and FLayer is null, the first row is taken.
    const auto found = std::find(FLayers.begin(), FLayers.end(), FLayer);
    const int row = found == FLayers.end() ? 0 : int(found - FLayers.begin());
    if (!FLayers.empty()) {
        Tab_Layers->SetCurrentRow(row);
        EnterRow(row);
    }
}

void TF_Layers::closeEvent(QCloseEvent *event)
{
    // An embedded form has no placement of its own to keep.
    if (isWindow() && (!Owner() || Owner()->objectName() != QStringLiteral("F_PictureProp")))
        SaveFormPlacement(this, skUserVersion);
    TdxBar_Form::closeEvent(event);
    // After a refused close the form stays in use and still needs its link to the record.
    if (event->isAccepted())
        Unbind();
}

// A row outside the list, such as -1 for an empty one, counts as no layer: the record is unlinked
// and deleting is switched off.
void TF_Layers::EnterRow(int row)
{
    TDM_Graph *module = DM_Graph();
    TCustomLayer *layer = row >= 0 && size_t(row) < FLayers.size() ? FLayers[size_t(row)] : nullptr;
    if (module && !FUnbound)
        module->LinkLayer(layer);
    // Must be set before UpdateButtons, which reads it for the Remove and Select buttons.
    FDeleteAllowed = InsertAllowed() && layer && layer->GetCanRemove();
    UpdateSamples(layer);
    UpdateButtons();
}

// Without a layer the last samples stay on view.
void TF_Layers::UpdateSamples(const TCustomLayer *layer)
{
    if (!layer)
        return;
    FSampleBrush = layer->GetBrushColor();
    // Both colours are kept for the accessors. In mode 6 the pen value is turned from a colour
    // number into a colour below, while the brush value is used as it is.
    FSamplePen = layer->GetPenColor();
    // DWG colour numbers: 7 is black (white on a dark screen).
    if (FMode == 6)
        FSamplePen = FSamplePen == 7 ? 0 : DwgColor(FSamplePen);
    const QPen pen(ColorOf(FSamplePen), qMax(1, layer->GetPenWidth()), PenStyleOf(layer->GetPenStyle()));
    QPixmap rect(S_SampleRect->size());
    rect.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&rect);
        painter.setPen(pen);
        painter.setBrush(ColorOf(FSampleBrush));
        // In the 60 by 30 pixmap a one pixel outline runs from 4 to 55 across and from 4 to 25
        // down.
        painter.drawRect(rect.rect().adjusted(4, 4, -5, -5));
    }
    S_SampleRect->setPixmap(rect);
    QPixmap line(S_SampleLine->size());
    line.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&line);
        painter.setPen(pen);
        painter.drawLine(4, line.height() / 2, line.width() - 5, line.height() / 2);
    }
    S_SampleLine->setPixmap(line);
    QFont font(layer->GetFontName());
    // Keeps the sample line readable and its height in bounds: size 72 is shown as 28 and size 0
    // as 6.
    font.setPointSize(qBound(6, layer->GetFontSize(), 28));
    const qint32 style = layer->GetFontStyle();
    // The style is a set of bits: 5 is bold and underlined.
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    L_Sample->setFont(font);
    QPalette palette = L_Sample->palette();
    palette.setColor(QPalette::WindowText, ColorOf(FSamplePen));
    L_Sample->setPalette(palette);
}

void TF_Layers::UpdateButtons()
{
    const int row = Tab_Layers->CurrentRow();
    const TCustomLayer *layer = CurrentLayer();
    const bool user = layer && layer->GetUserLayer();
    Btn_Add->setEnabled(InsertAllowed());
    Btn_Remove->setEnabled(FDeleteAllowed);
    // Outside mode 3 a layer can be chosen if it is removable or a user layer.
    Btn_Select->setEnabled(FDeleteAllowed || FMode == 3 || user);
    // Layer "0" cannot be moved from its own row unless it is a user layer.
    const bool movable = layer && (user || layer->GetName() != QStringLiteral("0"));
    SBtn_Up->setEnabled(movable && row > 0);
    // With three layers, row 1 can still go down but row 2 cannot, as 2 + 1 is not below 3.
    SBtn_Down->setEnabled(movable && row >= 0 && size_t(row) + 1 < FLayers.size());
}

// Without a current row the earlier choice stays and the result is still OK. A form that is not
// visible only records the result.
void TF_Layers::SelectClick()
{
    if (TCustomLayer *layer = CurrentLayer())
        FLayer = layer;
    SetModalResult(mrOk);
    if (isVisible())
        close();
}

// The request goes through the table and not straight to InsertLayer, so that the row and the
// layer come into being together.
void TF_Layers::AddClick()
{
    if (InsertAllowed())
        Tab_Layers->InsertRowCommand();
}

void TF_Layers::RemoveClick()
{
    if (!InsertAllowed())
        return;
    // The table fills a short page with a new row after a deletion: no layer is made for it.
    FDeleting = true;
    Tab_Layers->DeleteRowCommand();
    FDeleting = false;
    // Deleting the last of three layers can leave the table on row 2; the bound then gives row 1.
    // An emptied list gives -1, which unlinks the record.
    EnterRow(qMin(Tab_Layers->CurrentRow(), int(FLayers.size()) - 1));
}

// Makes a layer of the same kind as the first one, which is why an empty list refuses. Returning
// false tells the table that no row was added.
bool TF_Layers::InsertLayer(int row)
{
    if (FDeleting || !InsertAllowed() || FLayers.empty())
        return false;
    QStringList names;
    for (const TCustomLayer *layer : FLayers)
        names.append(layer->GetName());
    TCustomLayer *layer = nullptr;
    TVectPicture *drawing = DrawingOf(FLayers.front());
    if (dynamic_cast<TLayer *>(FLayers.front())) {
        auto *drawingLayer = new TLayer;
        drawingLayer->SetName(NewLayerName(names));
        // A TLayer whose first neighbour has no drawing is still listed, but is attached to none.
        if (drawing)
            drawing->AddLayer(drawingLayer);
        layer = drawingLayer;
    } else {
        layer = new TCustomLayer;
        layer->SetName(NewLayerName(names));
    }
    // Row 9 in a list of three becomes 3 and appends; a negative row inserts at the front.
    row = qBound(0, row, int(FLayers.size()));
    FLayers.insert(FLayers.begin() + row, layer);
    ListChanged();
    return true;
}

// The layer must be removable and the user must agree before anything changes. Both refusals
// return false and leave list and drawing as they were.
bool TF_Layers::DeleteLayer(int row)
{
    if (!InsertAllowed() || row < 0 || size_t(row) >= FLayers.size())
        return false;
    TCustomLayer *layer = FLayers[size_t(row)];
    const QString name = layer->GetName();
    if (!layer->GetCanRemove()) {
        ErrorBoxFmt(KCannotRemove, {name});
        return false;
    }
    if (ConfirmBoxFmt(KAskRemove, {name, name}) != mrYes)
        return false;
    // The record may still be linked to this layer and must let go before the layer is freed.
    if (TDM_Graph *module = DM_Graph())
        module->LinkLayer(nullptr);
    // Otherwise Layer() would return a pointer to a freed layer.
    if (FLayer == layer)
        FLayer = nullptr;
    FLayers.erase(FLayers.begin() + row);
    // The cast holds because DrawingOf gives a drawing only for a TLayer. RemoveLayer must merely
    // detach the layer, since it is deleted right after.
    if (TVectPicture *drawing = DrawingOf(layer))
        drawing->RemoveLayer(static_cast<TLayer *>(layer));
    delete layer;
    ListChanged();
    return true;
}

// Swaps the current layer with its neighbour and moves the selection along: with A, B, C, row 1
// and step 1 the list becomes A, C, B and row 2 is current. A step past either end does nothing.
void TF_Layers::MoveCurrent(int step)
{
    const int row = Tab_Layers->CurrentRow();
    const int other = row + step;
    if (FMode > 3 || row < 0 || other < 0 || size_t(row) >= FLayers.size() || size_t(other) >= FLayers.size())
        return;
    std::swap(FLayers[size_t(row)], FLayers[size_t(other)]);
    ListChanged();
    Tab_Layers->SetCurrentRow(other);
    EnterRow(other);
}

void TF_Layers::StandardLayersClick()
{
    if (ConfirmBox(KAskStandard) != mrYes)
        return;
    if (FStandard) {
        for (const TCustomLayer *standard : *FStandard) {
            if (!standard)
                continue;
            // Layers are matched by exact name, and the first match wins.
            auto found = std::find_if(FLayers.begin(), FLayers.end(), [standard](const TCustomLayer *layer) {
                return layer->GetName() == standard->GetName();
            });
            TCustomLayer *target = found == FLayers.end() ? nullptr : *found;
            // Inserting at the list's size appends, so the new layer is the last one. Where
            // insertion is not allowed, a standard layer without a match is skipped and only
            // existing layers take new settings.
            if (!target && InsertAllowed() && InsertLayer(int(FLayers.size())))
                target = FLayers.back();
            if (!target)
                continue;
            CopyLayerSettings(*standard, *target);
            target->Changed();
        }
    } else if (!FLayers.empty()) {
        if (TVectPicture *drawing = DrawingOf(FLayers.front()))
            drawing->ResetDefaultLayerSettings();
    }
    ListChanged();
    TD_Layers->SetChanged(true);
    // The current layer may have new settings, so its link, samples and buttons are renewed.
    EnterRow(Tab_Layers->CurrentRow());
}

void TF_Layers::ListChanged()
{
    // Once closed, the module has its own list back.
    if (TDM_Graph *module = DM_Graph(); module && !FUnbound)
        module->EditedLayers = FLayers;
    // The views are reset after the module has the new list, so rows read from then on find both
    // lists in agreement.
    TD_Layers->Modified = 1;
    TD_Layers->ResetViews();
    Tab_Layers->viewport()->update();
}
