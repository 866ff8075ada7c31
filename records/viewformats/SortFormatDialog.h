#pragma once
// The sort and format dialog of the tables, reached through a runner that the window layer
// installs: it shows the choices (field descriptions) in format mode (0, the 64-bit column mask
// as two 32-bit halves) or sort mode (1, the chosen index) under the caption given, modally.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

struct TSortFormatRequest {
    QObject *ListData = nullptr;
    quint8 Mode = 0;
    quint32 ValueLow = 0;
    quint32 ValueHigh = 0;
    QStringList Items;
    QString Caption;
    // The first-line switch of format mode: shown as given, written back after OK when a place
    // for it is given.
    bool FirstLineOnly = false;
    bool *FirstLineOnlyResult = nullptr;
};

// True after OK, with the two result halves set; false when cancelled.
using TSortFormatRunner = std::function<bool(const TSortFormatRequest &request, quint32 &low, quint32 &high)>;

// The installed runner; without one the dialog counts as cancelled.
TSortFormatRunner &SortFormatDialogRunner();
