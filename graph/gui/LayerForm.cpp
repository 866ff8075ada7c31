/*
 * Runs a tabbed dialog that edits one layer through a working copy. The constructor copies the
 * layer's settings into FCopy, links the drawing module's layer record to that copy and binds the
 * controls to the record's fields. Changes travel from a control through the record into FCopy,
 * from which the line and fill samples are painted; the font preview asks the lists and the size
 * field first. On OK, CloseQuery checks and posts the controls and copies FCopy back into FLayer.
 * Unbind gives the module its former list back once, from closeEvent or the destructor, whichever
 * comes first.
 */
#include "graph/gui/LayerForm.h"

#include "controls/gui/forms/BarFormButtons.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "graph/objects/CustomLayer.h"
#include "graph/module/DM_Graph.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/SystemLookUps.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString Text(qint64 number) { return LoadNumberedText(number); }
// Red sits in the lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
// Bits above the third byte are ignored.
QColor ColorOf(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Gives null while there is no drawing module, so code that calls into the field must test it
// first, as FontListClicked does.
TCustomQXField *LayerField(const char *name)
{
    TDM_Graph *module = DM_Graph();
    return module ? module->Field(module->R_Layer, name) : nullptr;
}

// The style is an index into the table: 3 gives DashDotLine, while -1 or 6 falls back to a solid
// line. The bound 6 must follow the table's length.
Qt::PenStyle PenStyleOf(qint32 style)
{
    static constexpr Qt::PenStyle KStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine, Qt::NoPen};
    return style >= 0 && style < 6 ? KStyles[style] : Qt::SolidLine;
}

// Numbers below ten are padded with blanks to line up in the list. Both size handlers therefore
// trim an entry before they compare or copy it.
const char *const KSizes[] = {"  8", "  9", " 10", " 11", " 12", " 14", " 16", " 18",
                              " 20", " 22", " 24", " 26", " 28", " 36", " 48", " 72"};
const QString KSettingsSection = QStringLiteral("F_Layer");
} // namespace

