// A knob on a page gives exactly the pixels of its plain drawing, whatever it shows, at every window scale, drawn
// whole or only in part as a window repaints it: keeping its painting to what it draws changes no pixel.

#include "support/KnobPaintCheck.h"

#include <gtest/gtest.h>

using namespace zevratest;

TEST (KnobPaint, GivesThePixelsOfItsPlainDrawingInEveryStateScaleAndClip)
{
    expectKnobGivesThePixelsOfItsPlainDrawing ({
        { "idle", [] (ZevraKnob& k) { k.value = 0.37f; } },
        { "at zero", [] (ZevraKnob& k) { k.value = 0.0f; } },
        { "full, ring above", [] (ZevraKnob& k) { k.value = 1.0f; k.modAmount = 0.2f; } },
        { "ring below", [] (ZevraKnob& k) { k.value = 0.6f; k.modAmount = -0.35f; } },
        { "ring too small to show", [] (ZevraKnob& k) { k.value = 0.6f; k.modAmount = 0.0005f; } },
        { "hovered", [] (ZevraKnob& k) { k.value = 0.5f; k.hovered = true; k.modAmount = 0.1f; } },
        { "dragged, read-out", [] (ZevraKnob& k) { k.value = 0.8f; k.dragging = true; k.showValue = true; } },
        { "synced", [] (ZevraKnob& k) { k.value = 0.3f; k.name = "Sync"; k.synced = true; } },
        { "help bubble wider than the knob", [] (ZevraKnob& k) { k.value = 0.4f; k.showHelp = true; k.hovered = true; } },
        { "help bubble of a short text", [] (ZevraKnob& k) { k.helpText = "Mix"; k.showHelp = true; k.hovered = true; } },
        { "help mode, not hovered", [] (ZevraKnob& k) { k.value = 0.4f; k.showHelp = true; } },
        { "text entry open", [] (ZevraKnob& k) { k.value = 0.25f; k.showTextEntry(); } },
    });
}
