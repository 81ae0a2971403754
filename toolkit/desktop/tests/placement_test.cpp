// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <desktop/Placement.h>

#include <gtest/gtest.h>

namespace {

using velmora::toolkit::desktop::centredFrameOrigin;
using velmora::toolkit::desktop::PixelPoint;
using velmora::toolkit::desktop::PixelRect;

// Checks the desktop code's rectangle arithmetic with three tables of cases: placing a frame in
// the middle of a work area, converting a work area between logical and device pixels, and
// intersecting and uniting two rectangles. Each table feeds a parameterised test that passes the
// inputs to the functions and compares the results exactly. The name in a case becomes the suffix
// of the generated test name, so it must be unique in its table and made of letters, digits or
// underscores.
struct PlacementCase {
    const char* name;
    int frameWidth;
    int frameHeight;
    PixelRect workArea;
    PixelPoint expected;
};

class CentredFrame : public testing::TestWithParam<PlacementCase> { };

TEST_P(CentredFrame, LandsWhereTheDesktopWouldPutIt)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(centredFrameOrigin(c.frameWidth, c.frameHeight, c.workArea), c.expected);
}

// Half the leftover is rounded down before the area's corner is added: (1280 - 463) / 2 gives 408,
// and -1280 + 408 = -872, whereas truncating -871.5 at the end would give -871. A negative
// leftover counts as zero on that axis alone, so the frame starts at the area's own corner, not at
// 0.
INSTANTIATE_TEST_SUITE_P(Placement, CentredFrame,
    testing::Values(
        // The window's frame under openbox at scale 1: client 461 x 389 plus the decorations.
        PlacementCase { "FullHdScreen", 463, 413, { 0, 0, 1920, 1080 }, { 728, 333 } },
        PlacementCase { "WorkAreaBelowAPanel", 463, 413, { 0, 32, 1920, 1048 }, { 728, 349 } },
        PlacementCase { "SecondScreenOnTheRight", 463, 413, { 1920, 0, 1280, 1024 }, { 2328, 305 } },
        PlacementCase { "SecondScreenOnTheLeft", 463, 413, { -1280, 0, 1280, 1024 }, { -872, 305 } },
        PlacementCase { "TooSmallScreenOnTheLeft", 463, 413, { -320, -240, 320, 240 }, { -320, -240 } },
        PlacementCase { "OddLeftoverGoesAfterTheFrame", 10, 10, { 0, 0, 21, 21 }, { 5, 5 } },
        PlacementCase { "ExactFit", 463, 413, { 0, 0, 463, 413 }, { 0, 0 } },
        PlacementCase { "TinyScreenKeepsTheTitleBarOnIt", 463, 413, { 0, 0, 320, 240 }, { 0, 0 } },
        PlacementCase { "NarrowScreenOnlyClampsTheTooSmallSide", 463, 413, { 0, 0, 320, 1080 }, { 0, 333 } },
        PlacementCase { "ClampedToAnOffsetWorkArea", 463, 413, { 100, 50, 320, 240 }, { 100, 50 } }),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

using velmora::toolkit::desktop::toDevicePixels;
using velmora::toolkit::desktop::toLogicalPixels;

struct ScreenCase {
    const char* name;
    PixelRect logical; // the work area as the desktop gives it
    PixelPoint origin; // the screen's
    double ratio;
    PixelRect device;
};

class DevicePixels : public testing::TestWithParam<ScreenCase> { };

TEST_P(DevicePixels, KeepTheScreensOriginAndComeBack)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(toDevicePixels(c.logical, c.origin, c.ratio), c.device);
    const PixelPoint corner { c.device.left, c.device.top };
    // Converting back must undo the rounding: 25 at ratio 1.25 is 31.25 and becomes 31, and 31 /
    // 1.25 = 24.8 has to round to 25, not be cut to 24.
    EXPECT_EQ(toLogicalPixels(corner, c.origin, c.ratio), (PixelPoint { c.logical.left, c.logical.top }));
}

// The distance from the screen's origin is scaled, not the origin itself, so at ratio 2 a left
// edge of 1920 on a screen starting at 1920 stays 1920. Sizes round to the nearest pixel: 1366 *
// 1.25 = 1707.5 gives 1708.
INSTANTIATE_TEST_SUITE_P(Placement, DevicePixels,
    testing::Values(ScreenCase { "ScaleOne", { 0, 32, 1920, 1048 }, { 0, 0 }, 1.0, { 0, 32, 1920, 1048 } },
        ScreenCase { "DoubleBelowAPanel", { 0, 16, 960, 524 }, { 0, 0 }, 2.0, { 0, 32, 1920, 1048 } },
        ScreenCase { "SecondScreenKeepsItsOrigin", { 1920, 16, 960, 524 }, { 1920, 0 }, 2.0, { 1920, 32, 1920, 1048 } },
        ScreenCase { "ScreenOnTheLeft", { -1280, 0, 1280, 1024 }, { -1280, 0 }, 1.5, { -1280, 0, 1920, 1536 } },
        ScreenCase { "FractionalToTheNearest", { 0, 25, 1366, 743 }, { 0, 0 }, 1.25, { 0, 31, 1708, 929 } }),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct TwoAreasCase {
    const char* name;
    PixelRect a;
    PixelRect b;
    PixelRect both; // where they meet
    PixelRect either; // what holds them
};

class TwoAreas : public testing::TestWithParam<TwoAreasCase> { };

TEST_P(TwoAreas, MeetAndUnite)
{
    const TwoAreasCase& c = GetParam();
    EXPECT_EQ(velmora::toolkit::desktop::intersected(c.a, c.b), c.both);
    // The intersection must not depend on the order of its arguments, even for areas that lie
    // apart.
    EXPECT_EQ(velmora::toolkit::desktop::intersected(c.b, c.a), c.both);
    EXPECT_EQ(velmora::toolkit::desktop::united(c.a, c.b), c.either);
}

// An intersection runs from the larger left and top to the smaller right and bottom, and a
// negative size becomes 0. Areas that share an edge therefore keep a height of 10 with a width of
// 0.
INSTANTIATE_TEST_SUITE_P(Placement, TwoAreas,
    testing::Values(
        TwoAreasCase { "Overlapping", { 0, 0, 10, 10 }, { 5, 6, 10, 10 }, { 5, 6, 5, 4 }, { 0, 0, 15, 16 } },
        TwoAreasCase { "Inside", { 0, 0, 461, 389 }, { 8, 56, 41, 41 }, { 8, 56, 41, 41 }, { 0, 0, 461, 389 } },
        TwoAreasCase { "EdgeToEdge", { 0, 0, 10, 10 }, { 10, 0, 10, 10 }, { 10, 0, 0, 10 }, { 0, 0, 20, 10 } },
        TwoAreasCase { "Apart", { 0, 0, 4, 4 }, { 10, 20, 4, 4 }, { 10, 20, 0, 0 }, { 0, 0, 14, 24 } }),
    [](const testing::TestParamInfo<TwoAreasCase>& info) { return std::string(info.param.name); });

} // namespace
