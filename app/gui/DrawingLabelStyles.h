#pragma once
// The labels dialog of the project's drawings: the catalogues of label styles of the parts whose
// items are drawn (pipe runs, radiators, underfloor coils), listed by caption. The chosen catalogue
// opens in its catalogue window, where its styles are edited in the label style editor. A label
// double-clicked on a drawing opens its own catalogue at once.
#include <QDialog>
#include <QList>

#include <functional>

class QListWidget;
class QPushButton;
class TCustomCat;
class TGraphObject;
class TVectPicture;

// The label-style catalogues of the drawn parts, in the parts' order; none of a part that is not
// there.
QList<TCustomCat *> ProjectLabelStyleCatalogues();

class TF_DrawingLabelStyles : public QDialog {
    Q_OBJECT
public:
    explicit TF_DrawingLabelStyles(QWidget *parent = nullptr);

    // The catalogue of the current row; none without rows.
    TCustomCat *CurrentCatalogue() const;
    // Opens the current row's catalogue in its window.
    void EditCurrent();

    QListWidget *LB_Catalogues = nullptr;
    QPushButton *Btn_Edit = nullptr;
    QPushButton *Btn_Close = nullptr;

private:
    QList<TCustomCat *> FCatalogues;
};

// Opens a catalogue of label styles in its window at a style (its current one when blank);
// false when it has no window.
bool EditLabelStyleCatalogue(TCustomCat *cat, const QString &symbol = QString());
// The labels editing of a project drawing: a label opens its catalogue (the dialog when it has
// none), no label the dialog. Installed on the drawings the drawing windows show.
void EditDrawingLabels(TVectPicture *picture, TGraphObject *label);
void InstallDrawingLabelsDialog(TVectPicture *picture);
// The dialog runs through this while set (tests answer it).
using TDrawingLabelsDialogRunner = std::function<void(TF_DrawingLabelStyles &dialog)>;
TDrawingLabelsDialogRunner &DrawingLabelsDialogRunner();
