// The building-material windows: the homogeneous and inhomogeneous material windows (only the
// general page, the copy button, copying from another material) and the air-layer window.
#include "underfloor/gui/CatBCMatItemForms.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "controls/gui/tabs/TabSets.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/gui/CatWPItemForm.h"
#include "underfloor/gui/UFElementFormsFixture.h"
#include "underfloor/materials/CatBCAirLayers.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>

namespace {

// The texts contain the symbol, so after a copy a test can tell from which material a text came.
// Only conductivity and density are set as numbers; the other values stay at their defaults.
std::unique_ptr<TCatBCMatLamItem> Homogeneous(const QString &symbol, double lamSW, double ro)
{
    auto item = std::make_unique<TCatBCMatLamItem>();
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Beschreibung ") + symbol);
    item->SetProducer(QStringLiteral("HERSTELLER ") + symbol);
    item->SetCatSymbol(QStringLiteral("NR-") + symbol);
    item->SetLamSW(lamSW);
    item->SetRo(ro);
    return item;
}

// Sets no producer and no catalogue number, because the tests of these layers look only at the
// resistances, the thickness and the description.
std::unique_ptr<TCatBCMatRItem> Inhomogeneous(const QString &symbol, double rSW, double d)
{
    auto item = std::make_unique<TCatBCMatRItem>();
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Schicht ") + symbol);
    item->SetRSW(rSW);
    item->SetD(d);
    return item;
}

// These names are also the settings sections in which the windows keep their tab index, so they
// are used both for clearing the settings and for checking them.
const QString KLamForm = QStringLiteral("F_CatBCMatLamItem");
const QString KRForm = QStringLiteral("F_CatBCMatRItem");

} // namespace

// Keeps both material catalogues filled and at most one window open. The item pointers are
// borrowed from the catalogues and are valid only until Lam and R are reset in TearDown. Tests
// call Open to get a window showing an item, switch the item with ItemSelChange, and call Close
// when a window has to be made anew.
class CatBCMatItemFormsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        RegisterMaterialClasses();
        // Each test starts on the first page, whatever tab an earlier test or run has kept.
        for (const QString &form : {KLamForm, KRForm})
            WriteSettingByte(0, form, QStringLiteral("TabIndex"), skUserVersion);
        Lam = std::make_unique<TDM_CatBCMatLam>();
        R = std::make_unique<TDM_CatBCMatR>();
        // Both modules need their windows installed, because Open relies on the catalogue's
        // OnGetFormEx callback.
        InstallBCMatForms(*Lam);
        InstallBCMatForms(*R);
        Brick = Add(Lam.get(), Homogeneous(QStringLiteral("ZIEGEL"), 0.77, 1800));
        // The source for the copy tests: its values differ from those of the brick, so each copied
        // one can be recognised. Data source, order mark and removed mark are set as well, to show
        // that they stay behind.
        auto concrete = Homogeneous(QStringLiteral("BETON"), 1.7, 2400);
        concrete->SetTyp(2);
        concrete->SetD_LamW(2.0);
        concrete->SetDeltaSW(3.5);
        concrete->SetD_DeltaW(4.5);
        concrete->SetCW(0.84);
        concrete->SetD(0.2);
        concrete->SetAbsS(0.6);
        concrete->SetRoughness(3);
        concrete->SetDataSource(2);
        concrete->SetNeedOrder(true);
        concrete->SetRemoved(true);
        Concrete = Add(Lam.get(), std::move(concrete));
        auto fixed = Homogeneous(QStringLiteral("FEST"), 0.5, 500);
        // A predefined material is needed to show that the copy button disappears for it.
        fixed->SetPredefinied(true);
        Fixed = Add(Lam.get(), std::move(fixed));
        // The air layer lives in the same catalogue as the homogeneous materials but is of another
        // class. It gets no symbol here, yet the tests find it as LUFTSCH.
        AirLayer = Add(Lam.get(), std::make_unique<TCatBCMatWPItem>());
        Board = Add(R.get(), Inhomogeneous(QStringLiteral("PLATTE"), 0.5, 0.02));
        // The source for copying between inhomogeneous layers; its four resistances and its
        // thickness all differ from one another, so swapped values would show.
        auto hollow = Inhomogeneous(QStringLiteral("HOHL"), 0.17, 0.25);
        hollow->SetD_RW(0.15);
        hollow->SetRPSW(7.0);
        hollow->SetD_RPW(8.0);
        Hollow = Add(R.get(), std::move(hollow));
    }
    void TearDown() override
    {
        // The window shows items of the catalogues, so it goes first and the modules follow.
        Form.reset();
        R.reset();
        Lam.reset();
        // Cleared only after the window is gone, because closing a window can leave its tab index
        // in the settings.
        for (const QString &form : {KLamForm, KRForm})
            WriteSettingByte(0, form, QStringLiteral("TabIndex"), skUserVersion);
        // The document name is set through a free function and outlives the fixture, so it must
        // not go on pointing into this test's temporary folder.
        SetWPDocumentFileName(QString());
    }
    // The raw pointer is taken before release hands the item to the catalogue. The caller only
    // borrows it and must not delete it.
    template <class T> T *Add(TDM_CustomCatBCMat *module, std::unique_ptr<T> item)
    {
        T *raw = item.get();
        module->Cat()->AddItem(item.release(), false);
        return raw;
    }
    // The window the module's catalogue opens for the item, showing it, as a catalogue dialog does.
    template <class F> F *Open(TDM_CustomCatBCMat *module, TCatItem *item)
    {
        // A window opened from the other catalogue is closed first, so that two catalogues never
        // share the single Form pointer.
        if (Form && module->Cat()->GetItemForm() != Form.get())
            Close();
        QObject *made = nullptr;
        module->Cat()->OnGetFormEx(nullptr, 2, made, item);
        // The callback may return the window already open, for example for a second item of the
        // same class. Form then keeps it, as resetting to the same pointer would delete the window
        // in use.
        if (Form.get() != made) {
            // The catalogue freed the window it showed before.
            (void)Form.release();
            // From here the fixture owns the new window, while the catalogue only refers to it
            // through SetItemForm.
            Form.reset(qobject_cast<QWidget *>(made));
        }
        module->Cat()->SetItemForm(made);
        // Selecting the item comes after SetItemForm, so that the change reaches the new window.
        module->Cat()->ItemSelChange(item, false);
        // Gives null if the catalogue made a window of another class, which is what the tests
        // check for.
        return qobject_cast<F *>(made);
    }
    // Both catalogues let go of the window before it is destroyed, since either may have opened
    // it.
    void Close()
    {
        if (Lam)
            Lam->Cat()->SetItemForm(nullptr);
        if (R)
            R->Cat()->SetItemForm(nullptr);
        Form.reset();
    }

    // Members are destroyed in reverse order, so Form, declared after the modules, would go before
    // them even without TearDown.
    std::unique_ptr<TDM_CatBCMatLam> Lam;
    std::unique_ptr<TDM_CatBCMatR> R;
    std::unique_ptr<QWidget> Form;
    TCatBCMatLamItem *Brick = nullptr, *Concrete = nullptr, *Fixed = nullptr;
    TCatBCMatWPItem *AirLayer = nullptr;
    TCatBCMatRItem *Board = nullptr, *Hollow = nullptr;
};

