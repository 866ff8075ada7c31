/*
 * Runs the window in which sheets are collected, placed on one drawing and adjusted by commands.
 * The module holds the sheets, the current command, its lines and its parameters, while the window
 * shows that state through RefreshAll, which also runs whenever the module emits Changed. A
 * command goes from StartCommand, through the line drawn with the mouse in the command tool, to
 * ExecuteClick. List changes and clicks on placed sheets meet in SelectEntry. The tool mode is
 * global to the drawing windows, so a command that succeeds or is cancelled must set it back to
 * selection.
 */
#include "graph/gui/GraphPicturesGluer.h"

#include "graph/pictures/CatPictureForGlueBlockItem.h"
#include "graph/module/DM_GraphPicturesGluer.h"
#include "graph/config/DrawConfig.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "controls/gui/forms/BarControls.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Text(qint64 number) { return LoadNumberedText(number); }

template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Captions of the commands 1 to 12.
constexpr qint64 KCommandTexts[] = {0, 47191, 47192, 47193, 47194, 47195, 47196, 47197, 47198, 47199, 47201, 47206, 47207};

// Scales the preview into the 64 by 48 icon with two pixels free on each side: a 600 by 300 image
// becomes 60 by 30 and is drawn at (2, 9). The picture is read through the library's current
// image, so it must be taken right after a successful load. Without a loadable preview the icon
// stays white inside its frame.
QIcon PreviewIcon(const TCatPictureForGlueBlockItem &entry)
{
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::white);
    TPictureObject *preview = entry.Preview();
    if (preview && preview->Raster() && preview->Raster()->LoadIntoLibrary()) {
        const QImage image = RIPCurrentImage().scaled(pixmap.size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation);
        QPainter p(&pixmap);
        p.drawImage((pixmap.width() - image.width()) / 2, (pixmap.height() - image.height()) / 2, image);
    }
    // The painter above has ended with its block; a pixmap takes only one active painter at a
    // time. The three pixel pen centred on this rectangle just reaches the icon's outer edge.
    QPainter p(&pixmap);
    p.setPen(QPen(TCatPictureForGlueBlockItem::StateColor(entry.State()), 3));
    p.drawRect(QRect(1, 1, pixmap.width() - 3, pixmap.height() - 3));
    return QIcon(pixmap);
}

} // namespace

