/*
 * Computes one oscillator sample from the current phase and changes no state. getValue picks a
 * plain sine at fast rates, the two-square sum for the staircase, and bandLimitedValue otherwise.
 * Shapes with edges are a naive curve plus residuals, each placed by shifting the phase so that it
 * wraps to 0 on its edge. The phase must lie from 0 up to, but not including, 1.
 */
#include "LfoOscillator.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

// Owners keep arrays of oscillators by value and copy them freely.
static_assert (std::is_trivially_copyable_v<LfoOscillator>);

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;
    constexpr double twoOverPi = 0.6366197723675814;
    constexpr double fourOverPi = 1.2732395447351628;

    // The fractional part for the non-negative phases that occur.
    double frac (double x) { return x - std::trunc (x); }

    double clampUnit (double x) { return std::clamp (x, -1.0, 1.0); }

    // 0 at p = 0, +1 at p = 0.25, -1 at p = 0.75.
    double naiveTriangle (double p)
    {
        const double x = 4.0 * p;

        if (x >= 3.0)
            return x - 4.0;

        if (x > 1.0)
            return 2.0 - x;

        return x;
    }

    // A band-limited square of levels +1 / -1 whose falling edge sits at `fall` cycles past `rise`.
    double bandLimitedSquare (double rise, double fall, double dt)
    {
        // Only `rise` decides the level, so `fall` must be half a cycle away from it, or its
        // residual would miss the falling edge.
        const double naive = rise < 0.5 ? 1.0 : -1.0;
        return naive + LfoOscillator::polyBlep (rise, dt) - LfoOscillator::polyBlep (fall, dt);
    }
} // namespace

// Fits a jump of 2, such as -1 to +1: the residual nears +1 before the edge and restarts at -1 on
// it, so both sides meet at 0. With dt = 0.02, t = 0.01 gives x = -0.5 and returns -0.25. With dt
// = 0 neither branch runs, so nothing is divided by zero.
double LfoOscillator::polyBlep (double t, double dt)
{
    if (t < dt)
    {
        const double x = t / dt - 1.0;
        return -(x * x);
    }

    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt + 1.0;
        return x * x;
    }

    return 0.0;
}

// Peaks at 1/3 on the corner; callers scale it by dt and by half the change of slope per cycle.
double LfoOscillator::polyBlamp (double t, double dt)
{
    if (t < dt)
    {
        const double x = t / dt - 1.0;
        return -(x * x * x) / 3.0;
    }

    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt + 1.0;
        return x * x * x / 3.0;
    }

    return 0.0;
}

double LfoOscillator::getValue() const
{
    // At and above a quarter of the sample rate the residuals no longer fit between the edges.
    if (increment * sampleRate >= sampleRate * 0.25)
        return amplitude * std::sin (twoPi * phase);

    if (type == (int) LfoWaveform::staircase)
        return twoSquareStaircase();

    // Rejects unknown values before bandLimitedValue casts `type` to the enum.
    if (type < (int) LfoWaveform::sine || type > (int) LfoWaveform::softSquare)
        return 0.0;

    return amplitude * bandLimitedValue();
}

double LfoOscillator::bandLimitedValue() const
{
    const double p = phase;
    const double dt = increment;
    const double w = shape;

    switch ((LfoWaveform) type)
    {
        case LfoWaveform::sine:
            return std::sin (twoPi * p);

        case LfoWaveform::cosine:
            return std::cos (twoPi * p);

        case LfoWaveform::triangle:
            // The slope changes by 8 at each corner, hence 4 x dt. The first term wraps at the
            // trough, p = 0.75, the second at the peak, p = 0.25.
            return naiveTriangle (p) + 4.0 * dt * (polyBlamp (frac (p + 0.25), dt) - polyBlamp (frac (p + 0.75), dt));

        case LfoWaveform::square:
            return (p < 0.5 ? 1.0 : -1.0) + polyBlep (p, dt) - polyBlep (frac (p + 0.5), dt);

        case LfoWaveform::pulse:
            // The levels lie 2 apart and average zero: w = 0.25 gives 1.5 for a quarter cycle and
            // -0.5 for the rest.
            return (p < w ? 2.0 - 2.0 * w : -2.0 * w) + polyBlep (p, dt) - polyBlep (frac (p + 1.0 - w), dt);

        case LfoWaveform::sawUp:
        {
            const double t = frac (p + 0.5);
            return 2.0 * t - 1.0 - polyBlep (t, dt);
        }

        case LfoWaveform::sawDown:
        {
            const double t = frac (p);
            return 1.0 - 2.0 * t + polyBlep (t, dt);
        }

        case LfoWaveform::variableTriangle:
            return variableTriangleValue();

        case LfoWaveform::halfSine:
            // Subtracting 2 / pi, the mean of the half-wave, centres the output on zero.
            return (p < 0.5 ? 2.0 * std::sin (twoPi * p) - twoOverPi : -twoOverPi)
                   + twoPi * dt * (polyBlamp (p, dt) + polyBlamp (frac (p + 0.5), dt));

        case LfoWaveform::fullSine:
        {
            const double t = frac (p + 0.25);
            return 2.0 * std::sin (pi * t) - fourOverPi + twoPi * dt * polyBlamp (t, dt);
        }

        case LfoWaveform::trianglePulse:
            return trianglePulseValue();

        case LfoWaveform::clippedTriangle:
        {
            // The doubled triangle clips from p = 0.125 to 0.375 and from 0.625 to 0.875; each of
            // those four corners gets one residual.
            const double a = frac (p + 0.125);
            const double e = frac (p + 0.375);
            return clampUnit (2.0 * naiveTriangle (p))
                   + 4.0 * dt
                         * (polyBlamp (a, dt) - polyBlamp (frac (a + 0.5), dt) + polyBlamp (e, dt)
                            - polyBlamp (frac (e + 0.5), dt));
        }

        case LfoWaveform::softSquare:
            return softSquareValue();

        case LfoWaveform::staircase:
            break;
    }

    return 0.0;
}

