/*
 * Builds the settings module in its constructor: look-ups first, then the layout, then a record
 * whose fields show and edit whichever layout is linked. An edit runs from a field through the
 * property of the same name on FLink into that layout. Change handlers keep dependent fields in
 * step: the printer rebuilds paper sizes and trays, the orientation refreshes its two boolean
 * views, and the footer switches the page-number fields. Several handlers use fields that are
 * created after the one they belong to, so linking the layout has to stay the constructor's last
 * step.
 */
#include "tables/DM_Printing.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/ProgramFonts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SystemLookUps.h"
#include "records/record/QXDBRecord.h"

ZRG_STREAM_CLASS_INHERITED(TPageLayOutLink, TLinesItem)

namespace {
// The pointer becomes null by itself when the module is destroyed. The default paper-size callback
// set in the constructor relies on this, because the callback can outlive the module.
QPointer<TDM_Printing> Module;
} // namespace

TDM_Printing *DM_Printing() { return Module.data(); }
void SetDM_Printing(TDM_Printing *module) { Module = module; }

// ---------------------------------------------------------------------------------- layout link

#define ZRG_LAYOUT_VALUE(Type, Name, Read, Write, Undefined)                                                          \
    Type TPageLayOutLink::Get##Name() const { return LayOut ? Type(LayOut->Read) : Undefined; }                       \
    void TPageLayOutLink::Set##Name(Type value)                                                                       \
    {                                                                                                                 \
        if (LayOut)                                                                                                   \
            LayOut->Write;                                                                                            \
    }

// Each entry expands to one getter and one setter of TPageLayOutLink. The Write argument is an
// expression over the setter's parameter, so it must use the name "value". PaperSize, for example,
// reads LayOut->PaperSize or UndefInt without a layout, and writes LayOut->PaperSize = value or
// does nothing. Booleans have no undefined state and read as false.
ZRG_LAYOUT_VALUE(qint32, PrinterIndex, PrinterIndex(), SetPrinterIndex(value), UndefInt)
ZRG_LAYOUT_VALUE(qint32, PaperSize, PaperSize, PaperSize = value, UndefInt)
ZRG_LAYOUT_VALUE(qint32, PaperSource, PaperSource(), SetPaperSource(value), UndefInt)
ZRG_LAYOUT_VALUE(qint32, PenWidth, PenWidth, PenWidth = value, UndefInt)
ZRG_LAYOUT_VALUE(double, MargL, MargL(), SetMargL(value), UndefReal)
ZRG_LAYOUT_VALUE(double, MargR, MargR(), SetMargR(value), UndefReal)
ZRG_LAYOUT_VALUE(double, MargT, MargT(), SetMargT(value), UndefReal)
ZRG_LAYOUT_VALUE(double, MargB, MargB(), SetMargB(value), UndefReal)
ZRG_LAYOUT_VALUE(double, Gutter, Gutter(), SetGutter(value), UndefReal)
ZRG_LAYOUT_VALUE(qint32, Orientation, Orientation, Orientation = value, UndefInt)
ZRG_LAYOUT_VALUE(bool, PrintPageNumber, PrintPageNumber, PrintPageNumber = value, false)
ZRG_LAYOUT_VALUE(bool, PrintHeader, PrintHeader, PrintHeader = value, false)
ZRG_LAYOUT_VALUE(bool, PrintFooter, PrintFooter, PrintFooter = value, false)
ZRG_LAYOUT_VALUE(qint32, StartPageNo, StartPageNo, StartPageNo = value, UndefInt)

#undef ZRG_LAYOUT_VALUE

// ---------------------------------------------------------------------------------- the module

