/*
 * Shows and edits one floor construction and runs its trial calculation.
 * InstallUFRadiatorItemForms hooks the catalogue so that opening a construction reuses or makes
 * the editor and calls ShowItem, which links the construction to the module's records, hands it to
 * the picture windows and refreshes the controls. The tab handler refuses the calculation page for
 * a construction that cannot be calculated, and the calculation and documents windows are made on
 * first entry. The calculation page tracks which quantity is given for the main and the border
 * zone, and UpdateDrivings passes both choices to the module.
 */
#include "underfloor/gui/CatUFRadiatorItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/constructions/UFConstructionPrint.h"
#include "underfloor/gui/CatUFRadiatorSimpleConstructionForm.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/constructions/UFPrintBlocksSeam.h"
#include "underfloor/gui/UFPictureWindowHooks.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/hints/HelpWindow.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "project/diagnostics/DMErrors.h"
#include "project/gui/PageErrorPanel.h"
#include "lib/text/TextMarkup.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "tables/gui/PrintPrev.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shown when the calculation page is refused.
constexpr qint64 KIncompleteConstructionText = 461110;
constexpr qint64 KCalcDataCaption = 461122;    // the group of the calculation's data
constexpr qint64 KCalcResultsCaption = 461123; // the group of its results
constexpr qint64 KPrintDataCaption = 461141;   // the group of the printout's texts
constexpr qint64 KCalcPageCaption = 461143;
constexpr qint64 KPrintCaption = 4860;         // "Drucken"
constexpr qint64 TextNoNumber = 199731;        // "In das Feld wurde kein richtiger Zahlenwert eingetragen."

// An edit bound to a field of the record, labelled with the field's caption.
TQXDBEdit *BoundEdit(QWidget *parent, QGridLayout *grid, int row, int col, TCustomQXDBRecord *record,
                     const QString &name, QList<QWidget *> &bound, int width = 90)
{
    // Without a record the field is null, and the edit and label are still made, just unbound.
    TCustomQXField *field = record ? record->FindFieldByName(name) : nullptr;
    auto *edit = new TQXDBEdit(parent);
    // The name loses its three-character prefix: PF_Symbol gives E_Symbol for the edit and
    // L_Symbol for the label.
    edit->setObjectName(QStringLiteral("E_") + name.mid(3));
    edit->SetBoundField(field);
    edit->setFixedWidth(width);
    // The caption follows the field (its markup and its visibility).
    auto *label = new TQXDBCaptionLabel(parent);
    label->setObjectName(QStringLiteral("L_") + name.mid(3));
    label->SetBoundField(field);
    // Reserves the measured caption text plus 4 pixels, so a caption 80 pixels wide gets at least
    // 84 and the grid cannot squeeze it shorter.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->GetLabelText()) + 4);
    // Takes two grid columns, col for the label and col + 1 for the edit, so a caller that starts
    // a second block beside the first advances col by 2.
    grid->addWidget(label, row, col);
    grid->addWidget(edit, row, col + 1, Qt::AlignLeft);
    // The edit alone joins the refresh list; the label is left out.
    bound.append(edit);
    return edit;
}

// The colour is an integer with red in the lowest byte, then green, then blue: 0x00FFFF gives red
// 255, green 255 and blue 0, which is yellow.
void SetEditColor(TQXDBEdit *edit, qint32 color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    edit->setPalette(palette);
}

// The application palette's Base colour, the reference for telling a given quantity from a
// computed one.
QColor WindowColor() { return QPalette().color(QPalette::Base); }

// The background is the stored state: a main-zone edit in the Base colour counts as given.
// Recolouring E_Qo, E_F or E_L for another reason would therefore change the driving quantity that
// UpdateDrivings reports.
bool HasWindowColor(const TQXDBEdit *edit) { return edit->palette().color(QPalette::Base) == WindowColor(); }

// A picture window of the drawing half, or an empty frame without one.
QWidget *PictureWindow(QWidget *parent)
{
    // The hook is optional. The plain widget keeps the caller's naming, minimum size and layout
    // calls valid when no drawing part has registered.
    if (UFPictureWindowHooks().CreateWindow)
        return UFPictureWindowHooks().CreateWindow(parent);
    return new QWidget(parent);
}

} // namespace

// ------------------------------------------------------------------ preliminary calculations

