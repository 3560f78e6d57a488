// Each network as a graph and its expression. The nodes are the network's
// element cells (contacts, coils, extras, the input and output cells of
// blocks) numbered in reading order, plus the left rail (number 0); an edge
// goes from an element whose right end is wired, through links and vertical
// parallel links, to the left end of another. The expression of the coils'
// input is read from the graph leftwards: series elements become And terms,
// branches that meet become Or groups.
#include "ladder/GeneCodePseudoBasic.h"

#include <algorithm>

namespace {
const QString E = QStringLiteral("  ");   // the equation indentation
constexpr int kJunctionColumns = kColumns + 1;   // junctions 0 to 12: the left edges of columns, and the right end
constexpr int kDirections = 4;

bool contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }
} // namespace

// ---------------------------------------------------------------- cells
const TCellRecord* TGeneCode::gridCell(int row, int col) const
{
    if (row < 0 || row >= int(grid_.size()) || col < 0 || col >= kColumns)
        return nullptr;
    return &grid_[size_t(row)]->Colonne[size_t(col)];
}

bool TGeneCode::isBlockCell(const TCellRecord& c, TBlocType type, TElt elt)
{
    return c.CellType == TCellType::Bloc && c.BlocTypeRecord.BlocType == type && c.BlocTypeRecord.elt() == elt;
}

bool TGeneCode::isNodeCell(const TCellRecord& c)
{
    switch (c.CellType) {
    case TCellType::Contact:
    case TCellType::Bobine:
    case TCellType::Extra:
        return true;
    case TCellType::Bloc:
        return isBlockCell(c, TBlocType::TIMER, TElt::HL) || isBlockCell(c, TBlocType::TIMER, TElt::HR) ||
               isBlockCell(c, TBlocType::COUNTER, TElt::HL) || isBlockCell(c, TBlocType::COUNTER, TElt::LL) ||
               isBlockCell(c, TBlocType::COUNTER, TElt::HR);
    default:
        return false;
    }
}

namespace {
bool isCondition(const TCellRecord& c) { return c.CellType == TCellType::Extra && c.ExtraType == TExtraType::Condition; }
bool isAction(const TCellRecord& c) { return c.CellType == TCellType::Extra && c.ExtraType == TExtraType::Actionneur; }
bool isOutput(const TCellRecord& c) { return c.CellType == TCellType::Bobine || isAction(c); }
} // namespace

// ---------------------------------------------------------------- networks
void TGeneCode::GeneEquation()
{
    const int32_t n = rows_.NbReseau();
    for (int32_t i = 1; i <= n && !result_.Refuse; ++i) {
        network_ = i;
        result_.NetworkStarts.push_back(int(text_.size()));
        RealisationChemin(i);
        DeterminationLiaison();
        if (!result_.Refuse)
            DeterminationEquation();
        chemins_.clear();   // DestroyChemin
    }
    network_ = 0;
}

// The comment line keeps its first 255 characters: a comment changes nothing
// in the program, so it never refuses a close.
void TGeneCode::GeneCommentaire(int32_t network, const QString& texte)
{
    line(E + QStringLiteral("'"));
    line(E + QStringLiteral("'") + texte, Overflow::Cut);
    line(E + QStringLiteral("'"));
    line(QStringLiteral("Label") + QString::number(network) + QStringLiteral(":"));
}

