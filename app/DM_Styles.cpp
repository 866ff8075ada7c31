/*
 * Turns a constant table of named colours and fonts into style objects that are found by name. The
 * constructor makes one object for each row, files it under its lower-cased name, then computes
 * the two selection colours and the markup prefix for default values. Those last steps look styles
 * up through Style(), so they must come after the table has been read. DM_Styles() makes the
 * shared module on first use.
 */
#include "app/DM_Styles.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"

namespace {

// Red is in the lowest byte, the reverse of Qt's QRgb, so the values cannot be passed to QColor as
// they are. Rgb(0, 185, 0) is 0x0000B900.
constexpr quint32 Rgb(int r, int g, int b) { return quint32(r) | quint32(g) << 8 | quint32(b) << 16; }
// The top byte 0xFF marks a system colour and the low byte holds its index: Sys(5) is 0xFF000005.
constexpr quint32 Sys(int index) { return 0xFF000000u | quint32(index); }

// The unset colour has the top byte 0x1F, so it equals neither a plain colour (top byte 0) nor a
// system colour (0xFF). Zero would not do, because it is black.
constexpr quint32 clNone = KNoStyleColor, clWindow = Sys(5), clWindowText = Sys(8), clActiveCaption = Sys(2),
                  clBtnFace = Sys(15), clGrayText = Sys(17), clHotLight = Sys(26), clRed = Rgb(255, 0, 0),
                  clBlue = Rgb(0, 0, 255), clGreen = Rgb(0, 128, 0), clYellow = Rgb(255, 255, 0),
                  clGray = Rgb(128, 128, 128), clLime = Rgb(0, 255, 0), clBlack = 0;

// A row without a font ends after its two colours. Size, Bold and Underline are read only when
// Font is set, so giving them alone has no effect.
struct TStyleRow {
    const char *Name;
    quint32 Color;
    quint32 TextColor;
    const char *Font = nullptr;
    int Size = 0;
    bool Bold = false;
    bool Underline = false;
};

// Names must differ by more than case, since a later row would replace an earlier one in the
// look-up by name. St_Flat_Selection, St_Flat_FocusedSelection and St_DefaultValue must stay,
// because the constructor uses them without a null check.
const TStyleRow Styles[] = {
    {"St_Flat_Background", clWindow, clWindowText},
    {"St_Flat_ResBackground", Rgb(190, 249, 252), clNone},
    {"St_Flat_Selection", clNone, clNone},
    {"St_Flat_FocusedSelection", clNone, clNone},
    {"St_Flat_HotTrack", clNone, clActiveCaption},
    {"St_Flat_Inactive", clNone, clGrayText},
    {"St_Flat_ColumnHeader", clNone, clNone, "Tahoma", 8},
    {"St_Flat_SymbolColumnContent", clNone, clNone, "Tahoma", 8, true},
    {"St_Flat_BandContent", clNone, clNone},
    {"St_Flat_BandHeader", clNone, clNone},
    {"St_Flat_ColumnFooter", clNone, clNone},
    {"St_Flat_Content", clNone, clNone},
    {"St_Flat_ContentEven", clNone, clNone},
    {"St_Flat_ContentOdd", clNone, clNone},
    {"St_Flat_Footer", clNone, clNone},
    {"St_Flat_IncSearch", clNone, clNone},
    {"St_Flat_Indicator", clNone, clNone},
    {"St_Flat_Preview", clNone, clNone},
    {"St_Flat_BandBackground", clNone, clNone},
    {"St_DefaultItem", Rgb(198, 244, 200), clGreen},
    {"St_DefaultItemSelected", Rgb(150, 237, 154), clNone},
    {"St_DefaultItemFocused", Rgb(36, 206, 45), clNone},
    {"St_DefaultValue", clWindow, Rgb(0, 185, 0)},
    {"St_NotRequiredValue", Rgb(234, 255, 234), clNone},
    {"St_CalculatedValue", Rgb(210, 255, 254), clNone},
    {"St_Grayed", Rgb(226, 226, 226), clGrayText},
    {"St_ValueOk", Rgb(198, 244, 200), clNone},
    {"st_Sum", Rgb(221, 221, 221), clNone},
    {"st_Critical", Rgb(229, 229, 229), clNone},
    {"st_Inside", Rgb(255, 183, 183), clNone},
    {"st_HSum", Rgb(255, 176, 176), clNone},
    {"st_CSum", Rgb(157, 206, 255), clNone},
    {"st_FocusedDefaultText", clNone, Rgb(198, 255, 198)},
    {"St_QTooHi", Rgb(255, 255, 164), clNone},
    {"St_SizeTooHi", Rgb(255, 174, 174), clNone},
    {"St_QTooLow", Rgb(159, 207, 255), clNone},
    {"ST_InsulationStart", Rgb(255, 244, 183), clNone},
    {"ST_InsulationEnd", Rgb(255, 232, 102), clNone},
    {"St_ColorAidSupply", clRed, clNone},
    {"St_ColorAidReturn", clBlue, clNone},
    {"St_DimAidThread", Rgb(255, 183, 13), clNone},
    {"St_ResCirTable_dPoverError____", Rgb(253, 19, 78), clNone},
    {"St_TabHeader", Rgb(219, 219, 219), clNone},
    {"St_MatItemHeader", Rgb(255, 241, 191), clNone},
    {"St_MatItemsHeader", Rgb(255, 172, 132), clNone},
    {"St_ItemHeader", Rgb(255, 255, 204), clNone},
    {"St_ResHeaderBackground1", Rgb(204, 204, 255), clNone},
    {"St_ResHeaderBackground2", Rgb(255, 255, 183), clNone},
    {"St_ResCirTableHeader", Rgb(255, 255, 183), clNone},
    {"St_LightBackground", Rgb(248, 248, 248), clNone},
    {"St_PopUpFace", Rgb(245, 245, 245), clNone},
    {"St_Help", Rgb(253, 253, 244), clNone},
    {"St_MenuHeader", clBtnFace, clNone, "Tahoma", 8, true},
    {"st_ButtonFace", Rgb(247, 247, 247), clNone},
    {"st_ButtonFaceHot", Rgb(247, 247, 247), clBlue},
    {"st_ObjectToInsertCell", clHotLight, clNone},
    {"St_FormatSelected", Rgb(204, 255, 217), clNone},
    {"St_FormatUnselected", Rgb(255, 191, 191), clNone},
    {"St_LookUpIrtemAddText", clNone, clGrayText},
    {"st_BCSelectedPart", clLime, clNone},
    {"st_BCPart", clBlack, clNone},
    {"St_NotTranslated", Rgb(255, 111, 111), clNone},
    {"St_DocFileOk", clNone, clNone},
    {"St_DocFileErr", clRed, clNone},
    {"St_DocFileInternaluse", clYellow, clNone},
    {"St_DocFileDeleted", clGray, clNone},
    {"St_DocFileWrongPlace", Rgb(255, 128, 255), clNone},
    {"St_DocNoLinkItem", clRed, clNone},
    {"St_DocFileOldDoc", Rgb(255, 128, 64), clNone},
    {"St_RtfExportL0Caption", clNone, Rgb(63, 92, 160), "Tahoma", 10, true, true},
    {"St_RtfExportL0Descr", clNone, clNone, "Tahoma", 8},
    {"St_RtfExportL1Caption", clNone, clNone, "Tahoma", 8, true},
    {"St_RtfExportL1Descr", clNone, clNone, "Tahoma", 8},
    {"St_RtfExportL2Caption", clNone, clNone, "Tahoma", 8, true},
    {"St_RtfExportL2Descr", clNone, clNone, "Tahoma", 8},
    {"St_RtfExportOther", clNone, clRed, "Tahoma", 10, true},
};

} // namespace

