// Label-style catalogue files (".lab"), read with the label-style file switch on against a small
// item record: each style's field items are looked up in the record, its rows bind their controls
// to the items. A catalogue that loads lays out and draws each style, copies it and stores again;
// loading through the catalogue wiring always ends with a current "STANDARD" or first style.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/module/CatLabelStyleItem.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/LabelObject.h"
#include "lib/streams/FileVerInfo.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QImage>
#include <QPainter>

namespace {

// The item record: three shown fields with texts, one hidden field.
struct TSampleRecord {
    // Must stay declared before Record: members are initialised in declaration order, and the
    // record's constructor is given the address of this object.
    QObject Module;
    TQXDBRecord *Record = new TQXDBRecord(&Module);

    TSampleRecord()
    {
        Module.setObjectName(QStringLiteral("DM_Sample"));
        Record->setObjectName(QStringLiteral("R_Item"));
        for (const char *name : {"PF_DN", "PF_Flow", "PF_Length", "PF_Hidden"}) {
            auto *field = new TEventStringField(&Module);
            field->setObjectName(QString::fromLatin1(name));
            // Adding 3 skips the "PF_" prefix, so "PF_DN" gets the caption "DN".
            field->SetTabCaption(QString::fromLatin1(name + 3));
            field->SetUnits(QStringLiteral("m"));
            field->SetRecord(Record);
            // The lambda copies the pointer, which refers to a string literal and so stays valid
            // after the loop. PF_Flow is the one name with 'F' at index 3 and yields an empty
            // text; PF_DN yields "DN".
            field->OnGetText = [name](TCustomQXField *, QString &text, bool, bool &) {
                text = QString::fromLatin1(name[3] == 'F' ? "" : name + 3);
            };
        }
        // The lookup goes by name, so it has to follow the loop that names the fields and attaches
        // them to the record.
        Record->FindFieldByName(QStringLiteral("PF_Hidden"))->SetVisible(false);
    }
};

// Built on the first call and never deleted, so styles from Seeds and Run can refer to the same
// record and fields for the whole process.
TSampleRecord &Sample()
{
    static TSampleRecord *sample = new TSampleRecord;
    return *sample;
}

void Init()
{
    InitCatalogueFuzz();
    RegisterGraphClasses();
    LabelStyleFilesEnabled() = true;
    InstallCatalogueBytes(&LabelStyleFileVerInfo);
}

TCatLabelStyleItem *SeedStyle(const QString &symbol, int rows)
{
    auto *style = new TCatLabelStyleItem;
    // Comes first because the calls to GetItem(0) to GetItem(2) below use the items made from the
    // record's fields without checking for null.
    style->ResetForRecord(Sample().Record);
    style->SetSymbol(symbol);
    style->SetDisplayStyle(rows % 6);
    style->GetItem(0)->SetTextBefore(QStringLiteral("DN="));
    style->GetItem(1)->SetAddUnits(true);
    style->GetItem(2)->SetAddTabCaption(true);
    for (int i = 0; i < rows; ++i) {
        // Rows are dealt out to the three groups in turn: 10 rows give 4, 3 and 3, and 4 rows give
        // 2, 1 and 1.
        auto group = TCatLabelStyleItem::TGroup(i % 3);
        auto *row = new TLabelRow;
        row->SetBorderStyle(i % 10);
        row->SetAlign(1 + i % 3);
        row->SetWholeRowBorder(i % 2);
        // The control must point to an item of this same style; the modulus wraps round when there
        // are more rows than items.
        row->AddControl(new TLabelFieldControl(style->GetItem(i % style->GetItemCount())));
        style->Rows(group).emplace_back(row);
    }
    return style;
}

void Seeds(TFuzzSeeds &seeds)
{
    // Paired with the InstallCatalogueBytes call at the end of Seeds, which puts back the hook set
    // in Init before Run depends on it.
    ReadCatalogueFilesFromDisk();
    TCat cat;
    cat.AddItem(SeedStyle(QStringLiteral("STANDARD"), 4), true);
    cat.AddItem(SeedStyle(QStringLiteral("Leitung"), 10), true);
    AddCatalogueSeed(seeds, QStringLiteral("styles"), cat, LabelStyleFileVerInfo());
    TCat one;
    // With no style named STANDARD, this seed takes the path where the first style becomes
    // current.
    one.AddItem(SeedStyle(QStringLiteral("Eigene"), 1), true);
    AddCatalogueSeed(seeds, QStringLiteral("one"), one, LabelStyleFileVerInfo());
    InstallCatalogueBytes(&LabelStyleFileVerInfo);
}

void Exercise(TCat &cat)
{
    // The order of these three matters: they are destroyed in reverse, so the painter is finished
    // before the image it draws on goes away.
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    TDrawDevice device(painter);
    for (qint32 i = 0; i < cat.GetCount() && i < 8; ++i) {
        auto *style = dynamic_cast<TCatLabelStyleItem *>(cat.GetCatItem(i));
        if (!style)
            continue;
        ReadsWithinContract([&] {
            style->Layout(painter, 50, 100);
            // Covers zero, each single bit up to 32, and 32 combined with 1, 2 and 16.
            for (quint8 position : {0, 1, 2, 4, 8, 16, 32, 33, 34, 48}) {
                TLabelObject label;
                style->DrawLabel(device, 0, 0, 2, &label, position, 100, 100);
            }
            // The item is deleted from the copy only. In the seeds the first row is bound to item
            // 0, so the last Layout runs on a style that has just lost an item its rows used.
            std::unique_ptr<TCatLabelStyleItem> copy(CopyOf(*style));
            if (copy->GetItemCount() > 0)
                copy->DeleteItem(copy->GetItem(0));
            copy->Layout(painter, 0, 0);
        });
    }
}

void Run(const QByteArray &data)
{
    // The first pass sets the loading record by hand; the second leaves that to
    // LoadStyleCatalogue, which is given the record as an argument.
    TCatLabelStyleItem::SetLoadingRecord(Sample().Record);
    RunCatalogueFile(data, FuzzScratchFolder() + QStringLiteral("/Test_Dane.lab"), LabelStyleFileVerInfo(),
                     QStringLiteral("Test_Dane.lab"), &Exercise);
    // Cleared before the second pass, so the LoadingRecord() check below can only find what
    // LoadStyleCatalogue left behind.
    TCatLabelStyleItem::SetLoadingRecord(nullptr);
    SetCatalogueFuzzBytes(data);
    TCustomCat cat;
    ReadsWithinContract([&] {
        LoadStyleCatalogue(FuzzScratchFolder() + QStringLiteral("/Test_Dane.lab"), &cat, Sample().Record);
    });
    // Checked for every input, readable or not, so a load that fails must still leave a current
    // style.
    if (!cat.GetCurrentItem())
        FuzzFinding(QStringLiteral("a loaded label-style catalogue has no current style"));
    if (TCatLabelStyleItem::LoadingRecord())
        FuzzFinding(QStringLiteral("the loading record stayed set"));
    SetCatalogueFuzzBytes({});
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
