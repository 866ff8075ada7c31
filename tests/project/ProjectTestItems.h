/*
 * Supplies items, pipes and a module with predictable data, so that tests of the project item
 * bases can work without a real catalogue. A test points TestCatalogue() at a catalogue, and
 * LinkCatalogueItem then searches it by display symbol and takes over the type found. The pipe
 * calculates its rows from their index, and a pipe type joins such a pipe to a symbol. The project
 * item services are shared by the whole program, so a test that changes them does so within a
 * TServicesScope.
 */
#pragma once
// Catalogue items, project items and pipes for the tests of the project item bases.
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatDnInstItem.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/CustomDatItemWithDefaultDatItems.h"
#include "records/lookups/LookUp.h"

#include <QPointer>

// A catalogue product: symbol, entered display symbol, description, producer, type, visibility.
class TFakeCatItem : public TCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TFakeCatItem() = default;
    // A type that is left out stays undefined, and linking then leaves the project item's own type
    // as it was.
    TFakeCatItem(const QString &symbol, const QString &display, qint32 typ = UndefInt)
        : FSymbol(symbol), FDisplay(display), FTyp(typ)
    {
    }
    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &v) override { FSymbol = v; }
    QString GetD_DisplaySymbol() const override { return FDisplay; }
    void SetD_DisplaySymbol(const QString &v) override { FDisplay = v; }
    QString GetD_Description() const override { return FDescription; }
    QString GetProducer() const override { return FProducer; }
    qint32 GetTyp() const override { return FTyp; }
    void SetTyp(qint32 v) override { FTyp = v; }
    bool GetVisible() const override { return FVisible; }
    bool GetPredefinied() const override { return FPredefined; }
    void SetPredefinied(bool v) override { FPredefined = v; }

    // Description, producer and visibility have no setter in this class, so the fields are public
    // and can be set directly.
    QString FSymbol, FDisplay, FDescription, FProducer;
    qint32 FTyp = UndefInt;
    bool FVisible = true;
    bool FPredefined = false;
};

// The catalogue that the test items link to (set by the tests).
QPointer<TCustomCat> &TestCatalogue();

// The link pattern of the concrete item classes: find by display symbol, keep the link, copy
// the type, adopt the catalogue's display symbol.
template <class Base> class TLinkingItem : public Base {
public:
    // The base is a template parameter, so its members are found only through this->.
    TCatItem *GetLinkedCatItem() const override { return this->GetCatItem(); }
    void SetLinkedCatItem(TCatItem *item) override { this->SetCatItem(item); }
    bool LinkCatalogueItem() override
    {
        // The QPointer is null when no catalogue was set or when it has been deleted; the search
        // is then skipped and linking reports false.
        TCustomCat *cat = TestCatalogue().data();
        TCatItem *found = cat ? cat->FindByDisplaySymbol(this->GetDisplaySymbol(), false) : nullptr;
        // Runs after a failed search too, and then hands on null instead of an item.
        this->SetLinkedCatItem(found);
        if (found && !IsUndefinedInt(found->GetTyp()))
            this->SetTyp(found->GetTyp());
        return found != nullptr;
    }
};

class TTestProjectItem : public TLinkingItem<TDatProjectItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
};

class TTestInstItem : public TLinkingItem<TDatInstItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
};

class TTestDnItem : public TLinkingItem<TDatDnInstItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    qint32 Class = 0;
};

