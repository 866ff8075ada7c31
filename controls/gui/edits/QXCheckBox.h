#pragma once
// The program's own check box: a glyph from a strip of 14 looks (or two bitmaps of the user), a
// caption with inline markup on either side, exclusive grouping among siblings, a read-only mode.
#include <QImage>
#include <QWidget>
#include <functional>

enum class TQXCBAlignment : quint8 { taLeftJustify, taRightJustify };

// The strip of check-box looks: frames of the strip's height, four per style (unchecked,
// checked, unchecked disabled, checked disabled).
const QImage &CheckBoxStrip();
int CheckBoxStyleCount();

class TQXCustomExtCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit TQXCustomExtCheckBox(QWidget *parent = nullptr);
    ~TQXCustomExtCheckBox() override;

    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    int Style() const { return FStyle; }
    // Kept within 1 .. the number of looks of the strip.
    void SetStyle(int value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TQXCBAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TQXCBAlignment value);
    qint32 GroupIndex = 0;
    bool AllowAllUp = true;
    bool ReadOnly = false;
    void SetGlyphChecked(const QImage &glyph);
    void SetGlyphUnChecked(const QImage &glyph);
    qint32 Color = qint32(0xFF00000F);

    std::function<void(QObject *sender, bool checked)> OnChange;
    std::function<void(QObject *sender)> OnClick;

    // The user's click: toggles unless read-only, then OnClick and OnChange.
    virtual void Click();
    void AdjustSize();
    void UncheckGroup();
    // The frame of the strip drawn for the current state.
    int StripFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void GroupUncheck(qint32 groupIndex, QObject *sender);
    QSize GlyphSize() const;
    bool FChecked = false;
    bool FAutoSize = true;
    bool FHot = false;
    TQXCBAlignment FAlignment = TQXCBAlignment::taRightJustify;
    int FStyle = 3;
    QImage FGlyphChecked, FGlyphUnChecked;
    bool FClickEvent = true;
    QString FCaption;
};

class TQXExtCheckBox : public TQXCustomExtCheckBox {
    Q_OBJECT
public:
    explicit TQXExtCheckBox(QWidget *parent = nullptr);
};
