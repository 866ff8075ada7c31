#pragma once
// What every catalogue module class keeps once: the list of its live instances, the hook a window
// layer sets to give each new instance its windows, and the end of a constructor of a module class
// with blocks.
#include "catalogue/modules/CatWithDocModules.h"
#include "lib/system/LiveInstances.h"

#include <functional>

template <class T> TLiveInstancesOf<T> &LiveInstancesOf()
{
    static TLiveInstancesOf<T> instances;
    return instances;
}

template <class T> std::function<void(T &)> &FormsInstallerOf()
{
    static std::function<void(T &)> installer;
    return installer;
}

// The companions' file names, the module current among the live instances of its class, the steps
// after construction, the blocks read and, when a window layer set the class's hook, its windows
// installed.
template <class T> void FinishBlocksModule(T &module)
{
    module.ChooseCompanionFileNames();
    LiveInstancesOf<T>().Add(&module);
    module.DataModuleCreate();
    module.LoadBlocksCat();
    if (FormsInstallerOf<T>())
        FormsInstallerOf<T>()(module);
}
