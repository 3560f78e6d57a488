/*
 * Keeps the stack as a linked list headed by top_, so pushing and popping touch one node whatever
 * the depth.
 */
#include "dialer/GenAlg.h"

TStack::~TStack()
{
    while (top_) {
        TNode* next = top_->next;
        delete top_;
        top_ = next;
    }
}

void TStack::Push(void* item)
{
    top_ = new TNode{item, top_};
}

void* TStack::Pop()
{
    if (!top_)
        throw EGenericAlg("Stack is empty");
    TNode* node = top_;
    void* item = node->item;
    top_ = node->next;
    delete node;
    return item;
}