// The tool state scope is created in the initializer list, before the body changes the global
// selection mode, so it holds the state from before this window. A null module is tolerated: the
// window is then built without a picture, and the handlers do nothing.
TF_GraphPicturesGluer::TF_GraphPicturesGluer(TDM_GraphPicturesGluer *module, QObject *owner)
    : TdxBar_Form(owner), FModule(module), FToolState(std::make_unique<TDrawToolStateScope>())
{
    setObjectName(QStringLiteral("F_GraphPicturesGluer"));
    setWindowTitle(Text(47182));
    auto *main = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    for (qint32 code = gcScaleH; code <= gcGlueLine2; ++code) {
        auto *b = new QToolButton(this);
        // The object name carries the command code, and UpdateCommandPanel finds the button to
        // check by it: BB_Command3 belongs to command 3.
        b->setObjectName(QStringLiteral("BB_Command%1").arg(code));
        b->setText(Text(KCommandTexts[code]));
        // Flip, mirror and the quarter turns run at once and never stay active, so their buttons
        // cannot be checked.
        b->setCheckable(code != gcFlip && code != gcMirror && code != gcRotateLeft && code != gcRotateRight);
        connect(b, &QToolButton::clicked, this, [this, code] { StartCommand(code); });
        tools->addWidget(b);
        CommandButtons.append(b);
    }
    tools->addStretch(1);
    main->addLayout(tools);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(Text(47183), this));
    LB_Pictures = Named(new QListWidget(this), "LB_Pictures");
    LB_Pictures->setIconSize(QSize(64, 48));
    LB_Pictures->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LB_Pictures->setMinimumWidth(200);
    left->addWidget(LB_Pictures, 1);
    auto *legend = new QLabel(this);
    QString html;
    for (qint32 state : {0, 1, 2})
        html += QStringLiteral("<span style='color:%1'>&#9632;</span> %2<br>")
                    .arg(TCatPictureForGlueBlockItem::StateColor(state).name(),
                         TCatPictureForGlueBlockItem::StateCaption(state).toHtmlEscaped());
    legend->setText(html);
    legend->setObjectName(QStringLiteral("L_Legend"));
    left->addWidget(legend);
    auto *buttons = new QGridLayout;
    // Takes the member pointer by reference, so one call creates the button, stores it in its
    // member, puts it into the grid and returns it for the connection.
    const auto button = [&](QPushButton *&b, const char *name, qint64 caption, int row, int column) {
        b = Named(new QPushButton(Text(caption), this), name);
        buttons->addWidget(b, row, column);
        return b;
    };
    connect(button(Btn_FromFile, "Btn_FromFile", 47184, 0, 0), &QPushButton::clicked, this, [this] { FromFileClick(); });
    connect(button(Btn_FromClipboard, "Btn_FromClipboard", 47185, 0, 1), &QPushButton::clicked, this,
            [this] { FromClipboardClick(); });
    connect(button(Btn_Glue, "Btn_Glue", 47186, 1, 0), &QPushButton::clicked, this, [this] { GlueClick(); });
    connect(button(Btn_Unglue, "Btn_Unglue", 47187, 1, 1), &QPushButton::clicked, this, [this] { UnglueClick(); });
    connect(button(Btn_Delete, "Btn_Delete", 47188, 2, 0), &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(button(Btn_SaveToFile, "Btn_SaveToFile", 47189, 2, 1), &QPushButton::clicked, this,
            [this] { SaveToFileClick(); });
    button(Btn_Scan, "Btn_Scan", 47174, 3, 0)->setEnabled(false);
    Btn_Scan->setToolTip(Text(47204));
    left->addLayout(buttons);
    body->addLayout(left);

    auto *centre = new QVBoxLayout;
    P_Command = Named(new QWidget(this), "P_Command");
    auto *command = new QHBoxLayout(P_Command);
    command->setContentsMargins(0, 0, 0, 0);
    L_Command = Named(new QLabel(P_Command), "L_Command");
    ED_Dim = Named(new QDoubleSpinBox(P_Command), "ED_Dim");
    // Setting this range lifts the initial 0 to 0.5 and emits valueChanged. The handler that
    // writes to the module is connected further down, so the module's dimension is not overwritten
    // here.
    ED_Dim->setRange(0.5, 320);
    ED_Dim->setDecimals(2);
    ED_Dim->setSuffix(QStringLiteral(" m"));
    CB_ScaleProp = Named(new QCheckBox(Text(47154), P_Command), "CB_ScaleProp");
    ED_Angle = Named(new QDoubleSpinBox(P_Command), "ED_Angle");
    ED_Angle->setRange(-360, 360);
    ED_Angle->setSuffix(QStringLiteral(" °"));
    Btn_Execute = Named(new QPushButton(Text(47202), P_Command), "Btn_Execute");
    for (QWidget *w : {static_cast<QWidget *>(L_Command), static_cast<QWidget *>(ED_Dim),
                       static_cast<QWidget *>(CB_ScaleProp), static_cast<QWidget *>(ED_Angle)})
        command->addWidget(w);
    command->addSpacing(6);
    command->addWidget(Btn_Execute);
    command->addStretch(1);
    connect(Btn_Execute, &QPushButton::clicked, this, [this] { ExecuteClick(); });
    centre->addWidget(P_Command);
    // The gluing drawing in the program's drawing window: rulers, grid, zoom and scroll bars.
    auto *host = Named(new QWidget(this), "P_DrawWnd");
    host->setMinimumSize(480, 360);
    F_DrawWnd = new TF_DrawWnd(host);
    F_DrawWnd->EmbedInto(host);
    DrawWnd = F_DrawWnd->DrawWindow;
    if (FModule) {
        DrawWnd->SetDrawConfig(FModule->DrawWndConfig());
        DrawWnd->SetPicture(FModule->VectPicture());
        F_DrawWnd->Btn_Grid->setChecked(FModule->DrawWndConfig()->GetShowGrid());
    }
    // In the command tool the mouse draws the command's line on the command layer.
    DrawWnd->Tools().OnGetNewGraphObject = [this](TVectPicture *, quint8 selMode, QPoint point, TLayer *&layer,
                                                  TGraphObject *&object, bool &extended) {
        extended = false;
        // Outside the command tool, or without a module, the object stays null and so does the
        // layer. The tool number is compared as well as the module because the mode is shared with
        // other drawing tools.
        object = FModule && selMode == KCommandToolMode ? FModule->NewCommandLine(point, FModule->CommandCode)
                                                        : nullptr;
        layer = object ? FModule->CommandLayer() : nullptr;
    };
    // The mouse events arrive at the viewport, not at the drawing window itself, so eventFilter
    // compares against the viewport too.
    DrawWnd->viewport()->installEventFilter(this);
    GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
    centre->addWidget(host, 1);
    L_Status = Named(new QLabel(this), "L_Status");
    centre->addWidget(L_Status);
    body->addLayout(centre, 1);
    main->addLayout(body, 1);

    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    Btn_Ok = Named(new QPushButton(Text(47200), this), "Btn_Ok");
    Btn_Cancel = Named(new QPushButton(Text(47180), this), "Btn_Cancel");
    closing->addWidget(Btn_Ok);
    closing->addWidget(Btn_Cancel);
    main->addLayout(closing);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(LB_Pictures, &QListWidget::currentRowChanged, this, [this](int row) { SelectEntry(row); });
    connect(LB_Pictures, &QListWidget::itemDoubleClicked, this, [this] { GlueClick(); });
    // One editor serves both dimensions, and the current command decides where the value goes:
    // during gcScaleV it is the vertical one, otherwise the horizontal one. UpdateCommandPanel
    // must use the same choice when it fills the editor.
    connect(ED_Dim, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (FModule)
            (FModule->CommandCode == gcScaleV ? FModule->VDimMetres : FModule->HDimMetres) = v;
    });
    connect(ED_Angle, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (FModule)
            FModule->Angle = v;
    });
    connect(CB_ScaleProp, &QCheckBox::toggled, this, [this](bool v) {
        if (FModule)
            FModule->ScaleProp = v;
    });
    PM_Picture = Named(new QMenu(this), "PM_Picture");
    PM_Picture->addAction(Text(47187), this, [this] { UnglueClick(); })->setObjectName(QStringLiteral("A_Unglue"));
    PM_Picture->addAction(Text(47189), this, [this] { SaveToFileClick(); })
        ->setObjectName(QStringLiteral("A_SaveToFile"));
    PMC_Picture = new TdxBarPopupMenuContainer(this, QStringLiteral("PMC_Picture"));
    PMC_Picture->OrdinaryMenu = PM_Picture;
    PMC_Picture->PopupComponent = DrawWnd;
    if (FModule) {
        // The module's pointer is how eventFilter finds the menu on a right click. The destructor
        // and closeEvent clear it only while it still names this window's container.
        FModule->PMC_Picture = PMC_Picture;
        connect(FModule, &TDM_GraphPicturesGluer::Changed, this, [this] { RefreshAll(); });
    }
    LoadFormPlacement(this, skUserVersion);
    RefreshAll();
}

