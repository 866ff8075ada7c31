#pragma once
// The drawing editor's data module (DM_Graph, made once at start-up): the look-ups of the drawing
// vocabulary (object classes, alignments, option bits, colour modes, scales), the records and
// tables through which the selected objects, texts, reference points and layers are shown and
// edited, and the settings records of the editor, its windows, plots and inserted pictures, kept in
// the settings store between runs (loaded when the module is made, saved when it goes).
//
// The four object lists hold the objects the four tables show, sorted by the table's sort column;
// a freed object leaves them. The colour and font choice windows open through
// DrawingModuleDialogs(), which the window half installs. While it lives it is the drawing
// library's TDrawingModuleState (its scanned-plan switches, last files, drawing-kind glyphs).
#include "graph/document/DrawingModuleState.h"
#include "records/lookups/LookUp.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TActionsLookUp;
class TCat;
class TCatLookUp;
class TPictureObject;
class TBrushStyleLookUp;
class TColorLookUp;
class TCustomLayer;
class TCustomQXDBRecord;
class TCustomQXField;
class TDBTabData;
class TDWGColorLookUp;
class TDrawWndConfig;
class TDrawWndConfigLink;
class TFontLookUp;
class TFontSizeLookUp;
class TFontStyleLookUp;
class TGlobalDrawConfigLink;
class TGraphObject;
class TGraphCatalogues;
class TLookUp;
class TPenStyleLookUp;
class TPenWidthLookUp;
class TPictureLayOut;
class TPictureLayOutLink;
class TQXDBRecord;
class TSubLookUp;

// The windows the module opens; none installed: nothing is chosen.
struct TDrawingModuleDialogs {
    // The colour window starting at Color, with the 16 custom colours (decimal texts, empty for
    // none) that it may change; true with the chosen colour.
    std::function<bool(qint32 &color, QStringList &customColors)> ChooseColor;
    // The font window; with the by-layer entry when ByLayer. True with the chosen name.
    std::function<bool(QString &fontName, bool byLayer)> ChooseFont;
    // The layer list over Layers (mode 0 .. 6; Standard: the standard layers, may be none),
    // starting at Layer; true with the chosen layer in Layer.
    std::function<bool(quint8 mode, TCustomLayer *&layer, std::vector<TCustomLayer *> *standard,
                       std::vector<TCustomLayer *> &layers)>
        EditLayers;
    // The editor of one layer; true when its settings were taken over.
    std::function<bool(TCustomLayer &layer)> EditSingleLayer;
};
TDrawingModuleDialogs &DrawingModuleDialogs();

// The picture windows, run modally on a working copy of a placed picture; true on OK. None
// installed: the picture stays as it is.
struct TPictureWindows {
    std::function<bool(TPictureObject &copy)> Correct; // the correction window
    std::function<bool(TPictureObject &copy)> Prepare; // the picture manager
};
TPictureWindows &PictureWindows();

class TObjectTablesLink;

class TDM_Graph : public QObject, public TDrawingModuleState {
    Q_OBJECT
public:
    // Cell styles of the object tables.
    static constexpr char16_t KGreyedCell = 45, KReadOnlyCell = 68;
    // The command number meaning "no command".
    static constexpr qint32 KNoCommand = 255;
    // "Beliebig": a connection point of any group.
    static constexpr qint32 KAnyConnGroup = -2147483646;

    explicit TDM_Graph(QObject *owner = nullptr);
    ~TDM_Graph() override;

