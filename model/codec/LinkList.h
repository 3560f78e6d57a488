#pragma once
// TLinkList: a doubly linked chain of item pointers with one cursor. The list
// owns its nodes, never the items. There is no last-node pointer and no stored
// count; Add and Count walk the chain.
#include <cstdint>

struct TElement {
    void* PData = nullptr;
    TElement* PreviousElement = nullptr;
    TElement* NextElement = nullptr;
};

class TLinkList {
public:
    TLinkList() = default;
    ~TLinkList();                    // frees the nodes, not the items
    TLinkList(const TLinkList&) = delete;
    TLinkList& operator=(const TLinkList&) = delete;

    void First();
    void Last();                     // cursor to the last node (nil when empty)
    bool Previous();                 // mirror of Next
    bool Next();
    void Add(void* item);
    void* Read() const;
    void Write(void* item);
    void Remove();
    int32_t Count() const;
    bool IsEmpty() const { return FirstElement == nullptr; }

protected:
    TElement* FirstElement = nullptr;
    TElement* Current = nullptr;
};

// Typed view for derived lists that hold items of one type.
template <class T>
class TTypedLinkList : public TLinkList {
public:
    void Add(T* item) { TLinkList::Add(item); }
    T* Read() const { return static_cast<T*>(TLinkList::Read()); }
    void Write(T* item) { TLinkList::Write(item); }
    // Item number k from 0 (First, then Next k times); nullptr when out of range.
    T* At(int k) {
        if (k < 0 || k >= Count()) return nullptr;
        First();
        for (int i = 0; i < k; ++i) Next();
        return Read();
    }
};
