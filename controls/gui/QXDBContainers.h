#pragma once
// The data-bound members that hold or decorate other controls: group box, panel, speed button,
// bitmap button, bevel, shape, notebook and image. They do not edit a value: they show and hide
// with their field, follow its enabled state and may take its caption and colours, so that a
// whole group of controls follows one field.
#include "controls/DBControlProtocol.h"
#include "controls/gui/QXControls.h"
#include "controls/gui/QXShape.h"
#include "controls/gui/TabControls.h"
#include "records/QXDBControl.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class TCustomQXField;

// The binding all these members share.
class TDBDisplayBinding {
public:
    TQXField0 *BoundComponent() const { return FBound.data(); }
    TCustomQXField *GetField() const { return ResolveDBField(FBound.data(), TDBFieldClass::AnyField); }

protected:
    QPointer<TQXField0> FBound;
};

class TCustomQXDBGroupBox : public TQXGroupBox, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TCustomQXDBGroupBox(QWidget *parent = nullptr);
    ~TCustomQXDBGroupBox() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(bool value);
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool IsGroupBox() const override { return true; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    bool event(QEvent *event) override;

private:
    bool FFieldCaption = false;
};

class TQXDBGroupBox : public TCustomQXDBGroupBox {
    Q_OBJECT
public:
    using TCustomQXDBGroupBox::TCustomQXDBGroupBox;
};

class TCustomQXDBPanel : public TQXPanel, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TCustomQXDBPanel(QWidget *parent = nullptr);
    ~TCustomQXDBPanel() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(bool value);
    bool FieldColor() const { return FFieldColor; }
    void SetFieldColor(bool value);
    bool VisibleAsField() const { return FVisibleAsField; }
    void SetVisibleAsField(bool value);
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool FocusOnPage() override;

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    bool FFieldCaption = false;
    bool FFieldColor = false;
    bool FVisibleAsField = true;
};

class TQXDBPanel : public TCustomQXDBPanel {
    Q_OBJECT
public:
    using TCustomQXDBPanel::TCustomQXDBPanel;
};

class TQXDBSpeedButton : public TQXSpeedButton, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBSpeedButton(QWidget *parent = nullptr);
    ~TQXDBSpeedButton() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(bool value);
    bool VisibleAsField() const { return FVisibleAsField; }
    void SetVisibleAsField(bool value);
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool IsWindowed() const override { return false; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    bool FFieldCaption = false;
    bool FVisibleAsField = true;
};

class TQXDBBitBtn : public QPushButton, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBBitBtn(QWidget *parent = nullptr);
    ~TQXDBBitBtn() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(bool value);
    bool VisibleAsField() const { return FVisibleAsField; }
    void SetVisibleAsField(bool value);
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool FocusOnPage() override;

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    bool FFieldCaption = false;
    bool FVisibleAsField = true;
};

enum class TBevelShape : quint8 { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle : quint8 { bsLowered, bsRaised };

class TQXDBBevel : public QWidget, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBBevel(QWidget *parent = nullptr);
    ~TQXDBBevel() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle value);
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool IsWindowed() const override { return false; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    TBevelShape FShape = TBevelShape::bsBox;
    TBevelStyle FStyle = TBevelStyle::bsLowered;
};

class TQXDBShape : public TQXShape, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBShape(QWidget *parent = nullptr);
    ~TQXDBShape() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool IsWindowed() const override { return false; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    // Painted only when bound (or designing).
    void paintEvent(QPaintEvent *event) override;
};

class TQXDBNotebook : public TQXNotebook, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBNotebook(QWidget *parent = nullptr);
    ~TQXDBNotebook() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
};

class TQXDBImage : public QLabel, public TQXDBControl, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TQXDBImage(QWidget *parent = nullptr);
    ~TQXDBImage() override;
    void SetBoundField(TQXField0 *component);
    void UpdateControlState();
    bool Designing = false;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }
    bool IsWindowed() const override { return false; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateControlState();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    bool event(QEvent *event) override;
};
