// The tests' temporary folders follow TMPDIR, so that a CI step can move them onto another file system.

#include "TemporaryHome.h"

namespace
{
    TEST (TemporaryFolder, LiesInTheFolderThatTmpdirNames)
    {
        const TestHelpers::TemporaryFolder outer;
        const TestHelpers::ScopedEnvironmentVariable tmpdir ("TMPDIR", outer.getFolder().getFullPathName());

        const TestHelpers::TemporaryHome home;

        EXPECT_TRUE (home.home().isDirectory());
        EXPECT_EQ (home.home().getParentDirectory(), outer.getFolder());
    }
} // namespace
