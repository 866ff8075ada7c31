/*
 * Tells the drawing actions which window they work on and which export format a file name means. A
 * watch on the application's focus remembers the last drawing window entered, while the picture
 * window is looked up from the last shared pop-up control at each request. Both windows are held
 * by QPointer, so a destroyed one reads as none.
 */
#include "graph/gui/DrawingActionServicesGui.h"

#include "controls/gui/forms/ControlWindows.h"
#include "graph/document/DrawingFileDialogs.h"
#include "graph/plotting/VectPictureTarget.h"
#include "graph/gui/CustomPictureWnd.h"
#include "graph/gui/DrawWnd.h"

#include <QApplication>
#include <QFileInfo>

// A picture window as the actions see it; its drawing target follows the window's picture.
class TDrawingModuleActionServices::TPictureWindow : public TPictureWindowTarget {
public:
    QPointer<TCustomPictureWnd> Window;

    TDrawingPictureTarget *Picture() const override
    {
        TVectPicture *picture = Window ? Window->Picture() : nullptr;
        if (!picture)
            return nullptr;
        // The target is replaced once the window shows another picture, so a pointer from an
        // earlier call must not be kept across such a change.
        if (!FTarget || FTarget->Drawing() != picture)
            FTarget = std::make_unique<TVectPictureTarget>(picture);
        return FTarget.get();
    }

private:
    mutable std::unique_ptr<TVectPictureTarget> FTarget;
};

TDrawingModuleActionServices::TDrawingModuleActionServices() : FPictureWindow(std::make_unique<TPictureWindow>())
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        FFocusWatch = QObject::connect(app, &QApplication::focusChanged, app, [this](QWidget *, QWidget *now) {
            // The focus may sit in a child of the drawing window, hence the climb through the
            // parents. Focus that lands elsewhere, or nowhere, leaves the remembered window as it
            // was.
            for (QWidget *w = now; w; w = w->parentWidget())
                if (auto *draw = qobject_cast<TDrawWnd *>(w)) {
                    FDrawWindow = draw;
                    return;
                }
        });
}

// The connection's context is the application, not this object, so without this the handler would
// go on using a destroyed object.
TDrawingModuleActionServices::~TDrawingModuleActionServices() { QObject::disconnect(FFocusWatch); }

TDrawWindowTarget *TDrawingModuleActionServices::CurrentDrawWindow() const { return FDrawWindow.data(); }

TPictureWindowTarget *TDrawingModuleActionServices::ContextMenuPictureWindow() const
{
    auto *window = qobject_cast<TCustomPictureWnd *>(LastSharedPopupControl());
    if (!window)
        return nullptr;
    // One object serves each request: an earlier result now follows this window too.
    FPictureWindow->Window = window;
    return FPictureWindow.get();
}

TExportFormat TDrawingModuleActionServices::FormatOfFileName(bool dxfFamily, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // "Plan.DWG" gives DWG, as the suffix is lowered first; "Plan" or "Plan.txt" gives DXF.
    if (dxfFamily)
        return suffix == QLatin1String("dwg") ? TExportFormat::DWG : TExportFormat::DXF;
    return suffix == QLatin1String("wmf") ? TExportFormat::WMF : TExportFormat::EMF;
}

bool TDrawingModuleActionServices::SaveDialog(bool dxfFamily, QString &fileName, TExportFormat &format)
{
    // The dialog works on a copy, so a cancelled one leaves the caller's name and format
    // untouched.
    QString name = fileName;
    if (!(dxfFamily ? ExecuteSaveDXFDWGDialog(name) : ExecuteSaveMetafileDialog(name)))
        return false;
    fileName = name;
    format = FormatOfFileName(dxfFamily, name);
    return true;
}

void InstallDrawingActionServices()
{
    static std::unique_ptr<TDrawingModuleActionServices> services;
    // Declared after the services, so it is destroyed before the object it was given.
    static std::unique_ptr<TDrawingActionServicesScope> scope;
    if (services)
        return;
    services = std::make_unique<TDrawingModuleActionServices>();
    scope = std::make_unique<TDrawingActionServicesScope>(*services);
}
