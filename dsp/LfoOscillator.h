#pragma once

/** The waveforms of LfoOscillator; `type` holds one of these values as an int. */
enum class LfoWaveform : int
{
    sine = 0,
    cosine = 1,
    triangle = 2,
    square = 3,
    pulse = 4,
    sawUp = 5,
    sawDown = 6,
    variableTriangle = 7,
    staircase = 8,
    halfSine = 9,
    fullSine = 10,
    trianglePulse = 11,
    clippedTriangle = 12,
    softSquare = 13
};

/** A band-limited low-frequency oscillator with fourteen waveforms.

    Jumps are smoothed with the polyBLEP residual and corners with the polyBLAMP residual, so the shapes stay
    band-limited at higher rates; from a quarter of the sample rate up every type falls back to a sine.

    getValue only evaluates the waveform at `phase`. The owner advances the phase after each read:
    phase = frac (phase + increment). All fields are public and set directly by the owner; the class holds no
    resources and is trivially copyable. Audio thread only, one owner.
*/
class LfoOscillator
{
public:
    LfoOscillator() = default;

    /** The value of waveform `type` at `phase`, scaled by `amplitude`. Changes nothing. */
    double getValue() const;

    /** The jump residual: the correction that band-limits a unit step, nonzero within dt of t = 0 or 1. */
    static double polyBlep (double t, double dt);

    /** The corner residual: the integral of polyBlep, for a unit change of slope. */
    static double polyBlamp (double t, double dt);

    /** The `staircase` waveform (already scaled by `amplitude`): two band-limited squares whose sum steps
        0, +1, 0, -1, each non-zero step lasting shape / 2 of a cycle. */
    double twoSquareStaircase() const;

    int type = (int) LfoWaveform::sine;
    double sampleRate = 44100.0;
    double increment = 20.0; // cycles per sample; far above the band-limited range until the owner sets it
    double amplitude = 1.0;
    double shape = 0.0;
    double phase = 0.0;

private:
    double bandLimitedValue() const;
    double variableTriangleValue() const;
    double trianglePulseValue() const;
    double softSquareValue() const;
};
