/*
 * Reads a compile's result for the editor: whether the code overflowed, and which network holds an
 * offset.
 */
#include "ladder/TextCompile.h"

#include <algorithm>

bool CodeTooBig(const TTextCompile& result)
{
    return result.Error == QStringLiteral("Task too big");
}

int NetworkAtOffset(const std::vector<int>& networkStarts, int offset)
{
    if (networkStarts.empty())
        return 0;
    // Starts {0, 50, 90} with offset 50: the first start beyond is 90, at index 2, so network 2.
    const auto after = std::upper_bound(networkStarts.begin(), networkStarts.end(), offset);
    return std::max(1, int(after - networkStarts.begin()));
}
