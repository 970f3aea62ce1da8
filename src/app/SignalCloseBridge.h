#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the user-interface thread, so that the
// program can end as if its frame were closed instead of dying with unsaved edits. The
// handler only writes the signal's number into a pipe (the one thing a signal handler may
// safely do); a socket notifier reads it in the event loop.
class SignalCloseBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalCloseBridge(QObject* parent = nullptr);
    ~SignalCloseBridge() override;

    // False when the pipe or the handlers could not be set up; the signals then keep their
    // default action.
    bool IsActive() const { return m_notifier != nullptr; }

signals:
    void Received(int signal);

private:
    void ReadPipe();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
