/*
 * Builds the drawing module: the look-ups, records and tables through which drawn objects, layers,
 * pictures and drawing settings are shown and edited. The constructor makes the look-ups, then the
 * records whose fields use them, then the tables over those records, and only then publishes the
 * module through DM_Graph and loads the settings. A selection enters through ListSelection and is
 * sorted into four lists of borrowed object pointers, which the table handlers read; edited cells
 * are recorded for undo in the object's picture. ForgetObject and ResetTables take objects out of
 * lists and records. Dialogs and correction windows are reached through hooks that may be empty.
 */
#include "graph/module/DM_Graph.h"

#include "graph/document/DrawingActionTargets.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "controls/LinesDataSource.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/document/VectPicture.h"
#include "graph/module/DrawSettingsLinks.h"
#include "graph/module/DrawingActions.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/module/OptionLists.h"
#include "graph/module/RecordFieldMaking.h"
#include "graph/objects/CustomLayer.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/ObjClassIds.h"
#include "graph/objects/PictureViews.h"
#include "graph/objects/ShapeHints.h"
#include "graph/pictures/PicManCommands.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RipProgram.h"
#include "graph/plotting/PictureLayOut.h"
#include "graph/shapes/DimAidGrid.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/shapes/TextObject.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/DrawingLookUps.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/lookups/SystemLookUps.h"
#include "records/record/QXDBRecord.h"
#include "records/values/FieldChecks.h"
#include "tables/DBTabData.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The pointer is set late in the constructor, so DM_Graph returns null while look-ups, records and
// tables are still being made. It is weak and turns null by itself if the module is destroyed.
QPointer<TDM_Graph> GModule;

constexpr qint64 KWrongOptionText = 3446;   // "Falsche Option !B%S!b"
constexpr qint64 KNoLayerNameText = 2589;   // "Es wurde kein Symbol der Ebene angegeben."
constexpr qint64 KDuplicateLayerText = 2576;
constexpr qint64 KStandardText = 3592;      // "Standard"
constexpr qint64 KThinLinesText = 68100;    // "Dünne Linien"
constexpr qint64 KTransparencyText = 68101; // "Transparenz"

// One entry of a fixed look-up. The id is the value that fields store and code compares, so it
// must stay the same when a caption changes. The two optional texts are the short code and the
// hint.
struct TRow {
    qint32 Id;
    const char *Caption;
    const char *IdStr = "";
    const char *Hint = "";
};


TQXDBRecord *AddRecord(TDM_Graph *module, const char *name)
{
    auto *record = new TQXDBRecord(module);
    record->setObjectName(QString::fromLatin1(name));
    return record;
}

// The look-up becomes a child of the module, which deletes it; the class defaults to the plain
// TLookUp.
template <class L = TLookUp> L *AddLookUp(TDM_Graph *module, const char *name)
{
    auto *lookUp = new L(module);
    lookUp->setObjectName(QString::fromLatin1(name));
    return lookUp;
}

// The literals are read as UTF-8 because the captions contain umlauts. AddNewItem takes the id
// after the two texts, unlike the rows, which begin with it.
TLookUp *FixedLookUp(TDM_Graph *module, const char *name, std::initializer_list<TRow> rows)
{
    TLookUp *lookUp = AddLookUp(module, name);
    for (const TRow &r : rows)
        lookUp->AddNewItem(QString::fromUtf8(r.Caption), QString::fromUtf8(r.IdStr), r.Id, QString::fromUtf8(r.Hint));
    return lookUp;
}

// The source must already exist, so a subset is made after the look-up it draws on. The ids are
// those of the source entries.
TSubLookUp *Subset(TDM_Graph *module, const char *name, TCustomLookUp *source, std::initializer_list<qint32> ids)
{
    auto *sub = AddLookUp<TSubLookUp>(module, name);
    sub->SetLookUp(source);
    sub->IncludeIds(ids);
    return sub;
}

// Null comes back both for a field without a linked object and for one linked to something that is
// not drawn, such as a settings link.
TGraphObject *RowObject(const TCustomQXField *field)
{
    return dynamic_cast<TGraphObject *>(field->GetLinkedObject());
}

// Without an object the result is UndefInt. A test for one code then fails, while a test for "not
// this code" holds, so fields greyed by a "not" test are also greyed when no object is linked.
qint32 RowClass(const TCustomQXField *field)
{
    const TGraphObject *object = RowObject(field);
    return object ? object->GetObjClass() : UndefInt;
}

// The closed shapes: every class with a filled counterpart, framed texts among them.
bool CanBeFilled(qint32 code)
{
    switch (code) {
    // Each filled class stands here beside its outline, for example 5 and 6 for the rectangle.
    // Points, lines, plain text, drawings and blocks fall to the default, and so does UndefInt for
    // a row without an object.
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
    case 16: case 17: case 18: case 20: case 21: case 54: case 55:
        return true;
    default:
        return false;
    }
}

// This sets the field's cell-style handler, so a second call for the same field replaces the first
// condition. When the condition does not hold, the style passed in is left as it is.
void GreyWhen(TCustomQXField *field, std::function<bool(TCustomQXField *)> greyed)
{
    field->OnGetTabCellStyle = [greyed = std::move(greyed)](TCustomQXField *sender, QChar &style) {
        if (greyed(sender))
            style = QChar(TDM_Graph::KGreyedCell);
    };
}

// A refusal with a message of its own, reported when asked (string fields report it themselves).
quint8 Refuse(qint64 number, const QVariantList &args, bool showErrMsg)
{
    // The refusal stays in the shared check result even when it is not reported here; showErrMsg
    // only decides about the message box.
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, qint32(number), args);
    check.Failed = true;
    if (showErrMsg)
        ReportCheckResult();
    return ckCustomMessage;
}

// Blanks at the ends and letter case do not matter, so a typed text matches as well as a chosen
// one. Setters that also take a blank text as "by layer" test for that themselves.
bool IsByLayerText(const QString &text)
{
    return text.trimmed().compare(LoadNumberedText(KByLayerText), Qt::CaseInsensitive) == 0;
}

// The by-layer text for an undefined value; the number otherwise.
void ByLayerIntegerText(TCustomQXField *field)
{
    field->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        // Both the undefined value and -1 stand for "by layer". The setters that belong to such
        // fields write -1, so what they store is shown as that text again.
        const qint32 value = sender->GetAsInteger();
        if (IsUndefinedInt(value) || value == -1)
            text = LoadNumberedText(KByLayerText);
        else
            useDefaultProc = true;
    };
}

// Option words as lists of short codes.
void MakeOptionsField(TCustomQXField *field, TCustomLookUp *codes, bool refuseUnknown)
{
    // An undefined option word is shown as blank text, whereas a defined word is turned into the
    // list of its codes.
    field->OnGetText = [codes](TCustomQXField *sender, QString &text, bool, bool &) {
        const qint32 bits = sender->GetAsInteger();
        text = IsUndefinedInt(bits) ? QString() : OptionsListText(*codes, bits);
    };
    field->OnSetText = [codes](TCustomQXField *sender, const QString &text, bool &) {
        qint32 bits = 0;
        QString unknown;
        // Reference points keep the codes before the first unknown one.
        ParseOptionsList(*codes, text, bits, unknown);
        // The bits are stored whatever the parser says about unknown codes. Refusing them is the
        // task of the check handler below, and only for fields made with refuseUnknown.
        sender->SetAsInteger(bits);
    };
    // The default check is switched off because the text is a list of codes and not a number. With
    // refuseUnknown off, any text passes; with it on, the message names the unknown code.
    field->OnCheckText = [codes, refuseUnknown](TCustomQXField *, bool showErrMsg, bool, const QString &text,
                                                quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        qint32 bits = 0;
        QString unknown;
        result = 0;
        if (refuseUnknown && !ParseOptionsList(*codes, text, bits, unknown))
            result = Refuse(KWrongOptionText, {unknown}, showErrMsg);
    };
}

// The font window over a font-name field.
void FontPullDown(TCustomQXField *field, bool byLayer)
{
    field->OnPullDown = [byLayer](QObject *, TCustomQXField::TSetTextEvent onSetText, const QString &text, int, int,
                                  int, int) {
        // The hook is looked up when the list is opened, not when the field is made, so a dialog
        // installed after the module was created is still found.
        const auto &choose = DrawingModuleDialogs().ChooseFont;
        // The dialog receives an empty name for "by layer". An empty name coming back is turned
        // into the by-layer text again, but only for fields that allow it.
        QString name = IsByLayerText(text) ? QString() : text.trimmed();
        if (choose && choose(name, byLayer) && onSetText)
            onSetText(name.isEmpty() && byLayer ? LoadNumberedText(KByLayerText) : name);
    };
}

} // namespace

// Maps 0 percent to 1 and 100 percent to 0 on a logarithmic curve. For 50 percent the quotient is
// (45 + 10) / 10 = 5.5, its logarithm about 0.74 and the factor about 0.26. The percentage field
// keeps its input between 0 and 100, where the logarithm is defined.
double TransparencyFactorOf(qint32 percent) { return 1.0 - std::log10((0.9 * percent + 10.0) / 10.0); }

// The inverse of TransparencyFactorOf: a factor of about 0.26 gives 10 * 5.5 - 10 = 45, and 45 /
// 0.9 = 50. Rounding is needed because the floating result can lie just below the whole number,
// and cutting it off would then lose one percent.
qint32 TransparencyPercent(double factor)
{
    return qint32(std::lround((10.0 * std::pow(10.0, 1.0 - factor) - 10.0) / 0.9));
}

// The dialogs are function objects that may be empty; the handlers in this module test a hook
// before calling it and leave the field alone without one.
TDrawingModuleDialogs &DrawingModuleDialogs()
{
    static TDrawingModuleDialogs dialogs;
    return dialogs;
}

TDM_Graph *DM_Graph() { return GModule.data(); }

// ------------------------------------------------------------------ creation

// The four object tables of the module seen as the open table of drawn objects. The table that
// lists an object is taken for the row asked about next (an object is listed in one of them).
class TObjectTablesLink : public TDrawnObjectTable {
public:
    explicit TObjectTablesLink(TDM_Graph &module) : FModule(module) {}
    // A hit also makes the table that lists the object the current one, and CellText and WriteCell
    // work on that table. Ask for the row before reading or writing a cell. If no list holds the
    // object, the result is -1 and the earlier table stays current.
    qint32 RowOf(const TGraphObject *object) const override
    {
        const std::pair<const std::vector<TGraphObject *> *, TDBTabData *> lists[] = {
            {&FModule.TextItems(), FModule.TD_TxtItems},
            {&FModule.GraphItems(), FModule.TD_GraphItems},
            {&FModule.RefPoints(), FModule.TD_RefPoints},
            {&FModule.DrawAidItems(), FModule.TD_DrawAidGraphItems}};
        // The table row is the position in the list, so a row number is valid only until the list
        // is sorted or changed. A null object is treated as not found.
        for (const auto &[list, table] : lists)
            if (const auto at = std::find(list->begin(), list->end(), object); object && at != list->end()) {
                FTable = table;
                return qint32(at - list->begin());
            }
        return -1;
    }
    qint32 CurrentColumn() const override { return FColumn; }
    // Before a table has been entered or found the text is empty.
    QString CellText(qint32 row, qint32 col) const override
    {
        QString text;
        if (FTable)
            FTable->GetCellEditText(row, col, text);
        return text;
    }
    void WriteCell(qint32 row, qint32 col, const QString &text) override
    {
        if (!FTable)
            return;
        // The value goes through the table's own cell check, which receives it in upper case and
        // as written. The repaint after it covers just this cell and takes the column before the
        // row.
        FTable->CheckCell(row, col, text.toUpper(), text);
        FTable->InvalidateCells(col, row, col, row, false);
    }
    // The table and data column last entered or changed.
    void Entered(TDBTabData *table, qint32 col)
    {
        FTable = table;
        FColumn = col;
    }

private:
    TDM_Graph &FModule;
    // Mutable because RowOf is a const query that still has to remember which table it found the
    // object in.
    mutable TDBTabData *FTable = nullptr;
    qint32 FColumn = 0;
};

