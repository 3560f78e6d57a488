// The compiler's symbol list, byte stack and local heap.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/Heap.h"
#include "compiler/base/Pile.h"
#include "compiler/base/WordList.h"
#include <gtest/gtest.h>
#include <vector>

TEST(WordList, FindComparesNamesExactly)
{
    TWordList list;
    list.Add("MOTOR", 1, 7, 8, 9, 1);
    TWordEntry e;
    EXPECT_EQ(list.Find("MOTOR", &e), 1);
    EXPECT_EQ(e.Address, 7);
    EXPECT_EQ(e.Number, 8);
    EXPECT_EQ(e.Len, 9);
    EXPECT_EQ(e.Saved, 1);
    EXPECT_EQ(list.Find("Motor", &e), 0);
    EXPECT_EQ(e.Address + e.Number + e.Len + e.Saved, 0);
    EXPECT_EQ(list.Find("MOTOR1"), 0);
}

TEST(WordList, FindGivesTheFirstOfRepeatedNames)
{
    TWordList list;
    list.Add("A", 20, 1, 0, 0, 0);
    list.Add("A", 28, 2, 0, 0, 0);
    TWordEntry e;
    EXPECT_EQ(list.Find("A", &e), 20);
    EXPECT_EQ(e.Address, 1);
}

