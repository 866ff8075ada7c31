/*
 * Supplies the data module through which radiators are shown, edited and checked: one by one, as
 * rows of a room's table, and as the default radiator of a kind. The constructor builds the fields
 * over a few records and then hangs the handlers on them. Those handlers find the radiator through
 * CurrentRadiator(), the object linked to R_Item, so one field object serves many rows. An edit
 * passes through a check function, which returns 0 to accept it, and a change then leads to a new
 * calculation or check of the radiator. Look-ups, the room calculation and file information come
 * from the catalogue module and from service hooks, either of which may be absent.
 */
#include "rooms/radiators/DatRadiators.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/VisualServices.h"
#include "lib/messages/CheckFailure.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/parts/PartFields.h"
#include "project/ProjectHooks.h"
#include "project/document/DMDat.h"
#include "project/items/RoomEntriesTable.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CalculatedValueText.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "underfloor/coils/DatUFRadiators.h"

#include <QAction>
#include <QGuiApplication>

#include <QDir>
#include <QPointer>

namespace {

// A text of the item the record shows, read-only.
TPropertyStringField *NewReadOnlyText(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                      const char *value)
{
    // Only a value property is named, neither a default nor a formula property, so the field
    // mirrors one property of the linked item and has no fallback of its own.
    auto *field = new TPropertyStringField(owner);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record);
    field->SetValuePropertyName(QString::fromLatin1(value));
    field->SetReadOnly(true);
    return field;
}
// The first three numbers go to Refuse() as messages with arguments. KTextCalculatedShort is
// different: its text is shown in a cell and also compared with what the user types.
constexpr qint32 KTextNLRequired = 460538;
constexpr qint32 KTextNoSeries = 460537;
constexpr qint32 KTextWrongConn = 461031;
constexpr qint64 KTextCalculatedShort = 3447; // "Ber."

// "Ber." (any case): the program chooses the size.
bool IsCalculatedSizeText(const QString &text)
{
    // The comparison uses the same loaded text that PF_DNL shows, so a cell taken over unchanged
    // is recognised again. With "Ber." as that text, " ber. " matches, while "Ber" without the dot
    // does not.
    return text.trimmed().compare(LoadNumberedText(KTextCalculatedShort), Qt::CaseInsensitive) == 0;
}

// A QPointer becomes null when the module is destroyed, so DM_DatRadiators() then returns nullptr
// and not a dangling pointer. Callers have to test the result.
QPointer<TDM_DatRadiators> GRadiators;

// The text of a missing Lmax, in capitals as it may be typed.
const QString &ShortageText()
{
    // This is the spelling shown in the cell. Typed text is compared with its upper-case form, so
    // "MANGEL" is recognised and "mangel" goes on to the ordinary number check.
    static const QString text = QStringLiteral("Mangel");
    return text;
}

TCustomCat *NewLabelStyleCat(QObject *owner, const char *name, const QString &caption, const QString &fileName)
{
    // The file name travels with the catalogue as a dynamic property. StoreLabelStyleCatalogues()
    // reads it back under the same key, "FileName", so the key must stay the same in both places.
    auto *cat = new TCustomCat(owner);
    cat->setObjectName(QString::fromLatin1(name));
    cat->SetCaption(caption);
    cat->SetAllowDuplicates(false);
    cat->SetViewEx(true);
    cat->setProperty("FileName", fileName);
    return cat;
}

TCustomLookUp *SystemLookUp(const char *name)
{
    // The hook may be unset, and then the result is nullptr. Callers test it before SetLookUp()
    // and leave the field with the look-up it has.
    const auto &find = ProjectItemServices().SystemLookUp;
    return find ? find(QString::fromLatin1(name)) : nullptr;
}

bool InBlockEditingMode()
{
    // Without the hook the program counts as not editing blocks.
    const auto &mode = ProjectItemServices().BlockEditingMode;
    return mode && mode();
}

// The cell colours are set while the table draws its rows: the bound controls are not refreshed
// then.
void SetCellColour(TCustomQXField *field, quint32 colour)
{
    TRecordRefreshSuspension suspended;
    field->SetBackGroundColor(qint32(colour));
}

// A radiator shows its connection (text and glyph) only while it shows data and has one.
bool ShowsConnection(const TDatRadiatorCustom &radiator)
{
    // The connection is stored in a byte where 255 stands for "not entered", hence the upper
    // bound. 0 is an ordinary connection and passes the test.
    const qint32 conn = radiator.GetConn();
    return radiator.GetShowData() && !IsUndefinedInt(conn) && conn >= 0 && conn < 255;
}

// Both helpers accept a null pointer: no radiator gives no model, and dynamic_cast on a null model
// gives null, so IsSeries() answers false. Callers can therefore chain them without a test
// between.
TCatRadiatorItem0 *ModelOf(const TDatRadiatorCustom *radiator) { return radiator ? radiator->GetLinkedModel() : nullptr; }
bool IsSeries(const TCatRadiatorItem0 *model) { return dynamic_cast<const TCatRadiatorsSeriesItem *>(model) != nullptr; }
} // namespace

TDM_DatRadiators *DM_DatRadiators() { return GRadiators.data(); }

const QList<qint32> &TDM_CustomDatRadiators::DefaultItemKinds()
{
    // The numbers 15 to 18 are left out on purpose of the list's use as a filter: IncludeIds()
    // gets it in the constructor and again in GetKindLookUp(), so a new kind has to be added in
    // this one place.
    static const QList<qint32> kinds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23, 24};
    return kinds;
}

// ------------------------------------------------------------------ TDM_CustomDatRadiators

