#pragma once
// The words of a refused generation, as the editor's close shows them: the
// reason (text 134 + code), where it is (the network, and the element with
// its row in the network and its column when one is to blame) and, for a
// line too long, the line itself, cut to a readable length; for a name the
// task text cannot carry, the name rule's reason.
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderModel.h"

#include <QString>
#include <QStringList>

// The reason and the place, one per line (CR LF between them).
QString GenerationRefusalText(const TGeneResult& result, const TTable& table, const QStringList& locals);

// The element in cell (row, col) as the user knows it: its kind (the text of
// its tool) and its name, or empty for a cell that holds no element.
QString DescribeLadderCell(const TTable& table, const QStringList& locals, int row, int col);
