/*
 * Owns the report object of a printout and answers the functions its templates call. The
 * constructor collects the declared function names and hooks the report's call-back, which looks a
 * name up and passes the call on.
 */
#include "results/DM_PrintEngineKelvo.h"

#include <QRegularExpression>

TDM_PrintEngineKelvo::TDM_PrintEngineKelvo(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_PrintEngineKelvo"));
    frxReport = new TReport(this);
    DataModuleCreate();
}

TDM_PrintEngineKelvo::~TDM_PrintEngineKelvo() { DataModuleDestroy(); }

void TDM_PrintEngineKelvo::DataModuleCreate()
{
    FUserFunctions = ReportUserFunctions();
    // "function Name(...): T" or "function Name: T"
    static const QRegularExpression nameEnd(QStringLiteral("[:(]"));
    // "function Area(X: Real): Real" is cut after the first blank and then at the first "(" or
    // ":", which leaves "Area".
    for (const TReportUserFunction &function : FUserFunctions)
        FFunctionNames << function.Declaration.section(QLatin1Char(' '), 1).section(nameEnd, 0, 0).trimmed();
    frxReport->OnUserFunction = [this](const QString &name, const QVariantList &args, QVariant &result) {
        return frxReportUserFunction(name, args, result);
    };
}

void TDM_PrintEngineKelvo::DataModuleDestroy() { frxReport->Clear(); }

bool TDM_PrintEngineKelvo::frxReportUserFunction(const QString &name, const QVariantList &args, QVariant &result) const
{
    // Case is ignored in the search, but the declared spelling is passed on; an unknown name
    // answers false.
    for (const QString &declared : FFunctionNames)
        if (declared.compare(name, Qt::CaseInsensitive) == 0)
            return CallReportUserFunction(declared, args, result);
    return false;
}
