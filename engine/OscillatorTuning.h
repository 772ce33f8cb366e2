#pragma once

// How the ratio and detune amounts (0..1) set the oscillators' frequencies. The voices and the window's
// read-outs both use these, so what the window shows is what plays.

// The modulator runs at 0.25 to 4 times the note frequency, linear in the ratio amount.
constexpr double kMinModulatorRatio = 0.25;
constexpr double kMaxModulatorRatio = 4.0;

inline double modulatorRatio (double ratioAmount) noexcept
{
    return ratioAmount * (kMaxModulatorRatio - kMinModulatorRatio) + kMinModulatorRatio;
}

// At full detune the two carriers sit half this fraction below and above the note frequency.
constexpr double kMaxDetuneSpread = 0.005;