TDM_CustomDatRadiators::TDM_CustomDatRadiators(QObject *owner) : TDM_CustomDatForGraphItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRadiators"));
    // The kinds of default radiators: the radiator types the catalogue's selections offer.
    // The types come from the radiator catalogue module, reached when they are first asked for.
    auto *kinds = new TSubLookUp(this);
    kinds->setObjectName(QStringLiteral("SLUp_DefItemsTyp"));
    kinds->IncludeIds(DefaultItemKinds());
    SLUp_DefItemsTyp = kinds;
    // The table must exist before CreateItemFields(), which hands it the temperature fields and
    // builds the room record on it.
    TD_RadInRoom = new TRoomEntriesTable(TRoomEntryKind::Radiators, this);
    Cat_LabelStyles->SetCaption(QStringLiteral("Heizkörper"));
    Cat_LabelStyles->setProperty("FileName", QStringLiteral("Grzejniki_Dane.lab"));
    Cat_LabelStylesInsidePart = NewLabelStyleCat(this, "Cat_LabelStylesInsidePart", QStringLiteral("Etikett am Heizkörper"),
                                                 QStringLiteral("Grzejniki_Dolna_Etykieta_Dane.lab"));
    Cat_LabelStylesTopPart = NewLabelStyleCat(this, "Cat_LabelStylesTopPart", QStringLiteral("Etikett über dem Heizkörper"),
                                              QStringLiteral("Grzejniki_Gorna_Etykieta_Dane.lab"));
    Cat_LabelStylesPlan = NewLabelStyleCat(this, "Cat_LabelStylesPlan",
                                           QStringLiteral("Etikett des Heizkörpers im Grundriss"),
                                           QStringLiteral("Grzejniki_Rzut_Etykieta_Dane.lab"));
    for (TCustomCat *cat : {Cat_LabelStylesInsidePart, Cat_LabelStylesTopPart, Cat_LabelStylesPlan})
        SetupLabelStyles(cat);
    // The order of these five calls matters. CreateItemFields() also builds the room record and
    // the default-item fields, and the later steps use pointers such as PF_NeedSelection_EXT,
    // PF_DConn and PF_DefLmax without testing them. A field that needs a pick list, a cell style
    // or a change handler must therefore be created in one of the first two calls.
    CreateItemFields();
    CreateRemainingItemFields();
    InstallPickLists();
    InstallCellStyles();
    InstallChangeHandlers();

    // Actions need the gui application (the catalogue generator runs without one).
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        act_AutRadiatorConnection = new QAction(QStringLiteral("Den Heizkörper mit dem Leitungsnetz verbinden."), this);
        act_AutRadiatorConnection->setObjectName(QStringLiteral("act_AutRadiatorConnection"));
        act_AutRadiatorConnection->setToolTip(
            QStringLiteral("Den Heizkörper automatisch mit dem vorhandenen Leitungsnetz verbinden."));
        act_AutRadiatorsCreation = new QAction(QStringLiteral("Heizkörper unter Außenfenstern automatisch erstellen"), this);
        act_AutRadiatorsCreation->setObjectName(QStringLiteral("act_AutRadiatorsCreation"));
        for (QAction *action : {act_AutRadiatorConnection, act_AutRadiatorsCreation})
            action->setProperty("Category", QStringLiteral("Draw"));
    }
    // The creation action starts disabled, until a caller reports a plan that can be edited.
    UpdateActions(false);
    // A project made now (before any New or Open) has its default radiators too.
    SyncDefaultItems();
    // The installer runs last, when the fields and handlers exist. It receives the module as an
    // argument because DM_DatRadiators() does not return this one yet: TDM_DatRadiators sets that
    // pointer after this constructor has ended. An installer assigned later has no effect on a
    // module already built.
    if (const auto &install = WindowsInstaller())
        install(*this);
}

std::function<void(TDM_CustomDatRadiators &module)> &TDM_CustomDatRadiators::WindowsInstaller()
{
    // A static inside the function is created on the first call, so code in another source may
    // assign the installer during static initialisation, whatever the order. The reference is
    // returned so that callers can assign to it.
    static std::function<void(TDM_CustomDatRadiators &module)> installer;
    return installer;
}

void TDM_CustomDatRadiators::UpdateActions(bool canEditActivePlan)
{
    // The two actions are created together or not at all, so testing one pointer covers both.
    // Without a gui application they do not exist and there is nothing to update.
    if (!act_AutRadiatorsCreation)
        return;
    act_AutRadiatorsCreation->setEnabled(canEditActivePlan);
    act_AutRadiatorConnection->setEnabled(false);
}

TDM_CustomDatRadiators::~TDM_CustomDatRadiators()
{
    // The catalogues are children of this module and are deleted in the QObject destructor, which
    // runs after this body. Their contents must be written while they still exist.
    StoreLabelStyleCatalogues();
    R_Data_Room->LinkObjectSilently(nullptr);
}

TPropertyFloatField *TDM_CustomDatRadiators::NewValueField(const char *name, const QString &caption, const char *value,
                                                           const char *units, double min, double max, int decimals,
                                                           TQXDBRecord *record)
{
    // The prefix of the value name decides the kind of field. "R_L" is a result: it is bound to
    // R_L and made read-only. "Beta2" is an entry with three properties: D_Beta2 holds the entered
    // value, Beta2 the effective one used as default, and D_ForBeta2 the typed text. A name passed
    // here must have matching properties in the item class. A null record means R_Item.
    auto *field = new TPropertyFloatField(this);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record ? record : R_Item);
    const QString property = QString::fromLatin1(value);
    if (property.startsWith(QLatin1String("R_"))) {
        field->SetValuePropertyName(property);
        field->SetReadOnly(true);
    } else {
        field->SetValuePropertyName(QStringLiteral("D_") + property);
        field->SetDefaultValuePropertyName(property);
        field->SetFormulaPropertyName(QStringLiteral("D_For") + property);
    }
    // Units are read as UTF-8 and not as Latin-1 like the names, because some of them, such as
    // "°C", hold characters outside ASCII.
    field->SetUnits(QString::fromUtf8(units));
    // An undefined bound is not passed on, which leaves that side of the range open. L-max, for
    // example, has an upper limit of 100 m and no lower one.
    if (!IsUndefinedReal(min))
        field->SetMinValue(min);
    if (!IsUndefinedReal(max))
        field->SetMaxValue(max);
    field->SetNumFp(decimals);
    return field;
}

