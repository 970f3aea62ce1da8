/*
 * Runs the built program as a child process, as a user would, and checks its exit code, what it
 * writes to standard output and the exact text on standard error. answers_data lists argument sets
 * with the expected results, and answers runs each row with no display variables and a fresh
 * runtime folder. helpNamesEveryOption checks that the --help text names each option and the data
 * folder argument. The program path and version come from the macros CELLARIX_PROGRAM and
 * CELLARIX_VERSION.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// The editor's own command line, run as a user runs it: mostly without any display, where
// starting a window would fail.
class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    // In each row, out is only a prefix of standard output, and an empty out matches any output,
    // so failing rows leave stdout unchecked. err is compared whole, so rows that succeed demand a
    // silent standard error.
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // the start of what it writes
        QTest::addColumn<QString>("err");

        // The version line is joined at compile time from the macro, and answers compares it in
        // full rather than as a prefix.
        const QString version = QStringLiteral("cellarix " CELLARIX_VERSION "\n");
        // Only the first line of the help is pinned here; helpNamesEveryOption checks the rest.
        const QString usage = QStringLiteral("Usage: cellarix [options] [DATA_DIR]\n");
        QTest::newRow("--version")
            << QStringList{QStringLiteral("--version")} << 0 << version << QString();
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << QString();
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QString();
        // Qt's own options are taken, and the version still answered.
        QTest::newRow("Qt's option, then --version")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("--version")}
            << 0 << version << QString();
        // One folder is the data folder; a second argument is one too many.
        QTest::newRow("a second argument")
            << QStringList{QStringLiteral("Data"), QStringLiteral("notes.txt")} << 2 << QString()
            << QStringLiteral(
                   "cellarix: unexpected argument \"notes.txt\"\n"
                   "Try 'cellarix --help' for more information.\n");
        // Both error rows exit with status 2 and end with the same pointer to --help, while the
        // first line differs in wording from the unexpected-argument case.
        QTest::newRow("an unknown option")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("--bogus")}
            << 2 << QString()
            << QStringLiteral(
                   "cellarix: Unknown option 'bogus'.\n"
                   "Try 'cellarix --help' for more information.\n");
        // --recipes given last, so it has no value to take.
        QTest::newRow("--recipes without its file")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("Data"), QStringLiteral("--recipes")}
            << 2 << QString()
            << QStringLiteral(
                   "cellarix: Missing value after '--recipes'.\n"
                   "Try 'cellarix --help' for more information.\n");
        // An attached but empty value gets its own message, different from a value that is missing
        // altogether.
        QTest::newRow("--recipes with an empty name")
            << QStringList{QStringLiteral("--recipes="), QStringLiteral("Data")} << 2 << QString()
            << QStringLiteral(
                   "cellarix: the option --recipes needs a file name\n"
                   "Try 'cellarix --help' for more information.\n");
    }

    // Each row starts its own child process, so no state is carried from one row to the next.
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        // With no display variable and no platform set, a start that tries to open a window fails,
        // so only answers given before any window can pass.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // Else Qt's platform says on stderr that it made one up.
        const QTemporaryDir runtime;
        // The temporary runtime folder lives until answers returns, which is after the child has
        // finished.
        QVERIFY(runtime.isValid());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(CELLARIX_PROGRAM), arguments);
        // The child gets 30 seconds; a hang fails the row here instead of blocking the run.
        QVERIFY(program.waitForFinished(30000));
        const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
        // A crash gives an abnormal exit, which fails here before the exit code is compared.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // On a wrong status, the child's standard error is printed to show why.
        QVERIFY2(program.exitCode() == status, qPrintable(stdErr));
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        // Only the version rows are compared whole, so anything after the version line fails them.
        if (out == QStringLiteral("cellarix " CELLARIX_VERSION "\n")) QCOMPARE(stdOut, out);
        // Exact comparison: any warning the platform prints fails a row that expects an empty
        // standard error.
        QCOMPARE(stdErr, err);
    }

    // Only standard output is read here, so whatever the platform writes to standard error does
    // not matter for this check.
    void helpNamesEveryOption() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(CELLARIX_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(30000));
        const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
        // Each option is looked for in its listed form, short and long names together where both
        // exist.
        QVERIFY2(help.contains(QStringLiteral("-h, --help")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("-v, --version")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("--recipes <FILE>")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("DATA_DIR")), qPrintable(help));
        // Qt's options cannot be listed before QApplication exists: no promise to.
        QVERIFY2(!help.contains(QStringLiteral("--help-all")), qPrintable(help));
    }
};

// The test process itself needs no GUI, since all the work happens in the child processes.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
