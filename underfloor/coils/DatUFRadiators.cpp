/*
 * Presents underfloor heating coils for editing: it binds a coil's properties to fields, lines
 * those fields up as columns of the room table, checks what is typed and shows the calculated
 * results with colours and glyphs. The constructor first creates the fields on R_Item and then
 * wraps them in containers on R_Data_Room, so a handler works on whichever coil is linked to
 * R_Item at that moment, found through CurrentCoil. Entries go into D_ properties, and the change
 * handlers lead through CalcCurrent to CalcCurrentItem, where the derived class starts the room
 * calculation. Results are read back through read-only fields, largely bound to R_ properties. The
 * catalogue Cat is stored right behind the base's data and has to be read in the same order.
 */
#include "underfloor/coils/DatUFRadiators.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/variables/VarCat.h"
#include "controls/VisualServices.h"
#include "lib/messages/CheckFailure.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "project/items/ProjectItemServices.h"
#include "project/items/RoomEntriesTable.h"
#include "project/parts/DatVar.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXField.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/FieldCatalogue.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <cmath>

namespace {
// Numbers of message texts: this one goes to Refuse together with two values, the next two go
// straight to ErrorBox.
constexpr qint32 KTextApTooLarge = 460557;
constexpr qint32 KTextNoConstruction = 198988;
constexpr qint32 KTextNoPipe = 198989;

// A QPointer turns null by itself when the object is destroyed, so DM_DatUFRadiators never hands
// out a dangling pointer. A second instance would replace the first here.
QPointer<TDM_CustomDatUFRadiators> GCoils;

// Used in both directions: the text handlers show it in place of a value still to be calculated,
// and the check methods compare typed text with it to let it through. Both sides have to use this
// one string, or a cell left as shown would be checked as an ordinary entry.
const QString &CalculatedText()
{
    static const QString text = QStringLiteral("Ber.");
    return text;
}

bool Def(double v) { return !IsUndefinedReal(v); }

// A field's own check by its type.
quint8 StandardCheck(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    // A null field counts as accepted, because 0 is the code for a text without objection.
    return field ? field->CheckTextByType(text, strict, showErrMsg) : 0;
}

// The object name has to start with a three-character prefix such as PF_, since CreateRoomRecord
// cuts off the first three characters to name the column container.
void NameField(TCustomQXField *field, const char *name, const QString &caption, TQXDBRecord *record)
{
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record);
}

quint32 ColourOf(const char *style) { return StyleColor(QString::fromLatin1(style)); }

// The cell colours are set while the table draws its rows: the bound controls are not refreshed
// then (they would repaint in the middle of the table's painting).
void SetCellColour(TCustomQXField *field, quint32 colour)
{
    // The suspension is a local object, so it covers the colour change below and ends when the
    // function returns.
    TRecordRefreshSuspension suspended;
    field->SetBackGroundColor(qint32(colour));
}
} // namespace

// Null before the module is constructed and again after it is destroyed.
TDM_CustomDatUFRadiators *DM_DatUFRadiators() { return GCoils.data(); }

// ------------------------------------------------------------------ TDM_CustomDatUFRadiators

TDM_CustomDatUFRadiators::TDM_CustomDatUFRadiators(QObject *owner) : TDM_CustomDatForGraphItem(owner)
{
    GCoils = this;
    setObjectName(QStringLiteral("DM_DatUFRadiators"));
    // The table has to exist before the field and record set-up below: CreateItemFields hands it
    // its settings fields and CreateRoomRecord passes it to the room record.
    TD_RadInRoom = new TRoomEntriesTable(TRoomEntryKind::Coils, this);
    Cat = new TCustomCat(this);
    Cat->setObjectName(QStringLiteral("Cat"));
    Cat->SetCaption(QStringLiteral("Katalog des Aufbaus der Fußbodenheizflächen"));
    Cat->SetAllowDuplicates(false);
    Cat_LabelStyles->SetCaption(QStringLiteral("Fußbodenheizflächen"));
    Cat_LabelStyles->setProperty("FileName", QStringLiteral("Grzejniki_Podlogowe_Dane.lab"));
    // Cat_LabelStyles is already there and only gets its caption and file name above, whereas this
    // second label catalogue is created here and therefore also needs SetupLabelStyles.
    Cat_LabelStylesPlan = new TCustomCat(this);
    Cat_LabelStylesPlan->setObjectName(QStringLiteral("Cat_LabelStylesPlan"));
    Cat_LabelStylesPlan->SetCaption(QStringLiteral("Etikett der Fußbodenheizfläche im Grundriss"));
    Cat_LabelStylesPlan->SetViewEx(true);
    Cat_LabelStylesPlan->setProperty("FileName", QStringLiteral("Grzejniki_Podlogowe_Rzut_Etykieta_Dane.lab"));
    SetupLabelStyles(Cat_LabelStylesPlan);
    // This order is fixed: CreateRoomRecord puts the field pointers into its column list, so they
    // must have been assigned by then.
    CreateItemFields();
    CreateRoomRecord();
    // Formulas of the DN take the project's dimension variables, of the supply temperature its
    // temperature variables.
    if (TDM_CustomDatVar *variables = DM_DatVar()) {
        PF_DDN->SetCat(variables->VarDim);
        PF_DTs->SetCat(variables->VarTemp);
    }
}

// The room record lets go of its object at this point, while the fields and containers still
// exist. As child objects they are deleted only later, when the QObject base is destroyed.
TDM_CustomDatUFRadiators::~TDM_CustomDatUFRadiators() { R_Data_Room->LinkObjectSilently(nullptr); }

void TDM_CustomDatUFRadiators::LoadPart(TObjectStream &stream)
{
    // The base reads its part first, mirroring StorePart. If no catalogue follows, the method
    // stops there and Cat keeps what it held.
    TDM_CustomDatForGraphItem::LoadPart(stream);
    if (!HoldsCatalogue(stream))
        return;
    Cat->LoadFromStream(stream);
    // The index is rebuilt once the entries are in, so that it matches the catalogue just read.
    Cat->RefreshIndex();
}

void TDM_CustomDatUFRadiators::StorePart(TObjectStream &stream)
{
    // Base data first, catalogue second: LoadPart relies on this order, and HoldsCatalogue looks
    // for the catalogue's header exactly where the base stops reading.
    TDM_CustomDatForGraphItem::StorePart(stream);
    Cat->StoreToStream(stream);
}

void TDM_CustomDatUFRadiators::ClearData(quint8 flag)
{
    TDM_CustomDatForGraphItem::ClearData(flag);
    Cat->ReleaseItemsWithout(0);
}

// Looks ahead to tell whether a catalogue follows in the stream, without consuming anything. It
// reads the three integers a catalogue is expected to begin with and judges whether they make
// sense together.
bool TDM_CustomDatUFRadiators::HoldsCatalogue(TObjectStream &stream)
{
    // Three integers take 12 bytes, so a shorter remainder cannot hold the header. A negative
    // value does not end the test; the integers are then read all the same.
    const qint64 left = stream.BytesLeft();
    if (left >= 0 && left < 12)
        return false;
    const qint64 start = stream.GetPosition();
    const qint32 count = stream.ReadInteger();
    const qint32 capacity = stream.ReadInteger();
    const qint32 step = stream.ReadInteger();
    // The position is restored before the verdict, so Cat->LoadFromStream reads the same three
    // integers again, and whatever is read next after a negative answer finds the stream where it
    // was.
    stream.SetPosition(start);
    // For example, count 3, capacity 10 and step 10 pass, while count 3 with capacity 2 fails, as
    // a list cannot hold more entries than its capacity.
    return count >= 0 && capacity >= count && step == 10;
}

