/*
 * Edits a list of correction commands against samples of a placed picture, and on OK applies the
 * list to the whole picture. FLines holds the commands and FList shows them row for row, so one
 * index serves both, and the current row picks the command that the editors change. After an edit,
 * Execute reruns the chain from the selected row, while Recompute cuts a new first sample and
 * reruns from row 0. Boxes and labels then load their images into the RIP library, whose calls
 * work on the image loaded last. BuildWindow has to come first in the constructor, because it
 * creates the layers and the list.
 */
#include "graph/gui/F_Rip.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/pictures/RipProgram.h"
#include "graph/pictures/SampleCrop.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <cmath>

namespace {

// The box is two pixels larger each way than the sample, leaving one pixel on every side for the
// frame: 202 x 152 gives SampleSize() of 200 x 150.
constexpr qint32 KBoxWidth = 202, KBoxHeight = 152;
const QString KSection = QStringLiteral("F_Rip");

// One sample box: the sample drawn in the sample size inside a 3D frame; the first box moves the
// sample when it is dragged onto itself.
class TSampleBox : public QWidget {
public:
    // The box keeps a function instead of an image pointer, because the image to show changes with
    // the selection and with edits to the list. It is asked again at each painting and may answer
    // null.
    TSampleBox(std::function<const TRIPImage *()> image, QWidget *parent) : QWidget(parent), FImage(std::move(image))
    {
        setFixedSize(KBoxWidth, KBoxHeight);
    }
    std::function<void(const QPoint &offset)> OnDrag;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const TRIPImage *image = FImage ? FImage() : nullptr;
        // RIPDraw takes no image argument, so the sample has to be loaded into the library right
        // before it. A null, empty or unloadable sample leaves just the background and the frame.
        if (image && !image->GetEmpty() && image->LoadIntoLibrary())
            RIPDraw(p, 1, 1, width() - 2, height() - 2, 0, 0, 0, 0, 3);
        qDrawShadePanel(&p, rect(), palette(), true, 1);
    }
    void mousePressEvent(QMouseEvent *event) override { FPressed = event->position().toPoint(); }
    // A drag counts only when it ends inside the box, and a plain click gives a zero offset and is
    // dropped. A press at (50, 40) released at (70, 35) reports (20, -5). Boxes without OnDrag
    // ignore the mouse.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint offset = event->position().toPoint() - FPressed;
        if (OnDrag && rect().contains(event->position().toPoint()) && !offset.isNull())
            OnDrag(offset);
    }

private:
    std::function<const TRIPImage *()> FImage;
    QPoint FPressed;
};

// Loading the image is part of the job: the RIPGet calls below read whatever the library holds at
// that moment. The image therefore becomes the library's current one as a side effect. Without a
// loadable image the text is empty.
QString SampleText(const TRIPImage *image)
{
    if (!image || image->GetEmpty() || !image->LoadIntoLibrary())
        return QString();
    // The size is divided by 1024 and rounded to the nearest whole number, so 1536 shows as 2 kB.
    return QStringLiteral("%1 %2\n%3 %4 dpi\n%5 %6\n%7 %8\n%9 %10 kB")
        .arg(LoadNumberedText(27463)).arg(RIPGetBpp())
        .arg(LoadNumberedText(27464)).arg(RIPGetXDPI())
        .arg(LoadNumberedText(27465)).arg(RIPGetWidth())
        .arg(LoadNumberedText(27466)).arg(RIPGetHeight())
        .arg(LoadNumberedText(27431)).arg(qRound(RIPGetSize() / 1024.0));
}

} // namespace