TF_CatUFRadiatorStandardCalc::TF_CatUFRadiatorStandardCalc(TDM_CatUFRadiators *module, QWidget *parent)
    : QWidget(parent), FModule(module)
{
    // The module must be non-null here, as the edits below are bound to its R_CalcData and
    // R_CalcRes.
    setObjectName(QStringLiteral("F_CatUFRadiatorStandardCalc"));
    setWindowTitle(LoadNumberedText(KCalcPageCaption));
    QList<QWidget *> bound;
    auto *data = new QGroupBox(LoadNumberedText(KCalcDataCaption), this);
    auto *dataGrid = new QGridLayout(data);
    int row = 0;
    // These six inputs are kept in FNeededEdits as well, where the event filter looks them up to
    // notice one that is left blank.
    for (const char *name : {"PF_Ts", "PF_dT", "PF_TiTop", "PF_Tibottom", "PF_T", "PF_Dn"})
        FNeededEdits.append(BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QString::fromLatin1(name), bound));
    E_Qo = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Qo"), bound);
    E_F = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_F"), bound);
    E_L = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_L"), bound);
    E_Lcon = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Lcon"), bound);
    // Not put into the bound list, which is cast to edits further down.
    auto *border = new TQXDBCheckBox(data);
    border->setObjectName(QStringLiteral("CB_BorderZone"));
    border->SetCaption(QStringLiteral("Randzone"));
    border->SetBoundField(module->R_CalcData->FindFieldByName(QStringLiteral("PF_BorderZone")));
    border->setMinimumSize(border->size());
    dataGrid->addWidget(border, row++, 0, 1, 2);
    BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Tp"), bound);
    E_Qop = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Qop"), bound);
    E_Fp = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Fp"), bound);
    E_Lp = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Lp"), bound);
    dataGrid->setRowStretch(row, 1);

    // The texts of the printout and the button that shows it.
    auto *print = new QGroupBox(LoadNumberedText(KPrintDataCaption), this);
    print->setObjectName(QStringLiteral("GB_Print"));
    auto *printGrid = new QGridLayout(print);
    E_RoomSymbol = BoundEdit(print, printGrid, 0, 0, module->R_CalcData, QStringLiteral("PF_RoomSymbol"), bound, 120);
    E_RoomDescription =
        BoundEdit(print, printGrid, 1, 0, module->R_CalcData, QStringLiteral("PF_RoomDescription"), bound, 300);
    E_Remarks = BoundEdit(print, printGrid, 2, 0, module->R_CalcData, QStringLiteral("PF_Remarks"), bound, 300);
    E_RoomSymbol->setMaxLength(12);
    E_RoomDescription->setMaxLength(40);
    E_Remarks->setMaxLength(40);
    Btn_Print = new QPushButton(LoadNumberedText(KPrintCaption), print);
    Btn_Print->setObjectName(QStringLiteral("Btn_Print"));
    printGrid->addWidget(Btn_Print, 0, 2, Qt::AlignRight | Qt::AlignTop);
    printGrid->setColumnStretch(2, 1);
    // Module and print table are checked at the click and not when connecting, since the page may
    // outlive the module.
    connect(Btn_Print, &QPushButton::clicked, this, [this] {
        if (FModule && FModule->TD_Print)
            RunDocumentPreview(*FModule->TD_Print);
    });

    auto *results = new QGroupBox(LoadNumberedText(KCalcResultsCaption), this);
    auto *resultGrid = new QGridLayout(results);
    row = 0;
    int col = 0;
    for (const char *name : {"PF_Qtop", "PF_Qtopg", "PF_Qbottom", "PF_Ttop", "PF_Tbottom", "PF_Alfatop",
                             "PF_Alfabottom", "PF_RTop", "PF_RBottom", "PF_G", "PF_dP", "PF_Qoc", "PF_Fc", "PF_Lc",
                             "PF_Qtopb", "PF_Qtopgb", "PF_Ttopb", "PF_Qbottomb", "PF_Tbottomb"}) {
        BoundEdit(results, resultGrid, row++, col, module->R_CalcRes, QString::fromLatin1(name), bound);
        // Nineteen results fill two blocks: the first 11 take rows 0 to 10 in columns 0 and 1,
        // then the row returns to 0 and the remaining 8 go to columns 2 and 3. The row stretch
        // below sits on row 11, the first free row under the longer block, so both numbers have to
        // change together.
        if (row == 11) {
            row = 0;
            col = 2;
        }
    }
    resultGrid->setRowStretch(11, 1);

    // The floor section and, with the peripheral zone on, that zone.
    auto *pictures = new QHBoxLayout;
    P_SectionPicture = new TUFCalcBlockPicture(module, QStringLiteral("GP_RES"), this);
    P_SectionPicture->setObjectName(QStringLiteral("P_SectionPicture"));
    P_BorderPicture = new TUFCalcBlockPicture(module, QStringLiteral("GP_RES_B"), this);
    P_BorderPicture->setObjectName(QStringLiteral("P_BorderPicture"));
    for (TUFCalcBlockPicture *picture : {P_SectionPicture, P_BorderPicture}) {
        picture->setMinimumSize(200, 120);
        pictures->addWidget(picture, 1);
    }
    // The border picture's visibility depends on this mark, so a change refreshes the page at
    // once.
    border->OnChange = [this](QObject *, bool) { UpdateControls(); };

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(data, 0, 0, 2, 1);
    layout->addWidget(results, 0, 1);
    layout->addLayout(pictures, 1, 1);
    layout->addWidget(print, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    // The static cast holds because BoundEdit is the one writer of this list and appends edits.
    for (QWidget *widget : bound)
        FEdits.append(static_cast<TQXDBEdit *>(widget));
    // The filter sees a focus change before the edit does, which is how clicking or tabbing into a
    // quantity makes it the given one.
    for (TQXDBEdit *edit : {E_Qo, E_F, E_L, E_Qop, E_Fp, E_Lp, E_Lcon})
        edit->installEventFilter(this);
    for (TQXDBEdit *edit : std::as_const(FNeededEdits))
        edit->installEventFilter(this);
    for (TQXDBEdit *edit : FEdits)
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateDrivings(); });
    // The given quantities as the module keeps them.
    const TQXDBEdit *mainEdits[] = {E_Qo, E_F, E_L};
    // The array order has to match the numeric values of TUFTrialDriving. qBound keeps a stored
    // value inside the array: 7 would pick the third entry, E_L, and -1 the first, E_Qo.
    EnterMain(const_cast<TQXDBEdit *>(mainEdits[qBound(0, int(module->MainDriving), 2)]));
    const TQXDBEdit *borderEdits[] = {E_Qop, E_Fp, E_Lp};
    EnterBorder(const_cast<TQXDBEdit *>(borderEdits[qBound(0, int(module->BorderDriving), 2)]));
    // Has to follow EnterMain and EnterBorder. It reads the colours and FBorderEntered and writes
    // the module's drivings, so an earlier call could overwrite the choice the module had kept.
    UpdateDrivings();
}