TQXStyle::TQXStyle(QObject *owner, const QString &name, quint32 color, quint32 textColor)
    : QObject(owner), Color(color), TextColor(textColor)
{
    // The object name is the style's only record of its name; the module builds its look-up key
    // from it.
    setObjectName(name);
}

TDM_Styles::TDM_Styles(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Styles"));
    for (const TStyleRow &row : Styles) {
        auto *style = new TQXStyle(this, QString::fromLatin1(row.Name), row.Color, row.TextColor);
        // The hash only refers to the styles. They are children of the module and are deleted with
        // it, so a style must not be deleted separately while its key is here.
        FByName.insert(style->objectName().toLower(), style);
        // Without a font the family stays empty and the size 0, which leaves the control's own
        // font in use.
        if (row.Font) {
            style->FontName = QString::fromLatin1(row.Font);
            style->FontSize = row.Size;
            style->Bold = row.Bold;
            style->Underline = row.Underline;
        }
    }
    // The selection colours: the highlight lightened, as near as the screen shows it.
    Style(QStringLiteral("St_Flat_Selection"))->Color = quint32(NearestScreenColor(ShiftSysColor(13, 183, 163, 111)));
    // Both selection colours replace the unset values of the table. They are computed once, when
    // the module is made.
    Style(QStringLiteral("St_Flat_FocusedSelection"))->Color =
        quint32(NearestScreenColor(ShiftSysColor(13, 152, 136, 92)));
    // St_DefaultValue has the text colour Rgb(0, 185, 0) = 185 * 256 = 47360, so the tag is
    // "!C47360¤". It is built once, and a later change of the style's TextColor does not reach it.
    FDefaultValueTag = QStringLiteral("!C") + IntToText(qint32(Style(QStringLiteral("St_DefaultValue"))->TextColor), 0) +
                       QStringLiteral("¤");
}

TQXStyle *TDM_Styles::Style(const QString &name) const
{
    // Lower-cases the name as the constructor did for the keys, so "ST_SUM" finds "st_Sum". An
    // unknown name gives null, which the caller has to check.
    return FByName.value(name.toLower());
}

TDM_Styles &DM_Styles()
{
    // Made without an owner and not deleted here, so style pointers taken from it stay usable
    // until the program ends.
    static TDM_Styles *module = new TDM_Styles();
    return *module;
}
