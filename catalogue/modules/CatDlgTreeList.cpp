/*
 * Puts the tree windows behind the catalogue dialog without depending on them: each action looks
 * up a function in CatWindowRunners() and passes it the dialog's own shown form. A missing form or
 * a function that is not installed makes the action do nothing, and the choice of runner then
 * falls back to the list windows.
 */
#include "catalogue/modules/CatDlgTreeList.h"

#include "records/record/QXDBRecord.h"

TCatDlgTreeList::TCatDlgTreeList(QObject *owner)
    : TCatDlg(owner)
{
}

TCatDlgTreeList::~TCatDlgTreeList() = default;

TQXDBRecord *TCatDlgTreeList::GetQXDBColumnsRecord() const
{
    // Gives null once the record has been destroyed, because FColumnsRecord is a QPointer.
    return qobject_cast<TQXDBRecord *>(FColumnsRecord.data());
}

void TCatDlgTreeList::SetQXDBColumnsRecord(TQXDBRecord *record)
{
    FColumnsRecord = record;
}

void TCatDlgTreeList::SetExpandLevel(qint32 value)
{
    // Normalised before the comparison, so going from -1 to -5 counts as no change and does not
    // touch the tree again.
    if (value < 0)
        value = -1;
    if (value == FExpandLevel)
        return;
    FExpandLevel = value;
    QObject *form = OwnShownForm();
    if (form && CatWindowRunners().ApplyExpandLevel)
        CatWindowRunners().ApplyExpandLevel(form, FExpandLevel);
}

qint32 TCatDlgTreeList::ExpandLevelFor(const TCustomCat *cat)
{
    // A null catalogue and a dialog that is no tree dialog both end in null here, and so in -1.
    const auto *dlg = cat ? qobject_cast<const TCatDlgTreeList *>(cat->GetDialogForMode()) : nullptr;
    return dlg ? dlg->GetExpandLevel() : -1;
}

void TCatDlgTreeList::FocusShownList()
{
    QObject *form = OwnShownForm();
    if (form && CatWindowRunners().FocusList)
        CatWindowRunners().FocusList(form);
}

void TCatDlgTreeList::LocateSymbol(const QString &symbol)
{
    QObject *form = OwnShownForm();
    if (form && CatWindowRunners().LocateSymbol)
        CatWindowRunners().LocateSymbol(form, symbol);
}

void TCatDlgTreeList::LocateSymbolOfClass(const QString &symbol, const QMetaObject *itemClass)
{
    QObject *form = OwnShownForm();
    if (form && CatWindowRunners().LocateSymbolOfClass)
        CatWindowRunners().LocateSymbolOfClass(form, symbol, itemClass);
}

QObject *TCatDlgTreeList::CreateTreeForm(QObject *parentForm)
{
    const auto &create = CatWindowRunners().CreateTreeForm;
    if (!create || !GetCat())
        return nullptr;
    QObject *form = create(*this, parentForm);
    // Only a form that was really made marks the catalogue as in a dialog and becomes the shown
    // form.
    if (form) {
        GetCat()->SetInDialog(true);
        SetShownForm(form);
    }
    return form;
}

const TCatDlg::TRunner &TCatDlgTreeList::SimpleRunner() const
{
    const TRunner &tree = CatWindowRunners().TreeSimple;
    // An empty tree runner tests false, so clisTree alone is not enough to leave the list windows.
    return FItemsListStyle == TCatItemsListStyle::clisTree && tree ? tree : TCatDlg::SimpleRunner();
}

const TCatDlg::TRunner &TCatDlgTreeList::ExtendedRunner() const
{
    const TRunner &tree = CatWindowRunners().TreeExtended;
    return FItemsListStyle == TCatItemsListStyle::clisTree && tree ? tree : TCatDlg::ExtendedRunner();
}
