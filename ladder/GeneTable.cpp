// The element table and the program's skeleton: every name the diagram uses
// with what it is used for, then the sections that initialise, read and
// write the images of those names around the networks' equations.
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderTexts.h"
#include "ladder/PresetInput.h"
#include "model/project/NameRule.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

#include <QHash>
#include <algorithm>
#include <cstdint>

namespace {
const QString I = QStringLiteral("    ");          // the sections' indentation
const QString II = I + I;                          // nested in an If block
// The apostrophe starts a comment in the generated text, so each banner line is a comment of 62
// characters.
const QString kBannerLine = QStringLiteral("'") + QString(61, QLatin1Char('-'));
// Longest line of generated text, in characters before the line ending; line() refuses or cuts
// whatever goes past it.
constexpr int kMaxLine = 255;
constexpr int kGotoNetworks = 10;                  // beyond this the loop back is a Jump
} // namespace

// Gives the index of the first bit that lists this exact spelling among its names, or -1. An empty
// name matches nothing, even if a bit's list holds an empty text.
int TSystemBitNames::find(const QString& name) const
{
    for (int bit = 0; bit < int(names.size()); ++bit)
        if (!name.isEmpty() && names[size_t(bit)].contains(name))
            return bit;
    return -1;
}

// Collects pointers to the table's rows so that cells can be reached by row index. The rows belong
// to the table, which must stay alive and keep its rows while this object reads them.
TGeneCode::TGeneCode(const TTable& table, const QStringList& locals, const TSystemBitNames& systemBits)
    : rows_(table), locals_(locals), systemBits_(systemBits)
{
    for (const TLigne* r = table.FirstRow; r; r = r->LigneSuivante)
        grid_.push_back(r);
}

// ---------------------------------------------------------------- element table
QString TGeneCode::localName(const QString& index) const
{
    bool ok = false;
    const int i = index.toInt(&ok);
    // Local bits are stored in the cells as a decimal index into the list: with the locals A, B,
    // C, the index "2" gives C. Text that is no number, or a number outside the list, gives an
    // empty name.
    return ok && i >= 0 && i < locals_.size() ? locals_[i] : QString();
}

// The stem of a contact's or coil's images in the generated text (stem + "Crt~",
// "Lst~", "PE~", ...): the name and a letter for its source, I, O or G; a local
// bit by its local name and L. A system bit has no such stem (empty).
QString TGeneCode::imageName(const QString& name, Tsource source) const
{
    switch (source) {
    case Tsource::ENTREE:
        return name + "I";
    case Tsource::SORTIE:
        return name + "O";
    case Tsource::VAR_GLOB:
        return name + "G";
    case Tsource::VAR_LOC:
        return localName(name) + "L";
    case Tsource::VAR_SYS:
        break;
    }
    return {};
}

// The name a contact or coil is kept under: a local bit by its local name, a
// system bit by the current language's text of the bit it names. Not ok for
// an empty name, a local index that names no local bit, or a system bit name
// that no language gives.
TGeneCode::CellName TGeneCode::resolvedName(const TCellRecord& c) const
{
    // Whatever is not a contact is read through the coil fields, so only contacts and coils have a
    // meaningful answer here.
    const bool contact = c.CellType == TCellType::Contact;
    const QString& raw = contact ? c.ContactNom : c.BobineNom;
    const Tsource source = contact ? c.sourceC : c.sourceB;
    if (raw.isEmpty())
        return {};
    if (source == Tsource::VAR_LOC) {
        bool ok = false;
        const int i = raw.toInt(&ok);
        // A local bit that exists but has an empty name is turned down like an index out of range,
        // since its images would have no stem.
        if (!ok || i < 0 || i >= locals_.size() || locals_[i].isEmpty())
            return {};
        return {true, locals_[i]};
    }
    if (source == Tsource::VAR_SYS) {
        const int bit = systemBits_.find(raw);
        if (bit < 0)
            return {};
        // The bit's first text is returned whichever of its spellings the cell holds, so cells
        // written in different languages share one entry of the table.
        return {true, systemBits_.names[size_t(bit)].value(0)};
    }
    return {true, raw};
}

