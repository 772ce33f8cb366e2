// The modulation envelope display: its five corners from the four normalised values, what it draws, and its
// 66 ms refresh, which does no work while the window is hidden and redraws only a line that changed.

#include "support/ComponentImages.h"
#include "support/ControlPage.h"
#include "support/MessagePump.h"
#include "support/RepaintRecorder.h"
#include "ui/displays/ZevraEnvelopeDisplay.h"

#include <gtest/gtest.h>

using namespace zevratest;

TEST (EnvelopeDisplay, CornersFollowTheNormalisedValuesWithinTheirShareOfTheWidth)
{
    // A 296 x 77 panel: usable width 280, the line between y 12 and y 69.
    struct Case { float a, d, s, r; float points[5][2]; };
    const Case cases[] {
        { 0, 0, 0, 0, { { 8, 69 }, { 8, 12 }, { 8, 69 }, { 204, 69 }, { 204, 69 } } },
        { 1, 1, 1, 1, { { 8, 69 }, { 78, 12 }, { 148, 12 }, { 204, 12 }, { 288, 69 } } },
        { 0.5f, 0.5f, 0.5f, 0.5f, { { 8, 69 }, { 43, 12 }, { 78, 40.5f }, { 204, 40.5f }, { 246, 69 } } },
        { 0.2f, 1, 0.25f, 0.1f, { { 8, 69 }, { 22, 12 }, { 92, 54.75f }, { 204, 54.75f }, { 212.4f, 69 } } },
    };

    for (const auto& c : cases)
    {
        const auto points = ZevraEnvelopeDisplay::envelopePoints (296.0f, 77.0f, c.a, c.d, c.s, c.r);

        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_NEAR (points[i].x, c.points[i][0], 1.0e-3f) << c.a << " point " << i;
            EXPECT_NEAR (points[i].y, c.points[i][1], 1.0e-3f) << c.a << " point " << i;
        }
    }
}

TEST (EnvelopeDisplay, StartsAtOneHalfAndReadsTheFourModulationParametersOnEachRefresh)
{
    ControlPage p;
    ZevraEnvelopeDisplay display (p.apvts());
    p.place (display, { 340, 448, 296, 77 });

    EXPECT_EQ (display.attackValue, 0.5f);
    EXPECT_EQ (display.decayValue, 0.5f);
    EXPECT_EQ (display.sustainValue, 0.5f);
    EXPECT_EQ (display.releaseValue, 0.5f);

    const std::pair<const char*, float> values[] { { "modAttack", 0.1f }, { "modDecay", 0.9f }, { "modSustain", 0.3f }, { "modRelease", 0.7f } };
    for (const auto& [id, normalised] : values)
        p.apvts().getParameter (id)->setValueNotifyingHost (normalised);

    // Not on a desktop, the panel is not showing: its timer leaves it alone.
    pumpMessages (3 * ZevraEnvelopeDisplay::kTickMilliseconds);
    EXPECT_EQ (display.attackValue, 0.5f);

    display.refresh();
    EXPECT_NEAR (display.attackValue, 0.1f, 1.0e-3f);
    EXPECT_NEAR (display.decayValue, 0.9f, 1.0e-3f);
    EXPECT_NEAR (display.sustainValue, 0.3f, 1.0e-3f);
    EXPECT_NEAR (display.releaseValue, 0.7f, 1.0e-3f);
}

TEST (EnvelopeDisplay, RepaintsOnlyWhenOneOfItsFourValuesChanged)
{
    ControlPage p;
    ZevraEnvelopeDisplay display (p.apvts());
    p.place (display, { 340, 448, 296, 77 });
    auto& repaints = RepaintRecorder::attachTo (display);

    display.refresh();
    repaints.clear();

    for (int tick = 0; tick < 3; ++tick)
        display.refresh();
    EXPECT_EQ (repaints.requests, 0) << "nothing changed";

    for (const auto* id : { "modAttack", "modDecay", "modSustain", "modRelease" })
    {
        auto* parameter = p.apvts().getParameter (id);
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.2f : 0.8f);

        repaints.clear();
        display.refresh();
        EXPECT_EQ (repaints.requests, 1) << id;
        EXPECT_EQ (repaints.areas.getBounds(), display.getLocalBounds()) << id;

        repaints.clear();
        display.refresh();
        EXPECT_EQ (repaints.requests, 0) << id << " again";
    }
}

TEST (EnvelopeDisplay, DrawsOnlyTheLineAlongItsCorners)
{
    ControlPage p;
    ZevraEnvelopeDisplay display (p.apvts());
    display.setBounds (0, 0, 296, 77);
    display.attackValue = 0.5f;
    display.decayValue = 0.5f;
    display.sustainValue = 0.5f;
    display.releaseValue = 0.5f;

    const auto image = renderComponent (display, 2.0f);
    const auto points = ZevraEnvelopeDisplay::envelopePoints (296.0f, 77.0f, 0.5f, 0.5f, 0.5f, 0.5f);

    // Half-way along every segment there is ink of the curve colour; well away from the line there is none.
    for (size_t i = 1; i < points.size(); ++i)
    {
        const auto mid = (points[i - 1] + points[i]) * 0.5f;
        const auto pixel = pixelAt (image, mid.x, mid.y, 2.0f);
        EXPECT_GT (pixel.getAlpha(), 90) << "segment " << i;
        EXPECT_GT (pixel.getRed(), pixel.getBlue()) << "segment " << i;
    }

    EXPECT_EQ (pixelAt (image, 150.0f, 20.0f, 2.0f).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 270.0f, 30.0f, 2.0f).getAlpha(), 0);
}

TEST (EnvelopeDisplay, ReadsItsParametersAtOnceWhenItsWindowShows)
{
    ControlPage p;
    ZevraEnvelopeDisplay display (p.apvts());
    p.apvts().getParameter ("modSustain")->setValueNotifyingHost (0.1f);

    // Not yet shown: the halves it starts with. Shown: the envelope as it stands, before any tick.
    EXPECT_EQ (display.sustainValue, 0.5f);
    display.setWindowShowing (true);
    EXPECT_NEAR (display.sustainValue, 0.1f, 1.0e-3f);
    display.setWindowShowing (false);
}
