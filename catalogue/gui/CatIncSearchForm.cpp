/*
 * Searches catalogue items while the user types and shows the hits in a tree list. A text change
 * stops the running search, empties the results and starts a timer; its tick starts the engine
 * with the current text. AddFoundItem puts a hit into Cat_FoundItems, which only borrows items
 * from the searched catalogue. Engine may be null, so each use checks it.
 */
#include "catalogue/gui/CatIncSearchForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/lists/IncSearchEngine.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Up to this many results the list follows every hit.
constexpr int KLiveResults = 50;
} // namespace

TF_CatIncSearch::TF_CatIncSearch(QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_CatIncSearch"));
    setWindowTitle(QStringLiteral("Szukaj"));
    setWindowFlag(Qt::Tool, true);
    setMinimumSize(500, 300);
    resize(500, 360);

    Cat_FoundItems = new TCat(this);
    Cat_FoundItems->setObjectName(QStringLiteral("Cat_FoundItems"));
    // Unsorted, so the hits stay in the order in which they are inserted.
    Cat_FoundItems->SetSorted(false);
    Cat_FoundItems->SetAllowDuplicates(false);
    Cat_FoundItems->SetAllowEmptySymbols(false);
    Cat_FoundItems->SetId(0);
    CatDlg = new TCatDlgTreeList(this);
    CatDlg->setObjectName(QStringLiteral("CatDlg"));
    CatDlg->SetOptions(CatOption(voInfoItemBtn) | CatOption(voInfoProdBtn) | CatOption(voSelProd) | CatOption(voSeltyp)
                       | CatOption(voProd));
    CatDlg->SetMaxDisplayTreeLevel(0);
    CatDlg->SetShowUnits(true);
    CatDlg->SetDragEnabled(false);
    CatDlg->SetGraphPaintStyle(tlgp_Glyph);
    R_CatTreeList = new TQXDBRecord(this);
    R_CatTreeList->setObjectName(QStringLiteral("R_CatTreeList"));
    // The columns name the item properties as text, so the compiler does not notice when such a
    // property is renamed.
    const auto column = [this](const char *name, const QString &caption, const char *value, const char *defaultValue) {
        auto *field = new TPropertyStringField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(defaultValue));
        field->SetMaxLength(512);
        field->SetRecord(R_CatTreeList);
        return field;
    };
    PFC_Symbol = column("PFC_Symbol", QStringLiteral("Symbol"), "D_DisplaySymbol", "DisplaySymbol");
    PFC_Symbol->SetCharCase(TEditCharCase::ecUpperCase);
    PFC_Symbol->SetTabDisplayLength(10);
    PFC_Symbol->SetTreeDisplayLength(20);
    PFC_Symbol->SetDontExitControlIfWrongData(true);
    PFC_Description = column("PFC_Description", QStringLiteral("Opis"), "D_Description", "Description");
    PFC_Description->SetRequired(false);
    PFC_Description->SetDisplayLength(512);
    PFC_Description->SetTabDisplayLength(40);
    PFC_Description->SetTreeDisplayLength(40);
    CatDlg->SetQXDBColumnsRecord(R_CatTreeList);
    Cat_FoundItems->SetSelectCatDlg(CatDlg);
    Cat_FoundItems->SetViewCatDlg(CatDlg);

    ED_Search = new QLineEdit(this);
    ED_Search->setObjectName(QStringLiteral("ED_Search"));
    TL_Items = new TCatTreeList(this);
    TL_Items->setObjectName(QStringLiteral("TL_Items"));
    TL_Items->CellAutoHeight = true;
    TL_Items->ColumnAutoWidth = true;
    TL_Items->SetIncSearch(true);
    TL_Items->SetMinRowHeight(20);
    TL_Items->NoSelectionChange = true;
    CountCaption_Label = new QLabel(QStringLiteral("Znaleziono pozycji:"), this);
    CountCaption_Label->setObjectName(QStringLiteral("CountCaption_Label"));
    Count_Label = new QLabel(this);
    Count_Label->setObjectName(QStringLiteral("Count_Label"));
    CountCaption_Label->hide();
    Count_Label->hide();
    B_Choose = new QPushButton(QStringLiteral("Wybierz"), this);
    B_Choose->setObjectName(QStringLiteral("B_Choose"));
    B_Choose->setEnabled(false);
    B_Choose->setDefault(true);
    B_Cancel = new QPushButton(QStringLiteral("Zamknij"), this);
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    TimerSearch = new QTimer(this);
    TimerSearch->setObjectName(QStringLiteral("TimerSearch"));
    TimerSearch->setInterval(500);
    TimerSearch->setSingleShot(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CountCaption_Label);
    bottom->addWidget(Count_Label);
    bottom->addStretch();
    bottom->addWidget(B_Choose);
    bottom->addWidget(B_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(ED_Search);
    layout->addWidget(TL_Items, 1);
    layout->addLayout(bottom);

    connect(ED_Search, &QLineEdit::textChanged, this, [this] { ED_SearchChange(); });
    connect(TimerSearch, &QTimer::timeout, this, [this] { TimerSearchTimer(); });
    // The engine is stopped before the dialog ends, so the choice is made from a settled result
    // list.
    connect(B_Choose, &QPushButton::clicked, this, [this] {
        if (Engine)
            Engine->Stop();
        SetModalResult(mrOk);
    });
    connect(B_Cancel, &QPushButton::clicked, this, [this] {
        if (Engine)
            Engine->Stop();
        close();
    });
    // Going through the button means a double click does nothing while B_Choose is disabled.
    connect(TL_Items, &QAbstractItemView::doubleClicked, B_Choose, &QPushButton::click);
    ED_Search->installEventFilter(this);
    // Loaded after the default size is set, so that a stored placement can replace it. closeEvent
    // saves under the same skUserEdition key.
    LoadFormPlacementEx(this, true, skUserEdition);
}

