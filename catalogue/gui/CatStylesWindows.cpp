#include "catalogue/gui/CatStylesWindows.h"

#include "catalogue/CatStyles.h"
#include "catalogue/CatViewFormatStyleItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int KResultOk = 1;
constexpr int KResultCancel = 2;

} // namespace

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
    connect(B_OK, &QPushButton::clicked, this, [this] {
        if (AcceptInput())
            SetModalResult(KResultOk);
    });
    connect(B_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(KResultCancel); });
    connect(B_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    setProperty("HelpContext", 62120);
}

bool TF_CatViewFormatStyleItemEdit::AcceptInput()
{
    const QString symbol = E_Symbol->text();
    if (IsBlankText(symbol)) {
        ErrorBox(KNoStyleSymbolText);
        E_Symbol->setFocus();
        return false;
    }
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
            auto *row = new QListWidgetItem(item->GetDisplaySymbol(), L_Styles);
            row->setToolTip(item->GetDescription());
        }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *select = buttons->addButton(QStringLiteral("Wählen"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(select, &QPushButton::clicked, this, [this] { SetModalResult(KResultOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(KResultCancel); });
    connect(L_Styles, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(KResultOk); });
    resize(320, 360);
}

QString TF_CatViewFormatStyleChoice::ChosenSymbol() const
{
    return L_Styles->currentItem() ? L_Styles->currentItem()->text() : QString();
}

void InstallCatStylesWindows(TDM_CatStyles &styles)
{
    styles.EditNewStyleDialog = [](TCatViewFormatStyleItem &item, TCustomCat &cat) {
        return TF_CatViewFormatStyleItemEdit::Execute(item, cat);
    };
    styles.ChooseSymbolDialog = [](TDM_CatStyles &module, QWidget *context) {
        QString symbol;
        // The catalogue's own edit dialog when it has one, else the plain list of styles.
        if (module.CatViewFormatStyle()->ExecuteEditDlg(context, nullptr, symbol))
            return symbol;
        TF_CatViewFormatStyleChoice choice(*module.CatViewFormatStyle(), context);
        return choice.ShowModal() == KResultOk ? choice.ChosenSymbol() : QString();
    };
}
