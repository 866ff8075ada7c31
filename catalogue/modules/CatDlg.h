#pragma once
// Catalogue dialog components: they decide which catalogue window a run opens (the simple list
// window or the extended browser window), keep the catalogue chain's display modes and in-dialog
// flags for the run and give them back on every exit, and hand back the chosen symbol. The
// windows themselves live in the window layer, which installs the runners (CatWindowRunners). Field
// call-backs hear only a symbol chosen with OK.
#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/IntSets.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class TIntSet;
class TCustomLookUp;
class TCatDlg;
class TCustomQXDBRecord;
struct QMetaObject;
class TCatManagerDlg;

// Window options of a dialog component (bit numbers).
enum TCatDisplayOption : quint8 {
    voDKManBtn, voOpenBtn, voSaveBtn, voInfoItemBtn, voSelctBtn, voSortBtn, voFormatBtn, voInfoProdBtn, voSelProd,
    voSeltyp, voProd, voSearch, voDontChangeFormDisplayMode, voHideDisabledCommands, voHideErrorAndHelpItems,
    voNoDropDownInsertMenu, voNoViewEx, voNoHideNotUpdated
};
using TCatDisplayOptions = quint32;
constexpr TCatDisplayOptions CatOption(TCatDisplayOption o) { return 1u << o; }

// The value that stands for "no value" or "several values" in a text.
const QString &CatNoValueMarker();

// Modal results of the catalogue windows.
constexpr int KCatOk = 1;
constexpr int KCatCancel = 2;
constexpr int KCatSwitchWindow = 4; // switch between the simple and the extended window

// What the window layer runs: a window of the dialog's catalogue started on a symbol; answers the
// modal result and the symbol current when it closed.
struct TCatWindowRun {
    int ModalResult = KCatCancel;
    QString Symbol;
};
struct TCatWindowRunners {
    // The simple list window.
    std::function<TCatWindowRun(TCatDlg &dlg, const QString &symbol)> Simple;
    // The extended browser window (modal).
    std::function<TCatWindowRun(TCatDlg &dlg, const QString &symbol)> Extended;
    // The manager window: the selection of the dialog is edited in place.
    std::function<TCatWindowRun(TCatManagerDlg &dlg)> Manager;
    // The tree windows of a TCatDlgTreeList: the modal tree selection window and the tree browser.
    std::function<TCatWindowRun(TCatDlg &dlg, const QString &symbol)> TreeSimple;
    std::function<TCatWindowRun(TCatDlg &dlg, const QString &symbol)> TreeExtended;
    // What the dialogs do to the window they show now: focus its list, go to a symbol, apply an
    // expansion level to its tree.
    std::function<void(QObject *form)> FocusList;
    std::function<void(QObject *form, const QString &symbol)> LocateSymbol;
    // Goes to a symbol held by an item of a class (or a class derived from it), then runs the
    // window's default action.
    std::function<void(QObject *form, const QString &symbol, const QMetaObject *itemClass)> LocateSymbolOfClass;
    // The tree browser window of a dialog made for embedding into a parent form.
    std::function<QObject *(TCatDlg &dlg, QObject *parentForm)> CreateTreeForm;
    // The record whose fields are the default columns of catalogue trees (the options module's).
    std::function<TCustomQXDBRecord *()> DefaultTreeColumns;
    std::function<void(QObject *form, int expandLevel)> ApplyExpandLevel;
    // The pull-down tree under a control (the settings key names its stored size): answers the
    // chosen symbol, or none.
    std::function<std::optional<QString>(TCustomCat &cat, QWidget *control, const QString &settingsKey,
                                         const QString &caption, const QString &text, const TIntSet *types,
                                         const QStringList *producers)>
        PopupTree;
};
TCatWindowRunners &CatWindowRunners();