TF_Rip::TF_Rip(TPictureObject *picture, TRipProgram *program, QWidget *parent)
    : QDialog(parent), FPicture(picture), FProgram(program), FBegin(std::make_unique<TRIPImage>())
{
    setObjectName(QStringLiteral("F_Rip"));
    // The stored zoom is limited on reading, as the setting may hold any number: 1000 becomes 400
    // and 10 becomes 25. It must be known before the frame is fitted below.
    FZoom = std::clamp(ReadSettingInt(KSection, QStringLiteral("Zoom"), skUserVersion, 100), 25, 400);
    BuildWindow();
    if (!parent || parent->objectName() != QLatin1String("F_PictureProp"))
        LoadFormPlacement(this, skUserVersion);

    // The program: the given one, else the first of the catalogue (a new one when it is empty).
    if (!FProgram && DM_Graph()) {
        // An empty catalogue gets a new program first, so that item 0 exists. Should the item be
        // of another type, the cast gives null, the list stays empty and done has no program to
        // rebuild.
        TCat *cat = DM_Graph()->Cat_RipProg;
        if (cat->GetCount() == 0) {
            cat->AddItem(new TRipProgram(), true);
            cat->SetModified(true);
        }
        FProgram = dynamic_cast<TRipProgram *>(cat->GetCatItem(0));
    }
    if (FProgram)
        FProgram->SplitForEditing(FLines, FHidden);

    if (FPicture) {
        // The colour mode is changed only for the time of editing; done puts the saved value back.
        FSavedColorMode = FPicture->ColorModeF;
        FPicture->ColorModeF = 1;
        FPicture->FitIntoDrawingArea();
        FPictureLayer->AddObject(FPicture);
        // The frame exists exactly when a picture was given, which is why InsertCommand can use it
        // after checking the picture alone.
        FFrame = new TSampleCrop(FPicture);
        FFrame->Fit(FZoom, SampleSize(), true);
        FSampleLayer->AddObject(FFrame);
        setWindowTitle(LoadNumberedText(27430).section(QLatin1Char('-'), 0, 0).trimmed() + QStringLiteral(" - ") +
                       (FPicture->Raster() ? TRIPImage::FormatDescription(FPicture->Raster()->PicFormat()) : QString()));
    }
    RefreshList();
    FDrawWnd->ZoomToExtents(0.02);
    if (!FLines.empty()) {
        // The first samples are computed before the last row is selected. With the last row
        // current, the second and third boxes show the same sample, that of the last command.
        Select(0);
        Recompute();
        Select(qint32(FLines.size()) - 1);
    } else {
        Recompute();
    }
    UpdateActions();
}

TF_Rip::~TF_Rip()
{
    // The caller owns the picture, so it has to leave the layer before FPreview is destroyed.
    // After done it has already left, hence the check of its layer.
    if (FPicture && FPicture->GetLayer() == FPictureLayer)
        FPictureLayer->RemoveObject(FPicture);
    // The drawing window is a child widget, deleted by the base class after the members are gone,
    // so it must let go of FPreview here.
    FDrawWnd->SetPicture(nullptr);
}