TF_CatUFRadiatorStandardCalc::~TF_CatUFRadiatorStandardCalc() = default;

void TF_CatUFRadiatorStandardCalc::UpdateControls()
{
    for (TQXDBEdit *edit : FEdits)
        edit->UpdateFromField();
    // Without a module the border picture is hidden, as it is when the border zone is off.
    P_BorderPicture->setVisible(FModule && FModule->PF_BorderZone->GetAsBoolean());
    // The pictures keep no values; paintEvent asks the module for the texts again, so a repaint is
    // enough to show new results.
    P_SectionPicture->update();
    P_BorderPicture->update();
}

// The block name selects what UFPrintBlocks draws. The white background is set through the palette
// and needs autoFillBackground to appear.
TUFCalcBlockPicture::TUFCalcBlockPicture(TDM_CatUFRadiators *module, const QString &block, QWidget *parent)
    : QWidget(parent), FModule(module), FBlock(block)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void TUFCalcBlockPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The extra pixel on the right and bottom allows for drawRect, whose outline runs one pixel
    // past the rectangle. A widget 200 pixels wide gives an area from 4 to 194 and an outline from
    // 4 to 195, which leaves 4 pixels free on both sides.
    const QRect area = rect().adjusted(4, 4, -5, -5);
    if (TUFPrintBlocks *blocks = UFPrintBlocks()) {
        const QPointer<TDM_CatUFRadiators> module = FModule;
        // The block asks for its texts by field name. The lambda holds a guarded copy of the
        // module pointer and answers with an empty string when the module or its print table is
        // missing.
        blocks->DrawBlock(FBlock, painter, area, [module](const QString &name) {
            return module && module->TD_Print ? module->TD_Print->FieldText(name) : QString();
        });
        return;
    }
    // Without a block drawer, a frame with one diagonal marks the place of the picture.
    painter.drawRect(area);
    painter.drawLine(area.topLeft(), area.bottomRight());
}

// A main-zone quantity is needed only while it is the given one, so the answer for E_Qo, E_F and
// E_L changes with their colour. The six inputs in FNeededEdits are needed whatever their colour.
bool TF_CatUFRadiatorStandardCalc::IsNeededEdit(const QObject *watched) const
{
    if (watched == E_Qo || watched == E_F || watched == E_L) // the given quantity of the main zone
        return HasWindowColor(static_cast<const TQXDBEdit *>(watched));
    return FNeededEdits.contains(static_cast<const TQXDBEdit *>(watched));
}

bool TF_CatUFRadiatorStandardCalc::eventFilter(QObject *watched, QEvent *event)
{
    // The calculation needs these values: one left blank gets its entry back and the designer is
    // told, instead of a calculation that fails without a word.
    if (IsNeededEdit(watched)) {
        auto *edit = static_cast<TQXDBEdit *>(watched);
        if (event->type() == QEvent::FocusIn) {
            FEnteredText = edit->text();
        } else if (event->type() == QEvent::FocusOut && edit->text().trimmed().isEmpty()
                   && !FEnteredText.trimmed().isEmpty() && edit->GetField() && edit->GetField()->GetRequired()) {
            edit->setText(FEnteredText);
            // Posted to the next turn of the event loop, because a modal box opened while the
            // focus change is still being delivered would move the focus again in the middle of
            // it.
            QTimer::singleShot(0, this, [] { ErrorBox(TextNoNumber); });
        }
    }
    // Main and border zone are chosen independently: entering E_F makes the area the given main
    // quantity and leaves the border choice as it was.
    if (event->type() == QEvent::FocusIn) {
        if (watched == E_Qo || watched == E_F || watched == E_L)
            EnterMain(static_cast<TQXDBEdit *>(watched));
        else if (watched == E_Qop || watched == E_Fp || watched == E_Lp)
            EnterBorder(static_cast<TQXDBEdit *>(watched));
        else if (watched == E_Lcon) // the connection length counts as the length
            EnterBorder(E_Lp);
        UpdateDrivings();
    }
    // The base filter returns false, so the edit still handles its own focus event.
    return QWidget::eventFilter(watched, event);
}

// The edit passed in gets the window colour and the other two the calculated colour, so one of the
// three counts as given. The Base colour is packed with red in the low byte, just as SetEditColor
// unpacks it, and so comes out equal to what HasWindowColor compares with.
void TF_CatUFRadiatorStandardCalc::EnterMain(TQXDBEdit *edit)
{
    for (TQXDBEdit *e : {E_Qo, E_F, E_L})
        if (e == edit)
            SetEditColor(e, qint32(WindowColor().red() | WindowColor().green() << 8 | WindowColor().blue() << 16));
        else
            SetEditColor(e, KCalculatedColor);
}

// The border zone remembers its given edit in a member and not by colour, so entering one of its
// edits does not recolour them.
void TF_CatUFRadiatorStandardCalc::EnterBorder(TQXDBEdit *edit) { FBorderEntered = edit; }

