#pragma once
// While a catalogue is read, equal texts of its items (descriptions, producers, picture and block
// symbols) share one buffer: thousands of items name a few producers and pictures.
#include <QString>

#include <memory>

class TCatTextSharing {
public:
    // Texts passed through ShareCatText share their buffers while the outermost scope lives.
    TCatTextSharing();
    ~TCatTextSharing();
    TCatTextSharing(const TCatTextSharing &) = delete;
    TCatTextSharing &operator=(const TCatTextSharing &) = delete;

private:
    struct TPool;
    std::unique_ptr<TPool> FPool;
};

// An equal text read before in the same scope, else the text itself (always so outside a scope).
QString ShareCatText(const QString &text);
