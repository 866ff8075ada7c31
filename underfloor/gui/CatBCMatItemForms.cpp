/*
 * Builds the editor windows of building materials, copies property values between materials and
 * installs the windows in a module's catalogues. The base constructor makes the header, the tabs
 * and the optical page; a derived constructor adds the general page through BuildGeneralPage and
 * must call FormCreate last, which restores the saved page and does the first refresh. Controls
 * made through Bound are collected in FBound, and UpdateControls reloads them from the record of
 * the module. The tab set and the notebook share one page index and follow each other, and
 * ArrangeControls places both by hand.
 */
#include "underfloor/gui/CatBCMatItemForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/edits/QXControls.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/databound/QXDBPictureWnd.h"
#include "controls/gui/tabs/TabSets.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/gui/CatWPItemForm.h"
#include "underfloor/materials/CatBCAirLayers.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DMCustomCatBCMat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>
#include <typeinfo>

namespace {
// Written by the destructor and read by FormCreate, both times with the object name of the window
// as the section.
const QString KTabIndex = QStringLiteral("TabIndex");
// The answer of a select window that chose nothing.
const QString KNothingChosen = QStringLiteral("\n\n");

// The header has no layout, so a caption is placed at fixed pixels and must be sized to its text
// explicitly.
QLabel *NewCaption(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel *NewHeading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

TQXLabel *NewMarkupCaption(QWidget *parent, const QString &text)
{
    auto *label = new TQXLabel(parent);
    label->SetCaption(text);
    // The width is measured on the converted text, because the markup signs in the raw caption
    // would be counted as characters. The 8 pixels are spare room.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(MarkupToUnicode(text, true)) + 8);
    return label;
}
} // namespace

// ------------------------------------------------------------------ copying

bool CopyMaterialData(const TCatItem *source, TCatItem *target)
{
    auto *from = dynamic_cast<const TCatBCMatItem *>(source);
    auto *to = dynamic_cast<TCatBCMatItem *>(target);
    // The classes must match exactly, which is stricter than the casts above: a base and a derived
    // item are not copied into each other. Null, foreign items and copying an item onto itself are
    // refused as well.
    if (!from || !to || from == to || typeid(*from) != typeid(*to))
        return false;
    auto *lamFrom = dynamic_cast<const TCatBCMatLamItem *>(from);
    auto *rFrom = dynamic_cast<const TCatBCMatRItem *>(from);
    // The last refusal comes before the first setter, so a false result means that the target is
    // unchanged.
    if (!lamFrom && !rFrom)
        return false;
    // Only the type and the property values are taken over. Symbol, producer, order number and
    // description are not set here, so the target keeps its identity.
    to->SetTyp(from->GetTyp());
    to->SetAbsS(from->GetAbsS());
    to->SetAbsT(from->GetAbsT());
    to->SetCW(from->GetCW());
    to->SetRef(from->GetRef());
    to->SetRefFactor(from->GetRefFactor());
    to->SetRo(from->GetRo());
    to->SetRoughness(from->GetRoughness());
    to->SetShadingFactor(from->GetShadingFactor());
    to->SetTrans(from->GetTrans());
    to->SetTransS(from->GetTransS());
    to->SetD(from->GetD());
    if (lamFrom) {
        // The static cast relies on the typeid comparison above: the target has the same class as
        // the source, which is known to be this one.
        auto *lam = static_cast<TCatBCMatLamItem *>(to);
        lam->SetDeltaSW(lamFrom->GetDeltaSW());
        lam->SetD_DeltaW(lamFrom->GetD_DeltaW());
        lam->SetLamSW(lamFrom->GetLamSW());
        lam->SetD_LamW(lamFrom->GetD_LamW());
    } else {
        // Reached only with lamFrom null, so rFrom is set, and the target has its class.
        auto *r = static_cast<TCatBCMatRItem *>(to);
        r->SetD_RPW(rFrom->GetD_RPW());
        r->SetD_RW(rFrom->GetD_RW());
        r->SetRPSW(rFrom->GetRPSW());
        r->SetRSW(rFrom->GetRSW());
    }
    return true;
}

// ------------------------------------------------------------------ TF_CustomCatBCMatItem

template <class C> C *TF_CustomCatBCMatItem::Bound(C *control, const char *field)
{
    // Without a module the control stays unbound but is still listed, so the window can be built.
    // The control is returned so that creation and binding fit in one expression.
    if (FModule)
        control->SetBoundField(FModule->R_CatItem()->FindFieldByName(QString::fromLatin1(field)));
    FBound.append(control);
    return control;
}

TF_CustomCatBCMatItem::TF_CustomCatBCMatItem(QObject *owner, qint32 mode, TDM_CustomCatBCMat *module)
    : TCustomCatItemForm0(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr), FModule(module)
{
    resize(700, 540);
    // Header: symbol and producer, order number and data source, the flags on the right.
    L_Symbol = NewCaption(this, QStringLiteral("Symbol"), 4, 4);
    ED_Symbol = Bound(new TQXDBEdit(this), "PF_Symbol");
    ED_Symbol->setObjectName(QStringLiteral("ED_Symbol"));
    ED_Symbol->setGeometry(4, 20, 150, 21);
    L_Producer = NewCaption(this, QStringLiteral("Hersteller"), 162, 4);
    ED_Producer = Bound(new TQXDBEdit(this), "PF_Producer");
    ED_Producer->setObjectName(QStringLiteral("ED_Producer"));
    ED_Producer->setGeometry(162, 20, 130, 21);
    ED_Producer->OnChange = [this](QObject *) { ED_ProducerChange(); };
    SB_ProducerInfo = new QToolButton(this);
    SB_ProducerInfo->setObjectName(QStringLiteral("SB_ProducerInfo"));
    SB_ProducerInfo->setText(QStringLiteral("i"));
    SB_ProducerInfo->setToolTip(QStringLiteral("Informationen über den Hersteller"));
    SB_ProducerInfo->setGeometry(294, 20, 21, 21);
    connect(SB_ProducerInfo, &QToolButton::clicked, this, [this] { SB_ProducerInfoClick(); });
    L_CatSymbol = NewCaption(this, QStringLiteral("Bestellnummer"), 4, 44);
    ED_CatSymbol = Bound(new TQXDBEdit(this), "PF_CatSymbol");
    ED_CatSymbol->setObjectName(QStringLiteral("ED_CatSymbol"));
    ED_CatSymbol->setGeometry(4, 60, 150, 21);
    L_DataSource = NewCaption(this, QStringLiteral("Datenquelle"), 162, 44);
    CB_DataSource = Bound(new TQXDBLookUpComboBox(this), "PF_DataSource");
    CB_DataSource->setObjectName(QStringLiteral("CB_DataSource"));
    CB_DataSource->setGeometry(162, 60, 153, 21);
    // Each entry holds the address of a member pointer, so one loop can create, bind and place the
    // boxes and also fill the named members.
    const struct {
        TQXDBCheckBox **box;
        const char *name, *field, *caption;
    } flags[] = {{&CB_psVisible, "CB_psVisible", "PF_Visible", "Sichtbar"},
                 {&CB_psNeedOrder, "CB_psNeedOrder", "PF_NeedOrder", "Auf Bestellung"},
                 {&CB_psRemoved, "CB_psRemoved", "PF_Removed", "Aus Produktion zurückgezogen"},
                 {&CB_psPredefinied, "CB_psPredefinied", "PF_Predefinied", "Vordefiniert"},
                 {&CB_UFRadSuitable, "CB_UFRadSuitable", "PF_UFRadSuitable", "Verwendung bei Fußbodenheizflächen"}};
    int flagTop = 4;
    for (const auto &f : flags) {
        auto *box = Bound(new TQXDBCheckBox(this), f.field);
        box->setObjectName(QLatin1String(f.name));
        box->SetCaption(QString::fromUtf8(f.caption));
        box->AdjustSize();
        box->move(328, flagTop);
        flagTop += box->height() + 1;
        *f.box = box;
    }
    // Handlers are attached after the loop because the members used here are filled in it.
    CB_psNeedOrder->OnClick = [this](QObject *) { CB_psNeedOrderClick(); };
    for (TQXDBCheckBox *box : {CB_psRemoved, CB_psVisible, CB_psPredefinied, CB_UFRadSuitable})
        box->OnClick = [this](QObject *) { CB_psRemovedClick(); };
    // The description starts below the taller of the two header halves. With boxes 17 high,
    // flagTop ends at 4 + 5 · 18 = 94 and the description starts at 98; with boxes 15 high it ends
    // at 84, which gives 88.
    const int descriptionTop = std::max(88, flagTop + 4);
    L_Description = NewCaption(this, QStringLiteral("Beschreibung"), 4, descriptionTop);
    ED_Description = Bound(new TQXDBEdit(this), "PF_Description");
    ED_Description->setObjectName(QStringLiteral("ED_Description"));
    ED_Description->setGeometry(4, descriptionTop + 16, 400, 21);
    L_Typ = NewCaption(this, QStringLiteral("Typ"), 4, descriptionTop + 42);
    CB_Typ = Bound(new TQXDBLookUpComboBox(this), "PF_Typ");
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    CB_Typ->setGeometry(4, descriptionTop + 58, 311, 21);

    // The notebook with its three pages and the bottom tab set.
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    TS_General = new QWidget(Notebook);
    TS_General->setObjectName(QStringLiteral("TS_General"));
    TS_Optical = new QWidget(Notebook);
    TS_Optical->setObjectName(QStringLiteral("TS_Optical"));
    TS_Doc = new QWidget(Notebook);
    TS_Doc->setObjectName(QStringLiteral("TS_Doc"));
    // The order of the pages must equal the order of the tabs added below, since the same index is
    // used for both.
    Notebook->addWidget(TS_General);
    Notebook->addWidget(TS_Optical);
    Notebook->addWidget(TS_Doc);
    // Connected after the pages are added, as a stacked widget already emits currentChanged when
    // it receives its first page.
    connect(Notebook, &QStackedWidget::currentChanged, this, [this](int index) { NotebookPageChanged(index); });
    QXTabSet = new TQXTabSetExt(this);
    QXTabSet->setObjectName(QStringLiteral("QXTabSet"));
    QXTabSet->SetTabPosition(TQXTabPosition::tpBottom);
    QXTabSet->SetStyle(TTabStyle::tsFlat);
    QXTabSet->SetSelTabHeight(23);
    QXTabSet->Tabs().Add(QString::fromUtf8(
        "Allgemeine Daten|Der Reiter enthält ein Feld mit den grundlegenden physikalischen Angaben des gewählten "
        "Baumaterials."));
    QXTabSet->Tabs().Add(QStringLiteral("Optische Parameter|Optische Parameter des ausgewählten Baumaterials."));
    QXTabSet->Tabs().Add(QStringLiteral("Dokumentation"));
    // Tab changes are ignored until FormCreate has set FCreated, because the general page may not
    // exist yet. FormCreate selects the first page itself.
    QXTabSet->OnChange = [this](QObject *, int index) {
        if (FCreated)
            QXTabSetChange(index);
    };

    // Optical page: one row per value.
    auto *optical = new QGridLayout(TS_Optical);
    optical->setContentsMargins(4, 4, 4, 4);
    // The first entry gets a drop-down and the others plain edits, chosen by row number below. A
    // field put in front would take over the drop-down.
    const char *opticalFields[] = {"PF_Roughness", "PF_AbsS", "PF_AbsT", "PF_Trans", "PF_TransS", "PF_Ref",
                                   "PF_RefFactor", "PF_ShadingFactor"};
    int row = 0;
    for (const char *field : opticalFields) {
        optical->addWidget(Bound(new TQXDBCaptionLabel(TS_Optical), field), row, 0);
        // The casts give both branches the common type QWidget *, which the conditional operator
        // needs.
        QWidget *editor = row == 0 ? static_cast<QWidget *>(Bound(new TQXDBLookUpComboBox(TS_Optical), field))
                                   : static_cast<QWidget *>(Bound(new TQXDBEdit(TS_Optical), field));
        editor->setFixedWidth(row == 0 ? 180 : 90);
        optical->addWidget(editor, row++, 1, Qt::AlignLeft);
    }
    optical->setColumnStretch(2, 1);
    // After the loop row is 8, the empty row below the last value; it takes the spare height and
    // keeps the values at the top.
    optical->setRowStretch(row, 1);
}

TF_CustomCatBCMatItem::~TF_CustomCatBCMatItem()
{
    // A window that never finished FormCreate has no state worth keeping and must not overwrite
    // the stored one. The object name is the settings section, so an empty name is skipped too.
    if (FCreated && !objectName().isEmpty()) {
        // The notebook's page, also of a tab that is hidden.
        WriteSettingByte(quint8(std::max(0, Notebook->currentIndex())), objectName(), KTabIndex, skUserVersion);
        SaveTabSetSettings(QXTabSet, objectName(), skUserVersion);
    }
}

// Lays out captions in column 0, medium values in column 1, humid values in column 2 and units in
// column 3. To be called once, before FormCreate. With three value rows they fill rows 1 to 3, the
// single values 4 to 6, the picture symbol 7, the description 8 and 9, and the buttons 10.
void TF_CustomCatBCMatItem::BuildGeneralPage(const QList<TValueRow> &rows)
{
    FGeneral = new QGridLayout(TS_General);
    FGeneral->setContentsMargins(4, 4, 4, 4);
    FGeneral->setHorizontalSpacing(8);
    FGeneral->addWidget(NewHeading(TS_General, QStringLiteral("Mittelfeuchte Bedingungen")), 0, 1);
    FGeneral->addWidget(NewHeading(TS_General, QStringLiteral("Feuchte Bedingungen")), 0, 2);
    int row = 1;
    for (const TValueRow &values : rows) {
        auto *caption = NewMarkupCaption(TS_General, QString::fromUtf8(values.caption));
        // The object name is optional; a derived constructor can use it to find the caption again.
        if (values.label)
            caption->setObjectName(QLatin1String(values.label));
        FGeneral->addWidget(caption, row, 0);
        for (int column : {1, 2}) {
            auto *edit = Bound(new TQXDBEdit(TS_General), column == 1 ? values.medium : values.humid);
            edit->setFixedWidth(90);
            FGeneral->addWidget(edit, row, column, Qt::AlignLeft);
        }
        // One units label, bound to the medium field, serves both values of the row.
        FGeneral->addWidget(Bound(new TQXDBUnitsLabel(TS_General), values.medium), row, 3);
        ++row;
    }
    // These fields have a single value, so the units move up into column 2, next to the edit.
    for (const char *field : {"PF_D", "PF_Ro", "PF_CW"}) {
        FGeneral->addWidget(Bound(new TQXDBCaptionLabel(TS_General), field), row, 0);
        auto *edit = Bound(new TQXDBEdit(TS_General), field);
        edit->setFixedWidth(90);
        FGeneral->addWidget(edit, row, 1, Qt::AlignLeft);
        FGeneral->addWidget(Bound(new TQXDBUnitsLabel(TS_General), field), row, 2);
        ++row;
    }
    FGeneral->addWidget(Bound(new TQXDBCaptionLabel(TS_General), "PF_PictureSymbol"), row, 0);
    auto *pictureSymbol = Bound(new TQXDBEdit(TS_General), "PF_PictureSymbol");
    pictureSymbol->setFixedWidth(150);
    FGeneral->addWidget(pictureSymbol, row, 1, 1, 2, Qt::AlignLeft);
    // Bound to the same field as the edit beside it, so a refresh updates both the symbol and its
    // picture.
    PW_Picture = Bound(new TQXDBPictureWnd(TS_General), "PF_PictureSymbol");
    PW_Picture->setObjectName(QStringLiteral("PW_Picture"));
    PW_Picture->setFixedSize(96, 96);
    // The picture spans two rows, so the description caption that follows sits beside it and the
    // memo starts below it.
    FGeneral->addWidget(PW_Picture, row, 3, 2, 1, Qt::AlignTop);
    ++row;
    FGeneral->addWidget(Bound(new TQXDBCaptionLabel(TS_General), "PF_AddDescription"), row++, 0);
    M_AddDescription = Bound(new TQXDBMemo(TS_General), "PF_AddDescription");
    M_AddDescription->setObjectName(QStringLiteral("M_AddDescription"));
    FGeneral->addWidget(M_AddDescription, row++, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    BtnPrint = new QPushButton(QStringLiteral("Ausdruck"), TS_General);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    buttons->addWidget(BtnPrint);
    buttons->addStretch(1);
    Btn_CopyFromMat = new QPushButton(QStringLiteral("Materialdaten kopieren..."), TS_General);
    Btn_CopyFromMat->setObjectName(QStringLiteral("Btn_CopyFromMat"));
    connect(Btn_CopyFromMat, &QPushButton::clicked, this, [this] { Btn_CopyFromMatClick(); });
    buttons->addWidget(Btn_CopyFromMat);
    FGeneral->addLayout(buttons, row, 0, 1, 4);
    // The row after the buttons is empty and takes the spare height.
    FGeneral->setRowStretch(row + 1, 1);
    FGeneral->setColumnStretch(4, 1);
}

// Finishes the window once the derived constructor has named it and built its page. The name is
// needed first, because the settings are read under it.
void TF_CustomCatBCMatItem::FormCreate()
{
    // The button was not made through Bound, so deleting it leaves no dangling pointer in FBound;
    // Qt also takes it out of its layout.
    delete BtnPrint.data();
    // The tabs are hidden rather than removed, so the remaining tab keeps its index and still
    // matches its notebook page.
    for (int tab : {KDocTab, KOpticalTab})
        if (TTabObject *object = QXTabSet->TabObjectOfIndex(tab))
            object->SetVisible(false);
    // A single visible tab offers no choice, so the whole bar goes away and its height becomes 0.
    if (QXTabSet->VisibleTabCount() < 2) {
        QXTabSet->setVisible(false);
        QXTabSet->setFixedHeight(0);
    }
    // The page index is applied after the tab set has loaded its own settings, so this value
    // decides which page opens; 0 is used when nothing is stored.
    const int index = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    LoadTabSetSettings(QXTabSet, objectName(), skUserVersion);
    QXTabSet->SetTabIndex(index);
    // A stored index outside the pages is pulled back into range: with three pages, 7 becomes 2.
    Notebook->setCurrentIndex(std::clamp(index, 0, Notebook->count() - 1));
    SetEditorTag(1);
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    // Set before the first refresh; from here on tab changes are handled and the destructor saves
    // the page.
    FCreated = true;
    UpdateControls();
    ArrangeControls();
}

// The edited item is whatever object the module's record is linked to at the moment. The result is
// null when the module is gone or no catalogue item is linked.
TCatItem *TF_CustomCatBCMatItem::GetEditedItem() const
{
    return FModule ? dynamic_cast<TCatItem *>(FModule->R_CatItem()->LinkedObject()) : nullptr;
}

// The arguments are not used: the refresh reads the record, which must therefore be linked to the
// new item before this runs.
void TF_CustomCatBCMatItem::ItemSelChange(QObject *, TCatItem *, bool) { UpdateControls(); }

void TF_CustomCatBCMatItem::UpdateControls()
{
    // The list holds plain widgets, so the binding interface is reached by a cross cast; a widget
    // without it is skipped.
    for (QWidget *widget : std::as_const(FBound))
        if (auto *binding = dynamic_cast<TDBValueBinding *>(widget))
            binding->UpdateFromField();
    // The document list exists only after its page was first opened. Without an edited item docs
    // stays null and is passed on, so the list does not keep the documents of the previous item.
    if (FDocItems && Cat() && Cat()->OnGetDocItems) {
        TObjectCollection *docs = nullptr;
        if (TCatItem *item = GetEditedItem())
            Cat()->OnGetDocItems(item, docs);
        SetWindowDocItems(FDocItems, docs);
    }
    const TCatItem *item = GetEditedItem();
    // Copying overwrites the item's values, so the button is hidden for a predefined item and when
    // there is no item.
    if (Btn_CopyFromMat)
        Btn_CopyFromMat->setVisible(item && !item->GetPredefinied());
    // These calls depend on the values just loaded: the info button on the producer text, the
    // colours on the boxes.
    ED_ProducerChange();
    CB_psNeedOrderClick();
    CB_psRemovedClick();
}

void TF_CustomCatBCMatItem::ArrangeControls()
{
    if (!QXTabSet || !Notebook)
        return;
    // isHidden is asked instead of isVisible, because isVisible is still false before the window
    // is first shown and would drop the height of a bar that is wanted.
    const int tabHeight = QXTabSet->isHidden() ? 0 : QXTabSet->EffectiveSelTabHeight() + 1;
    QXTabSet->setGeometry(0, height() - tabHeight, width(), tabHeight);
    const int bottom = height() - tabHeight;
    // The document page takes the whole area above the tabs. It covers the header widgets because
    // the notebook was created after them and so lies on top.
    if (Notebook->currentIndex() == KDocTab) {
        Notebook->setGeometry(0, 0, width(), bottom);
        if (FDocItems) {
            FDocItems->setGeometry(TS_Doc->rect());
            FDocItems->show();
        }
        return;
    }
    NotifyOwnerForm(0);
    ED_Description->setGeometry(ED_Description->x(), ED_Description->y(),
                                std::max(0, width() - ED_Description->x() - 4), ED_Description->height());
    // QRect::bottom is the last row inside the rectangle, hence the + 1. A box at y 156 with
    // height 21 has bottom 176, and the notebook starts at 177.
    const int top = CB_Typ->geometry().bottom() + 1;
    Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
    // The memo gets the space left under it, between 0 and 200 pixels. In a notebook 363 high with
    // the memo at y 250 that is 363 - 250 - 4 = 109.
    if (M_AddDescription)
        M_AddDescription->setFixedHeight(std::max(0, std::min(200, Notebook->height() - M_AddDescription->y() - 4)));
    if (FDocItems)
        FDocItems->hide();
}

// The page is switched first, since PrepareDocPage looks at the current page; the layout comes
// last so that a document list made just now is placed as well.
void TF_CustomCatBCMatItem::QXTabSetChange(int index)
{
    Notebook->setCurrentIndex(std::clamp(index, 0, Notebook->count() - 1));
    if (index == KDocTab)
        NotifyOwnerForm(1);
    PrepareDocPage();
    ArrangeControls();
}

// Makes the document list on the first visit to its page only. UpdateControls then fills it, as it
// handles the list only once FDocItems is set.
void TF_CustomCatBCMatItem::PrepareDocPage()
{
    if (Notebook->currentIndex() != KDocTab || FDocItems)
        return;
    FDocItems = NewDocItemsWindow(TS_Doc);
    UpdateControls();
}

void TF_CustomCatBCMatItem::NotebookPageChanged(int index)
{
    // Equal indexes end the exchange: the tab set switches the notebook and the notebook switches
    // the tab set, which would otherwise go round again.
    if (!QXTabSet || QXTabSet->TabIndex() == index)
        return;
    // A page whose tab is hidden can be current, but its tab is not selected.
    if (TTabObject *tab = QXTabSet->TabObjectOfIndex(index); tab && tab->Visible())
        QXTabSet->SetTabIndex(index);
}

// Runs on each edit of the producer and after each refresh; a blank name leaves nothing to look
// up, so the button is disabled.
void TF_CustomCatBCMatItem::ED_ProducerChange() { SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer->text())); }