TEST_F(CatBCMatItemFormsTest, EachItemClassOpensItsWindow)
{
    EXPECT_NE(Open<TF_CatBCMatLamItem>(Lam.get(), Brick), nullptr);
    EXPECT_NE(Open<TF_CatWPItem>(Lam.get(), AirLayer), nullptr);
    EXPECT_NE(Open<TF_CatBCMatRItem>(R.get(), Board), nullptr);
    // Starts with a valid pointer on purpose: the callback has to set it to null itself, and one
    // that simply returned would fail the check.
    QObject *none = Form.get();
    R->Cat()->OnGetFormEx(nullptr, 2, none, Brick);
    EXPECT_EQ(none, nullptr) << "a homogeneous material has no window among the inhomogeneous layers";
}

TEST_F(CatBCMatItemFormsTest, BothWindowsShowOnlyTheGeneralPageWithoutTabSet)
{
    // The windows are opened inside the loop and not in advance, because opening the second one
    // closes the first.
    const std::function<TF_CustomCatBCMatItem *()> openers[] = {
        [this] { return Open<TF_CatBCMatLamItem>(Lam.get(), Brick); },
        [this] { return Open<TF_CatBCMatRItem>(R.get(), Hollow); }};
    for (const auto &open : openers) {
        TF_CustomCatBCMatItem *form = open();
        ASSERT_NE(form, nullptr);
        SCOPED_TRACE(form->objectName().toStdString());
        // The tab set is both hidden and of height zero, so it takes no room above the notebook.
        EXPECT_TRUE(form->QXTabSet->isHidden());
        EXPECT_EQ(form->QXTabSet->height(), 0);
        EXPECT_EQ(form->QXTabSet->VisibleTabCount(), 1);
        EXPECT_EQ(form->Notebook->currentIndex(), TF_CustomCatBCMatItem::KGeneralTab);
        EXPECT_TRUE(form->BtnPrint.isNull());
        EXPECT_EQ(form->EditorTag(), 1);
        // The notebook lies below the type and reaches the bottom.
        EXPECT_GE(form->Notebook->y(), form->CB_Typ->geometry().bottom());
        // QRect::bottom is the last row inside the rectangle, y + height - 1, hence the 1 taken
        // off the form's height.
        EXPECT_EQ(form->Notebook->geometry().bottom(), form->height() - 1);
        UFScreenshot(*form, form->objectName());
    }
    auto *lam = Open<TF_CatBCMatLamItem>(Lam.get(), Brick);
    EXPECT_TRUE(lam->L_Dyfuzja.isNull());
}

