/*
 * Finds the catalogue item a field points to and paints its block drawing, scaled to fit inside
 * the margin. Field and source changes lead to RefreshPicture, which searches once to settle the
 * hint, FHasPicture and, with HideIfEmpty, the visibility; painting then runs the same FindPicture
 * again for the drawing itself. An item that is no block lends its description as the hint and its
 * picture item as the drawing.
 */
#include "controls/gui/databound/QXDBPictureWnd.h"

#include "controls/DrawingServices.h"
#include "lib/items/DatObject.h"
#include "lib/items/LinesItem.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/FieldCatalogue.h"

#include <QPainter>

namespace {
// The field's hint as the window shows it: from the second of two "¤" on, up to the first CR.
QString WindowHint(QString hint)
{
    // One of the two marks is kept: in "ab¤¤cd\rx" they start at 2, three characters go, and the
    // cut at the CR leaves "¤cd".
    const qsizetype marks = hint.indexOf(QStringLiteral("¤¤"));
    if (marks >= 0)
        hint.remove(0, marks + 1);
    const qsizetype cr = hint.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        hint.truncate(cr);
    return hint;
}

TDatObjectWithCatItemsReferences *FindInChain(TFieldCatalogue *cat, const QString &symbol)
{
    if (!cat || symbol.trimmed().isEmpty())
        return nullptr;
    // The user's catalogue linked after the standard one is searched first.
    if (TFieldCatalogue *next = cat->GetNextCat())
        if (TDatObjectWithCatItemsReferences *item = next->FindByDisplaySymbol(symbol, false))
            return item;
    return cat->FindByDisplaySymbol(symbol, false);
}
} // namespace

TQXDBPictureWnd::TQXDBPictureWnd(QWidget *parent) : QWidget(parent) {}

TQXDBPictureWnd::~TQXDBPictureWnd() = default;

void TQXDBPictureWnd::SetPictureSymbolSource(TPictureSymbolSource value)
{
    if (value == FPictureSymbolSource)
        return;
    FPictureSymbolSource = value;
    RefreshPicture();
}

void TQXDBPictureWnd::UpdateFromField()
{
    if (TCustomQXField *field = GetField()) {
        setVisible(FieldControlVisible(field));
        setEnabled(field->GetEnabled());
        setToolTip(WindowHint(field->GetHint()));
    } else if (Designing) {
        setVisible(true);
        setEnabled(true);
    } else {
        setVisible(false);
    }
    // Has to come after the hint and visibility set above, because it may override both: no
    // picture clears the hint and, with HideIfEmpty, hides the window.
    RefreshPicture();
    update();
}

void TQXDBPictureWnd::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (field) {
        if (VisibleAsField)
            setVisible(field->GetVisible());
        setEnabled(field->GetEnabled());
    } else {
        if (VisibleAsField)
            setVisible(true);
        setEnabled(true);
    }
    update();
}

TLinesItem *TQXDBPictureWnd::FindPicture(QString *description, bool *foundOther) const
{
    TCustomQXField *field = GetField();
    if (!field)
        return nullptr;
    TFieldCatalogue *cat = field->GetPictureCat();
    // Only the hint source can do without the field's catalogue, as the drawing services resolve
    // the hint themselves.
    if (FPictureSymbolSource != TPictureSymbolSource::pss_Hint && !cat)
        return nullptr;
    TLinesItem *item = nullptr;
    switch (FPictureSymbolSource) {
    case TPictureSymbolSource::pss_Hint: {
        double scale = 1;
        DrawingServices().FindHintPictureCatItem(field->GetHint(), item, scale);
        break;
    }
    case TPictureSymbolSource::pss_Name: item = FindInChain(cat, field->objectName()); break;
    default: {
        const QString shown = field->GetDisplayText();
        if (shown.trimmed().isEmpty())
            return nullptr;
        // The field's stored text is tried first and its displayed text second. A blank displayed
        // text has already ended the search, even if the stored text is not blank.
        item = FindInChain(cat, field->GetText());
        if (!item)
            item = FindInChain(cat, shown);
        break;
    }
    }
    if (!item)
        return nullptr;
    if (DrawingServices().IsBlockItem(item))
        return item;
    // Another item shows its description and the drawing of the item that draws it.
    if (foundOther)
        *foundOther = true;
    if (description)
        if (auto *catItem = dynamic_cast<TDatObjectWithCatItemsReferences *>(item))
            *description = catItem->GetDescription();
    // One step only: the picture item must itself be a block. If it is not, the result is null
    // although foundOther is already true.
    TLinesItem *picture = item->GetPictureItem();
    return picture && DrawingServices().IsBlockItem(picture) ? picture : nullptr;
}

void TQXDBPictureWnd::RefreshPicture()
{
    QString description;
    bool foundOther = false;
    FHasPicture = FindPicture(&description, &foundOther) != nullptr;
    if (foundOther)
        setToolTip(description);
    // Comes after the description is set, so an item with a description but no drawable picture
    // ends up without a hint.
    if (!FHasPicture)
        setToolTip(QString());
    if (HideIfEmpty) {
        TCustomQXField *field = GetField();
        if (!FHasPicture)
            setVisible(false);
        else
            setVisible(VisibleAsField && field ? field->GetVisible() : true);
    }
    update();
}

void TQXDBPictureWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (BorderColor.isValid()) {
        painter.setPen(BorderColor);
        // A one-pixel pen draws on the far edges of the rectangle, so it is made one pixel smaller
        // to keep the right and bottom lines inside the window.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    TLinesItem *picture = FindPicture(nullptr, nullptr);
    if (!picture)
        return;
    // With a margin of 10, a window 20 pixels wide leaves a width of 0 and only the background and
    // border are painted.
    const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    if (area.isEmpty())
        return;
    DrawingServices().DrawBlockItem(picture, painter, DrawingServices().FitRectToBlock(picture, area));
}
