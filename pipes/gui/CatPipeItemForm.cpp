/*
 * Builds the window for one pipe item and installs it as the item form of the pipe catalogues. The
 * constructor creates tabs and stacked pages in matching order and binds the controls to records
 * shared through the module; FormCreate then decides which tabs can be seen. ItemSelChange handles
 * a new selection and refreshes the controls through UpdateBoundControls, while QXTabSetChange
 * switches pages and has ArrangeControls place them. InstallPipeForms wraps the selection events
 * of the catalogues, so that edits are taken from the window and the records are linked before the
 * window is told of a new item.
 */
#include "pipes/gui/CatPipeItemForm.h"

#include "catalogue/lists/CatColors.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatFormWidgets.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeItemRecords.h"
#include "pipes/PipeValveModules.h"
#include "lib/messages/MessageBoxes.h"
#include "platform/SystemColors.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position of a name is also the index of its page in Notebook, so a new tab needs a page at
// the same place.
const char *const KTabs[] = {"Allgemeine Daten",    "Strömungscharakteristik", "Wärmecharakteristik",
                             "Armaturen und Fittinge", "Anschlusssystem",       "Fußbodenheizungssystem",
                             "Dokumentation"};

QPushButton *NewButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// A null module is allowed for: the base class then gets no catalogue and the code checks FRecords
// and module before using them. FRecords is set before the body runs because the page builders
// bind their controls through it.
TF_CatPipeItem::TF_CatPipeItem(QObject *owner, qint32 mode, TDM_CatPipes *module)
    : TF_CustomCatItem(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
    , FRecords(TPipeItemRecords::Of(module))
{
    setObjectName(QStringLiteral("F_CatPipeItem"));
    setWindowTitle(QStringLiteral("Informationen über die Rohre"));
    resize(720, 560);
    for (const char *tab : KTabs)
        QXTabSet->Tabs().Add(QString::fromUtf8(tab) + QLatin1Char('|') + QString::fromUtf8(tab));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    Notebook->addWidget(NewGeneralPage());
    // Tabs without a builder still get an empty widget; leaving one out would shift every later
    // page against its tab.
    for (int page = 1; page < KDocTab; ++page)
        Notebook->addWidget(page == KConnSystemTab ? NewConnSystemPage()
                            : page == 3         ? NewFittingsPage()
                            : page == 2         ? NewHeatPage()
                                                : new QWidget(Notebook));
    L_NotUpdated = new TQXDBCaptionLabel(this);
    L_NotUpdated->setObjectName(QStringLiteral("L_NotUpdated"));
    L_NotUpdated->SetBoundField(FRecords ? FRecords->Field("PF_NotUpdated") : nullptr);
    // The label takes its final size here, because the position of the "?" button is worked out
    // from its right edge.
    L_NotUpdated->adjustSize();
    L_NotUpdated->move(SB_ProducerInfo->geometry().right() + 6, SB_ProducerInfo->y() + 3);
    SBtn_NotUpdated = new QToolButton(this);
    SBtn_NotUpdated->setObjectName(QStringLiteral("SBtn_NotUpdated"));
    SBtn_NotUpdated->setText(QStringLiteral("?"));
    SBtn_NotUpdated->setAutoRaise(true);
    SBtn_NotUpdated->setGeometry(L_NotUpdated->geometry().right() + 4, SB_ProducerInfo->y(), 21, 21);
    connect(SBtn_NotUpdated, &QToolButton::clicked, this, [this] { SBtn_NotUpdatedClick(); });
    // Added after page 0 and pages 1 to KDocTab - 1, so this empty page gets the index KDocTab,
    // under which the documents are shown later.
    Notebook->addWidget(new QWidget(Notebook));
    // View mode: every field of the window is read-only.
    const bool viewOnly = mode == cdmViewItems || mode == cdmSelectItem;
    // The record belongs to the module and is used by one window after another, so the flag is set
    // in both directions: an editing window lifts the lock a viewing window has left.
    if (module)
        module->R_CatItem()->SetFieldsReadOnly(viewOnly, false);
    // The joint symbols live in a separate record that may be absent, so they need their own
    // switch.
    if (TPipeValveModules *modules = PipeValveModules(); modules && modules->ConnSystemRecord())
        modules->ConnSystemRecord()->SetFieldsReadOnly(viewOnly, false);
    // Comes last because it relies on the finished pages, on ConnSystemEdits to decide about the
    // joints tab, and on the controls that ArrangeControls moves.
    FormCreate();
}

TF_CatPipeItem::~TF_CatPipeItem() = default;

// The left side holds the type data, the size table and the temperatures in grid columns 0 and 1,
// the right side everything else in column 2. Only controls entered in FBound are refreshed when
// the selection changes; the caption labels are not among them.
QWidget *TF_CatPipeItem::NewGeneralPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("TS_General"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    // Gives null without records; the control is then built all the same, with no field behind it.
    auto field = [this](const char *name) { return FRecords ? FRecords->Field(name) : nullptr; };
    auto caption = [&](QWidget *parent, const char *name) {
        auto *label = new TQXDBCaptionLabel(parent);
        label->SetBoundField(field(name));
        return label;
    };
    // Binding and the entry in FBound belong together: an edit that is bound but not entered would
    // keep the text of the previous pipe.
    auto edit = [&](QWidget *parent, const char *objectName, const char *name) {
        auto *e = new TQXDBEdit(parent);
        e->setObjectName(QLatin1String(objectName));
        e->SetBoundField(field(name));
        FBound.append(e);
        return e;
    };
    auto box = [&](QWidget *parent, const char *objectName, const char *name) {
        auto *b = new TQXDBCheckBox(parent);
        b->setObjectName(QLatin1String(objectName));
        b->setMinimumSize(150, 18);
        b->SetBoundField(field(name));
        FBound.append(b);
        return b;
    };

    CB_Typ = new TQXDBLookUpComboBox(page);
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->SetBoundField(field("PF_Typ"));
    FBound.append(CB_Typ);
    ED_Material = edit(page, "ED_Material", "PF_Material");
    ED_Family = edit(page, "ED_Family", "PF_Family");
    int row = 0;
    for (const auto &[name, control] : {std::pair<const char *, QWidget *>{"PF_Typ", CB_Typ},
                                        {"PF_Material", ED_Material},
                                        {"PF_Family", ED_Family}}) {
        grid->addWidget(caption(page, name), row, 0);
        grid->addWidget(control, row++, 1);
    }
    T_DnInfo = new TTab(page);
    T_DnInfo->setObjectName(QStringLiteral("T_DnInfo"));
    if (FRecords)
        T_DnInfo->SetTabData(FRecords->TD_DnItems);
    T_DnInfo->SetReadOnly(true);
    // The table covers three grid rows, 3 to 5, and the stretch on the first of them gives it the
    // spare height.
    grid->addWidget(T_DnInfo, row, 0, 3, 2);
    grid->setRowStretch(row, 1);
    row += 3;
    // Water and room temperature of the heat-output columns; every change goes to the field.
    for (const auto &[editName, name] : {std::pair{"PWDBEdit2", "PF_Tz"}, std::pair{"PWDBEdit3", "PF_Ti"}}) {
        // These fields come from the calculation record, not from the pipe, and their edits are
        // not entered in FBound, so a change of selection does not refresh them through
        // UpdateBoundControls.
        TCustomQXField *temperature =
            FRecords ? FRecords->R_CalcData->FindFieldByName(QLatin1String(name)) : nullptr;
        auto *label = new TQXDBCaptionLabel(page);
        label->SetBoundField(temperature);
        auto *e = new TQXDBEdit(page);
        e->setObjectName(QLatin1String(editName));
        e->SetBoundField(temperature);
        e->setMaximumWidth(60);
        // textEdited is emitted for typing but not for setText, so text set by the program is not
        // written back to the field.
        connect(e, &QLineEdit::textEdited, e, [e] { e->SetFieldData(); });
        // Decided once, while the page is built; a later change of the field's visibility does not
        // show or hide the pair.
        const bool shown = temperature && temperature->GetVisible();
        label->setVisible(shown);
        e->setVisible(shown);
        (QByteArray(name) == "PF_Tz" ? PWDBEdit2 : PWDBEdit3) = e;
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row++, 1);
    }

    auto *right = new QVBoxLayout;
    Pic_CatItem = new QLabel(page);
    Pic_CatItem->setObjectName(QStringLiteral("Pic_CatItem"));
    Pic_CatItem->setFixedSize(96, 96);
    Pic_CatItem->setFrameShape(QFrame::Box);
    // A label does not fill its background by itself; without this the white set below would not
    // be painted.
    Pic_CatItem->setAutoFillBackground(true);
    QPalette white = Pic_CatItem->palette();
    white.setColor(QPalette::Window, Qt::white);
    Pic_CatItem->setPalette(white);
    Pic_CatItem->setToolTip(QStringLiteral("Zeichnungssymbol"));
    right->addWidget(Pic_CatItem);
    // Builds a titled box with one row of caption and edit for each field name, in the order
    // given.
    auto group = [&](const char *objectName, const char *title, std::initializer_list<const char *> names) {
        auto *g = new QGroupBox(QString::fromUtf8(title), page);
        g->setObjectName(QLatin1String(objectName));
        auto *layout = new QGridLayout(g);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setVerticalSpacing(1);
        int line = 0;
        for (const char *name : names) {
            layout->addWidget(caption(g, name), line, 0);
            // Skipping three characters drops the "PF_" prefix, so PF_Ro gives the object name
            // ED_Ro. The temporary byte array lives until edit returns, which is long enough
            // because setObjectName receives a string of its own.
            auto *e = edit(g, (QByteArray("ED_") + (name + 3)).constData(), name);
            e->setMaximumWidth(80);
            layout->addWidget(e, line++, 1);
        }
        return g;
    };
    GB_Physical = group("GB_Physical", "Physikalische Eigenschaften", {"PF_Ro", "PF_Lambda", "PF_Kmm", "PF_Alfa"});
    GB_Strength = group("GB_Strength", "Festigkeitseigenschaften",
                        {"PF_TRmax", "PF_Tmax", "PF_TRmin", "PF_Tmin", "PF_PRmax", "PF_Pmax"});
    auto *upper = new QHBoxLayout;
    upper->addWidget(GB_Physical);
    upper->addWidget(GB_Strength);
    right->addLayout(upper);

    // "Wasser" cannot be cleared.
    const TUsageGroup usageGroup = NewUsageGroup(page, "GB_Usage", "CB_ppWaterSupply", 150);
    GB_Usage = usageGroup.Group;
    QGridLayout *usage = usageGroup.Grid;
    // Made by NewUsageGroup and not by the box helper, so it is not entered in FBound here.
    CB_ppWaterSupply = usageGroup.Water;
    const QList<QWidget *> boxes = {box(GB_Usage, "CB_ppWaterSupplyCW", "PF_ppWaterSupplyCWInst"),
                                    box(GB_Usage, "CB_ppWaterSupplyHW", "PF_ppWaterSupplyHWInst"),
                                    box(GB_Usage, "CB_ppCH", "PF_ppCHInst"),
                                    box(GB_Usage, "CB_ppFloor", "PF_ppFloorInst"),
                                    CB_ppWaterSupply,
                                    box(GB_Usage, "CB_ppGlicolPop", "PF_ppGlicolPop"),
                                    box(GB_Usage, "CB_ppGlicolEtyl", "PF_ppGlicolEtyl")};
    // Fills columns of four: index 3 goes to row 3 of column 0, and index 4, CB_ppWaterSupply, to
    // row 0 of column 1. The status boxes below therefore start at row 4.
    for (int i = 0; i < boxes.size(); ++i)
        usage->addWidget(boxes.at(i), i % 4, i / 4);
    CB_ppRemoved = box(GB_Usage, "CB_ppRemoved", "PF_Removed");
    CB_ppNeedOreder = box(GB_Usage, "CB_ppNeedOreder", "PF_NeedOrder");
    usage->addWidget(CB_ppRemoved, 4, 0);
    usage->addWidget(CB_ppNeedOreder, 4, 1);
    right->addWidget(GB_Usage);
    CB_Visible = box(page, "CB_Visible", "PF_Visible");
    right->addWidget(CB_Visible);
    // A change by the user recolours the status boxes at once instead of at the next refresh.
    for (TQXDBCheckBox *status : {CB_ppRemoved, CB_ppNeedOreder, CB_Visible})
        status->OnChange = [this](QObject *, bool) { UpdateStatusColours(); };
    auto *buttons = new QHBoxLayout;
    Btn_Set2 = NewButton(page, "Btn_Set2", "Anschlussgarnituren");
    Btn_Fitt2 = NewButton(page, "Btn_Fitt2", "Fittinge");
    connect(Btn_Set2, &QPushButton::clicked, this, [this] { OpenEmbedded(&TCatPipeItem::OpenSetCatalogue); });
    // This button calls ViewFittingCatalogue, while Btn_Fitt on the fittings page calls
    // OpenFittingCatalogue.
    connect(Btn_Fitt2, &QPushButton::clicked, this, [this] { OpenEmbedded(&TCatPipeItem::ViewFittingCatalogue); });
    buttons->addWidget(Btn_Set2);
    buttons->addWidget(Btn_Fitt2);
    buttons->addStretch(1);
    right->addLayout(buttons);
    right->addStretch(1);
    // Added last because its height is the number of rows used on the left: three fields, three
    // rows of table and two temperatures make 8.
    grid->addLayout(right, 0, 2, row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// The page is built in full although FormCreate hides its tab. Its controls are in FBound and are
// refreshed with those on view, so the fields they name must still suit the record.
QWidget *TF_CatPipeItem::NewFittingsPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("TS_Fittings"));
    auto *layout = new QVBoxLayout(page);
    Btn_Dzt = NewButton(page, "Btn_Dzt", "Armaturen");
    Btn_Fitt = NewButton(page, "Btn_Fitt", "Fittinge");
    Btn_Conn = NewButton(page, "Btn_Conn", "Verbindungen");
    Btn_Set = NewButton(page, "Btn_Set", "Garnituren");
    connect(Btn_Dzt, &QPushButton::clicked, this, [this] { OpenEmbedded(&TCatPipeItem::OpenValveCatalogue); });
    connect(Btn_Fitt, &QPushButton::clicked, this, [this] { OpenEmbedded(&TCatPipeItem::OpenFittingCatalogue); });
    connect(Btn_Conn, &QPushButton::clicked, this, [this] { OpenEmbedded(&TCatPipeItem::OpenConnCatalogue); });
    connect(Btn_Set, &QPushButton::clicked, this, [this] { OpenEmbedded(&TCatPipeItem::OpenSetCatalogue); });
    for (QPushButton *button : {Btn_Dzt, Btn_Fitt, Btn_Conn, Btn_Set})
        layout->addWidget(button);
    // No member points to these boxes; they are reached through FBound or by object name.
    for (const auto &[objectName, name] : {std::pair{"CB_HasConnData", "PF_HasConnData"},
                                           std::pair{"CB_HasFitt16", "PF_HasFitt16"},
                                           std::pair{"CB_G_DN_DW", "PF_G_DN_DW"}}) {
        auto *b = new TQXDBCheckBox(page);
        b->setObjectName(QLatin1String(objectName));
        b->setMinimumSize(250, 18);
        b->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        FBound.append(b);
        layout->addWidget(b);
    }
    GB_Connections = new QGroupBox(QStringLiteral("Verbindungen"), page);
    GB_Connections->setObjectName(QStringLiteral("GB_Connections"));
    auto *connections = new QGridLayout(GB_Connections);
    int line = 0;
    for (const char *name : {"PF_PipesConn", "PF_AccessConn", "PF_BetaConn", "PF_DnCollarMin"}) {
        auto *label = new TQXDBCaptionLabel(GB_Connections);
        label->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        auto *e = new TQXDBEdit(GB_Connections);
        // The prefix "PF_" is cut off again, so PF_PipesConn becomes ED_PipesConn.
        e->setObjectName(QStringLiteral("ED_") + QLatin1String(name + 3));
        e->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        e->setMaximumWidth(80);
        FBound.append(e);
        connections->addWidget(label, line, 0);
        connections->addWidget(e, line++, 1);
    }
    layout->addWidget(GB_Connections);
    // No action in this edition.
    SB_ApplLangEdit = NewButton(page, "SB_ApplLangEdit", "Optionen für Auftreten kopieren");
    layout->addWidget(SB_ApplLangEdit);
    layout->addStretch(1);
    return page;
}

