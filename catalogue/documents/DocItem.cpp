/*
 * Holds single documents of catalogue items and the tables that give their types, levels, file
 * states and file types captions and images. A document keeps its raw stored texts, and the
 * getters work out the rest on each call: the caption falls back to the types table, and a ":"
 * file name is expanded against the shared documentation folder. File type, image and opening all
 * build on that expanded name, so changing the folder changes their results at once. The tables
 * live in one module created by the first DM_DocItem call.
 */
#include "catalogue/documents/DocItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QDir>
#include <QFileInfo>

ZRG_STREAM_CLASS_INHERITED(TDocItem0, TLinesItem)

namespace {
// Getter and setter share this one string through the reference. Being local to the function, it
// is constructed on first use, whatever the order in which other statics start up.
QString &DocumentationFolderSetting()
{
    static QString folder;
    return folder;
}

// The folder without a trailing "/" after cleaning.
QString CleanFolder(const QString &folder) { return QDir::cleanPath(QDir::fromNativeSeparators(folder)); }

// The added "/" makes the match end at a folder boundary: "/docs2/a.pdf" is not inside "/docs".
// The folder itself does not count as inside either.
bool IsInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// A stored ":" name joined to the documentation folder; empty when it leaves the folder.
QString ExpandDocumentationName(const QString &rest)
{
    const QString folderSetting = SharedDocumentationFolder();
    if (folderSetting.trimmed().isEmpty())
        return {};
    QString relative = rest;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path or a drive letter never stands for a place in the folder.
    if (relative.startsWith(QLatin1Char('/'))
        || (relative.size() >= 2 && relative.at(1) == QLatin1Char(':') && relative.at(0).isLetter()))
        return {};
    const QString folder = CleanFolder(folderSetting);
    // Cleaning resolves ".." before the test below. With the folder "C:/Docs/", the rest
    // "a/../b.pdf" becomes "C:/Docs/b.pdf" and passes, while "../b.pdf" becomes "C:/b.pdf" and
    // yields an empty name.
    const QString joined = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    if (!IsInside(joined, folder))
        return {};
    // A link inside the folder must not lead out of it either.
    const QFileInfo info(joined);
    // A canonical path exists only for a file that exists, so a missing file skips this check and
    // its name is still returned.
    if (info.exists()) {
        // The folder may itself be reached through a link, so it is resolved too; otherwise the
        // file's resolved path would not begin with it.
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        if (!IsInside(info.canonicalFilePath(), canonicalFolder.isEmpty() ? folder : canonicalFolder))
            return {};
    }
    // Keep the folder as it was set, followed by the cleaned relative part.
    QString prefix = QDir::fromNativeSeparators(folderSetting);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    // The 1 skips the separator after the cleaned folder: "C:/Docs" has 7 characters, so
    // "C:/Docs/b.pdf" is cut at 8 and leaves "b.pdf".
    return prefix + joined.mid(folder.size() + 1);
}
} // namespace

QString SharedDocumentationFolder() { return DocumentationFolderSetting(); }
void SetSharedDocumentationFolder(const QString &folder) { DocumentationFolderSetting() = folder; }

// ------------------------------------------------------------------ TDocItem0

TDocItem0::TDocItem0() = default;
TDocItem0::~TDocItem0() = default;

qint32 TDocItem0::ByteToInt(quint8 value) { return value == UndefByte ? UndefInt : qint32(value); }

// The undefined integer is negative, so the range test turns it into the undefined byte without a
// case of its own. An input of 255 also ends up undefined.
quint8 TDocItem0::IntToByte(qint32 value)
{
    return value < 0 || value > 255 ? UndefByte : quint8(value);
}

QString TDocItem0::GetCaption() const
{
    if (!FCaption.isEmpty())
        return FCaption;
    return TCustomLookUp::LookUpCaptionOfId(GetCaptionTyp(), DM_DocItem().LUp_Types());
}

QString TDocItem0::GetFileName() const
{
    if (FFileName.startsWith(QLatin1Char(':')))
        return ExpandDocumentationName(FFileName.mid(1));
    return FFileName;
}

void TDocItem0::SetFileName(const QString &value)
{
    QString text = value.trimmed();
    const QString folder = SharedDocumentationFolder();
    if (!folder.isEmpty() && text.toUpper().startsWith(folder.toUpper()))
        text = QLatin1Char(':') + text.mid(folder.size());
    // Folding comes after the folder comparison, which therefore sees the letters as given. Load
    // does not fold, so names read from a stream can still hold Polish letters.
    FFileName = FoldPolishLetters(text);
}

bool TDocItem0::IsDocItem() const
{
    const QString caption = GetCaption();
    return caption.size() >= 3 && caption.startsWith(QLatin1Char('<')) && caption.endsWith(QLatin1Char('>'));
}

