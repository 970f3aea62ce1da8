#pragma once

#include <QObject>
#include <memory>

class frmMain;

// A report of when the program reaches the points of its start-up and shut-down that a user
// waits for, for the start-up benchmark and for anyone timing the program by hand. Switched
// on by the environment variable CELLARIX_TIMING: each point is one line on stderr,
// "cellarix-timing <point> <ns>", with the time of the system's monotonic clock (the clock
// of std::chrono::steady_clock, shared by every process). The points: main (the program's
// code begins), usable (the frame has loaded everything and the event loop runs), quit (the
// frame is asked to close), closed (the files are saved and every window is gone). With
// CELLARIX_TIMING=quit the frame is closed, as File > Quit would, as soon as it is usable.
class TimingReport : public QObject {
    Q_OBJECT
public:
    // Null when the environment does not ask for a report.
    static std::unique_ptr<TimingReport> FromEnvironment();

    explicit TimingReport(bool quitWhenUsable);

    static void Mark(const char* point);

    // Reports the frame's next event-loop turn as usable and its close request as quit.
    void Watch(frmMain& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_quitWhenUsable = false;
    bool m_quitMarked = false;
};
