/*
 * Builds the page-format dialog in the constructor, fills it from the document's page layout on
 * the first show, and writes the entries back on OK or Apply. The layout page works through fields
 * of the shared settings record, which carry the document's values once FormShow has linked the
 * layout. The font page uses plain widgets instead, so FontToControls and ControlsFont translate
 * between them and a QFont. OK and Apply share ValidateAndGetDataFromControls: OK reaches it
 * through CloseQuery, while Apply stays open and attaches the document to the preview again. The
 * destructor unlinks the record, because the printing module can outlive the dialog.
 */
#include "tables/gui/PrintFormat.h"

#include "controls/gui/edits/NumEdit.h"
#include "controls/gui/lists/VisibilityFormatForm.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/VisibilityFormatModule.h"
#include "tables/DM_Printing.h"
#include "tables/PrintData.h"
#include "tables/gui/PrintPrev.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <tuple>

namespace {
QString Text(qint64 number) { return LoadNumberedText(number); }

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Sizes offered in the list. ED_Size also accepts others, so a size such as 13 is valid without
// having a row here.
const int FontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

TF_PrintFormat::TF_PrintFormat(QObject *owner, QWidget *formatControl, TPrintPrev *preview, TPrintData *document)
    : TdxBar_Form(owner), FDocument(document), FPreview(preview), FFormatControl(formatControl)
{
    // An existing printing module is reused; otherwise one is created with this dialog as its
    // owner. The pages below bind their controls to its fields, so it must be there before
    // BuildLayoutPage runs.
    FPrinting = DM_Printing();
    if (!FPrinting)
        FPrinting = new TDM_Printing(this);
    FPrinting->LinkLayOut(nullptr);
    setObjectName(QStringLiteral("F_PrintFormat"));
    setWindowTitle(Text(4885));
    SetHelpContext(this, 62040);
    setMinimumSize(340, 546);
    auto *layout = new QVBoxLayout(this);
    QXTabSet = new QTabBar(this);
    QXTabSet->setObjectName(QStringLiteral("QXTabSet"));
    QXTabSet->addTab(Text(4886));
    QXTabSet->setTabToolTip(0, Text(4887));
    QXTabSet->addTab(Text(4888));
    QXTabSet->setTabToolTip(1, Text(4889));
    QXTabSet->addTab(Text(4890));
    QXNotebook = new QStackedWidget(this);
    QXNotebook->setObjectName(QStringLiteral("QXNotebook"));
    PagePrintouts = new QWidget(QXNotebook);
    PagePrintouts->setObjectName(QStringLiteral("Printouts"));
    // FormShow adds a plain format control through PagePrintouts->layout(), so the page needs its
    // layout from the start even though it is still empty.
    new QVBoxLayout(PagePrintouts);
    PageLayOutPage = new QWidget(QXNotebook);
    PageLayOutPage->setObjectName(QStringLiteral("Page Layout"));
    PageFonts = new QWidget(QXNotebook);
    PageFonts->setObjectName(QStringLiteral("Fonts"));
    // The pages go in the same order as the tabs, since the tab index is passed unchanged to the
    // stack as the page index.
    for (QWidget *page : {PagePrintouts, PageLayOutPage, PageFonts})
        QXNotebook->addWidget(page);
    layout->addWidget(QXTabSet);
    layout->addWidget(QXNotebook, 1);
    connect(QXTabSet, &QTabBar::currentChanged, QXNotebook, &QStackedWidget::setCurrentIndex);
    BuildLayoutPage();
    BuildFontsPage();

    auto *buttons = new QHBoxLayout;
    Btn_Ok = MakeButton(this, "Btn_Ok", QStringLiteral("OK"));
    Btn_Ok->setDefault(true);
    Btn_Cancel = MakeButton(this, "Btn_Cancel", Text(4871));
    Btn_Help = MakeButton(this, "Btn_Help", Text(4872));
    Btn_Apply = MakeButton(this, "Btn_Apply", Text(4894));
    Btn_Close = MakeButton(this, "Btn_Close", Text(4905));
    Btn_Close->setToolTip(Text(4895));
    Btn_Close->hide();
    buttons->addStretch(1);
    for (QPushButton *button : {Btn_Ok, Btn_Cancel, Btn_Apply, Btn_Close, Btn_Help})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(Btn_Apply, &QPushButton::clicked, this, [this] { Btn_ApplyClick(); });
    // OnCloseRequest is looked up at the click, so it can be assigned after construction. Without
    // it the button simply closes the form.
    connect(Btn_Close, &QPushButton::clicked, this, [this] {
        if (OnCloseRequest)
            OnCloseRequest();
        else
            close();
    });
    // The larger value wins in each direction: a size hint of 420 x 600 gives a window of 420 x
    // 640.
    resize(sizeHint().expandedTo(QSize(380, 640)));
}

TF_PrintFormat::~TF_PrintFormat()
{
    // Written on destruction, so the tab is remembered after Cancel as well as after OK. An index
    // of -1, meaning no current tab, is stored as 0. The child widgets still exist here, because
    // QWidget deletes them after this body has run.
    WriteSettingByte(quint8(qMax(0, QXTabSet->currentIndex())), objectName(), QStringLiteral("TabIndex"), 1);
    if (FPrinting && FPrinting->R_PLO_Print)
        FPrinting->LinkLayOut(nullptr);
    // The editors of other formats show every device again.
    if (FShowsDeviceColumns)
        VisibilityFormatModule().ShowDeviceColumns(0x3F, false);
}

// Creates the layout page and binds each entry control to its field. No layout is linked yet at
// this point; the document's values arrive when FormShow links one and refreshes the views.
void TF_PrintFormat::BuildLayoutPage()
{
    TDM_Printing *m = FPrinting;
    auto *page = new QVBoxLayout(PageLayOutPage);
    auto *grid = new QGridLayout;
    // Takes the member pointer by reference, so one call creates the box, stores it in the member
    // and places it beside its caption. Label and box are bound to the same field.
    const auto lookUpRow = [&](TQXDBLookUpComboBox *&box, TCustomQXField *field, const char *name, int row) {
        auto *label = new TQXDBCaptionLabel(PageLayOutPage);
        box = new TQXDBLookUpComboBox(PageLayOutPage);
        box->setObjectName(QString::fromLatin1(name));
        label->SetBoundField(field);
        box->SetBoundField(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    lookUpRow(CB_PrinterIndex, m->PF_PrinterIndex, "CB_PrinterIndex", 0);
    lookUpRow(CB_PaperSize, m->PF_PaperSize, "CB_PaperSize", 1);
    lookUpRow(CB_PaperSource, m->PF_PaperSource, "CB_PaperSource", 2);
    grid->setColumnStretch(1, 1);
    page->addLayout(grid);

    GB_Margins = new QGroupBox(Text(4891), PageLayOutPage);
    GB_Margins->setObjectName(QStringLiteral("GB_Margins"));
    auto *margins = new QGridLayout(GB_Margins);
    // Each row pairs the address of a member with its field, and the table order is the row order
    // on screen. The object names are those of the fields, PF_MargT for ED_MargT, which matters to
    // anything that finds the edits by name.
    const struct {
        TQXDBEdit **Edit;
        TCustomQXField *Field;
        const char *Name;
    } edits[] = {{&ED_MargT, m->PF_MargT, "PF_MargT"},
                 {&ED_MargB, m->PF_MargB, "PF_MargB"},
                 {&ED_MargL, m->PF_MargL, "PF_MargL"},
                 {&ED_MargR, m->PF_MargR, "PF_MargR"},
                 {&ED_Gutter, m->PF_Gutter, "PF_Gutter"}};
    int row = 0;
    for (const auto &e : edits) {
        auto *label = new TQXDBCaptionLabel(GB_Margins);
        auto *edit = new TQXDBEdit(GB_Margins);
        auto *units = new TQXDBUnitsLabel(GB_Margins);
        edit->setObjectName(QString::fromLatin1(e.Name));
        label->SetBoundField(e.Field);
        edit->SetBoundField(e.Field);
        units->SetBoundField(e.Field);
        margins->addWidget(label, row, 0);
        margins->addWidget(edit, row, 1);
        margins->addWidget(units, row, 2);
        *e.Edit = edit;
        ++row;
    }
    margins->setColumnStretch(1, 1);
    page->addWidget(GB_Margins);

    GB_Orientation = new QGroupBox(Text(4892), PageLayOutPage);
    GB_Orientation->setObjectName(QStringLiteral("GB_Orientation"));
    auto *orientation = new QGridLayout(GB_Orientation);
    Image1 = new QLabel(GB_Orientation);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(GB_Orientation);
    Image2->setObjectName(QStringLiteral("Image2"));
    // A sheet upright and a sheet on its side.
    const auto sheet = [](int w, int h) {
        // drawRect with a one-pixel pen covers one pixel more than the given width and height. The
        // 22 x 30 sheet therefore reaches x = 22 and y = 30, which the 24 x 32 pixmap still holds.
        QPixmap pixmap(w + 2, h + 2);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.fillRect(0, 0, w, h, Qt::white);
        p.drawRect(0, 0, w, h);
        // Text lines every 5 pixels, kept clear of the bottom edge: the upright sheet of height 30
        // gets them at 6, 11, 16 and 21, the one of height 22 at 6, 11 and 16.
        for (int y = 6; y < h - 4; y += 5)
            p.drawLine(4, y, w - 4, y);
        return pixmap;
    };
    Image1->setPixmap(sheet(22, 30));
    Image2->setPixmap(sheet(30, 22));
    // A QLabel has no clicked signal, so eventFilter turns a press on a picture into a click on
    // the radio button beside it.
    for (QLabel *image : {Image1, Image2})
        image->installEventFilter(this);
    RB_Portrait = new TQXDBRadioButton(GB_Orientation);
    RB_Portrait->setObjectName(QStringLiteral("RB_Portrait"));
    RB_Portrait->SetBoundField(m->PF_Portrait);
    RB_Portrait->setText(Text(4896));
    RB_Landscape = new TQXDBRadioButton(GB_Orientation);
    RB_Landscape->setObjectName(QStringLiteral("RB_Landscape"));
    RB_Landscape->SetBoundField(m->PF_Landscape);
    RB_Landscape->setText(Text(4897));
    orientation->addWidget(Image1, 0, 0);
    orientation->addWidget(RB_Portrait, 0, 1);
    orientation->addWidget(Image2, 0, 2);
    orientation->addWidget(RB_Landscape, 0, 3);
    orientation->setColumnStretch(3, 1);
    page->addWidget(GB_Orientation);

    GroupBox1 = new QGroupBox(Text(4893), PageLayOutPage);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *options = new QGridLayout(GroupBox1);
    auto *penLabel = new TQXDBCaptionLabel(GroupBox1);
    CB_PenWidth = new TQXDBLookUpComboBox(GroupBox1);
    CB_PenWidth->setObjectName(QStringLiteral("CB_PenWidth"));
    penLabel->SetBoundField(m->PF_PenWidth);
    CB_PenWidth->SetBoundField(m->PF_PenWidth);
    auto *startLabel = new TQXDBCaptionLabel(GroupBox1);
    ED_StartPageNo = new TQXDBEdit(GroupBox1);
    ED_StartPageNo->setObjectName(QStringLiteral("ED_StartPageNo"));
    startLabel->SetBoundField(m->PF_StartPageNo);
    ED_StartPageNo->SetBoundField(m->PF_StartPageNo);
    options->addWidget(penLabel, 0, 0);
    options->addWidget(CB_PenWidth, 0, 1);
    options->addWidget(startLabel, 1, 0);
    options->addWidget(ED_StartPageNo, 1, 1);
    // Rows 0 and 1 hold the pen width and the start page, so the three boxes take rows 2, 3 and 4,
    // each across both columns.
    int boxRow = 2;
    for (auto [box, field, name] : {std::tuple{&CB_PrintPageNumber, m->PF_PrintPageNumber, "CB_PrintPageNumber"},
                                    std::tuple{&CB_PrintHeader, m->PF_PrintHeader, "CB_PrintHeader"},
                                    std::tuple{&CB_PrintFooter, m->PF_PrintFooter, "CB_PrintFooter"}}) {
        *box = new TQXDBCheckBox(GroupBox1);
        (*box)->setObjectName(QString::fromLatin1(name));
        field->SetVisible(true);
        (*box)->SetBoundField(field);
        (*box)->AdjustSize();
        (*box)->setMinimumSize((*box)->size());
        options->addWidget(*box, boxRow++, 0, 1, 2);
    }
    options->setColumnStretch(1, 1);
    page->addWidget(GroupBox1);
    page->addStretch(1);
}

void TF_PrintFormat::BuildFontsPage()
{
    auto *grid = new QGridLayout(PageFonts);
    // The buddy receives the focus when the caption's mnemonic is used, if the text has one. The
    // controls must therefore exist before their captions are made.
    const auto label = [this](qint64 text, QWidget *buddy) {
        auto *l = new QLabel(Text(text), PageFonts);
        l->setBuddy(buddy);
        return l;
    };
    LB_Name = new QListWidget(PageFonts);
    LB_Name->setObjectName(QStringLiteral("LB_Name"));
    // Screen fonts, not only those of the printer.
    LB_Name->addItems(QFontDatabase::families());
    LB_Style = new QListWidget(PageFonts);
    LB_Style->setObjectName(QStringLiteral("LB_Style"));
    ED_Size = new TNumEdit(PageFonts);
    ED_Size->setObjectName(QStringLiteral("ED_Size"));
    ED_Size->ValMin = 1;
    ED_Size->ValMax = 1638;
    ED_Size->SetNumFP(0);
    ED_Size->SetBtnStyle(TBtnStyle::btnsSpin);
    LB_Size = new QListWidget(PageFonts);
    LB_Size->setObjectName(QStringLiteral("LB_Size"));
    for (int size : FontSizes)
        LB_Size->addItem(QString::number(size));
    Mem_FontPreview = new QPlainTextEdit(PageFonts);
    Mem_FontPreview->setObjectName(QStringLiteral("Mem_FontPreview"));
    Mem_FontPreview->setReadOnly(true);
    // The sample mixes Polish letters with the basic alphabet, so it shows how the chosen font
    // draws both.
    Mem_FontPreview->setPlainText(QStringLiteral("AĄaąBbĆcćDdEĘeęFfGgHhIiJjKkLŁ\nłlMmNŃnń\nOÓoóPpQqRr"));
    Mem_FontPreview->setMaximumHeight(110);
    grid->addWidget(label(4898, LB_Name), 0, 0, 1, 2);
    grid->addWidget(LB_Name, 1, 0, 3, 2);
    grid->addWidget(label(4899, LB_Style), 4, 0);
    grid->addWidget(label(4900, ED_Size), 4, 1);
    grid->addWidget(LB_Style, 5, 0, 2, 1);
    grid->addWidget(ED_Size, 5, 1);
    grid->addWidget(LB_Size, 6, 1);
    grid->addWidget(Mem_FontPreview, 7, 0, 1, 2);
    grid->setRowStretch(1, 1);
    connect(LB_Name, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        // The style name has to be read before clear() empties the list. It is then selected again
        // if the new family has it: Bold stays Bold where it exists, otherwise the first style is
        // taken.
        const QString style = LB_Style->currentItem() ? LB_Style->currentItem()->text() : QString();
        LB_Style->clear();
        LB_Style->addItems(QFontDatabase::styles(family));
        const auto found = LB_Style->findItems(style, Qt::MatchExactly);
        LB_Style->setCurrentRow(found.isEmpty() ? 0 : LB_Style->row(found.first()));
        UpdateFontPreview();
    });
    connect(LB_Style, &QListWidget::currentTextChanged, this, [this] { UpdateFontPreview(); });
    // Picking a size only fills the edit, whose textChanged then refreshes the preview. The empty
    // text sent when no row is current is ignored, so it can't wipe a typed size.
    connect(LB_Size, &QListWidget::currentTextChanged, this, [this](const QString &size) {
        if (!size.isEmpty() && ED_Size->text() != size)
            ED_Size->setText(size);
    });
    // The typed size takes effect at once.
    connect(ED_Size, &QLineEdit::textChanged, this, [this] { UpdateFontPreview(); });
}

// Composes the font from the family, style and size controls, for the preview and for the layout
// alike. With no family selected it starts from the font the preview already has and changes just
// the size.
QFont TF_PrintFormat::ControlsFont() const
{
    QFont font = Mem_FontPreview->font();
    if (LB_Name->currentItem()) {
        const QString family = LB_Name->currentItem()->text();
        const QString style = LB_Style->currentItem() ? LB_Style->currentItem()->text() : QString();
        // The size 10 is a placeholder that setPointSizeF replaces below. QFontDatabase::font
        // returns the application's default font when it finds no match, so the family is set
        // again to keep the chosen name.
        font = QFontDatabase::font(family, style, 10);
        font.setFamily(family);
    }
    // Empty or non-numeric text converts to 0 and becomes 10, so the preview has a usable size
    // while the user is typing. The range of ED_Size isn't checked here but in
    // ValidateAndGetDataFromControls.
    double size = ED_Size->text().trimmed().toDouble();
    if (!(size > 0))
        size = 10;
    font.setPointSizeF(size);
    return font;
}

void TF_PrintFormat::UpdateFontPreview() { Mem_FontPreview->setFont(ControlsFont()); }

// Shows the layout's font in the controls. The family must be selected before the style, because
// changing the family refills LB_Style through its signal.
void TF_PrintFormat::FontToControls()
{
    TPageLayOut *layout = FDocument ? FDocument->GetPageLayOut() : nullptr;
    if (!layout)
        return;
    const QFont font = layout->Font();
    // MatchFixedString ignores case. If the family isn't listed, the second search uses the one Qt
    // really draws with: a missing font replaced by an installed one selects the installed one,
    // and OK then stores that family.
    auto names = LB_Name->findItems(font.family(), Qt::MatchFixedString);
    if (names.isEmpty())
        names = LB_Name->findItems(QFontInfo(font).family(), Qt::MatchFixedString);
    if (!names.isEmpty())
        LB_Name->setCurrentItem(names.first());
    const QString style = QFontDatabase::styleString(font);
    const auto styles = LB_Style->findItems(style, Qt::MatchFixedString);
    if (!styles.isEmpty())
        LB_Style->setCurrentItem(styles.first());
    // pointSizeF is -1 for a font whose size was set in pixels; 10 is shown in that case.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    ED_Size->setText(QString::number(size));
    const auto sizes = LB_Size->findItems(QString::number(size), Qt::MatchExactly);
    if (!sizes.isEmpty())
        LB_Size->setCurrentItem(sizes.first());
    // Set last, over the fonts the signals above have composed. If no family was found,
    // ControlsFont builds on this font, so the layout's family survives an OK.
    Mem_FontPreview->setFont(font);
}

// Falls back to tab 1, the page layout, for an index out of range or for a hidden printouts tab: a
// stored 7 gives 1, and so does a stored 0 when there is nothing to choose.
void TF_PrintFormat::SelectTab(int index)
{
    if (index < 0 || index >= QXTabSet->count())
        index = 1;
    if (index == 0 && !QXTabSet->isTabVisible(0))
        index = 1;
    QXTabSet->setCurrentIndex(index);
    // Set directly as well, because currentChanged isn't emitted when the tab bar is already at
    // this index.
    QXNotebook->setCurrentIndex(index);
}

void TF_PrintFormat::FormShow()
{
    // A later show changes nothing, so the values kept for Cancel remain those of the first show.
    if (FShown)
        return;
    FShown = true;
    TPageLayOut *layout = FDocument ? FDocument->GetPageLayOut() : nullptr;
    if (!layout)
        return;
    // The printouts page: the document's own format control, else no tab.
    if (FFormatControl) {
        if (auto *form = qobject_cast<TdxBar_Form *>(FFormatControl.data()))
            form->EmbedInto(PagePrintouts);
        else
            PagePrintouts->layout()->addWidget(FFormatControl);
        FFormatControl->show();
        Btn_Apply->hide();
    } else if (TCustomItemViewFormat *format = FDocument->GetViewFormat()) {
        // The document's view format: applying re-paginates, choosing a part shows its first page.
        VisibilityFormatModule().ShowDeviceColumns(quint8(format->VisibilityInFormatControl() & 0x3F), false);
        // Tells the destructor that the device columns were narrowed to this format and have to be
        // widened again.
        FShowsDeviceColumns = true;
        VisibilityFormat = new TF_VisibilityFormat(this);
        VisibilityFormat->setObjectName(QStringLiteral("VisibilityFormat"));
        VisibilityFormat->EmbedInto(PagePrintouts);
        VisibilityFormat->OnApply = [this](QObject *) { Btn_ApplyClick(); };
        VisibilityFormat->OnFormatFocused = [this](QObject *, TCustomItemViewFormat *node) {
            if (FPreview)
                FPreview->GoToItem(node);
        };
        // Btn_Apply does the applying, so the editor's own action leaves the toolbar. OnApply
        // still leads to the same method.
        VisibilityFormat->ToolBar->removeAction(VisibilityFormat->act_applyFormat);
        {
            // The root lends its row to its children while the tree is collected.
            const TVisibilityInFormatControl saved = format->VisibilityInFormatControl();
            format->SetVisibilityInFormatControl(saved | IvBit(iv_DontAddSelf));
            VisibilityFormat->SetFormat(format);
            // Put back at once, since the flag sits on the document's own format and would
            // otherwise remain there after the tree is built.
            format->SetVisibilityInFormatControl(saved);
        }
        VisibilityFormat->show();
    } else {
        QXTabSet->setTabVisible(0, false);
    }
    // Comes after the printouts page is settled, because SelectTab checks whether tab 0 is
    // visible.
    SelectTab(ReadSettingByte(objectName(), QStringLiteral("TabIndex"), 1, 0));
    // Taken before the printer check below can replace them, so Cancel brings back the document's
    // own printer, paper and tray even when that printer was unusable.
    SavedPrinterIndex = layout->PrinterIndex();
    SavedPaperSize = layout->PaperSize;
    SavedPaperSource = layout->PaperSource();
    // An unusable printer: the default printer and A4 portrait instead.
    if (TPrinterService *printers = PrinterService(); printers && layout->PrinterIndex() != NoPrinterIndex) {
        try {
            // An EPrinter from either call counts as unusable. Other exceptions are not caught
            // here.
            printers->SelectPrinter(layout->PrinterIndex());
            printers->CheckPrinter();
        } catch (const EPrinter &) {
            layout->SetPrinterIndex(-1);
            layout->SetPaperSource(1);
            layout->PaperSize = 9;
            layout->Orientation = 1;
            printers->SelectPrinter(-1);
        }
    }
    FontToControls();
    {
        // Holds message boxes back while the layout adjusts itself to the printer, until the end
        // of this block.
        TShowMessagesScope quiet(false);
        layout->UpdateFromPrinter();
    }
    // Linked only now, after the fallback and UpdateFromPrinter may have changed the layout, so
    // the fields start from the final values. The look-up lists are brought up to date before the
    // views are refreshed to show them.
    FPrinting->LinkLayOut(layout);
    FPrinting->RefreshPrinters();
    FPrinting->UpdatePaperLookUps();
    FPrinting->R_PLO_Print->RefreshViews(-1, false);
}

void TF_PrintFormat::showEvent(QShowEvent *event)
{
    // Runs before the base class handles the event, so the pages are already filled at that point.
    FormShow();
    TdxBar_Form::showEvent(event);
}

bool TF_PrintFormat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == Image1 || watched == Image2)) {
        TQXDBRadioButton *button = watched == Image1 ? RB_Portrait : RB_Landscape;
        // click() acts like a real press on the button, so its usual handling runs too. Returning
        // true ends the event here and the label doesn't see it.
        button->click();
        button->setFocus();
        return true;
    }
    return TdxBar_Form::eventFilter(watched, event);
}

