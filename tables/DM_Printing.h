#pragma once
// The program-wide printing settings: the shared page layout PLO_Print, the page layout that the
// format dialog and the preview edit (R_PLO_Print's link), the lists of printers, paper sizes and
// orientations, and the name last printed to a file.
#include "tables/PageLayOut.h"

#include <QList>
#include <QPointer>

struct TPrintingListItem {
    QString Caption;
    QString Hint;
    qint32 Id = 0;
};

class TDM_Printing : public QObject {
    Q_OBJECT
public:
    explicit TDM_Printing(QObject *owner = nullptr);

    TPageLayOut *PLO_Print = nullptr;
    QList<TPrintingListItem> LUp_Orientation;
    QList<TPrintingListItem> LUp_DefPaperSize;
    QList<TPrintingListItem> LUp_Printer;
    // Set when no printer is installed.
    bool NoPrinter = false;
    QString LastPrintFileName;

    void ResetPageLayOut() { PLO_Print->SetDefaults(); }
    void RefreshPrinters();
    // Copies the program's default text font into the default print font.
    static void UpdateDefaultPrintFont(const QFont &defaultTextFont);

    // The layout the record R_PLO_Print is linked to (the format dialog's or the preview's).
    TPageLayOut *LinkedLayOut() const { return FLinked.data(); }
    void LinkLayOut(TPageLayOut *layout) { FLinked = layout; }
    // PF_Portrait and PF_Landscape: two views of the linked layout's orientation.
    bool PF_PortraitGetValue() const;
    bool PF_LandscapeGetValue() const;
    void PF_PortraitSetValue(bool value);
    void PF_LandscapeSetValue(bool value);
    // PF_PrintPageNumber and PF_StartPageNo are enabled exactly with the footer.
    bool PageNumberFieldsEnabled() const;

private:
    QPointer<TPageLayOut> FLinked;
};

// The program's printing settings module; null until the program creates it.
TDM_Printing *DM_Printing();
void SetDM_Printing(TDM_Printing *module);