    // ---- look-ups
    TActionsLookUp *ZoomLookUp = nullptr;
    TColorLookUp *LUp_Color = nullptr, *LUp_LineColor = nullptr, *LUp_BrushColor = nullptr;
    TColorLookUp *LUp_Color2 = nullptr, *LUp_LineColor2 = nullptr, *LUp_Color3 = nullptr;
    TDWGColorLookUp *LUp_DWGColor = nullptr;
    TPenWidthLookUp *LUp_PenWidth = nullptr, *LUp_PenWidth2 = nullptr;
    TPenStyleLookUp *LUp_PenStyle = nullptr, *LUp_PenStyle2 = nullptr;
    TBrushStyleLookUp *LUp_BrushStyle = nullptr, *LUp_BrushStyle2 = nullptr;
    TFontSizeLookUp *LUp_FontSize = nullptr, *LUp_FontSize2 = nullptr;
    TFontStyleLookUp *LUp_FontStyle = nullptr, *LUp_FontStyle2 = nullptr;
    TFontLookUp *LUp_Font = nullptr, *LUp_Font2 = nullptr;
    TLookUp *LUp_Allign = nullptr, *LUp_Classes = nullptr, *LUp_PointsOptions = nullptr,
            *LUp_MoveScaleOptions = nullptr, *LUp_Selectors = nullptr, *LUp_ConnPointsGroup = nullptr,
            *LUp_ColorMode = nullptr, *LUp_RipPaintMode = nullptr, *LUp_PlotScale = nullptr,
            *LUp_PictureUnits = nullptr, *LUp_DXFDWGAttchedStoreMode = nullptr, *LUp_LabelRowStyle = nullptr,
            *LUp_LabelStyle = nullptr, *LUp_PictureType = nullptr, *LUp_TempZoomSpeed = nullptr,
            *LUp_TempZoomState = nullptr, *LUp_Quality = nullptr, *LUp_PicturePasteFormat = nullptr,
            *LUp_PictureGlueDefaultZoomScale = nullptr;
    // Subsets: default colour modes, plot colour modes (and for 16-colour devices), default paint
    // modes, room-label styles.
    TSubLookUp *SLUp_DefColorMode = nullptr, *SLUp_PlotColorMode = nullptr, *SLUp_PlotColorMode16 = nullptr,
               *SLUp_DefRipPaintMode = nullptr, *SLUp_RoomLabelStyle = nullptr;

    // ---- records and tables
    TQXDBRecord *R_TextItem = nullptr, *R_GraphItem = nullptr, *R_RefPoint = nullptr, *R_DrawAidGraphItem = nullptr,
                *R_Layer = nullptr, *R_PictureProp = nullptr, *R_CommandPar = nullptr;
    TQXDBRecord *R_GlobalDrawConfig = nullptr, *R_DrawWndConfig = nullptr, *R_PLO_Plot = nullptr,
                *R_RIPVIPConfig = nullptr;
    TDBTabData *TD_TxtItems = nullptr, *TD_GraphItems = nullptr, *TD_RefPoints = nullptr,
               *TD_DrawAidGraphItems = nullptr;
    // A field of one of the module's records by name; none when there is none.
    TCustomQXField *Field(const TCustomQXDBRecord *record, const char *name) const;

    // ---- what the drawing library reads of the module (TDrawingModuleState)
    std::optional<bool> RasterSetting(const char *name) const override;
    QString &LastPictureFile() override { return LastPictureFileName; }
    QString &LastPlotFile() override { return LastPlotFileName; }
    qint32 PictureKindGlyph(qint32 kind) const override;

    // ---- settings objects
    TDrawWndConfig *DRConf = nullptr;
    TPictureLayOut *PLO_Plot = nullptr, *currentPicturePlotLayout = nullptr;
    // The colour window's 16 custom colours (decimal texts, empty for none).
    QStringList CustomColors;
    // Module-wide values behind event fields.
    bool PaintPipeFlowDir = true, PaintPipeInsul = true, PaintCritItems = true;
    bool PlotPipeFlowDir = false, PlotPipeInsul = false, PlotCritItems = false;
    QString LastPictureFileName, LastPlotFileName;
    // 1 - log10((0.9 t + 10) / 10) of the transparency t in per cent.
    double TransparencyFactor = 0.2;
    // Repaints every diagram and plan window after a painting switch changed.
    std::function<void()> RedrawPipeViews;

    // ---- object lists, one per table
    const std::vector<TGraphObject *> &GraphItems() const { return FGraphItems; }
    const std::vector<TGraphObject *> &TextItems() const { return FTextItems; }
    const std::vector<TGraphObject *> &DrawAidItems() const { return FDrawAidItems; }
    const std::vector<TGraphObject *> &RefPoints() const { return FRefPoints; }
    // Lists an object in the list of its kind (texts, drawing aids, reference points, the other
    // graphic objects) at its sorted place and refreshes that table; nothing when it is listed.
    void ListObject(TGraphObject *object);
    // Lists every selected object of the drawing (the lists are emptied first).
    void ListSelection(const std::vector<TGraphObject *> &selection);
    // Empties the graphic and text lists (everything was deselected).
    void ClearSelectionLists();
    // The table shows its list again sorted by its sort column.
    void SortTable(TDBTabData *table);
    // A freed object leaves every list.
    void ForgetObject(const TGraphObject *object);
    // Unlinks the table records, empties the four lists, refreshes the tables; command 255.
    void ResetTables();

