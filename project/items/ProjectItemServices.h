#pragma once
// What project items need of the subsystems above the project document: the heat-carrier
// properties and the project's pipe types (pipes), the drawing objects of drawn items (drawings)
// and the type look-ups of catalogues. Each subsystem installs its part at start-up; until then
// the least behaviour applies (no pipes, nothing drawn, no type names, no density).
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class TCatItem;
class TCustomCat;
class TCustomQXDBRecord;
class TStreamableObject;
class TCustomLookUp;
class TDatProjectGraphItem;
class TDatProjectItem;
class TDatOrResObject;
class TFileVerInfo;
class QPainter;
class QRect;

// A catalogue pipe as project items see it: its diameter rows by index.
class TProjectPipe {
public:
    virtual ~TProjectPipe();
    virtual int GetDnCount() const = 0;
    // Nominal diameter of a row; the undefined integer outside the rows.
    virtual qint32 GetDn(int index) const = 0;
    // Outer diameter of a row, m; the undefined real outside the rows.
    virtual double GetDout(int index) const = 0;
    // The row as the pipe names it (with the wall thickness when asked).
    virtual QString GetDnText(int index, bool withWall) const = 0;
    // Catalogue symbol of a row; empty past the last row.
    virtual QString GetRowCatSymbol(int index) const = 0;
    // Size-group index of a row.
    virtual quint8 GetDngInd(int index) const = 0;
    // Water volume (m3) and mass (kg) of a length (m) of a row.
    virtual double WaterVolume(int index, double length) const = 0;
    virtual double PipeMass(int index, double length) const = 0;
    // Inner diameter of a row, m; the undefined real outside the rows.
    virtual double GetDins(int index) const = 0;
    // Longest coil of a row, m (100 when the row gives none); the undefined real outside the rows.
    virtual double GetRowLOPMax(int index) const = 0;
    // The flags of a row; false outside the rows.
    virtual bool GetRowNeedOrder(int index) const = 0;
    virtual bool GetRowRemoved(int index) const = 0;
    virtual bool GetRowNotRecommend(int index) const = 0;
    // The DN of the first row marked for underfloor heating, else the first above 15, else the
    // first selectable one.
    virtual qint32 GetDefaultUFDn() const = 0;
    // Thermal conductivity of the wall, W/(m·K), and wall roughness, m.
    virtual double GetLambda() const = 0;
    virtual double GetK() const = 0;
    // Usable in floor heating; has the hook-and-loop property.
    virtual bool IsFloorPipe() const = 0;
    virtual bool IsVelcroPipe() const = 0;
    // The catalogue item's display symbol, producer and description.
    virtual QString PipeDisplaySymbol() const = 0;
    virtual QString PipeDisplayProducer() const = 0;
    virtual QString PipeDescription() const = 0;
    // Mean velocity (m/s) of a flow (m3/s) in the bore of a row narrowed by a deposit g (m) on the
    // wall; 0 for no flow.
    virtual double FlowVelocity(int index, double flow, double g) const = 0;
    // Pressure drop (Pa) of a row: friction over the length at the temperature and flow, plus the
    // kv law of the local resistance; k the roughness and g the deposit, m.
    virtual double CalcPressureDrop(int index, double flow, double t, double length, double kv, double k,
                                    double g) const = 0;

    // The row with that nominal diameter; 255 for none, 0 or undefined.
    quint8 IndexOfDn(qint32 dn) const;
    // The index cut to the last row.
    int CutIndex(int index) const;
};

// A pipe type of the project: the catalogue pipe chosen for it.
class TProjectPipeType {
public:
    virtual ~TProjectPipeType();
    virtual TProjectPipe *GetCatPipe() const = 0;
    virtual QString GetDisplaySymbol() const = 0;
    // The type's row at a catalogue row index: price per metre, currency, pieces per package and
    // longest coil; false without such a row.
    struct TRowData {
        double ItemPrice;
        qint32 PriceCurrency;
        double PiecesInPackage;
        double LOPMax;
    };
    virtual bool GetRowData(int index, TRowData &data) const
    {
        Q_UNUSED(index);
        Q_UNUSED(data);
        return false;
    }
};

// The catalogue entry of a valve or fitting, as the diameter selection of the pipe run asks it.
class TProjectValveEntry {
public:
    virtual ~TProjectValveEntry();
    virtual bool ChecksFlowRanges() const = 0;
    // The entry selects its diameter downwards by flow.
    virtual bool SelectsDnDownwards() const = 0;
    // The first connection does not follow the pipe diameter (it uses the entry's nominal sizes).
    virtual bool Conn1UsesNominalDn() const = 0;
    // The diameter index the entry chooses for an offered index (255: none) and a flow in m3/h.
    virtual qint32 ChooseDnIndexForFlow(qint32 index, double flowM3h) const = 0;
    // The diameter index the entry answers for an index.
    virtual qint32 DnIndexFor(qint32 index) const = 0;
    // The entry's own index of a size-group index.
    virtual qint32 IndexOfSizeGroup(qint32 sizeGroupIndex) const = 0;
};

