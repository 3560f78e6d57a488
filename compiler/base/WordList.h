#pragma once
// TWordList: the compiler's symbol list. Named entries in insertion order;
// names may repeat, nothing is sorted, and a lookup compares names exactly.
// The first entry of each name is also kept by name, in a table hashed with
// the compiler's own name hash, and the entries of one name are chained, so a
// lookup, an addition or a removal costs the same in a list of hundreds of
// locals as in a short one. Entries that leave the list are kept for the next
// additions rather than freed, since a compile empties and refills its lists
// for every task.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

struct TWordEntry {
    QString Name;
    uint8_t Kind = 0;   // a token kind
    uint16_t Address = 0;
    uint16_t Number = 0;
    uint16_t Len = 0;
    uint8_t Saved = 0;
};

class TWordList {
public:
    TWordList() = default;
    ~TWordList();
    TWordList(const TWordList&) = delete;
    TWordList& operator=(const TWordList&) = delete;

    void Add(const QString& name, uint8_t kind, uint16_t address, uint16_t number, uint16_t len, uint8_t saved);
    void Add(const TWordEntry& entry);
    // Kind of the first entry of exactly this name (0 when none); the entry's
    // values go to found when given (zeros when none).
    uint8_t Find(const QString& name, TWordEntry* found = nullptr) const;
    // The first entry of exactly this name, or null. It stays valid until it
    // is removed or the list is cleared.
    const TWordEntry* FindEntry(QStringView name) const;
    // The entry of the same name after `entry` (one of this list's), or null.
    const TWordEntry* NextSame(const TWordEntry* entry) const;
    // Kind of the first entry (0 when empty) and the entry itself.
    uint8_t First(TWordEntry* first = nullptr) const;
    // Unlinks the first entry whose name and kind both match.
    void Remove(const QString& name, uint8_t kind);
    bool IsEmpty() const { return head_ == nullptr; }
    void Clear();

private:
    struct Node {
        TWordEntry entry;
        uint32_t hash = 0;
        Node* prev = nullptr;   // insertion order
        Node* next = nullptr;
        Node* nextSame = nullptr;   // the next entry of the same name
        Node* lastSame = nullptr;   // of a name's first entry: its name's last
    };
    // The slot of the name's first entry, or of the empty slot where it would go.
    size_t slotOf(QStringView name, uint32_t hash) const;
    void eraseSlot(size_t slot);
    Node* newNode(const TWordEntry& entry);

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* spare_ = nullptr;   // nodes that left the list, chained by next
    // The first entry of each name, open addressing with linear probing;
    // the size is a power of two at most half used.
    std::vector<Node*> slots_;
    size_t used_ = 0;
};
