#include "tables/DM_Printing.h"

#include "lib/ProgramFonts.h"

namespace {
QPointer<TDM_Printing> Module;
}

TDM_Printing *DM_Printing() { return Module.data(); }
void SetDM_Printing(TDM_Printing *module) { Module = module; }

TDM_Printing::TDM_Printing(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Printing"));
    LUp_Orientation = {{QStringLiteral("Hochformat"), QStringLiteral("Ausrichtung im Hochformat."), 1},
                       {QStringLiteral("Querformat"), QStringLiteral("Ausrichtung im Querformat"), 2}};
    LUp_DefPaperSize = {{QStringLiteral("A5 148 x 210 mm"), QStringLiteral("DMPAPER_A5"), 11},
                        {QStringLiteral("A4 210 x 297 mm"), QStringLiteral("DMPAPER_A4"), 9},
                        {QStringLiteral("A3 297 x 420 mm"), QStringLiteral("DMPAPER_A3"), 8}};
    PLO_Print = new TPageLayOut(this);
    PLO_Print->setObjectName(QStringLiteral("PLO_Print"));
    QFont watermark(QStringLiteral("Tahoma"));
    watermark.setBold(true);
    PLO_Print->SetWaterMarkFont(watermark);
    PLO_Print->WaterMarkColor = 0xC0C0C0;
    // Whatever the form gave, the module starts from the layout's defaults.
    PLO_Print->SetDefaults();
    LastPrintFileName.clear();
    FLinked = PLO_Print;
}

void TDM_Printing::RefreshPrinters()
{
    LUp_Printer.clear();
    const QStringList names = PrinterService() ? PrinterService()->PrinterNames() : QStringList();
    NoPrinter = names.isEmpty();
    if (NoPrinter) {
        LUp_Printer.append({QStringLiteral("Keine Drucker"), QString(), -1});
        return;
    }
    LUp_Printer.append({QStringLiteral("Standarddrucker"), QString(), -1});
    for (int i = 0; i < names.size(); ++i)
        LUp_Printer.append({names[i], QString(), i});
}

void TDM_Printing::UpdateDefaultPrintFont(const QFont &defaultTextFont) { DefaultPrintFont() = defaultTextFont; }

bool TDM_Printing::PF_PortraitGetValue() const { return FLinked && FLinked->Orientation == 1; }
bool TDM_Printing::PF_LandscapeGetValue() const { return FLinked && FLinked->Orientation == 2; }

void TDM_Printing::PF_PortraitSetValue(bool value)
{
    if (FLinked)
        FLinked->Orientation = value ? 1 : 2;
}

void TDM_Printing::PF_LandscapeSetValue(bool value)
{
    if (FLinked)
        FLinked->Orientation = value ? 2 : 1;
}

bool TDM_Printing::PageNumberFieldsEnabled() const { return FLinked && FLinked->PrintFooter; }
