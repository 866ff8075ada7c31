#pragma once
// The data-bound combo boxes: the plain one over its own lines and the one over the field's
// look-up. Both show the field's value as a text or as the selected line (by the field's value
// mode: the text, the line's index or the look-up entry's Id) and store the choice back.
#include "controls/gui/databound/QXDBChoiceBox.h"

#include <functional>

class TCustomQXField;

class TQXDBComboBox : public TDBChoiceBox<TQXComboBox> {
    Q_OBJECT
public:
    explicit TQXDBComboBox(QWidget *parent = nullptr);

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    // The shown text (the edit part's text).
    QString Text() const { return currentText(); }
    void SetText(const QString &text);
    void SetItemIndex(int index);

    // Fired by each change of the text or the selection.
    std::function<void(QObject *sender)> OnChange;
    virtual void Change();

protected:
    void SelectTypedLine() override;
};

class TQXDBLookUpComboBox : public TDBChoiceBox<TLookUpComboBox0> {
    Q_OBJECT
public:
    explicit TQXDBLookUpComboBox(QWidget *parent = nullptr);

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    // 0 is no limit.
    int MaxLength = 0;

    // Fired by each change of the selection.
    std::function<void(QObject *sender)> OnChange;

    // ---- the base's questions
    QString GetDisplayText(int index, bool inEdit) const override;
    QImage GetItemGlyph(int index) const override;
    void RefillItems() override;
    void Change() override;
    void showPopup() override;

protected:
    void SelectTypedLine() override;
};
