#include "LastResortSave.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

// The object whose save runs at exit. A handler given to std::atexit takes no argument, so
// it has to be process-wide; one object at a time owns it.
std::atomic<LastResortSave*> g_current = nullptr;

}  // namespace

LastResortSave::LastResortSave(std::function<void()> save)
    : m_save(std::move(save)), m_thread(std::this_thread::get_id()) {
    LastResortSave* none = nullptr;
    if (g_current.compare_exchange_strong(none, this)) Arm();
}

LastResortSave::~LastResortSave() {
    LastResortSave* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

void LastResortSave::Arm() { std::atexit(&LastResortSave::AtExit); }

void LastResortSave::AtExit() {
    LastResortSave* current = g_current.exchange(nullptr);
    if (!current) return;  // ran already, or nothing to save
    if (current->m_thread != std::this_thread::get_id()) return;
    current->m_save();
}
