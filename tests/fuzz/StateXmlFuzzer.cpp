// Arbitrary bytes as the XML text of a well-formed host state block: the "VC2!" magic number, the text's
// length, the text and its terminating zero byte, as copyXmlToBinary writes them. The corpus holds real
// states, so mutations reach the parser, the tree rebuild and the parameter restore.

#include "FuzzSupport.h"

#include <limits>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t headerSize = 8;

    if (size > (std::size_t) std::numeric_limits<int>::max() - headerSize - 1)
        return 0;

    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) size);
    block.write (data, size);
    block.writeByte (0);

    FuzzSupport::exerciseStateBlock (block.getData(), (int) block.getDataSize());
    return 0;
}