TDM_Graph::TDM_Graph(QObject *owner)
    : QObject(owner), FGlobalLink(std::make_unique<TGlobalDrawConfigLink>()),
      FWndLink(std::make_unique<TDrawWndConfigLink>()), FPlotLink(std::make_unique<TPictureLayOutLink>()),
      FTablesLink(std::make_unique<TObjectTablesLink>(*this))
{
    setObjectName(QStringLiteral("DM_Graph"));
    // The sixteen empty entries are needed later: LoadSettings assigns the custom colours by index
    // and does not extend the list.
    for (int i = 0; i < 16; ++i)
        CustomColors << QString();
    DRConf = new TDrawWndConfig(this);
    DRConf->setObjectName(QStringLiteral("DRConf"));
    PLO_Plot = new TPictureLayOut(this);
    PLO_Plot->setObjectName(QStringLiteral("PLO_Plot"));
    currentPicturePlotLayout = new TPictureLayOut(this);
    currentPicturePlotLayout->setObjectName(QStringLiteral("currentPicturePlotLayout"));

    // The order matters. The records hand look-up pointers to their fields, and the tables take
    // finished records, so look-ups come first and tables last.
    CreateLookUps();
    CreateObjectRecords();
    CreateLayerRecord();
    CreatePictureRecord();
    CreateGlobalDrawConfigRecord();
    CreateOtherSettingsRecords();
    CreateTables();

    // The class look-up names the objects' classes and the drawn project items' kinds.
    QPointer<TDM_Graph> self = this;
    // These hooks live outside the module and may be called after it is gone. Each one holds a
    // weak pointer and answers with an empty text in that case.
    ObjClassCaptionLookup() = [self](qint32 code) { return self ? self->ClassCaption(code) : QString(); };
    ObjClassHintLookup() = [self](qint32 code) { return self ? self->ClassHint(code) : QString(); };
    ProjectItemServices().DrawnKindCaption = [self](qint32 code) {
        return self ? self->ClassCaption(code) : QString();
    };
    // The lists and records hold plain pointers to drawn objects, so this notice is what takes an
    // object out of them.
    GlobalDrawConfig().OnForgetObject = [self](const TGraphObject *object) {
        if (self)
            self->ForgetObject(object);
    };

    ResetTables();
    // The tables' change handler ignores edits while this flag is off.
    Editing = true;
    PLO_Plot->SetDefaults();
    currentPicturePlotLayout->SetDefaults();
    // From here on DM_Graph returns the module. The look-ups, records and tables exist by now, so
    // code that asks for the module finds them filled in.
    GModule = this;
    SetDrawingModuleState(this);
    LoadSettings();
    // A negative value left after loading is not one of the look-up's entries, so it is replaced
    // by 0, the entry that asks each time.
    if (TCustomQXField *mode = Field(R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode"); mode && mode->GetAsInteger() < 0)
        mode->SetAsInteger(0);
    SetExtendedFieldsVisible(false);
    // CreateLookUps switched this entry on for the fill colours; here it is taken out again, so
    // the finished module offers the list without it.
    LUp_BrushColor->SetAddByPenBrush(false);
    // Hidden fields stay in their records, so code that finds them by name goes on working. The
    // same holds for the two loops that follow.
    for (const char *name : {"PF_LGLVisible"})
        if (TCustomQXField *field = Field(R_Layer, name))
            field->SetVisible(false);
    for (const char *name : {"PF_ContinuePipesDraw"})
        if (TCustomQXField *field = Field(R_GlobalDrawConfig, name))
            field->SetVisible(false);
    for (const char *name : {"PF_PlotPipeFlowDir", "PF_PlotPipeInsul", "PF_PlotCritItems"})
        if (TCustomQXField *field = Field(R_PLO_Plot, name))
            field->SetVisible(false);
    // The form's other picture types are not offered.
    for (qint32 id : {1, 4, 2})
        LUp_PictureType->DeleteItemById(id);
    // The catalogues are given the colour and selector look-ups, so they can only be made after
    // CreateLookUps.
    Catalogues = new TGraphCatalogues(this, LUp_Color, LUp_Selectors);
    Catalogues->LoadFromDataFolder();
    CLUP_Blocks = new TCatLookUp(this);
    CLUP_Blocks->setObjectName(QStringLiteral("CLUP_Blocks"));
    CLUP_Blocks->SetCat(Catalogues->Cat_SystemBlocks);
    // The fill ends by rebuilding the look-up, which asks for its items again.
    CLUP_Blocks->OnUpdateItems = [lookUp = CLUP_Blocks, filling = std::make_shared<bool>(false)](QObject *) {
        // The flag sits behind a shared pointer so that copies of the handler see the same state.
        // Without this test the rebuild at the end of a fill would start the next fill, without
        // end.
        if (*filling)
            return;
        *filling = true;
        lookUp->FillFromCat();
        *filling = false;
    };
    CLUP_Blocks->FillFromCat();
    Cat_RipProg = new TCat(this);
    Cat_RipProg->setObjectName(QStringLiteral("Cat_RipProg"));
    Cat_RipProg->SetCaption(QStringLiteral("Programme für Zeichnungskorrektur"));
    // The catalogue keeps its programs unsorted.
    Cat_RipProg->SetSorted(false);
    Cat_RipProg->SetFileName(QString::fromLatin1(KRipProgramsFile));
    Cat_RipProg->DefaultExt = QStringLiteral("pkr");
    Cat_RipProg->Filter = LoadNumberedText(27436);
    // Loading ends by clearing the modified mark, so the destructor writes the programs only if
    // they were changed after this point.
    LoadRipPrograms();
    // The actions are a child of the module, and no pointer is kept here; the destructor finds
    // them through DrawingActions. They come last because their drop-downs use the look-ups.
    new TDrawingActions(this);
}

TDM_Graph::~TDM_Graph()
{
    // The actions' drop-downs use the module's look-ups: they go first.
    if (TDrawingActions *actions = DrawingActions(); actions && actions->parent() == this)
        delete actions;
    // Saving comes before the records are unlinked below, because bound fields read their values
    // through the linked objects.
    SaveSettings();
    if (Cat_RipProg->IsModified())
        StoreRipPrograms();
    ResetTables();
    // The global pointer may still refer to this module's link object, which is destroyed with the
    // module. A link set by someone else is left in place.
    if (OpenDrawnObjectTable() == FTablesLink.get())
        OpenDrawnObjectTable() = nullptr;
    // The link objects are members and die right after this body, while the records are children
    // and are deleted later by QObject. Unlinking them now keeps the records from pointing at
    // destroyed links in between.
    for (TQXDBRecord *record : {R_GlobalDrawConfig, R_DrawWndConfig, R_PLO_Plot})
        record->LinkObjectQuiet(nullptr);
    // The hooks are cleared only by the module that is currently published, so the end of another
    // instance does not cut off the one in use.
    if (GModule == this) {
        ObjClassCaptionLookup() = nullptr;
        ObjClassHintLookup() = nullptr;
        ProjectItemServices().DrawnKindCaption = nullptr;
        GlobalDrawConfig().OnForgetObject = nullptr;
        SetDrawingModuleState(nullptr);
        GModule = nullptr;
    }
}

// Most value lists come in pairs. The plain name, such as LUp_PenStyle, has an entry for "by
// layer" and serves drawn objects; the name with a 2 lacks it and serves the layers and settings,
// which have no layer to refer to. Giving a layer field the first kind would offer it a value it
// cannot resolve.
void TDM_Graph::CreateLookUps()
{
    ZoomLookUp = AddLookUp<TActionsLookUp>(this, "ZoomLookUp");

    // Each colour list takes free RGB values and gets the colour dialog; the argument decides
    // about the by-layer entry.
    const auto color = [this](const char *name, bool byLayer) {
        auto *lookUp = AddLookUp<TColorLookUp>(this, name);
        lookUp->SetAddByLayer(byLayer);
        lookUp->RGBColors = true;
        InstallColorChoice(lookUp);
        return lookUp;
    };
    LUp_Color = color("LUp_Color", true);
    LUp_LineColor = color("LUp_LineColor", true);
    LUp_LineColor->SetGlyphShape(TLookUpGlyphShape::lgs_Line);
    LUp_BrushColor = color("LUp_BrushColor", true);
    LUp_BrushColor->SetAddByPenBrush(true);
    LUp_Color2 = color("LUp_Color2", false);
    LUp_LineColor2 = color("LUp_LineColor2", false);
    LUp_LineColor2->SetGlyphShape(TLookUpGlyphShape::lgs_Line);
    LUp_Color3 = color("LUp_Color3", false);
    LUp_Color3->SetAddDefault(true);
    LUp_DWGColor = AddLookUp<TDWGColorLookUp>(this, "LUp_DWGColor");
    const auto byLayer = [](auto *lookUp, bool on) {
        lookUp->SetAddByLayer(on);
        return lookUp;
    };
    LUp_PenWidth = byLayer(AddLookUp<TPenWidthLookUp>(this, "LUp_PenWidth"), true);
    LUp_PenWidth2 = AddLookUp<TPenWidthLookUp>(this, "LUp_PenWidth2");
    LUp_PenStyle = byLayer(AddLookUp<TPenStyleLookUp>(this, "LUp_PenStyle"), true);
    LUp_PenStyle2 = AddLookUp<TPenStyleLookUp>(this, "LUp_PenStyle2");
    LUp_BrushStyle = byLayer(AddLookUp<TBrushStyleLookUp>(this, "LUp_BrushStyle"), true);
    LUp_BrushStyle2 = AddLookUp<TBrushStyleLookUp>(this, "LUp_BrushStyle2");
    // Font look-ups fill their entries once set up: with the "as layer" entry when it is switched
    // on, the others here; the face lists offer TrueType faces only.
    const auto filled = [](auto *lookUp) {
        lookUp->FillItems();
        return lookUp;
    };
    // This is applied inside byLayer or filled, so the restriction to TrueType is set before the
    // entries are made.
    const auto trueTypeOnly = [](TFontLookUp *lookUp) {
        lookUp->FontOptions = FontOptions::fdTrueTypeOnly;
        return lookUp;
    };
    LUp_FontSize = byLayer(AddLookUp<TFontSizeLookUp>(this, "LUp_FontSize"), true);
    LUp_FontSize2 = filled(AddLookUp<TFontSizeLookUp>(this, "LUp_FontSize2"));
    LUp_FontStyle = byLayer(AddLookUp<TFontStyleLookUp>(this, "LUp_FontStyle"), true);
    LUp_FontStyle2 = filled(AddLookUp<TFontStyleLookUp>(this, "LUp_FontStyle2"));
    LUp_Font = byLayer(trueTypeOnly(AddLookUp<TFontLookUp>(this, "LUp_Font")), true);
    LUp_Font2 = filled(trueTypeOnly(AddLookUp<TFontLookUp>(this, "LUp_Font2")));

    // The label-style module uses the same list for the alignment of label rows.
    LUp_Allign = FixedLookUp(this, "LUp_Allign", {{1, "Linksbündig"}, {2, "Zentriert"}, {3, "Rechtsbündig"}});
    // The ids are the object class codes that RowClass returns and the greying rules compare, so
    // they cannot be renumbered. The numbering has gaps, for example 25, 32 and 33; ClassCaption
    // gives an empty text for those.
    LUp_Classes = FixedLookUp(
        this, "LUp_Classes",
        {{1, "Punkt"},
         {2, "Linie"},
         {3, "Dreieck"},
         {4, "Gefülltes Dreieck"},
         {5, "Rechteck"},
         {6, "Gefülltes Rechteck"},
         {7, "Gebrochene Linie"},
         {8, "Gebrochene Linie, gefüllt"},
         {9, "Kurve"},
         {10, "Kurve, gefüllt"},
         {11, "Bogen"},
         {12, "Bogen, gefüllt"},
         {13, "Halbkreis oder Halbellipse horizontal"},
         {14, "Halbkreis oder Halbellipse vertikal"},
         {15, "Halbkreis oder Halbellipse horizontal, gefüllt"},
         {16, "Halbkreis oder Halbellipse vertikal, gefüllt"},
         {17, "Kreis oder Ellipse"},
         {18, "Kreis oder Ellipse, gefüllt"},
         {19, "Text"},
         {20, "Eingerahmter Text"},
         {21, "Text in gefülltem Rahmen"},
         {22, "Etikett des Installationselements"},
         {23, "Textetikett"},
         {24, "Zeichnung"},
         {26, "Tabelle"},
         {27, "Block"},
         {28, "Nullkoordinate (Bezugskoordinate)"},
         {29, "Koordinate"},
         {30, "Horizontale Bemaßung"},
         {31, "Vertikale Bemaßung"},
         {34, "Anschlusspunkt für anderes Objekt"},
         {35, "Einfügepunkt des Objekts"},
         {36, "Bezugspunkt gegenüber anderem Objekt"},
         {37, "Punkt des Selektors der Spiegelung in Bezug auf die durch den Einfügepunkt des Objekts verlaufende "
              "horizontale Achse"},
         {38, "Punkt des Selektors der Spiegelung in Bezug auf die durch den Einfügepunkt des Objekts verlaufende "
              "vertikale Achse"},
         {39, "Punkt des Selektors für die Drehung"},
         {54, "Trapez"},
         {55, "Gefülltes Trapez"},
         {56, "Point of selector"}});
    // The third column holds the short codes. This list serves the option field of the reference
    // points, where unknown codes are not refused.
    LUp_PointsOptions = FixedLookUp(
        this, "LUp_PointsOptions",
        {{0, "(X) - An X ausrichten", "X"},
         {1, "(Y) - An Y ausrichten", "Y"},
         {2, "(C) - Beim Anschließen an ein Objekt Konnektor erstellen", "C"},
         {3, "(I) - Nur beim ersten Einfügen ausrichten.", "I"},
         {4, "(VS) - Spiegelung erzwingen V.", "VS"},
         {5, "(HS) - Spiegelung erzwingen H.", "HS"},
         {6, "(M) - Punkt zeichnen", "M"},
         {7, "(N) - Nicht mit gefundenem Objekt verbinden", "N"},
         {8, "(O) - Den Punkt bei der Bestimmung des Abstands vom Objekt berücksichtigen", "O"},
         {9, "(VO) - Spiegelung des verbundenen Objekts erzwingen V.", "VO"},
         {10, "(HO) - Spiegelung des verbundenen Objekts erzwingen H.", "HO"},
         {11, "(PL) - Horizontaler Anschluss der Leitung auf der linken Seite", "PL"},
         {12, "(PR) - Horizontaler Anschluss der Leitung auf der rechten Seite", "PR"},
         {13, "(PT) Vertikaler Anschluss der Leitung oben", "PT"},
         {14, "(PB) Vertikaler Anschluss der Leitung unten", "PB"}});
    // Shared by the move and scale options of texts, graphic objects and reference points, so a
    // changed code affects three records. Unlike the point options, an unknown code is refused in
    // each of them.
    LUp_MoveScaleOptions = FixedLookUp(this, "LUp_MoveScaleOptions",
                                       {{0, "(SX) - Entlang der X-Achse skalierbares Objekt", "SX", "SelectiveScale"},
                                        {1, "(SY) - Entlang der Y-Achse skalierbares Objekt", "SY", "SelectiveScale"},
                                        {2, "(L)", "L", "SelectiveMoveL"},
                                        {3, "(R)", "R", "SelectiveMoveR"},
                                        {4, "(T)", "T", "SelectiveMoveT"},
                                        {5, "(B)", "B", "SelectiveMoveB"},
                                        {6, "(DX)", "DX", "SelectiveSize"},
                                        {7, "(DY)", "DY", "SelectiveSize"},
                                        {8, "(CX)", "CX", "SelectiveSize"},
                                        {9, "(CY)", "CY", "SelectiveSize"},
                                        {10, "(SBX)", "SBX", "SelectiveScale"},
                                        {11, "(SBY)", "SBY", "SelectiveScale"}});
    LUp_Selectors = FixedLookUp(this, "LUp_Selectors",
                                {{0, "Standard", "TS_STANDARD"},
                                 {1, "Drehung 90", "TS_ROTATE90"},
                                 {2, "Bezier", "TS_BEZIER"},
                                 {3, "Versteckt", "TS_HIDEN"},
                                 {4, "Drehen", "TS_ROTATE"},
                                 {5, "Spiegelung H", "TS_MIRRORH"},
                                 {6, "Spiegelung V", "TS_MIRRORV"},
                                 {7, "Anschlusspunkt für anderes Objekt", "TS_CONNPOINT"},
                                 {8, "Heizschlangenpunkt", "TS_UFRRAD"},
                                 {9, "Anfang der Heizschlange", "TS_UFRRADSTART"},
                                 {10, "Heizschlangenpunkt des Planers", "TS_UFRADSETBYDESIGNER"},
                                 {11, "Horizontal verschieben", "TS_HMOVEONLY"},
                                 {12, "Vertikal verschieben", "TS_VMOVEONLY"},
                                 {13, "Nur in X-Achse verschieben", "TS_XMOVEONLY"},
                                 {14, "Nur in Y-Achse verschieben", "TS_YMOVEONLY"},
                                 {15, "Nur in X und Z-Achse verschieben", "TS_XZMOVEONLY"},
                                 {16, "Nur in Y und Z-Achse verschieben", "TS_YZMOVEONLY"},
                                 {17, "Parallelverschiebung", "TS_PARALLELONLY"},
                                 {18, "Festlegen der Randzone", "TS_BORDERZONE"},
                                 {19, "Anschlusspunkt der Leitungen", "TS_PIPESCONNPOINT"}});
    LUp_ConnPointsGroup = FixedLookUp(this, "LUp_ConnPointsGroup", {{KAnyConnGroup, "Beliebig"}});
    // Adds the groups 0 to 8, nine entries, after the one that stands for any group.
    for (qint32 group = 0; group <= 8; ++group)
        LUp_ConnPointsGroup->AddNewItem(QStringLiteral("Gruppe %1").arg(group), QString(), group);
    // The numbers 5 and 6 are not used. The ids 7 and 8 are the monochrome modes, and
    // CreatePictureRecord shows the mono colour for just these two.
    LUp_ColorMode = FixedLookUp(this, "LUp_ColorMode",
                                {{0, "Standard"},
                                 {1, "In Farbe"},
                                 {2, "In Graustufen"},
                                 {3, "In dunklen Graustufen"},
                                 {4, "Schwarz-Weiß"},
                                 {7, "Monochromatisch"},
                                 {8, "Alles monochromatisch"}});
    // The subsets leave out modes that do not fit their place: the default setting has no
    // "Standard" entry, and plotting also lacks the monochrome modes.
    SLUp_DefColorMode = Subset(this, "SLUp_DefColorMode", LUp_ColorMode, {1, 2, 3, 4, 7, 8});
    SLUp_PlotColorMode = Subset(this, "SLUp_PlotColorMode", LUp_ColorMode, {1, 2, 3, 4});
    SLUp_PlotColorMode16 = Subset(this, "SLUp_PlotColorMode16", LUp_ColorMode, {1, 2});
    LUp_RipPaintMode = FixedLookUp(this, "LUp_RipPaintMode",
                                   {{0, "Standard"}, {1, "Standard (schnell)"}, {2, "Mit Verdickung"}, {3, "Mit Glättung"}});
    SLUp_DefRipPaintMode = Subset(this, "SLUp_DefRipPaintMode", LUp_RipPaintMode, {1, 2, 3});
    // A positive id is the denominator of the scale, so 50 means 1:50. The negative ids are
    // special cases: -1 makes the free scale field of the plot record visible, and -2 fills the
    // sheet.
    LUp_PlotScale = FixedLookUp(this, "LUp_PlotScale",
                                {{10, "1:10"},
                                 {20, "1:20"},
                                 {50, "1:50"},
                                 {100, "1:100"},
                                 {200, "1:200"},
                                 {500, "1:500"},
                                 {1000, "1:1000"},
                                 {-1, "Benutzerdefinierter Maßstab"},
                                 {-2, "Karte ausfüllen"}});
    LUp_PictureUnits = FixedLookUp(this, "LUp_PictureUnits",
                                   {{0, "Millimeter [mm]", "0.001"},
                                    {1, "Zentimeter [cm]", "0.01"},
                                    {2, "Meter [m]", "1"},
                                    {3, "Zoll [in]", "0.0254"},
                                    {4, "Fuß [ft.]", "0.304"}});
    LUp_DXFDWGAttchedStoreMode = FixedLookUp(
        this, "LUp_DXFDWGAttchedStoreMode",
        {{0, "Immer fragen"}, {1, "Immer ohne zu fragen"}, {2, "Wenn neuer oder fehlt"}});
    // The label-style module uses this list for the frames of label rows.
    LUp_LabelRowStyle = FixedLookUp(this, "LUp_LabelRowStyle",
                                    {{0, "Ohne Rahmen"},
                                     {1, "Rahmen"},
                                     {2, "Oben"},
                                     {3, "Seiten"},
                                     {4, "Unten"},
                                     {5, "Ger. Rahmen"},
                                     {6, "Oben abger."},
                                     {7, "Unten abger."},
                                     {8, "Ober. Rahment. abger."},
                                     {9, "Unter. Rahment. abger."}});
    LUp_LabelStyle = AddLookUp(this, "LUp_LabelStyle");
    // The styles have no names, so the number 0 to 5 serves as both caption and id.
    for (qint32 style = 0; style <= 5; ++style)
        LUp_LabelStyle->AddNewItem(QString::number(style), QString(), style);
    // The label-style module offers this subset instead of the full list when the linked style has
    // type 1.
    SLUp_RoomLabelStyle = Subset(this, "SLUp_RoomLabelStyle", LUp_LabelStyle, {1, 3, 5});
    // The form's entries; the module keeps only the diagram.
    LUp_PictureType = FixedLookUp(this, "LUp_PictureType",
                                  {{0, "Strangschema", "", "Zeichnung des Strangschemas der Installation."},
                                   {4, "4"},
                                   {1, "1"},
                                   {2, "2"}});
    // The id falls as the speed rises, from 95 for very slow to 5 for very fast. LoadSettings sets
    // 5 whatever was stored.
    LUp_TempZoomSpeed = FixedLookUp(
        this, "LUp_TempZoomSpeed",
        {{95, "Sehr langsam"}, {90, "Langsam"}, {75, "Standard"}, {60, "Schnell"}, {5, "Sehr schnell"}});
    LUp_TempZoomState =
        FixedLookUp(this, "LUp_TempZoomState", {{0, "Ausgeschaltet"}, {1, "Vergrößerung"}, {2, "Verkleinerung"}});
    LUp_Quality = FixedLookUp(this, "LUp_Quality", {{0, "Sehr gut"}, {1, "Gut"}, {2, "Mittelwert"}, {3, "Schwach"}});
    LUp_PicturePasteFormat = FixedLookUp(this, "LUp_PicturePasteFormat", {{5, "TIF"}, {6, "JPG"}});
    // The entries are percentages used as ids, so 400 means 400 %. The start value 400 and the
    // default 200 of the fields that use this list are both among them.
    LUp_PictureGlueDefaultZoomScale = AddLookUp(this, "LUp_PictureGlueDefaultZoomScale");
    for (qint32 scale : {800, 700, 600, 500, 400, 300, 250, 200, 150, 100, 75, 50})
        LUp_PictureGlueDefaultZoomScale->AddNewItem(QStringLiteral("%1%").arg(scale), QString(), scale);
}

void TDM_Graph::InstallColorChoice(TColorLookUp *lookUp)
{
    // The dialog starts from colour 0 and not from the field's value. A colour is passed on as a
    // decimal number in text form; if the dialog is missing or refuses, nothing is set.
    lookUp->OnEditItems = [this](QObject *sender, TSetTextEvent onSetText) {
        const auto &choose = DrawingModuleDialogs().ChooseColor;
        qint32 color = 0;
        if (choose && choose(color, CustomColors) && onSetText)
            onSetText(sender, QString::number(color), QString());
    };
}

// Returns null for a missing record or an unknown name. The constructor tests the result, but
// LinkLayer, LoadSettings and the two mode methods use it directly, so a renamed field must be
// renamed there too.
TCustomQXField *TDM_Graph::Field(const TCustomQXDBRecord *record, const char *name) const
{
    return record ? record->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

// An unknown name gives no value at all, which a caller can tell apart from a setting that is
// switched off.
std::optional<bool> TDM_Graph::RasterSetting(const char *name) const
{
    TCustomQXField *field = Field(R_RIPVIPConfig, name);
    return field ? std::optional<bool>(field->GetAsBoolean()) : std::nullopt;
}

qint32 TDM_Graph::PictureKindGlyph(qint32 kind) const
{
    // The constructor removes the kinds 1, 2 and 4 from the look-up, so these give -1 like any
    // unknown kind.
    const TCustomLookUpItem *entry = LUp_PictureType ? LUp_PictureType->FindItemById(kind) : nullptr;
    return entry ? entry->GetImageIndex() : -1;
}

// ------------------------------------------------------------------ object records

void TDM_Graph::CreateObjectRecords()
{
    // ---- texts
    R_TextItem = AddRecord(this, "R_TextItem");
    // The field name and the object property are given separately: PF_TObjClass here and
    // PF_GObjClass below both read ObjClass. The field is read-only because it only reports the
    // class of the drawn object.
    auto *tClass = AddBound<TPropertyLookUpField>(this, R_TextItem, "PF_TObjClass", "ObjClass", QStringLiteral("Typ"));
    tClass->SetLookUp(LUp_Classes);
    tClass->SetReadOnly(true);
    auto *tText = AddBound<TPropertyStringField>(this, R_TextItem, "PF_TText", "Text", QStringLiteral("Texte"));
    // The range starts with the coordinates 28 and 29 and the dimensions 30 and 31. A row without
    // an object has class UndefInt and is not greyed by this test if that value lies outside the
    // range.
    GreyWhen(tText, [](TCustomQXField *f) {
        const qint32 code = RowClass(f);
        return code >= 28 && code <= 32;
    });
    auto *tAlign = AddBound<TPropertyLookUpField>(this, R_TextItem, "PF_TAlign", "Align", QStringLiteral("Ausrichten"));
    tAlign->SetLookUp(LUp_Allign);
    // The object itself decides: the cell is greyed if its class does not publish an Align
    // property. A row without an object is not greyed.
    GreyWhen(tAlign, [](TCustomQXField *f) {
        const TGraphObject *object = RowObject(f);
        return object && !object->PublishedProperty(QStringLiteral("Align")).isValid();
    });
    auto *tFont = AddBound<TPropertyStringField>(this, R_TextItem, "PF_TFontName", "FontName", QStringLiteral("Schriftart"));
    tFont->SetMaxLength(20);
    tFont->SetLookUp(LUp_Font);
    // An empty font name in the object means that the layer's font applies. The handler for
    // setting does the reverse and stores the by-layer text as an empty name.
    tFont->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        const TGraphObject *object = RowObject(sender);
        if (object && object->GetFontName().isEmpty())
            text = LoadNumberedText(KByLayerText);
        else
            useDefaultProc = true;
    };
    tFont->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        if (IsByLayerText(text))
            sender->SetAsString(QString());
        else
            useDefaultProc = true;
    };
    FontPullDown(tFont, true);
    auto *tStyle = AddBound<TPropertyLookUpField>(this, R_TextItem, "PF_TFontStyle", "FontStyle", QStringLiteral("Stil"));
    tStyle->SetLookUp(LUp_FontStyle);
    auto *tSize = AddBound<TPropertyIntegerField>(this, R_TextItem, "PF_TFontSize", "FontSize_cm", QStringLiteral("Größe"));
    tSize->SetMinValue(2);
    tSize->SetMaxValue(500);
    ByLayerIntegerText(tSize);
    // "By layer" is stored as -1, which lies outside the range 2 to 500, so it is written here
    // directly. Other text goes the normal way.
    tSize->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        if (IsByLayerText(text))
            sender->SetAsInteger(-1);
        else if (!text.trimmed().isEmpty()) // a blank size is not taken
            useDefaultProc = true;
    };
    // The by-layer text is not a number and would fail the default check, so it is passed here
    // with result 0. For anything else the default check runs with the limits 2 and 500.
    tSize->OnCheckText = [](TCustomQXField *, bool, bool, const QString &text, quint8 &result, bool &useDefaultProc) {
        result = 0;
        useDefaultProc = !IsByLayerText(text);
    };
    auto *tColor = AddBound<TPropertyLookUpField>(this, R_TextItem, "PF_TFontColor", "PenColor", QStringLiteral("Farbe"));
    GreyWhen(tColor, [](TCustomQXField *f) { return RowClass(f) == 28; });
    // Writing the layer's name moves the object to that layer.
    auto *tLayer = AddBound<TPropertyStringField>(this, R_TextItem, "PF_TLayerName", "FLayerName", QStringLiteral("Ebene"));
    tLayer->SetMaxLength(64);
    auto *tId = AddBound<TPropertyStringField>(this, R_TextItem, "PF_IdStr", "IdStr", QStringLiteral("IdStr"));
    tId->SetCharCase(TEditCharCase::ecUpperCase);
    tId->SetMaxLength(255);
    auto *tOptions = AddBound<TPropertyIntegerField>(this, R_TextItem, "PF_TxtMoveScaleOptions", "MoveScaleOptions",
                                                     QStringLiteral("Optionen Move/Scale"));
    MakeOptionsField(tOptions, LUp_MoveScaleOptions, true);
    AddBound<TPropertyStringField>(this, R_TextItem, "PF_TextMoveScaleIdStr", "MoveScaleIdStr",
                                   QStringLiteral("Kennung Move/Scale"));

    // ---- graphic objects
    R_GraphItem = AddRecord(this, "R_GraphItem");
    auto *gClass = AddBound<TPropertyLookUpField>(this, R_GraphItem, "PF_GObjClass", "ObjClass", QStringLiteral("Typ"));
    gClass->SetLookUp(LUp_Classes);
    gClass->SetReadOnly(true);
    // Drawings (24) and blocks (27) have no pen of their own to set, so the three pen fields are
    // greyed for them.
    const auto noPen = [](TCustomQXField *f) {
        const qint32 code = RowClass(f);
        return code == 24 || code == 27;
    };
    auto *gPenStyle =
        AddBound<TPropertyLookUpField>(this, R_GraphItem, "PF_GPenStyle", "PenStyle", QStringLiteral("Linienstil"));
    gPenStyle->SetLookUp(LUp_PenStyle);
    GreyWhen(gPenStyle, noPen);
    auto *gPenWidth =
        AddBound<TPropertyLookUpField>(this, R_GraphItem, "PF_GPenWidth", "PenWidth_cm", QStringLiteral("Linienstärke"));
    gPenWidth->SetLookUp(LUp_PenWidth);
    GreyWhen(gPenWidth, noPen);
    auto *gPenColor =
        AddBound<TPropertyLookUpField>(this, R_GraphItem, "PF_GPenColor", "PenColor", QStringLiteral("Linienfarbe"));
    GreyWhen(gPenColor, noPen);
    auto *gBrushColor =
        AddBound<TPropertyLookUpField>(this, R_GraphItem, "PF_GBrushColor", "BrushColor", QStringLiteral("Füllfarbe"));
    // Beyond the pen test, a fill colour needs a closed shape: it is open for a rectangle (5) and
    // greyed for a line (2).
    GreyWhen(gBrushColor, [noPen](TCustomQXField *f) { return noPen(f) || !CanBeFilled(RowClass(f)); });
    // The three colour fields share one set of rules. Values outside the look-up are accepted
    // because a colour may be any RGB number, and -1 is stored for "by layer". Only the fill
    // colour uses the brush list.
    for (TPropertyLookUpField *colour : {tColor, gPenColor, gBrushColor}) {
        colour->SetLookUp(colour == gBrushColor ? static_cast<TCustomLookUp *>(LUp_BrushColor) : LUp_LineColor);
        colour->SetAcceptNotLookUpValues(true);
        // A blank colour is the layer's.
        colour->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
            if (text.trimmed().isEmpty() || IsByLayerText(text))
                sender->SetAsInteger(-1);
            else
                useDefaultProc = true;
        };
    }
    auto *gBrushStyle =
        AddBound<TPropertyLookUpField>(this, R_GraphItem, "PF_GBrushStyle", "Brushstyle", QStringLiteral("Fülleffekt"));
    gBrushStyle->SetLookUp(LUp_BrushStyle);
    auto *gFilled = AddBound<TPropertyBooleanField>(this, R_GraphItem, "PF_GFilled", "Filled", QStringLiteral("Gefüllt"));
    // A row without an object has class UndefInt, which cannot be filled, so its cell is greyed as
    // well.
    GreyWhen(gFilled, [](TCustomQXField *f) { return !CanBeFilled(RowClass(f)); });
    AddBound<TPropertyStringField>(this, R_GraphItem, "PF_GLayerName", "FLayerName", QStringLiteral("Ebene"));
    auto *gPicture = AddField<TLabelField>(this, R_GraphItem, "PF_GPictureProp", QStringLiteral("Ein"));
    gPicture->SetReadOnly(true);
    // The cell has a use only for drawings (24). The block symbol below follows the same pattern
    // with class 27.
    GreyWhen(gPicture, [](TCustomQXField *f) { return RowClass(f) != 24; });
    auto *gBlock =
        AddBound<TPropertyStringField>(this, R_GraphItem, "PF_BlockSymbol", "BlockSymbol", QStringLiteral("Blocksymbol"));
    gBlock->SetMaxLength(32);
    GreyWhen(gBlock, [](TCustomQXField *f) { return RowClass(f) != 27; });
    auto *gOptions = AddBound<TPropertyIntegerField>(this, R_GraphItem, "PF_MoveScaleOptions", "MoveScaleOptions",
                                                     QStringLiteral("Optionen Move/Scale"));
    MakeOptionsField(gOptions, LUp_MoveScaleOptions, true);
    AddBound<TPropertyStringField>(this, R_GraphItem, "PF_MoveScaleIdStr", "MoveScaleIdStr",
                                   QStringLiteral("Kennung Move/Scale"));

    // The row of the object being inserted, or of the object the current tool works on, is framed
    // on the screen.
    for (TQXDBRecord *record : {R_TextItem, R_GraphItem})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            record->GetField(i)->OnDraw = [](TCustomQXField *sender, QPainter &canvas, const QRect &rect, quint16 style,
                                             bool &useDefaultProc) {
                const TGraphObject *object = RowObject(sender);
                const TGlobalDrawConfig &config = GlobalDrawConfig();
                // Header cells and printed pages are left out, since the frame marks what is
                // happening on the screen at the moment.
                if (!(style & (LineFlags::Header | LineFlags::Printing)) && object &&
                    (object == config.GetInsertingObject() || object == config.GetToolObject()))
                    DrawGraphItemRowLines(canvas, rect);
                // The default drawing stays switched on, so the frame is added to the cell's
                // normal contents and does not replace them.
                useDefaultProc = true;
            };

    // ---- reference points
    R_RefPoint = AddRecord(this, "R_RefPoint");
    auto *rClass = AddBound<TPropertyLookUpField>(this, R_RefPoint, "PF_ObjClass_", "ObjClass", QStringLiteral("Typ"));
    rClass->SetLookUp(LUp_Classes);
    rClass->SetReadOnly(true);
    // Only connection points (34) and reference points (36) have these values to edit. A row
    // without an object counts as not editable too, because UndefInt is neither of the two.
    const auto notEditablePoint = [](TCustomQXField *f) {
        const qint32 code = RowClass(f);
        return code != 34 && code != 36;
    };
    auto *rOrder = AddBound<TPropertyIntegerField>(this, R_RefPoint, "PF_Order", "Order", QStringLiteral("Position"));
    auto *rGroup = AddBound<TPropertyLookUpField>(this, R_RefPoint, "PF_ConnPointsGroup", "D_ConnPointsGroup",
                                                  QStringLiteral("Gruppe"));
    // The field's value and its default come from two properties: D_ConnPointsGroup holds the
    // value and ConnPointsGroup supplies the default.
    rGroup->SetDefaultValuePropertyName(QStringLiteral("ConnPointsGroup"));
    rGroup->SetLookUp(LUp_ConnPointsGroup);
    auto *rLayer =
        AddBound<TPropertyIntegerField>(this, R_RefPoint, "PF_LayerId", "LayerId", QStringLiteral("Ebene mit Objekten"));
    auto *rRelated = AddBound<TPropertyLookUpField>(this, R_RefPoint, "PF_RelatedClass", "RelatedClass",
                                                    QStringLiteral("Objektklasse"));
    rRelated->SetLookUp(LUp_Classes);
    rRelated->SetAcceptNotLookUpValues(true);
    rRelated->OnChange = [](TCustomQXField *sender) {
        // A new related class leaves no object type of the old one.
        if (TCustomQXField *type = sender->Record() ? sender->Record()->FindFieldByName(QStringLiteral("PF_ObjectType"))
                                                    : nullptr)
            type->SetAsInteger(UndefInt);
    };
    auto *rType =
        AddBound<TPropertyIntegerField>(this, R_RefPoint, "PF_ObjectType", "ObjectType", QStringLiteral("Objekttyp"));
    auto *rId = AddBound<TPropertyIntegerField>(this, R_RefPoint, "PF_PointId", "PointId", QStringLiteral("Id"));
    rId->SetMinValue(-1);
    // The field shows degrees while the object keeps radians, so it has no bound property and
    // converts in its two handlers. A stored angle of pi / 2 is shown as 90, and an entry of 45 is
    // stored as about 0.785.
    auto *rAngle = AddField<TEventFloatField>(this, R_RefPoint, "PF_RotAngleRad", QStringLiteral("Drehung"));
    rAngle->SetMinValue(-360);
    rAngle->SetMaxValue(360);
    rAngle->SetIncrement(5);
    rAngle->SetUnits(QStringLiteral("°"));
    rAngle->OnGetValue = [](TCustomQXField *sender, double &value) {
        const TGraphObject *object = RowObject(sender);
        const QVariant radians = object ? object->ReadPublished(QStringLiteral("RotAngleRad")) : QVariant();
        // An object without this property, or no object at all, gives the undefined value instead
        // of a misleading 0.
        value = radians.isValid() ? radians.toDouble() * 180.0 / M_PI : UndefReal;
    };
    rAngle->OnSetValue = [](TCustomQXField *sender, double value) {
        // An undefined value is not written, so clearing the cell leaves the old angle in the
        // object.
        if (TGraphObject *object = RowObject(sender); object && !IsUndefinedReal(value))
            object->WritePublished(QStringLiteral("RotAngleRad"), value * M_PI / 180.0);
    };
    auto *rOptions = AddBound<TPropertyIntegerField>(this, R_RefPoint, "PF_Options", "Options", QStringLiteral("Optionen"));
    // This is the one option field that accepts unknown codes; the move and scale options below
    // refuse them.
    MakeOptionsField(rOptions, LUp_PointsOptions, false);
    auto *rMoveOptions = AddBound<TPropertyIntegerField>(this, R_RefPoint, "PF_RPMoveScaleOptions", "MoveScaleOptions",
                                                         QStringLiteral("Optionen Move/Scale"));
    MakeOptionsField(rMoveOptions, LUp_MoveScaleOptions, true);
    auto *rMoveId = AddBound<TPropertyStringField>(this, R_RefPoint, "PF_RPMoveScaleIdStr", "MoveScaleIdStr",
                                                   QStringLiteral("Kennung Move/Scale"));
    rMoveId->SetMaxLength(17);
    // The move and scale fields and the point id are left out of this list, so they are not greyed
    // for other kinds of points.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{rOrder, rGroup, rLayer, rRelated, rType,
                                                                         rAngle, rOptions})
        GreyWhen(field, notEditablePoint);

    // ---- drawing aids
    R_DrawAidGraphItem = AddRecord(this, "R_DrawAidGraphItem");
    // The grid steps apply only to a TDimAidGrid; for any other object, or none, the cells are
    // greyed. Steps run from 0.1 m to 99 m.
    const auto gridStep = [this](const char *name, const char *property, const char *caption) {
        auto *step = AddBound<TPropertyFloatField>(this, R_DrawAidGraphItem, name, property, QString::fromLatin1(caption));
        step->SetMinValue(0.1);
        step->SetMaxValue(99);
        step->SetIncrement(0.1);
        step->SetUnits(QStringLiteral("m"));
        GreyWhen(step, [](TCustomQXField *f) { return !dynamic_cast<TDimAidGrid *>(RowObject(f)); });
    };
    gridStep("PF_GridDeltaXm", "GridDeltaXm", "!^D!~X");
    gridStep("PF_GridDeltaYm", "GridDeltaYm", "!^D!~Y");
    auto *aLayer = AddBound<TPropertyStringField>(this, R_DrawAidGraphItem, "PF_DALayer", "FLayerName", QStringLiteral("Ebene"));
    aLayer->SetReadOnly(true);

    // ---- command parameters
    R_CommandPar = AddRecord(this, "R_CommandPar");
    AddField<TLabelField>(this, R_CommandPar, "PF_Move", QStringLiteral("Elemente verschieben"));

    // These fields show live objects of a drawing, so they are excluded from storing. The loop
    // visits the fields present now; one added after it would keep its own setting.
    for (TQXDBRecord *record : {R_TextItem, R_GraphItem, R_RefPoint, R_DrawAidGraphItem, R_CommandPar})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            record->GetField(i)->SetStoreEnabled(false);
}

