#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeItemRecords.h"
#include "pipes/PipeValveModules.h"
#include "pipes/PipesRegistration.h"
#include "PipeTestItems.h"
#include "platform/SystemColors.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "MessageCapture.h"
#include "lib/streams/FileVerInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The pipe module with its window records and a plastic pipe PE-X (DN 16 16/12 mm, DN 20
// 20/16 mm) in Cat.
class PipeItemRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterPipeTestClasses();
        Module = std::make_unique<TDM_CatPipes>();
        Records = TPipeItemRecords::Of(Module.get());
        auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}});
        pipe->SetSymbol(QStringLiteral("PE-X"));
        pipe->SetRo(940);
        Pipe = pipe.get();
        Module->Cat()->AddItem(pipe.release(), true);
    }
    void TearDown() override { Module.reset(); }

    TCustomQXField *Row(const char *name) const { return Records->R_DnItem->FindFieldByName(QLatin1String(name)); }
    TCustomQXField *Item(const char *name) const { return Module->R_CatItem()->FindFieldByName(QLatin1String(name)); }
    void LinkRow(int index)
    {
        Records->LinkPipe(Pipe);
        Records->R_DnItem->LinkObject(Pipe->GetDnItem(index));
    }

    std::unique_ptr<TDM_CatPipes> Module;
    TPipeItemRecords *Records = nullptr;
    TCatPipeItem *Pipe = nullptr;
};

// A source catalogue and modules that hand it to the pipe's embedded catalogues.
class TSourceModules : public TPipeValveModules {
public:
    TCatItem *FindValve(const QString &) const override { return nullptr; }
    TCatItem *FindFitting(const QString &) const override { return nullptr; }
    TCustomLookUp *ValveTypes() const override { return Types; }
    TCustomLookUp *FittingTypes() const override { return nullptr; }
    QString ManifoldKindName() const override { return {}; }
    TCustomCat *SourceCatalogue(TPipeEmbeddedKind kind) const override
    {
        Asked.append(kind);
        return Source;
    }
    TQXDBRecord *ConnSystemRecord() const override { return ConnSystem; }
    TCustomCat *Source = nullptr;
    TCustomLookUp *Types = nullptr;
    TQXDBRecord *ConnSystem = nullptr;
    mutable QList<TPipeEmbeddedKind> Asked;
};

} // namespace

// The wall columns: G from the outer and S from the nominal diameter, each undefined when an
// input is empty.
TEST_F(PipeItemRecordsTest, WallColumnsFollowTheDiameters)
{
    struct Case {
        qint32 dnom;
        double doutmm, dinsmm, g, s;
    };
    const double none = UndefReal;
    for (const Case &c : {Case{16, 16, 12, 2, 2}, Case{20, 25, 16, 4.5, 2}, Case{UndefInt, 16, 12, 2, none},
                          Case{16, none, 12, none, 2}, Case{16, 16, none, none, none}}) {
        TPipeDnItem row;
        row.SetDnom(c.dnom);
        row.SetDoutmm(c.doutmm);
        row.SetDinsmm(c.dinsmm);
        const double g = TPipeItemRecords::PF_GmmCalculate(&row);
        const double s = TPipeItemRecords::PF_SmmCalculate(&row);
        if (IsUndefinedReal(c.g))
            EXPECT_TRUE(IsUndefinedReal(g)) << c.dnom << ' ' << c.doutmm;
        else
            EXPECT_DOUBLE_EQ(g, c.g);
        if (IsUndefinedReal(c.s))
            EXPECT_TRUE(IsUndefinedReal(s)) << c.dnom << ' ' << c.dinsmm;
        else
            EXPECT_DOUBLE_EQ(s, c.s);
    }
    EXPECT_TRUE(IsUndefinedReal(TPipeItemRecords::PF_GmmCalculate(nullptr)));
    LinkRow(1);
    EXPECT_DOUBLE_EQ(Row("PF_Gmm")->GetAsFloat(), 2);
    EXPECT_DOUBLE_EQ(Row("PF_Smm")->GetAsFloat(), 2);
}

