/*
 * Builds the two forms that show an item of the producers' catalogue, one for a single producer
 * and one for a series, and installs the callback that picks between them. The constructors bind
 * controls to fields of the module's item record. What the bindings don't cover, such as the
 * address text, the documents, the status boxes and the row details, is refreshed in
 * ItemSelChange. The tab sets are hidden, so the notebook's current page is what counts as the
 * page shown. ArrangeControls lays out by that page and therefore has to run after a page change.
 */
#include "catalogue/gui/CatProducerForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemBlocks.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/producers/ProducerLinks.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/edits/QXCheckBox.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const QString KTabIndex = QStringLiteral("TabIndex");

// Without a module the result is null. FieldText turns that into an empty string, while the
// constructors hand it to SetBoundField as it is.
TCustomQXField *Field(TDM_CatProducers *module, const char *name)
{
    return module ? module->R_CatItem()->FindFieldByName(QLatin1String(name)) : nullptr;
}

// The text a field shows for the record's item.
QString FieldText(TDM_CatProducers *module, const char *name)
{
    // A missing field and a field holding only blanks both end as an empty string, which is what
    // AddressLines tests to leave a line out.
    TCustomQXField *field = Field(module, name);
    return field ? field->GetText().trimmed() : QString();
}

} // namespace

// ------------------------------------------------------------------ TF_CatProducerItem

