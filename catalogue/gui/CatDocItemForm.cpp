/*
 * Builds and lays out the item window of a documentation entry and hooks it into the documents
 * module. The constructor binds labels and editors to the module's fields and collects them in
 * FBound; ItemSelChange then refreshes them and hands the edited item's documents to the embedded
 * documents window. That window is made on the first show, so document updates before then are
 * dropped. InstallCatDocForms registers the window and gives the file name field its file dialog.
 */
#include "catalogue/gui/CatDocItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "catalogue/gui/DocFileDialog.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "catalogue/items/CatItem.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QToolButton>

namespace {
constexpr int KMargin = 4;

// The document file chosen last in this run; the dialog starts there when the field is empty.
QString &LastDocumentFile()
{
    static QString name;
    return name;
}
} // namespace

// A null module is accepted: the base class then gets a null catalogue, nothing is bound and
// FBound stays empty.
TF_CatDocItem::TF_CatDocItem(QObject *owner, qint32 mode, TDM_CatDoc *module)
    : TF_CustomSDPCatItem(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr), FModule(module)
{
    setObjectName(QStringLiteral("F_CatDocItem"));
    setWindowTitle(QStringLiteral("Informacja o dokumentacji"));
    resize(640, 480);
    for (QWidget *box : {static_cast<QWidget *>(CB_psPredefinied), static_cast<QWidget *>(CB_psNeedOrder),
                         static_cast<QWidget *>(CB_psRemoved), static_cast<QWidget *>(CB_Recommended)})
        box->hide();
    L_TreeLevel = new TQXDBCaptionLabel(this);
    L_TreeLevel->setObjectName(QStringLiteral("L_TreeLevel"));
    ED_TreeLevel = new TQXDBEdit(this);
    ED_TreeLevel->setObjectName(QStringLiteral("ED_TreeLevel"));
    L_Typ = new TQXDBCaptionLabel(this);
    L_Typ->setObjectName(QStringLiteral("L_Typ"));
    CB_Typ = new TQXDBLookUpComboBox(this);
    CB_Typ->setObjectName(QStringLiteral("CB_Typ"));
    if (module) {
        // Binding and listing go together: UpdateBoundControls refreshes what is in FBound, so a
        // control added here is refreshed on each item change without further code.
        const auto bind = [this](auto *control, TCustomQXField *field) {
            control->SetBoundField(field);
            FBound.append(control);
        };
        bind(L_Symbol, module->PF_Symbol);
        bind(ED_Symbol, module->PF_Symbol);
        bind(L_Description, module->PF_Description);
        bind(MB_Description, module->PF_Description);
        bind(L_Producer, module->PF_Producer);
        bind(ED_Producer, module->PF_Producer);
        bind(CB_psVisible, module->PF_Visible);
        bind(L_TreeLevel, module->PF_TreeLevel);
        bind(ED_TreeLevel, module->PF_TreeLevel);
        bind(L_Typ, module->PF_Typ);
        bind(CB_Typ, module->PF_Typ);
    }
    CB_psVisible->setVisible(true);
    CB_psVisible->AdjustSize();
    FormCreate();
}

TF_CatDocItem::~TF_CatDocItem() = default;

void TF_CatDocItem::ArrangeControls()
{
    TF_CustomSDPCatItem::ArrangeControls();
    // CB_Typ is the last control the constructor makes. Once it is set, the other controls placed
    // below exist too; before that only the base layout runs.
    if (!CB_Typ)
        return;
    const int w = width();
    // The description and the type reach to 4 pixels before the right edge.
    MB_Description->setGeometry(KMargin, MB_Description->y(), qMax(40, w - KMargin - KMargin), MB_Description->height());
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A description at y
    // 100 with height 50 has bottom 149, so row is 154 and rows 150 to 153 form the 4-pixel gap.
    const int row = MB_Description->geometry().bottom() + KMargin + 1;
    CB_psVisible->move(KMargin, row);
    L_TreeLevel->adjustSize();
    L_TreeLevel->move(CB_psVisible->geometry().right() + 16, row + 3);
    ED_TreeLevel->setGeometry(L_TreeLevel->geometry().right() + 6, row, 60, 21);
    L_Typ->adjustSize();
    L_Typ->move(KMargin, ED_TreeLevel->geometry().bottom() + KMargin + 1);
    CB_Typ->setGeometry(KMargin, L_Typ->geometry().bottom() + 1, qMax(40, w - KMargin - KMargin), 21);
    // The documents fill the rest with 4-pixel margins, 4 pixels below the type.
    if (FDocItems) {
        const int top = CB_Typ->geometry().bottom() + KMargin + 1;
        FDocItems->setGeometry(KMargin, top, qMax(0, w - 2 * KMargin), qMax(0, height() - top - KMargin));
    }
}

void TF_CatDocItem::showEvent(QShowEvent *event)
{
    // Made once and kept for later shows. UpdateDocItems must follow at once, because item changes
    // before this point found no window to fill. The layout at the end then gives the new window
    // its place.
    if (!FDocItems) {
        FDocItems = NewDocItemsWindow(this);
        FDocItems->show();
        UpdateDocItems();
    }
    TF_CustomSDPCatItem::showEvent(event);
    ArrangeControls();
}

void TF_CatDocItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomSDPCatItem::ItemSelChange(sender, item, flag);
    UpdateBoundControls();
    UpdateDocItems();
}

void TF_CatDocItem::UpdateBoundControls()
{
    UpdateBoundEdits(FBound);
}

void TF_CatDocItem::UpdateDocItems()
{
    if (!FDocItems)
        return;
    // The documents come from the edited item, not from the item passed to ItemSelChange; with no
    // edited item the window is handed a null list.
    const TCatItem *item = GetEditedItem();
    SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
}

void InstallCatDocForms(TDM_CatDoc &module)
{
    // Entries and the item lists the browser opens share the window.
    InstallItemForm<TF_CatDocItem>(module, [](TCatItem *item) {
        return dynamic_cast<TCatDocItem *>(item) || dynamic_cast<TCatDocViewerItem *>(item);
    });
    // A blank field starts the dialog at the last chosen file, any other text is passed on
    // untrimmed. Cancelling returns before both assignments, so the remembered name and the field
    // stay as they were.
    const auto chooseFile = [](const QString &text, const TCustomQXField::TSetTextEvent &setText) {
        QString name = text.trimmed().isEmpty() ? LastDocumentFile() : text;
        if (!ExecuteDocumentFileDialog(name))
            return;
        LastDocumentFile() = name;
        if (setText)
            setText(name);
    };
    module.PF_FileName->SetBtnStyle(TBtnStyle::btnsDots);
    // Both handlers hold their own copy of chooseFile, since they are called long after this
    // function has returned.
    module.PF_FileName->OnHelp = [chooseFile](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text) {
        chooseFile(text, setText);
    };
    module.PF_FileName->OnPullDown = [chooseFile](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text,
                                                  int, int, int, int) { chooseFile(text, setText); };
}
