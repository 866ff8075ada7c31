/*
 * Ties project items to the drawing objects that show them and carries the move-and-scale
 * identifier through the stored texts. Heights, reference number and placement are asked from the
 * linked objects when needed, with an inherited or undefined value when nothing is drawn. Links
 * run both ways: the linking setters tell the object its item, and DrawnObjectGone clears the
 * reference to an object that goes and reports whether the item should follow. On loading, the
 * base class fills symbol and remarks first, then the identifier is split off; the data item
 * appends it to the remarks again on storing.
 */
#include "project/items/DatProjectGraphItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/items/ProjectItemServices.h"

#include <initializer_list>

ZRG_STREAM_CLASS_INHERITED(TDatProjectGraphItem, TDatProjectItem)
ZRG_STREAM_CLASS_INHERITED(TResProjectGraphItem, TResProjectItem)

namespace {

// Neither part of a joined text may contain this character itself, which is why SetMoveScaleIdStr
// strips it from the identifier.
const QChar KCode1(u'\x01');

// Base codes of plan objects whose connectors follow the item's symbol.
bool UpdatesConnectorsOnSymbol(qint32 code)
{
    for (qint32 c : {64, 79, 80, 81, 93, 95, 100, 101, 102, 103, 113, 114, 119})
        if (c == code)
            return true;
    return false;
}

// Frees one drawing object of an item; a failure only loses that object.
template <class Item> void FreeDrawnObject(TProjectDrawnObject *&reference, Item *item)
{
    TProjectDrawnObject *object = reference;
    // Cleared before the delete, so code that is called back while the object goes finds no
    // pointer to it in the item.
    reference = nullptr;
    if (!object)
        return;
    try {
        // Only a link to this item is cut; a link to another item is not this one's to clear.
        if (object->LinkedDrawnItem() == item)
            object->LinkDrawnItem(nullptr);
        delete object;
    } catch (...) {
    }
}

// Drops a freed object from an item's three references and frees the label with any other
// object; true when the item should go too (it was the first object or none is left).
template <class Item>
bool DropGoneObject(Item *item, TProjectDrawnObject *object, TProjectDrawnObject *first, TProjectDrawnObject *&diagram,
                    TProjectDrawnObject *&plan, TProjectDrawnObject *&label)
{
    if (!object)
        return false;
    // Both answers are needed from before the references are cleared. With a diagram and a plan
    // object, losing the plan object gives false, while losing the diagram object gives true
    // although the plan object is still there.
    const bool wasFirst = object == first;
    const bool wasLabel = object == label;
    if (object == diagram)
        diagram = nullptr;
    else if (object == plan)
        plan = nullptr;
    else if (wasLabel)
        label = nullptr;
    if (!wasLabel)
        FreeDrawnObject(label, item);
    return wasFirst || (!diagram && !plan && !label);
}

// Splits "text" U+0001 "identifier"; the identifier is empty without the separator.
void SplitAtCode1(QString &text, QString &identifier)
{
    // The first separator decides: "R1" U+0001 "12" becomes "R1" and "12". Further separators stay
    // in the identifier until SetMoveScaleIdStr removes them.
    const qsizetype at = text.indexOf(KCode1);
    identifier.clear();
    if (at < 0)
        return;
    // Copied before the truncate, which cuts this part off the text.
    identifier = text.mid(at + 1);
    text.truncate(at);
}

} // namespace

// ------------------------------------------------------------------------------ TDatProjectGraphItem

TDatProjectGraphItem::TDatProjectGraphItem() = default;

TDatProjectGraphItem::~TDatProjectGraphItem()
{
    FreeDrawnObject(FDiagramObject, this);
    FreeDrawnObject(FPlanObject, this);
    FreeDrawnObject(FLabelObject, this);
}

