#pragma once
// What a user is told when reading a file failed.
#include <QString>
#include <exception>

// A file that could not be opened or is of another format or a newer version keeps its own
// message; any other failure (cut or changed data, whose messages name the program's internals)
// says that the file is damaged.
QString FileReadFailureText(std::exception_ptr failure, const QString &fileName);