QWidget *TF_CatPipeItem::NewHeatPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("TS_Heat"));
    auto *grid = new QGridLayout(page);
    int line = 0;
    for (const char *name : {"PF_C1H", "PF_C2H", "PF_MH", "PF_C1V", "PF_C2V", "PF_MV"}) {
        auto *label = new TQXDBCaptionLabel(page);
        label->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        auto *e = new TQXDBEdit(page);
        e->setObjectName(QStringLiteral("ED_") + QLatin1String(name + 3));
        e->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        e->setMaximumWidth(100);
        FBound.append(e);
        // Three rows in two blocks, the H values on the left and the V values on the right. PF_C2V
        // is number 4: row 4 % 3 = 1, caption in column 2, edit in column 3.
        grid->addWidget(label, line % 3, (line / 3) * 2);
        grid->addWidget(e, line % 3, (line / 3) * 2 + 1);
        ++line;
    }
    // No action in this edition.
    Btn_CalcC1C2M = NewButton(page, "Btn_CalcC1C2M", "Zählen");
    Btn_StoreRes = NewButton(page, "Btn_StoreRes", "Berechnungsergebnisse übertragen");
    grid->addWidget(Btn_CalcC1C2M, 3, 0, 1, 2);
    grid->addWidget(Btn_StoreRes, 3, 2, 1, 2);
    // Row 4 and column 4 hold nothing and take the spare space, which keeps the fields together at
    // the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);
    return page;
}

