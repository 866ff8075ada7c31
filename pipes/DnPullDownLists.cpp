/*
 * Turns a connection text into a selected type and its list of sizes, and a picked size back into
 * text. A new pipe rebuilds the type rows, and each change of the selection refills the sizes, so
 * the two lists stay in step. The type last taken alone lives in a variable shared by all
 * instances and is the fallback when a text names no offered type.
 */
#include "pipes/DnPullDownLists.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/ConnectionDescriptors.h"

namespace {

qint32 GRememberedCode = UndefInt;

// Zero is a real type code here, so a missing type has to be recognised by UndefInt and not by
// zero.
bool IsPipeSizeCode(qint32 code) { return code == 0 || code == 5 || code == 10 || code == 15; }
bool IsCopperCode(qint32 code) { return code == 220 || code == 225; }

QStringList ModuleInchTexts()
{
    QStringList texts;
    if (TDM_CatPipes *module = DM_CatPipes(); module && module->LUp_DnInch)
        module->LUp_DnInch->AddCaptionsTo(texts);
    return texts;
}

} // namespace

TDnPullDownLists::TDnPullDownLists()
    : TDnPullDownLists(ModuleInchTexts())
{
}

TDnPullDownLists::TDnPullDownLists(const QStringList &inchTexts)
    : FInchTexts(inchTexts)
{
    SetPipe(nullptr);
}

// Only the pointer is kept, so the pipe must outlive its use here or be replaced by another call.
void TDnPullDownLists::SetPipe(const TCatPipeItem *pipe)
{
    FPipe = pipe;
    FTypes.clear();
    for (const TConnTypeInfo &info : ConnTypes()) {
        if (IsCopperCode(info.Code) || (IsPipeSizeCode(info.Code) && !pipe))
            continue;
        FTypes.append({info.Code, QString::fromUtf8(info.Caption), QString::fromUtf8(info.Hint), info.Glyph});
    }
    // Row numbers shift when the pipe-size kinds come or go, so an old selection could point to
    // another type. The last text is forgotten too, so the same text is read again with the new
    // pipe.
    FSelected = -1;
    FLastText.clear();
    FillSizes();
}

// Gives UndefInt both for no selection and for the row without a type; Selected tells them apart.
qint32 TDnPullDownLists::SelectedCode() const
{
    return FSelected >= 0 && FSelected < FTypes.size() ? FTypes.at(FSelected).Code : UndefInt;
}

int TDnPullDownLists::RowOfCode(qint32 code) const
{
    for (int i = 0; i < FTypes.size(); ++i)
        if (FTypes.at(i).Code == code)
            return i;
    return -1;
}

void TDnPullDownLists::Select(int row)
{
    FSelected = row >= 0 && row < FTypes.size() ? row : -1;
    FillSizes();
}

bool TDnPullDownLists::SetText(const QString &text)
{
    if (!text.trimmed().isEmpty() && text.trimmed() == FLastText)
        return false;
    FLastText = text.trimmed();
    qint32 descriptor = KUndefinedConnection;
    {
        // Messages are off during the parse only, since a text that cannot be read is an ordinary
        // case here.
        const TShowMessagesScope quiet(false);
        if (!ParseConnection(FLastText, FPipe, descriptor))
            descriptor = KUndefinedConnection;
    }
    const qint32 code = ConnTypeOfDescriptor(descriptor);
    int row = RowOfCode(IsUndefinedInt(code) || code < 0 ? UndefInt : code);
    // Row 0 counts as no type, just like -1, which relies on the row without a type coming first.
    // If the remembered type is not offered either, such as code 5 without a pipe, row 0 is
    // selected.
    if (row <= 0)
        row = RowOfCode(GRememberedCode);
    Select(row < 0 ? 0 : row);
    return true;
}

void TDnPullDownLists::FillSizes() { FSizes = SizesForType(SelectedCode(), FPipe, FInchTexts); }

QString TDnPullDownLists::ChosenText(const QString &sizeEntry) const
{
    const int row = FSelected;
    const QString caption = row >= 0 ? FTypes.at(row).Caption : QString();
    return caption + QLatin1Char(' ') + CutSizeEntry(sizeEntry);
}

QString TDnPullDownLists::TypeOnlyText()
{
    if (FSelected < 0)
        return {};
    GRememberedCode = FTypes.at(FSelected).Code;
    return FTypes.at(FSelected).Caption;
}

QStringList TDnPullDownLists::SizesForType(qint32 code, const TCatPipeItem *pipe, const QStringList &inchTexts)
{
    QStringList sizes{QString()};
    switch (code) {
    case 0:
    case 5:
    case 10:
    case 15:
        if (pipe)
            for (int i = 0; i < pipe->GetDnCount(); ++i)
                sizes.append(pipe->GetDnText(i, true));
        break;
    case 100:
    case 105:
    case 120:
    case 125:
    case 130:
        for (int i = 0; i < KNominalDnCount; ++i) {
            const QString dn = QString::number(GetNominalDn(i));
            sizes.append(i < inchTexts.size() ? dn + QStringLiteral(" - ") + inchTexts.at(i) : dn);
        }
        break;
    case 110:
    case 115: sizes.append(QStringLiteral("20 - 3/4\"")); break;
    case 200:
    case 205:
        for (int i = 0; i < KMetricThreadCount; ++i)
            sizes.append(QString::number(GetMetricThreadSize(i)));
        break;
    // SetPipe leaves the copper kinds out of the rows, so these codes arrive only by a direct
    // call.
    case 220:
    case 225:
        for (int i = 0; i < KCopperSizeCount; ++i)
            sizes.append(FormatCopperSize(i, true));
        break;
    // An undefined or unlisted code leaves just the empty entry.
    default: break;
    }
    return sizes;
}

QString TDnPullDownLists::CutSizeEntry(const QString &entry)
{
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    return dash < 0 ? entry : entry.left(dash);
}

qint32 TDnPullDownLists::RememberedCode() { return GRememberedCode; }

void TDnPullDownLists::SetRememberedCode(qint32 code) { GRememberedCode = code; }
