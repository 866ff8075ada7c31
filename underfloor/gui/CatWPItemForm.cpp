/*
 * Shows the symbol and description of an item above a read-only HTML document. The document's path
 * is one setting for the whole program, with a default next to the executable, and the file is
 * read again whenever the program shows the window, so a changed path takes effect at the next
 * showing. The layout is computed by hand in ArrangeControls.
 */
#include "underfloor/gui/CatWPItemForm.h"

#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSets.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "records/fields/StringFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QShowEvent>
#include <QTextBrowser>
#include <QToolButton>

namespace {
QString &DocumentSetting()
{
    // Created at the first call, so it can be used during static initialisation too. The reference
    // lets the setter write to it; an empty name selects the default path.
    static QString fileName;
    return fileName;
}
} // namespace

QString WPDocumentFileName()
{
    if (!DocumentSetting().isEmpty())
        return DocumentSetting();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Raporty/WP.html"));
}

void SetWPDocumentFileName(const QString &fileName) { DocumentSetting() = fileName; }

TF_CatWPItem::TF_CatWPItem(QObject *owner, qint32 mode, TDM_CatBCMatLam *module)
    : TF_CustomCatItem(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr), FModule(module)
{
    setObjectName(QStringLiteral("F_CatWPItem"));
    setWindowTitle(QStringLiteral("Warstwa powietrzna"));
    resize(600, 540);
    RV_Document = new QTextBrowser(this);
    RV_Document->setObjectName(QStringLiteral("RV_Document"));
    RV_Document->setReadOnly(true);
    // A click on a link must not replace the document.
    RV_Document->setOpenLinks(false);
    SB_ProducerInfo->setVisible(false);
    QXTabSet->setVisible(false);
    FormCreate();
    if (module)
        SetCommonFields(module->PF_Symbol, module->PF_Description, nullptr);
    ArrangeControls();
}

TF_CatWPItem::~TF_CatWPItem() = default;

void TF_CatWPItem::showEvent(QShowEvent *event)
{
    TF_CustomCatItem::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and do not reload the file.
    if (!event->spontaneous())
        FormShow();
}

void TF_CatWPItem::FormShow()
{
    QFile file(WPDocumentFileName());
    if (!file.open(QIODevice::ReadOnly)) {
        // Otherwise the document of an earlier showing would remain when the file cannot be
        // opened.
        RV_Document->clear();
        return;
    }
    RV_Document->setHtml(QString::fromUtf8(file.readAll()));
}

void TF_CatWPItem::ItemSelChange(QObject *, TCatItem *, bool)
{
    for (TDBEditBinding *binding : {static_cast<TDBEditBinding *>(ED_Symbol), static_cast<TDBEditBinding *>(MB_Description)})
        binding->UpdateFromField();
}

void TF_CatWPItem::ArrangeControls()
{
    TF_CustomCatItem::ArrangeControls();
    // An arrangement that runs before the document view exists ends after the base part.
    if (!RV_Document)
        return;
    MB_Description->setGeometry(4, MB_Description->y(), std::max(0, width() - 8), MB_Description->height());
    const int top = MB_Description->geometry().bottom() + 4;
    // isHidden tells whether the tab bar itself was hidden; isVisible would also be false while
    // the window is not yet shown.
    const int bottom = QXTabSet->isHidden() ? height() : QXTabSet->y();
    // With a window of 600 by 540 and top at 100, the view is 592 wide and 436 high. The lower
    // bound of 0 covers windows too small for it.
    RV_Document->setGeometry(4, top, std::max(0, width() - 8), std::max(0, bottom - top - 4));
}
