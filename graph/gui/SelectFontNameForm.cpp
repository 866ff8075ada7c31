/*
 * Lets the user pick a font family from a list and keeps the answer in FFontName. The constructor
 * fills the list and wires the buttons, showEvent selects the entry that matches the name passed
 * in, and SelectionChanged carries the current row into FFontName and the preview. Row 0 is the
 * by-layer entry, and the preview logic relies on that position.
 */
#include "graph/gui/SelectFontNameForm.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "records/lookups/SystemLookUps.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_SelectFontName::TF_SelectFontName(const QString &fontName, QObject *owner) : TdxBar_Form(owner), FFontName(fontName)
{
    setObjectName(QStringLiteral("F_SelectFontName"));
    setWindowTitle(LoadNumberedText(7362));
    CloseOnEscape = true;
    auto *layout = new QVBoxLayout(this);
    LB_FontNames = new QListWidget(this);
    LB_FontNames->setObjectName(QStringLiteral("LB_FontNames"));
    LB_FontNames->setToolTip(LoadNumberedText(7363));
    LB_FontNames->addItem(ByLayerText());
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family))
            LB_FontNames->addItem(family);
    LB_FontNames->setMinimumSize(260, 240);
    layout->addWidget(LB_FontNames, 1);
    Mem_Preview = new QPlainTextEdit(this);
    Mem_Preview->setObjectName(QStringLiteral("Mem_Preview"));
    Mem_Preview->setReadOnly(true);
    Mem_Preview->setPlainText(QStringLiteral("AaBbYyZz ÄäÖöÜüß 0123"));
    Mem_Preview->setFixedHeight(60);
    Mem_Preview->hide();
    layout->addWidget(Mem_Preview);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Btn_Select = new QPushButton(LoadNumberedText(7364), this);
    Btn_Select->setObjectName(QStringLiteral("Btn_Select"));
    Btn_Select->setDefault(true);
    Btn_Cancel = new QPushButton(LoadNumberedText(7311), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(Btn_Select);
    buttons->addWidget(Btn_Cancel);
    layout->addLayout(buttons);

    connect(LB_FontNames, &QListWidget::currentRowChanged, this, &TF_SelectFontName::SelectionChanged);
    // The result is set before close, so it is in place when the closing is handled; a window that
    // isn't visible just gets the result.
    const auto finish = [this](int result) {
        SetModalResult(result);
        if (isVisible())
            close();
    };
    connect(LB_FontNames, &QListWidget::itemDoubleClicked, this, [finish] { finish(mrOk); });
    connect(Btn_Select, &QPushButton::clicked, this, [finish] { finish(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [finish] { finish(mrCancel); });
    Loaded();
}

QString TF_SelectFontName::ByLayerText() { return LoadNumberedText(KByLayerText); }

void TF_SelectFontName::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // MatchFixedString compares the whole text without regard to case, so "arial" finds "Arial"
    // but "Ari" doesn't. A name without a match selects row 0.
    const QList<QListWidgetItem *> found = LB_FontNames->findItems(FFontName.trimmed(), Qt::MatchFixedString);
    LB_FontNames->setCurrentItem(found.isEmpty() ? LB_FontNames->item(0) : found.front());
    // Called directly because setCurrentItem sends no signal when the row was already current, and
    // the preview would then keep its old state.
    SelectionChanged();
}

void TF_SelectFontName::SelectionChanged()
{
    const int row = LB_FontNames->currentRow();
    // Row -1 means no current entry; the last chosen name is kept.
    if (row < 0)
        return;
    FFontName = LB_FontNames->item(row)->text();
    Mem_Preview->setVisible(row > 0);
    if (row > 0)
        Mem_Preview->setFont(QFont(FFontName, 12));
}