// ------------------------------------------------------------------ layers and pictures

void TDM_Graph::CreateLayerRecord()
{
    R_Layer = AddRecord(this, "R_Layer");
    AddField<TLabelField>(this, R_Layer, "PF_LGlyph", QString())->SetReadOnly(true);
    auto *name = AddBound<TPropertyStringField>(this, R_Layer, "PF_LName", "Name", QStringLiteral("Name der Ebene"));
    name->SetMaxLength(32);
    name->SetDisplayLength(50);
    // LayerNameRefusal returns the number of the message, or 0 if the name can be used. The
    // default check is off, so this answer alone decides.
    name->OnCheckText = [this](TCustomQXField *, bool showErrMsg, bool, const QString &text, quint8 &result,
                               bool &useDefaultProc) {
        useDefaultProc = false;
        const qint64 refusal = LayerNameRefusal(text);
        result = refusal ? Refuse(refusal, {text.trimmed()}, showErrMsg) : 0;
    };
    // A blank name is refused here: the check sees the name shown instead of a blank text.
    name->OnSetText = [this](TCustomQXField *, const QString &text, bool &useDefaultProc) {
        if (text.trimmed().isEmpty())
            ErrorBoxFmt(KNoLayerNameText, {});
        else
            useDefaultProc = true;
    };
    auto *penStyle = AddBound<TPropertyLookUpField>(this, R_Layer, "PF_LPenStyle", "PenStyle", QStringLiteral("Linienstil"));
    penStyle->SetLookUp(LUp_PenStyle2);
    auto *penWidth =
        AddBound<TPropertyLookUpField>(this, R_Layer, "PF_LPenWidth", "PenWidth_cm", QStringLiteral("Linienstärke"));
    penWidth->SetLookUp(LUp_PenWidth2);
    auto *penColor = AddBound<TPropertyLookUpField>(this, R_Layer, "PF_LPenColor", "PenColor", QStringLiteral("Linienfarbe"));
    penColor->SetLookUp(LUp_LineColor2);
    auto *brushColor =
        AddBound<TPropertyLookUpField>(this, R_Layer, "PF_LBrushColor", "BrushColor", QStringLiteral("Füllfarbe"));
    brushColor->SetLookUp(LUp_Color2);
    for (TPropertyLookUpField *colour : {penColor, brushColor}) {
        colour->SetAcceptNotLookUpValues(true);
        // A layer has nothing to inherit from, so a blank colour needs a fixed value: 0, black,
        // for lines and 0xFFFFFF, white, for fills.
        const qint32 blank = colour == penColor ? 0 : 0xFFFFFF;
        colour->OnSetText = [blank](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
            if (text.trimmed().isEmpty())
                sender->SetAsInteger(blank);
            else
                useDefaultProc = true;
        };
    }
    auto *brushStyle =
        AddBound<TPropertyLookUpField>(this, R_Layer, "PF_LBrushStyle", "BrushStyle", QStringLiteral("Fülleffekt"));
    brushStyle->SetLookUp(LUp_BrushStyle2);
    auto *fontName = AddBound<TPropertyStringField>(this, R_Layer, "PF_LFontName", "FontName", QStringLiteral("Schriftart"));
    fontName->SetLookUp(LUp_Font2);
    // A blank font name is replaced by Arial, since an empty name would leave the layer without a
    // font for objects that follow it.
    fontName->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        if (text.trimmed().isEmpty())
            sender->SetAsString(QStringLiteral("Arial"));
        else
            useDefaultProc = true;
    };
    FontPullDown(fontName, false);
    auto *fontStyle = AddBound<TPropertyLookUpField>(this, R_Layer, "PF_LFontStyle", "FontStyle", QStringLiteral("Stil"));
    fontStyle->SetLookUp(LUp_FontStyle2);
    auto *fontSize = AddBound<TPropertyIntegerField>(this, R_Layer, "PF_LFontSize", "FontSize_cm", QStringLiteral("Größe"));
    fontSize->SetMinValue(2);
    fontSize->SetMaxValue(500);
    // A blank size becomes 10, which lies within the limits 2 and 500. For a text object, in
    // contrast, a blank size is ignored.
    fontSize->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        if (text.trimmed().isEmpty())
            sender->SetAsInteger(10);
        else
            useDefaultProc = true;
    };
    AddBound<TPropertyBooleanField>(this, R_Layer, "PF_LVisible", "Visible", QStringLiteral("Sichtbare Ebene"));
    AddBound<TPropertyBooleanField>(this, R_Layer, "PF_LGLVisible", "GLVisible", QStringLiteral("Ebene in 3D sichtbar"));
    AddBound<TPropertyBooleanField>(this, R_Layer, "PF_LPrintable", "Printable", QStringLiteral("Zu druckende Ebene."));
    AddBound<TPropertyBooleanField>(this, R_Layer, "PF_LFrozen", "Frozen", QStringLiteral("Eingefrorene Ebene"));
    AddBound<TPropertyBooleanField>(this, R_Layer, "PF_UserLayer", "UserLayer", QStringLiteral("Ben."))->SetReadOnly(true);
    for (int i = 0; i < R_Layer->GetFieldCount(); ++i)
        R_Layer->GetField(i)->SetStoreEnabled(false);
}

