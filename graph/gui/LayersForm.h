#pragma once
// The layer list of a drawing (TF_Layers): one table row per layer through the drawing module's
// layer record, samples of the current layer's pen, brush and font, and buttons to choose, add,
// remove, move and restore layers. The mode (0 .. 6) decides which buttons show: choosing in
// modes 0, 1 and 3, editing the list in modes 0 .. 3, OK and Cancel in mode 6; in modes 4 .. 6
// the table takes neither insertion nor deletion, in mode 5 it is read-only, and in mode 6 pen
// colours are DWG colour numbers.
//
// The list is edited in place: added layers are made here (a TLayer of the first layer's drawing,
// attached to it, or a TCustomLayer), removed layers leave their drawing and are freed.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class TCustomLayer;
class TDBTabData;
class TTab;

class TF_Layers : public TdxBar_Form {
    Q_OBJECT
public:
    TF_Layers(QObject *owner, quint8 mode, TCustomLayer *current, std::vector<TCustomLayer *> *standard,
              std::vector<TCustomLayer *> &layers);
    ~TF_Layers() override;

    TDBTabData *TD_Layers = nullptr;
    TTab *Tab_Layers = nullptr;
    QLabel *S_SampleRect = nullptr;
    QLabel *S_SampleLine = nullptr;
    QLabel *L_Sample = nullptr;
    QPushButton *Btn_Select = nullptr;
    QPushButton *Btn_Add = nullptr;
    QPushButton *Btn_Remove = nullptr;
    QToolButton *SBtn_Up = nullptr;
    QToolButton *SBtn_Down = nullptr;
    QPushButton *Btn_StandardLayers = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Close = nullptr;
    QPushButton *Btn_Help = nullptr;
    QPushButton *BitBtn1 = nullptr;

    quint8 Mode() const { return FMode; }
    // The chosen layer (the current one until a layer is chosen).
    TCustomLayer *Layer() const { return FLayer; }
    const std::vector<TCustomLayer *> &Layers() const { return FLayers; }
    // The layer of the current row, none without rows.
    TCustomLayer *CurrentLayer() const;
    bool InsertAllowed() const { return FMode <= 3; }
    // Whether the current row may be deleted (modes 0 .. 3 and a removable layer).
    bool DeleteAllowed() const { return FDeleteAllowed; }
    // The sample colours (0x00BBGGRR) shown for the current row.
    qint32 SampleBrushColor() const { return FSampleBrush; }
    qint32 SamplePenColor() const { return FSamplePen; }

    // Binds the layer record to the row's layer and updates samples and buttons.
    void EnterRow(int row);
    void SelectClick();
    void AddClick();
    void RemoveClick();
    void MoveUpClick() { MoveCurrent(-1); }
    void MoveDownClick() { MoveCurrent(1); }
    void StandardLayersClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool InsertLayer(int row);
    bool DeleteLayer(int row);
    void MoveCurrent(int step);
    void ListChanged();
    void UpdateSamples(const TCustomLayer *layer);
    void UpdateButtons();
    void Unbind();

    quint8 FMode;
    TCustomLayer *FLayer;
    std::vector<TCustomLayer *> *FStandard;
    std::vector<TCustomLayer *> &FLayers;
    std::vector<TCustomLayer *> FSavedEdited;
    bool FDeleteAllowed = false;
    bool FDeleting = false;
    bool FUnbound = false;
    qint32 FSampleBrush = 0xFFFFFF, FSamplePen = 0;
};
