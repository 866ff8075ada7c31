/*
 * Holds the stream, copy and emptiness rules for the gbXML data of partitions and materials, and
 * the table that links surface type names to indexes. Load, Store, CopyFieldsTo and IsEmpty each
 * run the parent's version first and then handle the fields added here. Load and Store must
 * therefore keep the same field order, since the values are written one after another without
 * names. Type names and indexes are converted through one shared list, searched by name in one
 * direction and indexed in the other.
 */
#include "underfloor/materials/CatBCModelData.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS_INHERITED(TCatMatGBXMLData, TCustomGBXMLData)
ZRG_STREAM_CLASS_INHERITED(TCatMatItemModel, TCustomDatDModel)
ZRG_STREAM_CLASS_INHERITED(TCatBCGBXMLData, TCustomGBXMLDataWithType)
ZRG_STREAM_CLASS_INHERITED(TCatBCModelData, TCustomDatDModel)

const QStringList &GBXMLSurfaceTypes()
{
    // A name's position is its type index, from EXTERIORWALL at 0 to EXT_UNDEFINIEDFLOOR at 20, so
    // inserting or reordering entries changes what existing indexes mean.
    static const QStringList types = {
        QStringLiteral("EXTERIORWALL"),      QStringLiteral("INTERIORWALL"),   QStringLiteral("UNDERGROUNDWALL"),
        QStringLiteral("ROOF"),              QStringLiteral("CEILING"),        QStringLiteral("UNDERGROUNDCEILING"),
        QStringLiteral("INTERIORFLOOR"),     QStringLiteral("RAISEDFLOOR"),    QStringLiteral("UNDERGROUNDSLAB"),
        QStringLiteral("SLABONGRADGE"),      QStringLiteral("SHADE"),          QStringLiteral("AIR"),
        QStringLiteral("OPENING"),           QStringLiteral("FIXEDWINDOW"),    QStringLiteral("OPERABLEWINDOW"),
        QStringLiteral("FIXEDSKYLIGHT"),     QStringLiteral("OPERABLESKYLIGHT"), QStringLiteral("SLIDINGDOOR"),
        QStringLiteral("NONSLIDINGDOOR"),    QStringLiteral("EXT_EXTERIORFLOOR"), QStringLiteral("EXT_UNDEFINIEDFLOOR")};
    return types;
}

qint32 FindGBXMLSurfaceType(const QString &text)
{
    // The list is all upper case, so "Roof" becomes "ROOF" and gives 3. Spaces are not trimmed, so
    // " Roof" is not found.
    QString upper = text.toUpper();
    // "SlabOnGrade" thus gives 9, but converting 9 back yields the list's spelling.
    if (upper == QLatin1String("SLABONGRADE"))
        upper = QStringLiteral("SLABONGRADGE");
    const qsizetype index = GBXMLSurfaceTypes().indexOf(upper);
    return index < 0 ? UndefInt : qint32(index);
}

// ---- TCatMatGBXMLData

bool TCatMatGBXMLData::IsEmpty() const
{
    return TCustomGBXMLData::IsEmpty() && IsBlankText(MaterialSymbol) && IsBlankText(MaterialName);
}

void TCatMatGBXMLData::Load(TObjectStream &stream)
{
    TCustomGBXMLData::Load(stream);
    MaterialSymbol = stream.ReadString();
    MaterialName = stream.ReadString();
}

void TCatMatGBXMLData::Store(TObjectStream &stream)
{
    TCustomGBXMLData::Store(stream);
    stream.WriteString(MaterialSymbol);
    stream.WriteString(MaterialName);
}

void TCatMatGBXMLData::CopyFieldsTo(TStreamableObject &target)
{
    TCustomGBXMLData::CopyFieldsTo(target);
    // The cast is unchecked: target must be a TCatMatGBXMLData or derived from it.
    auto &data = static_cast<TCatMatGBXMLData &>(target);
    data.MaterialSymbol = MaterialSymbol;
    data.MaterialName = MaterialName;
}

// ---- TCatBCGBXMLData

QString TCatBCGBXMLData::TypeToText(qint32 type) const
{
    // Types above the list have no name either.
    return type < 0 || type >= GBXMLSurfaceTypes().size() ? QString() : GBXMLSurfaceTypes().at(type);
}

bool TCatBCGBXMLData::IsEmpty() const
{
    // ConstructionId does not count, so data holding nothing else is still empty.
    return TCustomGBXMLDataWithType::IsEmpty() && IsBlankText(Family) && IsBlankText(Symbol);
}

void TCatBCGBXMLData::Load(TObjectStream &stream)
{
    TCustomGBXMLDataWithType::Load(stream);
    Family = stream.ReadString();
    Symbol = stream.ReadString();
}

void TCatBCGBXMLData::Store(TObjectStream &stream)
{
    TCustomGBXMLDataWithType::Store(stream);
    stream.WriteString(Family);
    stream.WriteString(Symbol);
}

void TCatBCGBXMLData::CopyFieldsTo(TStreamableObject &target)
{
    TCustomGBXMLDataWithType::CopyFieldsTo(target);
    auto &data = static_cast<TCatBCGBXMLData &>(target);
    data.Family = Family;
    data.Symbol = Symbol;
}

// ---- TCatBCModelData

bool TCatBCModelData::IsEmpty() const { return TCustomDatDModel::IsEmpty() && IsUndefinedReal(Reserved); }

void TCatBCModelData::Load(TObjectStream &stream)
{
    TCustomDatDModel::Load(stream);
    // Read unconditionally, because Store writes it even when undefined.
    Reserved = stream.ReadDouble();
}

void TCatBCModelData::Store(TObjectStream &stream)
{
    TCustomDatDModel::Store(stream);
    stream.WriteDouble(Reserved);
}

void TCatBCModelData::CopyFieldsTo(TStreamableObject &target)
{
    TCustomDatDModel::CopyFieldsTo(target);
    static_cast<TCatBCModelData &>(target).Reserved = Reserved;
}