// Undoes what the window left in the module: the open marks on the placed sheets and the menu
// pointer. The drawing window then lets go of the picture and the configuration, both of which
// came from the module. The tool state scope is a member, so it ends only after this body.
TF_GraphPicturesGluer::~TF_GraphPicturesGluer()
{
    if (FModule) {
        for (TPictureForGlueObject *sheet : FModule->Placed())
            sheet->GluerOpen = false;
        if (FModule->PMC_Picture == PMC_Picture)
            FModule->PMC_Picture = nullptr;
    }
    DrawWnd->viewport()->removeEventFilter(this);
    DrawWnd->SetPicture(nullptr);
    DrawWnd->SetDrawConfig(nullptr);
}

// The filter sees an event before the viewport does. A left press is passed on after selecting, so
// the drawing window still handles it, while a right press that opens the menu is consumed. On
// release the new line is not finished yet, so the panel update is queued with a zero timer and
// runs after the viewport has handled the event.
bool TF_GraphPicturesGluer::eventFilter(QObject *watched, QEvent *event)
{
    if (FModule && watched == DrawWnd->viewport()) {
        // Outside a command a press on a sheet selects its line in the list.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && FModule->CommandCode == gcNone) {
            const QPoint at =
                DrawWnd->Tools().ClientToDrawing(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (TPictureForGlueObject *sheet = FModule->SheetAt(at); sheet && sheet->Entry())
                SelectEntry(int(FModule->IndexOf(sheet->Entry())));
        }
        // A right click on a sheet selects it and shows the sheets' pop-up menu.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = DrawWnd->Tools().ClientToDrawing(mouse->position().toPoint());
            TPictureForGlueObject *sheet = FModule->SheetAt(at);
            auto *container = qobject_cast<TdxBarPopupMenuContainer *>(FModule->PMC_Picture.data());
            if (sheet && sheet->Entry() && container) {
                SelectEntry(int(FModule->IndexOf(sheet->Entry())));
                container->Popup(mouse->globalPosition().toPoint().x(), mouse->globalPosition().toPoint().y());
                return true;
            }
        }
        // A line drawn: the panel and the execute button follow once the tool has finished it.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { UpdateCommandPanel(); });
    }
    return TdxBar_Form::eventFilter(watched, event);
}

