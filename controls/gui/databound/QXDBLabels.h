#pragma once
// The data-bound labels: a field's caption, its units, both, or its value in a display style
// (text, glyph, picture); and the label that keeps its own caption and only follows the field's
// visibility.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXControls.h"
#include "records/fields/QXFieldCore.h"

class TCustomQXField;

class TCustomDBCaptionLabel : public TQXLabel, public TDBDisplayBinding {
    Q_OBJECT
public:
    explicit TCustomDBCaptionLabel(QWidget *parent = nullptr);
    ~TCustomDBCaptionLabel() override;

    void UpdateControlState() override;

    // The field's text of the label; "??" at design time when there is nothing to show.
    QString GetLabelText() const override;
    // Resizes the label to its text when AutoSize is on.
    virtual void AdjustBounds();

    bool IsWindowed() const override { return false; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    // The label's text from its field.
    virtual QString FieldLabelText(TCustomQXField *field) const = 0;

private:
};

class TQXDBCaptionLabel : public TCustomDBCaptionLabel {
    Q_OBJECT
public:
    using TCustomDBCaptionLabel::TCustomDBCaptionLabel;

protected:
    QString FieldLabelText(TCustomQXField *field) const override;
};

class TQXDBUnitsLabel : public TCustomDBCaptionLabel {
    Q_OBJECT
public:
    using TCustomDBCaptionLabel::TCustomDBCaptionLabel;

protected:
    QString FieldLabelText(TCustomQXField *field) const override;
};

class TQXDBCaptionUnitsLabel : public TCustomDBCaptionLabel {
    Q_OBJECT
public:
    using TCustomDBCaptionLabel::TCustomDBCaptionLabel;
    QString UnitsSeparator() const { return FUnitsSeparator; }
    void SetUnitsSeparator(const QString &value);
    bool Loading = false;

protected:
    QString FieldLabelText(TCustomQXField *field) const override;

private:
    QString FUnitsSeparator = QStringLiteral(" ");
};

class TQXDBTextLabel : public TCustomDBCaptionLabel {
    Q_OBJECT
public:
    explicit TQXDBTextLabel(QWidget *parent = nullptr);

    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool value);
    // 0 or less: the picture's or glyph's own width.
    int PictureWidth = 0;
    bool Transparent = false;
    bool Loading = false;
    // Trunc(font size / 5) + 1 pixels between glyph and text.
    int GlyphSpacing() const;

    void UpdateControlState() override;
    void AdjustBounds() override;

protected:
    QString FieldLabelText(TCustomQXField *field) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The size the field's value needs in the label's font.
    QSize MeasureValue(TCustomQXField *field);
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaption;
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
};

// A label with a caption of its own that shows and hides with its field.
class TQXDBLabel : public TQXLabel, public TDBDisplayBinding {
    Q_OBJECT
public:
    // Hidden until bound (designing: shown).
    explicit TQXDBLabel(QWidget *parent = nullptr, bool designing = false);
    ~TQXDBLabel() override;

    void UpdateControlState() override;

    bool IsWindowed() const override { return false; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
};