class TCustomDatDnInstItem;

// A valve or fitting placed on a pipe run.
class TProjectValveOnPipe {
public:
    virtual ~TProjectValveOnPipe();
    virtual TCustomDatDnInstItem *GetPipeRun() const = 0;
    // Its own diameter index; 255 when undefined.
    virtual quint8 GetOwnDnIndex() const = 0;
    // The catalogue pipe whose size groups the valve uses.
    virtual TProjectPipe *GetValvePipe() const = 0;
    virtual TProjectValveEntry *GetValveEntry() const = 0;
};

// The radiators or underfloor coils of the room being edited, as the rooms subsystem keeps them.
class TRoomEntryList {
public:
    virtual ~TRoomEntryList();
    virtual int Count() const = 0;
    // The item that the entry at a row stands for.
    virtual TStreamableObject *Entry(int row) const = 0;
    // Makes a new entry at a row, the room being the linked item of the entry and of its inner item.
    virtual void InsertNewEntry(int row) = 0;
    // Frees the entry at a row.
    virtual void FreeEntry(int row) = 0;
};

enum class TRoomEntryKind { Radiators, Coils };

// A drawing object as the project modules see it: the project item it shows, where it lies on its
// drawing, and its cell in the table of drawn items. Lists that do not own drawing objects keep
// their token, so an object that is gone reads as none.
class TProjectDrawnObject {
public:
    TProjectDrawnObject();
    virtual ~TProjectDrawnObject();
    TProjectDrawnObject(const TProjectDrawnObject &) = delete;
    TProjectDrawnObject &operator=(const TProjectDrawnObject &) = delete;

    virtual TDatProjectItem *GetProjectItem() const = 0;
    // Coordinates as shown to the user (drawing units) and the layer's name-and-state text.
    virtual double DisplayX() const = 0;
    virtual double DisplayY() const = 0;
    virtual QString LayerNameAndState() const = 0;
    // Records an undo step of the object before it changes.
    virtual void RecordUndoStep() = 0;
    // Sets a text into the object's cell of a table column.
    virtual void SetCellText(qint32 col, const QString &text, bool insertMode, bool overwriteMode) = 0;

    // ---- what a drawn item asks of its drawing objects (the least answers without a drawing)
    // Plainly sets or clears the item the object shows (a data or a result item).
    virtual void LinkDrawnItem(TDatOrResObject *item) {}
    virtual TDatOrResObject *LinkedDrawnItem() const { return nullptr; }
    // Class code with 70 subtracted above 129 (0 when unknown).
    virtual qint32 DrawnBaseClass() const { return 0; }
    // The object this one is attached to; none without one.
    virtual TProjectDrawnObject *DrawnOwner() const { return nullptr; }
    virtual bool IsDrawnSubObject() const { return false; }
    // The owned label that shows the item's data; none without one.
    virtual TProjectDrawnObject *DrawnOwnedItemLabel() const { return nullptr; }
    virtual qint32 DrawnRefNumber() const { return -1; }
    virtual qint32 DrawnDataEnterSource() const { return 0; }
    virtual bool DrawnOnCeiling() const { return false; }
    virtual bool DrawnOnFloor() const { return false; }
    virtual bool DrawnOnWall() const { return false; }
    // Takes the item's type.
    virtual void TakeItemTyp(qint32 typ) {}
    // Recalculates itself; with the item's data taken, its children updated and its owned labels
    // placed again when asked.
    virtual void RecalculateDrawn(bool withData) {}
    // The item's symbol changed: the connectors update and the drawing re-places its objects.
    virtual void DrawnSymbolChanged() {}
    // Leaves its drawing (before it is freed).
    virtual void DetachDrawnFromPicture() {}
    // Heights (m) of the object's connection places above its base: the stored one (undefined
    // when none; objects that keep none ignore a new one) and the base of the place.
    virtual double DrawnStoredElevation(int place) const;
    virtual void SetDrawnElevation(int place, double value) {}
    virtual double DrawnBaseElevation(int place) const { return 0; }
    // The stored height of the place; a later place without one takes place 0's.
    double DrawnElevation(int place) const;

    std::weak_ptr<TProjectDrawnObject *> Token() const { return FAlive; }

private:
    std::shared_ptr<TProjectDrawnObject *> FAlive;
};

// The selection options of the pipe catalogue: diameters excluded from selection.
struct TPipeSelectionOptions {
    bool NoSelRemoved = false;
    bool NoSelNeedOrder = false;
    bool NoSelNotRecommend = false;
};