void TDM_CustomDatUFRadiators::ResetItemsTable()
{
    TDM_CustomDatForGraphItem::ResetItemsTable();
    TD_RadInRoom->ResetViews();
}

// Names the concrete class TDatUFRadiator, although the methods here work through
// TDatUFRadiatorCustom.
const TStreamClass *TDM_CustomDatUFRadiators::GetDefaultItemClass() const { return &TDatUFRadiator::StaticClass(); }

// The dynamic_cast gives null both when nothing is linked to R_Item and when the linked object is
// of another kind. Callers have to test the result; the handlers below take null as "no coil" and
// fall back to default behaviour.
TDatUFRadiatorCustom *TDM_CustomDatUFRadiators::CurrentCoil() const
{
    return dynamic_cast<TDatUFRadiatorCustom *>(R_Item->LinkedObject());
}

// Fetches the coil and its construction for the pull-down lists. A null result means the user has
// already seen the message, so callers just stop. When the result is not null, coil is not null
// either, because the construction was obtained from it.
TCatUFRadiatorItem *TDM_CustomDatUFRadiators::CurrentConstructionOrMessage(TDatUFRadiatorCustom *&coil) const
{
    coil = CurrentCoil();
    TCatUFRadiatorItem *construction = coil ? coil->GetConstructionItem() : nullptr;
    if (!construction)
        ErrorBox(KTextNoConstruction);
    return construction;
}

// Opens the list of pipe spacings offered by the construction's system. False means that no list
// was opened because there was no coil or no construction.
bool TDM_CustomDatUFRadiators::PF_DTPullDown(QObject *control, const std::function<void(const QString &)> &setText,
                                             const QString &text)
{
    TDatUFRadiatorCustom *coil = nullptr;
    TCatUFRadiatorItem *construction = CurrentConstructionOrMessage(coil);
    if (!construction)
        return false;
    // The spacings are asked for with the coil's pipe dimension, so what the list offers may
    // depend on the dn chosen before. The chosen value comes back through setText.
    construction->GetUFRadSystem()->PullDownSpacings(control, coil->GetDnPrim(), 0, 0, text, true, setText);
    return true;
}

// Same course as PF_DTPullDown, but the coil serves only to reach the construction; the list of
// dimensions is requested without the coil's own values.
bool TDM_CustomDatUFRadiators::PF_DDNPullDown(QObject *control, const std::function<void(const QString &)> &setText,
                                              const QString &text)
{
    TDatUFRadiatorCustom *coil = nullptr;
    TCatUFRadiatorItem *construction = CurrentConstructionOrMessage(coil);
    if (!construction)
        return false;
    construction->GetUFRadSystem()->PullDownDn(control, true, 0, 0, text, setText);
    return true;
}

void TDM_CustomDatUFRadiators::PF_DdTPrimPullDown(QObject *control,
                                                  const std::function<void(const QString &)> &setText,
                                                  const QString &)
{
    // The cooling list belongs to the constructions module and not to a single construction, so it
    // opens without a coil and without any message. If that module does not exist, nothing
    // happens.
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    if (!constructions)
        return;
    constructions->ShowCoolingList(control, true, PF_DdTPrim->GetCaption(), setText);
}

// Help on a spacing cell opens the same list as the pull-down button. The return value is dropped
// because the missing construction has already been reported.
void TDM_CustomDatUFRadiators::PF_DTHelp(QObject *control, const std::function<void(const QString &)> &setText,
                                         const QString &text)
{
    PF_DTPullDown(control, setText, text);
}

void TDM_CustomDatUFRadiators::PF_DDNHelp(QObject *control, const std::function<void(const QString &)> &setText,
                                          const QString &text)
{
    PF_DDNPullDown(control, setText, text);
}

// Returns a reference to a static function object, so that other code can assign the room list to
// it without this module depending on that code. The one chooser is shared by all instances.
std::function<bool(QObject *, const std::function<void(const QString &)> &, const QString &)> &
TDM_CustomDatUFRadiators::RoomChooser()
{
    static std::function<bool(QObject *, const std::function<void(const QString &)> &, const QString &)> chooser;
    return chooser;
}

bool TDM_CustomDatUFRadiators::PF_DRoomSymbolPullDown(QObject *control,
                                                      const std::function<void(const QString &)> &setText,
                                                      const QString &text)
{
    // Until a chooser has been assigned the std::function is empty and converts to false. The
    // method then returns false instead of calling it, which would throw std::bad_function_call.
    const auto &choose = RoomChooser();
    return choose && choose(control, setText, text);
}

void TDM_CustomDatUFRadiators::PF_DRoomSymbolHelp(QObject *control, const std::function<void(const QString &)> &setText,
                                                  const QString &text)
{
    PF_DRoomSymbolPullDown(control, setText, text);
}

// Text handler of the two spacing fields. While the coil still needs its selection and the field
// has no entry of its own, the cell shows the placeholder for a calculated value; otherwise the
// field's normal text is used.
void TDM_CustomDatUFRadiators::GetCalcText(TCustomQXField *field, QString &text, bool, bool &useDefaultProc)
{
    useDefaultProc = true;
    const TDatUFRadiatorCustom *coil = CurrentCoil();
    // The cast is unchecked and holds because CreateItemFields attaches this handler to PF_DT and
    // PF_DTp only, both of them TPropertyFloatField. Attaching it to another kind of field would
    // be undefined behaviour.
    auto *own = static_cast<TPropertyFloatField *>(field);
    // Shown and edited alike, so that the table shows it too.
    if (coil && coil->GetNeedSelection() && !Def(own->GetOwnAsFloat())) {
        text = CalculatedText();
        useDefaultProc = false;
    }
}

// Differs from GetCalcText in that the placeholder appears only in the display text, so an editor
// opened on the cell starts with the field's normal text. It also asks GetShowData instead of
// GetNeedSelection.
void TDM_CustomDatUFRadiators::PF_DdTPrimGetText(TCustomQXField *, QString &text, bool displayText,
                                                 bool &useDefaultProc)
{
    useDefaultProc = true;
    const TDatUFRadiatorCustom *coil = CurrentCoil();
    if (displayText && coil && coil->GetShowData() && !Def(coil->GetD_dTPrim())) {
        text = CalculatedText();
        useDefaultProc = false;
    }
}

// A room symbol without an entry of its own shows "Auto.", in the editor as well, since the
// display flag is ignored. The test reads the own entry, so a symbol that is merely the default
// value does not count as entered.
void TDM_CustomDatUFRadiators::PF_DRoomSymbolGetText(TCustomQXField *field, QString &text, bool,
                                                     bool &useDefaultProc)
{
    useDefaultProc = true;
    auto *own = static_cast<TPropertyStringField *>(field);
    if (IsBlankText(own->GetOwnAsString())) {
        text = QStringLiteral("Auto.");
        useDefaultProc = false;
    }
}

// The area and the share of the room area exclude each other: entering an area of 12 clears a
// share of 40, and PF_DAprChange does the reverse. Only a defined value clears the other side.
// Should clearing fire the other handler, that one finds its own value undefined and clears
// nothing back, so the two cannot chase each other.
void TDM_CustomDatUFRadiators::PF_DAChange(TCustomQXField *)
{
    TDatUFRadiatorCustom *coil = CurrentCoil();
    if (coil && Def(coil->GetD_A()))
        PF_DApr->Clear();
    CalcCurrent();
}