void TF_Rip::BuildWindow()
{
    resize(980, 640);
    FConfig = std::make_unique<TDrawWndConfig>();
    FConfig->SetSnapOn(false);
    FPreview = std::make_unique<TVectPicture>();
    FPreview->SetXLimit(TPictureObject::KLimit);
    FPreview->SetYLimit(TPictureObject::KLimit);
    // The picture lies on a frozen layer of its own, apart from the sample frame, which goes on
    // the second layer with its own pen.
    FPictureLayer = new TLayer();
    FPictureLayer->SetName(LoadNumberedText(2720));
    FPictureLayer->SetFrozen(true);
    FPreview->AddLayer(FPictureLayer);
    FSampleLayer = new TLayer();
    FSampleLayer->SetName(LoadNumberedText(2721));
    FSampleLayer->SetPenColor(0);
    FSampleLayer->SetPenWidth(0);
    FSampleLayer->SetPenStyle(2);
    FPreview->AddLayer(FSampleLayer);

    auto *main = new QHBoxLayout(this);
    FTabs = new QTabWidget(this);
    FDrawWnd = new TDrawWnd(FTabs);
    FDrawWnd->setObjectName(QStringLiteral("DrawWnd_Preview"));
    FDrawWnd->SetDrawConfig(FConfig.get());
    FDrawWnd->SetPicture(FPreview.get());
    FDrawWnd->SetDisplayStyle(TDrawWnd::ds_ViewOnly);
    FTabs->addTab(FDrawWnd, LoadNumberedText(27460));
    auto *props = new QWidget(FTabs);
    auto *propsLayout = new QVBoxLayout(props);
    // The same three captions head the property groups here and the sample boxes further down, so
    // both use the order begin, selected command, end.
    const qint64 titles[3] = {27468, 27469, 27470};
    for (int i = 0; i < 3; ++i) {
        auto *group = new QGroupBox(LoadNumberedText(titles[i]), props);
        auto *l = new QVBoxLayout(group);
        FProps[i] = new QLabel(group);
        l->addWidget(FProps[i]);
        propsLayout->addWidget(group);
    }
    propsLayout->addStretch();
    FTabs->addTab(props, LoadNumberedText(27461));
    main->addWidget(FTabs, 1);

    auto *side = new QVBoxLayout();
    main->addLayout(side);
    auto *tools = new QHBoxLayout();
    FInsert = new QToolButton(this);
    FInsert->setObjectName(QStringLiteral("BB_Insert"));
    FInsert->setText(LoadNumberedText(27437));
    FInsert->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(FInsert);
    int n = 0;
    // The actions are named M_UserCommand1, M_UserCommand2 and so on by their place in the look-up
    // order, not by their code. A change of that order shifts the names.
    for (qint32 code : TRipCommand::LookUpOrder()) {
        QAction *action = menu->addAction(TRipCommand::Info(code)->Caption());
        action->setObjectName(QStringLiteral("M_UserCommand%1").arg(++n));
        action->setData(code);
        connect(action, &QAction::triggered, this, [this, code] { InsertCommand(code); });
    }
    FInsert->setMenu(menu);
    tools->addWidget(FInsert);
    const auto button = [this, tools](const char *name, qint64 text, auto slot) {
        auto *b = new QPushButton(LoadNumberedText(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an editor
        // could then press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    FDelete = button("act_Delete", 27438, [this] { DeleteCommand(); });
    FUp = button("act_Up", 27439, [this] { MoveCommand(-1); });
    FDown = button("act_Down", 27459, [this] { MoveCommand(1); });
    FExecute = button("act_Execute", 27435, [this] { Execute(); });
    side->addLayout(tools);
    // The shortcuts stay active when the buttons are disabled, so DeleteCommand and MoveCommand
    // check the row themselves.
    new QShortcut(QKeySequence(Qt::Key_Delete), this, [this] { DeleteCommand(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this, [this] { MoveCommand(-1); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this, [this] { MoveCommand(1); });

    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("LB_Commands"));
    FList->setMinimumHeight(110);
    // A click in the list and a row set by code both arrive here, so the editors, buttons and
    // samples follow the current row either way.
    connect(FList, &QListWidget::currentRowChanged, this, [this] {
        BindSelected();
        UpdateActions();
        RefreshSamples();
    });
    side->addWidget(FList);

    auto *params = new QGridLayout();
    FCommandLabel = new QLabel(LoadNumberedText(27467), this);
    FCommandBox = new QComboBox(this);
    FCommandBox->setObjectName(QStringLiteral("PF_Command"));
    for (qint32 code : TRipCommand::LookUpOrder())
        FCommandBox->addItem(TRipCommand::Info(code)->Caption(), code);
    // FBinding tells a choice of the user from BindSelected filling the box; without it, merely
    // selecting a row would count as an edit and run the chain. Index -1 means that no command is
    // selected.
    connect(FCommandBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FBinding && index >= 0)
            ChangeCommandCode(FCommandBox->itemData(index).toInt());
    });
    params->addWidget(FCommandLabel, 0, 0);
    params->addWidget(FCommandBox, 0, 1, 1, 3);
    FParamLabel = new QLabel(this);
    params->addWidget(FParamLabel, 1, 0);
    FIntEdit = new QSpinBox(this);
    FIntEdit->setObjectName(QStringLiteral("PF_IntParam"));
    connect(FIntEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FBinding)
            SetParameter(v);
    });
    FRealEdit = new QDoubleSpinBox(this);
    FRealEdit->setObjectName(QStringLiteral("PF_DoubleParam"));
    FRealEdit->setDecimals(1);
    FRealEdit->setSingleStep(0.1);
    connect(FRealEdit, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!FBinding)
            SetParameter(v);
    });
    FPickBox = new QComboBox(this);
    FPickBox->setObjectName(QStringLiteral("PF_PickParam"));
    FPickBox->setEditable(true);
    // The box is editable, so half-typed text arrives here too. Text that is no whole number, such
    // as "12a" or an empty field, is skipped and the command keeps its value.
    connect(FPickBox, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!FBinding && ok)
            SetParameter(v);
    });
    // The three editors share one grid cell; BindSelected shows the one that suits the selected
    // command's parameter.
    params->addWidget(FIntEdit, 1, 1);
    params->addWidget(FRealEdit, 1, 1);
    params->addWidget(FPickBox, 1, 1);
    FAuto = new QPushButton(LoadNumberedText(27434), this);
    FAuto->setObjectName(QStringLiteral("BB_Auto"));
    connect(FAuto, &QPushButton::clicked, this, [this] { AutomaticValue(); });
    params->addWidget(FAuto, 1, 2);
    auto *turns = new QHBoxLayout();
    F90Left = new QPushButton(QStringLiteral("-90°"), this);
    F90Left->setObjectName(QStringLiteral("BB_90Left"));
    F90Right = new QPushButton(QStringLiteral("+90°"), this);
    F90Right->setObjectName(QStringLiteral("BB_90Right"));
    F180 = new QPushButton(QStringLiteral("180°"), this);
    F180->setObjectName(QStringLiteral("BB_180"));
    connect(F90Left, &QPushButton::clicked, this, [this] { Turn(-90); });
    connect(F90Right, &QPushButton::clicked, this, [this] { Turn(90); });
    connect(F180, &QPushButton::clicked, this, [this] { Turn(-180); });
    for (QPushButton *b : {F90Left, F90Right, F180}) {
        b->setAutoDefault(false);
        turns->addWidget(b);
    }
    FAuto->setAutoDefault(false);
    params->addLayout(turns, 2, 1, 1, 3);
    side->addLayout(params);

    auto *boxes = new QGridLayout();
    // The sources are functions, so that each box finds the current sample at painting time.
    const std::function<const TRIPImage *()> sources[3] = {[this] { return BeginSample(); },
                                                          [this] { return CommandSample(); },
                                                          [this] { return EndSample(); }};
    const char *names[3] = {"PB_Begin", "PB_Command", "PB_End"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new TSampleBox(sources[i], this);
        box->setObjectName(QString::fromLatin1(names[i]));
        FBoxes[i] = box;
        auto *title = new QLabel(LoadNumberedText(titles[i]), this);
        // Two boxes go in a row, each under its title: box 0 lands in row 1, column 0, box 1 in
        // row 1, column 1, and box 2 in row 3, column 0. The zoom button takes the free cell at
        // row 3, column 1.
        boxes->addWidget(title, (i / 2) * 2, i % 2);
        boxes->addWidget(box, (i / 2) * 2 + 1, i % 2);
    }
    // Only the first box moves the frame, since it shows the picture before any command and an
    // offset in it matches the picture's own directions.
    static_cast<TSampleBox *>(FBoxes[0])->OnDrag = [this](const QPoint &offset) { DragSample(offset); };
    FZoomButton = new QToolButton(this);
    FZoomButton->setObjectName(QStringLiteral("BB_Zoom"));
    FZoomButton->setPopupMode(QToolButton::InstantPopup);
    auto *zoomMenu = new QMenu(FZoomButton);
    for (qint32 zoom : {25, 50, 100, 150, 200, 300, 400})
        connect(zoomMenu->addAction(QStringLiteral("%1%").arg(zoom)), &QAction::triggered, this,
                [this, zoom] { SetZoom(zoom); });
    FZoomButton->setMenu(zoomMenu);
    boxes->addWidget(FZoomButton, 3, 1, Qt::AlignCenter);
    side->addLayout(boxes);
    side->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
}

