#pragma once
// The label-style data module: the records through which label styles store and edit their field
// items (R_Item) and rows (R_Row), and the catalogue wiring the project modules call for their
// catalogues of label styles.
#include <QObject>
#include <QPointer>

#include <functional>

class TCatDlg;
class TCatLabelStyleItem;
class TCustomCat;
class TCustomLookUp;
class TCustomQXDBRecord;
class TObjectStream;
class TPropertyBooleanField;
class TPropertyLookUpField;
class TPropertyStringField;
class TQXDBRecord;

class TDM_CatLabelStyles : public QObject {
    Q_OBJECT
public:
    explicit TDM_CatLabelStyles(QObject *owner = nullptr);
    ~TDM_CatLabelStyles() override;

    TQXDBRecord *R_Item = nullptr;
    TPropertyStringField *PF_TextBefore = nullptr, *PF_TextAfter = nullptr, *PF_DisplayText = nullptr;
    TPropertyBooleanField *PF_HideIfEmpty = nullptr, *PF_AddTabCaption = nullptr, *PF_AddUnits = nullptr;

    TQXDBRecord *R_Row = nullptr;
    TPropertyLookUpField *PF_Align = nullptr, *PF_BorderStyle = nullptr;
    TPropertyBooleanField *PF_WholeRowBorder = nullptr, *PF_DelBeginAndEndSpaces = nullptr;

    // The style itself.
    TQXDBRecord *R_CatItem = nullptr;
    TPropertyLookUpField *PF_DisplayStyle = nullptr;
    TPropertyStringField *PF_Symbol = nullptr, *PF_Description = nullptr;
    TPropertyBooleanField *PF_Predefinied = nullptr;

    // The catalogue dialog through which every catalogue of label styles is edited and viewed (its
    // caption is the catalogue's).
    TCatDlg *CatDlg = nullptr;

    // The row look-ups of the drawing module (alignment, frame) and the display styles a style
    // offers: all of them, or for a style of type 1 (room labels) the room subset.
    void AttachLookUps();
};

// The special characters the style editor inserts into the texts before and after a field
// (the program options module sets it).
QPointer<TCustomLookUp> &LabelSpecialCharacters();

// The one label-style module, made on first use.
TDM_CatLabelStyles &DM_CatLabelStyles();

// A style becomes the catalogue's standard style for the record: reset for it, symbol
// "STANDARD", its description, predefined.
void MakeStandardStyle(TCatLabelStyleItem &style, TCustomQXDBRecord *record);
// The catalogue's events: predefined styles cannot be deleted (text 198935), new styles are bound
// to the record, taking the edits puts back the style's real record and binds its items again;
// the module's dialog edits and views it.
void SetupStyleCatalogue(QObject *module, TCustomCat *cat, TCustomQXDBRecord *record);
// Run for every catalogue SetupStyleCatalogue sets up: the window half installs its style editor.
std::function<void(TCustomCat *cat)> &LabelStyleEditorInstaller();
// Reads the file (only while label-style files are enabled) with the record as loading record,
// then makes sure of a standard style and makes "STANDARD" (else the first style) current.
void LoadStyleCatalogue(const QString &fileName, TCustomCat *cat, TCustomQXDBRecord *record);
// The symbol of the current style (empty without one), and back.
void StoreCurrentStyle(TObjectStream &stream, TCustomCat *cat);
void LoadCurrentStyle(TObjectStream &stream, TCustomCat *cat);
// Every field item of the style takes the field of the same name in the style's record.
void RebindStyleFields(TCatLabelStyleItem &style);
// Installs the project modules' hooks for new label styles and the label-style file format.
void InstallLabelStyleServices();