// Returns the number of the refusing message, or 0 for a usable name. Names are compared without
// outer blanks and letter case, so " walls " collides with "Walls". The linked layer is skipped,
// which lets it keep its name or change only the case; without that, each layer would collide with
// itself.
qint64 TDM_Graph::LayerNameRefusal(const QString &name) const
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return KNoLayerNameText;
    for (const TCustomLayer *other : EditedLayers)
        if (other && other != FLinkedLayer && other->GetName().compare(wanted, Qt::CaseInsensitive) == 0)
            return KDuplicateLayerText;
    return 0;
}

void TDM_Graph::LinkLayer(TCustomLayer *layer)
{
    // LayerNameRefusal uses this pointer to leave the edited layer out of the comparison, so it
    // has to follow the record's link.
    FLinkedLayer = layer;
    R_Layer->LinkObject(layer);
    // The edit-option bit that allows each field.
    static constexpr struct {
        const char *Name;
        int Bit;
    } KGuarded[] = {{"PF_LName", 0},      {"PF_LPenColor", 1},  {"PF_LPenStyle", 2},  {"PF_LPenWidth", 3},
                    {"PF_LBrushColor", 4}, {"PF_LBrushStyle", 5}, {"PF_LFontName", 6},  {"PF_LFontStyle", 7},
                    {"PF_LFontSize", 8},  {"PF_LVisible", 9},   {"PF_LPrintable", 10}, {"PF_LFrozen", 11}};
    // Without a layer the option word is 0, which locks each guarded field.
    const quint16 options = layer ? layer->GetEditOptions() : 0;
    // Bit n of the edit options opens the field listed with n: a word of 6 has bits 1 and 2 set
    // and opens just the line colour and line style. The handlers keep the answer found now, so
    // LinkLayer has to run again if the layer's options change.
    for (const auto &guarded : KGuarded) {
        TCustomQXField *field = Field(R_Layer, guarded.Name);
        bool allowed = layer && (options & (1u << guarded.Bit));
        // Only user layers are renamed.
        if (guarded.Bit == 0)
            allowed = allowed && layer->GetUserLayer();
        field->SetReadOnly(!allowed);
        field->OnGetTabCellStyle = [allowed](TCustomQXField *, QChar &style) {
            if (!allowed)
                style = QChar(TDM_Graph::KReadOnlyCell);
        };
    }
}