TEST(WordList, RemoveNeedsNameAndKind)
{
    TWordList list;
    list.Add("X", 51, 1, 0, 0, 0);
    list.Remove("X", 52);
    EXPECT_EQ(list.Find("X"), 51);
    list.Remove("X", 51);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(WordList, RemoveTakesTheEarlierOfTwoEqualEntries)
{
    TWordList list;
    list.Add("X", 51, 1, 0, 0, 0);
    list.Add("X", 51, 2, 0, 0, 0);
    list.Remove("X", 51);
    TWordEntry e;
    EXPECT_EQ(list.Find("X", &e), 51);
    EXPECT_EQ(e.Address, 2);
}

// A lookup by name follows every removal: of a name's later entry (the first
// stays), of its first one of another kind in the middle, and of the last;
// cleared lists and names added again start afresh.
TEST(WordList, FindFollowsRemovalsOfRepeatedNames)
{
    TWordList list;
    list.Add("N", 1, 10, 0, 0, 0);
    list.Add("M", 1, 11, 0, 0, 0);
    list.Add("N", 2, 12, 0, 0, 0);
    list.Add("N", 3, 13, 0, 0, 0);
    TWordEntry e;
    list.Remove("N", 2);   // a later one
    EXPECT_EQ(list.Find("N", &e), 1);
    EXPECT_EQ(e.Address, 10);
    list.Remove("N", 1);   // the first: the next of the name follows
    EXPECT_EQ(list.Find("N", &e), 3);
    EXPECT_EQ(e.Address, 13);
    list.Remove("N", 3);
    EXPECT_EQ(list.Find("N"), 0);
    EXPECT_EQ(list.Find("M"), 1);
    list.Add("N", 4, 14, 0, 0, 0);
    EXPECT_EQ(list.Find("N", &e), 4);
    list.Clear();
    EXPECT_EQ(list.Find("M"), 0);
    list.Add("M", 5, 15, 0, 0, 0);
    EXPECT_EQ(list.Find("M", &e), 5);
    EXPECT_EQ(e.Address, 15);
}

TEST(WordList, ConsumingLoopYieldsInsertionOrderAndEmptiesTheList)
{
    TWordList list;
    const char* names[] = {"C", "A", "B", "A"};
    for (int i = 0; i < 4; ++i)
        list.Add(names[i], 53, uint16_t(i), 0, 0, 0);
    std::vector<int> order;
    TWordEntry e;
    while (list.First(&e) != 0) {
        list.Remove(e.Name, e.Kind);
        order.push_back(e.Address);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.First(), 0);
    list.Add("D", 53, 9, 0, 0, 0);   // the tail is right after emptying
    list.Add("E", 53, 10, 0, 0, 0);
    EXPECT_EQ(list.First(&e), 53);
    EXPECT_EQ(e.Name, "D");
}

// Thousands of additions and removals over a few hundred names, many of them
// repeated and many sharing the table's slots, against a plain vector searched
// from its front: every lookup and the first entry agree after every step, so
// the table follows growth, removals of first, middle and last entries of a
// name, and clearing.
TEST(WordList, AgreesWithAPlainListThroughManyChanges)
{
    struct Plain {
        std::vector<TWordEntry> entries;
        const TWordEntry* find(const QString& name) const
        {
            for (const TWordEntry& e : entries)
                if (e.Name == name)
                    return &e;
            return nullptr;
        }
        void remove(const QString& name, uint8_t kind)
        {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->Name == name && it->Kind == kind)
                    return void(entries.erase(it));
        }
    };
    TWordList list;
    Plain plain;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        const QString name = "N" + QString::number(next(300));
        const uint8_t kind = uint8_t(1 + next(3));
        const uint32_t action = next(100);
        if (action < 55) {
            const TWordEntry e{name, kind, uint16_t(step), uint16_t(next(5)), 0, 0};
            list.Add(e);
            plain.entries.push_back(e);
        } else if (action < 97) {
            list.Remove(name, kind);
            plain.remove(name, kind);
        } else if (action < 98) {
            list.Clear();
            plain.entries.clear();
        } else {
            // The list empties from its front, as the outputs take it.
            TWordEntry first;
            if (list.First(&first) != 0) {
                list.Remove(first.Name, first.Kind);
                plain.remove(first.Name, first.Kind);
            }
        }
        const TWordEntry* expected = plain.find(name);
        const TWordEntry* found = list.FindEntry(name);
        ASSERT_EQ(found != nullptr, expected != nullptr) << step;
        if (expected) {
            ASSERT_EQ(found->Kind, expected->Kind) << step;
            ASSERT_EQ(found->Address, expected->Address) << step;
        }
        TWordEntry first;
        ASSERT_EQ(list.First(&first), plain.entries.empty() ? 0 : plain.entries.front().Kind) << step;
        ASSERT_EQ(list.IsEmpty(), plain.entries.empty()) << step;
    }
    // Every name at the end, including those never added.
    for (int n = 0; n < 310; ++n) {
        const QString name = "N" + QString::number(n);
        const TWordEntry* expected = plain.find(name);
        TWordEntry e;
        EXPECT_EQ(list.Find(name, &e), expected ? expected->Kind : 0) << n;
        EXPECT_EQ(e.Address, expected ? expected->Address : 0) << n;
    }
}

TEST(Pile, PushPopTopAndEmptyStack)
{
    TPile pile;
    EXPECT_EQ(pile.Pop(), 0);
    EXPECT_EQ(pile.Top(), 0);
    pile.Push(1);
    pile.Push(42);
    EXPECT_EQ(pile.Top(), 42);
    EXPECT_EQ(pile.Pop(), 42);
    EXPECT_EQ(pile.Pop(), 1);
    EXPECT_EQ(pile.Pop(), 0);
}

TEST(Heap, SizesByKind)
{
    const std::pair<uint8_t, uint16_t> sizes[] = {{40, 1}, {41, 1}, {42, 2}, {43, 4}, {44, 6}, {45, 256}};
    for (auto [kind, size] : sizes)
        EXPECT_EQ(THeap::SizeOf(kind), size) << int(kind);
}

