#pragma once
// The material quantities of underfloor system elements: the selection parameters of the part of
// a room group being worked out, a material result row, the rows of one room group, the rows of
// all groups with their summary, and the package rules the element kinds share.
//
// Package rules: P (pieces) finds the smallest package count k >= 1 with k * n >= need, n the
// pieces per package (1 when undefined or not positive); U (pieces of a length or an area s) first
// counts whole pieces of size s when packages are counted in pieces of another unit. Counts are
// found directly, exact at multiples, so a need of millions costs nothing more.
#include "lib/items/LinesItem.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class IElementSizeItem;
class TCustomCatElementMatItem;

class TElementMatSetSelectionParams {
public:
    double Area = 0;
    double HeatedArea = 0;
    double PipeDnz = 0;
    double SystemBoardThickness = 0;
    double CoilPerimeter = 0;
    double PipeLength = 0;
    double RoomPerimeter = 0;
    qint32 ActiveCoilCount = 0;
    double CircuitsWithoutMixing = 0;
    double CircuitsWithMixing = 0;
    double Spacing = 0;
    double SpacingTp = 0;
    double ScreedVolume = 0;
    bool NeedPlastyfikator = false;
    double InsulationThickness = 0;
    double DampInsulationThickness = 0;
    double ScreedThickness = 0;
    qint32 SmoothBoardCoilCount = 0;
};

// One material row; never stored. Every field but Link is published under its name and, but
// TotalPriceByCountRequired, under its name with "D_" in front.
class TElementMatSetResultItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(double CountRequired MEMBER CountRequired)
    Q_PROPERTY(double D_CountRequired MEMBER CountRequired)
    Q_PROPERTY(double CountCalculated MEMBER CountCalculated)
    Q_PROPERTY(double D_CountCalculated MEMBER CountCalculated)
    Q_PROPERTY(double PackagesCalculated MEMBER PackagesCalculated)
    Q_PROPERTY(double D_PackagesCalculated MEMBER PackagesCalculated)
    Q_PROPERTY(double ItemPrice MEMBER ItemPrice)
    Q_PROPERTY(double D_ItemPrice MEMBER ItemPrice)
    Q_PROPERTY(double TotalPrice MEMBER TotalPrice)
    Q_PROPERTY(double D_TotalPrice MEMBER TotalPrice)
    Q_PROPERTY(double TotalPriceByCountRequired MEMBER TotalPriceByCountRequired)
    Q_PROPERTY(qint32 Typ MEMBER Typ)
    Q_PROPERTY(qint32 D_Typ MEMBER Typ)
    Q_PROPERTY(QString TypCaption MEMBER TypCaption)
    Q_PROPERTY(QString D_TypCaption MEMBER TypCaption)
    Q_PROPERTY(QString ElementSymbol MEMBER ElementSymbol)
    Q_PROPERTY(QString D_ElementSymbol MEMBER ElementSymbol)
    Q_PROPERTY(qint32 ItemUnit MEMBER ItemUnit)
    Q_PROPERTY(qint32 D_ItemUnit MEMBER ItemUnit)
    Q_PROPERTY(QString CatNumber MEMBER CatNumber)
    Q_PROPERTY(QString D_CatNumber MEMBER CatNumber)
    Q_PROPERTY(QString Size MEMBER Size)
    Q_PROPERTY(QString D_Size MEMBER Size)
    ZRG_LINES_ITEM()
public:
    TElementMatSetResultItem();
    ~TElementMatSetResultItem() override;
    double CountRequired;
    double CountCalculated;
    double PackagesCalculated;
    double ItemPrice;
    double TotalPrice;
    double TotalPriceByCountRequired = 0;
    // The size row, or the element without rows, the row was made from; not owned.
    IElementSizeItem *Link = nullptr;
    qint32 Typ;
    QString TypCaption;
    QString ElementSymbol;
    qint32 ItemUnit;
    QString CatNumber;
    QString Size;
    double GetElementCountRequired() const { return CountRequired; }
    bool IsEmpty() const override;
};

// The rows of one room group.
class TElementMatSetSingleGroupResult : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Symbol MEMBER Symbol)
    Q_PROPERTY(QString D_Symbol MEMBER Symbol)
    ZRG_LINES_ITEM()
public:
    TElementMatSetSingleGroupResult();
    ~TElementMatSetSingleGroupResult() override;

    QString Symbol;
    std::vector<std::unique_ptr<TElementMatSetResultItem>> Rows;
    // Used while merging; not owning.
    std::vector<TElementMatSetResultItem *> MergeRows;

    qint32 GetRowCount() const { return qint32(Rows.size()); }
    TElementMatSetResultItem *GetRow(qint32 index) const;
    void AddRow(std::unique_ptr<TElementMatSetResultItem> row) { Rows.push_back(std::move(row)); }
    // The first row of Rows of an element type; none when there is none.
    TElementMatSetResultItem *FindRowByTyp(qint32 typ) const;
    TElementMatSetResultItem *FindMergeRowByLink(const IElementSizeItem *link) const;
    bool IsEmpty() const override { return TLinesItem::IsEmpty() && Symbol.trimmed().isEmpty(); }
};

// The underfloor system elements' rows of one room group.
class TZRGSingleGroupResult : public TElementMatSetSingleGroupResult {};

// Merges the rows of one group by Link and works their packages out again from the summed need.
void MergeGroupRows(TElementMatSetSingleGroupResult &group);
// Works out the packages of a merged or summary row again from its CountRequired; a row of an
// element type without rule gets the warning "Typ elementu nie obsłużony!" and no packages.
void ReworkResultRow(TElementMatSetResultItem &row);

// The rows of all room groups and their summary.
class TZRGAllGroupsResult : public QObject {
    Q_OBJECT
public:
    explicit TZRGAllGroupsResult(QObject *owner = nullptr);
    ~TZRGAllGroupsResult() override;

    std::vector<std::unique_ptr<TZRGSingleGroupResult>> GroupResults;
    std::vector<std::unique_ptr<TElementMatSetResultItem>> SummaryRows;

    TZRGSingleGroupResult *AddGroup(const QString &symbol);
    qint32 GetGroupCount() const { return qint32(GroupResults.size()); }
    TZRGSingleGroupResult *GetGroupResult(qint32 index) const;
    qint32 GetSummaryCount() const { return qint32(SummaryRows.size()); }
    TElementMatSetResultItem *GetSummaryRow(qint32 index) const;
    TElementMatSetResultItem *FindSummaryRow(const IElementSizeItem *link) const;
    // Sums the groups' rows by Link; packages come from the summed need.
    void CalcSummary();
};

// ---- package rules
// Pieces per package of an instance: 1 when undefined or not positive.
double PiecesPerPackage(const IElementSizeItem &instance);
// The smallest whole k >= 1 with k * n >= need.
double PackagesFor(double need, double n);
// Rule P. Without an instance the box "Brak implementacji interfejsu IElementSizeItem!" and the
// row stays as it is.
void CalcPackagesByPieces(IElementSizeItem *instance, TElementMatSetResultItem &row, double need);
// Rule U with the piece size s (a length or an area). A piece size that is not positive gives
// one package, nothing delivered and warning 199472 naming the element.
void CalcPackagesByUnits(IElementSizeItem *instance, TElementMatSetResultItem &row, double need, double pieceSize);
// True (no box) when there is an instance; else the missing-interface box.
bool CheckElementSizeItem(const IElementSizeItem *instance);
