// Receivers and radiators read the project's settings modules through the links the rooms
// start-up installs.
#include "TestSupport.h"

#include "project/items/ReceiverSettingsSeam.h"
#include "records/fields/FloatFields.h"
#include "rooms/SettingsModuleLinks.h"
#include "rooms/heatsources/DatHeatSourcesCOCommon.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"

TEST(SettingsModuleLinksTest, TheStartUpInstallsTheLinks)
{
    // Addresses are compared, so an object that merely gives the same values would not pass.
    EXPECT_EQ(ReceiverSettings(), &ReceiverSettingsOfModules());
    EXPECT_EQ(InstalledRadiatorSettings(), &RadiatorSettingsOfModules());
}

TEST(SettingsModuleLinksTest, ReceiversFollowTheHeatSourceDefaultsWhileTheModuleLives)
{
    // No heat source module exists yet, so these are the plain defaults the last two expectations
    // return to.
    EXPECT_DOUBLE_EQ(ReceiverDefaultSupplyTemperature(), 80);
    EXPECT_DOUBLE_EQ(ReceiverDefaultCooling(), 20);
    {
        // The module lives in this block alone; its destructor has to bring the readers back to
        // the defaults.
        TDM_DatHeatSourcesCOCommon heatSources;
        heatSources.PF_DefTsSec->SetAsFloat(16);
        EXPECT_DOUBLE_EQ(ReceiverDefaultSupplyTemperature(), 16);
        // Nobody entered a cooling value: lowering the supply to 16 is enough to move the default
        // from 20 to 5.
        EXPECT_DOUBLE_EQ(ReceiverDefaultCooling(), 5) << "a cooling source's default";
        heatSources.PF_DefdTSec->SetAsFloat(8);
        // An entered 8 takes precedence over the derived 5.
        EXPECT_DOUBLE_EQ(ReceiverDefaultCooling(), 8);
    }
    EXPECT_DOUBLE_EQ(ReceiverDefaultSupplyTemperature(), 80) << "the plain default once the module is gone";
    EXPECT_DOUBLE_EQ(ReceiverDefaultCooling(), 20);
}

TEST(SettingsModuleLinksTest, RadiatorsFollowTheRadiatorSettingsWhileTheModuleLives)
{
    // The plain settings serve as the yardstick after the block, so no number for the length limit
    // is repeated here.
    const TRadiatorSettings &plain = PlainRadiatorSettings();
    {
        TDM_DatRadiatorsCommon radiators;
        radiators.PF_DefLmax->SetAsFloat(2.5);
        radiators.PF_DefBeta1Pipe->SetAsFloat(0.5);
        EXPECT_DOUBLE_EQ(RadiatorSettings().DefaultLmax(), 2.5);
        EXPECT_DOUBLE_EQ(ReceiverDefaultBeta1Pipe(), 0.5);
        EXPECT_EQ(RadiatorSettings().DefaultState(), radiators.GetDefState());
    }
    EXPECT_DOUBLE_EQ(RadiatorSettings().DefaultLmax(), plain.DefaultLmax());
    EXPECT_DOUBLE_EQ(ReceiverDefaultBeta1Pipe(), -1) << "the calculation chooses without settings";
}
