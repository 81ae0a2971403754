// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <desktop/Placement.h>

#include <gtest/gtest.h>

namespace {

using velmora::toolkit::desktop::centredFrameOrigin;
using velmora::toolkit::desktop::PixelPoint;
using velmora::toolkit::desktop::PixelRect;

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
