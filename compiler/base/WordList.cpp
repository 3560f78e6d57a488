#include "compiler/base/WordList.h"

TWordList::~TWordList() { Clear(); }

void TWordList::Add(const QString& name, uint8_t kind, uint16_t address, uint16_t number, uint16_t len, uint8_t saved)
{
    Add(TWordEntry{name, kind, address, number, len, saved});
}

void TWordList::Add(const TWordEntry& entry)
{
    Node* node = new Node{entry, nullptr};
    if (!first_.contains(entry.Name))
        first_.insert(entry.Name, node);
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
}

uint8_t TWordList::Find(const QString& name, TWordEntry* found) const
{
    if (const auto it = first_.constFind(name); it != first_.cend()) {
        if (found)
            *found = (*it)->entry;
        return (*it)->entry.Kind;
    }
    if (found)
        *found = TWordEntry{name, 0, 0, 0, 0, 0};
    return 0;
}

uint8_t TWordList::First(TWordEntry* first) const
{
    if (!head_) {
        if (first)
            *first = TWordEntry{};
        return 0;
    }
    if (first)
        *first = head_->entry;
    return head_->entry.Kind;
}

void TWordList::Remove(const QString& name, uint8_t kind)
{
    Node* prev = nullptr;
    for (Node* n = head_; n; prev = n, n = n->next) {
        if (n->entry.Name == name && n->entry.Kind == kind) {
            (prev ? prev->next : head_) = n->next;
            if (tail_ == n)
                tail_ = prev;
            if (first_.value(name) == n) {
                // The next entry of the name, if any, becomes its first.
                Node* next = n->next;
                while (next && next->entry.Name != name)
                    next = next->next;
                if (next)
                    first_.insert(name, next);
                else
                    first_.remove(name);
            }
            delete n;
            return;
        }
    }
}

void TWordList::Clear()
{
    while (head_) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    first_.clear();
}
