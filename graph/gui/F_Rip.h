#pragma once
// The correction window: a correction program (the first of the drawing data module's catalogue
// Cat_RipProg) is edited as a list of commands and tried on a sample of the placed picture, shown
// before the first command, after the selected one and after the last; OK runs it on the whole
// picture. The picture is a working copy that the caller owns (at X = Y = 0). Commands the list
// cannot show stay in the program at their places.
#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDrawWnd;
class TDrawWndConfig;
class TLayer;
class TPictureObject;
class TRIPImage;
class TRipCommand;
class TRipProgram;
class TSampleCrop;
class TVectPicture;
struct THiddenRipCommand;

class TF_Rip : public QDialog {
    Q_OBJECT
public:
    // With the program to edit; none takes the first of Cat_RipProg (a new one when it is empty).
    TF_Rip(TPictureObject *picture, TRipProgram *program = nullptr, QWidget *parent = nullptr);
    ~TF_Rip() override;

    // ---- state (tests)
    qint32 Zoom() const { return FZoom; }
    void SetZoom(qint32 zoom);
    QSize SampleSize() const;
    TSampleCrop *SampleFrame() const { return FFrame; }
    qint32 CommandCount() const { return qint32(FLines.size()); }
    TRipCommand *CommandAt(qint32 index) const;
    qint32 Selected() const;
    void Select(qint32 index);
    TRipProgram *Program() const { return FProgram; }

    // ---- editing (the toolbar's actions)
    void InsertCommand(qint32 code);
    void DeleteCommand();
    void MoveCommand(int delta);
    void ChangeCommandCode(qint32 code);
    void SetParameter(double value);
    void AutomaticValue();
    void Turn(double delta);
    // Runs the chain from the selected command.
    void Execute();
    // Recomputes every sample (after zoom or frame changes).
    void Recompute();
    // Moves the sample frame by a drag over the first sample box.
    void DragSample(const QPoint &offset);

    // The sample images the three boxes show.
    const TRIPImage *BeginSample() const;
    const TRIPImage *CommandSample() const;
    const TRIPImage *EndSample() const;

    void done(int result) override;

private:
    void BuildWindow();
    void BindSelected();
    void RefreshList();
    void RefreshSamples();
    void UpdateActions();
    std::vector<TRipCommand *> Lines() const;

    TPictureObject *FPicture;
    TRipProgram *FProgram = nullptr;
    quint8 FSavedColorMode = 0;
    qint32 FZoom = 100;
    std::vector<std::unique_ptr<TRipCommand>> FLines;
    std::vector<THiddenRipCommand> FHidden;
    std::unique_ptr<TRIPImage> FBegin;
    bool FBinding = false;

    std::unique_ptr<TDrawWndConfig> FConfig;
    std::unique_ptr<TVectPicture> FPreview;
    TLayer *FPictureLayer = nullptr;
    TLayer *FSampleLayer = nullptr;
    TSampleCrop *FFrame = nullptr;

    QTabWidget *FTabs = nullptr;
    TDrawWnd *FDrawWnd = nullptr;
    QListWidget *FList = nullptr;
    QToolButton *FInsert = nullptr;
    QPushButton *FDelete = nullptr, *FUp = nullptr, *FDown = nullptr, *FExecute = nullptr;
    QLabel *FCommandLabel = nullptr, *FParamLabel = nullptr;
    QComboBox *FCommandBox = nullptr, *FPickBox = nullptr;
    QSpinBox *FIntEdit = nullptr;
    QDoubleSpinBox *FRealEdit = nullptr;
    QPushButton *FAuto = nullptr, *F90Left = nullptr, *F90Right = nullptr, *F180 = nullptr;
    QToolButton *FZoomButton = nullptr;
    QWidget *FBoxes[3] = {nullptr, nullptr, nullptr};
    QLabel *FProps[3] = {nullptr, nullptr, nullptr};
};
