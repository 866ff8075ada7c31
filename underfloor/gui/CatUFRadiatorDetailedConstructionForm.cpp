/*
 * Stacks two labelled layer tables and keeps their horizontal positions equal. Each table's
 * OnScroll calls FollowScroll with itself as the source, and a flag stops the answering scroll of
 * the other table from coming back. UpdateControls resets the views of the table data, for use
 * after the edited construction has changed.
 */
#include "underfloor/gui/CatUFRadiatorDetailedConstructionForm.h"

#include "controls/gui/panes/Scroller.h"
#include "lib/text/NumberedTexts.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TabScroller.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr qint64 KLayersTopCaption = 461144;
constexpr qint64 KLayersBottomCaption = 461145;
} // namespace

TF_CatUFRadiatorDetailedConstruction::TF_CatUFRadiatorDetailedConstruction(TDM_CatUFRadiators *module,
                                                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("F_CatUFRadiatorDetailedConstruction"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Makes a label with its table below and hands the label back through the reference. Both
    // tables get stretch 1 and so share the spare height. A null module gives tables without data.
    const auto table = [this, layout](const char *name, qint64 caption, TDBTabData *data, QLabel *&label) {
        label = new QLabel(LoadNumberedText(caption), this);
        label->setObjectName(QStringLiteral("L_") + QLatin1String(name));
        layout->addWidget(label);
        auto *tab = new TTab(this);
        tab->setObjectName(QStringLiteral("T_") + QLatin1String(name));
        tab->SetTabData(data);
        tab->setMinimumSize(380, 90);
        layout->addWidget(tab, 1);
        return tab;
    };
    T_MatLayersTop = table("MatLayersTop", KLayersTopCaption, module ? module->TD_MatLayersTop : nullptr, L_MatLayersTop);
    T_MatLayersBottom =
        table("MatLayersBottom", KLayersBottomCaption, module ? module->TD_MatLayersBottom : nullptr, L_MatLayersBottom);
    T_MatLayersTop->OnScroll = [this](QObject *, qint32, qint32) { FollowScroll(T_MatLayersTop, T_MatLayersBottom); };
    T_MatLayersBottom->OnScroll = [this](QObject *, qint32, qint32) { FollowScroll(T_MatLayersBottom, T_MatLayersTop); };
}

TF_CatUFRadiatorDetailedConstruction::~TF_CatUFRadiatorDetailedConstruction() = default;

// With the source at XPos 40 and the target at XPos 0 and YPos 3, the target scrolls to 40 and 3,
// so its row position stays. Equal positions or a missing scroller end the call early.
void TF_CatUFRadiatorDetailedConstruction::FollowScroll(TTab *source, TTab *target)
{
    TTabScroller *from = source->TabScroller();
    TTabScroller *to = target->TabScroller();
    if (FFollowing || !from || !to || from->XPos == to->XPos)
        return;
    // The target's own OnScroll may run inside ScrollTo and then finds the flag set.
    const bool following = std::exchange(FFollowing, true);
    to->ScrollTo(from->XPos, to->YPos);
    FFollowing = following;
}

void TF_CatUFRadiatorDetailedConstruction::UpdateControls()
{
    for (TTab *tab : {T_MatLayersTop, T_MatLayersBottom})
        if (TCustomTabData *data = tab->TabData())
            data->ResetViews();
}
