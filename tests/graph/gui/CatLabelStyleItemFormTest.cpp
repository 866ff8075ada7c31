// The label style editor as a user works it: fields dragged from the list into the preview,
// preview controls dropped on the list, the mouse over the preview.
#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/CatLabelStyleItem.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/module/DM_Graph.h"
#include "graph/document/Layer.h"
#include "graph/GraphRegistration.h"
#include "graph/gui/CatLabelStyleItemForm.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "records/gui/LookUpList.h"
#include "records/lookups/LookUp.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

// Gives each test a record with three fields and a style with a known layout: top rows DN,
// Durchfluss and Länge with DN beside it, a bottom row Länge, and side rows DN and Länge. DN and
// Länge thus stand in three places each, Durchfluss in one. The editor lists the fields in the
// order they are made here, so 0 is DN, 1 Durchfluss and 2 Länge; the tests use these numbers as
// list rows and as drag data. Changing the fields or rows means changing the indices in the tests.
struct TLabelEditorWindow : ::testing::Test {
    // The drawing module's look-ups name alignments, frames and display styles.
    std::unique_ptr<TDM_Graph> Graph = std::make_unique<TDM_Graph>();
    // Owner given to the record and the fields. It is declared before Style because members are
    // destroyed in reverse order: the style goes first, while the record it refers to still
    // exists.
    QObject Module;
    TQXDBRecord *Record = nullptr;
    std::unique_ptr<TCatLabelStyleItem> Style;
    TLabelEditorWindow()
    {
        RegisterGraphClasses();
        Module.setObjectName(QStringLiteral("DM_Sample"));
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Item"));
        // The three cases the editor has to tell apart: a sample and a hint with markup, neither
        // sample nor hint, and a sample with a plain hint.
        const struct {
            const char *Name, *Caption, *Sample, *Hint;
        } fields[] = {{"PF_DN", "DN", "DN 20", "!BNennweite!b der Leitung"},
                      {"PF_Flow", "Durchfluss", "", ""},
                      {"PF_Length", "Länge", "12,5 m", "Länge der Leitung"}};
        for (const auto &f : fields) {
            auto *field = new TEventStringField(&Module);
            field->setObjectName(QString::fromLatin1(f.Name));
            field->SetCaption(QString::fromUtf8(f.Caption));
            field->SetSampleText(QString::fromUtf8(f.Sample));
            field->SetHint(QString::fromUtf8(f.Hint));
            field->SetRecord(Record);
            // The item being labelled has no values yet: the preview shows the sample texts.
            field->OnGetText = [](TCustomQXField *, QString &text, bool, bool &) { text.clear(); };
        }
        Style = std::make_unique<TCatLabelStyleItem>();
        // The reset makes one field item for each field of the record. Clearing the rows
        // afterwards leaves these items in place, so Add can look them up by name and the row
        // numbers start at 0.
        Style->ResetForRecord(Record);
        for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
            Style->Rows(group).clear();
        Add(TCatLabelStyleItem::grTop, 0, "PF_DN");
        Add(TCatLabelStyleItem::grTop, 1, "PF_Flow");
        Add(TCatLabelStyleItem::grTop, 2, "PF_Length");
        Add(TCatLabelStyleItem::grTop, 2, "PF_DN");
        Add(TCatLabelStyleItem::grBottom, 0, "PF_Length");
        Add(TCatLabelStyleItem::grSide, 0, "PF_DN");
        Add(TCatLabelStyleItem::grSide, 1, "PF_Length");
        // The first two top rows get different alignments so that a test can see which row the
        // editor shows. The other rows keep the default, which the alignment box names as centred.
        Style->TopRows()[0]->SetAlign(TLabelRow::alRight);
        Style->TopRows()[1]->SetAlign(TLabelRow::alLeft);
    }
    // Puts a control for the named field at the end of the given row. Missing rows are made up to
    // that index, so asking for row 2 of an empty group makes rows 0, 1 and 2. The name must be
    // one of the record's fields, as the control is built on the item found for it.
    TLabelFieldControl *Add(TCatLabelStyleItem::TGroup group, int row, const char *field)
    {
        TLabelRows &rows = Style->Rows(group);
        while (int(rows.size()) <= row)
            rows.push_back(std::make_unique<TLabelRow>());
        auto *control = new TLabelFieldControl(Style->FindFieldItem(QString::fromLatin1(field)));
        rows[size_t(row)]->AddControl(control);
        return control;
    }
    // Delivers a finished drop to the widget without a real drag. The payload lives on the stack
    // and is valid only during the call. The cast is needed because QWidget::event is protected
    // while QObject::event is public; the call is virtual and still reaches the widget's own
    // handler.
    static void Drop(QWidget *target, const QPoint &at, const char *mime, const QByteArray &data)
    {
        QMimeData payload;
        payload.setData(QLatin1String(mime), data);
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: the application passes drops on only during a running drag.
        static_cast<QObject *>(target)->event(&event);
    }
    // Saves a picture of the widget if ZRG_SCREENSHOTS names a directory and does nothing
    // otherwise. The directory must exist already, since saving a pixmap does not create it.
    static void Shot(QWidget &widget, const QString &name)
    {
        const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!dir.isEmpty())
            widget.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(TLabelEditorWindow, TheListNamesFieldsWithADifferingSampleOnly)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.LoadStyleIntoEditor(Style.get());
    QStringList entries;
    for (int i = 0; i < window.LB_Items->count(); ++i)
        entries << window.LB_Items->item(i)->text();
    // Caption "DN" with sample "DN 20" gives "DN - (DN 20)". Durchfluss has an empty sample, so
    // its caption stands alone.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("DN - (DN 20)"), QStringLiteral("Durchfluss"),
                                    QStringLiteral("Länge - (12,5 m)")}));
    // The first entry is current: its control in the preview and its row.
    EXPECT_EQ(window.Marks().Current(), Style->TopRows()[0]->GetControl(0));
    EXPECT_EQ(window.CurrentRow(), Style->TopRows()[0].get());
    // The preview composes its texts from the samples, and the style gets its record back.
    EXPECT_NE(Style->GetItemRecord(), Record);
    // Loading null is how the editor lets go of a style: the style gets its real record again and
    // its field items lose the temporary fields used for the preview. The tests below rely on this
    // when they detach a style.
    window.LoadStyleIntoEditor(nullptr);
    EXPECT_EQ(Style->GetItemRecord(), Record);
    EXPECT_EQ(Style->FindFieldItem(QStringLiteral("PF_DN"))->GetTempField(), nullptr);
}

