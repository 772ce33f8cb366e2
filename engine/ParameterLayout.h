#pragma once

// The 79 host-visible parameters of the instrument, in the order the host sees them.

#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