void TGeneCode::RealisationChemin(int32_t network)
{
    chemins_.clear();
    firstRow_ = 0;
    lastRow_ = -1;
    int header = -1;
    for (int r = 0; r < int(grid_.size()) && header < 0; ++r)
        if (grid_[size_t(r)]->isHeader() && grid_[size_t(r)]->Colonne[1].NumeroReseau == network)
            header = r;
    if (header < 0)
        return;   // no such header: a network without elements
    GeneCommentaire(network, grid_[size_t(header)]->Colonne[1].Texte);
    firstRow_ = header + 1;
    lastRow_ = header;
    int conditions = 0;
    for (int r = header + 1; r < int(grid_.size()) && !grid_[size_t(r)]->isHeader(); ++r) {
        lastRow_ = r;
        for (int col = 1; col < kColumns; ++col) {
            const TCellRecord& c = grid_[size_t(r)]->Colonne[size_t(col)];
            if (!isNodeCell(c))
                continue;
            TChemin chemin;
            chemin.LigneElt = r;
            chemin.ColonneElt = col;
            chemin.IdentChemin = int(chemins_.size()) + 1;
            chemin.Elt = c;
            if (isCondition(c))
                chemin.NumExtra = ++conditions;
            else if (isAction(c))
                chemin.NumExtra = conditions;
            chemins_.push_back(std::move(chemin));
        }
    }
}

// ---------------------------------------------------------------- edges
void TGeneCode::DeterminationLiaison()
{
    const int rows = std::max(0, lastRow_ - firstRow_ + 1);
    inSearch_.assign(size_t(rows * kJunctionColumns * kDirections), false);
    for (int r = firstRow_; r <= lastRow_ && !result_.Refuse; ++r)
        if (grid_[size_t(r)]->Colonne[1].CellType != TCellType::Aucun)
            search(r, 1, TDirection::AV, 0);
    for (const TChemin& c : chemins_) {
        if (result_.Refuse)
            break;
        const TCellRecord& e = c.Elt;
        if (e.CellType == TCellType::Contact || isCondition(e) || isBlockCell(e, TBlocType::TIMER, TElt::HR) ||
            isBlockCell(e, TBlocType::COUNTER, TElt::HR))
            search(c.LigneElt, c.ColonneElt + 1, TDirection::AV, c.IdentChemin);
    }
}

// The path node at (row, col) gets `source` as a predecessor, and the source
// (unless it is the rail) the node as a successor. A node cell that is no path
// node of this network counts as reached and records nothing.
void TGeneCode::connect(int row, int col, int source)
{
    for (TChemin& c : chemins_)
        if (c.LigneElt == row && c.ColonneElt == col) {
            c.precedents.push_back(source);
            if (source > 0)
                node(source).suivants.push_back(c.IdentChemin);
            return;
        }
}

// The connection search at junction (row, col), reached moving `direction`.
// Tries, in order: up a parallel link, the cell on the right, down a parallel
// link, the cell on the left. Finding nothing is an open wire (code 0). A
// junction met again in the same direction on the search's own path is a loop
// of links (code 1). Junctions outside the network's element rows and columns
// lead nowhere.
bool TGeneCode::search(int row, int col, TDirection direction, int source)
{
    if (!inNetwork(row) || col < 1 || col >= kJunctionColumns)
        return false;
    const size_t state = size_t(((row - firstRow_) * kJunctionColumns + col) * kDirections + int(direction));
    if (inSearch_[state]) {
        refuse(genecode::NoExpression);
        return true;
    }
    inSearch_[state] = true;
    bool found = false;
    const TCellRecord* here = gridCell(row, col);
    auto follow = [&](int r, int c, TDirection d) {
        if (!result_.Refuse && search(r, c, d, source))
            found = true;
    };
    if (direction != TDirection::BS && here && here->Lienparallelehaut && inNetwork(row - 1))
        follow(row - 1, col, TDirection::HT);
    if (!result_.Refuse && direction != TDirection::AR && here) {
        if (isNodeCell(*here)) {
            connect(row, col, source);
            found = true;
        } else if (here->CellType == TCellType::Lien) {
            follow(row, col + 1, TDirection::AV);
        }
    }
    if (!result_.Refuse && direction != TDirection::HT && here && here->Lienparallelebas && inNetwork(row + 1))
        follow(row + 1, col, TDirection::BS);
    const TCellRecord* left = gridCell(row, col - 1);
    if (!result_.Refuse && direction != TDirection::AV && left) {
        if (left->CellType == TCellType::Contact || left->CellType == TCellType::Extra)
            found = true;
        else if (left->CellType == TCellType::Lien && col - 1 >= 1)
            follow(row, col - 1, TDirection::AR);
    }
    inSearch_[state] = false;
    if (!found && !result_.Refuse) {
        refuse(genecode::OpenWire);
        result_.Row = row;
        result_.Col = col - 1;
    }
    return true;
}

