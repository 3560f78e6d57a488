#pragma once
// Every visible text is looked up by number in the deliverable's language file,
// Str/<name>.STR beside the program: INI text, section = text number, key =
// language index. The language index is QLN.INI [Setup] Language, low 8 bits.
// Nothing is cached: a change of language takes effect at the next lookup.
#include <QString>
#include <cstdint>

class QObject;

void SetLanguageRessource(const QString& fileName);
QString LanguageRessource();
uint8_t ReadLanguage();
void WriteLanguage(uint8_t index);
QString ReadString(uint16_t number);

// Translates one widget, action, menu or dialog by its kind, from its dynamic
// property "tag" (text number); a tag of 0 or below leaves it as designed.
void SetLanguage(QObject* component);

// Translates a window and every child that carries a tag.
void SetLanguageTree(QObject* window);

// The dynamic property that holds a control's text number.
inline constexpr const char* kTagProperty = "tag";
void setTag(QObject* object, int tag);
int tagOf(const QObject* object);