// The layer is held by reference and must outlive the form; the copy belongs to the form.
TF_Layer::TF_Layer(TCustomLayer &layer, QObject *owner)
    : TdxBar_Form(owner), FLayer(layer), FCopy(std::make_unique<TCustomLayer>())
{
    setObjectName(QStringLiteral("F_Layer"));
    setWindowTitle(Text(7320));
    CloseOnEscape = true;
    // The copy takes the layer's values before the record is linked to it, so the record shows the
    // layer's settings and not those of a newly made layer.
    CopyLayerSettings(FLayer, *FCopy);
    TDM_Graph *module = DM_Graph();
    if (module) {
        // The copy stands for the layer in the name check.
        FSavedEdited = module->EditedLayers;
        // With the list A, B, C and B being edited, the list becomes A, copy, C. A layer that is
        // not in the list leaves it unchanged.
        std::replace(module->EditedLayers.begin(), module->EditedLayers.end(), &FLayer, FCopy.get());
        module->LinkLayer(FCopy.get());
    }

    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(Text(7339), this));
    ED_Name = Named(new TQXDBEdit(this), "ED_Name");
    ED_Name->SetBoundField(LayerField("PF_LName"));
    ED_Name->setToolTip(Text(7321));
    nameRow->addWidget(ED_Name, 1);
    layout->addLayout(nameRow);

    PC_Pages = Named(new QTabWidget(this), "PC_Pages");
    layout->addWidget(PC_Pages, 1);

    // ---- line and fill
    auto *linePage = new QWidget(PC_Pages);
    auto *lineLayout = new QGridLayout(linePage);
    auto *lines = Named(new QGroupBox(Text(7323), linePage), "GB_Lines");
    auto *linesGrid = new QGridLayout(lines);
    // Makes a box bound to a field of the layer record. The field is looked up by name, so a box
    // and its field are paired only by the strings passed here.
    const auto lookUpBox = [](QWidget *parent, const char *name, const char *field, qint64 hint) {
        auto *box = Named(new TQXDBLookUpComboBox(parent), name);
        box->SetBoundField(LayerField(field));
        box->setToolTip(Text(hint));
        return box;
    };
    CB_PenStyle = lookUpBox(lines, "CB_PenStyle", "PF_LPenStyle", 7324);
    CB_PenColor = lookUpBox(lines, "CB_PenColor", "PF_LPenColor", 7325);
    CB_PenWidth = lookUpBox(lines, "CB_PenWidth", "PF_LPenWidth", 7326);
    linesGrid->addWidget(new QLabel(Text(7324), lines), 0, 0);
    linesGrid->addWidget(CB_PenStyle, 0, 1);
    linesGrid->addWidget(new QLabel(Text(7341), lines), 1, 0);
    linesGrid->addWidget(CB_PenColor, 1, 1);
    linesGrid->addWidget(new QLabel(Text(7326), lines), 2, 0);
    linesGrid->addWidget(CB_PenWidth, 2, 1);
    auto *fill = Named(new QGroupBox(Text(7327), linePage), "GB_Fill");
    auto *fillGrid = new QGridLayout(fill);
    CB_BrushColor = lookUpBox(fill, "CB_BrushColor", "PF_LBrushColor", 7328);
    fillGrid->addWidget(new QLabel(Text(7341), fill), 0, 0);
    fillGrid->addWidget(CB_BrushColor, 0, 1);
    auto *sample = Named(new QGroupBox(Text(7329), linePage), "GB_Sample");
    auto *sampleRow = new QHBoxLayout(sample);
    S_SampleRect = Named(new QLabel(sample), "S_SampleRect");
    S_SampleLine = Named(new QLabel(sample), "S_SampleLine");
    S_SampleRect->setFixedSize(80, 40);
    S_SampleLine->setFixedSize(80, 40);
    sampleRow->addWidget(S_SampleRect);
    sampleRow->addWidget(S_SampleLine);
    sampleRow->addStretch();
    lineLayout->addWidget(lines, 0, 0, 2, 1);
    lineLayout->addWidget(fill, 0, 1);
    lineLayout->addWidget(sample, 1, 1);
    PC_Pages->addTab(linePage, Text(7322));
    // All four boxes share one handler, because it stores all of them whichever one changed.
    for (TQXDBLookUpComboBox *box : {CB_PenStyle, CB_PenColor, CB_PenWidth, CB_BrushColor})
        box->OnChange = [this](QObject *) { LineFillChanged(); };

    // ---- font
    auto *fontPage = new QWidget(PC_Pages);
    auto *fontGrid = new QGridLayout(fontPage);
    LB_Name = Named(new QListWidget(fontPage), "LB_Name");
    LB_Name->setToolTip(Text(7331));
    LB_Name->addItems(QFontDatabase::families());
    LB_Style = Named(new QListWidget(fontPage), "LB_Style");
    LB_Style->setToolTip(Text(7332));
    // Each entry carries its style value as user data, so the list order need not match the
    // values. A missing item leaves a blank entry that carries its index instead.
    if (module && module->LUp_FontStyle2)
        for (int i = 0; i < module->LUp_FontStyle2->Count(); ++i) {
            TCustomLookUpItem *item = module->LUp_FontStyle2->GetItem(i);
            auto *entry = new QListWidgetItem(item ? item->GetCaption() : QString(), LB_Style);
            entry->setData(Qt::UserRole, item ? item->GetId() : i);
        }
    ED_Size = Named(new TQXDBEdit(fontPage), "ED_Size");
    ED_Size->SetBoundField(LayerField("PF_LFontSize"));
    ED_Size->setToolTip(Text(7333));
    LB_Size = Named(new QListWidget(fontPage), "LB_Size");
    for (const char *size : KSizes)
        LB_Size->addItem(QString::fromLatin1(size));
    Mem_FontPreview = Named(new QPlainTextEdit(fontPage), "Mem_FontPreview");
    Mem_FontPreview->setReadOnly(true);
    Mem_FontPreview->setPlainText(QStringLiteral("AaBbYyZz ÄäÖöÜüß 0123"));
    Mem_FontPreview->setMaximumHeight(70);
    fontGrid->addWidget(new QLabel(Text(7339), fontPage), 0, 0);
    fontGrid->addWidget(new QLabel(Text(7324), fontPage), 0, 1);
    fontGrid->addWidget(new QLabel(Text(7340), fontPage), 0, 2);
    fontGrid->addWidget(LB_Name, 1, 0, 2, 1);
    fontGrid->addWidget(LB_Style, 1, 1, 2, 1);
    fontGrid->addWidget(ED_Size, 1, 2);
    fontGrid->addWidget(LB_Size, 2, 2);
    fontGrid->addWidget(Mem_FontPreview, 3, 0, 1, 3);
    fontGrid->setColumnStretch(0, 2);
    fontGrid->setColumnStretch(1, 1);
    PC_Pages->addTab(fontPage, Text(7330));
    // itemClicked is not emitted by setCurrentItem or setCurrentRow, so selecting the copy's font
    // further down writes nothing into the record.
    connect(LB_Name, &QListWidget::itemClicked, this, &TF_Layer::FontListClicked);
    connect(LB_Style, &QListWidget::itemClicked, this, &TF_Layer::FontListClicked);
    connect(LB_Size, &QListWidget::itemClicked, this, &TF_Layer::SizeListClicked);
    // textEdited reports typing but not setText, so a size put in by SizeListClicked does not come
    // back through SizeTyped.
    connect(ED_Size, &QLineEdit::textEdited, this, &TF_Layer::SizeTyped);

    // ---- switches
    auto *switchPage = new QWidget(PC_Pages);
    auto *switchLayout = new QVBoxLayout(switchPage);
    auto *switches = Named(new QGroupBox(Text(7335), switchPage), "GB_Switches");
    auto *switchBoxes = new QVBoxLayout(switches);
    const auto checkBox = [switches, switchBoxes](const char *name, const char *field, qint64 caption) {
        auto *box = Named(new TQXDBCheckBox(switches), name);
        box->SetBoundField(LayerField(field));
        box->SetCaption(Text(caption));
        box->AdjustSize();
        switchBoxes->addWidget(box);
        return box;
    };
    CB_Visible = checkBox("CB_Visible", "PF_LVisible", 7336);
    CB_Printable = checkBox("CB_Printable", "PF_LPrintable", 7337);
    CB_Frozen = checkBox("CB_Frozen", "PF_LFrozen", 7338);
    switchLayout->addWidget(switches);
    switchLayout->addStretch();
    PC_Pages->addTab(switchPage, Text(7334));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Btn_Ok = Named(new QPushButton(Text(7310), this), "Btn_Ok");
    Btn_Cancel = Named(new QPushButton(Text(7311), this), "Btn_Cancel");
    Btn_Ok->setDefault(true);
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);
    layout->addLayout(buttons);
    ConnectResultButton(Btn_Ok, this, mrOk);
    ConnectResultButton(Btn_Cancel, this, mrCancel);

    // The font lists show the copy's font.
    const QList<QListWidgetItem *> names = LB_Name->findItems(FCopy->GetFontName(), Qt::MatchFixedString);
    // MatchFixedString ignores case. If the copy's font is not installed, no row becomes current,
    // the preview uses the copy's own font name, and the name field stays untouched until a family
    // is picked.
    if (!names.isEmpty())
        LB_Name->setCurrentItem(names.front());
    for (int i = 0; i < LB_Style->count(); ++i)
        if (LB_Style->item(i)->data(Qt::UserRole).toInt() == FCopy->GetFontStyle())
            LB_Style->setCurrentRow(i);
    SizeTyped();

    const int page = ReadSettingInt(KSettingsSection, QStringLiteral("PageIndex"), skUserVersion, 0);
    // A stored index that fits no page, such as -1 or 3 with the three pages here, opens the first
    // one.
    PC_Pages->setCurrentIndex(page >= 0 && page < PC_Pages->count() ? page : 0);
    LoadFormPosition(this, skUserVersion);
    Loaded();
    UpdateSamples();
    UpdatePreview();
}

