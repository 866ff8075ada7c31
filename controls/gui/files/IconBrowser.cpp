/*
 * Lets the user pick small glyph files from one folder. The folder lives in PF_Path; changing it
 * leads to ReadBitmaps, which fills BmpList and notes a fingerprint per file, and the timer reads
 * again when the folder holds a file without a matching fingerprint. Rows hold bare file names,
 * and pictures are loaded from disk whenever a row is painted or previewed. The options sit in a
 * record that is built before the controls bound to it and must outlive them. Stored options are
 * loaded at the first show and saved in CloseQuery.
 */
#include "controls/gui/files/IconBrowser.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/edits/QXEdit.h"
#include "controls/gui/files/ShellDropSource.h"
#include "controls/gui/files/ShellTree.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int KHelpContext = 62400;
// Passed when loading and saving both the options and the window position, so the load and save
// calls must keep using the same value.
constexpr quint8 KSettingsKind = 1;

// Captions of the browser.
enum : qint64 {
    KCaption = 519900,
    KSize = 519901,
    KPreview = 519902,
    KColumns = 519903,
    KItemSize = 519904,
    KShowFileName = 519905,
    KShowFileExt = 519906,
    KLowerCase = 519907,
    KShowIcons = 519908,
    KShowBitmaps = 519909,
    KFolder = 519910,
    KCancel = 519911,
    KHelp = 519912,
};

QString Text(qint64 number) { return LoadNumberedText(number); }

// F appears in no parameter, so the caller has to name the field type explicitly.
template <class F> F *AddField(TQXDBRecord *record, QObject *owner, const char *name, qint64 caption)
{
    auto *field = new F(owner);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(Text(caption));
    field->SetRecord(record);
    return field;
}

// The last suffix decides, in either case: "a.b.BMP" is a bitmap, "a.bmp.ico" is not. Painting and
// preview branch on this name test, while LoadPicture goes by the content.
bool IsBitmapName(const QString &name) { return QFileInfo(name).suffix().toUpper() == QLatin1String("BMP"); }

// The picture of a file: a bitmap, or the first image of an icon.
QImage LoadPicture(const QString &path)
{
    QImageReader reader(path);
    // The format is taken from the file's bytes, so a picture with a misleading suffix still
    // loads. A file that cannot be decoded gives a null image, which callers must test for.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// Lists the glyph files of one kind in the folder with their fingerprints.
QFileInfoList GlyphFiles(const QDir &dir, const QString &pattern)
{
    QFileInfoList found;
    // Without QDir::CaseSensitive the pattern ignores case, so "*.bmp" also finds "A.BMP". Hidden
    // and system files are asked for too.
    const QFileInfoList entries =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // The limit is inclusive. ReadBitmaps and TimerTimer both list through here, so a file that is
    // too large is not listed and also does not look new at each check.
    for (const QFileInfo &info : entries)
        if (info.size() <= KMaxGlyphFileSize)
            found.append(info);
    return found;
}

// The picture with its bottom-left colour see-through.
QImage SeeThroughBottomLeft(const QImage &picture)
{
    // The conversion gives 32-bit pixels with alpha, which the QRgb access to the scan lines below
    // relies on. The picture must not be null, as its bottom row is read next.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb see = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // The match is exact and covers the whole picture, not just the area connected to the
        // corner: a picture of one single colour becomes entirely transparent.
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == see)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

// Joins name and modification time in milliseconds: "a.bmp" changed at 1000 gives "a.bmp1000". A
// rewritten file thus gets a new fingerprint even though its name stays.
QString Fingerprint(const QFileInfo &info)
{
    return info.fileName() + QString::number(info.lastModified().toMSecsSinceEpoch());
}

// Paints the rows by filling the background and handing the rest to the form's DrawItem. The row
// number is passed on as the list index, so it must be installed on the form's own BmpList.
class TBmpItemDelegate : public QStyledItemDelegate {
public:
    TBmpItemDelegate(const TF_BMPViewAppl *form, QObject *parent) : QStyledItemDelegate(parent), FForm(form) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        // DrawItem sets no pen itself, so the file name takes the colour chosen here.
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        FForm->DrawItem(*painter, index.row(), option.rect);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The parent given at construction is the list. Its grid cell is the item size, which
        // keeps the rows in step with what ApplyColumns sets; before a grid is set the default
        // hint applies.
        auto *list = qobject_cast<const QListWidget *>(parent());
        const QSize grid = list ? list->gridSize() : QSize();
        return grid.isValid() ? grid : QStyledItemDelegate::sizeHint(option, index);
    }

private:
    const TF_BMPViewAppl *FForm;
};
} // namespace