QWidget *TF_CatPipeItem::NewConnSystemPage()
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QStringLiteral("TS_ConnSystem"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(1);
    TPipeValveModules *modules = PipeValveModules();
    TQXDBRecord *record = modules ? modules->ConnSystemRecord() : nullptr;
    // Without the record the page stays empty and so does ConnSystemEdits, which FormCreate takes
    // as the sign to keep the tab hidden.
    if (!record)
        return page;
    // The joints in two columns of caption and symbol.
    const auto &names = TCatPipeItem::ConnectorSymbolNames();
    // Rounded up so that an odd name still finds a place: seven names would give 4 rows, and the
    // one at index 5 would stand in row 1, columns 2 and 3. With no names the loop does not run,
    // so there is no division by zero rows.
    const int rows = (int(names.size()) + 1) / 2;
    for (int i = 0; i < int(names.size()); ++i) {
        // The names come without a prefix: "PF_" in front gives the field and "ED_" the object
        // name of its edit.
        TCustomQXField *field = record->FindFieldByName(QStringLiteral("PF_") + QLatin1String(names[size_t(i)]));
        auto *label = new TQXDBCaptionLabel(page);
        label->SetBoundField(field);
        auto *edit = new TQXDBEdit(page);
        edit->setObjectName(QStringLiteral("ED_") + QLatin1String(names[size_t(i)]));
        edit->SetBoundField(field);
        edit->setMaximumWidth(140);
        FBound.append(edit);
        // Listed twice for two purposes: FBound drives the refresh, ConnSystemEdits tells
        // FormCreate whether the page has content.
        ConnSystemEdits.append(edit);
        grid->addWidget(label, i % rows, (i / rows) * 2);
        grid->addWidget(edit, i % rows, (i / rows) * 2 + 1);
    }
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// The explanation shown is the field's own hint, so its wording is changed at the field and not
// here.
void TF_CatPipeItem::SBtn_NotUpdatedClick()
{
    if (TCustomQXField *field = L_NotUpdated->GetField())
        InfoBoxText(field->GetOwnHint());
}

void TF_CatPipeItem::ShowNotUpdatedMarker()
{
    TCustomQXField *field = L_NotUpdated->GetField();
    // The linked object is tested before the value, so without an item the marker stays hidden
    // whatever the field would return.
    const bool notUpdated = field && field->GetLinkedObject() && field->GetAsBoolean();
    L_NotUpdated->setVisible(notUpdated);
    SBtn_NotUpdated->setVisible(notUpdated);
}

void TF_CatPipeItem::FormCreate()
{
    if (FRecords)
        SetCommonFields(FRecords->Field("PF_Symbol"), FRecords->Field("PF_Description"), FRecords->Field("PF_Producer"));
    TF_CustomCatItem::FormCreate();
    // This edition shows the general data and the documentation only.
    for (int i = 1; i < KDocTab; ++i)
        if (TTabObject *tab = QXTabSet->TabObjectOfIndex(i))
            tab->SetVisible(false);
    if (TTabObject *tab = QXTabSet->TabObjectOfIndex(KDocTab))
        tab->SetVisible(true);
    // The joints of the pipe are edited on their page while the fittings module gives them.
    if (TTabObject *tab = QXTabSet->TabObjectOfIndex(KConnSystemTab))
        tab->SetVisible(!ConnSystemEdits.isEmpty());
    // Opens on the documents if their page is current already, otherwise on the general data,
    // never on a tab in between.
    const int index = Notebook->currentIndex() == KDocTab ? KDocTab : 0;
    QXTabSet->SetTabIndex(index);
    // Called directly so that page and layout are set up whether or not SetTabIndex reports a
    // change.
    QXTabSetChange(index);
}

TCatPipeItem *TF_CatPipeItem::CurrentPipe() const { return FRecords ? FRecords->CurrentPipe() : nullptr; }

void TF_CatPipeItem::ArrangeControls()
{
    // Layout can be asked for before the window is complete, so it waits for both the pages and
    // the tab set.
    if (!Notebook || !QXTabSet)
        return;
    // The tabs sit along the lower edge and take no height while hidden. In a window 560 high with
    // an effective tab height of 20 the strip is 21 high and the pages end at 539.
    const int tabHeight = QXTabSet->isHidden() ? 0 : QXTabSet->EffectiveSelTabHeight() + 1;
    QXTabSet->setGeometry(0, height() - tabHeight, width(), tabHeight);
    const int bottom = height() - tabHeight;
    MB_Description->setGeometry(MB_Description->x(), MB_Description->y(), width() - MB_Description->x() - 4,
                                MB_Description->height());
    // The documents page gets the whole area above the tabs, from the top edge of the window.
    // Other pages begin below the description memo, so that the common item data stays in view.
    if (Notebook->currentIndex() == KDocTab) {
        Notebook->setGeometry(0, 0, width(), bottom);
        if (FDocItems) {
            FDocItems->setGeometry(4, 2, Notebook->width() - 6, Notebook->height() - 6);
            FDocItems->show();
        }
    } else {
        NotifyOwnerForm(0);
        const int top = MB_Description->geometry().bottom() + 2;
        // In a very low window the memo may reach below the tabs; the limit keeps the height from
        // turning negative.
        Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
        if (FDocItems)
            FDocItems->hide();
    }
}

// Switches to the page of the given tab and lays the window out anew. Calls before FCreated is set
// are ignored, as the window may still be under construction.
void TF_CatPipeItem::QXTabSetChange(int index)
{
    if (!FCreated)
        return;
    Notebook->setCurrentIndex(index);
    if (index != 0)
        if (TCatPipeItem *pipe = CurrentPipe()) {
            // Runs whenever a page other than the general one is opened. RowsChanged follows so
            // that the size table does not go on showing rows from before the call.
            pipe->Compact();
            if (FRecords)
                FRecords->RowsChanged();
        }
    if (index == KDocTab)
        ShowDocumentsPage(Notebook->widget(KDocTab));
    // Must follow the page switch and the documents step, since the layout depends on the current
    // page and on FDocItems.
    ArrangeControls();
}

// The base class handles the change first; then the row data, the two catalogue buttons, the
// documents and finally the bound controls are brought into line with the new item.
void TF_CatPipeItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatItem::ItemSelChange(sender, item, flag);
    if (FRecords)
        FRecords->RowsChanged();
    // Taken from the records rather than from item, which may be null and is typed only as a
    // general catalogue item.
    const TCatPipeItem *pipe = CurrentPipe();
    // The button appears only if the pipe has such a catalogue with at least one entry; without a
    // pipe it is hidden.
    Btn_Set2->setVisible(pipe && pipe->GetSetCat() && pipe->GetSetCat()->GetCount() > 0);
    Btn_Fitt2->setVisible(pipe && pipe->GetFittingCat() && pipe->GetFittingCat()->GetCount() > 0);
    // Documents are replaced here only while their page is current or while their widget has no
    // parent. An embedded list on a page that is not shown is left alone.
    if (FDocItems && (Notebook->currentIndex() == KDocTab || !FDocItems->parent()))
        SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
    UpdateBoundControls();
}