TF_CatProducerItem::TF_CatProducerItem(QObject *owner, qint32 mode, TDM_CatProducers *module)
    : TF_CustomCatItem(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
{
    // The object name is also the settings section that FormCreate reads, so it has to be set
    // before FormCreate runs, and a changed name no longer finds the saved page.
    setObjectName(QStringLiteral("F_CatProducerItem"));
    setWindowTitle(QStringLiteral("Information über den Hersteller oder Vertreiber"));
    setToolTip(QStringLiteral("Fenster dient zur Durchsicht der Katalogdatenbanken der Hersteller von Heizkörperelementen "
                              "oder Baumaterialien."));
    resize(560, 420);
    // One index serves both the tabs and the notebook, so the tabs must stand in the order in
    // which the pages are added below: general data, documents, invoice data.
    for (const char *tab : {"Allgemeine Daten", "Dokumentation", "Rechnungsdaten"})
        QXTabSet->Tabs().Add(QString::fromUtf8(tab) + QLatin1Char('|') + QString::fromUtf8(tab));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));

    auto caption = [this](QWidget *page, const char *field, const QString &text) {
        auto *label = new TQXDBCaptionLabel(page);
        label->setText(text);
        label->SetBoundField(Field(FModule, field));
        return label;
    };
    auto edit = [this](QWidget *page, const char *name, const char *field) {
        auto *e = new TQXDBEdit(page);
        e->setObjectName(QLatin1String(name));
        e->SetBoundField(Field(FModule, field));
        e->setVisible(true);
        return e;
    };
    auto button = [](QWidget *page, const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        return b;
    };

    // General data.
    auto *general = new QWidget(Notebook);
    general->setObjectName(QStringLiteral("TS_General"));
    auto *grid = new QGridLayout(general);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Adds a caption and an edit as one grid row and moves on to the next row. The edit is stored
    // through target, a reference to the member, which the connections further down rely on. With
    // an extra widget the edit takes column 1 and the widget column 2; without one the edit spans
    // both.
    auto line = [&](const char *field, TQXDBEdit *&target, const char *name, const QString &text, QWidget *extra = nullptr) {
        grid->addWidget(caption(general, field, text), row, 0);
        target = edit(general, name, field);
        grid->addWidget(target, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    line("PF_Address", ED_Address, "ED_Address", QStringLiteral("Adresse"));
    line("PF_PostCode", ED_PostCode, "ED_PostCode", QStringLiteral("PLZ"));
    line("PF_Locality", ED_Locality, "ED_Locality", QStringLiteral("Ort"));
    line("PF_Country", ED_Country, "ED_Country", QStringLiteral("Land"));
    line("PF_Phone", ED_Phone, "ED_Phone", QStringLiteral("Telefon"));
    line("PF_Fax", ED_Fax, "ED_Fax", QStringLiteral("Fax"));
    Btn_WWW = button(general, "Btn_WWW", QStringLiteral("WWW"), QStringLiteral("Öffnet die Internetseite des Hersteller im Browser."));
    line("PF_WWW", ED_WWW, "ED_WWW", QStringLiteral("WWW"), Btn_WWW);
    Btn_Email = button(general, "Btn_Email", QStringLiteral("E-Mail"), QStringLiteral("Sendet eine E-Mail an den Hersteller."));
    line("PF_Email", ED_Email, "ED_Email", QStringLiteral("E-Mail"), Btn_Email);
    Btn_Skype = button(general, "Btn_Skype", QStringLiteral("Skype"), QStringLiteral("Den Hersteller über Skype anrufen."));
    line("PF_SkypePhone", ED_Skype, "ED_Skype", QStringLiteral("Skype"), Btn_Skype);
    line("PF_Typ", ED_Typ, "ED_Typ", QStringLiteral("Typ"));
    line("PF_Activities", ED_Activities, "ED_Activities", QStringLiteral("Tätigkeiten"));
    line("PF_LastUpdateDate", ED_LastUpdateDate, "ED_LastUpdateDate", QStringLiteral("Letzte Aktualisierung"));
    PFL_NotUpdatedText = caption(general, "PF_NotUpdated", QString());
    PFL_NotUpdatedText->setObjectName(QStringLiteral("PFL_NotUpdatedText"));
    grid->addWidget(PFL_NotUpdatedText, row++, 0, 1, 3);
    CB_Visible = new TQXDBCheckBox(general);
    CB_Visible->setObjectName(QStringLiteral("CB_Visible"));
    CB_Visible->SetBoundField(Field(FModule, "PF_Visible"));
    CB_Visible->SetCaption(QStringLiteral("Sichtbar"));
    CB_Visible->setMinimumHeight(20);
    // The row is not advanced here, so the two boxes share it. Twelve lines fill rows 0 to 11 and
    // the not-updated text row 12, which puts this box in column 0 of row 13 and the next one in
    // columns 1 and 2, where row becomes 14.
    grid->addWidget(CB_Visible, row, 0);
    CB_DocVisible = new TQXDBCheckBox(general);
    CB_DocVisible->setObjectName(QStringLiteral("CB_DocVisible"));
    CB_DocVisible->SetBoundField(Field(FModule, "PF_DocVisible"));
    CB_DocVisible->SetCaption(QStringLiteral("Für Planer sichtbares Dokumentation"));
    CB_DocVisible->setMinimumHeight(20);
    grid->addWidget(CB_DocVisible, row++, 1, 1, 2);
    Pic_CatItem = new TCatDrawingPreview(general);
    Pic_CatItem->setObjectName(QStringLiteral("Pic_CatItem"));
    Pic_CatItem->setMinimumSize(96, 64);
    // The fourth column uses fixed row numbers beside the counted ones: the picture in rows 0 to
    // 5, its symbol in 6, the map buttons in 7 and 8 and the address text in 9 to 12. A line added
    // on the left does not move them.
    grid->addWidget(Pic_CatItem, 0, 3, 6, 1);
    ED_PictureSymbol = edit(general, "ED_PictureSymbol", "PF_PictureSymbol");
    grid->addWidget(ED_PictureSymbol, 6, 3);
    Btn_GoogleShow = button(general, "Btn_GoogleShow", QStringLiteral("In Google anzeigen"),
                            QStringLiteral("Zeigt den Ort auf einer Karte von Google Maps an."));
    grid->addWidget(Btn_GoogleShow, 7, 3);
    Btn_ZumiShow = button(general, "Btn_ZumiShow", QStringLiteral("In ZUMI anzeigen."),
                          QStringLiteral("Zeigt den Ort auf einer Karte des Internet-Lokalisators ZUMI an."));
    Btn_ZumiShow->setVisible(false);
    grid->addWidget(Btn_ZumiShow, 8, 3);
    Btn_printCard = button(general, "Btn_printCard", QStringLiteral("Karte drucken"), QString());
    Btn_printCard->setVisible(false);
    M_Addres = new QPlainTextEdit(general);
    M_Addres->setObjectName(QStringLiteral("M_Addres"));
    M_Addres->setReadOnly(true);
    grid->addWidget(M_Addres, 9, 3, 4, 1);
    grid->setColumnStretch(1, 1);
    // Row 14 holds nothing and takes the spare height, so the rows above are not pulled apart when
    // the window grows.
    grid->setRowStretch(row, 1);
    Notebook->addWidget(general);

    // Documents: the window is placed here when first needed.
    auto *docs = new QWidget(Notebook);
    docs->setObjectName(QStringLiteral("TS_Documents"));
    Notebook->addWidget(docs);

    // Invoice data.
    auto *invoice = new QWidget(Notebook);
    invoice->setObjectName(QStringLiteral("TS_Invoice"));
    auto *invoiceGrid = new QGridLayout(invoice);
    // The last column is the address of the member that receives the edit, so one loop can create
    // and store them. The place in the table is the grid row, from 0 for PF_InvName to 6 for
    // PF_InvNIP; a further field needs one more entry here and nothing in the loop.
    const struct {
        const char *field, *name, *text;
        TQXDBEdit **target;
    } invoiceLines[] = {{"PF_InvName", "ED_InvName", "Name", &ED_InvName},
                        {"PF_InvPerson", "ED_D_InvPerson", "Ansprechpartner", &ED_D_InvPerson},
                        {"PF_InvCountry", "ED_InvCountry", "Land", &ED_InvCountry},
                        {"PF_InvAddress", "ED_InvAddress", "Adresse", &ED_InvAddress},
                        {"PF_InvPostCode", "ED_InvPostCode", "PLZ", &ED_InvPostCode},
                        {"PF_InvLocality", "ED_InvLocality", "Ort", &ED_InvLocality},
                        {"PF_InvNIP", "ED_InvNIP", "NIP", &ED_InvNIP}};
    int invoiceRow = 0;
    for (const auto &l : invoiceLines) {
        invoiceGrid->addWidget(caption(invoice, l.field, QString::fromUtf8(l.text)), invoiceRow, 0);
        *l.target = edit(invoice, l.name, l.field);
        invoiceGrid->addWidget(*l.target, invoiceRow++, 1);
    }
    invoiceGrid->setRowStretch(invoiceRow, 1);
    Notebook->addWidget(invoice);

    connect(ED_WWW, &QLineEdit::textChanged, this, &TF_CatProducerItem::ED_WWWChange);
    connect(ED_Email, &QLineEdit::textChanged, this, &TF_CatProducerItem::ED_EmailChange);
    connect(ED_Skype, &QLineEdit::textChanged, this, &TF_CatProducerItem::ED_SkypeChange);
    // The fields were bound before the signals were connected, so the first texts have not reached
    // these handlers. Calling them once gives the buttons the right state from the start.
    ED_WWWChange();
    ED_EmailChange();
    ED_SkypeChange();
    connect(Btn_WWW, &QPushButton::clicked, this, [this] { Btn_WWWClick(); });
    connect(Btn_Email, &QPushButton::clicked, this, [this] { Btn_EmailClick(); });
    connect(Btn_Skype, &QPushButton::clicked, this, [this] { StartInternetCall(ED_Skype->text()); });
    connect(Btn_GoogleShow, &QPushButton::clicked, this, [this] { Btn_GoogleShowClick(); });
    connect(Btn_ZumiShow, &QPushButton::clicked, this, [this] { Btn_ZumiShowClick(); });
    // Comes last because it uses the tab set, the notebook and the buttons made above.
    FormCreate();
}

// Finishes the construction: binds the common fields, hides what is not shown, restores the saved
// page and lays out the window. FCreated stays false until the page has been chosen, so a
// QXTabSetChange arriving during the restore returns at once. The documents page is then opened by
// one explicit call.
void TF_CatProducerItem::FormCreate()
{
    SetCommonFields(Field(FModule, "PF_Symbol"), Field(FModule, "PF_Description"), Field(FModule, "PF_Producer"));
    delete Btn_printCard.data();
    // The producer edit is hidden with its field: so is its information button.
    SB_ProducerInfo->setVisible(false);
    // The invoice tab stays hidden and the tab set out of sight: the pages are chosen in code.
    QXTabSet->setVisible(false);
    QXTabSet->setFixedHeight(0);
    FDocTab = 1;
    const int saved = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    LoadTabSetSettings(QXTabSet, objectName(), skUserVersion);
    M_Addres->setVisible(false);
    Btn_Skype->setVisible(false);
    for (int i = 2; i < QXTabSet->Tabs().Count(); ++i)
        if (TTabObject *tab = QXTabSet->TabObjectOfIndex(i))
            tab->SetVisible(false);
    // Only the first two pages can be restored. A saved 0 or 1 is taken as it is; a saved 2, the
    // invoice page, or a higher number leads to the documents page, 1.
    const int index = saved < 2 ? saved : FDocTab;
    QXTabSet->SetTabIndex(index);
    Notebook->setCurrentIndex(index);
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    FCreated = true;
    if (index == FDocTab)
        QXTabSetChange(index);
    ArrangeControls();
}

// Gives the general page while there is no notebook yet, so the page can be asked for before the
// constructor has finished.
int TF_CatProducerItem::PageIndex() const { return Notebook ? Notebook->currentIndex() : 0; }

// Sets the notebook's position by hand for the page shown. The documents page takes everything
// down to the tab set, whose height is 0, and so covers the head fields. The general page begins
// below the description memo, whose geometry is read only after NotifyOwnerForm has returned.
// FDocItems may still be null, hence the tests in both branches.
void TF_CatProducerItem::ArrangeControls()
{
    if (!Notebook || !QXTabSet)
        return;
    const int bottom = height() - QXTabSet->height();
    if (PageIndex() == FDocTab) {
        Notebook->setGeometry(0, 0, width(), bottom);
        if (FDocItems) {
            FDocItems->setGeometry(4, 2, Notebook->width() - 6, Notebook->height() - 6);
            FDocItems->show();
        }
    } else {
        NotifyOwnerForm(0);
        const int top = MB_Description->geometry().bottom() + 2;
        // A window lower than its head fields would give a negative height: with bottom at 80 and
        // top at 102 the result is 0 and not -22.
        Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
        if (FDocItems)
            FDocItems->hide();
    }
}

// The order matters. The notebook switches first, because ArrangeControls decides by the current
// page. OpenDocumentsPage precedes UpdateDocs, which does nothing as long as FDocItems is null.
void TF_CatProducerItem::QXTabSetChange(int index)
{
    if (!FCreated)
        return;
    Notebook->setCurrentIndex(index);
    if (index == FDocTab) {
        OpenDocumentsPage(Notebook->widget(FDocTab));
        UpdateDocs();
    }
    ArrangeControls();
}

// Passes the edited item's documents to the documents window, or null when no item is edited, so
// that the documents of the previous item are not handed on again.
void TF_CatProducerItem::UpdateDocs()
{
    if (!FDocItems)
        return;
    TCatItem *item = GetEditedItem();
    SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
}

// Gathers the address as lines of text. The first three, for name, street and post code with town,
// come from the invoice fields and are present even when those are empty, so they keep their
// places. The others come from the general fields and are left out when blank: an item with
// nothing but the phone number 123 gives four lines, the last being "tel. 123".
QStringList TF_CatProducerItem::AddressLines() const
{
    QStringList lines;
    lines << FieldText(FModule, "PF_InvName") << QStringLiteral("ul. ") + FieldText(FModule, "PF_InvAddress")
          << FieldText(FModule, "PF_InvPostCode") + QLatin1Char(' ') + FieldText(FModule, "PF_InvLocality");
    if (const QString phone = FieldText(FModule, "PF_Phone"); !phone.isEmpty())
        lines << QStringLiteral("tel. ") + phone;
    if (const QString fax = FieldText(FModule, "PF_Fax"); !fax.isEmpty())
        lines << QStringLiteral("fax  ") + fax;
    if (const QString www = FieldText(FModule, "PF_WWW"); !www.isEmpty())
        lines << www;
    if (const QString mail = FieldText(FModule, "PF_Email"); !mail.isEmpty())
        lines << mail;
    return lines;
}

void TF_CatProducerItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatItem::ItemSelChange(sender, item, flag);
    // While another page is shown the documents can wait, since QXTabSetChange fetches them when
    // their page opens. A documents window without a parent stands on its own and is updated
    // whichever page is current.
    if (FDocItems && (PageIndex() == FDocTab || !FDocItems->parent()))
        UpdateDocs();
    M_Addres->setPlainText(AddressLines().join(QLatin1Char('\n')));
}

