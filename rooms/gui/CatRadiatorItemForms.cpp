/*
 * Builds the radiator window and the radiator series window and hooks both into the module's
 * catalogues. A common base lays out header, page stack and tab strip, lists the bound controls
 * and remembers the tab; each derived constructor adds its pages and ends with FormCreate, which
 * restores the tab and does the first refresh. Later changes arrive through callbacks on the
 * module and the catalogues and lead to UpdateControls, which re-reads the controls from their
 * fields. InstallRadiatorForms decides for an item whether the window already there can be kept or
 * must be replaced.
 */
#include "rooms/gui/CatRadiatorItemForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/items/CatItem.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBPictureWnd.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "controls/gui/tabs/TabSets.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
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
// Used as the key in two sections: the one named after the window, and the fixed one below, which
// the radiator window writes on each tab change.
const QString KTabIndex = QStringLiteral("TabIndex");
const QString KRadiatorTabSection = QStringLiteral("FCatRad");

// data may be null, as it is for a window made without a module; the table is then left without a
// data source.
TTab *NewTable(QWidget *parent, const char *name, TDBTabData *data, int minHeight)
{
    auto *table = new TTab(parent);
    table->setObjectName(QLatin1String(name));
    if (data)
        table->SetTabData(data);
    table->setMinimumHeight(minHeight);
    return table;
}

// A caption label of a field, wide enough for its caption.
TQXDBCaptionLabel *NewCaptionLabel(QWidget *parent, TCustomQXField *field)
{
    auto *label = new TQXDBCaptionLabel(parent);
    if (field) {
        label->SetBoundField(field);
        // Measured on the text MarkupToUnicode returns, not on the raw caption, with 8 pixels to
        // spare: a text 60 pixels wide gives a minimum of 68.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(MarkupToUnicode(field->GetCaption(), true)) + 8);
    }
    return label;
}

QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &caption)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}
} // namespace

// ------------------------------------------------------------------ TF_CustomCatRadiatorItem

template <class C> C *TF_CustomCatRadiatorItem::Bound(C *control, TCustomQXField *field)
{
    // A control without a field stays unbound but still joins FBound. The control is returned so
    // that it can be created, bound and laid out in one expression.
    if (field)
        control->SetBoundField(field);
    FBound.append(control);
    return control;
}

// Lays out the frame only. A derived constructor has to add its pages and then call FormCreate;
// until that has run, tab changes are ignored and the destructor saves nothing.
TF_CustomCatRadiatorItem::TF_CustomCatRadiatorItem(QObject *owner, qint32 mode, TDM_CatRadiators *module)
    : TCustomCatItemForm0(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr), FModule(module)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    P_Header = new QWidget(this);
    P_Header->setObjectName(QStringLiteral("P_Header"));
    layout->addWidget(P_Header);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    layout->addWidget(Notebook, 1);
    QXTabSet = new TQXTabSetExt(this);
    QXTabSet->setObjectName(QStringLiteral("QXTabSet"));
    QXTabSet->SetTabPosition(TQXTabPosition::tpBottom);
    QXTabSet->SetStyle(TTabStyle::tsFlat);
    QXTabSet->SetSelTabHeight(23);
    QXTabSet->setFixedHeight(24);
    QXTabSet->OnChange = [this](QObject *, int index) {
        // Adding tabs and restoring the stored one can change the tab while the window is still
        // being built; such changes must not reach the page logic, which expects finished
        // controls.
        if (FCreated)
            QXTabSetChange(index);
    };
    layout->addWidget(QXTabSet);
    BtnPrint = new QPushButton(QStringLiteral("Ausdruck"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
}

TF_CustomCatRadiatorItem::~TF_CustomCatRadiatorItem()
{
    // The object name serves as the settings section, so a window without one, or one whose
    // FormCreate never ran, saves nothing. The child widgets still exist here, as QWidget deletes
    // them only after this body.
    if (FCreated && !objectName().isEmpty()) {
        // An empty stack reports -1. Without the lower bound the conversion to a byte would store
        // 255 instead of 0.
        WriteSettingByte(quint8(std::max(0, Notebook->currentIndex())), objectName(), KTabIndex, skUserVersion);
        SaveTabSetSettings(QXTabSet, objectName(), skUserVersion);
    }
}

TCustomQXField *TF_CustomCatRadiatorItem::ItemField(const char *name) const
{
    return FModule ? FModule->ItemField(name) : nullptr;
}

// Page and tab are always added together, so their indices match and QXTabSetChange can use one
// for the other. The order of these calls must also agree with constants such as KDocTab.
QWidget *TF_CustomCatRadiatorItem::AddPage(const char *name, const QString &tab)
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QLatin1String(name));
    Notebook->addWidget(page);
    QXTabSet->Tabs().Add(tab);
    return page;
}

TQXDBEdit *TF_CustomCatRadiatorItem::AddEditRow(QWidget *parent, QGridLayout *grid, int row, TCustomQXField *field,
                                                int width)
{
    // Caption, edit and units label all go through Bound, so that UpdateControls reaches each of
    // them.
    grid->addWidget(Bound(NewCaptionLabel(parent, field), field), row, 0, Qt::AlignVCenter);
    auto *edit = Bound(new TQXDBEdit(parent), field);
    // The name is taken from the field: "PF_C1" gives "ED_C1". Without a field there is nothing to
    // take it from, and the edit stays unnamed.
    if (field)
        edit->setObjectName(QStringLiteral("ED_") + field->objectName().mid(3));
    edit->setFixedWidth(width);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    grid->addWidget(Bound(new TQXDBUnitsLabel(parent), field), row, 2);
    return edit;
}

