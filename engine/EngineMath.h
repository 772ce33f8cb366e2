#pragma once

// Numeric constants shared by the engine's oscillators, LFOs and effects.

constexpr double kTwoPi = 6.283185307179586476925286766559;
