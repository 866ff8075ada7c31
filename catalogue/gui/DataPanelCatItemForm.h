#pragma once
// Item windows with a data panel under the header of symbol, description and producer: the header
// bound to the module's R_CatItem, the panel with a row of the four catalogue flags, white picture
// frames, the picture and block fields of the blocks tab, and the panel's place. A change of the
// catalogue's selection shows the item in the module (OnShowItem) and refreshes the window.
#include "catalogue/gui/CatItemTabEditors.h"

#include <QPointer>
#include <array>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QImage;
class QLabel;
class TDBTabData;
class TDM_CatCustomWithBloAndPic;
class TQXDBCaptionLabel;
class TQXDBEdit;
class TQXDBUnitsLabel;
class TTab;

class TF_CustomDataPanelCatItem : public TF_CustomSDPPicBloTabCatItem {
    Q_OBJECT
public:
    TF_CustomDataPanelCatItem(QObject *owner, qint32 mode, TDM_CatCustomWithBloAndPic *module);
    ~TF_CustomDataPanelCatItem() override;

    void ArrangeControls() override;
    std::array<TCustomQXField *, 3> GetBlockFields() override;
    // OnShowItem with the chosen item (not while the edits are only kept), the bases' blocks and
    // documents, then UpdateControls.
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // Refreshes the bound edits; windows add their tables and pictures.
    virtual void UpdateControls();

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
    // The picture scaled into such a frame; an empty picture clears it.
    static void ShowPicture(QLabel *frame, const QImage &picture);
    // A bold heading on the data panel.
    QLabel *NewHeading(const char *name, const QString &text);
    // A table on the data panel over the module's table data (none: no data yet).
    TTab *NewTable(const char *name, TDBTabData *data);
    // Shows the blocks tab, under another caption when one is given.
    void ShowBlocksTab(const QString &caption = {});

    // A caption label and an edit named "ED_" and the field name without "PF_", at least minWidth
    // wide, with a units label when asked, all bound to the field of R_CatItem. An edit is hidden
    // until its field shows it (HiddenUnbound), shown unless its field hides it (ShownUnbound), or
    // shown whatever its field says (AlwaysShown).
    enum class TEditShow { HiddenUnbound, ShownUnbound, AlwaysShown };
    struct TFieldControls {
        TQXDBCaptionLabel *Label = nullptr;
        TQXDBEdit *Edit = nullptr;
        TQXDBUnitsLabel *Units = nullptr;
    };
    TFieldControls NewFieldControls(const char *name, int minWidth, TEditShow show = TEditShow::HiddenUnbound,
                                    bool withUnits = false);
    // The same controls in a row of a grid from the column on: caption, edit, units.
    TFieldControls AddFieldRow(QGridLayout *grid, int row, int column, const char *name, int minWidth,
                               TEditShow show = TEditShow::HiddenUnbound, bool withUnits = false);

    // Field rows (captions at least 190 wide) left of a picture frame "L_Picture" of 112, the flags
    // row under both; the panel's row 2 stretches.
    struct TFieldsPanel {
        QGridLayout *Panel = nullptr;
        QGridLayout *Fields = nullptr;
        QLabel *Picture = nullptr;
    };
    TFieldsPanel NewFieldsPanel();

    // Shows the catalogue's chosen item in the window's module.
    std::function<void(TCatItem *item)> OnShowItem;
    // OnShowItem calls the module's show function while the module lives.
    template <class Module>
    void ShowItemsIn(const QPointer<Module> &module, void (Module::*show)(TCatItem *item))
    {
        OnShowItem = [&module, show](TCatItem *item) {
            if (module)
                (module.data()->*show)(item);
        };
    }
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