QToolButton *TF_CustomCatRadiatorItem::NewInfoButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("i"));
    // The hint may hold two texts parted by a bar. "Short.|Long text." has its bar at position 6,
    // so the tool tip becomes "Short." and the status tip "Long text."; without a bar the whole
    // hint is the tool tip.
    const int bar = hint.indexOf(QLatin1Char('|'));
    button->setToolTip(bar < 0 ? hint : hint.left(bar));
    if (bar >= 0)
        button->setStatusTip(hint.mid(bar + 1));
    button->setFixedSize(21, 21);
    return button;
}

// Must be the last step of a derived constructor. It needs the pages and the object name, and it
// calls the virtual UpdateControls, which reads controls of the derived class; called from the
// base constructor it would reach only the base version.
void TF_CustomCatRadiatorItem::FormCreate(int documentationTab)
{
    FDocTab = documentationTab;
    delete BtnPrint.data();
    // With fewer than two visible tabs there is nothing to choose, so the strip goes; its fixed
    // height of 24 has to be taken back as well.
    if (QXTabSet->VisibleTabCount() < 2) {
        QXTabSet->setVisible(false);
        QXTabSet->setFixedHeight(0);
    }
    const int index = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    LoadTabSetSettings(QXTabSet, objectName(), skUserVersion);
    TTabObject *tab = QXTabSet->TabObjectOfIndex(index);
    // The stored index may belong to a tab that is missing or hidden; the first page is shown
    // instead.
    const int shown = tab && tab->Visible() ? index : 0;
    // FCreated is not yet set, so this does not run QXTabSetChange, and the notebook has to be
    // switched separately on the next line.
    QXTabSet->SetTabIndex(shown);
    // Needs at least one page: with none the upper bound would be -1, below the lower bound, which
    // std::clamp does not allow.
    Notebook->setCurrentIndex(std::clamp(shown, 0, Notebook->count() - 1));
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    // The module has room for one handler, so setting it here takes the notifications away from
    // the window that had them before.
    if (FModule) {
        // A window being destroyed is no longer one of ours (a focus-out while its children go
        // still reaches the module): qobject_cast tells.
        FModule->OnItemChanged = [self = QPointer<QObject>(this)](TCatItem *) {
            if (auto *form = qobject_cast<TF_CustomCatRadiatorItem *>(self.data()))
                form->UpdateControls();
        };
    }
    // From here on tab changes are handled and the destructor stores the settings.
    FCreated = true;
    UpdateControls();
    // Sets header and documents for the restored page, because the tab handler was still silent
    // when that page was chosen.
    ArrangeControls();
}

// Null without a module, without a linked object, or when the linked object is not a TCatItem;
// callers have to test for it.
TCatItem *TF_CustomCatRadiatorItem::GetEditedItem() const
{
    return FModule ? dynamic_cast<TCatItem *>(FModule->R_CatItem()->LinkedObject()) : nullptr;
}

// The arguments are not needed, as the controls read the module's record and not the item passed
// in.
void TF_CustomCatRadiatorItem::ItemSelChange(QObject *, TCatItem *, bool) { UpdateControls(); }

void TF_CustomCatRadiatorItem::UpdateControls()
{
    // FBound holds plain widgets, so the binding part is looked up at run time, and a widget
    // without one is passed over.
    for (QWidget *widget : std::as_const(FBound))
        if (auto *binding = dynamic_cast<TDBValueBinding *>(widget))
            binding->UpdateFromField();
    for (TTab *table : std::as_const(FTables))
        table->viewport()->update();
}

void TF_CustomCatRadiatorItem::ArrangeControls()
{
    // On the documentation page the notebook takes the whole window with the documents.
    const bool documents = FDocTab >= 0 && Notebook->currentIndex() == FDocTab;
    P_Header->setVisible(!documents);
    // The documents window is made on the first visit to its page and afterwards only shown and
    // hidden. A negative FDocTab means that there is no such page, and then the header always
    // stays.
    if (documents) {
        if (!FDocItems)
            FDocItems = NewDocItemsWindow(Notebook->currentWidget());
        // Taken from the page on every visit, since the page can have changed its size while the
        // documents were hidden.
        FDocItems->setGeometry(Notebook->currentWidget()->rect());
        FDocItems->show();
    } else if (FDocItems) {
        FDocItems->hide();
    }
}

void TF_CustomCatRadiatorItem::QXTabSetChange(int index)
{
    // The page has to be switched before ArrangeControls, which goes by the notebook's current
    // index. An index of -1 ends up on page 0.
    Notebook->setCurrentIndex(std::clamp(index, 0, Notebook->count() - 1));
    TabChanged(index);
    ArrangeControls();
}

// ------------------------------------------------------------------ TF_CatRadiatorItem

