/*
 * Builds the records through which label styles are edited and wires catalogues of such styles to
 * them. The constructor makes three records with their fields and the shared dialog; AttachLookUps
 * then takes look-ups from the drawing module and runs again when a row or a style is linked.
 * SetupStyleCatalogue gives a catalogue its handlers and that dialog. LoadStyleCatalogue asks the
 * catalogue's OnGetNewItem for a new style if one is set, makes the style itself otherwise, and
 * ends by choosing the current style. StoreCurrentStyle and LoadCurrentStyle carry that choice
 * through a stream by symbol.
 */
#include "graph/module/DM_CatLabelStyles.h"

#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/CatLabelStyleItem.h"
#include "graph/module/DM_Graph.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/SubLookUp.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>

namespace {

constexpr qint64 KTextStandardStyle = 67457;      // "STANDARD"
constexpr qint64 KTextStandardStyleHint = 67458;  // "Standart-Beschriftungsstil."
constexpr qint64 KTextPredefinedNotDeleted = 198935;

// The property name is the field name without its first three characters, so "PF_Align" is bound
// to "Align". A name passed here needs a three-character prefix, and renaming a field also changes
// the property it reads.
template <class F> F *AddField(TDM_CatLabelStyles *module, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = new F(module);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetValuePropertyName(QString::fromLatin1(name + 3)); // the name behind "PF_"
    field->SetRecord(record);
    return field;
}

TQXDBRecord *AddRecord(TDM_CatLabelStyles *module, const char *name)
{
    auto *record = new TQXDBRecord(module);
    record->setObjectName(QString::fromLatin1(name));
    return record;
}

// The result is reset for the record whichever way it was made, and it belongs to the caller until
// a catalogue takes it.
TCatLabelStyleItem *NewStyle(TCustomCat *cat, TCustomQXDBRecord *record)
{
    TCatItem *made = nullptr;
    if (cat && cat->OnGetNewItem)
        cat->OnGetNewItem(cat, made);
    auto *style = dynamic_cast<TCatLabelStyleItem *>(made);
    if (!style) {
        // An item of another class is of no use here and nobody else holds it; if the handler made
        // nothing, this deletes null, which does nothing.
        delete made;
        style = new TCatLabelStyleItem;
    }
    style->ResetForRecord(record);
    return style;
}

} // namespace

TDM_CatLabelStyles::TDM_CatLabelStyles(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_CatLabelStyles"));
    CatDlg = new TCatDlg(this);
    CatDlg->setObjectName(QStringLiteral("CatDlg"));
    R_Item = AddRecord(this, "R_Item");
    PF_TextBefore = AddField<TPropertyStringField>(this, R_Item, "PF_TextBefore", QStringLiteral("Text davor"));
    PF_TextAfter = AddField<TPropertyStringField>(this, R_Item, "PF_TextAfter", QStringLiteral("Text danach"));
    PF_HideIfEmpty = AddField<TPropertyBooleanField>(this, R_Item, "PF_HideIfEmpty", QStringLiteral("Ausblenden, wenn leer"));
    PF_AddTabCaption = AddField<TPropertyBooleanField>(this, R_Item, "PF_AddTabCaption", QStringLiteral("Mit Bezeichnung"));
    PF_AddUnits = AddField<TPropertyBooleanField>(this, R_Item, "PF_AddUnits", QStringLiteral("Mit Einheit"));
    PF_DisplayText = AddField<TPropertyStringField>(this, R_Item, "PF_DisplayText", QStringLiteral("Anzeige"));
    // The display text is for show: it cannot be typed into and is left out of storing.
    PF_DisplayText->SetReadOnly(true);
    PF_DisplayText->SetStoreEnabled(false);

    R_Row = AddRecord(this, "R_Row");
    PF_Align = AddField<TPropertyLookUpField>(this, R_Row, "PF_Align", QStringLiteral("Ausrichtung"));
    PF_BorderStyle = AddField<TPropertyLookUpField>(this, R_Row, "PF_BorderStyle", QStringLiteral("Rahmen"));
    PF_WholeRowBorder = AddField<TPropertyBooleanField>(this, R_Row, "PF_WholeRowBorder", QStringLiteral("Rahmen über die ganze Breite"));
    PF_DelBeginAndEndSpaces =
        AddField<TPropertyBooleanField>(this, R_Row, "PF_DelBeginAndEndSpaces", QStringLiteral("Leerzeichen am Rand entfernen"));

    R_CatItem = AddRecord(this, "R_CatItem");
    PF_Symbol = AddField<TPropertyStringField>(this, R_CatItem, "PF_Symbol", QStringLiteral("Symbol"));
    PF_Description = AddField<TPropertyStringField>(this, R_CatItem, "PF_Description", QStringLiteral("Beschreibung"));
    PF_DisplayStyle = AddField<TPropertyLookUpField>(this, R_CatItem, "PF_DisplayStyle", QStringLiteral("Anzeigestil"));
    PF_Predefinied = AddField<TPropertyBooleanField>(this, R_CatItem, "PF_Predefinied", QStringLiteral("Vordefiniert"));
    for (TPropertyLookUpField *field : {PF_Align, PF_BorderStyle, PF_DisplayStyle})
        field->SetValueMode(TValueMode::vmItemId);
    // The display styles on offer depend on the type of the linked style, so linking has to choose
    // the look-up again. It also picks up the look-ups if the drawing module did not exist when
    // this module was made.
    for (TQXDBRecord *record : {R_Row, R_CatItem})
        record->OnLinkObject = [this](TCustomQXDBRecord *) { AttachLookUps(); };
    AttachLookUps();
}