bool TF_PrintFormat::event(QEvent *event)
{
    // Paper sizes and trays are looked up again when the user returns to the window, as printer
    // settings may have changed in the meantime. FShown keeps this from running before FormShow
    // has started.
    if (event->type() == QEvent::WindowActivate && FShown && FPrinting)
        FPrinting->UpdatePaperLookUps();
    return TdxBar_Form::event(event);
}

bool TF_PrintFormat::ValidateAndGetDataFromControls()
{
    TPageLayOut *layout = FDocument ? FDocument->GetPageLayOut() : nullptr;
    {
        TShowMessagesScope show(true);
        // Only the success of the conversion matters here; ControlsFont reads the text again when
        // the font is stored.
        double size = 0;
        if (!ED_Size->TryGetValue(size) || !ED_Size->CheckValue(true, 0))
            return false;
        if (!FPrinting->R_PLO_Print->CheckControlTexts(true))
            return false;
    }
    // An extra format control that is a form has its own checks, and its refusal stops this dialog
    // as well. If the control has been destroyed, the QPointer gives null and the step is skipped.
    if (auto *form = qobject_cast<TdxBar_Form *>(FFormatControl.data()); form && !form->CloseQuery())
        return false;
    if (!layout)
        return true;
    // Reached only when every check has passed, so a refusal neither replaces the layout's font
    // nor posts pending edits.
    layout->SetFont(ControlsFont());
    FPrinting->R_PLO_Print->PostControlEdits();
    // Tested after the edits are posted, since they may have supplied a tray. If it is still
    // undefined, the first entry of the list is used, or 0 when the list is empty.
    if (IsUndefinedInt(layout->PaperSource()))
        layout->SetPaperSource(CB_PaperSource->count() == 0 ? 0 : CB_PaperSource->itemData(0).toInt());
    return true;
}