int TF_GraphPicturesGluer::SelectedRow() const { return LB_Pictures->currentRow(); }

// Rebuilds the list from the module instead of patching it, so it can be called after any change.
// Button states follow from the entry that is current after the rebuild.
void TF_GraphPicturesGluer::RefreshAll()
{
    if (!FModule)
        return;
    const int row = LB_Pictures->currentRow();
    {
        // Clearing and refilling would emit currentRowChanged, which leads to SelectEntry and from
        // there back into this method.
        const QSignalBlocker block(LB_Pictures);
        LB_Pictures->clear();
        for (const auto &entry : FModule->Sheets()) {
            auto *item = new QListWidgetItem(PreviewIcon(*entry), entry->GetSymbol(), LB_Pictures);
            item->setForeground(TCatPictureForGlueBlockItem::StateColor(entry->State()));
            item->setToolTip(TCatPictureForGlueBlockItem::StateCaption(entry->State()));
        }
        // Keeps the row where possible and clamps it to the new end: row 4 with three entries left
        // becomes row 2. With no entries the result is -1, which means no current row.
        LB_Pictures->setCurrentRow(std::min(row < 0 ? 0 : row, LB_Pictures->count() - 1));
    }
    const TCatPictureForGlueBlockItem *entry = FModule->Sheet(LB_Pictures->currentRow());
    Btn_Glue->setEnabled(entry && entry->State() == TCatPictureForGlueBlockItem::gsUnglued);
    Btn_Unglue->setEnabled(entry && entry->Placed());
    Btn_Delete->setEnabled(entry && entry->CanEditEntry());
    Btn_SaveToFile->setEnabled(entry != nullptr);
    // The clipboard is looked at only during a refresh, so the button may lag behind it;
    // FromClipboardClick therefore tests the content again.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    Btn_FromClipboard->setEnabled(data && data->hasImage());
    Btn_Ok->setEnabled(!FModule->Placed().empty());
    for (QToolButton *b : CommandButtons)
        b->setEnabled(!FModule->Placed().empty());
    // The row counts from 0 but is shown from 1: row 2 of seven entries reads "3 : 7".
    L_Status->setText(LB_Pictures->count() ? QStringLiteral("%1 : %2").arg(LB_Pictures->currentRow() + 1).arg(
                                                 LB_Pictures->count())
                                           : QString());
    // Marked on every refresh because sheets may have been placed since the last one; the
    // destructor takes the marks off.
    for (TPictureForGlueObject *sheet : FModule->Placed())
        sheet->GluerOpen = true;
    UpdateCommandPanel();
    DrawWnd->Repaint();
}

