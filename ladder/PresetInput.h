#pragma once
// What the element dialogs accept: numbers read the way the system reads them
// (the first character that does not belong is reported, so the dialog can
// select it), the checks of a timer's or counter's name and preset, and of a
// local name. No widgets here: the dialogs show the verdicts.
#include "ladder/LadderModel.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The rounding of every coordinate and preset: trunc(x), plus 1 when the
// fraction is 0.5 or more.
int arrondi(double x);

// A number read from a text: on failure, badPos and badLength are the
// characters to select: the first that does not belong (at the text's
// length when it ends too soon), or the whole number when it is written
// right but lies outside what it is read into (range: -1 below, 1 above).
struct NumberRead {
    bool ok = false;
    double value = 0;
    int badPos = 0;
    int badLength = 1;
    int range = 0;
};
NumberRead readInteger32(const QString& text);   // optional sign, decimal digits, within 32 bits
NumberRead readReal(const QString& text);        // decimal point, optional exponent
// Why a number does not read, as a dialog shows it: the character named, or
// the number said to be incomplete when it ends too soon.
QString numberRefusal(const QString& text, const NumberRead& r);

// Where a dialog refuses: the field to focus, the characters to select, and
// the reason in the library's language, which the dialog shows.
enum class PresetField : uint8_t { None, Name, Value, Variable };
struct Verdict {
    PresetField field = PresetField::None;
    int selStart = 0;
    int selLength = 0;
    QString reason;
    bool ok() const { return field == PresetField::None; }
};

enum class PresetKind : uint8_t { Fixed, Variable };

struct BlockInput {
    QString name;
    QString initialName;           // the block's name when the dialog opened
    PresetKind kind = PresetKind::Fixed;
    QString value;                 // the value field
    QString variable;              // the chosen preset variable
    int unit = 0;                  // timer: 0 ms, 1 s, 2 mn
    int nameRoom = 255;            // the longest name whose lines fit the task text
};

// The name of another block of the kind that the compiler reads as a name
// (the case of a to z not counting); empty when there is none.
using BlockNameOwner = std::function<QString(const QString&)>;

// The checks of the block dialog's OK, in order; nameTaken finds another
// block of the kind that has the name.
Verdict checkTimerInput(const BlockInput& in, const BlockNameOwner& nameTaken);
Verdict checkCounterInput(const BlockInput& in, const BlockNameOwner& nameTaken);

// The stored preset of an accepted timer (a whole number of its unit), the
// unit's text.
int32_t timerPreset(const QString& value);
QString timerUnitText(int unit);

// Every text typed into the diagram that goes into the task text (comments,
// free texts, block and local names): a character Windows-1252 lacks is
// refused and named (the check the task editor makes before it hands a text
// back), and a text longer than room characters (the room its generated
// lines leave it) is refused with the characters beyond selected.
Verdict checkTextRoom(const QString& text, int room);

// The one rule of a name that becomes an identifier of the task text, a local
// name or a timer's or counter's name: a letter a to z or A to Z, or "_",
// first, then letters, digits or "_"; and the identifiers made of it are no
// words of the task language (they all carry a type suffix, and the name is
// followed by letters before it but for a counter's count, name + "&"). A
// refusal selects the first character that breaks the rule, or the whole
// name.
Verdict checkIdentifierName(const QString& name);

// A local name: the identifier rule (an empty name passes); unique among the
// 64 names except its own index, as the compiler reads names (the case of a
// to z not counting: "Run" and "RUN" would be one bit); making none of the
// program's own words (isProgramWord); at most room characters.
Verdict checkLocalName(const QString& name, const QStringList& names, int index, int room = 255);

// What a name stands for in the diagram, for the words the task text makes of it.
enum class TNameUse : uint8_t { Timer, Counter, Input, Output, Global, Local };

// The words of the generated task text made of a name, as written (the
// compiler reads them in capitals): a timer's "TI~", "TO~", "TPST!" and
// "TVal!", a counter's "CCrt~", "CLst~", "CO~", "CRST~" and its count "&",
// a bit's images by its source ("ICrt~", "OLst~", "GPE~", ...), a local bit
// itself ("~"). Two names of a diagram whose words meet would share a
// variable of the program: the close refuses them.
QStringList generatedWords(TNameUse use, const QString& name);

// A word (in capitals) that the generated program uses for itself: the system
// bits "BITINIT~", "BK500~" and "BK1000~" and the conditions' "CONDITION<n>~".
bool isProgramWord(const QString& key);
