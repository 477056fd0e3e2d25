// In a checked build (JUCE_LOG_ASSERTIONS, see cmake/CompilerSettings.cmake) JUCE hands every failed assertion to
// the current logger. This one fails the running test, so that a broken precondition inside JUCE is a test
// failure rather than a line in a log. In other builds JUCE's assertions are compiled out and it stays idle.

#include "KnownJuceAssertions.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <iostream>

namespace
{
    class AssertionsFailTests : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (! message.startsWith ("JUCE Assertion failure"))
                std::cerr << message << std::endl;
            else if (! TestHelpers::isXmlParserNameAssertion (message)
                     && ! TestHelpers::ScopedFileBrowserFlagsAllowance::allows (message))
                ADD_FAILURE() << message;
        }
    };

    class JuceAssertionGuard : public ::testing::Environment
    {
    public:
        void SetUp() override { juce::Logger::setCurrentLogger (&logger); }
        void TearDown() override { juce::Logger::setCurrentLogger (nullptr); }

    private:
        AssertionsFailTests logger;
    };

    // Registered before main, as GoogleTest allows for environments defined outside it.
    [[maybe_unused]] auto* const juceAssertionGuard = ::testing::AddGlobalTestEnvironment (new JuceAssertionGuard());
} // namespace
