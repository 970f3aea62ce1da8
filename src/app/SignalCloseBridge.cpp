/*
 * The constructor makes a nonblocking socket pair, hands its write end to the handler, watches the
 * read end with a notifier and installs one handler for all three signals; ReadPipe then emits
 * Received once per byte. Only a bridge made while no other is active takes part.
 */
#include "SignalCloseBridge.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

// The write end of the pipe. A signal handler can reach nothing else, so it has to be
// process-wide; only one bridge may own it at a time.
volatile sig_atomic_t g_writeFd = -1;

constexpr int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void WriteSignalNumber(int signal) {
    // write() may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (g_writeFd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &number, 1);
    }
    errno = saved;
}

}  // namespace

SignalCloseBridge::SignalCloseBridge(QObject* parent) : QObject(parent) {
    if (g_writeFd >= 0) return;
    // Nonblocking: a full pipe drops the byte instead of hanging the handler, and ReadPipe's loop
    // stops once the pipe is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) return;
    g_writeFd = m_fds[0];
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloseBridge::ReadPipe);
    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : HandledSignals) ::sigaction(signal, &action, nullptr);
}

SignalCloseBridge::~SignalCloseBridge() {
    if (!m_notifier) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The defaults go back before the descriptor is cleared and closed, so no handler writes to a
    // closed one.
    for (int signal : HandledSignals) ::sigaction(signal, &action, nullptr);
    g_writeFd = -1;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void SignalCloseBridge::ReadPipe() {
    unsigned char number = 0;
    while (::read(m_fds[1], &number, 1) == 1) emit Received(number);
}