void TDM_CustomDatUFRadiators::PF_DAprChange(TCustomQXField *)
{
    TDatUFRadiatorCustom *coil = CurrentCoil();
    if (coil && Def(coil->GetD_Apr()))
        PF_DA->Clear();
    CalcCurrent();
}

void TDM_CustomDatUFRadiators::PF_DApChange(TCustomQXField *) { CalcCurrent(); }

// Carries a chosen covering over to its thermal resistance. The lookup entry keeps the resistance
// as its id text, which is evaluated as a number and handed to the coil together with the
// covering's id.
void TDM_CustomDatUFRadiators::PF_FloorCoveringChange(TCustomQXField *)
{
    TDatUFRadiatorCustom *coil = CurrentCoil();
    if (!coil)
        return;
    const qint32 id = coil->GetD_FloorCovering();
    double resistance = UndefReal;
    // With no covering chosen, or with the own covering, no lookup is made and the resistance
    // stays undefined. The same holds if the field has no lookup or the id is not found in it.
    if (!IsUndefinedInt(id) && id != TDatUFRadiatorCustom::KOwnCovering)
        if (TCustomLookUp *lookUp = PF_FloorCovering->LookUp())
            if (TCustomLookUpItem *entry = lookUp->FindItemById(id))
                EvaluateNumberText(entry->GetIdStr(), resistance);
    coil->ChooseFloorCovering(id, resistance);
    // The coil was changed directly and not through the resistance field, so the controls bound to
    // that field have to be told to read it again.
    PF_FloorCoveringResistance->UpdateControls({});
}

// Counterpart of PF_FloorCoveringChange: the resistance is already in the coil's property, and
// passing it on as typed lets the coil bring its covering into line. An emptied resistance is not
// passed on, but the covering's controls are refreshed in either case.
void TDM_CustomDatUFRadiators::PF_FloorCoveringResistanceChange(TCustomQXField *)
{
    if (TDatUFRadiatorCustom *coil = CurrentCoil())
        if (Def(coil->GetD_FloorCoveringResistance()))
            coil->TypeFloorCoveringResistance(coil->GetD_FloorCoveringResistance());
    PF_FloorCovering->UpdateControls({});
}

void TDM_CustomDatUFRadiators::PF_DTpGetTabCellStyle(TCustomQXField *field, QChar &style)
{
    const TDatUFRadiatorCustom *coil = CurrentCoil();
    // A peripheral area of exactly zero means there is no peripheral zone, so its pipe spacing
    // gets a style of its own instead of the standard one.
    if (coil && coil->GetAp() == 0)
        style = QChar(KStyleNoPeripheral);
    else
        StandardDataGetTabCellStyle(field, style);
}

void TDM_CustomDatUFRadiators::PF_NeedSelectionGetTabCellStyle(TCustomQXField *field, QChar &)
{
    const TDatUFRadiatorCustom *coil = CurrentCoil();
    // One field object serves the cells of its whole column, so the colour set for one row would
    // still be there for the next. That is why the other branch resets it explicitly.
    if (coil && coil->GetShowData() && coil->GetNeedSelection())
        SetCellColour(field, ColourOf("St_Grayed"));
    else
        field->ResetBackGroundColor();
}

// Draws two adjacent vertical lines at the cell's left edge, which form a separator two pixels
// wide: with a left edge at 100 they lie at x = 100 and 101.
void TDM_CustomDatUFRadiators::PF_RADraw(TCustomQXField *, QPainter &canvas, const QRect &rect, quint16,
                                         bool &useDefaultProc)
{
    // Saving and restoring the painter keeps the black pen from leaking into whatever is drawn
    // with it afterwards.
    canvas.save();
    canvas.setPen(QColor(Qt::black));
    canvas.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    canvas.drawLine(rect.left() + 1, rect.top(), rect.left() + 1, rect.bottom());
    canvas.restore();
    // The separator is only an addition, so the cell's normal drawing is still asked for.
    useDefaultProc = true;
}

// The deficit is not stored anywhere: it is worked out whenever the field asks for its value, and
// so follows the current coil.
void TDM_CustomDatUFRadiators::PF_RQdefCalculate(TCustomQXField *, double &value)
{
    const TDatUFRadiatorCustom *coil = CurrentCoil();
    value = coil ? Deficit(*coil) : UndefReal;
}

// Positive when R_Qr falls short of R_Q: 800 and 750 give 50, while 750 and 800 give -50. If
// either is undefined the result is undefined too, so the undefined marker never enters the
// subtraction.
double TDM_CustomDatUFRadiators::Deficit(const TDatUFRadiatorCustom &coil)
{
    const double q = coil.GetR_Q();
    const double qr = coil.GetR_Qr();
    return Def(q) && Def(qr) ? q - qr : UndefReal;
}

// Single entry point of the change handlers. The work is done by CalcCurrentItem, which
// TDM_DatUFRadiators implements.
void TDM_CustomDatUFRadiators::CalcCurrent() { CalcCurrentItem(); }

// Creates an editable number field whose three properties follow from one name, and gives it the
// standard check and cell style. An undefined min or max means that no such limit is set. Callers
// may replace the handlers afterwards, as the later assignment wins.
TPropertyFloatField *TDM_CustomDatUFRadiators::NewValueField(const char *name, const QString &caption,
                                                             const char *value, const char *units, double min,
                                                             double max, int decimals)
{
    auto *field = new TPropertyFloatField(this);
    NameField(field, name, caption, R_Item);
    // "Apr" yields D_Apr for the entry, Apr for the default value and D_ForApr for the formula. A
    // coil property that breaks this pattern cannot be bound through this method.
    const QString property = QString::fromLatin1(value);
    field->SetValuePropertyName(QStringLiteral("D_") + property);
    field->SetDefaultValuePropertyName(property);
    field->SetFormulaPropertyName(QStringLiteral("D_For") + property);
    // Units are decoded as UTF-8 because some contain characters outside ASCII, such as the degree
    // sign, which Latin-1 decoding would turn into two characters.
    field->SetUnits(QString::fromUtf8(units));
    if (Def(min))
        field->SetMinValue(min);
    if (Def(max))
        field->SetMaxValue(max);
    field->SetNumFp(decimals);
    // Mind the order of arguments: the event passes showErrMsg, strict, text, while the check
    // methods take text, strict, showErrMsg. Both flags are bool, so the compiler would not notice
    // if they were swapped.
    field->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                quint8 &result, bool &useDefaultProc) {
        // The default check is switched off because the method called here runs it itself where it
        // is needed; leaving it on would also check the placeholder text that the method lets
        // through.
        useDefaultProc = false;
        result = CheckAutoModeForCalcUFRadOff(sender, text, strict, showErrMsg);
    };
    field->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) { StandardDataGetTabCellStyle(sender, style); };
    return field;
}

// Counterpart of NewValueField for calculated values: one property, given by its full name, with
// neither default nor formula, and read-only.
TPropertyFloatField *TDM_CustomDatUFRadiators::NewResultField(const char *name, const QString &caption,
                                                              const char *value, const char *units, int decimals)
{
    auto *field = new TPropertyFloatField(this);
    NameField(field, name, caption, R_Item);
    field->SetValuePropertyName(QString::fromLatin1(value));
    field->SetReadOnly(true);
    field->SetUnits(QString::fromUtf8(units));
    field->SetNumFp(decimals);
    return field;
}

