#pragma once
// What the edit controls need of the catalogues, which live in a higher layer: symbols, glyphs and
// pictures of items, the selection dialogs and the user variables. The catalogue layer installs
// its implementation at start-up (the catalogue window start-up); until then the base finds nothing
// and opens nothing. Tests install a fake.
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TCustomLookUp;
class TLinesItem;

class TCatalogueServices {
public:
    using TTextSetter = std::function<void(const QString &text)>;
    virtual ~TCatalogueServices();

    // A user-variable catalogue (its formulas may use the variables).
    virtual bool IsVarCat(const QObject *cat) const { return false; }
    virtual QString CatCaption(const QObject *cat) const { return {}; }
    // The catalogue of a catalogue look-up; none for other look-ups.
    virtual QObject *CatOfLookUp(const TCustomLookUp *lookUp) const { return nullptr; }
    virtual bool HasItemWithSymbol(QObject *cat, const QString &symbol) const { return false; }
    virtual QPixmap ItemGlyph(QObject *cat, const QString &symbol) const { return {}; }
    virtual TLinesItem *PictureItemBySymbol(QObject *cat, const QString &symbol) const { return nullptr; }

    // The user-variable dialog; true when it was shown.
    virtual bool SelectCatVariable(QObject *cat, QWidget *control, const QString &text, TTextSetter setText)
    {
        return false;
    }
    // The item-selection dialog; the result goes to setText. True when it was shown.
    virtual bool ExecuteSelectDlg(QObject *cat, const QString &text, TTextSetter setText) { return false; }
    // The drop-down list of a variable catalogue's items under the control.
    virtual bool PopupCatLookUpList(QObject *cat, QObject *control, const QString &text, TTextSetter setText)
    {
        return false;
    }
    // The value of a text with the catalogue's variables; false with the error text on failure.
    virtual bool VarTextToNumber(QObject *cat, const QString &text, double &value, QString &error) const
    {
        error.clear();
        return false;
    }
    // The range check with the catalogue's variables (messages as the switch says).
    virtual bool VarCheckValueRange(QObject *cat, const QString &text, double min, double max) const { return true; }
};

TCatalogueServices &CatalogueServices();
// Installs services; none restores the base. Answers the services installed before.
std::unique_ptr<TCatalogueServices> InstallCatalogueServices(std::unique_ptr<TCatalogueServices> services);
