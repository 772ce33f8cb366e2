#pragma once

// Opens the real processor's window at a window scale, lets a state set it up, and draws it.

#include "engine/ZevraAudioProcessor.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include <functional>

// The window as the host shows it at this scale, after `setUp` ran on it and pending messages and
// timers had their turn.
juce::Image snapshotEditor (ZevraAudioProcessor& processor, float scale,
                            const std::function<void (juce::AudioProcessorEditor&)>& setUp = {});

// Puts the window on the screen when the tool has a display, so a control in it can take the keyboard focus
// as it does for a user; without a display it stays offscreen and is drawn unfocused.
void putOnScreen (juce::Component& window);

// The plug-in's own window behind the framework's editor type.
ZevraAudioProcessorEditor& zevraEditor (juce::AudioProcessorEditor& editor);
