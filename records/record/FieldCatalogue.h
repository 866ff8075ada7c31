#pragma once
// What fields, catalogue look-ups and records ask of a catalogue (TFieldCatalogue) and of a
// catalogue of user variables (TFieldVariables). The catalogue folder implements both; the
// layers below it hold catalogues only through these interfaces.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QPixmap;
class QWidget;
class TDatObjectWithCatItemsReferences;
class TCustomLookUpItem;
class TCustomLookUp;
class TFieldVariables;
class TIntSet;
class TLinesItem;

// Receives a text chosen in a catalogue window for a control.
using TCatSetTextFunc = std::function<void(QWidget *control, QObject *target, const QString &text)>;

class TFieldCatalogue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Fields bound to the catalogue: put in once, taken out when they leave.
    virtual void AddUserField(QObject *field) = 0;
    virtual void RemoveUserField(QObject *field) = 0;

    // The next catalogue of the chain (searched after this one); none at its end.
    virtual TFieldCatalogue *GetNextCat() const = 0;
    virtual QString GetCaption() const = 0;
    // Whether integer fields store the symbol hash of the chosen item.
    virtual bool GetCRC32Search() const = 0;
    // A pick-list entry that presents one item of the catalogue in a look-up (owned by the caller);
    // none when the catalogue has no entries of its own, then the look-up copies the item's texts.
    virtual TCustomLookUpItem *NewLookUpEntry(TDatObjectWithCatItemsReferences *item, TCustomLookUp *lookUp)
    {
        return nullptr;
    }
    // The entry that stands for the default item of a type (the item of the display symbol when
    // the catalogue has one); none when the catalogue has no such entries.
    virtual TCustomLookUpItem *NewDefaultTypeEntry(const QString &caption, qint32 typeId,
                                                   const QString &displaySymbol, TCustomLookUp *lookUp)
    {
        return nullptr;
    }
    // The number of items and the item of an index across the chain.
    virtual qint32 GetCount() const = 0;
    virtual TDatObjectWithCatItemsReferences *GetCatItem(qint32 index) const = 0;
    virtual TDatObjectWithCatItemsReferences *FindByDisplaySymbol(const QString &text, bool fast) = 0;
    virtual TDatObjectWithCatItemsReferences *FindBySymbolCRC(quint32 hash) = 0;
    // Whether an item of the chain has the symbol (an edit bound to the catalogue checks its text).
    virtual bool HasItemWithSymbol(const QString &symbol) { return FindByDisplaySymbol(symbol, false) != nullptr; }

    // Pictures of the item a symbol names.
    virtual QPixmap *GetItemGlyph(const QString &symbol) = 0;
    virtual TLinesItem *GetPictureItemBySymbol(const QString &symbol) = 0;
    virtual qint64 GetItemGlyphId(const QString &symbol) = 0;
    virtual qint64 GetItemPictureId(const QString &symbol) = 0;

    // The catalogue windows: the item shown, the modal selection, the pull-down tree.
    virtual void ShowItem(const QString &symbol) = 0;
    virtual bool ExecuteSelectDlg(const QString &text, const TIntSet *subLookUpIds, QString &result, qint32 a,
                                  qint32 b, const QStringList *producers) = 0;
    virtual bool PopupTree(QWidget *control, const QString &text, const QString &caption, const TIntSet *ids,
                           const QStringList *producers, const TCatSetTextFunc &setText, QObject *target) = 0;

    // Replacement catalogues put the replacement of a pasted text into result and answer true;
    // other catalogues leave result as it is and answer false.
    virtual bool Replace(const QString &text, QString &result) { return false; }
    // The selection window restricted to the listed symbols; setText hears a chosen symbol only
    // after OK. False without a window (or when nothing was chosen).
    virtual bool SelectFromListForField(const QString &text, const QStringList &symbols, QString &result,
                                        const std::function<void(const QString &)> &setText)
    {
        return false;
    }
    // The catalogue's user variables; none for a catalogue of items.
    virtual TFieldVariables *AsVariables() { return nullptr; }
};

// The catalogue interface of an object, and its user variables; none for anything else.
TFieldCatalogue *FieldCatalogueOf(QObject *object);
TFieldVariables *FieldVariablesOf(QObject *object);

// The program-wide currency text that price fields show in their units; empty at start-up and
// cleared at shutdown.
QString &CatalogueCurrencyText();

class TFieldVariables {
public:
    virtual ~TFieldVariables() = default;

    // The conversions of numeric input over the variables (true on success).
    virtual bool TextToNumber(const QString &text, double &value) = 0;
    virtual bool TextToInt(const QString &text, qint32 &value) = 0;
    virtual bool TextToWord(const QString &text, quint16 &value) = 0;
    virtual bool TextToByte(const QString &text, quint8 &value) = 0;
    // TextToNumber and the range check, reporting a value outside (text MsgNumber, 3136 for 0, none below 0).
    virtual bool CheckValueRange(const QString &text, qint64 msgNumber, double min, double max) = 0;
    // The modal variables window.
    virtual bool SelectVariable(QWidget *control, qint32 mode, QString &result, const QString &caption,
                                const QString &explanation, const TCatSetTextFunc &setText, QObject *target) = 0;
};
