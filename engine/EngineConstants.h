#pragma once

// Fixed sizes of the engine.

constexpr int kNumVoices = 16;
constexpr int kScopeSize = 512;
constexpr int kNoteStackSize = 32;
constexpr int kOversamplingFactor = 4;