void TDM_CustomDatRadiators::CreateItemFields()
{
    PF_DSymbol = new TPropertyStringField(this);
    PF_DSymbol->setObjectName(QStringLiteral("PF_DSymbol"));
    PF_DSymbol->SetCaption(QStringLiteral("Symbol"));
    PF_DSymbol->SetRecord(R_Item);
    PF_DSymbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_DSymbol->SetDefaultValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_DSymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                     quint8 &result, bool &useDefaultProc) {
        // Turning the default off replaces the field's built-in check, so CheckSymbolText() calls
        // FieldCheck() itself to keep the ordinary rules. CheckNLText() works without that call
        // and covers the number test on its own.
        useDefaultProc = false;
        result = CheckSymbolText(field, text, strict, showErrMsg);
    };

    PF_DNL = NewValueField("PF_DNL", QStringLiteral("n/L"), "NL", "el./m", 1, UndefReal, 2);
    PF_DNL->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                 quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = CheckNLText(field, text, strict, showErrMsg);
    };
    // Shown and edited alike, so that the room table shows it too; taken back it leaves the size to
    // the program.
    PF_DNL->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatRadiatorCustom *radiator = CurrentRadiator();
        if (radiator && radiator->GetShowData() && IsBlankText(radiator->GetD_ForNL())) {
            text = LoadNumberedText(KTextCalculatedShort);
            useDefaultProc = false;
        }
    };
    PF_DNL->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        useDefaultProc = !IsCalculatedSizeText(text);
        // Clearing the field in place of storing the word keeps "Ber." out of the entered text. A
        // blank D_ForNL is what the get-text handler above tests, so the cell goes on showing
        // "Ber.".
        if (!useDefaultProc)
            sender->Clear();
    };
    PF_DQpr = NewValueField("PF_DQpr", QStringLiteral("!^F!~!-pr."), "Qpr", "%", 0.1, 100, 1);
    PF_DBeta2 = NewValueField("PF_DBeta2", QStringLiteral("Sta."), "Beta2", "", 1.0, 1.1, 2);
    PF_DBeta4 = NewValueField("PF_DBeta4", QStringLiteral("Abd."), "Beta4", "", 1.0, 1.4, 2);
    PF_DLmax = NewValueField("PF_DLmax", QStringLiteral("L!-max"), "Lmax", "m", UndefReal, 100, 2);
    PF_DLmax->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                   quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = CheckLmaxText(field, text, strict, showErrMsg);
    };
    PF_DLmax->OnGetText = [this](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        const TDatRadiatorCustom *radiator = CurrentRadiator();
        // While the cell is being edited the plain entry stays visible; the word replaces it only
        // for display.
        if (!displayText || !radiator)
            return;
        // Two cases count: the word typed in capitals, and an effective limit of 0. The second
        // also catches a blank entry whose default is 0, since GetLmax() gives the effective
        // value.
        const bool shortage = radiator->GetD_ForLmax().trimmed() == ShortageText().toUpper() || radiator->GetLmax() == 0;
        if (shortage) {
            text = ShortageText();
            useDefaultProc = false;
        }
    };
    PF_DBeta1Pipe = NewValueField("PF_DBeta1Pipe", QStringLiteral("!^b"), "Beta1Pipe", "", 0.05, 0.95, 2);
    InstallCalculatedBeta1Pipe(PF_DBeta1Pipe);

    PF_Conn = new TPropertyLookUpField(this);
    PF_Conn->setObjectName(QStringLiteral("PF_Conn"));
    PF_Conn->SetCaption(QStringLiteral("Anschluss"));
    PF_Conn->SetRecord(R_Item);
    PF_Conn->SetValuePropertyName(QStringLiteral("D_Conn"));
    PF_Conn->SetDefaultValuePropertyName(QStringLiteral("Conn"));
    // The look-up is fetched once, while the module is built. The catalogue module has to exist by
    // then, or this field and PF_DConn, which copies the look-up from here, stay without a list.
    if (TDM_CatRadiators *catalogue = DM_CatRadiators())
        PF_Conn->SetLookUp(catalogue->LUp_ConnTypes);
    PF_Conn->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                  quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = CheckConnText(field, text, strict, showErrMsg);
    };

    // This field is built by hand because NewValueField() would also bind a formula property. The
    // level has just an entered and an effective value, and may be negative down to -1000 m.
    PF_FRLevel0 = new TPropertyFloatField(this);
    PF_FRLevel0->setObjectName(QStringLiteral("PF_FRLevel0"));
    PF_FRLevel0->SetCaption(QStringLiteral("Poz."));
    PF_FRLevel0->SetRecord(R_Item);
    PF_FRLevel0->SetValuePropertyName(QStringLiteral("D_FRLevel0"));
    PF_FRLevel0->SetDefaultValuePropertyName(QStringLiteral("FRLevel0"));
    PF_FRLevel0->SetUnits(QStringLiteral("m"));
    PF_FRLevel0->SetMinValue(-1000);
    PF_FRLevel0->SetMaxValue(1000);
    PF_FRLevel0->SetNumFp(2);
    PF_FRLevel0->SetRequired(false);

    PF_DRoomSymbol = new TPropertyStringField(this);
    PF_DRoomSymbol->setObjectName(QStringLiteral("PF_DRoomSymbol"));
    PF_DRoomSymbol->SetCaption(QStringLiteral("Pom."));
    PF_DRoomSymbol->SetRecord(R_Item);
    PF_DRoomSymbol->SetValuePropertyName(QStringLiteral("D_RoomDisplaySymbol"));
    PF_DRoomSymbol->SetDefaultValuePropertyName(QStringLiteral("RoomDisplaySymbol"));
    PF_DRoomSymbol->OnGetText = [](TCustomQXField *field, QString &text, bool displayText, bool &useDefaultProc) {
        useDefaultProc = true;
        auto *own = static_cast<TPropertyStringField *>(field);
        // The radiator's own entry is tested, not the shown text, because the default property
        // would supply the room in effect. A blank entry thus reads "Auto." in the table. The cast
        // holds because this handler is set on a string field.
        if (displayText && IsBlankText(own->GetOwnAsString())) {
            text = QStringLiteral("Auto.");
            useDefaultProc = false;
        }
    };

    PF_DTs = NewValueField("PF_DTs", QStringLiteral("!^q!~!-s"), "TsPrim", "°C", 25, 150, 1);
    PF_DdT = NewValueField("PF_DdT", QStringLiteral("!^Dq!~!="), "dTPrim", "K", 5, 99.9, 1);
    PF_DdT->SetFormulaPropertyName(QStringLiteral("D_FordTPrim"));
    // Room radiators show the temperatures the design takes and refuse entries in the room table.
    for (TPropertyFloatField *primary : {PF_DTs, PF_DdT})
        primary->OnGetText = [this, primary](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
            useDefaultProc = true;
            const TDatRadiatorCustom *radiator = CurrentRadiator();
            if (!radiator || !radiator->PrimaryFromSettings())
                return;
            // The effective temperatures replace whatever was entered. displayText is not asked,
            // so the editing text is the same as the displayed one. The decimals come from the
            // field itself, and an undefined value gives an empty cell.
            const double value = primary == PF_DTs ? radiator->GetTsPrim() : radiator->GetdTPrim();
            text = IsUndefinedReal(value) ? QString() : FormatReal(0, primary->NumFp(), value);
            useDefaultProc = false;
        };
    TD_RadInRoom->SetSettingsFields({PF_DTs, PF_DdT});
    PF_DLconnPipe = NewValueField("PF_DLconnPipe", QStringLiteral("L!-conn!+"), "LConnPipe", "m", UndefReal, UndefReal, 2);
    PF_RQp = NewValueField("PF_RQp", QStringLiteral("!^F!~!-p"), "R_Q", "W", UndefReal, UndefReal, 0);
    PF_RQr = NewValueField("PF_RQr", QStringLiteral("!^F!~!-r"), "R_Qr", "W", UndefReal, UndefReal, 0);
    // The value is computed on request and belongs to no property of the radiator, hence an event
    // field. It follows R_Q and R_Qr without being stored or reset separately.
    PF_RQdef = new TEventFloatField(this);
    PF_RQdef->setObjectName(QStringLiteral("PF_RQdef"));
    PF_RQdef->SetCaption(QStringLiteral("!^F!~!-def"));
    PF_RQdef->SetRecord(R_Item);
    PF_RQdef->SetUnits(QStringLiteral("W"));
    PF_RQdef->SetReadOnly(true);
    PF_RQdef->OnGetValue = [this](TCustomQXField *, double &value) {
        const TDatRadiatorCustom *radiator = CurrentRadiator();
        value = radiator ? Deficit(*radiator) : UndefReal;
    };
    PF_RL = NewValueField("PF_RL", QStringLiteral("L"), "R_L", "m", UndefReal, UndefReal, 3);
    PF_RH = NewValueField("PF_RH", QStringLiteral("H"), "R_H", "m", UndefReal, UndefReal, 3);
    PF_RG = NewValueField("PF_RG", QStringLiteral("G"), "R_G", "m", UndefReal, UndefReal, 3);

    PF_DTyp = new TPropertyLookUpField(this);
    PF_DTyp->setObjectName(QStringLiteral("PF_DTyp"));
    PF_DTyp->SetCaption(QStringLiteral("Typ"));
    PF_DTyp->SetRecord(R_Item);
    PF_DTyp->SetValuePropertyName(QStringLiteral("Typ"));
    PF_DTyp->SetReadOnly(true);
    if (TDM_CatRadiators *catalogue = DM_CatRadiators())
        PF_DTyp->SetLookUp(catalogue->LUp_Types);
    PF_DState = new TPropertyLookUpField(this);
    PF_DState->setObjectName(QStringLiteral("PF_DState"));
    PF_DState->SetCaption(QStringLiteral("Zustand"));
    PF_DState->SetRecord(R_Item);
    PF_DState->SetValuePropertyName(QStringLiteral("D_State"));
    PF_DState->SetDefaultValuePropertyName(QStringLiteral("State"));
    if (TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon())
        PF_DState->SetLookUp(settings->LUp_ItemState);
    const auto resultText = [this](const char *name, const QString &caption, const char *value) {
        return NewReadOnlyText(this, R_Item, name, caption, value);
    };
    PF_RDisplaySymbol = resultText("PF_RDisplaySymbol", QStringLiteral("Symbol"), "R_DisplaySymbol");
    PF_RNit = new TPropertyIntegerField(this);
    PF_RNit->setObjectName(QStringLiteral("PF_RNit"));
    PF_RNit->SetCaption(QStringLiteral("n!-it!="));
    PF_RNit->SetRecord(R_Item);
    PF_RNit->SetValuePropertyName(QStringLiteral("R_Nit"));
    PF_RNit->SetUnits(QStringLiteral("el."));
    PF_RNit->SetReadOnly(true);
    PF_RCatSymbol = resultText("PF_RCatSymbol", QStringLiteral("Bestellnummer"), "R_CatSymbol");
    PF_RTs = NewValueField("PF_RTs", QStringLiteral("!^q!~!-s,r!="), "R_TsPrim", "°C", 25, 150, 2);
    PF_RdT = NewValueField("PF_RdT", QStringLiteral("!^Dq!~!-r!="), "R_dTPrim", "K", UndefReal, UndefReal, 2);
    PF_RM = NewValueField("PF_RM", QStringLiteral("M"), "R_MPrim", "kg/s", UndefReal, UndefReal, 5);
    PF_DRemarks = new TPropertyStringField(this);
    PF_DRemarks->setObjectName(QStringLiteral("PF_DRemarks"));
    PF_DRemarks->SetCaption(QStringLiteral("Bemerkungen"));
    PF_DRemarks->SetRecord(R_Item);
    PF_DRemarks->SetValuePropertyName(QStringLiteral("D_Remarks"));
    PF_DRemarks->SetDefaultValuePropertyName(QStringLiteral("Remarks"));
    PF_DRemarks->SetRequired(false);
    InstallItemCellPainter();
    // These two calls come after the item fields because they build on them: the room record wraps
    // the fields as columns and copies the look-up and check of PF_Conn, and the default-item
    // fields copy the check of PF_DLmax.
    CreateRoomRecord();
    CreateDefaultItemFields();
}