// Returns the mark for a rating: a green tick for 0, a red arrow down for 1 and a red arrow up for
// 2. Any other number, such as the 255 used when there is no coil, gives null. The pixmaps stay
// owned by this function, so callers must not delete them.
QPixmap *TDM_CustomDatUFRadiators::RatingGlyph(qint32 rating)
{
    if (rating < 0 || rating > 2)
        return nullptr;
    static QPixmap *glyphs[3] = {nullptr, nullptr, nullptr};
    // Each pixmap is drawn at first use and then kept. Drawing on demand also means that no
    // QPixmap is created before the application object exists, which Qt requires.
    if (!glyphs[rating]) {
        auto *pixmap = new QPixmap(12, 12);
        pixmap->fill(Qt::transparent);
        // The painter goes out of scope at the end of this block, so painting is finished before
        // the pixmap is returned.
        QPainter painter(pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(rating == 0 ? QColor(0, 150, 0) : QColor(200, 0, 0), 2);
        painter.setPen(pen);
        if (rating == 0) {
            painter.drawPolyline(QPolygon({QPoint(2, 6), QPoint(5, 9), QPoint(10, 2)}));
        } else {
            // The y axis points downwards, so a tip at 2 with its base at 10 is an arrow up, and
            // the swapped values give an arrow down. In both cases (tip + base) / 2 is 6, so the
            // two barbs start at half height and run to the tip.
            const int tip = rating == 2 ? 2 : 10;
            const int base = rating == 2 ? 10 : 2;
            painter.drawLine(6, base, 6, tip);
            painter.drawLine(2, (tip + base) / 2, 6, tip);
            painter.drawLine(10, (tip + base) / 2, 6, tip);
        }
        glyphs[rating] = pixmap;
    }
    return glyphs[rating];
}

// Creates the hidden field behind a rating. It is never shown or stored by itself; MarkByRating
// reads its number to decorate the result it belongs to.
TPropertyLookUpField *TDM_CustomDatUFRadiators::NewRatingField(const char *name, const QString &caption,
                                                                const char *value, const char *lookUp)
{
    auto *field = new TPropertyLookUpField(this);
    NameField(field, name, caption, R_Item);
    field->SetValuePropertyName(QString::fromLatin1(value));
    field->SetReadOnly(true);
    field->SetRequired(false);
    field->SetVisible(false);
    field->SetStoreEnabled(false);
    field->SetDisplayStyle(TDisplayStyle::dsGlyph);
    // The lookup comes from a service that may not be set. An empty function or an unknown lookup
    // name leaves the field without a lookup, while its number stays readable.
    if (const auto &find = ProjectItemServices().SystemLookUp)
        if (TCustomLookUp *marks = find(QString::fromLatin1(lookUp)))
            field->SetLookUp(marks);
    return field;
}

void TDM_CustomDatUFRadiators::CreateRatingFields()
{
    // The only rating here with the LUp_HiLo2 lookup, and the only one not passed to MarkByRating:
    // PF_RQr and PF_RQdef take the success from the coil itself.
    PF_PowerSuccess = NewRatingField("PF_PowerSuccess", QStringLiteral("!^F!~!="), "R_PowerSuccess", "LUp_HiLo2");
    PF_QgFulfilled = NewRatingField("PF_QgFulfilled", QStringLiteral("q!-G!+"), "R_QgTopFulfilled", "LUp_HiLo");
    PF_QgpFulfilled = NewRatingField("PF_QgpFulfilled", QStringLiteral("q!-G,p!+"), "R_QgpTopFulfilled", "LUp_HiLo");
    PF_RTfloorExtrFulfilled = NewRatingField("PF_RTfloorExtrFulfilled", QStringLiteral("!^q!~!-F,extr!+"),
                                             "R_TfloorExtrFulfilled", "LUp_HiLo");
    PF_RTfloorExtr_pFulfilled = NewRatingField("PF_RTfloorExtr_pFulfilled", QStringLiteral("!^q!~!-F,p,extr!+"),
                                               "R_TfloorExtr_pFulfilled", "LUp_HiLo");
    PF_LPipeMaxFulfilled = NewRatingField("PF_LPipeMaxFulfilled", QStringLiteral("L!-max!+"), "R_LPipeMaxFulfilled",
                                          "LUp_HiLo");
    PF_dPmaxFulfilled = NewRatingField("PF_dPmaxFulfilled", QStringLiteral("!^D!~p!-max!+"), "R_dPmaxFulfilled",
                                       "LUp_HiLo");
}

// Lets a result cell show how its value was rated, with a glyph and, if it is too high, a
// background colour. The rating field has to exist already, since its pointer is copied into the
// handlers here.
void TDM_CustomDatUFRadiators::MarkByRating(TPropertyFloatField *field, TPropertyLookUpField *ratingField)
{
    // Evaluated at each call and not once, because the current coil changes from row to row.
    // Without a coil the rating field is not read at all.
    auto rating = [this, ratingField]() -> qint32 {
        return CurrentCoil() ? ratingField->GetAsInteger() : TDatUFRadiatorCustom::KNotRated;
    };
    field->SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
    field->OnGetGlyph = [rating](TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
        const qint32 value = rating();
        glyph = RatingGlyph(value);
        // The id goes with the glyph: 0, 1 or 2 when there is one and -1 when there is none.
        id = glyph ? value : -1;
        useDefaultProc = false;
    };
    field->OnGetTabCellStyle = [rating](TCustomQXField *sender, QChar &) {
        // Only rating 2 colours the cell. Rating 1 is marked by its arrow alone, and the reset
        // removes a colour left over from another row.
        if (rating() == 2)
            SetCellColour(sender, ColourOf("St_SizeTooHi"));
        else
            sender->ResetBackGroundColor();
    };
}

// Builds the fields in an order that matters: the shared factories install standard handlers,
// individual fields then replace some of them, and the loops further down set handlers for whole
// groups. A handler assigned before such a loop to a field in its list is lost.
void TDM_CustomDatUFRadiators::CreateItemFields()
{
    PF_ShowData = new TPropertyBooleanField(this);
    NameField(PF_ShowData, "PF_ShowData", QString(), R_Item);
    PF_ShowData->SetValuePropertyName(QStringLiteral("ShowData"));
    PF_ShowData->SetReadOnly(true);
    PF_ShowData->SetStoreEnabled(false);

    PF_DTyp = new TPropertyLookUpField(this);
    NameField(PF_DTyp, "PF_DTyp", QStringLiteral("Typ"), R_Item);
    PF_DTyp->SetValuePropertyName(QStringLiteral("Typ"));
    PF_DTyp->SetReadOnly(true);
    PF_DTyp->SetRequired(false);
    // The type's lookup belongs to the constructions module, so that module has to be created
    // before this one; otherwise the field stays without a lookup.
    if (TDM_CatUFRadiators *constructions = DM_CatUFRadiators())
        PF_DTyp->SetLookUp(constructions->LUp_Types);

    const auto readOnlyText = [this](const char *name, const QString &caption, const char *value) {
        auto *field = new TPropertyStringField(this);
        NameField(field, name, caption, R_Item);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetReadOnly(true);
        field->SetRequired(false);
        return field;
    };
    PF_DProducer = readOnlyText("PF_DProducer", QStringLiteral("Hersteller"), "ProducerDisplaySymbol");
    PF_DDescription = readOnlyText("PF_DDescription", QStringLiteral("Beschreibung"), "Description");
    PF_RDisplaySymbol = readOnlyText("PF_RDisplaySymbol", QStringLiteral("Symbol"), "R_DisplaySymbol");
    PF_RDisplaySymbol->SetVisible(false);

    PF_DSymbol = new TPropertyStringField(this);
    NameField(PF_DSymbol, "PF_DSymbol", QStringLiteral("Symbol"), R_Item);
    // Entry and default value are separate properties: what is typed goes to D_DisplaySymbol, and
    // DisplaySymbol supplies the text while that is empty.
    PF_DSymbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_DSymbol->SetDefaultValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_DSymbol->SetUnits(QStringLiteral("konstrukcji"));

    PF_FloorCovering = new TPropertyLookUpField(this);
    NameField(PF_FloorCovering, "PF_FloorCovering", QStringLiteral("Abdeckung"), R_Item);
    PF_FloorCovering->SetValuePropertyName(QStringLiteral("D_FloorCovering"));
    PF_FloorCovering->SetDefaultValuePropertyName(QStringLiteral("FloorCovering"));

    PF_Location = new TPropertyLookUpField(this);
    NameField(PF_Location, "PF_Location", QStringLiteral("Sto."), R_Item);
    PF_Location->SetValuePropertyName(QStringLiteral("D_Location"));
    PF_Location->SetDefaultValuePropertyName(QStringLiteral("Location"));

    PF_FloorCoveringResistance = new TPropertyFloatField(this);
    NameField(PF_FloorCoveringResistance, "PF_FloorCoveringResistance", QStringLiteral("R!-!^l!~,B!="), R_Item);
    PF_FloorCoveringResistance->SetValuePropertyName(QStringLiteral("D_FloorCoveringResistance"));
    PF_FloorCoveringResistance->SetDefaultValuePropertyName(QStringLiteral("FloorCoveringResistance"));
    PF_FloorCoveringResistance->SetUnits(QStringLiteral("m!+2!-K/W"));
    // Only an upper limit is set here.
    PF_FloorCoveringResistance->SetMaxValue(0.15);
    PF_FloorCoveringResistance->SetNumFp(3);
    PF_FloorCoveringResistance->SetIncrement(0.01);
    PF_FloorCoveringResistance->OnChange = [this](TCustomQXField *sender) { PF_FloorCoveringResistanceChange(sender); };
    PF_FloorCovering->OnChange = [this](TCustomQXField *sender) { PF_FloorCoveringChange(sender); };

    PF_DApr = NewValueField("PF_DApr", QStringLiteral("A!-pr."), "Apr", "%", 0.1, 100, 1);
    PF_DA = NewValueField("PF_DA", QStringLiteral("A"), "A", "m!+2!-", 0.1, 100, 2);
    // No lower limit is set because zero is a meaningful entry: PF_DTpGetTabCellStyle treats it as
    // a coil without a peripheral zone.
    PF_DAp = NewValueField("PF_DAp", QStringLiteral("A!-p!+"), "Ap", "m!+2!-", UndefReal, 100, 2);
    // Replaces the check from NewValueField with one that also compares the peripheral area with
    // the coil's whole area.
    PF_DAp->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                 quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = PF_DApCheckText(sender, text, strict, showErrMsg);
    };
    PF_DA->OnChange = [this](TCustomQXField *sender) { PF_DAChange(sender); };
    PF_DApr->OnChange = [this](TCustomQXField *sender) { PF_DAprChange(sender); };
    PF_DAp->OnChange = [this](TCustomQXField *sender) { PF_DApChange(sender); };

    PF_ACoverAll = new TPropertyLookUpField(this);
    NameField(PF_ACoverAll, "PF_ACoverAll", QStringLiteral("Ges."), R_Item);
    PF_ACoverAll->SetValuePropertyName(QStringLiteral("D_ACoverAll"));
    PF_ACoverAll->SetDefaultValuePropertyName(QStringLiteral("ACoverAll"));
    PF_ACoverAll->SetUnits(QStringLiteral("A"));
    if (TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon())
        PF_ACoverAll->SetLookUp(settings->LUp_ACoverAll);

    PF_DQpr = NewValueField("PF_DQpr", QStringLiteral("!^F!~!-pr."), "Qpr", "%", 0.1, 100, 1);
    // The spacings get no limits of their own, because the construction's system judges them in
    // PF_DTCheckText.
    PF_DT = NewValueField("PF_DT", QStringLiteral("T"), "T", "m", UndefReal, UndefReal, 3);
    PF_DTp = NewValueField("PF_DTp", QStringLiteral("T!-p!+"), "Tp", "m", UndefReal, UndefReal, 3);
    for (TPropertyFloatField *spacing : {PF_DT, PF_DTp}) {
        spacing->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                      quint8 &result, bool &useDefaultProc) {
            useDefaultProc = false;
            result = PF_DTCheckText(sender, text, strict, showErrMsg);
        };
        spacing->OnGetText = [this](TCustomQXField *sender, QString &text, bool displayText, bool &useDefaultProc) {
            GetCalcText(sender, text, displayText, useDefaultProc);
        };
    }
    for (TPropertyFloatField *spacing : {PF_DT, PF_DTp}) {
        spacing->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text, int,
                                     int, int, int) { PF_DTPullDown(control, setText, text); };
        spacing->OnHelp = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text) {
            PF_DTHelp(control, setText, text);
        };
    }
    // Replaces the standard style for the peripheral spacing only; PF_DT keeps the one from
    // NewValueField.
    PF_DTp->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) { PF_DTpGetTabCellStyle(sender, style); };

    PF_DdTPrim = NewValueField("PF_DdTPrim", QStringLiteral("!^Dq!~"), "dTPrim", "K", 2, 30, 2);
    PF_DdTPrim->OnGetText = [this](TCustomQXField *sender, QString &text, bool displayText, bool &useDefaultProc) {
        PF_DdTPrimGetText(sender, text, displayText, useDefaultProc);
    };
    PF_DdTPrim->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text, int,
                                    int, int, int) { PF_DdTPrimPullDown(control, setText, text); };

    // Put together by hand because NewValueField creates float fields only. It therefore has to
    // set up for itself the check, style and list handlers that the other entries receive.
    PF_DDN = new TPropertyIntegerField(this);
    NameField(PF_DDN, "PF_DDN", QStringLiteral("dn"), R_Item);
    PF_DDN->SetValuePropertyName(QStringLiteral("D_DnPrim"));
    PF_DDN->SetDefaultValuePropertyName(QStringLiteral("DnPrim"));
    // The formula property is spelled with DNPrim, unlike the DnPrim of the other two, so it
    // cannot be derived from their name.
    PF_DDN->SetFormulaPropertyName(QStringLiteral("D_ForDNPrim"));
    PF_DDN->SetUnits(QStringLiteral("mm"));
    PF_DDN->SetMinValue(0);
    PF_DDN->SetMaxValue(999);
    PF_DDN->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                 quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = PF_DDNCheckText(sender, text, strict, showErrMsg);
    };
    // Typing 0 clears the entry instead of storing a zero, which brings the default value back.
    // PF_DDNCheckText lets "0" pass for this reason, so the two have to be changed together.
    PF_DDN->OnSetText = [](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
        useDefaultProc = text.trimmed() != QLatin1String("0");
        if (!useDefaultProc)
            sender->Clear();
    };
    PF_DDN->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) { StandardDataGetTabCellStyle(sender, style); };
    PF_DDN->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text, int, int,
                                int, int) { PF_DDNPullDown(control, setText, text); };
    PF_DDN->OnHelp = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text) {
        PF_DDNHelp(control, setText, text);
    };

    PF_DLconnPipe = NewValueField("PF_DLconnPipe", QStringLiteral("L!-conn!+"), "LConnPipe", "m", UndefReal, 80, 2);

    // Both room symbols are built alike and share the text handler and the room list. The last
    // argument names the property with the symbol shown by default, the one before it the property
    // that takes the entry.
    auto roomSymbol = [this](const char *name, const QString &caption, const char *value, const char *shown) {
        auto *field = new TPropertyStringField(this);
        NameField(field, name, caption, R_Item);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(shown));
        field->SetMaxLength(8);
        field->OnGetText = [this](TCustomQXField *sender, QString &text, bool displayText, bool &useDefaultProc) {
            PF_DRoomSymbolGetText(sender, text, displayText, useDefaultProc);
        };
        field->OnPullDown = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text, int,
                                   int, int, int) { PF_DRoomSymbolPullDown(control, setText, text); };
        field->OnHelp = [this](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text) {
            PF_DRoomSymbolHelp(control, setText, text);
        };
        return field;
    };
    PF_DRoomSymbol = roomSymbol("PF_DRoomSymbol", QStringLiteral("Pom."), "D_RoomDisplaySymbol", "RoomDisplaySymbol");
    PF_DRoomUnderSymbol = roomSymbol("PF_DRoomUnderSymbol", QStringLiteral("Pom.pon."), "D_RoomUnderDisplaySymbol",
                                     "RoomUnderDisplaySymbol");

    PF_DTs = NewValueField("PF_DTs", QStringLiteral("!^q!~!-s"), "TsPrim", "°C", 25, 150, 1);
    // Bound to the same properties as PF_DdTPrim, so the two fields show one value, with one
    // decimal here and two there. Their limits of 2 to 30 have to be kept alike, or a value
    // accepted in one would be refused in the other.
    PF_DdT = NewValueField("PF_DdT", QStringLiteral("!^Dq!~"), "dTPrim", "K", 2, 30, 1);
    // Room coils show the supply temperature the design takes and refuse entries in the room table.
    PF_DTs->OnGetText = [this](TCustomQXField *, QString &text, bool displayText, bool &useDefaultProc) {
        const TDatUFRadiatorCustom *coil = CurrentCoil();
        // For other coils the handler leaves everything untouched and the field produces its usual
        // text.
        if (!coil || !coil->SupplyFromSettings())
            return;
        // Takes the temperature from the coil and formats it with the field's own number of
        // decimals. An undefined temperature becomes an empty text, so the undefined marker is
        // never printed.
        const double value = coil->GetTsPrim();
        text = IsUndefinedReal(value) ? QString() : FormatReal(0, PF_DTs->NumFp(), value);
        useDefaultProc = false;
    };
    TD_RadInRoom->SetSettingsFields({PF_DTs});
    // These two turn grey when the coil still needs its selection. This replaces the standard
    // style, so auto mode does not colour them.
    for (TPropertyFloatField *designed : {PF_DTs, PF_DdT})
        designed->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) {
            PF_NeedSelectionGetTabCellStyle(sender, style);
        };

    PF_DState = new TPropertyLookUpField(this);
    NameField(PF_DState, "PF_DState", QStringLiteral("Zustand"), R_Item);
    PF_DState->SetValuePropertyName(QStringLiteral("D_State"));
    PF_DState->SetDefaultValuePropertyName(QStringLiteral("State"));
    if (TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon())
        PF_DState->SetLookUp(settings->LUp_ItemState);

    PF_DRemarks = new TPropertyStringField(this);
    NameField(PF_DRemarks, "PF_DRemarks", QStringLiteral("Bemerkungen"), R_Item);
    PF_DRemarks->SetValuePropertyName(QStringLiteral("D_Remarks"));
    PF_DRemarks->SetDefaultValuePropertyName(QStringLiteral("Remarks"));
    PF_DRemarks->SetMaxLength(512);

    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DSymbol, PF_FloorCovering, PF_Location, PF_FloorCoveringResistance, PF_ACoverAll, PF_DState,
             PF_DRemarks}) {
        // Gives the fields built by hand the same check and style that NewValueField installs in
        // the number fields.
        field->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                    quint8 &result, bool &useDefaultProc) {
            useDefaultProc = false;
            result = CheckAutoModeForCalcUFRadOff(sender, text, strict, showErrMsg);
        };
        field->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) { StandardDataGetTabCellStyle(sender, style); };
    }
    // Entries the designer may leave empty: an area or a share of the room area (the design finds
    // the area), the peripheral area and the remarks.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_DApr, PF_DA, PF_DAp, PF_DRemarks})
        field->SetRequired(false);
    // The entries that change the design recalculate the room.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DSymbol, PF_ACoverAll, PF_DQpr, PF_DT, PF_DTp, PF_DdTPrim, PF_DDN, PF_DLconnPipe, PF_DTs, PF_DdT,
             PF_DState, PF_DRemarks})
        field->OnChange = [this](TCustomQXField *) { CalcCurrent(); };

    // ---- results
    PF_RA = NewResultField("PF_RA", QStringLiteral("A!-r"), "R_A", "m!+2!-", 2);
    PF_RAp = NewResultField("PF_RAp", QStringLiteral("A!-p,r"), "R_Ap", "m!+2!-", 2);
    PF_RQp = NewResultField("PF_RQp", QStringLiteral("!^F!~!-p"), "R_Q", "W", 0);
    PF_RQr = NewResultField("PF_RQr", QStringLiteral("!^F!~!-r"), "R_Qr", "W", 0);
    // This field has no property behind it; its value comes from the event below, which subtracts
    // the two outputs.
    PF_RQdef = new TEventFloatField(this);
    NameField(PF_RQdef, "PF_RQdef", QStringLiteral("!^F!~!-def"), R_Item);
    PF_RQdef->SetUnits(QStringLiteral("W"));
    PF_RQdef->SetReadOnly(true);
    PF_RQdef->OnGetValue = [this](TCustomQXField *sender, double &value) { PF_RQdefCalculate(sender, value); };
    // The output's success marks its cell and the deficit's.
    PF_RQr->SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
    PF_RQr->OnGetGlyph = [this](TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
        const TDatUFRadiatorCustom *coil = CurrentCoil();
        // Without a coil the success is 255, which lies outside 0 to 2 and therefore yields
        // neither a glyph nor a colour.
        const qint32 success = coil ? coil->GetR_PowerSuccess() : 255;
        glyph = RatingGlyph(success);
        id = glyph ? success : -1;
        useDefaultProc = false;
    };
    // Shared by the output and the deficit, so that both cells always agree. Unlike MarkByRating
    // it colours too low (1) as well as too high (2).
    auto successColour = [this](TCustomQXField *sender, QChar &) {
        const TDatUFRadiatorCustom *coil = CurrentCoil();
        const qint32 success = coil ? coil->GetR_PowerSuccess() : 255;
        if (success == 2)
            SetCellColour(sender, ColourOf("St_QTooHi"));
        else if (success == 1)
            SetCellColour(sender, ColourOf("St_QTooLow"));
        else
            sender->ResetBackGroundColor();
    };
    PF_RQr->OnGetTabCellStyle = successColour;
    PF_RQdef->OnGetTabCellStyle = successColour;

    PF_RQrIntensity = NewResultField("PF_RQrIntensity", QStringLiteral("q!-r"), "R_QrTopIntensity", "W/m!+2!-", 1);
    PF_RQgIntensity = NewResultField("PF_RQgIntensity", QStringLiteral("q!-G"), "R_QgTopIntensity", "W/m!+2!-", 1);
    PF_RTfloorExtr = NewResultField("PF_RTfloorExtr", QStringLiteral("!^q!~!-F,extr!+"), "R_TfloorExtr", "°C", 2);
    PF_RTfloor = NewResultField("PF_RTfloor", QStringLiteral("!^q!~!-F,m!+"), "R_Tfloor", "°C", 2);
    PF_RQrpIntensity = NewResultField("PF_RQrpIntensity", QStringLiteral("q!-r,p"), "R_QrpTopIntensity", "W/m!+2!-", 1);
    PF_RQgpIntensity = NewResultField("PF_RQgpIntensity", QStringLiteral("q!-G,p"), "R_QgpTopIntensity", "W/m!+2!-", 1);
    PF_RTfloorExtr_p = NewResultField("PF_RTfloorExtr_p", QStringLiteral("!^q!~!-F,p,extr!+"), "R_TfloorExtr_p", "°C", 2);
    PF_RTfloor_p = NewResultField("PF_RTfloor_p", QStringLiteral("!^q!~!-F,p,m!+"), "R_Tfloor_p", "°C", 2);
    PF_RTs = NewResultField("PF_RTs", QStringLiteral("!^q!~!-r,s"), "R_TsPrim", "°C", 2);
    PF_RdT = NewResultField("PF_RdT", QStringLiteral("!^Dq!~!-r"), "R_dTPrim", "K", 2);
    PF_RT = NewResultField("PF_RT", QStringLiteral("T!-r!+"), "R_T", "m", 3);
    PF_RTp = NewResultField("PF_RTp", QStringLiteral("T!-p,r!+"), "R_Tp", "m", 3);
    PF_LCoilPipe = NewResultField("PF_LCoilPipe", QStringLiteral("L"), "R_LCoilPipe", "m", 1);
    PF_LpCoilPipe = NewResultField("PF_LpCoilPipe", QStringLiteral("L!-p!="), "R_LpCoilPipe", "m", 1);
    PF_LPipetot = NewResultField("PF_LPipetot", QStringLiteral("L!-tot"), "R_LPipeTot", "m", 1);
    PF_LPipeMax = NewResultField("PF_LPipeMax", QStringLiteral("L!-max!+"), "LPipeMax", "m", 1);
    PF_RDN = new TPropertyIntegerField(this);
    NameField(PF_RDN, "PF_RDN", QStringLiteral("dn"), R_Item);
    PF_RDN->SetValuePropertyName(QStringLiteral("R_DnPrim"));
    PF_RDN->SetReadOnly(true);
    PF_RDN->SetUnits(QStringLiteral("mm"));
    PF_RM = NewResultField("PF_RM", QStringLiteral("M"), "R_MPrim", "kg/s", 5);
    PF_RdP = NewResultField("PF_RdP", QStringLiteral("!^D!~p"), "R_dPPrim", "Pa", 0);
    PF_dPmax = NewResultField("PF_dPmax", QStringLiteral("!^D!~p!-max!+"), "dPmaxPrim", "Pa", 0);

    // The rating fields have to be created before the MarkByRating calls, which copy their
    // pointers; the rated result fields already exist at this point.
    CreateRatingFields();
    MarkByRating(PF_LPipetot, PF_LPipeMaxFulfilled);
    MarkByRating(PF_RdP, PF_dPmaxFulfilled);
    MarkByRating(PF_RQrIntensity, PF_QgFulfilled);
    MarkByRating(PF_RQrpIntensity, PF_QgpFulfilled);
    MarkByRating(PF_RTfloorExtr, PF_RTfloorExtrFulfilled);
    MarkByRating(PF_RTfloorExtr_p, PF_RTfloorExtr_pFulfilled);

    // These columns get the thick line at their left edge, which sets off groups of columns in the
    // table.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_RA, PF_RQp, PF_RQrIntensity,
                                                                          PF_RQrpIntensity, PF_RTs, PF_RdP, PF_DRemarks})
        field->OnDraw = PF_RADraw;
    InstallItemCellPainter();
}

