/*
 * Keeps two program-wide lists of pointers to the functions held inside live objects: a
 * constructor appends its member's address and the destructor removes it. Both walks run over a
 * copy of the list, since a called function may destroy objects and so change the list itself.
 */
#include "model/services/RunningCommands.h"
#include <QList>

namespace {

// The list is built at its first use, so an object made during static initialisation can register
// too.
QList<const std::function<void()>*>& Registered()
{
    static QList<const std::function<void()>*> registered;
    return registered;
}

QList<const std::function<bool()>*>& Questions()
{
    static QList<const std::function<bool()>*> questions;
    return questions;
}

} // namespace

TRunningCommands::TRunningCommands(std::function<void()> stop) : stop_(std::move(stop))
{
    Registered().append(&stop_);
}

TRunningCommands::~TRunningCommands() { Registered().removeOne(&stop_); }

void StopRunningCommands()
{
    // A stop may close a window, which leaves the list: each is looked up
    // again before it is called.
    const QList<const std::function<void()>*> now = Registered();
    for (const std::function<void()>* stop : now)
        if (Registered().contains(stop))
            (*stop)();
}

TQuitQuestion::TQuitQuestion(std::function<bool()> ask) : ask_(std::move(ask)) { Questions().append(&ask_); }

TQuitQuestion::~TQuitQuestion() { Questions().removeOne(&ask_); }

bool AskQuitQuestions()
{
    const QList<const std::function<bool()>*> now = Questions();
    // The lookup compares addresses only, so an entry whose object is gone is skipped without
    // being read.
    for (const std::function<bool()>* ask : now)
        if (Questions().contains(ask) && !(*ask)())
            return false;
    return true;
}
