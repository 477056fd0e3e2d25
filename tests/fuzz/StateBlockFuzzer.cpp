// Arbitrary bytes as the host state block that setStateInformation receives.

#include "FuzzSupport.h"

#include <limits>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    FuzzSupport::exerciseStateBlock (data, (int) size);
    return 0;
}
