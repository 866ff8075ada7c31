/*
 * Lets the user edit a new view-format style, pick an existing one from a plain list, or see one
 * in the catalogue's item window, and hooks these windows into the styles module.
 * InstallCatStylesWindows sets two dialog callbacks on the module and a form handler on both of
 * its catalogues. The two dialogs run modally and answer through a result code. The item window
 * works through the fields of the module's one style record, so their read-only state is shared
 * and is set again at each request for a form.
 */
#include "catalogue/gui/CatStylesWindows.h"

#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/styles/CatStyles.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Callers compare the result of ShowModal with the OK code alone, so any other way of closing
// counts as cancelled.
constexpr int KResultOk = 1;
constexpr int KResultCancel = 2;

} // namespace

// Keeps references to the item and the catalogue, so both must outlive the dialog. The editors
// start with copies of the item's texts; the item itself is written in AcceptInput, and cancelling
// leaves it as it was.
TF_CatViewFormatStyleItemEdit::TF_CatViewFormatStyleItemEdit(TCatViewFormatStyleItem &item, TCustomCat &cat,
                                                             QObject *owner)
    : TdxBar_Form(owner), FItem(item), FCat(cat)
{
    setObjectName(QStringLiteral("F_CatViewFormatStyleItemEdit"));
    setWindowTitle(QStringLiteral("Format bearbeiten"));
    setMinimumSize(450, 220);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    QFont bold = font();
    bold.setBold(true);
    E_Symbol = new QLineEdit(item.GetSymbol(), this);
    E_Symbol->setObjectName(QStringLiteral("E_Symbol"));
    E_Symbol->setFont(bold);
    E_Symbol->setMaxLength(255);
    E_Symbol->setToolTip(QStringLiteral("Formatsymbol."));
    M_Description = new QPlainTextEdit(item.GetD_Description(), this);
    M_Description->setObjectName(QStringLiteral("M_Description"));
    M_Description->setFont(bold);
    M_Description->setToolTip(QStringLiteral("Formatbeschreibung"));
    form->addRow(QStringLiteral("Symbol"), E_Symbol);
    form->addRow(QStringLiteral("Beschreibung"), M_Description);
    auto *buttons = new QDialogButtonBox(this);
    B_OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    B_Cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    B_Help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    // The button roles close nothing by themselves, since the box's accepted and rejected signals
    // are not connected. A refused input therefore keeps the dialog open with the typed texts.
    connect(B_OK, &QPushButton::clicked, this, [this] {
        if (AcceptInput())
            SetModalResult(KResultOk);
    });
    connect(B_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(KResultCancel); });
    connect(B_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    setProperty("HelpContext", 62120);
}

// Both checks come before the first write, so a refused input leaves the symbol and the
// description of the item untouched.
bool TF_CatViewFormatStyleItemEdit::AcceptInput()
{
    const QString symbol = E_Symbol->text();
    if (IsBlankText(symbol)) {
        ErrorBox(KNoStyleSymbolText);
        E_Symbol->setFocus();
        return false;
    }
    // The search does not leave out FItem. An item that is already in the catalogue would be found
    // under its own symbol and refused, so the dialog suits items not yet added. With "DIN" in the
    // catalogue, "din" is refused too.
    if (FCat.FindByDisplaySymbol(symbol, true)) {
        ErrorBoxFmt(KStyleSymbolTakenText, {FCat.GetCaption(), symbol});
        E_Symbol->setFocus();
        return false;
    }
    FItem.SetSymbol(symbol);
    FItem.SetDescription(M_Description->toPlainText());
    return true;
}

bool TF_CatViewFormatStyleItemEdit::Execute(TCatViewFormatStyleItem &item, TCustomCat &cat)
{
    TF_CatViewFormatStyleItemEdit dialog(item, cat);
    return dialog.ShowModal() == KResultOk;
}