qint32 TDocItem0::GetDocFileType() const
{
    const QString name = GetFileName();
    // A "/" after the last dot means the dot belongs to a folder: "docs.v2/readme" has no
    // extension and is unknown. An empty expanded name has no dot and ends the same way.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0)
        return KDocUnknownFileType;
    const QString extension = name.mid(dot).toUpper();
    if (extension == QLatin1String(".PDF"))
        return 0;
    if (extension == QLatin1String(".SWF"))
        return 1;
    if (extension == QLatin1String(".WMV"))
        return 2;
    return KDocUnknownFileType;
}

qint16 TDocItem0::GetImageIndex() const
{
    const TCustomLookUpItem *entry = DM_DocItem().LUp_FileTypes()->FindItemById(GetDocFileType());
    return entry ? entry->GetImageIndex() : qint16(-1);
}

// Takes the leading number of the page list: "12" gives 12, "5-8" gives 5 and ",3" gives 1. A
// number too large for 32 bits fails to convert and also gives 1.
qint32 TDocItem0::GetFirstPage() const
{
    if (FPages.isEmpty())
        return 1;
    bool digitsOnly = true;
    // QChar::isDigit also accepts digits of other scripts; the bound of 128 limits the test to 0
    // to 9.
    for (QChar c : FPages)
        digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
    if (FPages.startsWith(QLatin1Char('-')) || digitsOnly) {
        bool ok = false;
        const qint32 value = FPages.toInt(&ok);
        return ok ? value : 1;
    }
    qsizetype n = 0;
    while (n < FPages.size() && FPages.at(n).isDigit() && FPages.at(n).unicode() < 128)
        ++n;
    if (n == 0)
        return 1;
    bool ok = false;
    const qint32 value = FPages.left(n).toInt(&ok);
    return ok ? value : 1;
}

bool TDocItem0::IsShown() const { return FVisible && !GetCaption().trimmed().isEmpty(); }

// Image numbers follow the row order of the types table, not the ids: type 10 stands in the sixth
// row and so has image 5.
qint32 TDocItem0::GetCaptionTypImageIndex() const
{
    const TCustomLookUpItem *entry = DM_DocItem().LUp_Types()->FindItemById(GetCaptionTyp());
    return entry ? entry->GetImageIndex() : -1;
}

bool TDocItem0::IsEmpty() const { return GetCaption().trimmed().isEmpty(); }

bool TDocItem0::OpenDocument() const
{
    // Only names ending in PDF, SWF or WMV reach the link opener. An empty name is turned away
    // here as well, since its type is unknown.
    if (GetDocFileType() == KDocUnknownFileType)
        return false;
    return OpenLocalFileLink(GetFileName());
}

quint8 TDocItem0::ReadByteField(TObjectStream &stream) { return IntToByte(stream.ReadInteger()); }

// The fields carry no tags, so the order must match Store exactly. Texts go straight into the
// fields, past the trimming and folding of the setters, so that Store writes them back as they
// were read.
void TDocItem0::Load(TObjectStream &stream)
{
    FLevel = ReadByteField(stream);
    FCaption = stream.ReadString();
    FHint = stream.ReadString();
    FFileName = stream.ReadString();
    FVisible = stream.ReadBoolean();
    FPages = stream.ReadString();
    FDestination = stream.ReadString();
    FCaptionTyp = ReadByteField(stream);
    FTyp = ReadByteField(stream);
}

void TDocItem0::Store(TObjectStream &stream)
{
    stream.WriteInteger(ByteToInt(FLevel));
    stream.WriteString(FCaption);
    stream.WriteString(FHint);
    stream.WriteString(FFileName);
    stream.WriteBoolean(FVisible);
    stream.WriteString(FPages);
    stream.WriteString(FDestination);
    stream.WriteInteger(ByteToInt(FCaptionTyp));
    stream.WriteInteger(ByteToInt(FTyp));
}

void TDocItem0::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    // Unchecked cast: target must be a TDocItem0 or derived from it.
    auto &t = static_cast<TDocItem0 &>(target);
    t.FLevel = FLevel;
    t.FCaption = FCaption;
    t.FHint = FHint;
    t.FFileName = FFileName;
    t.FPages = FPages;
    t.FDestination = FDestination;
    t.FVisible = FVisible;
    t.FCaptionTyp = FCaptionTyp;
    t.FTyp = FTyp;
}

// ------------------------------------------------------------------ TDM_DocItem

namespace {
struct TEntry {
    qint32 Id;
    const char *IdStr;
    const char *Caption;
    bool EmptyHint = false;
};

// Each row's image index is its position in the list, so inserting or moving a row shifts the
// images of the rows after it. The hint repeats the caption unless EmptyHint is set.
void Fill(TLookUp *lookUp, std::initializer_list<TEntry> entries)
{
    qint32 image = 0;
    for (const TEntry &e : entries) {
        const QString caption = QString::fromUtf8(e.Caption);
        TLookUpItem *item = lookUp->AddNewItem(caption, QString::fromLatin1(e.IdStr), e.Id,
                                               e.EmptyHint ? QString() : caption);
        item->SetImageIndex(image++);
    }
}
} // namespace

