#pragma once
#include <memory>

#include "core/IPriority.h"

// A list kept in ascending priority; equal priorities keep the order in
// which they were added. Walking it is lazy: each step reads the successor
// of the link last returned at that moment, so items added behind the
// current position during a walk are still visited.
template <class T>
class Chain {
public:
    class Link {
    public:
        explicit Link(T* item) : item(item) {}
        T* GetItem() const { return item; }
        Link* GetNext() const { return next; }
        // Splices `other` in directly after this link.
        void AddAfter(Link* other) {
            other->previous = this;
            other->next = next;
            if (next) next->previous = other;
            next = other;
        }
        // Unlinks this link from its neighbours.
        void Remove() {
            if (previous) previous->next = next;
            if (next) next->previous = previous;
            previous = next = nullptr;
        }
        T* item;
        Link* previous = nullptr;
        Link* next = nullptr;
    };

    class Enumerator {
    public:
        explicit Enumerator(const Chain& chain) : chain_(&chain) {}
        bool MoveNext() {
            current_ = started_ ? (current_ ? current_->next : nullptr) : chain_->first;
            started_ = true;
            return current_ != nullptr;
        }
        T* Current() const { return current_ ? current_->item : nullptr; }

    private:
        const Chain* chain_;
        Link* current_ = nullptr;
        bool started_ = false;
    };

    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() {
        while (first) {
            Link* next = first->next;
            delete first;
            first = next;
        }
    }

    void Add(T* item) {
        Link* link = new Link(item);
        if (!first) {
            first = link;
            return;
        }
        const int32_t p = item->GetPriority();
        if (p < first->item->GetPriority()) {
            link->next = first;
            first->previous = link;
            first = link;
            return;
        }
        Link* at = first;
        while (at->next && at->next->item->GetPriority() <= p) at = at->next;
        at->AddAfter(link);
    }

    // Unlinks every link holding `item`.
    void Remove(T* item) {
        Link* at = first;
        while (at) {
            Link* next = at->next;
            if (at->item == item) {
                if (at == first) first = next;
                at->Remove();
                delete at;
            }
            at = next;
        }
    }

    Enumerator GetEnumerator() const { return Enumerator(*this); }

    Link* first = nullptr;
};
