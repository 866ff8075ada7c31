/*
 * Runs a search panel over catalogue dialogs: one dialog at a time is bound, and its fields, flags
 * and history fill the controls. Edits stay in the controls until ApplySearchOptions copies them
 * back to that dialog, so it must run before the dialog's search data is used. Some ticks are also
 * kept in the settings under a name built from the dialog and its parent; they are read on a first
 * binding and written when the panel is destroyed.
 */
#include "catalogue/gui/CatSearch.h"

#include "catalogue/modules/CatDlg.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr quint8 KSearchSettings = skUserVersion;
constexpr int KHistoryLength = 10;
const QString KCaseKey = QStringLiteral("Search\\CaseSensitive");
const QString KWholeKey = QStringLiteral("Search\\WholeWordsOnly");
const QString KExKey = QStringLiteral("Search\\SearchEx");
// Numbered by the row in the list, not by the field's Id: row 0 gives "Search\SerchChecked0".
// Stored ticks therefore match their fields only while the offered fields keep their order, and
// respelling the key would orphan the stored values.
QString FieldKey(int line) { return QStringLiteral("Search\\SerchChecked") + QString::number(line); }

QCheckBox *NewCheck(QWidget *parent, const char *name, qint64 caption, qint64 hint)
{
    auto *box = new QCheckBox(LoadNumberedText(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(LoadNumberedText(hint));
    return box;
}
} // namespace

TF_CatSearch::TF_CatSearch(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_CatSearch"));
    setWindowTitle(LoadNumberedText(9162));
    resize(184, 233);
    CB_OldStringS = new QComboBox(this);
    CB_OldStringS->setObjectName(QStringLiteral("CB_OldStringS"));
    CB_OldStringS->setEditable(true);
    // ApplySearchOptions maintains the history itself; without NoInsert the combo would also add
    // an item when Return is pressed.
    CB_OldStringS->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = CB_OldStringS->font();
    bold.setBold(true);
    CB_OldStringS->setFont(bold);
    CB_OldStringS->setToolTip(LoadNumberedText(9163));
    Btn_Search = new QPushButton(LoadNumberedText(9162), this);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setDefault(true);
    Btn_Search->setEnabled(false);
    SB_Close = new QToolButton(this);
    SB_Close->setObjectName(QStringLiteral("SB_Close"));
    SB_Close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    SB_Close->setToolTip(LoadNumberedText(9164));
    SB_Close->setAutoRaise(true);
    GroupBox1 = new QGroupBox(LoadNumberedText(9165), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CB_CaseSensitive = NewCheck(GroupBox1, "CB_CaseSensitive", 9166, 9167);
    CB_WholeWordsOnly = NewCheck(GroupBox1, "CB_WholeWordsOnly", 9168, 9169);
    CB_WholeWordsOnly->setChecked(true);
    CB_IgnoreSpaces = NewCheck(GroupBox1, "CB_IgnoreSpaces", 9170, 9171);
    CB_SearchEx = NewCheck(GroupBox1, "CB_SearchEx", 9172, 9173);
    Label1 = new QLabel(LoadNumberedText(9174), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    LB_Items = new QListWidget(GroupBox1);
    LB_Items->setObjectName(QStringLiteral("LB_Items"));
    connect(CB_OldStringS, &QComboBox::editTextChanged, this, &TF_CatSearch::UpdateSearchButton);
    // The clicked signal comes from the user's action and not from setChecked, so code that sets
    // this box must call UpdateSearchButton itself, as BindSearchDlg does.
    connect(CB_SearchEx, &QCheckBox::clicked, this, &TF_CatSearch::UpdateSearchButton);
    connect(CB_OldStringS->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (Btn_Search->isEnabled())
            Btn_Search->click();
    });
}

// The child widgets still exist while this body runs, since QObject deletes children later, so
// their states can still be read.
TF_CatSearch::~TF_CatSearch() { WriteSettings(); }

QString TF_CatSearch::SettingsSection(const TCatDlg *dlg)
{
    if (!dlg || !dlg->parent())
        return {};
    // A dialog "Dlg" under a parent "Main" gives "Main_Dlg". The empty result above makes
    // ReadSettings and WriteSettings do nothing.
    return dlg->parent()->objectName() + QLatin1Char('_') + dlg->objectName();
}

QString TF_CatSearch::SearchText() const { return CB_OldStringS->currentText(); }

void TF_CatSearch::SetSearchText(const QString &text)
{
    CB_OldStringS->setEditText(text);
    UpdateSearchButton();
}

void TF_CatSearch::UpdateSearchButton()
{
    // With the extended box checked, an empty text may be searched too. Text of spaces alone
    // counts as not empty.
    Btn_Search->setEnabled(!CB_OldStringS->currentText().isEmpty() || CB_SearchEx->isChecked());
}

void TF_CatSearch::BindSearchDlg(TCatDlg *dlg)
{
    if (dlg == FDlg)
        return;
    // Must be taken before FDlg is replaced. After a binding to null, the next dialog counts as a
    // first binding again.
    const bool firstBinding = !FDlg;
    FDlg = dlg;
    LB_Items->clear();
    CB_OldStringS->clear();
    if (!dlg)
        return;
    for (const TCatDlg::TSearchField &field : dlg->OfferedSearchFields()) {
        auto *line = new QListWidgetItem(field.Caption, LB_Items);
        line->setData(Qt::UserRole, field.Id);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        // A field that is not enabled stays listed and keeps its tick, but the user can't change
        // it.
        if (field.Enabled)
            flags |= Qt::ItemIsEnabled;
        line->setFlags(flags);
        // The byte set holds 0 to 255, so an Id outside that range is shown unticked and is
        // skipped again in ApplySearchOptions.
        const bool checked = field.Id >= 0 && field.Id <= 255 && ByteSetHas(dlg->SearchFields, field.Id);
        line->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    CB_OldStringS->addItems(dlg->SearchHistory);
    CB_OldStringS->setEditText(dlg->SearchHistory.value(0));
    CB_CaseSensitive->setChecked(dlg->SearchFlags & 1);
    CB_WholeWordsOnly->setChecked(dlg->SearchFlags & 2);
    CB_IgnoreSpaces->setChecked(dlg->SearchFlags & 4);
    CB_SearchEx->setVisible(dlg->SearchEx);
    // Comes after the list and boxes are filled, because ReadSettings goes through the existing
    // rows and passes their current states along.
    if (firstBinding)
        ReadSettings();
    // Bit 0x80 counts only if the dialog offers the extended search. Otherwise a hidden checked
    // box would keep the Search button enabled on empty text.
    CB_SearchEx->setChecked((dlg->SearchFlags & 0x80) && dlg->SearchEx);
    UpdateSearchButton();
}

void TF_CatSearch::ReadSettings()
{
    const QString section = SettingsSection(FDlg);
    if (section.isEmpty())
        return;
    CB_CaseSensitive->setChecked(ReadSettingBool(section, KCaseKey, KSearchSettings, CB_CaseSensitive->isChecked()));
    CB_WholeWordsOnly->setChecked(
        ReadSettingBool(section, KWholeKey, KSearchSettings, CB_WholeWordsOnly->isChecked()));
    CB_SearchEx->setChecked(ReadSettingBool(section, KExKey, KSearchSettings, CB_SearchEx->isChecked()));
    for (int i = 0; i < LB_Items->count(); ++i) {
        QListWidgetItem *line = LB_Items->item(i);
        const bool checked = ReadSettingBool(section, FieldKey(i), KSearchSettings, line->checkState() == Qt::Checked);
        line->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TF_CatSearch::WriteSettings()
{
    const QString section = SettingsSection(FDlg);
    if (section.isEmpty())
        return;
    WriteSettingBool(CB_CaseSensitive->isChecked(), section, KCaseKey, KSearchSettings);
    WriteSettingBool(CB_WholeWordsOnly->isChecked(), section, KWholeKey, KSearchSettings);
    WriteSettingBool(CB_SearchEx->isChecked(), section, KExKey, KSearchSettings);
    for (int i = 0; i < LB_Items->count(); ++i)
        WriteSettingBool(LB_Items->item(i)->checkState() == Qt::Checked, section, FieldKey(i), KSearchSettings);
}

// Puts the current text at the head of the history, then copies the controls to the bound dialog.
// The combo's history is updated even when no dialog is bound.
void TF_CatSearch::ApplySearchOptions()
{
    TCatDlg *dlg = FDlg;
    const QString text = CB_OldStringS->currentText();
    if (!text.isEmpty()) {
        QStringList history;
        for (int i = 0; i < CB_OldStringS->count(); ++i)
            history << CB_OldStringS->itemText(i);
        // Makes room for the new text: ten entries become nine, and ten again after the insert.
        // The loop below matters for a longer list: twelve become eleven, then twelve, and are cut
        // to ten.
        if (history.size() > KHistoryLength - 1)
            history.removeLast();
        history.removeAll(text);
        history.insert(0, text);
        while (history.size() > KHistoryLength)
            history.removeLast();
        // Clearing the combo would otherwise emit editTextChanged with an empty text and switch
        // the Search button off in passing.
        const QSignalBlocker quiet(CB_OldStringS);
        CB_OldStringS->clear();
        CB_OldStringS->addItems(history);
        CB_OldStringS->setCurrentIndex(0);
    }
    if (!dlg)
        return;
    // Starts from an empty set so that fields unticked since the last call drop out.
    dlg->SearchFields = TByteSet{};
    for (int i = 0; i < LB_Items->count(); ++i) {
        const QListWidgetItem *line = LB_Items->item(i);
        const int id = line->data(Qt::UserRole).toInt();
        if (line->checkState() == Qt::Checked && id >= 0 && id <= 255)
            ByteSetInclude(dlg->SearchFields, id);
    }
    // The bits are those BindSearchDlg reads: whole words plus extended search gives 2 | 0x80 =
    // 0x82.
    dlg->SearchFlags = quint8((CB_CaseSensitive->isChecked() ? 1 : 0) | (CB_WholeWordsOnly->isChecked() ? 2 : 0)
                              | (CB_IgnoreSpaces->isChecked() ? 4 : 0) | (CB_SearchEx->isChecked() ? 0x80 : 0));
    dlg->SearchHistory.clear();
    for (int i = 0; i < CB_OldStringS->count(); ++i)
        dlg->SearchHistory << CB_OldStringS->itemText(i);
}

void TF_CatSearch::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    const int w = width(), h = height();
    const int buttonWidth = std::max(60, Btn_Search->sizeHint().width());
    SB_Close->setGeometry(w - 22, 2, 20, 22);
    // Placed leftwards from the close button: at width 184 that button starts at 162, so a 60 wide
    // Search button starts at 100.
    Btn_Search->setGeometry(SB_Close->x() - 2 - buttonWidth, 2, buttonWidth, 22);
    CB_OldStringS->setGeometry(2, 26, std::max(20, w - 4), 22);
    GroupBox1->setGeometry(2, 50, std::max(20, w - 4), std::max(40, h - 52));
    const int gw = GroupBox1->width(), gh = GroupBox1->height();
    CB_CaseSensitive->setGeometry(8, 18, gw - 16, 18);
    CB_WholeWordsOnly->setGeometry(8, 36, gw - 16, 18);
    CB_IgnoreSpaces->setGeometry(8, 54, gw - 16, 18);
    int top = 72;
    // isHidden reports an explicit hide, whereas isVisible would also be false while the form
    // itself is not yet shown.
    if (!CB_SearchEx->isHidden()) {
        CB_SearchEx->setGeometry(8, top, gw - 16, 18);
        top += 18;
    }
    Label1->setGeometry(8, top + 2, gw - 16, 16);
    // Takes the remaining height less a 4 pixel margin. With the extended box shown, top is 90 and
    // the list starts at 108; without it, at 90.
    LB_Items->setGeometry(6, top + 18, std::max(10, gw - 12), std::max(10, gh - top - 22));
}