// ------------------------------------------------------------------ state

QSize TF_Rip::SampleSize() const { return QSize(KBoxWidth - 2, KBoxHeight - 2); }

// Gives null outside the list, which covers -1 for no selection and the moments when FList still
// has more rows than FLines.
TRipCommand *TF_Rip::CommandAt(qint32 index) const
{
    return index >= 0 && index < qint32(FLines.size()) ? FLines[index].get() : nullptr;
}

qint32 TF_Rip::Selected() const { return FList->currentRow(); }

// An index outside the list clears the selection. BindSelected is called here as well, because
// setCurrentRow sends no signal when the row stays the same although the command behind it may be
// another one.
void TF_Rip::Select(qint32 index)
{
    FList->setCurrentRow(index >= 0 && index < FList->count() ? index : -1);
    BindSelected();
}

// The pointers are borrowed from FLines in list order and hold until a line is deleted, so callers
// fetch them anew for each run.
std::vector<TRipCommand *> TF_Rip::Lines() const
{
    std::vector<TRipCommand *> lines;
    for (const auto &line : FLines)
        lines.push_back(line.get());
    return lines;
}

const TRIPImage *TF_Rip::BeginSample() const { return FBegin.get(); }

// The sample lives inside the command, so the pointer is good only as long as that command stays
// in FLines.
const TRIPImage *TF_Rip::CommandSample() const
{
    TRipCommand *command = CommandAt(Selected());
    return command ? &command->Sample() : nullptr;
}

