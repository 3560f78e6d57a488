#pragma once
// Every visible text is looked up by number in the deliverable's language file,
// Str/<name>.STR beside the program: INI text, section = text number, key =
// language index. The language index is QLN.INI [Setup] Language, low 8 bits.
// Nothing is cached: a change of language takes effect at the next lookup.
//
// Each deliverable (the program, each library) names its own language file.
// The core library is shared by all of them, so the name is kept per module:
// the functions below are inline in every deliverable (hidden in each library)
// and hold that module's name, and the core library's own code reads its texts
// from the file the program named.
#include "model/services/ControlTag.h"
#include <QString>
#include <cstdint>

class QObject;

uint8_t ReadLanguage();
void WriteLanguage(uint8_t index);

// A control's text number (setTag, tagOf) is in ControlTag.h.

// Lookups in a named language file (Str/<fileName>); an empty name yields
// empty texts.
QString ReadStringFrom(const QString& fileName, uint16_t number);
// The text a value of a language file stands for. The INI reader trims every
// value, so a text that keeps a blank at an end (one the code joins to a name
// or a number) is written between double quotes, as the profile calls read
// it: a value of at least two characters that begins and ends with '"' is the
// text between them, blanks kept; any other value is the text as it stands
// (one that only begins with a quote, such as "%1" cannot go..., too). Every
// reader of the language files goes through here.
QString LanguageText(const QString& value);
void SetLanguageFrom(const QString& fileName, QObject* component);
void SetLanguageTreeFrom(const QString& fileName, QObject* window);

// Why the language file Str/<fileName> beside the program cannot serve, in
// English (none of its texts can be read): its path and the cause (it cannot
// be read, or it holds no section `probe`, a text the caller needs); empty
// when it serves.
QString LanguageFileFailure(const QString& fileName, uint16_t probe);

// The language file named by the program (the main executable): the one the
// core library's own windows and boxes read.
QString ProgramLanguageRessource();
// Records a module's choice; moduleAddress is an address inside that module.
void NoteLanguageRessource(const QString& fileName, const void* moduleAddress);

#ifdef QUILDER_CORE_BUILD
inline namespace quilder_core_texts {
#else
inline namespace quilder_module_texts {
namespace language_detail {
inline QString& ressource()
{
    static QString name;
    return name;
}
} // namespace language_detail
#endif

#ifdef QUILDER_CORE_BUILD
void SetLanguageRessource(const QString& fileName);
QString LanguageRessource();
QString ReadString(uint16_t number);
void SetLanguage(QObject* component);
void SetLanguageTree(QObject* window);
#else
inline void SetLanguageRessource(const QString& fileName)
{
    language_detail::ressource() = fileName;
    NoteLanguageRessource(fileName, &language_detail::ressource());
}
inline QString LanguageRessource() { return language_detail::ressource(); }
inline QString ReadString(uint16_t number) { return ReadStringFrom(LanguageRessource(), number); }

// Translates one widget, action, menu or dialog by its kind, from its dynamic
// property "tag" (text number); a tag of 0 or below leaves it as designed.
inline void SetLanguage(QObject* component) { SetLanguageFrom(LanguageRessource(), component); }

// Translates a window and every child that carries a tag.
inline void SetLanguageTree(QObject* window) { SetLanguageTreeFrom(LanguageRessource(), window); }
#endif
}