// Builds the room table's record and its columns. Each column is a container on R_Data_Room around
// a field that itself stays bound to R_Item, so table and coil page share one set of fields,
// checks and handlers.
void TDM_CustomDatUFRadiators::CreateRoomRecord()
{
    R_Data_Room = NewReceiversRoomRecord(this, R_Item, TD_RadInRoom, PF_NeedSelection);
    PF_NeedSelection->SetTabCaption(QStringLiteral("Ausl"));
    PF_NeedSelection->SetVisible(false);
    // Replaces the plain check, so that a text which leaves the switch as it is passes at once.
    PF_NeedSelection->OnCheckText = [this](TCustomQXField *sender, bool showErrMsg, bool strict, const QString &text,
                                           quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = PF_NeedSelectionCheckText(sender, text, strict, showErrMsg);
    };
    PF_NeedSelection_EXT = NewNeedSelectionExtField(this, R_Data_Room);
    PF_NeedSelection_EXT->SetTabCaption(QStringLiteral("Ausl"));
    if (const auto &find = ProjectItemServices().SystemLookUp) {
        if (TCustomLookUp *check = find(QStringLiteral("LUp_Check")))
            PF_NeedSelection->SetLookUp(check);
        if (TCustomLookUp *check = find(QStringLiteral("LUp_CheckExtGreenShort")))
            PF_NeedSelection_EXT->SetLookUp(check);
    }

    // The order of this list is the order in which the columns are created. As other code refers
    // to columns by number, inserting or moving an entry shifts the numbers behind it; a column
    // that is not wanted is hidden instead of removed.
    const std::initializer_list<TCustomQXField *> columns{
        PF_DSymbol, PF_Location, PF_DApr, PF_DA, PF_DAp, PF_ACoverAll, PF_DQpr, PF_DT, PF_DTp, PF_DLconnPipe,
        PF_DDN, PF_DdTPrim, PF_DTyp, PF_DState, PF_RA, PF_RAp, PF_RT, PF_RTp, PF_RDN, PF_LCoilPipe,
        PF_LPipetot, PF_LPipeMax, PF_DTs, PF_DdT, PF_RdP, PF_dPmax, PF_RQp, PF_RQr, PF_RQdef, PF_PowerSuccess,
        PF_RQrIntensity, PF_RQgIntensity, PF_RTfloorExtr, PF_RTfloor, PF_RQrpIntensity, PF_RQgpIntensity,
        PF_RTfloorExtr_p, PF_RTfloor_p, PF_RTs, PF_RdT, PF_RM, PF_DRemarks, PF_RDisplaySymbol};
    // The construction symbol holds the type's place (the room checks point at the columns by
    // number), so the type follows the cooling. Hidden: state, result DN, output success and
    // result symbol.
    const std::initializer_list<TCustomQXField *> hidden{PF_DState, PF_RDN, PF_PowerSuccess, PF_RDisplaySymbol};
    for (TCustomQXField *field : columns) {
        // Column widths in characters: texts and remarks wider than numbers.
        if (field->TabDisplayLength() <= 0)
            field->SetTabDisplayLength(field == PF_DRemarks ? 20 : field == PF_DSymbol ? 9 : 7);
        auto *container = new TQXFieldContainer(this);
        // PF_DSymbol becomes PFC_DSymbol: mid(3) drops the PF_ prefix and the new one takes its
        // place.
        container->setObjectName(QStringLiteral("PFC_") + field->objectName().mid(3));
        container->SetQXField(field);
        container->SetRecord(R_Data_Room);
    }
    // A container shows as its field does: the field's column is switched off (its edits on the
    // coil page stay).
    for (TCustomQXField *field : hidden)
        field->SetColumnVisible(false);
}

