/*
 * Floating panel that edits one route's LFO depth, LFO speed and optional envelope depth. showFor
 * must come first: it resolves the three parameters, reads their values, lays out the rows, shows
 * the panel and later adds a global listener that hides it on outside presses. A press on a speed
 * button writes one complete gesture. A press on a bar opens a host gesture, the drag writes
 * through it, and endDrag closes it on release, hide, reopening or destruction. refresh pulls the
 * parameters' values in again but leaves a bar alone while it is being dragged.
 */
#include "ui/popups/ModulationPopup.h"

#include "ui/controls/CompleteGesture.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

namespace
{
// Speed choice i is written as the normalised value i * 0.25, so the five labels map to 0, 0.25,
// 0.5, 0.75 and 1.
const char* const kSpeedLabels[ModulationPopup::kNumSpeeds] { "/4", "/2", "x1", "x2", "x4" };

// The panel height depends on whether the envelope row is shown. The page size and margin keep the
// panel on the page.
constexpr float kHeightWithEnvelope = 162.0f;
constexpr float kHeightWithoutEnvelope = 114.0f;
constexpr float kPageWidth = 660.0f;
constexpr float kPageHeight = 750.0f;
constexpr float kPageMargin = 4.0f;
// A bar takes presses a little above and below its drawn track.
constexpr float kBarReach = 8.0f;

// The parameter's current value in its own range rather than 0..1.
float ownUnitsOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

bool barContains (juce::Rectangle<float> bar, juce::Point<float> p)
{
    // x is half-open across the bar's width, while y reaches kBarReach beyond the drawn track on
    // each side.
    return p.x >= bar.getX() && p.x < bar.getRight() && p.y >= bar.getY() - kBarReach && p.y < bar.getBottom() + kBarReach;
}

bool areaContains (juce::Rectangle<float> area, juce::Point<float> p)
{
    return p.x >= area.getX() && p.y >= area.getY() && p.x < area.getRight() && p.y < area.getBottom();
}
} // namespace

void ModulationPopup::DismissListener::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the popup itself are left to its own handlers, and every other press closes it.
    if (e.eventComponent != &popup)
        popup.hide();
}

ModulationPopup::ModulationPopup (juce::AudioProcessorValueTreeState& parameterTree) : apvts (parameterTree)
{
    setVisible (false);
    // Child components never take clicks, so the popup's handlers receive all presses inside it.
    setInterceptsMouseClicks (true, false);
}

ModulationPopup::~ModulationPopup()
{
    // The global listener is removed before the listener member dies, and any open host gesture is
    // ended.
    juce::Desktop::getInstance().removeGlobalMouseListener (&dismissListener);
    endDrag();
}

void ModulationPopup::showFor (const juce::String& routeLabel, const juce::String& lfoDepthID,
                               const juce::String& lfoMultID, const juce::String& modDepthID, juce::Point<int> centre)
{
    // A drag from the previous route is ended before the parameter pointers are replaced.
    // Otherwise endChangeGesture would go to the new route's parameter.
    endDrag();

    label = routeLabel;
    lfoDepthParamID = lfoDepthID;
    lfoMultParamID = lfoMultID;
    modDepthParamID = modDepthID;
    hasModEnv = modDepthParamID.isNotEmpty();

    lfoDepthParameter = apvts.getParameter (lfoDepthParamID);
    lfoMultParameter = apvts.getParameter (lfoMultParamID);
    modDepthParameter = hasModEnv ? apvts.getParameter (modDepthParamID) : nullptr;

    // The routes name only parameters of the layout; a slip there must not write through a null.
    jassert (lfoDepthParameter != nullptr && lfoMultParameter != nullptr && (! hasModEnv || modDepthParameter != nullptr));
    // If a parameter is missing the popup stays as it was and does not open.
    if (lfoDepthParameter == nullptr || lfoMultParameter == nullptr || (hasModEnv && modDepthParameter == nullptr))
        return;

    readValues();

    const auto h = hasModEnv ? kHeightWithEnvelope : kHeightWithoutEnvelope;
    // The panel is centred on centre.x and clamped between 4 and 436 (660 - 220 - 4). Its bottom
    // sits 20 above centre.y. For example, centre (100, 300) with the envelope row gives x = 4 and
    // y = 118.
    const auto x = juce::jlimit (kPageMargin, kPageWidth - kPanelWidth - kPageMargin, (float) centre.x - kPanelWidth * 0.5f);
    const auto y = juce::jlimit (kPageMargin, kPageHeight - h - kPageMargin, (float) centre.y - h - 20.0f);
    // The component is the panel with room for its shadow around it.
    const auto margin = (int) kShadowMargin;
    // The component adds 6 units of margin on each side and 14 in height. That leaves 8 units
    // below the panel for the shadow, which is drawn lower than it is higher.
    setBounds ((int) x - margin, (int) y - margin, (int) kPanelWidth + 2 * margin, (int) h + 14);

    // The panel's area in the component's own coordinates, offset by the shadow margin.
    panelArea = { kShadowMargin, kShadowMargin, kPanelWidth, h };
    layOutRows();

    setVisible (true);
    toFront (false);
    repaint();

    // Registered once the press that opened the popup has been dispatched, and only if the popup still
    // exists and is open by then.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ModulationPopup> (this)]
    {
        if (safe != nullptr && safe->isVisible())
            juce::Desktop::getInstance().addGlobalMouseListener (&safe->dismissListener);
    });
}