bool TF_CatProducerItem::Btn_WWWClick()
{
    const QUrl url = ProducerWebUrl(ED_WWW->text());
    // An empty address stops here, before the link is opened. The result is therefore false both
    // without a usable address and when OpenAllowedLink returns false.
    return !url.isEmpty() && OpenAllowedLink(url);
}

bool TF_CatProducerItem::Btn_EmailClick()
{
    const QUrl url = ProducerMailUrl(ED_Email->text(), ProgramTitle());
    return !url.isEmpty() && OpenAllowedLink(url, true);
}

// The text is trimmed first, so an entry of blanks alone also disables the button. The e-mail and
// Skype handlers below follow the same rule.
void TF_CatProducerItem::ED_WWWChange() { Btn_WWW->setEnabled(!ED_WWW->text().trimmed().isEmpty()); }

void TF_CatProducerItem::ED_EmailChange() { Btn_Email->setEnabled(!ED_Email->text().trimmed().isEmpty()); }

void TF_CatProducerItem::ED_SkypeChange() { Btn_Skype->setEnabled(!ED_Skype->text().trimmed().isEmpty()); }

// Takes the texts as they stand in the edits and not from the record, with the town before the
// street, as the other map button does.
bool TF_CatProducerItem::Btn_GoogleShowClick() { return OpenMapLink(ED_Locality->text(), ED_Address->text()); }

