#pragma once
// The design-results printout (DM_PrnZRGResults): the building tree of a calculated project as
// memory tables the template "PrintoutZRGresults" reads by data-set name ("Naglowek", "Budynek",
// "Floor", "RoomGroup", "Pomieszczenia", "ConvectRadiator", "HeatFloor", "ConstUFRadiator",
// "Materialy", "Parametry"), and the option tree (mdParamsTree) whose rows switch the sections
// of the template on and off through the Boolean columns of "Parametry".
//
// Project file: pass 3 holds, after the base's empty list, the option tree as a view format
// (TItemViewFormat, kind 27): the row count and per row its ID and VALUE. Loading restores the
// rows whose ID the stream holds; a new project sets every row true. The part is registered last.
//
// The results window of the design window's results tab (results/gui) fills and shows it.
#include "project/document/CustomDatItem.h"

#include <QPointer>
#include <QString>

class TItemViewFormat;
class TReport;
class TReportMemTable;

class TDM_PrnZRGResults : public TDM_CustomDatItem {
    Q_OBJECT
public:
    // The option tree's view-format kind.
    static constexpr qint32 KFormatKind = 27;
    // "Kein Druckmuster".
    static constexpr qint64 KNoTemplateText = 68496;
    // "Kondygnacja - grupy bez kondygnacji": the storey of groups that have none.
    static constexpr const char16_t *KNoStoreyText = u"Kondygnacja - grupy bez kondygnacji";
    static constexpr const char *KTemplateName = "PrintoutZRGresults";

    explicit TDM_PrnZRGResults(QObject *owner = nullptr);
    ~TDM_PrnZRGResults() override;

    // ---- option tree
    // Empties the tree and appends its 24 rows, each VALUE true.
    void BuildOptionTree();
    // The rules of a changed check box of row Id: a row with children hands its VALUE to its
    // direct children; a child that became true makes its parent true. Clearing a child never
    // clears its parent. The current row is kept.
    void OptionValueChanged(qint32 id);
    // VALUE := Value in every row (the current row kept).
    void SetAllOptions(bool value);
    // The flag of "Parametry" a PARAM_ID stands for; empty for none.
    static QString ParamFlag(qint32 paramId);
    // Writes the flags of "Parametry" from the tree (one row, made when missing).
    void MapOptions();
    TItemViewFormat *OptionFormat() const { return FOptionFormat; }

    // ---- data
    // The report the data sets are handed to (set by the window before every fill; not owned).
    QPointer<TReport> Report;
    // Loads the template into Report and fills every data set; false (a warning shown, every data
    // set empty, the report empty) when the template is missing.
    bool FillResultsPrintout();
    // "!+" "<sup>", "!-" "<sub>", "!=" closing the open level, then "!B" "<B>", "!b" "</B>".
    static QString MarkupToReport(const QString &text);

    // ---- project file
    void ClearData(quint8 flag) override;
    void LoadPart3(TObjectStream &stream) override;
    void StorePart3(TObjectStream &stream) override;

    TReportMemTable *mdNaglowek = nullptr;
    TReportMemTable *mdBudynek = nullptr;
    TReportMemTable *mdFloor = nullptr;
    TReportMemTable *mdRoomGroup = nullptr;
    TReportMemTable *mdPomieszczenia = nullptr;
    TReportMemTable *mdConvectRadiator = nullptr;
    TReportMemTable *mdHeatFloor = nullptr;
    TReportMemTable *mdConstUFRadiator = nullptr;
    TReportMemTable *mdMaterialy = nullptr;
    TReportMemTable *mdParametry = nullptr;
    TReportMemTable *mdParamsTree = nullptr;

    // The window of the results tab and its engine (results/gui makes them; freed with the module).
    QPointer<QObject> PrintEngine;
    QPointer<QObject> ResultsWindow;

private:
    void FillBuilding();
    void FillMaterials();

    TItemViewFormat *FOptionFormat = nullptr;
};

// The module of the run (none before it is made or after it is gone).
TDM_PrnZRGResults *DM_PrnZRGResults();
