// The label style editor as a user works it: fields dragged from the list into the preview,
// preview controls dropped on the list, the mouse over the preview.
#include "catalogue/CustomCat.h"
#include "graph/CatLabelStyleItem.h"
#include "graph/DM_CatLabelStyles.h"
#include "graph/GraphRegistration.h"
#include "graph/gui/CatLabelStyleItemForm.h"
#include "controls/gui/QXDBCheckBoxes.h"
#include "controls/gui/QXDBEdit.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

struct TLabelEditorWindow : ::testing::Test {
    QObject Module;
    TQXDBRecord *Record = nullptr;
    std::unique_ptr<TCatLabelStyleItem> Style;
    TLabelEditorWindow()
    {
        RegisterGraphClasses();
        Module.setObjectName(QStringLiteral("DM_Sample"));
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Item"));
        const struct {
            const char *Name, *Caption, *Sample;
        } fields[] = {{"PF_DN", "DN", "DN 20"}, {"PF_Flow", "Durchfluss", ""}, {"PF_Length", "Länge", "12,5 m"}};
        for (const auto &f : fields) {
            auto *field = new TEventStringField(&Module);
            field->setObjectName(QString::fromLatin1(f.Name));
            field->SetCaption(QString::fromUtf8(f.Caption));
            field->SetSampleText(QString::fromUtf8(f.Sample));
            field->SetRecord(Record);
            // The item being labelled has no values yet: the preview shows the sample texts.
            field->OnGetText = [](TCustomQXField *, QString &text, bool, bool &) { text.clear(); };
        }
        Style = std::make_unique<TCatLabelStyleItem>();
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
        Style->TopRows()[0]->SetAlign(TLabelRow::alRight);
        Style->TopRows()[1]->SetAlign(TLabelRow::alLeft);
    }
    TLabelFieldControl *Add(TCatLabelStyleItem::TGroup group, int row, const char *field)
    {
        TLabelRows &rows = Style->Rows(group);
        while (int(rows.size()) <= row)
            rows.push_back(std::make_unique<TLabelRow>());
        auto *control = new TLabelFieldControl(Style->FindFieldItem(QString::fromLatin1(field)));
        rows[size_t(row)]->AddControl(control);
        return control;
    }
    static void Drop(QWidget *target, const QPoint &at, const char *mime, const QByteArray &data)
    {
        QMimeData payload;
        payload.setData(QLatin1String(mime), data);
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: the application passes drops on only during a running drag.
        static_cast<QObject *>(target)->event(&event);
    }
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
    window.SetStyle(Style.get());
    QStringList entries;
    for (int i = 0; i < window.LB_Items->count(); ++i)
        entries << window.LB_Items->item(i)->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("DN - (DN 20)"), QStringLiteral("Durchfluss"),
                                    QStringLiteral("Länge - (12,5 m)")}));
    // The first entry is current: its control in the preview and its row.
    EXPECT_EQ(window.Marks().Current(), Style->TopRows()[0]->GetControl(0));
    EXPECT_EQ(window.CurrentRow(), Style->TopRows()[0].get());
    // The preview composes its texts from the samples, and the style gets its record back.
    EXPECT_NE(Style->GetItemRecord(), Record);
    window.SetStyle(nullptr);
    EXPECT_EQ(Style->GetItemRecord(), Record);
    EXPECT_EQ(Style->FindFieldItem(QStringLiteral("PF_DN"))->GetTempField(), nullptr);
}

TEST_F(TLabelEditorWindow, AFieldDraggedAboveTheFirstRowMakesANewTopRow)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(900, 600);
    window.show();
    window.SetStyle(Style.get());
    QApplication::processEvents();
    const TLabelRow &first = *Style->TopRows()[0];
    Drop(window.PaintBox, QPoint(first.TextLeft + 2, first.Top - 2), TF_CatLabelStyleItem::KFieldMime, "1");
    ASSERT_EQ(Style->TopRows().size(), 4u);
    EXPECT_EQ(Style->TopRows()[0]->GetAlign(), TLabelRow::alRight);
    ASSERT_EQ(Style->TopRows()[0]->GetControlCount(), 1);
    EXPECT_EQ(Style->TopRows()[0]->GetControl(0)->GetLabelField(), Style->FindFieldItem(QStringLiteral("PF_Flow")));
    // The new control is being edited.
    EXPECT_EQ(window.Marks().Current(), Style->TopRows()[0]->GetControl(0));
    // Dropped on the list, a preview control leaves the label, and its row goes with it.
    window.Dragged = Style->TopRows()[0]->GetControl(0);
    QMimeData control;
    control.setData(QLatin1String(TF_CatLabelStyleItem::KControlMime), {});
    EXPECT_TRUE(window.LB_Items->TakeDrop(&control));
    QMimeData field;
    field.setData(QLatin1String(TF_CatLabelStyleItem::KFieldMime), "0");
    EXPECT_FALSE(window.LB_Items->TakeDrop(&field));
    EXPECT_EQ(Style->TopRows().size(), 3u);
    EXPECT_EQ(window.Marks().Current(), nullptr);
    // Dropped outside any place it leaves too.
    window.Dragged = Style->SideRows()[1]->GetControl(0);
    Drop(window.PaintBox, QPoint(window.PaintBox->width() - 2, 2), TF_CatLabelStyleItem::KControlMime, {});
    EXPECT_EQ(Style->SideRows().size(), 1u);
}

TEST_F(TLabelEditorWindow, TheMouseHighlightsAControlButLeavesTheCurrentOne)
{
    TF_CatLabelStyleItem window(nullptr, nullptr);
    window.resize(900, 600);
    window.show();
    window.SetStyle(Style.get());
    QApplication::processEvents();
    TLabelFieldControl *current = window.Marks().Current();
    TLabelFieldControl *other = Style->BottomRows()[0]->GetControl(0);
    QTest::mouseMove(window.PaintBox, other->Bounds.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(other->Bounds.center()), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window.PaintBox, &move);
    EXPECT_EQ(window.Marks().UnderMouse(), other);
    EXPECT_EQ(window.Marks().Current(), current);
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
    for (int kind = 0; kind < 10; ++kind) {
        for (auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide})
            for (auto &row : Style->Rows(group))
                row->SetBorderStyle(kind);
        window.SetStyle(Style.get());
        QApplication::processEvents();
        const QImage image = window.PaintBox->grab().toImage();
        // Something is drawn around the rows in the preview.
        int ink = 0;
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
    struct TReset {
        ~TReset() { LabelStyleEditorInstaller() = nullptr; }
    } reset;
    TCustomCat cat;
    SetupStyleCatalogue(nullptr, &cat, Record);
    ASSERT_TRUE(cat.OnGetFormEx);
    QObject *form = nullptr;
    cat.OnGetFormEx(nullptr, 0, form, Style.get());
    auto *editor = qobject_cast<TF_CatLabelStyleItem *>(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Style(), Style.get());
    EXPECT_EQ(cat.GetItemForm(), editor);
    // The next style goes into the same window.
    TCatLabelStyleItem other;
    other.ResetForRecord(Record);
    QObject *again = nullptr;
    cat.OnGetFormEx(nullptr, 0, again, &other);
    EXPECT_EQ(again, editor);
    EXPECT_EQ(editor->Style(), &other);
    cat.OnItemSelChange(&cat, Style.get(), false);
    EXPECT_EQ(editor->Style(), Style.get());
    editor->SetStyle(nullptr);
    cat.SetItemForm(nullptr);
    delete editor;
}

} // namespace
