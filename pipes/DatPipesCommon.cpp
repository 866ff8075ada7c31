#include "pipes/DatPipesCommon.h"

#include <QPointer>

namespace {
QPointer<TDM_DatPipesCommon> &CurrentModule()
{
    static QPointer<TDM_DatPipesCommon> module;
    return module;
}
} // namespace

TDM_DatPipesCommon *DM_DatPipesCommon() { return CurrentModule().data(); }

TDM_DatPipesCommon::TDM_DatPipesCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatPipesCommon"));
    CurrentModule() = this;
}

TDM_DatPipesCommon::~TDM_DatPipesCommon() = default;