// Reads the catalogue once, here; styles added while the window is open do not appear in the list.
TF_CatViewFormatStyleChoice::TF_CatViewFormatStyleChoice(TCustomCat &cat, QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("CatDlgViewFormatStyle"));
    setWindowTitle(cat.GetCaption());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Symbole formatów"), this));
    L_Styles = new QListWidget(this);
    layout->addWidget(L_Styles);
    for (qint32 i = 0; i < cat.GetCount(); ++i)
        if (TCatItem *item = cat.GetItem(i)) {
            // The row text is what ChosenSymbol hands back, so it must stay the bare display
            // symbol; further details belong in the tooltip. The row is owned by the list it is
            // created with.
            auto *row = new QListWidgetItem(item->GetDisplaySymbol(), L_Styles);
            row->setToolTip(item->GetDescription());
        }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *select = buttons->addButton(QStringLiteral("Wählen"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Closes with OK even when no row is current; the caller then gets an empty symbol from
    // ChosenSymbol.
    connect(select, &QPushButton::clicked, this, [this] { SetModalResult(KResultOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(KResultCancel); });
    connect(L_Styles, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(KResultOk); });
    resize(320, 360);
}

QString TF_CatViewFormatStyleChoice::ChosenSymbol() const
{
    return L_Styles->currentItem() ? L_Styles->currentItem()->text() : QString();
}

// Label and editor of each pair are bound to the same record field, so the window holds no texts
// of its own and shows whatever item the record is linked to.
TF_CatViewFormatStyleItem::TF_CatViewFormatStyleItem(QObject *owner, qint32 mode, TDM_CatStyles &styles)
    : TF_CustomSDCatItem(owner, mode, styles.CatViewFormatStyle())
{
    setObjectName(QStringLiteral("F_CatViewFormatStyleItem"));
    setWindowTitle(QStringLiteral("Format bearbeiten"));
    setProperty("HelpContext", 62090);
    TQXDBRecord *record = styles.R_CatViewFormatStyleItem;
    TCustomQXField *symbol = record->FindFieldByName(QStringLiteral("PF_Symbol"));
    TCustomQXField *description = record->FindFieldByName(QStringLiteral("PF_Description"));
    L_Symbol->SetBoundField(symbol);
    ED_Symbol->SetBoundField(symbol);
    L_Description->SetBoundField(description);
    MB_Description->SetBoundField(description);
    for (QWidget *box : std::initializer_list<QWidget *>{CB_psVisible, CB_psPredefinied, CB_psNeedOrder, CB_psRemoved,
                                                         CB_Recommended})
        box->setVisible(false);
    if (P_Help)
        P_Help->setVisible(false);
    FormCreate();
}

// The record and both catalogues are dereferenced here, so the module must have created them
// before this call.
void InstallCatStylesWindows(TDM_CatStyles &styles)
{
    styles.EditNewStyleDialog = [](TCatViewFormatStyleItem &item, TCustomCat &cat) {
        return TF_CatViewFormatStyleItemEdit::Execute(item, cat);
    };
    styles.ChooseSymbolDialog = [](TDM_CatStyles &module, QWidget *context) {
        QString symbol;
        // The catalogue's own edit dialog when it has one, else the plain list of styles.
        if (module.CatViewFormatStyle()->GetEditCatDlg())
            return module.CatViewFormatStyle()->ExecuteEditDlg(context, nullptr, symbol) ? symbol : QString();
        TF_CatViewFormatStyleChoice choice(*module.CatViewFormatStyle(), context);
        return choice.ShowModal() == KResultOk ? choice.ChosenSymbol() : QString();
    };
    // The item window of both catalogues: the one shown is kept while it is a style window.
    QPointer<TDM_CatStyles> stylesRef(&styles);
    for (TCustomCat *cat :
         {static_cast<TCustomCat *>(styles.CatViewFormatStyle()), static_cast<TCustomCat *>(styles.IndCatViewFormatStyle)}) {
        LinkCatItemForms(*cat, *styles.R_CatViewFormatStyleItem);
        // The module is held through a guarded pointer because the handler may be called after it
        // is gone; it then answers no form. The catalogue can be captured plainly, as the handler
        // is stored on that same catalogue.
        cat->OnGetFormEx = [stylesRef, cat](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
            form = nullptr;
            if (!stylesRef || !item)
                return;
            // The item linked before is released first, so the fields change their read-only state
            // with no object attached.
            stylesRef->R_CatViewFormatStyleItem->LinkObject(nullptr);
            const bool editing = displayMode == cdmEditItems || displayMode == cdmEditandSelectItems;
            TQXDBRecord *record = stylesRef->R_CatViewFormatStyleItem;
            // The flag is set in both directions at each request: a viewing window opened after an
            // editing one would otherwise find the shared fields still writable.
            for (int i = 0; i < record->GetFieldCount(); ++i)
                record->GetField(i)->SetReadOnly(!editing);
            QObject *shown = cat->GetItemForm();
            if (qobject_cast<TF_CatViewFormatStyleItem *>(shown)) {
                form = shown;
                return;
            }
            // A form of another class cannot show a style, so it is destroyed before its
            // replacement is made; deleting null does nothing.
            delete shown;
            auto *made = new TF_CatViewFormatStyleItem(sender, displayMode, *stylesRef);
            // The window is bound to fields of the module and must not outlast it. With the window
            // as context object the connection ends when the window is destroyed first, so it is
            // not deleted twice.
            QObject::connect(stylesRef.data(), &QObject::destroyed, made, [made] { delete made; });
            form = made;
        };
    }
}
