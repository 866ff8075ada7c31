#pragma once
// The sheet gluer's data module: the sheet list, the gluing drawing (VectPicture: the placed
// sheets on its sheet layer, the glue and command lines on its command layer; no undo, no stored
// views) with the settings of the window that shows it (DrawWndConfig), and the commands on the
// whole set. The sheet layer owns the placed sheets; the glued ones are the members of the glue
// group, a group object on the drawing's group layer made when the first sheet joins. Every command works on the placed sheets'
// frames; afterwards each sheet is rebuilt from its entry's full sheet. Checks report with
// numbered texts and change nothing.
#include <QImage>
#include <QLineF>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TCatPictureForGlueBlockItem;
class TDM_GraphPictureManager;
class TDrawWndConfig;
class TGroupObject;
class TLayer;
class TPicManCommandObject;
class TVectPicture;
class TPictureForGlueObject;
class TPictureObject;

// The gluer's command codes (0 none).
enum TGlueCommand : qint32 {
    gcNone = 0, gcScaleH = 1, gcScaleV = 2, gcAlignH = 3, gcAlignV = 4, gcCrop = 5, gcFlip = 6, gcMirror = 7,
    gcRotate = 8, gcRotateLeft = 9, gcRotateRight = 10, gcGlueLine1 = 11, gcGlueLine2 = 12, gcGlue = 13
};

// Where glue lines move a sheet: by Shift, then turned about Pivot by Angle (degrees, 0-360, the
// drawing's turning sense), then scaled about Pivot by Scale.
struct TGlueTransform {
    QPointF Shift;
    QPointF Pivot;
    double Angle = 0;
    double Scale = 1;
    bool TwoLines = false;
};

class TDM_GraphPicturesGluer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 KGlueLinesText = 2682, KTakeOffText = 2683, KOversizeText = 2684,
                            KUpdateProgressText = 2685, KCloseOkText = 2686, KCloseCancelText = 2687;
    static constexpr qint64 KNotRasterText = 47123, KSheetLoadFailedText = 47124, KClipboardText = 3598;
    static constexpr double KMinGlueLine = 2.0;

    explicit TDM_GraphPicturesGluer(QObject *owner = nullptr);
    ~TDM_GraphPicturesGluer() override;

    // ---- the sheet list
    const std::vector<std::unique_ptr<TCatPictureForGlueBlockItem>> &Sheets() const { return FSheets; }
    TCatPictureForGlueBlockItem *Sheet(qsizetype index) const;
    qsizetype IndexOf(const TCatPictureForGlueBlockItem *entry) const;
    // Loads one file as a sheet with the number as its symbol. A picture that is not raster is
    // refused (text 47123), a file that cannot be read is reported (text 47124); both name the file.
    TCatPictureForGlueBlockItem *AddSheetFromFile(const QString &fileName, qint32 number);
    // Each file in turn, numbered from 1; a failing file is reported and the next follows.
    qsizetype AddSheetsFromFiles(const QStringList &fileNames);
    // A bitmap (the clipboard's) as a sheet named "Zwischenablage n", n making it unique.
    TCatPictureForGlueBlockItem *AddSheetFromImage(const QImage &image);
    QString UniqueClipboardSymbol() const;
    // Removes the entries (indexes) when one of them may be edited; answers whether any went.
    bool DeleteSheets(std::vector<qsizetype> indexes);

    // ---- the gluing drawing
    TVectPicture *VectPicture() const { return FVectPicture.get(); }
    TDrawWndConfig *DrawWndConfig() const { return FDrawWndConfig.get(); }
    TLayer *SheetLayer() const { return FSheetLayer; }
    TLayer *CommandLayer() const { return FCommandLayer; }
    // The placed sheets in the order they were placed.
    std::vector<TPictureForGlueObject *> Placed() const;
    std::vector<TPictureForGlueObject *> PlacedSheets() const { return Placed(); }
    // The placed sheet under a drawing point (the last placed first); none over empty space.
    TPictureForGlueObject *SheetAt(const QPointF &point) const;
    // Right of the drawing's extents + 500, at their top; the first placed sheet is the base.
    TPictureForGlueObject *Place(TCatPictureForGlueBlockItem *entry);
    // Turn and scales reset, the placed copy deleted; a single placed sheet left outside the
    // group becomes the base.
    void TakeOff(TCatPictureForGlueBlockItem *entry);
    // The union of the placed sheets' rectangles (empty without sheets).
    QRect Extents() const;
    qsizetype GluedCount() const;
    // The glue group; none before a sheet joins it.
    TGroupObject *GlueGroup() const;
    void Clear();

    // The pop-up menu container of the placed sheets, bound by the open gluer window; none
    // without.
    QPointer<QObject> PMC_Picture;

    // ---- commands
    qint32 CommandCode = gcNone;
    // The command lines in drawing units: glue line 1 then glue line 2, or the line of a set
    // command (the command objects of the command layer).
    std::vector<QLineF> CommandLines() const;
    // The lines as command objects: the first with the current code (glue line 1 for the glue
    // codes), a second as glue line 2.
    void SetCommandLines(const std::vector<QLineF> &lines);
    // A new command object of the code from the point, taking the place of the command objects
    // it replaces: glue line 1 or 2 keeps the other glue line, another line code clears the
    // layer. None for a code without a line. The caller adds it to CommandLayer().
    TPicManCommandObject *NewCommandLine(const QPoint &point, qint32 code);
    void ClearCommandLines();
    // Parameters of the command panel.
    double HDimMetres = 1, VDimMetres = 1, Angle = 0;
    bool ScaleProp = true;
    // Asks a yes/no question by text number (default: yes).
    std::function<bool(qint64 text)> Confirm;

    // Where the glue lines take a sheet; the lines are (N, B) pairs already oriented.
    static TGlueTransform GlueTransformOf(const std::vector<QLineF> &orientedLines);
    // Finds the new sheet, orients the lines and moves, turns and scales it into the glue group.
    // Answers 0 or the text number of the refusal.
    qint64 Glue(const std::vector<QLineF> &lines);

    // Set commands about the centre of the sheets' union; followed by rebuilding every sheet.
    void TurnSet(double degrees);
    void FlipSet();
    void MirrorSet();
    qint64 ScaleSet(const QLineF &line, bool horizontal, double metres, bool proportional);
    qint64 StraightenSet(const QLineF &line, bool horizontal);
    // Runs the current command with the command lines; answers 0 on success, else the text
    // number reported (-1 when there was nothing to run).
    qint64 Execute();
    void RebuildAll();
    QPointF UnionCentre() const;

signals:
    void Changed();

private:
    TCatPictureForGlueBlockItem *AddEntry(const TPictureObject &picture, const QString &symbol);
    // Moves the sheets and lines so that the extents start at (0, 0).
    void MoveToOrigin();
    bool Ask(qint64 text) const { return Confirm ? Confirm(text) : true; }

    void FreePlaced();
    // The sheet joins the glue group (made on the group layer when missing).
    void JoinGlueGroup(TPictureForGlueObject *sheet);

    std::vector<std::unique_ptr<TCatPictureForGlueBlockItem>> FSheets;
    std::unique_ptr<TVectPicture> FVectPicture;
    std::unique_ptr<TDrawWndConfig> FDrawWndConfig;
    TLayer *FSheetLayer = nullptr;
    TLayer *FCommandLayer = nullptr;
};
