#pragma once

// The numbers of one frame of the centre visualizer, worked out from its eight sound values, the output
// level and the animation phase before anything is drawn: centre, spokes, rings, glow and output ring.

#include <juce_graphics/juce_graphics.h>

struct VisualizerFrame
{
    static constexpr int kNumValues = 8;   // ratio, feedback, chaos, tone, tame, detune, attack, release
    static constexpr int kBlobPoints = 180;

    bool drawsNothing = true;              // the area is below one unit wide or high

    float cx = 0.0f, cy = 0.0f, reach = 0.0f;
    float lobes = 0.0f, e = 0.0f, m = 0.0f, detuneStep = 0.0f, p = 0.0f;

    int order[kNumValues] {};              // value indices, largest value first, ties by index
    float mixR = 0.0f, mixG = 0.0f, mixB = 0.0f;

    int spokeCount = 0;
    float spokeLength = 0.0f;              // before the per-spoke wave
    juce::Colour spokeColour;

    float ringsF = 0.0f, lastFade = 0.0f;
    int ringCount = 0;
    float glow = 0.0f, spacing = 0.0f, pulse = 0.0f;

    float glowAlpha = 0.0f, glowRadius = 0.0f;
    juce::Colour glowCentre, glowMiddle, glowEdge, coreCentre, coreEdge;

    bool drawsScope = false;
    juce::Colour scopeColour;

    // Ring i of ringCount.
    float ringRadius (int i) const;
    float ringPhase (int i) const;
    float ringScale (int i) const;
    static float ringRotation (int i);
    juce::Colour ringColour (int i) const;     // opaque
    float ringFade (int i) const;              // 0..1; the last ring fades with the fraction of ringsF
    juce::Colour ringFillColour (int i) const;
    juce::Colour ringWideStrokeColour (int i) const;
    juce::Colour ringThinStrokeColour (int i) const;

    // Spoke j: its angle and its length.
    float spokeAngle (int j) const;
    float spokeLengthAt (float angle) const;

    // The outline point radius of a ring at angle theta (radians, rotation included).
    float blobRadius (float theta, float r0, float q, float s) const;
};

VisualizerFrame makeVisualizerFrame (const float (&values)[VisualizerFrame::kNumValues], float level, double phase,
                                     float width, float height);
