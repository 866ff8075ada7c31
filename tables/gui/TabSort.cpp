/*
 * Lets the user pick the column a table is sorted by. The constructor links the module's shared
 * sort record to the format, which fills the column list, and selects the table's present key.
 * Btn_applyClick writes the choice through that record and notifies the table if its key changed.
 * OK and a double click only set the modal result; the choice is applied when the dialog closes.
 * Cancelling does not take back a key applied earlier with the button.
 */
#include "tables/gui/TabSort.h"

#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/gui/LookUpBoxes.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/VisibilityFormatModule.h"
#include "tables/gui/TabFormat.h"
#include "tables/TabData.h"
#include "tables/TabViewFormat.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qint32 KSortCaption = 3375;
constexpr int KSortHelp = 62100;
} // namespace

TF_TabSort::TF_TabSort(QObject *owner, TCustomItemViewFormat *format, TCustomTabData *table)
    : TdxBar_Form(owner)
    , Table(table)
{
    setObjectName(QStringLiteral("F_TabSort"));
    SetHelpContext(this, KSortHelp);
    resize(342, 186);
    setMinimumSize(350, 200);
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    auto *layout = new QVBoxLayout(this);
    // The caption of the sort-key field with its glyph before it.
    auto *caption = new QHBoxLayout;
    CaptionGlyph = new QLabel(this);
    CaptionGlyph->setObjectName(QStringLiteral("CaptionGlyph"));
    CaptionGlyph->setPixmap(QPixmap::fromImage(module.CaptionGlyph(module.PF_CompareKey)));
    caption->addWidget(CaptionGlyph);
    QXDBCaptionLabel1 = new QLabel(module.PF_CompareKey->GetCaption(), this);
    QXDBCaptionLabel1->setObjectName(QStringLiteral("QXDBCaptionLabel1"));
    QXDBCaptionLabel1->setToolTip(module.PF_CompareKey->Hint());
    caption->addWidget(QXDBCaptionLabel1, 1);
    layout->addLayout(caption);
    LB_SortKey = new TLookUpListBox(this);
    LB_SortKey->setObjectName(QStringLiteral("LB_SortKey"));
    LB_SortKey->SetItemHeight(20);
    LB_SortKey->SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
    layout->addWidget(LB_SortKey, 1);
    auto *buttons = new QHBoxLayout;
    // Buttons line up in the order of the calls; the stretch added after the first one pushes the
    // rest to the right.
    auto makeButton = [&](QPushButton *&button, const char *name, const QString &caption) {
        button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
    };
    makeButton(Btn_apply, "Btn_apply", QStringLiteral("Sortieren"));
    buttons->addStretch(1);
    makeButton(Btn_Ok, "Btn_Ok", QStringLiteral("OK"));
    makeButton(BitBtn2, "BitBtn2", QStringLiteral("Abbrechen"));
    makeButton(BitBtn1, "BitBtn1", QStringLiteral("Hilfe"));
    layout->addLayout(buttons);
    Btn_Ok->setDefault(true);
    connect(Btn_apply, &QPushButton::clicked, this, &TF_TabSort::Btn_applyClick);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(LB_SortKey, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(mrOk); });

    LoadFormPlacement(this, skUserVersion);
    // A table without a view format gets one here, prepared just as for the format dialog, so
    // either dialog may come first.
    if (!format && table) {
        PrepareTableFormatForDialog(*table);
        format = table->ViewFormat();
    }
    Format = format;
    // Linking the format fills the column list.
    module.R_CompareKey->LinkObject(format);
    // Must follow the linking above, because both the list and the search for the present key rely
    // on the filled columns.
    LB_SortKey->SetLookUp(module.LUp_TabColumns);
    // The key last known from the table, against which applying detects a change; 0 without a
    // table.
    OldKey = table ? table->GetCompareKey() : 0;
    const int index = module.LUp_TabColumns->IndexOfId(OldKey);
    LB_SortKey->setCurrentRow(index);
    setWindowTitle(table ? TableDialogCaption(LoadNumberedText(KSortCaption), *table) : LoadNumberedText(KSortCaption));
}

TF_TabSort::~TF_TabSort()
{
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    // Leaves the record alone if it has been linked to another format in the meantime.
    if (module.R_CompareKey->LinkedObject() == Format)
        module.R_CompareKey->LinkObjectQuiet(nullptr);
    // Saved in the destructor, so the placement is kept after cancelling as well.
    SaveFormPlacement(this, skUserVersion);
}

void TF_TabSort::Btn_applyClick()
{
    const int row = LB_SortKey->currentRow();
    // Nothing to apply without a selected row or once the table is gone.
    if (row < 0 || !Table)
        return;
    // The key is the item's id, not its row in the list.
    const qint32 key = LB_SortKey->GetItemId(row);
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    // The record is shared, so it is linked again if it has moved to another format; otherwise the
    // key would be written there.
    if (Format && module.R_CompareKey->LinkedObject() != Format)
        module.R_CompareKey->LinkObject(Format);
    module.PF_CompareKey->SetAsInteger(key);
    // The key is read back from the table, not taken from the list. If OldKey is 3 and the table
    // now reports 5, it is notified and OldKey becomes 5; pressing the button again then notifies
    // nobody.
    if (Table->GetCompareKey() != OldKey)
        Table->FormatChanged(8);
    OldKey = Table->GetCompareKey();
}

void TF_TabSort::closeEvent(QCloseEvent *event)
{
    // Any result other than mrOk closes without applying the selected row.
    if (ModalResult() == mrOk)
        Btn_applyClick();
    TdxBar_Form::closeEvent(event);
}
