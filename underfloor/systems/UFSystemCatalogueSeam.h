#pragma once
// The catalogue of manufacturers' underfloor systems as the project underfloor systems look into
// it. The systems catalogue module installs it when it exists; until then no system is found, so
// a project underfloor system has no manufacturer's system, no pipes and an empty DN table, and
// keeps its entered layer materials unvalidated. Tests install fakes through
// TUFSystemCatalogueScope.
#include <QString>

class TCatUFSystemItem;

class TUFSystemCatalogue {
public:
    virtual ~TUFSystemCatalogue();
    // The manufacturer's system of a display symbol (case ignored); none when absent.
    virtual TCatUFSystemItem *FindSystem(const QString &displaySymbol) = 0;
};

// The installed catalogue; none until the systems module installs it.
TUFSystemCatalogue *UFSystemCatalogue();
void SetUFSystemCatalogue(TUFSystemCatalogue *catalogue);
// The system of a display symbol through the installed catalogue; none for a blank symbol.
TCatUFSystemItem *FindUFSystem(const QString &displaySymbol);

// Installs a catalogue for its lifetime and puts the previous one back on every exit.
class TUFSystemCatalogueScope {
public:
    explicit TUFSystemCatalogueScope(TUFSystemCatalogue *catalogue) : FSaved(UFSystemCatalogue())
    {
        SetUFSystemCatalogue(catalogue);
    }
    ~TUFSystemCatalogueScope() { SetUFSystemCatalogue(FSaved); }
    TUFSystemCatalogueScope(const TUFSystemCatalogueScope &) = delete;
    TUFSystemCatalogueScope &operator=(const TUFSystemCatalogueScope &) = delete;

private:
    TUFSystemCatalogue *FSaved;
};