void TDM_CustomDatRadiators::CreateRemainingItemFields()
{
    const auto readOnlyText = [this](const char *name, const QString &caption, const char *value) {
        TPropertyStringField *field = NewReadOnlyText(this, R_Item, name, caption, value);
        field->SetRequired(false);
        return field;
    };
    // Creates a read-only mark for a limit or the output. The mark's look-up comes from a service,
    // and if it is missing the field is still created, just without a list.
    const auto rating = [this](const char *name, const QString &caption, const char *value, const char *lookUp) {
        auto *field = new TPropertyLookUpField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetRecord(R_Item);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetUnits(QStringLiteral("OK"));
        field->SetReadOnly(true);
        field->SetRequired(false);
        if (TCustomLookUp *marks = SystemLookUp(lookUp))
            field->SetLookUp(marks);
        return field;
    };
    PF_ShowData = new TPropertyBooleanField(this);
    PF_ShowData->setObjectName(QStringLiteral("PF_ShowData"));
    PF_ShowData->SetRecord(R_Item);
    PF_ShowData->SetValuePropertyName(QStringLiteral("ShowData"));
    PF_ShowData->SetReadOnly(true);
    PF_ShowData->SetStoreEnabled(false);

    PF_ConnectionSystem = new TPropertyLookUpField(this);
    PF_ConnectionSystem->setObjectName(QStringLiteral("PF_ConnectionSystem"));
    PF_ConnectionSystem->SetCaption(QStringLiteral("Anschl."));
    PF_ConnectionSystem->SetRecord(R_Item);
    PF_ConnectionSystem->SetValuePropertyName(QStringLiteral("D_ConnectionSystem"));
    PF_ConnectionSystem->SetDefaultValuePropertyName(QStringLiteral("ConnectionSystem"));
    PF_ConnectionSystem->SetRequired(false);
    if (TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon())
        PF_ConnectionSystem->SetLookUp(settings->LUp_ConnectionSystem);
    PF_ConnectionSystem->SetVisible(false);

    PF_R_Nind = new TPropertyIntegerField(this);
    PF_R_Nind->setObjectName(QStringLiteral("PF_R_Nind"));
    PF_R_Nind->SetRecord(R_Item);
    PF_R_Nind->SetValuePropertyName(QStringLiteral("R_Nind"));
    PF_R_Nind->SetReadOnly(true);
    PF_R_Nind->SetVisible(false);

    PF_LMaxFulfilled = rating("PF_LMaxFulfilled", QStringLiteral("L!-max!+"), "R_LMaxFulfilled", "LUp_HiLo");
    PF_HMaxFulfilled = rating("PF_HMaxFulfilled", QStringLiteral("H!-max!+"), "R_HMaxFulfilled", "LUp_HiLo");
    PF_PowerSuccess = rating("PF_PowerSuccess", QStringLiteral("!^F!~!="), "R_PowerSuccess", "LUp_HiLo2");
    PF_PowerSuccess->SetStoreEnabled(false);
    PF_DProducer = readOnlyText("PF_DProducer", QStringLiteral("Hersteller"), "ProducerDisplaySymbol");
    PF_DDescription = readOnlyText("PF_DDescription", QStringLiteral("Beschreibung"), "Description");
    PF_NLStr = readOnlyText("PF_NLStr", QString::fromUtf8("Heizkörpergröße"), "NLStr");
    // The move/scale key exists only while blocks are edited.
    if (InBlockEditingMode()) {
        // The mode is read once, while the module is built, so switching to block editing later
        // does not add the field. Code that uses PF_MoveScaleIdStr has to allow for its absence.
        PF_MoveScaleIdStr = readOnlyText("PF_MoveScaleIdStr", QStringLiteral("Kennung Move/Scale"), "MoveScaleIdStr");
        PF_MoveScaleIdStr->SetVisible(false);
    }

    // The design switches of the room rows show the shell's pick lists.
    if (TCustomLookUp *check = SystemLookUp("LUp_Check"))
        PF_NeedSelection->SetLookUp(check);
    if (TCustomLookUp *check = SystemLookUp("LUp_CheckExtGreenShort"))
        PF_NeedSelection_EXT->SetLookUp(check);
}

