/*
 * Checks the oscillator as a function of its public fields: a test sets type, rate, increment,
 * shape, amplitude and phase, then reads getValue(). Phase runs from 0 to 1 over a cycle and the
 * increment is in cycles per sample. The increment also sets the width of the polynomial residuals
 * that smooth jumps and corners, so reading with 0 exposes the naive waveform. The tests first
 * settle when the sine fallback applies, then compare the waveforms with formulas, with each other
 * and by their spectrum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <juce_dsp/juce_dsp.h>

#include "dsp/LfoOscillator.h"

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // The sample rate must be non-zero here, otherwise getValue() would fall back to the sine and
    // the requested type would go untested.
    LfoOscillator makeOscillator (LfoWaveform type, double increment, double shape = 0.0, double amplitude = 1.0)
    {
        LfoOscillator oscillator;
        oscillator.type = (int) type;
        oscillator.sampleRate = 48000.0;
        oscillator.increment = increment;
        oscillator.shape = shape;
        oscillator.amplitude = amplitude;
        return oscillator;
    }

    // Takes the oscillator by value, so the caller's phase is untouched and one const oscillator
    // can serve a whole loop.
    double valueAt (LfoOscillator oscillator, double phase)
    {
        oscillator.phase = phase;
        return oscillator.getValue();
    }

    // Includes the quarter points, where the waveforms have their jumps and corners.
    const double somePhases[] = { 0.0, 0.03, 0.125, 0.25, 0.4, 0.5, 0.61, 0.75, 0.875, 0.99 };
} // namespace

// Until it is configured the oscillator ignores type and shape. Even type -1 gives the sine here,
// whereas it gives zero once a rate is set, so the fallback must be decided before the type is
// looked up.
TEST (LfoOscillator, AFreshOscillatorGivesTheScaledSineForEveryType)
{
    // Valid types are 0 to 13; the range goes two beyond them at either end.
    for (int type = -2; type <= 15; ++type)
    {
        LfoOscillator oscillator;
        oscillator.type = type;
        oscillator.amplitude = 0.7;
        oscillator.shape = 0.3;

        for (const auto phase : somePhases)
        {
            oscillator.phase = phase;
            EXPECT_EQ (oscillator.getValue(), 0.7 * std::sin (twoPi * phase)) << "type " << type << " phase " << phase;
        }
    }
}

TEST (LfoOscillator, FallsBackToTheSineFromAQuarterOfTheSampleRate)
{
    // A cosine tells the fallback from the selected waveform at phase 0.
    auto atQuarter = makeOscillator (LfoWaveform::cosine, 0.25);
    EXPECT_EQ (valueAt (atQuarter, 0.0), 0.0);
    EXPECT_EQ (valueAt (atQuarter, 0.3), std::sin (twoPi * 0.3));

    // The largest double below 0.25. It still selects the cosine, which pins the limit: 0.25
    // itself already belongs to the fallback.
    auto justBelow = makeOscillator (LfoWaveform::cosine, std::nextafter (0.25, 0.0));
    EXPECT_EQ (valueAt (justBelow, 0.0), 1.0);
    EXPECT_EQ (valueAt (justBelow, 0.3), std::cos (twoPi * 0.3));

    // The increment is far below a quarter, so the missing rate alone must cause the fallback.
    auto noSampleRate = makeOscillator (LfoWaveform::cosine, 0.001);
    noSampleRate.sampleRate = 0.0;
    EXPECT_EQ (valueAt (noSampleRate, 0.3), std::sin (twoPi * 0.3));
}

TEST (LfoOscillator, TypesOutsideTheTableGiveZero)
{
    // -1 and 14 are the direct neighbours of the valid range. The phases include 0.25, where a
    // sine would give 3, so zero cannot come from a fallback.
    for (const int type : { -1, 14, 100 })
    {
        LfoOscillator oscillator = makeOscillator (LfoWaveform::sine, 0.001, 0.5, 3.0);
        oscillator.type = type;

        for (const auto phase : somePhases)
            EXPECT_EQ (valueAt (oscillator, phase), 0.0) << "type " << type;
    }
}

// A division by the zero increment would show up here: NaN compares unequal to 0.0 and fails the
// test.
TEST (LfoOscillator, ResidualsVanishAtIncrementZero)
{
    for (int i = 0; i < 1000; ++i)
    {
        const double t = i / 1000.0;
        EXPECT_EQ (LfoOscillator::polyBlep (t, 0.0), 0.0);
        EXPECT_EQ (LfoOscillator::polyBlamp (t, 0.0), 0.0);
    }
}

TEST (LfoOscillator, IncrementZeroGivesTheNaiveWaveforms)
{
    struct Row
    {
        const char* name;
        LfoWaveform type;
        double shape;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        double (*naive) (double phase, double shape);
    };

    const Row rows[] = {
        { "square",
          LfoWaveform::square,
          0.0,
          [] (double p, double) {
              return p < 0.5 ? 1.0 : -1.0;
          } },
        { "pulse",
          LfoWaveform::pulse,
          0.25,
          [] (double p, double w) {
              // Both levels are shifted by the width so that the mean is zero: at 0.25 they are
              // 1.5 and -0.5, and 0.25 x 1.5 - 0.75 x 0.5 = 0.
              return p < w ? 2.0 - 2.0 * w : -2.0 * w;
          } },
        { "sawUp",
          LfoWaveform::sawUp,
          0.0,
          [] (double p, double) {
              // Half a cycle ahead, so the ramp crosses zero at phase 0 and drops from 1 to -1 at
              // 0.5.
              return 2.0 * std::fmod (p + 0.5, 1.0) - 1.0;
          } },
        { "sawDown",
          LfoWaveform::sawDown,
          0.0,
          [] (double p, double) {
              return 1.0 - 2.0 * p;
          } },
        { "triangle",
          LfoWaveform::triangle,
          0.0,
          [] (double p, double) {
              // Starts at 0 and rises like a sine: phase 0.125 gives 0.5, 0.25 gives 1, 0.5 gives
              // 0 and 0.75 gives -1.
              return p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
          } },
        { "halfSine",
          LfoWaveform::halfSine,
          0.0,
          [] (double p, double) {
              // Subtracting 2/pi, the mean of the doubled half wave over the full cycle, centres
              // it on zero.
              return (p < 0.5 ? 2.0 * std::sin (twoPi * p) : 0.0) - 2.0 / juce::MathConstants<double>::pi;
          } },
        { "trianglePulse",
          LfoWaveform::trianglePulse,
          1.0,
          [] (double p, double) {
              return p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
          } },
        { "clippedTriangle",
          LfoWaveform::clippedTriangle,
          0.0,
          [] (double p, double) {
              // The triangle at twice its height, cut at 1: it is flat from phase 0.125 to 0.375,
              // and likewise at -1 in the second half.
              return juce::jlimit (-1.0, 1.0, 2.0 * (p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0)));
          } },
    };

    for (const auto& row : rows)
    {
        // An amplitude of 2 shows that the finished waveform is scaled, offset included.
        const auto oscillator = makeOscillator (row.type, 0.0, row.shape, 2.0);

        for (int i = 0; i < 64; ++i)
        {
            // The half step gives odd multiples of 1/128, which miss 0, 0.25, 0.5 and 0.75, so the
            // outcome does not hinge on which side of a jump its own phase belongs to.
            const double phase = (i + 0.5) / 64.0;
            EXPECT_NEAR (valueAt (oscillator, phase), 2.0 * row.naive (phase, row.shape), 1.0e-12)
                << row.name << " at " << phase;
        }
    }
}

TEST (LfoOscillator, JumpsPassThroughTheirMidpoint)
{
    struct Row
    {
        const char* name;
        LfoWaveform type;
        double shape;
        double phase;
        double expected;
    };

    // Pulse levels are 2 - 2w and -2w: both of its edges pass through 1 - 2w.
    const Row rows[] = {
        { "square rising", LfoWaveform::square, 0.0, 0.0, 0.0 },
        { "square falling", LfoWaveform::square, 0.0, 0.5, 0.0 },
        { "pulse rising", LfoWaveform::pulse, 0.25, 0.0, 0.5 },
        { "pulse falling", LfoWaveform::pulse, 0.25, 0.25, 0.5 },
        { "pulse 0.5 rising", LfoWaveform::pulse, 0.5, 0.0, 0.0 },
        { "sawUp", LfoWaveform::sawUp, 0.0, 0.5, 0.0 },
        { "sawDown", LfoWaveform::sawDown, 0.0, 0.0, 0.0 },
    };

    // With a non-zero increment the residual takes half the step away at the jump itself. The
    // naive square is 1 at phase 0; corrected it is 0.
    for (const auto& row : rows)
        EXPECT_NEAR (valueAt (makeOscillator (row.type, 0.01, row.shape), row.phase), row.expected, 1.0e-12)
            << row.name;
}

TEST (LfoOscillator, TrianglePulseWithoutWidthIsTheConstantMinusShape)
{
    for (const double shape : { 0.0, -0.5, -2.0 })
    {
        const auto oscillator = makeOscillator (LfoWaveform::trianglePulse, 0.01, shape, 1.5);

        for (const auto phase : somePhases)
            EXPECT_EQ (valueAt (oscillator, phase), -shape * 1.5) << "shape " << shape << " phase " << phase;
    }
}

TEST (LfoOscillator, WaveformsThatReduceToOthers)
{
    struct Row
    {
        const char* name;
        LfoWaveform type;
        double shape;
        LfoWaveform sameAsType;
        double sameAsShape;
    };

    // The first three rows pin the limits of the shape, 0.0001 and 0.9999. NaN must end at the
    // upper one, which depends on how the limiting compares, so reordering those comparisons can
    // change it.
    const Row rows[] = {
        { "variableTriangle 0 is 0.0001", LfoWaveform::variableTriangle, 0.0, LfoWaveform::variableTriangle, 0.0001 },
        { "variableTriangle 1 is 0.9999", LfoWaveform::variableTriangle, 1.0, LfoWaveform::variableTriangle, 0.9999 },
        { "variableTriangle NaN is 0.9999",
          LfoWaveform::variableTriangle,
          std::nan (""),
          LfoWaveform::variableTriangle,
          0.9999 },
        { "variableTriangle 0.5 is the triangle", LfoWaveform::variableTriangle, 0.5, LfoWaveform::triangle, 0.0 },
        { "pulse 0.5 is the square", LfoWaveform::pulse, 0.5, LfoWaveform::square, 0.0 },
        { "staircase 1 is the square", LfoWaveform::staircase, 1.0, LfoWaveform::square, 0.0 },
        { "trianglePulse 1 is the triangle", LfoWaveform::trianglePulse, 1.0, LfoWaveform::triangle, 0.0 },
        { "softSquare 0 is the triangle", LfoWaveform::softSquare, 0.0, LfoWaveform::triangle, 0.0 },
        { "softSquare 0.5 is the clippedTriangle", LfoWaveform::softSquare, 0.5, LfoWaveform::clippedTriangle, 0.0 },
    };

    for (const auto& row : rows)
    {
        const auto oscillator = makeOscillator (row.type, 0.01, row.shape, 1.25);
        const auto reference = makeOscillator (row.sameAsType, 0.01, row.sameAsShape, 1.25);

        // Steps of 0.0025 are finer than the increment of 0.01, so several readings fall within
        // the smoothed region beside each edge and the residuals are compared too.
        for (int i = 0; i < 400; ++i)
        {
            const double phase = i / 400.0;
            EXPECT_NEAR (valueAt (oscillator, phase), valueAt (reference, phase), 1.0e-9)
                << row.name << " at " << phase;
        }
    }
}

// The increment is not zero, so nothing of the edge smoothing may be left over when the steps have
// no width.
TEST (LfoOscillator, StaircaseOfZeroWidthIsSilent)
{
    const auto oscillator = makeOscillator (LfoWaveform::staircase, 0.01, 0.0);

    for (int i = 0; i < 400; ++i)
        EXPECT_NEAR (valueAt (oscillator, i / 400.0), 0.0, 1.0e-12);
}

TEST (LfoOscillator, PeaksOfTheShapedWaveforms)
{
    const double fourOverPi = 4.0 / juce::MathConstants<double>::pi;

    // Read without residuals, which round the corners.
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::fullSine, 0.0), 0.25), 2.0 - fourOverPi, 1.0e-12);
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::fullSine, 0.0), 0.75), -fourOverPi, 1.0e-12);
    // The pulse stands 2 high on a floor of minus its shape: 1.6 at the top and -0.4 beside it.
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::trianglePulse, 0.0, 0.4), 0.25), 2.0 - 0.4, 1.0e-12);
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::trianglePulse, 0.0, 0.4), 0.6), -0.4, 1.0e-12);
    // The shape is the rising share of the cycle, centred on phase 0: with 0.3 the peak is at 0.15
    // and the trough at 0.85.
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::variableTriangle, 0.0, 0.3), 0.15), 1.0, 1.0e-9);
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::variableTriangle, 0.0, 0.3), 0.85), -1.0, 1.0e-9);
    // The three levels of the staircase: 1 around a quarter, 0 around the half and -1 around three
    // quarters.
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::staircase, 0.0, 0.3), 0.25), 1.0, 1.0e-12);
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::staircase, 0.0, 0.3), 0.5), 0.0, 1.0e-12);
    EXPECT_NEAR (valueAt (makeOscillator (LfoWaveform::staircase, 0.0, 0.3), 0.75), -1.0, 1.0e-12);
}

// An offset would shift whatever the oscillator modulates. The mean is taken over exactly one
// cycle; the tolerance leaves room for edges, as one sample of a square on the wrong side moves it
// by 2/4096, about 0.0005.
TEST (LfoOscillator, EveryWaveformIsCentredOnZero)
{
    for (int type = 0; type <= 13; ++type)
    {
        const auto oscillator = makeOscillator ((LfoWaveform) type, 1.0 / 4096.0, 0.3);
        double sum = 0.0;

        for (int i = 0; i < 4096; ++i)
            sum += valueAt (oscillator, i / 4096.0);

        EXPECT_NEAR (sum / 4096.0, 0.0, 2.0e-3) << "type " << type;
    }
}

// At a high rate the naive saw folds strong partials back between its harmonics; the band-limited one keeps
// most of that energy out.
TEST (LfoOscillator, SawUpAtAHighRateAliasesFarLessThanItsNaiveForm)
{
    constexpr int order = 12;
    constexpr int size = 1 << order;
    constexpr int harmonicBin = 307; // about 3.6 kHz at 48 kHz; 307 and 4096 share no factor

    const double increment = (double) harmonicBin / size; // exact, so the phase repeats after `size` samples

    // readIncrement sets the residual width alone; the phase advances by the outer increment in
    // both runs, so both read the same phases.
    const auto inharmonicEnergy = [&] (double readIncrement) {
        auto oscillator = makeOscillator (LfoWaveform::sawUp, readIncrement);
        // The frequency-only transform works in place and needs room for twice its size.
        std::vector<float> data (2 * size, 0.0f);

        for (int i = 0; i < size; ++i)
        {
            data[(size_t) i] = (float) oscillator.getValue();
            const double next = oscillator.phase + increment;
            // Keeps the fractional part, so the phase wraps back into 0 to 1.
            oscillator.phase = next - std::trunc (next);
        }

        juce::dsp::FFT fft (order);
        fft.performFrequencyOnlyForwardTransform (data.data());

        double energy = 0.0;

        // Leaves out the constant at bin 0 and the true harmonics at multiples of 307. The seventh
        // harmonic, bin 2149, folds back to 4096 - 2149 = 1947, which is no multiple of 307 and
        // therefore counts as alias.
        for (int bin = 1; bin < size / 2; ++bin)
            if (bin % harmonicBin != 0)
                energy += (double) data[(size_t) bin] * data[(size_t) bin];

        return energy;
    };

    // Read with increment 0 the residuals vanish: the same phases give the naive saw.
    const double naive = inharmonicEnergy (0.0);
    const double bandLimited = inharmonicEnergy (increment);

    // Confirms that the measure sees aliasing at all before the two forms are compared.
    EXPECT_GT (naive, 0.0);
    EXPECT_LT (bandLimited, naive / 10.0) << "naive " << naive << ", band-limited " << bandLimited;
}
