#pragma once
// What pipe runs and their valves ask of the material sets of the results layer above: adding an
// installation item to a set's list under a symbol (pipe runs: length summed; insulations), adding
// a valve on a run to the valve set's own list with its pipe's symbol, and adding an item to the
// list of its group, named by a pipe's display symbol (valves and fittings; the set skips items
// whose IncludeInMaterials is false). Without an installed implementation nothing is listed.
#include <QString>

class TCustomDatInstItem;

enum class TMaterialSetKind { Pipes, Insulations, Valves, Fittings };

class TMaterialLists {
public:
    virtual ~TMaterialLists();
    virtual void AddInstItemBySymbol(TMaterialSetKind set, const QString &symbol, TCustomDatInstItem *item) = 0;
    virtual void AddInstItemToGroup(TMaterialSetKind set, const QString &pipeSymbol, const QString &symbol,
                                    TCustomDatInstItem *item) = 0;
    // The set's own list, the row keyed by the pipe symbol too; nothing here.
    virtual void AddInstItem(TMaterialSetKind set, const QString &pipeSymbol, const QString &symbol,
                             TCustomDatInstItem *item);
};

// The installed lists; none while nothing is installed.
TMaterialLists *MaterialLists();
// Installs lists (not owned; none removes them) and answers the previous ones.
TMaterialLists *SetMaterialLists(TMaterialLists *lists);

// Installs lists for its lifetime and puts the previous ones back on every exit.
class TMaterialListsScope {
public:
    explicit TMaterialListsScope(TMaterialLists *lists)
        : FPrevious(SetMaterialLists(lists))
    {
    }
    ~TMaterialListsScope() { SetMaterialLists(FPrevious); }
    TMaterialListsScope(const TMaterialListsScope &) = delete;
    TMaterialListsScope &operator=(const TMaterialListsScope &) = delete;

private:
    TMaterialLists *FPrevious;
};