// An entry is identified by its name together with its kind: the block type for a block, the
// source for a bit. An input X and an output X are therefore two entries, and so are a timer X and
// a counter X. The comparison is case-sensitive; names that differ only by case are left for
// wordsMeet to refuse.
int TGeneCode::PresenceElement(const TCellRecord& c, const QString& name) const
{
    for (size_t i = 0; i < tab_.size(); ++i) {
        const TEltType& e = tab_[i];
        if (c.CellType == TCellType::Bloc) {
            if (e.Bloc && e.Name == name && e.TYPEBloc == c.BlocTypeRecord.BlocType)
                return int(i);
        } else {
            const Tsource source = c.CellType == TCellType::Contact ? c.sourceC : c.sourceB;
            if (!e.Bloc && e.Name == name && e.Typevar == source)
                return int(i);
        }
    }
    return -1;
}

// Adds one cell's use to its entry. The use flags are only ever set here, so after the whole grid
// has been read an entry holds the union of its uses, which is what the section filters test.
void TGeneCode::ModifElement(TEltType& e, const TCellRecord& c) const
{
    switch (c.CellType) {
    case TCellType::Contact:
        e.Typevar = c.sourceC;
        if (c.ContactType == TContactType::NO || c.ContactType == TContactType::NF)
            e.ContactNorm = true;
        else if (c.ContactType == TContactType::FP)
            e.FrontM = true;
        else
            e.FrontD = true;
        break;
    case TCellType::Bobine:
        e.Typevar = c.sourceB;
        if (c.sourceB != Tsource::SORTIE && c.sourceB != Tsource::VAR_LOC && c.sourceB != Tsource::VAR_GLOB)
            break;   // coils on inputs and system bits set no flag
        if (c.BobineType == TBobineType::SORTIE_NORM || c.BobineType == TBobineType::SORTIE_INV)
            e.BobineSNorm = true;
        else if (c.BobineType == TBobineType::ACTION_SET)
            e.SActionSet = true;
        else
            e.SActionReset = true;
        break;
    case TCellType::Bloc: {
        const TBlocTypeRecord& b = c.BlocTypeRecord;
        // The conditional picks the field to set, not a value. A counter name used by both an up
        // block and a down block ends with both flags on, and GeneInitCount then looks at CUP
        // first.
        if (b.BlocType != TBlocType::COUNTER)
            break;   // a timer entry is complete when made
        (b.TypeCount == TCount::Compteur ? e.CUP : e.CDWN) = true;
        // The latest cell with a variable decides VarName. VARGLOB stays on once set, so a later
        // block of the same counter with a constant fills Value without turning the entry back to
        // a constant preset.
        if (!b.CounterVar.isEmpty()) {
            e.VARGLOB = true;
            e.VarName = b.CounterVar;
        } else {
            e.Value = b.CountValue;
        }
        break;
    }
    default:
        break;
    }
}

// Makes the entry for the first cell that uses an element. The network, row and column kept here
// are those of that first use and are not moved by later cells; refusals that concern the entry
// point to this position.
void TGeneCode::AjoutElement(const TCellRecord& c, const QString& name, int row, int col)
{
    TEltType e;
    e.Name = name;
    e.Network = networkOfRow(row);
    e.EltRow = row;
    e.EltCol = col;
    if (c.CellType == TCellType::Bloc) {
        const TBlocTypeRecord& b = c.BlocTypeRecord;
        e.Bloc = true;
        e.TYPEBloc = b.BlocType;
        // A timer's preset is read here and not in ModifElement, so the first block of a given
        // name settles it and later blocks of that name change nothing.
        if (b.BlocType == TBlocType::TIMER) {
            e.VARGLOB = !b.TimerVar.isEmpty();
            e.VarName = b.TimerVar;
            e.Preset = TimerPresetText(b);
        }
    }
    // The first use sets its flags through the same code as later ones, so both follow the same
    // rules.
    ModifElement(e, c);
    tab_.push_back(e);
}