TF_CatRadiatorItem::TF_CatRadiatorItem(QObject *owner, qint32 mode, TDM_CatRadiators *module)
    : TF_CustomCatRadiatorItem(owner, mode, module)
{
    // Needed before FormCreate, which reads the stored tab from the section of this name; the
    // destructor writes to the same one.
    setObjectName(QStringLiteral("F_CatRadiatorItem"));
    setWindowTitle(QString::fromUtf8("Informationen über den Heizkörper"));
    resize(760, 600);

    // Header: symbol, producer with its information, the not-updated marker, the marks; description.
    auto *header = new QGridLayout(P_Header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(2);
    header->addWidget(Bound(NewCaptionLabel(P_Header, ItemField("PF_Symbol")), ItemField("PF_Symbol")), 0, 0);
    ED_Symbol = Bound(new TQXDBEdit(P_Header), ItemField("PF_Symbol"));
    ED_Symbol->setObjectName(QStringLiteral("ED_Symbol"));
    ED_Symbol->setFixedWidth(150);
    header->addWidget(ED_Symbol, 1, 0);
    header->addWidget(Bound(NewCaptionLabel(P_Header, ItemField("PF_Producer")), ItemField("PF_Producer")), 0, 1);
    auto *producer = new QHBoxLayout;
    producer->setSpacing(2);
    ED_Producer = Bound(new TQXDBEdit(P_Header), ItemField("PF_Producer"));
    ED_Producer->setObjectName(QStringLiteral("ED_Producer"));
    ED_Producer->setFixedWidth(150);
    // Goes by the text in the edit, so the button follows the typing. The edit was bound before
    // this handler was set, so binding cannot call it while SB_ProducerInfo does not exist yet.
    ED_Producer->OnChange = [this](QObject *) {
        SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer->text()));
    };
    producer->addWidget(ED_Producer);
    SB_ProducerInfo = NewInfoButton(P_Header, "SB_ProducerInfo",
                                    QString::fromUtf8("Informationen über den Hersteller.|Ausführliche Informationen "
                                                      "über den Heizkörperhersteller."));
    connect(SB_ProducerInfo, &QToolButton::clicked, this, [this] { SB_ProducerInfoClick(); });
    producer->addWidget(SB_ProducerInfo);
    SB_NotUpdated = new QToolButton(P_Header);
    SB_NotUpdated->setObjectName(QStringLiteral("SB_NotUpdated"));
    SB_NotUpdated->setText(QStringLiteral("Daten nicht aktualisiert"));
    QPalette red = SB_NotUpdated->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    SB_NotUpdated->setPalette(red);
    connect(SB_NotUpdated, &QToolButton::clicked, this, [this] { SB_NotUpdatedClick(); });
    producer->addWidget(SB_NotUpdated);
    producer->addStretch(1);
    header->addLayout(producer, 1, 1);
    auto *marks = new QVBoxLayout;
    marks->setSpacing(0);
    // Box points to the member itself, which lets one loop create all three boxes and store each
    // in its place.
    const struct {
        TQXDBCheckBox **Box;
        const char *Name, *Field;
    } boxes[] = {{&CB_NeedOrder, "CB_NeedOrder", "PF_NeedOrder"},
                 {&CB_Removed, "CB_Removed", "PF_Removed"},
                 {&CB_Visible, "CB_Visible", "PF_Visible"}};
    for (const auto &b : boxes) {
        auto *box = Bound(new TQXDBCheckBox(P_Header), ItemField(b.Field));
        box->setObjectName(QLatin1String(b.Name));
        // The size fitted to the caption becomes the minimum, so that the layout cannot squeeze
        // the box below its text.
        box->AdjustSize();
        box->setMinimumSize(box->size());
        marks->addWidget(box, 0, Qt::AlignLeft);
        *b.Box = box;
    }
    // A separate loop, so that all three members are assigned before a handler exists that reads
    // CB_NeedOrder and CB_Removed.
    for (TQXDBCheckBox *box : {CB_NeedOrder, CB_Removed, CB_Visible})
        box->OnClick = [this](QObject *) { MarksChanged(); };
    // The marks take column 2 over rows 0 to 2, which leaves row 3 free for the description edit
    // across all three columns.
    header->addLayout(marks, 0, 2, 3, 1, Qt::AlignTop);
    header->addWidget(Bound(NewCaptionLabel(P_Header, ItemField("PF_Description")), ItemField("PF_Description")), 2, 0);
    ED_Description = Bound(new TQXDBEdit(P_Header), ItemField("PF_Description"));
    ED_Description->setObjectName(QStringLiteral("ED_Description"));
    header->addWidget(ED_Description, 3, 0, 1, 3);
    header->setColumnStretch(1, 1);

    // Page "Allgemeine Daten".
    TS_General = AddPage("TS_General", QStringLiteral("Allgemeine Daten"));
    auto *general = new QGridLayout(TS_General);
    general->setContentsMargins(0, 4, 0, 0);
    auto *typ = new QHBoxLayout;
    typ->addWidget(Bound(NewCaptionLabel(TS_General, ItemField("PF_Typ")), ItemField("PF_Typ")), 0, Qt::AlignVCenter);
    CB_Typ = Bound(new TQXDBLookUpComboBox(TS_General), ItemField("PF_Typ"));
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->setMinimumWidth(260);
    typ->addWidget(CB_Typ);
    CB_PrefL = Bound(new TQXDBCheckBox(TS_General), ItemField("PF_PrefL"));
    CB_PrefL->setObjectName(QStringLiteral("CB_PrefL"));
    CB_PrefL->AdjustSize();
    CB_PrefL->setMinimumSize(CB_PrefL->size());
    typ->addWidget(CB_PrefL);
    typ->addStretch(1);
    general->addLayout(typ, 0, 0, 1, 2);

    GB_Conn = NewGroup(TS_General, "GB_Conn", QStringLiteral("Anschlussvarianten"));
    auto *conn = new QVBoxLayout(GB_Conn);
    T_ConnNew = NewTable(GB_Conn, "T_ConnNew", module ? module->TD_RadConnItemsNew : nullptr, 150);
    conn->addWidget(T_ConnNew);
    // The single-variant table of the older layout goes when the window is made.
    T_Conn = NewTable(GB_Conn, "T_Conn", module ? module->TD_RadConnItems : nullptr, 80);
    conn->addWidget(T_Conn);
    general->addWidget(GB_Conn, 1, 0);

    GB_Flow = NewGroup(TS_General, "GB_Flow", QString::fromUtf8("Strömungscharakteristik"));
    auto *flow = new QGridLayout(GB_Flow);
    flow->addWidget(Bound(NewCaptionLabel(GB_Flow, ItemField("PF_DztSymbol")), ItemField("PF_DztSymbol")), 0, 0,
                    Qt::AlignVCenter);
    auto *valve = new QHBoxLayout;
    valve->setSpacing(2);
    ED_DztSymbol = Bound(new TQXDBEdit(GB_Flow), ItemField("PF_DztSymbol"));
    ED_DztSymbol->setObjectName(QStringLiteral("ED_DztSymbol"));
    ED_DztSymbol->setFixedWidth(140);
    // Works as for the producer: the button goes by the text, and the handler is set only after
    // binding because the button is made further down.
    ED_DztSymbol->OnChange = [this](QObject *) { SB_DztInfo->setEnabled(!IsBlankText(ED_DztSymbol->text())); };
    valve->addWidget(ED_DztSymbol);
    SB_DztInfo = NewInfoButton(GB_Flow, "SB_DztInfo", QString::fromUtf8("Informationen über das Ventil."));
    connect(SB_DztInfo, &QToolButton::clicked, this, [this] { SB_DztInfoClick(); });
    valve->addWidget(SB_DztInfo);
    valve->addStretch(1);
    flow->addLayout(valve, 0, 1);
    CB_KvPerItem = Bound(new TQXDBCheckBox(GB_Flow), ItemField("PF_KvPerItem"));
    CB_KvPerItem->setObjectName(QStringLiteral("CB_KvPerItem"));
    CB_MirrorDZT = Bound(new TQXDBCheckBox(GB_Flow), ItemField("PF_MirrorDZT"));
    CB_MirrorDZT->setObjectName(QStringLiteral("CB_MirrorDZT"));
    for (TQXDBCheckBox *box : {CB_KvPerItem, CB_MirrorDZT}) {
        box->AdjustSize();
        box->setMinimumSize(box->size());
    }
    flow->addWidget(CB_KvPerItem, 1, 0, 1, 2);
    flow->addWidget(CB_MirrorDZT, 2, 0, 1, 2);
    T_KvDn = NewTable(GB_Flow, "T_KvDn", module ? module->TD_RadKvDnItems : nullptr, 110);
    flow->addWidget(T_KvDn, 3, 0, 1, 2);
    flow->setRowStretch(3, 1);
    general->addWidget(GB_Flow, 1, 1);

    auto *picture = new QHBoxLayout;
    picture->addWidget(Bound(NewCaptionLabel(TS_General, ItemField("PF_PictureSymbol")), ItemField("PF_PictureSymbol")),
                       0, Qt::AlignTop);
    ED_PictureSymbol = Bound(new TQXDBEdit(TS_General), ItemField("PF_PictureSymbol"));
    ED_PictureSymbol->setObjectName(QStringLiteral("ED_PictureSymbol"));
    ED_PictureSymbol->setFixedWidth(150);
    picture->addWidget(ED_PictureSymbol, 0, Qt::AlignTop);
    picture->addStretch(1);
    // Shares its field with the edit beside it. Both are in FBound, so UpdateControls brings
    // symbol and picture up to date together.
    PW_Picture = Bound(new TQXDBPictureWnd(TS_General), ItemField("PF_PictureSymbol"));
    PW_Picture->setObjectName(QStringLiteral("PW_Picture"));
    PW_Picture->setFixedSize(96, 96);
    picture->addWidget(PW_Picture);
    general->addLayout(picture, 2, 0, 1, 2);

    GB_Thermal = NewGroup(TS_General, "GB_Thermal", QString::fromUtf8("Wärmecharakteristik"));
    auto *thermal = new QGridLayout(GB_Thermal);
    int row = 0;
    for (const char *name : {"PF_C1", "PF_C2", "PF_NC", "PF_A0", "PF_A1", "PF_Qo"})
        AddEditRow(GB_Thermal, thermal, row++, ItemField(name));
    general->addWidget(GB_Thermal, 3, 0);
    GB_Construction = NewGroup(TS_General, "GB_Construction", QStringLiteral("Konstruktionscharakteristik"));
    auto *construction = new QGridLayout(GB_Construction);
    row = 0;
    for (const char *name : {"PF_H", "PF_H0", "PF_Hel", "PF_G0", "PF_Gel", "PF_L0", "PF_Lel", "PF_F0", "PF_Fel",
                             "PF_V0L", "PF_VelL", "PF_M0", "PF_Mel"})
        AddEditRow(GB_Construction, construction, row++, ItemField(name));
    general->addWidget(GB_Construction, 3, 1);
    general->setRowStretch(1, 1);
    general->setColumnStretch(0, 3);
    general->setColumnStretch(1, 2);

    // Page "Größen".
    TS_Sizes = AddPage("TS_Sizes", QString::fromUtf8("Größen"));
    auto *sizes = new QVBoxLayout(TS_Sizes);
    sizes->setContentsMargins(0, 4, 0, 0);
    auto *options = new QHBoxLayout;
    // The three temperatures belong to the options record and not to the item, so ItemField cannot
    // find them here. Without a module the fields are null and the edits stay unbound.
    const auto optionField = [module](const char *name) {
        return module ? module->R_CatRadOptions->FindFieldByName(QString::fromLatin1(name)) : nullptr;
    };
    const struct {
        TQXDBEdit **Edit;
        const char *Field;
    } temperatures[] = {{&ED_OptSupply, "PF_OptSupply"}, {&ED_OptReturn, "PF_OptReturn"}, {&ED_OptRoom, "PF_OptRoom"}};
    for (const auto &t : temperatures) {
        TCustomQXField *field = optionField(t.Field);
        options->addWidget(Bound(NewCaptionLabel(TS_Sizes, field), field), 0, Qt::AlignVCenter);
        auto *edit = Bound(new TQXDBEdit(TS_Sizes), field);
        edit->setObjectName(QStringLiteral("ED_") + QString::fromLatin1(t.Field).mid(3));
        edit->setFixedWidth(70);
        edit->SetFieldDataOnChange = true;
        options->addWidget(edit);
        options->addWidget(Bound(new TQXDBUnitsLabel(TS_Sizes), field));
        options->addSpacing(8);
        *t.Edit = edit;
    }
    options->addStretch(1);
    sizes->addLayout(options);
    auto *templ = new QHBoxLayout;
    templ->addWidget(Bound(NewCaptionLabel(TS_Sizes, ItemField("PF_CatSymbolTemplate")), ItemField("PF_CatSymbolTemplate")));
    ED_Template = Bound(new TQXDBEdit(TS_Sizes), ItemField("PF_CatSymbolTemplate"));
    ED_Template->setObjectName(QStringLiteral("ED_Template"));
    ED_Template->SetFieldDataOnChange = true;
    // The sizes table depends on the template. Its data is invalidated before the repaint is
    // requested, so that painting does not meet the old content. T_Sizes is made only further
    // down, so nothing may change this text before then.
    ED_Template->OnChange = [this](QObject *) {
        if (FModule)
            FModule->TD_RadNItems->InvalidateViews();
        T_Sizes->viewport()->update();
    };
    templ->addWidget(ED_Template, 1);
    sizes->addLayout(templ);
    T_Sizes = NewTable(TS_Sizes, "T_Sizes", module ? module->TD_RadNItems : nullptr, 150);
    sizes->addWidget(T_Sizes, 1);

    // The drawings and documentation pages.
    TS_Drawings = AddPage("TS_Drawings", QString::fromUtf8("Zeichnungen"));
    auto *drawings = new QGridLayout(TS_Drawings);
    row = 0;
    for (const char *name : {"PF_BlockForPlanSymbol", "PF_BlockForDiagramSymbol"})
        AddEditRow(TS_Drawings, drawings, row++, ItemField(name), 150);
    // After the two edits row is 2, the first empty row. It takes the spare height and keeps the
    // edits at the top, as the empty column 3 does for the width.
    drawings->setRowStretch(row, 1);
    drawings->setColumnStretch(3, 1);
    TS_Doc = AddPage("TS_Doc", QStringLiteral("Dokumentation"));

    // T_Conn is left out because it is deleted below; UpdateControls walks this list and would
    // otherwise reach a table that is gone.
    FTables = {T_ConnNew, T_KvDn, T_Sizes};
    // The module can keep this handler longer than the window lives. The guarded pointer then
    // gives null, the cast fails, and the call does nothing.
    if (module)
        module->OnCalcOptionsChanged = [self = QPointer<QObject>(this)] {
            if (auto *form = qobject_cast<TF_CatRadiatorItem *>(self.data()))
                form->CalcOptionsChanged();
        };
    // Creation: the older connection table goes, the characteristic groups and two tabs are hidden.
    delete T_Conn.data();
    // The groups are only hidden, not deleted: their controls are in FBound, and
    // CalcOptionsChanged compares parents with GB_Thermal.
    GB_Thermal->setVisible(false);
    GB_Construction->setVisible(false);
    // Has to come before FormCreate, which counts the visible tabs and does not open on a hidden
    // one. Two of the four tabs remain, just enough to keep the strip.
    for (int tab : {KDrawingsTab, KDocTab})
        if (TTabObject *object = QXTabSet->TabObjectOfIndex(tab))
            object->SetVisible(false);
    FormCreate(KDocTab);
}

