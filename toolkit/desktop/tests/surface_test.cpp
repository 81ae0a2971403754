// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FixtureWindow.h"

#include <desktop/CircleRaster.h>
#include <desktop/FormSurface.h>
#include <desktop/Pixels.h>
#include <desktop/TickSchedule.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace velmora::toolkit;
using namespace velmora::toolkit::desktop;

// Tests the toolkit's drawing and timing logic without opening a real window. Control records in
// twips are turned into pixel rectangles, compared with what was last shown to find what to
// repaint, and sorted into layers and a tab order. Circles are rendered to premultiplied ARGB
// images and blended onto plain pixel buffers, and the tick schedule is driven with made-up times.
// Several tests use the fixture window and refer to its controls by index, so changing the order
// of its controls breaks them.
ControlRecord shape(Twips left, Twips top, Twips width, Twips height, bool visible = true)
{
    return { .name = "Shape1",
        .kind = ControlKind::Shape,
        .left = left,
        .top = top,
        .width = width,
        .height = height,
        .visible = visible };
}

struct ScaleCase {
    const char* name;
    double scale;
    PixelRect picture; // Picture1: 3360, 2160, 705 x 840 twips
    int fontPixels; // 12 points
};

class AtScale : public testing::TestWithParam<ScaleCase> { };

TEST_P(AtScale, PlacesAWindowedControlAndSizesTheFontFromTwips)
{
    const ScaleCase& c = GetParam();
    const ControlRecord picture {
        .name = "Picture1", .kind = ControlKind::PictureBox, .left = 3360, .top = 2160, .width = 705, .height = 840
    };
    EXPECT_EQ(toPixelRect(picture, c.scale), c.picture);
    EXPECT_EQ(pointsToPixels(12, c.scale), c.fontPixels);
}