// Builds the element table from the grid, row by row and left to right. Returns true when a cell
// is refused, with Row and Col set to it, and false when the table is complete. It has to run
// before GenerationCode, whose sections work from tab_.
bool TGeneCode::RealisationTableau(int& Row, int& Col)
{
    tab_.clear();
    nameReason_.clear();
    // A name the task text cannot carry: refused at its cell, with the reason.
    auto badName = [&](const QString& name, int r, int col) {
        // An empty name gets its own message; the other names are judged by checkIdentifierName.
        // Nothing is changed when the name passes.
        const Verdict v = name.isEmpty() ? Verdict{PresetField::Name, 0, 0, ReadString(ladtext::NameNeeded)}
                                         : checkIdentifierName(name);
        if (v.ok())
            return false;
        nameReason_ = v.reason;
        Row = r;
        Col = col;
        return true;
    };
    for (int r = 0; r < int(grid_.size()); ++r) {
        for (int col = 0; col < kColumns; ++col) {
            const TCellRecord& c = grid_[size_t(r)]->Colonne[size_t(col)];
            if (c.CellType == TCellType::Bloc) {
                const QString& name = c.BlocTypeRecord.name();
                if (badName(name, r, col))
                    return true;
                const int at = PresenceElement(c, name);
                if (at >= 0)
                    ModifElement(tab_[size_t(at)], c);
                else
                    AjoutElement(c, name, r, col);
                // A block is finished here: its name is used as it stands and does not go through
                // resolvedName.
                continue;
            }
            if (c.CellType != TCellType::Contact && c.CellType != TCellType::Bobine)
                continue;
            const CellName name = resolvedName(c);
            if (!name.ok) {
                // Only the position is reported in this case: nameReason_ was cleared at the start
                // and stays empty, unlike for a name that badName refuses.
                Row = r;
                Col = col;
                return true;
            }
            // A system bit's identifiers are fixed; every other name makes its own.
            const Tsource source = c.CellType == TCellType::Contact ? c.sourceC : c.sourceB;
            // The test is on the resolved name, so a local bit is judged by its name in the list
            // and not by the index stored in the cell.
            if (source != Tsource::VAR_SYS && badName(name.name, r, col))
                return true;
            const int at = PresenceElement(c, name.name);
            if (at >= 0)
                ModifElement(tab_[size_t(at)], c);
            else
                AjoutElement(c, name.name, r, col);
        }
    }
    // Left to the end because a clash can involve two elements from anywhere in the grid.
    return wordsMeet(Row, Col);
}

namespace {
// Tells generatedWords which family of words an entry makes. System bits would fall into the
// default branch, so wordsMeet passes over them before calling this.
TNameUse useOf(const TEltType& e)
{
    if (e.Bloc)
        return e.TYPEBloc == TBlocType::TIMER ? TNameUse::Timer : TNameUse::Counter;
    switch (e.Typevar) {
    case Tsource::ENTREE: return TNameUse::Input;
    case Tsource::SORTIE: return TNameUse::Output;
    case Tsource::VAR_GLOB: return TNameUse::Global;
    default: return TNameUse::Local;
    }
}
} // namespace

// The compiler reads the words of the text in capitals: two entries whose
// generated words are one word ("T1" and "t1", a local "ATI" beside a timer
// "A") would share a variable, and an entry whose word is one of the
// program's own ("BitInit~", "Condition1~") would drive it. Refused at the
// cell of the later entry, naming both.
bool TGeneCode::wordsMeet(int& Row, int& Col)
{
    // Maps each generated word, in its NameKey form, to the index of the entry that makes it.
    QHash<QString, size_t> owner;
    for (size_t i = 0; i < tab_.size(); ++i) {
        const TEltType& e = tab_[i];
        if (!e.Bloc && e.Typevar == Tsource::VAR_SYS)
            continue;   // a system bit's words are the program's own
        for (const QString& word : generatedWords(useOf(e), e.Name)) {
            const QString key = NameKey(word);
            QString reason;
            if (isProgramWord(key))
                reason = ReadString(ladtext::NameMakesProgramWord).arg(e.Name, word);
            else if (const auto it = owner.constFind(key); it != owner.cend() && *it != i)
                reason = ReadString(ladtext::NamesMakeOneWord).arg(tab_[*it].Name, e.Name, word);
            if (!reason.isEmpty()) {
                nameReason_ = reason;
                Row = e.EltRow;
                Col = e.EltCol;
                return true;
            }
            owner.insert(key, i);
        }
    }
    return false;
}

