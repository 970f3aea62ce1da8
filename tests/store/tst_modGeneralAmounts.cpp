/*
 * Data-driven Qt tests of the amount texts and rounding helpers. Each _data slot builds a table of
 * rows that QtTest runs through the matching slot, which reads the columns with QFETCH and
 * compares them. The tables show amount codes as sixteenths of an ounce, written as a whole number
 * and a fraction, with some codes taken by named measures such as Dash, Top or Fill.
 */
#include <QTest>

#include "modGeneralAmounts.h"

class tst_modGeneralAmounts : public QObject {
    Q_OBJECT

private slots:
    void amountText_data();
    void amountText();
    void generalAmountText_data();
    void generalAmountText();
    void fractionText_data();
    void fractionText();
    void roundHalfEven_data();
    void roundHalfEven();
};

void tst_modGeneralAmounts::amountText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes count sixteenths unless they are named: 20 is 1 4/16, shown as 1 1/4 oz. 255 is 15
    // 15/16 oz, the largest value a quint8 holds.
    const QList<QPair<int, QString>> cases = {
        {0, "0 oz"},      {1, "1/16 oz"},   {2, "1/8 oz"},        {3, "1/5 oz"},
        {4, "1/4 oz"},    {5, "1/3 oz"},    {6, "Dash"},          {7, "Splash"},
        {8, "1/2 oz"},    {12, "3/4 oz"},   {14, "1/4 Fill"},     {15, "15/16 oz"},
        {16, "1 oz"},     {17, "Top"},      {20, "1 1/4 oz"},     {21, "Half Fill"},
        {22, "1/3 Fill"}, {24, "1 1/2 oz"}, {35, "2/3 Fill"},     {55, "3/4 Fill"},
        {65, "Fill"},     {66, "4 1/8 oz"}, {255, "15 15/16 oz"},
    };
    // Rows are tagged by their code, so a failure names the code that broke.
    for (const auto& [code, text] : cases) QTest::addRow("%d", code) << code << text;
}

void tst_modGeneralAmounts::amountText() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(modGeneralAmounts::AmountText(static_cast<quint8>(code)), text);
}

void tst_modGeneralAmounts::generalAmountText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("general");
    QTest::newRow("1/3 is a fraction") << 5 << "1/3" << false;
    QTest::newRow("1/3 Fill is general") << 22 << "1/3 Fill" << true;
    QTest::newRow("Dash") << 6 << "Dash" << true;
    // Code 18 is 1 2/16, reduced to 1 1/8, and is no named measure, so the flag comes back false.
    QTest::newRow("plain sixteenths") << 18 << "1 1/8" << false;
}

void tst_modGeneralAmounts::generalAmountText() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, general);
    // The flag starts as the opposite of the expected value, so the check below passes only if
    // GeneralAmountText writes it, in either direction.
    bool isGeneral = !general;
    QCOMPARE(modGeneralAmounts::GeneralAmountText(code, isGeneral), text);
    QCOMPARE(isGeneral, general);
}

void tst_modGeneralAmounts::fractionText_data() {
    QTest::addColumn<int>("sixteenths");
    QTest::addColumn<QString>("text");
    // For 300, 300 / 16 is 18 remainder 12, and 12/16 reduces to 3/4. A whole count such as 48
    // drops the fraction, and 0 prints as plain 0.
    QTest::newRow("300") << 300 << "18 3/4";
    QTest::newRow("40") << 40 << "2 1/2";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("48") << 48 << "3";
    QTest::newRow("3") << 3 << "3/16";
    // Code 6 is Dash in AmountText, but the plain sixteenths helpers have no named measures.
    QTest::newRow("6 is a plain 3/8 here") << 6 << "3/8";
}

void tst_modGeneralAmounts::fractionText() {
    QFETCH(int, sixteenths);
    QFETCH(QString, text);
    QCOMPARE(FractionText(sixteenths), text);
    QCOMPARE(modGeneralAmounts::SixteenthsText(sixteenths), text);
}

void tst_modGeneralAmounts::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    // Ties go to the even neighbour: 0.5 goes to 0, 2.5 to 2 and -2.5 to -2, while 1.5 and 3.5 go
    // up. 2.51 is no tie and rounds to 3.
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("2.51") << 2.51 << qint64(3);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
}

void tst_modGeneralAmounts::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

QTEST_GUILESS_MAIN(tst_modGeneralAmounts)
#include "tst_modGeneralAmounts.moc"
