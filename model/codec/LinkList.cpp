/*
 * Keeps a doubly linked chain of untyped pointers with one current position, on which Read, Write
 * and Remove act. The list owns its nodes but never deletes what PData points to.
 */
#include "model/codec/LinkList.h"

TLinkList::~TLinkList()
{
    TElement* node = FirstElement;
    while (node) {
        // The link is read first, because the node is gone after delete.
        TElement* next = node->NextElement;
        delete node;
        node = next;
    }
}

void TLinkList::First()
{
    Current = FirstElement;
}

void TLinkList::Last()
{
    Current = FirstElement;
    while (Current && Current->NextElement)
        Current = Current->NextElement;
}

bool TLinkList::Next()
{
    if (!Current || !Current->NextElement)
        return false;
    Current = Current->NextElement;
    return true;
}

bool TLinkList::Previous()
{
    if (!Current || !Current->PreviousElement)
        return false;
    Current = Current->PreviousElement;
    return true;
}

// Appends by walking the whole chain and leaves Current where it was.
void TLinkList::Add(void* item)
{
    TElement* node = new TElement{item, nullptr, nullptr};
    if (!FirstElement) {
        FirstElement = node;
        return;
    }
    TElement* last = FirstElement;
    while (last->NextElement)
        last = last->NextElement;
    node->PreviousElement = last;
    last->NextElement = node;
}

void* TLinkList::Read() const
{
    return Current ? Current->PData : nullptr;
}

void TLinkList::Write(void* item)
{
    if (Current)
        Current->PData = item;
}

void TLinkList::Remove()
{
    TElement* p = Current;
    if (!p)
        return;
    TElement* before = p->PreviousElement;
    TElement* after = p->NextElement;
    if (before)
        before->NextElement = after;
    else
        FirstElement = after;
    if (after)
        after->PreviousElement = before;
    // The position moves to the following node, or to the one before when the last is removed, and
    // becomes null when the list is empty. A loop that calls Next after Remove would skip an
    // element.
    Current = after ? after : before;
    delete p;
}

int32_t TLinkList::Count() const
{
    int32_t n = 0;
    for (const TElement* node = FirstElement; node; node = node->NextElement)
        ++n;
    return n;
}