// The columns of a row: the capacity and mass per metre are read from the row, the limits show
// the row's defaults until a value is entered, and the standard DN maps "none" (255) to the
// undefined entry of LUp_Dng.
TEST_F(PipeItemRecordsTest, RowColumnsShowTheRowsValuesAndDefaults)
{
    LinkRow(0);
    TPipeDnItem *row = Pipe->GetDnItem(0);
    EXPECT_NEAR(Row("PF_DnCapacityL")->GetAsFloat(), row->GetCapacityL(), 1e-12);
    EXPECT_NEAR(Row("PF_DnCapacityL")->GetAsFloat(), 0.1131, 1e-4);
    EXPECT_NEAR(Row("PF_DnWeight")->GetAsFloat(), row->GetWeight(), 1e-12);
    // No roll length: 100 m for the longest run; an entered one wins.
    EXPECT_DOUBLE_EQ(Row("PF_DnLOPMax")->GetAsFloat(), 100);
    Row("PF_DnLOPMax")->SetAsFloat(50);
    EXPECT_DOUBLE_EQ(row->GetD_LOPMax(), 50);
    EXPECT_DOUBLE_EQ(Row("PF_DnLOPMax")->GetAsFloat(), 50);
    // The velocity limit shows the row's default until entered.
    EXPECT_NEAR(Row("PF_DnWmaxCH")->GetAsFloat(), row->GetWmaxCH(), 1e-12);
    Row("PF_DnWmaxCH")->SetAsFloat(1.5);
    EXPECT_DOUBLE_EQ(row->GetD_WmaxCH(), 1.5);

    EXPECT_TRUE(IsUndefinedInt(Row("PF_DnDngInd")->GetAsInteger()));
    Row("PF_DnDngInd")->SetAsInteger(1);
    EXPECT_EQ(row->GetDngInd(), 1);
    EXPECT_EQ(Row("PF_DnDngInd")->GetText().trimmed(), QStringLiteral("15"));
    Row("PF_DnDngInd")->SetAsInteger(UndefInt);
    EXPECT_EQ(row->GetDngInd(), 255);

    Row("PF_DnDefUF")->SetAsBoolean(true);
    EXPECT_TRUE(row->GetDefUF());
    Row("PF_PresetNotRecommend")->SetAsBoolean(true);
    EXPECT_TRUE(row->GetNotRecommend());
    // Hidden in this edition.
    for (const char *hidden : {"PF_DnSymbol", "PF_AddLayType", "PF_DaddLay", "PF_LamdaAddLay", "PF_Qh", "PF_Qv"})
        EXPECT_FALSE(Row(hidden)->GetVisible()) << hidden;
    for (const char *hidden : {"PF_PictureSymbol", "PF_Visible", "PF_Alfa", "PF_Family", "PF_Material", "PF_G_DN_DW"})
        EXPECT_FALSE(Item(hidden)->GetVisible()) << hidden;
}

// Withdrawn rows take the withdrawn colour before not recommended and on order; a plain row none.
TEST_F(PipeItemRecordsTest, RowColoursByState)
{
    struct Case {
        bool removed, notRecommend, needOrder;
        QColor colour;
    };
    const TCatColors &c = CatColors();
    for (const Case &k : {Case{true, true, true, c.Removed}, Case{false, true, true, c.NotRecommended},
                          Case{false, false, true, c.NeedOrder}, Case{false, false, false, QColor()}}) {
        TPipeDnItem row;
        row.SetRemoved(k.removed);
        row.SetNotRecommend(k.notRecommend);
        row.SetNeedOrder(k.needOrder);
        EXPECT_EQ(TPipeItemRecords::RowColour(&row), k.colour) << k.removed << k.notRecommend << k.needOrder;
    }
    // Every cell of a withdrawn row, and a plain row goes back to the default.
    Pipe->GetDnItem(0)->SetRemoved(true);
    LinkRow(0);
    QChar style;
    TCustomQXField *dn = Row("PF_DnDnom");
    dn->OnGetTabCellStyle(dn, style);
    EXPECT_EQ(ToQColor(dn->BackGroundColor()), c.Removed);
    Records->R_DnItem->LinkObject(Pipe->GetDnItem(1));
    dn->OnGetTabCellStyle(dn, style);
    EXPECT_NE(ToQColor(dn->BackGroundColor()), c.Removed);
}

