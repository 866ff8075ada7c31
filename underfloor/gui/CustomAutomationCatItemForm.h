#pragma once
// What the edit windows of automation systems and of their elements share: the header bound to
// symbol, description and producer, the data panel under it with the four catalogue flags, the
// white picture frame, the picture and block fields of the blocks tab, and the panel's place.
#include "catalogue/gui/CatItemTabEditors.h"

#include <QPointer>

class QHBoxLayout;
class QLabel;
class TDM_CatCustomWithBloAndPic;

class TF_CustomAutomationCatItem : public TF_CustomSDPPicBloTabCatItem {
    Q_OBJECT
public:
    TF_CustomAutomationCatItem(QObject *owner, qint32 mode, TDM_CatCustomWithBloAndPic *module);
    ~TF_CustomAutomationCatItem() override;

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
    // The flags "Sichtbar", "Vordefiniert", "Auf Bestellung", "Aus Produktion zurückgezogen" moved
    // onto the data panel in a row (the recommendation flag hidden).
    QHBoxLayout *NewCatalogueFlagsRow();
    // A white framed square for a picture on the data panel.
    QLabel *NewPictureFrame(const char *name, int size);
    // Refreshes the bound edits from their fields.
    void UpdateBoundControls();

    QList<QWidget *> FBound;

private:
    QPointer<TDM_CatCustomWithBloAndPic> FCatModule;
};
