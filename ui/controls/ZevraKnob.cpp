/*
 * Draws and drives a rotary knob whose 0..1 value is set by vertical drags, wheel steps and a
 * double-click text field, snapped to steps when there are more than one. Each user change is
 * framed by onDragStart and onDragEnd, so a binding can make it one host gesture. Paint draws the
 * body, a track and value arc whose outlines are cached, an optional modulation ring, a pointer
 * dot, a label and a help bubble that may overhang the knob. The text field lives in the parent
 * and is closed asynchronously, matched by a serial.
 */
#include "ui/controls/ZevraKnob.h"

#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/KnobValueText.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pixel sizes for one knob size: label strip height, body radius, arc stroke width, pointer dot
// radius, label font height and modulation stroke width.
struct KnobMetrics
{
    float labelHeight, radius, ringWidth, dotRadius, labelFontHeight, modStrokeWidth;
};

constexpr KnobMetrics kLargeMetrics { 15.0f, 18.0f, 3.0f, 1.8f, 11.0f, 2.0f };
constexpr KnobMetrics kSmallMetrics { 13.0f, 11.0f, 2.5f, 1.55f, 10.0f, 1.5f };

// Any size other than large takes the small metrics.
const KnobMetrics& metricsFor (KnobSize size)
{
    return size == KnobSize::large ? kLargeMetrics : kSmallMetrics;
}

// 270 degrees of travel from 225 degrees, clockwise from straight up.
constexpr float kStartAngle = 3.926991f;
constexpr float kTravel = 4.7123895f;
constexpr float kEndAngle = kStartAngle + kTravel;

// How long the value stays in the label after a drag or wheel step ends, before timerCallback
// brings back the name.
constexpr int kReadOutMilliseconds = 800;
constexpr float kRingVisibleAmount = 0.001f; // a smaller modulation draws no ring
// Moving 100 units up adds 100 / 200 = 0.5 to the value; with Shift it adds 100 / 800 = 0.125.
constexpr float kDragTravel = 200.0f;     // units of vertical movement over the whole range
constexpr float kFineDragTravel = 800.0f; // with Shift

// Position 0 maps to kStartAngle and 1 to kEndAngle, linearly between them.
float angleFor (float position)
{
    return position * kTravel + kStartAngle;
}

juce::Point<float> pointAt (juce::Point<float> centre, float radius, float angle)
{
    // Angles run clockwise from straight up, so sin gives x and the cosine is subtracted from y:
    // angle 0 lies directly above the centre.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// The outline a stroke of the arc fills, as the framework's stroke makes it at the given pixel scale.
void arcOutline (juce::Path& outline, juce::Point<float> centre, float radius, float from, float to, float width, float pixelScale)
{
    // The pixel scale is passed as the stroke's accuracy factor, so an outline made at one scale
    // is remade when the scale changes (see the cache in paint).
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, arc, {}, pixelScale);
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float width)
{
    // Builds a fresh outline on every call; used for the modulation arc, which is not cached.
    juce::Path outline;
    arcOutline (outline, centre, radius, from, to, width, g.getInternalContext().getPhysicalPixelScaleFactor());
    g.fillPath (outline);
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

float glyphWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The laid-out glyphs' width sizes the help bubble and the synced label's underline.
    return glyphs.getBoundingBox (0, -1, false).getWidth();
}

// Whole units that hold a shape's pixels, with its edge's smoothing.
juce::Rectangle<int> pixelsCoveredBy (juce::Rectangle<float> shape)
{
    // Growing by one unit per side takes in the antialiased edge: 2.5..10.5 becomes 2..11, then
    // 1..12.
    return shape.getSmallestIntegerContainer().expanded (1);
}

juce::Colour accentAt (juce::Colour accent, juce::uint8 alpha)
{
    return accent.withAlpha (alpha);
}
} // namespace

// Painting is unclipped so the help bubble can overhang into the parent's area; paint reduces the
// clip itself.
ZevraKnob::ZevraKnob (const juce::String& knobName, KnobSize knobSize) : name (knobName), size (knobSize)
{
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
}

ZevraKnob::~ZevraKnob()
{
    // Stopping the timer and removing the field first keeps either from reaching this knob while
    // it is torn down.
    stopTimer();

    removeTextEntry();

    // A drag cut short by the window closing still ends its change.
    if (dragging)
    {
        dragging = false;
        if (onDragEnd)
            onDragEnd();
    }
}

