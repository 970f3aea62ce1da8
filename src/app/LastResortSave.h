#pragma once

#include <functional>
#include <thread>

// A last save when the process ends through exit() while the program still runs: Qt's X11
// platform ends it so, with status 1, once its connection to the X server breaks (the server
// died, the remote session ended), and closes no window. exit() runs what std::atexit
// registered on the thread that called it; the save runs only when that is the thread that
// made this object, the user-interface thread, so nothing else touches the data meanwhile.
class LastResortSave {
public:
    explicit LastResortSave(std::function<void()> save);
    ~LastResortSave();
    LastResortSave(const LastResortSave&) = delete;
    LastResortSave& operator=(const LastResortSave&) = delete;

    // Registers the handler once more. Handlers run in the reverse order of registration,
    // and Qt's own objects made since the last one are gone before it runs: armed just
    // before the event loop, it runs while what a save needs is still there.
    static void Arm();

private:
    static void AtExit();

    std::function<void()> m_save;
    std::thread::id m_thread;
};