void TF_CatUFRadiatorStandardCalc::UpdateDrivings()
{
    // A nested call returns at once, so a text change raised while the drivings are being written
    // cannot start a second round.
    if (FUpdating || !FModule)
        return;
    FUpdating = true;
    // Area is tested before length, and output is the fallback when neither of those edits has the
    // window colour.
    FModule->MainDriving = HasWindowColor(E_F)   ? TUFTrialDriving::Area
                           : HasWindowColor(E_L) ? TUFTrialDriving::Length
                                                 : TUFTrialDriving::Output;
    // After the connection length was entered the remembered edit is E_Lp, which gives Length.
    // E_Qop, or no edit at all, gives Output.
    FModule->BorderDriving = FBorderEntered == E_Fp   ? TUFTrialDriving::Area
                             : FBorderEntered == E_Lp ? TUFTrialDriving::Length
                                                      : TUFTrialDriving::Output;
    FUpdating = false;
}

// ------------------------------------------------------------------ item editor

namespace {
// Settings key for the last open tab, stored under the window's object name.
const QString KTabIndex = QStringLiteral("TabIndex");
} // namespace

// Builds the window in tab order, binds its controls to the module's item and system records and
// takes over the docked help window. The calculation and documents pages stay empty until they are
// entered.
TF_CatUFRadiatorItem::TF_CatUFRadiatorItem(TDM_CatUFRadiators *module, QObject *owner, qint32 mode)
    : TCustomCatItemForm0(owner, mode, module ? module->Cat() : nullptr), FModule(module)
{
    setObjectName(QStringLiteral("F_CatUFRadiatorItem"));
    setWindowTitle(QString::fromUtf8("Aufbau der Fußbodenheizfläche"));
    TQXDBRecord *item = module->R_CatItem();

    // ---- header: symbol, description, flags, diagnostics and help
    P_Header = new QWidget(this);
    P_Header->setObjectName(QStringLiteral("P_Header"));
    auto *header = new QGridLayout(P_Header);
    header->setContentsMargins(0, 0, 0, 0);
    // FBound mixes edits, check boxes and combo boxes; UpdateControls sorts out their types when
    // it refreshes them.
    ED_Symbol = BoundEdit(P_Header, header, 0, 0, item, QStringLiteral("PF_Symbol"), FBound, 200);
    auto *flags = new QHBoxLayout;
    // The comparison chain at the end of the loop stores the box in its member. A name that
    // matches none of the first three lands in CB_Visible, so a fifth flag needs a branch of its
    // own.
    for (const char *name : {"PF_Predefinied", "PF_NeedOrder", "PF_Removed", "PF_Visible"}) {
        TCustomQXField *field = item->FindFieldByName(QString::fromLatin1(name));
        auto *box = new TQXDBCheckBox(P_Header);
        box->setObjectName(QStringLiteral("CB_") + QString::fromLatin1(name).mid(3));
        if (field)
            box->SetCaption(field->GetCaption());
        box->SetBoundField(field);
        box->setMinimumSize(box->size());
        flags->addWidget(box);
        FBound.append(box);
        (qstrcmp(name, "PF_Predefinied") == 0 ? CB_Predefinied
         : qstrcmp(name, "PF_NeedOrder") == 0 ? CB_NeedOrder
         : qstrcmp(name, "PF_Removed") == 0   ? CB_Removed
                                              : CB_Visible) = box;
    }
    // Withdrawn red and on order fuchsia while checked; the other two repaint the withdrawn box.
    CB_NeedOrder->OnClick = [this](QObject *) { PaintStatusBox(CB_NeedOrder, KColorFuchsia); };
    CB_Removed->OnClick = [this](QObject *) { PaintStatusBox(CB_Removed, KColorRed); };
    CB_Predefinied->OnClick = [this](QObject *) { PaintStatusBox(CB_Removed, KColorRed); };
    CB_Visible->OnClick = [this](QObject *) { PaintStatusBox(CB_Removed, KColorRed); };
    flags->addStretch(1);
    header->addLayout(flags, 0, 2);
    P_Error = new QFrame(P_Header);
    P_Error->setObjectName(QStringLiteral("P_Error"));
    P_Error->setFrameShape(QFrame::StyledPanel);
    P_Error->setToolTip(QStringLiteral("Diagnose der aktuellen Daten"));
    auto *errorRow = new QHBoxLayout(P_Error);
    errorRow->setContentsMargins(2, 2, 2, 2);
    S_Error = new QLabel(P_Error);
    S_Error->setObjectName(QStringLiteral("S_Error"));
    S_Error->setAlignment(Qt::AlignCenter);
    S_Error->setMinimumWidth(24);
    errorRow->addWidget(S_Error);
    // Both are watched because a click on the label reaches the label before the frame around it.
    P_Error->installEventFilter(this);
    S_Error->installEventFilter(this);
    P_Help = new QWidget(P_Header);
    P_Help->setObjectName(QStringLiteral("P_Help"));
    auto *helpRow = new QHBoxLayout(P_Help);
    helpRow->setContentsMargins(0, 0, 0, 0);
    helpRow->setSpacing(2);
    Sbtn_ErrList = new QToolButton(P_Help);
    Sbtn_ErrList->setObjectName(QStringLiteral("Sbtn_ErrList"));
    Sbtn_ErrList->setText(QStringLiteral("D"));
    Sbtn_ErrList->setToolTip(QStringLiteral("Diagnose der aktuellen Daten"));
    Sbtn_ErrList->setCheckable(true);
    SB_Help = new QToolButton(P_Help);
    SB_Help->setObjectName(QStringLiteral("SB_Help"));
    SB_Help->setText(QStringLiteral("?"));
    SB_Help->setToolTip(QStringLiteral("Hilfe zu den aktuell eingegebenen Daten."));
    helpRow->addWidget(Sbtn_ErrList);
    helpRow->addWidget(SB_Help);
    connect(Sbtn_ErrList, &QToolButton::toggled, this, [this] { TogglePageErrorList(this, Sbtn_ErrList); });
    connect(SB_Help, &QToolButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    auto *panels = new QHBoxLayout;
    panels->addWidget(P_Error);
    panels->addWidget(P_Help);
    header->addLayout(panels, 0, 3, Qt::AlignRight);
    // The description reaches to the window's right edge.
    ED_Description = BoundEdit(P_Header, header, 1, 0, item, QStringLiteral("PF_Description"), FBound, 420);
    // BoundEdit fixed the width and placed the edit left-aligned in one column. Here the upper
    // limit is lifted, and the edit is taken out of the grid and added again across three columns
    // without alignment, so that it can grow with the window.
    ED_Description->setMinimumWidth(420);
    ED_Description->setMaximumWidth(QWIDGETSIZE_MAX);
    header->removeWidget(ED_Description);
    header->addWidget(ED_Description, 1, 1, 1, 3);
    header->setColumnStretch(2, 1);

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    PC_Main->setTabPosition(QTabWidget::South);

    // ---- Konstruktionsdaten
    TS_Construction = new QWidget(PC_Main);
    TS_Construction->setObjectName(QStringLiteral("TS_Construction"));
    auto *construction = new QHBoxLayout(TS_Construction);
    auto *left = new QVBoxLayout;
    auto *fields = new QGridLayout;
    int row = 0;
    for (const char *name : {"PF_UFSystemDisplaySymbol", "PF_UFSystemPipesDisplaySymbol", "PF_UFSystemDn"})
        BoundEdit(TS_Construction, fields, row++, 0, module->R_DatSystem, QString::fromLatin1(name), FBound, 200);
    // The covering is picked from its list.
    if (TCustomQXField *covering = module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemFloorCovering"))) {
        auto *combo = new TQXDBLookUpComboBox(TS_Construction);
        combo->setObjectName(QStringLiteral("CB_UFSystemFloorCovering"));
        combo->SetBoundField(covering);
        // Wide enough for the longest covering.
        int width = 200;
        // Captions can carry markup, so the converted text is measured, with 40 pixels added. A
        // caption 250 pixels wide gives 290, while captions of up to 160 leave the starting width
        // of 200.
        for (int i = 0; i < module->LUp_FloorCovering->Count(); ++i)
            if (TCustomLookUpItem *entry = module->LUp_FloorCovering->GetItem(i))
                width = std::max(width, combo->fontMetrics().horizontalAdvance(MarkupToUnicode(entry->GetCaption(), true)) + 40);
        combo->setFixedWidth(width);
        fields->addWidget(new QLabel(covering->GetCaption(), TS_Construction), row, 0);
        fields->addWidget(combo, row++, 1, Qt::AlignLeft);
        FBound.append(combo);
    }
    BoundEdit(TS_Construction, fields, row++, 0, module->R_DatSystem, QStringLiteral("PF_UFSystemFloorCoveringResistance"),
              FBound, 200);
    BoundEdit(TS_Construction, fields, row++, 0, item, QStringLiteral("PF_DefLocation"), FBound, 200);
    if (TCustomQXField *humidity = item->FindFieldByName(QStringLiteral("PF_HumCond"))) {
        auto *combo = new TQXDBLookUpComboBox(TS_Construction);
        combo->setObjectName(QStringLiteral("CB_HumCond"));
        combo->SetBoundField(humidity);
        combo->setFixedWidth(200);
        fields->addWidget(new QLabel(humidity->GetCaption(), TS_Construction), row, 0);
        fields->addWidget(combo, row++, 1, Qt::AlignLeft);
        FBound.append(combo);
    }
    // The method is fixed: its caption and name, no selector.
    L_CalcMethod = new TQXDBCaptionLabel(TS_Construction);
    L_CalcMethod->setObjectName(QStringLiteral("L_UFSystemCalcMethod"));
    L_CalcMethod->SetBoundField(module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemCalcMethod")));
    L_CalcMethodName = new QLabel(TS_Construction);
    L_CalcMethodName->setObjectName(QStringLiteral("L_UFSystemCalcMethodName"));
    fields->addWidget(L_CalcMethod, row, 0);
    fields->addWidget(L_CalcMethodName, row++, 1);
    left->addLayout(fields);
    CB_DetailedConstruction = new TQXDBCheckBox(TS_Construction);
    CB_DetailedConstruction->setObjectName(QStringLiteral("CB_UFSystem_DetailedConstruction"));
    if (TCustomQXField *detailed =
            module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystem_DetailedConstruction"))) {
        CB_DetailedConstruction->SetCaption(detailed->GetCaption());
        CB_DetailedConstruction->SetBoundField(detailed);
    }
    CB_DetailedConstruction->setMinimumSize(CB_DetailedConstruction->size());
    // The page and the pictures again; the mark shows the system's answer, which stays "not detailed".
    CB_DetailedConstruction->OnChange = [this](QObject *, bool) {
        CB_DetailedConstruction->UpdateFromField();
        ChooseConstructionPage();
        if (FModule)
            emit FModule->ConstructionPictureChanged();
    };
    FBound.append(CB_DetailedConstruction);
    left->addWidget(CB_DetailedConstruction);
    L_DnItems = new TQXDBCaptionLabel(TS_Construction);
    L_DnItems->setObjectName(QStringLiteral("L_UFSystemDnItems"));
    L_DnItems->SetBoundField(module->R_DatSystem->FindFieldByName(QStringLiteral("PFL_UFSystemDnItems")));
    left->addWidget(L_DnItems);
    T_DnItems = new TTab(TS_Construction);
    T_DnItems->setObjectName(QStringLiteral("T_DnItems"));
    T_DnItems->SetTabData(module->TD_DatSystemDn);
    T_DnItems->SetShowUnits(false);
    T_DnItems->setMinimumSize(380, 110);
    left->addWidget(T_DnItems, 1);
    P_Construction = new QWidget(TS_Construction);
    P_Construction->setObjectName(QStringLiteral("P_Construction"));
    // The layout starts empty; ChooseConstructionPage reaches it through layout() and puts the
    // simple construction page into it.
    new QVBoxLayout(P_Construction);
    P_Construction->layout()->setContentsMargins(0, 6, 0, 0);
    left->addWidget(P_Construction);
    construction->addLayout(left);
    auto *right = new QVBoxLayout;
    SmallPicture = PictureWindow(TS_Construction);
    SmallPicture->setObjectName(QStringLiteral("SmallPicture"));
    SmallPicture->setMinimumSize(320, 220);
    right->addWidget(SmallPicture, 1);
    P_Help1 = new QFrame(TS_Construction);
    P_Help1->setObjectName(QStringLiteral("P_Help1"));
    P_Help1->setFrameShape(QFrame::StyledPanel);
    P_Help1->setMinimumHeight(70);
    P_Help1->setAutoFillBackground(true);
    right->addWidget(P_Help1);
    construction->addLayout(right, 1);
    PC_Main->addTab(TS_Construction, QStringLiteral("Konstruktionsdaten"));

    // ---- Vorläufige Berechnungen, made when first entered
    TS_Calc = new QWidget(PC_Main);
    TS_Calc->setObjectName(QStringLiteral("TS_Calc"));
    // An empty layout that PageEntered fills with the calculation widget.
    new QVBoxLayout(TS_Calc);
    PC_Main->addTab(TS_Calc, QString::fromUtf8("Vorläufige Berechnungen"));
    // ---- Dokumentation, its window made when first shown
    TS_Documents = new QWidget(PC_Main);
    // This page gets its layout in UpdateDocuments, together with the documents window.
    TS_Documents->setObjectName(QStringLiteral("TS_Documents"));
    PC_Main->addTab(TS_Documents, QStringLiteral("Dokumentation"));
    // ---- Zeichnung
    TS_Picture = new QWidget(PC_Main);
    TS_Picture->setObjectName(QStringLiteral("TS_Picture"));
    auto *pictureLayout = new QVBoxLayout(TS_Picture);
    LargePicture = PictureWindow(TS_Picture);
    LargePicture->setObjectName(QStringLiteral("LargePicture"));
    pictureLayout->addWidget(LargePicture);
    PC_Main->addTab(TS_Picture, QStringLiteral("Zeichnung"));

    // The tabs were added as construction, calculation, documents and picture, which gives indices
    // 0 to 3, and the ts constants have to follow that order. The two hidden here can be shown
    // from the tab bar's context menu.
    PC_Main->setTabVisible(tsCalc, false);
    PC_Main->setTabVisible(tsDocuments, false);
    // Selected before currentChanged is connected, so PageEntered does not run on a half-built
    // window.
    PC_Main->setCurrentIndex(tsConstruction);
    PC_Main->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PC_Main->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { ShowTabMenu(at); });
    connect(PC_Main, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == FPage)
            return;
        // The tab widget has already switched when the signal arrives, so refusing the page means
        // switching back. FPage still names the earlier page at this point, because it is set only
        // after the check.
        if (index == tsCalc) {
            TCatUFRadiatorItem *current = FModule ? FModule->CurrentConstruction() : nullptr;
            if (!current || !current->CanCalc()) {
                // The tab stays where it was.
                const QSignalBlocker blocker(PC_Main);
                // The blocker silences PC_Main's own signal, so this handler is not entered again;
                // the tab bar and page stack inside it still follow the index.
                PC_Main->setCurrentIndex(FPage);
                ErrorBox(KIncompleteConstructionText);
                return;
            }
        }
        // From here the page counts as entered, and a repeated signal for the same index returns
        // early.
        FPage = index;
        PageEntered(index);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    layout->addWidget(P_Header);
    layout->addWidget(PC_Main, 1);
    resize(1040, 660);

    // The small picture redraws after every change of the edited construction; while the window
    // lives it holds the program's docked help window.
    connect(module, &TDM_CatUFRadiators::ConstructionPictureChanged, this, [this] {
        if (UFPictureWindowHooks().RestartRepaint)
            UFPictureWindowHooks().RestartRepaint(SmallPicture);
    });
    if (QWidget *help = DockedHelp()) {
        FHelp = help;
        // The former parent has to be read before EmbedForm moves the window into P_Help1; the
        // destructor uses it to put the window back.
        FHelpHome = help->parentWidget();
        EmbedForm(help, P_Help1, true);
    }
    // A change of the selected item reaches ShowItem through this hook.
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    // Makes the simple page now, so the window is complete before the first construction is shown.
    ChooseConstructionPage();
    UpdateControls();
}

TF_CatUFRadiatorItem::~TF_CatUFRadiatorItem()
{
    // currentIndex is -1 when there is no tab; max turns that into 0 before the value is narrowed
    // to a byte.
    WriteSettingByte(quint8(std::max(0, PC_Main->currentIndex())), objectName(), KTabIndex, skUserVersion);
    // The help window goes back where it came from (or out of this window).
    if (FHelp && FHelp->parentWidget() == P_Help1) {
        // As a child of P_Help1 the help window would be destroyed together with this window. It
        // returns to its former parent or, without one, is left parentless. If it has been moved
        // elsewhere meanwhile, the test above leaves it there.
        if (FHelpHome)
            EmbedForm(FHelp, FHelpHome, true);
        else
            FHelp->setParent(nullptr);
    }
}

TCatItem *TF_CatUFRadiatorItem::GetEditedItem() const
{
    // The window keeps no item pointer of its own; the module's link is the single source for what
    // is being edited.
    return FModule ? FModule->CurrentConstruction() : nullptr;
}

// False means the page was refused: asking for tsCalc with a construction that cannot be
// calculated makes the tab handler return to FPage, and the index no longer matches.
bool TF_CatUFRadiatorItem::SelectPage(int index)
{
    PC_Main->setCurrentIndex(index);
    return PC_Main->currentIndex() == index;
}

// Hiding the current tab would make QTabWidget pick another page by itself, which the early return
// prevents.
void TF_CatUFRadiatorItem::SetTabShown(int index, bool shown)
{
    // The page shown stays.
    if (!shown && index == PC_Main->currentIndex())
        return;
    PC_Main->setTabVisible(index, shown);
}

void TF_CatUFRadiatorItem::ShowTabMenu(const QPoint &at)
{
    QMenu menu(this);
    for (int i = 0; i < PC_Main->count(); ++i) {
        QAction *action = menu.addAction(PC_Main->tabText(i));
        action->setCheckable(true);
        action->setChecked(PC_Main->isTabVisible(i));
        // The current page's entry is disabled, in line with the refusal in SetTabShown.
        action->setEnabled(i != PC_Main->currentIndex());
        // Connected after setChecked, otherwise setting the initial marks would already call
        // SetTabShown. The index is captured by value because i moves on with the loop.
        connect(action, &QAction::toggled, this, [this, i](bool on) { SetTabShown(i, on); });
    }
    // exec blocks until the menu closes, so a local menu lives long enough.
    menu.exec(PC_Main->tabBar()->mapToGlobal(at));
}

void TF_CatUFRadiatorItem::ItemSelChange(QObject *, TCatItem *item, bool)
{
    // An item of another class casts to null, and the window is then shown without a construction.
    ShowItem(dynamic_cast<TCatUFRadiatorItem *>(item));
}

// The link comes first because the pages and bound controls read the module's records and not the
// argument. The picture windows get the pointer directly, null included, and so must be told of
// each change here.
void TF_CatUFRadiatorItem::ShowItem(TCatUFRadiatorItem *construction)
{
    if (FModule)
        FModule->LinkConstruction(construction);
    ChooseConstructionPage();
    if (UFPictureWindowHooks().ShowConstruction) {
        UFPictureWindowHooks().ShowConstruction(SmallPicture, construction);
        UFPictureWindowHooks().ShowConstruction(LargePicture, construction);
    }
    UpdateControls();
    UpdateDocuments();
}

void TF_CatUFRadiatorItem::ChooseConstructionPage()
{
    // A construction is never detailed: the simple page serves every construction.
    if (!SimpleConstruction && FModule) {
        // Made once and then kept, with P_Construction as its parent. Later calls just refresh it,
        // so this can be called after each change of the link.
        SimpleConstruction = new TF_CatUFRadiatorSimpleConstruction(FModule, P_Construction);
        P_Construction->layout()->addWidget(SimpleConstruction);
    }
    if (SimpleConstruction)
        SimpleConstruction->UpdateControls();
}

// The header is arranged first, since its visibility depends on the page just opened. The
// documents and calculation pages then load their content; the other two need nothing more.
void TF_CatUFRadiatorItem::PageEntered(int index)
{
    ArrangeControls();
    if (index == tsDocuments) {
        UpdateDocuments();
        return;
    }
    if (index != tsCalc || !FModule)
        return;
    if (!StandardCalc) {
        StandardCalc = new TF_CatUFRadiatorStandardCalc(FModule, TS_Calc);
        TS_Calc->layout()->addWidget(StandardCalc);
        // The new edits show their fields before the calculation posts them.
        StandardCalc->UpdateControls();
    }
    // The calculation DN becomes the pipe's first when the pipe lacks it; then the calculation.
    if (TCatUFRadiatorItem *current = FModule->CurrentConstruction())
        FModule->LinkConstruction(current);
    // Refreshed once more, because relinking can change the records that the edits showed a moment
    // before.
    StandardCalc->UpdateControls();
}

void TF_CatUFRadiatorItem::UpdateDocuments()
{
    // Nothing is loaded while another page is open. PageEntered calls this again on entry, so an
    // item changed in the meantime is picked up then.
    if (PC_Main->currentIndex() != tsDocuments)
        return;
    // Window and layout are made together and once, because a widget can have just one layout and
    // TS_Documents has none before this.
    if (!FDocItems) {
        FDocItems = NewDocItemsWindow(TS_Documents);
        auto *box = new QVBoxLayout(TS_Documents);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(FDocItems);
    }
    // Stays null without an item, a catalogue or a handler, and that null is passed on in place of
    // the previous item's list.
    TObjectCollection *docs = nullptr;
    if (TCatItem *item = GetEditedItem(); item && Cat() && Cat()->OnGetDocItems)
        Cat()->OnGetDocItems(item, docs);
    SetWindowDocItems(FDocItems, docs);
    FDocItems->show();
}

void TF_CatUFRadiatorItem::ArrangeControls()
{
    // Returns when called before the tab widget exists, since the lines below ask it for the open
    // page.
    if (!PC_Main)
        return;
    // The documents take the whole window above the tabs; the other pages have the header, the
    // error panel while the diagnostics show a level, and the help buttons.
    const bool documents = PC_Main->currentIndex() == tsDocuments;
    P_Header->setVisible(!documents);
    P_Help->setVisible(!documents);
    UpdateErrorPanel();
}

// The panel shows when three things hold: a page other than the documents is open, the error
// module exists, and it reports a visible level. Mark and colour are set again each time, since
// the level may have changed between calls.
void TF_CatUFRadiatorItem::UpdateErrorPanel()
{
    const TDM_Errors *errors = DM_Errors();
    const bool shown = PC_Main->currentIndex() != tsDocuments && errors && errors->ErrorLevelVisible();
    P_Error->setVisible(shown);
    if (shown) {
        ShowPageErrorLevel(S_Error);
        const quint32 color = errors->ErrorLevelColor();
        QPalette palette = P_Error->palette();
        // Same byte order as in SetEditColor, red lowest: 0x0000FF is pure red.
        palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        P_Error->setPalette(palette);
        P_Error->setAutoFillBackground(true);
    }
}

// The constructor does not arrange the header and error panel, so the first showing does it. Later
// showings pick up an error level that changed while the window was hidden.
void TF_CatUFRadiatorItem::showEvent(QShowEvent *event)
{
    TCustomCatItemForm0::showEvent(event);
    ArrangeControls();
}

// Returning true consumes the left click; other events go on to the base form. The event type is
// tested before the cast, which is valid only for mouse events.
bool TF_CatUFRadiatorItem::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the error panel lists the item's diagnostics under it.
    if ((watched == P_Error || watched == S_Error) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ShowPageErrorList(this, P_Error);
        return true;
    }
    return TCustomCatItemForm0::eventFilter(watched, event);
}