juce::Rectangle<float> ZevraKnob::getLabelArea() const
{
    const auto labelHeight = metricsFor (size).labelHeight;
    return { 0.0f, (float) getHeight() - labelHeight, (float) getWidth(), labelHeight };
}

void ZevraKnob::setValue (float newValue, bool notify)
{
    // A NaN is ignored, so it never reaches value or the callbacks.
    if (std::isnan (newValue))
        return;

    auto x = juce::jlimit (0.0f, 1.0f, newValue);

    // With 5 steps the grid is 0, 0.25, 0.5, 0.75, 1: 0.6 becomes round(2.4) * 0.25 = 0.5.
    if (steps > 1)
    {
        const auto q = 1.0f / (float) (steps - 1);
        x = juce::jlimit (0.0f, 1.0f, std::round (x / q) * q);
    }

    // Changes under 1e-7 count as none: no repaint and no callback.
    if (std::abs (x - value) < 1.0e-7f)
        return;

    value = x;
    repaint();

    // notify false, as KnobAttachment uses for parameter reports, moves the knob without calling
    // onValueChange.
    if (notify && onValueChange)
        onValueChange();
}

void ZevraKnob::setModAmount (float amount)
{
    // Repaints only when the drawn ring would change: whether it shows, and where its clamped end
    // lies. On a value of 0.5, amounts of 0.6 and 0.7 both clamp to 1, so nothing is repainted.
    const auto ringShown = [] (float mod) { return std::abs (mod) > kRingVisibleAmount; };
    const auto ringEnd = [this] (float mod) { return juce::jlimit (0.0f, 1.0f, value + mod); };
    const bool unchanged = ringShown (amount) == ringShown (modAmount)
                        && (! ringShown (amount) || ringEnd (amount) == ringEnd (modAmount));

    modAmount = amount;

    if (! unchanged)
        repaint();
}

// Inside a drag, the change joins the drag's open gesture. Otherwise it gets its own start and end
// callbacks, so a wheel step or typed value becomes one complete gesture.
void ZevraKnob::applyUserValue (float newValue)
{
    if (dragging)
    {
        setValue (newValue, true);
        return;
    }

    if (onDragStart)
        onDragStart();

    setValue (newValue, true);

    if (onDragEnd)
        onDragEnd();
}

void ZevraKnob::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
    // Hovering can show or hide the help bubble, which may lie outside the knob, so its area is
    // repainted separately.
    repaintHelpBubbleIfChanged();
}

void ZevraKnob::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
    repaintHelpBubbleIfChanged();
}

void ZevraKnob::setShowHelp (bool shouldShowHelp)
{
    showHelp = shouldShowHelp;
    repaint();
    repaintHelpBubbleIfChanged();
}

void ZevraKnob::repaintHelpBubbleIfChanged()
{
    // shownHelpBubble holds the pixel area last drawn. The union of old and new areas is
    // repainted, so a shrinking or vanishing bubble leaves no trace.
    const auto bubble = getHelpBubbleArea();
    const auto now = bubble.isEmpty() ? juce::Rectangle<int>() : pixelsCoveredBy (bubble);

    if (now == shownHelpBubble)
        return;

    // When one area is empty, only the other is repainted.
    const auto covered = shownHelpBubble.isEmpty() ? now : now.isEmpty() ? shownHelpBubble : now.getUnion (shownHelpBubble);
    shownHelpBubble = now;

    // The bubble may overhang the knob, so it is repainted in the parent's coordinates, offset by
    // the knob's position.
    if (auto* parent = getParentComponent())
        parent->repaint (covered + getPosition());
    else
        repaint (covered);
}

void ZevraKnob::mouseDown (const juce::MouseEvent& e)
{
    // A press while the field is open commits it and is consumed; no drag starts.
    if (textEntry != nullptr)
    {
        finishTextEntry (true);
        return;
    }

    // A right click goes to onModClick and starts no drag.
    if (e.mods.isRightButtonDown())
    {
        if (onModClick)
            onModClick (*this);
        return;
    }

    if (onLabelClick && getLabelArea().contains (e.position))
    {
        onLabelClick();
        return;
    }

    // Cancels a pending read-out timeout so the value stays shown during this drag.
    stopTimer();
    dragStartValue = value;
    showValue = true;
    dragStartY = e.y;
    lastDragY = e.y;
    fineDrag = e.mods.isShiftDown();
    dragging = true;
    repaint();
    repaintHelpBubbleIfChanged();

    // Fires after dragging is set and before any value change, so the binding's gesture is open
    // for the first write.
    if (onDragStart)
        onDragStart();
}

void ZevraKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Pressing or releasing Shift mid-drag changes the sensitivity from where the knob stood.
    if (e.mods.isShiftDown() != fineDrag)
    {
        fineDrag = e.mods.isShiftDown();
        dragStartValue = value;
        dragStartY = lastDragY;
    }

    // Kept so that a Shift switch can re-anchor at the current mouse position.
    lastDragY = e.y;

    const auto travel = fineDrag ? kFineDragTravel : kDragTravel;
    // Upward movement raises the value: from 0.5, moving 40 units up gives 0.5 + 40 / 200 = 0.7.
    // setValue then clamps and snaps it.
    setValue (dragStartValue + (float) (dragStartY - e.y) / travel, true);
}

void ZevraKnob::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void ZevraKnob::endDrag()
{
    if (! dragging)
        return;

    dragging = false;
    // The value stays in the label after release until the timer fires.
    startTimer (kReadOutMilliseconds);
    repaint();

    if (onDragEnd)
        onDragEnd();
}

void ZevraKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A right double click is left alone; other buttons open the field.
    if (! e.mods.isRightButtonDown())
        showTextEntry();
}

void ZevraKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Horizontal scrolling has no meaning for a knob.
    if (wheel.deltaY == 0.0f)
        return;

    // A stepped knob moves one step per notch (with 3 steps, q is 0.5). Others move 0.01, or 0.002
    // with Shift.
    const auto q = steps > 1 ? 1.0f / (float) (steps - 1) : (e.mods.isShiftDown() ? 0.002f : 0.01f);
    const auto step = wheel.deltaY > 0.0f ? q : -q;

    stopTimer();
    showValue = true;
    repaint();
    repaintHelpBubbleIfChanged();

    const auto before = value;
    // Outside a drag, applyUserValue makes this step one complete gesture.
    applyUserValue (value + step);

    // During a drag the step moves the drag's anchor too, so the next mouse move keeps it.
    if (dragging)
        dragStartValue += value - before;

    // Each step restarts the read-out timeout, so rapid scrolling keeps the value shown.
    startTimer (kReadOutMilliseconds);
}

void ZevraKnob::timerCallback()
{
    // Stops itself so the timeout fires once.
    stopTimer();
    showValue = false;
    repaint();
    repaintHelpBubbleIfChanged();
}

juce::String ZevraKnob::valueLabel() const
{
    // A knob with no format code shows the parameter's own text when it has some; otherwise the
    // value is formatted by code and range.
    if (formatCode.isEmpty() && valueText.isNotEmpty())
        return valueText;

    return formatKnobValue (value, formatCode, valueRange);
}

juce::Rectangle<float> ZevraKnob::getHelpBubbleArea() const
{
    // Empty unless help is on, the knob is hovered, the value is not being read out, and there is
    // help text.
    if (! (showHelp && hovered && ! showValue && helpText.isNotEmpty()))
        return {};

    const auto bubbleWidth = glyphWidth (getMonoFont (9.0f), helpText) + 12.0f;
    // The bubble is 20 units tall and centred at the top, with its left edge kept at 0 or more, so
    // one wider than the knob overhangs to the right.
    return { std::max (0.0f, (float) getWidth() / 2.0f - bubbleWidth / 2.0f), 0.0f, bubbleWidth, 20.0f };
}

