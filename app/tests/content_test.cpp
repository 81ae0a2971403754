// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The static content as it is committed: the explanatory text's form, the arrow picture and the
// icon. Read as bytes, so that the test knows nothing the program's decoder would hide.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads a whole file unchanged. A file that cannot be opened gives an empty vector, not an error,
// so the tests check the size before they index into it.
std::vector<unsigned char> bytes(const std::string& name)
{
    std::ifstream file(std::string(VELMORA_CONTENT_DIR) + "/" + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// High byte first, as JPEG and PNG store numbers. The caller must make sure that i + 1 is within
// the data.
unsigned be16(const std::vector<unsigned char>& b, std::size_t i)
{
    return unsigned(b[i]) << 8 | b[i + 1];
}
// Low byte first, as the icon format stores numbers.
unsigned le16(const std::vector<unsigned char>& b, std::size_t i)
{
    return unsigned(b[i + 1]) << 8 | b[i];
}

// Splits only at CR LF; a lone CR or LF stays within its line. Text after the last CR LF is left
// out of the result but fails the test.
std::vector<std::string> lines(const std::vector<unsigned char>& text)
{
    std::vector<std::string> result;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            result.push_back(line);
            line.clear();
            // Skips the LF of the pair just handled.
            ++i;
        } else {
            line += char(text[i]);
        }
    }
    EXPECT_TRUE(line.empty()) << "the last line has no CR LF";
    return result;
}

TEST(ExplanatoryText, IsThirtyTwoCrLfLinesInEightParagraphsOfCodePage1251)
{
    const auto text = bytes("explanation.txt");
    ASSERT_FALSE(text.empty());
    for (const unsigned char c : text) {
        ASSERT_NE(c, 0x98) << "0x98 is no character in code page 1251";
        ASSERT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << int(c);
    }
    const auto all = lines(text);
    ASSERT_EQ(all.size(), 32u);
    int paragraphs = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_LE(line.size(), 57u); // one byte a character in code page 1251
        if (line.back() == '.') {
            ++paragraphs;
        } else {
            const std::size_t blanks = line.size() - line.find_last_not_of(' ') - 1;
            EXPECT_EQ(blanks, i + 1 == 20 ? 2u : 1u);
        }
    }
    EXPECT_EQ(paragraphs, 8);
    // "Тема на проекта: Velmora." in code page 1251.
    EXPECT_EQ(all[17], "\xD2\xE5\xEC\xE0 \xED\xE0 \xEF\xF0\xEE\xE5\xEA\xF2\xE0: Velmora.");
    for (const std::size_t end : { 4u, 8u, 11u, 14u, 16u, 17u, 22u, 31u })
        EXPECT_EQ(all[end].back(), '.') << "paragraph ending on line " << end + 1;
}

TEST(ArrowPicture, IsAJpegOf47By56At96DotsPerInch)
{
    const auto jpeg = bytes("observer-arrow.jpg");
    ASSERT_GT(jpeg.size(), 20u);
    ASSERT_EQ(be16(jpeg, 0), 0xFFD8u);
    ASSERT_EQ(be16(jpeg, 2), 0xFFE0u); // JFIF
    EXPECT_EQ(jpeg[13], 1); // dots per inch
    EXPECT_EQ(be16(jpeg, 14), 96u);
    EXPECT_EQ(be16(jpeg, 16), 96u);
    // Goes from segment to segment: two marker bytes plus a length that counts its own two bytes.
    // The bound keeps the reads up to i + 8 inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size(); i += 2 + be16(jpeg, i + 2)) {
        ASSERT_EQ(jpeg[i], 0xFF);
        // The frame header of a baseline or a progressive JPEG, which carries the size.
        if (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2) {
            EXPECT_EQ(be16(jpeg, i + 5), 56u); // height
            EXPECT_EQ(be16(jpeg, i + 7), 47u); // width
            return;
        }
    }
    FAIL() << "no frame header";
}

TEST(Icon, Is32By32In256ColoursWithATransparencyMask)
{
    const auto ico = bytes("velmora.ico");
    // Directory of 6 + 16 bytes, bitmap header, 256 colours of 4 bytes, 32 * 32 pixels of one
    // byte, and a mask of 32 rows of 4 bytes.
    ASSERT_GE(ico.size(), 22u + 40u + 1024u + 1024u + 128u);
    EXPECT_EQ(le16(ico, 2), 1u); // an icon
    EXPECT_EQ(le16(ico, 4), 1u); // one image
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    const std::size_t image = 22;
    EXPECT_EQ(le16(ico, image + 8), 64u); // the height of colours and mask together
    EXPECT_EQ(le16(ico, image + 14), 8u); // bits a pixel
    const std::size_t mask = image + 40 + 256 * 4 + 32 * 32;
    bool transparent = false, opaque = false;
    // A set mask bit leaves the pixel transparent, so a mask of one value throughout would fail.
    for (std::size_t i = mask; i < mask + 128; ++i) {
        transparent |= ico[i] != 0;
        opaque |= ico[i] != 0xFF;
    }
    EXPECT_TRUE(transparent && opaque) << "the mask must leave some pixels and hide others";
    const auto png = bytes("velmora.png");
    ASSERT_GE(png.size(), 24u);
    // The PNG header holds width and height as four-byte numbers at 16 and 20, put together here
    // from two halves.
    EXPECT_EQ(be16(png, 16) << 16 | be16(png, 18), 32u);
    EXPECT_EQ(be16(png, 20) << 16 | be16(png, 22), 32u);
}

} // namespace
