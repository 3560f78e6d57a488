#pragma once
// Lines the EDIT and FORMAT$ dialogs must give back whole: the instruction's
// own parameter list is split (strings skipped, nested parentheses kept
// together, a comment ending the code), the rest of the line is kept as it
// stands, and no line is cut. Each is already in the form the dialogs write
// (the keyword as "Edit", "Edit$" or "Format$", the text in front of it in
// upper case), so OK without a change gives it back byte for byte; with the
// sign toggled only the call's sign parameter changes. The names are those
// of the compile fixture (GeneratedLinesCompileTest.cpp): X integer, R and V
// reals, S a string. The parameters stand without blanks around them, so
// that a control changed rewrites its own parameter alone.
#include <QString>
#include <QList>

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
    };
}
