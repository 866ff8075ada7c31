/*
 * Answers the edit controls' questions about catalogues that they know only as plain QObjects.
 * Each call casts the object to the catalogue class it needs and forwards to it; an object of
 * another class, or none, gives a neutral answer instead of an error. Texts chosen in the
 * selection windows go back through the setter passed in, which may be empty.
 */
#include "catalogue/gui/ControlCatalogueServices.h"

#include "catalogue/CustomCat.h"
#include "catalogue/VarCat.h"
#include "lib/messages/CheckResult.h"
#include "records/lookups/CatLookUp.h"

namespace {
// The const is cast away only so that one helper serves const and non-const callers; null stays
// null.
TCustomCat *AsCat(const QObject *cat) { return qobject_cast<TCustomCat *>(const_cast<QObject *>(cat)); }
TVarCat *AsVarCat(const QObject *cat) { return qobject_cast<TVarCat *>(const_cast<QObject *>(cat)); }
} // namespace

bool TControlCatalogueServices::IsVarCat(const QObject *cat) const { return AsVarCat(cat) != nullptr; }

QString TControlCatalogueServices::CatCaption(const QObject *cat) const
{
    const TCustomCat *c = AsCat(cat);
    return c ? c->GetCaption() : QString();
}

QObject *TControlCatalogueServices::CatOfLookUp(const TCustomLookUp *lookUp) const
{
    const auto *catLookUp = qobject_cast<const TCatLookUp *>(lookUp);
    return catLookUp ? catLookUp->Cat() : nullptr;
}

bool TControlCatalogueServices::HasItemWithSymbol(QObject *cat, const QString &symbol) const
{
    TCustomCat *c = AsCat(cat);
    return c && c->FindBySymbol(symbol, false) != nullptr;
}

// Returns a copy of the catalogue's pixmap, or an empty one when there is no catalogue or no
// glyph.
QPixmap TControlCatalogueServices::ItemGlyph(QObject *cat, const QString &symbol) const
{
    TCustomCat *c = AsCat(cat);
    const QPixmap *glyph = c ? c->GetItemGlyph(symbol) : nullptr;
    return glyph ? *glyph : QPixmap();
}

TLinesItem *TControlCatalogueServices::PictureItemBySymbol(QObject *cat, const QString &symbol) const
{
    TCustomCat *c = AsCat(cat);
    return c ? c->GetPictureItemBySymbol(symbol) : nullptr;
}

bool TControlCatalogueServices::SelectCatVariable(QObject *cat, QWidget *control, const QString &text,
                                                  TTextSetter setText)
{
    TVarCat *varCat = AsVarCat(cat);
    if (!varCat)
        return false;
    // This result is not passed on; the caller gets the chosen text through setText alone.
    QString result;
    return ::SelectCatVariable(varCat, control, 0, result, QString(), text,
                               [setText](QWidget *, QObject *, const QString &t) {
                                   if (setText)
                                       setText(t);
                               },
                               nullptr);
}

bool TControlCatalogueServices::ExecuteSelectDlg(QObject *cat, const QString &text, TTextSetter setText)
{
    TCustomCat *c = AsCat(cat);
    if (!c)
        return false;
    // Starts as the incoming text, and the setter is called whether or not something was chosen. A
    // dialog that leaves the result alone thus hands the old text back.
    QString result = text;
    const bool chosen = c->ExecuteSelectDlg(text, nullptr, result, 0, 0, nullptr);
    if (setText)
        setText(result);
    return chosen;
}

bool TControlCatalogueServices::PopupCatLookUpList(QObject *cat, QObject *control, const QString &,
                                                   TTextSetter setText)
{
    TCustomCat *c = AsCat(cat);
    if (!c)
        return false;
    ::PopupCatLookUpList(control, c, [setText](const QString &t) {
        if (setText)
            setText(t);
    });
    // True means that the list was requested, not that an entry was chosen.
    return true;
}

// The error text is filled only when the conversion itself fails; without a variable catalogue the
// answer is false with an empty error and an untouched value.
bool TControlCatalogueServices::VarTextToNumber(QObject *cat, const QString &text, double &value, QString &error) const
{
    error.clear();
    TVarCat *varCat = AsVarCat(cat);
    if (!varCat)
        return false;
    const bool ok = varCat->TextToNumber(text, value);
    if (!ok)
        error = LastCheckResult().GetText();
    return ok;
}

// Without a variable catalogue there is nothing to check against, so the text passes.
bool TControlCatalogueServices::VarCheckValueRange(QObject *cat, const QString &text, double min, double max) const
{
    TVarCat *varCat = AsVarCat(cat);
    return !varCat || varCat->CheckValueRange(text, 0, min, max);
}

void InstallControlCatalogueServices() { InstallCatalogueServices(std::make_unique<TControlCatalogueServices>()); }