TEST_F(CatBCMatItemFormsTest, CopyButtonOnlyForAnItemThatIsNotPredefined)
{
    auto *form = Open<TF_CatBCMatLamItem>(Lam.get(), Brick);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Btn_CopyFromMat->isHidden());
    // The same window stays open and only its item changes, so the button has to be decided again
    // on each change and not just when the window is made.
    Lam->Cat()->ItemSelChange(Fixed, false);
    EXPECT_TRUE(form->Btn_CopyFromMat->isHidden());
    // Without an item there is nothing to copy into, so the button is hidden and the window has to
    // cope with a null item.
    Lam->Cat()->ItemSelChange(nullptr, false);
    EXPECT_TRUE(form->Btn_CopyFromMat->isHidden());
    Lam->Cat()->ItemSelChange(Concrete, false);
    EXPECT_FALSE(form->Btn_CopyFromMat->isHidden());
}

TEST_F(CatBCMatItemFormsTest, ProducerButtonAndStatusColours)
{
    auto *form = Open<TF_CatBCMatLamItem>(Lam.get(), Concrete);
    ASSERT_NE(form, nullptr);
    // The concrete has a producer and both marks set, so the button is enabled and both boxes are
    // coloured; the brick below shows the opposite state.
    EXPECT_TRUE(form->SB_ProducerInfo->isEnabled());
    EXPECT_EQ(form->CB_psNeedOrder->Color, KColorFuchsia);
    EXPECT_EQ(form->CB_psRemoved->Color, KColorRed);
    // A producer made of blanks only counts as none, and the button is disabled.
    Brick->SetProducer(QStringLiteral("   "));
    Lam->Cat()->ItemSelChange(Brick, false);
    EXPECT_FALSE(form->SB_ProducerInfo->isEnabled());
    EXPECT_EQ(form->CB_psNeedOrder->Color, KColorBtnFace);
    EXPECT_EQ(form->CB_psRemoved->Color, KColorBtnFace);
    // A click must reach the material at once and also change the colour, without the item being
    // selected again.
    form->CB_psRemoved->Click();
    EXPECT_TRUE(Brick->GetRemoved());
    EXPECT_EQ(form->CB_psRemoved->Color, KColorRed);
    form->CB_psNeedOrder->Click();
    EXPECT_EQ(form->CB_psNeedOrder->Color, KColorFuchsia);
}

TEST_F(CatBCMatItemFormsTest, TabIndexIsRestoredWhenTheWindowIsMadeAgain)
{
    auto *form = Open<TF_CatBCMatRItem>(R.get(), Board);
    ASSERT_NE(form, nullptr);
    // The tab set is hidden, so the test calls the handler directly to change the page.
    form->QXTabSetChange(TF_CustomCatBCMatItem::KOpticalTab);
    EXPECT_EQ(form->Notebook->currentIndex(), TF_CustomCatBCMatItem::KOpticalTab);
    // The window has to be destroyed here; otherwise Open could return the same one, and the
    // restored page would prove nothing.
    Close();
    // The default of 0 differs from the optical tab, so the value must really have been stored.
    EXPECT_EQ(ReadSettingByte(KRForm, QStringLiteral("TabIndex"), skUserVersion, 0), TF_CustomCatBCMatItem::KOpticalTab);
    form = Open<TF_CatBCMatRItem>(R.get(), Board);
    EXPECT_EQ(form->Notebook->currentIndex(), TF_CustomCatBCMatItem::KOpticalTab);
}

// ------------------------------------------------------------------ copying material data