const TRIPImage *TF_Rip::EndSample() const { return FLines.empty() ? nullptr : &FLines.back()->Sample(); }

// The frame is refitted to the new zoom and then covers other pixels, so the first sample and the
// whole chain are computed again.
void TF_Rip::SetZoom(qint32 zoom)
{
    FZoom = zoom;
    if (FFrame)
        FFrame->Fit(FZoom, SampleSize(), false);
    Recompute();
}

// ------------------------------------------------------------------ the list

void TF_Rip::RefreshList()
{
    // Clearing the list loses the current row, so it is kept here and set again if the list is
    // still long enough.
    const qint32 row = FList->currentRow();
    FBinding = true;
    FList->clear();
    for (const auto &line : FLines) {
        // A code without a description still gets a row, with empty text; skipping it would shift
        // the rows against FLines.
        const TRipCommandInfo *info = TRipCommand::Info(line->GetCommand());
        FList->addItem(info ? info->Caption() : QString());
    }
    FBinding = false;
    if (row >= 0 && row < FList->count())
        FList->setCurrentRow(row);
}

// Fills the editors from the selected command. FBinding is set meanwhile, so the signals sent by
// the changed editors do not write back into the command or start a run.
void TF_Rip::BindSelected()
{
    FBinding = true;
    TRipCommand *command = CommandAt(Selected());
    const TRipCommandInfo *info = command ? TRipCommand::Info(command->GetCommand()) : nullptr;
    FCommandLabel->setEnabled(command != nullptr);
    FCommandBox->setEnabled(command != nullptr);
    FCommandBox->setCurrentIndex(command ? FCommandBox->findData(command->GetCommand()) : -1);
    const bool hasParam = info && info->Param != TRipCommandInfo::pNone;
    const bool picks = hasParam && !info->Picks.isEmpty();
    FParamLabel->setVisible(hasParam);
    FParamLabel->setText(hasParam ? info->ParamCaption() : QString());
    FIntEdit->setVisible(hasParam && info->Param == TRipCommandInfo::pInt && !picks);
    FRealEdit->setVisible(hasParam && info->Param == TRipCommandInfo::pDouble);
    FPickBox->setVisible(picks);
    if (hasParam && info->Param == TRipCommandInfo::pInt && !picks) {
        // The range comes before the value, because a spin box cuts a value to the range it has:
        // with 0 to 100 left from another command, 200 would turn into 100.
        FIntEdit->setRange(qint32(info->Min), qint32(info->Max));
        FIntEdit->setValue(command->GetIntParam());
    } else if (hasParam && info->Param == TRipCommandInfo::pDouble) {
        FRealEdit->setRange(info->Min, info->Max);
        // A stored value below -360 is shown as 0. The command itself keeps its value until the
        // user edits the field.
        FRealEdit->setValue(command->GetDoubleParam() < -360 ? 0 : command->GetDoubleParam());
    } else if (picks) {
        FPickBox->clear();
        for (qint32 v : info->Picks)
            FPickBox->addItem(QString::number(v));
        // The box is editable, so a value that is not among the picks can be shown too.
        FPickBox->setCurrentText(QString::number(command->GetIntParam()));
    }
    FAuto->setVisible(info && info->Automatic);
    for (QPushButton *b : {F90Left, F90Right, F180})
        b->setVisible(info && info->Code == rcRotate);
    FBinding = false;
}