// At scale 1 a pixel is 15 twips, so 3360 twips give 224, and 12 points give 12 * 96 / 72 = 16
// pixels. Fractions round to the nearest: the width of 47 pixels becomes 58.75 and then 59 at
// 1.25, and 70.5 and then 71 at 1.5.
INSTANTIATE_TEST_SUITE_P(Dpi, AtScale,
    testing::Values(ScaleCase { "dpi96", 1.0, { 224, 144, 47, 56 }, 16 },
        ScaleCase { "dpi120", 1.25, { 280, 180, 59, 70 }, 20 }, ScaleCase { "dpi144", 1.5, { 336, 216, 71, 84 }, 24 },
        ScaleCase { "dpi192", 2.0, { 448, 288, 94, 112 }, 32 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawnBounds, AreTheCentredCircleWithAPixelForItsEdgeAndNothingWhileHidden)
{
    // Tick 250 of a run: centre (262.17, 76.5), diameter 91.
    const PixelRectF bounds = drawnBounds(shape(3250, 90, 1365, 2115));
    // The diameter is the shorter side, 1365 / 15 = 91, and the circle is centred in the record's
    // box. Half of it plus one pixel for the edge is 46.5.
    EXPECT_NEAR(bounds.left, 3932.5 / 15 - 46.5, 1e-3);
    EXPECT_NEAR(bounds.top, 76.5 - 46.5, 1e-3);
    EXPECT_NEAR(bounds.width, 93, 1e-3);
    EXPECT_NEAR(bounds.height, 93, 1e-3);
    // The edge pixel does not grow with the scale: 91 * 2 + 2 = 184.
    EXPECT_NEAR(drawnBounds(shape(3250, 90, 1365, 2115), 2).width, 184, 1e-3);
    EXPECT_TRUE(drawnBounds(shape(0, 840, 615, 615, false)).empty());
}

TEST(ShownRecords, RepaintTheOldAndTheNewPlaceOfAMovedShapeOnly)
{
    const auto window = fixtures::fixtureWindow();
    const Form form(window, {});
    // A copy, so that the test can change records without going through the form.
    std::vector<ControlRecord> records(form.records().begin(), form.records().end());
    ShownRecords shown(records);
    EXPECT_TRUE(shown.update(records).repaint.empty());
    EXPECT_TRUE(shown.update(records).controls.empty());

    records[4].left = 150; // Shape1, 615 twips wide: 0..41 px, then 10..51 px
    const Changes& moved = shown.update(records);
    EXPECT_TRUE(moved.controls.empty());
    // The old place spans -1 to 42 and the new one 9 to 52, the edge pixel included, so a single
    // rectangle from -1 to 52 covers both. Without the old place, the circle would leave a trace
    // where it stood.
    EXPECT_EQ(alignedRect(moved.repaint), (PixelRect { -1, 55, 53, 43 }));
    EXPECT_EQ(shown[4].left, 150);
    // The previous update took over the new position, so the same records no longer count as a
    // change.
    EXPECT_TRUE(shown.update(records).repaint.empty());
}

TEST(ShownRecords, ListTheWindowedControlsAndTimersThatChanged)
{
    const auto window = fixtures::fixtureWindow();
    const Form form(window, {});
    std::vector<ControlRecord> records(form.records().begin(), form.records().end());
    ShownRecords shown(records);
    records[2].enabled = true; // Timer1
    records[3].width = 3000; // Text1
    records[0].visible = false; // Picture1
    const Changes& changes = shown.update(records);
    // ASSERT, because the lines below index into the list and must not run when it is shorter.
    ASSERT_EQ(changes.controls.size(), 3u);
    EXPECT_EQ(changes.controls[0].index, 0u);
    EXPECT_TRUE(changes.controls[0].visibility && !changes.controls[0].geometry);
    EXPECT_EQ(changes.controls[1].index, 2u);
    EXPECT_TRUE(changes.controls[1].enabled);
    EXPECT_EQ(changes.controls[2].index, 3u);
    EXPECT_TRUE(changes.controls[2].geometry && !changes.controls[2].visibility);
    // Windowed controls and timers are not drawn on the surface, so their changes ask for no
    // repaint there.
    EXPECT_TRUE(changes.repaint.empty());
}

TEST(Layers, StackWindowsAboveTheSurfaceAndTabByIndex)
{
    const Layers layers = layersOf(fixtures::fixtureWindow());
    // Picture1, Command1(0), Timer1, Text1(0), Shape1, Label1(2), Label1(0).
    EXPECT_EQ(layers.windowedFrontToBack, (std::vector<std::size_t> { 0, 1, 3 }));
    EXPECT_EQ(layers.drawnBackToFront, (std::vector<std::size_t> { 6, 5, 4 }));
    EXPECT_EQ(layers.tabOrder, (std::vector<std::size_t> { 3, 1, 0 }));
    EXPECT_EQ(layers.timers, (std::vector<std::size_t> { 2 }));
}

TEST(TabOrder, CyclesBothWaysAndSkipsWhatCannotTakeTheFocus)
{
    const Layers layers = layersOf(fixtures::fixtureWindow());
    const auto all = [](std::size_t) { return true; };
    // Text1 (3), Command1 (1), Picture1 (0).
    EXPECT_EQ(nextInTabOrder(layers, 3, true, all), 1u);
    EXPECT_EQ(nextInTabOrder(layers, 0, true, all), 3u);
    EXPECT_EQ(nextInTabOrder(layers, 3, false, all), 0u);
    // With no control focused, going forwards starts at the first in the tab order and going
    // backwards at the last.
    EXPECT_EQ(nextInTabOrder(layers, std::nullopt, true, all), 3u);
    EXPECT_EQ(nextInTabOrder(layers, std::nullopt, false, all), 0u);
    const auto buttonHidden = [](std::size_t i) { return i != 1; };
    EXPECT_EQ(nextInTabOrder(layers, 3, true, buttonHidden), 0u);
    // The search wraps all the way round and may return the control it started from; it gives
    // nullopt when no control accepts the focus.
    EXPECT_EQ(nextInTabOrder(layers, 3, true, [](std::size_t i) { return i == 3; }), 3u);
    EXPECT_EQ(nextInTabOrder(layers, 3, true, [](std::size_t) { return false; }), std::nullopt);
}

// Blue sits in the highest of the three colour bytes here but in the lowest of an ARGB pixel, so
// this colour is rendered as 0xFF0000FF.
constexpr ColourValue blue = 0x00FF0000;
constexpr ColourValue black = 0;

TEST(CircleRaster, FillsTheInsideSolidAndLeavesTheCornersClear)
{
    CircleRaster raster;
    const ArgbImage& image = raster.render(20.5, 76.5, 41, 1, blue, black);
    // Pixels are addressed in surface coordinates, not from the image's own corner. Pixel 20 spans
    // 20 to 21, so its middle is the centre, 20.5.
    EXPECT_EQ(image.at(20, 76), 0xFF0000FFu);
    EXPECT_EQ(image.at(image.left, image.top), 0u);
    // The rim is the outline's colour, opaque where the pixel lies wholly on it.
    EXPECT_EQ(image.at(0, 76), 0xFF000000u);
}

TEST(CircleRaster, CoversTheDiscsAreaWithPremultipliedPixels)
{
    CircleRaster raster;
    const ArgbImage& image = raster.render(100.3, 50.7, 61, 1, 0x00FFFFFF, 0x00FFFFFF);
    double area = 0;
    for (int y = image.top; y < image.top + image.height; ++y) {
        for (int x = image.left; x < image.left + image.width; ++x) {
            const std::uint32_t pixel = image.at(x, y);
            const unsigned alpha = pixel >> 24;
            // In a premultiplied pixel no channel exceeds alpha; the extra 1 leaves room for
            // rounding.
            ASSERT_LE((pixel >> 16) & 0xFF, alpha + 1);
            area += alpha / 255.0;
        }
    }
    // The outline lies within the diameter. Were it to straddle the edge, the radius would be 31
    // instead of 30.5 and the area about 3.3% larger, beyond the 1% allowed.
    EXPECT_NEAR(area, std::numbers::pi * 30.5 * 30.5, 0.01 * std::numbers::pi * 30.5 * 30.5);
}

TEST(CircleRaster, IsSymmetricAboutAWholePixelCentre)
{
    CircleRaster raster;
    const ArgbImage& image = raster.render(30.5, 30.5, 25.3, 1.5, blue, black);
    // The radius of 12.65 reaches from 30.5 to 43.15, so step 13 is the last pixel touched and the
    // partly covered edge is compared too.
    for (int d = 0; d <= 13; ++d) {
        EXPECT_EQ(image.at(30 - d, 30), image.at(30 + d, 30)) << d;
        EXPECT_EQ(image.at(30, 30 - d), image.at(30 + d, 30)) << d;
    }
}

TEST(CircleRaster, DrawsNothingOfNoSize)
{
    CircleRaster raster;
    EXPECT_TRUE(raster.render(10, 10, 0, 1, blue, black).empty());
}

TEST(BlendOnto, CoversKeepsOrMixesBySourceAlphaAndCutsAtTheEdges)
{
    // Columns -1 and 2 lie off the two-pixel-wide target.
    ArgbImage image { .pixels = { 0xFF0000FFu, 0xFF00FF00u, 0x80400000u, 0xFFFFFFFFu, //
                          0xFF0000FFu, 0u, 0u, 0xFFFFFFFFu },
        .left = -1,
        .top = 0,
        .width = 4,
        .height = 2,
        .stride = 4 };
    std::vector<std::uint32_t> target(6, 0x00808080u);
    blendOnto(image, target.data(), 2, 3, 2);
    // Alpha 0x80 keeps 127/255 of the target: 0x80 becomes 0x40, and adding the source's red 0x40
    // gives 0x804040. Opaque pixels replace the target, clear ones leave it alone, and the top
    // byte stays 0.
    EXPECT_EQ(target,
        (std::vector<std::uint32_t> { 0x0000FF00u, 0x00804040u, 0x00808080u, 0x00808080u, //
            0x00808080u, 0x00808080u }));
}

TEST(BlendOnto, PlacesAnImageThatStartsInsideTheTargetFromItsOwnRow)
{
    // Its first pixel lands on column 1 of row 1; the image's rows are read from their own start.
    ArgbImage image {
        .pixels = { 0xFF0000FFu, 0xFF00FF00u }, .left = 1, .top = 1, .width = 2, .height = 1, .stride = 2
    };
    std::vector<std::uint32_t> target(6, 0x00808080u);
    blendOnto(image, target.data(), 2, 3, 2);
    // The second pixel falls on column 2 and is cut off; without the cut it would spill into the
    // first column of the next row.
    EXPECT_EQ(target,
        (std::vector<std::uint32_t> { 0x00808080u, 0x00808080u, 0x00808080u, 0x000000FFu, //
            0x00808080u, 0x00808080u }));
}

using namespace std::chrono_literals;

TEST(TickSchedule, KeepsToTheGridOfIntervalsHoweverLateEachTickIsDelivered)
{
    TickSchedule schedule(100ms);
    const TickSchedule::Clock::time_point start = TickSchedule::Clock::time_point {} + 5s;
    schedule.start(start);
    EXPECT_EQ(schedule.next(), start + 100ms);
    for (int tick = 1; tick <= 501; ++tick) {
        // Each tick arrives 9 ms late. Counting the interval from the delivery would add that
        // delay every time, about 4.5 s over the 501 ticks.
        schedule.delivered(schedule.next() + 9ms);
        ASSERT_EQ(schedule.next(), start + (tick + 1) * 100ms) << tick;
    }
}

TEST(TickSchedule, MergesDueTimesAlreadyPastAndMovesOnAfterAnEarlyWakeUp)
{
    TickSchedule schedule(100ms);
    const TickSchedule::Clock::time_point start = TickSchedule::Clock::time_point {} + 5s;
    schedule.start(start);
    schedule.delivered(start + 350ms);
    // The ticks due at 100, 200 and 300 ms are merged into this one delivery rather than made up
    // for one by one.
    EXPECT_EQ(schedule.next(), start + 400ms);
    schedule.delivered(start + 399ms);
    // Waking 1 ms early still uses up the tick due at 400 ms; otherwise it would be delivered
    // twice.
    EXPECT_EQ(schedule.next(), start + 500ms);
    schedule.start(start + 1s);
    // Starting again drops the old grid and counts from the new start.
    EXPECT_EQ(schedule.next(), start + 1100ms);
}

} // namespace
