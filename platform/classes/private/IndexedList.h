#pragma once
// A list of distinct pointers kept in the order they were added, that finds, adds and drops
// one in constant time however long it grows: a component watched by thousands (the reader
// watching every component it makes, an owner's list of loaded components) would otherwise
// search the whole list at each change. Short lists are searched as they are; past a few
// entries an index of places takes over, and a dropped entry leaves a hole that is closed
// up once holes outnumber entries.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ZelClassesPrivate {

template <class T> class TIndexedList {
public:
    TIndexedList() = default;
    TIndexedList(const TIndexedList&) = delete;
    TIndexedList& operator=(const TIndexedList&) = delete;

    bool Empty() const { return FCount == 0; }
    std::size_t Count() const { return FCount; }

    bool Contains(T* Item) const {
        if (FIndex) return FIndex->count(Item) != 0;
        for (T* I : FItems)
            if (I == Item) return true;
        return false;
    }

    // Adds Item at the end; false when it is there already.
    bool Add(T* Item) {
        if (Item == nullptr || Contains(Item)) return false;
        FItems.push_back(Item);
        ++FCount;
        if (FIndex)
            FIndex->emplace(Item, FItems.size() - 1);
        else if (FCount > IndexFrom)
            BuildIndex();
        return true;
    }

    // Drops Item; false when it was not there.
    bool Remove(T* Item) {
        if (!FIndex) {
            for (std::size_t I = 0; I < FItems.size(); ++I)
                if (FItems[I] == Item) {
                    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(I));
                    --FCount;
                    return true;
                }
            return false;
        }
        auto It = FIndex->find(Item);
        if (It == FIndex->end()) return false;
        FItems[It->second] = nullptr;
        FIndex->erase(It);
        --FCount;
        Settle();
        return true;
    }

    // Takes the last entry out (the list must not be empty).
    T* PopBack() {
        T* Item = FItems.back();
        FItems.pop_back();
        if (FIndex) FIndex->erase(Item);
        --FCount;
        Settle();
        return Item;
    }

    // The entries in their order (none may be added or dropped meanwhile).
    template <class F> void ForEach(F&& Fn) const {
        for (T* I : FItems)
            if (I != nullptr) Fn(I);
    }

    void Clear() {
        FItems.clear();
        FIndex.reset();
        FCount = 0;
    }

private:
    // Up to this many entries a search costs less than keeping an index.
    static constexpr std::size_t IndexFrom = 16;

    void BuildIndex() {
        FIndex = std::make_unique<std::unordered_map<T*, std::size_t>>();
        FIndex->reserve(FItems.size() * 2);
        for (std::size_t I = 0; I < FItems.size(); ++I) FIndex->emplace(FItems[I], I);
    }

    // No hole at the end (the last entry is always a live one), and holes never outnumber the
    // entries; a list that has become short again drops its index.
    void Settle() {
        while (!FItems.empty() && FItems.back() == nullptr) FItems.pop_back();
        if (!FIndex) return;
        if (FCount <= IndexFrom / 2) {
            std::erase(FItems, nullptr);
            FIndex.reset();
        } else if (FItems.size() - FCount > FCount) {
            std::erase(FItems, nullptr);
            BuildIndex();
        }
    }

    std::vector<T*> FItems; // null where an entry was dropped (only while indexed)
    std::unique_ptr<std::unordered_map<T*, std::size_t>> FIndex;
    std::size_t FCount = 0;
};

} // namespace ZelClassesPrivate