// Centres the square vertically and indents it by 3. Item height 20 with a 16-pixel picture gives
// Side 16, Dy 2, Dx 3; with a 32-pixel picture Side is 20 and both offsets are 0. A difference of
// one pixel halves to 0 and also counts as flush.
TBmpItemPlacement PlaceBmpItem(int itemHeight, int pictureHeight)
{
    TBmpItemPlacement p;
    p.Side = qMin(itemHeight, pictureHeight);
    p.Dy = (itemHeight - p.Side) / 2;
    p.Dx = 3;
    if (p.Dy <= 0)
        p.Dx = p.Dy = 0;
    return p;
}

QString BmpItemText(const QString &fileName, bool lowerCase, bool showExt)
{
    QString text = lowerCase ? fileName.toLower() : fileName;
    if (!showExt) {
        // The first dot is searched, not the last: "a.b.bmp" becomes "a", and a name that begins
        // with a dot becomes empty.
        const int dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            text.truncate(dot);
    }
    return text;
}

QString GlyphSizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width, 3).arg(height, 3);
}

// For "/home/user/icons" it tries "/.../user/icons", then "/.../icons". That last form is returned
// even when it is still too wide, so callers cannot rely on the result fitting.
QString ShortenFolder(const QString &folder, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(folder) <= width)
        return folder;
    const QString ellipsis = QStringLiteral("...");
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The root is kept; folders behind it go from the left, the last one always stays.
    while (parts.size() > 1) {
        parts.removeFirst();
        const QString text = QStringLiteral("/") + ellipsis + QStringLiteral("/") + parts.join(QLatin1Char('/'));
        if (metrics.horizontalAdvance(text) <= width)
            return text;
    }
    return QStringLiteral("/") + ellipsis + QStringLiteral("/") + parts.value(0);
}