TEST_F(TLabelEditorWindow, AFieldDraggedAboveTheFirstRowMakesANewTopRow)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(900, 600);
    window.show();
    window.LoadStyleIntoEditor(Style.get());
    QApplication::processEvents();
    // The window was shown and its events were run first, so that the preview is laid out before
    // the row's coordinates are read.
    const TLabelRow &first = *Style->TopRows()[0];
    // The point lies 2 pixels above the first row, and the data "1" is the list index of
    // Durchfluss. The new row goes in at index 0 and is right-aligned like the row it was dropped
    // above, not centred as a fresh row would be.
    Drop(window.PaintBox, QPoint(first.TextLeft + 2, first.Top - 2), TF_CatLabelStyleItem::KFieldMime, "1");
    ASSERT_EQ(Style->TopRows().size(), 4u);
    EXPECT_EQ(Style->TopRows()[0]->GetAlign(), TLabelRow::alRight);
    ASSERT_EQ(Style->TopRows()[0]->GetControlCount(), 1);
    EXPECT_EQ(Style->TopRows()[0]->GetControl(0)->GetLabelField(), Style->FindFieldItem(QStringLiteral("PF_Flow")));
    // The new control is being edited.
    EXPECT_EQ(window.Marks().Current(), Style->TopRows()[0]->GetControl(0));
    // Dropped on the list, a preview control leaves the label, and its row goes with it.
    window.Dragged = Style->TopRows()[0]->GetControl(0);
    // The data of a dragged control is empty: which control is meant comes from Dragged, which the
    // test sets by hand as no real drag is running.
    QMimeData control;
    control.setData(QLatin1String(TF_CatLabelStyleItem::KControlMime), {});
    EXPECT_TRUE(window.LB_Items->TakeDrop(&control));
    QMimeData field;
    field.setData(QLatin1String(TF_CatLabelStyleItem::KFieldMime), "0");
    // A field that comes from the list is refused when it is dropped back on the list, and the
    // label stays as it is.
    EXPECT_FALSE(window.LB_Items->TakeDrop(&field));
    EXPECT_EQ(Style->TopRows().size(), 3u);
    // The removed control was the current one, so the mark must be cleared; otherwise it would
    // still point to a control that has left the label.
    EXPECT_EQ(window.Marks().Current(), nullptr);
    // Dropped outside any place it leaves too.
    window.Dragged = Style->SideRows()[1]->GetControl(0);
    // The top right corner of the preview belongs to no row. The second side row held just this
    // control, so it disappears and one side row is left.
    Drop(window.PaintBox, QPoint(window.PaintBox->width() - 2, 2), TF_CatLabelStyleItem::KControlMime, {});
    EXPECT_EQ(Style->SideRows().size(), 1u);
}

