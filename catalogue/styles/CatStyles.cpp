/*
 * Lends view formats a catalogue of styles that is filled from disk for one operation at a time.
 * SelectStyle and SaveStyle both begin with PrepareForFormat, which derives the file name and
 * loads the file, then work on FCat, write it back through SaveStyles, and leave it empty and
 * marked as not loaded. FStyleFileName and FPrepared carry the state between these steps, so the
 * order matters. The dialogs are reached through replaceable functions, and
 * InstallAsStyleCatalogue connects the formats' hooks to one module.
 */
#include "catalogue/styles/CatStyles.h"

#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/styles/CatStyleFiles.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/ViewFormats.h"
#include "records/viewformats/ViewFormatStyles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A marker, not a symbol: ApplyStyle answers false for it without searching the catalogue.
const QString KNoValueText = QStringLiteral("\n\n");

} // namespace

// Returns a reference to the pointer, so that installing a module and destroying it can assign
// through the call. It is nullptr until a module is installed.
TDM_CatStyles *&CatStyles()
{
    static TDM_CatStyles *styles = nullptr;
    return styles;
}

TDM_CatStyles::TDM_CatStyles(QObject *owner)
    : QObject(owner), FCat(new TCat(this))
{
    // Has to come before the settings are read, because their section names end in objectName():
    // the first section is "CatViewFormatStyle\DM_CatStyles".
    setObjectName(QStringLiteral("DM_CatStyles"));
    FCat->setObjectName(QStringLiteral("CatViewFormatStyle"));
    FCat->SetCaption(QStringLiteral("Formatkatalog"));
    FCat->SetAllowDuplicates(false);
    const QString data = QStringLiteral("Dane katalogowe ZRG/Formaty");
    UserFormatsFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(data);
    InstalledFormatsFolder = QDir(QCoreApplication::applicationDirPath()).filePath(data);
    // The catalogue's switches and starting folder from the user's settings.
    const QString section = QStringLiteral("CatViewFormatStyle\\") + objectName();
    FCat->SetSelectEx(ReadSettingBool(section, QStringLiteral("SelectEx"), skUserVersion, true));
    FCat->SetViewEx(ReadSettingBool(section, QStringLiteral("ViewEx"), skUserVersion, true));
    // path() drops the last part of the folder, so the default starting folder is "Dane katalogowe
    // ZRG", the parent of "Formaty".
    FCat->SetInitialDir(ReadSettingStr(section, QStringLiteral("InitialDir"), skUserVersion,
                                       QFileInfo(UserFormatsFolder).path()));

    IndCatViewFormatStyle = new TIndCat(this);
    IndCatViewFormatStyle->setObjectName(QStringLiteral("IndCatViewFormatStyle"));
    FCat->SetIndCat(IndCatViewFormatStyle);
    const QString indSection = QStringLiteral("IndCatViewFormatStyle\\") + objectName();
    IndCatViewFormatStyle->SetSelectEx(ReadSettingBool(indSection, QStringLiteral("SelectEx"), skUserVersion, true));
    IndCatViewFormatStyle->SetViewEx(ReadSettingBool(indSection, QStringLiteral("ViewEx"), skUserVersion, true));
    IndCatViewFormatStyle->SetInitialDir(ReadSettingStr(indSection, QStringLiteral("InitialDir"), skUserVersion,
                                                        QFileInfo(UserFormatsFolder).path()));
    // The casts give the list a single element type, the base class that both catalogues share.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(FCat), static_cast<TCustomCat *>(IndCatViewFormatStyle)}) {
        cat->DefaultExt = QStringLiteral("for");
        cat->Filter = QStringLiteral("Wszystkie pliki (*.*)|*.*|Formaty (*.for)|*.for");
        cat->FilterIndex = 2;
        cat->OpenTitle = QStringLiteral("Otwórz style");
        cat->StoreTitle = QStringLiteral("Zachowaj style");
    }
    const auto dialog = [this](const char *name, TCustomCat *cat) {
        auto *dlg = new TCatDlgTreeList(this);
        dlg->setObjectName(QLatin1String(name));
        dlg->SetCaption(QStringLiteral("Formatkatalog"));
        dlg->SetListCaption(QStringLiteral("Symbole formatów"));
        dlg->SetHelpContext(62520);
        dlg->SetOptions(dlg->GetOptions() | CatOption(voSelctBtn));
        dlg->SetStoreSize(true);
        cat->SetEditCatDlg(dlg);
        return dlg;
    };
    CatDlgViewFormatStyle = dialog("CatDlgViewFormatStyle", FCat);
    IndCatDlgViewFormatStyle = dialog("IndCatDlgViewFormatStyle", IndCatViewFormatStyle);

    R_CatViewFormatStyleItem = new TQXDBRecord(this);
    R_CatViewFormatStyleItem->setObjectName(QStringLiteral("R_CatViewFormatStyleItem"));
    auto *symbol = new TPropertyStringField(this);
    symbol->setObjectName(QStringLiteral("PF_Symbol"));
    symbol->SetRecord(R_CatViewFormatStyleItem);
    symbol->SetValuePropertyName(QStringLiteral("Symbol"));
    symbol->SetCaption(QStringLiteral("Symbol"));
    symbol->SetHint(QStringLiteral("Formatsymbol."));
    symbol->SetMaxLength(255);
    auto *description = new TPropertyStringField(this);
    description->setObjectName(QStringLiteral("PF_Description"));
    description->SetRecord(R_CatViewFormatStyleItem);
    description->SetValuePropertyName(QStringLiteral("D_Description"));
    description->SetDefaultValuePropertyName(QStringLiteral("Description"));
    description->SetCaption(QStringLiteral("Beschreibung"));
    description->SetHint(QStringLiteral("Formatbeschreibung"));
    description->SetRequired(false);
}

