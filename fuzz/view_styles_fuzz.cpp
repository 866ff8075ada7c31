// View-format style files ("*.for"): the style catalogue of a format's owner, read when the
// format is prepared, then each style applied to the format (its stored node states). A failed
// load must leave nothing to save.
#include "CatalogueFuzz.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/styles/CatStyles.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"
#include "records/viewformats/ViewFormats.h"

#include <QDir>
#include <QFile>

namespace {

using TNode = TCustomItemViewVisibilityFormat;

// A format of two nodes owned by "B.A": its styles live in "B_A.for".
struct TStyledFormat {
    // Declared first and so destroyed last: it is the Qt parent of Component, with which the nodes
    // were built, so both outlive the nodes.
    QObject Module;
    QObject *Component = nullptr;
    std::unique_ptr<TNode> Root;
    std::unique_ptr<TNode> Child;
    std::unique_ptr<TNode> Grandchild;

    TStyledFormat()
    {
        Module.setObjectName(QStringLiteral("B"));
        Component = new QObject(&Module);
        Component->setObjectName(QStringLiteral("A"));
        Root = std::make_unique<TNode>(Component, 1);
        Child = std::make_unique<TNode>(Component, 2);
        // The nodes form a chain, Root over Child over Grandchild. Members are destroyed in
        // reverse order, so a node goes before its parent does.
        Child->SetParent(Root.get());
        Grandchild = std::make_unique<TNode>(Component, 3);
        Grandchild->SetParent(Child.get());
    }
};

QString UserFolder() { return FuzzScratchFolder() + QStringLiteral("/user"); }
QString InstalledFolder() { return FuzzScratchFolder() + QStringLiteral("/installed"); }

void Init()
{
    InitCatalogueFuzz();
    // The installed file is there; its bytes come from the input.
    QDir().mkpath(InstalledFolder());
    // Opening for writing creates the file, or empties an old one, and the destructor closes it
    // when Init ends.
    QFile placeholder(InstalledFolder() + QStringLiteral("/B_A.for"));
    placeholder.open(QIODevice::WriteOnly);
}

void Seeds(TFuzzSeeds &seeds)
{
    ReadCatalogueFilesFromDisk();
    TStyledFormat format;
    TDM_CatStyles styles;
    styles.UserFormatsFolder = FuzzScratchFolder() + QStringLiteral("/seeds");
    styles.InstalledFormatsFolder = styles.UserFormatsFolder;
    int number = 0;
    // Answers in place of the user: each new style gets its own symbol, "Format 1", then "Format
    // 2", and true accepts it.
    styles.EditNewStyleDialog = [&](TCatViewFormatStyleItem &item, TCustomCat &) {
        item.SetSymbol(QStringLiteral("Format %1").arg(++number));
        return true;
    };
    const QString file = styles.UserFormatsFolder + QStringLiteral("/B_A.for");
    styles.SaveStyle(format.Root.get(), false);
    // Taken before the later saves, which go to the same file.
    seeds.AddFile(QStringLiteral("one"), file);
    // Node states change between saves, so the three styles differ: the first has the initial
    // states, the second turns off the printer for Child and the screen for Grandchild, the third
    // also Excel for Root.
    format.Child->SetIVPrinter(false);
    format.Grandchild->SetIVScreen(false);
    styles.SaveStyle(format.Root.get(), false);
    format.Root->SetIVExcel(false);
    styles.SaveStyle(format.Root.get(), false);
    seeds.AddFile(QStringLiteral("three"), file);
}

void Run(const QByteArray &data)
{
    // Built at the first input and kept for the whole process, as is the format below, so later
    // inputs meet the same objects again.
    static TDM_CatStyles *styles = [] {
        auto *made = new TDM_CatStyles;
        made->UserFormatsFolder = UserFolder();
        made->InstalledFormatsFolder = InstalledFolder();
        return made;
    }();
    static TStyledFormat *format = new TStyledFormat;
    // The bytes must be in place before PrepareForFormat, which reads the catalogue.
    SetCatalogueFuzzBytes(data);
    ReadsWithinContract([&] { styles->PrepareForFormat(format->Root.get()); });
    TCat *cat = styles->CatViewFormatStyle();
    // After a failed load a save is tried on purpose; the user folder must then still be missing
    // or empty.
    if (cat->GetLoadFailed()) {
        styles->SaveStyles();
        if (QDir(UserFolder()).exists() && !QDir(UserFolder()).isEmpty())
            FuzzFinding(QStringLiteral("a style file whose load failed was saved"));
    } else {
        // At most four styles are applied, which bounds the work for one input, and null items are
        // passed over.
        for (qint32 i = 0; i < cat->GetCount() && i < 4; ++i)
            if (TCatItem *item = cat->GetItem(i))
                ReadsWithinContract([&] { styles->ApplyStyle(format->Root.get(), item->GetDisplaySymbol()); });
    }
    SetCatalogueFuzzBytes({});
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
