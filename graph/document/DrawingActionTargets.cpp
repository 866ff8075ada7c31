/*
 * Keeps a pointer to the drawing services in use and builds export names from picture names. A
 * scope object swaps that pointer, and its destructor puts the previous one back. Scopes must
 * therefore end in the reverse order of their start, and installed services must outlive their
 * scope.
 */
#include "graph/document/DrawingActionTargets.h"

#include "lib/text/NumberedTexts.h"

TDrawingPictureTarget::~TDrawingPictureTarget() = default;
TDrawWindowTarget::~TDrawWindowTarget() = default;
TPlotPreviewTarget::~TPlotPreviewTarget() = default;
TPictureWindowTarget::~TPictureWindowTarget() = default;
TDrawingActionServices::~TDrawingActionServices() = default;

namespace {
constexpr qint64 KDataText = 3456;
constexpr qint64 KResultsText = 3457;

// Returns a reference to the pointer itself, so that a scope can both read and replace it.
TDrawingActionServices *&InstalledServices()
{
    static TDrawingActionServices plain;
    static TDrawingActionServices *installed = &plain;
    return installed;
}
} // namespace

TDrawingActionServices &DrawingActionServices() { return *InstalledServices(); }

TDrawingActionServicesScope::TDrawingActionServicesScope(TDrawingActionServices &services)
    : FPrevious(InstalledServices())
{
    InstalledServices() = &services;
}

TDrawingActionServicesScope::~TDrawingActionServicesScope() { InstalledServices() = FPrevious; }

QString AppendPictureNameToFileName(const QString &fileName, const TDrawingPictureTarget *picture, QString *suffix)
{
    if (suffix)
        suffix->clear();
    if (!picture || picture->PictureName().isEmpty())
        return fileName;
    QString added = QStringLiteral(" - ") + picture->PictureName();
    if (picture->IsResultsPicture())
        added += QStringLiteral(" - ") + LoadNumberedText(KResultsText);
    else
        added += QStringLiteral(" -  ") + LoadNumberedText(KDataText);
    if (suffix)
        *suffix = added;
    // The extension begins at the last dot of the file's own name.
    const qsizetype slash = qMax(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // For "a.b/plan" the dot (1) lies before the slash (3) and belongs to the folder; a name with
    // neither gives -1 twice. Both take the suffix at the end.
    if (dot <= slash)
        return fileName + added;
    return fileName.left(dot) + added + fileName.mid(dot);
}