// ---------------------------------------------------------------- expression
// An expression is built whole, however long: only the line that carries it
// is measured (line()), so a refusal names that line and its real length.
void TGeneCode::append(QString& text, const QString& more)
{
    text += more;
}

QString TGeneCode::AjoutTexte(const TChemin& chemin) const
{
    const TCellRecord& c = chemin.Elt;
    const QString notPrefix = c.ContactType == TContactType::NF ? QStringLiteral("Not ") : QString();
    if (c.sourceC == Tsource::VAR_SYS) {
        static const char* const kBits[] = {"BitInit", "BK500", "BK1000"};
        const int bit = systemBits_.find(c.ContactNom);
        return notPrefix + (bit >= 0 ? QLatin1String(kBits[bit]) : QLatin1String("")) + "~";
    }
    const QString image = imageName(c.ContactNom, c.sourceC);
    switch (c.ContactType) {
    case TContactType::FP:
        return image + "PE~";
    case TContactType::FN:
        return image + "NE~";
    default:
        return notPrefix + image + "Crt~";
    }
}

// The text a predecessor brings to a branch; conditions, timers and counters
// write their statements now.
QString TGeneCode::nodeText(int ident)
{
    if (ident == 0)
        return QStringLiteral("1");
    const TChemin& p = node(ident);
    const TCellRecord& c = p.Elt;
    if (c.CellType == TCellType::Contact)
        return AjoutTexte(p);
    if (isCondition(c)) {
        blame(p);
        EcritureCondition(p);
        return QStringLiteral("Condition") + QString::number(p.NumExtra) + "~";
    }
    if (isBlockCell(c, TBlocType::TIMER, TElt::HR)) {
        EquationTimer(p);   // blames the block once its input is read
        return c.BlocTypeRecord.TimerName + "TO~";
    }
    if (isBlockCell(c, TBlocType::COUNTER, TElt::HR)) {
        EquationCounter(p);   // blames the block once its inputs are read
        return c.BlocTypeRecord.CounterName + "CO~";
    }
    return QString();
}

// Extends a branch leftwards as far as it goes: through single predecessors
// that feed nothing else, and into the nested expression of a node with
// several inputs (after which the branch waits for the next round).
void TGeneCode::extendBranch(TEquationBranche& b)
{
    std::vector<bool> met(chemins_.size() + 1, false);
    while (!result_.Refuse && b.DerniereConnexion != 0) {
        const TChemin& P = node(b.DerniereConnexion);
        if (P.precedents.empty())
            return;
        const int first = P.precedents.front();
        if (P.precedents.size() == 1) {
            if (first == 0 || node(first).suivants.size() > 1)
                return;
            if (met[size_t(first)]) {
                refuse(genecode::NoExpression);   // a loop of elements
                return;
            }
            met[size_t(first)] = true;
            append(b.Text, QStringLiteral(" And "));
            append(b.Text, nodeText(first));
            b.DerniereConnexion = first;
            continue;
        }
        if (first == 0) {
            refuse(genecode::NoExpression);
            return;
        }
        if (node(first).suivants.size() > 1)
            return;
        append(b.Text, QStringLiteral(" And "));
        RechercheEquation(P.IdentChemin, b.Text, b.DerniereConnexion);
        return;
    }
}

void TGeneCode::ElimineNoeudSuivant(const TChemin& chemin, int numSommet)
{
    for (int p : chemin.precedents)
        if (p != 0) {
            std::vector<int>& s = node(p).suivants;
            s.erase(std::remove(s.begin(), s.end(), numSommet), s.end());
        }
}

