/*
 * Fills an elements module with one item per requested kind and opens or edits them as a user
 * would. The classes are registered before the first item is made, and the editors are installed
 * once the items are in. Open returns null when the catalogue gives another window class.
 */
#include "UFElementFormsFixture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include <QApplication>
#include <QDir>
#include <QTest>

void UFScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

TUFElementFormsFixture::TUFElementFormsFixture(std::initializer_list<qint32> kinds)
{
    RegisterMaterialClasses();
    for (qint32 typ : kinds) {
        TCatItem *item = NewUFSystemElement(typ);
        item->SetSymbol(QStringLiteral("E%1").arg(typ));
        item->SetDescription(UFElementTypeCaption(typ));
        item->SetProducer(QStringLiteral("HERSTELLER"));
        Module.Cat()->AddItem(item, false);
    }
    InstallUFSystemElementForms(Module);
}

std::unique_ptr<TF_CatUFSystemElementItem> TUFElementFormsFixture::Open(TCatItem *item)
{
    QObject *made = nullptr;
    Module.Cat()->OnGetFormEx(nullptr, 2, made, item);
    std::unique_ptr<TF_CatUFSystemElementItem> form(qobject_cast<TF_CatUFSystemElementItem *>(made));
    if (form) {
        form->ItemSelChange(Module.Cat(), item, false);
        form->show();
        QApplication::processEvents();
    }
    return form;
}

void TUFElementFormsFixture::Enter(TTab &table, qint32 row, qint32 column, const QString &text)
{
    table.SetCurrentCell(row, column);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_NE(table.Editor(), nullptr);
    // The old text is cleared so that the keys replace it instead of adding to it; Return then
    // ends the entry.
    table.Editor()->SetText(QString());
    QTest::keyClicks(table.Editor(), text);
    QTest::keyClick(table.Editor(), Qt::Key_Return);
    QApplication::processEvents();
}