// Derives the panel from the command code and from whether a line exists. The scale commands show
// their editors only once a line is drawn, because the editors sit inside P_Command, which is
// still hidden until then.
void TF_GraphPicturesGluer::UpdateCommandPanel()
{
    const qint32 code = FModule ? FModule->CommandCode : gcNone;
    const bool hasLine = FModule && !FModule->CommandLines().empty();
    // Changing the check here starts no command, since the buttons are connected through clicked,
    // which setChecked does not emit.
    for (QToolButton *b : CommandButtons)
        b->setChecked(b->isCheckable() && b->objectName() == QStringLiteral("BB_Command%1").arg(code));
    P_Command->setVisible(code == gcRotate || code >= gcGlueLine1 || hasLine);
    ED_Dim->setVisible(code == gcScaleH || code == gcScaleV);
    CB_ScaleProp->setVisible(code == gcScaleH || code == gcScaleV);
    ED_Angle->setVisible(code == gcRotate);
    // Indexed by the command code. A 0 entry, such as the one for code 6, leaves the label empty,
    // and the range test in the next statement must come before the lookup.
    static const qint64 captions[] = {0, 47152, 47153, 47148, 47149, 47150, 0, 0, 47151, 0, 0, 47147, 47147, 47147};
    L_Command->setText(code >= 0 && code <= gcGlue && captions[code] ? Text(captions[code]) : QString());
    if (FModule) {
        // The editors round and clamp, so without the blockers showing a value would write it back
        // changed: a dimension of 0.2 appears as 0.5 here, but the module keeps 0.2.
        const QSignalBlocker b1(ED_Dim), b2(ED_Angle), b3(CB_ScaleProp);
        ED_Dim->setValue(code == gcScaleV ? FModule->VDimMetres : FModule->HDimMetres);
        ED_Angle->setValue(FModule->Angle);
        CB_ScaleProp->setChecked(FModule->ScaleProp);
    }
    // Commands from gcFlip to gcRotate and the glue commands can be executed without a line by
    // this test; the others need one first.
    Btn_Execute->setEnabled((code >= gcFlip && code <= gcRotate) || code >= gcGlueLine1 || hasLine);
}

// Works in two passes when the row differs: setCurrentRow emits currentRowChanged, which calls
// this method again with the row now current, and that second call does the work. Returning after
// the first pass keeps the refresh and the selection from running twice.
void TF_GraphPicturesGluer::SelectEntry(int row)
{
    if (LB_Pictures->currentRow() != row) {
        LB_Pictures->setCurrentRow(row);
        return;
    }
    RefreshAll();
    // The entry's placed copy is selected (a glued one with its group) and shown.
    TCatPictureForGlueBlockItem *entry = FModule ? FModule->Sheet(row) : nullptr;
    if (!entry || !entry->Placed())
        return;
    // The old selection is dropped first, so only the entry's own copy, with its group if glued,
    // remains selected.
    FModule->VectPicture()->DeselectAll(nullptr, false);
    FModule->VectPicture()->Select(entry->Placed(), false);
    DrawWnd->ShowObjectInWindow(entry->Placed());
    DrawWnd->Repaint();
}

// The first chosen file is remembered and becomes the starting point of the next dialog. The
// module is tested after the dialog because it can disappear while the dialog is open; the guarded
// pointer is then null.
void TF_GraphPicturesGluer::FromFileClick()
{
    const QString folder = ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Picture"), 2, QString());
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), folder);
    if (files.isEmpty() || !FModule)
        return;
    WriteSettingStr(files.front(), QStringLiteral("Path"), QStringLiteral("Picture"), 2);
    FModule->AddSheetsFromFiles(files);
}

void TF_GraphPicturesGluer::FromClipboardClick()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (FModule && data && data->hasImage())
        FModule->AddSheetFromImage(qvariant_cast<QImage>(data->imageData()));
}

// Also reached by a double click in the list. The view zooms out only when the module reports that
// the sheet was placed.
void TF_GraphPicturesGluer::GlueClick()
{
    if (!FModule)
        return;
    TCatPictureForGlueBlockItem *entry = FModule->Sheet(SelectedRow());
    if (entry && FModule->Place(entry))
        ZoomAll();
}

void TF_GraphPicturesGluer::UnglueClick()
{
    if (!FModule)
        return;
    // Gives the module its way to ask the user, and must be set before TakeOff. The function
    // captures nothing of the window, so it stays valid after the window has gone.
    FModule->Confirm = [](qint64 text) { return ConfirmBox(text) == mrYes; };
    FModule->TakeOff(FModule->Sheet(SelectedRow()));
}

