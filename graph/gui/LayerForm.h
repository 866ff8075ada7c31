#pragma once
// The editor of one layer (TF_Layer): name, pen, fill, font and switches through the drawing
// module's layer record, bound to a working copy. OK with a valid size copies the copy back into
// the layer; Cancel leaves the layer as it was. The active page is kept in the window's settings.
#include "controls/gui/forms/BarForm.h"

#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCustomLayer;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;

class TF_Layer : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_Layer(TCustomLayer &layer, QObject *owner = nullptr);
    ~TF_Layer() override;

    TQXDBEdit *ED_Name = nullptr;
    QTabWidget *PC_Pages = nullptr;
    TQXDBLookUpComboBox *CB_PenStyle = nullptr, *CB_PenColor = nullptr, *CB_PenWidth = nullptr,
                        *CB_BrushColor = nullptr;
    QLabel *S_SampleRect = nullptr, *S_SampleLine = nullptr;
    QListWidget *LB_Name = nullptr, *LB_Style = nullptr, *LB_Size = nullptr;
    TQXDBEdit *ED_Size = nullptr;
    QPlainTextEdit *Mem_FontPreview = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr, *CB_Printable = nullptr, *CB_Frozen = nullptr;
    QPushButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

    TCustomLayer &EditedLayer() const { return FLayer; }
    const TCustomLayer &Copy() const { return *FCopy; }
    bool CloseQuery() override;

    // A line or fill box changed: the record takes it and the samples follow.
    void LineFillChanged();
    // The name or style list was clicked.
    void FontListClicked();
    // The typed size selects its list entry; a list click puts its entry into the size field.
    void SizeTyped();
    void SizeListClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateSamples();
    void UpdatePreview();
    void Unbind();

    TCustomLayer &FLayer;
    std::unique_ptr<TCustomLayer> FCopy;
    std::vector<TCustomLayer *> FSavedEdited;
    bool FUnbound = false;
};
