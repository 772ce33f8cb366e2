#pragma once

// The LFO panel: one period of the current LFO shape between arrows that step through the five shapes; a
// click between them opens a list of the shapes under the panel.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/controls/SeenValue.h"

#include <memory>

class ZevraLFODisplay : public juce::Component
{
public:
    class ShapePickerPopup;

    static constexpr int kNumShapes = 5;  // sine, triangle, saw, square, random
    static constexpr int kArrowWidth = 22;

    explicit ZevraLFODisplay (juce::AudioProcessorValueTreeState& apvts);
    ~ZevraLFODisplay() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The shape of "lfoShape"; 0 when the parameter does not exist.
    int getShape() const;
    // Writes a shape as one host gesture and repaints; nothing when the parameter does not exist.
    void setShape (int index);
    // The shape delta steps away, wrapping round both ways.
    void stepShape (int delta);
    // Repaints when the shape changed since the last look (automation, presets, state restores): the display
    // has no listener of its own, so its window calls this on its refresh.
    void refresh();

    // The list is a child of this display's parent, 2 units below the display and kept inside the parent.
    void openShapePicker();
    void closeShapePicker();
    ShapePickerPopup* getShapePicker() const noexcept { return picker.get(); }
    void onShapeChosen (int row);

    // -1 the left arrow is hovered, 1 the right one, 0 neither.
    int getHoveredArrow() const noexcept { return hoveredArrow; }

private:
    int arrowAt (int x) const;

    juce::AudioProcessorValueTreeState& apvts;
    int hoveredArrow = 0;
    SeenValue<int> seenShape;
    std::unique_ptr<ShapePickerPopup> picker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraLFODisplay)
};

// A three-point chevron centred in the area, pointing left or right.
void drawArrow (juce::Graphics& g, juce::Rectangle<float> area, bool pointsLeft, bool highlighted);
// One period of an LFO shape as the panel draws it.
void drawLfoShape (juce::Graphics& g, juce::Rectangle<float> area, int shape);
// One period of an LFO shape as the list rows draw it, in the context's current colour.
void drawLfoShapeSmall (juce::Graphics& g, juce::Rectangle<float> area, int shape);
