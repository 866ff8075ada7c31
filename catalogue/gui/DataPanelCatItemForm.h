#pragma once
// Item windows with a data panel under the header of symbol, description and producer: the header
// bound to the module's R_CatItem, the panel with a row of the four catalogue flags, white picture
// frames, the picture and block fields of the blocks tab, and the panel's place.
#include "catalogue/gui/CatItemTabEditors.h"

#include <QPointer>
#include <array>

class QHBoxLayout;
class QLabel;
class TDM_CatCustomWithBloAndPic;

class TF_CustomDataPanelCatItem : public TF_CustomSDPPicBloTabCatItem {
    Q_OBJECT
public:
    TF_CustomDataPanelCatItem(QObject *owner, qint32 mode, TDM_CatCustomWithBloAndPic *module);
    ~TF_CustomDataPanelCatItem() override;

    void ArrangeControls() override;
    std::array<TCustomQXField *, 3> GetBlockFields() override;

    QWidget *P_Data = nullptr;

protected:
    // A field of the module's R_CatItem; none without a module.
    TCustomQXField *Field(const char *name) const;
    // Binds a control to a field of R_CatItem and keeps it for the refresh; a missing field binds nothing.
    template <class C>
    void Bind(C *control, const char *name)
    {
        if (TCustomQXField *field = Field(name)) {
            control->SetBoundField(field);
            FBound.append(control);
        }
    }
    // The flags visible, predefined, on order and removed moved onto the data panel in a row with
    // these captions (the recommendation flag hidden).
    using TFlagCaptions = std::array<const char *, 4>;
    static constexpr TFlagCaptions KGermanFlagCaptions{"Sichtbar", "Vordefiniert", "Auf Bestellung",
                                                       "Aus Produktion zurückgezogen"};
    QHBoxLayout *NewCatalogueFlagsRow(const TFlagCaptions &captions = KGermanFlagCaptions);
    // A white framed square for a picture on the data panel.
    QLabel *NewPictureFrame(const char *name, int size);
    // Refreshes the bound edits from their fields (and the not-updated marker when bound).
    void UpdateBoundControls();
    // Binds L_NotUpdated to the module's PF_NotUpdated and places the marker right of the
    // producer; the label and SBtn_NotUpdated show only for an item that is not updated.
    void BindNotUpdatedMarker();
    void ShowNotUpdatedMarker();

    QList<QWidget *> FBound;

private:
    QPointer<TDM_CatCustomWithBloAndPic> FCatModule;
};