// Rows are inserted and deleted only while the pipe's catalogue edits items; the 255th row is
// refused.
TEST_F(PipeItemRecordsTest, RowsChangeOnlyWhileEditing)
{
    TMessageCapture capture;
    Records->LinkPipe(Pipe);
    Module->Cat()->SetDisplayMode(cdmViewItems);
    EXPECT_FALSE(Records->TD_DnItemsInsRow(0));
    EXPECT_FALSE(Records->TD_DnItemsDelRow(0));
    EXPECT_EQ(Pipe->GetDnCount(), 2);

    Module->Cat()->SetDisplayMode(cdmEditItems);
    ASSERT_TRUE(Records->TD_DnItemsInsRow(1));
    ASSERT_EQ(Pipe->GetDnCount(), 3);
    EXPECT_TRUE(IsUndefinedInt(Pipe->GetDn(1)));
    EXPECT_EQ(Pipe->GetDn(2), 20);
    ASSERT_TRUE(Records->TD_DnItemsDelRow(1));
    EXPECT_EQ(Pipe->GetDnCount(), 2);
    EXPECT_EQ(Pipe->GetDn(1), 20);
    EXPECT_FALSE(Records->TD_DnItemsDelRow(2));
    EXPECT_EQ(Records->TD_DnItems->GetRowCount(), 2);

    while (Pipe->GetDnCount() < TDM_CatPipes::KMaxDnRows)
        ASSERT_TRUE(Records->TD_DnItemsInsRow(Pipe->GetDnCount()));
    EXPECT_FALSE(Records->TD_DnItemsInsRow(0));
    EXPECT_EQ(Pipe->GetDnCount(), 254);

    // A pipe outside any catalogue has no editing mode.
    auto loose = MakePipe(2, {{16, 0.016, 0.012}});
    Records->LinkPipe(loose.get());
    EXPECT_FALSE(Records->TD_DnItemsInsRow(0));
    Records->LinkPipe(nullptr);
}

// T!-z and T!-p start at 75 and 65 and are read from the settings of the module.
TEST_F(PipeItemRecordsTest, CalculationOptionsFromTheSettings)
{
    auto value = [](TDM_CatPipes &module, const char *name) {
        return TPipeItemRecords::Of(&module)->R_CatPipesOptions->FindFieldByName(QLatin1String(name))->GetAsFloat();
    };
    EXPECT_DOUBLE_EQ(value(*Module, "PF_TzforR"), 75);
    EXPECT_DOUBLE_EQ(value(*Module, "PF_TpforR"), 65);
    Records->R_CatPipesOptions->FindFieldByName(QStringLiteral("PF_TzforR"))->SetAsFloat(90);
    Records->R_CatPipesOptions->SaveToSettings(QStringLiteral("CatCalcData\\DM_CatPipes"), skUserVersion);
    Module.reset();
    TDM_CatPipes again;
    EXPECT_DOUBLE_EQ(value(again, "PF_TzforR"), 90);
    EXPECT_DOUBLE_EQ(value(again, "PF_TpforR"), 65);
    TPipeItemRecords::Of(&again)->R_CatPipesOptions->FindFieldByName(QStringLiteral("PF_TzforR"))->SetAsFloat(75);
    TPipeItemRecords::Of(&again)->R_CatPipesOptions->SaveToSettings(QStringLiteral("CatCalcData\\DM_CatPipes"),
                                                                      skUserVersion);
}