// With three commands, row 0 can only move down, row 2 only up and row 1 both ways. With no
// selection, row is -1 and all four buttons are off.
void TF_Rip::UpdateActions()
{
    const qint32 row = Selected(), count = qint32(FLines.size());
    FDelete->setEnabled(row >= 0);
    FUp->setEnabled(row >= 1);
    FDown->setEnabled(row >= 0 && row < count - 1);
    FExecute->setEnabled(row >= 0);
    FZoomButton->setText(QStringLiteral("%1 %2%").arg(LoadNumberedText(27462)).arg(FZoom));
}

void TF_Rip::RefreshSamples()
{
    // update() only asks for a later painting, whereas the texts below load their images at once.
    // The library is thus left holding one of the samples, and code that needs another image must
    // load it again.
    for (QWidget *box : FBoxes)
        box->update();
    const TRIPImage *images[3] = {BeginSample(), CommandSample(), EndSample()};
    for (int i = 0; i < 3; ++i)
        FProps[i]->setText(SampleText(images[i]));
}

// ------------------------------------------------------------------ editing

void TF_Rip::InsertCommand(qint32 code)
{
    if (!FPicture || !FPicture->Raster())
        return;
    // The new command goes below the selected one, or to the end when none is selected: with row 1
    // current it becomes row 2.
    const qint32 at = Selected() >= 0 ? Selected() + 1 : qint32(FLines.size());
    FLines.insert(FLines.begin() + at, std::make_unique<TRipCommand>(code));
    // The command must already be in FLines, because its input is prepared from the list and its
    // index. If that fails, a threshold command gets no insert value, while the other known
    // commands still do.
    if (PrepareRipCommandInput(*FPicture->Raster(), FFrame->PixelRect(), Lines(), at))
        FLines[at]->SetInsertValue();
    else if (TRipCommand::Info(code) && TRipCommand::Info(code)->Code != rcThreshold)
        FLines[at]->SetInsertValue();
    // The list is rebuilt and the new row selected before Execute, which starts from the selected
    // row.
    RefreshList();
    Select(at);
    Execute();
}

void TF_Rip::DeleteCommand()
{
    const qint32 row = Selected();
    if (row < 0)
        return;
    FLines.erase(FLines.begin() + row);
    RefreshList();
    // The selection stays at the same place, or moves up when the last row went: deleting row 2 of
    // three selects row 1. Deleting the only command gives -1, no selection.
    Select(std::min(row, qint32(FLines.size()) - 1));
    Recompute();
}

// Swaps the command with the one delta rows away and keeps it selected: row 2 with -1 changes
// places with row 1. Both rows get new input, so the chain is rerun from the start and not from
// the selected row.
void TF_Rip::MoveCommand(int delta)
{
    const qint32 row = Selected(), to = row + delta;
    if (row < 0 || to < 0 || to >= qint32(FLines.size()))
        return;
    std::swap(FLines[row], FLines[to]);
    RefreshList();
    Select(to);
    Recompute();
}

void TF_Rip::ChangeCommandCode(qint32 code)
{
    TRipCommand *command = CommandAt(Selected());
    if (!command)
        return;
    command->SetCommand(code);
    // The text is changed in the existing item, which keeps the row current. The new code may take
    // another kind of parameter, so the editors are bound again before the run.
    if (QListWidgetItem *item = FList->currentItem())
        item->setText(TRipCommand::Info(code) ? TRipCommand::Info(code)->Caption() : QString());
    BindSelected();
    Execute();
}

// Takes a double for both kinds of parameter; for a whole-number one, 12.6 is stored as 13. The
// editors are not bound again, as the value has just come from one of them.
void TF_Rip::SetParameter(double value)
{
    TRipCommand *command = CommandAt(Selected());
    const TRipCommandInfo *info = command ? TRipCommand::Info(command->GetCommand()) : nullptr;
    if (!info || info->Param == TRipCommandInfo::pNone)
        return;
    if (info->Param == TRipCommandInfo::pDouble)
        command->SetDoubleParam(value);
    else
        command->SetIntParam(qint32(std::lround(value)));
    Execute();
}