TEST(Heap, AllocAndReleaseInReverseOrder)
{
    uint16_t limit = 0x1000;
    THeap heap(&limit);
    EXPECT_EQ(heap.Alloc(42), 0);
    EXPECT_EQ(heap.Alloc(44), 2);
    EXPECT_EQ(heap.Alloc(45), 8);
    EXPECT_EQ(heap.Top, 264);
    heap.Release(8, 45);
    heap.Release(2, 44);
    heap.Release(0, 42);
    EXPECT_EQ(heap.Top, 0);
    EXPECT_EQ(heap.Max, 264);
    EXPECT_EQ(heap.BlockCount(), 0);
}

TEST(Heap, ReleaseOfAnUnknownOffsetStillLowersTop)
{
    uint16_t limit = 0x1000;
    THeap heap(&limit);
    heap.Alloc(43);
    heap.Alloc(43);
    heap.Release(100, 43);
    EXPECT_EQ(heap.Top, 4);
    EXPECT_EQ(heap.BlockCount(), 2);
}

TEST(Heap, EachBlockStartsAboveEveryEarlierTemporary)
{
    uint16_t limit = 0x1000;
    THeap heap(&limit);
    heap.SetBaseToMax();   // PROG block
    heap.Reset();
    for (int i = 0; i < 5; ++i)
        heap.Alloc(42);   // 10 bytes
    heap.Reset();
    EXPECT_EQ(heap.Top, 0);
    heap.SetBaseToMax();   // SUB block
    heap.Reset();
    EXPECT_EQ(heap.Alloc(41), 10);
}

TEST(Heap, MarkAndRestoreKeepALoopsTemporaries)
{
    uint16_t limit = 0x1000;
    THeap heap(&limit);
    heap.Alloc(43);
    heap.Mark();
    heap.Alloc(42);
    heap.Reset();
    EXPECT_EQ(heap.Top, 4);
    heap.Restore();
    heap.Reset();
    EXPECT_EQ(heap.Top, 0);
}

TEST(Heap, NestedLoopsEachGetTheirOwnTemporariesBack)
{
    uint16_t limit = 0x1000;
    THeap heap(&limit);
    // The outer loop's limit and step, then its body's mark.
    const uint16_t outerLimit = heap.Alloc(43), outerStep = heap.Alloc(43);
    heap.Mark();
    // The inner loop: its own limit and step, its body.
    const uint16_t innerLimit = heap.Alloc(42), innerStep = heap.Alloc(42);
    heap.Mark();
    heap.Alloc(45);
    heap.Reset();   // a statement of the inner body
    EXPECT_EQ(heap.Top, 12);
    heap.Restore();
    heap.Release(innerStep, 42);
    heap.Release(innerLimit, 42);
    heap.Reset();   // the inner FOR statement ends: the outer loop's temporaries stay
    EXPECT_EQ(heap.Top, 8);
    heap.Restore();
    heap.Release(outerStep, 43);
    heap.Release(outerLimit, 43);
    heap.Reset();   // the outer FOR statement ends: nothing is left reserved
    EXPECT_EQ(heap.Top, 0);
    EXPECT_EQ(heap.MarkDepth(), 0);
    EXPECT_EQ(heap.Alloc(42), 0);
}

TEST(Heap, TemporaryAboveTheVariableLimitIsRefused)
{
    uint16_t limit = 0x0100;
    THeap heap(&limit);
    for (int i = 0; i < 0xF0; ++i)
        heap.Alloc(41);
    ASSERT_EQ(heap.Top, 0xF0);
    try {
        heap.Alloc(45);
        FAIL() << "no error";
    } catch (const ESyntaxic& e) {
        EXPECT_EQ(e.message(),
                  "This statement's temporary values need 256 bytes more of the data segment, which has 16 "
                  "bytes left below the local variables; split the statement into shorter ones, or use "
                  "fewer variables.");
    }
    EXPECT_EQ(heap.Top, 0xF0);
    EXPECT_EQ(heap.Alloc(42), 0xF0);   // what still fits is given
    limit = 0xF2;   // the limit is read at every allocation
    EXPECT_THROW(heap.Alloc(41), ESyntaxic);
}