namespace {
template <class T> T *MakeField(TDM_Printing *module, TQXDBRecord *record, const char *name, const char *caption,
                                const char *hint)
{
    auto *field = new T(module);
    field->setObjectName(QString::fromLatin1(name));
    // Captions and hints contain umlauts and the ¤ mark and must be decoded as UTF-8; the object
    // names are plain ASCII.
    field->SetCaption(QString::fromUtf8(caption));
    field->SetHint(QString::fromUtf8(hint));
    field->SetRecord(record);
    return field;
}

template <class T> T *MakePropertyField(TDM_Printing *module, TQXDBRecord *record, const char *name,
                                        const char *caption, const char *hint)
{
    T *field = MakeField<T>(module, record, name, caption, hint);
    // "PF_MargL" binds to the property "MargL" of TPageLayOutLink. The rest of the name must match
    // the Q_PROPERTY letter for letter, so renaming only one of them breaks the binding, and a
    // name without a three-character prefix would be cut in the wrong place.
    field->SetValuePropertyName(QString::fromLatin1(name + 3)); // the name behind "PF_"
    return field;
}

// Gives the four margins and the gutter one common set-up, so that they share unit, step and
// limits: a spin step of 0.1 cm takes 2.50 to 2.60.
TPropertyFloatField *MakeMargin(TDM_Printing *module, TQXDBRecord *record, const char *name, const char *caption,
                                const char *hint)
{
    auto *field = MakePropertyField<TPropertyFloatField>(module, record, name, caption, hint);
    field->SetUnits(QStringLiteral("cm"));
    field->SetBtnStyle(TBtnStyle::btnsSpin);
    field->SetIncrement(0.1);
    field->SetNumFp(2);
    field->SetDisplayScale(1.0);
    field->SetMaxValue(100.0);
    field->SetDisplayLength(6);
    field->SetTabDisplayLength(6);
    return field;
}
} // namespace