// Finds the table entry of a coil's element, or null when its name does not resolve or is not in
// the table. The pointer goes into tab_, so it is good only until the table is built again.
const TEltType* TGeneCode::coilEntry(const TCellRecord& c) const
{
    const CellName name = resolvedName(c);
    const int at = name.ok ? PresenceElement(c, name.name) : -1;
    return at >= 0 ? &tab_[size_t(at)] : nullptr;
}

bool TGeneCode::hasSystemBit(int bit) const
{
    for (const TEltType& e : tab_)
        if (!e.Bloc && e.Typevar == Tsource::VAR_SYS && systemBits_.find(e.Name) == bit)
            return true;
    return false;
}

// ---------------------------------------------------------------- output
void TGeneCode::refuse(int code)
{
    // The first refusal is the one reported; later ones leave its code and position alone.
    if (result_.Refuse)
        return;
    result_.Refuse = true;
    result_.Code = code;
    // A network number above zero in network_ takes precedence; otherwise the network is that of
    // the entry last passed to blame().
    result_.Net = network_ > 0 ? network_ : blame_.network;
    // From here on line() drops what it is given, so the callers can run on to their end without
    // testing for a refusal after each line.
    stopped_ = true;
}

// Remembers the cell to be charged if one of the following lines turns out too long. It has to be
// called before the lines of an entry are written.
void TGeneCode::blame(int32_t network, int row, int col)
{
    blame_ = {network, row, col};
}

void TGeneCode::line(const QString& text, Overflow overflow)
{
    if (stopped_)
        return;
    // With Overflow::Refuse a line of 256 characters stops the generation and is reported whole
    // with the blamed cell. In any other mode it is written as its first 255 characters. A line of
    // exactly 255 passes in both.
    if (text.size() > kMaxLine && overflow == Overflow::Refuse) {
        refuse(genecode::NoExpression);
        result_.EltRow = blame_.row;
        result_.EltCol = blame_.col;
        result_.Line = text;
        return;
    }
    text_ += encode1252(text.left(kMaxLine));
    text_ += "\r\n";
}

void TGeneCode::lines(const QString& indent, std::initializer_list<QString> texts)
{
    for (const QString& t : texts)
        line(indent + t);
}

void TGeneCode::banner(int blanks, const char* title)
{
    line(kBannerLine);
    line(QLatin1Char('\'') + QString(blanks, QLatin1Char(' ')) + QLatin1String(title));
    line(kBannerLine);
}

void TGeneCode::sectionHeader(const QString& indent, const char* title)
{
    lines(indent, {QStringLiteral("'"), QLatin1String(title), QStringLiteral("'")});
}

// A section: its header (always, or before the first entry that qualifies),
// then the lines of each qualifying entry in table order.
template <class Pick, class Write>
void TGeneCode::section(const char* title, bool always, Pick pick, Write write)
{
    bool headed = false;
    if (always) {
        sectionHeader(I, title);
        headed = true;
    }
    for (const TEltType& e : tab_) {
        if (!pick(e))
            continue;
        // Set before the header and the entry's lines, so that a line that is too long is reported
        // at the cell where this element was first used.
        blame(e.Network, e.EltRow, e.EltCol);
        if (!headed) {
            sectionHeader(I, title);
            headed = true;
        }
        write(e);
    }
}

namespace {
bool bit(const TEltType& e, Tsource source) { return !e.Bloc && e.Typevar == source; }
bool block(const TEltType& e, TBlocType type) { return e.Bloc && e.TYPEBloc == type; }
} // namespace

// ---------------------------------------------------------------- initialisation
// A bit's edge images start false: stem + "PE~" when a rising edge of it is
// used, stem + "NE~" when a falling one is.
void TGeneCode::clearEdges(const TEltType& e, const QString& stem)
{
    if (e.FrontM)
        line(I + stem + "PE~=0");
    if (e.FrontD)
        line(I + stem + "NE~=0");
}