TEST_F(TLabelEditorWindow, TheMouseHighlightsAControlButLeavesTheCurrentOne)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(900, 600);
    window.show();
    window.LoadStyleIntoEditor(Style.get());
    QApplication::processEvents();
    TLabelFieldControl *current = window.Marks().Current();
    TLabelFieldControl *other = Style->BottomRows()[0]->GetControl(0);
    QTest::mouseMove(window.PaintBox, other->Bounds.center());
    // Moving the cursor does not reach the widget as an event on every platform, so the same move
    // is also sent directly.
    QMouseEvent move(QEvent::MouseMove, QPointF(other->Bounds.center()), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window.PaintBox, &move);
    EXPECT_EQ(window.Marks().UnderMouse(), other);
    EXPECT_EQ(window.Marks().Current(), current);
    // The two marks are kept apart: hovering changes the display state of the control under the
    // mouse, while the one being edited keeps its own state.
    EXPECT_EQ(other->DisplayState, TLabelFieldControl::dsUnderMouse);
    EXPECT_EQ(current->DisplayState, TLabelFieldControl::dsCurrent);
    // The bound controls of the item and its row are there to use.
    const QWidget *controls[] = {window.QXDBCheckBox1, window.QXDBCheckBox3, window.CB_WholeRowBorder,
                                 window.ED_TextBefore};
    for (const QWidget *control : controls)
        EXPECT_TRUE(control->isVisible() && control->height() > 10) << control->objectName().toStdString();
    Shot(window, QStringLiteral("label-style-editor"));
}

TEST_F(TLabelEditorWindow, EveryFrameStyleInTheEditor)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(900, 600);
    window.show();
    // The numbers 0 to 9 match the ten entries of the frame box. The rows are changed directly on
    // the style, so it has to be loaded again in each turn before the preview is grabbed.
    for (int kind = 0; kind < 10; ++kind) {
        for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
            for (auto &row : Style->Rows(group))
                row->SetBorderStyle(kind);
        window.LoadStyleIntoEditor(Style.get());
        QApplication::processEvents();
        const QImage image = window.PaintBox->grab().toImage();
        // Something is drawn around the rows in the preview.
        int ink = 0;
        // Dark pixels of the texts count as well as those of the frames, so the limit has to hold
        // for each style, including one without a frame.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(ink, 200) << kind;
        Shot(window, QStringLiteral("label-style-editor-frame%1").arg(kind));
    }
}

