// What building an instance of the shipped bundle leaves on disk, under a home folder of the test's own.

#include "HostedPlugin.h"
#include "helpers/TemporaryHome.h"

namespace
{
    // The home is in place before SetUp loads the bundle, so every instance the host builds (the one it
    // describes the bundle with included) sees the temporary documents and music folders.
    class HostedPresetFolderTest : public HostedPluginTest
    {
    protected:
        TestHelpers::TemporaryHome temporaryHome;
    };

    TEST_F (HostedPresetFolderTest, BuildingAnInstanceCreatesBothPresetFolders)
    {
        EXPECT_TRUE (temporaryHome.documents().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets").isDirectory());
        EXPECT_TRUE (temporaryHome.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets").isDirectory());
    }
} // namespace
