#include <QSignalSpy>
#include <QtTest>
#include <csignal>

#include "SignalCloseBridge.h"

// The system's requests to end reach the event loop as a Qt signal instead of ending the
// process at once.
class tst_SignalCloseBridge : public QObject {
    Q_OBJECT

private slots:
    void signalsArriveInTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalsArriveInTheEventLoop() {
        QFETCH(int, signal);
        SignalCloseBridge bridge;
        QVERIFY(bridge.IsActive());
        QSignalSpy received(&bridge, &SignalCloseBridge::Received);
        QCOMPARE(::raise(signal), 0);
        QCOMPARE(received.size(), 0);  // nothing runs inside the handler
        QVERIFY(received.wait(5000));
        QCOMPARE(received.constFirst().constFirst().toInt(), signal);
    }

    // Two signals in a row are both seen; the second bridge of a process stays inactive.
    void repeatedSignalsAndOneBridgePerProcess() {
        SignalCloseBridge bridge;
        SignalCloseBridge second;
        QVERIFY(!second.IsActive());
        QSignalSpy received(&bridge, &SignalCloseBridge::Received);
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        QTRY_COMPARE(received.size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_SignalCloseBridge)
#include "tst_SignalCloseBridge.moc"
