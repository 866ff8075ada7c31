/*
 * Brings the user from a drawing to the editor of a label style catalogue.
 * InstallDrawingLabelsDialog hooks a picture's OnEditLabels to EditDrawingLabels, which tries the
 * label's own catalogue and falls back to the dialog. The dialog lists what
 * ProjectLabelStyleCatalogues collects, and both routes meet in EditLabelStyleCatalogue.
 */
#include "app/gui/DrawingLabelStyles.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/VectPicture.h"
#include "lib/text/NumberedTexts.h"
#include "rooms/radiators/DatRadiators.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "valves/runs/DatPipes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qint64 KTextEditLabel = 3406; // "Beschriftung bearbeiten"
constexpr qint64 KTextEdit = 3442;      // "Bearbeiten"
constexpr qint64 KTextClose = 4905;     // "Schließen"
} // namespace

QList<TCustomCat *> ProjectLabelStyleCatalogues()
{
    QList<TCustomCat *> list;
    // Leaves out null catalogues and ones already listed, so a catalogue shared by several parts
    // gets a single row.
    const auto add = [&list](TCustomCat *cat) {
        if (cat && !list.contains(cat))
            list.append(cat);
    };
    if (TDM_DatPipes *pipes = DM_DatPipes())
        add(pipes->Cat_LabelStyles);
    if (TDM_DatRadiators *radiators = DM_DatRadiators()) {
        add(radiators->Cat_LabelStyles);
        add(radiators->Cat_LabelStylesInsidePart);
        add(radiators->Cat_LabelStylesTopPart);
        add(radiators->Cat_LabelStylesPlan);
    }
    if (TDM_CustomDatUFRadiators *coils = DM_DatUFRadiators()) {
        add(coils->Cat_LabelStyles);
        add(coils->Cat_LabelStylesPlan);
    }
    return list;
}

TF_DrawingLabelStyles::TF_DrawingLabelStyles(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DrawingLabelStyles"));
    setWindowTitle(LoadNumberedText(KTextEditLabel));
    LB_Catalogues = new QListWidget(this);
    LB_Catalogues->setObjectName(QStringLiteral("LB_Catalogues"));
    // Rows and FCatalogues share their order, and CurrentCatalogue uses the row number as index;
    // sorting or filtering the list alone would open the wrong catalogue.
    FCatalogues = ProjectLabelStyleCatalogues();
    for (TCustomCat *cat : FCatalogues) {
        auto *row = new QListWidgetItem(cat->GetCaption(), LB_Catalogues);
        row->setToolTip(cat->GetHint());
    }
    if (LB_Catalogues->count() > 0)
        LB_Catalogues->setCurrentRow(0);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    // An ActionRole button neither accepts nor rejects, so it needs its own connection, and the
    // dialog stays open after editing.
    Btn_Edit = buttons->addButton(LoadNumberedText(KTextEdit), QDialogButtonBox::ActionRole);
    Btn_Edit->setObjectName(QStringLiteral("Btn_Edit"));
    Btn_Edit->setEnabled(LB_Catalogues->count() > 0);
    Btn_Close = buttons->addButton(LoadNumberedText(KTextClose), QDialogButtonBox::RejectRole);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    connect(Btn_Edit, &QPushButton::clicked, this, &TF_DrawingLabelStyles::EditCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LB_Catalogues, &QListWidget::itemActivated, this, [this] { EditCurrent(); });
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(LB_Catalogues, 1);
    layout->addWidget(buttons);
    resize(460, 260);
}

TCustomCat *TF_DrawingLabelStyles::CurrentCatalogue() const
{
    // The row is -1 when nothing is current, which the range test turns into nullptr.
    const int row = LB_Catalogues->currentRow();
    return row >= 0 && row < FCatalogues.size() ? FCatalogues[row] : nullptr;
}

void TF_DrawingLabelStyles::EditCurrent()
{
    if (TCustomCat *cat = CurrentCatalogue())
        EditLabelStyleCatalogue(cat);
}

bool EditLabelStyleCatalogue(TCustomCat *cat, const QString &symbol)
{
    if (!cat || !cat->GetEditCatDlg())
        return false;
    QString start = symbol;
    // A symbol of spaces only counts as blank. If the catalogue has no current item either, the
    // blank text is passed on.
    if (start.trimmed().isEmpty())
        if (TCatItem *current = cat->GetCurrentItem())
            start = current->GetSymbol();
    cat->ExecuteEditDlg(QApplication::activeWindow(), nullptr, start);
    // Says that the window was run, not that anything was changed in it.
    return true;
}

// Returned by reference so that a caller can assign a runner; it starts empty, and
// EditDrawingLabels then uses exec().
TDrawingLabelsDialogRunner &DrawingLabelsDialogRunner()
{
    static TDrawingLabelsDialogRunner runner;
    return runner;
}

void EditDrawingLabels(TVectPicture *picture, TGraphObject *label)
{
    Q_UNUSED(picture);
    // The cast gives nullptr for no label and for objects of other types, so both go to the
    // dialog, as does a label whose catalogue could not be opened.
    if (auto *owned = dynamic_cast<TCustomLabelObject *>(label))
        if (EditLabelStyleCatalogue(owned->GetLabelStyles()))
            return;
    TF_DrawingLabelStyles dialog(QApplication::activeWindow());
    if (DrawingLabelsDialogRunner())
        DrawingLabelsDialogRunner()(dialog);
    else
        dialog.exec();
}

void InstallDrawingLabelsDialog(TVectPicture *picture)
{
    // A handler already present is kept, so installing twice changes nothing.
    if (!picture || picture->OnEditLabels)
        return;
    picture->OnEditLabels = [](TVectPicture *sender, TGraphObject *label, bool &useDefaultProc) {
        useDefaultProc = false;
        EditDrawingLabels(sender, label);
    };
}
