#pragma once
// The program's value edits: a one-line edit with one button at its right edge (a spin pair, a
// button with three dots or an arrow), help and pull-down actions, two ways of taking a picked
// text, a display of the value while not focused and a check on leaving that shows a wrong entry
// by the error colour and an explaining hint; and the multi-line memo of the same family.
#include "controls/ControlGlobals.h"
#include "records/fields/QXFieldCore.h" // TBtnStyle, TSetTextMode
#include "records/lookups/LookUp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <functional>

class QPainter;
class QPalette;
class QPixmap;
class TCustomLookUp;
class TLinesItem;
class TCustomQXEdit;

using TNotifyEvent = std::function<void(QObject *sender)>;
using TQXHelpEvent = std::function<void(QObject *sender, TSetTextEvent onSetText, const QString &text)>;
using TGetGlyphEvent = std::function<void(QObject *sender, QPixmap &glyph, bool &useDefaultProc)>;
using TGetPictureEvent = std::function<void(QObject *sender, TLinesItem *&picture, bool &useDefaultProc)>;

// The button at the right edge of an edit: it reports presses and, for a spin pair, the half.
class TQXEditButton : public QWidget {
    Q_OBJECT
public:
    explicit TQXEditButton(TCustomQXEdit *edit);
    // State bits: 1 pressed, 2 upper half pressed, 4 lower half pressed, 8 hot, 16 upper hot, 32 lower hot.
    quint8 State() const { return FState; }
    // The repeat timer of a spin pair (none before the first spin press).
    QTimer *RepeatTimer() const { return FRepeatTimer; }
    // One step of the repeat: the half under the pointer decides the direction.
    void RepeatTick();
    // The repeat step with the button state and the pointer (in button coordinates) of the tick;
    // false when the repeat ends.
    bool RepeatStep(bool held, const QPoint &pointer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void Step(bool upper);
    void UpdateHot(const QPoint &pos);
    TCustomQXEdit *FEdit;
    quint8 FState = 0;
    QTimer *FRepeatTimer = nullptr;
};

// The colour and the hint an edit or memo shows, and those it returns to when its error state is
// cleared.
class TEditLook {
public:
    explicit TEditLook(QWidget *widget) : FWidget(widget) {}

    qint32 Color() const { return FColor; }
    void SetColor(qint32 color);
    QString Hint() const { return FWidget->toolTip(); }
    void SetHint(const QString &text) { FWidget->setToolTip(text); }
    bool ShowHint = true;
    bool TextValid() const { return FTextValid; }
    void ClearErrorState();
    void SetSavedHint(const QString &text);
    void SetSavedColor(qint32 color);
    QString SavedHint() const { return FSavedHint; }
    qint32 SavedColor() const { return FSavedColor; }

protected:
    bool FTextValid = true;
    QString FSavedHint;

private:
    QWidget *FWidget;
    qint32 FColor = qint32(0xFF000005);
    qint32 FSavedColor = qint32(0xFF000005);
    bool FSavedShowHint = true;
};

// The two-pixel sunken border of a Windows edit in the palette's current colours, drawn as filled
// one-pixel bars.
void DrawSunkenEditFrame(QPainter &painter, const QRect &rect, const QPalette &palette);

class TCustomQXEdit : public QLineEdit, public TEditLook {
    Q_OBJECT
public:
    explicit TCustomQXEdit(QWidget *parent = nullptr);
    ~TCustomQXEdit() override;

    // ---- the questions about the value (neutral answers here)
    virtual void SetDisplayStyle(TDisplayStyle value);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    // The alignment of the display text: 0 left, 1 right, 2 centre.
    virtual void SetTextAlignment(int value);
    int TextAlignment() const { return FTextAlignment; }
    virtual QString GetErrorMsg() const { return {}; }
    virtual qint32 GetErrorColor() const { return 255; }
    virtual TBtnStyle GetBtnStyle() const { return TBtnStyle::btnsNo; }
    // The texts for false and true.
    virtual TTextBoolValues GetLogicalTexts() const;
    virtual TCustomLookUp *GetLookUp() const { return FLookUp.data(); }
    virtual void ShowHelp();
    // The pull-down action; x, y the screen position of the client origin, w, h the edit's size.
    virtual void SelectFromList(int x, int y, int w, int h);
    virtual void SetCat(QObject *cat) {}
    virtual QObject *GetCat() const;
    virtual void UpClick();
    virtual void DownClick();
    // The data kind of the value: 0 label, 1 string, 2-5 integers, 6 Boolean, 7 real, 10
    // calculated, 11 look-up, 12 three-state.
    virtual int GetValueKind() const { return 0; }
    virtual QString GetFieldCaption() const { return {}; }
    virtual bool GetRequired() const { return false; }
    virtual void SetRequired(bool) {}
    virtual QPixmap GetGlyph();
    virtual int GetLookUpIndex() const;
    virtual TLinesItem *GetPicture();
    virtual TSetTextMode GetSetTextMode() const { return TSetTextMode::stmReplace; }
    virtual void SetSetTextMode(TSetTextMode) {}
    virtual TReturnStr GetLookUpReturnStr() const { return TReturnStr::rsCaption; }
    virtual void SetLookUpReturnStr(TReturnStr) {}
    // Replaces the whole text by a picked text joined with its prefix.
    virtual void AfterSetText(QObject *sender, const QString &newText, const QString &textPrefix);
    // The text shown while not focused.
    virtual QString GetEditText() const { return text(); }

