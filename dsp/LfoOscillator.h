#pragma once
// Placeholder until the oscillator is written; only the fields the chain touches.
struct LfoOscillator
{
    int type = 0;
    double sampleRate = 44100.0;
    double increment = 20.0;
    double amplitude = 1.0;
    double shape = 0.0;
    double phase = 0.0;
};