TDM_CatStyles::~TDM_CatStyles()
{
    // Only the installed module clears the pointer; destroying another instance leaves the
    // installed one in use.
    if (CatStyles() == this)
        CatStyles() = nullptr;
}

QString TDM_CatStyles::StyleFileNameOf(const TCustomItemViewFormat &format)
{
    QStringList names;
    for (const QObject *o = format.OwnerComponent(); o; o = o->parent())
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    // Without any named component the answer is an empty text instead of a bare ".for";
    // PrepareForFormat takes that as having no style file and stops.
    return names.isEmpty() ? QString() : names.join(u'_') + QStringLiteral(".for");
}

void TDM_CatStyles::PrepareForFormat(TCustomItemViewFormat *format)
{
    // Reset first, so that an early return or a failed load leaves the module unprepared.
    // SelectStyle and SaveStyle test this flag before they touch the catalogue.
    FPrepared = false;
    if (format) {
        FCat->SetCaption(LoadNumberedText(KStylesCaptionText) + QStringLiteral(" - ") +
                         MarkupToUnicode(format->GetCaption(), false));
        FStyleFileName = StyleFileNameOf(*format);
    } else {
        FStyleFileName.clear();
    }
    if (FStyleFileName.isEmpty())
        return;
    try {
        FCat->Clear(false);
        // LoadStyles skips the file unless the catalogue needs loading, so the mark is set here to
        // have the file of this format read.
        FCat->SetNotLoaded(true);
        LoadStyles(true);
        // Reached only when loading threw nothing. A swallowed exception leaves the flag false, so
        // a file that cannot be read is not overwritten by the saving that would follow.
        FPrepared = true;
    } catch (...) {
    }
}

void TDM_CatStyles::LoadStyles(bool flag)
{
    IndCatViewFormatStyle->Clear(false);
    if (!FCat->NeedsLoading())
        return;
    const QString user = QDir(UserFormatsFolder).filePath(FStyleFileName);
    const QString installed = QDir(InstalledFormatsFolder).filePath(FStyleFileName);
    const QString file = QFileInfo::exists(user) ? user : installed;
    // When neither folder holds the file, as before the first style of a format is saved, the
    // empty catalogue counts as loaded. Otherwise SaveStyles would refuse to write the first
    // style.
    if (QFileInfo::exists(file))
        FCat->LoadFromFile(file, &StyleFileVerInfo(), flag, false);
    else
        FCat->SetNotLoaded(false);
    FCat->RefreshIndex();
}