TF_CatRadiatorItem::~TF_CatRadiatorItem() = default;

// Stores the tab at once in a section of its own, apart from what the base destructor writes under
// the window's name. A negative index is stored as 0.
void TF_CatRadiatorItem::TabChanged(int index)
{
    WriteSettingByte(quint8(std::max(0, index)), KRadiatorTabSection, KTabIndex, skUserVersion);
}

void TF_CatRadiatorItem::UpdateControls()
{
    // The base goes first, because it reloads the edits whose text decides the two information
    // buttons, and the boxes that MarksChanged colours.
    TF_CustomCatRadiatorItem::UpdateControls();
    SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer->text()));
    SB_DztInfo->setEnabled(!IsBlankText(ED_DztSymbol->text()));
    const TCatItem *item = GetEditedItem();
    // Without an edited item the marker is hidden as well.
    SB_NotUpdated->setVisible(item && item->GetNotUpdated());
    MarksChanged();
}

void TF_CatRadiatorItem::MarksChanged()
{
    PaintStatusBox(CB_NeedOrder, KColorFuchsia);
    PaintStatusBox(CB_Removed, KColorRed);
}

void TF_CatRadiatorItem::CalcOptionsChanged()
{
    // Refreshes only controls placed directly in GB_Thermal. The temperature edits are in FBound
    // too, but sit on TS_Sizes, so the edit being typed in is not reloaded from its field.
    for (QWidget *widget : std::as_const(FBound))
        if (auto *binding = dynamic_cast<TDBValueBinding *>(widget); binding && widget->parent() == GB_Thermal)
            binding->UpdateFromField();
    T_Sizes->viewport()->update();
}