TDM_Printing::TDM_Printing(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Printing"));
    LUp_Orientation = new TLookUp(this);
    LUp_Orientation->setObjectName(QStringLiteral("LUp_Orientation"));
    // The ids 1 and 2 are the values stored in the layout's Orientation. The portrait and
    // landscape methods below compare with and write the same numbers, so all of them have to
    // change together.
    LUp_Orientation->AddNewItem(QStringLiteral("Hochformat"), QString(), 1, QStringLiteral("Ausrichtung im Hochformat."))
        ->SetImageIndex(233);
    LUp_Orientation->AddNewItem(QStringLiteral("Querformat"), QString(), 2, QStringLiteral("Ausrichtung im Querformat"))
        ->SetImageIndex(232);
    LUp_DefPaperSize = new TLookUp(this);
    LUp_DefPaperSize->setObjectName(QStringLiteral("LUp_DefPaperSize"));
    // The ids are the Windows paper codes of the names beside them: 11 for A5, 9 for A4 and 8 for
    // A3.
    LUp_DefPaperSize->AddNewItem(QStringLiteral("A5 148 x 210 mm"), QStringLiteral("DMPAPER_A5"), 11);
    LUp_DefPaperSize->AddNewItem(QStringLiteral("A4 210 x 297 mm"), QStringLiteral("DMPAPER_A4"), 9);
    LUp_DefPaperSize->AddNewItem(QStringLiteral("A3 297 x 420 mm"), QStringLiteral("DMPAPER_A3"), 8);
    LUp_Printer = new TPrinterLookUp(this);
    LUp_Printer->setObjectName(QStringLiteral("LUp_Printer"));
    LUp_PaperSize = new TPaperSizeLookUp(this);
    LUp_PaperSize->setObjectName(QStringLiteral("LUp_PaperSize"));
    LUp_PaperSource = new TPaperSourceLookUp(this);
    LUp_PaperSource->setObjectName(QStringLiteral("LUp_PaperSource"));

    PLO_Print = new TPageLayOut(this);
    PLO_Print->setObjectName(QStringLiteral("PLO_Print"));
    QFont watermark(QStringLiteral("Tahoma"));
    watermark.setBold(true);
    PLO_Print->SetWaterMarkFont(watermark);
    // A light grey; its three colour bytes are equal, so the order of red and blue makes no
    // difference.
    PLO_Print->WaterMarkColor = 0xC0C0C0;

    R_PLO_Print = new TQXDBRecord(this);
    R_PLO_Print->setObjectName(QStringLiteral("R_PLO_Print"));
    PF_PrinterIndex = MakePropertyField<TPropertyLookUpField>(
        this, R_PLO_Print, "PF_PrinterIndex", "Drucker",
        "Die Liste dient zur !LTerm_LBWybor¤Auswahl!l des Druckers für den Ausdruck der Berechnungsergebnisse in "
        "tabellarischer Form.Meistens wird der !BStandarddrucker!b beibehalten. Dies bedeutet, dass der Ausdruck an "
        "den Drucker geleitet wird, der im System als Standarddrucker festgelegt ist.");
    PF_PrinterIndex->SetLookUp(LUp_Printer);
    // UpdatePaperLookUps works on PF_PaperSize and PF_PaperSource, which are still null at this
    // point. The printer must not be changed through this field before both have been created.
    PF_PrinterIndex->OnChange = [this](TCustomQXField *) { UpdatePaperLookUps(); };
    PF_PaperSize = MakePropertyField<TPropertyLookUpField>(
        this, R_PLO_Print, "PF_PaperSize", "Papiergröße",
        "Die Liste dient zur Auswahl!B !bder vom Drucker verwendeten Papiergröße.");
    PF_PaperSize->SetLookUp(LUp_PaperSize);
    PF_PaperSource = MakePropertyField<TPropertyLookUpField>(this, R_PLO_Print, "PF_PaperSource", "Papierzufuhr",
                                                             "Die Liste dient zu Auswahl der Papierzufuhr zum Drucker.");
    PF_PaperSource->SetLookUp(LUp_PaperSource);
    // This field gets no look-up here; its entries arrive later through SetPenWidthLookUp.
    PF_PenWidth = MakePropertyField<TPropertyLookUpField>(
        this, R_PLO_Print, "PF_PenWidth", "Stärke der Rahmenlinien der Tabellen",
        "Das Listenfeld dient zur Auswahl der Linienstärke, mit der die Rahmenlinien der Tabellen gedruckt werden.");
    for (TPropertyLookUpField *field : {PF_PrinterIndex, PF_PaperSize, PF_PaperSource, PF_PenWidth})
        field->SetDisplayStyle(TDisplayStyle::dsCaptionPicture);
    PF_MargL = MakeMargin(this, R_PLO_Print, "PF_MargL", "Linker Seitenrand",
                          "¤SYSPIC.PageMargL¤Legt den Abstand zwischen dem linken Seitenrand und dem Zeilenanfang "
                          "fest, [%u].");
    PF_MargR = MakeMargin(this, R_PLO_Print, "PF_MargR", "Rechter Seitenrand",
                          "¤SYSPIC.PageMargL¤Legt den Abstand zwischen dem rechten Seitenrand und dem Zeilenende fest, "
                          "[%u].");
    PF_MargT = MakeMargin(this, R_PLO_Print, "PF_MargT", "Oberer Seitenrand",
                          "¤SYSPIC.PageMargT¤Legt den Abstand zwischen dem oberen Seitenrand und der ersten Zeile fest, "
                          "[%u].");
    PF_MargB = MakeMargin(this, R_PLO_Print, "PF_MargB", "Unterer Seitenrand",
                          "¤SYSPIC.PageMargT¤Legt den Abstand zwischen dem unteren Seitenrand und der letzten Zeile "
                          "fest, [%u].");
    PF_Gutter = MakeMargin(this, R_PLO_Print, "PF_Gutter", "Einband",
                           "¤SYSPIC.PageGutter¤Legt den Abstand fest, der dem linken Seitenrand beim Drucken von "
                           "ungeraden Seiten und dem rechten Seitenrand beim Drucken von geraden Seiten hinzugefügt "
                           "wird, [%U].");
    PF_Orientation = MakePropertyField<TPropertyLookUpField>(this, R_PLO_Print, "PF_Orientation", "Papierausrichtung",
                                                             "");
    PF_Orientation->SetLookUp(LUp_Orientation);
    PF_Orientation->SetDisplayStyle(TDisplayStyle::dsCaptionPicture);
    // The portrait and landscape fields hold no value of their own but derive it from the
    // orientation, so their controls have to be refreshed whenever it changes.
    PF_Orientation->OnChange = [this](TCustomQXField *) {
        PF_Portrait->UpdateControls();
        PF_Landscape->UpdateControls();
    };
    PF_Portrait = MakeField<TEventBooleanField>(this, R_PLO_Print, "PF_Portrait", "Hochformat", "Im Hochformat drucken.");
    PF_Portrait->SetGroupIndex(1);
    // The value is worked out from the linked layout at each read, so it follows a newly linked
    // layout without any copying.
    PF_Portrait->OnGetValue = [this](TCustomQXField *, bool &value) { value = PF_PortraitGetValue(); };
    PF_Portrait->OnSetValue = [this](TCustomQXField *, bool value) { PF_PortraitSetValue(value); };
    PF_Landscape = MakeField<TEventBooleanField>(this, R_PLO_Print, "PF_Landscape", "Querformat", "Im Querformat drucken");
    PF_Landscape->SetGroupIndex(1);
    PF_Landscape->OnGetValue = [this](TCustomQXField *, bool &value) { value = PF_LandscapeGetValue(); };
    PF_Landscape->OnSetValue = [this](TCustomQXField *, bool value) { PF_LandscapeSetValue(value); };
    // The file name belongs to the module and not to a page layout, so this is an event field
    // without a property name. Its handlers read and write LastPrintFileName and clear
    // useDefaultProc to show that they have dealt with the text themselves.
    PF_PrintToFileName = MakeField<TEventStringField>(this, R_PLO_Print, "PF_PrintToFileName", "Druckdatei",
                                                      "Datei, in die der Druck gespeichert werden soll.");
    PF_PrintToFileName->SetBtnStyle(TBtnStyle::btnsDots);
    PF_PrintToFileName->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        text = LastPrintFileName;
        useDefaultProc = false;
    };
    PF_PrintToFileName->OnSetText = [this](TCustomQXField *, const QString &text, bool &useDefaultProc) {
        LastPrintFileName = text;
        useDefaultProc = false;
    };
    PF_PrintToFileName->OnPullDown = [](QObject *, TCustomQXField::TSetTextEvent onSetText, const QString &text, int,
                                        int, int, int) {
        // With no dialog installed or an empty answer, the chosen name stays empty and the current
        // file name is kept. Otherwise the name goes back through the caller's call-back rather
        // than straight into LastPrintFileName.
        const auto &dialog = PrintToFileDialog();
        const QString chosen = dialog ? dialog(text) : QString();
        if (!chosen.isEmpty() && onSetText)
            onSetText(chosen);
    };
    PF_PrintPageNumber = MakePropertyField<TPropertyBooleanField>(this, R_PLO_Print, "PF_PrintPageNumber",
                                                                  "Seitennummerierung drucken",
                                                                  "Schaltet den Druck der Seitennummerierung ein.");
    PF_PrintHeader = MakePropertyField<TPropertyBooleanField>(this, R_PLO_Print, "PF_PrintHeader", "Kopfzeilen drucken",
                                                              "Schaltet den Druck der Kopfzeilen ein.");
    PF_PrintFooter = MakePropertyField<TPropertyBooleanField>(this, R_PLO_Print, "PF_PrintFooter", "Fußzeilen drucken",
                                                              "Schaltet den Druck der Fußzeilen ein.");
    // The handler also reaches PF_StartPageNo, which is created just below.
    PF_PrintFooter->OnChange = [this](TCustomQXField *) { PF_PrintFooterChange(); };
    PF_StartPageNo = MakePropertyField<TPropertyIntegerField>(
        this, R_PLO_Print, "PF_StartPageNo", "Nummer der ersten Seite",
        "Textfeld für die Angabe, mit welcher Zahl die Seitennummerierung beginnen soll.");
    PF_StartPageNo->SetBtnStyle(TBtnStyle::btnsSpin);
    PF_StartPageNo->SetIncrement(1);
    PF_StartPageNo->SetMinValue(0);
    PF_StartPageNo->SetMaxValue(1000000);
    // Seven characters are just enough for the largest allowed number, 1000000.
    PF_StartPageNo->SetDisplayLength(7);
    PF_StartPageNo->SetTabDisplayLength(7);

    // The layouts without a printer copy the module's default paper sizes.
    DefaultPaperSizesLookUp() = [] { return Module ? static_cast<TCustomLookUp *>(Module->LUp_DefPaperSize) : nullptr; };
    // Whatever the form gave, the module starts from the layout's defaults.
    PLO_Print->SetDefaults();
    LastPrintFileName.clear();
    // Comes last because linking refreshes the enabled state of PF_PrintPageNumber and
    // PF_StartPageNo, which must exist by then. The defaults are already in the layout, so the
    // footer state is taken from them.
    LinkLayOut(PLO_Print);
}