TEST_F(CatBCMatItemFormsTest, CopyingTakesTheValuesButNotTheIdentityOfTheMaterial)
{
    auto *form = Open<TF_CatBCMatLamItem>(Lam.get(), Brick);
    ASSERT_NE(form, nullptr);
    TCustomCat *next = R->Cat();
    // Links a second catalogue behind the first, to show that the link is cut while the material
    // is chosen and put back afterwards.
    Lam->Cat()->SetNextCat(next);
    bool asked = false;
    // Replaces the selection window: it gets the catalogue and the current symbol, and returns the
    // chosen symbol through the last argument. Returning true means that a choice was made.
    form->OnSelectMaterial = [&](TCustomCat *cat, const QString &text, QString &symbol) {
        asked = true;
        EXPECT_EQ(cat, Lam->Cat());
        EXPECT_EQ(cat->GetNextCat(), nullptr) << "the choice is made within the item's own catalogue";
        EXPECT_EQ(text, QStringLiteral("ZIEGEL"));
        symbol = QStringLiteral("BETON");
        return true;
    };
    // Filling the catalogue may have marked it as modified, so the mark is cleared to show that it
    // is the copy that sets it.
    Lam->Cat()->SetModified(false);
    form->Btn_CopyFromMat->click();
    ASSERT_TRUE(asked);
    EXPECT_EQ(Lam->Cat()->GetNextCat(), next);
    // Looking up the source must not leave the module's record on the concrete; it has to be
    // linked to the brick again.
    EXPECT_EQ(Lam->R_CatItem()->LinkedObject(), Brick);
    EXPECT_TRUE(Lam->Cat()->IsModified());

    // The table is filled after the click, so its getters read the values already copied. The last
    // column holds what SetUp gave the concrete, for instance 1.7 where the brick had 0.77.
    const struct {
        const char *name;
        double copied, source;
    } values[] = {{"LamSW", Brick->GetLamSW(), 1.7},      {"D_LamW", Brick->GetD_LamW(), 2.0},
                  {"DeltaSW", Brick->GetDeltaSW(), 3.5},  {"D_DeltaW", Brick->GetD_DeltaW(), 4.5},
                  {"Ro", Brick->GetRo(), 2400},           {"CW", Brick->GetCW(), 0.84},
                  {"D", Brick->GetD(), 0.2},              {"AbsS", Brick->GetAbsS(), 0.6},
                  {"Typ", double(Brick->GetTyp()), 2},    {"Roughness", double(Brick->GetRoughness()), 3}};
    for (const auto &v : values)
        EXPECT_DOUBLE_EQ(v.copied, v.source) << v.name;
    // Symbol, texts and catalogue number identify the brick and must stay its own, or the
    // catalogue would hold two materials that look alike.
    EXPECT_EQ(Brick->GetSymbol(), QStringLiteral("ZIEGEL"));
    EXPECT_EQ(Brick->GetDescription(), QStringLiteral("Beschreibung ZIEGEL"));
    EXPECT_EQ(Brick->GetProducer(), QStringLiteral("HERSTELLER ZIEGEL"));
    EXPECT_EQ(Brick->GetCatSymbol(), QStringLiteral("NR-ZIEGEL"));
    // The source of the data and the two marks describe the state of the concrete's own entry and
    // are not carried over.
    EXPECT_NE(Brick->GetDataSource(), 2);
    EXPECT_FALSE(Brick->GetNeedOrder());
    EXPECT_FALSE(Brick->GetRemoved());
    // The window shows the copied conductivity.
    EXPECT_DOUBLE_EQ(Lam->PF_LamSW->GetAsFloat(), 1.7);
}

TEST_F(CatBCMatItemFormsTest, InhomogeneousLayersCopyTheirResistances)
{
    auto *form = Open<TF_CatBCMatRItem>(R.get(), Board);
    ASSERT_NE(form, nullptr);
    form->OnSelectMaterial = [](TCustomCat *, const QString &, QString &symbol) {
        symbol = QStringLiteral("HOHL");
        return true;
    };
    // Calls the handler directly; the link between button and handler is covered by the click in
    // the test before.
    form->Btn_CopyFromMatClick();
    // The board began with a resistance of 0.5 and a thickness of 0.02, so 0.17 and 0.25 can only
    // come from the hollow layer.
    EXPECT_DOUBLE_EQ(Board->GetRSW(), 0.17);
    EXPECT_DOUBLE_EQ(Board->GetD_RW(), 0.15);
    EXPECT_DOUBLE_EQ(Board->GetRPSW(), 7.0);
    EXPECT_DOUBLE_EQ(Board->GetD_RPW(), 8.0);
    EXPECT_DOUBLE_EQ(Board->GetD(), 0.25);
    EXPECT_EQ(Board->GetDescription(), QStringLiteral("Schicht PLATTE"));
}

