/*
 * Keeps the newest module in a QPointer, which turns null by itself once that module is destroyed.
 */
#include "graph/module/DM_GraphAppl.h"

#include <QPointer>

namespace {
QPointer<TDM_GraphAppl> GModule;
}

TDM_GraphAppl::TDM_GraphAppl(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_GraphAppl"));
    GModule = this;
}

TDM_GraphAppl::~TDM_GraphAppl() = default;

TDM_GraphAppl *DM_GraphAppl() { return GModule.data(); }
