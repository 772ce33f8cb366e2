#pragma once

// First-order DC blocker state of the downsampled output, one pair of states per channel.

struct DcBlocker
{
    struct Channel
    {
        double x1 = 0.0; // previous input
        double y1 = 0.0; // previous output
    };

    Channel channel[2];
    double coeff = 0.9986;

    void clearStates() noexcept { channel[0] = {}; channel[1] = {}; }

    // Sets the pole for a 10 Hz corner at the given host rate.
    void setSampleRate (double sampleRate) noexcept { coeff = 1.0 - 62.83185307179586 / sampleRate; }
};
