#pragma once
// The buttons of message boxes and dialogs, built from the standard-buttons look-up.
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

class TCustomLookUp;

// The standard-buttons look-up: the caption of a button code (also its hint); false when the code is
// not in the look-up. The look-up comes from StandardButtonsLookUp(); while that gives none (before
// the options module exists) a built-in table of the same entries stands in.
bool LUp_StandartBtnCaption(int code, QString &caption);
// Where the standard-buttons look-up comes from (installed by the application shell).
std::function<const TCustomLookUp *()> &StandardButtonsLookUp();

// The code a button was made for (its tag); 0 for another widget.
int ButtonTag(const QWidget *button);

class TSystemButtonsCreator {
public:
    using TClickHandler = std::function<void(QPushButton *button)>;

    // Buttons are made on parent, owned by owner (the parent when owner is none).
    TSystemButtonsCreator(QWidget *owner, QWidget *parent);

    // One button for a code; none for a code missing from the look-up.
    QPushButton *AddButton(int code, bool arrange, const TClickHandler &handler);
    // The standard buttons of a message-box button type (flags and 0xF).
    void AddStandardButtons(quint32 kind, bool arrange, const TClickHandler &handler);
    void AddButtons(const QList<int> &codes, bool arrange, const TClickHandler &handler);

    // 1 near edge, 2 centred, 3 far edge; a change re-arranges.
    void SetHorzAlignment(int alignment);
    void SetVertAlignment(int alignment);
    int HorzAlignment() const { return FHorzAlignment; }
    int VertAlignment() const { return FVertAlignment; }

    // The size of the row (or column) of buttons.
    QSize GetTotalSize();
    void Arrange();
    int Count() const { return int(FButtons.size()); }
    QPushButton *Button(int index) const { return FButtons.value(index); }

    bool Vertical = false;
    bool EqualSize = false;
    int Spacing = 6;
    int Margin = 8;

private:
    QPointer<QWidget> FOwner, FParent;
    QList<QPointer<QPushButton>> FButtons;
    int FHorzAlignment = 3;
    int FVertAlignment = 3;
};
