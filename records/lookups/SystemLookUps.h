#pragma once
// Look-ups filled from the system: installed font faces, font styles, font sizes, the installed
// printers and the paper sizes and trays of one printer. Fonts and printers come from sources
// that tests can replace; the window layer installs the printers of the print system
// (InstallPrinterSource).
#include "records/lookups/LookUp.h"

#include <QList>
#include <QStringList>
#include <functional>

struct TFontFaceInfo {
    QString Name;
    bool TrueType = true;
    bool FixedPitch = false;
    bool Symbol = false;
    // The real point sizes of a face that does not scale.
    QList<int> Sizes;
};

struct TFontSource {
    // The faces of the screen (device 0) or of the current printer (device 1).
    std::function<QList<TFontFaceInfo>(int device)> Faces;
};
// The source of fonts (the font database of the platform by default).
TFontSource &FontSource();

struct TPrinterPaper {
    QString Name;
    qint32 Number = 0;
};

struct TPrinterSource {
    // The installed printers in the platform's order.
    std::function<QStringList()> Printers;
    // Makes the printer current (with its driver defaults); false when it cannot.
    std::function<bool(int index)> SelectPrinter;
    // Paper sizes and trays of the current printer.
    std::function<QList<TPrinterPaper>()> PaperSizes;
    std::function<QList<TPrinterPaper>()> PaperSources;
};
// The source of printers (none until the window layer installs the print system).
TPrinterSource &PrinterSource();
// Set when the printer look-up found no printer.
bool &NoPrinterFlag();
// The look-up of default paper sizes of the printing settings (installed by the tables layer).
std::function<TCustomLookUp *()> &DefaultPaperSizesLookUp();

// The printer index that stands for the default paper sizes.
constexpr qint32 KDefaultPaperSizes = qint32(0x80000002);

class TFontLookUp0 : public TLookUp0 {
    Q_OBJECT
public:
    explicit TFontLookUp0(QObject *owner = nullptr);
    bool AddByLayer() const { return FAddByLayer; }
    void SetAddByLayer(bool value);
    // Rebuilds the entries (after the owner's set-up and when a setting changes).
    virtual void FillItems() = 0;

protected:
    void AddByLayerEntry();

private:
    bool FAddByLayer = false;
};

// Font-dialog options honoured by the face list.
namespace FontOptions {
constexpr quint32 fdAnsiOnly = 0x1;
constexpr quint32 fdTrueTypeOnly = 0x2;
constexpr quint32 fdFixedPitchOnly = 0x4;
} // namespace FontOptions

class TFontLookUp : public TFontLookUp0 {
    Q_OBJECT
public:
    using TFontLookUp0::TFontLookUp0;
    quint32 FontOptions = 0;
    int FontDevice = 0; // 0 screen, 1 printer
    void FillItems() override;
};

class TFontStyleLookUp : public TFontLookUp0 {
    Q_OBJECT
public:
    using TFontLookUp0::TFontLookUp0;
    void FillItems() override;
};

class TFontSizeLookUp : public TFontLookUp0 {
    Q_OBJECT
public:
    using TFontLookUp0::TFontLookUp0;
    int MaxFontSize() const { return FMaxFontSize; }
    // A negative value becomes 0 (no limit); the next fill uses it.
    void SetMaxFontSize(int value) { FMaxFontSize = qMax(0, value); }
    QString FontName() const { return FFontName; }
    void SetFontName(const QString &value);
    void FillItems() override;

private:
    int FMaxFontSize = 0;
    QString FFontName;
};

class TPrinterLookUp : public TLookUp0 {
    Q_OBJECT
public:
    explicit TPrinterLookUp(QObject *owner = nullptr);
    virtual void FillItems();
};

class TPaperSizeLookUp : public TLookUp0 {
    Q_OBJECT
public:
    explicit TPaperSizeLookUp(QObject *owner = nullptr);
    qint32 Printer() const { return FPrinter; }
    void SetPrinter(qint32 index);
    virtual void FillItems();

protected:
    qint32 FPrinter = KDefaultPaperSizes;
};

class TPaperSourceLookUp : public TPaperSizeLookUp {
    Q_OBJECT
public:
    explicit TPaperSourceLookUp(QObject *owner = nullptr);
    void FillItems() override;
};

// The glyph indexes of the system look-ups in the program's glyph list.
constexpr int KByLayerGlyph = 94;
constexpr qint64 KByLayerText = 68843;