TEST_F(TLabelEditorWindow, LabelStyleCataloguesEditTheirStylesInTheEditor)
{
    InstallLabelStyleEditor();
    // Clears the global installer when the test ends. A failed ASSERT returns from the test at
    // once, and the destructor runs in that case too, so the tests that follow do not find the
    // installer set.
    struct TReset {
        ~TReset() { LabelStyleEditorInstaller() = nullptr; }
    } reset;
    TCustomCat cat;
    SetupStyleCatalogue(nullptr, &cat, Record);
    ASSERT_TRUE(cat.OnGetFormEx);
    QObject *form = nullptr;
    // The first request makes the editor, hands it back through the reference parameter and leaves
    // it with the catalogue as its item form. The later requests find it there.
    cat.OnGetFormEx(nullptr, 0, form, Style.get());
    auto *editor = qobject_cast<TF_CatLabelStyleItem *>(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Style(), Style.get());
    EXPECT_EQ(cat.GetItemForm(), editor);
    // The next style goes into the same window.
    TCatLabelStyleItem other;
    other.ResetForRecord(Record);
    QObject *again = nullptr;
    // The parameter starts as null again, so getting the same window back shows that it comes from
    // the catalogue and not from the caller.
    cat.OnGetFormEx(nullptr, 0, again, &other);
    EXPECT_EQ(again, editor);
    EXPECT_EQ(editor->Style(), &other);
    cat.OnItemSelChange(&cat, Style.get(), false);
    EXPECT_EQ(editor->Style(), Style.get());
    // The order matters: the editor lets go of the style, the catalogue forgets the editor, and
    // then the test deletes it. Deleting it earlier would leave the catalogue with a dangling
    // pointer.
    editor->LoadStyleIntoEditor(nullptr);
    cat.SetItemForm(nullptr);
    delete editor;
}

// The catalogue window frees its working copy before it shows the next one: the editor lets go of
// the freed style without touching it and shows the next one.
TEST_F(TLabelEditorWindow, AFreedWorkingCopyIsLeftAloneWhenTheNextStyleComes)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    auto copy = std::make_unique<TCatLabelStyleItem>();
    copy->ResetForRecord(Record);
    window.LoadStyleIntoEditor(copy.get());
    ASSERT_EQ(window.Style(), copy.get());
    // The window still holds the old pointer here. Giving the record back, as it does for a living
    // style, would now write into freed memory, so the next load has to manage without it.
    copy.reset();
    window.LoadStyleIntoEditor(Style.get());
    EXPECT_EQ(window.Style(), Style.get());
    EXPECT_EQ(window.LB_Items->count(), 3);
    // The style shown keeps its real record when the window lets go of it.
    window.LoadStyleIntoEditor(nullptr);
    EXPECT_EQ(Style->GetItemRecord(), Record);
}

// A style made before its record had fields (a module's standard style) offers the fields the
// record has when it is edited.
TEST_F(TLabelEditorWindow, AStyleMadeBeforeItsRecordsFieldsOffersThemInTheEditor)
{
    QObject owner;
    auto *record = new TQXDBRecord(&owner);
    TCatLabelStyleItem early;
    early.ResetForRecord(record);
    // A record without fields gives a style without field items, and fields added to the record
    // later do not change that by themselves.
    ASSERT_EQ(early.GetItemCount(), 0);
    for (const char *name : {"PF_A", "PF_B"}) {
        auto *field = new TEventStringField(&owner);
        field->setObjectName(QString::fromLatin1(name));
        // Skips the three characters "PF_", so "PF_A" gets the caption "A".
        field->SetCaption(QString::fromLatin1(name + 3));
        field->SetRecord(record);
    }
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.LoadStyleIntoEditor(&early);
    EXPECT_EQ(window.LB_Items->count(), 2);
    // Loading adds the missing items to the style itself, not just to the list on the screen.
    EXPECT_EQ(early.GetItemCount(), 2);
    window.LoadStyleIntoEditor(nullptr);
    EXPECT_EQ(early.GetItemRecord(), record);
}