void TF_CatPipeItem::UpdateBoundControls()
{
    // These controls and the memo come from the base class and are not in FBound, so they are
    // refreshed separately.
    for (TQXDBEdit *e : {ED_Symbol, ED_Producer})
        e->UpdateFromField();
    MB_Description->UpdateFromField();
    // Each control is refreshed according to its class; a bound control of another class would
    // need a branch here or it would keep its old content.
    for (QWidget *widget : FBound) {
        if (auto *e = qobject_cast<TQXDBEdit *>(widget))
            e->UpdateFromField();
        else if (auto *b = qobject_cast<TQXDBCheckBox *>(widget))
            b->UpdateFromField();
        else if (auto *c = qobject_cast<TQXDBLookUpComboBox *>(widget))
            c->UpdateFromField();
    }
    T_DnInfo->viewport()->update();
    // After the loop, because the colours depend on the checked state the boxes have just read.
    UpdateStatusColours();
    ShowNotUpdatedMarker();
}

void TF_CatPipeItem::UpdateStatusColours()
{
    const qint32 face = KColorBtnFace;
    // An unchecked box returns to the button face explicitly, otherwise the colour of the previous
    // pipe would remain.
    CB_ppRemoved->Color = CB_ppRemoved->Checked() ? FromQColor(CatColors().Removed) : face;
    CB_ppNeedOreder->Color = CB_ppNeedOreder->Checked() ? FromQColor(CatColors().NeedOrder) : face;
    CB_ppRemoved->update();
    CB_ppNeedOreder->update();
}