TDM_DocItem::TDM_DocItem(QObject *owner)
    : QObject(owner)
    , FTypes(new TLookUp(this))
    , FLevel(new TLookUp(this))
    , FFileState(new TLookUp(this))
    , FFileTypes(new TLookUp(this))
{
    setObjectName(QStringLiteral("DM_DocItem"));
    FTypes->setObjectName(QStringLiteral("LUp_Types"));
    FLevel->setObjectName(QStringLiteral("LUp_Level"));
    FFileState->setObjectName(QStringLiteral("LUp_FileState"));
    FFileTypes->setObjectName(QStringLiteral("LUp_FileTypes"));
    // The row for the undefined type has an empty caption, so a document with neither its own
    // caption nor a type has a row here without gaining a text.
    Fill(FTypes, {{UndefInt, "USER", "", true},
                  {KDocRelatedTyp, "Related", "Mit Vorgänger in Verbindung stehendes Thema"},
                  {0, "FIRMAALL", "Firma alles"},
                  {1, "OPIS", "Beschreibung"},
                  {2, "PRODUKTY", "Produkte"},
                  {10, "GRUPPROD", "Produktgruppe"},
                  {3, "CENNIK", "Preisliste"},
                  {4, "FIRMA", "Über die Firma"},
                  {5, "CHARHYD", "Strömungscharakteristik"},
                  {6, "CHARCIEP", "Wärmecharakteristik"},
                  {7, "FOT", "Bild"},
                  {8, "RYS", "Zeichnung"},
                  {9, "DODINFO", "Zusätzliche Informationen"},
                  {11, "IZOL", "Wärmeisolierung"},
                  {12, "MONT", "Montagehinweise"},
                  {13, "NAST", "Nächste Schicht"},
                  {14, "PROG", "Computerprogramme"},
                  {15, "PROGOZC", "Programm Wärmebedarf"},
                  {16, "PROGCO", "Programm Zentralheizung"},
                  {17, "PROGINSTW", "Programm Wasserinstallation"},
                  {18, "PROD", "Hersteller"},
                  {19, "DYS", "Vertreiber"},
                  {20, "PRZEDH", "Handelsvertreter"},
                  {21, "REF", "Referenzen"},
                  {22, "ZAST", "Anwendungsbeispiele"},
                  {23, "PODR", "Handbuch"},
                  {24, "ULOT", "Broschüre"},
                  {25, "MATREK", "Reklamematerial"},
                  {26, "GLIKOLWSP", "Korrekturfaktor für Glykol"},
                  {27, "REGIPOM", "Regeln und Messen"},
                  {28, "KAT", "Katalog", true}});
    for (qint32 n = 0; n <= 9; ++n) {
        const QString digit = QString::number(n);
        // The caption is indented by one space per level: level 3 shows three spaces and "3", with
        // the plain "3" as hint. Level 0 has no hint.
        FLevel->AddNewItem(QString(n, QLatin1Char(' ')) + digit, QString(), n, n == 0 ? QString() : digit);
    }
    Fill(FFileState, {{0, "OK", "OK", true},
                      {1, "NOFILE", "Keine Datei"},
                      {2, "INT", "Für internen Gebrauch"},
                      {3, "DEL", "Befindet sich im Verzeichnis gelöschter Dateien"},
                      {4, "WP", "Datei an falscher Stelle"},
                      {5, "NOLINK", "Keine Elemente im Katalog"},
                      {6, "InOldCat", "Datei befindet sich im alten Katalog"}});
    // GetDocFileType returns just the ids 0, 1, 2 and 255 of these rows. The last row gives
    // unknown files image 6, so they have a picture too.
    Fill(FFileTypes, {{0, "PDF", "PDF-Datei"},
                      {1, "SWF", "SWF-Videodatei"},
                      {2, "WMV", "WMV-Videodatei"},
                      {KDocRelatedTyp, "PERREL", "Mit Vorgänger in Verbindung stehendes Thema"},
                      {252, "CLOSED", "Dateiensammlung geschlossen"},
                      {253, "OPEN", "Dateiensammlung geöffnet"},
                      {KDocUnknownFileType, "UNKONOW", "Unbekanntes Format"}});
}

TDM_DocItem::~TDM_DocItem() = default;

TDM_DocItem &DM_DocItem()
{
    // Constructed on the first call and destroyed at program exit, so pointers to its look-ups
    // must not be used after that.
    static TDM_DocItem module;
    return module;
}