void TF_CustomCatBCMatItem::SB_ProducerInfoClick()
{
    // The hook is optional; while none is installed a click does nothing.
    if (ProducerCatalogueHooks().ShowProducerCard)
        ProducerCatalogueHooks().ShowProducerCard(ED_Producer->text());
}

void TF_CustomCatBCMatItem::CB_psRemovedClick() { PaintStatusBox(CB_psRemoved, KColorRed); }

void TF_CustomCatBCMatItem::CB_psNeedOrderClick() { PaintStatusBox(CB_psNeedOrder, KColorFuchsia); }

// Lets the user choose another material and copies its property values into the edited item. Each
// early return leaves the item unchanged.
void TF_CustomCatBCMatItem::Btn_CopyFromMatClick()
{
    TCatItem *edited = GetEditedItem();
    TCustomCat *cat = edited ? edited->GetOwnerCat() : nullptr;
    if (!FModule || !cat)
        return;
    // The choice is made within the item's own catalogue.
    QPointer<TCustomCat> next = cat->GetNextCat();
    // Detaches the following catalogue for the rest of the method, so the lookup by symbol further
    // down is confined in the same way as the selection.
    cat->SetNextCat(nullptr);
    // Restores the link on every way out. The next catalogue is held in a QPointer, so if it is
    // destroyed while the selection is open, null is put back instead of a dangling pointer.
    const auto restoreNext = qScopeGuard([cat, next] { cat->SetNextCat(next); });
    TQXDBRecord *record = FModule->R_CatItem();
    QString symbol;
    bool chosen = false;
    // The selection may link the record to other items, so the current link is put aside. The
    // inner block ends before the copying, so the record is back on the edited item when its views
    // are refreshed.
    record->PushLinkedObject();
    {
        const auto pop = qScopeGuard([record] { record->PopLinkedObject(); });
        const QString text = edited->GetDisplaySymbol();
        // An installed handler replaces the standard select window; both deliver the choice in
        // symbol.
        chosen = OnSelectMaterial ? OnSelectMaterial(cat, text, symbol)
                                  : cat->ExecuteSelectDlg(text, nullptr, symbol, 0, 0, nullptr);
    }
    // A confirmed selection can still carry the answer for nothing chosen, so the flag alone is
    // not enough.
    if (!chosen || symbol == KNothingChosen)
        return;
    // Choosing the edited item itself or a material of another class copies nothing, and the
    // catalogue is then not marked as modified.
    if (!CopyMaterialData(cat->FindByDisplaySymbol(symbol, false), edited))
        return;
    cat->SetModified(true);
    // The setters changed the item directly, so the record's views and the controls of this window
    // have to be reloaded.
    record->RefreshViews(-1, false);
    UpdateControls();
}