TEST_F(CatBCMatItemFormsTest, NothingIsCopiedFromAnotherClassOrWithoutAChoice)
{
    // In the cancel case the symbol is that of a usable material, so the test shows that the
    // return value decides and not the symbol. Choosing the material itself must not mark the
    // catalogue as modified either.
    const struct {
        const char *what;
        QString symbol;
        bool chosen;
    } cases[] = {{"an air layer", QStringLiteral("LUFTSCH"), true},
                 {"no item of the symbol", QStringLiteral("UNBEKANNT"), true},
                 {"the no-choice answer", QStringLiteral("\n\n"), true},
                 {"cancel", QStringLiteral("BETON"), false},
                 {"itself", QStringLiteral("ZIEGEL"), true}};
    auto *form = Open<TF_CatBCMatLamItem>(Lam.get(), Brick);
    ASSERT_NE(form, nullptr);
    Lam->Cat()->SetModified(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The handler is replaced on each pass and takes the case by reference, which is fine as
        // it is called within the same pass.
        form->OnSelectMaterial = [&c](TCustomCat *, const QString &, QString &symbol) {
            symbol = c.symbol;
            return c.chosen;
        };
        form->Btn_CopyFromMatClick();
        EXPECT_DOUBLE_EQ(Brick->GetLamSW(), 0.77);
        EXPECT_DOUBLE_EQ(Brick->GetRo(), 1800);
        // Checked on each pass, since an unwanted copy would mark the catalogue even if the two
        // values above happened to agree.
        EXPECT_FALSE(Lam->Cat()->IsModified());
    }
    // Across the two classes nothing is taken either.
    EXPECT_FALSE(CopyMaterialData(Board, Brick));
    EXPECT_FALSE(CopyMaterialData(Brick, Board));
    // Sharing a catalogue is not enough: the air layer and the brick are of different classes, so
    // nothing is copied between them.
    EXPECT_FALSE(CopyMaterialData(AirLayer, Brick));
    EXPECT_DOUBLE_EQ(Board->GetRSW(), 0.5);
}

// ------------------------------------------------------------------ air layers

TEST_F(CatBCMatItemFormsTest, AirLayerWindowShowsTheDocumentReadOnly)
{
    const QString document = Path(QStringLiteral("WP.html"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two bytes are the UTF-8 form of ü. The literal is split after them because the f of the
    // next syllable would otherwise be read as another hex digit of the escape.
    file.write("<html><body><h2>Luftschichten</h2><p>Unbel\xc3\xbc" "ftete Luftschicht</p></body></html>");
    // Closing writes the buffered text to disk, so that the window can read the whole document.
    file.close();
    SetWPDocumentFileName(document);
    auto *form = Open<TF_CatWPItem>(Lam.get(), AirLayer);
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_TRUE(form->RV_Document->isReadOnly());
    // Finding the umlaut in the shown text proves that the file is read as UTF-8.
    EXPECT_TRUE(form->RV_Document->toPlainText().contains(QString::fromUtf8("Unbelüftete Luftschicht")));
    EXPECT_TRUE(form->SB_ProducerInfo->isHidden());
    EXPECT_TRUE(form->QXTabSet->isHidden());
    EXPECT_EQ(form->ED_Symbol->text(), QStringLiteral("LUFTSCH"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Warstwa powietrzna"));
    // The document is the main content of this window, so it has to take up more than half of the
    // height.
    EXPECT_GT(form->RV_Document->height(), form->height() / 2);
    UFScreenshot(*form, QStringLiteral("F_CatWPItem"));
    // Hiding the window allows it to be shown a second time, and that second showing has to pick
    // up the changed document name.
    form->hide();

    SetWPDocumentFileName(Path(QStringLiteral("fehlt.html")));
    form->show();
    // A document that does not exist leaves the view empty; the text shown before must not remain.
    EXPECT_TRUE(form->RV_Document->toPlainText().isEmpty());
}

TEST_F(CatBCMatItemFormsTest, TheShippedAirLayerDocumentExplainsTheThreeLayers)
{
    // The path starts from the test's source folder, so the document from the resources is used
    // and the test does not depend on the working directory.
    SetWPDocumentFileName(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/reports/WP.html"));
    auto *form = Open<TF_CatWPItem>(Lam.get(), AirLayer);
    ASSERT_NE(form, nullptr);
    form->show();
    const QString text = form->RV_Document->toPlainText();
    // The search is case-sensitive, so the document must contain these three terms exactly as
    // written, umlauts included.
    for (const char *layer : {"Unbelüftete Luftschicht", "Schwach belüftete Luftschicht", "Gut belüftete Luftschicht"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(layer))) << layer;
    UFScreenshot(*form, QStringLiteral("F_CatWPItem_shipped"));
}
