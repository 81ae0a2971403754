// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EmbeddedContent.h"

#include <QList>

#include <vector>

namespace velmora::toolkit::qt {

namespace {

// Keeps the pictures and texts decoded at build time and finds them by resource path. Registration
// stores only spans in one shared registry; lookups walk them in the order they were registered,
// so the first match wins, and return Qt objects that refer to the registered pixels or
// characters.
struct Registry {
    std::vector<std::span<const EmbeddedPicture>> pictures;
    std::vector<std::span<const EmbeddedText>> texts;
};

Registry& registry()
{
    // Made on first use, so that static initialisers in other source files can register in
    // whatever order they run.
    static Registry instance;
    return instance;
}

} // namespace

void registerEmbeddedContent(std::span<const EmbeddedPicture> pictures, std::span<const EmbeddedText> texts)
{
    registry().pictures.push_back(pictures);
    registry().texts.push_back(texts);
}

QImage embeddedPicture(std::string_view resource)
{
    for (const auto list : registry().pictures) {
        for (const EmbeddedPicture& picture : list) {
            if (resource != picture.resource)
                continue;
            // The pixels stay where the program file has them until something writes to them.
            QImage image(
                picture.pixels, picture.width, picture.height, picture.bytesPerLine, QImage::Format(picture.format));
            if (picture.colourCount > 0)
                image.setColorTable(QList<QRgb>(picture.colourTable, picture.colourTable + picture.colourCount));
            if (picture.dotsPerMeterX > 0)
                image.setDotsPerMeterX(picture.dotsPerMeterX);
            if (picture.dotsPerMeterY > 0)
                image.setDotsPerMeterY(picture.dotsPerMeterY);
            return image;
        }
    }
    // Being null, this tells readPicture to read the resource itself.
    return {};
}

std::optional<QString> embeddedText(std::string_view resource, std::string_view encoding)
{
    for (const auto list : registry().texts) {
        for (const EmbeddedText& text : list) {
            // Both names must match exactly, case included: "utf-8" does not find "UTF-8".
            if (resource == text.resource && encoding == text.encoding)
                return QString::fromRawData(reinterpret_cast<const QChar*>(text.text), qsizetype(text.length));
        }
    }
    return std::nullopt;
}

} // namespace velmora::toolkit::qt
