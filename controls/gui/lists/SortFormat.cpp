/*
 * Builds a modal dialog from a list of item texts and turns the user's choice back into a 64-bit
 * value. The constructor makes check boxes for a bit mask in mode 0 and radio buttons for an index
 * otherwise, and the first show event runs LayOut, which sizes the window and hands the boxes to
 * PlaceBoxes. CloseQuery reads the widgets back into Value and FirstLineOnly when the result is
 * mrOk. InstallSortFormatDialog supplies the runner that joins and splits the two 32-bit halves
 * around such a dialog.
 */
#include "controls/gui/lists/SortFormat.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "records/viewformats/SortFormatDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace {

constexpr qint32 KSortKeyCaption = 3386;
constexpr qint32 KColumnsCaption = 3387;
constexpr qint32 KCancelCaption = 3378;
constexpr qint32 KHelpCaption = 3385;
constexpr qint64 KNoColumnWarning = 3205;
constexpr int KColumnsHelp = 62110;
constexpr int KSortHelp = 62100;
constexpr int KBottomHeight = 41;

// Item texts have the form "caption|hint" and are split at the first bar: "Name|Full name" gives
// "Name" here and "Full name" from AfterBar. Without a bar the whole text is the caption and the
// hint is empty.
QString BeforeBar(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.left(bar) : text;
}

QString AfterBar(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.mid(bar + 1) : QString();
}

// A lone "%" counts as an ordinary item, so callers may read the code letter at index 1 without a
// further length check.
bool IsCodeItem(const QString &item) { return item.size() >= 2 && item.startsWith(QLatin1Char('%')); }

} // namespace