double LfoOscillator::variableTriangleValue() const
{
    const double p = phase;
    const double dt = increment;

    // fmin / fmax ignore a NaN shape, which therefore counts as the upper limit.
    const double v = std::fmax (0.0001, std::fmin (0.9999, shape));
    // The peak sits at p = v / 2 and the trough at p = 1 - v / 2, so v = 0.5 gives the plain
    // triangle.
    const double x = 2.0 * p;

    double naive;

    if (x >= 2.0 - v)
        naive = (x - 2.0) / v;
    else if (x >= v)
        naive = 1.0 - (x - v) / (1.0 - v);
    else
        naive = x / v;

    return naive + (polyBlamp (frac (p + v / 2.0), dt) - polyBlamp (frac (p + 1.0 - v / 2.0), dt)) * dt / (v - v * v);
}

double LfoOscillator::trianglePulseValue() const
{
    const double dt = increment;
    const double w = shape;
    // Keeps the peak, t = w / 2, at phase 0.25 for every width.
    const double t = frac (phase + 0.75 + w / 2.0);

    double value;

    if (t >= w)
        value = -w;
    else
        value = (4.0 * t < 2.0 * w ? 4.0 * t / w : 4.0 - 4.0 * t / w) - w;

    // Zero width has no corners and would divide by zero. Otherwise the slope changes by 4 / w, -8
    // / w and 4 / w, hence the weights 1, -2 and 1.
    if (w > 0.0)
        value +=
            (2.0 * dt / w)
            * (polyBlamp (t, dt) - 2.0 * polyBlamp (frac (t + 1.0 - w / 2.0), dt) + polyBlamp (frac (t + 1.0 - w), dt));

    return value;
}

double LfoOscillator::softSquareValue() const
{
    const double p = phase;
    const double dt = increment;
    // The cap keeps g finite at shape 1. Shape 0 gives the plain triangle, 0.5 the same curve as
    // clippedTriangle.
    const double v = std::fmin (0.9999, shape);
    const double g = 1.0 / (1.0 - v);
    const double a = frac (p + 0.25 - v / 4.0);
    const double e = frac (p + 0.25 + v / 4.0);

    return clampUnit (g * naiveTriangle (p))
           + 2.0 * g * dt
                 * (polyBlamp (a, dt) - polyBlamp (frac (a + 0.5), dt) + polyBlamp (e, dt)
                    - polyBlamp (frac (e + 0.5), dt));
}

double LfoOscillator::twoSquareStaircase() const
{
    const double p = phase;
    const double dt = increment;
    const double w = shape;

    // Keeps the +1 step centred on p = 0.25. With w = 0.5, offset is 0 and h is 0.25: one square
    // is high from 0.125 to 0.625, the other from 0.875 to 0.375, so both are high from 0.125 to
    // 0.375.
    const double offset = (w - 0.5) * 0.25;
    const double a = frac ((p + 0.875) + offset);
    const double b = frac ((p + 0.375) + offset);
    const double h = (1.0 - w) * 0.5;
    const double a2 = frac (h + a);
    const double b2 = frac (h + b);

    return amplitude * 0.5 * (bandLimitedSquare (a, b, dt) + bandLimitedSquare (a2, b2, dt));
}