void ModulationPopup::hide()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&dismissListener);
    endDrag();
    setVisible (false);
    // The hover is cleared so a reopened popup shows no stale highlight.
    hoveredSpeed = -1;
}

juce::String ModulationPopup::formatDepth (float depth)
{
    // The depth is rounded to a whole percent first, so 0.354 gives "+35%" and 0.004 gives "0%"
    // with no sign. Negative values carry their own minus sign.
    const auto percent = juce::roundToInt (depth * 100.0f);
    return (percent > 0 ? "+" : "") + juce::String (percent) + "%";
}

void ModulationPopup::layOutRows()
{
    const auto px = panelArea.getX();
    const auto py = panelArea.getY();
    const auto pw = panelArea.getWidth();

    // These offsets must stay in step with paint. The depth bar sits at panel top + 52, the speed
    // row at +88, and the envelope bar at +140.
    auto y = py + 34.0f;
    depthBarArea = { px + 14.0f, y + 18.0f, pw - 28.0f, 12.0f };

    y += 36.0f + 18.0f;
    for (int i = 0; i < kNumSpeeds; ++i)
        speedButtonAreas[i] = { (pw - 180.0f) * 0.5f + px + 37.0f * (float) i, y, 32.0f, 22.0f };

    const auto z = y + 34.0f;
    // Without an envelope row the bar is an empty rectangle, and barAt also checks hasModEnv
    // before testing it.
    modBarArea = hasModEnv ? juce::Rectangle<float> { px + 14.0f, z + 18.0f, pw - 28.0f, 12.0f } : juce::Rectangle<float>();
}

ModulationPopup::Bar ModulationPopup::barAt (juce::Point<float> p) const
{
    if (barContains (depthBarArea, p))
        return Bar::depth;

    if (hasModEnv && barContains (modBarArea, p))
        return Bar::mod;

    return Bar::none;
}

int ModulationPopup::speedButtonAt (juce::Point<float> p) const
{
    for (int i = 0; i < kNumSpeeds; ++i)
        if (areaContains (speedButtonAreas[i], p))
            return i;

    return -1;
}

juce::RangedAudioParameter* ModulationPopup::parameterOf (Bar bar) const
{
    switch (bar)
    {
        case Bar::depth: return lfoDepthParameter;
        case Bar::mod: return modDepthParameter;
        case Bar::none: break;
    }

    return nullptr;
}

// Inside an open gesture of the bar's parameter: the value under x, held at either end.
void ModulationPopup::setBarValue (Bar bar, float x)
{
    const auto& area = bar == Bar::depth ? depthBarArea : modBarArea;
    // The press's share of the bar width maps to -1..1, clamped at the ends. On a 192-unit bar, x
    // three quarters across gives 0.75 * 2 - 1 = 0.5.
    const auto v = juce::jlimit (0.0f, 1.0f, (x - area.getX()) / area.getWidth()) * 2.0f - 1.0f;
    (bar == Bar::depth ? lfoDepth : modDepth) = v;

    if (auto* parameter = parameterOf (bar))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
}