void TDM_CatStyles::SaveStyles()
{
    // An unloaded catalogue is empty, and storing it would replace the user's styles with nothing.
    if (FStyleFileName.isEmpty() || FCat->NeedsLoading())
        return;
    // The user's folder may not exist yet, for example while only installed styles were read;
    // mkpath also succeeds when it is already there.
    QDir().mkpath(UserFormatsFolder);
    FCat->StoreToFile(QDir(UserFormatsFolder).filePath(FStyleFileName), &StyleFileVerInfo(), true);
}

QString TDM_CatStyles::ChooseStyleSymbol(QWidget *context)
{
    LoadStyles(true);
    return ChooseSymbolDialog ? ChooseSymbolDialog(*this, context) : QString();
}

TCatItem *TDM_CatStyles::FindStyle(const QString &symbol) { return FCat->FindByDisplaySymbol(symbol, true); }

bool TDM_CatStyles::ApplyStyle(TCustomItemViewFormat *format, const QString &symbol)
{
    if (symbol == KNoValueText)
        return false;
    TCatItem *item = FindStyle(symbol);
    if (!item)
        return false;
    // The result tells whether the symbol was found; the style itself is applied only when the
    // item is a view-format style and a format was given.
    auto *style = dynamic_cast<TCatViewFormatStyleItem *>(item);
    if (style && format)
        style->ApplyTo(*format, format->GetDisplayDevice());
    return true;
}

bool TDM_CatStyles::SelectStyle(TCustomItemViewFormat *format, QWidget *context)
{
    PrepareForFormat(format);
    if (!FPrepared)
        return false;
    const QString symbol = ChooseStyleSymbol(context);
    const bool result = ApplyStyle(format, symbol);
    // Saved even when no style was applied, because the dialog receives the whole module and may
    // have changed the catalogue; the Clear below would discard such changes.
    SaveStyles();
    FCat->Clear(false);
    // With this mark a later SaveStyles returns early instead of writing the emptied catalogue
    // over the file.
    FCat->SetNotLoaded(true);
    return result;
}

void TDM_CatStyles::SaveStyle(TCustomItemViewFormat *format, bool)
{
    PrepareForFormat(format);
    if (!FPrepared)
        return;
    if (format) {
        auto *item = new TCatViewFormatStyleItem;
        item->TakeViewFormat(*format, format->GetDisplayDevice());
        const QString text = LoadNumberedText(KStyleSymbolText);
        // The catalogue allows no duplicates, so a free symbol is proposed before the dialog
        // opens.
        item->SetSymbol(FCat->MakeUniqueSymbol(text + QLatin1Char(' ')));
        item->SetDescription(text);
        // The item is handed to the catalogue only on OK. After a cancel, or without an installed
        // dialog, it still belongs to this method and is deleted here.
        if (EditNewStyleDialog && EditNewStyleDialog(*item, *FCat))
            FCat->AddItem(item, true);
        else
            delete item;
    }
    SaveStyles();
    FCat->Clear(false);
    FCat->SetNotLoaded(true);
}

void TDM_CatStyles::InstallAsStyleCatalogue()
{
    CatStyles() = this;
    // The hooks can outlive the module. The QPointer turns null when it is destroyed, so a late
    // call answers false or does nothing.
    const QPointer<TDM_CatStyles> self(this);
    ViewFormatStyleHooks().SelectStyle = [self](TCustomItemViewFormat &format, QWidget *context) {
        return self ? self->SelectStyle(&format, context) : false;
    };
    ViewFormatStyleHooks().SaveStyle = [self](TCustomItemViewFormat &format, bool flag) {
        if (self)
            self->SaveStyle(&format, flag);
    };
}