// The flag and the read-only state have to change together: StandardDataGetTabCellStyle colours
// cells grey by the flag. Switching off makes every listed field editable again, so a field that
// must stay read-only does not belong in AutoModeFields.
void TDM_CustomDatUFRadiators::SetAutoMode(bool on)
{
    FAutoMode = on;
    for (TCustomQXField *field : AutoModeFields())
        field->SetReadOnly(on);
}

// The entries locked in auto mode. The construction symbol, the floor covering with its resistance
// and the state are not among them and stay editable. The list copies the member pointers at each
// call, so it can be used only once the fields exist.
QList<TCustomQXField *> TDM_CustomDatUFRadiators::AutoModeFields() const
{
    return {PF_NeedSelection, PF_NeedSelection_EXT, PF_Location, PF_DQpr, PF_DApr, PF_DA, PF_DAp,
            PF_ACoverAll, PF_DT, PF_DTp, PF_DLconnPipe, PF_DDN, PF_DdTPrim, PF_DRemarks};
}

// Style and colour are set independently: an empty field gets the empty style, any other keeps the
// style passed in, and the background depends on auto mode alone.
void TDM_CustomDatUFRadiators::StandardDataGetTabCellStyle(TCustomQXField *field, QChar &style)
{
    if (field->IsEmpty())
        style = QChar(KStyleEmpty);
    if (FAutoMode)
        SetCellColour(field, ColourOf("St_Grayed"));
    else
        field->ResetBackGroundColor();
}

