#pragma once
// The base class of every window of the program, the results-window base and forms owned by a
// non-visual component.
#include "lib/messages/Exceptions.h"
#include "records/lookups/LookUp.h" // TSetTextEvent

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QEventLoop;
class QFont;
class TParamsObject;

// Whether controls show their hints (the system option that switches hints on). On at start.
extern bool ShowHintsEnabled;
// Whether calculation results exist. Off at start; the results code sets and clears it.
extern bool ResultsAvailable;

// The inherited context-help handling: shows the help for a help context. Installed by the shell.
extern std::function<void(int helpContext)> ContextHelpHandler;

// The font every window is laid out in: Tahoma, 11 pixels high.
QFont FormFont();

// Size limits of a form; 0 means no limit.
struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    bool operator==(const TSizeConstraints &) const = default;
};

class TdxBar_Form : public QWidget {
    Q_OBJECT
public:
    // A top-level window owned by owner (which may be any object, or none).
    explicit TdxBar_Form(QObject *owner = nullptr);
    ~TdxBar_Form() override;

    QObject *Owner() const { return FOwner; }

    // Runs once after the form is built: takes the hint switch and adapts the size constraints to
    // the screen resolution. Called on first show when the form did not call it itself.
    void Loaded();
    bool IsLoaded() const { return FLoaded; }
    // Constraints scaled from 96 pixels per inch to ppi (nothing at 96 or less); frameWidth is the
    // width of a sizing frame.
    static TSizeConstraints ScaledConstraints(const TSizeConstraints &c, int ppi, int frameWidth);
    TSizeConstraints Constraints() const;
    void SetConstraints(const TSizeConstraints &c);
    // The form's own hint switch, taken from ShowHintsEnabled when loaded.
    bool ShowHint = true;

    // Shows the form modally and answers its modal result.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    // A nonzero result closes a modally shown form.
    void SetModalResult(int value);

    // Embeds the form into host: no border, filling the host's client area.
    void EmbedInto(QWidget *host);

    // Esc closes the form.
    bool CloseOnEscape = false;
    // Whether the form may close now.
    virtual bool CloseQuery() { return true; }

    // The help button of the window: with it, F1 on the form (and the title-bar help button where
    // the window system offers one) fires OnHelpButtonClick; unhandled, help for the focused control.
    void SetHelpButton(bool on);
    bool HelpButton() const { return FHelpButton; }
    std::function<void(TdxBar_Form *sender, bool &handled)> OnHelpButtonClick;
    void HelpButtonClick();

    // Side panels.
    virtual void SetSidePanelsVisible(bool visible) {}
    void HideSidePanels();
    void ShowSidePanels();
    bool SidePanelsHidden() const { return FSidePanelsHidden; }

    virtual void ShowErrorItem(TParamsObject *item) {}
    // Passed up to an owner that is a form.
    virtual void NotifyOwnerForm(int value);
    virtual void RefreshCatalogueViews(quint8 kind) {}
    virtual void UpdateSizeConstraints();

    // Whether the form lies inside a sub-window of a multi-document area.
    bool IsInMDIChild() const;
    // The control that gets the focus when the form is activated.
    QPointer<QWidget> ActiveControl;
    void FocusActiveControl();

    // Help for a control: the nearest help context up the parent chain; none or -1 drops the request.
    // Answers whether help was asked for.
    static bool RequestContextHelp(QWidget *control);