// Common path of the six catalogue buttons, which differ only in the member function they pass.
// The pipe is looked up at the click, so a button acts on the current selection, and without a
// pipe nothing happens.
void TF_CatPipeItem::OpenEmbedded(bool (TCatPipeItem::*open)())
{
    // A catalogue that takes new items from a file of its own opens nothing here.
    TCatPipeItem *pipe = CurrentPipe();
    const TCustomCat *cat = pipe ? pipe->GetOwnerCat() : nullptr;
    if (pipe && !(cat && cat->OnLoadedNewItem))
        (pipe->*open)();
}

// Prepares a pipes module for its windows: it wraps the selection events of both catalogues and
// sets the maker that supplies a window for an item.
void InstallPipeForms(TDM_CatPipes &module)
{
    // The handlers below can outlive the module, so they hold it through a QPointer and do nothing
    // once it is gone.
    QPointer<TDM_CatPipes> moduleRef(&module);
    TPipeItemRecords::Of(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    // The pending edits of the window are taken first; then the module links the records.
    const TCatItemSelChangeFunc takeEdits = module.Cat()->OnItemSelChange;
    for (TCustomCat *cat : {static_cast<TCustomCat *>(module.Cat()), static_cast<TCustomCat *>(module.IndCat())}) {
        QPointer<TCustomCat> catRef(cat);
        // Each handler keeps its own copy of catRef and so stays tied to its catalogue after the
        // loop has ended.
        cat->OnItemSelChange = [moduleRef, catRef, takeEdits](QObject *sender, TCatItem *item, bool getData) {
            if (!moduleRef || !catRef)
                return;
            // With getData set the window only hands over its edits; returning here leaves the
            // records linked to the same item.
            if (getData) {
                if (takeEdits)
                    takeEdits(sender, item, true);
                return;
            }
            // The module goes first because the window reads its pipe from the records. The window
            // is told only if the module returns true and the catalogue has a form of the expected
            // class.
            if (moduleRef->IndCatItemSelChange(catRef, item, false))
                if (auto *form = qobject_cast<TCustomCatItemForm0 *>(catRef->GetItemForm()))
                    if (form->OnItemSelChange)
                        form->OnItemSelChange(catRef.data(), item, false);
        };
    }
    // Gives the window for an item: null for one that is not a pipe, the window on show if it is a
    // pipe window already, otherwise a new one.
    TDM_CatPipes::FormMaker() = [](TDM_CatPipes &owner, QObject *sender, QObject *shown, qint32 displayMode,
                                   TCatItem *item) -> QObject * {
        // A null item fails the cast as well; in both cases the window on show is left untouched.
        if (!dynamic_cast<TCatPipeItem *>(item))
            return nullptr;
        // A reused window keeps the mode it was built with, since displayMode is passed on only to
        // a new one.
        if (qobject_cast<TF_CatPipeItem *>(shown))
            return shown;
        // A window of another kind is destroyed before its successor is made; shown may be null,
        // which delete accepts.
        delete shown;
        auto *made = new TF_CatPipeItem(sender, displayMode, &owner);
        // The controls are bound to the module's records, so the window must not outlive the
        // module. With made as the context object the connection ends if the window goes first,
        // which rules out a second delete.
        QObject::connect(&owner, &QObject::destroyed, made, [made] { delete made; });
        return made;
    };
}