void TDM_CustomDatRadiators::InstallPickLists()
{
    TDM_CatRadiators *catalogue = DM_CatRadiators();
    if (catalogue) {
        const auto pickList = [](TCustomQXField *field, TCustomLookUp *lookUp) {
            field->SetLookUp(lookUp);
            // The list hands back the entry's identifying string as the field's text, so a picked
            // value then takes the same route as a typed one.
            field->SetLookUpReturnStr(TReturnStr::rsIdStr);
        };
        pickList(PF_DQpr, catalogue->LUp_Qpr);
        pickList(PF_DBeta2, catalogue->LUp_Beta2Def);
        pickList(PF_DefBeta2, catalogue->LUp_Beta2Def);
        pickList(PF_DLmax, catalogue->LUp_Lmax);
        pickList(PF_DefLmax, catalogue->LUp_Lmax);
        // The default radiator of a kind is a model of the radiator catalogue, of that kind.
        PF_DefSymbol->SetCat(catalogue->Cat());
        // F1 on the symbol opens the radiator catalogue (no help handler of its own).
        PF_DSymbol->SetCat(catalogue->Cat());
        PF_DSymbol->OnHelp = nullptr;
    }
    // The models of the current radiator's type.
    PF_DSymbol->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text, int,
                                    int, int, int) {
        // The catalogue module is asked for again whenever the list opens. The pull-down therefore
        // also works if that module was created after this one, and does nothing while there is
        // none.
        TDM_CatRadiators *radiators = DM_CatRadiators();
        if (!radiators)
            return;
        const TDatRadiatorCustom *radiator = CurrentRadiator();
        // Without a current radiator the type is passed as undefined, and the catalogue module
        // decides what to offer.
        radiators->RadiatorSymbolPullDown(control, radiator ? radiator->GetTyp() : UndefInt, setText, text);
    };
    // The sizes of the current model, after "Auswahl der Größe" (the program chooses).
    PF_DNL->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &, int, int,
                                int, int) {
        TDM_CatRadiators *radiators = DM_CatRadiators();
        const TDatRadiatorCustom *radiator = CurrentRadiator();
        if (!radiators || !radiator)
            return;
        // setText is captured by value, so the list may answer after this handler has returned.
        // The callback's second argument is the chosen size, and it goes to the field as text, as
        // if typed. The model is named by the symbol in effect, which may be a default and not an
        // entry.
        radiators->SizePullDown(
            control, true,
            [setText](QObject *, const QString &chosen, const QString &) {
                if (setText)
                    setText(chosen);
            },
            radiator->GetDisplaySymbol());
    };
    // The connection list offers the variants of the current model (all without a model).
    for (TPropertyLookUpField *connection : {PF_Conn, PF_DConn}) {
        // The entry's identifying string is returned because CheckConnText() looks the text up
        // with FindItemByIdStr().
        connection->SetLookUpReturnStr(TReturnStr::rsIdStr);
        connection->OnBeforePullDown = [this](TCustomQXField *, const QString &) {
            TDM_CatRadiators *radiators = DM_CatRadiators();
            if (!radiators)
                return;
            const TCatRadiatorItem0 *model = ModelOf(CurrentRadiator());
            // PF_Conn and PF_DConn share one look-up, and the entries enabled for the last
            // radiator would remain in it. They are therefore set anew before the list opens. The
            // second argument is true when there is no model and so lifts the restriction.
            radiators->EnableConnVariants(model, model == nullptr);
        };
        // Nothing shows (text or glyph) for a radiator that shows no data or has no connection.
        connection->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
            useDefaultProc = true;
            const TDatRadiatorCustom *radiator = CurrentRadiator();
            if (radiator && !ShowsConnection(*radiator)) {
                text.clear();
                useDefaultProc = false;
            }
        };
        connection->OnGetGlyph = [this](TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
            const TDatRadiatorCustom *radiator = CurrentRadiator();
            // Text and glyph are suppressed under the same condition, so a cell cannot show an
            // icon without its text. The id -1 goes with the missing glyph.
            if (radiator && !ShowsConnection(*radiator)) {
                glyph = nullptr;
                id = -1;
                useDefaultProc = false;
            }
        };
    }
}

void TDM_CustomDatRadiators::StyleEntryCell(TCustomQXField *field, QChar &style)
{
    // The order of the tests sets the priority: the n/L cell of a series model and the level of a
    // radiator without a plan object get their own style even when they are empty. Only after that
    // does an empty cell get the style for empty ones.
    const TDatRadiatorCustom *radiator = CurrentRadiator();
    if (field == PF_DNL && IsSeries(ModelOf(radiator)))
        style = QChar(KStyleSeriesSize);
    else if (field == PF_FRLevel0 && radiator && radiator->HasNoPlanObject())
        style = QChar(KStyleSeriesSize);
    else if (field->IsEmpty())
        style = QChar(KStyleEmpty);
    // A radiator that shows data but is left out of the selection is greyed. The reset in the
    // other branch is needed because one field object draws the cell in each row: without it the
    // grey of one row would carry over to the next.
    if (radiator && radiator->GetShowData() && !radiator->GetNeedSelection())
        SetCellColour(field, StyleColor(QStringLiteral("St_Grayed")));
    else
        field->ResetBackGroundColor();
}

