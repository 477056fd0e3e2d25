/*
 * Connects a host to the effect chain: audio passes through the chain in place and is then
 * limited, while parameters, editor size and saved state share one value tree. prepareToPlay sets
 * the block size that processBlock depends on; until then audio passes through untouched. Saving
 * writes a copy of the tree as XML, and restoring replaces the live tree only once the incoming
 * block has been parsed and its root name checked.
 */
#include "TemplateProcessor.h"

#include "ParameterIds.h"
#include "StateTree.h"
#include "StateXml.h"
#include "editor/TemplateProcessorEditor.h"

#include <limits>

namespace
{
    constexpr float outputLimit = 52.0f;

    // 0.45 of the 631 x 385 background picture, as the single-precision products the editor was laid out with.
    constexpr double defaultSavedWidth = (double) (631.0f * 0.45f);
    // Both defaults are fractional, and readDimension drops the fraction: 283.95 opens as 283 and
    // 173.25 as 173.
    constexpr double defaultSavedHeight = (double) (385.0f * 0.45f);

    juce::ParameterID makeId (const char* id) { return { id, ParameterIds::versionHint }; }

    // A restored size is text: read as the integer it begins with, limited to the range of an int. JUCE's own
    // conversion wraps around beyond that range and overflows on "-2147483648".
    int readDimension (const juce::var& value)
    {
        // Sizes set by setSavedSize are ints and the defaults are doubles; text comes from a tree
        // rebuilt from XML.
        if (! value.isString())
            return (int) value;

        // The pointer outlives the temporary String because that String shares its
        // reference-counted text with value.
        auto character = value.toString().getCharPointer().findEndOfWhitespace();
        const bool isNegative = *character == '-';

        if (isNegative)
            ++character;

        // One more than the largest int, so that the magnitude of -2147483648 fits before the sign
        // is applied.
        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 magnitude = 0;

        // Capping after each digit keeps the next multiplication far inside 64 bits, however long
        // the text is. "300.7" stops at the point and gives 300; text that does not begin with a
        // number gives 0.
        for (; *character >= '0' && *character <= '9'; ++character)
            magnitude = juce::jmin (limit, magnitude * 10 + (*character - '0'));

        // The cap is still one too large for a positive int, so "9999999999" ends as 2147483647
        // and "-9999999999" as -2147483648.
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(),
                                   isNegative ? -magnitude : magnitude);
    }
} // namespace

// Members are built in the order the class declares them: undoManager before apvts, and apvts
// before presetManager and effectChain, which are both handed the tree. Reordering the
// declarations would pass on objects that are not built yet.
TemplateProcessor::TemplateProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, &undoManager, juce::Identifier (StateIds::stateType), createParameterLayout())
    , presetManager (apvts)
    , effectChain (apvts)
{
}

TemplateProcessor::~TemplateProcessor() = default;

const juce::String TemplateProcessor::getName() const { return "Vantrel"; }

void TemplateProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // At least 1, so that 0 keeps meaning "not prepared" in processBlock and the loop in
    // processInSlices advances.
    preparedBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    effectChain.prepare ((float) sampleRate, (float) preparedBlockSize);
}

void TemplateProcessor::releaseResources() {}

void TemplateProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // The chain works on a left and a right channel and needs its buffers sized by prepareToPlay.
    if (buffer.getNumChannels() < 2 || preparedBlockSize == 0)
        return;

    if (buffer.getNumSamples() <= preparedBlockSize)
    {
        effectChain.updateParameters();
        juce::dsp::AudioBlock<float> block (buffer);
        effectChain.process (block);
    }
    else
    {
        processInSlices (buffer);
    }

    // Limits in place after either path: a sample of 60 leaves as 52 and -60 as -52. Channels past
    // the second are not limited.
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::clip (buffer.getWritePointer (channel),
                                           buffer.getReadPointer (channel),
                                           -outputLimit,
                                           outputLimit,
                                           buffer.getNumSamples());
}

// Some hosts send more samples than they prepared for (offline renders): the chain's mixers and delay lines
// are sized for the prepared block, so such a buffer is processed as consecutive blocks of at most that size.
void TemplateProcessor::processInSlices (juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> whole (buffer);
    const auto total = whole.getNumSamples();

    // For 1300 samples prepared at 512, the slices hold 512, 512 and 276 samples.
    for (size_t start = 0; start < total; start += (size_t) preparedBlockSize)
    {
        auto slice = whole.getSubBlock (start, juce::jmin ((size_t) preparedBlockSize, total - start));
        // Read again for each slice, so a slice is treated just like a buffer that fits the
        // prepared size.
        effectChain.updateParameters();
        effectChain.process (slice);
    }
}

