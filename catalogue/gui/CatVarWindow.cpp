#include "catalogue/gui/CatVarWindow.h"

#include "catalogue/CatVarItem.h"
#include "catalogue/VarCat.h"
#include "lib/numbers/UndefinedValues.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_CatVar::TF_CatVar(TVarCat &cat, qint32 mode, const QString &helpText, QWidget *parent)
    : QDialog(parent)
    , FCat(&cat)
{
    setObjectName(QStringLiteral("F_CatVar"));
    setWindowTitle(cat.GetCaption().isEmpty() ? QStringLiteral("Variablen - Allgemein") : cat.GetCaption());
    setMinimumSize(492, 296);
    auto *layout = new QVBoxLayout(this);
    FHelp = new QLabel(helpText, this);
    FHelp->setWordWrap(true);
    FHelp->setVisible(!helpText.trimmed().isEmpty());
    layout->addWidget(FHelp);
    FTable = new QTableWidget(0, 3, this);
    FTable->setObjectName(QStringLiteral("Tab_Var"));
    FTable->setHorizontalHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Wert"), QStringLiteral("Beschreibung")});
    FTable->horizontalHeader()->setStretchLastSection(true);
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    FTable->setFont(font);
    layout->addWidget(FTable);
    auto *buttons = new QHBoxLayout;
    auto *apply = new QPushButton(QStringLiteral("Anwenden"), this);
    apply->setObjectName(QStringLiteral("Btn_Apply"));
    FSelect = new QPushButton(QStringLiteral("Wählen"), this);
    FSelect->setObjectName(QStringLiteral("Btn_Select"));
    FSelect->setVisible(mode != 2);
    auto *cancel = new QPushButton(QStringLiteral("Schließen"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    auto *help = new QPushButton(QStringLiteral("Hilfe"), this);
    help->setObjectName(QStringLiteral("Btn_Help"));
    buttons->addStretch();
    for (QPushButton *b : {apply, FSelect, cancel, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] {
        if (FCat)
            FCat->VariablesChanged();
    });
    connect(FSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FTable, &QTableWidget::cellChanged, this, [this](int row, int column) { CellChanged(row, column); });
    RefreshTable();
}

TF_CatVar::~TF_CatVar()
{
    // Empty variables are dropped whichever way the window ends.
    if (TVarCat *cat = FCat)
        for (qint32 i = cat->GetCount() - 1; i >= 0; --i)
            if (TCatItem *item = cat->GetCatItem(i); item && item->IsEmpty())
                cat->DeleteItem(item);
}

void TF_CatVar::RefreshTable()
{
    FFilling = true;
    TVarCat *cat = FCat;
    FTable->setRowCount(cat ? cat->GetCount() : 0);
    for (qint32 row = 0; cat && row < cat->GetCount(); ++row) {
        auto *item = dynamic_cast<TCatVarItem *>(cat->GetCatItem(row));
        const QString value = item && item->GetValue() != UndefReal ? QString::number(item->GetValue()) : QString();
        const QStringList texts = {item ? item->GetDisplaySymbol() : QString(), item ? item->GetFormula() : QString(),
                                   item ? item->GetDescription() : QString()};
        for (int column = 0; column < 3; ++column) {
            auto *cell = new QTableWidgetItem(texts[column]);
            if (column == 1)
                cell->setToolTip(value);
            if (item && item->GetPredefinied())
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            FTable->setItem(row, column, cell);
        }
    }
    FFilling = false;
}

void TF_CatVar::CellChanged(int row, int column)
{
    TVarCat *cat = FCat;
    if (FFilling || !cat || row >= cat->GetCount())
        return;
    auto *item = dynamic_cast<TCatVarItem *>(cat->GetCatItem(row));
    if (!item)
        return;
    const QString text = FTable->item(row, column)->text();
    switch (column) {
    case 0:
        if (cat->CheckVariableSymbol(text.toUpper(), item, true) == 0)
            item->SetSymbol(text);
        break;
    case 1: {
        double value = UndefReal;
        if (cat->TextToNumber(text, value)) {
            item->SetFormula(text);
            item->SetValue(value);
        }
        break;
    }
    default: item->SetDescription(text); break;
    }
    cat->SetModified(true);
    RefreshTable();
}

void TF_CatVar::InsertRow()
{
    if (TVarCat *cat = FCat) {
        cat->InsertVariable(FTable->currentRow() < 0 ? cat->GetCount() : FTable->currentRow());
        RefreshTable();
    }
}

void TF_CatVar::DeleteRow()
{
    TVarCat *cat = FCat;
    const int row = FTable->currentRow();
    if (cat && row >= 0 && row < cat->GetCount() && cat->DeleteVariable(cat->GetCatItem(row), true))
        RefreshTable();
}

QString TF_CatVar::ChosenSymbol() const
{
    const int row = FTable->currentRow();
    const QTableWidgetItem *cell = row >= 0 ? FTable->item(row, 0) : nullptr;
    return cell ? cell->text().trimmed() : QString();
}

void TF_CatVar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Insert: InsertRow(); return;
    case Qt::Key_Delete: DeleteRow(); return;
    default: QDialog::keyPressEvent(event); return;
    }
}

void InstallVariablesWindow()
{
    TVarCat::SetVariablesWindowRunner([](TVarCat &cat, QWidget *control, qint32 mode, QString &symbol,
                                         const QString &caption, const QString &explanation) {
        TF_CatVar window(cat, mode, explanation, control);
        if (!caption.isEmpty() && cat.GetCaption().isEmpty())
            window.setWindowTitle(caption);
        const bool ok = window.exec() == QDialog::Accepted;
        symbol = ok ? window.ChosenSymbol() : QString();
        return ok;
    });
}