void TDM_CustomDatRadiators::InstallCellStyles()
{
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DSymbol, PF_DNL, PF_DQpr, PF_DBeta2, PF_DBeta4, PF_DLmax, PF_DBeta1Pipe, PF_Conn, PF_FRLevel0,
             PF_DRoomSymbol, PF_DTs, PF_DdT, PF_DState, PF_DLconnPipe, PF_DRemarks, PF_DConn, PF_DHasTV})
        field->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) { StyleEntryCell(sender, style); };

    // Results: the length and height marked by their limits, the output by its rating.
    const auto mark = [this](TPropertyFloatField *field, qint32 (TDatRadiatorCustom::*rating)() const, bool lowToo) {
        // The rating method is passed as a member pointer and called for whichever radiator is
        // current when the cell is drawn. 255 stands for "no rating" and is also the answer
        // without a radiator.
        const auto value = [this, rating]() {
            const TDatRadiatorCustom *radiator = CurrentRadiator();
            return radiator ? (radiator->*rating)() : qint32(255);
        };
        field->SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
        field->OnGetGlyph = [value](TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
            const qint32 v = value();
            glyph = TDM_CustomDatUFRadiators::RatingGlyph(v);
            // A rating without a glyph gets the id -1, so that id and picture agree.
            id = glyph ? v : -1;
            useDefaultProc = false;
        };
        field->OnGetTabCellStyle = [value, lowToo](TCustomQXField *sender, QChar &) {
            // Rating 2 means too high and 1 too low. On PF_RL a 2 gives the colour St_SizeTooHi
            // and a 1 is ignored, because lowToo is false. On PF_RQr a 2 gives St_QTooHi and a 1
            // gives St_QTooLow. Other values, such as 0 and 255, remove a colour left by the row
            // drawn before.
            const qint32 v = value();
            if (v == 2)
                SetCellColour(sender, StyleColor(QString::fromLatin1(lowToo ? "St_QTooHi" : "St_SizeTooHi")));
            else if (v == 1 && lowToo)
                SetCellColour(sender, StyleColor(QStringLiteral("St_QTooLow")));
            else
                sender->ResetBackGroundColor();
        };
    };
    mark(PF_RL, &TDatRadiatorCustom::GetR_LMaxFulfilled, false);
    mark(PF_RH, &TDatRadiatorCustom::GetR_HMaxFulfilled, false);
    mark(PF_RQr, &TDatRadiatorCustom::GetR_PowerSuccess, true);
}

void TDM_CustomDatRadiators::CreateDefaultItemFields()
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    PF_DefBeta2 = NewValueField("PF_DefBeta2", QStringLiteral("Stndo"), "Beta2", "", 1.0, 1.1, 2, R_DefItemsTyp);
    PF_DefBeta4 = NewValueField("PF_DefBeta4", QStringLiteral("Abd."), "Beta4", "", 1.0, 1.4, 2, R_DefItemsTyp);
    PF_DefLmax = NewValueField("PF_DefLmax", QStringLiteral("L!-max"), "Lmax", "m", UndefReal, 100, 2, R_DefItemsTyp);
    // The check can be shared because it works on the field it is passed and does not ask for the
    // current radiator. The shortage word is therefore accepted for a default too.
    PF_DefLmax->OnCheckText = PF_DLmax->OnCheckText;
    PF_DefBeta1Pipe =
        NewValueField("PF_DefBeta1Pipe", QStringLiteral("!^b"), "Beta1Pipe", "", 0.05, 0.95, 2, R_DefItemsTyp);
    InstallCalculatedBeta1Pipe(PF_DefBeta1Pipe);
    PF_DefConnectionSystem = new TPropertyLookUpField(this);
    PF_DefConnectionSystem->setObjectName(QStringLiteral("PF_DefConnectionSystem"));
    PF_DefConnectionSystem->SetCaption(QStringLiteral("Anschl."));
    PF_DefConnectionSystem->SetRecord(R_DefItemsTyp);
    PF_DefConnectionSystem->SetValuePropertyName(QStringLiteral("D_ConnectionSystem"));
    PF_DefConnectionSystem->SetDefaultValuePropertyName(QStringLiteral("ConnectionSystem"));
    if (settings)
        PF_DefConnectionSystem->SetLookUp(settings->LUp_ConnectionSystem);
    PF_DefDdT = NewValueField("PF_DefDdT", QStringLiteral("!^Dq!~!="), "dTPrim", "K", 5, 99.9, 1, R_DefItemsTyp);
    PF_DefDdT->SetFormulaPropertyName(QStringLiteral("D_FordTPrim"));
    PF_DefState = new TPropertyLookUpField(this);
    PF_DefState->setObjectName(QStringLiteral("PF_DefState"));
    PF_DefState->SetCaption(QStringLiteral("Zustand"));
    PF_DefState->SetRecord(R_DefItemsTyp);
    PF_DefState->SetValuePropertyName(QStringLiteral("D_State"));
    PF_DefState->SetDefaultValuePropertyName(QStringLiteral("State"));
    if (settings)
        PF_DefState->SetLookUp(settings->LUp_ItemState);
    const auto text = [this](const char *name, const QString &caption, const char *value, const char *fallback) {
        auto *field = new TPropertyStringField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->SetCaption(caption);
        field->SetRecord(R_DefItemsTyp);
        field->SetValuePropertyName(QString::fromLatin1(value));
        // A fallback property marks a text the user may enter. Without one, as for the producer
        // and the description, the field just reports and is made read-only.
        if (fallback)
            field->SetDefaultValuePropertyName(QString::fromLatin1(fallback));
        else
            field->SetReadOnly(true);
        field->SetRequired(false);
        return field;
    };
    PF_DefRemarks = text("PF_DefRemarks", QStringLiteral("Bemerkungen"), "D_Remarks", "Remarks");
    PF_DefProducer = text("PF_DefProducer", QStringLiteral("Hersteller"), "ProducerDisplaySymbol", nullptr);
    PF_DefDescription = text("PF_DefDescription", QStringLiteral("Beschreibung"), "Description", nullptr);
    // A blank default leaves the value to the settings; a changed one reaches every radiator that takes
    // it, so the settings are checked again.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DefBeta2, PF_DefBeta4, PF_DefLmax, PF_DefBeta1Pipe, PF_DefConnectionSystem, PF_DefDdT, PF_DefState,
             PF_DefRemarks}) {
        field->SetRequired(false);
        // The settings module is looked up when the change happens, so a default may also be
        // edited while that module does not exist; the check is then skipped.
        field->OnChange = [](TCustomQXField *) {
            if (TDM_DatRadiatorsCommon *common = DM_DatRadiatorsCommon())
                common->RecheckPage();
        };
    }
}

void TDM_CustomDatRadiators::InstallCalculatedBeta1Pipe(TPropertyFloatField *field)
{
    // -1 lies outside the range of 0.05 to 0.95 given to both Beta1Pipe fields, so it cannot be
    // confused with an ordinary entry. The ordinary check is passed in as a callback. One function
    // serves both fields, so the item's field and the default's behave alike.
    ShowMinusOneAsCalculated(field, KTextCalculatedShort,
                             [this](TCustomQXField *sender, const QString &text, bool strict, bool showErrMsg) {
                                 return FieldCheck(sender, text, strict, showErrMsg);
                             });
}

