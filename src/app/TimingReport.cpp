/*
 * FromEnvironment makes a report only when CELLARIX_TIMING is set; Watch then filters the frame's
 * events and queues the usable mark, and the filter marks quit at the first close event.
 */
#include "TimingReport.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "frmMain.h"

std::unique_ptr<TimingReport> TimingReport::FromEnvironment() {
    if (!qEnvironmentVariableIsSet("CELLARIX_TIMING")) return nullptr;
    // Any value but quit, the empty one included, only reports.
    return std::make_unique<TimingReport>(qEnvironmentVariable("CELLARIX_TIMING") ==
                                          QLatin1String("quit"));
}

TimingReport::TimingReport(bool quitWhenUsable) : m_quitWhenUsable(quitWhenUsable) {}

void TimingReport::Mark(const char* point) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(
        stderr, "cellarix-timing %s %lld\n", point,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stderr);
}

void TimingReport::Watch(frmMain& frame) {
    frame.installEventFilter(this);
    // Queued behind what Start() left pending (the first paint among it): runs once the event
    // loop has caught up and the frame answers the user.
    QTimer::singleShot(0, this, [this, &frame] {
        Mark("usable");
        if (m_quitWhenUsable) frame.mnuQuit->trigger();
    });
}

bool TimingReport::eventFilter(QObject* watched, QEvent* event) {
    // A refused close may be followed by others; only the first is marked.
    if (event->type() == QEvent::Close && !m_quitMarked) {
        m_quitMarked = true;
        Mark("quit");
    }
    // The filter only watches: every event goes on to the frame.
    return QObject::eventFilter(watched, event);
}
