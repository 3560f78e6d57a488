#pragma once
// TWordList: the compiler's symbol list. Named entries in insertion order;
// names may repeat, nothing is sorted, and a lookup compares names exactly.
// The first entry of each name is also kept by name, so a lookup costs the
// same in a list of hundreds of locals as in a short one.
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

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
    // Kind of the first entry (0 when empty) and the entry itself.
    uint8_t First(TWordEntry* first = nullptr) const;
    // Unlinks the first entry whose name and kind both match.
    void Remove(const QString& name, uint8_t kind);
    bool IsEmpty() const { return head_ == nullptr; }
    void Clear();

private:
    struct Node {
        TWordEntry entry;
        Node* next = nullptr;
    };
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    QHash<QString, Node*> first_;   // the first entry of each name
};
