#pragma once
// A stack of untyped items (the dialer's serial port keeps its pending
// operations on one). Pushing puts an item on top, popping takes the top one
// back; the stack never owns its items. Popping an empty stack raises
// EGenericAlg "Stack is empty".
#include <stdexcept>

class EGenericAlg : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStack {
public:
    TStack() = default;
    ~TStack();   // frees the nodes left, never their items
    TStack(const TStack&) = delete;
    TStack& operator=(const TStack&) = delete;

    void Push(void* item);
    void* Pop();
    bool IsEmpty() const { return top_ == nullptr; }

private:
    struct TNode {
        void* item;
        TNode* next;
    };
    TNode* top_ = nullptr;
};
