/*
 * Keeps at most one failure, guarded by a single mutex: a new note replaces the one before, and a
 * reader gets its own copy made under the lock.
 */
#include "model/host/PortFailure.h"

#include <mutex>

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::optional<TPortFailure>& slot()
{
    static std::optional<TPortFailure> failure;
    return failure;
}

} // namespace

void NotePortFailure(const TPortFailure& failure)
{
    std::lock_guard<std::mutex> g(lock());
    slot() = failure;
}

void ClearPortFailure()
{
    std::lock_guard<std::mutex> g(lock());
    slot().reset();
}

std::optional<TPortFailure> LastPortFailure()
{
    std::lock_guard<std::mutex> g(lock());
    return slot();
}