struct TProjectItemServices {
    // Density of the heat carrier (kg/m3) at a temperature (°C).
    std::function<double(double t)> WaterDensity;
    // The catalogue pipe of a display symbol (case ignored); none when absent.
    std::function<TProjectPipe *(const QString &displaySymbol)> FindPipe;
    // The pipes of the pipe catalogue's indexed catalogue, in its order.
    std::function<QList<TProjectPipe *>()> IndexedPipes;
    // The pipe catalogue's selection options.
    std::function<TPipeSelectionOptions()> PipeOptions;
    // Connection descriptors of the pipe catalogue (high word: connection type code, low word:
    // size code, 0xFFFF no size): the descriptor of a text (the undefined integer when it does not
    // parse), the text of a descriptor, and the index of its size among the sizes of its type (255
    // when none). A pipe item may narrow the sizes; none stands for every size.
    std::function<qint32(const QString &text, const TProjectPipe *pipe)> ParseConnectionText;
    std::function<QString(qint32 descriptor, const TProjectPipe *pipe)> FormatConnection;
    std::function<quint8(const TProjectPipe *pipe, qint32 descriptor)> ConnectionDnIndex;
    // The project pipe type at an index of the pipes module's table; none outside it.
    std::function<TProjectPipeType *(qint32 index)> ProjectPipeType;
    // Class code of the first drawing object of a drawn item (0 when not drawn), and the project
    // item of that object's owner.
    std::function<qint32(const TDatProjectGraphItem *item)> DrawnObjectClass;
    std::function<TDatProjectItem *(const TDatProjectGraphItem *item)> DrawnOwnerItem;
    // Caption of a drawn-object kind by class code; empty when unknown.
    std::function<QString(qint32 classCode)> DrawnKindCaption;
    // A new label-style item for a catalogue of label styles, bound to the record of the items it
    // labels; none while the drawing subsystem is not there.
    std::function<TCatItem *(TCustomCat *cat, TCustomQXDBRecord *record)> NewLabelStyleItem;
    // The label-style module's events, item window and catalogue dialog for a catalogue of label
    // styles over the record; nothing while the drawing subsystem is not there.
    std::function<void(QObject *module, TCustomCat *cat, TCustomQXDBRecord *record)> SetupLabelStyleCatalogue;
    // Adds a catalogue of pictures or blocks to the drawings' picture catalogues under a name
    // ("NAME.SYMBOL" references); nothing while the drawing subsystem is not there.
    std::function<void(const QString &name, TCustomCat *cat)> RegisterPicturesCatalogue;
    // The file signatures of label-style catalogues (".lab"); none while the drawing subsystem is
    // not there, and label-style files are then not written.
    std::function<TFileVerInfo *()> LabelStyleFileVerInfo;
    // The entries of the rooms module's current room; none without a current room.
    std::function<TRoomEntryList *(TRoomEntryKind kind)> CurrentRoomEntries;
    // The rooms module's calculation of its current room: when a value changed (OnChange) and as
    // the calculation of the current item.
    std::function<void()> RecalculateCurrentRoom;
    std::function<void()> CalcCurrentRoom;
    // The drawing editor: its current object and the other object it remembers, making an object
    // current, and the selection marking it paints into table cells.
    std::function<TProjectDrawnObject *()> EditorCurrentObject;
    std::function<TProjectDrawnObject *()> EditorOtherObject;
    std::function<void(TProjectDrawnObject *object)> MakeEditorObjectCurrent;
    std::function<void(QPainter &painter, const QRect &rect)> PaintEditorSelectionMarking;
    // A look-up of the program's system module by name ("LUp_Check", "LUp_HiLo" ...); none while
    // the shell is not there.
    std::function<TCustomLookUp *(const QString &name)> SystemLookUp;
    // The program runs in the block-editing mode; false while nothing answers.
    std::function<bool()> BlockEditingMode;
};

TProjectItemServices &ProjectItemServices();

// Entry points with their defaults.
double ProjectWaterDensity(double t);
TProjectPipeType *ProjectPipeTypeAt(qint32 index);
// The pipe seam with its defaults: no pipe, no pipes, no option set.
TProjectPipe *FindProjectPipe(const QString &displaySymbol);
QList<TProjectPipe *> IndexedProjectPipes();
TPipeSelectionOptions ProjectPipeOptions();
// Whether two project pipe types lead to the same catalogue pipe (false when the first has none).
bool SameCatalogPipe(TProjectPipeType *a, TProjectPipeType *b);
TCustomLookUp *ItemsTypeLookUpOf(const TCustomCat *cat);
// The program-wide temperature at which flows for diameter selection are converted: the design
// mean water temperature.
double DnSelectionTemperature();
// The design mean water temperature (deg C), 70 at start; the room-group take-off sets it.
double &DesignMeanWaterTemperature();