    // ---- record modes
    // Full: every layer column, pen colour from LUp_LineColor2; else the plain columns and DWG colours.
    void SetLayerRecordMode(bool full);
    // Shows or hides the move/scale fields and PF_IdStr (block editing keeps the block fields).
    void SetExtendedFieldsVisible(bool on);
    // The text number refusing a name for the linked layer (2589 blank, 2576 another layer of
    // EditedLayers has it, case ignored); 0 when the name is taken.
    qint64 LayerNameRefusal(const QString &name) const;
    // Links a layer: the fields its edit options forbid become read-only.
    void LinkLayer(TCustomLayer *layer);

    // ---- vocabulary
    QString ClassCaption(qint32 code) const;
    QString ClassHint(qint32 code) const;
    QString LayerTypeName(qint32 id) const;
    TCustomLookUp *LayerTypeLookUp() const { return FLayerTypeLookUp.data(); }
    void SetLayerTypeLookUp(TCustomLookUp *lookUp) { FLayerTypeLookUp = lookUp; }
    static qint32 NewObjClassFromOld(qint32 code);
    static qint32 OldObjClassFromNew(qint32 code);

    // ---- module state
    bool SuppressShowObject = false;
    bool Editing = true;
    qint32 CommandNo = KNoCommand;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { FUpdateCount = FUpdateCount > 0 ? FUpdateCount - 1 : 0; }
    qint32 UpdateCount() const { return FUpdateCount; }
    // The layers the layers dialog edits (their names must differ).
    std::vector<TCustomLayer *> EditedLayers;
    // Called with a number when the drawing mode changes.
    std::function<void(qint32)> OnDrawModeChange;

    // ---- settings
    void LoadSettings();
    void SaveSettings();
    // The plot record edits this layout (none: the record is unlinked).
    void LinkPlotLayOut(TPictureLayOut *layout);

    // ---- editor-wide catalogues: system blocks, system colours, picture catalogues (read when made)
    TGraphCatalogues *Catalogues = nullptr;
    // The block symbols of the system blocks (the block-insert action's drop-down), read from the
    // catalogue whenever the list is shown.
    TCatLookUp *CLUP_Blocks = nullptr;

    // ---- picture correction programs ("Programme für Zeichnungskorrektur"), read from the user's
    // catalogue folder when the module is made and written back when it goes, if changed
    TCat *Cat_RipProg = nullptr;
    void LoadRipPrograms();
    bool StoreRipPrograms();
    // The correction window (raster pictures only) and the picture manager on a working copy of
    // the picture at 0, 0; on OK the result is taken back and the picture keeps its place.
    bool CorrectPicture(TPictureObject *picture);
    bool PreparePicture(TPictureObject *picture);

private:
    void CreateLookUps();
    void CreateObjectRecords();
    void CreateLayerRecord();
    void CreatePictureRecord();
    void CreateGlobalDrawConfigRecord();
    void CreateOtherSettingsRecords();
    void CreateTables();
    TDBTabData *NewTable(const char *name, const QString &caption, TQXDBRecord *record,
                         std::vector<TGraphObject *> *list);
    std::vector<TGraphObject *> *ListOf(const TDBTabData *table);
    TDBTabData *TableOf(const std::vector<TGraphObject *> *list) const;
    void InsertSorted(std::vector<TGraphObject *> &list, TDBTabData *table, TGraphObject *object);
    // The colour window over a look-up's edit entry.
    void InstallColorChoice(TColorLookUp *lookUp);

    std::vector<TGraphObject *> FGraphItems, FTextItems, FDrawAidItems, FRefPoints;
    std::unique_ptr<TGlobalDrawConfigLink> FGlobalLink;
    std::unique_ptr<TDrawWndConfigLink> FWndLink;
    std::unique_ptr<TPictureLayOutLink> FPlotLink;
    // The object tables as the open table of drawn objects: undo and redo of a cell edit write
    // the cell back through it.
    std::unique_ptr<TObjectTablesLink> FTablesLink;
    QPointer<TCustomLookUp> FLayerTypeLookUp;
    TCustomLayer *FLinkedLayer = nullptr;
    qint32 FUpdateCount = 0;
};

// The painting factor of a transparency in per cent (1 - log10((0.9 t + 10) / 10)) and back.
double TransparencyFactorOf(qint32 percent);
qint32 TransparencyPercent(double factor);

// The module while it lives.
TDM_Graph *DM_Graph();

class TPictureObject;
// The sheet gluer on a placed picture, installed by the window half (none: the picture stays as
// it is); true when the picture holds the glued result.
std::function<bool(TPictureObject &picture)> &GluePicture();
