/*
 * Checks that pipe and pump modules built after the window registration have a form handler on
 * their catalogues.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "pipes/CatPipesModule.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/gui/PipesGuiRegistration.h"

#include <memory>

// Modules made after the registration open their items in the layer's windows.
TEST(PipesGuiRegistrationTest, ModulesMadeLaterGetTheirItemWindows)
{
    // The installers are shared by the whole program, so they are saved here and put back at the
    // end to keep other tests unaffected.
    const auto savedPipes = TDM_CatPipes::FormsInstaller();
    const auto savedPumps = TDM_CatPumps::FormsInstaller();
    RegisterPipesWindows();
    {
        auto pipes = std::make_unique<TDM_CatPipes>();
        EXPECT_TRUE(bool(pipes->Cat()->OnGetFormEx));
        auto pumps = std::make_unique<TDM_CatPumps>();
        EXPECT_TRUE(bool(pumps->Cat()->OnGetFormEx));
    }
    TDM_CatPipes::FormsInstaller() = savedPipes;
    TDM_CatPumps::FormsInstaller() = savedPumps;
}
