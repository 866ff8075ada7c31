#include "lib/messages/Exceptions.h"

Exception::Exception(const QString &message) { SetMessage(message); }

Exception::~Exception() = default;

void Exception::SetMessage(const QString &message)
{
    FMessage = message;
    FUtf8 = message.toStdString();
}