// ------------------------------------------------------------------ the two windows

TF_CatBCMatLamItem::TF_CatBCMatLamItem(QObject *owner, qint32 mode, TDM_CatBCMatLam *module)
    : TF_CustomCatBCMatItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatBCMatLamItem"));
    setWindowTitle(QStringLiteral("Charakteristik des homogenen Materials"));
    // Each row gives the caption, the medium field and the humid field; the second row also names
    // its caption so that it can be found below.
    BuildGeneralPage({{"Wärmeleitfähigkeit !^l", "PF_LamSW", "PF_LamW"},
                      {"Diffusionskoeffizient des Wasserdampfs !^d", "PF_DeltaSW", "PF_DeltaW", "L_Dyfuzja"},
                      {"Faktor des Diffusionswiderstands", "PF_MiSW", "PF_MiW"}});
    L_Dyfuzja = TS_General->findChild<QLabel *>(QStringLiteral("L_Dyfuzja"));
    // This caption was not made through Bound, so no entry of FBound points to it after the
    // deletion. Its neighbours keep their grid cells.
    delete L_Dyfuzja.data();
    FormCreate();
}

TF_CatBCMatLamItem::~TF_CatBCMatLamItem() = default;

TF_CatBCMatRItem::TF_CatBCMatRItem(QObject *owner, qint32 mode, TDM_CatBCMatR *module)
    : TF_CustomCatBCMatItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatBCMatRItem"));
    setWindowTitle(QStringLiteral("Charakteristik der Schichten mit inhomogenem Aufbau"));
    // Two value rows instead of three, so everything below them on the page sits one row higher
    // than in the other window.
    BuildGeneralPage({{"Wärmeleitwiderstand R", "PF_RSW", "PF_RW"},
                      {"Diffusionswiderstand des Wasserdampfs Z", "PF_RpSW", "PF_RpW"}});
    FormCreate();
}

