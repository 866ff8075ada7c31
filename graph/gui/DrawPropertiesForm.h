#pragma once
// The drawing properties of a drawing window (TF_DrawProperties): the window's own settings
// (grid, snap, rulers, previous drawing) through the window settings record, bound to the
// window's settings while the dialog is open, and the editor-wide settings (colours, grey levels,
// selection, synchronising) through the global settings record. The controls write their records
// only on OK, so Cancel leaves everything as it was; with "for every view" checked the window's
// settings go to every view of its drawing.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDrawWnd;
class TDrawWndConfigLink;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TStreamableObject;
class QTabWidget;
class QWidget;

class TF_DrawProperties : public TdxBar_Form {
    Q_OBJECT
public:
    static constexpr qint32 KDefMonoColor = 8421504;

    explicit TF_DrawProperties(TDrawWnd *window, QObject *owner = nullptr);
    ~TF_DrawProperties() override;

    QTabWidget *PC_Pages = nullptr;
    QLabel *L_Layers = nullptr;
    QComboBox *CBX_Layers = nullptr;
    TQXDBEdit *ED_DefMonoColor = nullptr;
    QLabel *I_DefMonoColor = nullptr;
    TQXDBEdit *ED_LightGrayLevel = nullptr, *ED_InactiveLevel = nullptr;
    QLabel *S_LightGray = nullptr, *S_Inactive = nullptr;
    QCheckBox *CB_AllViews = nullptr;
    QPushButton *Btn_EditLayers = nullptr;
    QPushButton *Btn_Defaults = nullptr;
    QPushButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr, *Btn_Help = nullptr;

    TDrawWnd *Window() const { return FWindow.data(); }
    // The bound control of a field of either record, none when the form shows no such field.
    QWidget *Control(const char *fieldName) const;
    // The grey of a level in per cent: round(level × 253 / 100), Undefined for an empty or bad text.
    static qint32 GreyOfLevel(const QString &text, qint32 undefined);
    // The grey shown by the light grey and the inactive sample.
    qint32 LightGrey() const { return FLightGrey; }
    qint32 InactiveGrey() const { return FInactiveGrey; }

    // Leaving the monochrome colour edit: an empty text puts the default colour back.
    void MonoColorExit();
    void UpdateSamples();
    // "Właściwości standardowe": the controls take the defaults.
    void SetDefaults();
    void EditLayersClick();
    void FillLayers();
    bool CloseQuery() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *AddControl(QWidget *parent, class QGridLayout *grid, int &row, const char *fieldName, bool window);
    void SetControl(const char *fieldName, const QVariant &value);
    void Unbind();

    QPointer<TDrawWnd> FWindow;
    std::unique_ptr<TDrawWndConfigLink> FLink;
    TStreamableObject *FSavedLink = nullptr;
    std::vector<std::pair<QByteArray, QWidget *>> FControls;
    qint32 FLightGrey = 202, FInactiveGrey = 152;
    bool FUnbound = false;
};

// Runs the dialog modally (tests replace it); answers its modal result.
std::function<int(TF_DrawProperties &form)> &DrawPropertiesShow();
