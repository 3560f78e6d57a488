#pragma once
// Lines the EDIT and FORMAT$ dialogs must give back whole: the instruction's
// own parameter list is split (strings skipped, nested parentheses kept
// together, a comment ending the code), the rest of the line is kept as it
// stands, and no line is cut. OK without a change gives each back byte for
// byte, whatever the case of its keyword and of the text in front of it and
// whatever blanks (spaces or tabs) stand around its arguments; with the sign
// toggled only the call's sign parameter changes, its blanks kept. The names
// are those of the compile fixture (GeneratedLinesCompileTest.cpp): X
// integer, R and V reals, S a string.
#include "editor/TaskCommand.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <QString>

struct TKeptLine {
    const char* what;
    bool format;        // the FORMAT$ dialog, else the EDIT dialog
    QString line;
    QString signToggled;
};

inline QList<TKeptLine> KeptLines()
{
    const QString head = QStringLiteral(R"L( S = Format$(V,5,2,"*",1,0) ' )L");
    const QString longComment = QStringLiteral(" ' ") + QString(305 - head.size(), QLatin1Char('x'));
    return {
        {"a comment holding )", true, R"L( S = Format$(V,5,2,"*",1,0) ' speed (mm))L",
         R"L( S = Format$(V,5,2,"*",0,0) ' speed (mm))L"},
        {"two FORMAT$ calls", true, R"L( S = Format$(V,5,2,"*",1,0) + Format$(R,3,0," ",0,0))L",
         R"L( S = Format$(V,5,2,"*",0,0) + Format$(R,3,0," ",0,0))L"},
        {"a string after the call", true, R"L( PRINT "Val: "; Format$(V,5,2,"*",1,0); " (mm)")L",
         R"L( PRINT "Val: "; Format$(V,5,2,"*",0,0); " (mm)")L"},
        {"EDIT with a comment", false, R"L( R = Edit(1,1,5,1,1,0) ' entry (line 1), sign)L",
         R"L( R = Edit(1,1,5,0,1,0) ' entry (line 1), sign)L"},
        {"a 305-character line", true, R"L( S = Format$(V,5,2,"*",1,0))L" + longComment,
         R"L( S = Format$(V,5,2,"*",0,0))L" + longComment},
        {"a comma inside the fill string, parentheses in the variable", true,
         R"L( S = Format$(V*(R+1),6,2,",",0,1))L", R"L( S = Format$(V*(R+1),6,2,",",1,1))L"},
        {"a block comment after the call", true, R"L( S = Format$(V,5,2,"0",1,0) {{ (mm) }})L",
         R"L( S = Format$(V,5,2,"0",0,0) {{ (mm) }})L"},
        {"another call before the instruction", true, R"L( S = STR$(X) + Format$(V,5,2,"*",1,0))L",
         R"L( S = STR$(X) + Format$(V,5,2,"*",0,0))L"},
        // Arguments that are expressions, or values the controls cannot
        // show, stand as written while their control is left alone.
        {"EDIT arguments that are expressions", false, R"L( R = Edit(1+1,2*3,5-1,1=1,0=1,0))L",
         R"L( R = Edit(1+1,2*3,5-1,1,0=1,0))L"},
        {"EDIT values beyond the controls' ranges", false, R"L( R = Edit(200,99,0,1,0,0))L",
         R"L( R = Edit(200,99,0,0,0,0))L"},
        {"EDIT$ arguments that are expressions", false, R"L( S = Edit$(1+1,(2*2),5-1))L",
         R"L( S = Edit$(1+1,(2*2),5-1))L"},
        {"a FORMAT$ fill given by a string variable", true, R"L( S = Format$(V,5,2,S,1,0))L",
         R"L( S = Format$(V,5,2,S,0,0))L"},
        {"FORMAT$ arguments that are expressions", true, R"L( S = Format$(V*2,2+3,1*2,"**",1=1,1=0))L",
         R"L( S = Format$(V*2,2+3,1*2,"**",1,1=0))L"},
        {"a FORMAT$ variable holding a string and a comma", true, R"L( S = Format$(VAL("1,5")+R,5,2,"",0,0))L",
         R"L( S = Format$(VAL("1,5")+R,5,2,"",1,0))L"},
        // The keyword and the text in front of it as they were typed, and
        // blanks around the arguments, stand as written.
        {"FORMAT$ in capitals", true, R"L( S = FORMAT$(V,5,2,"*",1,0))L", R"L( S = FORMAT$(V,5,2,"*",0,0))L"},
        {"FORMAT$ in mixed case after a lower-case assignment", true, R"L(  s = ForMat$(V,5,2,"*",1,0))L",
         R"L(  s = ForMat$(V,5,2,"*",0,0))L"},
        {"FORMAT$ with blanks after the commas and around the parentheses, and a comment", true,
         R"L( S = Format$( V, 5, 2, "*", 1, 0 ) ' note)L", R"L( S = Format$( V, 5, 2, "*", 0, 0 ) ' note)L"},
        {"FORMAT$ with blanks after some commas only", true, R"L( S = Format$(V, 5,2, "*",1 , 0) ' note)L",
         R"L( S = Format$(V, 5,2, "*",0 , 0) ' note)L"},
        {"EDIT in capitals", false, R"L( R = EDIT(1,1,5,1,1,0))L", R"L( R = EDIT(1,1,5,0,1,0))L"},
        {"EDIT in mixed case after a lower-case assignment", false, R"L(  r = eDiT(1,1,5,1,1,0))L",
         R"L(  r = eDiT(1,1,5,0,1,0))L"},
        {"EDIT with blanks after the commas and around the parentheses, and a comment", false,
         R"L( R = Edit( 1, 1, 5, 1, 1, 0 ) ' note)L", R"L( R = Edit( 1, 1, 5, 0, 1, 0 ) ' note)L"},
        {"EDIT$ in capitals with blanks and a comment", false, R"L( s = EDIT$( 2 , 3, 10 ) ' name)L",
         R"L( s = EDIT$( 2 , 3, 10 ) ' name)L"},
        {"EDIT with tabs around its arguments", false, " R = Edit(1,\t1,5,\t1\t,1,0)",
         " R = Edit(1,\t1,5,\t0\t,1,0)"},
        {"FORMAT$ with tabs around its arguments", true, " S = Format$(V,\t5,2,\t\"*\",\t1\t,0)",
         " S = Format$(V,\t5,2,\t\"*\",\t0\t,0)"},
    };
}

