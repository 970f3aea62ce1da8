#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QtTest>

#include "FontSetup.h"

// The windows' design fonts resolve to fonts with the same metrics.
class tst_FontSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FontSetup::UseMetricCompatibleFonts(); }

    void designFontsResolve_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("acceptable");
        QTest::newRow("Tahoma") << "Tahoma" << QStringList{"Tahoma"};
        QTest::newRow("Arial") << "Arial" << QStringList{"Arial", "Liberation Sans"};
    }

    void designFontsResolve() {
        QFETCH(QString, family);
        QFETCH(QStringList, acceptable);
        // fonts-wine is the Tahoma that scripts/test installs; it is not in fontconfig's path.
        if (family == QLatin1String("Tahoma") &&
            !QFileInfo::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QSKIP("fonts-wine is not installed");
        const QString resolved = QFontInfo(QFont(family)).family();
        QVERIFY2(acceptable.contains(resolved), qPrintable(family + " resolved to " + resolved));
    }
};

QTEST_MAIN(tst_FontSetup)
#include "tst_FontSetup.moc"
