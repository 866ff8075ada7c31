#pragma once
// Pull-down windows: small frameless windows that drop down under the control that asked for
// them and hand a pick back through a call-back. They keep their size in the settings when asked,
// close on Esc or when the user turns elsewhere, and free themselves when closed.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

// The base of the drop-down pick windows. It never takes the focus (the edit that opened it keeps
// typing); at most one is open (CurrentPullDown). An application event filter closes it on Esc, on
// a left click elsewhere, on the activation of another window and when the program loses the
// activation; it frees itself when closed, so callers keep QPointers.
class TPullDownForm : public TdxBar_Form {
    Q_OBJECT
public:
    // Closes the open pull-down first.
    explicit TPullDownForm(QObject *owner);
    // As above; with StoreSize the size comes from "Width" and "Height" under the settings key (the
    // owner's name when empty) and goes back there when the window goes. Placed under the owner;
    // the caller shows it.
    TPullDownForm(QObject *owner, TSetTextEvent onSetText, const QString &settingsKey, const QString &initialText,
                  bool storeSize);
    ~TPullDownForm() override;

    bool StoreSize = false;
    QString SettingsKey;
    QString InitialText;
    TSetTextEvent OnSetText;

    // The open pull-down, none when none.
    static TPullDownForm *CurrentPullDown();
    // Puts the window under its owner control.
    void PlaceUnderOwner();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void SetUpWindow();
};

class TDockableForm;
// Makes the form a pull-down place hosts: owner, pick call-back.
using TDockFormFactory = std::function<TDockableForm *(QObject *owner, TSetTextEvent onSelect)>;

// A pull-down window that hosts a dockable list form (made by a factory) and forwards the list
// settings to it. Unlike the base it takes the activation (its list needs the keys) and closes when it
// loses it or on Esc.
class TPullDownDockPlaceForm : public TdxBar_Form {
    Q_OBJECT
public:
    // Without a factory there is no docked form.
    TPullDownDockPlaceForm(QObject *owner, TSetTextEvent onSelect, const TDockFormFactory &dockForm,
                           const QString &settingsKey, const QString &initialText, bool storeSize);
    ~TPullDownDockPlaceForm() override;

    TDockableForm *DockedForm() const { return FDockedForm.data(); }
    bool StoreSize = false;
    QString SettingsKey;
    QString InitialText;
    TSetTextEvent OnSelect;

    // The control the docked form is embedded into: the window itself.
    virtual QWidget *GetDockHost() { return this; }
    // Forwarded to the docked form; without one the setters do nothing and the getters answer false.
    virtual void SetMultiSelect(bool value);
    virtual bool GetMultiSelect() const;
    virtual void LocateText(const QString &text);
    virtual bool GetTextLocated() const;
    virtual void SetHotTrack(bool value);
    virtual bool GetHotTrack() const;
    virtual void SetSelectOnClick(bool value);
    virtual bool GetSelectOnClick() const;
    virtual void SetCloseOnSelect(bool value);
    virtual bool GetCloseOnSelect() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TDockableForm> FDockedForm;
    bool FEmbedded = false;
};

// The size kept for a pull-down: the key (the owner's name when empty) and whether it is kept.
void ReadPullDownSize(QWidget &window, const QString &key, bool storeSize);
void WritePullDownSize(const QWidget &window, const QString &key, bool storeSize);
