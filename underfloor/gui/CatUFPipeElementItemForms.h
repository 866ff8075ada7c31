#pragma once
// The editors of the element kinds chosen by the pipe diameter or the mesh spacing and of their
// fixings: rail, holder, sleeve and NET mesh show their size table; the metal profile and the heat
// sheet also the thermal conductivity; rail clip, NET band and clamp, being their own single row,
// their consumption and price instead of a table.
#include "underfloor/gui/CatUFSystemElementItemForms.h"

// An element with a size table and its thermal conductivity.
class TF_CatUFSystemElementLambdaItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementLambdaItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module, qint32 typ,
                                    const QString &name);
};

// An element that is its own single row: consumption and price under the units.
class TF_CatUFSystemElementSingleRowItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementSingleRowItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module,
                                       const QString &name);

protected:
    // No rows to keep.
    void KeepEntryRows() override {}
};

// The editor of one of these kinds; none for another kind.
TF_CatUFSystemElementItem *NewUFPipeElementEditor(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module,
                                                  TCatItem *item);
