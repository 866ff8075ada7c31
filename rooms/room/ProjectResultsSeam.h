#pragma once
// What the whole-project calculation asks of the results layer above: the results cleared before
// the room-group list is rebuilt, and the material sets collecting the bill of materials (they
// call back for the room groups). The results layer installs it; with nothing installed nothing
// is cleared or collected.
#include <functional>

struct TProjectResults {
    std::function<void()> Clear;
    std::function<void()> Collect;
    void ClearResults() const
    {
        if (Clear)
            Clear();
    }
    void CollectMaterials() const
    {
        if (Collect)
            Collect();
    }
};

TProjectResults &ProjectResults();
