/*
 * Fills the two filter combos and passes each selection on to the bound list and tree models.
 * Loading a catalogue or restriction refills the entries, applies the selection at once and then
 * updates the "all" control. The types combo also passes its set of chosen types to the producer
 * combo, which refills from it. The producer combo keeps only a plain pointer to that set, so the
 * types combo must outlive its use there.
 */
#include "catalogue/gui/CatFilterCombos.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatListModel.h"
#include "lib/collections/IntSets.h"

#include <QAbstractButton>
#include <QKeyEvent>

// ------------------------------------------------------------------ TProdComboBox

TProdComboBox::TProdComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { OnActivated(); });
}

TProdComboBox::~TProdComboBox() = default;

void TProdComboBox::SetCat(TCustomCat *cat)
{
    if (cat == FCat)
        return;
    FCat = cat;
    // FillItems is virtual, so this setter loads producers here and types in TTypesComboBox.
    FillItems();
}

void TProdComboBox::SetTypeRestriction(const TIntSet *types)
{
    // Compares addresses, not contents: a set changed in place counts as the same restriction and
    // causes no refill.
    if (types == FRestriction)
        return;
    FRestriction = types;
    FillItems();
}

void TProdComboBox::SetAllItemsControl(QAbstractButton *control)
{
    if (control == FAllControl)
        return;
    // Without this the former control's click would still reset this combo.
    if (FAllControl)
        disconnect(FAllControl, nullptr, this, nullptr);
    FAllControl = control;
    if (control)
        connect(control, &QAbstractButton::clicked, this, [this] { OnAllClicked(); });
    UpdateAllItemsControl();
}

void TProdComboBox::FillItems()
{
    clear();
    for (const QString &entry : CatProducerEntries(FCat, FRestriction)) {
        // Only the display name before a TAB is shown; the whole text filters.
        addItem(entry.section(QLatin1Char('\t'), 0, 0), entry);
    }
    ApplySelection();
    UpdateAllItemsControl();
}

void TProdComboBox::ClampSelection()
{
    if (count() == 0)
        return;
    if (currentIndex() < 0)
        setCurrentIndex(0);
    else if (currentIndex() >= count())
        setCurrentIndex(count() - 1);
}

void TProdComboBox::ApplySelection()
{
    ClampSelection();
    const QString text = currentData().toString();
    if (TCatListModel *list = FListModel) {
        list->SetTypeFilter(FRestriction);
        list->SetProducerFilter(text);
    }
    if (TCatTreeModel *tree = FTreeModel) {
        tree->SetTypeFilter(FRestriction);
        tree->SetProducerFilter(text);
    }
}

void TProdComboBox::UpdateAllItemsControl()
{
    // Index 0 is the reset position, so with it selected there is nothing to undo.
    if (QAbstractButton *control = FAllControl)
        control->setEnabled(isEnabled() && count() > 1 && currentIndex() > 0);
}

void TProdComboBox::OnActivated()
{
    ApplySelection();
    UpdateAllItemsControl();
    QWidget *list = FCatListBox;
    if (FAutoFocusListBox && !FTyped && list && list->isEnabled() && list->isVisible()
        && list->focusPolicy() != Qt::NoFocus)
        list->setFocus(Qt::OtherFocusReason);
    FTyped = false;
}

void TProdComboBox::keyPressEvent(QKeyEvent *event)
{
    // A choice made by typing leaves the focus in the combo.
    FTyped = !event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // The base class may report a choice during this call, and OnActivated then reads FTyped.
    // Clearing it afterwards lets a later mouse choice move the focus.
    QComboBox::keyPressEvent(event);
    FTyped = false;
}

void TProdComboBox::OnAllClicked()
{
    if (count() > 0)
        setCurrentIndex(0);
    ApplySelection();
    UpdateAllItemsControl();
}

// ------------------------------------------------------------------ TTypesComboBox

TTypesComboBox::TTypesComboBox(QWidget *parent)
    : TProdComboBox(parent)
    , FChosen(std::make_unique<TIntSet>())
{
}

TTypesComboBox::~TTypesComboBox() = default;

void TTypesComboBox::FillItems()
{
    clear();
    // An entry without an item carries no type number, so ApplySelection treats it like the first
    // entry.
    for (const auto &[text, item] : CatTypeEntries(FCat, FRestriction))
        addItem(text, item ? QVariant(item->GetTyp()) : QVariant());
    ApplySelection();
    UpdateAllItemsControl();
}

void TTypesComboBox::ApplySelection()
{
    ClampSelection();
    // The set is rebuilt in place: one type for a specific entry, otherwise a copy of the
    // restriction, or empty if there is none.
    FChosen->Clear();
    if (currentIndex() > 0 && currentData().isValid())
        FChosen->Include(currentData().toInt());
    else if (FRestriction)
        FRestriction->CopyTo(*FChosen);
    if (TProdComboBox *prod = FProdCombo) {
        const QString remembered = prod->currentText();
        // The address of FChosen does not change, so passing null first forces the refill.
        // Refilling drops the producer selection, which is why its text is remembered and looked
        // up again; if that producer is no longer offered, the first entry stays.
        prod->SetTypeRestriction(nullptr);
        prod->SetTypeRestriction(FChosen.get());
        const int at = prod->findText(remembered);
        if (at >= 0) {
            prod->setCurrentIndex(at);
            prod->ApplySelection();
            prod->UpdateAllItemsControl();
        }
    }
    if (TCatListModel *list = FListModel) {
        list->SetTypeFilter(nullptr);
        list->SetTypeFilter(FChosen.get());
    }
    if (TCatTreeModel *tree = FTreeModel)
        tree->SetTypeFilter(FChosen.get());
}
