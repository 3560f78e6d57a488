#pragma once
// A linked list that owns its items: the task, variable and constant lists.
// It frees every item when it is emptied, removed or destroyed, and appends
// the items of a whole file with one walk of the chain (Add walks it once per
// item).
#include "model/codec/LinkList.h"
#include <QList>

template <class T>
class TOwningList : public TTypedLinkList<T> {
public:
    TOwningList() = default;
    ~TOwningList() { Clear(); }

    // Frees the item under the cursor and removes its node.
    void Remove()
    {
        if (T* item = TTypedLinkList<T>::Read()) {
            delete item;
            TLinkList::Remove();
        }
    }

protected:
    // Frees every item and removes every node.
    void Clear()
    {
        this->First();
        while (!this->IsEmpty()) {
            delete TTypedLinkList<T>::Read();
            TLinkList::Remove();
        }
    }

    // Appends the items in order behind the last node; the cursor stays.
    void AppendAll(const QList<T*>& items)
    {
        TElement* last = this->FirstElement;
        while (last && last->NextElement)
            last = last->NextElement;
        for (T* item : items) {
            auto* node = new TElement{item, last, nullptr};
            if (last)
                last->NextElement = node;
            else
                this->FirstElement = node;
            last = node;
        }
    }
};