quint8 TDM_CustomDatUFRadiators::Refuse(qint32 number, const QVariantList &args, bool showErrMsg)
{
    // The message has to be in the shared check result before FailCheckResult is called, and the
    // returned code tells the caller that a custom message is waiting there.
    LastCheckResult().SetMessage(vkString, number, args);
    FailCheckResult(showErrMsg);
    return ckCustomMessage;
}

// Lets the placeholder for calculated values pass, since a number field's check by type is not
// made for it, and leaves any other text to the standard check. FAutoMode plays no part here.
quint8 TDM_CustomDatUFRadiators::CheckAutoModeForCalcUFRadOff(TCustomQXField *field, const QString &text, bool strict,
                                                     bool showErrMsg)
{
    if (text.trimmed() == CalculatedText())
        return 0;
    return StandardCheck(field, text, strict, showErrMsg);
}

quint8 TDM_CustomDatUFRadiators::PF_NeedSelectionCheckText(TCustomQXField *field, const QString &text, bool strict,
                                                          bool showErrMsg)
{
    // The switch is compared as text: "Tak" means on and anything else counts as off. If that
    // equals the present state nothing would change, so the text is accepted without the standard
    // check.
    const bool typed = text.trimmed() == QLatin1String("Tak");
    auto *own = static_cast<TPropertyBooleanField *>(field);
    if (typed == own->GetAsBoolean())
        return 0;
    return StandardCheck(field, text, strict, showErrMsg);
}

