#pragma once

// Opens the real processor's window at a window scale, lets a state set it up, and draws it.

#include "engine/ZevraAudioProcessor.h"

#include <functional>

// The window as the host shows it at this scale, after `setUp` ran on it and pending messages and
// timers had their turn.
juce::Image snapshotEditor (ZevraAudioProcessor& processor, float scale,
                            const std::function<void (juce::AudioProcessorEditor&)>& setUp = {});
