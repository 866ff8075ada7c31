#include "results/PrnMaterials.h"

#include "lib/text/NumberedTexts.h"
#include "project/CustomDatBuilding.h"
#include "project/SimpleProjectParts.h"
#include "records/fields/StringFields.h"
#include "results/ReportMemTable.h"
#include "rooms/DatRoomGroup.h"
#include "rooms/DatRoomsZRG.h"

#include <QPointer>

namespace {
QPointer<TDM_PrnMaterials> GModule;

using F = TMemFieldType;
using TColumns = std::vector<std::pair<const char *, F>>;

TReportMemTable *NewTable(QObject *owner, const char *name, const TColumns &fields)
{
    const QString tableName = QString::fromLatin1(name);
    auto *table = new TReportMemTable(tableName.mid(2), owner);
    table->setObjectName(tableName);
    for (const auto &[field, type] : fields)
        table->AddField(QString::fromLatin1(field), type);
    return table;
}

// The columns every size table shares, after its link column.
TColumns SizeColumns(const char *link)
{
    return {{link, F::Int32},
               {"NR_KATALOGOWY", F::Text},
               {"ILOSC_OBLICZONA", F::Real},
               {"ILOSC_W_OPAKOWANIU", F::Real},
               {"ILOSC_OPAKOWAN", F::Real},
               {"ILOSC_NA_PODST_OPK", F::Real},
               {"CENA_ZA_JEDNOSTKE", F::Real},
               {"CENA_RAZEM", F::Real},
               {"TOTAL_CENA_POJEDYNCZNE_SZT", F::Real},
               {"TYP_URZADZENIA", F::Text},
               {"GRUPA_ASORTYMENTOWA", F::Text},
               {"WALUTA", F::Text}};
}

TReportMemTable *NewSizeTable(QObject *owner, const char *name, const char *link, const TColumns &extra)
{
    TReportMemTable *table = NewTable(owner, name, SizeColumns(link));
    for (const auto &[field, type] : extra)
        table->AddField(QString::fromLatin1(field), type);
    return table;
}

QString FieldText(TDataStringField *field) { return field ? field->GetAsString() : QString(); }
} // namespace

TDM_PrnMaterials *DM_PrnMaterials() { return GModule.data(); }

