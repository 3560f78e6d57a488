/*
 * Each entry lives in a node that belongs to two structures at once: the doubly linked insertion
 * order, and the chain of its name, whose first node alone occupies a hash slot. Add and Remove
 * have to keep both in step. Lookups go through slotOf, which needs a table that is not empty, so
 * Add reserves first and the others test slots_ beforehand. Nodes that leave go to spare_ and are
 * overwritten by later additions, so a pointer to a removed entry may come to show another one.
 */
#include "compiler/base/WordList.h"
#include "model/codec/NameHash.h"
#include <algorithm>

TWordList::~TWordList()
{
    // Clear moves the live nodes onto the spare chain, so the one loop below frees them too.
    Clear();
    while (spare_) {
        Node* next = spare_->next;
        delete spare_;
        spare_ = next;
    }
}

void TWordList::Add(const QString& name, uint8_t kind, uint16_t address, uint16_t number, uint16_t len, uint8_t saved)
{
    Add(TWordEntry{name, kind, address, number, len, saved});
}

TWordList::Node* TWordList::newNode(const TWordEntry& entry)
{
    if (!spare_)
        return new Node{entry};
    Node* node = spare_;
    spare_ = node->next;
    node->entry = entry;
    return node;
}

void TWordList::Add(const TWordEntry& entry)
{
    // This must come before slotOf, since growing the table moves the slots.
    nametable::reserveOne(
        slots_, used_, 16, [](const Node* n) { return !n; }, [](const Node* n) { return n->hash; });
    Node* node = newNode(entry);
    node->hash = HashName(entry.Name);
    // A node taken from spare_ still carries its old links.
    node->next = node->nextSame = node->lastSame = nullptr;
    node->prev = tail_;
    (tail_ ? tail_->next : head_) = node;
    tail_ = node;
    const size_t slot = slotOf(entry.Name, node->hash);
    if (Node* first = slots_[slot]) {
        // Only the first node's lastSame is kept current; it lets a repeated name be appended
        // without walking its chain.
        first->lastSame->nextSame = node;
        first->lastSame = node;
    } else {
        slots_[slot] = node;
        node->lastSame = node;
        ++used_;
    }
}

size_t TWordList::slotOf(QStringView name, uint32_t hash) const
{
    return nametable::find(
        slots_, hash, [](const Node* n) { return !n; },
        [&](const Node* n) { return n->hash == hash && n->entry.Name == name; });
}

// Empties a slot and moves up the entries after it that would no longer be
// found past the gap (deletion without tombstones).
void TWordList::eraseSlot(size_t slot)
{
    const size_t mask = slots_.size() - 1;
    for (size_t j = (slot + 1) & mask; slots_[j]; j = (j + 1) & mask) {
        const size_t home = slots_[j]->hash & mask;
        // An entry may stay if its home lies after the gap, going round the end. With 8 slots, gap
        // 6 and j 1, home 7 stays, while home 6 moves into slot 6 and leaves the gap at 1.
        const bool reachable = slot <= j ? (slot < home && home <= j) : (slot < home || home <= j);
        if (!reachable) {
            slots_[slot] = slots_[j];
            slot = j;
        }
    }
    slots_[slot] = nullptr;
    --used_;
}

const TWordEntry* TWordList::FindEntry(QStringView name) const
{
    if (slots_.empty())
        return nullptr;
    const Node* n = slots_[slotOf(name, HashName(name))];
    return n ? &n->entry : nullptr;
}

const TWordEntry* TWordList::NextSame(const TWordEntry* entry) const
{
    if (slots_.empty())
        return nullptr;
    // Entries are matched by address, so a copy of an entry gives null.
    for (const Node* n = slots_[slotOf(entry->Name, HashName(entry->Name))]; n; n = n->nextSame)
        if (&n->entry == entry)
            return n->nextSame ? &n->nextSame->entry : nullptr;
    return nullptr;
}

uint8_t TWordList::Find(const QString& name, TWordEntry* found) const
{
    if (const TWordEntry* e = FindEntry(name)) {
        if (found)
            *found = *e;
        return e->Kind;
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
    if (slots_.empty())
        return;
    const size_t slot = slotOf(name, HashName(name));
    Node* first = slots_[slot];
    Node* prevSame = nullptr;
    for (Node* n = first; n; prevSame = n, n = n->nextSame) {
        if (n->entry.Kind != kind)
            continue;
        if (prevSame) {
            prevSame->nextSame = n->nextSame;
            if (first->lastSame == n)
                first->lastSame = prevSame;
        } else if (Node* next = n->nextSame) {
            // The next entry of the name becomes its first.
            next->lastSame = n->lastSame;
            // Both nodes share one name and hash, so the slot remains right.
            slots_[slot] = next;
        } else {
            eraseSlot(slot);
        }
        (n->prev ? n->prev->next : head_) = n->next;
        (n->next ? n->next->prev : tail_) = n->prev;
        // next is reused for the spare chain only after the neighbours have been relinked.
        n->next = spare_;
        spare_ = n;
        return;
    }
}

void TWordList::Clear()
{
    if (tail_) {
        // The whole list is spliced in front of the spares without visiting its nodes.
        tail_->next = spare_;
        spare_ = head_;
    }
    head_ = tail_ = nullptr;
    std::fill(slots_.begin(), slots_.end(), nullptr);
    used_ = 0;
}
