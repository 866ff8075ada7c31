#pragma once
// The underfloor elements module with one element "E<type>" of each given kind (described by its
// kind's caption, producer "HERSTELLER") and its editors installed, for the element window tests.
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatUFSystemElementItemForms.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

class QWidget;
class TCatItem;
class TTab;

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void UFScreenshot(QWidget &window, const QString &name);

class TUFElementFormsFixture : public ::testing::Test {
protected:
    explicit TUFElementFormsFixture(std::initializer_list<qint32> kinds);

    template <class T> T *Element(qint32 typ)
    {
        return dynamic_cast<T *>(Module.FindElement(QStringLiteral("E%1").arg(typ)));
    }
    // The editor the catalogue opens for an element, showing it.
    std::unique_ptr<TF_CatUFSystemElementItem> Open(TCatItem *item);
    // Types text into a cell of a table as a user would and leaves the cell.
    static void Enter(TTab &table, qint32 row, qint32 column, const QString &text);

    TDM_CatUFSystemElements Module;
};