// Without a linked system the name is empty and both labels are hidden. Otherwise the text is
// looked up by the method's id on each call, so it follows the linked system.
void TF_CatUFRadiatorItem::UpdateCalcMethodName()
{
    const auto *system = FModule ? dynamic_cast<const TDatUFRadSystem *>(FModule->R_DatSystem->LinkedObject()) : nullptr;
    const QString name = system ? TCustomLookUp::LookUpCaptionOfId(system->GetCalcMethod(), FModule->LUp_CalcMethod)
                                : QString();
    L_CalcMethodName->setText(name);
    L_CalcMethod->setVisible(system);
    L_CalcMethodName->setVisible(system);
}

// The loop casts to find the control's type before calling its UpdateFromField. A control of a
// fourth kind put into FBound would be passed over until it gets a branch here.
void TF_CatUFRadiatorItem::UpdateControls()
{
    for (QWidget *widget : std::as_const(FBound)) {
        if (auto *e = qobject_cast<TQXDBEdit *>(widget))
            e->UpdateFromField();
        else if (auto *c = qobject_cast<TQXDBCheckBox *>(widget))
            c->UpdateFromField();
        else if (auto *combo = qobject_cast<TQXDBLookUpComboBox *>(widget))
            combo->UpdateFromField();
    }
    // These labels are not in FBound and are refreshed through their own call.
    for (TQXDBCaptionLabel *label : {L_CalcMethod, L_DnItems})
        label->UpdateControlState();
    // The DN rows' table shows with its label, while the system offers DN rows.
    const TCustomQXField *rows = L_DnItems->GetField();
    // A missing field hides the table too.
    T_DnItems->setVisible(rows && rows->GetVisible());
    // The flags may differ from those of the item shown before, so the status colours are set
    // again here. This has to follow the loop above, which loads the new marks into the boxes.
    PaintStatusBox(CB_NeedOrder, KColorFuchsia);
    PaintStatusBox(CB_Removed, KColorRed);
    UpdateCalcMethodName();
    if (SimpleConstruction)
        SimpleConstruction->UpdateControls();
    T_DnItems->viewport()->update();
}