void TGeneCode::GeneInitBitSysteme()
{
    // The clock is read into TIME! at most once in this section, and only when a clock bit needs
    // it; BitInit~ alone does not.
    bool timeWritten = false;
    auto time = [&] {
        if (!timeWritten)
            line(I + QStringLiteral("TIME!=TIMER"));
        timeWritten = true;
    };
    const bool second = hasSystemBit(kOneSecond), halfSecond = hasSystemBit(kHalfSecond);
    section("'init of system bits", false, [](const TEltType& e) { return bit(e, Tsource::VAR_SYS); },
            [&](const TEltType& e) {
                switch (systemBits_.find(e.Name)) {
                case kInitBit:
                    line(I + QStringLiteral("BitInit~=1"));
                    break;
                case kHalfSecond:
                    time();
                    lines(I, {QStringLiteral("BK500Time!=TIME!+0.5"), QStringLiteral("BK500~=0")});
                    // When both clocks are used, BK1000~ is started here and the one-second case
                    // below writes nothing. The result is the same whichever of the two bits comes
                    // first in the table.
                    if (second)
                        line(I + QStringLiteral("BK1000~=0"));
                    break;
                case kOneSecond:
                    if (halfSecond)
                        break;   // the half-second clock drives it
                    time();
                    lines(I, {QStringLiteral("BK1000~=0"), QStringLiteral("BK1000Time!=TIME!+1")});
                    break;
                }
            });
}

