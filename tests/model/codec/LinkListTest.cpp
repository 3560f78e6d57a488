// The project lists' chain with its single cursor.
#include "model/codec/LinkList.h"
#include "tests/support/TestSupport.h"

#include <vector>

namespace {

// Each value equals its index, so an item can be told by its number; the lists hold the addresses
// of these elements.
int items[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Leaves the list without a cursor, since Add sets none: a test that wants one calls First
// afterwards.
void fill(TLinkList& list, int n)
{
    for (int i = 0; i < n; ++i)
        list.Add(&items[i]);
}

// The item numbers from first to last, walking as the system does.
std::vector<int> contents(TLinkList& list)
{
    // Moves the list's only cursor and leaves it on the last node, so a test must check the cursor
    // before it calls this. The empty list returns early because the loop reads an item before it
    // tests for the end.
    std::vector<int> out;
    if (list.IsEmpty())
        return out;
    list.First();
    do
        out.push_back(*static_cast<int*>(list.Read()));
    while (list.Next());
    return out;
}

// The item numbers from last to first, walking backwards.
std::vector<int> backwards(TLinkList& list)
{
    std::vector<int> out;
    // Last gives no cursor on an empty list, which the null Read then tells. Otherwise the walk
    // ends with the cursor on the first node.
    list.Last();
    if (!list.Read())
        return out;
    do
        out.push_back(*static_cast<int*>(list.Read()));
    while (list.Previous());
    return out;
}

// Reads without moving the cursor; -1 stands for no cursor, as no item has that value.
int current(const TLinkList& list)
{
    const void* p = list.Read();
    return p ? *static_cast<const int*>(p) : -1;
}

} // namespace

TEST(LinkList, NewListIsEmptyWithoutCursor)
{
    TLinkList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Read(), nullptr);
    list.First();
    EXPECT_EQ(list.Read(), nullptr);
    EXPECT_FALSE(list.Next());
    EXPECT_FALSE(list.Previous());
    list.Last();
    EXPECT_EQ(list.Read(), nullptr);
}

TEST(LinkList, AddAppendsWithoutMovingTheCursor)
{
    TLinkList list;
    list.Add(&items[0]);
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.Read(), nullptr);    // no cursor until First
    list.First();
    list.Add(&items[1]);
    list.Add(&items[2]);
    // The cursor must still be on item 0 after two more Adds; this is checked before contents()
    // moves it.
    EXPECT_EQ(current(list), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2}));
    // The backward walk proves the links to the previous nodes, which a forward walk never uses.
    EXPECT_EQ(backwards(list), (std::vector<int>{2, 1, 0}));
}

TEST(LinkList, NextAndPreviousStopAtTheEnds)
{
    TLinkList list;
    fill(list, 3);
    list.First();
    // A refused step returns false and keeps the cursor where it was, rather than dropping it off
    // the end.
    EXPECT_FALSE(list.Previous());
    EXPECT_EQ(current(list), 0);
    EXPECT_TRUE(list.Next());
    EXPECT_TRUE(list.Next());
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(current(list), 2);    // stays on the last node
    list.Last();
    EXPECT_EQ(current(list), 2);
    EXPECT_TRUE(list.Previous());
    EXPECT_EQ(current(list), 1);
}

TEST(LinkList, WriteReplacesTheCurrentItem)
{
    TLinkList list;
    fill(list, 3);
    list.First();
    list.Next();
    // Only the pointer in the second node changes; its neighbours and the count of nodes stay.
    list.Write(&items[7]);
    EXPECT_EQ(contents(list), (std::vector<int>{0, 7, 2}));
}

TEST(LinkList, WithoutCursorReadWriteRemoveDoNothing)
{
    TLinkList list;
    fill(list, 2);
    // The list has two nodes but no cursor yet, so neither call has a node to act on.
    list.Write(&items[7]);
    list.Remove();
    EXPECT_EQ(list.Read(), nullptr);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(contents(list), (std::vector<int>{0, 1}));
}

// Remove lands on the successor, else the predecessor, else nowhere.
TEST(LinkList, RemoveMovesTheCursorByTheRule)
{
    // Removing position 1 of 3 leaves 0 and 2 with the cursor on 2, the successor; removing
    // position 2 has no successor, so it falls back to 1.
    const struct {
        int size, position;
        std::vector<int> left;
        int cursor;
    } cases[] = {
        {1, 0, {}, -1},
        {2, 0, {1}, 1},
        {2, 1, {0}, 0},
        {3, 0, {1, 2}, 1},
        {3, 1, {0, 2}, 2},
        {3, 2, {0, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "remove " << c.position << " of " << c.size);
        TLinkList list;
        fill(list, c.size);
        list.First();
        for (int i = 0; i < c.position; ++i)
            list.Next();
        list.Remove();
        EXPECT_EQ(current(list), c.cursor);
        EXPECT_EQ(list.Count(), int(c.left.size()));
        EXPECT_EQ(list.IsEmpty(), c.left.empty());
        EXPECT_EQ(contents(list), c.left);
        // Walking back over what is left shows that the neighbours of the removed node were joined
        // in both directions.
        EXPECT_EQ(backwards(list), std::vector<int>(c.left.rbegin(), c.left.rend()));
    }
}

// Emptying as the derived lists do: First, then Read and Remove while Count is not 0.
TEST(LinkList, EmptyingByRemoveFromTheFirst)
{
    TLinkList list;
    fill(list, 5);
    std::vector<int> seen;
    list.First();
    // No Next is needed: each Remove puts the cursor on the successor, so the items come out in
    // order 0 to 4 until the count ends the loop.
    while (list.Count() != 0) {
        seen.push_back(current(list));
        list.Remove();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Read(), nullptr);
    list.Add(&items[3]);    // usable again
    EXPECT_EQ(contents(list), (std::vector<int>{3}));
}

TEST(LinkList, FreeingTheListLeavesTheItems)
{
    // These are elements of a vector, not separate allocations, so a list that freed its items
    // would break here. The inner scope destroys the list before the values are compared.
    std::vector<int> owned = {10, 11, 12};
    {
        TLinkList list;
        for (int& v : owned)
            list.Add(&v);
    }
    EXPECT_EQ(owned, (std::vector<int>{10, 11, 12}));    // still ours; ASan would report a bad free
}

TEST(LinkList, TypedAtCountsFromZero)
{
    TTypedLinkList<int> list;
    fill(list, 4);
    EXPECT_EQ(list.At(0), &items[0]);
    EXPECT_EQ(list.At(3), &items[3]);
    // The index 4 is one past the last of four items; like a negative index, it gives null.
    EXPECT_EQ(list.At(4), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    // At shares the cursor with First and Next, so calling it in the middle of a walk loses the
    // place. The two calls out of range came after At(3), and item 3 is still the current one.
    EXPECT_EQ(list.Read(), &items[3]);    // At leaves the cursor on the item it read
}
