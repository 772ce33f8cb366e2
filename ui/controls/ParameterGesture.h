#pragma once

// The host gestures of one control on one parameter: a gesture is begun at most once, every write lies
// inside one (a write while none is open is a complete gesture of its own), and a gesture still open
// when its owner goes is ended.

#include <juce_audio_processors/juce_audio_processors.h>

class ParameterGesture
{
public:
    explicit ParameterGesture (juce::ParameterAttachment& attachmentToUse) : attachment (attachmentToUse) {}
    ~ParameterGesture() { end(); }

    void begin()
    {
        if (open)
            return;

        open = true;
        attachment.beginGesture();
    }

    // The value in the parameter's own units; nothing is written when the parameter already holds it.
    void write (float value)
    {
        if (open)
            attachment.setValueAsPartOfGesture (value);
        else
            attachment.setValueAsCompleteGesture (value);
    }

    void end()
    {
        if (! open)
            return;

        open = false;
        attachment.endGesture();
    }

    bool isOpen() const noexcept { return open; }

private:
    juce::ParameterAttachment& attachment;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterGesture)
};