void TDM_Graph::CreatePictureRecord()
{
    R_PictureProp = AddRecord(this, "R_PictureProp");
    auto *mode =
        AddBound<TPropertyLookUpField>(this, R_PictureProp, "PF_PictureColorMode", "ColorModeF", QStringLiteral("Farbabbildung"));
    mode->SetLookUp(LUp_ColorMode);
    auto *mono = AddBound<TPropertyIntegerField>(this, R_PictureProp, "PF_MonoColor", "MonoColorF", QString());
    mono->SetMinValue(0);
    mono->SetMaxValue(0xFFFFFF);
    // An undefined colour is shown as the word for "standard" and not as a number; the limits
    // above cover the 24-bit RGB range.
    mono->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        if (IsUndefinedInt(sender->GetAsInteger()))
            text = LoadNumberedText(KStandardText);
        else
            useDefaultProc = true;
    };
    // Mono colour only where the picture paints in one colour.
    mode->OnChange = [this](TCustomQXField *sender) {
        const qint32 value = sender->GetAsInteger();
        // 7 and 8 are the two monochrome modes of LUp_ColorMode. The field is only hidden for the
        // others, so its value is not changed here.
        if (TCustomQXField *monoField = Field(R_PictureProp, "PF_MonoColor"))
            monoField->SetVisible(value == 7 || value == 8);
    };
    auto *paint = AddBound<TPropertyLookUpField>(this, R_PictureProp, "PF_RipPaintMode", "RipPaintModeF", QString());
    paint->SetLookUp(LUp_RipPaintMode);
    AddBound<TPropertyStringField>(this, R_PictureProp, "PF_PicFormatName", "PicFormatName", QString())->SetReadOnly(true);
    AddBound<TPropertyStringField>(this, R_PictureProp, "PF_PictureFileName", "FileName",
                                   QStringLiteral("Eingelesene Datei"))
        ->SetReadOnly(true);
    AddBound<TPropertyStringField>(this, R_PictureProp, "PF_DateTime", "DateTime", QString())->SetReadOnly(true);
    AddBound<TPropertyBooleanField>(this, R_PictureProp, "PF_PctureFilled", "Filled", QStringLiteral("Mit Füllung zeichnen"));
    // The values belong to the picture, so the record does not store them.
    for (int i = 0; i < R_PictureProp->GetFieldCount(); ++i)
        R_PictureProp->GetField(i)->SetStoreEnabled(false);
}

// ------------------------------------------------------------------ settings records