// A catalogue pipe of rows DN 10, 15, 20, ... with outer diameters DN/1000 + 0.004 m.
class TFakePipe : public TProjectPipe {
public:
    explicit TFakePipe(int rows) : FRows(rows) {}
    int GetDnCount() const override { return FRows; }
    // Row 0 is DN 10 and row 2 is DN 20; an index outside the rows gives UndefInt.
    qint32 GetDn(int index) const override { return index >= 0 && index < FRows ? 10 + 5 * index : UndefInt; }
    // DN 20 gives 0.024. The index is checked here as well, so that an undefined DN is never
    // turned into a diameter.
    double GetDout(int index) const override { return index >= 0 && index < FRows ? GetDn(index) / 1000.0 + 0.004 : UndefReal; }
    QString GetDnText(int index, bool) const override { return QStringLiteral("%1x2").arg(GetDn(index)); }
    QString GetRowCatSymbol(int index) const override
    {
        return index >= 0 && index < FRows ? QStringLiteral("R-%1").arg(GetDn(index)) : QString();
    }
    // Integer division puts the rows in pairs: rows 0 and 1 give 0, rows 2 and 3 give 1.
    quint8 GetDngInd(int index) const override { return quint8(index / 2); }
    // Grows with the row as well as the length, so a wrong row shows in the result: row 2 over 10
    // m gives 0.001 * 3 * 10 = 0.03.
    double WaterVolume(int index, double length) const override { return 0.001 * (index + 1) * length; }
    // Row 2 over 10 m gives 0.5 * 3 * 10 = 15.
    double PipeMass(int index, double length) const override { return 0.5 * (index + 1) * length; }
    // Takes off the 0.004 that GetDout added, which leaves DN/1000: 0.010 for row 0.
    double GetDins(int index) const override { return GetDout(index) - 0.004; }
    double GetRowLOPMax(int) const override { return UndefReal; }
    bool GetRowNeedOrder(int) const override { return false; }
    bool GetRowRemoved(int) const override { return false; }
    bool GetRowNotRecommend(int) const override { return false; }
    // The first row's DN, or UndefInt for a pipe made with no rows.
    qint32 GetDefaultUFDn() const override { return GetDn(0); }
    double GetLambda() const override { return UndefReal; }
    double GetK() const override { return UndefReal; }
    bool IsFloorPipe() const override { return false; }
    bool IsVelcroPipe() const override { return false; }
    QString PipeDisplaySymbol() const override { return {}; }
    QString PipeDisplayProducer() const override { return {}; }
    QString PipeDescription() const override { return {}; }
    double FlowVelocity(int, double, double) const override { return UndefReal; }
    double CalcPressureDrop(int, double, double, double, double, double, double) const override { return UndefReal; }

private:
    int FRows;
};

// Holds the pipe by plain pointer without owning it, so the pipe must outlive the type.
class TFakePipeType : public TProjectPipeType {
public:
    TFakePipeType(TProjectPipe *pipe, const QString &symbol) : FPipe(pipe), FSymbol(symbol) {}
    TProjectPipe *GetCatPipe() const override { return FPipe; }
    QString GetDisplaySymbol() const override { return FSymbol; }

private:
    TProjectPipe *FPipe;
    QString FSymbol;
};

// Installs pipe types and a density for a test; restores the services afterwards.
class TServicesScope {
public:
    // Takes a full copy of the services and changes nothing; the test then sets what it needs. The
    // destructor puts the copy back even when a failed ASSERT leaves the test early.
    TServicesScope() : FSaved(ProjectItemServices()) {}
    ~TServicesScope() { ProjectItemServices() = FSaved; }
    // A copied scope would restore the services a second time, possibly over later changes, so
    // copying is ruled out.
    TServicesScope(const TServicesScope &) = delete;
    TServicesScope &operator=(const TServicesScope &) = delete;

private:
    TProjectItemServices FSaved;
};

// A part with default items of three kinds ("Typ 1" .. "Typ 3", ids 1 .. 3).
class TKindsModule : public TDM_CustomDatItemWithDefaultDatItems {
public:
    TKindsModule()
    {
        Kinds = new TLookUp(this);
        Kinds->AddNewItem(QStringLiteral("Typ 1"), QStringLiteral("T1"), 1);
        Kinds->AddNewItem(QStringLiteral("Typ 2"), QStringLiteral("T2"), 2);
        Kinds->AddNewItem(QStringLiteral("Typ 3"), QStringLiteral("T3"), 3);
        // Comes after the kinds are added, since the default items follow that list. The call
        // stands in this constructor because the overrides below are not yet in force while the
        // base is being constructed.
        SyncDefaultItems();
    }
    const TStreamClass *GetDefaultItemClass() const override { return &TTestProjectItem::StaticClass(); }
    TCustomLookUp *GetKindLookUp() const override { return Kinds; }
    TLookUp *Kinds = nullptr;
};