// Covers a form destroyed without an accepted close. The body runs before the members go, so the
// record lets go of FCopy while it still exists.
TF_Layer::~TF_Layer() { Unbind(); }

void TF_Layer::Unbind()
{
    // A second run would put the saved list back over whatever the module has been given since the
    // first one.
    if (FUnbound)
        return;
    FUnbound = true;
    if (TDM_Graph *module = DM_Graph()) {
        module->LinkLayer(nullptr);
        module->EditedLayers = FSavedEdited;
    }
}

// Returns whether the form may close. Any result other than OK passes at once and leaves the layer
// untouched.
bool TF_Layer::CloseQuery()
{
    if (ModalResult() != mrOk || FUnbound)
        return true;
    TDM_Graph *module = DM_Graph();
    if (!module)
        return true;
    // The result is reset on refused input, so that a later close by another way is not taken for
    // OK.
    if (!ED_Size->CheckFieldText(true)) {
        SetModalResult(mrNone);
        return false;
    }
    TShowMessagesScope show(true);
    if (!module->R_Layer->CheckControlTexts(true)) {
        SetModalResult(mrNone);
        return false;
    }
    // The order matters: the posted edits and the size must reach the copy before its settings go
    // to the layer, and Changed is called once the layer holds them.
    module->R_Layer->PostControlEdits();
    ED_Size->SetFieldData();
    CopyLayerSettings(*FCopy, FLayer);
    FLayer.Changed();
    return true;
}