// For an output driven by a coil, the image starts from the output's present state. The previous
// image is copied from it, so the two are equal at the start and no edge is implied.
void TGeneCode::GeneInitSortiebit()
{
    section("'Init of simple input", true, [](const TEltType& e) { return bit(e, Tsource::SORTIE) && e.coil(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                line(I + N + "OCrt~=Out(" + N + ")");
                if (e.edge())
                    line(I + N + "OLst~=" + N + "OCrt~");
                clearEdges(e, N + "O");
            });
}

void TGeneCode::GeneInitTempo()
{
    // GeneInitBitSysteme has already written TIME!=TIMER when either clock bit is used, so it is
    // not repeated. This holds only while that section is written before this one.
    bool timeWritten = hasSystemBit(kHalfSecond) || hasSystemBit(kOneSecond);
    section("'Init Timers variables", false, [](const TEltType& e) { return block(e, TBlocType::TIMER); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                if (!timeWritten)
                    line(I + QStringLiteral("TIME!=TIMER"));
                timeWritten = true;
                const QString& P = e.Preset;
                // For a timer A with the preset text P, this gives ATI~=0, ATO~=0, ATPST!=TIME! +
                // P and ATVal!=P. TIME! must have been read by then, since ATPST! is worked out
                // from it.
                lines(I, {N + "TI~=0", N + "TO~=0", N + "TPST!=TIME! + " + P, N + "TVal!=" + P});
            });
}

void TGeneCode::GeneInitCount()
{
    section("'Init of counters variables", false, [](const TEltType& e) { return block(e, TBlocType::COUNTER); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                lines(I, {N + "CCrt~=0", N + "CLst~=" + N + "CCrt~", N + "CO~=0", N + "CRST~=0"});
                // A counter with an up block starts from zero, even if a down block shares its
                // name. One with down blocks only starts from its preset: the variable when
                // VARGLOB is set, else the constant.
                if (e.CUP)
                    line(I + N + "&=0");
                else if (e.VARGLOB)
                    line(I + N + "&=" + e.VarName);
                else
                    line(I + N + "&=" + PresetText(e.Value));
            });
}

void TGeneCode::GeneInitVarGlobbit()
{
    section("'Init of global bits", false, [](const TEltType& e) { return bit(e, Tsource::VAR_GLOB); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                line(I + N + "GCrt~=" + N);
                if (e.edge())
                    line(I + N + "GLst~=" + N + "GCrt~");
                clearEdges(e, N + "G");
            });
}

void TGeneCode::GeneInitVarLocbit()
{
    section("'Init of local bits", false, [](const TEltType& e) { return bit(e, Tsource::VAR_LOC); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                // The bit is cleared before its previous image is copied from it; in the other
                // order the image would take a value from before the reset.
                lines(I, {N + "~=0", N + "LCrt~=0"});
                if (e.edge())
                    line(I + N + "LLst~=" + N + "~");
                clearEdges(e, N + "L");
            });
}

// Only inputs used on an edge need a starting state. The first pass goes straight to Acq_Jmp,
// where simple inputs are read, but it skips the edge acquisition, so these would otherwise have
// no current image.
void TGeneCode::GeneInitFrontEntreebit()
{
    section("'Init of input used on edge", false,
            [](const TEltType& e) { return bit(e, Tsource::ENTREE) && e.edge(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                lines(I, {N + "ICrt~=Inp(" + N + ")", N + "ILst~=" + N + "ICrt~"});
                clearEdges(e, N + "I");
            });
}

void TGeneCode::GeneInitFrontSortiebit()
{
    // Outputs driven by a coil are left out because GeneInitSortiebit has already prepared their
    // images.
    section("'Init of output used on edge", false,
            [](const TEltType& e) { return bit(e, Tsource::SORTIE) && e.edge() && !e.coil(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                lines(I, {N + "OCrt~=Out(" + N + ")", N + "OLst~=" + N + "OCrt~"});
                clearEdges(e, N + "O");
            });
}

void TGeneCode::GeneInitFrontVarGlobbit()
{
    section("'Init of global var used on edge", false,
            [](const TEltType& e) { return bit(e, Tsource::VAR_GLOB) && e.edge() && !e.coil(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                lines(I, {N + "GCrt~=" + N, N + "GLst~=" + N + "GCrt~"});
                clearEdges(e, N + "G");
            });
}

// ---------------------------------------------------------------- acquisition
void TGeneCode::GeneAcqFrontEntreebit()
{
    section("'Acquisition of input used on edge", false,
            [](const TEltType& e) { return bit(e, Tsource::ENTREE) && e.edge(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                // The previous image must take the current one before the input is read again;
                // swapped, both would hold the new state and no edge would ever show.
                lines(I, {N + "ILst~=" + N + "ICrt~", N + "ICrt~=Inp(" + N + ")"});
                // When the input goes from off to on, ICrt~ is on and ILst~ still off, so IPE~ is
                // on. On the next pass both are on and IPE~ drops, so the edge lasts one pass.
                if (e.FrontM)
                    line(I + N + "IPE~=" + N + "ICrt~ And (Not " + N + "ILst~)");
                if (e.FrontD)
                    line(I + N + "INE~=" + N + "ILst~ And (Not " + N + "ICrt~)");
            });
}

void TGeneCode::GeneAcqFrontSortiebit()
{
    // Only outputs without a coil are read back. When there is a coil, OCrt~ is the value that
    // GeneMiseAJourSortiebit later writes out, and reading the output here would overwrite it.
    section("'Acquisition of output used on edge", false,
            [](const TEltType& e) { return bit(e, Tsource::SORTIE) && e.edge() && !e.coil(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                lines(I, {N + "OLst~=" + N + "OCrt~", N + "OCrt~=Out(" + N + ")"});
                if (e.FrontM)
                    line(I + N + "OPE~=" + N + "OCrt~ And (Not " + N + "OLst~)");
                if (e.FrontD)
                    line(I + N + "ONE~=" + N + "OLst~ And (Not " + N + "OCrt~)");
            });
}

void TGeneCode::GeneAcqFrontVarGlobbit()
{
    // As with outputs, a global bit with a coil is left out, because its image is the source of
    // the write at the end of the pass and not a copy of the variable.
    section("'Acquisition of global var used on edge", false,
            [](const TEltType& e) { return bit(e, Tsource::VAR_GLOB) && e.edge() && !e.coil(); },
            [&](const TEltType& e) {
                const QString& N = e.Name;
                lines(I, {N + "GLst~=" + N + "GCrt~", N + "GCrt~=" + N});
                if (e.FrontM)
                    line(I + N + "GPE~=" + N + "GCrt~" + " And (Not " + N + "GLst~" + ")");
                if (e.FrontD)
                    line(I + N + "GNE~=" + N + "GLst~" + " And (Not " + N + "GCrt~" + ")");
            });
}

void TGeneCode::GeneAcqEntreebit()
{
    // Takes the inputs that GeneAcqFrontEntreebit leaves, so each input is read by just one of the
    // two sections. These stand after Acq_Jmp and are therefore read on the first pass too.
    section("'Acquisition of simple input", true,
            [](const TEltType& e) { return bit(e, Tsource::ENTREE) && !e.edge(); },
            [&](const TEltType& e) { line(I + e.Name + "ICrt~=Inp(" + e.Name + ")"); });
}

void TGeneCode::GeneAcqSortiebit()
{
    section("'Acquisition of simple output", false,
            [](const TEltType& e) { return bit(e, Tsource::SORTIE) && !e.edge() && !e.coil(); },
            [&](const TEltType& e) { line(I + e.Name + "OCrt~=Out(" + e.Name + ")"); });
}

void TGeneCode::GeneAcqVarGlobbit()
{
    section("'Acquisition of simple global var", false,
            [](const TEltType& e) { return bit(e, Tsource::VAR_GLOB) && !e.edge() && !e.coil(); },
            [&](const TEltType& e) { line(I + e.Name + "GCrt~=" + e.Name); });
}

void TGeneCode::GeneAcqVarGlobBloc()
{
    auto pick = [](const TEltType& e) { return e.Bloc && e.VARGLOB; };
    // Only the first qualifying entry is looked at: when it is a counter, a blank line goes before
    // the section header; when it is a timer, none does.
    for (const TEltType& e : tab_)
        if (pick(e)) {
            if (e.TYPEBloc == TBlocType::COUNTER)
                line(QString());
            break;
        }
    // The preset variables are copied on every pass, so a change made while the program runs
    // reaches the threshold on the next pass. Timers use a single-precision variable (!) and
    // counters a long integer (&).
    section("'Acquisition of global variables of counters and timers", false, pick, [&](const TEltType& e) {
        if (e.TYPEBloc == TBlocType::TIMER)
            line(I + e.Name + "TSeuil!=" + e.VarName);
        else
            line(I + e.Name + "CSeuil&=" + e.VarName);
    });
}

// ---------------------------------------------------------------- writing
void TGeneCode::GeneMiseAJourSortiebit()
{
    // The outputs are set from their images once the equations are done, so a value that changes
    // between two networks does not reach the output midway. The header is written even when no
    // output has a coil.
    section("'Write Outputs", true, [](const TEltType& e) { return bit(e, Tsource::SORTIE) && e.coil(); },
            [&](const TEltType& e) { line(I + "Out(" + e.Name + ")=" + e.Name + "OCrt~"); });
}

void TGeneCode::GeneMiseAJourVarGlobbit()
{
    section("'Write Global var", true, [](const TEltType& e) { return bit(e, Tsource::VAR_GLOB) && e.coil(); },
            [&](const TEltType& e) { line(I + e.Name + "=" + e.Name + "GCrt~"); });
}

// Refreshes TIME! once per pass if the table holds a timer or a system bit, whichever comes first.
// It must stay ahead of GeneMiseAJourBitSysteme, which compares TIME! with the clocks' deadlines.
void TGeneCode::GeneMiseAJourTemps()
{
    for (const TEltType& e : tab_)
        if (block(e, TBlocType::TIMER) || bit(e, Tsource::VAR_SYS)) {
            blame(e.Network, e.EltRow, e.EltCol);
            lines(I, {QStringLiteral("'"), QStringLiteral("TIME!=TIMER")});
            return;
        }
}

void TGeneCode::GeneMiseAJourBitSysteme()
{
    const bool second = hasSystemBit(kOneSecond), halfSecond = hasSystemBit(kHalfSecond);
    section("'Update of system bits", false,
            [&](const TEltType& e) {
                // The one-second bit is passed over when the half-second bit is used too, since
                // the latter's block already toggles BK1000~; two drivers would upset its rhythm.
                return bit(e, Tsource::VAR_SYS) && !(halfSecond && systemBits_.find(e.Name) == kOneSecond);
            },
            [&](const TEltType& e) {
                switch (systemBits_.find(e.Name)) {
                case kInitBit:
                    // BitInit~ is set in the initialisation and cleared at the end of the pass, so
                    // it is on during the first pass only.
                    line(I + QStringLiteral("BitInit~=0"));
                    break;
                case kHalfSecond:
                    line(I + QStringLiteral("If TIME!>BK500Time! Then"));
                    // The next deadline counts from the present time and not from the old
                    // deadline. After a long pass the bit toggles once and does not try to catch
                    // up.
                    lines(II, {QStringLiteral("BK500Time!=TIME!+0.5"), QStringLiteral("BK500~=Not BK500~")});
                    // BK1000~ changes only when BK500~ has just returned to 0, which is every
                    // second toggle. Starting from 0, BK500~ goes on at about 0.5 s and off at 1
                    // s, where BK1000~ toggles; the next change of BK1000~ comes at about 2 s.
                    if (second)
                        line(II + QStringLiteral("If BK500~=0 Then BK1000~= Not BK1000~"));
                    line(I + QStringLiteral("End If"));
                    break;
                case kOneSecond:
                    line(I + QStringLiteral("If TIME!>BK1000Time! Then"));
                    lines(II, {QStringLiteral("BK1000Time!=TIME!+1"), QStringLiteral("BK1000~=Not BK1000~")});
                    line(I + QStringLiteral("End If"));
                    break;
                }
            });
}

// ---------------------------------------------------------------- the program
TGeneResult TGeneCode::GenerationCode()
{
    text_.clear();
    result_ = {};
    stopped_ = false;
    line(QStringLiteral("Prog"));
    banner(27, "INIT");
    GeneInitBitSysteme();
    GeneInitSortiebit();
    GeneInitTempo();
    GeneInitCount();
    GeneInitVarGlobbit();
    GeneInitVarLocbit();
    GeneInitFrontEntreebit();
    GeneInitFrontSortiebit();
    GeneInitFrontVarGlobbit();
    // The first pass skips the edge acquisition: the images have just been initialised, and the
    // edge images stay at 0 until a second reading gives something to compare with.
    line(QStringLiteral("Jump Acq_Jmp"));
    banner(25, "READ INPUT...");
    line(QStringLiteral("Acq_Input:"));
    GeneAcqFrontEntreebit();
    GeneAcqFrontSortiebit();
    GeneAcqFrontVarGlobbit();
    line(QStringLiteral("Acq_Jmp:"));
    GeneAcqEntreebit();
    GeneAcqSortiebit();
    GeneAcqVarGlobbit();
    GeneAcqVarGlobBloc();
    banner(22, "LOGICAL EQUATIONS");
    GeneEquation();
    // Also catches a refusal from the sections before the equations, which only stops the output.
    // text_ keeps the lines written up to that point.
    if (result_.Refuse)
        return result_;
    banner(24, "WRITE OUTPUT...");
    line(QStringLiteral("End_Label:"));
    GeneMiseAJourSortiebit();
    GeneMiseAJourVarGlobbit();
    GeneMiseAJourTemps();
    GeneMiseAJourBitSysteme();
    // The loop returns to Acq_Input and not to Acq_Jmp, so edges are worked out from the second
    // pass on. A diagram of 10 networks still gets the Goto, one of 11 gets the Jump.
    line(rows_.NbReseau() > kGotoNetworks ? QStringLiteral("Jump Acq_Input") : QStringLiteral("Goto Acq_Input"));
    line(QString());
    line(QStringLiteral("End Prog"));
    return result_;
}

// Builds the table, then the text. If the table is refused, *text is left untouched and
// *textStarted is false. Once generation has begun, *textStarted is true and *text is filled even
// when the result is a refusal, so the caller has to look at Refuse before using the text.
TGeneResult TGeneCode::generate(const TTable& table, const QStringList& locals, const TSystemBitNames& systemBits,
                                QByteArray* text, bool* textStarted)
{
    TGeneCode gene(table, locals, systemBits);
    TGeneResult result;
    if (gene.RealisationTableau(result.Row, result.Col)) {
        result.Refuse = true;
        result.Code = genecode::NoName;
        result.Net = networkOfRow(result.Row);
        // Empty when the refused cell's name could not be resolved at all; otherwise it says what
        // is wrong with the name or which words clash.
        result.NameReason = gene.nameReason();
        *textStarted = false;
        return result;
    }
    result = gene.GenerationCode();
    *text = gene.text();
    *textStarted = true;
    return result;
}