// A value of blanks ends up empty, and StoredRemarksText then writes no separator at all.
void TDatProjectGraphItem::SetMoveScaleIdStr(const QString &value)
{
    QString text = value;
    text.remove(KCode1);
    FMoveScaleIdStr = text.trimmed();
}

// The class code comes from an installed hook, and 0 also stands for a hook that is not set.
qint32 TDatProjectGraphItem::GetObjClass() const
{
    const auto &hook = ProjectItemServices().DrawnObjectClass;
    return hook ? hook(this) : 0;
}

TDatProjectItem *TDatProjectGraphItem::GetOwnerItem() const
{
    const auto &hook = ProjectItemServices().DrawnOwnerItem;
    return hook ? hook(this) : nullptr;
}

bool TDatProjectGraphItem::IsFirstObjectSubObject() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first && first->IsDrawnSubObject();
}

// A label found through the plan object is only passed on, never kept in FLabelObject, so freeing
// the item's label does not touch it.
TProjectDrawnObject *TDatProjectGraphItem::GetLabelObject() const
{
    if (FLabelObject)
        return FLabelObject;
    return FPlanObject ? FPlanObject->DrawnOwnedItemLabel() : nullptr;
}

TProjectDrawnObject *TDatProjectGraphItem::GetFirstObject() const
{
    if (FDiagramObject)
        return FDiagramObject;
    if (FPlanObject)
        return FPlanObject;
    // Reached only without a plan object, so just the item's own label can come back here.
    return GetLabelObject();
}

void TDatProjectGraphItem::SetDiagramObject(TProjectDrawnObject *object)
{
    if (object == FDiagramObject)
        return;
    // An old object that has since been linked to another item keeps that link.
    if (FDiagramObject && FDiagramObject->LinkedDrawnItem() == this)
        FDiagramObject->LinkDrawnItem(nullptr);
    FDiagramObject = object;
    if (object)
        object->LinkDrawnItem(this);
}

void TDatProjectGraphItem::SetPlanObject(TProjectDrawnObject *object)
{
    if (object == FPlanObject)
        return;
    if (FPlanObject && FPlanObject->LinkedDrawnItem() == this)
        FPlanObject->LinkDrawnItem(nullptr);
    FPlanObject = object;
    if (object)
        object->LinkDrawnItem(this);
}

void TDatProjectGraphItem::SetLabelObject(TProjectDrawnObject *object)
{
    if (object == FLabelObject)
        return;
    if (FLabelObject)
        FLabelObject->LinkDrawnItem(nullptr);
    FLabelObject = object;
    if (object)
        object->LinkDrawnItem(this);
}

bool TDatProjectGraphItem::DrawnObjectGone(TProjectDrawnObject *object)
{
    // The first object is determined before DropGoneObject clears anything. The label handed over
    // is the item's own, not one that the plan object owns.
    const bool last =
        DropGoneObject(this, object, object ? GetFirstObject() : nullptr, FDiagramObject, FPlanObject, FLabelObject);
    return last && !FHeldByPart;
}

void TDatProjectGraphItem::RecalculateDrawings()
{
    // The list is filled before the first recalculation, so the label is the one found at the
    // start.
    for (TProjectDrawnObject *object : {FDiagramObject, FPlanObject, GetLabelObject()})
        if (object)
            object->RecalculateDrawn(true);
}

TProjectDrawnObject *TDatProjectGraphItem::GetLevelObject() const
{
    return FPlanObject ? FPlanObject : GetFirstObject();
}

double TDatProjectGraphItem::StoredLevel(int place) const
{
    const TProjectDrawnObject *object = GetLevelObject();
    return object ? object->DrawnStoredElevation(place) : UndefReal;
}

void TDatProjectGraphItem::SetStoredLevel(int place, double value)
{
    // Without a level object there is nowhere to keep the height, and the value is dropped.
    if (TProjectDrawnObject *object = GetLevelObject())
        object->SetDrawnElevation(place, value);
}

