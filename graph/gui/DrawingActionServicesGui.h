#pragma once
// The drawing module's services for the program's drawing actions: the current drawing window (the
// last one that had the focus), the picture window of the last shared pop-up, and the save dialogs
// of the DXF/DWG and EMF/WMF exports (the format follows the chosen name's extension). Installed at
// start-up for the program's lifetime.
#include "graph/document/DrawingActionTargets.h"

#include <QMetaObject>
#include <QPointer>
#include <memory>

class TCustomPictureWnd;
class TDrawWnd;
class TVectPictureTarget;

class TDrawingModuleActionServices : public TDrawingActionServices {
public:
    TDrawingModuleActionServices();
    ~TDrawingModuleActionServices() override;

    TDrawWindowTarget *CurrentDrawWindow() const override;
    TPictureWindowTarget *ContextMenuPictureWindow() const override;
    bool SaveDialog(bool dxfFamily, QString &fileName, TExportFormat &format) override;

    // The format a chosen name stands for within its family (".dwg", ".wmf"; else DXF or EMF).
    static TExportFormat FormatOfFileName(bool dxfFamily, const QString &fileName);

private:
    class TPictureWindow;
    QPointer<TDrawWnd> FDrawWindow;
    std::unique_ptr<TPictureWindow> FPictureWindow;
    QMetaObject::Connection FFocusWatch;
};

void InstallDrawingActionServices();