// Load and store keep the catalogue's own routine, insertion is allowed, no new pipe or picture
// is made here; IndCat finds by symbol.
TEST_F(PipeItemRecordsTest, CatalogueEvents)
{
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Module->Cat()), static_cast<TCustomCat *>(Module->CatPictures)}) {
        ASSERT_TRUE(cat->CanLoadItems());
        ASSERT_TRUE(cat->CanStoreItems());
        QString file;
        TFileVerInfo *info = nullptr;
        bool useDefault = false;
        cat->OnLoadItems(cat, file, info, useDefault);
        EXPECT_TRUE(useDefault);
        useDefault = false;
        cat->OnStoreItems(cat, file, info, useDefault);
        EXPECT_TRUE(useDefault);
        bool canDoIt = false;
        cat->OnInsertItemQuery(cat, nullptr, canDoIt);
        EXPECT_TRUE(canDoIt);
        TCatItem *made = Pipe;
        cat->OnGetNewItem(cat, made);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_FALSE(Module->CatPicturesBeginSQLExport());
    TCatItem *found = nullptr;
    Module->IndCat()->OnFindCatItemEx(QStringLiteral("pe-x"), QString(), found);
    EXPECT_EQ(found, Pipe);
    Module->IndCat()->OnFindCatItemEx(QStringLiteral("PE-Y"), QString(), found);
    EXPECT_EQ(found, nullptr);
}

// The item window: the records are unlinked first, no item gives none, the fields are read-only
// outside the item-editing mode and the capacity and mass always.
TEST_F(PipeItemRecordsTest, ItemWindowSetsTheRecordsMode)
{
    TQXDBRecord connections;
    TSourceModules modules;
    modules.ConnSystem = &connections;
    TPipeValveModulesScope scope(&modules);
    QObject window;
    QList<qint32> modes;
    TScopedValue<TDM_CatPipes::TFormMaker> maker(TDM_CatPipes::FormMaker(),
                                                  [&](TDM_CatPipes &, QObject *, QObject *, qint32 mode, TCatItem *) {
                                                      modes << mode;
                                                      return &window;
                                                  });
    LinkRow(0);
    connections.LinkObject(Pipe);
    QObject *form = nullptr;
    Module->CatGetFormEx(Module->Cat(), cdmEditItems, form, nullptr);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Module->R_CatItem()->LinkedObject(), nullptr);
    EXPECT_EQ(Records->R_DnItem->LinkedObject(), nullptr);
    EXPECT_EQ(connections.LinkedObject(), nullptr);
    EXPECT_TRUE(modes.isEmpty());

    for (const auto &[mode, readOnly] : {std::pair{cdmViewItems, true}, std::pair{cdmEditItems, false}}) {
        Module->CatGetFormEx(Module->Cat(), mode, form, Pipe);
        EXPECT_EQ(form, &window);
        EXPECT_EQ(Item("PF_Symbol")->GetReadOnly(), readOnly) << mode;
        EXPECT_EQ(Row("PF_DnDnom")->GetReadOnly(), readOnly) << mode;
        EXPECT_TRUE(Row("PF_DnCapacityL")->GetReadOnly()) << mode;
        EXPECT_TRUE(Row("PF_DnWeight")->GetReadOnly()) << mode;
    }
    EXPECT_EQ(modes, (QList<qint32>{cdmViewItems, cdmEditItems}));
}

// Selection links the records only for the extended view or selection or while editing; a
// material item links both records, none unlinks them.
TEST_F(PipeItemRecordsTest, SelectionLinksTheRecords)
{
    TQXDBRecord connections;
    TSourceModules modules;
    modules.ConnSystem = &connections;
    TPipeValveModulesScope scope(&modules);
    TCat *cat = Module->Cat();
    cat->SetViewEx(false);
    cat->SetSelectEx(false);
    cat->SetDisplayMode(cdmViewItems);
    EXPECT_FALSE(Module->IndCatItemSelChange(cat, Pipe, false));
    EXPECT_EQ(Module->R_CatItem()->LinkedObject(), nullptr);

    cat->SetDisplayMode(cdmEditItems);
    EXPECT_TRUE(Module->IndCatItemSelChange(cat, Pipe, false));
    EXPECT_EQ(Module->R_CatItem()->LinkedObject(), Pipe);
    EXPECT_EQ(connections.LinkedObject(), Pipe);
    EXPECT_EQ(Records->TD_DnItems->GetRowCount(), 2);
    // Taking the data from the item leaves the links.
    EXPECT_FALSE(Module->IndCatItemSelChange(cat, nullptr, true));
    EXPECT_EQ(Module->R_CatItem()->LinkedObject(), Pipe);

    TCustomMatCatItem material;
    EXPECT_FALSE(Module->IndCatItemSelChange(cat, &material, false));
    EXPECT_EQ(Module->R_CatItem()->LinkedObject(), &material);
    EXPECT_EQ(connections.LinkedObject(), &material);
    EXPECT_EQ(Records->TD_DnItems->GetRowCount(), 0);
    EXPECT_FALSE(Module->IndCatItemSelChange(cat, nullptr, false));
    EXPECT_EQ(Module->R_CatItem()->LinkedObject(), nullptr);
    EXPECT_EQ(connections.LinkedObject(), nullptr);
}