double TemplateProcessor::getTailLengthSeconds() const { return 0.0; }
bool TemplateProcessor::acceptsMidi() const { return false; }
bool TemplateProcessor::producesMidi() const { return false; }
bool TemplateProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TemplateProcessor::createEditor() { return new TemplateProcessorEditor (*this, apvts); }
bool TemplateProcessor::hasEditor() const { return true; }

int TemplateProcessor::getNumPrograms() { return 1; }
int TemplateProcessor::getCurrentProgram() { return 0; }
void TemplateProcessor::setCurrentProgram (int) {}
const juce::String TemplateProcessor::getProgramName (int) { return {}; }
void TemplateProcessor::changeProgramName (int, const juce::String&) {}

void TemplateProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState first writes pending parameter values into the tree, then returns a deep copy, so
    // the XML comes from a snapshot that later changes cannot touch. The "lastSize" child is saved
    // with it.
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void TemplateProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateXml::parseStateBlock (data, sizeInBytes);

    // A block from another product (or garbage) leaves the current state untouched.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto newState = juce::ValueTree::fromXml (*xml);
    StateTree::addMissingParameters (apvts, newState);
    // Also clears the undo history, whose steps belong to the replaced tree. The saved editor size
    // changes with the state.
    apvts.replaceState (newState);
}

// Accepts stereo in with stereo out and nothing else: a mono or disabled input fails the second
// test even when the output is stereo.
bool TemplateProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet();
}

juce::AudioProcessorValueTreeState::ParameterLayout TemplateProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    createParameters (parameters);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The parameters are held by unique_ptr, so they have to be moved into the layout rather than
    // copied.
    layout.add (std::make_move_iterator (parameters.begin()), std::make_move_iterator (parameters.end()));
    return layout;
}

void TemplateProcessor::createParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& parameters)
{
    // Skew 0.5 puts the default 0.25 at the middle of the knob's travel.
    const juce::NormalisableRange<float> vantrelRange (0.0f, 1.0f, 0.0f, 0.5f, false);

    // Position p on this range gives p squared: 0.5 gives 0.25 and 0.8 gives 0.64. The interval of
    // 0 means no snapping to steps.
    parameters.push_back (std::make_unique<juce::AudioParameterFloat> (makeId (ParameterIds::vantrel),
                                                                       "Vantrel-Swirl",
                                                                       vantrelRange,
                                                                       0.25f));
    parameters.push_back (
        std::make_unique<juce::AudioParameterFloat> (makeId (ParameterIds::mix), "Mix", 0.0f, 1.0f, 0.8f));
    parameters.push_back (
        std::make_unique<juce::AudioParameterInt> (makeId (ParameterIds::sparkle), "Sparkle", 0, 1, 0));
    // The value is the index into this list, with "Reflective" (1) as default. Saved states hold
    // the index, so reordering the names would change which mode an old state selects.
    parameters.push_back (
        std::make_unique<juce::AudioParameterChoice> (makeId (ParameterIds::mode),
                                                      "Mode",
                                                      juce::StringArray { "Vantrel", "Reflective", "Choral", "Swirl" },
                                                      1));
    parameters.push_back (
        std::make_unique<juce::AudioParameterFloat> (makeId (ParameterIds::volume), "Volume", -1.0f, 1.0f, 0.0f));
    parameters.push_back (
        std::make_unique<juce::AudioParameterFloat> (makeId (ParameterIds::stereo), "Stereo", -1.0f, 1.0f, 0.0f));
}

int TemplateProcessor::getSavedWidth()
{
    const auto size = apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
    return readDimension (size.getProperty (StateIds::width, defaultSavedWidth));
}

int TemplateProcessor::getSavedHeight()
{
    const auto size = apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
    return readDimension (size.getProperty (StateIds::height, defaultSavedHeight));
}

void TemplateProcessor::setSavedSize (int width, int height)
{
    // The handle refers to the live tree's own child, so the size goes into the next saved state.
    // Both values are stored as ints, which readDimension takes without parsing.
    auto size = apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
    size.setProperty (StateIds::width, width, nullptr);
    size.setProperty (StateIds::height, height, nullptr);
}

// The VST3 client's factory entry: every call builds a fresh, independent processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new TemplateProcessor(); }