// The hook may be unset, and the click then does nothing.
void TF_CatRadiatorItem::SB_ProducerInfoClick()
{
    if (ProducerCatalogueHooks().ShowProducerCard)
        ProducerCatalogueHooks().ShowProducerCard(ED_Producer->text().trimmed());
}

void TF_CatRadiatorItem::SB_DztInfoClick()
{
    if (FModule)
        FModule->ShowBuiltInValveInfo(this, ED_DztSymbol->text());
}

void TF_CatRadiatorItem::SB_NotUpdatedClick()
{
    // The message is the hint of the field itself; without that field no message appears.
    if (TCustomQXField *field = ItemField("PF_NotUpdated"))
        ShowMessageBox(field->Hint(), QString(), 0x40);
}

// ------------------------------------------------------------------ TF_CatRadiatorsSeriesItem

TF_CatRadiatorsSeriesItem::TF_CatRadiatorsSeriesItem(QObject *owner, qint32 mode, TDM_CatRadiators *module)
    : TF_CustomCatRadiatorItem(owner, mode, module)
{
    // Differs from the radiator window's name, so each of the two remembers its own tab.
    setObjectName(QStringLiteral("F_CatRadiatorsSeriesItem"));
    setWindowTitle(QString::fromUtf8("Information über die Heizkörperbaureihe"));
    resize(640, 480);

    auto *header = new QGridLayout(P_Header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setVerticalSpacing(2);
    header->addWidget(Bound(NewCaptionLabel(P_Header, ItemField("PF_Symbol")), ItemField("PF_Symbol")), 0, 0);
    ED_Symbol = Bound(new TQXDBEdit(P_Header), ItemField("PF_Symbol"));
    ED_Symbol->setObjectName(QStringLiteral("ED_Symbol"));
    ED_Symbol->setFixedWidth(150);
    header->addWidget(ED_Symbol, 1, 0, Qt::AlignLeft);
    auto *marks = new QVBoxLayout;
    marks->setSpacing(0);
    const struct {
        TQXDBCheckBox **Box;
        const char *Name, *Field;
    } boxes[] = {{&CB_NeedOrder, "CB_NeedOrder", "PF_NeedOrder"},
                 {&CB_Removed, "CB_Removed", "PF_Removed"},
                 {&CB_Visible, "CB_Visible", "PF_Visible"}};
    for (const auto &b : boxes) {
        auto *box = Bound(new TQXDBCheckBox(P_Header), ItemField(b.Field));
        box->setObjectName(QLatin1String(b.Name));
        box->AdjustSize();
        box->setMinimumSize(box->size());
        // Repaints through the members and not through the clicked box; by the time of a click the
        // loop has assigned them all.
        box->OnClick = [this](QObject *) {
            PaintStatusBox(CB_NeedOrder, KColorFuchsia);
            PaintStatusBox(CB_Removed, KColorRed);
        };
        marks->addWidget(box, 0, Qt::AlignLeft);
        *b.Box = box;
    }
    header->addLayout(marks, 0, 1, 3, 1, Qt::AlignTop | Qt::AlignRight);
    header->addWidget(Bound(NewCaptionLabel(P_Header, ItemField("PF_Description")), ItemField("PF_Description")), 2, 0);
    ED_Description = Bound(new TQXDBEdit(P_Header), ItemField("PF_Description"));
    ED_Description->setObjectName(QStringLiteral("ED_Description"));
    header->addWidget(ED_Description, 3, 0, 1, 2);
    header->setColumnStretch(0, 1);

    // Both pages are added before their content: the general data gets index 0, the documentation
    // index 1.
    TS_General = AddPage("TS_General", QStringLiteral("Allgemeine Daten"));
    TS_Doc = AddPage("TS_Doc", QStringLiteral("Dokumentation"));
    auto *general = new QVBoxLayout(TS_General);
    general->setContentsMargins(0, 4, 0, 0);
    GB_Members = NewGroup(TS_General, "GB_Members", QStringLiteral("Elemente der Baureihe"));
    general->addWidget(GB_Members);
    auto *members = new QGridLayout(GB_Members);
    T_Series = NewTable(GB_Members, "T_Series", module ? module->TD_Series : nullptr, 120);
    T_Series->setMinimumWidth(180);
    T_Series->OnCellEnter = [this](QObject *, qint32 row, qint32) { EnterMember(row); };
    // The table spans both rows of the grid; beside it the member's fields take row 0 and the
    // picture row 1.
    members->addWidget(T_Series, 0, 0, 2, 1);
    const auto memberField = [module](const char *name) {
        return module ? module->R_SeriesCatItem->FindFieldByName(QString::fromLatin1(name)) : nullptr;
    };
    auto *member = new QGridLayout;
    int row = 0;
    // Adds one row for the chosen member and moves row on. These controls go into FMemberBound and
    // not into FBound, because they follow the row chosen in the table; UpdateMemberControls can
    // then refresh them alone.
    const auto addMemberEdit = [&](TQXDBEdit *&edit, const char *name, QWidget *button) {
        TCustomQXField *field = memberField(name);
        auto *label = NewCaptionLabel(GB_Members, field);
        edit = new TQXDBEdit(GB_Members);
        edit->setObjectName(QStringLiteral("ED_") + QString::fromLatin1(name).mid(3));
        if (field)
            edit->SetBoundField(field);
        FMemberBound << label << edit;
        member->addWidget(label, row, 0, Qt::AlignVCenter);
        member->addWidget(edit, row, 1);
        if (button)
            member->addWidget(button, row, 2);
        ++row;
    };
    // Made before the edits, since addMemberEdit needs the button to place it in the producer's
    // row. The handler reads ED_SProducer only when clicked, when the edit exists.
    SB_SProducerInfo = NewInfoButton(GB_Members, "SB_SProducerInfo",
                                     QString::fromUtf8("Informationen über den Hersteller.|Ausführliche Informationen "
                                                       "über den Heizkörperhersteller."));
    connect(SB_SProducerInfo, &QToolButton::clicked, this, [this] {
        if (ProducerCatalogueHooks().ShowProducerCard)
            ProducerCatalogueHooks().ShowProducerCard(ED_SProducer->text().trimmed());
    });
    addMemberEdit(ED_SSymbol, "PF_SSymbol", nullptr);
    addMemberEdit(ED_SProducer, "PF_SProducer", SB_SProducerInfo);
    addMemberEdit(ED_SDescription, "PF_SDescription", nullptr);
    auto *typLabel = NewCaptionLabel(GB_Members, memberField("PF_STyp"));
    CB_STyp = new TQXDBLookUpComboBox(GB_Members);
    CB_STyp->setObjectName(QStringLiteral("CB_STyp"));
    if (TCustomQXField *field = memberField("PF_STyp"))
        CB_STyp->SetBoundField(field);
    FMemberBound << typLabel << CB_STyp;
    member->addWidget(typLabel, row, 0, Qt::AlignVCenter);
    // Label and combo box share this row, so row moves on only after the second of them.
    member->addWidget(CB_STyp, row++, 1);
    const struct {
        TQXDBCheckBox **Box;
        const char *Name, *Field;
    } memberBoxes[] = {{&CB_SVisible, "CB_SVisible", "PF_SVisible"},
                       {&CB_SNeedOrder, "CB_SNeedOrder", "PF_SNeedOrder"},
                       {&CB_SRemoved, "CB_SRemoved", "PF_SRemoved"}};
    for (const auto &b : memberBoxes) {
        auto *box = new TQXDBCheckBox(GB_Members);
        box->setObjectName(QLatin1String(b.Name));
        if (TCustomQXField *field = memberField(b.Field))
            box->SetBoundField(field);
        box->AdjustSize();
        box->setMinimumSize(box->size());
        FMemberBound << box;
        member->addWidget(box, row++, 1, Qt::AlignLeft);
        *b.Box = box;
    }
    SB_SNotUpdated = new QToolButton(GB_Members);
    SB_SNotUpdated->setObjectName(QStringLiteral("SB_SNotUpdated"));
    SB_SNotUpdated->setText(QStringLiteral("Daten nicht aktualisiert"));
    QPalette red = SB_SNotUpdated->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    SB_SNotUpdated->setPalette(red);
    connect(SB_SNotUpdated, &QToolButton::clicked, this, [memberField] {
        if (TCustomQXField *field = memberField("PF_SNotUpdated"))
            ShowMessageBox(field->Hint(), QString(), 0x40);
    });
    member->addWidget(SB_SNotUpdated, row++, 1);
    // The edits used rows 0 to 2, the type 3, the boxes 4 to 6 and the marker 7, so row is now 8:
    // an empty row that takes the spare height.
    member->setRowStretch(row, 1);
    member->setColumnStretch(1, 1);
    members->addLayout(member, 0, 1);
    PW_SPicture = new TQXDBPictureWnd(GB_Members);
    PW_SPicture->setObjectName(QStringLiteral("PW_SPicture"));
    if (TCustomQXField *field = memberField("PF_SPictureSymbol"))
        PW_SPicture->SetBoundField(field);
    FMemberBound << PW_SPicture;
    PW_SPicture->setFixedSize(96, 96);
    members->addWidget(PW_SPicture, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    members->setColumnStretch(1, 1);
    general->setStretch(0, 1);

    FTables = {T_Series};
    // With this tab hidden only one of the two is left visible, and FormCreate, which must run
    // afterwards, then removes the strip.
    if (TTabObject *doc = QXTabSet->TabObjectOfIndex(KDocTab))
        doc->SetVisible(false);
    FormCreate(KDocTab);
}

TF_CatRadiatorsSeriesItem::~TF_CatRadiatorsSeriesItem() = default;

void TF_CatRadiatorsSeriesItem::UpdateControls()
{
    TF_CustomCatRadiatorItem::UpdateControls();
    PaintStatusBox(CB_NeedOrder, KColorFuchsia);
    PaintStatusBox(CB_Removed, KColorRed);
    // Another series brings other members, so the member side has to be refreshed together with
    // the series.
    UpdateMemberControls();
    // The documents are fetched again only while their window is showing. Cat() can be null, as
    // the base is given no catalogue without a module.
    if (FDocItems && FDocItems->isVisible() && Cat() && Cat()->OnGetDocItems) {
        // Stays null when no item is being edited, and is handed to the window as null.
        TObjectCollection *docs = nullptr;
        if (TCatItem *item = GetEditedItem())
            Cat()->OnGetDocItems(item, docs);
        SetWindowDocItems(FDocItems, docs);
    }
}

void TF_CatRadiatorsSeriesItem::EnterMember(qint32 row)
{
    // The module has to take the row first, because the controls refreshed below read the member's
    // record.
    if (FModule)
        FModule->EnterSeriesRow(row);
    UpdateMemberControls();
}

void TF_CatRadiatorsSeriesItem::UpdateMemberControls()
{
    // Runs after a row change as well as after a change of the whole series. The reload comes
    // before the colours and the button, which go by the state and text of the controls.
    for (QWidget *widget : std::as_const(FMemberBound))
        if (auto *binding = dynamic_cast<TDBValueBinding *>(widget))
            binding->UpdateFromField();
    PaintStatusBox(CB_SNeedOrder, KColorFuchsia);
    PaintStatusBox(CB_SRemoved, KColorRed);
    SB_SProducerInfo->setEnabled(!IsBlankText(ED_SProducer->text()));
    const TCatItem *member = FModule ? dynamic_cast<TCatItem *>(FModule->R_SeriesCatItem->LinkedObject()) : nullptr;
    // Hidden when no member is linked, too.
    SB_SNotUpdated->setVisible(member && member->GetNotUpdated());
}

// ------------------------------------------------------------------ installation

void InstallRadiatorForms(TDM_CatRadiators &module)
{
    // The handlers stay with the catalogues, so they hold a guarded pointer and test it instead of
    // relying on the reference.
    QPointer<TDM_CatRadiators> moduleRef(&module);
    // Both catalogues get the same handlers and share one module, but each keeps its own current
    // window.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(module.Cat()), static_cast<TCustomCat *>(module.IndCat())}) {
        // Leaving an item takes the pending edit of the focused control; a new item goes to the module.
        LinkCatItemForms(*cat, *module.R_CatItem());
        // Taken after LinkCatItemForms, so that a handler set by that call is kept and not lost.
        // It now runs only when store is true; when store is false the item goes to the module
        // instead.
        auto takeEdits = cat->OnItemSelChange;
        cat->OnItemSelChange = [moduleRef, takeEdits](QObject *sender, TCatItem *item, bool store) {
            if (store) {
                if (takeEdits)
                    takeEdits(sender, item, true);
            } else if (moduleRef) {
                moduleRef->CatItemSelChange(item);
            }
        };
        cat->OnGetFormEx = [moduleRef, cat](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
            // Null is the answer for an item that is no radiator item, and also once the module is
            // gone.
            form = nullptr;
            if (!moduleRef || !dynamic_cast<TCatRadiatorItem0 *>(item))
                return;
            const bool series = dynamic_cast<TCatRadiatorsSeriesItem *>(item) != nullptr;
            moduleRef->PrepareItemWindow(displayMode);
            // Null before the first window is made. Both casts then fail, and the branch that
            // makes a window is taken.
            QObject *shown = cat->GetItemForm();
            if (series ? qobject_cast<TF_CatRadiatorsSeriesItem *>(shown) != nullptr
                       : qobject_cast<TF_CatRadiatorItem *>(shown) != nullptr) {
                form = shown;
            } else {
                // Reached for a window of the other kind, whose destructor stores its tab, or for
                // null, where delete does nothing.
                delete shown;
                QWidget *made = series
                                    ? static_cast<QWidget *>(new TF_CatRadiatorsSeriesItem(sender, displayMode, moduleRef))
                                    : static_cast<QWidget *>(new TF_CatRadiatorItem(sender, displayMode, moduleRef));
                // The window must not outlive the module whose fields it shows. The window is also
                // the context of the connection, so if it goes first the connection ends and it is
                // not deleted a second time.
                QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
                form = made;
            }
            cat->SetItemForm(form);
            // A new window has already set such a handler in FormCreate, but a reused one may have
            // lost it to the window of the other catalogue, so it is set again each time.
            if (auto *shownForm = qobject_cast<TF_CustomCatRadiatorItem *>(form))
                moduleRef->OnItemChanged = [window = QPointer<TF_CustomCatRadiatorItem>(shownForm)](TCatItem *) {
                    if (window)
                        window->UpdateControls();
                };
            // Comes last, so that the window and its handler are in place when the module receives
            // the item.
            moduleRef->CatItemSelChange(item);
        };
    }
}
