#pragma once
// A placed picture (class code 717, object class 24): a metafile, a bitmap or a raster picture in
// a rectangle of the drawing, mostly a scanned plan laid under the installation.
//
// Record (after the rectangle's): date and time (double), free proportions, natural size,
// ShowFrame (Booleans), format byte (bits 0-5 the code, bit 7 FileReference), Filled (Boolean),
// ColorModeF, RipPaintModeF (bytes), MonoColorF (int32), then the graphic by the code: 1 and 2 a
// metafile (name, int32 count, bytes); 3 a plain bitmap (name, int32 count, a BMP file) or a raster
// picture holding BMP, told apart by their data; 4 to 8 a raster picture; nothing otherwise.
// A picture larger than the drawing limit is scaled down on reading and moved into the area.
#include "graph/pictures/RIPImage.h"
#include "graph/shapes/RectangleObject.h"

#include <QImage>
#include <functional>

class QPainter;

// A metafile with the name of its file; the bytes are kept as read.
class TNewMetaFile {
public:
    bool Enhanced = true;
    QString FileName;
    QByteArray Bytes;
    QSize PixelSize;
    quint8 PicFormat() const { return Enhanced ? pfEMF : pfWMF; }
    // The byte size of the enhanced-metafile header (0 without data).
    qint64 DataSize() const;
    // Sets PixelSize from the header; false for data that is no metafile of the kind.
    bool TakeHeader();
};

// A plain bitmap with the name of its file.
class TNewBitmap {
public:
    QString FileName;
    QImage Image;
    quint8 PicFormat() const { return pfBMP; }
};

class TPictureObject : public TRectangleObject {
    Q_GADGET
    Q_PROPERTY(quint8 ColorModeF MEMBER ColorModeF)
    Q_PROPERTY(quint8 RipPaintModeF MEMBER RipPaintModeF)
    Q_PROPERTY(qint32 MonoColorF MEMBER MonoColorF)
    Q_PROPERTY(QString PicFormatName READ FormatName)
    Q_PROPERTY(QString FileName READ FileName)
    Q_PROPERTY(QString DateTime READ DateTimeText)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 717;
    static constexpr quint8 KObjClass = 24;
    static constexpr qint32 KLimit = 32000;
    static constexpr qint32 KUndefinedMonoColor = qint32(0x80000001);

    TPictureObject();
    TPictureObject(qint32 x, qint32 y, qint32 width, qint32 height);
    ~TPictureObject() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool IsEmpty() const override { return !HasGraphic(); }
    // The properties dialog: refused on a frozen layer (error text 2553) and on a read-only
    // drawing; after OK the old and new areas repaint, the drawing is changed, grips come anew.
    bool Edit(TDrawView *window) override;
    // Filling does not change the object class.
    void SetFilled(bool value) override { TGraphObject::SetFilled(value); }
    void Draw(TDrawDevice &device, double scale) const override;
    // Corner grips keep the graphic's proportions; edge grips free them.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;

    // ---- the graphic (one of the three; none for format 0)
    bool HasGraphic() const { return FRaster || FBitmap || FMetafile; }
    quint8 GetPicFormat() const;
    TRIPImage *Raster() const { return FRaster.get(); }
    TNewBitmap *Bitmap() const { return FBitmap.get(); }
    TNewMetaFile *Metafile() const { return FMetafile.get(); }
    // Copies of the graphic; the size becomes its pixel size (at least 1), the ratio is taken.
    void SetRaster(const TRIPImage *image);
    void SetBitmap(const TNewBitmap *bitmap);
    void SetMetafile(const TNewMetaFile *metafile);
    QSize GraphicSize() const;
    qint64 DataSize() const;
    QString FileName() const;
    // The format description and the file's time as text (empty when unknown).
    QString FormatName() const;
    QString DateTimeText() const;

