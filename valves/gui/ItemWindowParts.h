#pragma once
// Controls the valve and fitting item windows make alike.
#include <QLatin1String>
#include <QList>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QGridLayout;
class QStackedWidget;
class QToolButton;
class TCustomQXField;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TQXDBMemo;
class TQXTabSetExt;
class TCatPictureWnd;
class TDBTabData;
class TTab;

// A data-bound control named objectName over the field (none: unbound), kept among the window's
// bound controls.
template <class Control>
Control *NewBoundControl(QWidget *parent, const char *objectName, TCustomQXField *field, QList<QWidget *> &bound)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(objectName));
    control->SetBoundField(field);
    bound.append(control);
    return control;
}

// A drawing view on a white background.
TCatPictureWnd *NewDrawingWindow(QWidget *parent, const char *objectName);
// A table over a module's table (none: an empty table).
TTab *NewTable(QWidget *parent, const char *objectName, TDBTabData *data, bool readOnly = false);
// The tab set along the bottom of the window; the documents page over the rest of the window with
// its documents window, any other page under the description (after beforePage has run).
void ArrangeItemPages(QWidget &window, TQXTabSetExt *tabs, QStackedWidget *notebook, QWidget *description,
                      int documentsTab, QWidget *documents, const std::function<void()> &beforePage);
// The general page of a series window: at the left "Elemente der Baureihe" over the members'
// table (read-only; Entered gets the row entered), spanning TableRows rows of the page's grid; at
// the right the chosen member's symbol, producer, description and type (never edited), each under
// its caption, the panel of the member's status boxes (FillBoxes fills it) and the member's
// picture. Field answers the records' field of a name; the bound controls join Bound; the
// producer-information button is enabled while the member has a producer. The controls go to
// the last arguments.
void BuildSeriesMembersPage(QWidget *page, TDBTabData *members, int tableRows,
                            const std::function<TCustomQXField *(const char *)> &field, QList<QWidget *> &bound,
                            QToolButton *producerInfo, std::function<void(int)> entered,
                            const std::function<void(QWidget *, QGridLayout *)> &fillBoxes, QWidget *&panel,
                            TTab *&table, TQXDBEdit *&symbol, TQXDBEdit *&producer, TQXDBMemo *&description,
                            TQXDBLookUpComboBox *&typ, TCatPictureWnd *&picture);
// The same over the series records (none: no rows, no fields): a row entered that is not the
// chosen member becomes it and Shown runs; the controls are kept in the series window's members of
// their names.
template <class Window, class Records>
void BuildSeriesMembersPage(Window &window, QWidget *page, Records *records, QList<QWidget *> &bound, int tableRows,
                            std::function<void()> shown, const std::function<void(QWidget *, QGridLayout *)> &fillBoxes)
{
    BuildSeriesMembersPage(
        page, records ? records->TD_Series : nullptr, tableRows,
        [records](const char *field) { return records ? records->AnyField(field) : nullptr; }, bound,
        window.SB_ProducerInfo,
        [records, shown](int row) {
            if (!records || row == records->CurrentSeriesRowIndex())
                return;
            records->SetCurrentSeriesRow(row);
            shown();
        },
        fillBoxes, window.P_SeriesItems, window.T_SerieItems, window.ED_Symbol0, window.ED_Producer0,
        window.MB_Description0, window.CB_Typ0, window.Pic_CatItem);
}
// The tabs of the pages are hidden; a window on one of those pages turns to page Shown.
void HideItemPages(TQXTabSetExt *tabs, QStackedWidget *notebook, std::initializer_list<int> hidden, int shown);
// Drops the edits' end-of-editing handlers of a window; its destructor calls it first, since an edit
// that loses the focus while the window goes would run them on a half-destroyed window.
void DisconnectEditsFrom(QWidget *window);
