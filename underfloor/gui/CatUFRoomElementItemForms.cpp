/*
 * Extends the element editor with three fields for the universal element, and maps the type
 * numbers of other kinds to the object names of their plain size table editors.
 */
#include "underfloor/gui/CatUFRoomElementItemForms.h"

#include <QHash>
#include <QVBoxLayout>

TF_CatUFSystemElementUniwersalnyItem::TF_CatUFSystemElementUniwersalnyItem(QObject *owner, qint32 mode,
                                                                           TDM_CatUFSystemElements *module)
    : TF_CatUFSystemElementItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatUFSystemElementUniwersalnyItem"));
    for (const char *name : {"PF_PriceStr", "PF_UsageUnitsCount", "PF_UniwersalnyTyp"})
        AddField(name);
    // No size table: the space below the flags stays empty.
    FTables->addStretch(1);
    FormCreate();
}

const char *UFRoomElementEditorName(qint32 typ)
{
    // Built at the first call and kept; the names are string literals, so the returned pointers
    // stay valid.
    static const QHash<qint32, const char *> names{
        {3, "F_CatUFSystemElementPlastyfikatorItem"},
        {6, "F_CatUFSystemElementTasmaKlejacaItem"},
        {12, "F_CatUFSystemElementTasmaBrzegowaItem"},
        {14, "F_CatUFSystemElementProfilDylatacyjnyItem"},
        {18, "F_CatUFSystemElementKolekFoliaItem"},
        {21, "F_CatUFSystemElementTasmaIzolacyjnaDoProfiluItem"},
        {22, "F_CatUFSystemElementPeszelItem"},
        {24, "F_CatUFSystemElementWalekPiankiPEItem"},
        {25, "F_CatUFSystemElementProwadnicaRuryItem"},
    };
    // An unlisted type gives a null pointer, on which NewUFSystemElementEditor goes on to the pipe
    // editors.
    return names.value(typ);
}