TDM_PrnMaterials::TDM_PrnMaterials(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_PrnMaterials"));
    GModule = this;
    mdGrupaPomieszczen = NewTable(this, "mdGrupaPomieszczen",
                                  {{"ID", F::Text},
                                   {"PROJEKT_NAZWA", F::Text},
                                   {"MIEJSCOWOSC", F::Text},
                                   {"ADRES", F::Text},
                                   {"PROJEKTANT", F::Text},
                                   {"GRUPA_NAZWA", F::Text},
                                   {"GRUPA_FIND_TEXT", F::Text},
                                   {"WIDOCZNY", F::Boolean}});
    mdParamsTree = NewTable(this, "mdParamsTree",
                            {{"ID", F::Int32},
                             {"ID_PARENT", F::Int32},
                             {"NAME", F::Text},
                             {"VALUE", F::Boolean},
                             {"PARAM_ID", F::Int32},
                             {"FIND_TEXT", F::Text}});
    const TColumns element = {{"ID", F::Int32},
                                                                        {"ID_GRUPA_POMIESZCZEN", F::Int32},
                                                                        {"SYMBOL", F::Text},
                                                                        {"PRODUCENT", F::Text},
                                                                        {"OPIS", F::Memo},
                                                                        {"ZDJECIE", F::Picture}};
    auto elementWith = [this](const char *name, const char *parent, const char *producer, bool caption) {
        TReportMemTable *table = NewTable(this, name,
                                          {{"ID", F::Int32},
                                           {parent, F::Int32},
                                           {"SYMBOL", F::Text},
                                           {producer, F::Text},
                                           {"OPIS", F::Memo},
                                           {"ZDJECIE", F::Picture}});
        if (caption)
            table->AddField(QStringLiteral("TYP_CAPTION"), F::Text);
        return table;
    };
    const TColumns pipes = {
        {"ID", F::Int32}, {"ID_GRUPA_POMIESZCZEN", F::Int32}, {"RURA_NAZWA", F::Text}, {"RURA_OPIS", F::Text}};

    mdRury_Elementy = NewTable(this, "mdRury_Elementy", element);
    mdRury_RozmiaryElementow =
        NewSizeTable(this, "mdRury_RozmiaryElementow", "ID_RURY_ELEMENTY", {{"ROZMIAR", F::Text}, {"JEDNOSTKA", F::Text}});
    mdKsztaltki_Rury = NewTable(this, "mdKsztaltki_Rury", pipes);
    mdKsztaltki_Elementy = elementWith("mdKsztaltki_Elementy", "ID_KSZTALTKI_RURY", "PRODUCENT_NAZWA", true);
    mdKsztaltki_RozmiaryElementow =
        NewSizeTable(this, "mdKsztaltki_RozmiaryElementow", "ID_KSZTALTKI_ELEMENTY", {{"ROZMIAR", F::Text}});
    mdGrzejniki_Elementy = NewTable(this, "mdGrzejniki_Elementy", element);
    mdGrzejniki_RozmiaryElementow = NewSizeTable(this, "mdGrzejniki_RozmiaryElementow", "ID_GRZEJNIKI_ELEMENTY",
                                                 {{"LICZBA_ELEMENTOW", F::Int32},
                                                  {"DLUGOSC", F::Real},
                                                  {"SREDNICA", F::Real},
                                                  {"SPOSOB_PODLACZENIA_SYMBOL", F::Text},
                                                  {"SPOSOB_PODLACZENIA_OBRAZEK", F::Picture},
                                                  {"JEDNOSTKA_DLUGOSC", F::Text},
                                                  {"JEDNOSTKA_SREDNICA", F::Text}});
    mdArmatura_Rury = NewTable(this, "mdArmatura_Rury", pipes);
    mdArmatura_Elementy = elementWith("mdArmatura_Elementy", "ID_ARMATURA_RURY", "PRODUCENT_NAZWA", true);
    mdArmatura_RozmiaryElementow =
        NewSizeTable(this, "mdArmatura_RozmiaryElementow", "ID_ARMATURA_ELEMENTY", {{"ROZMIAR", F::Text}});
    mdAutomatyka_Elementy = elementWith("mdAutomatyka_Elementy", "ID_GRUPA_POMIESZCZEN", "PRODUCENT", true);
    mdAutomatyka_RozmiaryElementow =
        NewSizeTable(this, "mdAutomatyka_RozmiaryElementow", "ID_AUTOMATYKA_ELEMENTY", {{"ROZMIAR", F::Text}});
    mdElementyUF_Elementy = elementWith("mdElementyUF_Elementy", "ID_GRUPA_POMIESZCZEN", "PRODUCENT_NAZWA", true);
    mdElementyUF_RozmiaryElementow = NewTable(this, "mdElementyUF_RozmiaryElementow",
                                              {{"ID_ELEMENTYUF_ELEMENTY", F::Int32},
                                               {"ELEMENT_SYMBOL", F::Text},
                                               {"COUNT_REQUIRED", F::Real},
                                               {"ITEM_UNIT", F::Text},
                                               {"COUNT_CALCULATED", F::Real},
                                               {"PACKAGES_CALCULATED", F::Real},
                                               {"PACKAGE_PRICE", F::Real},
                                               {"TOTAL_PRICE", F::Real},
                                               {"NR_KATALOGOWY", F::Text},
                                               {"TYP_URZADZENIA", F::Int32},
                                               {"TYP_URZADZENIA_NAZWA", F::Text},
                                               {"ROZMIAR", F::Text},
                                               {"PACKAGE_UNIT", F::Text},
                                               {"TOTAL_CENA_POJEDYNCZNE_SZT", F::Real},
                                               {"ILOSC_W_OPAKOWANIU", F::Real},
                                               {"GRUPA_ASORTYMENTOWA", F::Text},
                                               {"WALUTA", F::Text}});
    FTables = {mdGrupaPomieszczen,
               mdRury_Elementy,
               mdRury_RozmiaryElementow,
               mdKsztaltki_Rury,
               mdKsztaltki_Elementy,
               mdKsztaltki_RozmiaryElementow,
               mdGrzejniki_Elementy,
               mdGrzejniki_RozmiaryElementow,
               mdArmatura_Rury,
               mdArmatura_Elementy,
               mdArmatura_RozmiaryElementow,
               mdAutomatyka_Elementy,
               mdAutomatyka_RozmiaryElementow,
               mdElementyUF_Elementy,
               mdElementyUF_RozmiaryElementow};
}

