// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::toolkit::qt {

/** A picture resource as Qt's own reader decoded it when the program was built. */
struct EmbeddedPicture {
    const char* resource;
    int width;
    int height;
    int bytesPerLine;
    int format; // a QImage::Format
    int dotsPerMeterX; // 0 where the picture states none
    int dotsPerMeterY;
    const unsigned int* colourTable;
    int colourCount;
    const unsigned char* pixels;
};

/** A text resource as Qt's decoder for its encoding decoded it when the program was built. */
struct EmbeddedText {
    const char* resource;
    const char* encoding;
    const char16_t* text;
    std::size_t length;
};

/** Called by the generated content's static initialiser; the lists must outlive the program. */
void registerEmbeddedContent(std::span<const EmbeddedPicture> pictures, std::span<const EmbeddedText> texts);

/** The picture decoded at build time for this resource path; a null image if there is none. */
QImage embeddedPicture(std::string_view resource);
/** The text decoded at build time for this resource path and encoding, if there is one. */
std::optional<QString> embeddedText(std::string_view resource, std::string_view encoding);

} // namespace velmora::toolkit::qt