bool TF_CatProducerItem::Btn_ZumiShowClick() { return OpenMapSearchLink(ED_Locality->text(), ED_Address->text()); }

// ------------------------------------------------------------------ TF_CatProducersSeriesItem

namespace {
// These sections are written when the page changes. The page this form itself reopens with is kept
// apart from them, under its object name.
const QString KSeriesSection = QStringLiteral("FCatRadSeries");
const QString KRadiatorSection = QStringLiteral("FCatRad");
} // namespace

TF_CatProducersSeriesItem::TF_CatProducersSeriesItem(QObject *owner, qint32 mode, TDM_CatProducers *module)
    : TCustomCatItemForm0(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
{
    // The constructor reads the saved page under this name and the destructor writes it there, so
    // both depend on the same object name.
    setObjectName(QStringLiteral("F_CatProducersSeriesItem"));
    setWindowTitle(QStringLiteral("Informacja o typoszeregu producentów"));
    setWindowFlags(Qt::FramelessWindowHint);
    resize(520, 380);
    L_Symbol = new TQXDBCaptionLabel(this);
    L_Symbol->setObjectName(QStringLiteral("L_Symbol"));
    L_Symbol->setText(QStringLiteral("Symbol"));
    L_Symbol->setGeometry(4, 0, 200, 16);
    L_Symbol->SetBoundField(Field(FModule, "PF_Symbol"));
    ED_Symbol = new TQXDBEdit(this);
    ED_Symbol->setObjectName(QStringLiteral("ED_Symbol"));
    ED_Symbol->SetBoundField(Field(FModule, "PF_Symbol"));
    ED_Symbol->setGeometry(4, 16, 200, 21);
    ED_Symbol->setVisible(true);
    CB_Visible = new TQXDBCheckBox(this);
    CB_Visible->setObjectName(QStringLiteral("CB_Visible"));
    CB_Visible->SetBoundField(Field(FModule, "PF_Visible"));
    CB_Visible->SetCaption(QStringLiteral("Widoczny"));
    CB_Visible->setGeometry(212, 18, 220, 18);
    CB_NeedOrder = new TQXExtCheckBox(this);
    CB_NeedOrder->setObjectName(QStringLiteral("CB_NeedOrder"));
    CB_NeedOrder->SetCaption(QStringLiteral("Auf Bestellung"));
    CB_NeedOrder->SetAutoSize(false);
    CB_NeedOrder->setGeometry(212, 0, 220, 18);
    CB_NeedOrder->OnClick = [this](QObject *) { CB_NeedOrderClick(); };
    CB_Removed = new TQXExtCheckBox(this);
    CB_Removed->setObjectName(QStringLiteral("CB_Removed"));
    CB_Removed->SetCaption(QStringLiteral("Aus Produktion zurückgezogen"));
    CB_Removed->SetAutoSize(false);
    CB_Removed->setGeometry(212, 36, 220, 18);
    CB_Removed->OnClick = [this](QObject *) { CB_RemovedClick(); };
    L_Description = new TQXDBCaptionLabel(this);
    L_Description->setObjectName(QStringLiteral("L_Description"));
    L_Description->setText(QStringLiteral("Opis"));
    L_Description->setGeometry(4, 40, 200, 16);
    L_Description->SetBoundField(Field(FModule, "PF_Description"));
    MB_Description = new TQXDBMemo(this);
    MB_Description->setObjectName(QStringLiteral("MB_Description"));
    MB_Description->SetBoundField(Field(FModule, "PF_Description"));
    MB_Description->setGeometry(4, 56, 400, 36);
    ED_PictureSymbol = new TQXDBEdit(this);
    ED_PictureSymbol->setObjectName(QStringLiteral("ED_PictureSymbol"));
    ED_PictureSymbol->SetBoundField(Field(FModule, "PF_PictureSymbol"));
    ED_PictureSymbol->setGeometry(440, 56, 76, 21);
    ED_PictureSymbol->setVisible(true);
    Pic_CatItem = new TCatDrawingPreview(this);
    Pic_CatItem->setObjectName(QStringLiteral("Pic_CatItem"));
    Pic_CatItem->setGeometry(444, 4, 72, 48);

    QXTabSet = new TQXTabSetExt(this);
    QXTabSet->setObjectName(QStringLiteral("QXTabSet"));
    QXTabSet->Tabs().Add(QStringLiteral("Elementy|Elementy typoszeregu"));
    QXTabSet->Tabs().Add(QStringLiteral("Dokumentacja|Dokumentacja"));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    auto *rows = new QWidget(Notebook);
    L_SeriesItems = new QLabel(QStringLiteral("Elementy typoszeregu"), rows);
    L_SeriesItems->setGeometry(4, 0, 200, 16);
    P_SeriesItems = new QWidget(rows);
    P_SeriesItems->setObjectName(QStringLiteral("P_SeriesItems"));
    auto *rowsLayout = new QGridLayout(P_SeriesItems);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The rows of the series: their symbols are edited in the catalogue's edit mode.
    T_SerieItems = new TTab(P_SeriesItems);
    T_SerieItems->setObjectName(QStringLiteral("T_SerieItems"));
    if (FModule)
        T_SerieItems->SetTabData(FModule->TD_Series);
    T_SerieItems->SetReadOnly(mode != cdmEditItems);
    rowsLayout->addWidget(T_SerieItems, 0, 0, 1, 3);
    L_Symbol0 = new QLabel(QStringLiteral("Symbol"), P_SeriesItems);
    L_Symbol0->setObjectName(QStringLiteral("L_Symbol0"));
    ED_Symbol0 = new QLineEdit(P_SeriesItems);
    ED_Symbol0->setObjectName(QStringLiteral("ED_Symbol0"));
    // The controls below the table only mirror the item of the current row. ShowRow fills them,
    // and nothing typed or clicked here could reach that item.
    ED_Symbol0->setReadOnly(true);
    CB_SeriesVisible = new TQXExtCheckBox(P_SeriesItems);
    CB_SeriesVisible->setObjectName(QStringLiteral("CB_SeriesVisible"));
    CB_SeriesVisible->SetCaption(QStringLiteral("Sichtbar"));
    CB_SeriesVisible->ReadOnly = true;
    CB_SeriesVisible->AdjustSize();
    // The size fitted to the caption becomes the minimum, so the grid cannot squeeze the box until
    // its text is cut off.
    CB_SeriesVisible->setMinimumSize(CB_SeriesVisible->size());
    rowsLayout->addWidget(L_Symbol0, 1, 0);
    rowsLayout->addWidget(ED_Symbol0, 1, 1);
    rowsLayout->addWidget(CB_SeriesVisible, 1, 2);
    L_Description0 = new QLabel(QStringLiteral("Beschreibung"), P_SeriesItems);
    L_Description0->setObjectName(QStringLiteral("L_Description0"));
    rowsLayout->addWidget(L_Description0, 2, 0, Qt::AlignTop);
    MB_Description0 = new QPlainTextEdit(P_SeriesItems);
    MB_Description0->setObjectName(QStringLiteral("MB_Description0"));
    MB_Description0->setReadOnly(true);
    MB_Description0->setMaximumHeight(48);
    rowsLayout->addWidget(MB_Description0, 2, 1, 1, 2);
    L_Typ0 = new QLabel(QStringLiteral("Typ"), P_SeriesItems);
    CB_Typ0 = new QLabel(P_SeriesItems);
    CB_Typ0->setObjectName(QStringLiteral("CB_Typ0"));
    rowsLayout->addWidget(L_Typ0, 3, 0);
    rowsLayout->addWidget(CB_Typ0, 3, 1, 1, 2);
    rowsLayout->setColumnStretch(1, 1);
    // The module hears of the new row before the details are shown. ItemSelChange runs the same
    // two steps for the current row, because a change of item need not come with a change of cell.
    T_SerieItems->OnCellEnter = [this](QObject *, qint32 row, qint32) {
        if (FModule)
            FModule->TD_SeriesCellEnter(row);
        ShowRow(row);
    };
    Notebook->addWidget(rows);
    // Stays empty until QXTabSetChange passes it to OpenDocumentsPage.
    auto *docs = new QWidget(Notebook);
    Notebook->addWidget(docs);

    TTabObject *hidden = QXTabSet->TabObjectOfIndex(1);
    if (hidden)
        hidden->SetVisible(false);
    QXTabSet->setVisible(false);
    QXTabSet->setFixedHeight(0);
    const int saved = ReadSettingByte(objectName(), KTabIndex, skUserVersion, 0);
    LoadTabSetSettings(QXTabSet, objectName(), skUserVersion);
    // The page is set directly, as QXTabSetChange still returns early at this point. A saved value
    // other than 1 opens the rows, so unlike in the producer form a saved 2 gives page 0.
    Notebook->setCurrentIndex(saved == 1 ? 1 : 0);
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
    FCreated = true;
    // With FCreated set, the call now opens and fills the documents page. It also writes the page
    // settings of the series and radiator sections, just as a later change of page does.
    if (saved == 1)
        QXTabSetChange(1);
    ArrangeControls();
}

// The child widgets still exist while this body runs, since QWidget's own destructor deletes them
// afterwards; that is why the page and the tab set can still be read.
TF_CatProducersSeriesItem::~TF_CatProducersSeriesItem()
{
    WriteSettingByte(quint8(PageIndex()), objectName(), KTabIndex, skUserVersion);
    SaveTabSetSettings(QXTabSet, objectName(), skUserVersion);
}

int TF_CatProducersSeriesItem::PageIndex() const { return Notebook ? Notebook->currentIndex() : 0; }

// Reaches the item through the symbol edit: its field's linked object, if that is a catalogue
// item. The result is null without a field, without a linked object or with an object of another
// type, and the methods here have to cope with that.
TCatItem *TF_CatProducersSeriesItem::GetEditedItem() const
{
    TCustomQXField *field = ED_Symbol->GetField();
    return field ? dynamic_cast<TCatItem *>(field->GetLinkedObject()) : nullptr;
}

void TF_CatProducersSeriesItem::ArrangeControls()
{
    if (!Notebook)
        return;
    const int bottom = height() - QXTabSet->height();
    if (PageIndex() == 1) {
        Notebook->setGeometry(0, 0, width(), bottom);
        if (FDocItems) {
            FDocItems->setGeometry(4, 2, Notebook->width() - 6, Notebook->height() - 6);
            FDocItems->show();
        }
        return;
    }
    NotifyOwnerForm(0);
    // QRect::bottom is the last row inside the rectangle. A memo at 56 with a height of 36 ends at
    // 91, so the notebook starts at 93; in a window 380 high it is then 287 high.
    const int top = MB_Description->geometry().bottom() + 2;
    Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
    MB_Description->resize(width() - MB_Description->x() - 4 - 80, MB_Description->height());
    // The 18 pixels keep the label above the table free and 4 remain as a margin below, so a
    // notebook 287 high leaves 265 for the table and its details.
    P_SeriesItems->setGeometry(4, 18, Notebook->width() - 8, std::max(0, Notebook->height() - 18 - 4));
    if (FDocItems)
        FDocItems->hide();
}

void TF_CatProducersSeriesItem::QXTabSetChange(int value)
{
    if (!FCreated)
        return;
    Notebook->setCurrentIndex(value);
    if (value == 1) {
        OpenDocumentsPage(Notebook->widget(1));
        UpdateDocs();
    }
    ArrangeControls();
    WriteSettingByte(quint8(value), KSeriesSection, KTabIndex, skUserVersion);
    // The radiator editor opens on its documents tab exactly when this one was left on its documents.
    const int radiator = ReadSettingByte(KRadiatorSection, KTabIndex, skUserVersion, 0);
    // The documents page is 1 in this form but 2 in the radiator section. Only a mismatch is
    // written: page 1 with a stored 0 stores 2, and page 0 with a stored 2 stores 0. Page 0 with a
    // stored 1 leaves the 1 alone, so that editor's other pages are kept.
    if (value == 1 && radiator != 2)
        WriteSettingByte(2, KRadiatorSection, KTabIndex, skUserVersion);
    else if (value == 0 && radiator == 2)
        WriteSettingByte(0, KRadiatorSection, KTabIndex, skUserVersion);
}

void TF_CatProducersSeriesItem::UpdateDocs()
{
    if (!FDocItems)
        return;
    TCatItem *item = GetEditedItem();
    SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
}

// Shows the catalogue item behind one row of the series. Null runs through the whole chain, so an
// item that is no simple series, a row outside the range and a row without a catalogue item all
// empty the controls. In a series of three rows, -1 and 3 both do so, and details of an earlier
// row never linger.
void TF_CatProducersSeriesItem::ShowRow(int row)
{
    auto *series = dynamic_cast<TCatSimpleSeriesItem *>(GetEditedItem());
    TSeriesItem *entry = series && row >= 0 && row < series->RowCount() ? series->Row(row) : nullptr;
    TCatItem *member = entry ? entry->GetCatItem() : nullptr;
    ED_Symbol0->setText(member ? member->GetDisplaySymbol() : QString());
    MB_Description0->setPlainText(member ? member->GetDescription() : QString());
    CB_Typ0->setText(member ? member->GetTypText() : QString());
    CB_SeriesVisible->SetChecked(member && member->GetVisible());
}

void TF_CatProducersSeriesItem::ItemSelChange(QObject *, TCatItem *item, bool)
{
    UpdateDocs();
    if (FModule) {
        FModule->TD_Series->ResetViews();
        FModule->TD_SeriesCellEnter(T_SerieItems->CurrentRow());
    }
    // The current row is asked for again and not carried over from the call above, so the details
    // match the row that stands after the views were reset.
    ShowRow(T_SerieItems->CurrentRow());
    UpdateStatusBoxes();
}

// Brings both boxes in line with the edited item. They have no bound field of their own, so they
// borrow the read-only state of the symbol field. Without an item they are unchecked, read-only
// and disabled.
void TF_CatProducersSeriesItem::UpdateStatusBoxes()
{
    TCatItem *item = GetEditedItem();
    const TCustomQXField *symbol = ED_Symbol->GetField();
    const bool readOnly = !item || (symbol && symbol->GetReadOnly());
    for (TQXExtCheckBox *box : {CB_NeedOrder, CB_Removed}) {
        const bool flag = item && (box == CB_NeedOrder ? item->GetNeedOrder() : item->GetRemoved());
        // The click handler hears the box already at the item's flag: nothing is written back.
        box->SetChecked(flag);
        box->ReadOnly = readOnly;
        box->setEnabled(item != nullptr);
    }
    // StatusBoxClick paints as well, but this way the colours are right even if setting the state
    // did not lead to a click call.
    PaintStatusBox(CB_NeedOrder, KColorFuchsia);
    PaintStatusBox(CB_Removed, KColorRed);
}

// Writes a changed box back to the item. The box already carries its new state, so comparing it
// with the item's flag tells a user's click from a refresh. With the flag false and the box
// checked, true is stored and the catalogue is marked as modified; when both agree, as after
// UpdateStatusBoxes, nothing is written.
void TF_CatProducersSeriesItem::StatusBoxClick(TQXExtCheckBox *box, bool needOrder)
{
    if (TCatItem *item = GetEditedItem(); item && !box->ReadOnly) {
        const bool flag = needOrder ? item->GetNeedOrder() : item->GetRemoved();
        if (flag != box->Checked()) {
            if (needOrder)
                item->SetNeedOrder(box->Checked());
            else
                item->SetRemoved(box->Checked());
            if (Cat())
                Cat()->SetModified(true);
        }
    }
    // Runs in every case, so the box is also painted without an item or when it is read-only.
    PaintStatusBox(box, needOrder ? KColorFuchsia : KColorRed);
}

void TF_CatProducersSeriesItem::CB_NeedOrderClick() { StatusBoxClick(CB_NeedOrder, true); }

void TF_CatProducersSeriesItem::CB_RemovedClick() { StatusBoxClick(CB_Removed, false); }

// ------------------------------------------------------------------ form event

void InstallProducerItemForms(TDM_CatProducers &module)
{
    // The callback is stored in the catalogue and may be called when the module is gone. The
    // guarded pointer then reads null and the callback returns with form still null.
    QPointer<TDM_CatProducers> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        form = nullptr;
        if (!moduleRef)
            return;
        TCustomCat *cat = moduleRef->Cat();
        QObject *shown = cat->GetItemForm();
        // No item counts as a single producer, so the producer form is chosen for it.
        const bool series = item && item->GetIsSeries();
        // A form of the right kind is used again and keeps the display mode it was built with, as
        // displayMode only reaches a newly made form. A null form fails both casts and leads on to
        // building one.
        if (series ? qobject_cast<TF_CatProducersSeriesItem *>(shown) != nullptr
                   : qobject_cast<TF_CatProducerItem *>(shown) != nullptr) {
            form = shown;
            return;
        }
        // Reached with a form of the other kind or with none, and deleting null does nothing.
        delete shown;
        auto *owner = sender;
        // The two form classes are siblings, so one branch is cast to the common base to give the
        // conditional expression a single type. The new form is also the context of the connection
        // below: if the form is deleted first, the connection goes with it and the form is not
        // deleted twice.
        TCustomCatItemForm0 *made = series ? static_cast<TCustomCatItemForm0 *>(new TF_CatProducersSeriesItem(owner, displayMode, moduleRef))
                                           : new TF_CatProducerItem(owner, displayMode, moduleRef);
        // The form goes with the module.
        QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
        form = made;
    };
}
