/*
 * Builds the editors for element kinds that share the common element window and picks one for a
 * catalogue item. Both constructors here name the window, add their own fields and then a size
 * table or a stretch to the base window's layout, and finish with FormCreate, so a further field
 * belongs before that call. NewUFPipeElementEditor tests the item's class and makes a window with
 * sizes, with sizes and conductivity, or with a single row.
 */
#include "underfloor/gui/CatUFPipeElementItemForms.h"

#include "underfloor/elements/CatUFFixingElementItems.h"
#include "underfloor/elements/CatUFMeshElementItems.h"
#include "underfloor/elements/CatUFPipeElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"

#include <QVBoxLayout>

// The object name is a parameter because the metal profile and the heat sheet share this class and
// differ in name and typ.
TF_CatUFSystemElementLambdaItem::TF_CatUFSystemElementLambdaItem(QObject *owner, qint32 mode,
                                                                 TDM_CatUFSystemElements *module, qint32 typ,
                                                                 const QString &name)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    setObjectName(name);
    AddField("PF_Lambda");
    AddSizeTable(typ);
    FormCreate();
}

TF_CatUFSystemElementSingleRowItem::TF_CatUFSystemElementSingleRowItem(QObject *owner, qint32 mode,
                                                                       TDM_CatUFSystemElements *module,
                                                                       const QString &name)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    setObjectName(name);
    AddField("PF_UsageUnitsCount");
    AddField("PF_PriceStr");
    // No table: the flags stay under the fields.
    FTables->addStretch(1);
    FormCreate();
}

// Casts decide the kind and the first match wins, so a class derived from another one tested here
// has to come before it. A null item fails each cast and yields null, as does a kind that is not
// listed.
TF_CatUFSystemElementItem *NewUFPipeElementEditor(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module,
                                                  TCatItem *item)
{
    // Reads the item's typ only when called, which is after a cast has proved the item non-null.
    const auto sized = [&](const char *name) -> TF_CatUFSystemElementItem * {
        return new TF_CatUFSystemElementSizesItem(owner, mode, module, item->GetTyp(), QString::fromLatin1(name));
    };
    const auto single = [&](const char *name) -> TF_CatUFSystemElementItem * {
        return new TF_CatUFSystemElementSingleRowItem(owner, mode, module, QString::fromLatin1(name));
    };
    if (dynamic_cast<TCatListwaItem *>(item))
        return sized("F_CatUFSystemElementListwaItem");
    if (dynamic_cast<TCatUchwytItem *>(item))
        return sized("F_CatUFSystemElementUchwytItem");
    if (dynamic_cast<TCatTulejaOchronnaItem *>(item))
        return sized("F_CatUFSystemElementTulejaOchronnaItem");
    if (dynamic_cast<TCatSiatkaNetItem *>(item))
        return sized("F_CatUFSystemElementSiatkaNetItem");
    if (dynamic_cast<TCatProfilMetalowyItem *>(item))
        return new TF_CatUFSystemElementLambdaItem(owner, mode, module, item->GetTyp(),
                                                   QStringLiteral("F_CatUFSystemElementProfilMetalowyItem"));
    if (dynamic_cast<TCatBlachaItem *>(item))
        return new TF_CatUFSystemElementLambdaItem(owner, mode, module, item->GetTyp(),
                                                   QStringLiteral("F_CatUFSystemElementBlachaItem"));
    if (dynamic_cast<TCatSpinkaDoListwyItem *>(item))
        return single("F_CatUFSystemElementSpinkaDoListwyItem");
    if (dynamic_cast<TCatPrzewiazkaItem *>(item))
        return single("F_CatUFSystemElementPrzewiazkaItem");
    if (dynamic_cast<TCatOpaskaItem *>(item))
        return single("F_CatUFSystemElementOpaskaItem");
    return nullptr;
}