void ZevraKnob::paint (juce::Graphics& g)
{
    const auto bubble = getHelpBubbleArea();

    // Everything but the help bubble lies inside the knob. The renderer sizes every shape's work to the clip,
    // which an unclipped knob shares with the whole window: kept to what the knob draws, the same pixels cost
    // far less.
    const juce::Graphics::ScopedSaveState state (g);
    auto drawnArea = getLocalBounds();
    if (! bubble.isEmpty())
        drawnArea = drawnArea.getUnion (pixelsCoveredBy (bubble));

    // An empty reduced clip means nothing of the knob needs drawing.
    if (! g.reduceClipRegion (drawnArea))
        return;

    const auto& m = metricsFor (size);
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // The body centres in the area above the label; a knob shorter than its label gets centre y 0.
    const juce::Point<float> centre { width / 2.0f, std::max (height - m.labelHeight, 0.0f) / 2.0f };
    const auto r = m.radius;
    const auto trackRadius = r + 6.0f;
    const auto angle = angleFor (value);
    const bool lit = hovered || dragging;

    // A hovered or dragged knob gets a soft glow reaching 1.5 radii out.
    if (lit)
    {
        g.setGradientFill (juce::ColourGradient (accentAt (accent, 0x1f), centre, accentAt (accent, 0x00),
                                                 centre.translated (0.0f, -1.5f * r), true));
        fillCircle (g, centre, 1.5f * r);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2535), centre, juce::Colour (0xff141020),
                                             centre.translated (r, 0.0f), true));
    fillCircle (g, centre, r);

    g.setColour (lit ? accentAt (accent, 0x33) : juce::Colour (0x12ffffff));
    g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, lit ? 1.2f : 0.8f);

    // The track and the value arc change only with the value: their outlines are made once for it.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The cache is keyed on pixel scale, value and local bounds; a change in any of them remakes
    // all three outlines.
    if (fixedArcs.pixelScale != pixelScale || fixedArcs.value != value || fixedArcs.size != getLocalBounds())
    {
        fixedArcs.pixelScale = pixelScale;
        fixedArcs.value = value;
        fixedArcs.size = getLocalBounds();
        arcOutline (fixedArcs.track, centre, trackRadius, kStartAngle, kEndAngle, m.ringWidth, pixelScale);
        arcOutline (fixedArcs.valueGlow, centre, trackRadius, kStartAngle, angle, m.ringWidth + 3.0f, pixelScale);
        arcOutline (fixedArcs.valueLine, centre, trackRadius, kStartAngle, angle, m.ringWidth, pixelScale);
    }

    g.setColour (kTrack);
    g.fillPath (fixedArcs.track);

    // A value at or below 0.001 draws no value arc, only the pointer dot.
    if (value > 0.001f)
    {
        g.setColour (accentAt (accent, 0x26));
        g.fillPath (fixedArcs.valueGlow);
        g.setColour (accent);
        g.fillPath (fixedArcs.valueLine);
    }

    if (std::abs (modAmount) > kRingVisibleAmount)
    {
        const auto modAngle = angleFor (juce::jlimit (0.0f, 1.0f, value + modAmount));
        const auto modRadius = r + 10.0f;

        // The arc between the value and its modulated end is drawn only when their angles differ
        // by more than 0.01 radians; the end dot is drawn whenever the ring shows.
        if (std::max (angle, modAngle) - std::min (angle, modAngle) > 0.01f)
        {
            g.setColour (accentAt (accent, 0x4c));
            strokeArc (g, centre, modRadius, std::min (angle, modAngle), std::max (angle, modAngle), m.modStrokeWidth);
        }

        g.setColour (accentAt (accent, 0x80));
        fillCircle (g, pointAt (centre, modRadius, modAngle), m.modStrokeWidth * 0.5f + 0.3f);
    }

    // The pointer sits on the track at the value's angle, over a fainter dot 1.5 times its size.
    const auto pointer = pointAt (centre, trackRadius, angle);
    g.setColour (accentAt (accent, 0x26));
    fillCircle (g, pointer, 1.5f * m.dotRadius);
    g.setColour (accent);
    fillCircle (g, pointer, m.dotRadius);

    const auto h = m.labelFontHeight;
    const auto labelArea = getLabelArea();

    // The label shows the value while the value is read out or the knob is hovered. A synced knob
    // shows its name in the accent colour with an underline; otherwise the dim name is shown.
    if (showValue || hovered)
    {
        // A kerning factor of 1 / h adds one unit between letters whatever the font height; the
        // plain name uses 2 / h, two units.
        g.setFont (getMonoFont (h).withExtraKerningFactor (1.0f / h));
        g.setColour (juce::Colour (0xccdcd2be));
        g.drawText (valueLabel(), labelArea, juce::Justification::centred, true);
    }
    else if (synced)
    {
        const auto font = getMonoFont (h).withExtraKerningFactor (1.0f / h);
        const auto text = name.toUpperCase();
        g.setFont (font);
        g.setColour (accent);
        g.drawText (text, labelArea, juce::Justification::centred, true);

        const auto underline = glyphWidth (font, text);
        g.setColour (accentAt (accent, 0x66));
        // The underline spans the name's glyph width, centred on the knob's bottom row.
        g.fillRect (width / 2.0f - underline / 2.0f, height - 1.0f, underline, 1.0f);
    }
    else
    {
        g.setFont (getMonoFont (h).withExtraKerningFactor (2.0f / h));
        g.setColour (kTextDim);
        g.drawText (name.toUpperCase(), labelArea, juce::Justification::centred, true);
    }

    // The bubble is drawn last, over the label and arcs.
    if (! bubble.isEmpty())
    {
        const auto font = getMonoFont (9.0f);

        g.setColour (juce::Colour (0xf228203c));
        g.fillRoundedRectangle (bubble, 4.0f);
        g.setColour (juce::Colour (0x1affffff));
        g.drawRoundedRectangle (bubble, 4.0f, 0.5f);
        g.setFont (font);
        g.setColour (juce::Colour (0xccdcd2be));
        g.drawText (helpText, bubble, juce::Justification::centred, true);
    }
}