void TDM_Graph::CreateGlobalDrawConfigRecord()
{
    // The record mixes three kinds of fields. Bound fields read and write the global drawing
    // settings through FGlobalLink, data fields keep their value themselves, and event fields pass
    // it to members of the module or to the drawing actions. The short helpers below make one kind
    // each.
    R_GlobalDrawConfig = AddRecord(this, "R_GlobalDrawConfig");
    TQXDBRecord *r = R_GlobalDrawConfig;
    // Uses the colour list without a by-layer entry, because a setting belongs to no layer, but
    // takes free RGB values.
    const auto colour = [this, r](const char *name, const char *property, const char *caption) {
        auto *field = AddBound<TPropertyLookUpField>(this, r, name, property, QString::fromUtf8(caption));
        field->SetLookUp(LUp_Color2);
        field->SetAcceptNotLookUpValues(true);
        return field;
    };
    // A step of 0 keeps the field's own increment, and null units leave it without a unit.
    const auto number = [this, r](const char *name, const char *property, const char *caption, qint32 low,
                                  qint32 high, qint32 step, const char *units) {
        auto *field = AddBound<TPropertyIntegerField>(this, r, name, property, QString::fromUtf8(caption));
        field->SetMinValue(low);
        field->SetMaxValue(high);
        if (step > 0)
            field->SetIncrement(step);
        if (units)
            field->SetUnits(QString::fromUtf8(units));
        return field;
    };
    const auto flag = [this, r](const char *name, const char *property, const char *caption) {
        return AddBound<TPropertyBooleanField>(this, r, name, property, QString::fromUtf8(caption));
    };
    // The value given here is a start value; LoadSettings runs later and can replace it with the
    // stored one.
    const auto dataFlag = [this, r](const char *name, const char *caption, bool value) {
        auto *field = AddField<TDataBooleanField>(this, r, name, QString::fromUtf8(caption));
        field->SetOwnValueSilently(value);
        return field;
    };
    // The chosen id is kept in the field itself, so no property of the settings object is needed.
    const auto dataChoice = [this, r](const char *name, const char *caption, TCustomLookUp *lookUp, qint32 value) {
        auto *field = AddField<TDataLookUpField>(this, r, name, QString::fromUtf8(caption));
        field->SetLookUp(lookUp);
        field->SetAsInteger(value);
        return field;
    };

    colour("PF_SelectorColor", "SelectorColor", "Farbe des Selektors");
    colour("PF_ConnectorPenColor", "ConnectorPenColor", "Farbe des Verbindungsstrichs");
    colour("PF_ConnectorBrushColor", "ConnectorBrushColor", "Farbe des Hintergrunds des Verbindungsstrichs");
    colour("PF_FoundObjectColor", "FoundObjectColor", "Farbe des gefundenen Objekts");
    colour("PF_FoundSelObjectColor", "FoundSelObjectColor", "Farbe des gefundenen, markierten Objekts");
    colour("PF_SelectedObjectColor", "SelectedObjectColor", "Farbe des markierten Objekts");
    colour("PF_GridColor", "GridColor", "Farbe der Gitternetzpunkte");
    colour("PF_ThreadCursorColor", "ThreadCursorColor", "Farbe des Fadenkreuzes");
    colour("PF_GroupFrameColor", "GroupFrameColor", "Rahmenfarbe der Objektgruppe");
    colour("PF_MovingObjectColor", "MovingObjectColor", "Objektfarbe beim Verschieben");
    auto *movingStyle = AddBound<TPropertyLookUpField>(this, r, "PF_MovingObjectPenStyle", "MovingObjectPenStyle",
                                                       QStringLiteral("Linienstil der Objekte beim Verschieben"));
    movingStyle->SetLookUp(LUp_PenStyle2);
    auto *movingWidth = AddBound<TPropertyLookUpField>(this, r, "PF_MovingObjectLineWidth", "MovingObjectLineWidth",
                                                       QStringLiteral("Linienstärke beim Verschieben"));
    movingWidth->SetLookUp(LUp_PenWidth2);
    movingWidth->SetAcceptNotLookUpValues(true);
    auto *mono = number("PF_DefMonoColor", "DefMonoColor", "Farbe der monochromatischen Zeichnung", 0, 16777215, 0,
                        nullptr);
    // Unlike the choice installed on the colour look-ups, the dialog opens with the colour now in
    // the field. The limit 16777215 above is 0xFFFFFF, the largest 24-bit colour.
    mono->OnPullDown = [this, mono](QObject *, TCustomQXField::TSetTextEvent onSetText, const QString &, int, int, int,
                                    int) {
        const auto &choose = DrawingModuleDialogs().ChooseColor;
        qint32 color = mono->GetAsInteger();
        if (choose && choose(color, CustomColors) && onSetText)
            onSetText(QString::number(color));
    };
    AddBound<TPropertyLookUpField>(this, r, "PF_DefRipPaintMode", "DefRipPaintMode",
                                   QStringLiteral("Zeichnen von Bitmaps"))
        ->SetLookUp(SLUp_DefRipPaintMode);
    AddBound<TPropertyLookUpField>(this, r, "PF_DefColorMode", "DefColorMode", QStringLiteral("Farbabbildung"))
        ->SetLookUp(SLUp_DefColorMode);
    auto *light = number("PF_LightGrayLevel", "D_LightGrayLevel", "Graustufe der vorherigen Zeichnung", 0, 100, 1, "%");
    // The value comes from D_LightGrayLevel and the default from LightGrayLevel; the level for
    // inactive layers is set up in the same way.
    light->SetDefaultValuePropertyName(QStringLiteral("LightGrayLevel"));
    auto *inactive = number("PF_InactiveLevel", "D_InactiveLevel", "Graustufe nichtaktiver Ebenen", 0, 100, 1, "%");
    inactive->SetDefaultValuePropertyName(QStringLiteral("InactiveLevel"));
    // Shares group 1 with PF_SelCross below, although this flag is bound to the drawing settings
    // and the other keeps its own value.
    flag("PF_SelInWindow", "SelInWindow", "Objekte im Fenster markieren")->SetGroupIndex(1);
    flag("PF_ThreadCursor", "ThreadCursor", "Fadenkreuz");
    flag("PF_DrawInsertingObject", "DrawInsertingObject", "Eingefügtes Objekt zeichnen");
    flag("PF_MouseWheelScroll", "MouseWheelScroll", "Zeichnung mit dem Mausrad scrollen.");
    dataFlag("PF_SelCross", "Geschnittene Objekte markieren", false)->SetGroupIndex(1);
    flag("PF_ConnSupport", "ConnSupport", "Verbinden unterstützen");
    flag("PF_Orto", "Orto", "Zeichnen im ORTO-Modus");
    number("PF_MaxSelectDist", "MaxSelectDist", "Maximaler Abstand zum Finden von Objekten", 1, 100, 1, "cm");
    number("PF_MaxGluDist", "MaxGluDist", "Maximaler Abstand zum Zusammenfügen", 1, 100, 1, "cm");
    number("PF_DefaultAutoConnectDist", "DefaultAutoConnectDist", "Maximaler Abstand für automatische Verbindung", 1,
           100, 1, "cm");
    // The numbers after the caption are the lower limit, the upper limit and the step: here 50 to
    // 1000 ms in steps of 50.
    number("PF_DrawDelay", "DrawDelay", "Zeichnungsverzögerung", 50, 1000, 50, "ms");
    number("PF_PanTimerInterval", "PanTimerInterval", "Verschiebemodus ausschalten", 500, 100000, 100, "ms");
    number("PF_IgnoreDistance", "IgnoreDistance", "Ignorierungsabstand des Objekts", 100, 1000, 100, "cm");
    number("PF_MaxUndoLimit", "MaxUndoLimit", "Limit Rückgängigmachen", 1, 1000000, 100, nullptr);
    number("PF_StartInvalidateNo", "StartInvalidateNo", "Limit für erzwungenes Neuzeichnen des Fensters", 0, 10000, 100,
           nullptr);
    number("PF_MinScreenTextHeigh", "MinScreenTextHeigh_cm", "Höhe für Textvereinfachung", 0, 10, 1, "punkty");
    number("PF_MinConnScale", "MinConnScale", "Maßstab für Ausblendung des Verbindungsstrichs", 0, 50, 10, "%");
    number("PF_MinSimpleScale", "MinSimpleScale", "Maßstab für Zeichnungsvereinfachung", 0, 50, 1, "%");
    number("PF_ConSize", "ConSize", "Größe des Verbindungsstrichs", 1, 10, 0, nullptr);
    number("PF_SelectorSize", "SelectorSize", "Selektorgröße", 1, 10, 0, nullptr);
    number("PF_MinLabelLen", "MinLabelLen", "Minimale Etikettenlänge", 1, 100, 0, nullptr);
    number("PF_LabelMargin", "LabelMargin", "Etikettenrand", 0, 100, 0, "%");
    number("PF_DimOver", "DimOver", "Verlängerung der Maßlinie", 0, 100, 0, nullptr);
    number("PF_DimLineDist", "DimLineDist", "Abstand der Maßlinie", 0, 100, 0, nullptr);
    number("PF_DimTextDist", "DimTextDist", "Abstand der Bemaßung von der Linie", 0, 100, 0, "%");
    // The text is kept in a string member of the module, chosen by a member pointer, so code can
    // use the member directly and the field shows the same value.
    const auto fileName = [this, r](const char *name, const char *caption, QString TDM_Graph::*value) {
        auto *field = AddField<TEventStringField>(this, r, name, QString::fromUtf8(caption));
        field->OnGetText = [this, value](TCustomQXField *, QString &text, bool, bool &) { text = this->*value; };
        field->OnSetText = [this, value](TCustomQXField *, const QString &text, bool &) { this->*value = text; };
    };
    fileName("PF_WinPicFileName", "Datei mit Zeichnung", &TDM_Graph::LastPictureFileName);
    // The export names are the ones the drawing actions remember.
    const auto exportName = [this, r](const char *name, const char *caption, QString TDrawingActionServices::*value) {
        auto *field = AddField<TEventStringField>(this, r, name, QString::fromUtf8(caption));
        field->OnGetText = [value](TCustomQXField *, QString &text, bool, bool &) {
            text = DrawingActionServices().*value;
        };
        field->OnSetText = [value](TCustomQXField *, const QString &text, bool &) {
            DrawingActionServices().*value = text;
        };
    };
    exportName("PF_DXFDWGFileName", "Datei für DXF oder DWG-Zeichnungen", &TDrawingActionServices::PF_DXFDWGFileName);
    exportName("PF_EMFWMFFileName", "Datei für EMF oder WMF-Zeichnungen", &TDrawingActionServices::PF_EMFWMFFileName);
    dataFlag("PF_DiagramPlanSynchro", "Synchronisation des Grundrisses mit dem Strangschema", true);
    dataFlag("PF_SynchroPanDataSelect", "Daten der im Grundriss markierten Elemente in die Tabelle aufnehmen", true);
    dataFlag("PF_SynchroDiagrams", "Strangschema synchronisieren", true);
    dataFlag("PF_SynchroPlans", "Grundrisse synchronisieren", true);
    dataFlag("PF_SynchroPictures", "Zeichnungen synchronisieren", false);
    dataFlag("PF_SynchroDataRes", "Daten mit Ergebnissen synchronisieren", true);
    dataFlag("PF_GrayTypeEQPrevPicture", "Zeichnen bei gleichem Typ", true);
    dataFlag("PF_DrawBlocksInCatListBox", "Block-Miniaturen zeichnen", true);
    dataFlag("PF_ContinuePipesDraw", "Leitungen wie gebrochene Linien zeichnen", true);
    dataFlag("PF_ContinueWallsDraw", "Wände wie gebrochene Linien zeichnen", true);
    // Works on a bool member of the module, chosen by a member pointer. The value is not stored
    // with the settings, so it begins with the member's own start value each time.
    const auto switchField = [this](TQXDBRecord *record, const char *name, const char *caption, bool TDM_Graph::*value,
                                    bool repaint) {
        auto *field = AddField<TEventBooleanField>(this, record, name, QString::fromUtf8(caption));
        field->OnGetValue = [this, value](TCustomQXField *, bool &result) { result = this->*value; };
        field->OnSetValue = [this, value, repaint](TCustomQXField *, bool set) {
            // Setting the same value again ends here, which saves a needless redraw of the pipe
            // views.
            if (this->*value == set)
                return;
            this->*value = set;
            // The redraw hook may be empty; the member has its new value by now, so the views are
            // painted with it.
            if (repaint && RedrawPipeViews)
                RedrawPipeViews();
        };
        field->SetStoreEnabled(false);
    };
    switchField(r, "PF_PaintPipeFlowDir", "Strömungsrichtung in den Leitungen zeigen", &TDM_Graph::PaintPipeFlowDir, true);
    switchField(r, "PF_PaintPipeInsul", "Leitungsisolierungen zeigen", &TDM_Graph::PaintPipeInsul, true);
    switchField(r, "PF_PaintCritItems", "Kritische Abzweigungen und Kreisläufe zeigen", &TDM_Graph::PaintCritItems, true);
    // The 75 is only a start value: LoadSettings replaces it with 5.
    dataChoice("PF_TempZoomSpeed", "Geschwindigkeit des vorläufigen Zooms", LUp_TempZoomSpeed, 75);
    dataChoice("PF_TempZoomState", "Status des vorläufigen Zooms", LUp_TempZoomState, 2);
    dataFlag("PF_ShowGraphObjectHint", "Tipps für Zeichnungsobjekte anzeigen.", true);
    dataFlag("PF_DrawCipboardPictureExtRunPictureProgram", "Programm für Zeichnungskorrektur starten", true);
    dataFlag("PF_DrawCipboardPictureExtRunProcessPicture", "Ausrichten Skalieren Zuschneiden starten", false);
    dataFlag("PF_DrawCipboardPictureExtShowPictureProgram", "Fenster des Programms für Zeichnungskorrektur anzeigen",
             true);
    dataFlag("PF_DrawCipboardPictureExtAutoPaste", "Automatisch in Zeichnung einfügen", false);
    dataChoice("PF_DrawCipboardPictureExtProctureFormat", "Format der eingefügten Datei", LUp_PicturePasteFormat, 5);
    // The two fields start with 400 but have 200 as their default, so a reset leads to another
    // value than the first start.
    for (const char *name : {"PF_PictureGlueDefaultZoomScale", "PF_MagniferDefaultZoomScale"})
        dataChoice(name, "Standardmaßstab", LUp_PictureGlueDefaultZoomScale, 400)->SetDefaultValue(200);
    dataFlag("PF_ZeroPenWidth", "", false)->SetCaption(LoadNumberedText(KThinLinesText));
    // The user sees a percentage while the module keeps a factor; the two conversion functions
    // translate in both directions. At 0 percent the factor is 1, at 100 percent it is 0. An
    // undefined entry leaves the factor as it is.
    auto *transparency = AddField<TEventIntegerField>(this, r, "PF_TRansparency", LoadNumberedText(KTransparencyText));
    transparency->SetMinValue(0);
    transparency->SetMaxValue(100);
    transparency->SetUnits(QStringLiteral("%"));
    transparency->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        value = TransparencyPercent(TransparencyFactor);
    };
    transparency->OnSetValue = [this](TCustomQXField *, qint32 value) {
        if (!IsUndefinedInt(value))
            TransparencyFactor = TransparencyFactorOf(value);
    };

    // The link is made at the end, when the fields exist, and quietly.
    R_GlobalDrawConfig->LinkObjectQuiet(FGlobalLink.get());
}

