/*
 * Rethrows a captured exception to sort it by type, then answers with the exception's own message
 * or with the numbered text for a damaged file.
 */
#include "lib/streams/ReadFailure.h"

#include "lib/messages/Exceptions.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

namespace {
constexpr qint64 KTextFileDamaged = 519922; // "Die Datei ... ist beschädigt oder unvollständig ..."
} // namespace

QString FileReadFailureText(std::exception_ptr failure, const QString &fileName)
{
    // std::rethrow_exception needs a non-null pointer, so no failure gives an empty text.
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const EFVersionError &e) {
        return e.Message();
    } catch (const EFSubVersionError &e) {
        return e.Message();
    } catch (const EFOpenError &e) {
        return e.Message();
    } catch (...) {
    }
    return LoadNumberedTextFmt(KTextFileDamaged, {fileName});
}
