/*
 * Creates push buttons from numeric codes and lays them out as a row or column inside a parent
 * widget. A code is turned into a caption by a replaceable look-up or, without one, by a built-in
 * table, and is kept on the button as its "Tag" property, where ButtonTag reads it back. Adding,
 * measuring and placing are separate steps, so a caller can add several buttons, size the parent
 * from GetTotalSize and call Arrange last.
 */
#include "controls/gui/dialogs/SystemButtons.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextMarkup.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace {

struct TStandardButton {
    int Code;
    const char *Caption;
};

// In the look-up's order.
constexpr TStandardButton StandardButtons[] = {
    {8, "Schließen"},    {1, "OK"},         {6, "Ja"},           {14, "Ja für alle"},    {10, "Überspringen"},
    {11, "Alle überspringen"}, {5, "Ignorieren"}, {12, "Alle Ignorieren"}, {4, "Wiederholen"}, {3, "Unterbrechen"},
    {2, "Abbrechen"},    {7, "Nein"},       {13, "Nein für alle"}, {9, "Hilfe"},
};

} // namespace

// Returns the stored function itself, so callers can assign a source; it starts unset.
std::function<const TCustomLookUp *()> &StandardButtonsLookUp()
{
    static std::function<const TCustomLookUp *()> source;
    return source;
}

bool LUp_StandartBtnCaption(int code, QString &caption)
{
    if (const auto &source = StandardButtonsLookUp()) {
        if (const TCustomLookUp *lookUp = source()) {
            // Once a look-up is supplied it decides alone: a code it lacks fails without trying
            // the table. The table serves only when there is no source or the source returns null.
            const TCustomLookUpItem *item = lookUp->FindItemById(code);
            if (!item)
                return false;
            caption = item->GetCaption();
            return true;
        }
    }
    for (const TStandardButton &b : StandardButtons) {
        if (b.Code == code) {
            caption = QString::fromUtf8(b.Caption);
            return true;
        }
    }
    return false;
}

// Gives 0 for a null button and for one without the property.
int ButtonTag(const QWidget *button) { return button ? button->property("Tag").toInt() : 0; }

TSystemButtonsCreator::TSystemButtonsCreator(QWidget *owner, QWidget *parent)
    : FOwner(owner ? owner : parent), FParent(parent)
{
}

QPushButton *TSystemButtonsCreator::AddButton(int code, bool arrange, const TClickHandler &handler)
{
    QString caption;
    // An unknown code creates no button, so there may be fewer buttons than codes.
    if (!LUp_StandartBtnCaption(code, caption) || !FParent)
        return nullptr;
    auto *button = new QPushButton(caption, FParent);
    button->setToolTip(caption);
    button->setProperty("Tag", code);
    button->setAutoDefault(true);  // Enter presses the focused button
    // The button is also the connection's context, so the stored handler goes away with it.
    if (handler)
        QObject::connect(button, &QPushButton::clicked, button, [handler, button] { handler(button); });
    QPixmap device(1, 1);
    QPainter painter(&device);
    painter.setFont(button->font());
    const int textWidth = MarkupTextWidth(painter, caption);
    painter.end();
    // Adds 24 to the text width, rounds down to tens and keeps at least 70: text of 61 gives 85,
    // so 80; text of 40 gives 64, then 60, so 70. At least 15 pixels remain beside the text.
    const int width = qMax(70, (24 + textWidth) / 10 * 10);
    button->resize(width, button->sizeHint().height());
    button->show();
    FButtons.append(button);
    if (arrange)
        Arrange();
    return button;
}

void TSystemButtonsCreator::AddStandardButtons(quint32 kind, bool arrange, const TClickHandler &handler)
{
    AddButtons(StandardButtonCodes(kind), arrange, handler);
}

void TSystemButtonsCreator::AddButtons(const QList<int> &codes, bool arrange, const TClickHandler &handler)
{
    // Placing waits until all buttons exist, so the row is laid out once.
    for (int code : codes)
        AddButton(code, false, handler);
    if (arrange)
        Arrange();
}

void TSystemButtonsCreator::SetHorzAlignment(int alignment)
{
    if (alignment == FHorzAlignment)
        return;
    FHorzAlignment = alignment;
    Arrange();
}

void TSystemButtonsCreator::SetVertAlignment(int alignment)
{
    if (alignment == FVertAlignment)
        return;
    FVertAlignment = alignment;
    Arrange();
}

// Not a pure query: it drops buttons deleted elsewhere and, with EqualSize, resizes the rest to
// the largest width and height before summing. Widths 70, 80 and 70 then give 240 plus two gaps.
// Margins are not included.
QSize TSystemButtonsCreator::GetTotalSize()
{
    FButtons.removeIf([](const QPointer<QPushButton> &b) { return b.isNull(); });
    if (FButtons.isEmpty())
        return QSize(0, 0);
    int maxW = 0, maxH = 0;
    for (QPushButton *b : std::as_const(FButtons)) {
        maxW = qMax(maxW, b->width());
        maxH = qMax(maxH, b->height());
    }
    if (EqualSize) {
        for (QPushButton *b : std::as_const(FButtons))
            b->resize(maxW, maxH);
    }
    int sumW = 0, sumH = 0;
    for (QPushButton *b : std::as_const(FButtons)) {
        sumW += b->width();
        sumH += b->height();
    }
    const int gaps = int(FButtons.size() - 1) * Spacing;
    return Vertical ? QSize(maxW, sumH + gaps) : QSize(sumW + gaps, maxH);
}

void TSystemButtonsCreator::Arrange()
{
    // Must come first, as it removes dead entries and settles the sizes used below.
    const QSize total = GetTotalSize();
    if (FButtons.isEmpty() || !FParent)
        return;
    auto place = [this](int alignment, int client, int size) {
        // 2 centres, 3 aligns to the far edge, other values to the near edge. Centring 250 in 401
        // gives 75.5, rounded to 76.
        switch (alignment) {
        case 2:
            return int(std::nearbyint((client - size) / 2.0));
        case 3:
            return client - size - Margin;
        default:
            return Margin;
        }
    };
    const QRect client = FParent->contentsRect();
    int x = place(FHorzAlignment, client.width(), total.width());
    int y = place(FVertAlignment, client.height(), total.height());
    for (QPushButton *b : std::as_const(FButtons)) {
        b->move(x, y);
        if (Vertical)
            y += b->height() + Spacing;
        else
            x += b->width() + Spacing;
    }
}