// The not-updated marker shows, and it and the producer turn red, for a pipe of a producer that
// no longer updates its data.
TEST_F(PipeItemRecordsTest, NotUpdatedMarkerFollowsTheProducer)
{
    TDM_CatProducers producers;
    auto *firm = new TCatProdItem;
    firm->SetSymbol(QStringLiteral("ALT"));
    firm->SetNotUpdated(true);
    producers.Cat()->AddItem(firm, true);
    for (const auto &[producer, marked] : {std::pair{"ALT", true}, std::pair{"NEU", false}}) {
        Pipe->SetProducer(QString::fromLatin1(producer));
        Module->R_CatItem()->LinkObject(nullptr);
        Module->R_CatItem()->LinkObject(Pipe);
        EXPECT_EQ(Item("PF_NotUpdated")->GetVisible(), marked) << producer;
        EXPECT_EQ(Item("PF_Producer")->BackGroundColor() == QXColors::clRed, marked) << producer;
        EXPECT_EQ(Item("PF_NotUpdated")->BackGroundColor() == QXColors::clRed, marked) << producer;
    }
}

// An embedded catalogue takes the item types and events of its source and the module's dialog of
// its kind; the edit window runs on it.
TEST_F(PipeItemRecordsTest, EmbeddedCataloguesTakeTheirSourceAndDialogs)
{
    TCat source;
    TLookUp types;
    TLookUp valveTypes;
    int forms = 0;
    source.SetItemsTypeLookUp(&types);
    source.OnGetFormEx = [&forms](QObject *, qint32, QObject *&, TCatItem *) { ++forms; };
    source.OnInsertItemQuery = [](QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; };
    TSourceModules modules;
    modules.Source = &source;
    modules.Types = &valveTypes;
    TPipeValveModulesScope scope(&modules);

    struct Case {
        TPipeEmbeddedCat *cat;
        TPipeEmbeddedKind kind;
        TCatDlg *edit, *view;
        TCustomLookUp *types;
    };
    for (const Case &c : {Case{Pipe->GetValveCat(), TPipeEmbeddedKind::Valves, Module->CatDztDlg, Module->CatDztDlg2, &types},
                          Case{Pipe->GetFittingCat(), TPipeEmbeddedKind::Fittings, Module->CatFittDlg, Module->CatFittDlg2,
                               &valveTypes},
                          Case{Pipe->GetConnCat(), TPipeEmbeddedKind::Connections, Module->CatConnDlg, Module->CatConnDlg,
                               &types},
                          Case{Pipe->GetSetCat(), TPipeEmbeddedKind::Sets, Module->CatSetDlg, Module->CatSetDlg, &types}}) {
        Module->PrepareEmbeddedCatalogue(*c.cat, c.kind);
        EXPECT_EQ(c.cat->GetEditCatDlg(), c.edit);
        EXPECT_EQ(c.cat->GetViewCatDlg(), c.view);
        EXPECT_EQ(c.edit->GetCat(), c.cat);
        EXPECT_EQ(c.cat->GetItemsTypeLookUp(), c.types);
        EXPECT_TRUE(c.cat->CanInsertItems());
        QObject *form = nullptr;
        c.cat->OnGetFormEx(c.cat, 2, form, nullptr);
    }
    EXPECT_EQ(forms, 4);
    EXPECT_EQ(Module->CatDztDlg->GetCaption(), QStringLiteral("Mit Rohren in Verbindung stehender Armaturenkatalog"));

    // The opening operations run the edit window (the view window for the second fittings button).
    QList<QPair<TCustomCat *, TCatDisplayMode>> runs;
    const auto runner = [&runs](TCatDlg &dlg, const QString &) {
        runs.append({dlg.GetCat(), dlg.GetCat()->GetDisplayMode()});
        return TCatWindowRun{KCatOk, QString()};
    };
    using TRunner = std::function<TCatWindowRun(TCatDlg &, const QString &)>;
    TScopedValue<TRunner> simple(CatWindowRunners().Simple, runner);
    TScopedValue<TRunner> extended(CatWindowRunners().Extended, runner);
    Pipe->OpenValveCatalogue();
    Pipe->ViewFittingCatalogue();
    Pipe->OpenConnCatalogue();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].first, Pipe->GetValveCat());
    EXPECT_EQ(runs[0].second, cdmEditItems);
    EXPECT_EQ(runs[1].first, Pipe->GetFittingCat());
    EXPECT_EQ(runs[1].second, cdmViewItems);
    EXPECT_EQ(runs[2].first, Pipe->GetConnCat());
}