// Without a drawing module the fields keep the look-ups they have, and a later link of a row or
// style tries again.
void TDM_CatLabelStyles::AttachLookUps()
{
    TDM_Graph *graph = DM_Graph();
    if (!graph)
        return;
    PF_Align->SetLookUp(graph->LUp_Allign);
    PF_BorderStyle->SetLookUp(graph->LUp_LabelRowStyle);
    const auto *style = dynamic_cast<const TCatItem *>(R_CatItem->LinkedObject());
    // A style of type 1 gets the subset 1, 3 and 5 of the styles 0 to 5. With no style linked the
    // cast gives null and the full list is used.
    PF_DisplayStyle->SetLookUp(style && style->GetTyp() == 1 ? static_cast<TCustomLookUp *>(graph->SLUp_RoomLabelStyle)
                                                             : graph->LUp_LabelStyle);
}

QPointer<TCustomLookUp> &LabelSpecialCharacters()
{
    static QPointer<TCustomLookUp> lookUp;
    return lookUp;
}

TDM_CatLabelStyles::~TDM_CatLabelStyles() = default;

// The weak pointer turns null when the module is destroyed, so the next call makes a new one
// instead of returning a dead object.
TDM_CatLabelStyles &DM_CatLabelStyles()
{
    static QPointer<TDM_CatLabelStyles> module;
    if (!module)
        module = new TDM_CatLabelStyles;
    return *module;
}

void MakeStandardStyle(TCatLabelStyleItem &style, TCustomQXDBRecord *record)
{
    // The reset comes first so that the symbol, description and predefined mark set after it are
    // the ones that remain.
    style.ResetForRecord(record);
    style.SetSymbol(LoadNumberedText(KTextStandardStyle));
    style.SetDescription(LoadNumberedText(KTextStandardStyleHint));
    style.SetPredefinied(true);
}

void RebindStyleFields(TCatLabelStyleItem &style)
{
    // A style without a record gets null for the field of each item, as does an item whose name
    // the record does not know.
    TCustomQXDBRecord *record = style.GetItemRecord();
    for (qint32 i = 0; i < style.GetItemCount(); ++i) {
        TLabelFieldItem *item = style.GetItem(i);
        // An item without a field name of its own is matched by the object name of its temporary
        // field.
        const QString name = item->FieldName().isEmpty() && item->GetTempField() ? item->GetTempField()->objectName()
                                                                                : item->FieldName();
        item->SetField(record ? record->FindFieldByNameIndexed(name) : nullptr);
    }
}

void SetupStyleCatalogue(QObject *module, TCustomCat *cat, TCustomQXDBRecord *record)
{
    Q_UNUSED(module);
    if (!cat)
        return;
    // The handlers below outlive this call. Holding the record weakly gives them null, not a
    // dangling pointer, once the record is destroyed.
    QPointer<TCustomQXDBRecord> bound(record);
    // The flag is written only to refuse; for other items the caller's value stands.
    cat->OnDeleteItemQuery = [](QObject *, TCatItem *item, bool &canDoIt) {
        if (item && item->GetPredefinied()) {
            WarningBoxFmt(KTextPredefinedNotDeleted, {item->GetSymbol()});
            canDoIt = false;
        }
    };
    // An inserted item gets type 0. A style that already has a record keeps its contents; one
    // without is reset for the catalogue's record.
    cat->OnInsertItemQuery = [bound](QObject *, TCatItem *item, bool &canDoIt) {
        canDoIt = true;
        if (item)
            item->SetTyp(0);
        if (auto *style = dynamic_cast<TCatLabelStyleItem *>(item); style && !style->GetItemRecord())
            style->ResetForRecord(bound.data());
    };
    cat->OnGetNewItem = [bound](QObject *, TCatItem *&item) {
        auto *style = new TCatLabelStyleItem;
        style->ResetForRecord(bound.data());
        item = style;
    };
    // RestoreRecord has to run before RebindStyleFields, because the rebinding looks the fields up
    // in the record the style holds at that moment.
    cat->OnGetDataFromControls = [cat](QObject *, bool &) {
        if (auto *style = dynamic_cast<TCatLabelStyleItem *>(cat->GetCurrentItem())) {
            style->RestoreRecord();
            DM_CatLabelStyles().R_Item->RefreshViews(-1, false);
            DM_CatLabelStyles().R_Row->RefreshViews(-1, false);
            RebindStyleFields(*style);
        }
        return true;
    };
    cat->SetEditCatDlg(DM_CatLabelStyles().CatDlg);
    cat->SetViewCatDlg(DM_CatLabelStyles().CatDlg);
    // The installer runs last, when the handlers and the dialog are in place, so it can build on
    // them or replace them. An empty installer is skipped.
    if (LabelStyleEditorInstaller())
        LabelStyleEditorInstaller()(cat);
}