void TF_Layer::closeEvent(QCloseEvent *event)
{
    // The base class decides first. A refused close must keep the record linked, since the user
    // goes on editing.
    TdxBar_Form::closeEvent(event);
    if (!event->isAccepted())
        return;
    WriteSettingInt(PC_Pages->currentIndex(), KSettingsSection, QStringLiteral("PageIndex"), skUserVersion);
    SaveFormPosition(this, skUserVersion);
    Unbind();
}

void TF_Layer::LineFillChanged()
{
    if (FUnbound)
        return;
    {
        // The suspension covers the storing of all four boxes and ends with this block, before the
        // samples are painted.
        TRecordRefreshSuspension suspension;
        for (TQXDBLookUpComboBox *box : {CB_PenStyle, CB_PenColor, CB_PenWidth, CB_BrushColor})
            box->SetFieldData();
    }
    UpdateSamples();
}

// Stores both name and style whichever list was clicked. A list without a current row leaves its
// field as it is.
void TF_Layer::FontListClicked()
{
    if (FUnbound)
        return;
    if (QListWidgetItem *name = LB_Name->currentItem())
        if (TCustomQXField *field = LayerField("PF_LFontName"))
            field->SetAsString(name->text());
    if (QListWidgetItem *style = LB_Style->currentItem())
        if (TCustomQXField *field = LayerField("PF_LFontStyle"))
            field->SetAsInteger(style->data(Qt::UserRole).toInt());
    UpdatePreview();
}

// Compares trimmed texts: typing 12 selects the entry " 12", while 13 leaves no entry selected.
// The size is not stored here; CloseQuery does that on OK.
void TF_Layer::SizeTyped()
{
    const QString typed = ED_Size->text().trimmed();
    LB_Size->setCurrentRow(-1);
    for (int i = 0; i < LB_Size->count(); ++i)
        if (LB_Size->item(i)->text().trimmed() == typed)
            LB_Size->setCurrentRow(i);
    UpdatePreview();
}

void TF_Layer::SizeListClicked()
{
    if (QListWidgetItem *item = LB_Size->currentItem())
        ED_Size->setText(item->text().trimmed());
    UpdatePreview();
}

// Paints from FCopy and not from the boxes, so the boxes must be stored before this is called.
void TF_Layer::UpdateSamples()
{
    // A width of 0 is drawn one pixel wide.
    const QPen pen(ColorOf(FCopy->GetPenColor()), qMax(1, FCopy->GetPenWidth()), PenStyleOf(FCopy->GetPenStyle()));
    QPixmap rect(S_SampleRect->size());
    rect.fill(palette().color(QPalette::Window));
    {
        // The painter ends with its block, because painting on the pixmap must be over before the
        // label takes it.
        QPainter painter(&rect);
        painter.setPen(pen);
        painter.setBrush(ColorOf(FCopy->GetBrushColor()));
        // In the 80 by 40 pixmap a one pixel outline runs from 4 to 75 across and from 4 to 35
        // down, which leaves four pixels free on each side.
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
}

// The current list entries and the typed size come before the copy's values, so the preview
// follows input that is not stored yet.
void TF_Layer::UpdatePreview()
{
    QFont font(LB_Name->currentItem() ? LB_Name->currentItem()->text() : FCopy->GetFontName());
    bool ok = false;
    const int size = ED_Size->text().trimmed().toInt(&ok);
    // A typed 12 gives 12 points and 100 is cut to 72. Empty text, letters, 0 or a negative number
    // fall back to the copy's size, at least 1.
    font.setPointSize(ok && size > 0 ? qMin(size, 72) : qMax(1, FCopy->GetFontSize()));
    const int style = LB_Style->currentItem() ? LB_Style->currentItem()->data(Qt::UserRole).toInt() : FCopy->GetFontStyle();
    // The style is a set of bits: 3 is bold and italic, 4 is underlined only.
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    Mem_FontPreview->setFont(font);
}