TF_BMPViewAppl::TF_BMPViewAppl(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_BMPViewAppl"));
    setWindowTitle(Text(KCaption));
    SetHelpContext(this, KHelpContext);
    SetHelpButton(true);
    CloseOnEscape = true;
    setFixedSize(499, 541);
    QFont tahoma = font();
    tahoma.setPointSize(8);
    setFont(tahoma);

    // The fields must exist before the edits, labels and check boxes below bind to them.
    BuildOptions();

    Edit1 = new TQXEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(2, 2, 493, 21);
    Edit1->SetBtnStyle(TBtnStyle::btnsArrowDown);
    Edit1->SetTextMode = TSetTextMode::stmReplace;
    // The arrow button opens the folder tree; the edit's other behaviour (focus, Return, Tab) is
    // handled in eventFilter.
    Edit1->OnPullDown = [this](QObject *, TSetTextEvent, const QString &, int, int, int, int) { Edit1PullDown(); };
    Edit1->installEventFilter(this);
    EnableAutoComplete(Edit1, true, false);

    auto *label3 = new QLabel(Text(KSize), this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->move(2, 32);
    label3->adjustSize();
    Label2 = new QLabel(QStringLiteral("??x??"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(44, 30, 69, 17);
    auto *label1 = new QLabel(Text(KPreview), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(120, 32);
    label1->adjustSize();
    auto preview = [this](const char *name, int left, bool enabled) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setGeometry(left, 26, 50, 25);
        button->setEnabled(enabled);
        return button;
    };
    btnBitBtnSampleEnab = preview("btnBitBtnSampleEnab", 164, true);
    // Stays disabled for good, so that QIcon shows the glyph in its disabled look beside the
    // enabled one.
    btnBitBtnSampleDisab = preview("btnBitBtnSampleDisab", 218, false);

    BmpList = new QListWidget(this);
    BmpList->setObjectName(QStringLiteral("BmpList"));
    BmpList->setGeometry(4, 56, 493, 411);
    BmpList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list keeps its own order, so a row number says nothing about the position of the file's
    // fingerprint. FFingerprints is therefore searched for membership, not indexed by row.
    BmpList->setSortingEnabled(true);
    BmpList->setFlow(QListView::TopToBottom);
    BmpList->setWrapping(true);
    BmpList->setResizeMode(QListView::Adjust);
    BmpList->setUniformItemSizes(true);
    BmpList->setMouseTracking(true);
    QFont listFont = tahoma;
    listFont.setPointSize(9);
    BmpList->setFont(listFont);
    BmpList->setItemDelegate(new TBmpItemDelegate(this, BmpList));
    // The preview follows the current row, while OK follows the selection. With extended selection
    // the two can differ, hence the separate connections.
    connect(BmpList, &QListWidget::currentRowChanged, this, [this] { BmpListClick(); });
    connect(BmpList, &QListWidget::itemSelectionChanged, this, [this] { UpdateOkButton(); });
    // A double click counts as OK under the same condition as the button.
    connect(BmpList, &QListWidget::itemDoubleClicked, this, [this] {
        if (Btn_Ok->isEnabled())
            SetModalResult(mrOk);
    });

    auto *caption1 = new TQXDBCaptionLabel(this);
    caption1->setObjectName(QStringLiteral("QXDBCaptionLabel1"));
    caption1->SetBoundField(PF_Columns);
    caption1->move(2, 476);
    QXDBEdit1 = new TQXDBEdit(this);
    QXDBEdit1->setObjectName(QStringLiteral("QXDBEdit1"));
    QXDBEdit1->SetBoundField(PF_Columns);
    QXDBEdit1->setGeometry(caption1->x() + caption1->width() + 4, 472, 49, 21);
    auto *caption2 = new TQXDBCaptionLabel(this);
    caption2->setObjectName(QStringLiteral("QXDBCaptionLabel2"));
    caption2->SetBoundField(PF_ItemSize);
    caption2->move(166, 476);
    QXDBEdit2 = new TQXDBEdit(this);
    QXDBEdit2->setObjectName(QStringLiteral("QXDBEdit2"));
    QXDBEdit2->SetBoundField(PF_ItemSize);
    QXDBEdit2->setGeometry(caption2->x() + caption2->width() + 4, 472, 49, 21);
    for (TQXDBEdit *edit : {QXDBEdit1, QXDBEdit2}) {
        edit->SetFieldDataOnExit = true;
        // The arrows write the value to the field at once; typed text goes there when the edit is
        // left.
        edit->OnAfterUpDownClick = [edit](QObject *) { edit->SetFieldData(); };
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QXDBEdit1->setToolTip(Text(KColumns));
    QXDBEdit2->setToolTip(Text(KItemSize));

    auto check = [this](const char *name, TDataBooleanField *field, int left, int top) {
        auto *box = new TQXDBCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->SetBoundField(field);
        box->move(left, top);
        box->adjustSize();
        return box;
    };
    QXDBCheckBox1 = check("QXDBCheckBox1", PF_ShowFileName, 2, 494);
    QXDBCheckBox2 = check("QXDBCheckBox2", PF_ShowFileExt, 2, 512);
    QXDBCheckBox3 = check("QXDBCheckBox3", PF_LowerCase, 166, 494);

    auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 514, 75, 25);
        return b;
    };
    Btn_Ok = button("Btn_Ok", QStringLiteral("OK"), 265);
    Btn_Cancel = button("Btn_Cancel", Text(KCancel), 344);
    Btn_Help = button("Btn_Help", Text(KHelp), 422);
    Btn_Ok->setDefault(true);
    Btn_Ok->setEnabled(false);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setLineWidth(1);
    Panel1->hide();
    ShellTree1 = new TShellTree(Panel1);
    ShellTree1->setObjectName(QStringLiteral("ShellTree1"));
    ShellTree1->move(1, 1);
    ShellTree1->OnHistory = [this](QObject *) { ShellTree1History(); };
    ShellTree1->installEventFilter(this);
    // Started after OnHistory is set, so the handler is in place before the tree begins reporting.
    ShellTree1->StartHistory();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

    // A first layout from the defaults; showEvent repeats it once the stored options are loaded.
    ApplyColumns();
    ApplyItemSize();
    LoadFormPosition(this, KSettingsKind);
    ActiveControl = BmpList;
}

TF_BMPViewAppl::~TF_BMPViewAppl()
{
    // No check may run while the list it reads is being taken down.
    Timer->stop();
    // The controls go before the record they are bound to.
    delete Panel1;
    Panel1 = nullptr;
    ShellTree1 = nullptr;
    // Direct children only: nested widgets go with their parents, so no pointer in this list is
    // deleted twice.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
}

void TF_BMPViewAppl::BuildOptions()
{
    R_Options = new TQXDBRecord(this);
    R_Options->setObjectName(QStringLiteral("R_Options"));
    PF_Path = AddField<TDataStringField>(R_Options, this, "PF_Path", KFolder);
    PF_Columns = AddField<TDataByteField>(R_Options, this, "PF_Columns", KColumns);
    PF_ItemSize = AddField<TDataByteField>(R_Options, this, "PF_ItemSize", KItemSize);
    PF_ShowFileName = AddField<TDataBooleanField>(R_Options, this, "PF_ShowFileName", KShowFileName);
    PF_ShowFileExt = AddField<TDataBooleanField>(R_Options, this, "PF_ShowFileExt", KShowFileExt);
    PF_LowerCase = AddField<TDataBooleanField>(R_Options, this, "PF_LowerCase", KLowerCase);
    PF_ShowIcons = AddField<TDataBooleanField>(R_Options, this, "PF_ShowIcons", KShowIcons);
    PF_ShowBitMaps = AddField<TDataBooleanField>(R_Options, this, "PF_ShowBitMaps", KShowBitmaps);
    // These ranges bound the grid: 1 to 10 columns and item heights of 20 to 40 pixels, with
    // defaults of 2 and 20 set below.
    PF_Columns->SetMinValue(1);
    PF_Columns->SetMaxValue(10);
    PF_ItemSize->SetMinValue(20);
    PF_ItemSize->SetMaxValue(40);
    for (TDataByteField *field : {PF_Columns, PF_ItemSize}) {
        field->SetBtnStyle(TBtnStyle::btnsSpin);
        field->SetIncrement(1);
    }
    PF_Columns->SetOwnValueSilently(quint8(2));
    PF_ItemSize->SetOwnValueSilently(quint8(20));
    PF_ShowFileName->SetOwnValueSilently(true);
    PF_ShowFileExt->SetOwnValueSilently(true);
    PF_LowerCase->SetOwnValueSilently(false);
    PF_ShowIcons->SetOwnValueSilently(false);
    PF_ShowBitMaps->SetOwnValueSilently(true);
    // The handlers are attached after the defaults are set, and the list does not exist yet at
    // this point; ApplyColumns and the repaint handler both test BmpList for that reason.
    PF_Columns->OnChange = [this](TCustomQXField *) { ApplyColumns(); };
    PF_ItemSize->OnChange = [this](TCustomQXField *) { ApplyItemSize(); };
    // The name options are read at paint time, so a repaint is enough for them. A kind of file
    // switched on is picked up by the next timer check, as its files have no fingerprint yet.
    for (TDataBooleanField *field : {PF_ShowFileName, PF_ShowFileExt, PF_LowerCase, PF_ShowIcons, PF_ShowBitMaps})
        field->OnChange = [this](TCustomQXField *) {
            if (BmpList)
                BmpList->viewport()->update();
        };
}

void TF_BMPViewAppl::ApplyColumns()
{
    // An undefined value falls back to the default. The silent setter is used because this method
    // is itself the field's change handler.
    if (PF_Columns->GetAsByte() == UndefByte)
        PF_Columns->SetOwnValueSilently(quint8(2));
    if (!BmpList)
        return;
    const int columns = qMax(1, int(PF_Columns->GetAsByte()));
    // The item size is read with its own fallback since this method also runs when just the column
    // count changed, before ApplyItemSize has replaced an undefined size.
    const int itemHeight = qMax(1, int(PF_ItemSize->GetAsByte() == UndefByte ? 20 : PF_ItemSize->GetAsByte()));
    // The cells share the visible width: 480 pixels and 3 columns give 160 each. The lower limits
    // of 1 prevent a division by zero and an empty grid cell.
    const int width = qMax(1, BmpList->viewport()->width() / columns);
    BmpList->setGridSize(QSize(width, itemHeight));
    BmpList->doItemsLayout();
}

void TF_BMPViewAppl::ApplyItemSize()
{
    if (PF_ItemSize->GetAsByte() == UndefByte)
        PF_ItemSize->SetOwnValueSilently(quint8(20));
    // Height and width form one grid size, so the whole grid is set again.
    ApplyColumns();
}

// Relative paths are refused because they would depend on the process's current directory.
bool TF_BMPViewAppl::FolderExists() const
{
    const QString path = PF_Path->GetAsString();
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

QString TF_BMPViewAppl::Folder() const { return PF_Path->GetAsString(); }

QString TF_BMPViewAppl::EntryPath(const QString &entry) const { return QDir(Folder()).absoluteFilePath(entry); }

void TF_BMPViewAppl::ReadBitmaps()
{
    // Stopped so that no check compares the folder with a half-filled list. It starts again below
    // only when the folder exists; with a missing folder it stays off unless TimerTimer was the
    // caller, which restarts it itself.
    Timer->stop();
    BmpList->clear();
    // List and fingerprints are cleared and refilled together; an entry left over here would hide
    // a changed file from the check.
    FFingerprints.clear();
    if (!FolderExists()) {
        Btn_Ok->setEnabled(false);
        ClearPreview();
        Label2->clear();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDir dir(Folder());
    QStringList patterns;
    if (PF_ShowBitMaps->GetAsBoolean())
        patterns << QStringLiteral("*.bmp");
    if (PF_ShowIcons->GetAsBoolean())
        patterns << QStringLiteral("*.ico");
    // With both kinds switched off there are no patterns, and the list stays empty while the timer
    // still runs.
    for (const QString &pattern : patterns)
        for (const QFileInfo &info : GlyphFiles(dir, pattern)) {
            BmpList->addItem(info.fileName());
            FFingerprints.append(Fingerprint(info));
        }
    QApplication::restoreOverrideCursor();
    Timer->start();
    if (BmpList->count() > 0) {
        BmpList->setCurrentRow(0);
        // Called directly as well, so the preview is up to date even if setting the row raised no
        // change signal.
        BmpListClick();
    } else {
        ClearPreview();
        Label2->clear();
    }
    UpdateOkButton();
}

// Compares in one direction: a file on disk without a known fingerprint triggers a read, a
// fingerprint without its file does not. One new file is enough, so the search ends at the first
// hit.
void TF_BMPViewAppl::TimerTimer()
{
    Timer->stop();
    if (!FolderExists()) {
        // The folder went away: nothing of it can be chosen any more.
        if (BmpList->count() > 0 || !FFingerprints.isEmpty())
            ReadBitmaps();
        // The timer keeps running while the folder is missing, so a folder that comes back is
        // noticed: its files then have no fingerprints and are read.
        Timer->start();
        return;
    }
    const QDir dir(Folder());
    bool changed = false;
    if (PF_ShowBitMaps->GetAsBoolean())
        for (const QFileInfo &info : GlyphFiles(dir, QStringLiteral("*.bmp")))
            if (!FFingerprints.contains(Fingerprint(info))) {
                changed = true;
                break;
            }
    if (!changed && PF_ShowIcons->GetAsBoolean())
        for (const QFileInfo &info : GlyphFiles(dir, QStringLiteral("*.ico")))
            if (!FFingerprints.contains(Fingerprint(info))) {
                changed = true;
                break;
            }
    if (changed) {
        // ReadBitmaps goes to row 0, so the row is remembered and restored if it still exists. It
        // is a position, not a name: a file sorted in above it moves another file to that row. A
        // multiple selection is not restored.
        const int row = BmpList->currentRow();
        ReadBitmaps();
        if (row >= 0 && row < BmpList->count())
            BmpList->setCurrentRow(row);
        BmpListClick();
    }
    Timer->start();
}

void TF_BMPViewAppl::ClearPreview()
{
    btnBitBtnSampleEnab->setIcon(QIcon());
    btnBitBtnSampleDisab->setIcon(QIcon());
}

void TF_BMPViewAppl::BmpListClick()
{
    QListWidgetItem *item = BmpList->currentItem();
    const QString path = item ? EntryPath(item->text()) : QString();
    if (!item || !QFileInfo::exists(path)) {
        ClearPreview();
        Label2->clear();
    } else if (IsBitmapName(path)) {
        const QImage picture = LoadPicture(path);
        if (picture.isNull()) {
            ClearPreview();
            Label2->setText(QStringLiteral("??x??"));
        } else {
            const QIcon icon(QPixmap::fromImage(SeeThroughBottomLeft(picture)));
            btnBitBtnSampleEnab->setIcon(icon);
            btnBitBtnSampleDisab->setIcon(icon);
            // The icon size follows the picture, so a small glyph is not limited by the style's
            // default icon size.
            btnBitBtnSampleEnab->setIconSize(picture.size());
            btnBitBtnSampleDisab->setIconSize(picture.size());
            Label2->setText(GlyphSizeText(picture.width(), picture.height()));
        }
    } else {
        ClearPreview();
        Label2->setText(QStringLiteral("??x??"));
    }
    UpdateOkButton();
}

void TF_BMPViewAppl::UpdateOkButton() { Btn_Ok->setEnabled(!BmpList->selectedItems().isEmpty()); }

QStringList TF_BMPViewAppl::SelectedEntries() const
{
    QStringList entries;
    // Walks the rows rather than taking selectedItems, whose order is not the list order that
    // callers are promised.
    for (int i = 0; i < BmpList->count(); ++i)
        if (BmpList->item(i)->isSelected())
            entries.append(BmpList->item(i)->text());
    return entries;
}

QStringList TF_BMPViewAppl::SelectedFiles() const
{
    QStringList files;
    for (const QString &entry : SelectedEntries())
        files.append(EntryPath(entry));
    return files;
}

// Runs for each visible row at each repaint and reads the file anew, which the small size limit
// keeps affordable. A file deleted since the last read leaves its row blank, though the row can
// still be selected.
void TF_BMPViewAppl::DrawItem(QPainter &painter, int index, const QRect &rect) const
{
    QListWidgetItem *item = BmpList->item(index);
    if (!item)
        return;
    const QString name = item->text();
    const QString path = EntryPath(name);
    if (!QFileInfo::exists(path))
        return;
    const int itemHeight = rect.height();
    QImage picture = LoadPicture(path);
    const bool bitmap = IsBitmapName(name);
    // An unreadable picture is placed as if it filled the item; the name is still drawn, and the
    // method returns before any picture drawing.
    const TBmpItemPlacement p = PlaceBmpItem(itemHeight, picture.isNull() ? itemHeight : picture.height());
    if (PF_ShowFileName->GetAsBoolean()) {
        const QString text = BmpItemText(name, PF_LowerCase->GetAsBoolean(), PF_ShowFileExt->GetAsBoolean());
        // FTextHeight is 0 until the first show, so painting before that measures the font itself.
        const int textHeight = FTextHeight > 0 ? FTextHeight : painter.fontMetrics().height();
        const int y = rect.top() + qMax(0, (itemHeight - textHeight) / 2);
        painter.save();
        painter.setClipRect(rect);
        // The name starts behind a square of the item height plus 3 pixels: at height 20 it begins
        // 23 pixels from the left, whatever the picture's width, so names line up. The width is
        // held at 0 or more for narrow columns.
        painter.drawText(QRect(rect.left() + itemHeight + 3, y, qMax(0, rect.right() - rect.left() - itemHeight - 3),
                               textHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.restore();
    }
    if (picture.isNull())
        return;
    const QPoint at(rect.left() + p.Dx, rect.top() + p.Dy);
    if (bitmap) {
        // The bottom-left colour is see-through; the top-left square is drawn unscaled.
        painter.drawImage(at, SeeThroughBottomLeft(picture).copy(0, 0, p.Side, p.Side));
    } else {
        // Icons keep their own transparency and full size; they are not cut to the square as
        // bitmaps are.
        painter.drawImage(at, picture);
    }
}

// Makes the path absolute and removes "." and ".." parts, as FolderExists accepts absolute paths
// only.
void TF_BMPViewAppl::ChooseFolder(const QString &folder)
{
    PF_Path->SetAsString(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    Edit1Exit();
}

// Puts the stored folder back in the edit, shortened, and reads it. Typed text that was not
// confirmed with Return is discarded here, since PF_Path and not the edit holds the folder.
void TF_BMPViewAppl::Edit1Exit()
{
    const QFontMetrics metrics(font());
    Edit1->setText(ShortenFolder(PF_Path->GetAsString(), metrics, Edit1->width() - 5));
    ReadBitmaps();
}

void TF_BMPViewAppl::ShellTree1History()
{
    const QString path = ShellTree1->GetSelectedPath();
    // An entry without a path leaves the present folder as it is.
    if (path.isEmpty())
        return;
    PF_Path->SetAsString(path);
    Edit1Exit();
}

void TF_BMPViewAppl::Edit1PullDown()
{
    const int top = Edit1->y() + Edit1->height();
    const QScreen *screen = this->screen();
    // On a screen 1080 high this is 486. The window is 541 high and the edit ends at 23, so the
    // next step limits taller screens to 518.
    int height = qRound(0.45 * (screen ? screen->geometry().height() : 768));
    // The panel lies inside the window: it ends at the window's bottom at the latest.
    height = qMin(height, this->height() - top);
    Panel1->setGeometry(Edit1->x(), top, Edit1->width(), height);
    ShellTree1->setGeometry(1, 1, Panel1->width() - 2, Panel1->height() - 2);
    if (FolderExists()) {
        // A tree that cannot go to the folder still opens, wherever it stands.
        try {
            ShellTree1->SetPath(Folder());
        } catch (const Exception &) {
        }
    }
    Panel1->raise();
    Panel1->show();
    // The panel must be visible before the focus moves: the edit's focus-out then skips Edit1Exit,
    // and the tree's later focus-out closes the panel.
    ShellTree1->setFocus();
}

bool TF_BMPViewAppl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1) {
        if (event->type() == QEvent::FocusIn) {
            // While being edited the path is shown in full; the shortened form with "..." could
            // not be used as a folder.
            Edit1->setText(PF_Path->GetAsString());
            // Delayed until the present event is done, because the mouse press that gave the focus
            // would otherwise clear the selection. With Edit1 as context the call is dropped if
            // the edit is gone.
            QTimer::singleShot(0, Edit1, [edit = Edit1] { edit->selectAll(); });
        } else if (event->type() == QEvent::FocusOut) {
            if (!Panel1->isVisible())
                Edit1Exit();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QString typed = Edit1->text().trimmed();
                if (QDir::isAbsolutePath(typed) && QFileInfo(typed).isDir()) {
                    try {
                        ShellTree1->SetPath(typed);
                    } catch (const Exception &) {
                    }
                    // The tree may already stand on the folder: the typed folder is taken in any case.
                    PF_Path->SetAsString(QDir::cleanPath(typed));
                    // Edit1Exit is not used here, as it would shorten the text while the edit
                    // still has the focus.
                    ReadBitmaps();
                }
                // Return is consumed for invalid folders too, so it does not reach the default OK
                // button and close the window.
                return true;
            }
            // Tab is swallowed, so it does not move the focus out of the edit.
            if (key->key() == Qt::Key_Tab)
                return true;
            if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
                Edit1->selectAll();
                return true;
            }
        }
    } else if (watched == ShellTree1 && event->type() == QEvent::FocusOut) {
        Panel1->hide();
    }
    return TdxBar_Form::eventFilter(watched, event);
}

void TF_BMPViewAppl::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Loading happens at the first show only; a later show keeps the present options and list.
    if (FShown)
        return;
    FShown = true;
    FTextHeight = QFontMetrics(BmpList->font()).height();
    R_Options->LoadFromSettings(objectName(), KSettingsKind);
    // Undefined stored values are replaced by defaults before the bound controls are refreshed.
    ApplyColumns();
    ApplyItemSize();
    R_Options->RefreshViews(-1, false);
    if (FolderExists()) {
        try {
            ShellTree1->SetPath(Folder());
        } catch (const Exception &) {
        }
    }
    Edit1->setText(ShortenFolder(PF_Path->GetAsString(), QFontMetrics(font()), Edit1->width() - 5));
    ReadBitmaps();
}

// Saves without looking at the modal result and does not refuse the close.
bool TF_BMPViewAppl::CloseQuery()
{
    Timer->stop();
    R_Options->SaveToSettings(objectName(), KSettingsKind);
    SaveFormPosition(this, KSettingsKind);
    return true;
}