    // The system-menu pop-up of the toolbar system, when it exists: fills and shows it for the form
    // at a screen position and answers whether the request was taken.
    static std::function<bool(TdxBar_Form &form, const QPoint &globalPos)> SystemMenuPopup;
    // The window menu of the form at a screen position; false when there is no pop-up.
    bool ShowSystemMenu(const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<QObject> FOwner;
    bool FLoaded = false;
    bool FHelpButton = false;
    bool FSidePanelsHidden = false;
    int FModalResult = 0;
    QEventLoop *FModalLoop = nullptr;
};

// Base of the windows that show calculation results: without results it paints the notice
// "Keine Berechnungsergebnisse" instead of its content and hides its side panels.
class TCustomResForm : public TdxBar_Form {
    Q_OBJECT
public:
    using TdxBar_Form::TdxBar_Form;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Base of the forms that can be docked into a pull-down place: the place steers the docked list
// through these hooks; the base keeps none of the settings.
class TDockableForm : public TdxBar_Form {
    Q_OBJECT
public:
    TDockableForm(QObject *owner, TSetTextEvent onSelect);

    // The call-back of the control that opened the pull-down.
    TSetTextEvent OnSelect;

    // Kind 2 is a pull-down place.
    virtual void SetPlaceKind(quint8 kind) {}
    virtual void SetMultiSelect(bool value) {}
    virtual bool GetMultiSelect() const { return false; }
    // Selects the first entry with this text.
    virtual void LocateText(const QString &text) {}
    virtual bool GetTextLocated() const { return false; }
    virtual void SetHotTrack(bool value) {}
    virtual bool GetHotTrack() const { return false; }
    // A single click picks; otherwise a double click.
    virtual void SetSelectOnClick(bool value) {}
    virtual bool GetSelectOnClick() const { return false; }
    // The host window closes after a pick.
    virtual void SetCloseOnSelect(bool value) {}
    virtual bool GetCloseOnSelect() const { return false; }

protected:
    // Hands a picked text to the call-back.
    void SelectText(const QString &text);
};

// A wrong owner for an owned form or its collection.
class EFormOwnerError : public Exception {
public:
    using Exception::Exception;
};

class TOwnedForm;
class TOwnedFormsCollection;

// A non-visual component whose forms are found by key and freed with it.
class TOwnedFormsComponent : public QObject {
    Q_OBJECT
public:
    explicit TOwnedFormsComponent(QObject *parent = nullptr);
    ~TOwnedFormsComponent() override;
    // The component's collection of forms; none in the base.
    virtual TOwnedFormsCollection *GetOwnedFormsCollection() { return nullptr; }
    TOwnedForm *FindForm(qint32 key);
    void FreeOwnedForms();

protected:
    // The collection a descendant creates on first need; its forms are freed with the component.
    std::unique_ptr<TOwnedFormsCollection> FOwnedForms;
};

// The forms of a component (not owned by the collection).
class TOwnedFormsCollection {
public:
    // Raises EFormOwnerError when component is not a TOwnedFormsComponent.
    explicit TOwnedFormsCollection(QObject *component);
    TOwnedFormsComponent *Component() const { return FComponent; }
    void AddForm(TOwnedForm *form);
    void RemoveForm(TOwnedForm *form);
    void RemoveByKey(qint32 key);
    TOwnedForm *FindByKey(qint32 key) const;
    void FreeForms();
    int Count() const { return int(FForms.size()); }
    TOwnedForm *Form(int index) const { return FForms.value(index); }
    bool Contains(const TOwnedForm *form) const;

private:
    friend class TOwnedForm;
    void Forget(TOwnedForm *form);
    TOwnedFormsComponent *FComponent;
    QList<QPointer<TOwnedForm>> FForms;
};

class TOwnedForm : public TdxBar_Form {
    Q_OBJECT
public:
    TOwnedForm(QObject *owner, qint32 key, QObject *ownerComponent);
    ~TOwnedForm() override;
    qint32 Key() const { return FKey; }
    TOwnedFormsComponent *OwnerComponent() const { return FOwnerComponent; }
    // Moves the form to another component's collection; raises EFormOwnerError for a component of
    // another class (the owner component is then unchanged).
    void SetOwnerComponent(QObject *value);

private:
    friend class TOwnedFormsCollection;
    qint32 FKey;
    QPointer<TOwnedFormsComponent> FOwnerComponent;
};
