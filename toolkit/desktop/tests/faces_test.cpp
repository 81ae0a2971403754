// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <desktop/Faces.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velmora::toolkit::desktop;

// Checks the geometry of a push button's face and the choice of smoothing for pictures. Each case
// gives a face, its pressed state and the scale, and buttonFace() must return the two rectangles
// expected. The caption is inset by 2 pixels and moves by 1 when pressed at every scale tried,
// while the focus mark's inset is 4 times the scale: at 1.5 a face at 12,228 has its mark at
// 18,234.
struct FaceCase {
    const char* name;
    PixelRect face;
    bool pressed;
    double scale;
    PixelRect caption;
    PixelRect focus;
};

class ButtonFaces : public testing::TestWithParam<FaceCase> { };

TEST_P(ButtonFaces, PlaceCaptionAndFocusMark)
{
    const FaceCase& c = GetParam();
    const ButtonFace parts = buttonFace(c.face, c.pressed, c.scale);
    EXPECT_EQ(parts.caption, c.caption);
    EXPECT_EQ(parts.focus, c.focus);
}

// The Start button: 1215 x 495 twips at 120, 2280.
INSTANTIATE_TEST_SUITE_P(Faces, ButtonFaces,
    testing::Values(FaceCase { "Raised", { 8, 152, 81, 33 }, false, 1.0, { 10, 154, 77, 29 }, { 12, 156, 73, 25 } },
        FaceCase {
            "PressedMovesOnlyTheCaption", { 8, 152, 81, 33 }, true, 1.0, { 11, 155, 77, 29 }, { 12, 156, 73, 25 } },
        FaceCase { "FocusMarkScales", { 12, 228, 122, 50 }, false, 1.5, { 14, 230, 118, 46 }, { 18, 234, 110, 38 } },
        FaceCase { "DoubleScale", { 16, 304, 162, 66 }, true, 2.0, { 19, 307, 158, 62 }, { 24, 312, 146, 50 } }),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

// Whole scales repeat each pixel evenly, so they need no smoothing.
TEST(Pictures, SmoothedOnlyAtScalesThatAreNotWhole)
{
    for (const auto& [scale, smooth] :
        { std::pair { 1.0, false }, { 2.0, false }, { 3.0, false }, { 1.25, true }, { 1.5, true }, { 1.75, true } })
        EXPECT_EQ(smoothsPicture(scale), smooth) << scale;
}

} // namespace