void TDM_CustomDatRadiators::AddRoomColumns(std::initializer_list<TCustomQXField *> fields)
{
    for (TCustomQXField *field : fields) {
        // Column widths in characters: texts and remarks wider than numbers.
        if (field->TabDisplayLength() <= 0)
            field->SetTabDisplayLength(field == PF_DRemarks ? 20 : field == PF_RCatSymbol ? 13 : field == PF_DSymbol ? 9 : 7);
        // The column wraps the existing item field and does not copy it, so its texts, checks and
        // colours also apply in the room table. The name replaces the first three characters:
        // "PF_DNL" becomes "PFC_DNL". A field added here needs the "PF_" prefix for this to work.
        // A width set beforehand is kept.
        auto *container = new TQXFieldContainer(this);
        container->setObjectName(QStringLiteral("PFC_") + field->objectName().mid(3));
        container->SetQXField(field);
        container->SetRecord(R_Data_Room);
    }
}

void TDM_CustomDatRadiators::CreateRoomRecord()
{
    R_Data_Room = NewReceiversRoomRecord(this, R_Item, TD_RadInRoom, PF_NeedSelection);
    PF_NeedSelection_EXT = NewNeedSelectionExtField(this, R_Data_Room);
    // The column shows its whole caption.
    PF_NeedSelection_EXT->SetTabDisplayLength(8);

    AddRoomColumns({PF_DTyp, PF_DSymbol, PF_DNL, PF_DQpr, PF_DBeta2, PF_DBeta4, PF_DLconnPipe, PF_DLmax});

    // The connection column is a second field on the same properties as PF_Conn, not a wrapper
    // around it. Look-up and check are copied from PF_Conn at this moment, so PF_Conn must be
    // complete by now, and a handler changed there later does not reach this field. Style, list
    // and change handlers are installed on both.
    PF_DConn = new TPropertyLookUpField(this);
    PF_DConn->setObjectName(QStringLiteral("PF_DConn"));
    PF_DConn->SetCaption(QStringLiteral("Anschl."));
    PF_DConn->SetRecord(R_Data_Room);
    PF_DConn->SetTabDisplayLength(7);
    PF_DConn->SetValuePropertyName(QStringLiteral("D_Conn"));
    PF_DConn->SetDefaultValuePropertyName(QStringLiteral("Conn"));
    PF_DConn->SetLookUp(PF_Conn->LookUp());
    PF_DConn->OnCheckText = PF_Conn->OnCheckText;
    // A three-state entry: -128 (not entered) shows the radiator's effective flag.
    PF_DHasTV = new TPropertyBooleanExtField(this);
    PF_DHasTV->setObjectName(QStringLiteral("PF_DHasTV"));
    PF_DHasTV->SetCaption(QStringLiteral("T.V."));
    PF_DHasTV->SetRecord(R_Data_Room);
    PF_DHasTV->SetTabDisplayLength(4);
    PF_DHasTV->SetValuePropertyName(QStringLiteral("D_HasTV"));
    PF_DHasTV->SetDefaultValuePropertyName(QStringLiteral("HasTV"));
    PF_DHasTV->SetDefaultValue(-128);
    if (TDM_CatRadiators *catalogue = DM_CatRadiators())
        PF_DHasTV->SetLookUp(catalogue->LUp_TVCheck);

    AddRoomColumns({PF_DState, PF_DTs, PF_DdT, PF_RDisplaySymbol, PF_RNit, PF_RL, PF_RH, PF_RG, PF_RCatSymbol, PF_RQp,
                    PF_RQr, PF_RQdef, PF_RTs, PF_RdT, PF_RM, PF_DRemarks});
}

const TStreamClass *TDM_CustomDatRadiators::GetDefaultItemClass() const { return &TDatRadiator::StaticClass(); }

TCustomLookUp *TDM_CustomDatRadiators::GetKindLookUp() const
{
    // The source list is linked on the first call that finds the catalogue module. The ids are
    // then included again, since the constructor gave them while no source was linked. As long as
    // the module is missing, the look-up is returned without a source and the next call tries
    // again.
    if (!SLUp_DefItemsTyp->LookUp())
        if (TDM_CatRadiators *catalogue = DM_CatRadiators()) {
            SLUp_DefItemsTyp->SetLookUp(catalogue->LUp_Types);
            SLUp_DefItemsTyp->IncludeIds(DefaultItemKinds());
        }
    return SLUp_DefItemsTyp;
}

void TDM_CustomDatRadiators::ResetItemsTable()
{
    TDM_CustomDatForGraphItem::ResetItemsTable();
    // After the items table is reset the room record must not go on pointing at a radiator from
    // before, so it is unlinked and then the table's views are reset.
    R_Data_Room->LinkObjectSilently(nullptr);
    TD_RadInRoom->ResetViews();
}

void TDM_CustomDatRadiators::CheckCurrentItem()
{
    TDatRadiatorCustom *radiator = CurrentRadiator();
    if (!radiator)
        return;
    // The flag and the counts are required by CheckData() but are not evaluated here. The call is
    // made for its side effects on the radiator and its messages.
    bool ok = true;
    TCheckCounts counts;
    radiator->CheckData(ok, counts);
}

void TDM_CustomDatRadiators::InstallChangeHandlers()
{
    // Entries the design depends on recalculate the radiator's room; the others are checked.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DSymbol, PF_DNL, PF_DQpr, PF_DBeta2, PF_DBeta4, PF_DLmax, PF_DBeta1Pipe, PF_Conn, PF_DTs, PF_DdT,
             PF_DState, PF_DLconnPipe, PF_DConn, PF_DHasTV, PF_NeedSelection, PF_NeedSelection_EXT})
        field->OnChange = [this](TCustomQXField *sender) { OnChangeCalcCurrentItem(sender); };
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_DRoomSymbol, PF_DRemarks})
        field->OnChange = [this](TCustomQXField *sender) { OnChangeCheckCurrentItem(sender); };
}

void TDM_CustomDatRadiators::OnChangeCalcCurrentItem(TCustomQXField *) { CalcCurrentItem(); }

void TDM_CustomDatRadiators::OnChangeCheckCurrentItem(TCustomQXField *) { CheckCurrentItem(); }

TDatRadiatorCustom *TDM_CustomDatRadiators::CurrentRadiator() const
{
    // R_Item may be linked to nothing or to an object of another class, and both give nullptr.
    // Handlers have to test the result before using it.
    return dynamic_cast<TDatRadiatorCustom *>(R_Item->LinkedObject());
}

bool TDM_CustomDatRadiators::RegulatesExisting() const
{
    // A missing document, a missing settings part or one of another class counts as "no". The
    // stricter rules for symbol and n/L therefore apply only when the project says so explicitly.
    const TDM_Dat *document = DM_Dat();
    const auto *settings = document ? dynamic_cast<TDM_DatCOCommon *>(document->PartAt(TProjectPartPlace::COCommon)) : nullptr;
    return settings && settings->IsRegulateExisting();
}

