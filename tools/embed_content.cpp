// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// velmora_embed_content QRC TEXT_ENCODING OUTPUT: a build-time tool. Decodes every picture and
// every .txt file that the resource list names, with Qt's own image reader and text decoder, and
// writes them as C++ data that registers itself with EmbeddedContent, so that the program shows
// exactly these pixels and this text with no image plugin and no converter loaded at start.
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

namespace {

// Turns the pictures and .txt files of a resource list into one C++ source of arrays and two
// tables. main() reads the list into entries, decodes them in order and fills three buffers: array
// definitions, picture rows and text rows. A number shared by both kinds ties a row to its arrays.
// The output file is opened only after the loop, so input that cannot be read or decoded ends the
// process with the earlier output untouched.
struct Entry {
    QString resource; // ":/prefix/alias"
    QString file;
};

// Does not return, so callers go on after a check without an else branch.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "velmora_embed_content: %s\n", qPrintable(message));
    std::exit(1);
}

QList<Entry> readResourceList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    QList<Entry> entries;
    QXmlStreamReader xml(&file);
    QString prefix;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            // Applies to the file elements that follow, until the next qresource replaces it.
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString name = xml.readElementText().trimmed();
            // cleanPath folds doubled slashes: prefix "icons/" and name "a.png" join to
            // "/icons//a.png" and become "/icons/a.png".
            QString resource
                = QDir::cleanPath(QLatin1Char('/') + prefix + QLatin1Char('/') + (alias.isEmpty() ? name : alias));
            // File names are relative to the directory of the list, not to the one the tool runs
            // in.
            entries.append({ QLatin1Char(':') + resource, QFileInfo(path).dir().filePath(name) });
        }
    }
    // atEnd() is also true after a parse error, so without this check a malformed list would pass
    // for a shorter one.
    if (xml.hasError())
        fail(QStringLiteral("%1: %2").arg(path, xml.errorString()));
    return entries;
}

QString cString(const QString& text)
{
    QString quoted = text;
    // Backslashes are doubled first; in the other order, those added before the quotes would be
    // doubled too.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

template <typename Number> void writeNumbers(QTextStream& out, const Number* data, qsizetype count)
{
    // The cast writes each element as a number whatever its type. Qt::dec restores the stream for
    // the caller, which would otherwise write array number 17 as 11.
    for (qsizetype i = 0; i < count; ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << "0x" << Qt::hex << quint64(data[i]) << Qt::dec << ',';
    out << "\n};\n";
}

// Gives 0 for a picture whose resolution equals that of a fresh QImage, including one that states
// just that value.
int ownResolution(int dotsPerMeter, int unstated)
{
    return dotsPerMeter == unstated ? 0 : dotsPerMeter;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        fail(QStringLiteral("usage: velmora_embed_content QRC TEXT_ENCODING OUTPUT"));
    const QString textEncoding = arguments[2];
    const QList<QByteArray> imageFormats = QImageReader::supportedImageFormats();
    // A picture that states no resolution gets the screen's where it is shown, not this tool's.
    const QImage unstated(1, 1, QImage::Format_RGB32);

    QString definitions, pictures, texts;
    QTextStream out(&definitions);
    QTextStream pictureList(&pictures);
    QTextStream textList(&texts);
    int number = 0, pictureCount = 0, textCount = 0;
    for (const Entry& entry : readResourceList(arguments[1])) {
        // Lower case, so that "PNG" matches the reader's "png".
        const QByteArray suffix = QFileInfo(entry.file).suffix().toLower().toLatin1();
        if (suffix == "txt") {
            QFile file(entry.file);
            if (!file.open(QIODevice::ReadOnly))
                fail(QStringLiteral("cannot read %1").arg(entry.file));
            QStringDecoder decoder(qPrintable(textEncoding));
            const QString text = decoder(file.readAll());
            // An unknown encoding name makes the decoder invalid; malformed bytes show as an error
            // only after decoding.
            if (!decoder.isValid() || decoder.hasError())
                fail(QStringLiteral("%1 is not valid %2").arg(entry.file, textEncoding));
            // No terminating zero is written, so the row carries the length in UTF-16 units.
            out << "const char16_t text" << number << "[] = {";
            writeNumbers(out, text.utf16(), text.size());
            textList << "    {" << cString(entry.resource) << ", " << cString(textEncoding) << ", text" << number
                     << ", " << text.size() << "},\n";
            ++textCount;
        } else if (imageFormats.contains(suffix)) {
            // As the program's reader would: by the suffix, nothing probed.
            QImageReader reader(entry.file, suffix);
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (image.isNull())
                fail(QStringLiteral("cannot decode %1: %2").arg(entry.file, reader.errorString()));
            if (image.colorSpace().isValid())
                fail(QStringLiteral("%1 has a colour profile, which would not be kept").arg(entry.file));
            // Whole scan lines are written, padding included, hence bytesPerLine in the row.
            // QImage requires 32-bit alignment of pixel memory it is given.
            out << "alignas(4) const unsigned char pixels" << number << "[] = {";
            writeNumbers(out, image.constBits(), image.sizeInBytes());
            const QList<QRgb> colours = image.colorTable();
            if (!colours.isEmpty()) {
                out << "const unsigned int colours" << number << "[] = {";
                writeNumbers(out, colours.constData(), colours.size());
            }
            // Values go by position, so their order must follow the fields of EmbeddedPicture.
            pictureList << "    {" << cString(entry.resource) << ", " << image.width() << ", " << image.height() << ", "
                        << image.bytesPerLine() << ", " << int(image.format()) << ", "
                        << ownResolution(image.dotsPerMeterX(), unstated.dotsPerMeterX()) << ", "
                        << ownResolution(image.dotsPerMeterY(), unstated.dotsPerMeterY()) << ", "
                        << (colours.isEmpty() ? QStringLiteral("nullptr") : QStringLiteral("colours%1").arg(number))
                        << ", " << colours.size() << ", pixels" << number << "},\n";
            ++pictureCount;
        } else {
            continue;
        }
        // Skipped entries use up no number: a text, a font and a picture give text0 and pixels1.
        ++number;
    }

    QSaveFile output(arguments[3]);
    if (!output.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(arguments[3]));
    QTextStream file(&output);
    // An array needs at least one element, so an empty table gets a blank row while its count
    // stays 0 and the span covers nothing. Initialising the registered constant is what runs the
    // registration.
    file << "// Generated by velmora_embed_content from " << QFileInfo(arguments[1]).fileName()
         << "; not to be edited.\n#include <qt/EmbeddedContent.h>\n\nnamespace {\n\nusing namespace "
            "velmora::toolkit::qt;\n\n"
         << definitions << "\nconst EmbeddedPicture pictures[] = {\n"
         << (pictures.isEmpty() ? QStringLiteral("    {},\n") : pictures) << "};\n\nconst EmbeddedText texts[] = {\n"
         << (texts.isEmpty() ? QStringLiteral("    {},\n") : texts) << "};\n\n"
         << "const bool registered = (registerEmbeddedContent(std::span(pictures, " << pictureCount
         << "), std::span(texts, " << textCount << ")), true);\n\n} // namespace\n";
    // The stream buffers its text; it must reach the file before commit() puts that in place of
    // the old output.
    file.flush();
    if (!output.commit())
        fail(QStringLiteral("cannot write %1").arg(arguments[3]));
    return 0;
}
