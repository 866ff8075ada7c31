/*
 * Fills the look-ups for fonts, styles, sizes, printers and papers, taking faces, printers and
 * papers from replaceable sources kept in function-local statics. Each FillItems empties the list
 * and adds its entries anew between BeginUpdate and EndUpdate, so entries added from outside do
 * not outlive a refill. The printer look-up records in NoPrinterFlag whether printers were found,
 * and both paper look-ups read it, so the printer list has to be filled before the flag means
 * anything to them.
 */
#include "records/lookups/SystemLookUps.h"

#include "lib/text/NumberedTexts.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"

#include <QCollator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMap>

namespace {

constexpr qint32 KUndefined = qint32(0x80000001);
// Must stay ascending, since the size limit ends the loop at the first larger value.
const int KStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

TImageList *Glyphs()
{
    const auto &glyphs = LookUpEnvironment().ProgramGlyphs;
    return glyphs ? glyphs() : nullptr;
}

TLookUpItem *AddEntry(TLookUp0 &lookUp, const QString &caption, qint32 id, qint32 imageIndex, const QString &hint = {})
{
    auto *item = new TLookUpItem;
    item->StoreRaw(caption, hint, QString(), id, imageIndex);
    lookUp.AddItem(item);
    return item;
}

void ClearEntries(TLookUp0 &lookUp)
{
    while (lookUp.GetCount() > 0)
        lookUp.DeleteItem(lookUp.GetCount() - 1);
}

QList<TFontFaceInfo> PlatformFaces(int)
{
    // Asked once per set of installed fonts (the look-ups of a module ask one after another);
    // kept only while a change of the set is reported.
    static QList<TFontFaceInfo> known;
    static bool valid = false;
    static bool watching = false;
    // Before the application object exists there is nothing to connect to, so a later call tries
    // again and until then each call asks the font database.
    if (!watching && qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { valid = false; });
        watching = true;
    }
    if (valid)
        return known;
    QList<TFontFaceInfo> faces;
    for (const QString &family : QFontDatabase::families()) {
        TFontFaceInfo face;
        face.Name = family;
        face.TrueType = QFontDatabase::isScalable(family);
        face.FixedPitch = QFontDatabase::isFixedPitch(family);
        face.Symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
        if (!face.TrueType)
            face.Sizes = QFontDatabase::pointSizes(family);
        faces.append(face);
    }
    known = faces;
    valid = watching;
    return faces;
}

} // namespace

TFontSource &FontSource()
{
    static TFontSource source{PlatformFaces};
    return source;
}

TPrinterSource &PrinterSource()
{
    static TPrinterSource source;
    return source;
}

// Starts false, so paper look-ups filled before a printer list still ask the printer source.
bool &NoPrinterFlag()
{
    static bool flag = false;
    return flag;
}

std::function<TCustomLookUp *()> &DefaultPaperSizesLookUp()
{
    static std::function<TCustomLookUp *()> hook;
    return hook;
}

// ------------------------------------------------------------------------------------------ fonts

TFontLookUp0::TFontLookUp0(QObject *owner)
    : TLookUp0(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaption);
}

void TFontLookUp0::SetAddByLayer(bool value)
{
    if (value == FAddByLayer)
        return;
    FAddByLayer = value;
    FillItems();
}

void TFontLookUp0::AddByLayerEntry()
{
    if (FAddByLayer)
        AddEntry(*this, LoadNumberedText(KByLayerText), -1, KByLayerGlyph);
}

void TFontLookUp::FillItems()
{
    BeginUpdate();
    ClearEntries(*this);
    AddByLayerEntry();
    const auto &faces = FontSource().Faces;
    QMap<QString, QString> collected; // lowered key -> name (with "!" for faces that do not scale)
    QStringList plain;
    for (const TFontFaceInfo &face : faces ? faces(FontDevice) : QList<TFontFaceInfo>()) {
        if ((FontOptions & FontOptions::fdTrueTypeOnly) && !face.TrueType)
            continue;
        if ((FontOptions & FontOptions::fdFixedPitchOnly) && !face.FixedPitch)
            continue;
        if ((FontOptions & FontOptions::fdAnsiOnly) && face.Symbol)
            continue;
        // The name is tested after the filters, so a rejected face does not block a later one of
        // the same name.
        if (plain.contains(face.Name, Qt::CaseInsensitive))
            continue;
        plain.append(face.Name);
        // The mark also decides the order: a face Courier that does not scale gets the key
        // "!courier" and comes before "arial", as "!" sorts ahead of letters and digits. It is cut
        // off again when the entry is added.
        const QString name = face.TrueType ? face.Name : QLatin1Char('!') + face.Name;
        collected.insert(name.toLower(), name);
    }
    SetImages(Glyphs());
    for (const QString &name : collected) {
        if (name.startsWith(QLatin1Char('!')))
            AddEntry(*this, name.mid(1), KUndefined, -1);
        else
            AddEntry(*this, name, KUndefined, 107);
    }
    EndUpdate();
}

void TFontStyleLookUp::FillItems()
{
    BeginUpdate();
    ClearEntries(*this);
    SetImages(Glyphs());
    AddByLayerEntry();
    // Id, text and image run in step: id 3 takes text 68833 and image 266.
    for (int id = 0; id < 8; ++id)
        AddEntry(*this, LoadNumberedText(68830 + id), id, 263 + id);
    EndUpdate();
}

void TFontSizeLookUp::SetFontName(const QString &value)
{
    if (value == FFontName)
        return;
    FFontName = value;
    FillItems();
    Changed();
}