class TCatDlg : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString ListCaption READ GetListCaption WRITE SetListCaption)
    Q_PROPERTY(qint32 HelpContext READ GetHelpContext WRITE SetHelpContext)
    Q_PROPERTY(qint32 ItemsListBoxWidth READ GetItemsListBoxWidth WRITE SetItemsListBoxWidth)
    Q_PROPERTY(quint32 Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(bool StoreSize READ GetStoreSize WRITE SetStoreSize)
public:
    static constexpr TCatDisplayOptions KDefaultOptions = 1929;

    explicit TCatDlg(QObject *owner = nullptr);
    // The catalogues that name this dialog forget it.
    ~TCatDlg() override;

    TCustomCat *GetCat() const { return FCat; }
    void SetCat(TCustomCat *cat) { FCat = cat; }
    // The catalogue's caption while the own one is empty.
    QString GetCaption() const;
    void SetCaption(const QString &v) { FCaption = v; }
    QString GetListCaption() const { return FListCaption.isEmpty() ? GetCaption() : FListCaption; }
    void SetListCaption(const QString &v) { FListCaption = v; }
    qint32 GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(qint32 v) { FHelpContext = v; }
    qint32 GetItemsListBoxWidth() const { return FItemsListBoxWidth; }
    void SetItemsListBoxWidth(qint32 v) { FItemsListBoxWidth = v; }
    TCatDisplayOptions GetOptions() const { return FOptions; }
    void SetOptions(TCatDisplayOptions v) { FOptions = v; }
    bool HasOption(TCatDisplayOption o) const { return FOptions & CatOption(o); }
    bool GetStoreSize() const { return FStoreSize; }
    void SetStoreSize(bool v) { FStoreSize = v; }

    // ---- search state of the extended window's search panel
    // A field the panel offers: its caption, identifier (0..255) and whether it may be chosen.
    struct TSearchField {
        QString Caption;
        qint32 Id = 0;
        bool Enabled = true;
    };
    QList<TSearchField> SearchFieldsLookUp;
    // The search fields a dialog without its own offers (the options' default search fields).
    static QPointer<TCustomLookUp> &DefaultSearchFieldsLookUp();
    // The own search fields, else those of the default look-up.
    QList<TSearchField> OfferedSearchFields() const;
    // The texts searched last, the newest first (at most 10).
    QStringList SearchHistory;
    // The identifiers of the fields searched; a new dialog searches 0, 1 and 3.
    TByteSet SearchFields = DefaultSearchFields();
    // Bit 0 case sensitive, 1 whole words only, 2 ignore blanks, 7 extended search.
    quint8 SearchFlags = 2;
    // The catalogue offers an extended search.
    bool SearchEx = false;
    static TByteSet DefaultSearchFields();

    // ---- run parameters, set by the catalogue for one run and cleared afterwards
    const TIntSet *TypeSet = nullptr;
    const QStringList *SymbolList = nullptr;
    const QStringList *Producers = nullptr;
    qint32 Filter1 = 0, Filter2 = 0, Filter3 = 0;

    // ---- runs: true when the window ended with a chosen symbol (result); on Cancel false with
    // the start symbol as result.
    bool ExecuteEditAndSelect(const QString &symbol, QString &result);
    bool ExecuteEdit(const QString &symbol, QString &result);
    bool ExecuteSelect(const QString &symbol, QString &result);
    bool ExecuteView(const QString &symbol, QString &result);

    // The window this dialog shows now; without one the first window shown by a dialog of a
    // catalogue before this one's in the chain, then of one after it.
    QObject *GetShownForm() const;
    QObject *OwnShownForm() const { return FShownForm.data(); }
    // Set by the window layer while a window of this dialog is open.
    void SetShownForm(QObject *form) { FShownForm = form; }
    // Hooks on the window shown now; nothing in the base.
    virtual void FocusShownList() {}
    virtual void LocateSymbol(const QString &) {}
    virtual void LocateSymbolOfClass(const QString &, const QMetaObject *) {}
    // Takes a symbol as the window's choice.
    virtual void ChooseSymbol(const QString &) {}

protected:
    virtual bool ShowSimple(const QString &symbol, QString &result);
    virtual bool ShowExtended(const QString &symbol, QString &result);
    // The runners of the two windows this dialog opens.
    using TRunner = std::function<TCatWindowRun(TCatDlg &dlg, const QString &symbol)>;
    virtual const TRunner &SimpleRunner() const { return CatWindowRunners().Simple; }
    virtual const TRunner &ExtendedRunner() const { return CatWindowRunners().Extended; }

private:
    bool Run(TCatDisplayMode first, TCatDisplayMode mode, bool extended, const QString &symbol, QString &result);

    QPointer<TCustomCat> FCat;
    QPointer<QObject> FShownForm;
    QString FCaption, FListCaption;
    qint32 FHelpContext = 0;
    qint32 FItemsListBoxWidth = 0;
    TCatDisplayOptions FOptions = KDefaultOptions;
    bool FStoreSize = false;
};

// The manager of a catalogue's selection: the items of the catalogue that the project offers.
class TCatManagerDlg : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(quint32 Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(qint32 SelNoLimit READ GetSelNoLimit WRITE SetSelNoLimit)
    Q_PROPERTY(QString DesCaption READ GetDesCaption WRITE SetDesCaption)
    Q_PROPERTY(QString SourCaption READ GetSourCaption WRITE SetSourCaption)
public:
    static constexpr TCatDisplayOptions KDefaultOptions = 1930;

    explicit TCatManagerDlg(QObject *owner = nullptr);
    ~TCatManagerDlg() override;

    TCustomCat *GetCat() const { return FCat; }
    void SetCat(TCustomCat *cat);
    QString GetCaption() const;
    void SetCaption(const QString &v) { FCaption = v; }
    TCatDisplayOptions GetOptions() const { return FOptions; }
    void SetOptions(TCatDisplayOptions v) { FOptions = v; }
    qint32 GetSelNoLimit() const { return FSelNoLimit; }
    void SetSelNoLimit(qint32 v) { FSelNoLimit = v; }
    // The captions of the chosen and the available items' lists (blank: the window's own).
    QString GetDesCaption() const { return FDesCaption; }
    void SetDesCaption(const QString &v) { FDesCaption = v; }
    QString GetSourCaption() const { return FSourCaption; }
    void SetSourCaption(const QString &v) { FSourCaption = v; }
    const TIntSet *ItemTypes = nullptr;

    // The selection being edited (symbols); the caller's list receives it on OK.
    QStringList &Selection() { return FSelection; }
    // The items of the selection's rows (in the same order), as the manager window hands them back.
    QList<TCatItem *> SelectionItems;
    // The manager window keeps its position.
    bool StoreSize = false;
    void SetSelection(QStringList *target);
    std::function<void(const QString &symbol)> Callback;

    // Runs the manager window: false (nothing changed) unless it ends with OK.
    bool Execute();

private:
    QPointer<TCustomCat> FCat;
    QString FCaption;
    TCatDisplayOptions FOptions = KDefaultOptions;
    qint32 FSelNoLimit = 0;
    QString FDesCaption, FSourCaption;
    QStringList FSelection;
    QStringList *FTarget = nullptr;
};