// FLink is a member and is destroyed right after this body, so the record has to let go of it
// first or it would keep a pointer to a dead object.
TDM_Printing::~TDM_Printing() { R_PLO_Print->LinkObjectSilently(nullptr); }

std::function<QString(const QString &start)> &TDM_Printing::PrintToFileDialog()
{
    // One hook serves the whole program and can be installed before any module exists. It is
    // returned by reference so that the window layer can assign to it, and it is empty until then,
    // so callers must test it before calling.
    static std::function<QString(const QString &)> dialog;
    return dialog;
}

// The record is linked to the same FLink object for every layout; only the target behind it
// changes. The layout is not owned: if it is destroyed while linked, the getters fall back to
// their undefined values.
void TDM_Printing::LinkLayOut(TPageLayOut *layout)
{
    // The target is set before the record is linked, so anything read during linking already comes
    // from the new layout.
    FLink.LayOut = layout;
    R_PLO_Print->LinkObject(layout ? &FLink : nullptr);
    // A different layout may have a different footer setting without the footer field itself being
    // edited, so the dependent fields are updated here explicitly.
    PF_PrintFooterChange();
}

void TDM_Printing::RefreshPrinters()
{
    LUp_Printer->FillItems();
    // This is a snapshot taken at the refresh; printers added or removed later show only after
    // another call.
    NoPrinter = NoPrinterFlag();
}

