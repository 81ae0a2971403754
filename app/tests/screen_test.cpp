// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's pixels, as the offscreen platform's backing store holds them, against committed
// pictures: at rest and in the middle of a run, at the QT_SCALE_FACTOR the run sets. A change of
// any pixel fails. Qt's releases lay text out each their own way (6.8 puts 18 px between lines of
// Liberation Serif 12 pt where 6.4 puts 19), so each Qt minor version has its own folder of
// pictures, made on it. VELMORA_UPDATE_SCREENS=DIR writes the pictures anew into DIR instead.
#include "support/ShownWindow.h"
#include <app/VelmoraProgram.h>
#include <qt/FormWindow.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QVersionNumber>
#include <QtTest>

#include <memory>

using velmora::toolkit::qt::FormWindow;

class ScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormWindow> window;

    QImage shown()
    {
        // Every pending repaint reaches the backing store before it is read.
        QCoreApplication::processEvents();
        QPaintDevice* device = window->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            return {};
        return static_cast<const QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    }

    void compare(const QImage& actual, const QString& name)
    {
        const QString file
            = QStringLiteral("velmora-%1-scale%2.png").arg(name, qEnvironmentVariable("QT_SCALE_FACTOR", "1"));
        if (const QString update = qEnvironmentVariable("VELMORA_UPDATE_SCREENS"); !update.isEmpty()) {
            QVERIFY(actual.save(update + QLatin1Char('/') + file));
            return;
        }
        const QVersionNumber qt = QVersionNumber::fromString(QLatin1String(qVersion()));
        const QString path = QStringLiteral(VELMORA_SCREENS_DIR "/qt%1.%2/%3").arg(qt.majorVersion()).arg(qt.minorVersion()).arg(file);
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!expected.isNull(), qPrintable(path + QStringLiteral(": no picture for this Qt")));
        QVERIFY2(!actual.isNull(), "the backing store is no image");
        QCOMPARE(actual.size(), expected.size());
        qsizetype differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < actual.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < actual.width(); ++x) {
                if (a[x] != e[x]) {
                    if (differing++ == 0)
                        first = QPoint(x, y);
                }
            }
        }
        if (differing) {
            // Left beside the test, to be looked at.
            actual.save(QStringLiteral("actual-") + file);
            QFAIL(qPrintable(QStringLiteral("%1: %2 pixels differ, the first at (%3, %4)")
                                 .arg(file)
                                 .arg(differing)
                                 .arg(first.x())
                                 .arg(first.y())));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A steady caret, so that the picture does not depend on when it is taken.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    void init()
    {
        window = velmora::tests::showVelmoraWindow();
        QVERIFY(window);
    }
    void cleanup() { window.reset(); }

    void looksTheSameAtRest() { compare(shown(), QStringLiteral("rest")); }

    void looksTheSameAtTheTurnOfARun()
    {
        velmora::tests::clickStart(*window);
        shown();
        // Each tick painted as it comes, as on the desktop, so that partial repaints add up.
        for (int i = 0; i < 250; ++i) {
            velmora::tests::tick(*window);
            QCoreApplication::processEvents();
        }
        compare(shown(), QStringLiteral("tick250"));
    }
};

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