// Checks a typed pipe spacing. The placeholder passes, and without a construction only the field's
// own check is possible. Otherwise the text has to evaluate to a number, which is then shown to
// the construction's system.
quint8 TDM_CustomDatUFRadiators::PF_DTCheckText(TCustomQXField *field, const QString &text, bool strict,
                                                  bool showErrMsg)
{
    if (text.trimmed() == CalculatedText())
        return 0;
    TDatUFRadiatorCustom *coil = CurrentCoil();
    TCatUFRadiatorItem *construction = coil ? coil->GetConstructionItem() : nullptr;
    if (!construction)
        return StandardCheck(field, text, strict, showErrMsg);
    double value = UndefReal;
    // A blank text is not evaluated: it leaves the value undefined, skips the spacing check and is
    // accepted as an emptied entry.
    if (!IsBlankText(text) && EvaluateNumberText(text, value) != TNumberEvaluation::neOk) {
        // The code is put into the shared result first, because ReportCheckResult takes no
        // arguments and depends on what is stored there.
        LastCheckResult().SetCode(ckInvalidValue);
        if (showErrMsg)
            ReportCheckResult();
        return ckInvalidValue;
    }
    // The outcome of the spacing check does not enter the return value; a number that could be
    // evaluated is accepted.
    if (Def(value))
        construction->GetUFRadSystem()->CheckSpacing(showErrMsg, value);
    return 0;
}

// Checks a typed pipe dimension in steps: a coil, its construction and a pipe in that construction
// have to be there before the number itself can be judged.
quint8 TDM_CustomDatUFRadiators::PF_DDNCheckText(TCustomQXField *field, const QString &text, bool strict,
                                             bool showErrMsg)
{
    if (text.trimmed() == QLatin1String("0"))
        return 0;
    TDatUFRadiatorCustom *coil = CurrentCoil();
    if (!coil)
        return StandardCheck(field, text, strict, showErrMsg);
    TCatUFRadiatorItem *construction = coil->GetConstructionItem();
    // Nothing to compare with, so the user gets the message and the text itself is not rejected.
    // This box appears regardless of showErrMsg.
    if (!construction) {
        ErrorBox(KTextNoConstruction);
        return 0;
    }
    if (IsBlankText(construction->GetPipeSymbol())) {
        ErrorBox(KTextNoPipe);
        return 0;
    }
    double value = UndefReal;
    // If the field has a variables catalogue, the text may use the project's variables and is
    // evaluated through it; otherwise it is evaluated as a plain number expression. A blank text
    // counts as evaluated and leaves the value undefined.
    TFieldVariables *variables = field ? field->GetVarCat() : nullptr;
    const bool evaluated = IsBlankText(text) ||
                           (variables ? variables->TextToNumber(text, value)
                                      : EvaluateNumberText(text, value) == TNumberEvaluation::neOk);
    if (!evaluated) {
        LastCheckResult().SetCode(ckInvalidValue);
        if (showErrMsg)
            ReportCheckResult();
        return ckInvalidValue;
    }
    if (!Def(value))
        return 0;
    // Dimensions are whole numbers, so a formula's result is rounded to the nearest one first:
    // 16.4 is checked as 16 and 16.6 as 17. CheckDn receives showErrMsg, so nothing further is
    // reported here.
    if (!construction->GetUFRadSystem()->CheckDn(qint32(std::lround(value)), showErrMsg)) {
        LastCheckResult().SetCode(ckInvalidValue);
        return ckInvalidValue;
    }
    return 0;
}

// Runs the common check first and compares the areas only if that raised no objection and there is
// a number to compare.
quint8 TDM_CustomDatUFRadiators::PF_DApCheckText(TCustomQXField *field, const QString &text, bool strict,
                                             bool showErrMsg)
{
    const quint8 own = CheckAutoModeForCalcUFRadOff(field, text, strict, showErrMsg);
    if (own != 0 || IsBlankText(text) || text.trimmed() == CalculatedText())
        return own;
    double ap = UndefReal;
    EvaluateNumberText(text, ap);
    const TDatUFRadiatorCustom *coil = CurrentCoil();
    const double a = coil ? coil->GetA() : UndefReal;
    // The margin of 0.001 keeps rounding differences from rejecting an equal area: with a whole
    // area of 10, an entry of 10.0005 passes and 10.01 is refused. If the whole area is undefined,
    // for instance without a coil, nothing is compared. The message receives the entry first, then
    // the area.
    if (Def(ap) && Def(a) && ap > a + 0.001)
        return Refuse(KTextApTooLarge, {ap, a}, showErrMsg);
    return 0;
}

// ------------------------------------------------------------------ TDM_DatUFRadiators

TDM_DatUFRadiators::TDM_DatUFRadiators(QObject *owner) : TDM_CustomDatUFRadiators(owner) {}

TDM_DatUFRadiators::~TDM_DatUFRadiators() = default;

// End point of CalcCurrent. It recalculates the whole current room and not just the coil, through
// a service that other code supplies; as long as that service is empty, a changed entry starts no
// calculation.
void TDM_DatUFRadiators::CalcCurrentItem()
{
    if (const auto &calculate = ProjectItemServices().CalcCurrentRoom)
        calculate();
}