void TGeneCode::JonctionBranche(TEquationBranche& a, const TEquationBranche& b)
{
    const QString& t = a.Text;
    const bool oneGroup = t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')) &&
                          t.indexOf(QLatin1Char('('), 1) < 0;
    a.Text = oneGroup ? t.left(t.size() - 1) + " Or " + b.Text + ")" : "(" + t + " Or " + b.Text + ")";
}

// Merges the branches whose last nodes share the first one's first
// predecessor; true when a merge happened.
bool TGeneCode::ReconstitutionBranche(std::vector<TEquationBranche>& branches)
{
    bool changed = false;
    for (size_t ia = 0; ia < branches.size() && !result_.Refuse; ++ia) {
        for (size_t ib = ia + 1; ib < branches.size() && !result_.Refuse;) {
            TEquationBranche& A = branches[ia];
            const TEquationBranche& B = branches[ib];
            if (A.DerniereConnexion == 0 || B.DerniereConnexion == 0) {
                ++ib;
                continue;
            }
            const TChemin& PA = node(A.DerniereConnexion);
            const TChemin& PB = node(B.DerniereConnexion);
            if (PA.precedents.empty() || !contains(PB.precedents, PA.precedents.front())) {
                ++ib;
                continue;
            }
            ElimineNoeudSuivant(PA, PB.IdentChemin);
            JonctionBranche(A, B);
            branches.erase(branches.begin() + std::ptrdiff_t(ib));
            changed = true;
        }
    }
    return changed;
}

// Appends to `text` the expression of node X's input; lastNode := the leftmost
// node it covers. An expression that meets itself again (a block wired back to
// its own input) is refused with code 1.
void TGeneCode::RechercheEquation(int X, QString& text, int& lastNode)
{
    if (result_.Refuse)
        return;
    if (inEquation_[size_t(X)]) {
        refuse(genecode::NoExpression);
        return;
    }
    inEquation_[size_t(X)] = true;
    std::vector<TEquationBranche> branches;
    const std::vector<int> predecessors = node(X).precedents;
    for (int p : predecessors) {
        if (result_.Refuse)
            break;
        TEquationBranche b;
        b.DerniereConnexion = p;
        b.Text = nodeText(p);
        branches.push_back(b);
    }
    bool changed = true;
    while (changed && !result_.Refuse) {
        for (TEquationBranche& b : branches)
            extendBranch(b);
        changed = ReconstitutionBranche(branches);
    }
    inEquation_[size_t(X)] = false;
    if (result_.Refuse) {
        result_.Code = genecode::NoExpression;   // whatever stopped it inside
        return;
    }
    if (branches.empty()) {
        append(text, QStringLiteral("0"));
    } else if (branches.size() == 1) {
        append(text, branches.front().Text);
        lastNode = branches.front().DerniereConnexion;
    } else {
        refuse(genecode::NoExpression);   // branches that never meet
    }
}

// ---------------------------------------------------------------- the coils
void TGeneCode::DeterminationEquation()
{
    inEquation_.assign(chemins_.size() + 1, false);
    blocksInProgress_.clear();
    auto reference = std::find_if(chemins_.begin(), chemins_.end(), [](const TChemin& c) { return isOutput(c.Elt); });
    if (reference == chemins_.end()) {
        refuse(genecode::NoCoil);
        return;
    }
    QString text;
    int last = 0;
    RechercheEquation(reference->IdentChemin, text, last);
    const std::vector<int> wanted = reference->precedents;
    for (auto it = reference; it != chemins_.end() && !result_.Refuse; ++it) {
        if (!isOutput(it->Elt))
            continue;
        for (int p : wanted)
            if (!contains(it->precedents, p)) {
                refuse(genecode::CoilsDiffer);
                return;
            }
        blame(*it);
        if (it->Elt.CellType == TCellType::Bobine) {
            if (const TEltType* entry = coilEntry(it->Elt))
                EcritureEquation(text, *it, *entry);
        } else {
            EcritureAction(text, it->Elt);
        }
    }
}
