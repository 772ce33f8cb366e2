#pragma once

// Records, on the real processor, every host gesture begin and end and every parameter write, in order,
// and checks them the way a VST3 host needs them: every write inside an open gesture of its parameter,
// no gesture begun twice, every begun gesture ended. Release builds compile the framework's own checks
// out, so this is where an unbalanced gesture shows.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

namespace zevratest
{
class GestureRecorder : private juce::AudioProcessorListener
{
public:
    enum class Kind { begin, end, write };

    struct Event
    {
        Kind kind;
        int parameterIndex;
        float value;
    };

    explicit GestureRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~GestureRecorder() override { processor.removeListener (this); }

    std::vector<Event> events() const
    {
        const juce::ScopedLock sl (lock);
        return recorded;
    }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        recorded.clear();
    }

    // How many events of a kind were recorded, for one parameter (by ID) or, with an empty ID, for all.
    int count (Kind kind, const juce::String& parameterID = {}) const
    {
        const auto index = indexOf (parameterID);
        int n = 0;

        for (const auto& e : events())
            if (e.kind == kind && (parameterID.isEmpty() || e.parameterIndex == index))
                ++n;

        return n;
    }

    int gestures (const juce::String& parameterID = {}) const { return count (Kind::begin, parameterID); }
    int writes (const juce::String& parameterID = {}) const { return count (Kind::write, parameterID); }

    // The last value written to a parameter (normalised), or -1 when none was.
    float lastWrite (const juce::String& parameterID) const
    {
        const auto index = indexOf (parameterID);
        float value = -1.0f;

        for (const auto& e : events())
            if (e.kind == Kind::write && e.parameterIndex == index)
                value = e.value;

        return value;
    }

    // Whether the recording opens with one gesture on the parameter that writes it once, with this value.
    bool opensWithGestureWriting (const juce::String& parameterID, float value, float tolerance = 1.0e-6f) const
    {
        const auto recording = events();
        const auto index = indexOf (parameterID);

        return recording.size() >= 3
            && recording[0].kind == Kind::begin && recording[0].parameterIndex == index
            && recording[1].kind == Kind::write && recording[1].parameterIndex == index
            && std::abs (recording[1].value - value) <= tolerance
            && recording[2].kind == Kind::end && recording[2].parameterIndex == index;
    }

    // Empty when the recording is what a host needs; otherwise each problem on its own line.
    juce::String problems() const
    {
        juce::StringArray found;
        std::vector<bool> open ((size_t) processor.getParameters().size() + 1, false);

        for (const auto& e : events())
        {
            const auto slot = (size_t) juce::jlimit (0, (int) open.size() - 1, e.parameterIndex);
            const auto name = idOf (e.parameterIndex);

            switch (e.kind)
            {
                case Kind::begin:
                    if (open[slot])
                        found.add ("gesture on " + name + " begun while one was open");
                    open[slot] = true;
                    break;

                case Kind::end:
                    if (! open[slot])
                        found.add ("gesture on " + name + " ended without a begin");
                    open[slot] = false;
                    break;

                case Kind::write:
                    if (! open[slot])
                        found.add ("write to " + name + " outside a gesture");
                    break;
            }
        }

        for (size_t i = 0; i < open.size(); ++i)
            if (open[i])
                found.add ("gesture on " + idOf ((int) i) + " never ended");

        return found.joinIntoString ("\n");
    }

    bool isBalanced() const { return problems().isEmpty(); }

    juce::String idOf (int parameterIndex) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[parameterIndex]))
            return p->paramID;
        return "#" + juce::String (parameterIndex);
    }

    int indexOf (const juce::String& parameterID) const
    {
        const auto& parameters = processor.getParameters();

        for (int i = 0; i < parameters.size(); ++i)
            if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]); p != nullptr && p->paramID == parameterID)
                return i;

        return -1;
    }

private:
    void add (Kind kind, int index, float value)
    {
        const juce::ScopedLock sl (lock);
        recorded.push_back ({ kind, index, value });
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override { add (Kind::write, index, newValue); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (Kind::begin, index, 0.0f); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (Kind::end, index, 0.0f); }

    juce::AudioProcessor& processor;
    juce::CriticalSection lock;
    std::vector<Event> recorded;

    JUCE_DECLARE_NON_COPYABLE (GestureRecorder)
};
} // namespace zevratest
