#pragma once
// The catalogue of view-format styles: one style file "*.for" per owner of a format, named after
// the owner component and its owners ("B_A.for"), read from the user's formats folder when it
// holds the file, else from the installed one, and always written to the user's folder. The
// catalogue is loaded only for one choice or one saving and emptied afterwards. View formats reach
// it through ViewFormatStyleHooks(), which the module installs; its dialogs are installed by
// RegisterCatalogueWindows at start-up.
#include "catalogue/catalogues/CustomCat.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TCatDlgTreeList;
class TCatViewFormatStyleItem;
class TCustomItemViewFormat;
class TQXDBRecord;

class TDM_CatStyles : public QObject {
    Q_OBJECT
public:
    explicit TDM_CatStyles(QObject *owner = nullptr);
    ~TDM_CatStyles() override;

    TCat *CatViewFormatStyle() const { return FCat; }
    // The indexed view of the style catalogue and the two catalogue dialogs ("Formatkatalog").
    TIndCat *IndCatViewFormatStyle = nullptr;
    TCatDlgTreeList *CatDlgViewFormatStyle = nullptr;
    TCatDlgTreeList *IndCatDlgViewFormatStyle = nullptr;
    // The record of a style item: PF_Symbol and PF_Description.
    TQXDBRecord *R_CatViewFormatStyleItem = nullptr;
    // The user's and the installed formats folders.
    QString UserFormatsFolder;
    QString InstalledFormatsFolder;
    QString StyleFileName() const { return FStyleFileName; }
    bool Prepared() const { return FPrepared; }

    // The style file of a format: its owner component's name after its owners' names, joined
    // with "_" (unnamed components skipped), and ".for".
    static QString StyleFileNameOf(const TCustomItemViewFormat &format);

    void PrepareForFormat(TCustomItemViewFormat *format);
    void LoadStyles(bool flag);
    void SaveStyles();
    QString ChooseStyleSymbol(QWidget *context);
    bool ApplyStyle(TCustomItemViewFormat *format, const QString &symbol);
    bool SelectStyle(TCustomItemViewFormat *format, QWidget *context);
    void SaveStyle(TCustomItemViewFormat *format, bool flag);
    TCatItem *FindStyle(const QString &symbol);

    // The catalogue's edit dialog that answers the chosen symbol (the window layer installs it;
    // without it nothing is chosen).
    std::function<QString(TDM_CatStyles &styles, QWidget *context)> ChooseSymbolDialog;
    // The dialog that edits a new style's symbol and description; true on OK (the window layer
    // installs it; without it nothing is kept).
    std::function<bool(TCatViewFormatStyleItem &item, TCustomCat &cat)> EditNewStyleDialog;

    // Makes this module the one that view formats use for their styles.
    void InstallAsStyleCatalogue();

private:
    TCat *FCat;
    QString FStyleFileName;
    bool FPrepared = false;
};

// The program-wide style module (made by the start-up).
TDM_CatStyles *&CatStyles();

// Numbered texts of the styles.
constexpr qint64 KStyleSymbolText = 67880;
constexpr qint64 KStylesCaptionText = 67881;
constexpr qint64 KNoStyleSymbolText = 67882;
constexpr qint64 KStyleSymbolTakenText = 198931;
