#pragma once
// The editor's layer choice box: the layer names of the drawing that owns it (the one filled
// last, see TVectPicture::FillLayerBox) and, last, the entry that opens the layers dialog. One box
// for the whole editor; the windows half shows it in the drawing windows' tool bars and follows
// Changed.
#include <QObject>
#include <QPointer>
#include <QStringList>

class TVectPicture;

class TLayerChoiceBox : public QObject {
    Q_OBJECT
public:
    explicit TLayerChoiceBox(QObject *owner = nullptr);
    ~TLayerChoiceBox() override;

    QStringList Items;
    qint32 ItemIndex = -1;
    // The drawing whose layers the box lists; none once it is gone.
    QPointer<TVectPicture> Owner;

    QString Text() const { return ItemIndex >= 0 && ItemIndex < Items.size() ? Items.at(ItemIndex) : QString(); }
    // The views follow the items and the chosen entry.
    void Change() { emit Changed(); }
    // The user chose an entry: the last one ("Schichten bearbeiten") opens the owner's layers
    // dialog, whose chosen layer becomes active; any other makes its layer the active one. New
    // objects go into the current layer here, so the chosen layer becomes current as well. The
    // box is filled again afterwards.
    void Choose(qint32 index);

    // The editor's box; none while the editor shows none.
    static TLayerChoiceBox *Editor();
    static void SetEditor(TLayerChoiceBox *box);

signals:
    void Changed();
};