double TDatProjectGraphItem::Level(int place) const
{
    const TProjectDrawnObject *object = GetLevelObject();
    return object ? object->DrawnElevation(place) : UndefReal;
}

double TDatProjectGraphItem::AbsoluteLevel(int place) const
{
    const TProjectDrawnObject *object = GetLevelObject();
    const double level = Level(place);
    const double base = object ? object->DrawnBaseElevation(place) : UndefReal;
    // An undefined part makes the sum undefined instead of entering the addition; a base of 3 and
    // a level of 0.5 give 3.5.
    return IsUndefinedReal(level) || IsUndefinedReal(base) ? UndefReal : base + level;
}

qint32 TDatProjectGraphItem::GetRefNumber() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first ? first->DrawnRefNumber() : TDatProjectItem::GetRefNumber();
}

qint32 TDatProjectGraphItem::GetDataEnterSource() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first ? first->DrawnDataEnterSource() : TDatProjectItem::GetDataEnterSource();
}

bool TDatProjectGraphItem::GetOnCeiling() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first ? first->DrawnOnCeiling() : TDatProjectItem::GetOnCeiling();
}

bool TDatProjectGraphItem::GetOnFloor() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first ? first->DrawnOnFloor() : TDatProjectItem::GetOnFloor();
}

bool TDatProjectGraphItem::GetOnWall() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first ? first->DrawnOnWall() : TDatProjectItem::GetOnWall();
}

void TDatProjectGraphItem::SetD_DisplaySymbol(const QString &value)
{
    // Compared in trimmed form because the base setter stores the trimmed text; added blanks alone
    // do not disturb the connectors.
    if (value.trimmed() == GetD_DisplaySymbol())
        return;
    TDatProjectItem::SetD_DisplaySymbol(value);
    // Must follow the base setter, so that the plan object meets the new symbol.
    if (FPlanObject && UpdatesConnectorsOnSymbol(FPlanObject->DrawnBaseClass()))
        FPlanObject->DrawnSymbolChanged();
}

void TDatProjectGraphItem::SetTyp(qint32 value)
{
    if (value == 0xFFFF)
        value = UndefInt;
    // The base GetTyp may first fill an unset type from the catalogue item, so setting that same
    // type ends here.
    if (value == TDatProjectItem::GetTyp())
        return;
    TDatProjectItem::SetTyp(value);
    for (TProjectDrawnObject *object : {FDiagramObject, FPlanObject, GetLabelObject()})
        if (object)
            object->TakeItemTyp(value);
    // Restores the value if it changed while the objects took it: after setting an undefined type,
    // a mere GetTyp would have stored the catalogue's type. Otherwise the base setter returns at
    // once.
    TDatProjectItem::SetTyp(value);
}

void TDatProjectGraphItem::TakeIdentifierFromSymbol()
{
    QString identifier;
    // Cuts the field directly, as the symbol setter would start a new catalogue look-up.
    SplitAtCode1(FD_DisplaySymbol, identifier);
    // The base load has already taken an identifier from the remarks; it stays unless the symbol
    // brings one of its own.
    if (!identifier.isEmpty())
        SetMoveScaleIdStr(identifier);
}

void TDatProjectGraphItem::Load(TObjectStream &stream)
{
    TDatProjectItem::Load(stream);
    TakeIdentifierFromSymbol();
}

void TDatProjectGraphItem::LoadAsResult(TObjectStream &stream)
{
    TDatProjectItem::LoadAsResult(stream);
    TakeIdentifierFromSymbol();
}

QString TDatProjectGraphItem::StoredRemarksText() const
{
    const QString remarks = TDatProjectItem::StoredRemarksText();
    // Remarks "north" with identifier "12" are stored as "north" U+0001 "12".
    return FMoveScaleIdStr.isEmpty() ? remarks : remarks + KCode1 + FMoveScaleIdStr;
}