// The documents of a pipe are those of the documentation item with its symbol; an embedded item's
// under the pipe's symbol, the kind's marker and its own symbol.
TEST_F(PipeItemRecordsTest, DocumentsComeFromTheDocumentationItems)
{
    const auto docItem = [](const QString &symbol) {
        auto *entry = new TCatDocViewerItem;
        entry->SetSymbol(symbol);
        entry->AddDocItem(new TDocItem);
        return entry;
    };
    auto *pipeDocs = docItem(QStringLiteral("PE-X"));
    auto *valveDocs = docItem(QString::fromUtf8("PE-X¦DKUGELHAHN"));
    Module->TempCatDoc->AddItem(pipeDocs, true);
    Module->TempCatDoc->AddItem(valveDocs, true);
    TCatItem *found = nullptr;
    EXPECT_TRUE(Module->FindDocItem(QStringLiteral("pe-x"), found));
    EXPECT_EQ(found, pipeDocs);
    EXPECT_FALSE(Module->FindDocItem(QStringLiteral("  "), found));
    EXPECT_EQ(found, nullptr);
    Module->IndCatDoc->OnFindCatItemEx(QStringLiteral("PE-X"), QString(), found);
    EXPECT_EQ(found, pipeDocs);
    EXPECT_EQ(Pipe->GetDocItems(), pipeDocs->GetDocItems());
    auto other = MakePipe(2, {});
    other->SetSymbol(QStringLiteral("PE-Y"));
    TObjectCollection *docs = pipeDocs->GetDocItems();
    Module->CatGetDocItems(other.get(), docs);
    EXPECT_EQ(docs, nullptr);

    TSourceModules modules;
    TPipeValveModulesScope scope(&modules);
    Module->PrepareEmbeddedCatalogue(*Pipe->GetValveCat(), TPipeEmbeddedKind::Valves);
    Module->PrepareEmbeddedCatalogue(*Pipe->GetFittingCat(), TPipeEmbeddedKind::Fittings);
    TFakeFittingItem valve(QStringLiteral("KUGELHAHN"));
    docs = nullptr;
    Pipe->GetValveCat()->OnGetDocItems(&valve, docs);
    EXPECT_EQ(docs, valveDocs->GetDocItems());
    Pipe->GetFittingCat()->OnGetDocItems(&valve, docs);
    EXPECT_EQ(docs, nullptr) << "the fittings' marker";
}

