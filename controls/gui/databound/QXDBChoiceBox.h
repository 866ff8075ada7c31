#pragma once
// The part the data-bound combo and list boxes share over their box widget W (a combo box or a
// list widget, plain or filled from a look-up): the required-field check, a chosen line stored on
// selection or on leaving, the field told of entering and leaving, and on the look-up boxes the
// field's display style and alignment.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXControls.h"
#include "lib/gui/WindowHelpers.h"
#include "records/fields/QXFieldCore.h"
#include "records/gui/LookUpBoxes.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>

#include <type_traits>

// The alignment of list and edit texts (0 left, 1 right, 2 centre) for a field's alignment.
int FieldItemAlignment(TCustomQXField *field);
// The field's edit colours (background and text) on a combo or list box.
void ApplyFieldEditColors(QWidget *box, TCustomQXField *field);

template <class W> class TDBChoiceBox : public W, public TDBChoiceBinding {
    static constexpr bool IsList = std::is_base_of_v<QListWidget, W>;
    static constexpr bool IsLookUp = std::is_base_of_v<TLookUpBoxSource, W>;
    // Plain list boxes keep their own colours while focused.
    static constexpr bool EditColours = !IsList || IsLookUp;

public:
    explicit TDBChoiceBox(QWidget *parent = nullptr) : W(parent)
    {
        if constexpr (IsList)
            QObject::connect(this, &QListWidget::currentRowChanged, this, [this] {
                if (FSettingIndex == 0)
                    SelectionChanged();
            });
        else
            QObject::connect(this, &QComboBox::activated, this, [this] { SelectionChanged(); });
    }
    ~TDBChoiceBox() override { FDestroying = true; }

    bool CheckFieldText(bool showMessage)
    {
        TCustomQXField *field = GetField();
        if (!(field && field->GetRequired()))
            return true;
        if constexpr (IsLookUp)
            return RequiredChoice(this, ItemIndex(), showMessage);
        else
            return this->CheckRequired(showMessage);
    }

    int ItemIndex() const
    {
        if constexpr (IsList)
            return this->currentRow();
        else
            return this->currentIndex();
    }
    // Selects a line (-1 or a row beyond the lines: none) without a selection change.
    void SetItemIndex(int index)
        requires IsList
    {
        ++FSettingIndex;
        SelectRow(index);
        --FSettingIndex;
    }

    bool UntouchedNoValue() const requires(!IsList) { return FUntouchedNoValue; }

    bool FieldAlignment() const requires IsLookUp { return FFieldAlignment; }
    void SetFieldAlignment(bool value)
        requires IsLookUp
    {
        FFieldAlignment = value;
        if (TCustomQXField *field = GetField(); field && value)
            this->SetAlignment(FieldItemAlignment(field));
    }
    bool FieldDisplayStyle() const requires IsLookUp { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool value)
        requires IsLookUp
    {
        FFieldDisplayStyle = value;
        if (TCustomQXField *field = GetField(); field && value)
            this->SetDisplayStyle(field->DisplayStyle());
        RepaintLines();
    }

    // ---- TQXDBControl
    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override { return FocusControlOnPage(this); }

protected:
    void SetHintText(const QString &hint) override { this->setToolTip(hint); }

    // The user chose a line: it is stored (not on a look-up box while designing).
    virtual void SelectionChanged()
    {
        if (!SetFieldDataOnSelChange || (IsLookUp && Designing))
            return;
        if constexpr (!IsList) {
            if (IndexMode())
                SelectTypedLine();
            FUntouchedNoValue = false;
        }
        SetFieldData();
    }
    // A combo box in index mode selects the line of its text before storing it.
    virtual void SelectTypedLine() {}

    void focusInEvent(QFocusEvent *event) override
    {
        if constexpr (IsList) {
            // Taking the focus selects no line.
            const int before = this->currentRow();
            ++FSettingIndex;
            W::focusInEvent(event);
            if (before < 0 && this->currentRow() >= 0)
                SelectRow(-1);
            --FSettingIndex;
        } else {
            W::focusInEvent(event);
        }
        if (event->reason() == Qt::PopupFocusReason)
            return;
        if (TCustomQXField *field = GetField()) {
            if (EditColours)
                ApplyFieldEditColors(this, field);
            field->DoControlEnter(this);
        }
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        if (!LeavesForGood(event)) {
            W::focusOutEvent(event);
            return;
        }
        if (!IsList && IndexMode())
            SelectTypedLine();
        if (SetFieldDataOnExit)
            SetFieldData();
        W::focusOutEvent(event);
        if (TCustomQXField *field = GetField()) {
            if (EditColours)
                ApplyFieldEditColors(this, field);
            // From now on a combo box's tip shows the field's hint as it was at leaving.
            if (!IsList)
                this->setToolTip(field->GetHint());
            field->DoControlExit(this);
        }
    }

    // The field's display style, alignment and edit colours, as far as the box follows them.
    void ShowFieldLook(TCustomQXField *field)
        requires IsLookUp
    {
        if (FFieldDisplayStyle)
            this->SetDisplayStyle(field->DisplayStyle());
        if (FFieldAlignment)
            this->SetAlignment(FieldItemAlignment(field));
        if (FFieldDisplayStyle)
            ApplyFieldEditColors(this, field);
        RepaintLines();
    }

    void RepaintLines()
    {
        if constexpr (IsList)
            this->viewport()->update();
        else
            this->update();
    }

    void SelectRow(int index)
        requires IsList
    {
        if (index >= 0 && index < this->count()) {
            this->setCurrentRow(index);
        } else {
            this->setCurrentRow(-1);
            this->clearSelection();
        }
    }

    // Set while the box itself changes its line.
    int FSettingIndex = 0;
    bool FUntouchedNoValue = false;
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
};