// A window shown and laid out with the fixture's style.
struct TShownLabelEditor : TLabelEditorWindow {
    TF_CatLabelStyleItem Window{nullptr, nullptr};
    TShownLabelEditor()
    {
        Window.resize(1000, 700);
        Window.show();
        Window.LoadStyleIntoEditor(Style.get());
        QApplication::processEvents();
    }
    // Detaches the style while it still exists. Window belongs to the derived class and Style to
    // the base, so this body runs first, then Window goes, and Style after it.
    ~TShownLabelEditor() override { Window.LoadStyleIntoEditor(nullptr); }
    // Clicks the middle of a control in the preview. The bounds are in the coordinates of the
    // paint box and must come from the current layout, which is why events are run after each step
    // that may change it.
    void Click(TLabelFieldControl *control)
    {
        QTest::mouseClick(Window.PaintBox, Qt::LeftButton, Qt::NoModifier, control->Bounds.center());
        QApplication::processEvents();
    }
    // Chooses an entry as a user would. Setting the index alone does not emit activated, which Qt
    // keeps for the user's own choice, so the signal is emitted by hand. A caption that is not
    // found gives -1 and fails here, but the ASSERT leaves only this helper and the calling test
    // goes on.
    static void Choose(TQXDBLookUpComboBox *box, const QString &caption)
    {
        const int index = box->findText(caption);
        ASSERT_GE(index, 0) << caption.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        QApplication::processEvents();
    }
};

TEST_F(TShownLabelEditor, TheHintPanelShowsTheChosenFieldAndFollowsClicksInThePreview)
{
    // The first entry (DN) is chosen: its hint without markup.
    EXPECT_EQ(Window.L_Hint->text(), QStringLiteral("Nennweite der Leitung"));
    EXPECT_EQ(Window.LB_Items->item(0)->toolTip(), QStringLiteral("Nennweite der Leitung"));
    EXPECT_TRUE(Window.LB_Items->item(1)->toolTip().isEmpty());
    // A click on a control: the list chooses its field and the panel its hint.
    TLabelFieldControl *length = Style->BottomRows()[0]->GetControl(0);
    Click(length);
    EXPECT_EQ(Window.Marks().Current(), length);
    EXPECT_EQ(Window.LB_Items->currentRow(), 2);
    EXPECT_EQ(Window.L_Hint->text(), QStringLiteral("Länge der Leitung"));
    EXPECT_EQ(Window.CurrentRow(), Style->BottomRows()[0].get());
    // The field's second appearance stays the one clicked (the list does not pick the first).
    TLabelFieldControl *secondDN = Style->TopRows()[2]->GetControl(1);
    Click(secondDN);
    EXPECT_EQ(Window.Marks().Current(), secondDN);
    EXPECT_EQ(Window.CurrentRow(), Style->TopRows()[2].get());
    EXPECT_EQ(Window.LB_Items->currentRow(), 0);
    EXPECT_EQ(Window.L_Hint->text(), QStringLiteral("Nennweite der Leitung"));
    // A field without hint empties the panel.
    Window.LB_Items->setCurrentRow(1);
    EXPECT_TRUE(Window.L_Hint->text().isEmpty());
}

