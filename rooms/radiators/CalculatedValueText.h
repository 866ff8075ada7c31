#pragma once
// A real field whose value -1 stands for a value the program works out: it shows a numbered text for
// -1 and takes that text (in any case, blanks around) or "-1" back as -1; other texts pass through
// the given check and are set as usual.
#include <QtGlobal>

#include <functional>

class QString;
class TCustomQXField;

using TCalculatedValueCheck =
    std::function<quint8(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)>;

void ShowMinusOneAsCalculated(TCustomQXField *field, qint64 textNumber, const TCalculatedValueCheck &check);