    // Loads the graphic by the file's extension; DXF and DWG are refused. Raises EGraphError.
    // A file in the folder of the open project file is kept by its name only.
    void LoadFile(const QString &fileName, bool takeSize);
    // The file the graphic came from as it is found now: a name without a folder lies in the folder
    // of the open project file.
    QString ResolvedFileName() const;
    // Asks for a picture file (from the default name, else the last picture path of the run) and
    // loads it with its pixel size; the chosen path is kept in the settings ("Path", "Picture").
    // A file that cannot be read shows text 2666. True when a graphic was loaded.
    bool LoadFileDialog(const QString &defaultName);
    // Loads the graphic again from its file with its pixel size; the position, the display choices
    // and the link to the project item stay. A missing file asks (text 3455) whether to choose
    // another one. True when a graphic was loaded.
    bool ReloadFromFile();
    // Kind 0 any picture, 1 or 2 a metafile only, 3 a bitmap only. A metafile asks (text 2585)
    // whether to paint without fills; a bitmap asks nothing. Answers whether a graphic was taken.
    bool PasteFromClipboard(int kind);
    // Codes 5 and 6: plain bitmaps become raster pictures first; false when nothing changed.
    bool ConvertFormat(quint8 code);
    // A raster picture made of the bitmap becomes the graphic, with its size and ratio; false for
    // a null bitmap (the graphic stays).
    bool FromBitmap(const QImage &bitmap);
    // From minimumBytes of data on, the picture draws itself (no frame, full quality) into a
    // bitmap whose longer side has longestSide pixels, which replaces the graphic as JPG; position
    // and size stay. Metafiles (and codes 9, 10) only when withMetafiles; a zero extent never.
    // True when reduced.
    bool ReduceToJpeg(qint64 minimumBytes, qint32 longestSide, bool withMetafiles);
    bool RotateRaster(double degrees);
    static QSize RotatedExtents(qint32 w, qint32 h, double degrees);
    void UpdateSizeFromGraphic();
    void FitIntoDrawingArea();
    void KeepInDrawingArea();

    bool FreeProportions = false;
    bool NaturalSize = false;
    bool ShowFrame = false;
    bool ZeroPenWidth = false;
    bool FileReference = false;
    quint8 ColorModeF = 0;
    quint8 RipPaintModeF = 0;
    qint32 MonoColorF = KUndefinedMonoColor;
    double DateTime = 0;
    double AspectRatio = 1.0;

    // Own colour mode, else the editor default (at least 1).
    quint8 ColorMode() const;
    quint8 RipPaintMode() const;
    quint32 MonoColor() const;

protected:
    // The graphic is copied (a raster copied while the drawing copies objects paints through the
    // cache); the rectangle and the display fields follow.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    bool LoadAndTake(const QString &fileName);
    void ClearGraphic();
    // Takes the graphic, size, ratio, fill and date of a freshly loaded picture.
    void TakeLoaded(const TPictureObject &loaded);
    void TakeRatio();
    void SetSize(qint32 w, qint32 h);
    void CorrectReadSize();

    std::unique_ptr<TRIPImage> FRaster;
    std::unique_ptr<TNewBitmap> FBitmap;
    std::unique_ptr<TNewMetaFile> FMetafile;
};

// The properties window of a placed picture, installed by the window half (none: the picture has
// no properties to edit); true after OK.
std::function<bool(TPictureObject &picture)> &PicturePropertiesDialog();

// The whole drawing as the metafile's content (its kind kept), sized as the export.
void DrawToMetafile(TVectPicture &picture, TNewMetaFile &metafile);
// The drawing drawn into the metafile of one picture object shared by all drawings (catalogue
// entries show their symbols through it); valid until the next call.
TPictureObject *PictureMetafileOf(TVectPicture &picture);

// The row of the object tables that shows the object being inserted: its top line and the line
// above its last pixel row (where the table's grid line lies) in the colour of the style
// st_ObjectToInsertCell. The canvas keeps its pen.
void DrawGraphItemRowLines(QPainter &canvas, const QRect &rect);
