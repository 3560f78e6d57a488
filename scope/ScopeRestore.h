#pragma once
// Gives back what a handler took (a flag, a disabled button, the host's
// request flag) on every way out of it, an exception included; run() gives
// it back early, once.
#include <functional>
#include <utility>

class TRestore {
public:
    explicit TRestore(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~TRestore() { run(); }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;
    void run()
    {
        if (undo_) {
            auto undo = std::move(undo_);
            undo_ = nullptr;
            undo();
        }
    }

private:
    std::function<void()> undo_;
};