// Makes the catalogue open its constructions in this editor. The handler stays in the catalogue,
// so it holds the module through a guarded pointer and checks it on each call.
void InstallUFRadiatorItemForms(TDM_CatUFRadiators &module)
{
    QPointer<TDM_CatUFRadiators> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef](QObject *, qint32 mode, QObject *&form, TCatItem *item) {
        // Cleared first, so that a missing module or an item of another class reports no form.
        form = nullptr;
        auto *construction = dynamic_cast<TCatUFRadiatorItem *>(item);
        if (!moduleRef || !construction)
            return;
        QObject *shown = moduleRef->Cat()->GetItemForm();
        auto *editor = qobject_cast<TF_CatUFRadiatorItem *>(shown);
        // An open editor is reused and just gets the new construction, so mode counts only when an
        // editor is made. A form of another class is deleted first; with no form open, shown is
        // null and delete does nothing.
        if (!editor) {
            delete shown;
            editor = new TF_CatUFRadiatorItem(moduleRef, nullptr, mode);
            // The editor is the connection's context, so the connection ends with it and a closed
            // editor is not deleted a second time. If the module goes first, the editor goes with
            // it and is not left with controls bound to destroyed records.
            QObject::connect(moduleRef.data(), &QObject::destroyed, editor, [editor] { delete editor; });
        }
        editor->ShowItem(construction);
        form = editor;
    };
}
