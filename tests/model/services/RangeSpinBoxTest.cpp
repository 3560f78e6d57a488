// A number field names what it refuses with the texts the library that made
// it read from its own language file, whatever file the program's texts come
// from; a refusal without its text is still said.
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "tests/support/TestSupport.h"
#include <QLineEdit>
#include <QTest>

namespace {

class RangeSpinBoxTest : public QuilderTest {};

TEST_F(RangeSpinBoxTest, ANumberPastTheRangeIsShownAsTypedAndNamedWithTheTextsTheFieldWasGiven)
{
    SetLanguageRessource("Quilder.STR");   // the program's texts, which hold no editor field
    const struct {
        const char* typed;
        QString format;   // the refusal's text as the making library read it
        bool refused;
        const char* said;
    } cases[] = {
        {"41", QStringLiteral("« %1 » refusé : « %2 » va de %3 à %4."), true, "« 41 » refusé : « Colonne » va de 1 à 40."},
        {"0", QStringLiteral("« %1 » refusé : « %2 » va de %3 à %4."), true, "« 0 » refusé : « Colonne » va de 1 à 40."},
        {"41", QString(), true, "\"41\" is not taken: the field \"Colonne\" takes a whole number from 1 to 40."},
        {"12", QStringLiteral("%1 %2 %3 %4"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.format.isEmpty() ? " without a text" : ""));
        QWidget window;
        auto* field = new TRangeSpinBox(&window, 1, 40, QStringLiteral("Colonne"), c.format);
        field->setRange(1, 40);
        field->setValue(5);
        window.show();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "shown as typed";
        EXPECT_EQ(field->Refusal(), QString::fromUtf8(c.said));
        if (!c.refused) {
            EXPECT_EQ(field->value(), 12);
        }
    }
    SetLanguageRessource(QString());
}

}   // namespace