TEST_F(TShownLabelEditor, AlignmentFrameAndDisplayStyleAreChosenByName)
{
    // The current row (the first top row) is right-aligned without frame.
    EXPECT_EQ(Window.CB_Align->currentText(), QStringLiteral("Rechtsbündig"));
    EXPECT_EQ(Window.ED_BorderStyle->currentText(), QStringLiteral("Ohne Rahmen"));
    EXPECT_EQ(Window.ED_BorderStyle->count(), 10);
    EXPECT_EQ(Window.CB_Align->count(), 3);
    EXPECT_EQ(Window.CB_DisplayStyle->count(), 6);
    TLabelRow &row = *Style->TopRows()[0];
    // Kept as a number before the change, because the new layout overwrites the bounds.
    const int rightLeft = row.GetControl(0)->Bounds.left();
    Choose(Window.CB_Align, QStringLiteral("Linksbündig"));
    EXPECT_EQ(row.GetAlign(), TLabelRow::alLeft);
    // The preview follows: the control moved to the left.
    EXPECT_LT(row.GetControl(0)->Bounds.left(), rightLeft);
    Choose(Window.ED_BorderStyle, QStringLiteral("Ger. Rahmen"));
    // The box shows names, but the row stores the number: "Ger. Rahmen" is 5.
    EXPECT_EQ(row.GetBorderStyle(), 5);
    Choose(Window.CB_DisplayStyle, QStringLiteral("4"));
    EXPECT_EQ(Style->GetDisplayStyle(), 4);
    // A control of another row shows that row's values.
    Click(Style->TopRows()[1]->GetControl(0));
    EXPECT_EQ(Window.CB_Align->currentText(), QStringLiteral("Linksbündig"));
    EXPECT_EQ(Window.ED_BorderStyle->currentText(), QStringLiteral("Ohne Rahmen"));
    // The fixture never sets an alignment for the bottom row, so the box shows the default.
    Click(Style->BottomRows()[0]->GetControl(0));
    EXPECT_EQ(Window.CB_Align->currentText(), QStringLiteral("Zentriert"));
}

TEST_F(TLabelEditorWindow, RoomLabelStylesOfferTheRoomDisplayStylesOnly)
{
    // The type is set before loading. With type 1 the box offers three display styles instead of
    // the six that a style of the default type gets.
    Style->SetTyp(1);
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.LoadStyleIntoEditor(Style.get());
    QStringList offered;
    for (int i = 0; i < window.CB_DisplayStyle->count(); ++i)
        offered << window.CB_DisplayStyle->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}));
    window.LoadStyleIntoEditor(nullptr);
}

