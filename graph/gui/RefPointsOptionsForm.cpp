/*
 * Shows look-up entries as check boxes bound to a field and holds back the ticks until the user
 * confirms. The constructor builds the controls, wires the buttons and restores the window
 * placement. OkClick then writes the boxes and closes with mrOk, while closeEvent stores the
 * placement after an accepted close.
 */
#include "graph/gui/RefPointsOptionsForm.h"

#include "controls/gui/databound/QXDBGroups.h"
#include "controls/gui/forms/BarFormButtons.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TF_RefPointsOptions::TF_RefPointsOptions(TCustomQXField *field, TCustomLookUp *lookUp, QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_RefPointsOptions"));
    setWindowTitle(LoadNumberedText(7360));
    CloseOnEscape = true;
    auto *layout = new QVBoxLayout(this);
    CBG_Options = new TQXDBCheckBoxGroup(this);
    CBG_Options->setObjectName(QStringLiteral("CBG_Options"));
    // With both automatic writes off, a tick stays in the group until OkClick calls SetFieldData;
    // otherwise Cancel could not leave the field as it was.
    CBG_Options->SetFieldDataOnClick = false;
    CBG_Options->SetFieldDataOnExit = false;
    // A look-up passed in wins over the field's own. With neither, entries is null and the height
    // below counts zero entries.
    TCustomLookUp *entries = lookUp ? lookUp : (field ? field->LookUp() : nullptr);
    CBG_Options->SetItems(LookUpGroupItems(entries));
    CBG_Options->SetBoundField(field);
    layout->addWidget(CBG_Options, 1);
    auto *panel = new QWidget(this);
    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    BitBtn1 = new QPushButton(LoadNumberedText(7310), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    Btn_Cancel = new QPushButton(LoadNumberedText(7311), panel);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(Btn_Cancel);
    layout->addWidget(panel);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_RefPointsOptions::OkClick);
    ConnectResultButton(Btn_Cancel, this, mrCancel);
    // One line and a half per entry and one more, then the buttons.
    const int line = int(std::lround(1.5 * QFontMetrics(font()).height()));
    const int entries_ = entries ? entries->Count() : 0;
    panel->adjustSize();
    // With a font height of 16, line is 24, so four entries take 24 * 5 = 120 pixels before the
    // button panel, margins and spacing are added.
    resize(qMax(width(), 320), line * (entries_ + 1) + panel->sizeHint().height() + layout->contentsMargins().top() +
                                   layout->contentsMargins().bottom() + layout->spacing());
    LoadFormPosition(this, skUserVersion);
    Loaded();
}

void TF_RefPointsOptions::OkClick()
{
    CBG_Options->SetFieldData();
    SetModalResult(mrOk);
    if (isVisible())
        close();
}

void TF_RefPointsOptions::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    // The base handler decides first, so a refused close stores no placement.
    if (event->isAccepted())
        SaveFormPosition(this, skUserVersion);
}