    // ---- set-text call-backs
    TSetTextEvent GetSetTextHandler();
    // Puts a picked text in at the caret (replacing the selection).
    void InsertText(QObject *sender, const QString &newText, const QString &textPrefix);

    // ---- other operations
    void Help() { ShowHelp(); }
    bool CanPullDown() const;
    void PullDownNow();
    QObject *GetVarCat() const;
    // The button exists: a style other than none on an edit that is not read-only.
    bool HasButton() const;
    TQXEditButton *Button() const { return FButton; }
    // Rebuilds the button after a change of style or read-only state.
    void UpdateButton();

    // ---- properties
    QPointer<QObject> LinkedComponent;
    bool OnlyLookUpText = false;
    int PictureWidth = 0;
    void SetLookUp(TCustomLookUp *lookUp) { FLookUp = lookUp; }
    bool AutoSelect = true;

    // ---- events
    TQXPullDownEvent OnPullDown;
    TGetGlyphEvent OnGetGlyph;
    TGetPictureEvent OnGetPicture;
    TQXHelpEvent OnHelp;
    TNotifyEvent OnAfterExit, OnUpClick, OnDownClick, OnAfterUpDownClick, OnChange, OnEnter, OnExit;

    // The leave check and the enter handling (run by the focus events).
    virtual void DoExit();
    virtual void DoEnter();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The text changed (control characters already replaced).
    virtual void Change();
    // Whether the numeric check still has to run after the leave check.
    bool FNumericCheckPending = false;
    // Set while the text is put in by the program (no OnChange, no user change).
    int FSettingText = 0;
    // Sets the text without changing Modified.
    void SetTextQuietly(const QString &text);
    void PlaceButton();
    // Runs the enter key's default-button handling.
    void ClickDefaultButton();

private:
    // A spin half: a beep when read-only, else the handler; then OnAfterUpDownClick.
    void StepClick(const TNotifyEvent &handler);
    void TextChanged();
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaption;
    int FTextAlignment = 0;
    QPointer<TCustomLookUp> FLookUp;
    TQXEditButton *FButton = nullptr;
    bool FSelectAllPending = false;
};

// An edit that answers the questions from its own published properties.
class TQXEdit : public TCustomQXEdit {
    Q_OBJECT
public:
    explicit TQXEdit(QWidget *parent = nullptr);
    QString ErrorMsg;
    qint32 ErrorColor = 255;
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnStyle value);
    bool Required = false;
    QPointer<QObject> Cat;
    TSetTextMode SetTextMode = TSetTextMode::stmReplace;
    TReturnStr LookUpReturnStr = TReturnStr::rsCaption;
    QPointer<QObject> ReplacerCat;

    QString GetErrorMsg() const override { return ErrorMsg; }
    qint32 GetErrorColor() const override { return ErrorColor; }
    TBtnStyle GetBtnStyle() const override { return FBtnStyle; }
    void SetCat(QObject *cat) override { Cat = cat; }
    QObject *GetCat() const override;
    int GetValueKind() const override { return 1; }
    bool GetRequired() const override { return Required; }
    void SetRequired(bool value) override { Required = value; }
    TSetTextMode GetSetTextMode() const override { return SetTextMode; }
    void SetSetTextMode(TSetTextMode value) override { SetTextMode = value; }
    TReturnStr GetLookUpReturnStr() const override { return LookUpReturnStr; }
    void SetLookUpReturnStr(TReturnStr value) override { LookUpReturnStr = value; }

private:
    TBtnStyle FBtnStyle = TBtnStyle::btnsNo;
};

// The multi-line member: help and pull-down events, set-text handlers and error display, no button.
class TQXCustomMemo : public QPlainTextEdit, public TEditLook {
    Q_OBJECT
public:
    explicit TQXCustomMemo(QWidget *parent = nullptr);
    ~TQXCustomMemo() override;

    virtual void ShowHelp();
    virtual void SelectFromList(int x, int y, int w, int h);
    virtual QString GetErrorMsg() const { return {}; }
    virtual qint32 GetErrorColor() const { return 255; }
    virtual TSetTextMode GetSetTextMode() const { return TSetTextMode::stmReplace; }
    virtual void SetSetTextMode(TSetTextMode) {}
    virtual void SetDisplayStyle(quint8 value);
    quint8 DisplayStyle() const { return FDisplayStyle; }
    virtual int GetValueKind() const { return 0; }
    virtual QString GetFieldCaption() const { return {}; }
    virtual bool GetRequired() const { return false; }
    virtual QString GetEditText() const { return toPlainText(); }

    TSetTextEvent GetSetTextHandler();
    void InsertText(QObject *sender, const QString &newText, const QString &textPrefix);
    void ReplaceText(QObject *sender, const QString &newText, const QString &textPrefix);
    void SetErrorHint();
    bool CheckRequiredText(bool showMessages);
    // 0 is no limit.
    int MaxLength = 0;

    TQXPullDownEvent OnPullDown;
    TQXHelpEvent OnHelp;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    quint8 FDisplayStyle = 0;
};

class TQXMemo : public TQXCustomMemo {
    Q_OBJECT
public:
    using TQXCustomMemo::TQXCustomMemo;
};

// Every character below U+0020 becomes a space.
QString ControlCharsToSpaces(const QString &text);