void TF_GraphPicturesGluer::DeleteClick()
{
    if (!FModule)
        return;
    std::vector<qsizetype> rows;
    for (const QModelIndex &index : LB_Pictures->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Falls back to the current row when nothing is selected; in an empty list that row is -1 and
    // is not added.
    if (rows.empty() && SelectedRow() >= 0)
        rows.push_back(SelectedRow());
    FModule->DeleteSheets(rows);
}

void TF_GraphPicturesGluer::SaveToFileClick()
{
    const TCatPictureForGlueBlockItem *entry = FModule ? FModule->Sheet(SelectedRow()) : nullptr;
    if (!entry || !entry->FullSheet() || !entry->FullSheet()->Raster())
        return;
    const TRIPImage *raster = entry->FullSheet()->Raster();
    // Proposes the raster's own file name, with a filter built from its format: a format text of
    // PNG gives "*.png". A cancelled dialog returns an empty name and nothing is written.
    const QString name = QFileDialog::getSaveFileName(this, QString(), raster->FileName(),
                                                      QStringLiteral("*.") + raster->PicFormatStr().toLower());
    if (!name.isEmpty())
        raster->SaveToFile(name);
}

// Prepares the module for a new command: old lines go first, then the code is set, then the tool
// mode that lets the mouse draw. The glue commands are the exception, as changing from one glue
// line to the other keeps the line already drawn, whereas coming from a different command clears
// it.
void TF_GraphPicturesGluer::StartCommand(qint32 code)
{
    if (!FModule)
        return;
    if (code == gcGlueLine1 || code == gcGlueLine2) {
        // The other glue line stays.
        const bool wasGlue = FModule->CommandCode == gcGlueLine1 || FModule->CommandCode == gcGlueLine2;
        if (!wasGlue)
            FModule->ClearCommandLines();
    } else {
        FModule->ClearCommandLines();
    }
    FModule->CommandCode = code;
    // These commands need no line or parameter, so they run without entering the command tool.
    if (code == gcFlip || code == gcMirror || code == gcRotateLeft || code == gcRotateRight) {
        ExecuteClick();
        return;
    }
    GlobalDrawConfig().SetSelMode(KCommandToolMode);
    DrawWnd->viewport()->setCursor(Qt::CrossCursor);
    RefreshAll();
}

// Lines, code, tool mode and cursor are reset together. With the code back at gcNone a left press
// selects sheets again in eventFilter.
void TF_GraphPicturesGluer::CancelCommand()
{
    if (!FModule)
        return;
    FModule->ClearCommandLines();
    FModule->CommandCode = gcNone;
    GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
    DrawWnd->viewport()->unsetCursor();
    RefreshAll();
}

// Only a result of 0 leaves the command tool and zooms to the drawing. With another result the
// mode and cursor stay as they are, so the user can correct the input and execute again; the
// refresh runs in both cases.
void TF_GraphPicturesGluer::ExecuteClick()
{
    if (!FModule)
        return;
    FModule->Confirm = [](qint64 text) { return ConfirmBox(text) == mrYes; };
    if (FModule->Execute() == 0) {
        GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smSelect);
        DrawWnd->viewport()->unsetCursor();
        ZoomAll();
    }
    RefreshAll();
}

void TF_GraphPicturesGluer::ZoomAll() { DrawWnd->ZoomToExtents(0.02); }

// With nothing placed the window closes without a question, and OK is turned into cancel so that
// the caller does not go on with an empty set. Otherwise the question depends on which button was
// used.
bool TF_GraphPicturesGluer::CloseQuery()
{
    if (!FModule || FModule->Placed().empty()) {
        if (ModalResult() == mrOk)
            SetModalResult(mrCancel);
        return true;
    }
    const qint64 text = ModalResult() == mrOk ? TDM_GraphPicturesGluer::KCloseOkText
                                              : TDM_GraphPicturesGluer::KCloseCancelText;
    if (MessageBoxById(QString(), text, MB_OKCANCEL | MB_ICONWARNING) == mrOk)
        return true;
    // The modal result must go back to 0 when the user stays, or the refused OK or cancel would
    // remain set.
    SetModalResult(0);
    return false;
}

// The base class decides first, and a refused close saves nothing. The menu pointer is released
// here already, since a closed window may live on until it is destroyed.
void TF_GraphPicturesGluer::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    if (!event->isAccepted())
        return;
    SaveFormPlacement(this, skUserVersion);
    if (FModule && FModule->PMC_Picture == PMC_Picture)
        FModule->PMC_Picture = nullptr;
}
