// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// plain_content IN OUT [ENCODING]: the content in the forms plain Qt reads without a plugin or a
// converter, as a Qt programmer would ship it in the program's resources: a picture as PNG, a
// text as UTF-8 with the line ends Qt's text widgets use.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringDecoder>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: plain_content IN OUT [ENCODING]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication application(argc, argv);
    if (argc == 3) {
        const QImage picture(QString::fromLocal8Bit(argv[1]));
        return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 1;
    QStringDecoder decoder(argv[3]);
    QString text = decoder(in.readAll());
    if (!decoder.isValid() || decoder.hasError())
        return 1;
    text.remove(QLatin1Char('\r'));
    return out.write(text.toUtf8()) >= 0 ? 0 : 1;
}
