#pragma once
// Root of the program's exceptions: a message text, optionally with a numbered cause.
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(const QString &message = {});
    ~Exception() override;
    const QString &Message() const { return FMessage; }
    void SetMessage(const QString &message);
    const char *what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// Failures of byte streams and files.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened or created.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Failures of lists and collections.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A text could not be converted to a value.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The message of an exception: the program's own text, else what() (UTF-8); "?" for
// an exception that is no std::exception.
QString ExceptionText(const std::exception &e);
QString ExceptionText(std::exception_ptr error);