void ModulationPopup::endDrag()
{
    // Only a gesture that was actually begun is ended, and clearing both flags makes a second call
    // do nothing.
    if (draggingDepth && lfoDepthParameter != nullptr)
        lfoDepthParameter->endChangeGesture();

    if (draggingMod && modDepthParameter != nullptr)
        modDepthParameter->endChangeGesture();

    draggingDepth = draggingMod = false;
}

bool ModulationPopup::readValues()
{
    const auto depth = ownUnitsOf (*lfoDepthParameter);
    // The multiplier's own value is truncated to an index and clamped to 0..4.
    const auto multIndex = juce::jlimit (0, kNumSpeeds - 1, (int) ownUnitsOf (*lfoMultParameter));
    const auto envelopeDepth = modDepthParameter != nullptr ? ownUnitsOf (*modDepthParameter) : 0.0f;

    // Exact comparison, so refresh repaints only when a stored value really differs.
    if (depth == lfoDepth && multIndex == lfoMultIndex && envelopeDepth == modDepth)
        return false;

    lfoDepth = depth;
    lfoMultIndex = multIndex;
    modDepth = envelopeDepth;
    return true;
}

void ModulationPopup::refresh()
{
    // While a bar is dragged it shows what the drag writes.
    if (! isVisible() || draggingDepth || draggingMod || lfoDepthParameter == nullptr || lfoMultParameter == nullptr)
        return;

    // readValues also stores the new values whenever it reports a change.
    if (readValues())
        repaint();
}

void ModulationPopup::mouseMove (const juce::MouseEvent& e)
{
    const auto speed = speedButtonAt (e.position);
    const bool pointsAtControl = speed >= 0 || barAt (e.position) != Bar::none;
    // The hand cursor shows over any speed button or bar reach area; the repaint below happens
    // only when the hovered speed changes.
    setMouseCursor (pointsAtControl ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    if (speed != hoveredSpeed)
    {
        hoveredSpeed = speed;
        repaint();
    }
}

void ModulationPopup::mouseExit (const juce::MouseEvent&)
{
    if (hoveredSpeed >= 0)
    {
        hoveredSpeed = -1;
        repaint();
    }
}

void ModulationPopup::mouseDown (const juce::MouseEvent& e)
{
    // An open drag is ended first, so a new press never begins a second gesture on top of one
    // still open.
    endDrag();

    if (const auto speed = speedButtonAt (e.position); speed >= 0)
    {
        lfoMultIndex = speed;
        // The index is stored at once so the button lights before refresh reads the parameter
        // back.
        setParameterAsCompleteGesture (*lfoMultParameter, (float) speed * 0.25f);
    }
    else if (const auto bar = barAt (e.position); bar != Bar::none)
    {
        (bar == Bar::depth ? draggingDepth : draggingMod) = true;
        // The gesture is begun before the first write, so the press and the whole drag reach the
        // host as one gesture that stays open until endDrag.
        parameterOf (bar)->beginChangeGesture();
        setBarValue (bar, e.position.x);
    }
    else
    {
        // A press on empty panel space changes and repaints nothing.
        return;
    }

    repaint();
}

void ModulationPopup::mouseDrag (const juce::MouseEvent& e)
{
    // The drag keeps editing the bar chosen on the press, even after the mouse leaves it.
    if (draggingDepth)
        setBarValue (Bar::depth, e.position.x);
    else if (draggingMod)
        setBarValue (Bar::mod, e.position.x);
    else
        return;

    repaint();
}

void ModulationPopup::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void ModulationPopup::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto bar = barAt (e.position);

    if (bar == Bar::none)
        return;

    // The first click of a double click opened a drag, so it is closed before the reset to 0 is
    // written as its own complete gesture.
    endDrag();
    (bar == Bar::depth ? lfoDepth : modDepth) = 0.0f;

    auto& parameter = *parameterOf (bar);
    setParameterAsCompleteGesture (parameter, parameter.convertTo0to1 (0.0f));
    repaint();
}

bool ModulationPopup::hitTest (int x, int y)
{
    // Only the panel takes clicks. Presses on the shadow margin go to whatever lies beneath.
    return areaContains (panelArea, { (float) x, (float) y });
}