void TDM_Graph::CreateOtherSettingsRecords()
{
    // ---- windows
    R_DrawWndConfig = AddRecord(this, "R_DrawWndConfig");
    TQXDBRecord *w = R_DrawWndConfig;
    auto *scale = AddBound<TPropertyIntegerField>(this, w, "PF_Scale", "Scale", QStringLiteral("Maßstab"));
    scale->SetMinValue(1);
    scale->SetMaxValue(800);
    scale->SetIncrement(5);
    scale->SetUnits(QStringLiteral("%"));
    auto *grid = AddBound<TPropertyIntegerField>(this, w, "PF_Grid", "Grid_cm", QStringLiteral("Größe des Gitternetzes"));
    grid->SetMinValue(5);
    grid->SetMaxValue(1000);
    // Four characters are enough for the upper limit of 1000.
    grid->SetMaxLength(4);
    grid->SetUnits(QStringLiteral("cm"));
    auto *snap = AddBound<TPropertyIntegerField>(this, w, "PF_Snap", "Snap_cm", QStringLiteral("Mauszeiger-Sprung"));
    snap->SetMinValue(1);
    snap->SetMaxValue(1000);
    snap->SetUnits(QStringLiteral("cm"));
    // Each entry gives the field name, the property of the window settings and the caption, so a
    // new switch needs just one more line here.
    for (const auto &[name, property, caption] :
         {std::tuple{"PF_ShowGrid", "ShowGrid", "Gitternetzlinien anzeigen"},
          std::tuple{"PF_HRulerVisible", "HRulerVisible", "Horizontales Lineal anzeigen"},
          std::tuple{"PF_VRulerVisible", "VRulerVisible", "Vertikales Lineal anzeigen"},
          std::tuple{"PF_SnapOn", "SnapOn", "Snap on"},
          std::tuple{"PF_ShowCords", "ShowCords", "Koordinaten anzeigen"},
          std::tuple{"PF_GrayPrevPicture", "GrayPrevPicture", "Vorherige Zeichnung zeichnen"},
          std::tuple{"PF_SynchroPrevPicture", "SynchroPrevPicture", "Mit vorheriger synchronisieren"}})
        AddBound<TPropertyBooleanField>(this, w, name, property, QString::fromUtf8(caption));
    // The link gets its settings object before the record is linked to it, so fields reading
    // through it find a target.
    FWndLink->Config = DRConf;
    R_DrawWndConfig->LinkObjectQuiet(FWndLink.get());

    // ---- plot layout
    R_PLO_Plot = AddRecord(this, "R_PLO_Plot");
    TQXDBRecord *p = R_PLO_Plot;
    const auto choice = [this, p](const char *name, const char *property, const char *caption, TCustomLookUp *lookUp) {
        auto *field = AddBound<TPropertyLookUpField>(this, p, name, property, QString::fromUtf8(caption));
        field->SetLookUp(lookUp);
        // Without a look-up there are no entries to compare with, so any number is accepted; with
        // one, the value must be among its entries.
        field->SetAcceptNotLookUpValues(lookUp == nullptr);
        return field;
    };
    choice("PF_PrinterIndex", "PrinterIndex", "Plotter", nullptr);
    choice("PF_PaperSize", "PaperSize", "Papiergröße", nullptr);
    choice("PF_PaperSource", "PaperSource", "Papierzufuhr", nullptr);
    for (const auto &[name, property, caption] :
         {std::tuple{"PF_MargL", "MargL", "Linker Seitenrand"}, std::tuple{"PF_MargR", "MargR", "Rechter Seitenrand"},
          std::tuple{"PF_MargT", "MargT", "Oberer Seitenrand"}, std::tuple{"PF_MargB", "MargB", "Unterer Seitenrand"},
          std::tuple{"PF_Gutter", "Gutter", "Einband"}}) {
        auto *margin = AddBound<TPropertyFloatField>(this, p, name, property, QString::fromUtf8(caption));
        margin->SetMaxValue(100);
        margin->SetIncrement(0.1);
        margin->SetUnits(QStringLiteral("cm"));
    }
    auto *orientation = choice("PF_Orientation", "Orientation", "Papierausrichtung", nullptr);
    // Two flags present one orientation value: portrait is 1 and landscape is 2. Setting a flag
    // writes its own number and clearing it writes the other, so clearing portrait selects
    // landscape. They are not stored, because PF_Orientation already holds the value.
    const auto side = [this, p](const char *name, const char *caption, qint32 mine, qint32 other) {
        auto *field = AddField<TEventBooleanField>(this, p, name, QString::fromUtf8(caption));
        field->SetGroupIndex(1);
        field->SetStoreEnabled(false);
        field->OnGetValue = [this, mine](TCustomQXField *, bool &value) {
            value = FPlotLink->GetOrientation() == mine;
        };
        field->OnSetValue = [this, mine, other](TCustomQXField *, bool value) {
            FPlotLink->SetOrientation(value ? mine : other);
        };
    };
    side("PF_Portrait", "Hochformat", 1, 2);
    side("PF_Landscape", "Querformat", 2, 1);
    // The two flags have no value of their own, so the views must be refreshed to show them
    // correctly after a change.
    orientation->OnChange = [this](TCustomQXField *) { R_PLO_Plot->RefreshViews(-1, true); };
    auto *plotScale = AddBound<TPropertyIntegerField>(this, p, "PF_PlotScale", "Scale", QStringLiteral("Plotmaßstab"));
    plotScale->SetMinValue(10);
    plotScale->SetMaxValue(1000);
    plotScale->SetIncrement(5);
    auto *standard = choice("PF_StandardScale", "StandardScale", "Plotmaßstab", LUp_PlotScale);
    // The free scale can be seen only while -1, the user-defined scale, is chosen. For a choice
    // such as 50 the standard scale says enough.
    standard->OnChange = [plotScale](TCustomQXField *sender) { plotScale->SetVisible(sender->GetAsInteger() == -1); };
    // The whole drawing and the visible part share group 2, apart from group 1 of the two
    // orientation flags.
    AddBound<TPropertyBooleanField>(this, p, "PF_PlotAll", "PlotAll", QStringLiteral("Ganze Zeichnung"))->SetGroupIndex(2);
    AddBound<TPropertyBooleanField>(this, p, "PF_PlotWindow", "PlotWindow", QStringLiteral("Im Fenster sichtbarer Ausschnitt"))
        ->SetGroupIndex(2);
    choice("PF_PlotColorMode", "ColorMode", "Farbabbildung", SLUp_PlotColorMode);
    AddBound<TPropertyBooleanField>(this, p, "PF_ShowPageNumbers", "ShowPageNumbers", QStringLiteral("Seitenzahlen anzeigen"));
    AddBound<TPropertyBooleanField>(this, p, "PF_ShowPagenation", "ShowPagenation",
                                    QStringLiteral("Seitenaufteilung anzeigen"));
    auto *plotFile = AddField<TEventStringField>(this, p, "PF_PlotToFileName", QStringLiteral("Plotdatei"));
    plotFile->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &) { text = LastPlotFileName; };
    plotFile->OnSetText = [this](TCustomQXField *, const QString &text, bool &) { LastPlotFileName = text; };
    // These switches for plotting are separate from the ones for the screen. They trigger no
    // redraw, since nothing on the screen depends on them here, and they are not stored.
    for (const auto &[name, caption, member] :
         {std::tuple{"PF_PlotPipeFlowDir", "Strömungsrichtung in den Leitungen zeigen", &TDM_Graph::PlotPipeFlowDir},
          std::tuple{"PF_PlotPipeInsul", "Leitungsisolierungen zeigen", &TDM_Graph::PlotPipeInsul},
          std::tuple{"PF_PlotCritItems", "Kritische Abzweigungen und Kreisläufe zeigen", &TDM_Graph::PlotCritItems}}) {
        auto *field = AddField<TEventBooleanField>(this, p, name, QString::fromUtf8(caption));
        field->SetStoreEnabled(false);
        const auto value = member;
        field->OnGetValue = [this, value](TCustomQXField *, bool &result) { result = this->*value; };
        field->OnSetValue = [this, value](TCustomQXField *, bool set) { this->*value = set; };
    }
    // As with the window settings, the link receives its layout before the record is linked.
    // LinkPlotLayOut later changes the layout and keeps the link object.
    FPlotLink->LayOut = PLO_Plot;
    R_PLO_Plot->LinkObjectQuiet(FPlotLink.get());

    // ---- inserted pictures
    R_RIPVIPConfig = AddRecord(this, "R_RIPVIPConfig");
    TQXDBRecord *v = R_RIPVIPConfig;
    // These flags hold their own values, so the record needs no linked object; RasterSetting reads
    // them by name.
    const auto vipFlag = [this, v](const char *name, const char *caption, bool value) {
        AddField<TDataBooleanField>(this, v, name, QString::fromUtf8(caption))->SetOwnValueSilently(value);
    };
    vipFlag("PF_DXFDWGTurnOffNotPrintLayersOnStore", "Nicht zu druckende Ebenen ausschalten", true);
    vipFlag("PF_DXFDWGTurnOffFillLayersOnStore", "Ebenen mit Objektfüllungen ausschalten", true);
    vipFlag("PF_DXFDWGUseTextAlignment", "Textausrichtungsfunktionen verwenden", false);
    auto *store = AddField<TDataLookUpField>(this, v, "PF_DXFDWGAttachedFilesStoreMode",
                                             QStringLiteral("Speichern von eingefügten DXF und DWG-Zeichnungen."));
    store->SetLookUp(LUp_DXFDWGAttchedStoreMode);
    // Values outside the list are accepted, so loading can bring in a negative number; the
    // constructor then puts it back to 0.
    store->SetAcceptNotLookUpValues(true);
    store->SetAsInteger(0);
    vipFlag("PF_RIPConvertBMPICOtoTIF", "BMP und ICO-Zeichnungen in das TIF-Format umwandeln", true);
    auto *warning = AddField<TDataIntegerField>(this, v, "PF_RipWarningSize",
                                                QStringLiteral("Empfohlene maximale Größe der Zeichnung"));
    warning->SetMinValue(1);
    warning->SetMaxValue(500);
    warning->SetUnits(QStringLiteral("MB"));
    // The start value is 20 MB, within the limits of 1 and 500.
    warning->SetOwnValueSilently(20);
}

// ------------------------------------------------------------------ tables and lists

TDBTabData *TDM_Graph::NewTable(const char *name, const QString &caption, TQXDBRecord *record,
                                std::vector<TGraphObject *> *list)
{
    auto *table = new TDBTabData(this);
    table->setObjectName(QString::fromLatin1(name));
    table->SetCaption(caption);
    table->SetQXDBRecord(record);
    // The handlers keep a pointer to the module's list and read it anew at each call, so they
    // follow its changes. After changing a list, the code has to reset the table's views itself.
    table->OnGetCount = [list](QObject *, qint32 &count) { count = qint32(list->size()); };
    table->OnGetRecordLinkedObject = [list](QObject *, qint32 row, TStreamableObject *&object) {
        // A row outside the list gives null, which can happen when a view still asks for a row of
        // a list that has just become shorter.
        object = row >= 0 && size_t(row) < list->size() ? (*list)[size_t(row)] : nullptr;
    };
    // The objects are compared first, and the second comparison decides only when that gives a
    // tie. The untyped pointers are read as TStreamableObject, so callers must convert to exactly
    // that type before passing them.
    table->OnCompare = [table, record](const void *a, const void *b, qint32 key, qint32 &result) {
        auto *first = static_cast<TStreamableObject *>(const_cast<void *>(a));
        auto *second = static_cast<TStreamableObject *>(const_cast<void *>(b));
        result = record->CompareObjectsByFieldIndex(first, second, true, key);
        if (result == 0)
            result = record->CompareByFieldIndex(first, second, true, key);
        Q_UNUSED(table);
    };
    // Choosing another sort column sorts the list itself, not just the display, because table rows
    // are list positions.
    table->OnCompareKeyChange = [this, table](TCompare *, qint32) { SortTable(table); };
    table->OnCellEnter = [this, list, table](QObject *, qint32 row, qint32 col) {
        // The table being edited is the open one for undo and redo of its cells.
        FTablesLink->Entered(table, col);
        OpenDrawnObjectTable() = FTablesLink.get();
        // The table has already been made the open one above, which holds even if the row is
        // invalid or showing objects is suppressed.
        if (row < 0 || size_t(row) >= list->size() || SuppressShowObject)
            return;
        TGraphObject *object = (*list)[size_t(row)];
        TVectPicture *picture = VectPictureOf(object);
        // Entering a row selects its object in the drawing only if nothing is selected there yet,
        // so an existing selection is not disturbed. Reference points are left out.
        if (picture && picture->Selection().empty() && list != &FRefPoints) {
            object->SetState(TGraphObject::stNormal);
            object->Select();
        }
    };
    table->OnChangeCell = [this, list, table](QObject *, qint32 row, qint32 col, const QString &oldCell,
                                              const QString &, const QString &) {
        // Changes made while Editing is off are not recorded for undo, and neither are changes of
        // rows outside the list.
        if (!Editing || row < 0 || size_t(row) >= list->size())
            return;
        FTablesLink->Entered(table, col);
        OpenDrawnObjectTable() = FTablesLink.get();
        TGraphObject *object = (*list)[size_t(row)];
        // The undo step keeps the old text and the column. To undo it, the cell is found again
        // through the open table, which is why the link was set just before.
        if (TVectPicture *picture = VectPictureOf(object))
            picture->RecordChangeCellUndo(object, oldCell, col, false);
    };
    // After several rows were changed together, the views of the drawing are repainted at once.
    // The picture is taken from the first listed object, so the rows are treated as belonging to
    // one picture; an empty list resets only the table.
    table->OnMultiLine = [this, list, table](QObject *, quint8) {
        table->ResetViews();
        if (TPictureViews *views = list->empty() ? nullptr : list->front()->GetPicture())
            for (int i = 0; i < views->ViewCount(); ++i)
                if (TDrawView *view = views->View(i))
                    view->RepaintNow();
    };
    return table;
}

void TDM_Graph::CreateTables()
{
    // Each table is tied to one record and one list here. ListOf and TableOf repeat the same
    // pairing, so a new table has to be added in all three places.
    TD_TxtItems = NewTable("TD_TxtItems", QStringLiteral("Textelemente"), R_TextItem, &FTextItems);
    TD_GraphItems = NewTable("TD_GraphItems", QStringLiteral("Grafikelemente"), R_GraphItem, &FGraphItems);
    TD_RefPoints = NewTable("TD_RefPoints", QStringLiteral("Bezugspunkt"), R_RefPoint, &FRefPoints);
    TD_DrawAidGraphItems =
        NewTable("TD_DrawAidGraphItems", QStringLiteral("Grafikelemente"), R_DrawAidGraphItem, &FDrawAidItems);
}

// Returns null for a table that is not one of the module's four, and SortTable then does nothing.
std::vector<TGraphObject *> *TDM_Graph::ListOf(const TDBTabData *table)
{
    if (table == TD_TxtItems)
        return &FTextItems;
    if (table == TD_GraphItems)
        return &FGraphItems;
    if (table == TD_RefPoints)
        return &FRefPoints;
    if (table == TD_DrawAidGraphItems)
        return &FDrawAidItems;
    return nullptr;
}

// There is no null result: any list other than the first three is taken for the drawing aids, so
// pass only the module's own lists.
TDBTabData *TDM_Graph::TableOf(const std::vector<TGraphObject *> *list) const
{
    if (list == &FTextItems)
        return TD_TxtItems;
    if (list == &FGraphItems)
        return TD_GraphItems;
    if (list == &FRefPoints)
        return TD_RefPoints;
    return TD_DrawAidGraphItems;
}

// The list must already be in the table's sort order, because the place is found by a binary
// search.
void TDM_Graph::InsertSorted(std::vector<TGraphObject *> &list, TDBTabData *table, TGraphObject *object)
{
    // After the last entry that does not sort behind it (duplicates allowed).
    const auto place = std::upper_bound(list.begin(), list.end(), object, [table](TGraphObject *a, TGraphObject *b) {
        // The comparison handler reads untyped pointers as TStreamableObject. The cast makes sure
        // that this type's address is passed, which need not equal the address of the derived
        // object.
        return table->Compare(static_cast<TStreamableObject *>(a), static_cast<TStreamableObject *>(b)) < 0;
    });
    list.insert(place, object);
}