TF_SortFormat::TF_SortFormat(QObject *owner, quint8 mode, bool firstLineOnly, qint64 value, const QStringList &items)
    : TdxBar_Form(owner)
    , Mode(mode)
    , Items(items)
    , Value(value)
    , FirstLineOnly(firstLineOnly)
{
    setObjectName(QStringLiteral("F_SortFormat"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(437, 324);
    RadioGroup = new QGroupBox(LoadNumberedText(KSortKeyCaption), this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    CheckBoxGroup = new QGroupBox(LoadNumberedText(KColumnsCaption), this);
    CheckBoxGroup->setObjectName(QStringLiteral("CheckBoxGroup"));
    CheckBoxGroup->hide();
    GB_FirstLineOnly = new QGroupBox(this);
    GB_FirstLineOnly->setObjectName(QStringLiteral("GB_FirstLineOnly"));
    GB_FirstLineOnly->hide();
    CB_FirstLineOnly = new QCheckBox(GB_FirstLineOnly);
    CB_FirstLineOnly->setObjectName(QStringLiteral("CB_FirstLineOnly"));
    GB_FirstLineOnly->setFixedHeight(fontMetrics().height() * 3);
    P_Bottom = new QWidget(this);
    P_Bottom->setObjectName(QStringLiteral("P_Bottom"));
    P_Bottom->setFixedHeight(KBottomHeight);
    P_Buttons = new QWidget(P_Bottom);
    P_Buttons->setObjectName(QStringLiteral("P_Buttons"));
    auto *buttons = new QHBoxLayout(P_Buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    Btn_OK = new QPushButton(QStringLiteral("OK"), P_Buttons);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(LoadNumberedText(KCancelCaption), P_Buttons);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Help = new QPushButton(LoadNumberedText(KHelpCaption), P_Buttons);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    for (QPushButton *button : {Btn_OK, Btn_Cancel, Btn_Help})
        buttons->addWidget(button);
    // LayOut centres this panel by its width and takes that as a minimum for the window, so the
    // panel must have its final size before the first layout.
    P_Buttons->adjustSize();
    connect(Btn_OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    // clicked comes from the user only, not from setChecked, so the constructor has to set the
    // enabled state of the column boxes itself further down.
    connect(CB_FirstLineOnly, &QCheckBox::clicked, this, [this] { CB_FirstLineOnlyClick(); });

    if (Mode == 0) {
        SetHelpContext(this, KColumnsHelp);
        RadioGroup->hide();
        CheckBoxGroup->show();
        for (const QString &item : Items) {
            if (IsCodeItem(item)) {
                GB_FirstLineOnly->show();
                CB_FirstLineOnly->setChecked(FirstLineOnly);
                // Skips the "%" and the letter: "%GTitle|Tip" leaves "Title|Tip", which becomes
                // the group box's title and tool tip. Any letter other than G describes the check
                // box instead.
                const QString rest = item.mid(2);
                if (item.at(1).toUpper() == QLatin1Char('G')) {
                    GB_FirstLineOnly->setTitle(BeforeBar(rest));
                    GB_FirstLineOnly->setToolTip(AfterBar(rest));
                } else {
                    CB_FirstLineOnly->setText(BeforeBar(rest));
                    CB_FirstLineOnly->setToolTip(AfterBar(rest));
                }
                // LayOut subtracts this count from the number of items, because code items take no
                // row among the boxes.
                ++CodeItems;
                continue;
            }
            auto *box = new QCheckBox(BeforeBar(item), CheckBoxGroup);
            box->setToolTip(AfterBar(item));
            // The bit number is the count of boxes made so far, not the item index, so code items
            // in between do not shift the mask. A Value of 5 checks the first and the third box.
            const int bit = int(CheckBoxes.size());
            // Bit 63 is the sign bit of qint64, so boxes from index 63 on start unchecked;
            // CloseQuery stops at the same limit.
            box->setChecked(bit < 63 && (Value & (qint64(1) << bit)) != 0);
            CheckBoxes.append(box);
        }
        // isVisibleTo is asked because the dialog itself is not shown yet, and isVisible would be
        // false for every child at this point.
        CheckBoxGroup->setEnabled(!(GB_FirstLineOnly->isVisibleTo(this) && CB_FirstLineOnly->isChecked()));
    } else {
        SetHelpContext(this, KSortHelp);
        for (const QString &item : Items) {
            auto *button = new QRadioButton(BeforeBar(item), RadioGroup);
            button->setToolTip(AfterBar(item));
            RadioButtons.append(button);
        }
        // A Value outside the list, such as the -1 that CloseQuery stores when nothing is chosen,
        // leaves all radio buttons unchecked.
        if (Value >= 0 && Value < RadioButtons.size())
            RadioButtons[int(Value)]->setChecked(true);
    }
}

void TF_SortFormat::PlaceBoxes(QGroupBox *group, const QList<QWidget *> &boxes, int columns)
{
    // Column by column, as many rows as the longer column needs.
    const int count = int(boxes.size());
    // Rounds up, so five boxes in two columns need (5 + 1) / 2 = 3 rows: indexes 0 to 2 fill the
    // first column, 3 and 4 the second. At least one row is kept, since the pitch is divided by
    // it.
    const int rows = qMax(1, (count + columns - 1) / columns);
    const int top = fontMetrics().height() + 4;
    const int columnWidth = qMax(1, (group->width() - 16) / columns);
    const int pitch = qMax(1, (group->height() - top - 4) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        // A box is never taller than the pitch, so rows do not overlap when the layout had to be
        // squeezed.
        boxes[i]->setGeometry(8 + column * columnWidth, top + row * pitch, columnWidth - 4, qMin(pitch, boxes[i]->sizeHint().height()));
    }
}

void TF_SortFormat::LayOut(int screenHeight)
{
    const QFontMetrics metrics = fontMetrics();
    const int th = metrics.boundingRect(QStringLiteral("Wj")).height();
    const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const bool firstLine = GB_FirstLineOnly->isVisibleTo(this);
    // f is both the row height in units of th and the height-to-width ratio above which a second
    // column is used.
    double f = 1.5;
    int n = int(Items.size()) - CodeItems;
    int w1 = 32, w2 = 32;
    for (const QString &item : Items) {
        if (IsCodeItem(item))
            w2 = qMax(w2, metrics.horizontalAdvance(BeforeBar(item.mid(2))) + 32);
        else
            w1 = qMax(w1, metrics.horizontalAdvance(BeforeBar(item)) + 32);
    }
    int height = 0, width = 0;
    // The first run uses the comfortable spacing; a second one follows only if the result is too
    // tall for the screen.
    for (int run = 0; run < 2; ++run) {
        height = int(std::nearbyint((n + 1) * f * th)) + P_Bottom->height();
        int w = w1 + 16;
        FColumns = 1;
        // With th 16, five items and w 116, one column is 6 * 24 + 41 = 185 high; 185 / 116 is
        // about 1.59, above 1.5, so two columns are taken. Three rows then give 4 * 24 + 41 + 16 =
        // 153, and the width becomes 2 * 116 + 16 = 248.
        if (double(height) / w > f) {
            FColumns = 2;
            const int rows = (n + 1) / 2;
            height = int(std::nearbyint((rows + 1) * f * th)) + P_Bottom->height() + th;
            w = 2 * w + 16;
        }
        const int buttonsWidth = P_Buttons->width() + 16;
        width = qMax(qMax(w, buttonsWidth), w2 + 24);
        if (firstLine)
            height += GB_FirstLineOnly->height() + 8;
        // The window's outer height: the caption and the frame come on top.
        height += captionHeight + 8;
        // Shrinks the spacing in proportion to the excess over 80 percent of the screen: at screen
        // height 1000 and height 1200, f falls from 1.5 to 1.0. The second run is final, even if
        // its height is still above the limit.
        if (run == 0 && height > 0.8 * screenHeight)
            f = f * 0.8 * screenHeight / height;
        else
            break;
    }
    // resize takes the size without the window frame, so the part added for caption and frame
    // comes off again.
    const int clientHeight = height - captionHeight - 8;
    resize(width, clientHeight);
    P_Bottom->setGeometry(0, clientHeight - P_Bottom->height(), width, P_Bottom->height());
    P_Buttons->move((width - P_Buttons->width()) / 2, (P_Bottom->height() - P_Buttons->height()) / 2);
    int top = 4;
    if (firstLine) {
        GB_FirstLineOnly->setGeometry(4, 4, width - 8, GB_FirstLineOnly->height());
        CB_FirstLineOnly->setGeometry(8, metrics.height(), width - 8 - 16, CB_FirstLineOnly->sizeHint().height());
        top = GB_FirstLineOnly->geometry().bottom() + 1 + 8;
    }
    const int bottom = P_Bottom->y() - 3;
    // Both groups get the same rectangle, as only one of them is shown. This has to precede
    // PlaceBoxes, which divides up the group's width and height.
    for (QGroupBox *group : {RadioGroup, CheckBoxGroup})
        group->setGeometry(4, top, width - 8, qMax(0, bottom - top));
    QList<QWidget *> boxes;
    if (Mode == 0)
        for (QCheckBox *box : std::as_const(CheckBoxes))
            boxes.append(box);
    else
        for (QRadioButton *button : std::as_const(RadioButtons))
            boxes.append(button);
    PlaceBoxes(Mode == 0 ? CheckBoxGroup : RadioGroup, boxes, FColumns);
}

void TF_SortFormat::showEvent(QShowEvent *event)
{
    // Laid out once, at the first show, so showing the dialog again keeps the size it has by then.
    if (!FLaidOut) {
        FLaidOut = true;
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        LayOut(screen ? screen->availableGeometry().height() : 768);
    }
    TdxBar_Form::showEvent(event);
}

void TF_SortFormat::CB_FirstLineOnlyClick() { CheckBoxGroup->setEnabled(!CB_FirstLineOnly->isChecked()); }

bool TF_SortFormat::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    if (Mode == 1) {
        // Stays -1 if no button is checked; the dialog still closes with OK in that case.
        Value = -1;
        for (int i = 0; i < RadioButtons.size(); ++i)
            if (RadioButtons[i]->isChecked())
                Value = i;
        return true;
    }
    qint64 mask = 0;
    for (int i = 0; i < CheckBoxes.size() && i < 63; ++i)
        if (CheckBoxes[i]->isChecked())
            mask |= qint64(1) << i;
    if (mask == 0) {
        WarningBox(KNoColumnWarning);
        // Clears the OK result so that it does not linger while the dialog stays open. Value and
        // FirstLineOnly are not touched on this path.
        SetModalResult(0);
        return false;
    }
    Value = mask;
    // Without a switch on show, FirstLineOnly keeps what the constructor was given.
    if (GB_FirstLineOnly->isVisibleTo(this))
        FirstLineOnly = CB_FirstLineOnly->isChecked();
    return true;
}

void InstallSortFormatDialog()
{
    SortFormatDialogRunner() = [](const TSortFormatRequest &request, quint32 &low, quint32 &high) {
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. A high half of 2 with a low half of 0 is bit 33, the box with index 33.
        const qint64 value = qint64((quint64(request.ValueHigh) << 32) | request.ValueLow);
        TF_SortFormat dialog(nullptr, request.Mode, request.FirstLineOnly, value, request.Items);
        dialog.setWindowTitle(request.Caption);
        // On any other result the caller's low, high and first-line flag keep their old contents.
        if (dialog.ShowModal() != mrOk)
            return false;
        low = quint32(quint64(dialog.Value));
        high = quint32(quint64(dialog.Value) >> 32);
        // The caller may pass no place for the flag.
        if (request.FirstLineOnlyResult)
            *request.FirstLineOnlyResult = dialog.FirstLineOnly;
        return true;
    };
}
