#pragma once
// The program-wide printing settings: the shared page layout PLO_Print, the record R_PLO_Print
// through which windows show and edit any page layout, the look-ups of printers, paper sizes,
// trays and orientations, and the name last printed to a file. The property fields of R_PLO_Print
// bind to TPageLayOutLink, which forwards to the layout given to LinkLayOut; the paper-size and tray
// look-ups are rebuilt for the chosen printer through the printer source of the system look-ups.
#include "lib/items/LinesItem.h"
#include "tables/PageLayOut.h"

#include <QList>
#include <QPointer>

class TCustomLookUp;
class TEventBooleanField;
class TEventStringField;
class TLookUp;
class TPaperSizeLookUp;
class TPaperSourceLookUp;
class TPrinterLookUp;
class TPropertyBooleanField;
class TPropertyFloatField;
class TPropertyIntegerField;
class TPropertyLookUpField;
class TQXDBRecord;

// What the property fields of R_PLO_Print read and write: the published values of one page
// layout (nothing while it has none).
class TPageLayOutLink : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 PrinterIndex READ GetPrinterIndex WRITE SetPrinterIndex)
    Q_PROPERTY(qint32 PaperSize READ GetPaperSize WRITE SetPaperSize)
    Q_PROPERTY(qint32 PaperSource READ GetPaperSource WRITE SetPaperSource)
    Q_PROPERTY(qint32 PenWidth READ GetPenWidth WRITE SetPenWidth)
    Q_PROPERTY(double MargL READ GetMargL WRITE SetMargL)
    Q_PROPERTY(double MargR READ GetMargR WRITE SetMargR)
    Q_PROPERTY(double MargT READ GetMargT WRITE SetMargT)
    Q_PROPERTY(double MargB READ GetMargB WRITE SetMargB)
    Q_PROPERTY(double Gutter READ GetGutter WRITE SetGutter)
    Q_PROPERTY(qint32 Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(bool PrintPageNumber READ GetPrintPageNumber WRITE SetPrintPageNumber)
    Q_PROPERTY(bool PrintHeader READ GetPrintHeader WRITE SetPrintHeader)
    Q_PROPERTY(bool PrintFooter READ GetPrintFooter WRITE SetPrintFooter)
    Q_PROPERTY(qint32 StartPageNo READ GetStartPageNo WRITE SetStartPageNo)
    ZRG_LINES_ITEM()
public:
    QPointer<TPageLayOut> LayOut;

    qint32 GetPrinterIndex() const;
    void SetPrinterIndex(qint32 value);
    qint32 GetPaperSize() const;
    void SetPaperSize(qint32 value);
    qint32 GetPaperSource() const;
    void SetPaperSource(qint32 value);
    qint32 GetPenWidth() const;
    void SetPenWidth(qint32 value);
    double GetMargL() const;
    void SetMargL(double value);
    double GetMargR() const;
    void SetMargR(double value);
    double GetMargT() const;
    void SetMargT(double value);
    double GetMargB() const;
    void SetMargB(double value);
    double GetGutter() const;
    void SetGutter(double value);
    qint32 GetOrientation() const;
    void SetOrientation(qint32 value);
    bool GetPrintPageNumber() const;
    void SetPrintPageNumber(bool value);
    bool GetPrintHeader() const;
    void SetPrintHeader(bool value);
    bool GetPrintFooter() const;
    void SetPrintFooter(bool value);
    qint32 GetStartPageNo() const;
    void SetStartPageNo(qint32 value);
};

class TDM_Printing : public QObject {
    Q_OBJECT
public:
    explicit TDM_Printing(QObject *owner = nullptr);
    ~TDM_Printing() override;

    TPageLayOut *PLO_Print = nullptr;
    TLookUp *LUp_Orientation = nullptr;
    TLookUp *LUp_DefPaperSize = nullptr;
    TPrinterLookUp *LUp_Printer = nullptr;
    TPaperSizeLookUp *LUp_PaperSize = nullptr;
    TPaperSourceLookUp *LUp_PaperSource = nullptr;
    // Set when no printer is installed.
    bool NoPrinter = false;
    QString LastPrintFileName;

    TQXDBRecord *R_PLO_Print = nullptr;
    TPropertyLookUpField *PF_PrinterIndex = nullptr;
    TPropertyLookUpField *PF_PaperSize = nullptr;
    TPropertyLookUpField *PF_PaperSource = nullptr;
    TPropertyLookUpField *PF_PenWidth = nullptr;
    TPropertyFloatField *PF_MargL = nullptr;
    TPropertyFloatField *PF_MargR = nullptr;
    TPropertyFloatField *PF_MargT = nullptr;
    TPropertyFloatField *PF_MargB = nullptr;
    TPropertyFloatField *PF_Gutter = nullptr;
    TPropertyLookUpField *PF_Orientation = nullptr;
    TEventBooleanField *PF_Portrait = nullptr;
    TEventBooleanField *PF_Landscape = nullptr;
    TEventStringField *PF_PrintToFileName = nullptr;
    TPropertyBooleanField *PF_PrintPageNumber = nullptr;
    TPropertyBooleanField *PF_PrintHeader = nullptr;
    TPropertyBooleanField *PF_PrintFooter = nullptr;
    TPropertyIntegerField *PF_StartPageNo = nullptr;

    void ResetPageLayOut() { PLO_Print->SetDefaults(); }
    // Rebuilds the printer look-up ("Standarddrucker" first; "Keine Drucker" alone without printers).
    void RefreshPrinters();
    // Rebuilds the paper sizes and trays for the printer PF_PrinterIndex holds, keeping the paper
    // size and, where the new printer has it, the tray.
    void UpdatePaperLookUps();
    // Copies the program's default text font into the default print font.
    static void UpdateDefaultPrintFont(const QFont &defaultTextFont);
    // The options module's pen-width look-up, which PF_PenWidth offers.
    void SetPenWidthLookUp(TCustomLookUp *lookUp);

    // The layout R_PLO_Print is linked to (the format dialog's or the preview's); linking none
    // leaves the property fields without an object.
    TPageLayOut *LinkedLayOut() const { return FLink.LayOut.data(); }
    void LinkLayOut(TPageLayOut *layout);
    // PF_Portrait and PF_Landscape: two views of the linked layout's orientation.
    bool PF_PortraitGetValue() const;
    bool PF_LandscapeGetValue() const;
    void PF_PortraitSetValue(bool value);
    void PF_LandscapeSetValue(bool value);
    // PF_PrintPageNumber and PF_StartPageNo are enabled exactly with the footer.
    bool PageNumberFieldsEnabled() const;
    // Runs the print-to-file dialog (installed by the window layer); an empty answer: cancelled.
    static std::function<QString(const QString &start)> &PrintToFileDialog();

private:
    void PF_PrintFooterChange();
    TPageLayOutLink FLink;
};

// The program's printing settings module; null until the program creates it.
TDM_Printing *DM_Printing();
void SetDM_Printing(TDM_Printing *module);