TF_CatIncSearch::~TF_CatIncSearch()
{
    // Cat_FoundItems is a child object and is deleted later, by the QObject base destructor.
    // Detaching here means it no longer holds the borrowed items by then.
    ClearResults();
}

void TF_CatIncSearch::closeEvent(QCloseEvent *event)
{
    if (Engine)
        Engine->Stop();
    SaveFormPlacement(this, skUserEdition);
    TdxBar_Form::closeEvent(event);
}

bool TF_CatIncSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Down moves from the search text into the results; returning true keeps the key from the
    // edit.
    if (watched == ED_Search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        TL_Items->setFocus();
        return true;
    }
    return TdxBar_Form::eventFilter(watched, event);
}

void TF_CatIncSearch::ClearResults()
{
    // The results are the searched catalogue's items: removed, never freed.
    Cat_FoundItems->DetachItems();
}

void TF_CatIncSearch::ED_SearchChange()
{
    // The search stops before its results are dropped, so it does not go on filling the emptied
    // catalogue.
    if (Engine)
        Engine->Stop();
    ClearResults();
    TL_Items->SetCat(nullptr);
    // A running timer is not restarted, so the delay counts from the first change. Keystrokes at 0
    // and 400 ms lead to one search at about 500 ms, with the text as it is then.
    if (!TimerSearch->isActive())
        TimerSearch->start();
    CountCaption_Label->hide();
    Count_Label->hide();
    B_Choose->setEnabled(false);
}

void TF_CatIncSearch::TimerSearchTimer()
{
    // The timer repeats, so without this stop the same search would start again every 500 ms.
    TimerSearch->stop();
    if (Engine)
        Engine->Search(ED_Search->text());
    // Refreshes the list even when AddFoundItem has only counted the later hits. SetCat is needed
    // after a text change, because ED_SearchChange unbinds the list.
    if (TL_Items->Cat() == Cat_FoundItems)
        TL_Items->Rebuild();
    else
        TL_Items->SetCat(Cat_FoundItems);
    B_Choose->setEnabled(Cat_FoundItems->GetCount() > 0);
    if (B_Choose->isEnabled())
        TL_Items->FocusAbsolute(0);
}

void TF_CatIncSearch::ShowCount()
{
    Count_Label->setText(QString::number(Cat_FoundItems->GetCount()));
    CountCaption_Label->show();
    Count_Label->show();
}

void TF_CatIncSearch::AddFoundItem(const QString &, const QString &, void *data, int)
{
    auto *node = static_cast<TTreeListNode *>(data);
    // A null node, or one whose item is not a TCatItem, is skipped and not counted.
    auto *item = node ? dynamic_cast<TCatItem *>(node->Item()) : nullptr;
    if (!item)
        return;
    // The item keeps its own catalogue as owner.
    Cat_FoundItems->GetItems().Insert(item);
    // The symbol column follows the catalogue of the latest hit, whereas IndCat is taken once,
    // from the first owner that has one.
    PFC_Symbol->SetCat(item->GetOwnerCat());
    if (TCustomCat *owner = item->GetOwnerCat(); owner && owner->GetIndCat() && !Cat_FoundItems->GetIndCat())
        Cat_FoundItems->SetIndCat(owner->GetIndCat());
    ShowCount();
    // Rebuilding for each hit gets slower as the list grows. A count of 49 still refreshes it;
    // from 50 on only the count label changes until TimerSearchTimer refreshes the list.
    if (Cat_FoundItems->GetCount() < KLiveResults) {
        if (TL_Items->Cat() == Cat_FoundItems)
            TL_Items->Rebuild();
        else
            TL_Items->SetCat(Cat_FoundItems);
    }
}

// The item still belongs to its own catalogue, so the caller must not free it.
TCatItem *TF_CatIncSearch::ChosenItem() const { return TL_Items->CurrentCatItem(); }