void ZevraKnob::showTextEntry()
{
    // Only one field is open at a time.
    if (textEntry != nullptr)
        return;

    textEntry = std::make_unique<juce::TextEditor>();
    auto& entry = *textEntry;
    entry.setColour (juce::TextEditor::backgroundColourId, kPanel);
    entry.setColour (juce::TextEditor::textColourId, kTextBright);
    entry.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    entry.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    entry.setColour (juce::TextEditor::highlightColourId, accentAt (kGold, 0x4c));
    entry.setColour (juce::CaretComponent::caretColourId, kGold);
    entry.setFont (getMonoFont (11.0f));
    entry.setJustification (juce::Justification::centred);
    entry.setSelectAllWhenFocused (true);

    // Kept so that a commit of unedited text can be recognised in finishTextEntry.
    textEntryStartText = formatKnobValue (value, formatCode, valueRange);
    entry.setText (textEntryStartText, false);

    const auto labelHeight = juce::roundToInt (metricsFor (size).labelHeight);
    // The field overhangs the knob by 8 units on each side and the label strip by 2 units above
    // and below.
    const juce::Rectangle<int> field (-8, getHeight() - labelHeight - 2, getWidth() + 16, labelHeight + 4);

    // The field's own callbacks only ask for it to be closed; it is closed after they return.
    ++textEntrySerial;
    // The serial was just raised, so a request queued by an earlier field no longer matches and is
    // ignored.
    entry.onReturnKey = [this] { finishTextEntryLater (true); };
    entry.onEscapeKey = [this] { finishTextEntryLater (false); };
    entry.onFocusLost = [this] { finishTextEntryLater (true); };

    // On top of everything in the page: a neighbour bound later would otherwise cover its ends.
    if (auto* parent = getParentComponent())
    {
        entry.setBounds (field + getPosition());
        parent->addAndMakeVisible (entry);
    }
    else
    {
        entry.setBounds (field);
        addAndMakeVisible (entry);
    }

    // Focus is asked for only on a showing window.
    grabKeyboardFocusIfShowing (entry);
}

void ZevraKnob::removeTextEntry()
{
    if (textEntry == nullptr)
        return;

    // Removing it from its parent redraws the parent where it lay, beside and below the knob too.
    if (auto* parent = textEntry->getParentComponent())
        parent->removeChildComponent (textEntry.get());

    // The field is destroyed only after it is out of its parent.
    textEntry.reset();
}

void ZevraKnob::finishTextEntryLater (bool commit)
{
    // The SafePointer turns a deleted knob into null, so a queued request for it does nothing.
    juce::MessageManager::callAsync ([knob = juce::Component::SafePointer<ZevraKnob> (this), serial = textEntrySerial, commit]
    {
        // Only the field that asked: it may have been closed, or another opened, in the meantime.
        if (knob != nullptr && knob->textEntry != nullptr && knob->textEntrySerial == serial)
            knob->finishTextEntry (commit);
    });
}

void ZevraKnob::finishTextEntry (bool commit)
{
    if (textEntry == nullptr)
        return;

    // The text is read before the field is destroyed.
    const auto typed = textEntry->getText().trim();
    removeTextEntry();
    repaint();

    // Text left as it was opened changes nothing: the shown value is rounded, the knob's is not.
    if (! commit || typed == textEntryStartText)
        return;

    // Rejected text gives NaN and changes nothing; the field is already closed either way.
    const auto typedValue = parseKnobText (*this, typed);
    if (! std::isnan (typedValue))
        applyUserValue (typedValue);
}
