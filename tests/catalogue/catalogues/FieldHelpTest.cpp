/*
 * Exercises what happens when a user asks a field for help or opens its pull-down: which window
 * opens, which handler takes precedence and which text is passed on. The fixture swaps the global
 * window openers for lambdas that log into Opened, and the recording catalogues log their own
 * windows in Calls or Explanations. A test then compares these logs with the expected entries, so
 * no real window is needed. Choices come back through a set-text callback that writes to Chosen.
 * Glyph lookup and the display styles of a look-up value are covered at the end.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"

#include "catalogue/variables/VarCat.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"

#include <gtest/gtest.h>

namespace {

class TSymbolItem : public TCatItem {
public:
    explicit TSymbolItem(const QString &symbol) : FSymbol(symbol) {}
    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value; }
    QString FSymbol;
};

// A catalogue that records which of its windows was asked for.
class TRecordingCat : public TCat {
public:
    using TCat::TCat;
    // Logs the request and then runs the base method as well, because the messages it raises for a
    // missing symbol are part of what a test expects.
    void ShowItem(const QString &symbol) override
    {
        Calls << QStringLiteral("show:") + symbol;
        TCat::ShowItem(symbol);
    }
    // Acts as if the user had confirmed a choice: returning true with a fixed result lets a test
    // follow "Gewählt" through the field to its set-text callback.
    bool ExecuteSelectDlg(const QString &text, const TIntSet *, QString &result, qint32, qint32,
                          const QStringList *) override
    {
        Calls << QStringLiteral("select:") + text;
        result = QStringLiteral("Gewählt");
        return true;
    }
    // Reports that nothing was picked. The pull-down that led here is still expected to return
    // true, so that result means the request was handled, not that a value was chosen.
    bool PopupTree(QWidget *, const QString &text, const QString &caption, const TIntSet *, const QStringList *,
                   const TCatSetTextFunc &, QObject *) override
    {
        Calls << QStringLiteral("tree:") + caption + QLatin1Char(':') + text;
        return false;
    }
    void AddSymbols(int count)
    {
        // The number is padded to three digits, giving S000, S001 and so on, so text order equals
        // numeric order for up to 1000 entries.
        for (int i = 0; i < count; ++i) {
            AddItem(new TSymbolItem(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'))), true);
        }
    }
    QStringList Calls;
};

class TRecordingVarCat : public TVarCat {
public:
    using TVarCat::TVarCat;
    // Keeps the explanation text, which is what the test compares, and returns false as if no
    // variable had been selected.
    bool SelectVariable(QWidget *, qint32, QString &, const QString &, const QString &explanation,
                        const TCatSetTextFunc &, QObject *) override
    {
        Explanations << explanation;
        return false;
    }
    QStringList Explanations;
};

// Records the windows that open for a test and uninstalls them afterwards.
class FieldHelpTest : public ::testing::Test {
protected:
    // The saved openers below are member initialisers and run before this body, so they hold the
    // functions installed earlier and not these lambdas.
    FieldHelpTest()
    {
        // A request without a look-up is logged as "list:-1", which keeps it distinct from an
        // empty list, "list:0".
        LookUpListOpener() = [this](const TLookUpListRequest &request) {
            Opened << QStringLiteral("list:%1").arg(request.LookUp ? request.LookUp->Count() : -1);
        };
        TextEditorOpener() = [this](const TTextEditorRequest &request) {
            Opened << (request.ReadOnly ? QStringLiteral("viewer") : QStringLiteral("editor"));
            return true;
        };
        BooleanTextChooser() = [this](const TBooleanTextChoice &) {
            Opened << QStringLiteral("boolean");
            return true;
        };
    }
    // The lambdas capture this, so leaving them installed would give later callers a pointer to a
    // destroyed fixture.
    ~FieldHelpTest() override
    {
        LookUpListOpener() = FSavedListOpener;
        TextEditorOpener() = FSavedTextEditor;
        BooleanTextChooser() = FSavedBooleanChooser;
    }

    // The windows installed at start-up come back after the test.
    TLookUpListOpener FSavedListOpener = LookUpListOpener();
    TTextEditorOpener FSavedTextEditor = TextEditorOpener();
    TBooleanTextChooser FSavedBooleanChooser = BooleanTextChooser();

    // The returned callback holds a reference, so the target must outlive it. The tests pass
    // Chosen, which lives as long as the fixture.
    static TCustomQXField::TSetTextEvent Keep(QString &target)
    {
        return [&target](const QString &text) { target = text; };
    }

    TSilentMessages Silent;
    TMessageCapture Capture{true};
    QStringList Opened;
    QString Chosen;
};

// The field has both a look-up and a catalogue, either of which could supply a window. With
// OnPullDown set neither is used, and OnBeforePullDown still runs first with the same text.
TEST_F(FieldHelpTest, PullDownHandlerReplacesLookUpAndCatalogue)
{
    TLookUp list;
    list.AddNewItem(QStringLiteral("A"), QStringLiteral("A"), 1);
    TRecordingCat cat;
    TDataLookUpField field;
    field.SetLookUp(&list);
    field.SetCat(&cat);
    QStringList events;
    field.OnBeforePullDown = [&](TCustomQXField *, const QString &text) { events << QStringLiteral("before:") + text; };
    field.OnPullDown = [&](QObject *, TCustomQXField::TSetTextEvent, const QString &text, int x, int, int, int) {
        events << QStringLiteral("pull:%1:%2").arg(text).arg(x);
    };
    EXPECT_TRUE(field.PullDown(nullptr, QStringLiteral("A"), 4, 0, 10, 10, Keep(Chosen), nullptr));
    EXPECT_EQ(events, QStringList({QStringLiteral("before:A"), QStringLiteral("pull:A:4")}));
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(cat.Calls.isEmpty());
}

TEST_F(FieldHelpTest, ManyCatalogueEntriesOpenTheTree)
{
    struct {
        int Items;
        QString Expected;
    } const cases[] = {{60, QStringLiteral("list:60")}, {61, QStringLiteral("tree:Heizkörper:S001")}};
    // The limit lies between the two cases: 60 entries still open the plain list, 61 switch to the
    // tree.
    for (const auto &c : cases) {
        TRecordingCat cat;
        cat.AddSymbols(c.Items);
        TCatLookUp list;
        list.SetCat(&cat);
        list.FillFromCat();
        TDataLookUpField field;
        field.SetCaption(QStringLiteral("Heizkörper"));
        field.SetLookUp(&list);
        field.SetPullDownDisplayStyle(TPullDownDisplayStyle::pdsTreeListIfManyItems);
        // The field itself was given no catalogue; it finds this one through its look-up.
        EXPECT_EQ(field.GetEffectiveCat(), &cat);
        EXPECT_EQ(field.UsesTreeListPullDown(), c.Items > 60);
        EXPECT_TRUE(field.PullDown(nullptr, QStringLiteral("S001"), 0, 0, 0, 0, Keep(Chosen), nullptr));
        // Joining both logs proves that one window opened and no second one of the other kind. The
        // catalogue is new in each round, but Opened belongs to the fixture and has to be cleared
        // by hand.
        QStringList shown = Opened + cat.Calls;
        EXPECT_EQ(shown, QStringList({c.Expected})) << c.Items;
        Opened.clear();
    }
}

TEST_F(FieldHelpTest, ReadOnlyFieldsShowTheirHintOrNothing)
{
    TTestIntField field;
    field.SetCaption(QStringLiteral("Anzahl"));
    field.SetReadOnly(true);
    // Without a hint a read-only field has nothing to offer, so both calls return false and no
    // message appears.
    EXPECT_FALSE(field.CanPullDown());
    EXPECT_FALSE(field.ShowHelp(nullptr, QStringLiteral("3"), nullptr, nullptr));
    EXPECT_FALSE(field.PullDown(nullptr, QStringLiteral("3"), 0, 0, 0, 0, Keep(Chosen), nullptr));
    EXPECT_TRUE(Capture.Requests.isEmpty());

    // The bar splits the hint into a short and a long part. Help shows the text behind it, and
    // having a hint is enough to make the pull-down available again.
    field.SetHint(QStringLiteral("Kurz|Die Anzahl der Heizkörper"));
    EXPECT_TRUE(field.CanPullDown());
    EXPECT_TRUE(field.ShowHelp(nullptr, QStringLiteral("3"), nullptr, nullptr));
    ASSERT_EQ(Capture.Requests.size(), 1);
    EXPECT_TRUE(Capture.LastText().contains(QStringLiteral("Die Anzahl der Heizkörper")));
    EXPECT_FALSE(Capture.LastText().contains(QStringLiteral("Kurz")));
}

TEST_F(FieldHelpTest, ReadOnlyCatalogueFieldNamesAMissingSymbol)
{
    TRecordingCat cat;
    cat.SetCaption(QStringLiteral("Ventile"));
    TTestStringField field;
    field.SetCat(&cat);
    field.SetReadOnly(true);
    EXPECT_TRUE(field.ShowHelp(nullptr, QStringLiteral("XV-9"), Keep(Chosen), nullptr));
    EXPECT_EQ(cat.Calls, QStringList({QStringLiteral("show:XV-9")}));
    // The missing symbol first; then the view run, which finds no view dialog on this catalogue.
    ASSERT_EQ(Capture.Requests.size(), 2);
    // Compares the low 16 bits alone, so anything the request number carries above them does not
    // matter.
    EXPECT_EQ(Capture.Requests[0].Number & 0xFFFF, 2338);
    EXPECT_TRUE(Capture.Requests[0].Text.contains(QStringLiteral("XV-9")));
    EXPECT_EQ(Capture.Requests[1].Text, QStringLiteral("The ViewCatDlg is not connected."));
}

TEST_F(FieldHelpTest, CatalogueFieldChoosesInTheSelectionWindow)
{
    TRecordingCat cat;
    TTestStringField field;
    field.SetCat(&cat);
    // With no callback to receive a choice, the pull-down is refused before the selection window
    // is asked for. That is why Calls holds a single entry after two attempts.
    EXPECT_FALSE(field.PullDown(nullptr, QStringLiteral("X"), 0, 0, 0, 0, nullptr, nullptr));
    EXPECT_TRUE(field.PullDown(nullptr, QStringLiteral("X"), 0, 0, 0, 0, Keep(Chosen), nullptr));
    EXPECT_EQ(cat.Calls, QStringList({QStringLiteral("select:X")}));
    EXPECT_EQ(Chosen, QStringLiteral("Gewählt"));
}

TEST_F(FieldHelpTest, PullDownWithoutCatalogueByKind)
{
    TTestBoolField flag;
    TTestStringField text;
    TTestStringField viewed;
    viewed.SetReadOnly(true);
    TTestIntField number;
    number.SetHint(QStringLiteral("Zahl"));
    // Four fields leave three entries in Opened: the flag opens the boolean chooser, the writable
    // text the editor and the read-only text the viewer. The number opens none of these.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{&flag, &text, &viewed, &number})
        EXPECT_TRUE(field->PullDown(nullptr, QString(), 0, 0, 0, 0, Keep(Chosen), nullptr));
    EXPECT_EQ(Opened, QStringList({QStringLiteral("boolean"), QStringLiteral("editor"), QStringLiteral("viewer")}));
    // The number field falls back on its help: the hint.
    EXPECT_EQ(Capture.Requests.size(), 1);
}

TEST_F(FieldHelpTest, VariableCatalogueOffersItsVariables)
{
    TRecordingVarCat vars;
    vars.AddItem(new TSymbolItem(QStringLiteral("L1")), true);
    TTestIntField field;
    field.SetCat(&vars);
    field.SetHint(QStringLiteral("Länge"));
    // The pull-down lists the catalogue's single variable, hence "list:1". Help takes another
    // route to the same catalogue, through SelectVariable, and passes the field's hint as the
    // explanation.
    EXPECT_TRUE(field.PullDown(nullptr, QString(), 0, 0, 0, 0, Keep(Chosen), nullptr));
    EXPECT_EQ(Opened, QStringList({QStringLiteral("list:1")}));
    EXPECT_TRUE(field.ShowHelp(nullptr, QStringLiteral("1"), Keep(Chosen), nullptr));
    EXPECT_EQ(vars.Explanations, QStringList({QStringLiteral("Länge")}));
}

TEST_F(FieldHelpTest, HelpHandlerGetsTheDisplayTextForABlankText)
{
    TTestIntField field;
    field.Value = 12;
    QString seen;
    field.OnHelp = [&](QObject *, TCustomQXField::TSetTextEvent, const QString &text) { seen = text; };
    // A text of blanks counts as no text, so the handler receives the field's own display text,
    // "12" for the value 12.
    EXPECT_TRUE(field.ShowHelp(nullptr, QStringLiteral(" "), nullptr, nullptr));
    EXPECT_EQ(seen, QStringLiteral("12"));
    EXPECT_TRUE(TakeSuppressedHelpMessage());
}

TEST_F(FieldHelpTest, GlyphHandlerComesFirst)
{
    TLookUp list;
    auto *entry = new TLookUpItemId64;
    entry->SetId(9);
    entry->GlyphKey = 77;
    list.AddItem(entry);
    TDataLookUpField field;
    field.SetLookUp(&list);
    // No value is set yet, so no entry matches and the result is -1. Once the value is 9, the
    // entry with id 9 supplies its GlyphKey, 77.
    EXPECT_EQ(field.GetGlyphId(), -1);
    field.SetAsInteger(9);
    EXPECT_EQ(field.GetGlyphId(), 77);
    // Clearing useDefault makes the handler's id final, so 5 replaces the entry's 77. The value 5
    // also shows that GetGlyphId asks with onlyId set, as the handler would otherwise give -1.
    field.OnGetGlyph = [](TCustomQXField *, bool onlyId, QPixmap *&, qint64 &id, bool &useDefault) {
        id = onlyId ? 5 : -1;
        useDefault = false;
    };
    EXPECT_EQ(field.GetGlyphId(), 5);
}

TEST(FieldDisplayStyleTest, TextsOfTheValuesEntry)
{
    TLookUp list;
    list.AddNewItem(QStringLiteral("Bad"), QStringLiteral("BA"), 9);
    TDataLookUpField field;
    field.SetLookUp(&list);
    const struct {
        TDisplayStyle Style;
        const char *Expected;
    } cases[] = {{TDisplayStyle::dsIdStr, "BA"},    {TDisplayStyle::dsIdPicture, "9"},
                 {TDisplayStyle::dsPicture, "Bad"}, {TDisplayStyle::dsCaption, "Bad"},
                 {TDisplayStyle::dsGlyph, "kept"}};
    field.SetDisplayStyle(TDisplayStyle::dsIdStr);
    // Value 9 matches the entry and yields its id string, number or caption, depending on the
    // style. Value 3 matches nothing, so the text is emptied. The glyph style leaves the text
    // alone in both cases, which the preset "kept" makes visible.
    for (const auto &c : cases) {
        field.SetAsInteger(9);
        QString text = QStringLiteral("kept");
        field.GetTextByDisplayStyle(c.Style, text);
        EXPECT_EQ(text, QString::fromUtf8(c.Expected)) << int(c.Style);
        field.SetAsInteger(3);
        text = QStringLiteral("kept");
        field.GetTextByDisplayStyle(c.Style, text);
        EXPECT_EQ(text, c.Style == TDisplayStyle::dsGlyph ? QStringLiteral("kept") : QString()) << int(c.Style);
    }
}

} // namespace
