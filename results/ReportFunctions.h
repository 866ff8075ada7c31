#pragma once
// The user functions a template's texts may call, and the texts' expressions.
//
// A text object's text holds expressions in brackets: "[Rooms.Name]" (a column of a data set's
// current row), "[Page#]" and "[TotalPages#]" (the page variables), "[Name(arg, ...)]" (a user
// function; arguments are numbers, 'texts', column references, page variables or bracketed
// expressions). Numbers are shown in the program's number format (German decimal comma).
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// The page number within one copy of a document printed Copies times in one run: Prefix, the
// number, " / " and the pages per copy. Empty when the total is 0.
QString FormatPageOfCopy(const QVariant &page, const QVariant &totalPages, const QVariant &copies,
                         const QString &prefix);

struct TReportUserFunction {
    QString Declaration;
    QString Category;
    QString Description;
};
// The six functions in their order of registration.
const QList<TReportUserFunction> &ReportUserFunctions();
// Answers a user function by its name (without regard to case); false for an unknown name.
bool CallReportUserFunction(const QString &name, const QVariantList &args, QVariant &result);

struct TReportExpressionContext {
    // The value of Column in the current row of DataSet (invalid when either is unknown).
    std::function<QVariant(const QString &dataSet, const QString &column)> Field;
    // A user function; false when unknown.
    std::function<bool(const QString &name, const QVariantList &args, QVariant &result)> Call;
    qint32 Page = 0;
    qint32 TotalPages = 0;
    // Real values are shown with this many decimals (-1: their general form).
    qint32 Decimals = -1;
};

// The text with every bracketed expression replaced by its value's text. An expression that
// cannot be read stays as it stands.
QString ExpandReportText(const QString &text, const TReportExpressionContext &context);
// A value as a report shows it.
QString ReportValueText(const QVariant &value, qint32 decimals = -1);
