/*
 * Polls the four modulation envelope parameters on a timer while the window shows. It caches their
 * normalised values and repaints only when one changes; paint turns the cache into five corners
 * through envelopePoints and strokes them as one line.
 */
#include "ui/displays/ZevraEnvelopeDisplay.h"

#include "ui/controls/TimerWhileShowing.h"

ZevraEnvelopeDisplay::ZevraEnvelopeDisplay (juce::AudioProcessorValueTreeState& treeToUse) : apvts (treeToUse) {}

ZevraEnvelopeDisplay::~ZevraEnvelopeDisplay()
{
    // Stopped here so that no tick reaches the object once its destruction has begun.
    stopTimer();
}

void ZevraEnvelopeDisplay::timerCallback()
{
    refresh();
}

void ZevraEnvelopeDisplay::setWindowShowing (bool showing)
{
    // Shown, it draws the envelope as it stands at once, not a stale one until its first tick.
    if (showing && ! isTimerRunning())
        refresh();

    runTimerWhileShowing (*this, showing, kTickMilliseconds);
}

void ZevraEnvelopeDisplay::refresh()
{
    const auto read = [this] (const char* parameterID)
    {
        auto* parameter = apvts.getParameter (parameterID);
        // The 0.5 fallback equals the initial cached values, so a missing parameter never causes a
        // repaint by itself.
        return parameter != nullptr ? parameter->getValue() : 0.5f;
    };

    const float values[] { read ("modAttack"), read ("modDecay"), read ("modSustain"), read ("modRelease") };

    // An unchanged line is not drawn again: most ticks change nothing.
    if (values[0] == attackValue && values[1] == decayValue && values[2] == sustainValue && values[3] == releaseValue)
        return;

    attackValue = values[0];
    decayValue = values[1];
    sustainValue = values[2];
    releaseValue = values[3];
    repaint();
}

std::array<juce::Point<float>, 5> ZevraEnvelopeDisplay::envelopePoints (float width, float height, float attack,
                                                                         float decay, float sustain, float release)
{
    const float usable = width - 16.0f;
    // Sustain 1 puts the level at the peak's y of 12, and sustain 0 at height - 8. For example,
    // height 100 and sustain 0.5 give 52.
    const float sustainY = (1.0f - sustain) * (height - 20.0f) + 12.0f;
    // Attack and decay each take at most a quarter of the usable width. Release always starts at
    // 70% and takes at most 30%, so the line ends at width - 8 or earlier. For example, width 216
    // and attack 1 give peakX 58.
    const float peakX = 8.0f + usable * attack * 0.25f;
    const float releaseX = 8.0f + usable * 0.7f;

    return { { { 8.0f, height - 8.0f },
               { peakX, 12.0f },
               { peakX + usable * decay * 0.25f, sustainY },
               { releaseX, sustainY },
               { releaseX + usable * release * 0.3f, height - 8.0f } } };
}

void ZevraEnvelopeDisplay::paint (juce::Graphics& g)
{
    const auto points = envelopePoints ((float) getWidth(), (float) getHeight(), attackValue, decayValue, sustainValue, releaseValue);

    juce::Path line;
    line.startNewSubPath (points[0]);

    for (size_t i = 1; i < points.size(); ++i)
        line.lineTo (points[i]);

    g.setColour (juce::Colour (0x80dcbe82));
    g.strokePath (line, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