void TDM_Printing::UpdatePaperLookUps()
{
    // Both values are read before the look-ups are rebuilt, because the fields are reset further
    // down and the old choice would be lost.
    const qint32 paper = PF_PaperSize->GetAsInteger();
    const qint32 printer = PF_PrinterIndex->GetAsInteger();
    // The printer is undefined when no layout is linked, for instance. The look-ups then keep
    // their present entries; -1 is accepted as an index, anything lower is not.
    if (IsUndefinedInt(printer) || printer < -1)
        return;
    LUp_PaperSize->SetPrinter(printer);
    // Passing through the undefined value makes the second assignment a real change even though
    // the number is the same as before. The tray below is set in the same way.
    PF_PaperSize->SetAsInteger(UndefInt);
    PF_PaperSize->SetAsInteger(paper);
    qint32 tray = PF_PaperSource->GetAsInteger();
    LUp_PaperSource->SetPrinter(printer);
    // A tray the new printer lacks is replaced by the first one on offer: if tray 7 is missing and
    // the list starts with id 15, the tray becomes 15. An empty list gives the undefined value.
    if (!LUp_PaperSource->FindItemById(tray)) {
        const TCustomLookUpItem *first = LUp_PaperSource->GetCount() > 0 ? LUp_PaperSource->GetItem(0) : nullptr;
        tray = first ? first->GetId() : UndefInt;
    }
    PF_PaperSource->SetAsInteger(UndefInt);
    PF_PaperSource->SetAsInteger(tray);
    const bool trays = LUp_PaperSource->GetCount() > 0;
    // Without trays the assignment above has just stored the undefined value; this replaces it
    // with a defined number. The field is then hidden and no longer required, as there is nothing
    // to choose from.
    if (!trays)
        PF_PaperSource->SetAsInteger(1);
    PF_PaperSource->SetVisible(trays);
    PF_PaperSource->SetRequired(trays);
}

void TDM_Printing::UpdateDefaultPrintFont(const QFont &defaultTextFont) { DefaultPrintFont() = defaultTextFont; }

void TDM_Printing::SetPenWidthLookUp(TCustomLookUp *lookUp) { PF_PenWidth->SetLookUp(lookUp); }

// Both views are false without a layout, and also when the orientation is neither 1 nor 2.
bool TDM_Printing::PF_PortraitGetValue() const { return LinkedLayOut() && LinkedLayOut()->Orientation == 1; }
bool TDM_Printing::PF_LandscapeGetValue() const { return LinkedLayOut() && LinkedLayOut()->Orientation == 2; }

// Writes through PF_Orientation instead of the layout, so that the field's change handler can
// refresh both views. Clearing portrait selects landscape: false stores 2.
void TDM_Printing::PF_PortraitSetValue(bool value)
{
    if (LinkedLayOut())
        PF_Orientation->SetAsInteger(value ? 1 : 2);
}

void TDM_Printing::PF_LandscapeSetValue(bool value)
{
    // The mirror image of portrait: true stores 2 and false stores 1, so a write to either view
    // leaves one of the two orientations selected.
    if (LinkedLayOut())
        PF_Orientation->SetAsInteger(value ? 2 : 1);
}

bool TDM_Printing::PageNumberFieldsEnabled() const { return LinkedLayOut() && LinkedLayOut()->PrintFooter; }

// Runs after an edit of the footer field and after each LinkLayOut. It changes only whether the
// fields are enabled and writes no value to the layout; without a layout both are disabled.
void TDM_Printing::PF_PrintFooterChange()
{
    const bool footer = PageNumberFieldsEnabled();
    PF_PrintPageNumber->SetEnabled(footer);
    PF_StartPageNo->SetEnabled(footer);
}