void ModulationPopup::drawBar (juce::Graphics& g, juce::Rectangle<float> bar, float value) const
{
    const auto cy = bar.getCentreY();
    const auto cx = bar.getCentreX();
    // A value of -1..1 maps back across the bar: 0 lands on the centre, and 0.5 lands three
    // quarters across.
    const auto vx = (value + 1.0f) * 0.5f * bar.getWidth() + bar.getX();

    g.setColour (kTrack);
    g.fillRoundedRectangle (bar.getX(), cy - 2.5f, bar.getWidth(), 5.0f, 2.5f);

    g.setColour (juce::Colour (0x26ffffff));
    g.fillRect (cx - 0.5f, cy - 4.0f, 1.0f, 8.0f);

    g.setColour (juce::Colour (0x99d4a44a));
    // The fill runs from the centre to the knob in either direction, so its width is the absolute
    // distance between them.
    g.fillRoundedRectangle (juce::jmin (vx, cx), cy - 2.5f, std::abs (vx - cx), 5.0f, 2.5f);

    g.setColour (kGold);
    g.fillEllipse (vx - 6.0f, cy - 6.0f, 12.0f, 12.0f);
}

void ModulationPopup::paint (juce::Graphics& g)
{
    const auto px = panelArea.getX();
    const auto py = panelArea.getY();
    const auto pw = panelArea.getWidth();
    const auto ph = panelArea.getHeight();

    g.setColour (juce::Colour (0x64000000));
    // The shadow reaches 3 units past the panel on each side, 1 above it and 5 below it.
    g.fillRoundedRectangle (px - 3.0f, py - 1.0f, pw + 6.0f, ph + 6.0f, 12.0f);

    drawOutlinedPanel (g, panelArea, 10.0f, juce::Colour (0x1affffff));

    const auto lx = (int) (px + 14.0f);
    const auto left = juce::Justification::centredLeft;

    g.setColour (kTextBright);
    g.setFont (getMonoFont (12.0f));
    g.drawText (label + " MOD", lx, (int) (py + 10.0f), (int) (pw - 28.0f), 16, left, true);

    auto y = py + 34.0f;
    paintDepthRow (g, "LFO DEPTH", lfoDepth, y, depthBarArea);

    y += 36.0f;
    g.setColour (kTextDim);
    g.setFont (getMonoFont (10.0f));
    g.drawText ("LFO SPEED", lx, (int) y, 80, 14, left, true);

    g.setFont (getMonoFont (11.0f));
    for (int i = 0; i < kNumSpeeds; ++i)
    {
        const auto& button = speedButtonAreas[i];
        const bool current = i == lfoMultIndex;
        const bool hovered = i == hoveredSpeed;

        // The current speed is gold with dark text, and a hovered speed is brighter than the rest.
        g.setColour (current ? kGold : atAlpha (juce::Colours::white, hovered ? 0.12f : 0.06f));
        g.fillRoundedRectangle (button, 5.0f);
        g.setColour (current ? kBackgroundBottom : hovered ? kText : kTextDim);
        g.drawText (kSpeedLabels[i], button.toNearestInt(), juce::Justification::centred, true);
    }

    if (! hasModEnv)
        return;

    // This row starts at the same offset that layOutRows uses for the envelope bar, so the caption
    // sits 18 units above it.
    paintDepthRow (g, "MOD ENV", modDepth, y + 18.0f + 34.0f, modBarArea);
}

// A caption on the left, the depth as text on the right, and its bar below them.
void ModulationPopup::paintDepthRow (juce::Graphics& g, const juce::String& caption, float value, float y,
                                     juce::Rectangle<float> bar) const
{
    g.setColour (kTextDim);
    g.setFont (getMonoFont (10.0f));
    g.drawText (caption, (int) (panelArea.getX() + 14.0f), (int) y, 80, 14, juce::Justification::centredLeft, true);
    g.setColour (kText);
    g.setFont (getMonoFont (11.0f));
    // The depth text is right-aligned in a 56-unit box that ends 14 units inside the panel's right
    // edge.
    g.drawText (formatDepth (value), (int) (panelArea.getRight() - 70.0f), (int) y, 56, 14,
                juce::Justification::centredRight, true);
    drawBar (g, bar, value);
}
