#pragma once
// The icon browser: the small bitmaps (and, when asked, icons) of a folder shown as pictures with
// their names, the folder chosen through a drop-down folder tree, several files selectable. A
// one-second check notices new or changed files; deleted ones stay until the next full read.
// The folder is always read by its absolute path: the process's current directory is never set.
#include "controls/gui/forms/BarForm.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class TCustomQXField;
class TDataBooleanField;
class TDataByteField;
class TDataStringField;
class TQXDBCaptionLabel;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBRecord;
class TQXEdit;
class TShellTree;

// Files above this size are no glyphs and are not listed.
constexpr qint64 KMaxGlyphFileSize = 4000;

// Where a picture lands in an item of the list: the side of the square shown (the smaller of item
// height and picture height) and its offset; flush with the item when it fills the height.
struct TBmpItemPlacement {
    int Side = 0;
    int Dx = 0;
    int Dy = 0;
};
TBmpItemPlacement PlaceBmpItem(int itemHeight, int pictureHeight);
// The name shown for a file: lower-cased on request, cut before its first "." without extensions.
QString BmpItemText(const QString &fileName, bool lowerCase, bool showExt);
// Width and height, each right-aligned in at least three characters: " 16x 16".
QString GlyphSizeText(int width, int height);
// An absolute folder shortened from the left until it fits the width: the root stays and the
// folders behind it give way to "...".
QString ShortenFolder(const QString &folder, const QFontMetrics &metrics, int width);

class TF_BMPViewAppl : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_BMPViewAppl(QObject *owner = nullptr);
    ~TF_BMPViewAppl() override;

    // Reads the folder again; a folder that does not exist leaves the list empty and OK disabled.
    void ReadBitmaps();
    // The one-second check (the timer's handler): reads again when a listed kind holds a new or
    // changed file; a folder that is gone empties the list.
    void TimerTimer();
    // Shows the focused entry on the preview buttons and its size.
    void BmpListClick();
    // The folder the selected entries lie in and the entries, in list order.
    QString Folder() const;
    QStringList SelectedEntries() const;
    // The selected entries with their folder.
    QStringList SelectedFiles() const;

    // Draws an entry of the list into the rectangle (the list's item painter).
    void DrawItem(QPainter &painter, int index, const QRect &rect) const;

    TQXDBRecord *R_Options = nullptr;
    TDataStringField *PF_Path = nullptr;
    TDataByteField *PF_Columns = nullptr;
    TDataByteField *PF_ItemSize = nullptr;
    TDataBooleanField *PF_ShowFileName = nullptr;
    TDataBooleanField *PF_ShowFileExt = nullptr;
    TDataBooleanField *PF_LowerCase = nullptr;
    TDataBooleanField *PF_ShowIcons = nullptr;
    TDataBooleanField *PF_ShowBitMaps = nullptr;

    TQXEdit *Edit1 = nullptr;
    QFrame *Panel1 = nullptr;
    TShellTree *ShellTree1 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *btnBitBtnSampleEnab = nullptr;
    QToolButton *btnBitBtnSampleDisab = nullptr;
    QListWidget *BmpList = nullptr;
    TQXDBEdit *QXDBEdit1 = nullptr;
    TQXDBEdit *QXDBEdit2 = nullptr;
    TQXDBCheckBox *QXDBCheckBox1 = nullptr;
    TQXDBCheckBox *QXDBCheckBox2 = nullptr;
    TQXDBCheckBox *QXDBCheckBox3 = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QTimer *Timer = nullptr;

    // Goes to a folder as if chosen in the tree.
    void ChooseFolder(const QString &folder);
    // The drop-down folder tree under the path edit.
    void Edit1PullDown();
    bool CloseQuery() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildOptions();
    void ApplyColumns();
    void ApplyItemSize();
    void UpdateOkButton();
    void Edit1Exit();
    void ShellTree1History();
    void ClearPreview();
    bool FolderExists() const;
    QString EntryPath(const QString &entry) const;
    // The fingerprint of every listed file: name and time stamp.
    QStringList FFingerprints;
    int FTextHeight = 0;
    bool FShown = false;
};
