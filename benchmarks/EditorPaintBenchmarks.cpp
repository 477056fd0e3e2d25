#include <benchmark/benchmark.h>

#include <algorithm>

#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

namespace
{
    // A whole repaint of the window as the framework makes it: the background decoded and stretched, then every
    // child drawn over it. The benchmarks' main provides JUCE's GUI and a scratch home for the preset folders.
    void paintWholeEditor (benchmark::State& state)
    {
        const auto width = (int) state.range (0);
        const auto height = (int) state.range (1);

        TemplateProcessor processor;
        auto lastSize = processor.apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
        lastSize.setProperty (StateIds::width, width, nullptr);
        lastSize.setProperty (StateIds::height, height, nullptr);

        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        juce::Image canvas (juce::Image::ARGB, width, height, true);

        for (auto _ : state)
        {
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (canvas.getPixelAt (width / 2, height / 2));
        }

        state.SetLabel (juce::String (editor->getWidth()).toStdString() + " x "
                        + juce::String (editor->getHeight()).toStdString());
    }
} // namespace

// With repetitions the best run says most about the code on a busy machine.
BENCHMARK (paintWholeEditor)
    ->Args ({ 1260, 770 })
    ->Args ({ 283, 173 })
    ->ComputeStatistics ("min",
                         [] (const std::vector<double>& times) {
                             return *std::min_element (times.begin(), times.end());
                         })
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
