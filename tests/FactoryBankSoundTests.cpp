#include "presets/FactoryBank.h"
#include "support/PresetAudition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using namespace zevratest;

namespace
{
// Every preset is auditioned with a C major triad at a moderate velocity, held, then let go; basses play it two
// octaves down, in their own register. The notes go out root last, so a mono preset plays the root. A mono preset
// is heard once more on the third and once on the fifth, its loudness averaged in power over the three takes: the
// level of a single note can differ by several dB from its neighbours' (its oscillators' start phases depend on
// the note), and one note alone would misjudge the preset.
constexpr int kVelocity = 80;
constexpr double kHoldSeconds = 1.5;
constexpr double kTailSeconds = 2.0;

std::vector<int> auditionChord (const juce::String& category)
{
    const int root = category == "Bass" ? 36 : 60;
    return { root + 4, root + 7, root };
}

struct PresetSound
{
    juce::String name, category;
    bool loaded = false;
    bool finite = true;
    double peakDbfs = -200.0;
    double loudness = -200.0; // LUFS, see maxMomentaryLoudness

    // From the take with the root last, the only one of a polyphonic preset:
    double onsetDb = 0.0;          // the level 40 to 60 ms in, against the loudest 10 ms of the held part
    double lowShare = 0.0;         // the share of the held part's power below 300 Hz
    double attackBrightness = 0.0; // the spectral centroid of the first 21 ms over that of 0.5 to 1 s in
};

PresetSound hear (PresetAuditioner& auditioner, const FactoryPresetRow& row)
{
    PresetSound sound;
    sound.name = row.name;
    sound.category = row.category;
    sound.loaded = auditioner.load (row.name);

    auto chord = auditionChord (row.category);
    const int numTakes = auditioner.isMono() ? (int) chord.size() : 1;
    double power = 0.0;

    for (int t = 0; t < numTakes; ++t)
    {
        if (t > 0)
            std::rotate (chord.begin(), chord.begin() + 1, chord.end());

        const auto take = auditioner.play (chord, kVelocity, kHoldSeconds, kTailSeconds);
        sound.finite = sound.finite && isFinite (take);
        sound.peakDbfs = std::max (sound.peakDbfs, peakDbfs (take));
        power += std::pow (10.0, maxMomentaryLoudness (take) / 10.0);

        if (t == 0)
        {
            const int held = take.releaseSample;
            sound.onsetDb = levelDb (take, take.sampleAt (0.04), take.sampleAt (0.06)) - loudestLevelDb (take, 0, held);
            sound.lowShare = powerShareBelow (take, 0, held, 300.0);
            sound.attackBrightness = spectralCentroidHz (take, 0, 1024, 10)
                                     / spectralCentroidHz (take, take.sampleAt (0.5), take.sampleAt (1.0), 10);
        }
    }

    sound.loudness = decibels (power / numTakes);
    return sound;
}

// Hears the wanted presets on several threads, each with its own processor; the processors are created here, on
// the message thread.
std::vector<PresetSound> hearPresets (const std::function<bool (const FactoryPresetRow&)>& wanted)
{
    std::vector<const FactoryPresetRow*> rows;

    for (const auto& row : factoryPresetRows())
        if (wanted (row))
            rows.push_back (&row);

    const auto numWorkers = std::min<size_t> (rows.size(), std::clamp (std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::unique_ptr<PresetAuditioner>> auditioners;

    for (size_t w = 0; w < numWorkers; ++w)
        auditioners.push_back (std::make_unique<PresetAuditioner>());

    std::vector<PresetSound> sounds (rows.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;

    for (auto& auditioner : auditioners)
    {
        workers.emplace_back ([&rows, &sounds, &next, &auditioner]
        {
            for (size_t i = next++; i < rows.size(); i = next++)
                sounds[i] = hear (*auditioner, *rows[i]);
        });
    }

    for (auto& worker : workers)
        worker.join();

    return sounds;
}

std::vector<PresetSound> hearCategory (const char* category)
{
    return hearPresets ([category] (const FactoryPresetRow& row) { return row.category == category; });
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
} // namespace

TEST (FactoryBankSound, EveryPresetPlaysCleanAudioNearTheBankLoudness)
{
    const auto sounds = hearPresets ([] (const FactoryPresetRow&) { return true; });
    ASSERT_EQ (sounds.size(), 138u);

    std::vector<double> loudness;

    for (const auto& sound : sounds)
        loudness.push_back (sound.loudness);

    const double bankMedian = median (loudness);

    for (const auto& sound : sounds)
    {
        SCOPED_TRACE (sound.name.toStdString());
        ASSERT_TRUE (sound.loaded);
        EXPECT_TRUE (sound.finite);
        EXPECT_GT (sound.loudness, -40.0) << "close to silent";
        EXPECT_LT (sound.peakDbfs, 0.0);
        EXPECT_NEAR (sound.loudness, bankMedian, 12.0) << "the bank's median is " << bankMedian << " LUFS";
    }
}

TEST (FactoryBankSound, BassesSitLow)
{
    for (const auto& sound : hearCategory ("Bass"))
        EXPECT_GT (sound.lowShare, 0.75) << sound.name;
}

TEST (FactoryBankSound, PadsSwellIn)
{
    for (const auto& sound : hearCategory ("Pads"))
        EXPECT_LT (sound.onsetDb, -8.0) << sound.name;
}

// The amplitude envelope holds while a key is down, so a pluck shows itself by sounding at once and by a bright
// strike that mellows.
TEST (FactoryBankSound, PlucksStrikeBrightThenMellow)
{
    for (const auto& sound : hearCategory ("Plucks"))
    {
        SCOPED_TRACE (sound.name.toStdString());
        EXPECT_GT (sound.onsetDb, -8.0);
        EXPECT_GT (sound.attackBrightness, 1.1);
    }
}
