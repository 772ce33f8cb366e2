// A knob the window dims for its bypassed effect gives exactly the pixels of its plain drawing seen through the
// dimming, at every window scale, drawn whole or only in part as a window repaints it.

#include "support/KnobPaintCheck.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include <gtest/gtest.h>

using namespace zevratest;

TEST (KnobPaint, DimmedGivesThePixelsOfItsPlainDrawingInEveryScaleAndClip)
{
    expectKnobGivesThePixelsOfItsPlainDrawing ({
        { "dimmed", [] (ZevraKnob& k) { k.value = 0.7f; k.modAmount = 0.2f; setKnobActive (k, false); } },
        { "dimmed and hovered with help", [] (ZevraKnob& k) { k.showHelp = true; k.hovered = true; setKnobActive (k, false); } },
    });
}
