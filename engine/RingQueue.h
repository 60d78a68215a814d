/*
 * Stores a queue in a vector used as a ring: element i sits i slots after head_, wrapping at the
 * end. Pushes make room through Reserve before they write, while pops merely move head_ or size_.
 * The length of slots_ is the capacity, and size_ tells how many of these slots are in use.
 * Iterators go through the same index lookup as operator[].
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace engine {

// A double-ended queue in one ring of slots. Unlike std::deque, pushing at
// one end while popping at the other reuses the same slots, so a queue that
// rolls along (tiles of a scrolling row, the hoops of a run) allocates only
// when it holds more than it ever held before.
template <class T>
class RingQueue {
public:
    RingQueue() = default;
    RingQueue(std::initializer_list<T> items) { *this = items; }
    RingQueue& operator=(std::initializer_list<T> items) {
        clear();
        for (const T& item : items) push_back(item);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Values stay in their slots until overwritten, so whatever they own is held until then; the
    // same goes for popped elements. Capacity is kept.
    void clear() { head_ = size_ = 0; }
    void reserve(size_t capacity) { Reserve(capacity); }
    size_t capacity() const { return slots_.size(); }

    // Not checked: i must be below size(). A queue that never had room has no slots, and Slot
    // would divide by zero.
    T& operator[](size_t i) { return slots_[Slot(i)]; }
    const T& operator[](size_t i) const { return slots_[Slot(i)]; }
    T& front() { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(const T& item) {
        // Must come before Slot, as growing moves head_ and the first push has no slots yet.
        Reserve(size_ + 1);
        slots_[Slot(size_)] = item;
        ++size_;
    }
    void push_front(const T& item) {
        Reserve(size_ + 1);
        // Steps back one slot without going below zero in unsigned arithmetic: with 8 slots, head
        // 0 becomes 7.
        head_ = (head_ + slots_.size() - 1) % slots_.size();
        slots_[head_] = item;
        ++size_;
    }
    // The queue must not be empty, here and in pop_back, or size_ wraps round to a huge number.
    void pop_front() {
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    void pop_back() { --size_; }

    // Holds a position, not an address, so it survives growth; after a push or pop at the front
    // the same iterator names a different element.
    template <class Q, class V>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iterator(Q* queue, size_t i) : queue_(queue), i_(i) {}
        V& operator*() const { return (*queue_)[i_]; }
        V* operator->() const { return &(*queue_)[i_]; }
        Iterator& operator++() { ++i_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++i_; return old; }
        Iterator& operator--() { --i_; return *this; }
        Iterator operator+(difference_type n) const { return {queue_, size_t(difference_type(i_) + n)}; }
        difference_type operator-(const Iterator& o) const { return difference_type(i_) - difference_type(o.i_); }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        Q* queue_;
        size_t i_;
    };
    using iterator = Iterator<RingQueue, T>;
    using const_iterator = Iterator<const RingQueue, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    size_t Slot(size_t i) const { return (head_ + i) % slots_.size(); }
    void Reserve(size_t needed) {
        if (needed <= slots_.size()) return;
        // Doubling from 8 (8, 16, 32) keeps copying rare when elements arrive one by one. T must
        // be default constructible and copy assignable.
        std::vector<T> grown(std::max({needed, size_t(8), slots_.size() * 2}));
        // Lays the elements out in queue order, reading through the old head_: with 8 full slots
        // and head 6, slots 6, 7, 0 to 5 become 0 to 7. Hence head_ can be 0 afterwards.
        for (size_t i = 0; i < size_; ++i) grown[i] = slots_[Slot(i)];
        slots_.swap(grown);
        head_ = 0;
    }

    std::vector<T> slots_;
    size_t head_ = 0, size_ = 0;
};

}  // namespace engine
