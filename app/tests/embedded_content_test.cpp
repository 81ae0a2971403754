// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The content decoded at build time is what Qt's reader and decoder make of the committed
// resources at run time: the same pixels in the same format, the same text.
#include <qt/EmbeddedContent.h>

#include <QFile>
#include <QImageReader>
#include <QStringDecoder>
#include <QtTest>

using velmora::toolkit::qt::embeddedPicture;
using velmora::toolkit::qt::embeddedText;

class EmbeddedContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesAreTheReadersPixels_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("observer arrow") << QStringLiteral(":/velmora/observer-arrow.jpg") << QByteArray("jpg");
        QTest::newRow("icon") << QStringLiteral(":/velmora/velmora.ico") << QByteArray("ico");
    }
    void picturesAreTheReadersPixels()
    {
        QFETCH(QString, resource);
        QFETCH(QByteArray, format);
        QImageReader reader(resource, format);
        const QImage decoded = reader.read();
        // Two null images would compare equal, so the reader's own picture must be valid before
        // anything is compared with it.
        QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
        const QImage embedded = embeddedPicture(resource.toStdString());
        // Format, size, colour table and resolution are checked apart from the pixels: QImage's ==
        // ignores dots per metre and looks indexed pixels up in their colour tables, so a
        // reordered table or a lost resolution would pass it.
        QCOMPARE(embedded.format(), decoded.format());
        QCOMPARE(embedded.size(), decoded.size());
        QCOMPARE(embedded.colorTable(), decoded.colorTable());
        QCOMPARE(embedded.dotsPerMeterX(), decoded.dotsPerMeterX());
        QCOMPARE(embedded.dotsPerMeterY(), decoded.dotsPerMeterY());
        QVERIFY(embedded == decoded);
    }

    void theTextIsTheDecodersText()
    {
        QFile file(QStringLiteral(":/velmora/explanation.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringDecoder decoder("windows-1251");
        // The decoder's call only prepares the conversion; assigning it to a QString runs it, so
        // hasError() means something only after this line.
        const QString decoded = decoder(file.readAll());
        QVERIFY(!decoder.hasError());
        QCOMPARE(embeddedText(":/velmora/explanation.txt", "windows-1251"), std::optional(decoded));
    }

    void nothingIsFoundForAnotherNameOrEncoding()
    {
        QVERIFY(embeddedPicture(":/velmora/no-such-picture.png").isNull());
        // The test above finds this resource as windows-1251, so the encoding alone makes the
        // lookup fail, and failure is an empty optional rather than an empty string.
        QCOMPARE(embeddedText(":/velmora/explanation.txt", "UTF-8"), std::optional<QString>());
    }
};

// QImage needs no QGuiApplication, so a core application is enough.
QTEST_GUILESS_MAIN(EmbeddedContentTest)
#include "embedded_content_test.moc"