void TF_Rip::AutomaticValue()
{
    TRipCommand *command = CommandAt(Selected());
    if (!command)
        return;
    command->SetAutomatic();
    Execute();
    // Binding comes after the run, so that the editor shows the value the command holds once the
    // chain has been through.
    BindSelected();
}

// The turn is added to the angle the command has already, so repeated presses add up. Commands
// other than a rotation are left alone.
void TF_Rip::Turn(double delta)
{
    TRipCommand *command = CommandAt(Selected());
    if (!command || command->GetCommand() != rcRotate)
        return;
    command->TurnBy(delta);
    BindSelected();
    Execute();
}

void TF_Rip::Execute()
{
    // Starting at the selected row is enough when only that command changed. Changes to the frame
    // or to the order of the rows need Recompute. Without a selection just the buttons and samples
    // are refreshed.
    if (FPicture && FPicture->Raster() && FFrame && Selected() >= 0)
        RunRipChain(*FPicture->Raster(), FFrame->PixelRect(), Lines(), Selected());
    UpdateActions();
    RefreshSamples();
}

void TF_Rip::Recompute()
{
    TWaitCursor wait;
    FBegin->Clear();
    if (FPicture && FPicture->Raster() && FFrame) {
        const QRect r = FFrame->PixelRect();
        // The crop works on the library's current image, so the raster must be loaded first.
        // QRect::right() is the last column inside, hence the + 1: left 10 and width 200 give
        // right() 209 and an end of 210.
        if (FPicture->Raster()->LoadIntoLibrary() && RIPCrop(r.left(), r.top(), r.right() + 1, r.bottom() + 1, 0))
            FBegin->StoreFromLibrary();
        RunRipChain(*FPicture->Raster(), r, Lines(), 0);
    }
    UpdateActions();
    RefreshSamples();
    if (FDrawWnd)
        FDrawWnd->Repaint();
}

void TF_Rip::DragSample(const QPoint &offset)
{
    if (!FFrame)
        return;
    // The offset is measured in pixels of the sample box, so the zoom goes with it.
    FFrame->DragBy(offset.x(), offset.y(), FZoom);
    Recompute();
}

// ------------------------------------------------------------------ closing

void TF_Rip::done(int result)
{
    // The program takes over the edited list on Cancel as well; the result decides only about the
    // picture. The catalogue is marked as modified only when the program belongs to it.
    if (FProgram) {
        FProgram->Rebuild(Lines(), FHidden);
        if (DM_Graph() && FProgram->GetOwnerCat() == DM_Graph()->Cat_RipProg)
            DM_Graph()->Cat_RipProg->SetModified(true);
    }
    if (!parent() || parent()->objectName() != QLatin1String("F_PictureProp"))
        SaveFormPlacement(this, skUserVersion);
    WriteSettingInt(FZoom, KSection, QStringLiteral("Zoom"), skUserVersion);
    // A picture without a graphic cannot be accepted, whichever button closed the window.
    if (!FPicture || !FPicture->HasGraphic())
        result = QDialog::Rejected;
    if (result == QDialog::Accepted && !FLines.empty()) {
        auto *panel = new QLabel(LoadNumberedText(27432), this);
        panel->setAlignment(Qt::AlignCenter);
        panel->setAutoFillBackground(true);
        panel->setPalette(QPalette(QColor(255, 255, 225)));
        panel->setFrameStyle(QFrame::Box);
        panel->resize(360, 60);
        panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
        panel->show();
        // ApplyRipCommands keeps the event loop waiting, so the panel has to be painted at once or
        // it would not appear before the work is over.
        panel->repaint();
        TWaitCursor wait;
        ApplyRipCommands(*FPicture, Lines());
        delete panel;
    }
    // The colour mode goes back and the picture leaves the layer after the commands have run, on
    // OK and Cancel alike, so the caller gets its picture free of this window.
    if (FPicture) {
        FPicture->ColorModeF = FSavedColorMode;
        if (FPicture->GetLayer() == FPictureLayer)
            FPictureLayer->RemoveObject(FPicture);
    }
    QDialog::done(result);
}