TEST_F(TLabelEditorWindow, ControlsAreEnabledOnlyWhileTheyHaveSomethingToEdit)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(1000, 700);
    window.show();
    const QWidget *controls[] = {window.ED_TextBefore, window.QXDBCheckBox1, window.CB_Align,
                                 window.CB_WholeRowBorder, window.ED_Symbol, window.CB_DisplayStyle,
                                 window.MB_Description};
    // No style is loaded yet, so there is nothing for these controls to edit. The same list is
    // checked again with a style and after it is detached.
    for (const QWidget *control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    Style->SetSymbol(QStringLiteral("KURZ"));
    Style->SetDescription(QStringLiteral("Nennweite und Länge"));
    window.LoadStyleIntoEditor(Style.get());
    QApplication::processEvents();
    for (const QWidget *control : controls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(window.ED_Symbol->text(), QStringLiteral("KURZ"));
    EXPECT_TRUE(window.MB_Description->toPlainText().startsWith(QStringLiteral("Nennweite und Länge")));
    // A field that is not in the label: its texts can be edited, there is no row.
    Style->RemoveControl(Style->BottomRows()[0]->GetControl(0));
    Style->RemoveControl(Style->TopRows()[2]->GetControl(0));
    Style->RemoveControl(Style->SideRows()[1]->GetControl(0));
    window.LoadStyleIntoEditor(Style.get());
    window.LB_Items->setCurrentRow(2);
    QApplication::processEvents();
    EXPECT_TRUE(window.ED_TextBefore->isEnabled());
    EXPECT_FALSE(window.CB_Align->isEnabled());
    window.LoadStyleIntoEditor(nullptr);
    for (const QWidget *control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(TLabelEditorWindow, TypedTextsAndSpecialCharactersGoIntoTheFieldAndThePreview)
{
    TLookUp characters;
    for (const QChar c : QStringLiteral("°±ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧαβγδεζηθικλμνξοπρστυφχψω€§÷×²³"))
        characters.AddNewItem(QString(c), QString(c), 0);
    // The window takes the look-up while it is built, so the global pointer is needed just for the
    // constructor. It is cleared right after, as the look-up is local to this test. The look-up is
    // declared before the window and so outlives it.
    LabelSpecialCharacters() = &characters;
    TF_CatLabelStyleItem window(nullptr, nullptr);
    LabelSpecialCharacters() = nullptr;
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    // Keyboard focus works only in an active window, and the checks of hasFocus below depend on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.LoadStyleIntoEditor(Style.get());
    QApplication::processEvents();
    ASSERT_TRUE(window.LookUpList1->isVisible());
    EXPECT_GE(window.LookUpList1->height(), window.LookUpList1->ItemRect(1).bottom());
    TLabelFieldControl *dn = Style->TopRows()[0]->GetControl(0);
    TLabelFieldItem *item = dn->GetLabelField();
    // Taken before typing: the text before the field is part of the control, so the control must
    // grow with it.
    const int width = dn->Bounds.width();
    window.ED_TextBefore->setFocus();
    QTest::keyClicks(window.ED_TextBefore, QStringLiteral("Ø"));
    QApplication::processEvents();
    EXPECT_EQ(item->GetTextBefore(), QStringLiteral("Ø"));
    EXPECT_GT(dn->Bounds.width(), width);
    // A character goes in at the caret of the text after the field while it has the focus ...
    window.ED_TextAfter->setFocus();
    window.ED_TextAfter->setText(QStringLiteral("mm"));
    // With the caret at 0 the character lands before "mm" and gives "±mm"; at the end it would
    // give "mm±". Entry 1 of the look-up is "±", entry 0 is "°".
    window.ED_TextAfter->setCursorPosition(0);
    const QRect plusMinus = window.LookUpList1->ItemRect(1);
    QMouseEvent move(QEvent::MouseMove, QPointF(plusMinus.center()), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window.LookUpList1, &move);
    QTest::mouseClick(window.LookUpList1, Qt::LeftButton, Qt::NoModifier, plusMinus.center());
    EXPECT_EQ(item->GetTextAfter(), QStringLiteral("±mm"));
    EXPECT_TRUE(window.ED_TextAfter->hasFocus());
    // ... else into the text before it, which takes the focus.
    window.ED_Symbol->setFocus();
    // The symbol box has the focus, and it is neither of the two text boxes, so the character goes
    // to the text before the field. That holds "Ø" from the typing above, and adding "°" gives
    // "Ø°".
    window.LookUpList1->SelectIndex(0);
    EXPECT_EQ(item->GetTextBefore(), QStringLiteral("Ø°"));
    EXPECT_TRUE(window.ED_TextBefore->hasFocus());
    Shot(window, QStringLiteral("label-style-editor-texts"));
    window.LoadStyleIntoEditor(nullptr);
}

TEST_F(TLabelEditorWindow, TheLayerButtonEditsTheLabelLayerAndThePreviewTakesItsFont)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(1000, 700);
    window.show();
    window.LoadStyleIntoEditor(Style.get());
    QApplication::processEvents();
    EXPECT_FALSE(window.Btn_EditLayer->isEnabled());
    TLayer layer;
    layer.SetFontName(QStringLiteral("DejaVu Sans"));
    // The dialog hook is global and the replacement captures a local by reference, so the saved
    // one is put back as soon as the click is done.
    const auto saved = DrawingModuleDialogs().EditSingleLayer;
    TCustomLayer *edited = nullptr;
    DrawingModuleDialogs().EditSingleLayer = [&edited](TCustomLayer &l) {
        edited = &l;
        // A narrower font: the preview is laid out again with it.
        l.SetFontName(QStringLiteral("DejaVu Sans Condensed"));
        return true;
    };
    window.SetLabelLayer(&layer);
    ASSERT_TRUE(window.Btn_EditLayer->isEnabled());
    // The two widths differ only if Qt finds two different fonts for the names used here; were
    // both replaced by the same font, the widths would be equal.
    const int before = Style->TopRows()[1]->GetControl(0)->Bounds.width();
    QTest::mouseClick(window.Btn_EditLayer, Qt::LeftButton);
    DrawingModuleDialogs().EditSingleLayer = saved;
    EXPECT_EQ(edited, &layer);
    EXPECT_NE(Style->TopRows()[1]->GetControl(0)->Bounds.width(), before);
    // The layer is declared after the window and is therefore destroyed before it, so the window
    // has to let go of it here.
    window.SetLabelLayer(nullptr);
    window.LoadStyleIntoEditor(nullptr);
}

TEST_F(TLabelEditorWindow, TheLeaderPreviewFollowsTheDisplayStyle)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(1000, 700);
    window.show();
    // Ink around the leader's start and halfway along it, per display style.
    const auto inkAt = [this, &window](int style) {
        Style->SetDisplayStyle(style);
        window.LoadStyleIntoEditor(Style.get());
        QApplication::processEvents();
        const QImage image = window.PaintBox->grab().toImage();
        const QRgb background = image.pixel(0, 0);
        // The leader starts near the left edge, below the origin by as much as the origin is away
        // from that edge. For an origin of (110, 90) the start is (10, 200) and the middle (60,
        // 145).
        const QPoint start(10, window.Origin().y() + window.Origin().x());
        const QPoint middle = (start + window.Origin()) / 2;
        const auto ink = [&image, background](const QPoint &at) {
            int count = 0;
            // A square of 9 by 9 pixels around the point, so the count is 81 at most. Points
            // outside the picture are skipped.
            for (int y = at.y() - 4; y <= at.y() + 4; ++y)
                for (int x = at.x() - 4; x <= at.x() + 4; ++x)
                    count += image.valid(x, y) && image.pixel(x, y) != background;
            return count;
        };
        return std::pair{ink(start), ink(middle)};
    };
    const auto [dotStart, dotMiddle] = inkAt(5);
    const auto [lineStart, lineMiddle] = inkAt(1);
    const auto [noneStart, noneMiddle] = inkAt(2);
    // Both styles draw the line, but style 5 has more at its start, where it puts a dot.
    EXPECT_GT(dotStart, lineStart);
    EXPECT_GT(lineMiddle, 0);
    EXPECT_GT(dotMiddle, 0);
    // Counts cannot be negative, so a sum of 0 means that both places are empty.
    EXPECT_EQ(noneStart + noneMiddle, 0);
    window.LoadStyleIntoEditor(nullptr);
}

TEST_F(TShownLabelEditor, TheWholeEditorWithAStyleOfThreeTopRows)
{
    Style->SetSymbol(QStringLiteral("LEITUNG"));
    Style->SetDescription(QStringLiteral("Nennweite, Durchfluss und Länge"));
    Style->SetDisplayStyle(4);
    for (auto &row : Style->TopRows())
        row->SetBorderStyle(1);
    // The fixture has already loaded the style, but the changes above went straight to the style,
    // so it is loaded again to bring them into the window.
    Window.LoadStyleIntoEditor(Style.get());
    QApplication::processEvents();
    // Every control of the window shows within it, none cut to nothing.
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             Window.ED_Symbol, Window.CB_DisplayStyle, Window.CB_Predefinied, Window.MB_Description, Window.P_Hint,
             Window.CB_Align, Window.ED_BorderStyle, Window.Btn_EditLayer, Window.CB_DelBeginAndEndSpaces}) {
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->objectName().toStdString();
        // The controls may sit in nested panels, so their position is first converted to window
        // coordinates; the whole rectangle has to lie inside the window.
        EXPECT_TRUE(Window.rect().contains(QRect(control->mapTo(&Window, QPoint(0, 0)), control->size())))
            << control->objectName().toStdString();
    }
    Shot(Window, QStringLiteral("label-style-editor-whole"));
}

} // namespace
