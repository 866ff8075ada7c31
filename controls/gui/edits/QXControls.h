#pragma once
// The standard controls with the program's common behaviour: captions and items drawn with
// inline markup, hints that follow the program-wide switch, F1 help from the hint, a flat
// selection look for lists, a required-choice check and the shared pop-up menus.
#include "platform/ControlStyle.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QFrame>
#include <functional>

enum class TQXItemStyle : quint8 { isDefault, isStand, isFlat };
enum class TAddDotsStyle : quint8 { adsNo, adsDots };
enum class TSpeedButtonPaintMode : quint8 { sbpm_Standard, sbpm_FlatWithBorder };
enum class TControlEventType : quint8 { cet_Show, cet_Hide, cet_Free, cet_Click };
using TControlEvent = std::function<void(QObject *sender, TControlEventType event)>;


class TQXPanel : public QFrame, public TControlStyleListener {
    Q_OBJECT
public:
    explicit TQXPanel(QWidget *parent = nullptr);
    ~TQXPanel() override;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    // The style whose colour and font the panel takes (not owned; none by default). A new style
    // is followed: the panel takes its colour and font now and whenever it changes.
    TControlStyle *Style() const { return FStyle; }
    void SetStyle(TControlStyle *value);
    // The panel's background colour.
    QColor Color() const { return palette().color(QPalette::Window); }
    void SetColor(const QColor &value);
    // 0 none, 1 lowered, 2 raised.
    int BevelOuter = 2;
    int BevelInner = 0;
    int BevelWidth = 1;
    int BorderWidth = 0;
    Qt::Alignment Alignment = Qt::AlignHCenter;

    void StyleChanged(TControlStyle *style) override;
    void StyleRemoved(TControlStyle *style) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void TakeStyle();
    QString FCaption;
    TControlStyle *FStyle = nullptr;
};

class TQXGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TQXGroupBox(QWidget *parent = nullptr);
    ~TQXGroupBox() override;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FCaption;
};

class TQXLabel : public QLabel {
    Q_OBJECT
public:
    explicit TQXLabel(QWidget *parent = nullptr);
    ~TQXLabel() override;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    // The text the label shows (its caption here; bound labels take it from their field).
    virtual QString GetLabelText() const { return FCaption; }
    double LineSpaceing() const { return FLineSpaceing; }
    // Values not above 0 become 1, values below 0.1 become 0.1.
    void SetLineSpaceing(double value);
    TAddDotsStyle AddDotsStyle() const { return FAddDotsStyle; }
    void SetAddDotsStyle(TAddDotsStyle value);
    bool AutoSize = true;
    // 0 left, 1 right, 2 centre.
    int TextAlignment = 0;
    bool WordWrap = false;
    // The offset by which raised markup moves the text down (undefined until first measured).
    qint32 VerticalOffset() const { return FVerticalOffset; }
    // The size the text needs (measures once for the offset).
    QSize MeasureText();
    // The ends of the leader line for a text drawn in rect; empty when there is none.
    QLine DotsLine(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    QString FCaption;
    double FLineSpaceing = 1.0;
    TAddDotsStyle FAddDotsStyle = TAddDotsStyle::adsNo;
    qint32 FVerticalOffset = qint32(0x80000001);
    // The last measure and what it was taken of: layouts ask for the size hint again and again.
    struct TMeasure {
        QString Text;
        QFont Font;
        int Width = 0;
        quint32 Flags = 0;
        double LineSpacing = 0;
        int Alignment = 0;
        bool Enabled = true;
        QSize Size;
        qint32 Top = 0;
        bool Valid = false;
        bool operator==(const TMeasure &other) const
        {
            return Text == other.Text && Font == other.Font && Width == other.Width && Flags == other.Flags &&
                   LineSpacing == other.LineSpacing && Alignment == other.Alignment && Enabled == other.Enabled;
        }
    };
    TMeasure FMeasure;
};

// Draws list and combo items with markup in the flat or standard selection look.
class TQXItemDelegate : public QStyledItemDelegate {
public:
    TQXItemDelegate(QObject *parent, std::function<bool()> isFlat) : QStyledItemDelegate(parent), FIsFlat(std::move(isFlat)) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<bool()> FIsFlat;
};

class TQXListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TQXListBox(QWidget *parent = nullptr);
    ~TQXListBox() override;
    TQXItemStyle StyleEx() const { return FStyleEx; }
    void SetStyleEx(TQXItemStyle value);
    // isFlat: flat; isStand: standard; isDefault: the program-wide flat look.
    bool IsFlat() const;
    bool HasMultiSelection() const;
    bool CheckRequired(bool showMessages);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TQXItemStyle FStyleEx = TQXItemStyle::isDefault;
};

class TQXComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TQXComboBox(QWidget *parent = nullptr);
    ~TQXComboBox() override;
    bool ReadOnly() const { return FReadOnly; }
    // Setting it also disables the combo box; clearing it does not enable it again.
    void SetReadOnly(bool value);
    bool IsEditable() const { return !FReadOnly && isEnabled(); }
    bool UserChanged = false;
    bool HintHelpOnF1 = true;
    quint8 BorderStyle = 1;
    int DropDownCount = 8;
    TQXItemStyle StyleEx() const { return FStyleEx; }
    void SetStyleEx(TQXItemStyle value);
    bool IsFlat() const;
    bool CheckRequired(bool showMessages);
    // After loading from a design: a drop-down count not above 0 becomes 8.
    void Loaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool FReadOnly = false;
    TQXItemStyle FStyleEx = TQXItemStyle::isDefault;
};

class TQXSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TQXSpeedButton(QWidget *parent = nullptr);
    ~TQXSpeedButton() override;
    TControlEvent OnControlEvent;
    TSpeedButtonPaintMode PaintMode() const { return FPaintMode; }
    void SetPaintMode(TSpeedButtonPaintMode value);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TSpeedButtonPaintMode FPaintMode = TSpeedButtonPaintMode::sbpm_Standard;
};

// A required choice: true when a line is chosen; else false, after the "field empty" message
// (when messages are shown) and the focus on the control.
bool RequiredChoice(QWidget *control, int itemIndex, bool showMessages);