void TF_PrintFormat::Btn_ApplyClick()
{
    if (!FPreview || !FDocument)
        return;
    if (!ValidateAndGetDataFromControls())
        return;
    TPrintPrev *preview = FPreview;
    preview->BeginUpdate();
    // The destructor ends the update on every way out, exceptions included, so BeginUpdate can't
    // stay unmatched. It runs after the pagination below, and the last Update comes once EndUpdate
    // is done.
    struct TUpdateScope {
        TPrintPrev *Preview;
        ~TUpdateScope()
        {
            Preview->Update();
            Preview->EndUpdate();
            Preview->Update();
        }
    } scope{preview};
    // A group brings its printable parts up to date before it is attached again, so the new
    // pagination works with the current choice.
    if (auto *group = qobject_cast<TGroupPrintData *>(FDocument.data()))
        group->UpdatePrintable();
    // Attached anew: paginated again with the entries.
    TPrintData *document = FDocument;
    preview->SetPrintData(nullptr);
    preview->SetPrintData(document);
    preview->PaginateIfNeeded();
}

bool TF_PrintFormat::CloseQuery()
{
    TPageLayOut *layout = FDocument ? FDocument->GetPageLayOut() : nullptr;
    // Cancel skips the checks, so an invalid entry can't keep the dialog open. The views are
    // refreshed because the linked controls still show the values being replaced.
    if (ModalResult() == mrCancel) {
        if (layout) {
            layout->SetPrinterIndex(SavedPrinterIndex);
            layout->PaperSize = SavedPaperSize;
            layout->SetPaperSource(SavedPaperSource);
            FPrinting->R_PLO_Print->RefreshViews(-1, false);
        }
        return true;
    }
    const bool ok = ValidateAndGetDataFromControls();
    // The result is cleared after a refusal, so the mrOk of the failed attempt doesn't linger
    // while the dialog stays open.
    if (!ok)
        SetModalResult(0);
    return ok;
}