// The controls of each dialog and the parameter each writes.
struct TDialogControl {
    const char* name;
    int param;
};

inline QList<TDialogControl> EditControls()
{
    return {{"TaskEditSpinEditY", 0},    {"TaskEditSpinEditX", 1},     {"TaskEditSpinEditNumber", 2},
            {"TaskEditCheckBoxSign", 3}, {"TaskEditCheckBoxPoint", 4}, {"TaskEditCheckBoxCode", 5}};
}

inline QList<TDialogControl> FormatControls()
{
    return {{"VariableEdit", 0}, {"NumberSpinEdit", 1}, {"PrecSpinEdit", 2},
            {"CharEdit", 3},     {"SignCheckBox", 4},   {"LeftCheckBox", 5}};
}

// Changes the dialog's control to another value, as a user would, and gives
// the parameter's text that value makes (without the blanks around it).
inline QString ChangeControl(QWidget& d, const char* name)
{
    if (auto* spin = d.findChild<QSpinBox*>(QLatin1String(name))) {
        spin->setValue(spin->value() == spin->minimum() ? spin->minimum() + 1 : spin->minimum());
        return QString::number(spin->value());
    }
    if (auto* box = d.findChild<QCheckBox*>(QLatin1String(name))) {
        box->toggle();
        return QString(box->isChecked() ? "1" : "0");
    }
    auto* edit = d.findChild<QLineEdit*>(QLatin1String(name));
    const bool fill = QLatin1String(name) == QLatin1String("CharEdit");
    edit->setText(fill ? (edit->text() == "#" ? "%" : "#") : "R*2");
    return fill ? Quoted(edit->text()) : edit->text();
}
