#pragma once
// Stream helpers of the tests of valve kinds: the bytes an object writes with its class code in the
// current and the 16-bit form, and the object read back from them.
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"

#include <QByteArray>
#include <memory>

// The whole record with its registration (or short) code.
QByteArray StoredObject(TStreamableObject &object, bool form16 = false);
// Reads one record; none when the bytes hold none. Fails the test when bytes are left over.
std::unique_ptr<TStreamableObject> ReadStoredObject(const QByteArray &bytes, bool form16 = false);
// Written, read back and written again: the second bytes (the test compares them to the first).
QByteArray RewrittenObject(const QByteArray &bytes, bool form16 = false);