void TDM_Graph::ListObject(TGraphObject *object)
{
    if (!object)
        return;
    // Graphic objects are the remainder: whatever is not a reference point, a drawing aid, a text
    // or a label lands in their list. The tests run in this order and the first match decides.
    std::vector<TGraphObject *> *list = &FGraphItems;
    if (dynamic_cast<TRelativeSimpleInsertionPointObject *>(object))
        list = &FRefPoints;
    else if (dynamic_cast<TDimAidGrid *>(object))
        list = &FDrawAidItems;
    else if (dynamic_cast<TTextObject0 *>(object) || dynamic_cast<TCustomLabelObject *>(object))
        list = &FTextItems;
    // An object is listed once, so listing it again changes nothing.
    if (std::find(list->begin(), list->end(), object) != list->end())
        return;
    TDBTabData *table = TableOf(list);
    InsertSorted(*list, table, object);
    table->ResetViews();
}

// The selection replaces the earlier contents of the four lists. Each object is put in its sorted
// place by ListObject, so no sort is needed afterwards.
void TDM_Graph::ListSelection(const std::vector<TGraphObject *> &selection)
{
    FGraphItems.clear();
    FTextItems.clear();
    FDrawAidItems.clear();
    FRefPoints.clear();
    for (TGraphObject *object : selection)
        ListObject(object);
    // ListObject resets just the tables that receive an object; this loop also reaches those that
    // were only emptied.
    for (TDBTabData *table : {TD_TxtItems, TD_GraphItems, TD_RefPoints, TD_DrawAidGraphItems})
        table->ResetViews();
}

// Only the graphic and text lists are emptied; reference points and drawing aids stay listed.
void TDM_Graph::ClearSelectionLists()
{
    FGraphItems.clear();
    FTextItems.clear();
    // The records let go of their objects before the views are reset, so a repaint does not show
    // an object that is no longer listed.
    R_GraphItem->LinkObjectQuiet(nullptr);
    R_TextItem->LinkObjectQuiet(nullptr);
    TD_GraphItems->ResetViews();
    TD_TxtItems->ResetViews();
}

void TDM_Graph::SortTable(TDBTabData *table)
{
    std::vector<TGraphObject *> *list = ListOf(table);
    if (!list)
        return;
    // The sort is stable, so rows that are equal in the new column keep their earlier order.
    std::stable_sort(list->begin(), list->end(), [table](TGraphObject *a, TGraphObject *b) {
        return table->Compare(static_cast<TStreamableObject *>(a), static_cast<TStreamableObject *>(b)) < 0;
    });
    table->ResetViews();
}

// Takes one object out of the module, wherever it is listed or linked. The pointer is only
// compared and its methods are not called, which suits an object that is about to go.
void TDM_Graph::ForgetObject(const TGraphObject *object)
{
    for (std::vector<TGraphObject *> *list : {&FGraphItems, &FTextItems, &FDrawAidItems, &FRefPoints})
        std::erase(*list, object);
    for (TQXDBRecord *record : {R_TextItem, R_GraphItem, R_RefPoint, R_DrawAidGraphItem})
        if (record->LinkedObject() == object)
            record->LinkObjectQuiet(nullptr);
}

void TDM_Graph::ResetTables()
{
    // The records are unlinked first, then the lists are emptied and the views reset last, so that
    // the views find neither a linked object nor old rows. The constructor and destructor both use
    // this method.
    for (TQXDBRecord *record : {R_TextItem, R_GraphItem, R_RefPoint, R_DrawAidGraphItem})
        record->LinkObjectQuiet(nullptr);
    FGraphItems.clear();
    FTextItems.clear();
    FDrawAidItems.clear();
    FRefPoints.clear();
    for (TDBTabData *table : {TD_TxtItems, TD_GraphItems, TD_RefPoints, TD_DrawAidGraphItems})
        table->ResetViews();
    // A command in progress ends with the reset too.
    CommandNo = KNoCommand;
}

// ------------------------------------------------------------------ record modes

void TDM_Graph::SetLayerRecordMode(bool full)
{
    // The reduced mode hides these fields and leaves the others as they are. Each name must exist
    // in R_Layer, as the result is used without a test.
    for (const char *name : {"PF_LPenStyle", "PF_LBrushColor", "PF_LFontName", "PF_LFontStyle", "PF_LFontSize",
                             "PF_LFrozen", "PF_UserLayer"})
        Field(R_Layer, name)->SetVisible(full);
    TCustomQXField *penColor = Field(R_Layer, "PF_LPenColor");
    // In the reduced mode the line colour is chosen from the DWG colours instead of the module's
    // own colour list.
    penColor->SetLookUp(full ? static_cast<TCustomLookUp *>(LUp_LineColor2) : LUp_DWGColor);
    TCustomQXField *name = Field(R_Layer, "PF_LName");
    name->SetDisplayLength(50);
    name->SetMaxLength(32);
}

void TDM_Graph::SetExtendedFieldsVisible(bool on)
{
    // While a block is being edited, its symbol and the move and scale ids are needed, so these
    // three are shown below even with the extended fields switched off.
    const bool blocks = BlockEditingDrawing();
    const std::pair<TQXDBRecord *, const char *> fields[] = {
        {R_TextItem, "PF_IdStr"},          {R_TextItem, "PF_TxtMoveScaleOptions"},
        {R_TextItem, "PF_TextMoveScaleIdStr"}, {R_GraphItem, "PF_MoveScaleOptions"},
        {R_GraphItem, "PF_MoveScaleIdStr"}, {R_RefPoint, "PF_RPMoveScaleOptions"},
        {R_RefPoint, "PF_RPMoveScaleIdStr"}};
    // PF_BlockSymbol is not in this list, so this method can show it but does not hide it.
    for (const auto &[record, name] : fields)
        Field(record, name)->SetVisible(on);
    if (blocks) {
        for (const auto &[record, name] : {std::pair{R_GraphItem, "PF_BlockSymbol"},
                                           std::pair{R_GraphItem, "PF_MoveScaleIdStr"},
                                           std::pair{R_TextItem, "PF_TextMoveScaleIdStr"}})
            Field(record, name)->SetVisible(true);
    }
}

// ------------------------------------------------------------------ vocabulary

QString TDM_Graph::ClassCaption(qint32 code) const
{
    // A code without an entry gives an empty text, not an error; the hooks installed by the
    // constructor pass that on.
    const int index = LUp_Classes->IndexOfId(code);
    return index >= 0 ? LUp_Classes->GetItem(index)->GetCaption() : QString();
}

QString TDM_Graph::ClassHint(qint32 code) const
{
    const int index = LUp_Classes->IndexOfId(code);
    if (index < 0)
        return {};
    const TCustomLookUpItem *item = LUp_Classes->GetItem(index);
    // The class entries made in CreateLookUps have no hints, so the caption is what comes back
    // unless a hint is added there.
    return item->GetHint().isEmpty() ? item->GetCaption() : item->GetHint();
}

QString TDM_Graph::LayerTypeName(qint32 id) const
{
    // The look-up is held by a weak pointer, so a missing or destroyed one leads to an empty name.
    const TCustomLookUp *lookUp = FLayerTypeLookUp.data();
    const int index = lookUp ? lookUp->IndexOfId(id) : -1;
    return index >= 0 ? lookUp->GetItem(index)->GetCaption() : QString();
}

// The leading colons call the free function of the same name; without them the method would call
// itself without end.
qint32 TDM_Graph::NewObjClassFromOld(qint32 code) { return ::NewObjClassFromOld(code); }

qint32 TDM_Graph::OldObjClassFromNew(qint32 code) { return ::OldObjClassFromNew(code); }

// ------------------------------------------------------------------ settings

void TDM_Graph::LoadSettings()
{
    // The bound fields write what they load into the linked object, so the link to the global
    // settings has to be in place before loading.
    R_GlobalDrawConfig->LinkObjectQuiet(FGlobalLink.get());
    R_GlobalDrawConfig->LoadFromSettings(QString(), skUserVersion);
    // Hints for drawn objects are switched off and their field is hidden after loading, so a
    // stored "on" has no effect.
    TCustomQXField *hint = Field(R_GlobalDrawConfig, "PF_ShowGraphObjectHint");
    hint->SetAsBoolean(false);
    hint->SetVisible(false);
    Field(R_GlobalDrawConfig, "PF_TempZoomSpeed")->SetAsInteger(5);
    R_RIPVIPConfig->LoadFromSettings(QString(), skUserVersion);
    for (int i = 0; i < 16; ++i) {
        const QString color = ReadSettingStr(QStringLiteral("DM_Graph"), QStringLiteral("CustomColor%1").arg(i),
                                             skUserVersion, QString()).trimmed();
        bool ok = false;
        // Only a text that reads as a whole number is kept: "255" stays, while a word or a blank
        // becomes an empty entry.
        color.toLongLong(&ok);
        CustomColors[i] = ok ? color : QString();
    }
    // These defaults are set before the stored window settings are loaded. The other way round
    // they would overwrite what the user had saved.
    DRConf->Reset();
    DRConf->SetScale(1);
    DRConf->SetGrid_cm(10);
    DRConf->SetSnap_cm(5);
    DRConf->SetShowGrid(false);
    DRConf->SetSnapOn(true);
    DRConf->SetHRulerVisible(true);
    DRConf->SetVRulerVisible(true);
    FWndLink->Config = DRConf;
    R_DrawWndConfig->LinkObjectQuiet(FWndLink.get());
    // The object name of the settings serves as the key, and SaveSettings uses the same one; a
    // changed object name would lose the stored values.
    R_DrawWndConfig->LoadFromSettings(DRConf->objectName(), skUserVersion);
    // This comes after loading on purpose of order: the value 2 replaces whatever was stored for
    // this scale.
    GlobalDrawConfig().SetMinConnScale(2);
}

void TDM_Graph::SaveSettings()
{
    R_GlobalDrawConfig->LinkObjectQuiet(FGlobalLink.get());
    R_GlobalDrawConfig->SaveToSettings(QString(), skUserVersion);
    R_RIPVIPConfig->SaveToSettings(QString(), skUserVersion);
    // Sixteen entries are written even if the list is shorter, so that colours stored earlier do
    // not come back in the place of missing ones.
    for (int i = 0; i < 16; ++i)
        WriteSettingStr(i < CustomColors.size() ? CustomColors[i] : QString(), QStringLiteral("DM_Graph"),
                        QStringLiteral("CustomColor%1").arg(i), skUserVersion);
    // The link or the record may point at other settings by now. Both are set back to DRConf so
    // that the module's own window settings are the ones stored.
    FWndLink->Config = DRConf;
    R_DrawWndConfig->LinkObjectQuiet(FWndLink.get());
    R_DrawWndConfig->SaveToSettings(DRConf->objectName(), skUserVersion);
}

void TDM_Graph::LinkPlotLayOut(TPictureLayOut *layout)
{
    // The record keeps the same link object and only the layout behind it changes. A null layout
    // unlinks the record. The link is made with notice here, unlike in the creation methods, so
    // open views can follow.
    FPlotLink->LayOut = layout;
    R_PLO_Plot->LinkObject(layout ? FPlotLink.get() : nullptr);
}

// ------------------------------------------------------------------ picture correction and manager

TPictureWindows &PictureWindows()
{
    // The hooks start empty; until a window is installed, CorrectPicture and PreparePicture return
    // false and change nothing.
    static TPictureWindows windows;
    return windows;
}

void TDM_Graph::LoadRipPrograms()
{
    // The catalogue is emptied first, so a missing file leaves it empty instead of keeping old
    // programs.
    Cat_RipProg->Clear(false);
    const QString file = QDir(UserCatalogueFolder()).filePath(QString::fromLatin1(KRipProgramsFile));
    if (QFile::exists(file))
        Cat_RipProg->LoadFromFile(file, &RipProgramFileVerInfo(), false, false);
    // Filling the catalogue is not a change by the user; with the mark left on, the destructor
    // could write the file for no reason.
    Cat_RipProg->SetModified(false);
}

bool TDM_Graph::StoreRipPrograms()
{
    // The folder may not exist yet, and without it the file cannot be written.
    if (!QDir().mkpath(UserCatalogueFolder()))
        return false;
    const QString file = QDir(UserCatalogueFolder()).filePath(QString::fromLatin1(KRipProgramsFile));
    const bool stored = Cat_RipProg->StoreToFile(file, &RipProgramFileVerInfo(), true);
    // The mark is cleared only after a successful write, so a failed one stays pending and is
    // tried again when the module ends.
    if (stored)
        Cat_RipProg->SetModified(false);
    return stored;
}

namespace {

// The window works on a copy, and the original is changed only if it returns true. After a refusal
// the copy is dropped and the picture stays as it was. A missing picture or window counts as a
// refusal.
bool RunOnWorkingCopy(TPictureObject *picture, const std::function<bool(TPictureObject &)> &window)
{
    if (!picture || !window)
        return false;
    std::unique_ptr<TPictureObject> copy = PictureWorkingCopy(*picture);
    if (TRIPImage *raster = copy->Raster())
        raster->DirectPaint = true;
    if (!window(*copy))
        return false;
    TakePictureBack(*picture, *copy);
    return true;
}

} // namespace

bool TDM_Graph::CorrectPicture(TPictureObject *picture)
{
    // Correction needs a raster image; PreparePicture has no such condition and takes any picture.
    if (!picture || !picture->Raster())
        return false;
    return RunOnWorkingCopy(picture, PictureWindows().Correct);
}

bool TDM_Graph::PreparePicture(TPictureObject *picture) { return RunOnWorkingCopy(picture, PictureWindows().Prepare); }
std::function<bool(TPictureObject &)> &GluePicture()
{
    // The hook is returned by reference so that the owner of the window can install it; it is
    // empty until then.
    static std::function<bool(TPictureObject &)> hook;
    return hook;
}