TDM_PrnMaterials::~TDM_PrnMaterials() = default;

QList<TReportMemTable *> TDM_PrnMaterials::Tables() const { return FTables; }

void TDM_PrnMaterials::CloseTables()
{
    FGroupIds.clear();
    for (TReportMemTable *table : std::as_const(FTables))
        table->EmptyTable();
}

void TDM_PrnMaterials::OpenTables()
{
    for (TReportMemTable *table : std::as_const(FTables))
        table->EmptyTable();
}

void TDM_PrnMaterials::DisableTableControls()
{
    mdParamsTree->DisableControls();
    for (TReportMemTable *table : std::as_const(FTables))
        table->DisableControls();
}

void TDM_PrnMaterials::EnableTableControls()
{
    mdParamsTree->EnableControls();
    for (TReportMemTable *table : std::as_const(FTables))
        table->EnableControls();
}

bool TDM_PrnMaterials::TablesControlsDisabled() const { return mdGrupaPomieszczen->ControlsDisabled(); }

void TDM_PrnMaterials::SetTablesUnfiltered()
{
    for (TReportMemTable *table : std::as_const(FTables))
        table->SetFiltered(false);
}

void TDM_PrnMaterials::SetTablesFiltered()
{
    for (TReportMemTable *table : std::as_const(FTables))
        table->SetFiltered(true);
}

void TDM_PrnMaterials::FillRoomGroups()
{
    mdParamsTree->EmptyTable();
    const TDM_CustomDatProject *project = DM_DatProject();
    const TDM_CustomDatBuilding *building = DM_DatBuilding();
    const TDM_CustomDatDesigner *designer = DM_DatDesigner();
    const QString projectName = project ? FieldText(project->PF_ProjectName1) : QString();
    const QString city = building ? FieldText(building->PF_City) : QString();
    const QString address = building ? FieldText(building->PF_Address) : QString();
    const QString designerName = designer ? FieldText(designer->PF_Designer) : QString();
    auto addRow = [&](qint32 id, const QString &name, bool visible) {
        const QString findText = QStringLiteral("FIND_TEXT") + QString::number(id);
        mdGrupaPomieszczen->Append();
        mdGrupaPomieszczen->SetValue(QStringLiteral("ID"), QString::number(id));
        mdGrupaPomieszczen->SetValue(QStringLiteral("PROJEKT_NAZWA"), projectName);
        mdGrupaPomieszczen->SetValue(QStringLiteral("MIEJSCOWOSC"), city);
        mdGrupaPomieszczen->SetValue(QStringLiteral("ADRES"), address);
        mdGrupaPomieszczen->SetValue(QStringLiteral("PROJEKTANT"), designerName);
        mdGrupaPomieszczen->SetValue(QStringLiteral("GRUPA_NAZWA"), name);
        mdGrupaPomieszczen->SetValue(QStringLiteral("GRUPA_FIND_TEXT"), findText);
        mdGrupaPomieszczen->SetValue(QStringLiteral("WIDOCZNY"), visible);
        mdGrupaPomieszczen->Post();
        mdParamsTree->Append();
        mdParamsTree->SetValue(QStringLiteral("ID"), id);
        if (id != 0)
            mdParamsTree->SetValue(QStringLiteral("ID_PARENT"), 0);
        mdParamsTree->SetValue(QStringLiteral("PARAM_ID"), id);
        mdParamsTree->SetValue(QStringLiteral("NAME"), name);
        mdParamsTree->SetValue(QStringLiteral("VALUE"), visible);
        mdParamsTree->SetValue(QStringLiteral("FIND_TEXT"), findText);
        mdParamsTree->Post();
        if (id != 0 && !FGroupIds.contains(name))
            FGroupIds.insert(name, id);
    };
    addRow(0, LoadNumberedText(KBuildingGroupText), true);
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    if (!rooms)
        return;
    qint32 n = 0;
    for (const TDatRoomGroup *group : rooms->RoomGroupList())
        if (group)
            addRow(++n, group->GetSymbol(), false);
}

qint32 TDM_PrnMaterials::RoomGroupRowId(const QString &symbol) const { return FGroupIds.value(symbol, -1); }
