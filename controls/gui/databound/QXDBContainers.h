#pragma once
// The data-bound members that hold or decorate other controls: group box, panel, speed button,
// bitmap button, bevel, shape, notebook and image. They do not edit a value: they show and hide
// with their field, follow its enabled state and may take its caption and colours, so that a
// whole group of controls follows one field.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXControls.h"
#include "controls/gui/hints/QXShape.h"
#include "controls/gui/tabs/TabControls.h"

#include <QLabel>
#include <QPushButton>

class TCustomQXField;

// Members that may take the field's caption and follow its visibility (or keep their own).
class TDBCaptionBinding : public TDBDisplayBinding {
public:
    bool FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(bool value) { SetStateFlag(FFieldCaption, value); }
    bool VisibleAsField() const { return FVisibleAsField; }
    // Switched on, the member takes the field's visibility at once.
    void SetVisibleAsField(bool value);

protected:
    explicit TDBCaptionBinding(QWidget *control) : FControl(control) {}
    // Visibility and enabled state by the field: false when unbound (then shown and enabled while
    // designing, else hidden).
    bool ApplyFieldState(TCustomQXField *field);

private:
    QWidget *FControl;
    bool FFieldCaption = false;
    bool FVisibleAsField = true;
};

class TCustomQXDBGroupBox : public TQXGroupBox, public TDBCaptionBinding {
    Q_OBJECT
public:
    explicit TCustomQXDBGroupBox(QWidget *parent = nullptr);
    ~TCustomQXDBGroupBox() override;
    void UpdateControlState() override;

    bool IsGroupBox() const override { return true; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    bool event(QEvent *event) override;
};

class TQXDBGroupBox : public TCustomQXDBGroupBox {
    Q_OBJECT
public:
    using TCustomQXDBGroupBox::TCustomQXDBGroupBox;
};

class TCustomQXDBPanel : public TQXPanel, public TDBCaptionBinding {
    Q_OBJECT
public:
    explicit TCustomQXDBPanel(QWidget *parent = nullptr);
    ~TCustomQXDBPanel() override;
    void UpdateControlState() override;
    bool FieldColor() const { return FFieldColor; }
    void SetFieldColor(bool value);

    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    bool FFieldColor = false;
};

class TQXDBPanel : public TCustomQXDBPanel {
    Q_OBJECT
public:
    using TCustomQXDBPanel::TCustomQXDBPanel;
};

class TQXDBSpeedButton : public TQXSpeedButton, public TDBCaptionBinding {
    Q_OBJECT
public:
    explicit TQXDBSpeedButton(QWidget *parent = nullptr);
    ~TQXDBSpeedButton() override;
    void UpdateControlState() override;

    bool IsWindowed() const override { return false; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
};

class TQXDBBitBtn : public QPushButton, public TDBCaptionBinding {
    Q_OBJECT
public:
    explicit TQXDBBitBtn(QWidget *parent = nullptr);
    ~TQXDBBitBtn() override;
    void UpdateControlState() override;

    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
};

enum class TBevelShape : quint8 { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle : quint8 { bsLowered, bsRaised };

class TQXDBBevel : public QWidget, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBBevel(QWidget *parent = nullptr);
    ~TQXDBBevel() override;
    void UpdateControlState() override;
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle value);

    bool IsWindowed() const override { return false; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    TBevelShape FShape = TBevelShape::bsBox;
    TBevelStyle FStyle = TBevelStyle::bsLowered;
};

class TQXDBShape : public TQXShape, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBShape(QWidget *parent = nullptr);
    ~TQXDBShape() override;
    void UpdateControlState() override;

    bool IsWindowed() const override { return false; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    // Painted only when bound (or designing).
    void paintEvent(QPaintEvent *event) override;
};

class TQXDBNotebook : public TQXNotebook, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBNotebook(QWidget *parent = nullptr);
    ~TQXDBNotebook() override;
    void UpdateControlState() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
};

class TQXDBImage : public QLabel, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBImage(QWidget *parent = nullptr);
    ~TQXDBImage() override;
    void UpdateControlState() override;

    bool IsWindowed() const override { return false; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    bool event(QEvent *event) override;
};
