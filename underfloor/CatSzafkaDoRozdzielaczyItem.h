#pragma once
// A manifold cabinet, the element of type 19 ("Verteilerschrank") of the underfloor system
// elements, in the form the underfloor settings and the room groups ask for it: an element item
// that is a cabinet, with its producer and the number of manifold circuits it holds. The system
// elements catalogue completes the class with its size rows.
#include "catalogue/CatItemLayers.h"

class TCatSzafkaDoRozdzielaczyItem : public TSDPPicCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 19;

    TCatSzafkaDoRozdzielaczyItem();
    ~TCatSzafkaDoRozdzielaczyItem() override;

    // The most manifold circuits the cabinet holds; the undefined integer when not given.
    qint32 GetNumberOfCircuits() const { return FNumberOfCircuits; }
    void SetNumberOfCircuits(qint32 value) { FNumberOfCircuits = value; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FNumberOfCircuits;
};