double TDM_CustomDatRadiators::Deficit(const TDatRadiatorCustom &radiator)
{
    const double q = radiator.GetR_Q();
    const double qr = radiator.GetR_Qr();
    // The result is positive when output is lacking: with R_Q 1200 W and R_Qr 1000 W it is 200 W,
    // and with 1300 W reached it is -100 W, a surplus. If either value is undefined there is no
    // difference to show.
    return IsUndefinedReal(q) || IsUndefinedReal(qr) ? UndefReal : q - qr;
}

quint8 TDM_CustomDatRadiators::Refuse(qint32 number, const QVariantList &args, bool showErrMsg)
{
    // The message has to be stored before FailCheckResult(), which is given nothing but the
    // display flag. The returned code tells the field that the text of the refusal lies in the
    // last check result.
    LastCheckResult().SetMessage(vkString, number, args);
    FailCheckResult(showErrMsg);
    return ckCustomMessage;
}

quint8 TDM_CustomDatRadiators::FieldCheck(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    // 0 means accepted, here and in the check functions below. A null field has no rules to break
    // and is accepted.
    return field ? field->CheckTextByType(text, strict, showErrMsg) : 0;
}

quint8 TDM_CustomDatRadiators::CheckNLText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    TDatRadiatorCustom *radiator = CurrentRadiator();
    if (!radiator)
        return 0;
    TCatRadiatorItem0 *model = ModelOf(radiator);
    const bool series = IsSeries(model);
    // The word for a calculated size is treated as blank. The comparison with "0" is textual, so
    // "0" leaves the size to the program, while "0.0" goes on to be evaluated as a number. For a
    // series the entry is not examined, because its size does not come from n/L.
    const QString trimmed = IsCalculatedSizeText(text) ? QString() : text.trimmed();
    if (!trimmed.isEmpty() && trimmed != QLatin1String("0") && !series) {
        double size = UndefReal;
        if (EvaluateNumberText(text, size) != TNumberEvaluation::neOk) {
            // The code is recorded as well as returned, so that the last check result agrees with
            // the return value.
            LastCheckResult().SetCode(ckInvalidValue);
            return ckInvalidValue;
        }
        if (!IsUndefinedReal(size)) {
            TDM_CatRadiators *catalogue = DM_CatRadiators();
            // The number must be a size of the model in effect, found by its symbol. Without the
            // catalogue module this cannot be confirmed, so the entry is refused. A text that
            // evaluates to an undefined number skips this step.
            if (!catalogue || !catalogue->CheckRadiatorSize(radiator->GetDisplaySymbol(), showErrMsg, size))
                return ckInvalidValue;
        }
    }
    // An existing installation has radiators of known size, so leaving the choice to the program
    // is refused. Blank, "0" and "Ber." all end up here. A series is exempt at this point because
    // CheckSymbolText() refuses it under the same setting.
    if (RegulatesExisting() && !series && (trimmed.isEmpty() || trimmed == QLatin1String("0")))
        return Refuse(KTextNLRequired, {radiator->GetDisplaySymbol()}, showErrMsg);
    return 0;
}

quint8 TDM_CustomDatRadiators::CheckSymbolText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    // The field's own rules come first and their refusal is passed on unchanged. The extra rule
    // matters only when an existing installation is regulated.
    const quint8 own = FieldCheck(field, text, strict, showErrMsg);
    if (own != 0 || !RegulatesExisting())
        return own;
    TCatItem *found = nullptr;
    if (TDM_CatRadiators *catalogue = DM_CatRadiators())
        catalogue->FindRadiatorByDisplaySymbol(text, found);
    // A symbol that finds nothing leaves the pointer null, which does not count as a series, so it
    // is not refused here. A series is refused because it stands for several radiators and does
    // not name the one installed.
    if (IsSeries(dynamic_cast<TCatRadiatorItem0 *>(found)))
        return Refuse(KTextNoSeries, {text.trimmed()}, showErrMsg);
    return 0;
}

quint8 TDM_CustomDatRadiators::CheckConnText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    TCatRadiatorItem0 *model = ModelOf(CurrentRadiator());
    TDM_CatRadiators *catalogue = DM_CatRadiators();
    // Without a text, a model or the catalogue there are no variants to compare with, so the
    // field's ordinary check decides.
    if (IsBlankText(text) || !model || !catalogue)
        return FieldCheck(field, text, strict, showErrMsg);
    // Upper case makes the entry independent of how it was typed. Being a known connection is not
    // enough: the model must also offer it. The message quotes the text as the user wrote it,
    // together with the model's symbol.
    const QString code = text.trimmed().toUpper();
    const TCustomLookUpItem *entry = catalogue->LUp_ConnTypes->FindItemByIdStr(code);
    if (entry && !IsUndefinedInt(entry->GetId()) && model->HasConnVariant(entry->GetId()))
        return 0;
    return Refuse(KTextWrongConn, {text.trimmed(), model->GetDisplaySymbol()}, showErrMsg);
}

quint8 TDM_CustomDatRadiators::CheckLmaxText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    // The word is let through before the number check, which would otherwise have to judge it as a
    // length.
    if (text.trimmed() == ShortageText().toUpper())
        return 0;
    return FieldCheck(field, text, strict, showErrMsg);
}

void TDM_CustomDatRadiators::StoreLabelStyleCatalogues()
{
    const auto &format = ProjectItemServices().LabelStyleFileVerInfo;
    TFileVerInfo *info = format ? format() : nullptr;
    // Without the file's version information nothing is written. The test comes before mkpath(),
    // so in that case no folder is created either.
    if (!info)
        return;
    // The user's catalogue folder: the installed catalogue data are only read.
    const QString folder = UserCatalogueFolder();
    // mkpath() also succeeds when the folder is already there, so this return is taken only if the
    // folder cannot be made.
    if (!QDir().mkpath(folder))
        return;
    for (TCustomCat *cat : {Cat_LabelStylesTopPart, Cat_LabelStylesInsidePart, Cat_LabelStylesPlan})
        cat->StoreToFile(QDir(folder).filePath(cat->property("FileName").toString()), info, true);
}

// ------------------------------------------------------------------ TDM_DatRadiators

TDM_DatRadiators::TDM_DatRadiators(QObject *owner) : TDM_CustomDatRadiators(owner)
{
    // The pointer is set after the base constructor has finished, so code called from there cannot
    // reach this module through DM_DatRadiators(). A second module takes the pointer over, and
    // when it is destroyed the pointer becomes null and does not return to the first.
    GRadiators = this;
    // These two fields are created and wired in the base class and merely hidden here, so their
    // handlers and look-ups stay in place.
    PF_NeedSelection->SetVisible(false);
    PF_DState->SetVisible(false);
}

TDM_DatRadiators::~TDM_DatRadiators() = default;

void TDM_DatRadiators::CalcCurrentItem()
{
    // The whole room is calculated, not the single radiator that was edited. Without the hook an
    // edit is stored but nothing is recalculated.
    if (const auto &calculate = ProjectItemServices().CalcCurrentRoom)
        calculate();
}