void TDatProjectGraphItem::SetStoredRemarksText(const QString &text)
{
    QString remarks = text;
    QString identifier;
    SplitAtCode1(remarks, identifier);
    TDatProjectItem::SetStoredRemarksText(remarks);
    // Called for an empty identifier too, so that one held before the load does not remain.
    SetMoveScaleIdStr(identifier);
}

void TDatProjectGraphItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatProjectItem::CopyFieldsTo(target);
    // The drawing references are left out, so two items do not come to free the same object. The
    // cast is unchecked: the target must be of this class.
    static_cast<TDatProjectGraphItem &>(target).FMoveScaleIdStr = FMoveScaleIdStr;
}

// ------------------------------------------------------------------------------ TResProjectGraphItem

TResProjectGraphItem::TResProjectGraphItem() = default;

TResProjectGraphItem::~TResProjectGraphItem()
{
    FreeDrawnObject(FDiagramObject, this);
    if (FPlanObject) {
        // An exception leaving a destructor would end the program, so a failed detach is swallowed
        // and the objects are still freed below.
        try {
            FPlanObject->DetachDrawnFromPicture();
        } catch (...) {
        }
    }
    FreeDrawnObject(FPlanObject, this);
    FreeDrawnObject(FLabelObject, this);
}

void TResProjectGraphItem::SetMoveScaleIdStr(const QString &value)
{
    QString text = value;
    text.remove(KCode1);
    FMoveScaleIdStr = text.trimmed();
}

TProjectDrawnObject *TResProjectGraphItem::GetFirstObject() const
{
    if (FDiagramObject)
        return FDiagramObject;
    return FPlanObject ? FPlanObject : FLabelObject;
}

void TResProjectGraphItem::SetLabelObject(TProjectDrawnObject *object)
{
    FLabelObject = object;
    if (object)
        object->LinkDrawnItem(this);
}

bool TResProjectGraphItem::DrawnObjectGone(TProjectDrawnObject *object)
{
    // Result items have no held mark, so the answer is passed on as it is.
    return DropGoneObject(this, object, object ? GetFirstObject() : nullptr, FDiagramObject, FPlanObject, FLabelObject);
}

qint32 TResProjectGraphItem::GetRefNumber() const
{
    TProjectDrawnObject *first = GetFirstObject();
    return first ? first->DrawnRefNumber() : TResProjectItem::GetRefNumber();
}

void TResProjectGraphItem::RecalculateDrawings()
{
    for (TProjectDrawnObject *object : {FDiagramObject, FPlanObject, FLabelObject})
        if (object)
            object->RecalculateDrawn(false);
}

// Both texts are stored back without their identifier, but only one identifier is kept and the
// remarks win. Symbol "R1" U+0001 "7" with remarks "x" U+0001 "9" leaves "R1", "x" and "9".
void TResProjectGraphItem::TakeIdentifiers()
{
    QString symbol = GetDisplaySymbol();
    QString identifier;
    SplitAtCode1(symbol, identifier);
    StoreDisplaySymbolText(symbol);
    QString remarks = GetRemarks();
    QString remarksIdentifier;
    SplitAtCode1(remarks, remarksIdentifier);
    StoreRemarksText(remarks);
    SetMoveScaleIdStr(remarksIdentifier.isEmpty() ? identifier : remarksIdentifier);
}

void TResProjectGraphItem::LoadAsResult(TObjectStream &stream)
{
    TResProjectItem::LoadAsResult(stream);
    TakeIdentifiers();
}

void TResProjectGraphItem::Load(TObjectStream &stream)
{
    TResProjectItem::Load(stream);
    TakeIdentifiers();
}

void TResProjectGraphItem::CopyFieldsTo(TStreamableObject &target)
{
    TResProjectItem::CopyFieldsTo(target);
    static_cast<TResProjectGraphItem &>(target).FMoveScaleIdStr = FMoveScaleIdStr;
}