void TFontSizeLookUp::FillItems()
{
    BeginUpdate();
    ClearEntries(*this);
    SetImages(Glyphs());
    AddByLayerEntry();
    const auto addStandard = [this] {
        for (const int size : KStandardSizes) {
            // A limit of 0 or less means none; with 20 the list ends at 20 and leaves out 22 and
            // above.
            if (FMaxFontSize > 0 && size > FMaxFontSize)
                break;
            AddEntry(*this, QString::number(size), size, -1);
        }
    };
    if (FFontName.isEmpty()) {
        addStandard();
    } else {
        const auto &faces = FontSource().Faces;
        QList<int> sizes;
        bool standard = false;
        // Several faces can bear the name: a single scaling one is enough for the standard sizes,
        // otherwise the sizes of the other faces are merged. An unknown name adds no sizes.
        for (const TFontFaceInfo &face : faces ? faces(0) : QList<TFontFaceInfo>()) {
            if (face.Name.compare(FFontName, Qt::CaseInsensitive) != 0)
                continue;
            if (face.TrueType) {
                standard = true;
                continue;
            }
            for (const int size : face.Sizes)
                if (!sizes.contains(size) && !(FMaxFontSize > 0 && size > FMaxFontSize))
                    sizes.append(size);
        }
        if (standard) {
            addStandard();
        } else {
            std::sort(sizes.begin(), sizes.end());
            for (const int size : sizes)
                AddEntry(*this, QString::number(size), size, -1);
        }
    }
    EndUpdate();
}

// --------------------------------------------------------------------------------------- printers

TPrinterLookUp::TPrinterLookUp(QObject *owner)
    : TLookUp0(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaption);
}

void TPrinterLookUp::FillItems()
{
    BeginUpdate();
    ClearEntries(*this);
    try {
        AddEntry(*this, LoadNumberedText(68908), -1, 10);
        SetImages(Glyphs());
        const auto &printers = PrinterSource().Printers;
        const QStringList names = printers ? printers() : QStringList();
        for (int i = 0; i < names.size(); ++i)
            AddEntry(*this, names[i], i, 10);
        // Without printers the entry added first gives way to one with another text under the same
        // id -1.
        if (names.isEmpty()) {
            ClearEntries(*this);
            AddEntry(*this, LoadNumberedText(69010), -1, 10);
        }
        // Not reached when the source throws; the flag then keeps its earlier value.
        NoPrinterFlag() = names.isEmpty();
    } catch (...) {
        // A list broken off midway is dropped, and swallowing the exception lets EndUpdate run to
        // match BeginUpdate.
        ClearEntries(*this);
    }
    EndUpdate();
}

TPaperSizeLookUp::TPaperSizeLookUp(QObject *owner)
    : TLookUp0(owner)
{
    SetDisplayStyleQuietly(TDisplayStyle::dsCaption);
}

void TPaperSizeLookUp::SetPrinter(qint32 index)
{
    // Not compared with the old index, so setting the same printer again reads its papers anew.
    FPrinter = index;
    FillItems();
}

void TPaperSizeLookUp::FillItems()
{
    BeginUpdate();
    ClearEntries(*this);
    try {
        // Tested before the flag, so the default sizes are offered even when no printer was found.
        if (FPrinter == KDefaultPaperSizes) {
            const auto &hook = DefaultPaperSizesLookUp();
            if (TCustomLookUp *source = hook ? hook() : nullptr) {
                for (int i = 0; i < source->GetCount(); ++i) {
                    const TCustomLookUpItem *item = source->GetItem(i);
                    if (!item)
                        continue;
                    // GetImageIndex returns 16 bits, so the undefined 0x80000001 arrives as 1. The
                    // constant is narrowed the same way, because the full value would never match;
                    // a match takes image 51.
                    const qint32 image = item->GetImageIndex() == qint16(KUndefined) ? 51 : item->GetImageIndex();
                    AddEntry(*this, item->GetCaption(), item->GetId(), image, item->GetHint());
                }
            }
        } else if (!NoPrinterFlag()) {
            const TPrinterSource &source = PrinterSource();
            // PaperSizes takes no printer argument, so SelectPrinter has to succeed first, which
            // the order of the conditions ensures. A missing function or a refused printer leaves
            // the list empty.
            if (source.SelectPrinter && source.SelectPrinter(FPrinter) && source.PaperSizes)
                for (const TPrinterPaper &paper : source.PaperSizes())
                    AddEntry(*this, paper.Name.left(64), paper.Number, 51);
        }
    } catch (...) {
        ClearEntries(*this);
    }
    EndUpdate();
}

TPaperSourceLookUp::TPaperSourceLookUp(QObject *owner)
    : TPaperSizeLookUp(owner)
{
    FPrinter = 0;
}

void TPaperSourceLookUp::FillItems()
{
    BeginUpdate();
    ClearEntries(*this);
    try {
        // The default paper sizes are not tied to a printer that could be asked for its sources,
        // so the list stays empty for them.
        if (!NoPrinterFlag() && FPrinter != KDefaultPaperSizes) {
            const TPrinterSource &source = PrinterSource();
            if (source.SelectPrinter && source.SelectPrinter(FPrinter) && source.PaperSources)
                for (const TPrinterPaper &paper : source.PaperSources())
                    AddEntry(*this, paper.Name.left(24), paper.Number, 102);
        }
    } catch (...) {
        ClearEntries(*this);
    }
    EndUpdate();
}
