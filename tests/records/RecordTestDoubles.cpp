#include "RecordTestDoubles.h"

#include "lib/Exceptions.h"

void TTestTextField::SetAsVariant(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        throw EConvertError(QStringLiteral("cannot convert"));
    if (value.typeId() == QMetaType::QStringList)
        throw Exception(QStringLiteral("other failure"));
    SetAsString(value.toString());
}

TBoxCapture::TBoxCapture() : FSaved(LibHooks())
{
    LibHooks().ErrorBoxFmt = [this](qint64 number, const QVariantList &args) {
        Numbers.append(number);
        Args.append(args);
        return 1;
    };
}

TBoxCapture::~TBoxCapture()
{
    LibHooks() = FSaved;
}

#include "moc_RecordTestDoubles.cpp"