// The pictures: the start-up opens their index, the editable load reads them whole once and
// empties the index; a missing file leaves both empty without a message.
TEST_F(PipeItemRecordsTest, PicturesAreIndexedThenLoadedWhole)
{
    QTemporaryDir dir;
    TCatalogueFoldersScope folders(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("user")));
    static TFileVerInfo format(QStringList{QStringLiteral("TESTBLOK1.00")});
    TScopedValue<std::function<TFileVerInfo *()>> blocks(CatBlockServices().BlockCatalogueFormat,
                                                         [] { return &format; });
    TMessageCapture capture;
    Module->LoadCatalogues(true);
    Module->LoadEditablePictures();
    EXPECT_EQ(Module->IndCatPictures->GetCount(), 0);
    EXPECT_EQ(Module->CatPictures->GetCount(), 0);

    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    TCat pictures;
    pictures.SetSorted(false);
    pictures.AddItem(new TFakeFittingItem(QStringLiteral("BILD-B")), false);
    pictures.AddItem(new TFakeFittingItem(QStringLiteral("BILD-A")), false);
    ASSERT_TRUE(pictures.StoreToFile(dir.filePath(QStringLiteral("data/Rury_Obrazki.sbl")), &format, true));
    Module->CatPictures->Clear(false);
    Module->LoadCatalogues(true);
    EXPECT_EQ(Module->IndCatPictures->GetCount(), 2);
    EXPECT_EQ(Module->CatPictures->GetCount(), 0);
    Module->LoadEditablePictures();
    EXPECT_EQ(Module->IndCatPictures->GetCount(), 0);
    ASSERT_EQ(Module->CatPictures->GetCount(), 2);
    EXPECT_EQ(Module->CatPictures->GetItem(0)->GetSymbol(), QStringLiteral("BILD-B")) << "unsorted";
    // Held whole from now on: a second call reads nothing again.
    QFile::remove(dir.filePath(QStringLiteral("data/Rury_Obrazki.sbl")));
    Module->LoadEditablePictures();
    EXPECT_EQ(Module->CatPictures->GetCount(), 2);
    for (const auto &request : capture.Requests)
        EXPECT_FALSE(request.Text.contains(QStringLiteral("Obrazki"))) << request.Text.toStdString();
}

// The extended windows of the pipe catalogue are off until the user switches them on.
TEST_F(PipeItemRecordsTest, ExtendedWindowsAreOffUntilSwitchedOn)
{
    const QString section = QStringLiteral("Cat\\DM_CatPipes");
    const bool saved = ReadSettingBool(section, QStringLiteral("ViewEx"), skUserVersion, false);
    WriteSettingBool(false, section, QStringLiteral("ViewEx"), skUserVersion);
    Module.reset();
    {
        TDM_CatPipes module;
        EXPECT_FALSE(module.Cat()->GetViewExSetting());
        // Never written: off.
        EXPECT_FALSE(module.IndCat()->GetSelectEx());
    }
    WriteSettingBool(true, section, QStringLiteral("ViewEx"), skUserVersion);
    {
        TDM_CatPipes module;
        EXPECT_TRUE(module.Cat()->GetViewExSetting());
    }
    WriteSettingBool(saved, section, QStringLiteral("ViewEx"), skUserVersion);
}

// The connection kinds: the sub-look-up takes all sixteen rows in the look-up's order.
TEST_F(PipeItemRecordsTest, ConnectionKindsInTheLookUpsOrder)
{
    const QStringList expected = {QString(), QStringLiteral("IG"), QStringLiteral("AG"),  QStringLiteral("MI"),
                                  QStringLiteral("MA"), QStringLiteral("F10"), QStringLiteral("F16"), QStringLiteral("F20"),
                                  QStringLiteral("CUI"), QStringLiteral("CUA"), QStringLiteral("P"), QStringLiteral("S"),
                                  QStringLiteral("DI"), QStringLiteral("DA"), QStringLiteral("GWE"), QStringLiteral("GZE")};
    ASSERT_EQ(Module->LUp_ConnTypes->Count(), 16);
    ASSERT_EQ(Module->SLUp_ConnTypes->Count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Module->LUp_ConnTypes->GetItem(i)->GetCaption(), expected[i]) << i;
        EXPECT_EQ(Module->SLUp_ConnTypes->GetItem(i)->GetCaption(), expected[i]) << i;
    }
}