TF_CatBCMatRItem::~TF_CatBCMatRItem() = default;

// ------------------------------------------------------------------ installation

namespace {
// The window of an item: reused when the shown one is of the class, else made anew.
template <class Form, class Module>
QObject *FormFor(QObject *sender, qint32 displayMode, TCustomCat *cat, Module *module)
{
    // A window of the right class is kept and follows the new item through the selection handler,
    // which avoids rebuilding it. A window of another class is deleted before its successor is
    // made; deleting null does nothing.
    QObject *shown = cat->GetItemForm();
    if (qobject_cast<Form *>(shown))
        return shown;
    delete shown;
    auto *made = new Form(sender, displayMode, module);
    // The window uses the module, so it is deleted together with it. Naming the window as the
    // context drops the connection when the window goes first, which prevents a second deletion.
    QObject::connect(module, &QObject::destroyed, made, [made] { delete made; });
    return made;
}
} // namespace

// Sets two handlers on each catalogue of the module: one supplies the window for an item, the
// other passes a change of the selected item on to the shown window.
void InstallBCMatForms(TDM_CustomCatBCMat &module)
{
    QPointer<TDM_CustomCatBCMat> moduleRef(&module);
    for (TCustomCat *cat : {static_cast<TCustomCat *>(module.Cat()), static_cast<TCustomCat *>(module.IndCat())}) {
        if (!cat)
            continue;
        // The handler can outlive the module, so it holds a QPointer and checks it on each call.
        cat->OnGetFormEx = [moduleRef, cat](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
            // Cleared first, so an item that matches no class below yields no window.
            form = nullptr;
            if (!moduleRef || !item)
                return;
            if (auto *lam = qobject_cast<TDM_CatBCMatLam *>(moduleRef.data())) {
                // Tested before the general class, so an item that passes both casts gets the more
                // special window.
                if (dynamic_cast<TCatBCMatWPItem *>(item))
                    form = FormFor<TF_CatWPItem>(sender, displayMode, cat, lam);
                else if (dynamic_cast<TCatBCMatLamItem *>(item))
                    form = FormFor<TF_CatBCMatLamItem>(sender, displayMode, cat, lam);
            } else if (auto *r = qobject_cast<TDM_CatBCMatR *>(moduleRef.data())) {
                if (dynamic_cast<TCatBCMatRItem *>(item))
                    form = FormFor<TF_CatBCMatRItem>(sender, displayMode, cat, r);
            }
        };
        // The module links its record first; then the shown window follows.
        auto previous = cat->OnItemSelChange;
        // The earlier handler is captured by value and called first. Installing twice would chain
        // this handler onto itself and refresh the window twice per change.
        cat->OnItemSelChange = [previous, cat](QObject *sender, TCatItem *item, bool getDataFromItem) {
            if (previous)
                previous(sender, item, getDataFromItem);
            // The window is looked up at each call rather than captured, since FormFor may have
            // replaced it in the meantime.
            if (auto *form = qobject_cast<TCustomCatItemForm0 *>(cat->GetItemForm()))
                if (form->OnItemSelChange)
                    form->OnItemSelChange(sender, item, getDataFromItem);
        };
    }
}
