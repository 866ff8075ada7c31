/*
 * Stores an exception's message both as a QString and as UTF-8 bytes, and turns a caught exception
 * or exception pointer back into text for display.
 */
#include "lib/messages/Exceptions.h"

Exception::Exception(const QString &message) { SetMessage(message); }

Exception::~Exception() = default;

void Exception::SetMessage(const QString &message)
{
    FMessage = message;
    // what() hands out a pointer into this string, so it stays valid only until the next
    // SetMessage or the object's end.
    FUtf8 = message.toStdString();
}

QString ExceptionText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

QString ExceptionText(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it gives an empty text instead.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return ExceptionText(e);
    } catch (...) {
        return QStringLiteral("?");
    }
}