std::function<void(TCustomCat *cat)> &LabelStyleEditorInstaller()
{
    static std::function<void(TCustomCat *cat)> installer;
    return installer;
}

void LoadStyleCatalogue(const QString &fileName, TCustomCat *cat, TCustomQXDBRecord *record)
{
    if (!cat)
        return;
    // The loading record is shared by the whole class, so the local TClear object sets it back to
    // null on each way out, an exception included.
    TCatLabelStyleItem::SetLoadingRecord(record);
    struct TClear {
        ~TClear() { TCatLabelStyleItem::SetLoadingRecord(nullptr); }
    } clear;
    if (LabelStyleFilesEnabled())
        cat->LoadFromFile(fileName, &LabelStyleFileVerInfo(), false, false);
    const QString standard = LoadNumberedText(KTextStandardStyle);
    // An empty catalogue gets a standard style, and a single style with another symbol is turned
    // into it. With two or more styles nothing is changed, even if none of them is the standard
    // one.
    if (cat->GetCount() == 0) {
        TCatLabelStyleItem *style = NewStyle(cat, record);
        MakeStandardStyle(*style, record);
        // A negative result means the catalogue did not take the style, so it is still owned here.
        if (cat->AddItem(style, true) < 0)
            delete style;
    } else if (cat->GetCount() == 1) {
        auto *style = dynamic_cast<TCatLabelStyleItem *>(cat->GetCatItem(0));
        if (style && style->GetSymbol() != standard) {
            // Reset for the record: drop the old binding first.
            if (style->GetItemRecord() == record)
                style->SetItemRecord(nullptr);
            MakeStandardStyle(*style, record);
        }
    }
    // The choice falls back from the standard style to the first one, and to null for an empty
    // catalogue.
    TCatItem *current = cat->FindBySymbol(standard, false);
    if (!current && cat->GetCount() > 0)
        current = cat->GetCatItem(0);
    cat->SetCurrentItem(current);
}

void StoreCurrentStyle(TObjectStream &stream, TCustomCat *cat)
{
    TCatItem *current = cat ? cat->GetCurrentItem() : nullptr;
    // A string is written even without a catalogue or current style, which keeps the stream in
    // step with LoadCurrentStyle.
    stream.WriteString(current ? current->GetSymbol() : QString());
}

void LoadCurrentStyle(TObjectStream &stream, TCustomCat *cat)
{
    // The symbol is read before the catalogue is tested; returning earlier would leave it in the
    // stream and shift whatever is read next.
    const QString symbol = stream.ReadString();
    if (!cat)
        return;
    // The order is the stored symbol, then the standard style, then the first style. A style that
    // has since been removed or renamed therefore ends at the standard one.
    TCatItem *style = symbol.trimmed().isEmpty() ? nullptr : cat->FindBySymbol(symbol, false);
    if (!style)
        style = cat->FindBySymbol(LoadNumberedText(KTextStandardStyle), false);
    if (!style && cat->GetCount() > 0)
        style = cat->GetCatItem(0);
    cat->SetCurrentItem(style);
}

void InstallLabelStyleServices()
{
    TProjectItemServices &services = ProjectItemServices();
    services.NewLabelStyleItem = [](TCustomCat *cat, TCustomQXDBRecord *record) -> TCatItem * {
        auto *style = new TCatLabelStyleItem;
        style->ResetForRecord(record);
        Q_UNUSED(cat);
        return style;
    };
    services.SetupLabelStyleCatalogue = SetupStyleCatalogue;
    services.LabelStyleFileVerInfo = []() -> TFileVerInfo * {
        // Null tells the project modules that there is no label-style file format while such files
        // are switched off.
        return LabelStyleFilesEnabled() ? &LabelStyleFileVerInfo() : nullptr;
    };
}
