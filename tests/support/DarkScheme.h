#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>

// Sets a dark scheme on the whole application for one test, and puts the old one back.
struct DarkScheme {
    QPalette before = QApplication::palette();
    DarkScheme() {
        QPalette dark(QColor(0x30, 0x2f, 0x2e));  // dark window, light text
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::ButtonText, Qt::white);
        dark.setColor(QPalette::Base, QColor(0x22, 0x20, 0x20));
        QApplication::setPalette(dark);
    }
    ~DarkScheme() { QApplication::setPalette(before); }
    DarkScheme(const DarkScheme&) = delete;
    DarkScheme& operator=(const DarkScheme&) = delete;
};

// Within a widget's area of a page: the share of pure white pixels, and whether any pixel is
// dark ink.
struct Ink {
    double white = 0;
    bool dark = false;
};

inline Ink InkIn(const QImage& page, const QRect& area) {
    Ink ink;
    int whites = 0;
    const QRect within = area & page.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (pixel == qRgb(255, 255, 255)) ++whites;
            if (qGray(pixel) < 96) ink.dark = true;
        }
    ink.white = double(whites) / (within.width() * within.height());
    return ink;
}
